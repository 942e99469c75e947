/*
 * Checks the message functions at two levels: what the free functions ask of the installed
 * service, and what the Qt service makes of it on screen. The first tests put in a double that
 * records each box and answers from a script, so the caller's side runs with no window. The later
 * ones build or run real QMessageBox objects. A running box holds its caller until it is answered,
 * so those tests queue a zero-delay timer beforehand, and its callback inspects and answers the
 * box from within the box's own event loop.
 */
#include "platform/Messages.h"
#include "platform/Messages_gui.h"
#include "support/Test_Doubles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brolvex;

TEST(Messages, ShowMessageClearsTheHourglassFirst) {
  Scripted_Messages msgs;
  Set_Hourglass(1);
  ASSERT_TRUE(msgs.hourglass);
  Show_Message(QStringLiteral("点名がありません。"));
  ASSERT_EQ(msgs.boxes.size(), 1u);
  EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("点名がありません。"));
  EXPECT_EQ(msgs.boxes[0].buttons, MsgOk);
  EXPECT_EQ(msgs.boxes[0].title, QStringLiteral("BrolvexPC  "));
  // The box's own flag is the pointer as it was when the box came up, the service's flag is the
  // pointer afterwards. Both off means the hourglass went before the box and was not put back.
  EXPECT_FALSE(msgs.boxes[0].hourglass);
  EXPECT_FALSE(msgs.hourglass);
}

TEST(Messages, AskMessageAnswersFromScriptAndRunsPendingEvents) {
  Scripted_Messages msgs;
  msgs.answers = {AnsNo};
  bool ran = false;
  // Only queued here: nothing else in this test runs events before the check, so the flag can turn
  // true only inside Ask_Message.
  QTimer::singleShot(0, [&] { ran = true; });
  EXPECT_EQ(Ask_Message(QStringLiteral("削除しますか？"), MsgYesNo + MsgIconExclamation), AnsNo);
  EXPECT_TRUE(ran);
  EXPECT_EQ(msgs.boxes[0].title, MessageTitle);
  // The button code 4 and the icon code 48 reach the service as one sum.
  EXPECT_EQ(msgs.boxes[0].buttons, 52);
  // Script used up: the first button answers.
  EXPECT_EQ(Ask_Message(QStringLiteral("?"), MsgYesNoCancel), AnsYes);
  EXPECT_EQ(Ask_Message(QStringLiteral("?"), MsgOkCancel), AnsOk);
  // Once set, this answer replaces the first-button rule for a script that has run out.
  msgs.default_answer = AnsCancel;
  EXPECT_EQ(Ask_Message(QStringLiteral("?"), MsgOkCancel), AnsCancel);
}

// A routine compares counts of what was told to know whether it was told
// why it stopped: a box tells, a question answered so that its routine
// stops tells, one answered so that it goes on does not. Each way asks its
// box with the buttons and title given and gives the answer back.
TEST(Messages, OnlyWhatMayEndARoutineCountsAsTold) {
  // Go_On_Yes and Go_On_No make the same call and differ only in which answer lets the routine
  // continue.
  enum class Way { Show, Ask, Go_On_Yes, Go_On_No, Choice };
  struct {
    const char* what;
    Way way;
    int answer;
    int buttons;    // the box's
    bool goes_on;   // Ask_Go_On's result (for the other ways, not looked at)
    bool told;
  } cases[] = {
      {"box", Way::Show, AnsOk, MsgOk, false, true},
      {"question", Way::Ask, AnsNo, MsgYesNo, false, true},
      {"question answered yes", Way::Ask, AnsYes, MsgYesNo, false, true},
      {"yes goes on, answered yes", Way::Go_On_Yes, AnsYes, MsgYesNo, true, false},
      {"yes goes on, answered no", Way::Go_On_Yes, AnsNo, MsgYesNo, false, true},
      {"yes goes on, cancelled", Way::Go_On_Yes, AnsCancel, MsgYesNoCancel, false, true},
      {"no goes on, answered no", Way::Go_On_No, AnsNo, MsgYesNo, true, false},
      {"no goes on, answered yes", Way::Go_On_No, AnsYes, MsgYesNo, false, true},
      {"choice answered yes", Way::Choice, AnsYes, MsgYesNo, false, false},
      {"choice answered no", Way::Choice, AnsNo, MsgYesNo, false, false},
  };
  const QString title = QStringLiteral("題");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scripted_Messages msgs;
    msgs.answers = {c.answer};
    // Only the rise is checked, so a case does not depend on the total it starts from.
    const std::uint64_t before = Messages_Shown();
    // No Ask or Choice row expects AnsOk, so a call that failed to hand its answer back would
    // show.
    int answer = AnsOk;
    switch (c.way) {
      case Way::Show: Show_Message(QStringLiteral("q")); break;
      case Way::Ask: answer = Ask_Message(QStringLiteral("q"), c.buttons, title); break;
      case Way::Go_On_Yes: EXPECT_EQ(Ask_Go_On(QStringLiteral("q"), AnsYes, c.buttons, title), c.goes_on); break;
      case Way::Go_On_No: EXPECT_EQ(Ask_Go_On(QStringLiteral("q"), AnsNo, c.buttons, title), c.goes_on); break;
      case Way::Choice: answer = Ask_Choice(QStringLiteral("q"), c.buttons, title); break;
    }
    if (c.way == Way::Ask || c.way == Way::Choice) {
      EXPECT_EQ(answer, c.answer);
    }
    // With No as the answer that goes on, a No returns true and adds nothing, while a Yes returns
    // false and adds one. A cancel matches neither Yes nor No and so counts as a stop. A choice
    // adds nothing whichever way it is answered.
    EXPECT_EQ(Messages_Shown() - before, c.told ? 1u : 0u);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, QStringLiteral("q"));
    EXPECT_EQ(msgs.boxes[0].buttons, c.buttons);
    EXPECT_EQ(msgs.boxes[0].title, c.way == Way::Show ? MessageTitle : title);
    EXPECT_EQ(User_Wait_Depth(), 0);
  }
}

