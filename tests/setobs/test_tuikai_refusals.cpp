// The set-observation dialog's floating buttons when none of the buttons they
// press can be pressed now: the alarm and the words of the refusal.
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

#include "core/Settings.h"
#include "setobs/frmTuikai.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

TEST(TuikaiRefusals, FloatingButtonWithNothingToPressSaysWhy) {
  const struct {
    const char* button;
    std::vector<const char*> targets;  // the buttons it presses, all disabled
    const char* words;
  } cases[] = {
      {"LSokutei", {"cmdKansokuTS"}, "今は測定できません。"},
      {"LTouroku", {"cmdKanTouroku", "CmdTourokuTs"}, "今は登録できる観測がありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Scripted_Messages messages;
    Recording_Sounds sounds;
    frmTuikai f;
    f.show();
    QWidget* b = f.findChild<QWidget*>(QLatin1String(c.button));
    ASSERT_TRUE(b);
    b->setVisible(true);
    for (const char* name : c.targets) f.findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    qobject_cast<QPushButton*>(b)->click();
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.words)});
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_TRUE(sounds.played[0].path.endsWith(QLatin1String("Beep/Alarm.wav"))) << sounds.played[0].path.toStdString();
  }
}

}  // namespace
}  // namespace brolvex
