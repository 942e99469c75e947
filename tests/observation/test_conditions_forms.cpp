// The conditions dialog frmConnect and the version box frmVer, opened from
// the observation screen's menu and worked as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "core/ManagementFile.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/frmConnect.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

class Conditions_Forms : public Screen_Test {
 protected:
  void TearDown() override {
    Set_Modal_Driver(previous_);
    Uninstall_All_Services();
    Screen_Test::TearDown();
  }
  // Runs `work` on every modal form the screen opens; records its caption.
  void Drive(std::function<void(Form_Dialog&)> work) {
    previous_ = Set_Modal_Driver([this, work](Form_Dialog& f) {
      shown_ << f.windowTitle();
      if (work) work(f);
    });
  }
  static QLineEdit* T(Form_Dialog& f, const char* n) { return Control<QLineEdit>(&f, QString::fromLatin1(n)); }
  static void Click(Form_Dialog& f, const char* n) { Control<QPushButton>(&f, QString::fromLatin1(n))->click(); }
  Modal_Driver previous_;
  QStringList shown_;
};

TEST_F(Conditions_Forms, RoutePageDefaultsRefusalAndRounding) {
  frmMain& s = Open(6);
  StationPitch = 0;
  PlusStakePitch = 0;
  StationPrefix.clear();
  FirstIpNo = 0;
  int recalcs = 0;
  Services().Recalc_Route_Main_Points.Install([&] { ++recalcs; });
  // Opened on a site without route conditions and closed without OK: the
  // defaults are in force all the same.
  Drive({});
  s.Run_Menu_Command(10);
  EXPECT_EQ(shown_, QStringList{QStringLiteral("路線計算条件")});
  EXPECT_EQ(StationPitch, 20);
  EXPECT_EQ(PlusStakePitch, 20);
  EXPECT_EQ(StationPrefix, QStringLiteral("NO."));
  EXPECT_EQ(FirstIpNo, 1);
  EXPECT_EQ(ConditionsPage, 0);
  // A pitch of 0 or below, station or plus-stake, is refused and changes
  // nothing; 12.5 is stored as typed and shown as stored the next time.
  Drive([](Form_Dialog& f) {
    struct Row { const char* box; const char* text; };
    for (const Row& r : {Row{"txtSta", "0"}, Row{"txtSta", "-20"}, Row{"txtPlus", "0"}}) {
      T(f, "txtSta")->setText(QStringLiteral("20"));
      T(f, "txtPlus")->setText(QStringLiteral("20"));
      T(f, r.box)->setText(QString::fromLatin1(r.text));
      T(f, "txtRname")->setText(QStringLiteral("K."));
      Click(f, "cmdOK");
      EXPECT_TRUE(f.isVisible()) << r.box << " " << r.text << ": the dialog stays open";
      EXPECT_EQ(StationPrefix, QStringLiteral("NO."));
    }
    T(f, "txtSta")->setText(QStringLiteral("12.5"));
    T(f, "txtPlus")->setText(QStringLiteral("2.5"));
    Click(f, "cmdOK");
  });
  s.Run_Menu_Command(10);
  EXPECT_EQ(messages_.Texts().count(PitchRefusedMessage), 3);
  EXPECT_EQ(StationPitch, 12.5);
  EXPECT_EQ(PlusStakePitch, 2.5);
  EXPECT_EQ(StationPrefix, QStringLiteral("K."));
  EXPECT_EQ(recalcs, 1);
  QString shown_pitch, shown_plus;
  Drive([&](Form_Dialog& f) {
    shown_pitch = T(f, "txtSta")->text();
    shown_plus = T(f, "txtPlus")->text();
    Click(f, "cmdOK");
  });
  s.Run_Menu_Command(10);
  EXPECT_EQ(shown_pitch, QStringLiteral("12.5"));
  EXPECT_EQ(shown_plus, QStringLiteral("2.5"));
  EXPECT_EQ(StationPitch, 12.5);
}

