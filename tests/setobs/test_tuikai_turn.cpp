// 振向 (F8) in the set-observation dialog opened from the field book, on
// every motor protocol the dialog turns, against a simulated instrument on
// a pseudo-terminal that answers F8's commands as it should, not at all,
// with garbage, with its error answer, or has its cable pulled at the first
// of them. The observer has measured a target, presses F8, goes to the
// panel's absolute page, turns the instrument with the horizontal bar,
// presses 終了 and measures again.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/frmSerch.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Serial_Link.h"
#include "measurement/Key_Map.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "setobs/frmTuikai.h"
#include "support/Motor_Sim.h"
#include "support/Peer_Catch_Up.h"
#include "support/Pty_Peer.h"
#include "Set_Observation_Test.h"
#include "../instruments/Link_Test_Support.h"

namespace brolvex::obs_test {
namespace {

// Absent: the cable is out before F8, so the port does not open.
enum class Answer { Taken, Silent, Garbage, Error, Unplugged, Absent };
const char* Name(Answer a) {
  switch (a) {
    case Answer::Taken: return "taken";
    case Answer::Silent: return "silent";
    case Answer::Garbage: return "garbage";
    case Answer::Error: return "error answer";
    case Answer::Unplugged: return "unplugged";
    case Answer::Absent: return "absent";
  }
  return "";
}

// The simulator that speaks a motor protocol, and its error answer.
Motor_Family Sim_Family(Ts_Motor m) {
  if (m == Ts_Motor::Srx) return Motor_Family::Srx;
  if (m == Ts_Motor::Tps1100) return Motor_Family::Leica;
  return Motor_Family::Gpt9000;
}
QByteArray Error_Answer(Motor_Family f) {
  if (f == Motor_Family::Srx) return "\x15";
  if (f == Motor_Family::Leica) return "@E139\r\n";
  return "\x15" "021\x03\r\n";
}

// The models 振向 turns: one of each motor protocol but GeoCOM's.
constexpr int Turned_Models[] = {16, 17, 25, 6};

// The words of each request of 振向 that fails, by motor protocol, in the
// order they come: the panel's opening request (the prism constant read,
// the guide light), the read of the angles as the absolute page opens, and
// the turn. The TPS1100 first stops its search and tracking: a switch not
// taken ends 振向 before the panel opens.
// `stop` is what F8 sends before the panel opens: the switches off and the
// clear.
struct Turn_Words {
  Ts_Motor motor;
  std::vector<const char*> failed;
  bool panel_after_failure;
  std::vector<QByteArray> stop = {};
};
const Turn_Words Told[] = {
    {Ts_Motor::Topcon_Aim, {"ターゲットデータの取得に失敗しました。", "通信エラーです、終了してください。", "旋回 エラー GPT"}, true},
    {Ts_Motor::Topcon_Tracking, {"ターゲットデータの取得に失敗しました。", "通信エラーです、終了してください。", "旋回 エラー GPT"}, true},
    {Ts_Motor::Srx, {"ガイドライトの切り替えに失敗しました。", "通信エラーです、終了してください。", "指定角回転エラー"}, true},
    {Ts_Motor::Tps1100, {"通信エラーです。"}, false, {"SET/178/0", "SET/179/0", "c"}},
};
const Turn_Words& Words_Of(Ts_Motor m) {
  for (const Turn_Words& w : Told)
    if (w.motor == m) return w;
  ADD_FAILURE() << "no words for the protocol";
  return Told[0];
}

class Tuikai_Turn : public Set_Observation_Test {
 protected:
  void SetUp() override {
    Set_Observation_Test::SetUp();
    TsCommPort = 9;
    TsBaudRate = "9600", TsParity = "N", TsDataBits = "8", TsStopBits = "1";
    TsWaitMs = 0, TsChecksumOn = 0, TsTimeoutIndex = 0, TurnWaitSeconds = 0;
    TuikaiMeasureButton = 0, TuikaiAutoCircle = 0, TuikaiMemoInput = 0, TuikaiNoBsDistance = 0;
    Set_Clock_Service(&clock_);
  }
  void TearDown() override {
    clock_.on_idle = nullptr;
    Set_Modal_Driver(nullptr);
    Set_Clock_Service(nullptr);
    SerialPort::Set_Device_Path(9, QString());
    InstrumentOnline = 0;
    TsModel = 0, LeicaIsTps1100 = 0, LeicaMotorOption = 0;
    PinEnabled = 0, PinCommPort = 0, CommLinkKind = 0;
    CommRxBuffer.clear();
    Set_Observation_Test::TearDown();
  }
  // The instrument of one cell on its own terminal: it answers as it
  // should until `failing_` is set, then every command as `a` says.
  void Plug_In(const Ts_Model_Row& row, Answer a) {
    peer_ = std::make_unique<Pty_Peer>();
    ASSERT_TRUE(peer_->Is_Open()) << peer_->Error().toStdString();
    SerialPort::Set_Device_Path(9, peer_->Slave_Path());
    TsModel = row.code;
    LeicaIsTps1100 = row.motor == Ts_Motor::Tps1100 ? 1 : 0;
    LeicaMotorOption = 1;
    unplugged_ = failing_ = false;
    catch_up_ = std::make_unique<Peer_Catch_Up>(*peer_);
    sim_ = std::make_unique<Motor_Sim>(*peer_, Sim_Family(row.motor));
    const QByteArray error = Error_Answer(Sim_Family(row.motor));
    sim_->fault = [this, a, error](const QByteArray&, std::vector<QByteArray>& answer) {
      if (!failing_ || a == Answer::Taken) return false;
      if (a == Answer::Garbage) answer = {"\x7f#GARBAGE?GARBAGE%\r\n"};
      if (a == Answer::Error) answer = {error};
      if (a == Answer::Unplugged && !unplugged_) {
        peer_->Unplug();
        unplugged_ = true;
      }
      return answer.empty();
    };
  }
  // The waits run on the test clock: it moves on once the instrument has
  // read and answered all the open port (the screen's or the dialog's) was
  // sent; a wait nothing answers goes by in large steps.
  void Run_Clock(frmMain& s, frmTuikai& f) {
    clock_.on_idle = [this, &s, &f] {
      SerialPort& port = s.Comm().PortOpen() ? s.Comm() : f.Comm();
      bool answered = false;
      if (!unplugged_) (*catch_up_)(port, [&] { return answered = sim_->Poll(); });
      if (!answered) clock_.Advance(500);
    };
  }
  // From the dialog's first page to the observation page of a 手動対回
  // station of ３級基準点.
  static void Walk_To_Observation(frmTuikai& f) {
    f.findChild<QRadioButton*>("Option4_5")->setChecked(true);  // 基準点測量
    f.findChild<QRadioButton*>("Option3_1")->setChecked(true);  // 手動対回
    f.cmdOK1_Click();
    widget::Set_Text(f.findChild<QWidget*>("TxtRosen"), "R1");
    f.CmdOK3_Click();
    f.findChild<QRadioButton*>("Option1_2")->setChecked(true);  // ３級基準点
    f.cmdOK_Click();
    f.cmdOK4_Click();
    ASSERT_TRUE(widget::Visible(f.findChild<QWidget*>("Frame1")));
  }
  // 測定 on target T1: true when the dialog's own link holds the port and
  // the instrument got the request.
  bool Measure(frmTuikai& f) {
    const size_t sent = sim_->commands.size();
    widget::Set_Text(f.findChild<QWidget*>("txtTen"), "T1");
    f.cmdKansokuTS_Click();
    // The reading is let in, so that what the instrument is sent next is F8's.
    for (int i = 0; i < 50 && f.Comm().PortOpen() && f.State().ReplyWaiting == 1; ++i) {
      (*catch_up_)(f.Comm(), [&] { return sim_->Poll(); });
      QCoreApplication::processEvents();
    }
    return f.Comm().PortOpen() && sim_->commands.size() > sent;
  }
  // On the panel: to the absolute page (the page of the angles) where it
  // opens on the jog, the horizontal bar to 250°, 終了.
  void Turn_On_Panel(frmSerch& panel) {
    panel_shown_ = true;
    if (!panel.findChild<QWidget*>("Frame2")->isVisible()) Press(panel.findChild<QWidget*>("Label4"));
    panel.findChild<QScrollBar*>("HScroll1")->setValue(250);
    panel.cmdOK_Click();
    panel_left_open_ = panel.isVisible();
  }
  // A label takes its click on the press.
  static void Press(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }

