#include "platform/Flex_Grid_gui.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/Colors.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

// Fixed cells are painted as the button face, like the grid's headings.
constexpr std::int32_t FixedBack = 0xC0C0C0;
constexpr std::int32_t CellBack = 0xFFFFFF;

}  // namespace

Flex_Grid::Flex_Grid(QWidget* parent, const QString& name) : QTableWidget(parent) {
  setObjectName(name);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(Twips_To_Pixels(240));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  Set_Cols(2);
  Set_Rows(2);
}

void Flex_Grid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && at.row() >= fixed_rows_ && at.column() >= fixed_cols_ &&
      (at.row() != row_ || at.column() != col_ || row_sel_ != row_)) {
    emit Leave_Cell();
    row_ = row_sel_ = at.row();
    col_ = at.column();
    emit Enter_Cell();
  }
  QTableWidget::mousePressEvent(event);
  Select_Current();
}

void Flex_Grid::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  int button = 0;
  if (event->button() == Qt::LeftButton) button = 1;
  else if (event->button() == Qt::RightButton) button = 2;
  else if (event->button() == Qt::MiddleButton) button = 4;
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (event->modifiers() & Qt::ControlModifier) shift |= 2;
  if (event->modifiers() & Qt::AltModifier) shift |= 4;
  const QPoint p = event->position().toPoint();
  emit Mouse_Up(button, shift, Pixels_To_Twips(p.x()), Pixels_To_Twips(p.y()));
}

void Flex_Grid::Set_Rows(int rows) {
  // New rows take the grid's default height (that of the last Row_Height -1).
  setRowCount(std::max(0, rows));
  row_ = std::min(row_, std::max(0, rows - 1));
  row_sel_ = std::min(row_sel_, std::max(0, rows - 1));
}

void Flex_Grid::Set_Cols(int cols) {
  const int old = columnCount();
  setColumnCount(std::max(0, cols));
  for (int c = old; c < cols; ++c) {
    setColumnWidth(c, Twips_To_Pixels(960));
    for (int r = 0; r < rowCount(); ++r) Paint_Fixed(r, c);
  }
  col_ = std::min(col_, std::max(0, cols - 1));
}

void Flex_Grid::Set_Fixed_Rows(int rows) {
  fixed_rows_ = rows;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) Paint_Fixed(r, c);
}

void Flex_Grid::Set_Fixed_Cols(int cols) {
  fixed_cols_ = cols;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) Paint_Fixed(r, c);
}

QTableWidgetItem* Flex_Grid::Item(int row, int col) {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    // A new cell is left-aligned on the window colour by default; only a
    // fixed cell is given its colour (fewer allocations for large tables).
    it = new QTableWidgetItem;
    setItem(row, col, it);
    if (row < fixed_rows_ || col < fixed_cols_) Paint_Fixed(row, col);
  }
  return it;
}

const QTableWidgetItem* Flex_Grid::Item(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
  return item(row, col);
}

void Flex_Grid::Paint_Fixed(int row, int col) {
  QTableWidgetItem* it = item(row, col);
  if (!it) return;
  const bool fixed = row < fixed_rows_ || col < fixed_cols_;
  if (it->data(Qt::UserRole).toBool()) return;
  if (fixed) it->setBackground(To_QColor(FixedBack));
  else if (it->background().style() != Qt::NoBrush) it->setBackground(QBrush());
}

QString Flex_Grid::Text_Matrix(int row, int col) const {
  const QTableWidgetItem* it = Item(row, col);
  return it ? it->text() : QString();
}

void Flex_Grid::Set_Text_Matrix(int row, int col, const QString& text) {
  if (QTableWidgetItem* it = Item(row, col)) it->setText(text);
}

void Flex_Grid::Select_Current() {
  // While the repaint is held the selection follows once, when it resumes.
  if (!redraw_) return;
  if (row_ >= rowCount() || col_ >= columnCount()) return;
  if (selection_mode_ == 1) {
    clearSelection();
    const int lo = std::min(row_, row_sel_), hi = std::max(row_, row_sel_);
    setRangeSelected(QTableWidgetSelectionRange(lo, 0, hi, columnCount() - 1), true);
  } else {
    setCurrentCell(row_, col_, QItemSelectionModel::ClearAndSelect);
  }
}

void Flex_Grid::Set_Row(int row) {
  if (row < 0 || row >= rowCount()) return;
  row_ = row_sel_ = row;
  Select_Current();
}

void Flex_Grid::Set_Col(int col) {
  if (col < 0 || col >= columnCount()) return;
  col_ = col;
  if (selection_mode_ != 1) Select_Current();
}

