// The point-name dialog "登録点名": the position it opens at from the
// caller's text, what OK returns (trimmed, blank refused with the alarm,
// commas refused with the message), Enter in the name field, the close box;
// and the stake-out register key that asks for the name through it.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "core/Forms_gui.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "measurement/Measure_State.h"
#include "measurement/frmTenIn.h"
#include "platform/FileSave.h"
#include "platform/Twips.h"

namespace brolvex::obs_test {
namespace {

class Point_Name_Dialog : public Screen_Test {
 protected:
  void TearDown() override {
    Set_Modal_Driver({});
    DialogText.clear();
    Screen_Test::TearDown();
  }
  // Shows the dialog with the caller's text; `work` plays the user.
  void Show(const QString& given, const std::function<void(frmTenIn&)>& work) {
    DialogText = given;
    Set_Modal_Driver([&](Form_Dialog& f) {
      auto& d = static_cast<frmTenIn&>(f);
      position = d.pos();
      shown_name = d.findChild<QLineEdit*>(QStringLiteral("txtName"))->text();
      text_while_shown = DialogText;
      work(d);
      still_open = d.isVisible();
    });
    Show_frmTenIn();
    Set_Modal_Driver({});
  }
  static void Type(frmTenIn& d, const QString& text) {
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
    name->setText(text);
  }
  static void Ok(frmTenIn& d) { d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click(); }
  bool Alarmed() const {
    for (const auto& p : sounds_.played)
      if (p.path.endsWith(QLatin1String("Alarm.wav"))) return true;
    return false;
  }
  QPoint position;
  QString shown_name, text_while_shown;
  bool still_open = false;
};

TEST_F(Point_Name_Dialog, OpensBelowTheGivenTopBesideTheKeyAndToItsLeftNearTheEdge) {
  Show(QStringLiteral("100,1500,K1,"), [](frmTenIn&) {});
  EXPECT_EQ(shown_name, QStringLiteral("K1"));
  EXPECT_TRUE(text_while_shown.isEmpty());   // emptied on load
  EXPECT_EQ(position, QPoint(100, 180));     // 1500 twips; 80 pixels below the top
  // Near the right edge of the screen it opens to the left of the given
  // place, 20 pixels away.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int near_edge = Pixels_To_Twips(screen.width() - 10);
  Show(QStringLiteral("100,%1,K1,").arg(near_edge), [](frmTenIn&) {});
  EXPECT_EQ(position.x(), screen.width() - 10 - Twips_To_Pixels(4350) - 20);
  // Near the bottom it opens above.
  Show(QStringLiteral("%1,1500,K1,").arg(screen.height() - 90), [](frmTenIn&) {});
  EXPECT_EQ(position.y(), screen.height() - 10 - Twips_To_Pixels(1830));
}

TEST_F(Point_Name_Dialog, OkGivesTheTrimmedNameAndRefusesBlankOrUnsafeNames) {
  struct Case {
    const char* what;
    QString typed;
    QString result;    // DialogText afterwards
    bool stays_open;
    bool alarm;
    QStringList boxes;
  } cases[] = {
      {"the proposed name at once", QStringLiteral("K1"), QStringLiteral("K1"), false, false, {}},
      {"blanks around the name", QStringLiteral("  K 2  "), QStringLiteral("K 2"), false, false, {}},
      {"blank", QStringLiteral("   "), QString(), true, true, {QStringLiteral("点名を入力してください。")}},
      {"a comma", QStringLiteral("K,3"), QString(), true, false, {Unsafe_Record_Text_Message}},
      {"a tab", QStringLiteral("K\t3"), QString(), true, false, {Unsafe_Record_Text_Message}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sounds_.played.clear();
    messages_.boxes.clear();
    Show(QStringLiteral("100,1500,K1,"), [&](frmTenIn& d) {
      if (c.typed != QStringLiteral("K1")) Type(d, c.typed);
      Ok(d);
    });
    EXPECT_EQ(still_open, c.stays_open);
    EXPECT_EQ(Alarmed(), c.alarm);
    EXPECT_EQ(messages_.Texts(), c.boxes);
    // A dialog left open is closed by its close box: the caller keeps its name.
    EXPECT_EQ(DialogText, c.result);
  }
}

TEST_F(Point_Name_Dialog, EnterInTheNameDoesNothing) {
  Show(QStringLiteral("100,1500,K1,"), [](frmTenIn& d) {
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
    name->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(name, &enter);
  });
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(DialogText.isEmpty());
  EXPECT_FALSE(Alarmed());
}

// F7 in stake-out with "杭打ち、座標登録する。" asks the name once: the name
// chosen is the registered point's and its record's; the close box keeps
// the proposed one, the target's own name (so the register step meets the
// target and asks about the name it already has).
TEST_F(Point_Name_Dialog, StakeOutRegisterKeyAsksTheNameOfTheStakedPoint) {
  struct Case {
    const char* what;
    const char* typed;   // nullptr: the close box
    const char* name;    // the name registered (or asked about)
    Long count;          // points afterwards
  } cases[] = {{"a name typed", "K9", "K9", 4}, {"the close box", nullptr, "T1", 3}};
  QTemporaryDir site;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointCount = 0;
    frmMain& s = Open_Stake_Setup();
    Type_Enter(s, "txtFH", "1.5");
    Type_Enter(s, "txtSuihei", "T1");
    // A shot on the target has been taken and shown.
    BacksightDone = 1;
    RawLogOpen = 1;
    WorkFilePath = site.filePath(QStringLiteral("stake.kvt"));
    TsHorizontalText = QStringLiteral("0.0000");
    TsVerticalText = QStringLiteral("90.0000");
    TsSlopeDistText = QStringLiteral("10.000");
    KvtRecord = QStringLiteral("F,T1,,1.5,r9000,0.0000,90.0000,10.000,,,,000,");
    StakeRegisterPoint = 1;
    StakeAskName = 1;
    s.CmdTourokuTs().Set_Text(QStringLiteral("登録(F7)"));   // as the backsight leaves it
    s.CmdTourokuTs().Set_Enabled(true);
    QString proposed;
    Set_Modal_Driver([&](Form_Dialog& f) {
      proposed = f.findChild<QLineEdit*>(QStringLiteral("txtName"))->text();
      if (c.typed) {
        Type(static_cast<frmTenIn&>(f), QString::fromLatin1(c.typed));
        Ok(static_cast<frmTenIn&>(f));
      }
    });
    s.Ctl<QAbstractButton>("CmdTourokuTs")->click();
    Set_Modal_Driver({});
    EXPECT_EQ(proposed, QStringLiteral("T1"));
    EXPECT_EQ(StakeAskName, 0);   // asked once
    const QByteArray log = Read_File_Bytes(WorkFilePath).value_or(QByteArray());
    EXPECT_TRUE(log.contains("F," + QByteArray(c.name) + ",")) << log.toStdString();
    ASSERT_EQ(PointCount, c.count) << messages_.Texts().join("|").toStdString();
    if (c.count == 4) {
      EXPECT_EQ(PointName[4], QString::fromLatin1(c.name));
      EXPECT_TRUE(messages_.Texts().isEmpty());
    } else {
      ASSERT_FALSE(messages_.Texts().isEmpty());
      EXPECT_TRUE(messages_.Texts().back().contains(QStringLiteral("[ T1 ]")));
    }
    messages_.boxes.clear();
    StakeRegisterPoint = 0;
    RawLogOpen = 0;
    WorkFilePath.clear();
    KvtRecord.clear();
    MainFormBusy = 1;
    delete &s;
    MainFormBusy = 0;
  }
}

}  // namespace
}  // namespace brolvex::obs_test
