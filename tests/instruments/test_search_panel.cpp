/*
 * Runs the search panel's logic against a scripted instrument and checks the exact bytes sent, the
 * messages shown and the state left in controls and globals. A test sets TsModel to pick the
 * instrument family, gives the peer its replies with peer.On, calls the panel or jog code, then
 * compares Sent(), which hands over only what went out since its last call. The fixtures build on
 * each other: Jog_Link opens the link, Panel_Link adds a panel with a counting form, and
 * Tps1100_Panel adds the GSI settings and a fast clock. Many settings are globals that outlive a
 * test, so whatever a test switches on has to be put back by it or by TearDown.
 */
#include "instruments/GeoCom.h"
#include "instruments/Search_Panel.h"
#include "Link_Test_Support.h"

namespace brolvex::test {
namespace {

// Directions 0 and 1 move the horizontal part (minus, plus), 3 and 2 the vertical part (minus,
// plus), and the other axis gets a zero in the family's own format. The speed is scaled per
// family: Srx 7 gives "+07", Srx_X 3 gives 300, and Tps1200 20 gives 0.20.
TEST(Search_Panel_Jog, TextsAndSpeedBars) {
  struct Case {
    Jog_Family family;
    int direction, speed;
    const char *h, *v;
  } cases[] = {
      {Jog_Family::Srx, 1, 7, "+07", "+00"},   {Jog_Family::Srx, 2, 7, "+00", "+07"},
      {Jog_Family::Srx_X, 3, 3, "+0", "-300"}, {Jog_Family::Srx_X, 0, 3, "-300", "+0"},
      {Jog_Family::Tps1200, 2, 20, "0.00", "0.20"}, {Jog_Family::Tps1200, 1, 20, "0.20", "0.00"},
      {Jog_Family::Tps1200, 3, 5, "0.00", "-0.05"},
  };
  for (const Case& c : cases) {
    QString h, v;
    Jog_Text_Parts(c.family, c.direction, c.speed, h, v);
    EXPECT_EQ(h, QLatin1String(c.h)) << c.direction;
    EXPECT_EQ(v, QLatin1String(c.v)) << c.direction;
  }
  // A kept speed of 0 means none was stored, so the bar falls back to the family's own start
  // value, such as 12 of 16 for Srx. A kept 9 is used as it is. Tps1200 shows 20 for a kept 1 as
  // well as for 0.
  struct Bar {
    Jog_Family family;
    Byte kept;
    int max, value;
  } bars[] = {{Jog_Family::Topcon, 0, 126, 65}, {Jog_Family::Srx_X, 0, 294, 100}, {Jog_Family::Srx, 0, 16, 12},
              {Jog_Family::Tps1200, 0, 79, 20}, {Jog_Family::Tps1200, 1, 79, 20}, {Jog_Family::Srx, 9, 16, 9}};
  for (const Bar& b : bars) {
    const Jog_Speed_Bar bar = Jog_Speed_Bar_Of(b.family, b.kept);
    EXPECT_EQ(bar.max, b.max);
    EXPECT_EQ(bar.value, b.value);
  }
}

TEST(Search_Panel_Settings, ByteValuesAreClampedOrRefused) {
  Scripted_Messages msgs;
  // 294 is the top of the Srx_X speed bar but does not fit in a Byte, so it is stored as 255
  // instead of wrapping round to 38.
  EXPECT_EQ(Turn_Speed_To_Store(294), 255);
  EXPECT_EQ(Turn_Speed_To_Store(100), 100);
  EXPECT_EQ(Turn_Wait_To_Store(QStringLiteral("20")), std::optional<Byte>(20));
  EXPECT_TRUE(msgs.boxes.empty());
  // A wait that does not fit in a Byte is refused, not clamped as the speed is. Each refusal shows
  // one box, hence the two counted below for "1000" and "x".
  EXPECT_FALSE(Turn_Wait_To_Store(QStringLiteral("1000")).has_value());
  EXPECT_FALSE(Turn_Wait_To_Store(QStringLiteral("x")).has_value());
  EXPECT_EQ(msgs.boxes.size(), 2u);
}

struct Jog_Link : Link_Fixture {
  void SetUp() override {
    Link_Fixture::SetUp();
    Open_Link();
  }
  void TearDown() override {
    // The idle callback may hold references to locals of the test body, which are gone by now, so
    // it is dropped before the base fixture does anything more.
    clock.on_idle = nullptr;
    Link_Fixture::TearDown();
  }
};

// Stop arrives from the idle callback while Start is still waiting for its replies. It must not
// cut in between the start commands: the stop has to be sent after the last of them, or the motor
// would be started again after its stop.
TEST_F(Jog_Link, ReleaseDuringTheStartStopsAfterIt) {
  TsModel = 27;
  TsWaitMs = 300;
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  Jog_Control jog;
  bool released = false;
  clock.on_idle = [&] {
    // The callback runs on many idle turns, so the flag keeps the release to a single Stop.
    // Starting() makes sure it falls inside the start.
    if (jog.Starting() && !released) {
      released = true;
      jog.Stop(host);  // the button is let go while the start is still going out
    }
  };
  jog.Start(host, 2, 20, false);
  clock.on_idle = nullptr;
  EXPECT_TRUE(released);
  // Direction 2 at speed 20 becomes the pair 0.00,0.20, sent between switching the motor control
  // on and the stop command 6002:0.
  EXPECT_EQ(Sent(), QByteArray("%R1Q,6001:1\r\n%R1Q,6004:0.00,0.20\r\n%R1Q,6002:0\r\n"));
  EXPECT_EQ(jog.ActiveJogIndex(), -1);
}

TEST_F(Jog_Link, TopconAndSrxJogWithMirrorSide) {
  TsModel = 16;
  peer.On("\x03\r\n", {"\x06\x03\r\n"});
  Jog_Control jog;
  jog.Start(host, 1, 5, true);  // right on the mirror side runs left
  // Only the sent direction is reversed on the mirror side. The active index stays that of the
  // pressed button, 1, although the frame carries -005.
  EXPECT_EQ(jog.ActiveJogIndex(), 1);
  jog.Stop(host);
  // A Topcon jog is stopped by a second speed frame with both axes at zero, while the SRX below is
  // stopped by its own command *R.
  EXPECT_EQ(Sent(), Topcon_Frame("TVH+000-005") + Topcon_Frame("TVH+000+000"));
  peer.Clear_Rules();
  TsModel = 25;
  peer.On("\r\n", {"\x06"});
  jog.Start(host, 1, 7, false);
  jog.Stop(host);
  EXPECT_EQ(Sent(), QByteArray("*JH+07V+00\r\n*R\r\n"));
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// A form of plain controls that counts what the logic asks of it.
struct Counting_Form : Search_Form {
  Plain_Controls controls;
  int closed = 0;
  int pointer_sent = 0;
  bool jog_lit = false;
  Screen_Control& Control(QStringView name) override { return controls.Get(name); }
  void Close_Panel() override { ++closed; }
  void Resend_Laser_Pointer() override { ++pointer_sent; }
  // Stands in for a lit jog button, so a test can put the panel in the jogging state without
  // running a Jog_Control.
  bool Jog_Running() const override { return jog_lit; }
  Plain_Control& operator[](const char* name) { return controls.Get(QString::fromLatin1(name)); }
};

// The panel reaches its controls through the form pointer, so SetUp must join the two before a
// test calls the panel. Tests that need fresh controls point it at a form of their own.
struct Panel_Link : Jog_Link {
  Panel_Search panel;
  Counting_Form form;
  void SetUp() override {
    Jog_Link::SetUp();
    panel.form = &form;
  }
  void TearDown() override {
    // The shown panel is kept outside the fixture, and this panel is destroyed with the fixture,
    // so the pointer has to be cleared first.
    Set_Shown_Search_Panel(nullptr);
    SearchAutoClose = 0;
    Jog_Link::TearDown();
  }
};

// The search polls with TMS until the instrument reports ready: TMS0001 means still busy and
// TMS0000 means ready. The three parts cover ready at the second poll, not ready at all, and ready
// with the automatic close on and then off.
TEST_F(Panel_Link, TopconSearchWaitsForReadyAndReportsTheLock) {
  TsModel = 16;
  const QByteArray ack("\x06\x03\r\n");
  peer.On(Topcon_Frame("PMS+000"), {ack});
  peer.On(Topcon_Frame("Z10"), {ack});
  peer.On(Topcon_Frame("AIM"), {ack});
  // The count of 1 uses this rule up after one busy answer, so the next poll falls through to the
  // ready answer in the rule after it.
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0001\x03\r\n"}, 1);
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0000\x03\r\n"});
  panel.range_h = QStringLiteral("0");
  panel.range_v = QStringLiteral("20");
  panel.Search(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ミラーをロックしました。")});
  EXPECT_EQ(SearchStopRequest, 0);
  EXPECT_EQ(panel.PanelBusy, 0);
  EXPECT_FALSE(host.lbl_max.visible);
  const QByteArray sent = Sent();
  // One poll met the busy answer and one the ready answer, so polling ends as soon as the
  // instrument is ready.
  EXPECT_EQ(sent.count(Topcon_Frame("TMS")), 2);
  // Never ready: the auto-aim error and the stop ("T30").
  peer.Clear_Rules();
  peer.On(Topcon_Frame("PMS+000"), {ack});
  peer.On(Topcon_Frame("Z10"), {ack});
  peer.On(Topcon_Frame("AIM"), {ack});
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0001\x03\r\n"});
  peer.On(Topcon_Frame("T30"), {ack});
  msgs.boxes.clear();
  panel.Search(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("自動視準 エラー GPT")});
  EXPECT_TRUE(Sent().endsWith(Topcon_Frame("T30")));
  // Ready with the automatic close: closing ends the search, so the laser
  // pointer is not sent again to a closed panel's instrument.
  peer.Clear_Rules();
  peer.On(Topcon_Frame("PMS+000"), {ack});
  peer.On(Topcon_Frame("Z10"), {ack});
  peer.On(Topcon_Frame("AIM"), {ack});
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0000\x03\r\n"});
  // Only this counter is reset, because the earlier searches with the panel left open may have
  // raised it. The closed counter runs on, which is why it still reads 1 after the last search.
  form.pointer_sent = 0;
  SearchAutoClose = 1;
  msgs.boxes.clear();
  panel.Search(host);
  EXPECT_EQ(form.closed, 1);
  EXPECT_EQ(form.pointer_sent, 0);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  EXPECT_EQ(SearchStopRequest, 0);
  EXPECT_EQ(panel.PanelBusy, 0);
  // Without it the lock message comes and the laser pointer is sent again.
  SearchAutoClose = 0;
  panel.Search(host);
  EXPECT_EQ(form.closed, 1);
  EXPECT_EQ(form.pointer_sent, 1);
}

TEST_F(Panel_Link, SrxSearchLockAndRefusal) {
  TsModel = 25;
  peer.On("*/PA", {"\x06"});
  // An SRX search is answered twice, first the acknowledgement and then OK for the lock. The rule
  // serves one search only, so the second search below meets the refusal instead.
  peer.On("*SJ000000", {"\x06", "OK\r\n"}, 1);
  SearchAutoClose = 1;
  VoiceGuideOn = 1;  // each sound by its own file
  panel.Search(host);
  // TearDown does not reset the voice guide, so it is switched off here, before any check can end
  // the test.
  VoiceGuideOn = 0;
  EXPECT_EQ(form.closed, 1);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  EXPECT_EQ(Sounds_Played().back(), QStringLiteral("lock2.wav"));  // the close ended the search
  // Throws away the bytes of the first search, so that the check at the end sees only the refused
  // one.
  Sent();
  peer.On("*SJ000000", {"\x05"});
  peer.On("*R\r\n", {"\x06"});
  panel.Search(host);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("自動視準 エラー SRX")});
  EXPECT_TRUE(Sent().endsWith("*R\r\n"));
}

TEST_F(Panel_Link, GeoComSearchClosesOnLockAndStops) {
  TsModel = 27;
  TsAutoTrackModel = 1;
  SearchAutoClose = 1;
  Set_Shown_Search_Panel(&panel);
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  panel.range_h = QStringLiteral("12.5");
  panel.range_v = QStringLiteral("8");
  panel.Search(host);
  // 12.5 is rounded half to even, giving 12 and not 13.
  EXPECT_EQ(SearchRangeHDeg, 12);
  EXPECT_EQ(form.closed, 1);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("%R1Q,18005:0\r\n%R1Q,18007:1\r\n%R1Q,9041:")) << sent.toStdString();
  EXPECT_TRUE(sent.endsWith("%R1Q,17020:0\r\n"));
  panel.Stop(host);
  // Stop sends its own two commands even though the search has already ended and the form was
  // closed.
  EXPECT_EQ(Sent(), QByteArray("%R1Q,17017:6\r\n%R1Q,6002:0\r\n"));
  EXPECT_EQ(host.comm.RThreshold(), 0);
  // A range no Integer holds reads as 0, as a number typed anywhere else.
  panel.range_h = QStringLiteral("40000");
  panel.Search(host);
  EXPECT_EQ(SearchRangeHDeg, 0);
  EXPECT_EQ(SearchRangeVDeg, 8);
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

TEST_F(Panel_Link, SrxTrackingBoxes) {
  TsModel = 25;
  peer.On("*R\r\n", {"\x06"});
  peer.On("*/PA", {"\x06"});
  // Good for one start only. The second start gets no reply to *TBON and so takes the error path.
  peer.On("*TBON", {"\x06", "OK\r\n"}, 1);
  panel.Apply_Srx_Tracking(host, 1, 1);
  EXPECT_EQ(Sent(), QByteArray("*R\r\n*/PA 2,1,10.0000,10.0000\r\n*TBON\r\n"));
  EXPECT_EQ(TsTrackMode, 1);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾開始 しました。")});
  // Tracking start refused: the state stays off and the stop follows.
  msgs.boxes.clear();
  panel.Apply_Srx_Tracking(host, 1, 0);
  // TsTrackMode was 1 from the first start, so the 0 shows that a failed start clears the state
  // and does not merely leave it alone.
  EXPECT_EQ(TsTrackMode, 0);
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("追尾開始 エラー SRX")});
  EXPECT_EQ(Sent(), QByteArray("*R\r\n*/PA 1,1,10.0000,10.0000\r\n*TBON\r\n*R\r\n"));
  // Tracking off: the search set-up taken says nothing; refused, it is told.
  for (const bool taken : {true, false}) {
    SCOPED_TRACE(taken ? "taken" : "refused");
    msgs.boxes.clear();
    peer.Clear_Rules();
    peer.On("*R\r\n", {"\x06"});
    peer.On("*/PA", {taken ? "\x06" : "\x05"});
    panel.Apply_Srx_Tracking(host, 0, 0);
    EXPECT_EQ(TsTrackMode, 0);
    EXPECT_EQ(msgs.Texts(), taken ? QStringList{} : QStringList{QStringLiteral("自動視準設定 エラー SRX")});
  }
}

