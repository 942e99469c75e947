#include "observation/Screen_Facets_gui.h"

#include "observation/Observation_State.h"
#include "observation/Widget_Control_gui.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex {

QString Widget_Control::Text() const { return widget::Text(w_); }
void Widget_Control::Set_Text(const QString& text) { widget::Set_Text(w_, text); }
int Widget_Control::Value() const { return widget::Value(w_); }
void Widget_Control::Set_Value(int value) { widget::Set_Value(w_, value); }
bool Widget_Control::Visible() const { return widget::Visible(w_); }
void Widget_Control::Set_Visible(bool on) {
  if (w_) w_->setVisible(on);
}
bool Widget_Control::Enabled() const { return w_ && w_->isEnabled(); }
void Widget_Control::Set_Enabled(bool on) {
  if (w_) w_->setEnabled(on);
}
Long Widget_Control::ForeColor() const { return widget::Fore_Color(w_); }
void Widget_Control::Set_ForeColor(Long bgr) { widget::Set_Fore_Color(w_, bgr); }
Long Widget_Control::BackColor() const { return widget::Back_Color(w_); }
void Widget_Control::Set_BackColor(Long bgr) { widget::Set_Back_Color(w_, bgr); }
void Widget_Control::Set_Focus() { widget::Set_Focus(w_); }
int Widget_Control::Left() const { return w_ ? widget::Left(w_) : 0; }
int Widget_Control::Top() const { return w_ ? widget::Top(w_) : 0; }
int Widget_Control::Width() const { return w_ ? widget::Width(w_) : 0; }
int Widget_Control::Height() const { return w_ ? widget::Height(w_) : 0; }
void Widget_Control::Set_Left(int v) {
  if (w_) widget::Set_Left(w_, v);
}
void Widget_Control::Set_Top(int v) {
  if (w_) widget::Set_Top(w_, v);
}
void Widget_Control::Set_Width(int v) {
  if (w_) widget::Set_Width(w_, v);
}
void Widget_Control::Set_Height(int v) {
  if (w_) widget::Set_Height(w_, v);
}
int Widget_Control::ListIndex() const { return widget::List_Index(w_); }
void Widget_Control::Set_ListIndex(int index) { widget::Set_List_Index(w_, index); }
int Widget_Control::ListCount() const { return widget::List_Count(w_); }
QString Widget_Control::List(int index) const { return widget::List(w_, index); }
void Widget_Control::Clear() { widget::Clear_List(w_); }
void Widget_Control::AddItem(const QString& text) { widget::Add_Item(w_, text); }

int Flex_Grid_Facet::Rows() const { return g_->Rows(); }
void Flex_Grid_Facet::Set_Rows(int rows) { g_->Set_Rows(rows); }
int Flex_Grid_Facet::Row() const { return g_->Row(); }
int Flex_Grid_Facet::Col() const { return g_->Col(); }
void Flex_Grid_Facet::Set_Row(int row) { g_->Set_Row(row); }
void Flex_Grid_Facet::Set_Col(int col) { g_->Set_Col(col); }
void Flex_Grid_Facet::Set_Top_Row(int row) { g_->Set_Top_Row(row); }
QString Flex_Grid_Facet::Text(int row, int col) const { return g_->Text_Matrix(row, col); }
void Flex_Grid_Facet::Set_Text(int row, int col, const QString& text) { g_->Set_Text_Matrix(row, col, text); }
void Flex_Grid_Facet::Set_Redraw(bool on) { g_->Set_Redraw(on); }
void Flex_Grid_Facet::Set_Row_Height(int row, int twips) { g_->Set_Row_Height(row, twips); }

void Flex_Grid_Facet::Set_Cell_Style(int row, int col, int alignment, bool bold, int size) {
  const int r = g_->Row(), c = g_->Col();
  g_->Set_Row(row);
  g_->Set_Col(col);
  g_->Set_Cell_Alignment(alignment);
  g_->Set_Cell_Font_Bold(bold);
  g_->Set_Cell_Font_Size(size);
  g_->Set_Row(r);
  g_->Set_Col(c);
}

void Flex_Grid_Facet::Set_Cell_Colors(int row, int col, Long back, Long fore) {
  const int r = g_->Row(), c = g_->Col();
  g_->Set_Row(row);
  g_->Set_Col(col);
  g_->Set_Cell_Back_Color(back);
  g_->Set_Cell_Fore_Color(fore);
  g_->Set_Row(r);
  g_->Set_Col(c);
}

int Flex_Grid_Facet::Height_Pixels() const { return g_->height(); }
void Flex_Grid_Facet::Set_Visible_Rows(int rows) { GridVisibleRows = Integer(rows); }
void Flex_Grid_Facet::Bring_To_Front() { g_->raise(); }

}  // namespace brolvex
