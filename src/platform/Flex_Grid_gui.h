// The flexible grid of the forms' result and input tables, on a Qt table
// view over its own model (the cells' texts in one array, formats and colours
// kept only for the cells given one, so a list of 30,000 rows fills quickly):
// fixed rows and columns drawn as headings, widths and heights in twips, one
// current cell (Row, Col) with an optional selection end (RowSel), cell
// formats set on the current cell, per-cell colours, and Redraw to hold the
// repaint while many cells change. Rows and columns count the fixed ones.
//
// Events, in the grid's order: a press on a cell that is not fixed makes it
// the current cell, raising LeaveCell (while the old cell is still current)
// and then Enter_Cell; the release raises Mouse_Up (button 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; position in twips). A press on a
// fixed cell leaves the current cell as it is. Moving the current cell from
// the program raises neither.
#pragma once

#include <QTableView>

#include <cstdint>

namespace brolvex {

class Flex_Grid_Model;

class Flex_Grid : public QTableView {
  Q_OBJECT
 public:
  explicit Flex_Grid(QWidget* parent = nullptr, const QString& name = QString());

  // Counts of rows and columns, the fixed ones included; shrinking drops
  // the cells beyond the new count, growing adds empty ones.
  int Rows() const;
  void Set_Rows(int rows);
  int Cols() const;
  void Set_Cols(int cols);
  int Fixed_Rows() const { return fixed_rows_; }
  void Set_Fixed_Rows(int rows);
  int Fixed_Cols() const { return fixed_cols_; }
  void Set_Fixed_Cols(int cols);

  QString Text_Matrix(int row, int col) const;
  void Set_Text_Matrix(int row, int col, const QString& text);
  // Text of the current cell.
  QString Text() const { return Text_Matrix(row_, col_); }
  void Set_Text(const QString& text) { Set_Text_Matrix(row_, col_, text); }

  // The current cell. Setting Row also moves RowSel to it, as the grid does.
  int Row() const { return row_; }
  void Set_Row(int row);
  int Col() const { return col_; }
  void Set_Col(int col);
  int Row_Sel() const { return row_sel_; }
  void Set_Row_Sel(int row);
  int Top_Row() const;
  void Set_Top_Row(int row);

  // Widths and heights in twips; row -1 sets every row.
  int Col_Width(int col) const;
  void Set_Col_Width(int col, int twips);
  int Row_Height(int row) const;
  void Set_Row_Height(int row, int twips);

  // Formats of the current cell. Alignment codes: 1 left, 4 centre, 7 right
  // (each vertically centred).
  void Set_Cell_Alignment(int code);
  int Cell_Alignment() const;
  void Set_Cell_Font_Bold(bool bold);
  void Set_Cell_Font_Size(double points);
  void Set_Cell_Font_Name(const QString& family);
  // Colours as 0x00BBGGRR values.
  void Set_Cell_Back_Color(std::int32_t colour);
  void Set_Cell_Fore_Color(std::int32_t colour);
  std::int32_t Cell_Back_Color() const;
  std::int32_t Cell_Fore_Color() const;

  // 0 free, 1 whole rows, 2 whole columns.
  void Set_Selection_Mode(int mode);
  // 0 none, 1 horizontal, 2 vertical, 3 both.
  void Set_Scroll_Bars(int bars);

  // Empties every cell and resets the formats; counts stay.
  void Clear();
  // Off holds the repaint; on repaints once.
  void Set_Redraw(bool on);
  bool Redraw() const { return redraw_; }

  // Brings a cell into view below the fixed rows.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  void Mouse_Up(int button, int shift, int x_twips, int y_twips);
  void LeaveCell();
  void Enter_Cell();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void updateGeometries() override;

 private:
  friend class Flex_Grid_Model;
  void Select_Current();
  // Height in pixels of the fixed rows, and the scroll value that puts a row
  // just below them.
  int Fixed_Band_Height() const;
  int Scroll_Value_For_Top(int row) const;
  // Shows the fixed rows' band over the scrolled rows, or hides it at the top.
  void Place_Fixed_Band();

  Flex_Grid_Model* model_;
  QTableView* fixed_band_ = nullptr;
  int fixed_rows_ = 1, fixed_cols_ = 1;
  int row_ = 0, col_ = 0, row_sel_ = 0;
  int selection_mode_ = 0;
  bool redraw_ = true;
};

}  // namespace brolvex