TEST_F(Panel_Link, TopconTrackingBox) {
  TsModel = 17;
  peer.On("\x03\r\n", {"\x06\x03\r\n"});
  panel.Apply_Topcon_Tracking(host, 1);
  EXPECT_EQ(TsTrackMode, 1);
  // The stop frame T30 goes out before the tracking frame T34, the same stop-first order as on the
  // SRX.
  EXPECT_EQ(Sent(), Topcon_Frame("T30") + Topcon_Frame("T34"));
}

}  // namespace
}  // namespace brolvex::test

#include "support/Recording_Screen.h"
#include "Motor_Test_Support.h"

namespace brolvex::test {
namespace {

TEST(Search_Panel_Aim, LineIsRedrawnWithTheNotXorPen) {
  Set_Up_Turn_Site();
  Recording_Screen plan;
  Aim_Line aim;
  aim.Draw(plan.Plan(), 90);
  // The second draw makes two calls: the old line once more to erase it, then the new one. With
  // the first draw that gives three.
  aim.Draw(plan.Plan(), 180);
  // An ASSERT and not an EXPECT, because the lines below index into calls and would read past its
  // end if it were shorter.
  ASSERT_EQ(plan.calls.size(), 3u);
  for (const Plan_Call& c : plan.calls) {
    EXPECT_EQ(c.name, QStringLiteral("Draw_Line_Clipped"));
    // Under a not-xor pen, drawing the same line twice restores what was beneath it. That only
    // holds if mode, colour and end points are the same in both passes.
    EXPECT_EQ(c.draw_mode, DrawModeNotXor);
    EXPECT_EQ(c.colour, 0xFF0000);
  }
  EXPECT_NEAR(plan.calls[0].values[3], 20, 1e-9);  // east of the station
  EXPECT_EQ(plan.calls[1].values, plan.calls[0].values);  // the old line drawn again erases it
  EXPECT_NEAR(plan.calls[2].values[2], -20, 1e-9);  // south
  // The normal pen mode must be back afterwards, or whatever is drawn next on the plan would be
  // inverted too.
  EXPECT_EQ(plan.draw_mode, DrawModeCopyPen);
  Clear_Turn_Site();
}

}  // namespace
}  // namespace brolvex::test