void Flex_Grid::Set_Row_Sel(int row) {
  if (row < 0 || row >= rowCount()) return;
  row_sel_ = row;
  Select_Current();
}

int Flex_Grid::Top_Row() const {
  const int r = rowAt(0);
  return r < 0 ? 0 : r;
}

void Flex_Grid::Set_Top_Row(int row) {
  if (row < 0 || row >= rowCount()) return;
  verticalScrollBar()->setValue(row);
  scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

int Flex_Grid::Col_Width(int col) const { return Pixels_To_Twips(columnWidth(col)); }

void Flex_Grid::Set_Col_Width(int col, int twips) {
  if (col < 0 || col >= columnCount()) return;
  setColumnWidth(col, std::max(0, Twips_To_Pixels(twips)));
}

int Flex_Grid::Row_Height(int row) const { return Pixels_To_Twips(rowHeight(row)); }

void Flex_Grid::Set_Row_Height(int row, int twips) {
  const int px = std::max(1, Twips_To_Pixels(twips));
  if (row == -1) {
    QHeaderView* h = verticalHeader();
    h->setDefaultSectionSize(px);
    for (int r = 0; r < rowCount(); ++r)
      if (rowHeight(r) != px) setRowHeight(r, px);
  } else if (row >= 0 && row < rowCount()) {
    setRowHeight(row, px);
  }
}

void Flex_Grid::Set_Cell_Alignment(int code) {
  QTableWidgetItem* it = Item(row_, col_);
  if (!it) return;
  Qt::Alignment a = Qt::AlignLeft;
  if (code >= 3 && code <= 5) a = Qt::AlignHCenter;
  if (code >= 6 && code <= 8) a = Qt::AlignRight;
  it->setTextAlignment(a | Qt::AlignVCenter);
}

int Flex_Grid::Cell_Alignment() const {
  const QTableWidgetItem* it = Item(row_, col_);
  if (!it) return 1;
  const int a = it->textAlignment();
  if (a & Qt::AlignHCenter) return 4;
  if (a & Qt::AlignRight) return 7;
  return 1;
}

void Flex_Grid::Set_Cell_Font_Bold(bool bold) {
  if (QTableWidgetItem* it = Item(row_, col_)) {
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
  }
}

void Flex_Grid::Set_Cell_Font_Size(double points) {
  if (QTableWidgetItem* it = Item(row_, col_)) {
    QFont f = it->font();
    f.setPointSizeF(points);
    it->setFont(f);
  }
}

void Flex_Grid::Set_Cell_Font_Name(const QString& family) {
  if (QTableWidgetItem* it = Item(row_, col_)) {
    QFont f = it->font();
    f.setFamily(family);
    it->setFont(f);
  }
}

void Flex_Grid::Set_Cell_Back_Color(std::int32_t colour) {
  if (QTableWidgetItem* it = Item(row_, col_)) {
    it->setBackground(To_QColor(colour));
    it->setData(Qt::UserRole, true);
  }
}

void Flex_Grid::Set_Cell_Fore_Color(std::int32_t colour) {
  if (QTableWidgetItem* it = Item(row_, col_)) it->setForeground(To_QColor(colour));
}

std::int32_t Flex_Grid::Cell_Back_Color() const {
  const QTableWidgetItem* it = Item(row_, col_);
  if (!it || it->background().style() == Qt::NoBrush)
    return (row_ < fixed_rows_ || col_ < fixed_cols_) ? FixedBack : CellBack;
  return From_QColor(it->background().color());
}

std::int32_t Flex_Grid::Cell_Fore_Color() const {
  const QTableWidgetItem* it = Item(row_, col_);
  if (!it || it->foreground().style() == Qt::NoBrush) return 0;
  return From_QColor(it->foreground().color());
}

void Flex_Grid::Set_Selection_Mode(int mode) {
  selection_mode_ = mode;
  setSelectionBehavior(mode == 1   ? QAbstractItemView::SelectRows
                       : mode == 2 ? QAbstractItemView::SelectColumns
                                   : QAbstractItemView::SelectItems);
}

void Flex_Grid::Set_Scroll_Bars(int bars) {
  setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Flex_Grid::Clear() {
  QTableWidget::clearContents();
  row_ = row_sel_ = col_ = 0;
}

void Flex_Grid::Set_Redraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  // While the repaint is held the view is not told of each cell; it takes
  // the whole table once when the repaint resumes.
  model()->blockSignals(!on);
  setUpdatesEnabled(on);
  if (on) {
    emit model()->layoutChanged();
    Select_Current();
    viewport()->update();
  }
}

}  // namespace brolvex
