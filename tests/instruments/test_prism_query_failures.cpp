// The prism and target requests of every model of the model table that has
// them: the setting (a target of the measurement-mode list, the prism
// constant the turn and search panel writes back as it closes or sends as
// its search starts) and the query of the target in use (for Topcon the
// constant the panel reads as it opens, then closed untouched, and reads
// back after the angles), against an instrument that is silent,
// answers garbage, answers with its protocol's error, cuts its answers
// short, is unplugged in the middle, or answers only after the request has
// ended. In every case the request ends within its deadline on the test
// clock, one message says in words what failed, no target or constant the
// instrument never confirmed is shown, noted or kept, an answer that comes
// late is not taken, and the same request then works.
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "Dialog_Test_Support.h"
#include "Link_Test_Support.h"
#include "core/Services.h"
#include "core/Ts_Mode_Lists.h"
#include "instruments/GeoCom.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Search_Panel.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "instruments/Ts_Models.h"
#include "instruments/frmSerch.h"
#include "platform/Cp932.h"

namespace brolvex::test {
namespace {

enum class Prism_Fault { Silent, Garbage, Error, Cut, Gone, Late };
enum class Prism_Asked { Set, Query, Search, Lock_Read, Opening };

const char* Fault_Name(Prism_Fault f) {
  switch (f) {
    case Prism_Fault::Silent: return "silent";
    case Prism_Fault::Garbage: return "garbage";
    case Prism_Fault::Error: return "error answer";
    case Prism_Fault::Cut: return "cut answers";
    case Prism_Fault::Gone: return "unplugged";
    case Prism_Fault::Late: return "late answer";
  }
  return "";
}

// The target protocols, each found from the model table's columns.
enum class Target_Protocol { Leica_List, Tps1200_List, Srx_Targets, Topcon_Constant };

std::optional<Target_Protocol> Protocol_Of(const Ts_Model_Row& row) {
  switch (Ts_Mode_Set_Of(row.code).targets) {
    case Ts_Target_List::Leica: return Target_Protocol::Leica_List;
    case Ts_Target_List::Tps1200: return Target_Protocol::Tps1200_List;
    case Ts_Target_List::None: break;
  }
  if (row.mode_choice == Ts_Mode_Choice::Srx) return Target_Protocol::Srx_Targets;
  if (Is_Topcon_Motor(row.motor)) return Target_Protocol::Topcon_Constant;
  return std::nullopt;
}

struct Answer_Rule {
  const char* trigger;
  std::vector<QByteArray> answer;
};

// What a good instrument answers, and what the program then says.
struct Good_Exchange {
  std::vector<Answer_Rule> rules;
  QString told;
};

const QString Geo_Prism_Shown = QStringLiteral("0  名称： ROUND\r\n\r\nPPM： 3.5  定数： 0.0 です。");

Good_Exchange Good_Answers(Target_Protocol p, Prism_Asked a) {
  switch (p) {
    case Target_Protocol::Leica_List:
      return {{{"SET/161/0\r\n", {"?\r\n"}}, {"SET/130/", {"?\r\n"}}, {"CONF/130\r\n", {"?\r\n", "0130/0001\r\n"}}},
              QStringLiteral("現在のターゲット： ライカ標準\r\n")};
    case Target_Protocol::Tps1200_List:
      return {{{"%R1Q,17008:", {"%R1P,0,0:0\r\n"}},
               {"%R1Q,17031:", {"%R1P,0,0:0,0,ROUND\r\n"}},
               {"%R1Q,2126:", {"%R1P,0,0:0,3.5,0\r\n"}}},
              (a == Prism_Asked::Set ? QStringLiteral("プリズムタイプ： ") : QStringLiteral("現在のプリズムタイプ： ")) + Geo_Prism_Shown};
    case Target_Protocol::Srx_Targets:
      return {{{"*/PG", {"\x06"}}, {"*PG\r\n", {"*PG 0,0,58\r\n"}}},
              a == Prism_Asked::Set ? QStringLiteral("プリズム 0mm 径58mm に設定しました。")
                              : QStringLiteral("プリズム 0mm 径58mm です。")};
    case Target_Protocol::Topcon_Constant:
      if (a == Prism_Asked::Lock_Read) return {{{"PMR", {Ack_Frame(), "PMR-300\x03\r\n"}}}, QString()};
      if (a == Prism_Asked::Opening)
        return {{{"Z10", {Ack_Frame()}}, {"PMR", {Ack_Frame(), "PMR-300\x03\r\n"}}, {"PMS", {Ack_Frame()}}}, QString()};
      if (a == Prism_Asked::Search)
        return {{{"PMS", {Ack_Frame()}}, {"Z10", {Ack_Frame()}}, {"AIM", {Ack_Frame()}}, {"TMS", {Ack_Frame(), "TMS0000\x03\r\n"}}},
                QStringLiteral("ミラーをロックしました。")};
      return {{{"PMS", {Ack_Frame()}}}, QString()};
  }
  return {};
}

// The panel's read after the angles first asks them, and the panel that is
// closed with a constant typed first reads the instrument's (0 mm); those
// are answered whatever the fault, which is the constant's read or write
// alone.
std::vector<Answer_Rule> Answered_Before(Target_Protocol p, Prism_Asked a) {
  if (p != Target_Protocol::Topcon_Constant) return {};
  if (a == Prism_Asked::Lock_Read) return {{"Z10", {Ack_Frame()}}, {"C067", {Topcon_Frame("0901530+1234530")}}};
  if (a == Prism_Asked::Set) return {{"Z10", {Ack_Frame()}}, {"PMR", {Ack_Frame(), "PMR+000\x03\r\n"}}};
  return {};
}
const char* Fault_Trigger(Target_Protocol p, Prism_Asked a) {
  if (p != Target_Protocol::Topcon_Constant) return "\n";
  return a == Prism_Asked::Lock_Read ? "PMR" : a == Prism_Asked::Set ? "PMS" : "\n";
}

// The protocol's error answer, to every line the program sends.
QByteArray Target_Error_Answer(Target_Protocol p) {
  switch (p) {
    case Target_Protocol::Leica_List: return "@W427\r\n";
    case Target_Protocol::Tps1200_List: return "%R1P,0,0:1283\r\n";
    case Target_Protocol::Srx_Targets: return "\x15";
    case Target_Protocol::Topcon_Constant: return "\x15\x03\r\n";
  }
  return {};
}

// The words of a failed request. The GeoCOM sender tells a time-out and an
// error code in its own words, with the command (45 the prism type set, 47
// the prism in use asked); an SRX target taken but read back cut short is a
// target not known.
QString Failure_Words(Target_Protocol p, Prism_Asked a, Prism_Fault f) {
  if (f == Prism_Fault::Gone) return TsPortLostText;
  const QString& set_or_read = a == Prism_Asked::Set ? TsTargetSetFailedText : TsTargetReadFailedText;
  switch (p) {
    case Target_Protocol::Leica_List: return set_or_read;
    case Target_Protocol::Tps1200_List: {
      const QString cmd = a == Prism_Asked::Set ? QStringLiteral("45") : QStringLiteral("47");
      if (f == Prism_Fault::Garbage) return set_or_read;
      if (f == Prism_Fault::Error) return QStringLiteral("TPS1200 エラーＮＯ 1283  cmd=") + cmd;
      return QStringLiteral("TPS1200 Cmd タイムアウト  ") + cmd;
    }
    case Target_Protocol::Srx_Targets: return f == Prism_Fault::Cut ? TsTargetReadFailedText : set_or_read;
    case Target_Protocol::Topcon_Constant:
      return a == Prism_Asked::Lock_Read || a == Prism_Asked::Opening ? TsTargetReadFailedText : TopconPrismFailedText;
  }
  return {};
}

// Each answer of the good exchange cut to its first half, its end missing.
std::vector<Answer_Rule> Cut_Short(std::vector<Answer_Rule> rules) {
  for (Answer_Rule& r : rules)
    for (QByteArray& bytes : r.answer) bytes = bytes.left((bytes.size() + 1) / 2);
  return rules;
}

std::vector<Prism_Asked> Requests_Of_Protocol(Target_Protocol p) {
  if (p == Target_Protocol::Topcon_Constant)
    return {Prism_Asked::Set, Prism_Asked::Search, Prism_Asked::Lock_Read, Prism_Asked::Opening};
  return {Prism_Asked::Set, Prism_Asked::Query};
}

// The index of the first target of the model's measurement-mode list.
int First_Target_Entry(const Ts_Model_Row& row, Target_Protocol p) {
  if (p == Target_Protocol::Srx_Targets) {
    for (int i = 0; i < 64; ++i)
      if (Srx_Target_Of(i)) return i;
    return -1;
  }
  return static_cast<int>(Ts_Mode_Entries(row.code, false).size());
}

// The turn and search panel's controls, to see what its prism box shows.
struct Prism_Panel_Form : Search_Form {
  Plain_Controls controls;
  Screen_Control& Control(QStringView name) override { return controls.Get(name); }
  void Close_Panel() override {}
  void Resend_Laser_Pointer() override {}
  bool Jog_Running() const override { return false; }
};

struct Prism_Query_Failures : Link_Fixture {
  QTemporaryDir folder;
  QString saved_app_folder;
  Modal_Driver previous_driver;
  QStringList book;
  Panel_Search panel;
  Prism_Panel_Form panel_form;
  QString opened_box;  // the real panel's prism box as it opened

