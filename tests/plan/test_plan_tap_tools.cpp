// The palette's tools tapped on the plan: a square and a parallelogram by
// tapping the last point again, the linked copy's line message, a part
// placed and taken back, a text placed and turned, and an offscreen render
// of texts, labels and a background picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/Genba.h"
#include "core/Plan_Tools.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTap.h"
#include "plan/PlanTapTools.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"
#include "plan/frmLine.h"
#include "support/Linked_Site.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

class TapToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear_Cad_Lines();
    Clear_Point_List();
    Clear_Plan_Texts();
    Clear_Length_Labels();
    PicMain_Picture().Resize(400, 400);
    PicMain_Picture().Set_Visible(true);
    MainFormBusy = 0;
    PlanView.PlanPicWidth = PlanView.PlanPicHeight = 400;
    Compute_View_Window(PlanView, 0, false, -50, -50, 50, 50);
    ViewScale = PlanView.ViewScale;
    ViewXMin = PlanView.ViewXMin, ViewXMax = PlanView.ViewXMax;
    ViewYMin = PlanView.ViewYMin, ViewYMax = PlanView.ViewYMax;
    PickRadius = 10;
    PlanBackColor = 0xFFFFFF;
    const Double at[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 30}};
    for (int i = 1; i <= 4; ++i) {
      PointX[i] = at[i - 1][0];
      PointY[i] = at[i - 1][1];
      PointKind[i] = 1;
      PointName[i] = QString("P%1").arg(i);
    }
    PointCount = 4;
    screen.C(u"OptCad1").value = 1;   // point snap
    WorkMode = 25;
    PolyStep = 0;
  }
  void Tap(Double x, Double y) { Plan_Tap(x, y, 0, 0); }
  Recording_Screen screen;
  Main_Screen_Registration registered{screen};
  Recording_Sounds sounds;
  Scripted_Messages msgs;
};

TEST_F(TapToolTest, SquareAndParallelogramByTappingTheLastPointAgain) {
  PlanTool = 16;
  Tap(0, 0);
  Tap(10, 0);
  EXPECT_EQ(CadLineCount, 1);
  EXPECT_EQ(CadLineFrom[1], 1);   // the point snap keeps the point indices
  Tap(10, 0);                     // the end again: a square on the diagonal
  EXPECT_EQ(CadLineKind[1], 0);
  EXPECT_EQ(CadLineCount, 5);
  EXPECT_EQ(PlanTool, 16);
  Clear_Cad_Lines();
  Tap(0, 0);
  Tap(10, 0);
  Tap(10, 10);
  Tap(10, 10);                    // after two lines: the parallelogram
  EXPECT_EQ(CadLineCount, 4);
  EXPECT_NEAR(CadPointX[CadPointCount], 0, 1e-9);
  EXPECT_NEAR(CadPointY[CadPointCount], 10, 1e-9);
}

