/*
 * Builds the result tables in a form's Grid1 and writes measured rows into them. The Init routines
 * lay a table out between Set_Up and Finish, then have the plan redrawn; the row writers read the
 * form's text boxes by name and put formatted texts into cells. Cell formats act on the grid's
 * current cell, so routines read the selected row before they format anything. The writers share
 * DistReadings, ObsGridRow, GridVisibleRows and GridDataChanged with the rest of the screen. A
 * form without a Grid1 is left untouched.
 */
#include "observation/Result_Grids_gui.h"
#include "observation/Screen_Facets_gui.h"

#include <QLineEdit>
#include <cmath>

#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Reductions.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "observation/Result_Grids.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Clock.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {

const QString HeaderFont = QStringLiteral("ＭＳ　ゴシック");

// Searches nested children too and ignores case, because callers spell the control names in mixed
// case. The first match wins.
QWidget* Box(QWidget* form, const char* name) {
  for (QWidget* w : form->findChildren<QWidget*>())
    if (w->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}
// A missing control reads as empty text, just like a blank one, so callers need no check of their
// own.
QString Text_Of(QWidget* form, const char* name) {
  QWidget* w = Box(form, name);
  return w ? widget::Text(w) : QString();
}
void Set_Text_Of(QWidget* form, const char* name, const QString& text) {
  if (QWidget* w = Box(form, name)) widget::Set_Text(w, text);
}

// Leaves (row, col) as the current cell; a caller that needs another position must set it again
// afterwards.
void Cell_Format(Flex_Grid& g, int row, int col, int align, bool bold, double size) {
  g.Set_Row(row);
  g.Set_Col(col);
  g.Set_Cell_Alignment(align);
  g.Set_Cell_Font_Bold(bold);
  g.Set_Cell_Font_Size(size);
}

void Header_Cells(Flex_Grid& g, int first, int last) {
  g.Set_Row(0);
  for (int c = first; c <= last; ++c) {
    g.Set_Col(c);
    g.Set_Cell_Alignment(4);
    g.Set_Cell_Font_Bold(true);
    g.Set_Cell_Font_Size(10);
    g.Set_Cell_Font_Name(HeaderFont);
  }
}

// The place in the list is the column number. A nullptr header leaves the heading cell as Clear
// left it.
struct Column {
  int width;   // twips; -1 the grid's default
  const char* header;
};

// Steps 1 to 7 of a table set-up.
void Set_Up(Flex_Grid& g, int cols, int rows, std::initializer_list<Column> columns, int header_last,
            int width_twips) {
  // From here the grid is hidden, its repaint held and the hourglass on. Finish undoes the first
  // two; the caller must end the hourglass itself with Set_Hourglass(0).
  g.hide();
  Set_Hourglass(11);
  g.Set_Redraw(false);
  g.Clear();
  g.Set_Cols(cols);
  g.Set_Rows(rows);
  g.Set_Selection_Mode(1);
  g.Set_Scroll_Bars(3);
  int c = 0;
  for (const Column& col : columns) {
    // The counter moves on even when the width is skipped, so a -1 entry keeps the later widths on
    // their own columns.
    if (col.width >= 0) g.Set_Col_Width(c, col.width);
    ++c;
  }
  g.Set_Row_Height(-1, 300);
  Header_Cells(g, 1, header_last);
  c = 0;
  for (const Column& col : columns) {
    if (col.header) g.Set_Text_Matrix(0, c, QString::fromUtf8(col.header));
    ++c;
  }
  // The width comes in twips and becomes pixels, with 25 pixels added; the height stays as the
  // form's layout set it.
  g.resize(width_twips / TwipsPerPixel + 25, g.height());
}

// Counterpart of Set_Up: without it the grid would stay hidden and its repaint held.
void Finish(Flex_Grid& g) {
  g.Set_Col(0);
  g.show();
  g.Set_Redraw(true);
}

}  // namespace

Flex_Grid* Form_Grid1(QWidget* form) {
  if (!form) return nullptr;
  for (Flex_Grid* g : form->findChildren<Flex_Grid*>())
    if (g->objectName().compare(QLatin1String("Grid1"), Qt::CaseInsensitive) == 0) return g;
  return nullptr;
}