  Manual_Clock clock_{50};
  std::unique_ptr<Pty_Peer> peer_;
  std::unique_ptr<Peer_Catch_Up> catch_up_;
  std::unique_ptr<Motor_Sim> sim_;
  bool unplugged_ = false;
  bool failing_ = false;
  bool panel_shown_ = false;
  bool panel_left_open_ = false;
};

// The observer has measured T1 (the dialog's own link is open), the
// instrument then answers F8's commands as the cell says. Taken: the panel
// turns the instrument to 250° and the next 測定 goes out on the dialog's
// link again. Failing: each request that fails is told once, in
// its words (a pulled cable once for all), the panel ends, and the clock
// shows no wait past the requests' deadlines.
TEST_F(Tuikai_Turn, F8TurnsOrSaysWhyOnEveryMotorProtocol) {
  frmMain& s = Open(ModeFieldBook);
  for (const int code : Turned_Models) {
    const Ts_Model_Row* row = &Ts_Model_Of(code);
    for (const Answer a :
         {Answer::Taken, Answer::Silent, Answer::Garbage, Answer::Error, Answer::Unplugged, Answer::Absent}) {
      SCOPED_TRACE("model " + std::to_string(row->code) + ", " + Name(a));
      Plug_In(*row, a);
      panel_shown_ = panel_left_open_ = false;
      bool dialog_ran = false;
      bool before = false, after = false;
      QStringList said;
      std::vector<QByteArray> first_sent;
      std::int64_t took = 0;
      Set_Modal_Driver([&](Form_Dialog& form) {
        if (auto* panel = dynamic_cast<frmSerch*>(&form)) return Turn_On_Panel(*panel);
        auto& f = dynamic_cast<frmTuikai&>(form);
        dialog_ran = true;
        Run_Clock(s, f);
        Walk_To_Observation(f);
        before = Measure(f);
        messages_.boxes.clear();
        failing_ = true;
        if (a == Answer::Absent) SerialPort::Set_Device_Path(9, peer_->Slave_Path() + "-gone");
        const size_t sent_before = sim_->commands.size();
        const std::int64_t started = clock_.Tick_Ms();
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &f8);
        took = clock_.Tick_Ms() - started;
        said = messages_.Texts();
        first_sent = {sim_->commands.begin() + std::ptrdiff_t(sent_before), sim_->commands.end()};
        if (a == Answer::Taken) after = Measure(f);
        f.CmdCancel5_Click();
        clock_.on_idle = nullptr;
      });
      s.cmdF10_Click();
      ASSERT_TRUE(dialog_ran);
      const std::string shown = said.join(u'|').toStdString();
      EXPECT_TRUE(before) << "no measurement before 振向";
      EXPECT_FALSE(panel_left_open_);
      EXPECT_FALSE(s.Comm().PortOpen()) << "the screen's link keeps the port";
      EXPECT_LE(took, 30000);
      const Turn_Words& w = Words_Of(row->motor);
      if (a == Answer::Taken) {
        EXPECT_TRUE(said.isEmpty()) << shown;
        EXPECT_TRUE(panel_shown_);
        EXPECT_EQ(sim_->h, 250.0);
        ASSERT_GE(first_sent.size(), w.stop.size());
        EXPECT_EQ(std::vector<QByteArray>(first_sent.begin(), first_sent.begin() + std::ptrdiff_t(w.stop.size())), w.stop);
        EXPECT_TRUE(after) << "the dialog's link did not open again: " << messages_.Texts().join(u'|').toStdString();
      } else if (a == Answer::Absent) {
        // The port's own words, once.
        EXPECT_EQ(said.size(), 1) << shown;
        EXPECT_TRUE(shown.starts_with("Open Comm: ")) << shown;
        EXPECT_FALSE(panel_shown_);
        EXPECT_TRUE(first_sent.empty());
      } else if (a == Answer::Unplugged) {
        EXPECT_EQ(shown, TsPortLostText.toStdString());
        EXPECT_EQ(panel_shown_, w.panel_after_failure);
      } else {
        QStringList expected;
        for (const char* one : w.failed) expected << QString::fromUtf8(one);
        EXPECT_EQ(shown, expected.join(u'|').toStdString());
        EXPECT_EQ(panel_shown_, w.panel_after_failure);
      }
      if (s.Comm().PortOpen()) s.Comm().Set_PortOpen(false);
      InstrumentOnline = 0;
    }
  }
}

// Every other model is refused in words, with nothing sent and no panel.
TEST_F(Tuikai_Turn, F8RefusesAModelItCannotTurn) {
  frmMain& s = Open(ModeFieldBook);
  for (int code = 0; code < Ts_Model_Count; ++code) {
    if (std::find(std::begin(Turned_Models), std::end(Turned_Models), code) != std::end(Turned_Models)) continue;
    SCOPED_TRACE("model " + std::to_string(code));
    Plug_In(Ts_Model_Of(code), Answer::Taken);
    panel_shown_ = false;
    QStringList said;
    Set_Modal_Driver([&](Form_Dialog& form) {
      if (auto* panel = dynamic_cast<frmSerch*>(&form)) return Turn_On_Panel(*panel);
      auto& f = dynamic_cast<frmTuikai&>(form);
      Walk_To_Observation(f);
      messages_.boxes.clear();
      QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
      QCoreApplication::sendEvent(&f, &f8);
      said = messages_.Texts();
      f.CmdCancel5_Click();
    });
    s.cmdF10_Click();
    EXPECT_EQ(said.join(u'|').toStdString(), "現在のＴＳでは使用できません。");
    EXPECT_FALSE(panel_shown_);
    EXPECT_FALSE(s.Comm().PortOpen());
    EXPECT_TRUE(peer_->Received().isEmpty());
  }
}

// The cable is pulled while a link is open and nothing is asked of it, so no
// event has seen the device go. Every key that would take the port as its
// live link and skip the opening finds the device gone and says so at once,
// in the words of an opening that fails (no request's words: nothing goes
// out), opens no panel, awaits nothing, keeps
// its keys and says nothing more later: the dialog's measuring keys and its
// 振向 after a reading on the dialog's link, and the screen's 振向, search,
// SRX one-shot mode and GPT800 power switch on the screen's link; each on
// the motor protocols the key serves, and each with the instrument reached
// through the P-in card as well (the card is what is pulled then): the key
// says what it says on the cable, in the dialling's words.
TEST_F(Tuikai_Turn, AKeyAfterTheCableWasPulledSaysSoAtTheKey) {
  // The link open when the cable is pulled.
  enum class Open_Link { Dialog, Screen };
  const QString open_failed = QStringLiteral("ポートOpen 失敗。");
  const auto f8 = [](frmMain&, frmTuikai* f) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &key);
  };
  const std::vector<int> turned(std::begin(Turned_Models), std::end(Turned_Models));
  struct Row {
    const char* key;
    std::vector<int> models;
    Open_Link link;
    std::function<void(frmMain&, frmTuikai*)> press;
    QStringList after_open_comm;   // what the key says after the port's own words
  };
  const Row rows[] = {
      {"測定", {16, 6}, Open_Link::Dialog, [](frmMain&, frmTuikai* f) { f->cmdKansokuTS_Click(); },
       {open_failed, QStringLiteral("ポート　NotOpen。")}},
      {"登録", {16, 6}, Open_Link::Dialog, [](frmMain&, frmTuikai* f) { f->CmdTourokuTs_Click(); }, {}},
      {"後視", {16}, Open_Link::Dialog, [](frmMain&, frmTuikai* f) { f->cmdBS_Click(); }, {open_failed}},
      {"振向 of the dialog", turned, Open_Link::Dialog, f8, {}},
      {"振向 of the screen", turned, Open_Link::Screen,
       [](frmMain& s, frmTuikai*) {
         s.Ctl<QAbstractButton>("CmdMemo")->setText(QStringLiteral("振向(F8)"));
         CmdMemo_Main(s);
       },
       {}},
      {"search", turned, Open_Link::Screen, [](frmMain& s, frmTuikai*) { Start_Ts_Search(s); }, {}},
      {"SRX one-shot mode", {25}, Open_Link::Screen, [](frmMain& s, frmTuikai*) { Apply_Ts_Mode_Selection(s, 9); },
       {}},
      {"GPT800 power", {15}, Open_Link::Screen,
       [](frmMain& s, frmTuikai*) { Toggle_Gpt800_Power_Mode(s, s.Control(u"LblPower")); }, {}},
  };
  frmMain& s = Open(ModeFieldBook);
  for (const Row& r : rows) {
    for (const int code : r.models) {
      for (const bool pin : {false, true}) {
        SCOPED_TRACE(std::string(r.key) + ", model " + std::to_string(code) + (pin ? ", P-in" : ", cable"));
        Plug_In(Ts_Model_Of(code), Answer::Taken);
        if (pin) {
          // The card on the terminal dials the instrument's handset and connects.
          PinEnabled = 1;
          PinCommPort = 9;
          test::Script_Pin_Modem(*peer_);
          sim_->modem_on_line = true;
        }
        WorkMode = ModeFieldBook;
        BacksightDone = 0;
        CancelFlag = 0;
        panel_shown_ = false;
        bool ran = false;
        QStringList said, later;
        std::vector<bool> usable, usable_after;
        bool awaited = true;
        const auto pull_and_press = [&](frmTuikai* f) {
          ASSERT_TRUE(peer_->Wait_Idle());
          peer_->Unplug();
          unplugged_ = true;
          messages_.boxes.clear();
          r.press(s, f);
          said = messages_.Texts();
          awaited = s.Timer1().Enabled() || TsWaitState != 0 || (f && (f->Timer1().Enabled() || f->State().ReplyWaiting));
          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
          later = messages_.Texts();
        };
        if (r.link == Open_Link::Dialog) {
          Set_Modal_Driver([&](Form_Dialog& form) {
            if (auto* panel = dynamic_cast<frmSerch*>(&form)) return Turn_On_Panel(*panel);
            auto& f = dynamic_cast<frmTuikai&>(form);
            Run_Clock(s, f);
            Walk_To_Observation(f);
            ASSERT_TRUE(Measure(f)) << messages_.Texts().join(u'|').toStdString();
            // The sight's readings all in (a second distance may follow the first).
            QElapsedTimer fuse;
            fuse.start();
            while ((f.Timer1().Enabled() || f.State().ReplyWaiting != 0) && fuse.elapsed() < Hang_Fuse_Ms) {
              (*catch_up_)(f.Comm(), [&] { return sim_->Poll(); });
              QCoreApplication::processEvents();
            }
            ASSERT_FALSE(f.Timer1().Enabled() || f.State().ReplyWaiting != 0) << "the sight is not read";
            ASSERT_TRUE(f.State().CommOpen);
            ASSERT_EQ(InstrumentOnline, 1);
            const char* const keys[] = {"cmdKansokuTS", "LSokutei", "CmdTourokuTs", "cmdKanTouroku", "LTouroku"};
            for (const char* k : keys) usable.push_back(f.findChild<QWidget*>(k)->isEnabled());
            pull_and_press(&f);
            for (const char* k : keys) usable_after.push_back(f.findChild<QWidget*>(k)->isEnabled());
            ran = true;
            f.CmdCancel5_Click();
            clock_.on_idle = nullptr;
          });
          s.cmdF10_Click();
        } else {
          WorkMode = ModeRadial;
          clock_.on_idle = [this, &s] {
            bool answered = false;
            if (!unplugged_) (*catch_up_)(s.Comm(), [&] { return answered = sim_->Poll(); });
            if (!answered) clock_.Advance(500);
          };
          Set_Modal_Driver([&](Form_Dialog& form) {
            if (auto* panel = dynamic_cast<frmSerch*>(&form)) Turn_On_Panel(*panel);
          });
          // Connected as the screen's connect key does.
          ASSERT_EQ(Open_Ts_Link(s, s.Comm(), 0), -1) << messages_.Texts().join(u'|').toStdString();
          ASSERT_TRUE(s.Comm().PortOpen());
          const char* const keys[] = {"cmdTouroku", "CmdTourokuTs", "CmdMemo"};
          for (const char* k : keys) usable.push_back(s.Ctl<QWidget>(k)->isEnabled());
          pull_and_press(nullptr);
          for (const char* k : keys) usable_after.push_back(s.Ctl<QWidget>(k)->isEnabled());
          clock_.on_idle = nullptr;
          ran = true;
        }
        Set_Modal_Driver(nullptr);
        ASSERT_TRUE(ran);
        const std::string shown = said.join(u'|').toStdString();
        EXPECT_EQ(said.size(), 1 + r.after_open_comm.size()) << shown;
        EXPECT_TRUE(shown.starts_with("Open Comm: ")) << shown;
        EXPECT_EQ(said.mid(1), r.after_open_comm) << shown;
        EXPECT_FALSE(awaited) << "a reading is awaited from the gone device";
        EXPECT_FALSE(panel_shown_);
        EXPECT_EQ(InstrumentOnline, 0);
        EXPECT_EQ(usable_after, usable);
        EXPECT_EQ(later, said) << "told again later";
        if (s.Comm().PortOpen()) s.Comm().Set_PortOpen(false);
        InstrumentOnline = 0;
        TsWaitState = 0;
        WorkMode = ModeFieldBook;
        CommRxBuffer.clear();
        PinEnabled = 0;
        CommLinkKind = 0;
      }
    }
  }
}

}  // namespace
}  // namespace brolvex::obs_test
