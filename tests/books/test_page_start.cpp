#include <gtest/gtest.h>

#include <cmath>

#include "books/Coordinate_List.h"
#include "books/Radial_Inverse.h"
#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/PlotList.h"
#include "core/State.h"
#include "plan/PlanDraw.h"
#include "plan/PlanTexts.h"
#include "plot/Drawing.h"
#include "support/Start_State.h"

namespace brolvex::test {
namespace {

// Every builder of a printed page or a drawing starts from its own
// registers: built after a drawing or a report that left them changed, a
// page is the page built from the program's start, record for record.
class Page_Start_Test : public ::testing::Test {
 protected:
  void TearDown() override { Restore_Start_State(); }

  // Three points, picked for the reports, and an A4 drawing at 1:500 over
  // them with a red free text of 2 m turned 30° and laid out along its turn.
  static void Set_Site() {
    PointCount = 3;
    const Double xy[][2] = {{1000, 1000}, {1040, 1030}, {1010, 1060}};
    for (int i = 1; i <= 3; ++i) {
      PointName[i] = QStringLiteral("P%1").arg(i);
      PointX[i] = xy[i - 1][0], PointY[i] = xy[i - 1][1], PointH[i] = 10 + i;
      PointKind[i] = 1;
      PointMemo[i] = QStringLiteral("杭");
    }
    TablePointIndex = {1, 2, 3};
    StationIndex = 1, BacksightIndex = 2;
    SelectedCount = 2, SelectedPoint[1] = 2, SelectedPoint[2] = 3;
    Set_Paper_Size(0);
    ReportFirstPage = 1;

    ZuRotation = HalfPi;
    ZuDrawName = ZuDrawHeight = ZuDrawTexts = ZuFrameTitle = 1;
    PaperFrameX1 = 950, PaperFrameY1 = 950;
    Drawing_Settings s;
    s.paper = 0, s.orientation = 1, s.margin = 20, s.scale = 500;
    ASSERT_TRUE(Read_Drawing_Settings(s));
    PaperFrameX2 = PaperFrameX1 + ZuGroundWidth * std::cos(ZuRotation);
    PaperFrameY2 = PaperFrameY1 + ZuGroundWidth * std::sin(ZuRotation);
    Set_Paper_World_Centre();
    PlanText.assign(2, PlanTextRec{});
    PlanText[1].Used = 1;
    PlanText[1].Color = 255;
    PlanText[1].Size = 2;
    PlanText[1].X = 1020, PlanText[1].Y = 1020;
    PlanText[1].Angle = HalfPi + 30 * Pi / 180;
    PlanText[1].Layout = 2;
    PlanText[1].Text = QStringLiteral("境界");
    PlanTextCount = 1;
  }

  // The plot list as the printer and the CAD writers read it.
  static QStringList Plot_List_Text() {
    QStringList t;
    for (Integer i = 1; i <= PlotLineCount; ++i) {
      const PlotLineRec& r = PlotLine[i];
      t << QStringLiteral("L %1 %2 %3 %4 %5 (%6 %7)-(%8 %9) %10 %11 %12 %13 %14 %15")
               .arg(r.Deleted).arg(r.Color).arg(r.LineType).arg(r.Shape).arg(r.Width)
               .arg(r.X1).arg(r.Y1).arg(r.X2).arg(r.Y2).arg(r.StartMark).arg(r.EndMark).arg(r.Size)
               .arg(r.GroupNo).arg(r.EndDecoration).arg(r.Kind);
    }
    for (Integer i = 1; i <= PlotTextCount; ++i) {
      const PlotTextRec& r = PlotText[i];
      t << QStringLiteral("T %1 %2 %3 %4 (%5 %6) %7 %8 %9 %10%11%12 %13 %14 %15")
               .arg(r.Text).arg(r.Color).arg(r.Height).arg(r.Angle).arg(r.X).arg(r.Y).arg(r.FontName)
               .arg(r.GroupNo).arg(r.Deleted).arg(r.Bold).arg(r.Italic).arg(r.Underline).arg(r.Anchor)
               .arg(r.MarkLink).arg(r.Kind);
    }
    for (Integer i = 1; i <= PlotMarkCount; ++i) {
      const PlotMarkRec& r = PlotMark[i];
      t << QStringLiteral("M %1 %2 %3 (%4 %5) %6 %7 %8")
               .arg(r.Color).arg(r.MarkType).arg(r.Size).arg(r.X).arg(r.Y).arg(r.PointIndex).arg(r.GroupNo)
               .arg(r.Kind);
    }
    return t;
  }
};

struct Step {
  const char* name;
  void (*run)();
};

void Coordinate_List_Page() { Build_Point_List_Page(1, 1.5); }
void Coordinate_Table() {
  Clear_Plot_List();
  Plot_Coord_Table(1, 3, 20, 1.5);
}
void Radial_Inverse_Page() {
  Count_Radial_Inverse_Pages();
  Build_Radial_Inverse_Page(1, 1.5);
}
void Drawing() {
  Clear_Plot_List();
  Build_Drawing(1);
}

const Step Builders[] = {{"coordinate list", Coordinate_List_Page},
                         {"coordinate table of a drawing", Coordinate_Table},
                         {"radial inverse sheet", Radial_Inverse_Page},
                         {"drawing", Drawing}};

// What may come before a page: a drawing without its frame title, whose
// last text is the turned red free text; every register off its start; and
// each builder itself.
void Drawing_Without_Title() {
  ZuFrameTitle = 0;
  Drawing();
  ZuFrameTitle = 1;
}
void Every_Register_Changed() {
  PlotPenColor = 0xFF00FF;
  PlotLineType = 3, PlotLineWidth = 5;
  LineStartMark = 2, LineEndMark = 3;
  PlotSize = 1.5;
  PlotTextHeight = 7, PlotTextAngle = 450;
  PlotTextAnchorMode = 1, PlotTextAnchor = 2;
  PlotTextBold = PlotTextItalic = PlotTextUnderline = 1;
  PlotLabelHeight = 5;
  PlotMarkType = 4, PlotMarkSize = 3;
  TextMarkLink = 1, MarkPointIndex = 2;
}

TEST_F(Page_Start_Test, EveryPageStartsFromItsOwnRegisters) {
  std::vector<Step> before = {{"a drawing without its frame title", Drawing_Without_Title},
                              {"every register changed", Every_Register_Changed}};
  before.insert(before.end(), std::begin(Builders), std::end(Builders));
  for (const Step& builder : Builders) {
    Restore_Start_State();
    Set_Site();
    builder.run();
    const QStringList fresh = Plot_List_Text();
    ASSERT_GT(fresh.size(), 10) << builder.name;
    for (const Step& earlier : before) {
      Restore_Start_State();
      Set_Site();
      earlier.run();
      builder.run();
      EXPECT_EQ(Plot_List_Text(), fresh) << builder.name << " after " << earlier.name;
    }
  }
}

// The drawing before a page leaves its free text's registers: the anchor
// mode and the colour (else the table above would prove nothing of it).
TEST_F(Page_Start_Test, TheDrawingBeforeLeavesItsFreeTextsRegisters) {
  Set_Site();
  Drawing_Without_Title();
  EXPECT_EQ(PlotTextAnchorMode, 1);
  EXPECT_EQ(PlotTextAnchor, 2);
  EXPECT_EQ(PlotPenColor, 255);
}

}  // namespace
}  // namespace brolvex::test