// Rounds to the nearest row: a height of 6000 twips gives 20 - 2 = 18, and 6200 twips gives 18.67,
// so 19. A very low grid gives a negative count.
int Grid_Visible_Rows(const QWidget* grid) {
  return int(std::lround(double(grid->height()) * TwipsPerPixel / 300.0 - 2));
}

void Init_Rosen_Grid(frmMain* form) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  Set_Up(*g, 7, 2, {{10, nullptr}, {1800, "測点"}, {1800, "NO"}, {1400, "CL距離"}, {1400, "標高"}, {10, nullptr},
                    {-1, nullptr}},
         4, 3920);
  Finish(*g);
  form->resize_cmd();
  form->Plan().Redraw_Plan();
  Set_Hourglass(0);
}

void Init_Sansya_Grid(frmMain* form, int finish) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  // 4910 twips is the sum of columns 0 to 5 (10 + 500 + 3 x 1000 + 1400), so the second half of
  // the table lies past the given width and is reached by scrolling.
  Set_Up(*g, 13, 2,
         {{10, nullptr}, {500, "NO"}, {1000, "a"}, {1000, "b"}, {1000, "c"}, {1400, "面積"}, {1000, "A"},
          {1000, "B"}, {1000, "C"}, {1400, "面積"}, {1, nullptr}, {-1, nullptr}, {-1, nullptr}},
         5, 4910);
  Finish(*g);
  if (finish == 1) {
    form->resize_cmd();
    form->Plan().Redraw_Plan();
  } else {
    form->Plan().Draw_Plan(-1);
  }
  Set_Hourglass(0);
}

// Without a current screen the call does nothing. A form that is not a frmMain turns into nullptr
// in the cast, which Form_Grid1 answers with nullptr, so the set-up stops there as well.
void Install_Sansya_Grid_Service() {
  Services().Init_Sansya_Grid.Install([](int flag) {
    if (Main_Screen* s = Current_Main_Screen()) Init_Sansya_Grid(dynamic_cast<frmMain*>(s->Form()), flag);
  });
}

void Init_Zahyo_Grid(frmMain* form) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  // Sized for every point, deleted ones included. With 5 points and point 2 deleted, rows 1 to 4
  // are filled and row 5 stays blank. The total of 3920 twips is the sum of the six widths.
  Set_Up(*g, 6, int(PointCount) + 1,
         {{10, nullptr}, {1100, "点名"}, {1000, "Ｘ座標"}, {1000, "Ｙ座標"}, {800, "標高"}, {10, nullptr}}, 4, 3920);
  int row = 0;
  for (Long i = 1; i <= PointCount; ++i) {
    // Skipped points do not advance the row, so the list has no gaps and the blank rows gather at
    // the end.
    if (PointKind[i] == KindDeleted) continue;
    ++row;
    g->Set_Text_Matrix(row, 1, PointName[i].trimmed());
    g->Set_Row(row);
    g->Set_Col(1);
    g->Set_Cell_Alignment(1);
    g->Set_Text_Matrix(row, 2, Format_Decimals(PointX[i], 3));
    g->Set_Text_Matrix(row, 3, Format_Decimals(PointY[i], 3));
    g->Set_Text_Matrix(row, 4, Format_Decimals(PointH[i], 3));
    // Row and point number differ after a deleted point (with point 2 deleted, row 2 holds point
    // 3), so the number itself is stored. Grid_Up_Point_Record reads it back from this column.
    g->Set_Text_Matrix(row, 5, QString::number(i));
  }
  g->Set_Row(0);
  Finish(*g);
  g->raise();
  form->resize_cmd();
  form->Plan().Redraw_Plan();
  Set_Hourglass(0);
}

void Format_Grid_Row(QWidget* form, int row, bool bold) {
  Flex_Grid* g = Form_Grid1(form);
  // A row outside 0 to Rows() - 1 is refused before the grid is touched; the formatting itself is
  // left to the Screen_Grid overload.
  if (!g || row < 0 || row >= g->Rows()) return;
  Flex_Grid_Facet facet(g);
  Format_Grid_Row(static_cast<Screen_Grid&>(facet), row, bold);
}

