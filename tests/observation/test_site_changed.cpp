// Whether the open site counts as changed: every routine that changes the
// site's data, applied to an open site just saved, leaves it changed (the
// close then asks to save), and the save makes it unchanged again; what the
// screen only shows (the mode, the view, the kept set-up) changes nothing.
// Then the same through the screen: a stroke of handwriting on the plan, and
// leaving the screen asks the save question; the stroke is in the palette's colour.
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfBackground.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Plan_Tools.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Modes.h"
#include "plan/CadConstruct.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "plan/PlanPicture.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"
#include "plot/Plot_Install_gui.h"
#include "plot/SymbolLines.h"
#include "route/Route_Install.h"
#include "route/Route_State.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Site_Changed : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    for (const Site_File_Entry& e : Site_File_Table()) kept_routines_.push_back({e.id, e.routines});
    ASSERT_TRUE(data_.isValid());
    DataFolder = data_.path() + QLatin1Char('/');
    Install_Plan_Services();
    Install_Cadio_Services();
    Install_Plot_Services();
    Install_Route_Site_Files();   // not the route's mode handlers, which other tests here do without
  }
  void TearDown() override {
    Uninstall_All_Services();
    Screen_Test::TearDown();
    for (auto& [id, routines] : kept_routines_) Install_Site_File_Routines(id, routines);
    Clear_Genba_Data();
  }

  // A new site holding a little of every kind of data, saved.
  void Open_Saved_Site() {
    ASSERT_TRUE(Create_Genba(QStringLiteral("変更"), 9, std::nullopt));
    EXPECT_FALSE(GenbaChanged) << "a new site is saved as it is made";
    ASSERT_TRUE(Append_Point(0, QStringLiteral("A1"), 0, 0, 10, 0, 0));
    ASSERT_TRUE(Append_Point(0, QStringLiteral("B1"), 30, 40, 10, 0, 0));
    ASSERT_GT(Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0), 0);
    SymbolLineCount = 1;
    SymbolLine.assign(3, SymbolLineRec{});
    SymbolLine[1].SymbolName = QStringLiteral("柵");
    SymbolLine[1].Used = 1;
    SymbolLine[1].VertexCount = 2;
    SymbolLine[1].VertexX[1] = 30;
    Set_Dxf_Counts(1, 2, 0);
    DxfLines[1].FirstVertex = 1;
    DxfLines[1].LastVertex = 2;
    DxfVertices[2] = {10, 10};
    Dxf_Background_Changed();
    // A background picture of 100 m by 100 m at one metre a pixel.
    DirectHandwriting = 1;
    BackImageState = 1;
    BackImageTopX = 100;
    BackImageLeftY = 0;
    BackImageUnitX = BackImageUnitY = 1;
    Back_Image_Buffer() = QImage(100, 100, QImage::Format_RGB32);
    Back_Image_Buffer().fill(Qt::white);
    ASSERT_TRUE(Save_Genba_Data(1));
    ASSERT_FALSE(GenbaChanged);
  }

  std::vector<std::pair<Site_Data, Site_File_Routines>> kept_routines_;
  QTemporaryDir data_;
};

bool Put_Bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct Change {
  const char* what;
  std::function<void()> apply;
  bool changes;   // whether the site then counts as changed
};