#include "core/Numbers.h"
#include "instruments/Srx.h"
#include "instruments/Topcon_Motor.h"

namespace brolvex::test {
namespace {

// The TPS1100 panel: GSI commands of a TPS1100 (lock words 178 and 179).
struct Tps1100_Panel : Panel_Link {
  void SetUp() override {
    Panel_Link::SetUp();
    TsModel = 6;
    LeicaIsTps1100 = 1;
    // The no-answer case waits the whole 20 s; let the test clock run fast.
    clock.on_idle = [this] { clock.Advance(400); };
  }
  void TearDown() override {
    // The flag is global and would turn later tests with a Leica model into TPS1100 ones.
    LeicaIsTps1100 = 0;
    Panel_Link::TearDown();
  }
};

// The same answer means different things in the two modes: 0177/0000 is a lock for "自動視準" but a
// loss for "自動追尾", which needs 0177/0001. 0177/0002 settles nothing, so the panel asks again.
TEST_F(Tps1100_Panel, LockVerdictsOfTheConfAnswers) {
  struct Case {
    bool auto_track;                  // Option1(0) "自動追尾", else "自動視準"
    std::vector<QByteArray> answers;  // one answer per request, in order
    Byte verdict;
    const char* message;
    int requests;
  } cases[] = {
      {false, {"0177/0000\r\n"}, LockLocked, "ミラーをロックしました。", 1},
      {true, {"0177/0000\r\n"}, LockLost, "ロストしました。", 1},
      {true, {"0177/0001\r\n"}, LockLocked, "ミラーをロックしました。", 1},
      {false, {"0177/0002\r\n", "0177/0001\r\n"}, LockLocked, "ミラーをロックしました。", 2},
      {false, {}, LockNoAnswer, "通信を確認してください。", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    peer.Clear_Rules();
    // One single-use rule per answer hands the answers out in order. The case with no answers
    // leaves the request unanswered and so runs into the time limit.
    for (const QByteArray& a : c.answers) peer.On("CONF/177\r\n", {a}, 1);
    msgs.boxes.clear();
    panel.auto_track_option = c.auto_track;
    const std::int64_t start = Tick_Ms();
    EXPECT_EQ(panel.Wait_Panel_Lock(host, 20), c.verdict);
    EXPECT_EQ(msgs.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Sent().count("CONF/177\r\n"), c.requests);
    EXPECT_FALSE(host.lbl_max.visible);
    EXPECT_EQ(host.comm.RThreshold(), 0);
    if (c.requests == 2) {
      EXPECT_GE(Tick_Ms() - start, 1000);  // the pause before asking again
    }
    if (c.verdict == LockNoAnswer) {
      // The limit of 20 s, plus one reply wait and a second of slack for the clock, which jumps
      // 400 ms at each idle turn.
      EXPECT_LE(Tick_Ms() - start, 20000 + TsWaitMs + 1000);
    }
  }
}

TEST_F(Tps1100_Panel, SearchSendsWholeRangesAndStopsWhenLost) {
  peer.On("CONF/177\r\n", {"0177/0000\r\n"});
  peer.On("SET/17", {"?\r\n"});  // the search mode's switches acknowledged
  panel.range_h = QStringLiteral("12.5");  // half to even: 12
  panel.range_v = QStringLiteral("10");
  panel.auto_track_option = true;          // "自動追尾": a plain lock answer is a loss
  panel.Search(host);
  // The switch that must be off is sent before the one that goes on: 178 off then 179 on here, and
  // the reverse for "自動視準" below. After the loss both are switched off and "c" ends the search.
  EXPECT_EQ(Sent(), QByteArray("SET/178/0\r\nSET/179/1\r\nPOSIT/S/12/10\r\nCONF/177\r\n"
                               "SET/178/0\r\nSET/179/0\r\nc\r\n"));
  EXPECT_EQ(form.closed, 0);
  EXPECT_EQ(panel.PanelBusy, 0);
  // "自動視準" and a lock with the auto close: the panel closes, nothing is stopped.
  SearchAutoClose = 1;
  panel.auto_track_option = false;
  panel.range_h = QStringLiteral("13.5");  // half to even: 14
  panel.Search(host);
  EXPECT_EQ(Sent(), QByteArray("SET/179/0\r\nSET/178/1\r\nPOSIT/S/14/10\r\nCONF/177\r\n"));
  EXPECT_EQ(form.closed, 1);
  // The messages are not cleared between the two searches, so this single text is the first one's
  // loss. The lock that closed the panel added none.
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("ロストしました。")});
}

// The angle reading with plain controls.
TEST_F(Panel_Link, ReadAnglesAreShownInWholeDegrees) {
  Counting_Form c;
  panel.form = &c;
  // Whole degrees are taken by cutting at the full stop, so 123.4530 (123 degrees 45 minutes 30
  // seconds) shows as 123.0000 and is not rounded up to 124. In the case without a full stop the
  // horizontal label is already written when the vertical text is refused, but neither bar has
  // moved.
  struct Case {
    const char *h, *v;
    Integer result;
    const char *lbl_h, *lbl_v;
    int bar_h, bar_v;
  } cases[] = {
      {"123.4530", "90.1530", 1, "123.0000", "90.0000", 123, 90},
      {"10.0000", "185.3000", 1, "10.0000", "185.0000", 10, 45},  // the zenith bar stays
      {"7.1000", "90", 0, "7.0000", "", 0, 45},                    // no full stop: not taken
      {"99999999999.1", "-99999999999.1", 1, "99999999999.0000", "-99999999999.0000", 0, 0},  // garbled
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.h);
    c.controls = Plain_Controls();
    // A start value other than 0 lets a bar left alone (45) be told from one set to 0.
    c["VScroll1"].value = 45;
    EXPECT_EQ(panel.Show_Read_Angles(QString::fromLatin1(k.h), QString::fromLatin1(k.v)), k.result);
    EXPECT_EQ(c["LblH"].text, QLatin1String(k.lbl_h));
    EXPECT_EQ(c["LblV"].text, QLatin1String(k.lbl_v));
    EXPECT_EQ(c["HScroll1"].value, k.bar_h);
    EXPECT_EQ(c["VScroll1"].value, k.bar_v);
  }
}

