/*
 * Drives the modal dialog through the one text it shares with its caller, DialogText: a
 * comma-separated line goes in, and a new line or an empty text comes out. Each dialog test passes
 * a function that plays the user while the dialog is up. The dialog's place beside a point is
 * checked apart, as plain arithmetic.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "Obsfiles_Test_Support.h"
#include "core/SiteFilesFormat.h"
#include "core/Forms_gui.h"
#include "obsfiles/frmKvtInput.h"
#include "support/Test_Doubles.h"

namespace brolvex::test {
namespace {

class Kvt_Input_Test : public Obsfiles_Test {
 protected:
  // Shows the dialog with `input` in DialogText; `work` drives it.
  QString Run(const QString& input, const std::function<void(Form_Dialog&)>& work) {
    DialogText = input;
    // Caption and height are copied before work types, so they show what the input gave. The
    // driver refers to this call's work, so the previous one goes back before Run returns.
    const auto previous = Set_Modal_Driver([&](Form_Dialog& f) {
      shown_caption = Control<QLabel>(&f, QStringLiteral("Label2"))->text();
      shown_height = Control<QLineEdit>(&f, QStringLiteral("txtIH"))->text();
      work(f);
    });
    Show_frmKvtInput();
    Set_Modal_Driver(previous);
    return DialogText;
  }
  static void Type(Form_Dialog& f, const char* name, const QString& height) {
    Control<QLineEdit>(&f, QStringLiteral("txtName"))->setText(QString::fromUtf8(name));
    Control<QLineEdit>(&f, QStringLiteral("txtIH"))->setText(height);
  }
  static void Ok(Form_Dialog& f) { Control<QPushButton>(&f, QStringLiteral("cmdOK"))->click(); }
  QString shown_caption, shown_height;
  Recording_Sounds sounds_;
};

TEST_F(Kvt_Input_Test, StationAndSightAnswers) {
  EXPECT_EQ(Run(QStringLiteral("100,200,ST1,1.450,,"), [](Form_Dialog& f) { Type(f, " ST2 ", "1.5"); Ok(f); }),
            QStringLiteral("ST2,1.5,,"));
  EXPECT_EQ(shown_caption, QStringLiteral("器械高："));
  // A station whose height is empty arrives as a single blank.
  Run(QStringLiteral("1,2,ST1, ,1.6"), [](Form_Dialog&) {});
  // A fourth field of one blank is not empty, so this is still a station; with it empty, as in the
  // next input, the height comes from the fifth field.
  EXPECT_EQ(shown_caption, QStringLiteral("器械高："));
  EXPECT_EQ(shown_height, QStringLiteral(" "));
  EXPECT_EQ(Run(QStringLiteral("1,2,P1,,1.600"), [](Form_Dialog& f) { Type(f, "P2", QString()); Ok(f); }),
            QStringLiteral("P2,,,"));
  EXPECT_EQ(shown_caption, QStringLiteral("目標高："));
  EXPECT_EQ(shown_height, QStringLiteral("1.600"));
  // Closed without OK: empty.
  EXPECT_TRUE(Run(QStringLiteral("1,2,P1,,1.600"), [](Form_Dialog&) {}).isEmpty());
}

TEST_F(Kvt_Input_Test, BlankNamesAndCommasAreRefusedInWords) {
  const struct {
    const char* typed;
    QString words;
    bool alarm;
  } cases[] = {{"  ", QStringLiteral("点名を入力してください。"), true}, {"P,1", Unsafe_Record_Text_Message, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages_.boxes.clear();
    sounds_.played.clear();
    // Taken inside the driver, while a refused OK still leaves the dialog up.
    bool stayed = false;
    EXPECT_TRUE(Run(QStringLiteral("1,2,P1,,1.6"), [&](Form_Dialog& f) {
                  Type(f, c.typed, QStringLiteral("1"));
                  Ok(f);
                  stayed = f.isVisible();
                }).isEmpty());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages_.Texts(), QStringList{c.words});
    EXPECT_EQ(!sounds_.played.empty(), c.alarm);
  }
}

TEST(Kvt_Input_Place, BesideThePointOrOnItsOtherSide) {
  const QSize dialog(200, 100), screen(1000, 800);
  // Down comes first, across second: x = 400 + 20, y = 300 - 20. Next, 920 + 200 passes the width
  // 1000, so x = 900 - 200; last, 730 + 100 passes the height 800, so y = 730 - 100.
  EXPECT_EQ(Place_Beside_Point(300, 400, dialog, screen), QPoint(420, 280));
  EXPECT_EQ(Place_Beside_Point(300, 900, dialog, screen), QPoint(700, 280));
  EXPECT_EQ(Place_Beside_Point(750, 400, dialog, screen), QPoint(420, 630));
}

}  // namespace
}  // namespace brolvex::test