TEST_F(Site_Changed, EveryChangeOfTheSitesDataMarksItUntilTheSave) {
  const std::vector<Change> changes = {
      {"a stroke of handwriting on the background picture",
       [] { Copy_Stroke_To_Back_Image(10, 10, 50, 50, Cad_Line_Colour(), 1); }, true},
      {"the CAD lines recoloured", [] { Services().Recolor_Cad_Lines(ColorRed); }, true},
      {"a symbol line recoloured", [] { SymbolLine[1].Color = ColorRed; }, true},
      {"a CAD line deleted", [] { CadLineKind[1] = 0; }, true},
      // The tap that closes a polyline into a square or a parallelogram adds
      // its sides with no flag of its own.
      {"a CAD square on the points A1 and B1", [] { Make_Cad_Square(1, 2, 0); }, true},
      {"a CAD parallelogram on A1, B1 and a CAD point", [] {
         Make_Cad_Parallelogram(1, 2, -Add_Cad_Point(0, 40));
       }, true},
      {"a text on the plan", [] {
         PlanText.assign(3, PlanTextRec{});
         PlanText[1].Used = 1;
         PlanText[1].Size = 1;
         PlanText[1].Text = QStringLiteral("杭");
         PlanTextCount = 1;
       }, true},
      {"the calculation conditions' scale factor", [] { ScaleFactor = 0.999; }, true},
      {"the calculation conditions' reduction switches", [] {
         ReductionUseInput = 1;
         TraverseDistCorrect = 1;
       }, true},
      {"the vertical curve's kept planned height", [] { VertCurvePlanHeight = 12.5; }, true},
      {"the vertical curve's kept chainage", [] { VertCurveChainage = 100; }, true},
      {"the offset curve's kept chord", [] { OffsetCurveChord = 30; }, true},
      {"the straight stake-out's kept width", [] { LineStakeLeftWidth = 3; }, true},
      {"the clothoid stake-out's kept parameter", [] { ClothoidStakeParameter = 60; }, true},
      {"the local grid", [] { LocalRotation = 0.1; }, true},
      {"a DXF background line moved", [] {
         DxfVertices[1] = {5, 5};
         Dxf_Background_Changed();
       }, true},
      {"the DXF background's lines erased", [] { Clear_Dxf_Background(); }, true},
      {"a length label added", [] { Add_Length_Label(1, 2); }, true},
      {"a length label deleted", [] { LengthLabelState[1] = 99; }, true},
      {"a triangle left out of the terrain", [] {
         TinDeletedNo.assign(3, 0);
         TinDeletedNo[1] = 7;
         TinDeletedCount = 1;
       }, true},
      {"a point appended", [] { Append_Point(0, QStringLiteral("C1"), 5, 5, 1, 0, 0); }, true},
      {"a point's coordinates typed over", [] { PointX[1] = 0.001; }, true},
      {"a point deleted", [] { PointKind[3] = KindDeleted; }, true},
      {"a point's memo", [] { PointMemo[2] = QStringLiteral("杭"); }, true},
      {"a memo mark on the plan", [] {
         MemoCount = 1;
         MemoName[1] = QStringLiteral("1");
         MemoX[1] = 3;
       }, true},
      {"an IP of the route", [] {
         IpPoint.assign(3, IpPointRec{});
         IpPoint[1].Name = QStringLiteral("BP");
         IpPoint[1].X = 100;
         IpCount = 1;
       }, true},
      {"a chainage break", [] {
         BreakCount = 1;
         BreakChainageText[1] = QStringLiteral("NO.1");
         BreakChainage[1] = 20;
       }, true},
      // What only the screen shows, or follows from the data, is no change.
      {"another work mode", [] { WorkMode = ModeDistanceDirection; }, false},
      {"the view recorded", [] {
         RecordedViewMinX = 5;
         RecordedViewOn = 1;
       }, false},
      {"the instrument height kept", [] { KeptIH = 1.62; }, false},
      {"the target height kept", [] { KeptFH = 1.7; }, false},
      {"the data extents", [] { Calc_Data_Extents(0); }, false},
  };
  Open_Saved_Site();
  ASSERT_TRUE(Missing_Site_File_Routines().filter(QStringLiteral("digest")).isEmpty())
      << Missing_Site_File_Routines().join(QLatin1Char('\n')).toStdString();
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(bool(GenbaChanged), c.changes) << c.what;
    ASSERT_TRUE(Save_Genba_Data(1)) << c.what;
    EXPECT_FALSE(GenbaChanged) << c.what << ", saved";
  }
  // What was saved is what the site opens with again, unchanged, whether
  // opened from the site dialog with another zone (written at once) or again
  // at the start.
  ASSERT_TRUE(Open_Genba(QStringLiteral("変更"), 10, std::nullopt));
  EXPECT_FALSE(GenbaChanged);
  EXPECT_EQ(CoordZone, 10);
  EXPECT_DOUBLE_EQ(ScaleFactor, 0.999);
  EXPECT_EQ(ReductionUseInput, 1);
  EXPECT_DOUBLE_EQ(VertCurvePlanHeight, 12.5);
  EXPECT_EQ(TinDeletedCount, 1);
  ScaleFactor = 1;
  Reopen_Last_Genba();
  EXPECT_FALSE(GenbaChanged);
  EXPECT_DOUBLE_EQ(ScaleFactor, 0.999);
}