  void SetUp() override {
    Link_Fixture::SetUp();
    saved_app_folder = AppFolder;
    AppFolder = folder.path() + "/";
    Write_App_File("LicaTarget.txt", QStringLiteral("1,標準\r\n3,３６０°\r\n"));
    Write_App_File("TPS1200Pr.txt", QStringLiteral("0,ROUND,0\r\n"));
    Services().Write_Kirokubo_Note.Install([this](Integer kind, const QString& t) { book << QString::number(kind) + " " + t; });
    previous_driver = Set_Modal_Driver({});
    Reset_Prism_State();
    panel.form = &panel_form;
  }
  void TearDown() override {
    clock.on_idle = nullptr;
    Set_Modal_Driver(previous_driver);
    Services().Write_Kirokubo_Note.Uninstall();
    AppFolder = saved_app_folder;
    Reset_Prism_State();
    Link_Fixture::TearDown();
  }
  static void Reset_Prism_State() {
    LeicaTargetCode = -1;
    LeicaMotorOption = 0;
    LeicaIsTps1100 = 0;
    TsSetTargetOrHideErrors = 0;
    NonPrismHeightKept = 0;
    KeptPrismHeight = 0;
    PrismConstantMm = 0;
    TurnWaitSeconds = 20;
    SearchStopRequest = 0;
    SearchAutoClose = 0;
    TurnSpeed = 0;
  }
  void Write_App_File(const QString& name, const QString& text) {
    QFile f(folder.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(To_Cp932(text));
  }

  // Sends the request; `going` runs as the first byte of it is about to go
  // out (the clock's idle pass is set there, after the list or panel is up).
  void Ask(const Ts_Model_Row& row, Target_Protocol p, Prism_Asked a, const std::function<void()>& going) {
    switch (p) {
      case Target_Protocol::Leica_List:
      case Target_Protocol::Tps1200_List:
      case Target_Protocol::Srx_Targets:
        going();
        if (a == Prism_Asked::Set) Select_Ts_Mode(host, First_Target_Entry(row, p));
        else if (p == Target_Protocol::Leica_List) Show_Leica_Target_Type(host);
        else if (p == Target_Protocol::Tps1200_List) Send_GeoCom_Command(host, 47, QString());
        else Send_Srx_Command(host, 51);
        break;
      case Target_Protocol::Topcon_Constant:
        if (a == Prism_Asked::Search || a == Prism_Asked::Lock_Read) {
          panel.range_h = QStringLiteral("-30");
          panel.range_v = QStringLiteral("20");
          going();
          if (a == Prism_Asked::Search) panel.Search(host);
          else panel.Init_Panel_Instrument(host, 1);
          break;
        }
        if (a == Prism_Asked::Opening) going();
        Set_Modal_Driver([&](Form_Dialog& f) {
          opened_box = Get<QLineEdit>(f, "txtsuihei")->text();
          if (a == Prism_Asked::Set) {
            Type(f, "txtsuihei", QStringLiteral("-30"));
            Type(f, "verti", QStringLiteral("20"));
            going();
          }
          Click(f, "cmdOK");
        });
        Show_frmSerch(host);
        Set_Modal_Driver({});
        break;
    }
  }
  // What the instrument holds as the program knows it: nothing the
  // instrument did not confirm.
  QString Known_Target(Target_Protocol p) {
    if (p == Target_Protocol::Leica_List) return QString::number(LeicaTargetCode);
    if (p == Target_Protocol::Topcon_Constant)
      return QString::number(PrismConstantMm) + u'|' + panel_form.Control(u"txtsuihei").Text();
    return ObsPpm;
  }
};

TEST_F(Prism_Query_Failures, EveryPrismRequestEndsInWordsAndKeepsNoUnconfirmedTarget) {
  const Prism_Fault faults[] = {Prism_Fault::Silent, Prism_Fault::Garbage, Prism_Fault::Error, Prism_Fault::Cut, Prism_Fault::Gone, Prism_Fault::Late};
  int members = 0;
  for (const Ts_Model_Row& row : Ts_Model_Table()) {
    const std::optional<Target_Protocol> protocol = Protocol_Of(row);
    if (!protocol) continue;
    ++members;
    const Target_Protocol p = *protocol;
    for (const Prism_Asked a : Requests_Of_Protocol(p)) {
      for (const Prism_Fault f : faults) {
        // The lock read first reads the angles, which an unplugged cable
        // ends before the constant is asked (the angle read is tabled with
        // the readings).
        if (a == Prism_Asked::Lock_Read && f == Prism_Fault::Gone) continue;
        const char* asked[] = {", set, ", ", query, ", ", search start, ", ", read after the angles, ",
                               ", read at the opening, "};
        SCOPED_TRACE(std::string("model ") + std::to_string(row.code) + asked[static_cast<int>(a)] + Fault_Name(f));
        Pty_Peer device;
        ASSERT_TRUE(device.Is_Open());
        Peer_Catch_Up device_catch_up{device, Idle_Marker};
        SerialPort::Set_Device_Path(1, device.Slave_Path());
        TsModel = row.code;
        WorkMode = ModeRadial;
        TsSetTargetOrHideErrors = 1;
        Open_Link();
        Fill_Ts_Mode_List(host);
        device_catch_up(host.comm);
        device.Clear_Received();
        const Good_Exchange good = Good_Answers(p, a);
        for (const Answer_Rule& r : Answered_Before(p, a)) device.On(r.trigger, r.answer);
        if (f == Prism_Fault::Cut) {
          for (const Answer_Rule& r : Cut_Short(good.rules)) device.On(r.trigger, r.answer);
        } else if (f == Prism_Fault::Garbage || f == Prism_Fault::Error) {
          device.On(Fault_Trigger(p, a), {f == Prism_Fault::Garbage ? QByteArray("\x7f#GARBAGE?GARBAGE%\r\n") : Target_Error_Answer(p)});
        }
        msgs.boxes.clear();
        book.clear();
        const QString known = Known_Target(p);
        std::int64_t started = 0;
        Ask(row, p, a, [&] {
          started = clock.Tick_Ms();
          // The test clock runs on while the program waits, once the
          // instrument has had its turn.
          clock.on_idle = [&] {
            if (f == Prism_Fault::Gone) device.Unplug();
            else device_catch_up(host.comm);
          };
        });
        clock.on_idle = nullptr;
        const std::int64_t took = clock.Tick_Ms() - started;
        const QString shown = msgs.Texts().join(u'|');

        EXPECT_LE(took, 12000);
        QStringList expected{Failure_Words(p, a, f)};
        // The SRX announces the target it is about to set.
        if (p == Target_Protocol::Srx_Targets && a == Prism_Asked::Set)
          expected.prepend(QString::fromUtf8(Srx_Target_Of(First_Target_Entry(row, p))->message));
        EXPECT_EQ(msgs.Texts(), expected) << shown.toStdString();
        EXPECT_TRUE(book.isEmpty()) << book.join(u'|').toStdString();
        EXPECT_EQ(Known_Target(p), known);
        if (a == Prism_Asked::Opening) {
          // The box shows no constant, and closing the panel writes none.
          EXPECT_EQ(opened_box, QString());
          EXPECT_FALSE(device.Received().contains("PMS"));
        }
        if (p != Target_Protocol::Topcon_Constant && a == Prism_Asked::Set) {
          EXPECT_EQ(host.modes.index, 3);
        }

        if (f == Prism_Fault::Gone) {
          EXPECT_EQ(InstrumentOnline, 0);
        } else {
          // An answer after the end is not taken, neither now nor by the
          // next request, which the instrument now answers as it should.
          msgs.boxes.clear();
          if (f == Prism_Fault::Late) {
            for (const Answer_Rule& r : good.rules) device.Send(r.answer);
            // Inside the open panel receive events are off: the answer waits
            // in the port for the next request, which must not take it.
            if (a == Prism_Asked::Lock_Read) EXPECT_TRUE(device.Wait_Idle());
            else EXPECT_TRUE(Pump_Until([&] { return device.Wait_Idle(0) && !host.comm.Wait_For_Input(0); }));
            EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
            EXPECT_EQ(Known_Target(p), known);
          }
          device.Clear_Rules();
          for (const Answer_Rule& r : Answered_Before(p, a)) device.On(r.trigger, r.answer);
          for (const Answer_Rule& r : good.rules) device.On(r.trigger, r.answer);
          EXPECT_EQ(host.comm.RThreshold(), a == Prism_Asked::Lock_Read ? 0 : 1);
          Ask(row, p, a, [&] { clock.on_idle = [&] { device_catch_up(host.comm); }; });
          clock.on_idle = nullptr;
          QStringList again;
          if (p == Target_Protocol::Srx_Targets && a == Prism_Asked::Set) again << expected.front();
          if (!good.told.isEmpty()) again << good.told;
          EXPECT_EQ(msgs.Texts(), again);
          if (p == Target_Protocol::Topcon_Constant) {
            EXPECT_EQ(PrismConstantMm, -30);
            if (a == Prism_Asked::Lock_Read) {
              EXPECT_EQ(panel_form.Control(u"txtsuihei").Text(), QStringLiteral("-30.0"));
            }
            if (a == Prism_Asked::Opening) {
              EXPECT_EQ(Parse_Double(opened_box), -30) << opened_box.toStdString();
            }
          }
        }
        if (host.comm.PortOpen()) host.comm.Set_PortOpen(false);
        Reset_Link_State();
        Reset_Prism_State();
        panel_form.Control(u"txtsuihei").Set_Text(QString());
        SerialPort::Set_Device_Path(1, peer.Slave_Path());
      }
    }
  }
  // Models 3 and 6 (the Leica target list), 16 and 17 (Topcon), 25 (SRX), 27 (GeoCOM).
  EXPECT_EQ(members, 6);
}

// A prism box left empty (the constant could not be read, or was cleared)
// asks for no constant: neither closing the panel nor starting a search
// writes one, and the instrument keeps the constant it has; the search goes
// on without it.
TEST_F(Prism_Query_Failures, AnEmptyPrismBoxWritesNoConstant) {
  const Good_Exchange search = Good_Answers(Target_Protocol::Topcon_Constant, Prism_Asked::Search);
  for (const bool closing : {true, false}) {
    SCOPED_TRACE(closing ? "closing the panel" : "starting a search");
    Pty_Peer device;
    ASSERT_TRUE(device.Is_Open());
    Peer_Catch_Up device_catch_up{device, Idle_Marker};
    SerialPort::Set_Device_Path(1, device.Slave_Path());
    TsModel = 16;
    WorkMode = ModeRadial;
    Open_Link();
    device.On("PMR", {Ack_Frame(), "PMR-300\x03\r\n"});
    for (const Answer_Rule& r : search.rules) device.On(r.trigger, r.answer);
    clock.on_idle = [&] { device_catch_up(host.comm); };
    PrismConstantMm = -30;
    msgs.boxes.clear();
    if (closing) {
      Set_Modal_Driver([&](Form_Dialog& f) {
        Type(f, "txtsuihei", QString());
        Click(f, "cmdOK");
      });
      Show_frmSerch(host);
      Set_Modal_Driver({});
      EXPECT_TRUE(msgs.Texts().isEmpty()) << msgs.Texts().join(u'|').toStdString();
      EXPECT_EQ(host.comm.RThreshold(), 1);
    } else {
      panel.range_h = QString();
      panel.range_v = QStringLiteral("20");
      panel.Search(host);
      EXPECT_EQ(msgs.Texts(), QStringList{search.told});
    }
    clock.on_idle = nullptr;
    EXPECT_FALSE(device_catch_up.Without_Markers(device.Received()).contains("PMS"));
    EXPECT_EQ(PrismConstantMm, -30);
    host.comm.Set_PortOpen(false);
    Reset_Link_State();
    Reset_Prism_State();
    SerialPort::Set_Device_Path(1, peer.Slave_Path());
  }
}

}  // namespace
}  // namespace brolvex::test