TEST(Messages, DoubleRestoresThePreviousService) {
  Scripted_Messages outer;
  {
    // The inner double takes over for as long as it lives; its end must hand the calls back to the
    // outer one, which then holds "b" alone.
    Scripted_Messages inner;
    Show_Message(QStringLiteral("a"));
    EXPECT_EQ(inner.boxes.size(), 1u);
  }
  Show_Message(QStringLiteral("b"));
  EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("b")});
}

TEST(GuiMessages, BoxHasTheButtonsAndIconOfItsCode) {
  using SB = QMessageBox::StandardButton;
  struct Case { int code; QMessageBox::StandardButtons buttons; QMessageBox::Icon icon; SB def; };
  // A code is a sum of button set, icon and default button. 4 + 48 is Yes and No with the warning
  // icon; 4 + 256 is the same pair with no icon and the second button, No, as default.
  const Case cases[] = {
      {0, SB::Ok, QMessageBox::NoIcon, SB::Ok},
      {1 + 16, SB::Ok | SB::Cancel, QMessageBox::Critical, SB::Ok},
      {3 + 32, SB::Yes | SB::No | SB::Cancel, QMessageBox::Question, SB::Yes},
      {4 + 48, SB::Yes | SB::No, QMessageBox::Warning, SB::Yes},
      {4 + 256, SB::Yes | SB::No, QMessageBox::NoIcon, SB::No},
      // a default past the box's buttons is its first
      {0 + 256, SB::Ok, QMessageBox::NoIcon, SB::Ok},
      {4 + 512, SB::Yes | SB::No, QMessageBox::NoIcon, SB::Yes},
  };
  for (const auto& c : cases) {
    // The box is built but never run, so the test owns it and must delete it.
    std::unique_ptr<QMessageBox> box(Make_Message_Box(QStringLiteral("t"), c.code, MessageTitle));
    EXPECT_EQ(box->standardButtons(), c.buttons) << c.code;
    EXPECT_EQ(box->icon(), c.icon) << c.code;
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.def) << c.code;
    EXPECT_EQ(box->windowTitle(), MessageTitle);
    EXPECT_GE(box->sizeHint().width(), Title_Width(MessageTitle)) << "a short text keeps the title whole";
  }
  EXPECT_EQ(Answer_Code(SB::Ok), 1);
  EXPECT_EQ(Answer_Code(SB::Cancel), 2);
  EXPECT_EQ(Answer_Code(SB::Yes), 6);
  EXPECT_EQ(Answer_Code(SB::No), 7);
}

TEST(GuiMessages, ClickedButtonGivesItsAnswer) {
  Gui_Messages gui;
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(gui.Box(QStringLiteral("上書きしますか？。"), MsgYesNo, MessageTitle), AnsNo);
}

// Escape and the close box answer Cancel, or OK on a box of OK alone; a
// question with no Cancel waits for one of its own buttons.
TEST(GuiMessages, EscapeAndTheCloseBoxAnswerOnlyWhereABoxCanBeCancelled) {
  struct Case {
    int code;
    // Zero can stand for "stays up" because none of the answer codes is 0.
    int escape;   // the answer, or 0: the box stays up
  };
  const Case cases[] = {{0, AnsOk}, {MsgOkCancel, AnsCancel}, {MsgYesNoCancel, AnsCancel}, {MsgYesNo, 0}, {2, 0}};
  for (const auto& c : cases) {
    for (const bool close_box : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.code << (close_box ? " close box" : " Escape"));
      Gui_Messages gui;
      bool stayed = false;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (close_box) {
          box->close();
        } else {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(box, &escape);
        }
        // Lets a close that is under way finish before the box's visibility is read.
        QApplication::processEvents();
        stayed = box->isVisible();
        // A box that only its own buttons answer shows no close box either.
        if (c.escape == 0) {
          EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
        }
        // A box that stayed up must still be answered, or Box would never return. Which button is
        // pressed does not matter, as the answer is not compared in these cases.
        if (stayed) box->buttons().front()->click();
      });
      const int answer = gui.Box(QStringLiteral("データを保存しますか。"), c.code, MessageTitle);
      EXPECT_EQ(stayed, c.escape == 0);
      if (c.escape != 0) {
        EXPECT_EQ(answer, c.escape);
      }
    }
  }
}

TEST(GuiMessages, PointerIsTheOverrideCursor) {
  Gui_Messages gui;
  gui.Set_Pointer(true);
  // Qt stacks override cursors and each one set needs its own restore, so a second push here would
  // leave the wait cursor up after the single off.
  gui.Set_Pointer(true);  // twice on needs only one off
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  gui.Set_Pointer(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(GuiMessages, ShowMessageUnderTheHourglassShowsTheArrow) {
  Gui_Messages gui;
  Set_Message_Service(&gui);
  Set_Hourglass(1);
  // The hourglass has to be really up first, or its absence while the box shows would prove
  // nothing.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  bool arrow_while_up = false;
  QTimer::singleShot(0, [&] {
    arrow_while_up = QGuiApplication::overrideCursor() == nullptr;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("BrolvexPC  "));
    box->button(QMessageBox::Ok)->click();
  });
  Show_Message(QStringLiteral("保存しました。"));
  // The service is a local object, so it is taken out before the test ends and leaves no pointer
  // to it behind.
  Set_Message_Service(nullptr);
  EXPECT_TRUE(arrow_while_up);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