TEST_F(Panel_Link, InitReadsTheAnglesAndSendsTheGuideLight) {
  Counting_Form c;
  panel.form = &c;
  TsModel = 27;
  c["Check1"].value = 1;
  // The instrument answers in radians, so the expected angle is converted the same way. The second
  // value of the reply, 1.5707963267949, is 90 degrees.
  const QByteArray h = General_Number_Text(Convert_Dms_To_Rad(123.4530)).toLatin1();
  peer.On("%R1Q,2107:1\r\n", {"%R1P,0,0:0," + h + ",1.5707963267949\r\n"});
  peer.On("%R1Q,1059:2\r\n", {"%R1P,0,0:0\r\n"});
  panel.Init_Panel_Instrument(host, 1);
  EXPECT_EQ(c["LblH"].text, QStringLiteral("123.0000"));
  EXPECT_EQ(c["HScroll1"].value, 123);
  EXPECT_EQ(c["VScroll1"].value, 90);
  EXPECT_EQ(Sent(), QByteArray("%R1Q,2107:1\r\n%R1Q,1059:2\r\n"));
  EXPECT_FALSE(host.timer.enabled);
  EXPECT_FALSE(host.lbl_max.visible);
  EXPECT_TRUE(msgs.Texts().isEmpty());
  // No answer within 5 s: the error, and no guide light.
  peer.Clear_Rules();
  panel.Init_Panel_Instrument(host, 1);
  // The guide-light box is still ticked, so the absence of 1059 shows that the failed reading
  // ended the start-up before that step.
  EXPECT_EQ(Sent(), QByteArray("%R1Q,2107:1\r\n"));
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("通信エラーです、終了してください。")});
}