// A tap the tool cannot use says why, once: the snap that finds nothing, a
// distance not typed, a parallel on its own line, two lines that never meet.
TEST_F(TapToolTest, RefusedTapsSayWhy) {
  struct Case {
    const char* label;
    Integer tool;
    int snap;             // the palette's option 1..4; 0 none chosen
    const char* typed;    // TxtCadKyori
    Double x, y;
    const char* words;
  };
  const Case cases[] = {
      {"line from no point", ToolLineStart, 1, "", 40, 40, "近くに点がありません。"},
      {"line from a line end, no line", ToolLineStart, 2, "", 40, 40, "線がありません。"},
      {"line from a middle, no line near", ToolLineStart, 4, "", 40, 40, "近くに線がありません。"},
      {"line with no snap chosen", ToolLineStart, 0, "", 0, 0, "スナップの方法を選択してください。"},
      {"parallel, no distance typed", ToolParallelPlace, 4, "", 5, 5, "距離を入力してください。"},
      {"parallel from no point", ToolParallelPlace, 1, "", 40, 40, "近くに点がありません。"},
      {"parallel through its own line", ToolParallelPlace, 1, "", 0, 0,
       "線の上では平行線の距離が０です。線から離れた所を指示してください。"},
      {"joined parallel that never meets the last", ToolParallelJoin, 1, "", 10, 10, "前の平行線と交わりません。"},
      {"perpendicular of no length", ToolPerpendicularPlace, 4, "0", 5, 5, "距離を入力してください。"},
      {"connect a line to itself", ToolConnectSecond, 1, "", 5, 0, "同じ線です。別の線を指示してください。"},
      {"connect two parallels", ToolConnectSecond, 1, "", 5, 30, "２本の線が交わらないため結べません。"},
      {"part base on no point", ToolPartBase, 1, "", 40, 40, "近くに点がありません。"},
      {"part direction to no point", ToolPartDirection, 1, "", 40, 40, "近くに点がありません。"},
  };
  PointX[5] = 10, PointY[5] = 30, PointKind[5] = 1, PointName[5] = QStringLiteral("P5");
  PointCount = 5;
  const auto alarms = [this] {
    int n = 0;
    for (const auto& p : sounds.played) n += p.path.endsWith(QStringLiteral("Beep/Alarm.wav"));
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Clear_Cad_Lines();
    if (c.tool != ToolLineStart) {
      // Line 1 along P1-P2 and, parallel to it, line 2 along P4-P5.
      ASSERT_EQ(Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0), 1);
      ASSERT_EQ(Add_Cad_Line(1, 4, 5, 0, 1, 0, 0, 0), 2);
    }
    PickedCadLine = 1;
    LineCurEnd = 1;
    PlanMouse.ToolAnchorX = PlanMouse.ToolAnchorY = 0;
    for (int k = 1; k <= 4; ++k) screen.C(QStringLiteral("OptCad%1").arg(k)).value = k == c.snap ? 1 : 0;
    screen.C(u"TxtCadKyori").text = QString::fromUtf8(c.typed);
    PlanTool = c.tool;
    msgs.boxes.clear();
    sounds.played.clear();
    Tap(c.x, c.y);
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.words)});
    EXPECT_EQ(alarms(), 1);
  }
}

// The line panel's instrument tool on a port that does not open says so.
TEST_F(TapToolTest, InstrumentLineWithoutALinkIsTold) {
  QWidget main_form;
  frmLine* panel = Show_frmLine(&main_form);
  ASSERT_NE(panel, nullptr);
  PlanTool = ToolNone;
  InstrumentOnline = 0;
  TsCommPort = 250;   // no such port
  msgs.boxes.clear();
  sounds.played.clear();
  panel->CmdCadTS_Click();
  ASSERT_FALSE(msgs.Texts().isEmpty());
  EXPECT_EQ(msgs.Texts().back(), QStringLiteral("器械と接続できません。"));
  EXPECT_FALSE(sounds.played.empty());
  TsCommPort = 0;
  PlanTool = ToolNone;
}

TEST_F(TapToolTest, PartPlacedAndTakenBack) {
  Clear_Plot_List();
  Add_Plot_Segment(0, 0, 5, 0);
  Add_Plot_Segment(5, 0, 0, 5);
  Add_Plot_Segment(0, 5, 0, 0);
  PlotX3 = 0, PlotY3 = 0, PlotX4 = 5, PlotY4 = 0;
  PlanTool = 44;
  Tap(40, 40);                    // no point near: sound 2, the tool stays
  EXPECT_EQ(PlanTool, 44);
  Tap(0, 0);
  EXPECT_EQ(PlanTool, 45);
  msgs.answers = {AnsYes};
  Tap(10, 0);
  EXPECT_EQ(CadPointCount, 6);
  EXPECT_EQ(CadLineCount, 3);
  EXPECT_EQ(msgs.Texts().back(), "配置はよろしいですか。");
  EXPECT_EQ(PlanTool, 44);
  Tap(0, 0);
  msgs.answers = {AnsNo};
  Tap(10, 0);
  EXPECT_EQ(CadPointCount, 6);    // the second placement is gone, the first stays
  EXPECT_EQ(CadLineCount, 3);
}

