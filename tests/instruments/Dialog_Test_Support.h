// Shared pieces of the dialog tests: a program folder in a temporary folder
// (the parameter files land there), scripted boxes and sounds, and a driver
// that works each modal form by its object name instead of the user. A form
// the driver leaves open is closed as by its close box.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "core/Forms_gui.h"
#include "core/ProgramLists.h"
#include "core/State.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {

struct Dialog_Fixture : ::testing::Test {
  QTemporaryDir dir;
  QString saved_app;
  Scripted_Messages msgs;
  Recording_Sounds sounds;
  // What to do with a form of that object name when it is shown.
  std::map<QString, std::function<void(Form_Dialog&)>> on_form;
  Modal_Driver previous;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    saved_app = AppFolder;
    AppFolder = dir.path() + QLatin1Char('/');
    Reset_Settings_Folder();
    previous = Set_Modal_Driver([this](Form_Dialog& form) {
      auto it = on_form.find(form.objectName());
      if (it != on_form.end()) it->second(form);
    });
  }
  void TearDown() override {
    Set_Modal_Driver(previous);
    AppFolder = saved_app;
    Reset_Settings_Folder();
  }
};

template <typename W>
W* Get(const QWidget& form, const char* name) {
  W* w = Control<W>(&form, QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}
inline void Click(const QWidget& form, const char* name) { Get<QPushButton>(form, name)->click(); }
inline void Tick(const QWidget& form, const char* name, bool on) { Get<QCheckBox>(form, name)->setChecked(on); }
inline void Type(const QWidget& form, const char* name, const QString& text) {
  Get<QLineEdit>(form, name)->setText(text);
}
inline void Choose(const QWidget& form, const char* name, int index) {
  Get<QComboBox>(form, name)->setCurrentIndex(index);
}
inline bool Shown(const QWidget& form, const char* name) {
  return Get<QWidget>(form, name)->isVisibleTo(&form);
}

}  // namespace brolvex::test