// The Topcon's prism constant is read in the measuring mode: after the
// angle reading the mode frame that reading sent serves; without the
// reading the mode frame goes first. Either way the frame goes out once.
TEST_F(Panel_Link, TopconPrismConstantReadFollowsOneModeFrame) {
  Counting_Form c;
  panel.form = &c;
  TsModel = 16;
  const QByteArray ack("\x06\x03\r\n");
  peer.On(Topcon_Frame("Z10"), {ack});
  peer.On(Topcon_Frame("C"), {Topcon_Frame("0901530+1234530")});
  // The constant arrives in tenths: -300 is shown as -30.0.
  peer.On(Topcon_Frame("PMR"), {ack, "PMR-300\x03\r\n"});
  struct {
    Byte flag;
    QByteArray sent;
  } cases[] = {
      {0, Topcon_Frame("Z10") + Topcon_Frame("PMR")},
      {1, Topcon_Frame("Z10") + Topcon_Frame("C") + Topcon_Frame("PMR")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.flag));
    c.controls = Plain_Controls();
    msgs.boxes.clear();
    panel.Init_Panel_Instrument(host, k.flag);
    // The commands, without the acknowledgements of the instrument's replies.
    EXPECT_EQ(Sent().replace(Ack_Frame(), QByteArray()), k.sent);
    EXPECT_EQ(c["txtsuihei"].text, QStringLiteral("-30.0"));
    EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(QLatin1Char('|')).toStdString();
  }
}

