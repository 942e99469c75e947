// The wireless LAN dialog offscreen: what it shows of the settings, what ＯＫ
// stores, the close box, the address filter and its place over the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

#include "Program_Folder_Test.h"
#include "core/Forms_gui.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/frmMenu.h"
#include "measurement/frmLan.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Drives the wireless LAN dialog without a user. A test puts known values into the global LAN
// settings with Store and opens the dialog through Run, whose modal driver reads or works the
// controls while it is up. Afterwards the test compares the globals, taken back as one value
// through Stored. The last test goes through the services row instead and looks only at the
// dialog's identity and position.
struct Lan_Settings {
  Byte enabled, measure, mirror;
  QString address;
  Single timeout;
  // Compares the time-out exactly too, which works because the values used, such as 0.5, 1.5 and
  // 3.0, have an exact binary form.
  bool operator==(const Lan_Settings&) const = default;
};

// Filled by position, so the order here must follow the members of Lan_Settings.
Lan_Settings Stored() { return {LanEnabled, LanMeasureSide, LanMirrorSide, LanServerAddress, LanTimeout}; }
void Store(const Lan_Settings& s) {
  LanEnabled = s.enabled;
  LanMeasureSide = s.measure;
  LanMirrorSide = s.mirror;
  LanServerAddress = s.address;
  LanTimeout = s.timeout;
}

template <typename W>
W* Find(Form_Dialog& f, const char* name) {
  // Matches both object name and widget class: a control of that name but another class gives null
  // as well.
  W* w = f.findChild<W*>(QString::fromLatin1(name));
  EXPECT_TRUE(w) << name;
  return w;
}

// A program folder of its own: ＯＫ writes the settings file there.
class Lan_Dialog_Test : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    // The settings are globals that outlive a test, so they are kept here and put back in
    // TearDown.
    saved_ = Stored();
  }
  void TearDown() override {
    Store(saved_);
    Program_Folder_Test::TearDown();
  }
  // Shows the dialog; `work` drives it.
  void Run(const std::function<void(Form_Dialog&)>& work) {
    // The driver has to be in place before the dialog is shown, and the previous one is put back
    // afterwards so that no later dialog runs this test's work.
    const auto previous = Set_Modal_Driver([&](Form_Dialog& f) { work(f); });
    Show_frmLan();
    Set_Modal_Driver(previous);
  }
  Lan_Settings saved_;
};

TEST_F(Lan_Dialog_Test, LoadShowsTheSettings) {
  struct Case {
    Lan_Settings stored;
    bool check, measure, mirror;
    const char* timeout;
  };
  // The third row stores a mirror side of 2 and still expects Option2, so the choice is not tied
  // to the value 1.
  const Case cases[] = {
      {{1, 1, 0, "192.168.0.2", 1.5f}, true, true, false, "1.5"},
      {{0, 0, 1, "", 3.0f}, false, false, true, "3.0"},
      {{1, 0, 2, "10.0.0.1", 0.5f}, true, false, true, "0.5"},
      // None of the items (0 before the settings file was written): "1.0".
      {{0, 0, 0, "", 0}, false, false, false, "1.0"},
      {{0, 0, 0, "", 2.5f}, false, false, false, "1.0"},
  };
  for (const Case& c : cases) {
    Store(c.stored);
    Run([&](Form_Dialog& f) {
      EXPECT_EQ(f.windowTitle(), QStringLiteral("無線LAN設定"));
      EXPECT_EQ(Find<QCheckBox>(f, "Check1")->isChecked(), c.check);
      EXPECT_EQ(Find<QRadioButton>(f, "Option3")->isChecked(), c.measure);
      EXPECT_EQ(Find<QRadioButton>(f, "Option4")->isChecked(), !c.measure);
      EXPECT_EQ(Find<QRadioButton>(f, "Option2")->isChecked(), c.mirror);
      EXPECT_EQ(Find<QRadioButton>(f, "Option1")->isChecked(), !c.mirror);
      EXPECT_EQ(Find<QLineEdit>(f, "Text1")->text(), c.stored.address);
      QComboBox* combo = Find<QComboBox>(f, "Combo1");
      EXPECT_EQ(combo->count(), 5);
      // Not editable, so the user can choose no time-out outside the five items.
      EXPECT_FALSE(combo->isEditable());
      EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.timeout)) << c.stored.timeout;
    });
  }
}

TEST_F(Lan_Dialog_Test, OkStoresTheControls) {
  struct Case {
    bool check, measure, mirror;
    const char* address;
    // An index into Combo1, not seconds: in the rows below 0 gives 0.5, 1 gives 1.0, 2 gives 1.5
    // and 4 gives 3.0.
    int timeout_item;
    Lan_Settings stored;
  };
  const Case cases[] = {
      {true, true, true, " 192.168.1.20 ", 0, {1, 1, 1, "192.168.1.20", 0.5f}},
      {true, false, false, "10.0.0.5", 4, {1, 0, 0, "10.0.0.5", 3.0f}},
      // Ticked without an address: the link stays off.
      {true, true, false, "   ", 2, {0, 1, 0, "", 1.5f}},
      {false, false, true, "10.0.0.5", 1, {0, 0, 1, "10.0.0.5", 1.0f}},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that values left by the row before cannot pass for stored ones.
    Store({0, 0, 0, QString(), 0});
    Run([&](Form_Dialog& f) {
      Find<QCheckBox>(f, "Check1")->setChecked(c.check);
      // Ticks the opposite button instead of unticking one, because Qt ignores unchecking the
      // checked button of an exclusive group.
      Find<QRadioButton>(f, c.measure ? "Option3" : "Option4")->setChecked(true);
      Find<QRadioButton>(f, c.mirror ? "Option2" : "Option1")->setChecked(true);
      Find<QLineEdit>(f, "Text1")->setText(QString::fromLatin1(c.address));
      Find<QComboBox>(f, "Combo1")->setCurrentIndex(c.timeout_item);
      Find<QPushButton>(f, "cmdOK")->click();
      EXPECT_FALSE(f.isVisible());
    });
    // In the first row the blanks around the address are gone. In the third only the link flag is
    // forced to 0; the other choices are stored as made.
    EXPECT_EQ(Stored(), c.stored) << c.address;
  }
  // Opened with a time-out that is none of the items, ＯＫ stores 1.0, never 0.
  Store({1, 1, 0, QStringLiteral("10.0.0.5"), 0});
  Run([](Form_Dialog& f) { Find<QPushButton>(f, "cmdOK")->click(); });
  EXPECT_EQ(LanTimeout, 1.0f);
}

