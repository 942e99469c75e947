// What a refusal on the observation screen leaves: its words as the only box
// and the alarm as the last sound; a table row of such refusals; and a
// function key pressed on the screen.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

#include "test_support.h"

namespace brolvex::obs_test {

// One refusal: the mode the screen is in, what the user does, the words said.
struct Refusal_Row {
  const char* what;
  Integer mode;
  std::function<void(frmMain&)> act;
  QString words;
};

// The screen of an earlier row closed without its save question, so that the
// next opens afresh in its own mode.
inline void Close_Observation_Screen() {
  if (frmMain* old = Observation_Screen()) {
    MainFormBusy = 1;
    delete old;
    MainFormBusy = 0;
  }
}

inline void Press_Screen_Key(frmMain& s, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(s.Ctl<QWidget>("txtTen"), &press);
}

inline void Expect_Refusal_Told(const Scripted_Messages& messages, const Recording_Sounds& sounds,
                                const QString& words) {
  EXPECT_EQ(messages.Texts().join(QLatin1Char('|')).toStdString(), words.toStdString());
  EXPECT_TRUE(!sounds.played.empty() && sounds.played.back().path.endsWith(QStringLiteral("Beep/Alarm.wav")));
}

}  // namespace brolvex::obs_test