// A short SRX line is no reading: the read ends at once, told, its notice
// gone, without the guide-light step.
TEST_F(Panel_Link, SrxInitShortReplyEndsInWordsAndOpeningSendsTheGuideLight) {
  Counting_Form c;
  panel.form = &c;
  TsModel = 25;
  // The length is given because the command begins with a zero byte, at which a plain C string
  // would end and leave an empty trigger.
  peer.On(QByteArray("\0\r\n", 3), {"012345678901234567\r\n"});  // 20 characters
  peer.On("*/PF 1,2\r\n", {"\x06"});
  peer.On("*GLON\r\n", {"\x06"});
  panel.Init_Panel_Instrument(host, 1);
  EXPECT_TRUE(CommRxBuffer.isEmpty());
  EXPECT_EQ(Sent(), QByteArray("\0\r\n", 3));  // no guide-light step
  EXPECT_EQ(msgs.Texts(), QStringList{QStringLiteral("通信エラーです、終了してください。")});
  EXPECT_FALSE(host.lbl_max.visible);
  // The opening (no reading): "PG" selected sends codes 31 and 23.
  panel.Init_Panel_Instrument(host, 0);
  EXPECT_EQ(Sent(), QByteArray("*/PF 1,2\r\n*GLON\r\n"));
}

TEST_F(Panel_Link, TurnToThePanelAnglesByFamily) {
  Counting_Form c;
  panel.form = &c;
  c["LblH"].text = QStringLiteral("200.0000");
  c["LblV"].text = QStringLiteral("90.0000");
  peer.On("\r\n", {"%R1P,0,0:0\r\n"});
  // The same label texts go out in each family's own form: the GSI command carries the degrees as
  // shown, while GeoCOM gets them converted to radians.
  struct Case {
    int model;
    QByteArray sent;
  } cases[] = {
      {6, "POSIT/A/200.0000/90.0000\r\n"},
      {27, "%R1Q,9027:" + General_Number_Text(Convert_Dms_To_Rad(200)).toLatin1() + "," +
               General_Number_Text(Convert_Dms_To_Rad(90)).toLatin1() + ",0,0,0\r\n"},
      {0, ""},  // no motor: nothing is sent
  };
  for (const Case& k : cases) {
    TsModel = Byte(k.model);
    // Set to a colour that is neither the marking nor the button face, so that the checks below
    // prove the turn itself put the colour back.
    c["LblH"].back_color = c["LblV"].back_color = 0;
    panel.Turn_To_Panel_Angles(host, 1);
    EXPECT_EQ(Sent(), k.sent) << k.model;
    EXPECT_EQ(c["LblH"].back_color, -1);  // back to the button face
    EXPECT_EQ(c["LblV"].back_color, -1);
  }
}

