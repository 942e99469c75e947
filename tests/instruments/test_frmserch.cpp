// The turn and search panel as a form: scroll bars, jog buttons and arrow
// keys, the speed bar, closing, and the automatic close after a lock.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "core/Numbers.h"
#include "instruments/GeoCom.h"
#include "instruments/frmSerch.h"

namespace brolvex::test {
namespace {

// Runs the turn and search panel against a scripted instrument and checks the bytes it sends.
// SetUp opens the link and installs a modal driver that hands the open form to the test's
// callback; Open picks the model, sets that callback and shows the panel. Replies are scripted
// before Open, since the panel may already send while opening. Sent() returns the bytes since it
// was last read, so a bare call discards earlier traffic. Values kept on closing, such as
// TurnSpeed, are checked after Open returns.
struct Serch_Form : Link_Fixture {
  Modal_Driver previous;
  std::function<void(frmSerch&)> drive;
  int shown = 0;

  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
    // From 0 the speed bar opens at the model's own value: 20 for model 27 and 12 for model 25 in
    // the tests below.
    TurnSpeed = 0;
    previous = Set_Modal_Driver([this](Form_Dialog& f) {
      ++shown;
      // The cast has no runtime check, so a form that reaches this driver must be an frmSerch.
      if (drive) drive(static_cast<frmSerch&>(f));
    });
  }
  void TearDown() override {
    // The installed driver holds a pointer to this fixture and must not outlive it.
    Set_Modal_Driver(previous);
    SearchAutoClose = 0;
    TurnSpeed = 0;
    Link_Fixture::TearDown();
  }
  void Open(int model, std::function<void(frmSerch&)> d) {
    TsModel = Byte(model);
    drive = std::move(d);
    const int before = shown;
    Show_frmSerch(host);
    EXPECT_EQ(shown, before + 1);  // the driver worked the panel
  }
  // Qt wants both the button that caused the event and the buttons still down after it, so a
  // release names its button in the first and has none in the second. sendEvent delivers directly
  // to w and returns after the handlers have run.
  static void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Key(QWidget* w, QEvent::Type type, int key, bool repeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(w, &e);
  }
  static QString Label(const frmSerch& f, const char* name) { return Get<QLabel>(f, name)->text(); }
};

// Builds the expected absolute turn command, with both angles converted to radians. The tests
// compare bytes without a tolerance, so the digits must match the panel's number formatting
// exactly.
QByteArray Turn_1200(Double h, Double v) {
  return "%R1Q,9027:" + General_Number_Text(Convert_Dms_To_Rad(h)).toLatin1() + "," +
         General_Number_Text(Convert_Dms_To_Rad(v)).toLatin1() + ",0,0,0\r\n";
}

TEST_F(Serch_Form, DraggingShowsEveryValueAndTurnsOnceAtTheRelease) {
  // The trigger is just the line end, so this one success reply serves whichever command the panel
  // sends.
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  bool driven = false;
  Open(27, [&](frmSerch& f) {
    driven = true;
    EXPECT_TRUE(Shown(f, "Frame2"));  // the absolute page is the TPS1200's start page
    EXPECT_EQ(Sent(), QByteArray());
    auto* h = Get<QScrollBar>(f, "HScroll1");
    // While the slider counts as held, setValue still emits valueChanged. The label therefore
    // follows all twenty steps from 181 to 200 while no command goes out.
    h->setSliderDown(true);
    for (int v = 181; v <= 200; ++v) {
      h->setValue(v);
      EXPECT_EQ(Label(f, "LblH"), Format_Decimals(v, 4));
    }
    EXPECT_EQ(Sent(), QByteArray());  // dragging only shows
    // Qt emits sliderReleased here without a change of value, so the turn has to hang on the
    // release. It carries both angles: the new 200 and the zenith angle of 90 from opening.
    h->setSliderDown(false);
    EXPECT_EQ(Sent(), Turn_1200(200, 90));
    // After the turn the angle label has its own colour again, as an untouched label.
    EXPECT_EQ(Back_Color(Get<QLabel>(f, "LblH")), Back_Color(Get<QLabel>(f, "Label1")));
    EXPECT_FALSE(Get<QLabel>(f, "LblH")->autoFillBackground());
    // The zenith bar keeps the label inside 1 to 179 degrees.
    auto* v = Get<QScrollBar>(f, "VScroll1");
    // Without a held slider each change turns at once. The limit applies to the command as well as
    // the label: positions 0 and 180 are sent as 1 and 179.
    v->setValue(0);
    EXPECT_EQ(Label(f, "LblV"), QStringLiteral("1.0000"));
    v->setValue(180);
    EXPECT_EQ(Label(f, "LblV"), QStringLiteral("179.0000"));
    EXPECT_EQ(Sent(), Turn_1200(200, 1) + Turn_1200(200, 179));
    Click(f, "cmdOK");
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_TRUE(driven);
  EXPECT_EQ(TurnSpeed, 20);  // "終了" keeps the speed bar's value
}

TEST_F(Serch_Form, JogButtonsAndArrowKeysWithTheMirrorSide) {
  peer.On("\r\n", {"\x06"});
  Open(25, [&](frmSerch& f) {
    EXPECT_EQ(Sent(), QByteArray("*/PF 1,2\r\n*GLON\r\n"));  // "PG" at opening
    // Directions are 0 left, 1 right, 2 down and 3 up. The start command holds two signed
    // two-digit speeds, so at the opening speed of 12 a left jog is H-12 with V+00.
    struct Case {
      bool mirror;
      int direction;
      const char* start;
    } cases[] = {
        {true, 0, "*JH+12V+00\r\n"},  // "←" on the mirror side runs as "→"
        {false, 0, "*JH-12V+00\r\n"},
        {true, 1, "*JH-12V+00\r\n"},
        {true, 3, "*JH+00V-12\r\n"},  // up and down are not swapped
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.direction);
      Tick(f, "Check3", c.mirror);
      QWidget* b = Get<QWidget>(f, QStringLiteral("CmdJog(%1)").arg(c.direction).toLatin1().constData());
      Mouse(b, QEvent::MouseButtonPress);
      EXPECT_EQ(Back_Color(b), 0xFFC0FF);
      EXPECT_EQ(f.Jog().ActiveJogIndex(), c.direction);
      Mouse(b, QEvent::MouseButtonRelease);
      EXPECT_EQ(Back_Color(b), 0xC0FFC0);
      EXPECT_EQ(Sent(), QByteArray(c.start) + "*R\r\n");
    }
    // Any mouse button jogs, the right one as the left.
    QWidget* up = Get<QWidget>(f, "CmdJog(3)");
    Mouse(up, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_EQ(f.Jog().ActiveJogIndex(), 3);
    Mouse(up, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(f.Jog().ActiveJogIndex(), -1);
    EXPECT_EQ(Sent(), QByteArray("*JH+00V-12\r\n*R\r\n"));
    // Arrow keys: the form takes them before the speed bar, which never moves;
    // a key repeat starts nothing more, the release stops.
    Tick(f, "Check3", false);
    auto* speed = Get<QScrollBar>(f, "HScroll2");
    Key(speed, QEvent::KeyPress, Qt::Key_Left);
    // A held key can arrive as release and press pairs flagged as repeats. If the flag were
    // ignored, this release would stop the motor and the next press would start it again, adding
    // commands to the bytes checked below.
    Key(speed, QEvent::KeyRelease, Qt::Key_Left, true);
    Key(speed, QEvent::KeyPress, Qt::Key_Left, true);
    EXPECT_EQ(f.Jog().ActiveJogIndex(), 0);
    Key(speed, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(speed->value(), 12);
    EXPECT_EQ(Sent(), QByteArray("*JH-12V+00\r\n*R\r\n"));
    Key(speed, QEvent::KeyPress, Qt::Key_Down);
    Key(speed, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(Sent(), QByteArray("*JH+00V+12\r\n*R\r\n"));
  });
}

TEST_F(Serch_Form, SrxGuideLightOptionsSendByTheChosenIndex) {
  peer.On("\r\n", {"\x06"});
  Open(25, [&](frmSerch& f) {
    Sent();
    Get<QRadioButton>(f, "Option2(1)")->click();
    EXPECT_EQ(Sent(), QByteArray("*/PF 2,1\r\n*GLON\r\n"));  // "LP"
    Get<QRadioButton>(f, "Option2(2)")->click();
    EXPECT_EQ(Sent(), QByteArray("*GLOFF\r\n"));  // "OFF"
    Screen_Control& group = f.Control(u"Option2");
    EXPECT_EQ(group.Value(), 2);
    // Set_Value moves the choice without sending. The bytes read after Init_Panel_Instrument cover
    // everything since "OFF" and hold just one "PG" pair, sent for the index 0 set here.
    group.Set_Value(0);
    EXPECT_TRUE(Get<QRadioButton>(f, "Option2(0)")->isChecked());
    group.Set_Value(3);  // no such option: the choice stays
    EXPECT_EQ(group.Value(), 0);
    f.Panel().Init_Panel_Instrument(host, 0);
    EXPECT_EQ(Sent(), QByteArray("*/PF 1,2\r\n*GLON\r\n"));  // "PG"
  });
}

TEST_F(Serch_Form, ClosingDuringAJogStopsTheMotor) {
  peer.On("\r\n", {"\x06"});
  Open(25, [&](frmSerch& f) {
    Sent();
    // The release of this key is never delivered to the form, so closing has to send the stop "*R"
    // itself, or the motor would keep turning.
    Key(Get<QScrollBar>(f, "HScroll2"), QEvent::KeyPress, Qt::Key_Up);
    f.reject();  // the close box while the key is still down
    EXPECT_EQ(Sent(), QByteArray("*JH+00V-12\r\n*R\r\n"));
    EXPECT_EQ(f.Jog().ActiveJogIndex(), -1);
  });
}

TEST_F(Serch_Form, SpeedChangeDuringAJogRestartsItWithAClick) {
  peer.On("\r\n", {"\x06"});
  Open(25, [&](frmSerch& f) {
    // With the mirror box ticked the right button would send H-12, so it is cleared before the
    // expected H+12.
    Tick(f, "Check3", false);
    Sent();
    QWidget* right = Get<QWidget>(f, "CmdJog(1)");
    Mouse(right, QEvent::MouseButtonPress);
    const size_t sounds_before = sounds.played.size();
    Get<QScrollBar>(f, "HScroll2")->setValue(8);
    EXPECT_EQ(sounds.played.size(), sounds_before + 1);
    EXPECT_EQ(Label(f, "lblSpeed"), QStringLiteral("速度： 8"));
    EXPECT_EQ(Back_Color(right), 0xFFC0FF);
    Mouse(right, QEvent::MouseButtonRelease);
    // The new speed goes out as a second start command with no stop between, 8 being padded to 08.
    // The single "*R" belongs to the button release.
    EXPECT_EQ(Sent(), QByteArray("*JH+12V+00\r\n*JH+08V+00\r\n*R\r\n"));
  });
}

TEST_F(Serch_Form, ClosingIsRefusedWhileBusyAndTheCloseBoxKeepsNoSpeed) {
  peer.On("\r\n", {"\x06"});
  Open(25, [&](frmSerch& f) {
    Get<QScrollBar>(f, "HScroll2")->setValue(9);
    f.Panel().PanelBusy = 1;
    Click(f, "cmdOK");
    f.reject();
    EXPECT_TRUE(f.isVisible());
    f.Panel().PanelBusy = 0;
    f.reject();  // the close box
    EXPECT_FALSE(f.isVisible());
  });
  // The bar stood at 9, so 0 shows that neither the refused cmdOK nor the close box stored it.
  EXPECT_EQ(TurnSpeed, 0);
  EXPECT_EQ(host.ChkMirror().Value(), 1);  // the screen's mirror box follows "ミラー側"
}

TEST_F(Serch_Form, LayoutPerFamilyAndTheTopconWriteBack) {
  struct Case {
    int model;
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {16, {"Frame3", "Frame1", "Check5", "EGL"}, {"Frame2", "Frame4", "Check4", "Check6", "Frame5"}},
      {25, {"Frame3", "Frame5", "Check5", "Check6"}, {"Frame2", "Frame4", "EGL", "Frame1"}},
      {27, {"Frame2", "Label3", "EGL", "Check4", "Frame4"}, {"Frame3", "Frame5", "Frame1"}},
      {6, {"Frame2", "EGL", "Frame4"}, {"Frame3", "Label3", "Check4", "Frame5"}},
  };
  // The Topcon instrument acknowledges the prism constant the panel writes back.
  peer.On("PMS", {Ack_Frame()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Open(c.model, [&](frmSerch& f) {
      for (const char* n : c.shown) EXPECT_TRUE(Shown(f, n)) << n;
      for (const char* n : c.hidden) EXPECT_FALSE(Shown(f, n)) << n;
      EXPECT_EQ(f.windowTitle(), QStringLiteral("振向サーチ"));
      if (c.model == 16) {
        // The opposite signs tell the boxes apart: -30 must arrive in PrismConstantMm and 30 in
        // TurnWaitSeconds. Both are checked after all four models, so the later panels must leave
        // them alone.
        Type(f, "txtsuihei", QStringLiteral("-30"));
        Type(f, "verti", QStringLiteral("30"));
        Click(f, "cmdOK");
      }
    });
  }
  EXPECT_EQ(TurnWaitSeconds, 30);
  EXPECT_EQ(PrismConstantMm, -30);
}

TEST_F(Serch_Form, AutoCloseAfterATps1200Lock) {
  SearchAutoClose = 1;
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  Open(27, [&](frmSerch& f) {
    Click(f, "CmdSerch");
    // The panel closes within the click, but the form object lives until the driver returns, so
    // its state can still be read.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Panel().LockReported, 1);
  });
  EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(QLatin1Char('|')).toStdString();
  // The automatic close keeps the speed bar's opening value of 20, as cmdOK does and the close box
  // does not.
  EXPECT_EQ(TurnSpeed, 20);
  EXPECT_EQ(Shown_Search_Panel(), nullptr);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The page labels react to the press alone, so no release follows.
void On_Label_Click(const QWidget& f, const char* name) {
  QWidget* w = Get<QWidget>(f, name);
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(Serch_Form, PageSwitchReadsTheAnglesWithoutTurning) {
  // 45.3000 means 45 degrees 30 minutes, and the second angle in the reply is a third of pi, 60
  // degrees. The bars hold whole degrees, so the minutes are dropped and both label and bar show
  // 45.
  const QByteArray h = General_Number_Text(Convert_Dms_To_Rad(45.3000)).toLatin1();
  peer.On("%R1Q,2107:1\r\n", {"%R1P,0,0:0," + h + ",1.0471975511966\r\n"});
  Open(27, [&](frmSerch& f) {
    On_Label_Click(f, "Label3");
    EXPECT_TRUE(Shown(f, "Frame3"));
    EXPECT_FALSE(Shown(f, "Frame2"));
    f.Panel().PanelBusy = 1;
    On_Label_Click(f, "Label4");  // refused while a search runs
    EXPECT_TRUE(Shown(f, "Frame3"));
    f.Panel().PanelBusy = 0;
    Sent();
    On_Label_Click(f, "Label4");
    EXPECT_TRUE(Shown(f, "Frame2"));
    EXPECT_EQ(Label(f, "LblH"), QStringLiteral("45.0000"));
    EXPECT_EQ(Label(f, "LblV"), QStringLiteral("60.0000"));
    EXPECT_EQ(Get<QScrollBar>(f, "HScroll1")->value(), 45);
    EXPECT_EQ(Sent(), QByteArray("%R1Q,2107:1\r\n"));  // read, not turned
    // Filling the bars changes their values, which would otherwise turn the instrument. The flag
    // must be back at -1 (true) after the switch so that later scrolling turns again.
    EXPECT_EQ(f.Panel().TurnOnScroll, -1);
  });
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

TEST_F(Serch_Form, ReleaseDuringATps1200JogStartStopsAfterIt) {
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  Open(27, [&](frmSerch& f) {
    On_Label_Click(f, "Label3");  // to the jog page
    Sent();
    QWidget* down = Get<QWidget>(f, "CmdJog(2)");
    bool released = false;
    clock.on_idle = [&] {
      // Idle calls come while the jog start waits for its replies. The released flag limits the
      // release to one, even if Starting() holds over several idle calls.
      if (f.Jog().Starting() && !released) {
        released = true;
        Mouse(down, QEvent::MouseButtonRelease);  // let go between the two start commands
      }
    };
    Mouse(down, QEvent::MouseButtonPress);
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    clock.on_idle = nullptr;
    EXPECT_TRUE(released);
    // The stop, 6002, must follow both start commands. Sent between them it would be overtaken by
    // the speed command 6004 and the motor would run on. The bar's 20 appears as 0.20.
    EXPECT_EQ(Sent(), QByteArray("%R1Q,6001:1\r\n%R1Q,6004:0.00,0.20\r\n%R1Q,6002:0\r\n"));
    EXPECT_EQ(Back_Color(down), 0xC0FFC0);
    EXPECT_EQ(f.Jog().ActiveJogIndex(), -1);
  });
}

// Opened over a window (the observation screen, the set-observation dialog)
// the panel stands at that window's top right, below its function keys, so
// that every key stays in sight.
TEST_F(Serch_Form, OpensAtTheTopRightOfTheWindowBelowItsKeys) {
  QWidget over;
  over.setGeometry(20, 30, 600, 400);
  auto* bar = new QWidget(&over);
  bar->setObjectName(QStringLiteral("Frame10"));
  bar->setGeometry(0, 0, 600, 80);
  (new QPushButton(QStringLiteral("F1"), bar))->setGeometry(500, 10, 90, 60);
  over.show();
  over.activateWindow();
  // Activation arrives through the event loop, so events are processed for up to 100 rounds until
  // the window is active.
  for (int i = 0; i < 100 && QApplication::activeWindow() != &over; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &over);
  // Taken in screen coordinates, as frameGeometry is for a window: with the client area at y 30
  // and a bar 80 high, the keys end at 110.
  const int keys_bottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
  peer.On("\r\n", {"\x06"});
  Open(25, [&](frmSerch& f) {
    EXPECT_EQ(f.frameGeometry().right(), over.geometry().right());
    EXPECT_GE(f.frameGeometry().top(), keys_bottom);
  });
}

}  // namespace
}  // namespace brolvex::test
