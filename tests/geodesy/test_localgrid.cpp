// Local grid set-up: the distance check, the rotation and what the OK keeps.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

#include "core/Services.h"
#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/ManagementFile.h"
#include "core/State.h"
#include "geodesy/LocalGrid.h"
#include "geodesy/frmNini.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Checks how two point pairs, known in local and public coordinates, become the site's local grid.
// Apply_Local_Grid compares the two distances, asks with the gap in the text, and on Yes stores
// the pairs and the rotation in globals and writes the site file; the dialog tests reach the same
// result through its boxes and OK button. The fixture points GenbaFolder at a temporary folder and
// stores the pairs 1 to 8 with rotation 0.25, so an untouched site can be told from a changed one.
class LocalGridSetup : public testing::Test {
 protected:
  void SetUp() override {
    saved_folder_ = GenbaFolder;
    GenbaFolder = dir_.path() + "/";
    Store({1, 2, 3, 4, 5, 6, 7, 8}, 0.25);
  }
  void TearDown() override {
    GenbaFolder = saved_folder_;
    Store({}, 0);
  }
  // The pairs and the rotation are separate globals, so they are set together here to keep a test
  // from starting with the pairs of one grid and the rotation of another.
  static void Store(const Local_Grid_Pairs& p, Double rotation) {
    LocalX1 = p.local_x1; LocalY1 = p.local_y1; PublicX1 = p.public_x1; PublicY1 = p.public_y1;
    LocalX2 = p.local_x2; LocalY2 = p.local_y2; PublicX2 = p.public_x2; PublicY2 = p.public_y2;
    LocalRotation = rotation;
  }
  // Looks only at whether the file exists, not at its content, so a test that applies several
  // grids has to remove it in between.
  bool Kanri_Written() const { return QFile::exists(GenbaFolder + "Kanri.qvn"); }
  QTemporaryDir dir_;
  QString saved_folder_;
};

TEST_F(LocalGridSetup, ConfirmedPairsGiveTheRotation) {
  struct Case {
    const char* what;
    Local_Grid_Pairs pairs;   // local 1, public 1, local 2, public 2
    const char* gap;
    Double rotation;
  };
  // The gap is the difference of the two distances: 100.05 - 100 = 0.050. The rotation is the
  // public direction less the local one, brought into one turn: in the last case 0 - 90 degrees
  // becomes 270. Equal directions are stored as 1e-16 instead of 0.
  const Case cases[] = {
      {"public direction 90, local 0", {0, 0, 1000, 2000, 100, 0, 1000, 2100}, "0.000", HalfPi},
      {"local distance 0.05 m longer", {0, 0, 1000, 2000, 100.05, 0, 1000, 2100}, "0.050", HalfPi},
      {"a pure copy keeps an unrotated grid in use", {5, 5, 5, 5, 50, 80, 50, 80}, "0.000", 1e-16},
      {"public direction below the local one", {0, 0, 0, 0, 0, 100, 100, 0}, "0.000", TwoPi - HalfPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scripted_Messages msgs;
    msgs.answers = {AnsYes};
    EXPECT_EQ(Apply_Local_Grid(c.pairs), Local_Grid_Answer::Taken);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, QString("誤差が %1m あります。\r\n\r\nよろしいですか。").arg(c.gap));
    EXPECT_EQ(msgs.boxes[0].title, "\u3000確\u3000認\u3000 ");
    EXPECT_EQ(msgs.boxes[0].buttons & 7, MsgYesNo);
    EXPECT_NEAR(LocalRotation, c.rotation, 1e-15);
    // The tolerance above is wider than 1e-16 and would let a plain 0 pass. This check is the one
    // that holds the unrotated grid apart from a grid switched off, whose rotation is 0.
    EXPECT_GT(LocalRotation, 0);
    EXPECT_LT(LocalRotation, TwoPi);
    EXPECT_EQ(Site_Local_Grid_Pairs(), c.pairs);
    EXPECT_TRUE(Kanri_Written());
    // Otherwise the file of this case would satisfy the check in the next one.
    QFile::remove(GenbaFolder + "Kanri.qvn");
  }
}

