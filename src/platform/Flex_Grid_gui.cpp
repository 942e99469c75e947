/*
 * A table view that behaves as a grid addressed by a current cell, measured in twips. The model
 * holds texts and formats and reads the grid's own state (held repaint, fixed counts) when it
 * paints or reports a change. Setters act on the cell at row_ and col_, which the view's selection
 * is made to follow through Select_Current, not the reverse. Once the rows are scrolled, a second
 * view of the same model covers the top with the fixed rows, so scrolling to a row and reading the
 * top row both allow for its height.
 */
#include "platform/Flex_Grid_gui.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelection>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/Colors.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

// Fixed cells are painted as the button face, like the grid's headings.
constexpr std::int32_t FixedBack = 0xC0C0C0;
// Reported for a plain cell that was given no colour; the painting itself leaves such a cell to
// the view's own background.
constexpr std::int32_t CellBack = 0xFFFFFF;

// What a cell was given beyond its text; -1 (or 0 for the size, empty for the
// family) leaves the grid's default.
struct Cell_Format {
  // The code is kept as it was given (8 stays 8) and is grouped into left, centre or right when it
  // is painted or read.
  std::int8_t alignment = -1;
  std::int8_t bold = -1;
  double size = 0;
  QString family;
  std::int32_t back = -1, fore = -1;
};

// Codes 3 to 5 centre and 6 to 8 go right; every other code is left. The text is centred
// vertically whatever the code.
Qt::Alignment To_Qt_Alignment(int code) {
  Qt::Alignment a = Qt::AlignLeft;
  if (code >= 3 && code <= 5) a = Qt::AlignHCenter;
  if (code >= 6 && code <= 8) a = Qt::AlignRight;
  return a | Qt::AlignVCenter;
}

// The three codes the grid reports back: 1 left, 4 centre, 7 right.
int Alignment_Code(int code) { return code >= 3 && code <= 5 ? 4 : code >= 6 && code <= 8 ? 7 : 1; }

}  // namespace

// The grid's cells: texts row after row in one array, formats by cell for
// the few cells that have one.
class Flex_Grid_Model final : public QAbstractTableModel {
 public:
  // The grid is the model's parent, so Qt deletes the model with it and the reference stays good
  // for the model's life.
  explicit Flex_Grid_Model(Flex_Grid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

  // Text and Set_Text index the array unchecked, so a caller has to ask this first.
  bool Has(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }

  // With 3 columns, the cell at row 2, column 1 is texts_[7].
  const QString& Text(int row, int col) const { return texts_[std::size_t(row) * cols_ + col]; }

  void Set_Text(int row, int col, const QString& text) {
    texts_[std::size_t(row) * cols_ + col] = text;
    if (grid_.redraw_) {
      const QModelIndex at = index(row, col);
      emit dataChanged(at, at, {Qt::DisplayRole});
    }
  }

  // Looks the cell up without making an entry. The pointer holds only until the cell's format is
  // dropped or cleared.
  const Cell_Format* Format(int row, int col) const {
    const auto it = formats_.find(Key(row, col));
    return it == formats_.end() ? nullptr : &it->second;
  }

  // Changes the format of a cell and shows it (unless the repaint is held).
  template <class Change>
  void Change_Format(int row, int col, Change change) {
    // A cell without a format gets a default entry here, in which every field but the changed one
    // still means the grid's default.
    change(formats_[Key(row, col)]);
    if (grid_.redraw_) {
      const QModelIndex at = index(row, col);
      emit dataChanged(at, at);
    }
  }

  void Set_Rows(int rows) {
    rows = std::max(0, rows);
    if (rows == rows_) return;
    if (rows > rows_) {
      // Rows come and go at the end of the array, so the remaining texts keep their places. Qt
      // needs the change of the counts between the begin and end calls, or the view's headers and
      // indexes no longer match the model.
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      texts_.resize(std::size_t(rows_) * cols_);
      endInsertRows();
    } else {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      texts_.resize(std::size_t(rows_) * cols_);
      // Runs after rows_ has shrunk, as it compares with the new count. A format left behind would
      // reappear if the row were added again.
      Drop_Formats();
      endRemoveRows();
    }
  }

  void Set_Cols(int cols) {
    cols = std::max(0, cols);
    if (cols == cols_) return;
    // A text's place depends on the column count, so each one is moved to a new array: going from
    // 2 to 3 columns, the cell at row 1, column 0 moves from place 2 to place 3.
    std::vector<QString> texts(std::size_t(rows_) * cols);
    const int keep = std::min(cols, cols_);
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < keep; ++c) texts[std::size_t(r) * cols + c] = std::move(texts_[std::size_t(r) * cols_ + c]);
    if (cols > cols_) {
      beginInsertColumns({}, cols_, cols - 1);
      cols_ = cols;
      texts_ = std::move(texts);
      endInsertColumns();
    } else {
      beginRemoveColumns({}, cols, cols_ - 1);
      cols_ = cols;
      texts_ = std::move(texts);
      Drop_Formats();
      endRemoveColumns();
    }
  }

