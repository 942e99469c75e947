// The drawing-parts dialog from the observation screen's menu: the file list
// of a folder, the preview and the base points picked on segment ends, ＯＫ
// refused until both are picked, ｷｬﾝｾﾙ, and the next opening starting in the
// folder of the part chosen last; then the part placed by the plan's tool 44.
#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "cadio/DxfReader.h"
#include "core/PlotList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "instruments/Link_State.h"
#include "plan/CadStore.h"
#include "plan/Gzu_Open_gui.h"
#include "plan/PlanDraw.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

QByteArray Dxf(const QStringList& entities) {
  QStringList l{"0", "SECTION", "2", "ENTITIES"};
  l << entities << "0" << "ENDSEC" << "0" << "EOF";
  return (l.join("\r\n") + "\r\n").toLatin1();
}

QStringList Line(double x1, double y1, double x2, double y2) {
  return {"0",  "LINE", "8", "0", "10", QString::number(x1), "20", QString::number(y1),
          "11", QString::number(x2), "21", QString::number(y2)};
}

class Parts_Dialog : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Install_Plan_Services();
    Install_Plan_Form_Services();
    Install_Cadio_Services();
    ASSERT_TRUE(parts_.isValid());
    Write_Part("tri.DXF", Dxf(Line(0, 0, 10, 0) + Line(10, 0, 0, 10) + Line(0, 10, 0, 0)));
    Write_Part("arcs.dxf", Dxf({"0", "CIRCLE", "10", "5", "20", "5", "40", "2"}));
    Write_Part("notes.txt", "x");
    PartFilePath = parts_.path() + QLatin1Char('/');
    Clear_Plot_List();
    Clear_Cad_Lines();
  }
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    Uninstall_All_Services();
    Clear_Plot_List();
    Clear_Cad_Lines();
    PartFilePath.clear();
    Screen_Test::TearDown();
  }
  void Write_Part(const char* name, const QByteArray& bytes) {
    QFile f(parts_.path() + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static void Choose(gzu_open& d, const char* file) {
    auto* files = d.findChild<QListWidget*>(QStringLiteral("File1"));
    const auto found = files->findItems(QLatin1String(file), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << file;
    files->setCurrentItem(found[0]);
    d.File1_Click();
  }
  // A release on the preview a little off the part's point (X, Y).
  static void Pick(gzu_open& d, Double x, Double y) { d.Picture1_MouseUp(x + 0.2, y - 0.2); }

  QTemporaryDir parts_;
};

TEST_F(Parts_Dialog, BasePointsOnSegmentEndsAndOkOnlyWithBoth) {
  frmMain& s = Open(1);
  bool ran = false;
  Set_Modal_Driver([&](Form_Dialog& form) {
    auto& d = dynamic_cast<gzu_open&>(form);
    ran = true;
    EXPECT_EQ(d.Folder(), parts_.path() + QLatin1Char('/'));
    auto* files = d.findChild<QListWidget*>(QStringLiteral("File1"));
    ASSERT_EQ(files->count(), 2);   // the DXF files only, in any case
    EXPECT_EQ(PlotX1, -999);
    EXPECT_EQ(CancelFlag, -1);

    // An arc-only part offers no base points.
    Choose(d, "arcs.dxf");
    EXPECT_EQ(PlotLineCount, 1);
    Pick(d, 5, 7);
    EXPECT_EQ(d.PartPickCount, 0);

    Choose(d, "tri.DXF");
    ASSERT_EQ(PlotLineCount, 3);
    EXPECT_GT(PreviewTolerance, 0);
    d.Command1_Click();   // no base point yet: refused
    EXPECT_TRUE(d.isVisible());
    // The drawing's x is the record's Y: the end (x 10, y 0) is X 0, Y 10.
    Pick(d, 0, 10);
    EXPECT_EQ(d.PartBase1Set, 1);
    EXPECT_EQ(PlotX3, 0);
    EXPECT_EQ(PlotY3, 10);
    d.Command1_Click();   // base point 2 missing
    EXPECT_TRUE(d.isVisible());
    // A release far from every end does nothing.
    d.Picture1_MouseUp(1000, 1000);
    EXPECT_EQ(d.PartPickCount, 1);
    Pick(d, 10, 0);
    EXPECT_EQ(d.PartBase2Set, -1);
    EXPECT_EQ(PlotX4, 10);
    // A third pick moves base point 1; base point 2 stays.
    Pick(d, 0, 0);
    EXPECT_EQ(PlotY3, 0);
    EXPECT_EQ(PlotX4, 10);
    d.Command1_Click();
    EXPECT_FALSE(d.isVisible());
  });
  s.findChild<QAction*>(QStringLiteral("mnubuhin"))->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(CancelFlag, 0);
  EXPECT_EQ(PlanTool, 44);
  // The next opening starts in the folder of the chosen part.
  EXPECT_EQ(PartFilePath, parts_.path() + QLatin1Char('/'));
}

TEST_F(Parts_Dialog, CancelAndAnEndWithinTheTolerance) {
  Open(1);
  Set_Modal_Driver([&](Form_Dialog& form) {
    auto& d = dynamic_cast<gzu_open&>(form);
    Choose(d, "tri.DXF");
    // An end 0.99 tolerance units x 100 away is taken, one at 1.0 x 100 is not.
    const Double t = PreviewTolerance;
    d.Picture1_MouseUp(0, 10 + 99.9 * t);
    EXPECT_EQ(d.PartPickCount, 1);
    d.Picture1_MouseUp(0, -100 * t - 1e-9);
    EXPECT_EQ(d.PartPickCount, 1);
    d.Command2_Click();
  });
  EXPECT_FALSE(Services().Open_Drawing_Part());
  EXPECT_EQ(CancelFlag, -1);
  EXPECT_EQ(PlotX1, 0);
}

// A chosen file the readers refuse says so; the preview and the plot list
// stay empty and no base point can be picked. A file read in part says that.
TEST_F(Parts_Dialog, RefusedDrawingFilesAreSaid) {
  Open(1);
  Write_Part("bin.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22));
  Write_Part("bad.jwc", QByteArray("jw_cad(c)dat"));
  const QByteArray two = Dxf(Line(0, 0, 10, 0) + Line(10, 0, 0, 10));
  Write_Part("cut.dxf", two.left(two.lastIndexOf("21")));
  Set_Modal_Driver([&](Form_Dialog& form) {
    auto& d = dynamic_cast<gzu_open&>(form);
    d.Dir1_Change(parts_.path());
    Choose(d, "tri.DXF");
    const std::size_t before = messages_.boxes.size();
    Choose(d, "bin.dxf");
    EXPECT_EQ(PlotLineCount, 0);
    ASSERT_EQ(messages_.boxes.size(), before + 1);
    EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("図面ファイルを読み込めません。"));
    Pick(d, 0, 10);
    EXPECT_EQ(d.PartPickCount, 0);
    // The list offers DXF files only; a Jw_cad file chosen all the same.
    auto* files = d.findChild<QListWidget*>(QStringLiteral("File1"));
    files->addItem(QStringLiteral("bad.jwc"));
    Choose(d, "bad.jwc");
    ASSERT_EQ(messages_.boxes.size(), before + 2);
    // The file named, and why.
    EXPECT_TRUE(messages_.boxes.back().text.startsWith(QStringLiteral("図面ファイルを読み込めません。\r\n")));
    EXPECT_TRUE(messages_.boxes.back().text.endsWith(QStringLiteral("bad.jwc は Jw_cad の図面として読めません。")))
        << messages_.boxes.back().text.toStdString();
    // A file cut off inside its second line: the first is the part, and the cut is said.
    Choose(d, "cut.dxf");
    EXPECT_EQ(PlotLineCount, 1);
    ASSERT_EQ(messages_.boxes.size(), before + 3);
    EXPECT_TRUE(messages_.boxes.back().text.startsWith(
        QStringLiteral("DXFファイルが途中で切れているため、途中までを読み込みました。\r\n")));
    EXPECT_TRUE(messages_.boxes.back().text.endsWith(QStringLiteral("cut.dxf"))) << "the file is named";
    Choose(d, "tri.DXF");
    EXPECT_EQ(messages_.boxes.size(), before + 3);
    d.Command2_Click();
  });
  EXPECT_FALSE(Services().Open_Drawing_Part());
}

}  // namespace
}  // namespace brolvex::obs_test
