// The DXF load dialog on the offscreen platform, by its controls' names:
// the preview, the four reference taps, the fit, no fit, cancel restoring
// the old background exactly, and the two clearing buttons.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Program_Folder_Test.h"
#include "cadio/DxfReader.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "cadio/dxf/frmDxfLoad.h"
#include "core/Forms_gui.h"
#include "platform/Read_Limits.h"
#include "core/Genba.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/MapImages.h"
#include "plan/PlanInstall.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Two lines: (X 0, Y 0)-(X 0, Y 10) and (X 5, Y 0)-(X 5, Y 10), a point at (X 2, Y 3).
const char* const Drawing =
    "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
    "0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n10\r\n21\r\n0\r\n"
    "0\r\nLINE\r\n10\r\n0\r\n20\r\n5\r\n11\r\n10\r\n21\r\n5\r\n"
    "0\r\nPOINT\r\n10\r\n3\r\n20\r\n2\r\n"
    "0\r\nENDSEC\r\n0\r\nEOF\r\n";

class FrmDxfLoad : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Clear_Dxf_Background();
    Clear_Cad_Lines();
    Clear_Point_List();
    path_ = dir_.filePath("drawing.dxf");
    Write("drawing.dxf", Drawing);
    ViewXMin = -1000, ViewXMax = 1000, ViewYMin = -1000, ViewYMax = 1000;
    Append_Point(0, QStringLiteral("1"), 100, 200, NoHeight, 0, 0);
    Append_Point(0, QStringLiteral("2"), 110, 200, NoHeight, 0, 0);
    // The old background: one record of two vertices.
    Set_Dxf_Counts(1, 2, 0);
    DxfVertices[1] = {-50, -50};
    DxfVertices[2] = {-60, -50};
    DxfLines[1] = {0x00FF00, 0, 1, 1, 2, 0};
    DxfVertices[3] = {7, 7};   // a stale entry past the count, kept as it is
    saved_show_ = ShowDxfBackground;
    ShowDxfBackground = 1;
    Show_frmDxfLoad(nullptr);
    form_ = Loaded_frmDxfLoad();
    ASSERT_NE(form_, nullptr);
  }
  void TearDown() override {
    Unload_frmDxfLoad();
    Clear_Dxf_Background();
    Clear_Cad_Lines();
    Clear_Point_List();
    ShowDxfBackground = saved_show_;
    Program_Folder_Test::TearDown();
  }
  template <typename W = QWidget>
  W* C(const char* name) const {
    return Control<W>(form_, QString::fromLatin1(name));
  }
  void Click(const char* name) { C<QPushButton>(name)->click(); }
  // The file chosen with 参照 and the preview loaded.
  void Preview() {
    dialogs_.answers = {path_};
    Click("cmdLoad");
    ASSERT_EQ(C<QLineEdit>("Text1")->text(), path_);
    Click("cmdOK1");
  }
  frmDxfLoad* form_ = nullptr;
  QString path_;
  Byte saved_show_ = 0;
  Scripted_File_Dialogs dialogs_;
  Recording_Sounds sounds_;
};

TEST_F(FrmDxfLoad, StartsAtTheFirstStepAndOkNeedsAPath) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("DXF"));
  EXPECT_FALSE(C("Frame1")->isHidden());
  EXPECT_TRUE(C("Frame4")->isHidden());
  EXPECT_TRUE(C<QRadioButton>("Option2_0")->isChecked());
  EXPECT_TRUE(C<QRadioButton>("Option1_0")->isChecked());
  EXPECT_TRUE(C<QRadioButton>("Option3_0")->isChecked());
  EXPECT_FALSE(C<QCheckBox>("Check1")->isChecked());
  EXPECT_TRUE(C<QLineEdit>("Text1")->isReadOnly());
  Click("cmdOK1");
  EXPECT_FALSE(C("Frame1")->isHidden());
  EXPECT_EQ(DxfLineCount, 1);
}