// A background picture of the site that does not read is told at the
// opening with the site's damaged files, by its name and why, and the
// opening writes nothing over it.
TEST_F(Site_Changed, APictureThatDoesNotReadIsToldAtTheOpening) {
  Open_Saved_Site();
  const QString sheet = GenbaFolder + QStringLiteral("Memo2/0.bmp");
  QFile whole_file(sheet);
  ASSERT_TRUE(whole_file.open(QIODevice::ReadOnly));
  const QByteArray whole = whole_file.readAll();
  whole_file.close();
  const struct {
    const char* what;
    std::function<bool()> make;
    const char* why;
  } damages[] = {
      {"cut at its header", [&] { return Put_Bytes(sheet, whole.left(10)); }, "は画像として読み込めません。"},
      {"text in its place", [&] { return Put_Bytes(sheet, "1,P1,0,0,\r\n"); }, "は画像として読み込めません。"},
      {"a FIFO in its place",
       [&] { return ::mkfifo(QFile::encodeName(sheet).constData(), 0644) == 0; },
       "はファイルではありません。"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    QFile::remove(sheet);
    ASSERT_TRUE(d.make());
    const QFileInfo before(sheet);
    messages_.boxes.clear();
    EXPECT_TRUE(Open_Genba(QStringLiteral("変更"), 9, std::nullopt));
    ASSERT_EQ(messages_.boxes.size(), 1u);
    const QString told = messages_.boxes[0].text;
    EXPECT_TRUE(told.startsWith(Unread_Site_Files_Message)) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(sheet))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(d.why))) << told.toStdString();
    EXPECT_TRUE(Back_Image_Buffer().isNull());
    EXPECT_EQ(QFileInfo(sheet).lastModified(), before.lastModified()) << "nothing is written over it";
  }
  // Whole again, the opening says nothing.
  QFile::remove(sheet);
  ASSERT_TRUE(Put_Bytes(sheet, whole));
  messages_.boxes.clear();
  EXPECT_TRUE(Open_Genba(QStringLiteral("変更"), 9, std::nullopt));
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(Back_Image_Buffer().isNull());
}

// A stroke of handwriting on the plan of the observation screen, in the
// palette's colour (IroCombo2: red), goes into the background picture; then
// leaving the screen asks to save, and Yes writes the stroke.
TEST_F(Site_Changed, AStrokeOnThePlanIsAskedAboutWhenTheScreenIsLeft) {
  Install_Plan_Form_Services();
  Open_Saved_Site();
  ShowLineControl = 1;   // the palette beside the plan
  frmMain& s = Open(ModeRadial);
  s.Plan().Redraw_Plan();
  s.Control(u"IroCombo2").Set_ListIndex(2);
  const Long red = Cad_Line_Colour();
  ASSERT_EQ(red, CadPalette[2]);
  s.Ctl<QAbstractButton>("cmdF10")->click();
  ASSERT_EQ(PlanTool, ToolHandwriting);
  QWidget* pic = s.PicMain();
  const auto pixel = [](Double x, Double y) {
    Double row, column;
    World_To_Pixel(PlanView, x, y, row, column);
    return QPointF(column, row);
  };
  const auto mouse = [pic](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, pic->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(pic, &e);
  };
  mouse(QEvent::MouseButtonPress, pixel(20, 20), Qt::LeftButton);
  for (Double t = 25; t <= 60; t += 5) mouse(QEvent::MouseMove, pixel(t, t), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, pixel(60, 60), Qt::NoButton);
  // The picture's pixel at (40, 40): row 100 - 40, column 40.
  const QRgb drawn = Back_Image_Buffer().pixel(40, 60) & 0xFFFFFF;
  EXPECT_EQ(drawn, Plan_Rgb(red) & 0xFFFFFF);
  EXPECT_TRUE(GenbaChanged);

  messages_.default_answer = AnsYes;
  s.close();
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("現場データを保存しますか?")))
      << messages_.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(GenbaChanged);
  const QImage saved(DataFolder + QStringLiteral("変更/Memo2/0.bmp"));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.pixel(40, 60) & 0xFFFFFF, Plan_Rgb(red) & 0xFFFFFF);
}

// Entering every work mode of the list shows the site and changes none of its data.
TEST_F(Site_Changed, EnteringTheWorkModesChangesNothing) {
  Open_Saved_Site();
  frmMain& s = Open(25);
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    if (row.separator || row.mode == ModeViewRangeSave || row.mode == ModeViewRangeClear) continue;
    s.Combo_Set(25);
    s.Combo_Set(row.mode);
    EXPECT_FALSE(GenbaChanged) << row.mode << " " << row.list_text;
    if (GenbaChanged) {
      ASSERT_TRUE(Save_Genba_Data(1));
    }
  }
}

// Without an open site nothing counts as a change but a mark.
TEST_F(Site_Changed, WithoutAnOpenSiteOnlyAMarkCounts) {
  EXPECT_FALSE(bool(Site_Change_Flag{})) << "the program starts with nothing to save";
  Open_Saved_Site();
  GenbaOpen = 0;
  ScaleFactor = 0.5;
  EXPECT_FALSE(GenbaChanged);
  GenbaChanged = true;
  EXPECT_TRUE(GenbaChanged);
}

}  // namespace
}  // namespace brolvex::obs_test