TEST_F(LocalGridSetup, TheGridConvertsTheSecondPairOntoItself) {
  // Public 2 goes to local 2 when the distances agree.
  const Local_Grid_Pairs p{10, 20, 1000, 2000, 10 + 30, 20 + 40, 1000 - 40, 2000 + 30};
  Scripted_Messages msgs;
  msgs.answers = {AnsYes};
  ASSERT_EQ(Apply_Local_Grid(p), Local_Grid_Answer::Taken);
  Double lx = 0, ly = 0;
  Convert_Public_To_Local(p.public_x2, p.public_y2, lx, ly);
  EXPECT_NEAR(lx, p.local_x2, 1e-9);
  EXPECT_NEAR(ly, p.local_y2, 1e-9);
}

// No answer is scripted because no question may come. Switching off still writes the site file, so
// the change is kept.
TEST_F(LocalGridSetup, EightZerosSwitchTheGridOffWithoutAsking) {
  Scripted_Messages msgs;
  EXPECT_EQ(Apply_Local_Grid({}), Local_Grid_Answer::Switched_Off);
  EXPECT_TRUE(msgs.boxes.empty());
  EXPECT_EQ(LocalRotation, 0);
  EXPECT_EQ(Site_Local_Grid_Pairs(), Local_Grid_Pairs{});
  EXPECT_TRUE(Kanri_Written());
}

TEST_F(LocalGridSetup, NoKeepsThePairsAndRotationTheSiteHad) {
  Scripted_Messages msgs;
  msgs.answers = {AnsNo};
  EXPECT_EQ(Apply_Local_Grid({0, 0, 1000, 2000, 100, 0, 1000, 2100}), Local_Grid_Answer::Declined);
  EXPECT_EQ(Site_Local_Grid_Pairs(), (Local_Grid_Pairs{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(LocalRotation, 0.25);
  EXPECT_FALSE(Kanri_Written());
}

TEST_F(LocalGridSetup, DialogShowsThePairsAndTakesThemOnOk) {
  Store({0, 0, 1000, 2000, 100, 0, 1000, 2100.5}, HalfPi);
  const char* names[] = {"txtLx1", "txtLy1", "txtKx1", "txtKy1", "txtLx2", "txtLy2", "txtKx2", "txtKy2"};
  const char* shown[] = {"0.000", "0.000", "1000.000", "2000.000", "100.000", "0.000", "1000.000", "2100.500"};
  Scripted_Messages msgs;
  // Answers for two clicks on OK, in this order: the first is refused and the second taken.
  msgs.answers = {AnsNo, AnsYes};
  bool stayed_open_on_no = false;
  const auto previous = Set_Modal_Driver([&](Form_Dialog& form) {
    EXPECT_EQ(form.objectName(), "frmNini");
    EXPECT_EQ(form.windowTitle(), "任意座標系");
    for (int k = 0; k < 8; ++k) {
      auto* box = Control<QLineEdit>(&form, names[k]);
      // Inside the lambda a failed ASSERT leaves only the lambda, so the previous driver is still
      // put back below.
      ASSERT_TRUE(box) << names[k];
      EXPECT_EQ(box->text(), shown[k]) << names[k];
    }
    // Replaces 2100.500, which would give a gap of 0.5 m. The question is expected to show 0.000,
    // so it must be worked out from the boxes and not from the stored pairs.
    Control<QLineEdit>(&form, "txtKy2")->setText("2100");
    auto* ok = Control<QPushButton>(&form, "cmdOK");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), "ＯＫ");
    ok->click();   // No: stays open
    stayed_open_on_no = form.isVisible();
    ok->click();   // Yes
  });
  Show_frmNini(nullptr);
  // Put back before the next ASSERT can end the test, because the driver refers to local variables
  // of this test.
  Set_Modal_Driver(previous);
  EXPECT_TRUE(stayed_open_on_no);
  ASSERT_EQ(msgs.boxes.size(), 2u);
  EXPECT_EQ(msgs.boxes[0].text, "誤差が 0.000m あります。\r\n\r\nよろしいですか。");
  EXPECT_EQ(PublicY2, 2100);
  EXPECT_NEAR(LocalRotation, HalfPi, 1e-15);
  EXPECT_TRUE(Kanri_Written());
}

// A box left empty or holding no number is refused in words with the focus
// on it; the site keeps its pairs and nothing is written.
TEST_F(LocalGridSetup, DialogRefusesABoxThatHoldsNoCoordinate) {
  // One row for each kind of refusal: an empty box, a number with text behind it, and a readable
  // number, 30000000, beyond the limit of 10000000. The message names the point and the axis of
  // the box.
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"txtLy1", "", "１点目の任意Ｙ座標を数値で入力してください。"},
      {"txtKx2", "1000m", "２点目の公共Ｘ座標を数値で入力してください。"},
      {"txtKy1", "3E+07", "１点目の公共Ｙ座標が大きすぎます。±10000000 m までです。"},
  };
  for (const auto& [box_name, text, told] : rows) {
    SCOPED_TRACE(box_name);
    Scripted_Messages msgs;
    QString focused;
    // The two names are captured as copies of their own, since C++17 does not let a lambda capture
    // a structured binding directly.
    const auto previous = Set_Modal_Driver([&, box_name = box_name, text = text](Form_Dialog& form) {
      Control<QLineEdit>(&form, box_name)->setText(QString::fromUtf8(text));
      Control<QPushButton>(&form, "cmdOK")->click();
      if (form.focusWidget()) focused = form.focusWidget()->objectName();
    });
    Show_frmNini(nullptr);
    Set_Modal_Driver(previous);
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(told)});
    EXPECT_EQ(focused, QString::fromUtf8(box_name));
    EXPECT_EQ(Site_Local_Grid_Pairs(), (Local_Grid_Pairs{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Kanri_Written());
  }
  // Every box emptied: the eight zeros that switch the local system off.
  const auto previous = Set_Modal_Driver([](Form_Dialog& form) {
    // One empty box among filled ones is refused above, but with all eight empty the blanks count
    // as zeros.
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) box->clear();
    Control<QPushButton>(&form, "cmdOK")->click();
  });
  Show_frmNini(nullptr);
  Set_Modal_Driver(previous);
  EXPECT_EQ(Site_Local_Grid_Pairs(), (Local_Grid_Pairs{}));
  EXPECT_EQ(LocalRotation, 0);
}