TEST_F(Panel_Link, SrxTurnRefusedRunsTheStop) {
  Counting_Form c;
  panel.form = &c;
  TsModel = 25;
  c["LblH"].text = QStringLiteral("123.0000");
  c["LblV"].text = QStringLiteral("90.0000");
  peer.On("*/P", {"\x06"});
  peer.On("*DHA", {"\x15"});
  peer.On("*R\r\n", {"\x06"});
  panel.Turn_To_Panel_Angles(host, 0);
  const QByteArray sent = Sent();
  EXPECT_TRUE(sent.startsWith("*/PD 60\r\n*/PA 0,0,")) << sent.toStdString();
  EXPECT_TRUE(sent.contains("*DHA" + Format_Srx_Angle(123, 4) + "VA" + Format_Srx_Angle(90, 4)));
  EXPECT_TRUE(sent.endsWith("*R\r\n"));
  EXPECT_FALSE(host.lbl_max.visible);
}

TEST_F(Panel_Link, StopWhileATopconJogIsLitSendsNothing) {
  TsModel = 16;
  peer.On("\x03\r\n", {"\x06\x03\r\n"});
  // A lit jog button makes Stop leave the Topcon alone, and it still has to leave PanelBusy and
  // SearchStopRequest at 0. Once the light is off, the same call sends T30.
  form.jog_lit = true;
  panel.Stop(host);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(panel.PanelBusy, 0);
  EXPECT_EQ(SearchStopRequest, 0);
  form.jog_lit = false;
  panel.Stop(host);
  EXPECT_EQ(Sent(), Topcon_Frame("T30"));
}

TEST_F(Panel_Link, GuideLightAndLaserPointerByFamily) {
  Counting_Form c;
  panel.form = &c;
  peer.On("%R1Q", {"%R1P,0,0:0\r\n"});
  peer.On("\x03\r\n", {"\x06\x03\r\n"});
  peer.On("SET/35/", {"?\r\n"});
  struct Case {
    int model;
    const char* box;
    int ticked;
    // Each case names the method to call, so one loop can drive all the switches. Each method
    // reads its own tick box, and the GeoCOM pointer sends nothing when the model is an SRX.
    void (Panel_Search::*apply)(InstrumentHost&);
    QByteArray sent;
  } cases[] = {
      {6, "Check1", 1, &Panel_Search::Apply_Guide_Light, "SET/35/1\r\n"},
      {6, "Check1", 0, &Panel_Search::Apply_Guide_Light, "SET/35/0\r\n"},
      {27, "Check1", 1, &Panel_Search::Apply_Guide_Light, "%R1Q,1059:2\r\n"},
      {27, "Check4", 0, &Panel_Search::Apply_GeoCom_Laser_Pointer, "%R1Q,1004:0\r\n"},
      {25, "Check4", 1, &Panel_Search::Apply_GeoCom_Laser_Pointer, ""},
      {17, "Check2", 1, &Panel_Search::Apply_Laser_Pointer, Topcon_Frame("ZH01")},
      {17, "Check1", 0, &Panel_Search::Apply_Guide_Light, Topcon_Frame("ZA0")},
  };
  for (const Case& k : cases) {
    TsModel = Byte(k.model);
    c[k.box].value = k.ticked;
    (panel.*k.apply)(host);
    EXPECT_EQ(Sent(), k.sent) << k.model;
  }
  // Topcon moves the focus to the prism-constant box once the panel has loaded.
  EXPECT_EQ(c["txtsuihei"].focus_count, 0);
  // The Topcon cases above ran with the panel not yet loaded and left the focus alone. From here
  // on the same call moves it.
  panel.PanelLoaded = -1;
  panel.Apply_Laser_Pointer(host);
  EXPECT_EQ(c["txtsuihei"].focus_count, 1);
}