TEST_F(Conditions_Forms, PointPageFilterAndDisplayPage) {
  frmMain& s = Open(6);
  PrefixFilter.clear();
  PrefixFilterExclude = 0;
  ShowPointName = 1;
  Drive([](Form_Dialog& f) {
    auto* list = Control<QListWidget>(&f, QStringLiteral("List1"));
    for (const char* c : {"A", "B", "B"}) {
      T(f, "Text1")->setText(QString::fromLatin1(c));
      Click(f, "cmdAdd");
    }
    list->item(0)->setSelected(true);
    Click(f, "CmdDel");
    Control<QRadioButton>(&f, QStringLiteral("Option11"))->setChecked(true);
    Control<QCheckBox>(&f, QStringLiteral("Check6"))->setChecked(false);
    Click(f, "cmdOK");
  });
  s.Run_Menu_Command(9);
  EXPECT_EQ(shown_.value(0), QStringLiteral("点表示条件"));
  EXPECT_EQ(PrefixFilter, QStringLiteral("BB"));
  EXPECT_EQ(PrefixFilterExclude, 1);
  EXPECT_EQ(ShowPointName, 0);
  EXPECT_EQ(ConditionsPage, 0);
  PrefixFilter.clear();
  // The display page: an empty size gives 8; a zoom factor of 1 or less and
  // sizes in pixels beyond what the settings hold are refused with nothing
  // stored, and stored once corrected.
  ZoomFactor = 2;
  PickRadius = 10;
  MarkerSize = 32;
  ShowGrid = 0;
  messages_.boxes.clear();
  Drive([](Form_Dialog& f) {
    struct Row { const char* box; const char* text; };
    for (const Row& r : {Row{"Text3", "1.0"}, Row{"Text3", "0.5"}, Row{"Text4", "999999"}, Row{"Text4", "0"},
                         Row{"Text5", "256"}}) {
      T(f, "Text2")->clear();
      T(f, "Text3")->setText(QStringLiteral("1.5"));
      T(f, "Text4")->setText(QStringLiteral("20"));
      T(f, "Text5")->setText(QStringLiteral("12"));
      T(f, r.box)->setText(QString::fromLatin1(r.text));
      Control<QCheckBox>(&f, QStringLiteral("Check4"))->setChecked(true);
      Click(f, "cmdOK");
      EXPECT_TRUE(f.isVisible()) << r.box << " " << r.text;
      EXPECT_EQ(ShowGrid, 0) << r.box << " " << r.text;
    }
    T(f, "Text4")->setText(QStringLiteral("20"));
    T(f, "Text5")->setText(QStringLiteral("12"));
    Click(f, "cmdOK");
  });
  shown_.clear();
  s.Run_Menu_Command(8);
  EXPECT_EQ(messages_.Texts(), (QStringList{ZoomRefusedMessage, ZoomRefusedMessage, PickRadiusRefusedMessage,
                                            PickRadiusRefusedMessage, MarkerSizeRefusedMessage}));
  EXPECT_EQ(shown_.value(0), QStringLiteral("表示条件"));
  EXPECT_EQ(LabelFontSize, 8);
  EXPECT_FLOAT_EQ(ZoomFactor, 1.5f);
  EXPECT_EQ(PickRadius, 20);
  EXPECT_EQ(MarkerSize, 12);
  EXPECT_EQ(ShowGrid, 1);
  ShowGrid = 0;
  EXPECT_EQ(ConditionsPage, 0);
}

// The display page's check boxes show their whole captions inside the
// frame, the second column clear of the first, also in a larger font.
TEST_F(Conditions_Forms, DisplayPageCaptionsFitTheirFrame) {
  const QFont before = QApplication::font();
  for (int points : {0, 12}) {
    if (points > 0) {
      QFont larger = before;
      larger.setPointSize(points);
      QApplication::setFont(larger);
    }
    frmConnect form;
    QWidget* frame = Control<QWidget>(&form, QStringLiteral("Frame5"));
    int first_right = 0, second_left = frame->width();
    for (const char* name : {"Check3", "Check4", "Check12", "Check5", "Check9", "Check22", "Check23", "Check1",
                             "Check10", "Check8"}) {
      SCOPED_TRACE(name);
      auto* box = Control<QCheckBox>(&form, QString::fromLatin1(name));
      EXPECT_GE(box->width(), box->sizeHint().width()) << points;
      EXPECT_LE(box->geometry().right(), frame->contentsRect().right()) << points;
      if (box->x() < frame->width() / 3) first_right = std::max(first_right, box->geometry().right());
      else second_left = std::min(second_left, box->x());
    }
    EXPECT_LT(first_right, second_left) << points;
  }
  QApplication::setFont(before);
}

TEST_F(Conditions_Forms, VersionBoxFromTheHelpMenu) {
  frmMain& s = Open(6);
  QString title;
  Drive([&](Form_Dialog& f) {
    title = Control<QLabel>(&f, QStringLiteral("Label1"))->text();
    Click(f, "cmDout");
    EXPECT_FALSE(f.isVisible());
  });
  QAction* item = s.findChild<QAction*>(QStringLiteral("mnuHelpVer"));
  ASSERT_TRUE(item);
  item->trigger();
  EXPECT_EQ(shown_, QStringList{QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")});
  EXPECT_EQ(title, QStringLiteral("BrolvexPC  Ver 2.64.8"));
}

}  // namespace
}  // namespace brolvex::obs_test
