// The cells of a form's grid as plain texts, row 0 the heading, so that the
// levelling book and the section computation run without a window. The form
// copies its grid into one, runs the routine and copies the cells back.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace brolvex {

// A comma or a control character would split a record of the comma-separated
// files the grids are written to: such a name or memo is refused.
inline bool Breaks_Record(const QString& text) {
  for (QChar c : text)
    if (c == QLatin1Char(',') || c.unicode() < 0x20) return true;
  return false;
}
// The refusal of such a text, naming the field it was typed for.
inline QString Breaks_Record_Message(const QString& field) {
  return field + QStringLiteral("に「,」や制御文字は使えません。");
}

class Text_Grid {
 public:
  explicit Text_Grid(int cols = 0, int rows = 1) : cols_(cols) { Set_Rows(rows); }
  int Rows() const { return int(cells_.size()); }
  int Cols() const { return cols_; }
  void Set_Rows(int rows) {
    cells_.resize(rows < 0 ? 0 : rows);
    for (QStringList& row : cells_)
      while (row.size() < cols_) row.append(QString());
  }
  // A cell outside the grid reads as empty text.
  QString Text(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
    return cells_[row][col];
  }
  // Writing outside the grid does nothing.
  void Set_Text(int row, int col, const QString& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
    cells_[row][col] = text;
  }
  // Appends a row filled from `texts`, column 0 first; returns its number.
  int Add_Row(const QStringList& texts = {}) {
    Set_Rows(Rows() + 1);
    for (int c = 0; c < cols_ && c < texts.size(); ++c) cells_.back()[c] = texts[c];
    return Rows() - 1;
  }
  void Remove_Row(int row) {
    if (row >= 0 && row < Rows()) cells_.erase(cells_.begin() + row);
  }

 private:
  int cols_;
  std::vector<QStringList> cells_;
};

}  // namespace brolvex