TEST_F(FrmDxfLoad, AddedPreviewCancelledBringsBackTheOldBackground) {
  const QByteArray kanri = Build_Dxf_Kanri_Bytes(), dat = Build_Dxf_Vertex_Bytes(DxfVertices, DxfVertexCount);
  C<QRadioButton>("Option2_1")->setChecked(true);   // 追加
  Preview();
  EXPECT_TRUE(C("Frame1")->isHidden());
  EXPECT_FALSE(C("Frame4")->isHidden());
  EXPECT_EQ(DxfLineCount, 3);
  EXPECT_EQ(DxfPointCount, 1);
  Click("cmdOK");
  EXPECT_EQ(Loaded_frmDxfLoad(), nullptr);
  EXPECT_EQ(Build_Dxf_Kanri_Bytes(), kanri);
  EXPECT_EQ(Build_Dxf_Vertex_Bytes(DxfVertices, DxfVertexCount), dat);
  EXPECT_EQ(DxfPointCount, 0);
  EXPECT_EQ(PlanTool, 0);
}

TEST_F(FrmDxfLoad, FourTapsAndTheFit) {
  Preview();   // 新規: the old background is gone
  ASSERT_EQ(DxfLineCount, 2);
  // Taps near the preview's vertices and near the site points snap to them.
  form_->Pick_Dxf_Ref_Point(32, 0.2, -0.3);
  EXPECT_EQ(C<QLineEdit>("txtDxfX1")->text(), QStringLiteral("0.000"));
  EXPECT_EQ(C<QLineEdit>("txtDxfY1")->text(), QStringLiteral("0.000"));
  form_->Pick_Dxf_Ref_Point(33, 0.1, 9);
  EXPECT_EQ(C<QLineEdit>("txtDxfY2")->text(), QStringLiteral("10.000"));
  form_->Pick_Dxf_Ref_Point(34, 101, 201);
  form_->Pick_Dxf_Ref_Point(35, 109, 199);
  EXPECT_EQ(C<QLineEdit>("txtGX2")->text(), QStringLiteral("110.000"));
  EXPECT_EQ(C<QLineEdit>("txtGY2")->text(), QStringLiteral("200.000"));
  // An empty box stops the fit without a word.
  C<QLineEdit>("txtGY1")->clear();
  Click("cmdOk2");
  ASSERT_NE(Loaded_frmDxfLoad(), nullptr);
  EXPECT_TRUE(messages_.boxes.empty());
  C<QLineEdit>("txtGY1")->setText(QStringLiteral("200"));
  Click("cmdOk2");
  EXPECT_EQ(Loaded_frmDxfLoad(), nullptr);
  // The preview replaced by the fitted drawing: (X 0, Y 10) on (110, 200),
  // the point (X 2, Y 3) at (100 + 3, 200 - 2).
  ASSERT_EQ(DxfLineCount, 2);
  EXPECT_NEAR(DxfVertices[2].X, 110, 1e-9);
  EXPECT_NEAR(DxfVertices[2].Y, 200, 1e-9);
  ASSERT_EQ(DxfPointCount, 1);
  EXPECT_NEAR(DxfPoints[1].X, 103, 1e-9);
  EXPECT_NEAR(DxfPoints[1].Y, 198, 1e-9);
  EXPECT_EQ(TwoPointFit[1][5], 1);
}

TEST_F(FrmDxfLoad, LineDataWithoutFitAndTheClearingButtons) {
  C<QRadioButton>("Option1_1")->setChecked(true);   // mm
  Preview();
  C<QRadioButton>("Option3_1")->setChecked(true);   // ﾗｲﾝﾃﾞｰﾀ
  C<QCheckBox>("Check1")->setChecked(true);
  Click("CmdOK3");
  EXPECT_EQ(DxfUnitFactor, 0.001);
  EXPECT_EQ(DxfLineCount, 0);   // the preview went; the lines are CAD lines now
  EXPECT_EQ(CadLineCount, 2);
  EXPECT_NEAR(CadPointY[2], 0.01, 1e-12);
  ASSERT_EQ(PointCount, 3);
  EXPECT_EQ(PointName[3], QStringLiteral("3"));

  Show_frmDxfLoad(nullptr);
  form_ = Loaded_frmDxfLoad();
  Set_Dxf_Counts(1, 2, 0);
  messages_.answers = {AnsNo, AnsYes, AnsYes};
  Click("CmdDxfDel");
  EXPECT_EQ(DxfLineCount, 1);
  Click("CmdDxfDel");
  EXPECT_EQ(DxfLineCount, 0);
  EXPECT_EQ(messages_.boxes[0].text, QStringLiteral("背景に表示している、ＤＸＦデータを消去しますか。"));
  Click("CmdLineDEL");
  EXPECT_EQ(CadLineCount, 0);
  EXPECT_EQ(messages_.boxes[2].text, QStringLiteral("ラインデータを消去しますか。"));
  EXPECT_NE(Loaded_frmDxfLoad(), nullptr);
}