TEST_F(TapToolTest, TextPlacedTurnedAndMoved) {
  screen.C(u"ComboMoji").text = "境界";
  screen.C(u"txtMSize").text = "2.5m";
  screen.C(u"chkKaiten").value = 1;
  PlanTool = 37;
  Tap(5, 5);
  EXPECT_EQ(PlanTool, 38);
  EXPECT_EQ(PlanTextCount, 0);
  Tap(5, 15);                     // east of the first tap
  ASSERT_EQ(PlanTextCount, 1);
  EXPECT_EQ(PlanText[1].X, 5);
  EXPECT_EQ(PlanText[1].Size, 2.5f);
  EXPECT_EQ(PlanText[1].Escapement, 0);
  EXPECT_NEAR(PlanText[1].Angle, Pi, 1e-12);
  EXPECT_EQ(PlanTool, 37);
  PlanTool = 40;
  Tap(5, 5.5);
  EXPECT_EQ(PlanTool, 41);
  EXPECT_EQ(EditTextIndex, 1);
  screen.C(u"txtMSize").text = "1";
  Tap(-20, -20);
  EXPECT_EQ(PlanText[1].X, -20);
  EXPECT_EQ(PlanText[1].Size, 1.0f);
  EXPECT_EQ(PlanText[1].Text, "境界");
  EXPECT_EQ(PlanTool, 40);
}

// Share of pixels in a box that are near the colour.
double Share(const QImage& image, QRect box, QRgb colour) {
  int hits = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) < 60 && std::abs(qGreen(p) - qGreen(colour)) < 60 &&
          std::abs(qBlue(p) - qBlue(colour)) < 60)
        ++hits;
    }
  return double(hits) / (box.width() * box.height());
}

TEST_F(TapToolTest, OffscreenRenderOfBackgroundTextsAndLabels) {
  // a green background picture over the whole view
  QImage map(100, 100, QImage::Format_RGB32);
  map.fill(qRgb(0, 200, 0));
  Back_Image_Buffer() = map;
  BackImageTopX = 50, BackImageLeftY = -50, BackImageBottomX = -50, BackImageRightY = 50;
  BackImageUnitX = BackImageUnitY = 1;
  BackImageState = 1;
  ShowMap = 1;
  Append_Plan_Text("TEXT", 0xFF0000, 0, Pi, 0, 20, -40, 5, "Sans");   // blue, upper left
  Append_Plan_Text("edge", 0xFF0000, 0, Pi, 0, PlanView.ViewXMax, 0, 5, "Sans");   // on the window's edge
  ShowDistanceText = 1;
  Add_Length_Label(1, 4);          // along the line from (0,0) to (0,30)
  Draw_Plan(0);
  const QImage& image = PicMain_Picture().Buffer();
  EXPECT_GT(Share(image, QRect(30, 30, 30, 30), qRgb(0, 200, 0)), 0.9);       // the picture
  EXPECT_GT(Share(image, QRect(40, 100, 90, 35), qRgb(0, 0, 255)), 0.02);   // the blue text
  // The red label stands on the line's left (north) side, where its anchor
  // lies, not across the line or below it.
  EXPECT_GT(Share(image, QRect(220, 160, 90, 38), qRgb(255, 0, 0)), 0.02);
  EXPECT_LT(Share(image, QRect(220, 203, 90, 40), qRgb(255, 0, 0)), 0.001);
  EXPECT_LT(Share(image, QRect(150, 0, 120, 14), qRgb(0, 0, 255)), 0.001);  // the text on the edge is not drawn
  EXPECT_EQ(PlanText[0].Text, "30.000");
  BackImageState = 0;
  ShowMap = 0;
  ShowDistanceText = 0;
  Back_Image_Buffer() = QImage();
}