void Insert_Grid_Row(QWidget* form) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  g->Set_Redraw(false);
  // Read before the new last row is formatted, since formatting moves the current cell.
  const int s = g->Row_Sel();
  // With the heading selected nothing is inserted; only the current cell is set and the repaint
  // resumed.
  if (s > 0) {
    g->Set_Rows(g->Rows() + 1);
    Format_Grid_Row(form, g->Rows() - 1, false);
    // Columns 1 to 13: the memo moves with its sight.
    const int last_col = std::min(13, g->Cols() - 1);
    // Runs from the bottom up so that each row is read before it is overwritten. With 5 rows and
    // row 2 selected, the grid grows to 6, rows 5, 4, 3 take the texts of 4, 3, 2, and row 2 is
    // then blanked.
    for (int r = g->Rows() - 1; r >= s + 1; --r)
      for (int c = 1; c <= last_col; ++c) g->Set_Text_Matrix(r, c, g->Text_Matrix(r - 1, c));
    for (int c = 1; c <= last_col; ++c) g->Set_Text_Matrix(s, c, QString());
  }
  g->Set_Row(s);
  g->Set_Col(0);
  g->Set_Redraw(true);
}


// Works in a fixed order: fields into the cells, station tag, end time of the running tag, next
// row opened, readings cleared. Writing over an earlier row follows the same path but opens no new
// row.
void Write_Obs_Row(frmMain* form) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  const int r = g->Row_Sel();
  g->Set_Redraw(false);
  const QString station = Text_Of(form, "txtKikai").trimmed();
  const QString sight = Text_Of(form, "txtTen").trimmed();
  g->Set_Text_Matrix(r, 1, station);
  g->Set_Text_Matrix(r, 2, sight);
  // Column 8 holds the sight name at first; a station tag replaces it further down when the
  // station changes.
  g->Set_Text_Matrix(r, 8, sight);
  const QString h = Text_Of(form, "txtSuihei"), v = Text_Of(form, "txtVerti"), d = Text_Of(form, "txtKyori");
  g->Set_Text_Matrix(r, 3, Format_Decimals(Parse_Double(h), 4));
  // A blank vertical angle is stored as 90 degrees, a level sight.
  g->Set_Text_Matrix(r, 4, v.trimmed().isEmpty() ? QStringLiteral("90.0000") : Format_Decimals(Parse_Double(v), 4));
  g->Set_Text_Matrix(r, 5, Format_Decimals(Parse_Double(d), 3));
  // Cleared first, or a row rewritten with two readings would keep the third and fourth of its
  // former content.
  for (int c = 9; c <= 12; ++c) g->Set_Text_Matrix(r, c, QString());
  // The first reading decides. When it is 0 no readings were taken, and the distance field itself
  // becomes the only one, with the count set to match.
  if (DistReadings[1] != 0) {
    // At most the four reading columns: the memo column beyond is never written here.
    for (int k = 1; k <= DistReadingsTaken && k <= 4; ++k) g->Set_Text_Matrix(r, 8 + k, Format_Decimals(DistReadings[k], 3));
  } else {
    g->Set_Text_Matrix(r, 9, Format_Decimals(Parse_Double(d), 3));
    DistReadingsTaken = 1;
  }
  g->Set_Text_Matrix(r, 6, Format_Decimals(Parse_Double(Text_Of(form, "txtIH")), 3));
  g->Set_Text_Matrix(r, 7, Format_Decimals(Parse_Double(Text_Of(form, "txtFH")), 3));
  const QDateTime now = Clock().Now();
  // A station name unlike the one in the row above starts a new tag. Row 1 is compared with the
  // heading cell, and r >= 1 keeps r - 1 from going below 0.
  if (r >= 1 && station != g->Text_Matrix(r - 1, 1).trimmed()) {
    g->Set_Text_Matrix(r, 8, Station_Tag(now));
    ObsGridRow = r;
  }
  g->Set_Text_Matrix(r, 13, CurrentMemo);
  // Each later row moves the end time of the running tag: 9:05:07_9:05:07 becomes 9:05:07_9:12:30
  // when the next sight is written at 9:12:30. The tag's own row is left out, as is a remembered
  // row past the end of the grid.
  if (ObsGridRow > 0 && ObsGridRow != r && ObsGridRow < g->Rows())
    g->Set_Text_Matrix(ObsGridRow, 8, Tag_With_End_Time(g->Text_Matrix(ObsGridRow, 8), now.time()));
  // Only a write into the last row opens the next one and proposes the next sight name; a
  // corrected earlier row leaves both alone.
  if (r == g->Rows() - 1) {
    g->Set_Rows(g->Rows() + 1);
    Set_Text_Of(form, "txtTen", Get_Next_Point_Name(sight));
  }
  Format_Grid_Row(form, g->Rows() - 1, false);
  // Zeroed so that the next row does not take over these readings.
  for (int k = 1; k <= DistReadingCount && k <= 4; ++k) DistReadings[k] = 0;
  PlayBeep(6);
  g->Set_Col(0);
  g->Set_Row(g->Rows() - 1);
  g->Set_Redraw(true);
  GridVisibleRows = Grid_Visible_Rows(g);
  // Scrolls the open row into view: with 25 rows and 18 visible the top row is 7, which shows rows
  // 7 to 24.
  if (g->Rows() > GridVisibleRows) g->Set_Top_Row(g->Rows() - GridVisibleRows);
  GridDataChanged = 1;
}