// Ticked without an address the link is stored off: the dialog says so while
// it is up, before anything is stored. Unticked, or with an address, it says
// nothing.
TEST_F(Lan_Dialog_Test, TickedWithoutAnAddressSaysTheLinkIsStoredOff) {
  const QString told = QStringLiteral("サーバー(表示のみ) 側ＩＰアドレスが入力されていないため、無線ＬＡＮ機能を使用しない設定にします。");
  struct Case {
    bool check;
    const char* address;
    bool says;
  };
  const Case cases[] = {{true, "", true}, {true, "  ", true}, {false, "", false}, {true, "127.0.0.1", false}};
  for (const Case& c : cases) {
    // Link on and an address present: a store made before the message would differ from this and
    // show up in at_message.
    const Lan_Settings before{1, 1, 0, QStringLiteral("10.0.0.5"), 1.0f};
    Store(before);
    Scripted_Messages messages;
    // Stays empty when no message comes, which keeps that case apart from settings that are all
    // zero.
    std::optional<Lan_Settings> at_message;
    bool dialog_up = false;
    Run([&](Form_Dialog& f) {
      // Runs while the message is up, the one moment that shows whether the dialog is still
      // visible and the settings untouched.
      messages.while_open = [&](const QString&) {
        at_message = Stored();
        dialog_up = f.isVisible();
      };
      Find<QCheckBox>(f, "Check1")->setChecked(c.check);
      // The display-only copy: its own address is the one it listens on.
      Find<QRadioButton>(f, "Option4")->setChecked(true);
      Find<QLineEdit>(f, "Text1")->setText(QString::fromLatin1(c.address));
      Find<QPushButton>(f, "cmdOK")->click();
    });
    EXPECT_EQ(messages.Texts(), c.says ? QStringList{told} : QStringList{}) << c.address;
    if (c.says) {
      EXPECT_TRUE(dialog_up);
      EXPECT_EQ(at_message, before);
      // It was 1 in `before`, so the 0 comes from this ＯＫ, which goes on to store once the message
      // is done.
      EXPECT_EQ(LanEnabled, 0);
    }
  }
}

TEST_F(Lan_Dialog_Test, CloseBoxKeepsTheSettings) {
  // The link flag, measuring side, address and time-out here all differ from what is set below, so
  // storing any of those on close would fail the comparison.
  const Lan_Settings before{1, 1, 0, QStringLiteral("192.168.0.2"), 1.5f};
  Store(before);
  Run([](Form_Dialog& f) {
    Find<QCheckBox>(f, "Check1")->setChecked(false);
    Find<QRadioButton>(f, "Option4")->setChecked(true);
    Find<QLineEdit>(f, "Text1")->setText(QStringLiteral("10.1.1.1"));
    Find<QComboBox>(f, "Combo1")->setCurrentIndex(4);
    f.close();
  });
  EXPECT_EQ(Stored(), before);
}

TEST_F(Lan_Dialog_Test, AddressTakesDigitsAndDotsAndEnterMovesToOk) {
  Run([](Form_Dialog& f) {
    QLineEdit* text1 = Find<QLineEdit>(f, "Text1");
    text1->clear();
    text1->setFocus();
    for (const QChar c : QStringLiteral("h192.168.x1.2-")) {
      // Sent as key events because setText does not go through the key filter. The key code is 0,
      // so only the text tells the characters apart: h, x and - are dropped.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(text1, &press);
    }
    EXPECT_EQ(text1->text(), QStringLiteral("192.168.1.2"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(text1, &enter);
    EXPECT_TRUE(f.isVisible()) << "Enter does not close the dialog";
    // Asks the form for its focus widget, which does not depend on the window being active, as the
    // application's focus does.
    EXPECT_EQ(f.focusWidget(), Find<QPushButton>(f, "cmdOK"));
  });
}

// The menu's button opens it through the services row, centred over the menu.
TEST_F(Lan_Dialog_Test, CentredOverTheMenu) {
  frmMenu& menu = The_Menu();
  menu.move(100, 60);
  menu.resize(800, 600);
  Install_Lan_Services();
  bool shown = false;
  const auto previous = Set_Modal_Driver([&](Form_Dialog& f) {
    // Without this flag the test would pass even if the driver never ran and the position was
    // never checked.
    shown = f.objectName() == u"frmLan";
    const QRect m = menu.frameGeometry();
    // Frame left 100 and width 800 would put a dialog 400 wide at x = 100 + (800 - 400) / 2 = 300.
    EXPECT_EQ(f.pos(), QPoint(m.left() + (m.width() - f.width()) / 2, m.top() + (m.height() - f.height()) / 2));
  });
  Services().Show_frmLan();
  Set_Modal_Driver(previous);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace brolvex
