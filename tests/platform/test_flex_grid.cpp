// The grid of the forms' tables: cells as counts change, cell formats and
// colours, the held repaint, the mouse events in the grid's order and the fixed rows kept at the top.
#include "platform/Flex_Grid_gui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brolvex;

namespace {

// A 4 x 3 grid with one fixed row and column and every cell named by its place.
void Fill(Flex_Grid& g) {
  g.Set_Cols(3);
  g.Set_Rows(4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.Set_Text_Matrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

// The filled grid shown at 400 x 300 pixels, its columns 100 and its rows 20 pixels.
void Show_Filled(Flex_Grid& g) {
  g.resize(400, 300);
  Fill(g);
  for (int c = 0; c < 3; ++c) g.Set_Col_Width(c, 1500);
  g.Set_Row_Height(-1, 300);
  g.show();
}

QVariant Role(const Flex_Grid& g, int row, int col, int role) { return g.model()->index(row, col).data(role); }

}  // namespace

TEST(Flex_Grid, CellsFollowTheCounts) {
  Flex_Grid g(nullptr, QStringLiteral("Grid1"));
  EXPECT_EQ(g.objectName(), QStringLiteral("Grid1"));
  Fill(g);
  // Growing keeps every cell in its place; the new ones are empty.
  g.Set_Cols(5);
  g.Set_Rows(6);
  EXPECT_EQ(g.Text_Matrix(3, 2), QStringLiteral("3,2"));
  EXPECT_EQ(g.Text_Matrix(1, 0), QStringLiteral("1,0"));
  EXPECT_TRUE(g.Text_Matrix(3, 4).isEmpty());
  EXPECT_TRUE(g.Text_Matrix(5, 1).isEmpty());
  EXPECT_EQ(g.Col_Width(4), 960);
  // Shrinking drops the cells beyond; growing again does not bring them back.
  g.Set_Row(3);
  g.Set_Col(2);
  g.Set_Cell_Back_Color(0x0000FF);
  g.Set_Rows(3);
  g.Set_Cols(2);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  g.Set_Rows(4);
  g.Set_Cols(3);
  EXPECT_TRUE(g.Text_Matrix(3, 2).isEmpty());
  g.Set_Row(3);
  g.Set_Col(2);
  EXPECT_EQ(g.Cell_Back_Color(), 0xFFFFFF);
  // Shrinking the rows alone, or the columns alone, drops the formats beyond.
  for (const bool rows : {true, false}) {
    SCOPED_TRACE(rows ? "rows" : "columns");
    g.Set_Row(3);
    g.Set_Col(2);
    g.Set_Cell_Back_Color(0x0000FF);
    if (rows) {
      g.Set_Rows(3);
      g.Set_Rows(4);
    } else {
      g.Set_Cols(2);
      g.Set_Cols(3);
    }
    g.Set_Row(3);
    g.Set_Col(2);
    EXPECT_EQ(g.Cell_Back_Color(), 0xFFFFFF);
  }
  // Cells outside the grid read empty and take no text.
  g.Set_Text_Matrix(4, 0, QStringLiteral("x"));
  g.Set_Text_Matrix(0, -1, QStringLiteral("x"));
  EXPECT_TRUE(g.Text_Matrix(4, 0).isEmpty());
  EXPECT_TRUE(g.Text_Matrix(-1, 0).isEmpty());
  EXPECT_EQ(Role(g, 0, 1, Qt::DisplayRole).toString(), QStringLiteral("0,1"));
  // Clear empties the cells and their formats and keeps the counts.
  g.Set_Row(1);
  g.Set_Col(1);
  g.Set_Cell_Alignment(7);
  g.Clear();
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_TRUE(g.Text_Matrix(0, 1).isEmpty());
  g.Set_Row(1);
  g.Set_Col(1);
  EXPECT_EQ(g.Cell_Alignment(), 1);
}

// Row heights are twips; a height under one pixel (the keypads hide their
// top row so) is one pixel, never none and never two.
TEST(Flex_Grid, RowHeightsInTwipsAreAtLeastOnePixel) {
  Flex_Grid g(nullptr, QStringLiteral("Grid1"));
  Fill(g);
  const struct {
    int row, twips, pixels;
  } cases[] = {{0, 1, 1}, {1, 0, 1}, {2, -30, 1}, {3, 22, 1}, {1, 23, 2}, {2, 300, 20}};
  for (const auto& c : cases) {
    g.Set_Row_Height(c.row, c.twips);
    EXPECT_EQ(g.rowHeight(c.row), c.pixels) << c.twips;
    EXPECT_EQ(g.Row_Height(c.row), c.pixels * 15) << c.twips;
  }
  g.Set_Row_Height(-1, 7);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(g.rowHeight(r), 1) << r;
}

TEST(Flex_Grid, FormatsAndColoursOfSingleCells) {
  Flex_Grid g;
  Fill(g);
  struct Case {
    int code, reported;
    Qt::Alignment horizontal;
  } cases[] = {{0, 1, Qt::AlignLeft}, {2, 1, Qt::AlignLeft}, {3, 4, Qt::AlignHCenter}, {4, 4, Qt::AlignHCenter},
               {5, 4, Qt::AlignHCenter}, {6, 7, Qt::AlignRight}, {7, 7, Qt::AlignRight}, {8, 7, Qt::AlignRight}};
  g.Set_Row(1);
  g.Set_Col(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    g.Set_Cell_Alignment(c.code);
    EXPECT_EQ(g.Cell_Alignment(), c.reported);
    const auto a = Role(g, 1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_EQ(a & Qt::AlignHorizontal_Mask, c.horizontal);
    EXPECT_TRUE(a & Qt::AlignVCenter);
  }
  // Fixed cells are grey, the others white, until a cell is given its own.
  g.Set_Row(0);
  EXPECT_EQ(g.Cell_Back_Color(), 0xC0C0C0);
  EXPECT_EQ(Role(g, 0, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(Role(g, 2, 0, Qt::BackgroundRole).value<QBrush>().color(), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_FALSE(Role(g, 2, 2, Qt::BackgroundRole).isValid());
  g.Set_Row(2);
  g.Set_Col(2);
  EXPECT_EQ(g.Cell_Back_Color(), 0xFFFFFF);
  EXPECT_EQ(g.Cell_Fore_Color(), 0);
  g.Set_Cell_Back_Color(0x00FFFF);   // yellow, as BGR
  g.Set_Cell_Fore_Color(0xFF0000);   // blue
  EXPECT_EQ(g.Cell_Back_Color(), 0x00FFFF);
  EXPECT_EQ(g.Cell_Fore_Color(), 0xFF0000);
  EXPECT_EQ(Role(g, 2, 2, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
  EXPECT_EQ(Role(g, 2, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
  EXPECT_FALSE(Role(g, 2, 1, Qt::ForegroundRole).isValid());
  // A fixed cell given its colour keeps it when the fixed rows change.
  g.Set_Row(0);
  g.Set_Col(1);
  g.Set_Cell_Back_Color(0x00FF00);
  g.Set_Fixed_Rows(0);
  g.Set_Fixed_Cols(0);
  EXPECT_EQ(g.Cell_Back_Color(), 0x00FF00);
  g.Set_Col(2);
  EXPECT_EQ(g.Cell_Back_Color(), 0xFFFFFF);
  // Fonts of one cell; the others keep the grid's.
  g.Set_Cell_Font_Bold(true);
  g.Set_Cell_Font_Size(12);
  g.Set_Cell_Font_Name(QStringLiteral("Serif"));
  const QFont f = Role(g, 0, 2, Qt::FontRole).value<QFont>();
  EXPECT_TRUE(f.bold());
  EXPECT_EQ(f.pointSizeF(), 12);
  EXPECT_EQ(f.family(), QStringLiteral("Serif"));
  EXPECT_FALSE(Role(g, 1, 2, Qt::FontRole).isValid());
}

TEST(Flex_Grid, HeldRepaintSelectsRowsOnceItResumes) {
  Flex_Grid g;
  Fill(g);
  g.Set_Selection_Mode(1);
  g.Set_Redraw(false);
  g.Set_Row(1);
  g.Set_Row_Sel(3);
  g.Set_Text_Matrix(2, 1, QStringLiteral("new"));
  EXPECT_FALSE(g.selectionModel()->isRowSelected(2, {}));
  g.Set_Redraw(true);
  EXPECT_EQ(g.Text_Matrix(2, 1), QStringLiteral("new"));
  for (int r : {1, 2, 3}) EXPECT_TRUE(g.selectionModel()->isRowSelected(r, {})) << r;
  EXPECT_FALSE(g.selectionModel()->isRowSelected(0, {}));
  // Setting Row moves the selection's end with it.
  g.Set_Row(2);
  EXPECT_EQ(g.Row_Sel(), 2);
  EXPECT_FALSE(g.selectionModel()->isRowSelected(3, {}));
}

TEST(Flex_Grid, MouseEventsInTheGridsOrder) {
  Flex_Grid g;
  Show_Filled(g);
  std::vector<std::string> events;
  QObject::connect(&g, &Flex_Grid::LeaveCell, [&] { events.push_back("leave " + std::to_string(g.Row())); });
  QObject::connect(&g, &Flex_Grid::Enter_Cell, [&] { events.push_back("enter " + std::to_string(g.Row())); });
  QObject::connect(&g, &Flex_Grid::Mouse_Up, [&](int button, int shift, int x, int y) {
    events.push_back("up " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x) + " " +
                     std::to_string(y));
  });
  auto click = [&](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), g.viewport()->mapToGlobal(QPointF(p)), b, b, mods);
    QApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), g.viewport()->mapToGlobal(QPointF(p)), b, {}, mods);
    QApplication::sendEvent(g.viewport(), &release);
  };
  g.Set_Row(1);   // moved by the program: no event
  EXPECT_TRUE(events.empty());
  click(QPoint(150, 50), Qt::LeftButton, Qt::ShiftModifier);   // row 2, column 1
  EXPECT_EQ(events, (std::vector<std::string>{"leave 1", "enter 2", "up 1 1 2250 750"}));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  events.clear();
  // The same cell again: only the release. A fixed cell leaves the current one.
  click(QPoint(150, 50), Qt::RightButton, Qt::ControlModifier);
  click(QPoint(50, 50), Qt::MiddleButton, Qt::AltModifier);
  EXPECT_EQ(events, (std::vector<std::string>{"up 2 2 2250 750", "up 4 4 750 750"}));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  // Scrolling: the top row follows.
  g.Set_Rows(200);
  g.Set_Top_Row(50);
  EXPECT_EQ(g.Top_Row(), 50);
}

TEST(Flex_Grid, FixedRowsStayAtTheTopWhileTheRowsScrollUnderThem) {
  Flex_Grid g(nullptr, QStringLiteral("Grid1"));
  g.Set_Cols(3);
  g.Set_Rows(60);
  g.Set_Row_Height(0, 360);   // the heading taller than the rows
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 3; ++c) g.Set_Text_Matrix(r, c, r == 0 ? QStringLiteral("見出%1").arg(c) : QString::number(r));
  g.resize(300, 200);
  g.Set_Row(5);
  g.show();
  QApplication::processEvents();
  const int band = g.rowHeight(0);
  const QRect heading(g.viewport()->geometry().topLeft(), QSize(g.viewport()->width(), band));
  const QImage top = g.grab(heading).toImage();

  // Scrolled: the heading stays in its place and the top row is the first below it.
  for (const int row : {30, 12, 3, 55}) {
    g.Set_Top_Row(row);
    QApplication::processEvents();
    SCOPED_TRACE(row);
    EXPECT_EQ(g.grab(heading).toImage(), top);
    const int first = g.Top_Row();
    EXPECT_GE(g.rowViewportPosition(first), band);
    EXPECT_LT(g.rowViewportPosition(first - 1), band);
    if (row < 50) { EXPECT_EQ(first, row); }   // the last rows stop at the bottom
  }

  // A press on the heading leaves the current cell, whatever row lies under it.
  g.Set_Top_Row(30);
  g.Set_Row(35);
  const QPoint on_heading(150, band / 2);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(on_heading), g.viewport()->mapToGlobal(QPointF(on_heading)),
                    Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(g.viewport(), &press);
  EXPECT_EQ(g.Row(), 35);

  // A row brought into view from above goes below the heading, not under it.
  g.scrollTo(g.model()->index(20, 1));
  EXPECT_GE(g.rowViewportPosition(20), band);
  // Back at the top the rows are the grid's own again.
  g.Set_Top_Row(1);
  QApplication::processEvents();
  EXPECT_EQ(g.Top_Row(), 0);
  EXPECT_EQ(g.grab(heading).toImage(), top);

  // Fixed rows taken away and given back while scrolled: the band follows at once.
  g.Set_Top_Row(30);
  QApplication::processEvents();
  const QTableView* band_view = g.findChild<QTableView*>(QStringLiteral("Grid1_FixedRows"));
  ASSERT_TRUE(band_view);
  g.Set_Fixed_Rows(0);
  EXPECT_FALSE(band_view->isVisible());
  g.Set_Fixed_Rows(1);
  EXPECT_TRUE(band_view->isVisible());
  EXPECT_EQ(g.grab(heading).toImage(), top);

  // A view lower than the band and two rows: at the bottom the last
  // row lies partly under the band, and the top row is still one of the grid.
  g.resize(300, 36 + g.height() - g.viewport()->height());
  QApplication::processEvents();
  g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
  EXPECT_EQ(g.Top_Row(), 59);
}

// With single-cell selection no gesture selects more than the current cell.
TEST(Flex_Grid, OneCellIsSelectedWhateverTheGesture) {
  const struct {
    const char* what;
    bool drag;   // else Ctrl+A
  } cases[] = {{"drag over three rows", true}, {"select all", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Flex_Grid g;
    Show_Filled(g);
    g.Set_Row(1);
    g.Set_Col(1);
    if (c.drag) {
      const QPoint from(150, 30), to(250, 70);   // cell 1,1 to cell 3,2
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), g.viewport()->mapToGlobal(QPointF(from)),
                        Qt::LeftButton, Qt::LeftButton, {});
      QApplication::sendEvent(g.viewport(), &press);
      QMouseEvent move(QEvent::MouseMove, QPointF(to), g.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                       Qt::LeftButton, {});
      QApplication::sendEvent(g.viewport(), &move);
    } else {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
      QApplication::sendEvent(&g, &key);
    }
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 1);
  }
}