TEST_F(TapToolTest, SymbolLinesByPlacementKindAndTheDistanceLabelDelete) {
  struct Vertex {
    Integer flag;
    QString name;
    Double x, y, size;
  };
  std::vector<Vertex> vertices;
  Integer kind = 0;
  Services().Add_Symbol_Line_Vertex.Install(
      [&](Integer flag, const QString& name, Double x, Double y, Long, Double size, Double) {
        vertices.push_back({flag, name, x, y, size});
        return Long(vertices.size());
      });
  Services().Symbol_Placement_Kind.Install([&] { return kind; });
  screen.C(u"CmbKind2").text = QStringLiteral("石垣");
  screen.C(u"TxtCadKyori").text = QStringLiteral("0.5");
  CadCategory = 3;

  // Kind 5 in the enclosure category: a four-point figure 16, 17, 42, 43, back to 16.
  kind = 5;
  PlanTool = 16;
  const Integer tools_after[] = {17, 42, 43, 16};
  const Double corners[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 30}};
  for (int i = 0; i < 4; ++i) {
    Tap(corners[i][0], corners[i][1]);
    EXPECT_EQ(PlanTool, tools_after[i]) << "corner " << i;
  }
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(vertices[0].flag, 0);   // a new symbol line, then its vertices
  EXPECT_EQ(vertices[3].flag, 1);
  EXPECT_EQ(vertices[2].name, QStringLiteral("石垣"));
  EXPECT_EQ(vertices[3].size, 0.5);
  EXPECT_EQ(CadLineCount, 0);       // no CAD line for a symbol figure

  // Kind 3: one symbol per tap, the tool stays on its first point.
  vertices.clear();
  kind = 3;
  CadCategory = 4;
  Tap(10, 10);
  Tap(0, 30);
  EXPECT_EQ(PlanTool, 16);
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_EQ(vertices[1].flag, 0);
  CadCategory = 1;
  Uninstall_All_Services();

  // Tool 55: the label within 50 pixels of the tap is deleted; a far tap leaves it.
  Add_Length_Label(1, 2);
  LengthLabelX[1] = 5;
  LengthLabelY[1] = 0;
  PlanTool = 55;
  Tap(40, 40);
  EXPECT_EQ(LengthLabelState[1], 1);
  Tap(5, 1);
  EXPECT_EQ(LengthLabelState[1], 99);
  PlanTool = 0;
}

// The memo folder a link to a folder outside the site: deleting a voice memo
// on the plan deletes nothing there, and the user is told which file.
TEST_F(TapToolTest, AVoiceMemoThroughALinkedFolderIsNotDeleted) {
  QTemporaryDir dir;
  const QString kept = GenbaFolder;
  GenbaFolder = dir.path() + QStringLiteral("/site/");
  const Outside_Folder outside(dir.path() + QStringLiteral("/outside/"));
  QFile wav(outside.path + QStringLiteral("deep/v.wav"));
  ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
  wav.close();
  ASSERT_TRUE(outside.Link_Folder(GenbaFolder + QStringLiteral("memo")));
  const auto before = outside.Snapshot();
  MemoCount = 1;
  MemoName[1] = QStringLiteral("v");
  MemoKind[1] = 1;
  MemoX[1] = 20;
  MemoY[1] = 20;
  PlanTool = ToolVoiceMemoDelete;
  msgs.answers = {AnsYes};
  Tap(20, 20);
  EXPECT_EQ(outside.Snapshot(), before);
  ASSERT_FALSE(msgs.boxes.empty());
  EXPECT_EQ(msgs.Texts().back(), Refused_Site_Files_Message + QStringLiteral("memo/v.wav"));
  MemoCount = 0;
  GenbaFolder = kept;
}

}  // namespace
}  // namespace brolvex
