// The traverse on the real observation screen, offscreen: the 多角 menu
// enters the six modes; in the connecting traverse F5 makes the field book
// of the chosen observation file and computes, F7 registers the points
// after its questions and shows the calculation sheet, and the plan shows
// the traverse in its colours.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "books/Books_Install_gui.h"
#include "core/Forms_gui.h"
#include "obsfiles/Obsfiles_Install.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "traverse/Traverse_Install_gui.h"
#include "core/Kvt_Records.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "platform/Cp932.h"
#include "plan/PlanRedraw.h"
#include "traverse/Traverse_Common.h"

namespace brolvex::obs_test {
namespace {

// The observation file of the connecting fixture: its field book's groups
// as single observations, without the angle-only sight (the field book
// leaves out a group with one).
QStringList Kvt_Of_Field_Book(const QStringList& kek) {
  QStringList kvt{Kvt_A_Line()};
  int sight = 0;
  for (const QString& line : kek) {
    const QStringList f = line.split(u',');
    if (line.startsWith(u'D')) {
      sight = 0;
      kvt << Close_Kvt_Line(QStringLiteral("D,%1,,%2,0,9911003, 9:05, 9:05,").arg(f[1], f[3])) << Kvt_E_Line();
    } else if (line.startsWith(u'F') && !f[7].isEmpty()) {
      kvt << Close_Kvt_Line(QStringLiteral("F,%1,,%2,%3,%4,%5,%6,,,,000,")
                                .arg(f[1], f[3], Kvt_Sequence_Code(++sight), f[5], f[6], f[7]));
    }
  }
  kvt << Kvt_Z_Line();
  return kvt;
}

class Traverse_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Uninstall_All_Services();
    Install_Plan_Services();
    Install_Plan_Form_Services();
    Install_Obsfiles_Services();
    Install_Books_Services();
    Install_Traverse_Services();
    GenbaFolder = AppFolder;
    TraverseBusy = false;
    for (auto [name, x, y, h] : {std::tuple{"B", 1000.0, 1000.0, 9.0}, {"S", 1000.0, 1100.0, 10.0},
                                 {"E", 1000.0, 1380.0, 11.0}, {"F", 900.0, 1420.0, 10.0}})
      Add_Point(QLatin1String(name), x, y, h);
    Rebuild_Point_Name_Index();
  }
  void TearDown() override {
    Uninstall_All_Services();
    KvtFilePath.clear();
    ObsFileExt.clear();
    GenbaFolder.clear();
    Clear_Point_List();
    Screen_Test::TearDown();
  }
  // The screen with the observation file made from a field-book fixture
  // chosen for the traverse modes.
  frmMain& Open_With_Observation_File(const char* fixture) {
    const auto kek = Read_Cp932_Lines(QStringLiteral(BROLVEX_FIXTURES "/traverse/") + QLatin1String(fixture));
    EXPECT_TRUE(kek.has_value());
    EXPECT_TRUE(Save_Cp932_Lines(AppFolder + QStringLiteral("R1.kvt"), Kvt_Of_Field_Book(kek.value_or(QStringList()))));
    frmMain& s = Open(1);
    KvtFilePath = AppFolder + QStringLiteral("R1");
    ObsFileExt = QStringLiteral(".kvt");
    return s;
  }
  void Menu(frmMain& s, const char* name) {
    QAction* a = s.findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    QCoreApplication::processEvents();
  }
};

TEST_F(Traverse_Screen, TheMenuEntersTheSixModes) {
  frmMain& s = Open(1);
  const std::pair<const char*, Integer> entries[] = {{"mnuTrvH", 43},      {"mnuTrvOpen", 44}, {"mnuTrvKetugou", 45},
                                                     {"mnuTrv2ten", 46},   {"mnuTrvHeigou", 47}, {"mnuTrv3ten", 65}};
  for (auto [menu, mode] : entries) {
    Menu(s, menu);
    EXPECT_EQ(WorkMode, mode) << menu;
    EXPECT_EQ(Text(s, "cmdTouroku"), QStringLiteral("計算(F5)")) << menu;
  }
}

