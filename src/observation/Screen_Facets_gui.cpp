/*
 * Passes the calls of the Screen_Grid interface on to a Flex_Grid, so code that knows only the
 * interface can work on the real widget. Most calls go straight through. The grid styles its
 * current cell only, so the setters for a given cell move there, write, and move back. The visible
 * row count is kept outside the grid, in GridVisibleRows.
 */
#include "observation/Screen_Facets_gui.h"

#include "core/Widget_Control_gui.h"
#include "observation/Observation_State.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex {

int Flex_Grid_Facet::Rows() const { return g_->Rows(); }
void Flex_Grid_Facet::Set_Rows(int rows) { g_->Set_Rows(rows); }
int Flex_Grid_Facet::Cols() const { return g_->Cols(); }
void Flex_Grid_Facet::Set_Cols(int cols) { g_->Set_Cols(cols); }
int Flex_Grid_Facet::Row() const { return g_->Row(); }
int Flex_Grid_Facet::Col() const { return g_->Col(); }
void Flex_Grid_Facet::Set_Row(int row) { g_->Set_Row(row); }
void Flex_Grid_Facet::Set_Col(int col) { g_->Set_Col(col); }
void Flex_Grid_Facet::Set_Top_Row(int row) { g_->Set_Top_Row(row); }
QString Flex_Grid_Facet::Text(int row, int col) const { return g_->Text_Matrix(row, col); }
void Flex_Grid_Facet::Set_Text(int row, int col, const QString& text) { g_->Set_Text_Matrix(row, col, text); }
void Flex_Grid_Facet::Set_Redraw(bool on) { g_->Set_Redraw(on); }
void Flex_Grid_Facet::Set_Row_Height(int row, int twips) { g_->Set_Row_Height(row, twips); }

// Puts the current cell back at the end: with (4, 2) current, styling (0, 3) ends at (4, 2) again.
// A caller looping over cells therefore keeps its position.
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
// The count is shared state, not the facet's own, so facets over different grids read the same
// number and the last one set wins.
void Flex_Grid_Facet::Set_Visible_Rows(int rows) { GridVisibleRows = Integer(rows); }
int Flex_Grid_Facet::Visible_Rows() const { return GridVisibleRows; }
void Flex_Grid_Facet::Bring_To_Front() { g_->raise(); }
void Flex_Grid_Facet::Set_Col_Width(int col, int twips) { g_->Set_Col_Width(col, twips); }
void Flex_Grid_Facet::Set_Selection_Mode(int mode) { g_->Set_Selection_Mode(mode); }
void Flex_Grid_Facet::Set_Scroll_Bars(int bars) { g_->Set_Scroll_Bars(bars); }
void Flex_Grid_Facet::Set_Cell_Font_Name(int row, int col, const QString& name) {
  const int r = g_->Row(), c = g_->Col();
  g_->Set_Row(row);
  g_->Set_Col(col);
  g_->Set_Cell_Font_Name(name);
  g_->Set_Row(r);
  g_->Set_Col(c);
}
void Flex_Grid_Facet::Clear() { g_->Clear(); }

}  // namespace brolvex