void Write_Level_Row(QWidget* form, int c) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  int r = g->Row_Sel();
  GridDataChanged = 1;
  g->Set_Redraw(false);
  const bool last = r == g->Rows() - 1;
  const bool levelling = WorkMode == ModeSuijyun;
  // The name goes into the open last row only; a reading rewritten in an earlier row keeps that
  // row's name.
  if (last) g->Set_Text_Matrix(r, 1, Text_Of(form, "TxtDLvName").trimmed());
  Cell_Format(*g, r, 1, 1, true, 10);
  Cell_Format(*g, r, c, 7, true, 10);
  Cell_Format(*g, r, 5, 7, true, 10);
  if (!levelling) Cell_Format(*g, r, 6, 7, true, 10);
  Cell_Format(*g, r, 7, 1, true, 10);
  Cell_Format(*g, r, 8, 7, true, 10);
  Cell_Format(*g, r, 9, 7, true, 10);
  const QString dist = Text_Of(form, "TxtDLvD").trimmed();
  if (!levelling && !dist.isEmpty()) g->Set_Text_Matrix(r, 6, Format_Decimals(Parse_Double(dist), 2));
  const QString memo = Text_Of(form, "cmbDLvMemo");
  // Text that does not parse as a number is written as 0.000.
  auto reading = [&](const char* box) { return Format_Decimals(Double(Parse_Single(Text_Of(form, box)).value_or(0)), 3); };
  if (c == 2) {
    // A BS taken while the open last row is selected belongs to the row just above it: with 5 rows
    // and row 4 selected it goes into row 3. Row 1 has only the heading above it and takes its own
    // BS.
    if (last && r > 1) {
      --r;
      g->Set_Row(r);
      Cell_Format(*g, r, 2, 7, true, 10);
    }
    g->Set_Text_Matrix(r, 2, reading("TxtDLvBS"));
    if (LevelSaveDistance == 1 && LevelSaveBsFs == 0) g->Set_Text_Matrix(r, 8, Format_Decimals(LevelDistance, 2));
    // A BS fills the memo only where it is blank, so it does not replace one already in the row;
    // an FS overwrites it.
    if (g->Text_Matrix(r, 7).trimmed().isEmpty()) g->Set_Text_Matrix(r, 7, memo);
    // Only the very first BS, in a grid of heading and one row, opens a row. After that the FS
    // readings do so.
    if (g->Rows() == 2 && g->Row_Sel() == 1) {
      g->Set_Rows(g->Rows() + 1);
      if (levelling) {
        Set_Text_Of(form, "TxtDLvName", Get_Next_Point_Name(Text_Of(form, "TxtDLvName").trimmed()));
      } else {
        Set_Text_Of(form, "TxtDLvName", StationPrefix);
        Set_Text_Of(form, "TxtDLvD", QString());
      }
    }
  } else if (c == 3) {
    g->Set_Text_Matrix(r, 3, reading("TxtDLvFS"));
    if (LevelSaveDistance == 1) g->Set_Text_Matrix(r, 9, Format_Decimals(LevelDistance, 2));
    g->Set_Text_Matrix(r, 7, memo);
    // Opens the next row only after an FS in the last row, so correcting an earlier FS does not
    // lengthen the list.
    if (g->Row_Sel() == g->Rows() - 1 && g->Rows() > 1) {
      g->Set_Rows(g->Rows() + 1);
      Set_Text_Of(form, "TxtDLvName", Increment_Point_Name(Text_Of(form, "TxtDLvName").trimmed()));
      if (!levelling) Set_Text_Of(form, "TxtDLvD", QString());
    }
  }
  // Back to the first entry after the memo was used, so it does not carry over to the next
  // reading.
  if (QWidget* combo = Box(form, "cmbDLvMemo")) widget::Set_List_Index(combo, 0);
  g->Set_Col(0);
  g->Set_Row(g->Rows() - 1);
  g->Set_Row_Height(-1, 300);
  g->Set_Redraw(true);
  // Relies on the stored GridVisibleRows; unlike Write_Obs_Row, this routine does not count it
  // anew.
  if (g->Rows() > GridVisibleRows) g->Set_Top_Row(g->Rows() - GridVisibleRows);
}

