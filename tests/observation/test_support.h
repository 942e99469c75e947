// The observation screen under test: a program folder of its own, scripted
// messages, sounds and file dialogs, the window placement in a settings file
// of the test's own, and the screen made and loaded as the menu opens it.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "Program_Folder_Test.h"
#include "support/Test_Doubles.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/State.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/Mode_Handler_Install.h"
#include "observation/frmMain.h"
#include "platform/Flex_Grid_gui.h"

namespace brolvex::obs_test {

class Screen_Test : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    ASSERT_TRUE(settings_dir_.isValid());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir_.path());
    messages_.default_answer = AnsNo;
    Install_Work_Mode_Handlers();   // as the program installs them at start
    WorkMode = 1;
    PointCount = 0;
    Rebuild_Point_Name_Index();   // no name of an earlier test's points is found
    KikaiNameCount = 0;           // nor its recent station names
    CurPointName.clear();
    // The current point of an earlier test would satisfy a wait for a reading.
    CurPointX = 0;
    CurPointY = 0;
    CurPointH = NoHeight;
    GenbaName.clear();
    MainFormBusy = 0;
  }
  void TearDown() override {
    if (frmMain* s = Observation_Screen()) {
      MainFormBusy = 1;   // no save question, no second unload
      delete s;
    }
    MainFormBusy = 0;
    Program_Folder_Test::TearDown();
  }
  // Opens the screen as the menu does, at a size in pixels.
  frmMain& Open(Integer mode, int width = 1024, int height = 768) {
    WorkMode = mode;
    Show_frmMain();
    frmMain& s = *Observation_Screen();
    s.resize(width, height);
    QCoreApplication::processEvents();
    return s;
  }
  static void Add_Point(const QString& name, Double x, Double y, Double h = NoHeight) {
    ++PointCount;
    PointName[PointCount] = name;
    PointX[PointCount] = x;
    PointY[PointCount] = y;
    PointH[PointCount] = h;
    PointKind[PointCount] = KindTs;
    Point_Name_Changed(PointCount);
  }
  // Station S1 at height 10, its backsight B1 100 m north and the target T1
  // 10 m north at 10.25, with station and backsight entered in stake-out.
  frmMain& Open_Stake_Setup() {
    Add_Point("S1", 0, 0, 10);
    Add_Point("B1", 100, 0, 10);
    Add_Point("T1", 10, 0, 10.25);
    return Open_With_Station(ModeStake);
  }
  // Station S1 at (100,100) and backsight B1 at (200,100), both at height 10,
  // entered in the radial traverse.
  frmMain& Open_Radial_Setup() {
    Add_Point("S1", 100, 100, 10);
    Add_Point("B1", 200, 100, 10);
    return Open_With_Station(ModeRadial);
  }
  frmMain& Open_With_Station(Integer mode) {
    frmMain& s = Open(mode);
    Type_Enter(s, "txtKikai", "S1");
    Type_Enter(s, "txtBs", "B1");
    return s;
  }
  // Types the text into the field as keys, after emptying it, then Enter.
  static void Type_Enter(frmMain& s, const char* name, const QString& text) {
    auto* field = s.Ctl<QLineEdit>(name);
    ASSERT_TRUE(field) << name;
    field->setFocus();
    field->clear();
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &enter);
  }
  static QString Text(frmMain& s, const char* name) { return widget::Text(s.Ctl<QWidget>(name)); }
  static bool Shown(frmMain& s, const char* name) { return widget::Visible(s.Ctl<QWidget>(name)); }

  QTemporaryDir settings_dir_;
  Scripted_Messages messages_;
  Recording_Sounds sounds_;
  Scripted_File_Dialogs dialogs_;
};

}  // namespace brolvex::obs_test
