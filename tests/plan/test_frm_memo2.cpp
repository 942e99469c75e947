// The memo phrase picker: phrases joined with and without the separator,
// spaces replaced, OK and Cancel, the name field by work mode.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "Program_Folder_Test.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "plan/frmMemo2.h"

namespace brolvex {
namespace {

// Drives the real phrase dialog from code and checks what it leaves behind. SetUp writes two
// phrase files and sets known globals, then a test installs a driver that Show_frmMemo2 runs on
// the open form, clicking phrases and finishing with OK or Cancel. The outcome is read from
// CurrentMemo and CurPointName once the call has returned, so a driver has to end the dialog
// itself.
class Memo2Test : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    test::Program_Folder_Test::SetUp();
    Write("MemoMemo1.txt", To_Cp932("杭\r\n\r\n鋲\r\n"));
    Write("MemoMemo2.txt", To_Cp932("境界\r\n"));
    LastNames[0] = "P1";
    CurrentMemo = "  ";
    CurPointName = "old";
  }
  void TearDown() override {
    Set_Modal_Driver({});
    WorkMode = 1;
    test::Program_Folder_Test::TearDown();
  }
  static void Click(Form_Dialog& f, int list, int row) {
    auto* l = Control<QListWidget>(&f, QStringLiteral("List1_%1").arg(list));
    l->setCurrentRow(row);
    static_cast<frmMemo2&>(f).List1_Click(list);
  }
};

TEST_F(Memo2Test, PhrasesJoinAndOkKeepsThem) {
  WorkMode = ModeRadial;
  Set_Modal_Driver([](Form_Dialog& f) {
    EXPECT_EQ(Control<QListWidget>(&f, "List1_0")->count(), 3);   // the empty line is an item
    Click(f, 0, 0);      // spaces replaced by the phrase
    Click(f, 1, 0);
    Click(f, 0, 1);      // the empty item adds only the separator
    // The separator goes in front of an added phrase: two spaces become 杭, then 杭_境界, and the
    // empty phrase leaves the trailing underscore.
    EXPECT_EQ(Control<QLineEdit>(&f, "Text2")->text(), "杭_境界_");
    // With the box off no separator is added, so 鋲 directly follows the underscore already there.
    Control<QCheckBox>(&f, "Check1")->setChecked(false);
    Click(f, 0, 2);
    Control<QLineEdit>(&f, "Text1")->setText("P2");
    static_cast<frmMemo2&>(f).cmdOK_Click();
  });
  Show_frmMemo2();
  EXPECT_EQ(CurrentMemo, "杭_境界_鋲");
  EXPECT_EQ(CurPointName, "P2");
}

TEST_F(Memo2Test, CancelLeavesMemoAndNameAndOtherModesCannotEditTheName) {
  WorkMode = ModeRadial;
  Set_Modal_Driver([](Form_Dialog& f) {
    Control<QLineEdit>(&f, "Text1")->setText("P9");
    Click(f, 0, 0);
    static_cast<frmMemo2&>(f).cmdCancel_Click();
  });
  Show_frmMemo2();
  EXPECT_EQ(CurrentMemo, "  ");
  EXPECT_EQ(CurPointName, "old");
  WorkMode = 6;
  Set_Modal_Driver([](Form_Dialog& f) {
    EXPECT_FALSE(Control<QLineEdit>(&f, "Text1")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(&f, "Text1")->maxLength(), 21);
    static_cast<frmMemo2&>(f).cmdOK_Click();
  });
  Show_frmMemo2();
  EXPECT_EQ(CurPointName, "old");
  // The memo still held its two spaces after Cancel; OK with no phrase picked stores it empty.
  EXPECT_EQ(CurrentMemo, "");
}

}  // namespace
}  // namespace brolvex