void Fill_Inverse_Radial_Grid(frmMain* form) {
  Flex_Grid* g = Form_Grid1(form);
  if (!g) return;
  g->show();
  form->PicMain()->hide();
  g->Set_Cols(4);
  // Starts with the heading alone and adds one row per picked point, so row k holds
  // SelectedPoint[k]. Grid_Up_Inverse_Radial counts on that when a row is clicked.
  g->Set_Rows(1);
  g->Set_Selection_Mode(1);
  g->Set_Scroll_Bars(2);
  g->Set_Col_Width(0, 10);
  g->Set_Col_Width(1, 1260);
  g->Set_Col_Width(2, 1180);
  g->Set_Col_Width(3, 1180);
  g->Clear();
  g->Set_Row(0);
  g->Set_Row_Height(-1, 300);
  Header_Cells(*g, 1, 3);
  g->Set_Text_Matrix(0, 1, QStringLiteral("視準点"));
  g->Set_Text_Matrix(0, 2, QStringLiteral("夾　角"));
  g->Set_Text_Matrix(0, 3, StakeDistCorrect == 1 ? QStringLiteral("水平距離") : QStringLiteral("平面距離"));
  for (const char* b : {"cmdZoom", "cmdZentai", "cmdIn", "cmDout", "cmdLine", "CmdMemo"})
    if (QWidget* w = Box(form, b)) w->hide();
  // Without a station or a backsight the table keeps just its heading. The return comes before the
  // repaint is held, so there is nothing to resume.
  if (StationIndex < 1 || BacksightIndex < 1) return;
  g->Set_Redraw(false);
  const Long s = StationIndex, b = BacksightIndex;
  for (Long k = 1; k <= SelectedCount; ++k) {
    const Long a = SelectedPoint[k];
    const int row = g->Rows();
    g->Set_Rows(row + 1);
    g->Set_Row(row);
    Cell_Format(*g, row, 1, 1, true, 10);
    Cell_Format(*g, row, 2, 7, true, 10);
    Cell_Format(*g, row, 3, 7, true, 10);
    Double ih = 0, fh = 0;
    const Double dist = Calc_Ground_Distance(PointX[s], PointY[s], PointH[s], PointX[a], PointY[a], PointH[a], ih, fh);
    // The order of the points matters: backsight, station, then the picked point, with the angle
    // taken at the station.
    const Double angle = Calc_Included_Angle(PointX[b], PointY[b], PointX[s], PointY[s], PointX[a], PointY[a]);
    g->Set_Text_Matrix(row, 1, PointName[a].trimmed());
    g->Set_Text_Matrix(row, 2, Inverse_Angle_Text(angle));
    g->Set_Text_Matrix(row, 3, Format_Decimals(dist, 3));
  }
  g->Set_Col(0);
  g->Set_Row(0);
  g->Set_Row_Height(-1, 300);
  g->Set_Redraw(true);
  // The panel starts with the backsight's height and empty fields; a click on a row fills in the
  // point's name and height.
  Set_Text_Of(form, "txtLvBM", Format_Decimals(PointH[b], 3));
  for (const char* box : {"TxtLVFs", "TxtLVTen", "TxtLVH1", "TxtLVH2", "TxtLvDh"}) Set_Text_Of(form, box, QString());
}

}  // namespace brolvex