// What the dialog does to the site's drawing leaves an open site changed, so
// that the close asks to save it; a preview given up leaves it unchanged.
TEST_F(FrmDxfLoad, WhatTheDialogChangesIsAskedAboutAtTheClose) {
  std::vector<std::pair<Site_Data, Site_File_Routines>> kept;
  for (const Site_File_Entry& e : Site_File_Table()) kept.push_back({e.id, e.routines});
  Install_Plan_Services();
  Install_Cadio_Services();
  ASSERT_GT(Add_Cad_Line(1, 1, 2, 0, 1, 0, 0, 0), 0);
  struct Step {
    const char* what;
    std::function<void()> run;
    bool changes;
  };
  const std::vector<Step> steps = {
      {"a preview given up", [this] {
         C<QRadioButton>("Option2_1")->setChecked(true);   // 追加
         Preview();
         Click("cmdOK");
       }, false},
      {"DXF消去", [this] {
         messages_.answers = {AnsYes};
         Click("CmdDxfDel");
       }, true},
      {"ﾗｲﾝ消去", [this] {
         messages_.answers = {AnsYes};
         Click("CmdLineDEL");
       }, true},
      {"a drawing taken as the background without a fit", [this] {
         Preview();
         C<QRadioButton>("Option3_0")->setChecked(true);   // 背景
         Click("CmdOK3");
       }, true},
      {"a drawing taken as lines without a fit", [this] {
         Preview();
         C<QRadioButton>("Option3_1")->setChecked(true);   // ﾗｲﾝﾃﾞｰﾀ
         Click("CmdOK3");
       }, true},
  };
  GenbaOpen = -1;
  for (const Step& step : steps) {
    if (!Loaded_frmDxfLoad()) Show_frmDxfLoad(nullptr);
    form_ = Loaded_frmDxfLoad();
    GenbaChanged = false;   // as after a save
    step.run();
    EXPECT_EQ(bool(GenbaChanged), step.changes) << step.what;
  }
  GenbaChanged = false;
  for (auto& [id, routines] : kept) Install_Site_File_Routines(id, routines);
}

TEST_F(FrmDxfLoad, TapsWithoutCandidatesKeepThePlaceTapped) {
  // Hidden records still snap; an empty background and no site point in view do not.
  DxfLines[1].Hidden = 1;
  form_->Pick_Dxf_Ref_Point(32, -49, -51);
  EXPECT_EQ(C<QLineEdit>("txtDxfX1")->text(), QStringLiteral("-50.000"));
  Clear_Dxf_Background();
  form_->Pick_Dxf_Ref_Point(33, -7.8, 12.3456);
  EXPECT_EQ(C<QLineEdit>("txtDxfX2")->text(), QStringLiteral("-7.800"));
  EXPECT_EQ(C<QLineEdit>("txtDxfY2")->text(), QStringLiteral("12.346"));
  ViewXMax = 50;   // both site points out of view
  form_->Pick_Dxf_Ref_Point(34, 101, 201);
  EXPECT_EQ(C<QLineEdit>("txtGX1")->text(), QStringLiteral("101.000"));
}

// The background display is off on a fresh install: a preview loaded then
// is said not to show, with where the display is switched on; with the
// display on nothing is said; a file that holds nothing to draw says so.
TEST_F(FrmDxfLoad, APreviewWhileTheBackgroundIsNotShownSaysSo) {
  const QString note = QStringLiteral(
      "DXFを背景に読み込みましたが、背景表示がオフのため表示されていません。\r\n"
      "条件の「表示条件」で「DXFを背景表示する」をオンにすると表示されます。");
  const struct {
    Byte show;
    bool drawn;
    bool told;
  } cases[] = {{0, true, true}, {1, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.show) * 10 + int(c.drawn));
    Show_frmDxfLoad(nullptr);
    form_ = Loaded_frmDxfLoad();
    messages_.boxes.clear();
    ShowDxfBackground = c.show;
    if (!c.drawn) Write("drawing.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    Preview();
    const std::size_t told = c.told || !c.drawn ? 1u : 0u;
    ASSERT_EQ(messages_.boxes.size(), told);
    if (c.told) { EXPECT_EQ(messages_.boxes[0].text, note); }
    if (!c.drawn) {
      EXPECT_TRUE(messages_.boxes[0].text.startsWith(Dxf_Empty_Message + QStringLiteral("\r\n")));
      EXPECT_TRUE(messages_.boxes[0].text.endsWith(QStringLiteral("drawing.dxf"))) << "the file is named";
    }
    if (c.drawn) {
      Click("CmdOK3");   // 無変換: the preview stays, nothing more is said
      EXPECT_EQ(messages_.boxes.size(), told);
    } else {
      // A file that held nothing is no preview: the dialog stays at the file.
      EXPECT_FALSE(C("Frame1")->isHidden());
    }
  }
  EXPECT_EQ(DxfLineCount, 2);   // the last file held nothing: the drawing before it stays
}

