// The calculation and register keys of the observation screen refuse what
// they cannot do in words beside the alarm: nothing to compute from, no
// point chosen to delete, no list to save, no station names to offer.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

#include "Refusal_Checks.h"
#include "test_support.h"
#include "core/Work_Mode_Constants.h"

namespace brolvex::obs_test {
namespace {

class Screen_Refusals : public Screen_Test {};

void Tap_Label(frmMain& s, const char* name) {
  QWidget* w = s.Ctl<QWidget>(name);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

TEST_F(Screen_Refusals, EachRefusalSaysWhy) {
  const QString uncomputed = QStringLiteral("計算できません。点と数値、点名を確認してください。");
  const Refusal_Row rows[] = {
      {"intersection without points", ModeIntersection, [](frmMain& s) { Press_Screen_Key(s, Qt::Key_F7); }, uncomputed},
      {"parallel line without points", ModeParallelLine, [](frmMain& s) { Press_Screen_Key(s, Qt::Key_F7); }, uncomputed},
      {"delete without a chosen point", ModeRenameDelete,
       [](frmMain& s) {
         CurrentPointIndex = 0;
         Press_Screen_Key(s, Qt::Key_F7);
       },
       QStringLiteral("削除する点を指示してください。")},
      {"cross-section list of no points", ModeRosenInverseWidth,
       [](frmMain& s) {
         // The route's layout shows the box; ticked, F11 is offered while the list is still empty.
         s.Ctl<QCheckBox>("CheckTrv")->show();
         s.Ctl<QCheckBox>("CheckTrv")->click();
         Press_Screen_Key(s, Qt::Key_F11);
       },
       QStringLiteral("横断の点が足りません。「断面」にチェックを付けて点を入力してください。")},
      {"backsight label without station names", ModeRadial, [](frmMain& s) { Tap_Label(s, "Label8"); },
       QStringLiteral("器械点名の履歴がありません。")},
  };
  for (const Refusal_Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each mode on a screen opened in it, as the menu opens it.
    Close_Observation_Screen();
    frmMain& s = Open(r.mode);
    messages_.boxes.clear();
    sounds_.played.clear();
    r.act(s);
    Expect_Refusal_Told(messages_, sounds_, r.words);
  }
}

// A calculation that has said why it gave no point is not told a second time.
TEST_F(Screen_Refusals, ACalculationsOwnReasonIsToldOnce) {
  Add_Point("A", 0, 0);
  Add_Point("B", 10, 0);   // neither has a height
  frmMain& s = Open(ModeExtensionOffset);
  auto* kind = s.Ctl<QComboBox>("CobTSSet");
  kind->setCurrentIndex(kind->findText(QStringLiteral("３Ｄ")));
  StationIndex = 1;
  BacksightIndex = 2;
  messages_.boxes.clear();
  sounds_.played.clear();
  Press_Screen_Key(s, Qt::Key_F7);
  Expect_Refusal_Told(messages_, sounds_, QStringLiteral("標高値が無効です。"));
}

}  // namespace
}  // namespace brolvex::obs_test