TEST_F(LocalGridSetup, InstalledDialogIsOwnedByAndCentredOnTheSiteDialog) {
  Install_Local_Grid_Dialog();
  QWidget genba;
  genba.setGeometry(300, 200, 400, 300);
  bool shown = false;
  const auto previous = Set_Modal_Driver([&](Form_Dialog& form) {
    shown = true;
    EXPECT_EQ(form.parentWidget(), &genba);
    const QPoint centre = form.geometry().center();
    // The parent spans x from 300 to 699 and y from 200 to 499. QRect::center() works in whole
    // pixels and can give 499 or 349, hence the tolerance of 1.
    EXPECT_NEAR(centre.x(), 500, 1);
    EXPECT_NEAR(centre.y(), 350, 1);
  });
  ASSERT_TRUE(Services().Show_frmNini.Installed());
  Services().Show_frmNini(&genba);
  Set_Modal_Driver(previous);
  Services().Show_frmNini.Uninstall();
  // The checks in the driver count only if it ran, which this line makes sure of.
  EXPECT_TRUE(shown);
}

// With both local points at (3, 3) the local distance is 0 and the gap is the whole public
// distance, 50 for (30, 40). The local direction then counts as 0, so the rotation equals the
// public direction.
TEST(LocalGrid, CoincidingPointsShowTheOtherSystemsDistance) {
  const Local_Grid_Pairs p{3, 3, 0, 0, 3, 3, 30, 40};
  EXPECT_EQ(Local_Grid_Distance_Gap(p), 50);
  EXPECT_NEAR(Calc_Local_Rotation(p), Calc_Direction_Angle(0, 0, 30, 40), 1e-15);
}

}  // namespace
}  // namespace brolvex