// A file chosen that gives no drawing, whether 新規 or 追加: it is told, the
// dialog stays at the file's step with the background as it was (新規 has not
// emptied it), and another file chosen then goes on to the taps.
TEST_F(FrmDxfLoad, AFileThatGivesNoDrawingKeepsTheDialogAtTheFile) {
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
    const char* told;
  } files[] = {
      {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
       " はファイルではありません。"},
      {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "ファイルではありません。"},
      {"a link to a device", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
       " はリンクのため読み込みません。"},
      {"larger than a drawing can be",
       [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.resize(Read_Limit(Read_Kind::Dxf) + 1);
       },
       " は大きすぎます。"},
      {"zero bytes", [](const QString& p) { QFile f(p); return f.open(QIODevice::WriteOnly); }, "DXF"},
      {"an empty drawing",
       [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n") > 0;
       },
       "DXFファイルに読み込める図形がありません。"},
      {"no DXF", [](const QString& p) { QFile f(p); return f.open(QIODevice::WriteOnly) && f.write("1,K1,0,0,\r\n") > 0; },
       "DXF"},
  };
  // The fixture's old background and a point.
  const auto Old_Background_With_A_Point = [] {
    Set_Dxf_Counts(1, 2, 1);
    DxfVertices[1] = {-50, -50};
    DxfVertices[2] = {-60, -50};
    DxfLines[1] = {0x00FF00, 0, 1, 1, 2, 0};
    DxfPoints[1] = {8, 9};
  };
  Old_Background_With_A_Point();
  for (const char* option : {"Option2_0", "Option2_1"}) {
    for (const auto& f : files) {
      SCOPED_TRACE(std::string(option) + " " + f.what);
      Show_frmDxfLoad(nullptr);
      form_ = Loaded_frmDxfLoad();
      C<QRadioButton>(option)->setChecked(true);
      const QString bad = dir_.filePath("bad.dxf");
      QFile::remove(bad);
      QDir(bad).removeRecursively();
      ASSERT_TRUE(f.make(bad));
      messages_.boxes.clear();
      dialogs_.answers = {bad};
      Click("cmdLoad");
      Click("cmdOK1");
      const QString told = messages_.Texts().join(u'|');
      EXPECT_TRUE(told.contains(QString::fromUtf8(f.told))) << told.toStdString();
      EXPECT_FALSE(C("Frame1")->isHidden());
      EXPECT_TRUE(C("Frame4")->isHidden());
      EXPECT_EQ(DxfLineCount, 1);
      EXPECT_EQ(DxfVertexCount, 2);
      EXPECT_EQ(DxfVertices[2].X, -60);
      ASSERT_EQ(DxfPointCount, 1);
      EXPECT_EQ(DxfPoints[1].X, 8);
      Preview();
      EXPECT_TRUE(C("Frame1")->isHidden());
      EXPECT_FALSE(C("Frame4")->isHidden());
      // The old background again for the next file.
      Unload_frmDxfLoad();
      Old_Background_With_A_Point();
    }
  }
}

TEST_F(FrmDxfLoad, AMissingFileIsToldAndLeavesTheBackground) {
  dialogs_.answers = {dir_.filePath("gone.dxf")};
  Click("cmdLoad");
  Click("cmdOK1");
  EXPECT_FALSE(C("Frame1")->isHidden()) << "the dialog stays where the file is chosen";
  EXPECT_TRUE(C("Frame4")->isHidden());
  ASSERT_FALSE(sounds_.played.empty());
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("ファイルがありません。\r\n") + dir_.filePath("gone.dxf")});
  EXPECT_EQ(DxfLineCount, 1);
  Click("cmdOK");
  EXPECT_EQ(DxfLineCount, 1);
  EXPECT_EQ(DxfVertices[2].X, -60);
}

}  // namespace
}  // namespace brolvex
