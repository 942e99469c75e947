// The GPS panel frmGPS on the offscreen platform.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "geodesy/GpsDisplay.h"
#include "geodesy/frmGPS.h"
#include "platform/Key_Filter.h"
#include "core/Forms_gui.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

// Sends only a press, no release, straight to the field, so the field needs neither focus nor a
// visible window. sendEvent returns after the handlers have run, so the result can be checked on
// the next line.
void Type(QWidget* field, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(field, &press);
}

// The point is (2, 2) inside the widget, with its global position to match. Each call sends one
// event only: a press has no release after it, and a double click no press before it.
void Mouse(QWidget* w, QEvent::Type type) {
  QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

class Gps_Panel_Form : public Gps_Test {
 protected:
  // The search goes by object name and widget type together. A miss is recorded as a failure but
  // does not stop the test, so a caller that uses the null pointer crashes just after the message.
  template <typename W>
  W* Get(const char* name) {
    W* w = form_.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Built anew for each test, before SetUp resets the GPS state. The tests therefore set their
  // variables first and then call Form_Load, which brings them into the controls.
  frmGPS form_;
};

TEST_F(Gps_Panel_Form, LoadFillsTheControls) {
  EXPECT_EQ(form_.objectName(), "frmGPS");
  EXPECT_EQ(form_.windowTitle(), "GPS");
  AntennaHeight = 1.8;
  CurPointName = QStringLiteral("K7");
  // The main form framed by the window manager: the panel, not framed yet,
  // is taken to get a frame as thick as the main form's, whatever frame a
  // window placed before got.
  QWidget main;
  main.setGeometry(100, 50, 600, 400);
  main.show();
  // The window becomes exposed only as events are handled, and the frame is read after that. The
  // count of 100 keeps the loop finite if it never does.
  for (int i = 0; i < 100 && !main.windowHandle()->isExposed(); ++i) QCoreApplication::processEvents();
  const QRect inner = main.geometry(), outer = main.frameGeometry();
  form_.Form_Load(&main);
  const QRect panel = form_.geometry();
  // The frame's right edge is compared, not the panel's own. The main form's client area ends at
  // 100 + 600 - 1 = 699, so with a border of 2 the panel must end at 697.
  EXPECT_EQ(panel.right() + outer.right() - inner.right(), inner.right()) << "right edges in line";
  // With a title bar of 20 the panel's own area starts at 50 + 20 = 70, which puts its frame at
  // 50.
  EXPECT_EQ(panel.top() - (inner.top() - outer.top()), inner.top())
      << "at the top of the client area, below the title bar";
  EXPECT_EQ(Get<QLineEdit>("txtGpsAnt")->text(), "1.800");
  EXPECT_EQ(Get<QLineEdit>("txtGpsname")->text(), "K7") << "a name given stays";
  EXPECT_EQ(Get<QLineEdit>("txtGpsname")->maxLength(), 20);
  EXPECT_EQ(Get<QLineEdit>("txtGpsAnt")->maxLength(), 6);
  EXPECT_TRUE(Get<QCheckBox>("GpsCheck")->isChecked());
  EXPECT_EQ(Get<QCheckBox>("GpsCheck")->text(), "中心");
  EXPECT_FALSE(Get<QCheckBox>("chkGpsLine")->isChecked());
  EXPECT_EQ(Get<QCheckBox>("chkGpsLine")->text(), "結線");
  EXPECT_TRUE(Get<QLabel>("lblmess")->isHidden());
  EXPECT_EQ(Back_Color(Get<QLabel>("lblmess")), GpsPlanShownColor);
  EXPECT_EQ(Get<QLabel>("Label34")->text(), "点名");
  EXPECT_EQ(Get<QLabel>("Label32")->text(), "Ant");
  EXPECT_TRUE(Get<QLabel>("PictureStatus1")->text().isEmpty());
  EXPECT_TRUE(Get<QLabel>("PictureStatus2")->text().isEmpty());

  // A blank name becomes the next free one after the greatest of the site.
  Append_Point(KindTs, QStringLiteral("P5"), 0, 0, 0, 0, 0);
  // The number is raised as a number and may gain a digit: after P9 comes P10.
  Append_Point(KindTs, QStringLiteral("P9"), 0, 0, 0, 0, 0);
  CurPointName = QStringLiteral("  ");
  form_.Form_Load(nullptr);
  EXPECT_EQ(Get<QLineEdit>("txtGpsname")->text(), "P10");
}

TEST_F(Gps_Panel_Form, AntennaAndNameBoxes) {
  form_.Form_Load(nullptr);
  Main_Screen_Registration registered(screen_);
  QLineEdit* ant = Get<QLineEdit>("txtGpsAnt");
  ant->clear();
  // The key code is 0, so the characters are judged by their text alone. "a" and "Z" drop out,
  // while the hyphen passes and leaves "1.5-"; the box is therefore set afresh before Enter.
  for (const char* key : {"1", "a", ".", "Z", "5", "-"}) Type(ant, 0, QString::fromLatin1(key));
  EXPECT_EQ(ant->text(), "1.5-") << "letters are refused";
  ant->setText(QStringLiteral("1.5"));
  // Enter does three things checked below: it rewrites the text with three decimals, stores the
  // height and moves the focus on.
  Type(ant, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(ant->text(), "1.500");
  EXPECT_EQ(AntennaHeight, 1.5);
  const auto focused = screen_.Calls_Named(QStringLiteral("Focus_Next_Field"));
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0].values, std::vector<Double>{28});
  // The keypad's Enter reaches the same handlers.
  int key = 'x';
  // The key is passed by reference, and a refused one comes back as 0.
  form_.txtGpsAnt_KeyPress(key);
  EXPECT_EQ(key, 0);
  ant->setText(QStringLiteral("2"));
  key = KeyEnter;
  form_.txtGpsAnt_KeyPress(key);
  EXPECT_EQ(AntennaHeight, 2);
  QLineEdit* name = Get<QLineEdit>("txtGpsname");
  name->setText(QStringLiteral("GP-1"));
  key = KeyEnter;
  form_.txtGpsname_KeyPress(key);
  EXPECT_EQ(CurPointName, "GP-1");
  EXPECT_EQ(key, 0);
}

TEST_F(Gps_Panel_Form, ClicksReachTheScreen) {
  form_.Form_Load(nullptr);
  // screen_ goes away with the fixture, so the registration is taken back at the end of the test.
  Set_Current_Main_Screen(&screen_);
  Mouse(Get<QLabel>("Label34"), QEvent::MouseButtonPress);
  Mouse(Get<QLineEdit>("txtGpsname"), QEvent::MouseButtonDblClick);
  Mouse(Get<QLineEdit>("txtGpsAnt"), QEvent::MouseButtonPress);
  EXPECT_EQ(screen_.Call_Names(), (QStringList{"Disp_Last_Name", "Show_Keypad", "Show_Keypad"}));
  EXPECT_EQ(screen_.calls[0].values, std::vector<Double>{10});
  EXPECT_EQ(screen_.calls[1].values, (std::vector<Double>{27, 0}));
  // The first value tells the boxes apart: 27 for the name, 28 for the antenna height, the same 28
  // that Enter passes to Focus_Next_Field.
  EXPECT_EQ(screen_.calls[2].values, (std::vector<Double>{28, 1}));

  // The message label switches between the plan and the guidance picture.
  screen_.C(u"PicMain").visible = true;
  // The switch to guidance takes the current position as its origin, so the position must be set
  // before the click.
  GpsX = 3;
  GpsY = 4;
  QLabel* message = Get<QLabel>("lblmess");
  Mouse(message, QEvent::MouseButtonPress);
  EXPECT_EQ(Back_Color(message), GpsGuideShownColor);
  EXPECT_TRUE(screen_.Control(u"picGtr").Visible());
  EXPECT_FALSE(screen_.Control(u"PicMain").Visible());
  EXPECT_EQ(GpsGuideOriginX, 3);
  EXPECT_EQ(GpsGuideOriginY, 4);
  Mouse(message, QEvent::MouseButtonPress);
  EXPECT_EQ(Back_Color(message), GpsPlanShownColor);
  EXPECT_TRUE(screen_.Control(u"PicMain").Visible());
  Set_Current_Main_Screen(nullptr);
}

TEST_F(Gps_Panel_Form, ControlsByNameAndStatusLines) {
  form_.Form_Load(nullptr);
  Gps_Panel& panel = form_;
  panel.Print_Status(u"PictureStatus2", QStringLiteral("X=1.000"));
  EXPECT_EQ(Get<QLabel>("PictureStatus2")->text(), "X=1.000");
  EXPECT_TRUE(Get<QLabel>("PictureStatus1")->text().isEmpty());
  // Names match without regard to case; a check box by its value.
  panel.Control(u"CHKGPSLINE").Set_Value(1);
  EXPECT_TRUE(Get<QCheckBox>("chkGpsLine")->isChecked());
  // Equal addresses show that both spellings lead to one control object, not to two with the same
  // value.
  EXPECT_EQ(&panel.Control(u"chkgpsline"), &panel.Control(u"chkGpsLine"));
  // A name the panel lacks is a spare that holds its state and touches nothing.
  panel.Control(u"txtNone").Set_Text(QStringLiteral("kept"));
  EXPECT_EQ(panel.Control(u"txtNone").Text(), "kept");
  EXPECT_EQ(form_.findChild<QWidget*>(QStringLiteral("txtNone")), nullptr);
}

// Works on the panel that Show_frmGPS hands out for the whole program, not on the fixture's form_.
TEST_F(Gps_Panel_Form, PanelOfTheObservationScreen) {
  QWidget main;
  main.setGeometry(100, 50, 800, 600);
  CurPointName = QStringLiteral("A1");
  // Beside a screen not on the screen yet the panel is loaded and waits.
  frmGPS& panel = Show_frmGPS(&main);
  EXPECT_EQ(Loaded_frmGPS(), &panel);
  EXPECT_TRUE(panel.isHidden());
  main.show();
  for (int i = 0; i < 100 && !main.windowHandle()->isExposed(); ++i) QCoreApplication::processEvents();
  // Stops here if the main form never appeared, since the checks that follow would then fail for
  // that reason alone.
  ASSERT_TRUE(main.windowHandle()->isExposed());
  EXPECT_EQ(&Show_frmGPS(&main), &panel) << "one panel";
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
  // The routines write into it as into any panel.
  GpsTimeText = QStringLiteral("9:00:00");
  Start_Gps_Registration(panel);
  EXPECT_FALSE(panel.findChild<QLabel*>("lblmess")->isHidden());
  EXPECT_TRUE(panel.findChild<QCheckBox*>("GpsCheck")->isHidden());
  // This panel does not end with the fixture, so the test unloads it itself. The reference must
  // not be used after this call.
  Unload_frmGPS();
  EXPECT_EQ(Loaded_frmGPS(), nullptr);
}

}  // namespace
}  // namespace brolvex::gps_test