TEST_F(Traverse_Screen, ConnectingTraverseFromMenuToSheet) {
  frmMain& s = Open_With_Observation_File("link.kek");
  Menu(s, "mnuTrvKetugou");
  ASSERT_EQ(WorkMode, 45);
  Type_Enter(s, "txtKikai", "S");
  Type_Enter(s, "txtBs", "B");
  Type_Enter(s, "txtSuihei", "E");
  Type_Enter(s, "txtVerti", "F");
  s.Plan().Set_View_Window(0, 850, 950, 1150, 1450);
  messages_.boxes.clear();
  messages_.answers = {AnsOk};
  s.Ctl<QAbstractButton>("cmdTouroku")->click();
  ASSERT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled())
      << messages_.Texts().join(u'|').toStdString()
      << Read_Cp932_Lines(AppFolder + QStringLiteral("R1.kek")).value_or(QStringList()).join(u'\n').toStdString();
  EXPECT_EQ(messages_.Texts().back(), QStringLiteral(" 測角誤差= 10秒\r\n\r\n 実測精度= 1/ 54853\r\n\r\n 閉合差Ｈ= 0.010m"));
  // The field book the program wrote from the observation file reads whole.
  EXPECT_EQ(messages_.Texts().size(), 1) << messages_.Texts().join(u'|').toStdString();

  // The overlay: red legs and blue side sights on the plan.
  const QImage plan = PicMain_Picture().Composed();
  bool red = false, blue = false;
  for (int y = 0; y < plan.height(); y += 1)
    for (int x = 0; x < plan.width(); x += 1) {
      const QRgb p = plan.pixel(x, y);
      red |= qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
      blue |= qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
    }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);

  // F7: save, overwrite all, heights; the sheet in the text viewer.
  messages_.boxes.clear();
  messages_.answers = {AnsYes, AnsYes, AnsOk, AnsYes};
  QString viewer;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QStringLiteral("frmText") && w->isVisible()) {
        viewer = w->objectName();
        w->close();
      }
    }
  });
  closer.start(10);
  s.Ctl<QAbstractButton>("CmdTourokuTs")->click();
  EXPECT_EQ(messages_.Texts(), (QStringList{"座標を保存しますか？。", "同一点名を全て上書きしますか？。",
                                            "座標を登録しました。", "標高値を表示しますか。"}));
  EXPECT_EQ(viewer, QStringLiteral("frmText"));
  const Long p1 = Find_Point_By_Name(QStringLiteral("P1"), 0);
  ASSERT_GT(p1, 0);
  EXPECT_NEAR(PointX[p1], 1060.002, 0.0015);
  EXPECT_NEAR(PointY[p1], 1179.998, 0.0015);
  EXPECT_GT(Find_Point_By_Name(QStringLiteral("R1"), 0), 0);
  EXPECT_EQ(WorkFilePath, Traverse_Work_File(QStringLiteral("Dummy.txt")));
  const auto sheet = Read_Cp932_Lines(WorkFilePath);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_TRUE(sheet->front().startsWith(QStringLiteral("結合トラバース計算書")));
}

// F5 without the chosen observation file: no field book, no traverse, F7 stays off.
TEST_F(Traverse_Screen, NoObservationFileNoTraverse) {
  frmMain& s = Open_With_Observation_File("link.kek");
  Menu(s, "mnuTrvKetugou");
  KvtFilePath = AppFolder + QStringLiteral("gone");
  s.Ctl<QWidget>("CmdTourokuTs")->setEnabled(false);
  messages_.boxes.clear();
  s.Ctl<QAbstractButton>("cmdTouroku")->click();
  EXPECT_FALSE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("ファイルがありません。")});
  EXPECT_FALSE(QFile::exists(AppFolder + QStringLiteral("gone.kek")));
}

// The traverse between two known points from its observation file: the
// start's set-up sights only the next station, and the field book keeps it.
TEST_F(Traverse_Screen, TwoPointTraverseFromItsObservationFile) {
  frmMain& s = Open_With_Observation_File("twopoint.kek");
  Menu(s, "mnuTrv2ten");
  ASSERT_EQ(WorkMode, 46);
  Type_Enter(s, "txtKikai", "S");
  Type_Enter(s, "txtSuihei", "E");
  messages_.boxes.clear();
  messages_.answers = {AnsOk};
  s.Ctl<QAbstractButton>("cmdTouroku")->click();
  EXPECT_TRUE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled()) << messages_.Texts().join(u'|').toStdString();
  ASSERT_FALSE(messages_.Texts().isEmpty());
  EXPECT_EQ(messages_.Texts().back(), QStringLiteral(" 実測精度= 1/ 103433\r\n\r\n 閉合差Ｈ= 0.000m"));
  const auto book = Read_Cp932_Lines(AppFolder + QStringLiteral("R1.kek"));
  ASSERT_TRUE(book.has_value());
  // The start's group: its one sight, then the next set-up.
  EXPECT_EQ(book->mid(0, 4), (QStringList{QStringLiteral("0,"), QStringLiteral("D,S,,1.500,"),
                                          QStringLiteral("F,P1,,1.500,,0.0000,89.0826,100.011,,,000,.,"),
                                          QStringLiteral("0,")}));
}

// The branch question on the screen: a modal form with the caption and the
// names in their order; OK takes the chosen name, Cancel none.
TEST_F(Traverse_Screen, BranchQuestionIsAModalChoiceWithCancel) {
  struct Case {
    const char* button;
    int row;
    int picked;
  } cases[] = {{"cmdOK", 1, 2}, {"cmdCancel", 1, 0}};
  for (const Case& c : cases) {
    QString caption;
    QStringList names;
    const Modal_Driver previous = Set_Modal_Driver([&](Form_Dialog& form) {
      EXPECT_EQ(form.objectName(), QStringLiteral("Frame5"));
      caption = Control<QLabel>(&form, QStringLiteral("Label35"))->text();
      QListWidget* list = Control<QListWidget>(&form, QStringLiteral("List2"));
      for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
      list->setCurrentRow(c.row);
      Control<QPushButton>(&form, QLatin1String(c.button))->click();
    });
    EXPECT_EQ(Show_Branch_Choice(nullptr, QStringLiteral("『 S 』 からの分岐"), {"P1", "P2"}), c.picked) << c.button;
    EXPECT_EQ(caption, QStringLiteral("『 S 』 からの分岐"));
    EXPECT_EQ(names, (QStringList{"P1", "P2"}));
    Set_Modal_Driver(previous);
  }
}

}  // namespace
}  // namespace brolvex::obs_test