TEST_F(Panel_Link, PowerSearchAroundThePresentDirection) {
  Counting_Form c;
  panel.form = &c;
  TsModel = 27;
  LeicaMotorOption = 1;
  KeepTrackingStakeout = 1;
  const QByteArray h = General_Number_Text(Convert_Dms_To_Rad(123.4530)).toLatin1();
  peer.On("%R1Q,2107:1\r\n", {"%R1P,0,0:0," + h + ",1.5707963267949\r\n"});
  // Must follow the rule for 2107, whose command it matches as well. Placed first, it would answer
  // the angle request without any angles.
  peer.On("%R1Q", {"%R1P,0,0:0\r\n"});
  panel.range_h = panel.range_v = QStringLiteral("10");
  panel.Search(host);
  // TearDown does not reset these two options, so they are put back as soon as the search returns.
  LeicaMotorOption = 0;
  KeepTrackingStakeout = 0;
  const QByteArray sent = Sent();
  // The search area is centred on the direction just read, taken from the panel in whole degrees:
  // 123.4530 gives a centre of 123, converted to radians.
  const QByteArray area = "%R1Q,9043:" + General_Number_Text(Convert_Dms_To_Rad(123)).toLatin1() + "," +
                          General_Number_Text(Convert_Dms_To_Rad(90)).toLatin1() + ",";
  EXPECT_TRUE(sent.contains("%R1Q,2107:1\r\n" + area)) << sent.toStdString();
  EXPECT_TRUE(sent.endsWith("%R1Q,9048:1\r\n%R1Q,9052:\r\n")) << sent.toStdString();
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

TEST_F(Panel_Link, InitReadsTheAnglesOfEachFamily) {
  const QByteArray ack("\x06\x03\r\n");
  struct Rule {
    QByteArray trigger;
    std::vector<QByteArray> answer;
  };
  // The replies all carry the horizontal angle 123.4530 and the vertical 90.1530, but in a
  // different order and layout: Topcon and SRX put the vertical angle before the horizontal, the
  // TPS1100 after it. That is why one set of checks serves every family.
  struct Case {
    int model;
    std::vector<Rule> rules;
    const char* prism_box;  // what txtsuihei shows afterwards
  } cases[] = {
      // Topcon: auto-collimation frame, then the angle request C067; afterwards the prism constant.
      {16,
       {{Topcon_Frame("Z10"), {ack}}, {Topcon_Frame("C"), {Topcon_Frame("0901530+1234530")}},
        {Topcon_Frame("PMR"), {ack, "PMR-300\x03\r\n"}}},
       "-30.0"},
      // TPS1100: the acknowledgement of SET/160/0 is answered with the angle request.
      {6,
       {{"SET/160/0\r\n", {"?\r\n"}}, {"GET/M/WI21/WI22\r\n", {"21.324+12345300 22.324+09015300 \r\n"}}},
       ""},
      // SRX: a full reply, then the guide light of "PG".
      {25,
       {{QByteArray("\0\r\n", 3), {"0012345 0901530 1234530 80\r\n"}}, {"*/PF", {"\x06"}}, {"*GL", {"\x06"}}},
       ""},
  };
  Counting_Form c;
  panel.form = &c;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.model);
    // Fresh controls for each family, so that angles or a prism constant left by the case before
    // cannot make a check pass.
    c.controls = Plain_Controls();
    TsModel = Byte(k.model);
    peer.Clear_Rules();
    for (const Rule& r : k.rules) peer.On(r.trigger, r.answer);
    msgs.boxes.clear();
    panel.Init_Panel_Instrument(host, 1);
    EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(c["LblH"].text, QStringLiteral("123.0000"));
    EXPECT_EQ(c["LblV"].text, QStringLiteral("90.0000"));
    EXPECT_EQ(c["HScroll1"].value, 123);
    EXPECT_EQ(c["txtsuihei"].text, QLatin1String(k.prism_box));
    EXPECT_FALSE(host.timer.enabled);
    EXPECT_EQ(host.comm.RThreshold(), 0);
    const QByteArray sent = Sent();
    if (k.model == 25) {
      EXPECT_TRUE(sent.endsWith("*/PF 1,2\r\n*GLON\r\n")) << sent.toStdString();
    }
  }
}

}  // namespace
}  // namespace brolvex::test

namespace brolvex::test {
namespace {

// The first call meets a busy instrument and a vertical change, so neither the turn frame nor a
// plan line may appear. The next two report horizontal changes to a ready instrument: one line is
// drawn, then erased and drawn again.
TEST_F(Panel_Link, TopconTurnsOnlyWhenReadyAndTheAimLineFollowsHorizontalChanges) {
  Counting_Form c;
  panel.form = &c;
  Recording_Screen plan;
  panel.plan = &plan.Plan();
  Set_Up_Turn_Site();
  BacksightDone = 1;
  TsModel = 16;
  c["LblH"].text = QStringLiteral("90.0000");
  c["LblV"].text = QStringLiteral("90.0000");
  const QByteArray ack("\x06\x03\r\n");
  // Built with the same helpers as the panel's own frame, so the test depends on the angles 90 and
  // 90 and not on their text layout.
  const QByteArray tla = Topcon_Frame(Topcon_Motor_Text(11, 90, 90));
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0001\x03\r\n"}, 1);  // busy: no turn
  peer.On(Topcon_Frame("TMS"), {ack, "TMS0000\x03\r\n"});
  peer.On(tla, {ack, "TMS0000\x03\r\n"});
  panel.Turn_To_Panel_Angles(host, 1);  // a vertical change leaves the plan alone
  EXPECT_FALSE(Sent().contains(tla));
  EXPECT_TRUE(plan.calls.empty());
  panel.Turn_To_Panel_Angles(host, 0);
  EXPECT_TRUE(Sent().contains(tla));
  ASSERT_EQ(plan.calls.size(), 1u);
  EXPECT_NEAR(plan.calls[0].values[3], 20, 1e-9);  // 90 degrees right of the backsight (north)
  panel.Turn_To_Panel_Angles(host, 0);
  EXPECT_EQ(plan.calls.size(), 3u);  // the old line erased, the new one drawn
  // The line is still marked as drawn after the redraw, which is what lets the next change erase
  // it first.
  EXPECT_EQ(panel.aim.AimLineDrawn, 1);
  EXPECT_FALSE(host.lbl_max.visible);
  Clear_Turn_Site();
}

}  // namespace
}  // namespace brolvex::test