  void Clear() {
    std::fill(texts_.begin(), texts_.end(), QString());
    formats_.clear();
    if (grid_.redraw_) Changed_All();
  }

  // Tells the view that every cell may have changed.
  void Changed_All() {
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || !Has(index.row(), index.column())) return {};
    const int row = index.row(), col = index.column();
    const Cell_Format* f = Format(row, col);
    switch (role) {
      case Qt::DisplayRole:
        return Text(row, col);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(To_Qt_Alignment(f && f->alignment >= 0 ? f->alignment : 1));
      case Qt::FontRole: {
        // Without a font setting of its own the cell gives no font, and the view uses its own;
        // otherwise the unset parts are taken from the grid's font.
        if (!f || (f->bold < 0 && f->size <= 0 && f->family.isEmpty())) return {};
        QFont font = grid_.font();
        if (f->bold >= 0) font.setBold(f->bold != 0);
        if (f->size > 0) font.setPointSizeF(f->size);
        if (!f->family.isEmpty()) font.setFamily(f->family);
        return font;
      }
      case Qt::BackgroundRole:
        // A colour given to the cell wins over the grey of fixed cells.
        if (f && f->back >= 0) return QBrush(To_QColor(f->back));
        if (row < grid_.fixed_rows_ || col < grid_.fixed_cols_) return QBrush(To_QColor(FixedBack));
        return {};
      case Qt::ForegroundRole:
        if (f && f->fore >= 0) return QBrush(To_QColor(f->fore));
        return {};
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  // The row fills the upper 32 bits and the column the lower: row 1, column 2 gives 0x100000002.
  // Drop_Formats takes the key apart the same way.
  static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

  // Forgets the formats of cells beyond the counts.
  void Drop_Formats() {
    for (auto it = formats_.begin(); it != formats_.end();) {
      const int row = int(it->first >> 32), col = int(it->first & 0xFFFFFFFFu);
      it = row >= rows_ || col >= cols_ ? formats_.erase(it) : std::next(it);
    }
  }

  Flex_Grid& grid_;
  int rows_ = 0, cols_ = 0;
  std::vector<QString> texts_;
  std::unordered_map<quint64, Cell_Format> formats_;
};

Flex_Grid::Flex_Grid(QWidget* parent, const QString& name) : QTableView(parent), model_(new Flex_Grid_Model(*this)) {
  setObjectName(name);
  setModel(model_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(Twips_To_Pixels(240));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  // The grid scrolls by whole rows.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  // The band of fixed rows: a second view of the same cells, as wide as the
  // rows and as high as the fixed rows, that follows the columns' widths and
  // the horizontal scroll. Presses go through it to the grid, which takes a
  // press on the band as one on a fixed cell.
  fixed_band_ = new QTableView(this);
  fixed_band_->setObjectName(name + QStringLiteral("_FixedRows"));
  fixed_band_->setModel(model_);
  fixed_band_->horizontalHeader()->hide();
  fixed_band_->verticalHeader()->hide();
  fixed_band_->horizontalHeader()->setMinimumSectionSize(1);
  fixed_band_->verticalHeader()->setMinimumSectionSize(1);
  fixed_band_->setFrameShape(QFrame::NoFrame);
  fixed_band_->setFocusPolicy(Qt::NoFocus);
  fixed_band_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fixed_band_->setSelectionMode(QAbstractItemView::NoSelection);
  fixed_band_->setWordWrap(false);
  fixed_band_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixed_band_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fixed_band_->setAttribute(Qt::WA_TransparentForMouseEvents);
  fixed_band_->hide();
  // A row's height matters to the band only when the row is fixed, while any column's width does,
  // as the band shows them all.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Place_Fixed_Band(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int) {
    if (row < fixed_rows_) Place_Fixed_Band();
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { Place_Fixed_Band(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { Place_Fixed_Band(); });
  Set_Cols(2);
  Set_Rows(2);
}

// The fixed count is stored unchecked and may exceed the rows there are, hence the smaller of the
// two.
int Flex_Grid::Fixed_Band_Height() const {
  int h = 0;
  for (int r = 0; r < std::min(fixed_rows_, Rows()); ++r) h += rowHeight(r);
  return h;
}

int Flex_Grid::Scroll_Value_For_Top(int row) const {
  // The rows scrolled under the band are those above the row whose heights
  // reach the band's height.
  const int band = Fixed_Band_Height();
  // The view scrolls by whole rows, so the value is the row at the very top. With rows of 20
  // pixels and a band of 30, row 5 gives 3: rows 3 and 4 take 40 pixels, and row 5 starts 10 below
  // the band. The walk stops at row 0 when there are too few rows above.
  int v = row, under = 0;
  while (v > 0 && under < band) under += rowHeight(--v);
  return v;
}

void Flex_Grid::Place_Fixed_Band() {
  if (!fixed_band_) return;   // the view lays itself out before the band is made
  // At the top of the table the fixed rows are in view themselves, so no band is needed.
  const bool scrolled = verticalScrollBar()->value() > 0;
  if (fixed_rows_ <= 0 || !scrolled) {
    fixed_band_->hide();
    return;
  }
  // Only sizes that differ are set, which spares the band a new layout on every scroll step.
  for (int r = 0; r < std::min(fixed_rows_, Rows()); ++r)
    if (fixed_band_->rowHeight(r) != rowHeight(r)) fixed_band_->setRowHeight(r, rowHeight(r));
  for (int c = 0; c < Cols(); ++c)
    if (fixed_band_->columnWidth(c) != columnWidth(c)) fixed_band_->setColumnWidth(c, columnWidth(c));
  const QRect area = viewport()->geometry();
  fixed_band_->setGeometry(area.x(), area.y(), area.width(), std::min(Fixed_Band_Height(), area.height()));
  // The range is copied before the value, because a scroll bar cuts a value to its range and the
  // band's own range may differ from the grid's.
  fixed_band_->horizontalScrollBar()->setRange(horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum());
  fixed_band_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  fixed_band_->verticalScrollBar()->setValue(0);
  fixed_band_->show();
  fixed_band_->raise();
}

void Flex_Grid::updateGeometries() {
  QTableView::updateGeometries();
  Place_Fixed_Band();
}

void Flex_Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  // A row brought to the top goes below the fixed rows, not under them.
  if (!index.isValid() || index.row() < fixed_rows_ || fixed_rows_ <= 0) return;
  // The base class knows nothing of the band and may leave the row beneath it; only then is the
  // position corrected.
  if (verticalScrollBar()->value() > 0 && rowViewportPosition(index.row()) < Fixed_Band_Height())
    verticalScrollBar()->setValue(Scroll_Value_For_Top(index.row()));
}

int Flex_Grid::Rows() const { return model_->rowCount(); }
int Flex_Grid::Cols() const { return model_->columnCount(); }

void Flex_Grid::mousePressEvent(QMouseEvent* event) {
  // A press on the band of fixed rows is one on a fixed cell, whatever row
  // has scrolled under it.
  if (fixed_band_ && fixed_band_->isVisible() && event->position().y() < fixed_band_->height()) {
    // The press ends here: the current cell and the selection stay, and neither LeaveCell nor
    // Enter_Cell is emitted.
    setFocus(Qt::MouseFocusReason);
    return;
  }
  const QModelIndex at = indexAt(event->position().toPoint());
  // A press on the current cell still counts when several rows are selected: with row_ 3 and
  // row_sel_ 6, pressing row 3 brings the range back to that one row.
  if (at.isValid() && at.row() >= fixed_rows_ && at.column() >= fixed_cols_ &&
      (at.row() != row_ || at.column() != col_ || row_sel_ != row_)) {
    // Emitted while row_ and col_ still name the old cell, so a handler can store what was there;
    // Enter_Cell follows once they name the new one.
    emit LeaveCell();
    row_ = row_sel_ = at.row();
    col_ = at.column();
    emit Enter_Cell();
  }
  QTableView::mousePressEvent(event);
  // The base class has just selected whatever was pressed, even a fixed cell; this puts the
  // selection back on the current cell.
  Select_Current();
}

void Flex_Grid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  int button = 0;
  if (event->button() == Qt::LeftButton) button = 1;
  else if (event->button() == Qt::RightButton) button = 2;
  else if (event->button() == Qt::MiddleButton) button = 4;
  // The bits add up, so Shift with Control gives 3. The signal is emitted for a release over the
  // fixed rows too.
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (event->modifiers() & Qt::ControlModifier) shift |= 2;
  if (event->modifiers() & Qt::AltModifier) shift |= 4;
  const QPoint p = event->position().toPoint();
  emit Mouse_Up(button, shift, Pixels_To_Twips(p.x()), Pixels_To_Twips(p.y()));
}

void Flex_Grid::Set_Rows(int rows) {
  // New rows take the grid's default height (that of the last Row_Height -1).
  model_->Set_Rows(rows);
  // Cutting to 5 rows moves a current row 9 to 4. With no rows left it becomes 0, which names no
  // cell, so the cell methods still ask Has.
  row_ = std::min(row_, std::max(0, rows - 1));
  row_sel_ = std::min(row_sel_, std::max(0, rows - 1));
}

void Flex_Grid::Set_Cols(int cols) {
  const int old = Cols();
  model_->Set_Cols(cols);
  // Only the added columns get the default width; those already there keep theirs, and when
  // columns are removed the loop does not run.
  for (int c = old; c < cols; ++c) setColumnWidth(c, Twips_To_Pixels(960));
  col_ = std::min(col_, std::max(0, cols - 1));
}

void Flex_Grid::Set_Fixed_Rows(int rows) {
  fixed_rows_ = rows;
  // The background of fixed cells depends on this count, so all cells are announced again; while
  // the repaint is held, Set_Redraw does that later.
  if (redraw_) model_->Changed_All();
  Place_Fixed_Band();
}

void Flex_Grid::Set_Fixed_Cols(int cols) {
  fixed_cols_ = cols;
  if (redraw_) model_->Changed_All();
}

QString Flex_Grid::Text_Matrix(int row, int col) const {
  return model_->Has(row, col) ? model_->Text(row, col) : QString();
}

void Flex_Grid::Set_Text_Matrix(int row, int col, const QString& text) {
  if (model_->Has(row, col)) model_->Set_Text(row, col, text);
}

void Flex_Grid::Select_Current() {
  // While the repaint is held the selection follows once, when it resumes.
  if (!redraw_) return;
  // In a grid without rows or columns the current cell is 0, 0 and does not exist.
  if (row_ >= Rows() || col_ >= Cols()) return;
  if (selection_mode_ == 1) {
    // The range may run either way: row_ 6 with row_sel_ 3 selects rows 3 to 6.
    const int lo = std::min(row_, row_sel_), hi = std::max(row_, row_sel_);
    selectionModel()->select(QItemSelection(model_->index(lo, 0), model_->index(hi, Cols() - 1)),
                             QItemSelectionModel::ClearAndSelect);
  } else {
    selectionModel()->setCurrentIndex(model_->index(row_, col_), QItemSelectionModel::ClearAndSelect);
  }
}

void Flex_Grid::Set_Row(int row) {
  if (row < 0 || row >= Rows()) return;
  // Moving the row also ends a range, so Set_Row has to come before Set_Row_Sel.
  row_ = row_sel_ = row;
  Select_Current();
}

void Flex_Grid::Set_Col(int col) {
  if (col < 0 || col >= Cols()) return;
  col_ = col;
  // Whole rows are selected in mode 1, so a new column changes nothing there.
  if (selection_mode_ != 1) Select_Current();
}

void Flex_Grid::Set_Row_Sel(int row) {
  if (row < 0 || row >= Rows()) return;
  row_sel_ = row;
  Select_Current();
}

int Flex_Grid::Top_Row() const {
  if (verticalScrollBar()->value() == 0) return 0;
  // The first row whose top is at or below the fixed rows' band.
  const int band = Fixed_Band_Height();
  // The reverse of Scroll_Value_For_Top: with rows of 20 pixels, a band of 30 and scroll value 3,
  // the row at pixel 30 is row 4, which starts at 20 and is partly covered, so the answer is 5.
  // Below the last row rowAt gives -1, which becomes 0.
  int r = rowAt(band);
  if (r >= 0 && rowViewportPosition(r) < band) ++r;
  return r < 0 ? 0 : std::min(r, Rows() - 1);
}

void Flex_Grid::Set_Top_Row(int row) {
  if (row < 0 || row >= Rows()) return;
  // The scroll range follows the rows added since the last layout at once.
  updateGeometries();
  // The scroll bar cuts the value to its range, so a row near the end may come to stand lower than
  // the top.
  verticalScrollBar()->setValue(row < fixed_rows_ ? 0 : Scroll_Value_For_Top(row));
}

// Read back from whole pixels, so it can differ a little from the twips that were set.
int Flex_Grid::Col_Width(int col) const { return Pixels_To_Twips(columnWidth(col)); }

void Flex_Grid::Set_Col_Width(int col, int twips) {
  if (col < 0 || col >= Cols()) return;
  setColumnWidth(col, std::max(0, Twips_To_Pixels(twips)));
}

int Flex_Grid::Row_Height(int row) const { return Pixels_To_Twips(rowHeight(row)); }

void Flex_Grid::Set_Row_Height(int row, int twips) {
  // A row keeps at least one pixel, whereas a column may be set to zero width.
  const int px = std::max(1, Twips_To_Pixels(twips));
  // Row -1 means every row, and through the default size also the rows added later.
  if (row == -1) {
    QHeaderView* h = verticalHeader();
    h->setDefaultSectionSize(px);
    for (int r = 0; r < Rows(); ++r)
      if (rowHeight(r) != px) setRowHeight(r, px);
  } else if (row >= 0 && row < Rows()) {
    setRowHeight(row, px);
  }
}

void Flex_Grid::Set_Cell_Alignment(int code) {
  if (!model_->Has(row_, col_)) return;
  const Cell_Format* f = model_->Format(row_, col_);
  // Left is every cell's default: a cell without a format needs none for it.
  if (!f && Alignment_Code(code) == 1) return;
  // A cell that has a format stores left as well, since it may have to replace an earlier centre
  // or right.
  model_->Change_Format(row_, col_, [code](Cell_Format& c) { c.alignment = std::int8_t(code); });
}

int Flex_Grid::Cell_Alignment() const {
  const Cell_Format* f = model_->Has(row_, col_) ? model_->Format(row_, col_) : nullptr;
  return f && f->alignment >= 0 ? Alignment_Code(f->alignment) : 1;
}

void Flex_Grid::Set_Cell_Font_Bold(bool bold) {
  // False is stored as 0, not as -1, so the cell stays plain even if the grid's font is bold.
  if (model_->Has(row_, col_)) model_->Change_Format(row_, col_, [bold](Cell_Format& c) { c.bold = bold ? 1 : 0; });
}

void Flex_Grid::Set_Cell_Font_Size(double points) {
  // A size of 0 or less gives the cell the grid's size again.
  if (model_->Has(row_, col_)) model_->Change_Format(row_, col_, [points](Cell_Format& c) { c.size = points; });
}

void Flex_Grid::Set_Cell_Font_Name(const QString& family) {
  if (model_->Has(row_, col_)) model_->Change_Format(row_, col_, [&family](Cell_Format& c) { c.family = family; });
}

void Flex_Grid::Set_Cell_Back_Color(std::int32_t colour) {
  if (model_->Has(row_, col_))
    model_->Change_Format(row_, col_, [colour](Cell_Format& c) { c.back = colour & 0xFFFFFF; });
}

void Flex_Grid::Set_Cell_Fore_Color(std::int32_t colour) {
  if (model_->Has(row_, col_))
    model_->Change_Format(row_, col_, [colour](Cell_Format& c) { c.fore = colour & 0xFFFFFF; });
}

std::int32_t Flex_Grid::Cell_Back_Color() const {
  const Cell_Format* f = model_->Has(row_, col_) ? model_->Format(row_, col_) : nullptr;
  if (f && f->back >= 0) return f->back;
  return (row_ < fixed_rows_ || col_ < fixed_cols_) ? FixedBack : CellBack;
}

std::int32_t Flex_Grid::Cell_Fore_Color() const {
  const Cell_Format* f = model_->Has(row_, col_) ? model_->Format(row_, col_) : nullptr;
  return f && f->fore >= 0 ? f->fore : 0;
}

void Flex_Grid::Set_Selection_Mode(int mode) {
  selection_mode_ = mode;
  setSelectionBehavior(mode == 1   ? QAbstractItemView::SelectRows
                       : mode == 2 ? QAbstractItemView::SelectColumns
                                   : QAbstractItemView::SelectItems);
}

void Flex_Grid::Set_Scroll_Bars(int bars) {
  // Bit 1 allows the horizontal bar and bit 2 the vertical one, so 3 allows both and 0 neither.
  setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Flex_Grid::Clear() {
  // Texts and formats go; the counts, the sizes and the fixed rows and columns stay.
  model_->Clear();
  row_ = row_sel_ = col_ = 0;
}

void Flex_Grid::Set_Redraw(bool on) {
  // Holds are not counted: after two calls with false, a single true resumes the repaint.
  if (redraw_ == on) return;
  redraw_ = on;
  // While the repaint is held the view is not told of each cell; it takes
  // the whole table once when the repaint resumes.
  setUpdatesEnabled(on);
  if (on) {
    // These steps rely on redraw_ being set already, as Select_Current returns at once while the
    // repaint is held.
    model_->Changed_All();
    Select_Current();
    viewport()->update();
  }
}

}  // namespace brolvex
