// An instrument that fails a request, as a surveyor meets it in the field:
// a new site with its station S1, backsight B1 and stake T1; the model
// chosen in TS条件 on the first port, the instrument a pseudo-terminal; the
// backsight taken (F6) and one good shot (F5) shown in 杭打ち（ＴＳ） or in
// 放射トラバース. Then the instrument is silent, answers garbage, and has its
// cable pulled while it is asked. Each time the request ends and says why in
// words, the last shot's guidance and reading are no longer shown as
// current, nothing is registered, and the next F5 measures again (after a
// pulled cable, once the cable is back).
//
// Models: the two-way and the motorised Sokkia sets (0, 25), a Nikon set
// (2) and a GSI set (3), each answering in its own protocol. Then the zero
// set of the backsight (ﾄﾗﾊﾞｰｽ、杭打ちBS観測にてｾﾞﾛｾｯﾄ) that the Sokkia sets
// do not acknowledge.
//
// Hand figures: S1 (1000, 1000), B1 100 m north at 0°, T1 30 m east of S1,
// the shot 30 m at 90°: on the stake, its guidance "0.000 m".
#include <QFile>
#include <QTimer>
#include <memory>

#include "core/PointList.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Angle_Set.h"
#include "instruments/Link_State.h"
#include "instruments/Nikon.h"
#include "instruments/Ts_Cycle.h"
#include "observation/frmMain.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

const QString Timeout_Prefix = QStringLiteral("タイムアウトエラーです。");

// A reading: slope distance in millimetres, zenith and horizontal angle as dddmmss.
struct Reading {
  int slope_mm;
  int zenith;
  int horizontal;
};
const Reading Backsight{100000, 900000, 0};
const Reading Shot{30000, 900000, 900000};

// How one model's instrument takes its commands and answers a reading.
struct Model_Case {
  const char* name;
  const char* list_text;   // as TS条件's list shows it
  void (*answer)(Pty_Peer&, const Reading&);
  QByteArray zero_set;     // the command of the circle's zero set
};

const QByteArray Ack("\x06");

void Sokkia_Answers(Pty_Peer& p, const Reading& r) {
  for (const char* command : {"*/PA", "*/PF", "*/PG", "*/PH", "Xa\r\n", "Xb\r\n", "Xc\r\n", "*R\r\n", "/Dc"})
    p.On(command, {Ack});
  // The motorised set's turn towards the stake: taken, and ended.
  p.On("*DHA", {Ack, QByteArray("OK\r\n")});
  // The target it was set to, read back: a prism of constant 0, 10 mm across.
  p.On("*PG\r\n", {QByteArray("*PG 0,0,10\r\n")});
  const QByteArray reply = QString::asprintf("%07d %07d %07d \r\n", r.slope_mm, r.zenith, r.horizontal).toLatin1();
  p.On("\x11\r\n", {reply});
  p.On(QByteArray("\x00\r\n", 3), {reply});
}

QByteArray Nikon_Frame(const QByteArray& body) {
  const QByteArray checked = QByteArray("TC\x02") + body + "\x03";
  return "\x01" + checked + Calc_Nikon_Bcc(checked) + "\x04\r\n";
}
void Nikon_Answers(Pty_Peer& p, const Reading& r) {
  const QByteArray ack("\x01" "TC\x06=\x04\r\n");
  for (const char* command : {"$DON", "!AVE", "$ADV", "!HAN", "!VAN"}) p.On(command, {ack});
  p.On("$MSR", {ack, Nikon_Frame("MEASURED")});
  p.On("?SDS", {Nikon_Frame(QByteArray(" SD ") + QByteArray::number(r.slope_mm * 10).rightJustified(9, '0'))});
  p.On("?VAN", {Nikon_Frame(" VA 0" + QByteArray::number(r.zenith).rightJustified(7, '0') + "0")});
  p.On("?HAN", {Nikon_Frame(" HA 0" + QByteArray::number(r.horizontal).rightJustified(7, '0') + "0")});
}

void Gsi_Answers(Pty_Peer& p, const Reading& r) {
  const QByteArray line = "21.104+" + QByteArray::number(r.horizontal * 10).rightJustified(8, '0') + " 22.104+" +
                          QByteArray::number(r.zenith * 10).rightJustified(8, '0') + " 31..00+" +
                          QByteArray::number(r.slope_mm).rightJustified(8, '0') + " \r\n";
  p.On("GET/M/WI21/WI22/WI31\r\n", {line});
  p.On("GET/M/WI21/WI22\r\n", {line.left(line.indexOf(" 31.")) + " \r\n"});   // the angles alone
  // Its settings taken; the clear ("c") after a request has no answer, so a
  // late one is no stray answer to the next request.
  // The target type asked for: a round prism.
  p.On("CONF/130", {QByteArray("?\r\n0130/0003\r\n")});
  for (const char* command : {"SET/", "PUT/", "CONF/"}) p.On(command, {QByteArray("?\r\n")});
}

const Model_Case Models[] = {
    {"Sokkia2Way", "ソキア（２ウェイ有り）", Sokkia_Answers, "/Dc"},
    {"SokkiaMotor", "ソキア・トプコン(モーター機)", Sokkia_Answers, "/Dc"},
    {"Nikon", "ニコン", Nikon_Answers, "!HAN"},
    {"Gsi", "ライカTPS 300-1000(GSI8)", Gsi_Answers, "PUT/21"},
};

enum class Fault { Silent, Garbage, Unplugged };
const char* Name(Fault f) {
  switch (f) {
    case Fault::Silent: return "silent";
    case Fault::Garbage: return "garbage";
    case Fault::Unplugged: return "unplugged";
  }
  return "";
}

// The guidance of the stake-out, and the reading fields of both modes.
const char* const Guidance[] = {"TxtGRL", "TxtGBF", "TxtGUD", "lblGH", "lblGmae", "lblGsita"};

class Instrument_Faults_Job : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    instrument = std::make_unique<Pty_Peer>();
    ASSERT_TRUE(instrument->Is_Open()) << instrument->Error().toStdString();
    SerialPort::Set_Device_Path(1, instrument->Slave_Path());
  }
  void TearDown() override {
    SerialPort::Set_Device_Path(1, QString());
    Job::TearDown();
  }

  // The site with S1, B1 and T1, the observation screen, the model on the first port.
  void Open_Site_With(const Model_Case& model, bool zero_set = false) {
    New_Site(QStringLiteral("器械"));
    const QString sima = Scratch(QStringLiteral("known.sim"));
    {
      QFile f(sima);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("G00,01,faults:,\r\nZ00,BrolvexPC,\r\nA00,\r\nA01,1,S1,1000.000,1000.000,10.000,\r\n"
              "A01,2,B1,1100.000,1000.000,10.000,\r\nA01,3,T1,1000.000,1030.000,10.000,\r\nA99,\r\n");
    }
    Load_Sima_From_Data_Panel(sima);
    ASSERT_EQ(PointCount, 3) << messages.Texts().join(u'|').toStdString();
    Observation_Screen_From_Menu();
    Choose_Instrument_On_First_Port(QString::fromUtf8(model.list_text));
    ASSERT_EQ(QString::fromUtf8(Ts_Model_Of(TsModel).list_text).trimmed(), QString::fromUtf8(model.list_text).trimmed());
    if (zero_set) {
      bool set = false;
      When_Shown(QStringLiteral("frmJkansoku"), [&](Form_Dialog&) {
        Tick(QStringLiteral("Check8"), true);
        Click(QStringLiteral("OKButton"));
        set = true;
      });
      Menu(QStringLiteral("mnuJyoukenKansoku"));
      ASSERT_TRUE(set);
      ASSERT_EQ(BsZeroSet, 1);
    }
  }

  // The mode entered and its set-up typed: S1 with B1 behind (and T1 to stake).
  void Enter_Mode(bool stake) {
    Menu(stake ? QStringLiteral("mnuCalcKuiuti") : QStringLiteral("mnuCalcHousya"));
    ASSERT_EQ(WorkMode, stake ? ModeStake : ModeRadial);
    Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("S1"));
    Type_Enter(QStringLiteral("txtBs"), QStringLiteral("B1"));
    Type_Enter(QStringLiteral("txtIH"), QStringLiteral("1.5"));
    Type_Enter(QStringLiteral("txtFH"), QStringLiteral("1.5"));
    if (stake) Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("T1"));
    else Type_Enter(QStringLiteral("txtTen"), QStringLiteral("L1"));
  }

  // A request is out: asked (a failed one leaves state 2 for the backsight
  // to read), a measuring phase on, or the reply timer running.
  bool Waiting() const {
    const frmMain* s = Observation_Screen();
    const QTimer* timer = s ? s->findChild<QTimer*>(QStringLiteral("Timer1")) : nullptr;
    return TsRequestState == 1 || TsMeasurePhase != 0 || (timer && timer->isActive());
  }
  QString Told() const { return messages.Texts().join(u'|'); }
  // The last bytes the program sent, for the record of a failure.
  QString Sent() const { return QString::fromLatin1(instrument->Received().right(96).toHex(' ')); }

  // F6 with the instrument answering the backsight.
  void Take_Backsight(const Model_Case& model) {
    instrument->Clear_Rules();
    model.answer(*instrument, Backsight);
    Press(Qt::Key_F6);
    ASSERT_TRUE(Wait_Until([&] { return BacksightDone == 1 && !Waiting(); }, 30000))
        << Told().toStdString() << " sent " << Sent().toStdString();
    // A healthy instrument's backsight tells no failure (its target set-up
    // confirmed is no failure).
    for (const QString& told : messages.Texts())
      EXPECT_FALSE(told.contains(QStringLiteral("失敗")) || told.contains(QStringLiteral("エラー"))) << told.toStdString();
  }

  // F5 with the instrument answering the shot: the guidance (stake-out) or
  // the distance (radial) shows it.
  void Good_Shot(const Model_Case& model, bool stake) {
    instrument->Clear_Rules();
    model.answer(*instrument, Shot);
    const QString field = stake ? QStringLiteral("TxtGBF") : QStringLiteral("txtKyori");
    const QString shown = stake ? QStringLiteral("0.000 m") : QStringLiteral("30.000");
    const std::size_t told = messages.boxes.size();
    Press(Qt::Key_F5);
    ASSERT_TRUE(Wait_Until([&] { return Text(field) == shown && !Waiting(); }, 30000))
        << Told().toStdString() << " sent " << Sent().toStdString();
    EXPECT_EQ(messages.boxes.size(), told) << Told().toStdString();
    if (stake) {
      EXPECT_EQ(Text(QStringLiteral("TxtGBF")), QStringLiteral("0.000 m"));
      EXPECT_EQ(Text(QStringLiteral("TxtGRL")), QStringLiteral("0.000 m"));
    } else {
      EXPECT_EQ(Text(QStringLiteral("txtKyori")), QStringLiteral("30.000"));
    }
  }

  // F5 against the fault: the request ends, says why, leaves nothing of the
  // last shot shown as current and registers nothing.
  void Faulty_Shot(Fault fault, bool stake) {
    SCOPED_TRACE(Name(fault));
    instrument->Clear_Rules();
    if (fault == Fault::Garbage) instrument->On("\n", {QByteArray("\x7f#GARBAGE?GARBAGE%\r\n")});
    const Long points = PointCount;
    const QString reading = Text(QStringLiteral("txtKyori"));
    messages.boxes.clear();
    const qsizetype from = instrument->Received().size();
    // Pulled while the request is out, once the program has sent it: also
    // within a wait of the program's own for an acknowledgement, in which
    // only its events run.
    QTimer pull;
    pull.setInterval(0);
    QObject::connect(&pull, &QTimer::timeout, [&] {
      if (instrument->Received().size() <= from) return;
      pull.stop();
      instrument->Unplug();
    });
    if (fault == Fault::Unplugged) pull.start();
    Press(Qt::Key_F5);
    if (fault == Fault::Unplugged) {
      ASSERT_TRUE(Wait_Until([&] { return !pull.isActive(); }, 30000));
    }
    ASSERT_TRUE(Wait_Until([&] { return !messages.boxes.empty() && !Waiting(); }, 30000))
        << "the request did not end in words; sent " << Sent().toStdString();
    Walk_Shot(QStringLiteral("ended: ") + QString::fromLatin1(Name(fault)));
    const QStringList told = messages.Texts();
    SCOPED_TRACE("sent " + Sent().toStdString());
    switch (fault) {
      case Fault::Silent:
        EXPECT_EQ(told.size(), 1) << Told().toStdString();
        EXPECT_TRUE(told.value(0).startsWith(Timeout_Prefix)) << Told().toStdString();
        break;
      case Fault::Garbage:
        EXPECT_EQ(told.size(), 1) << Told().toStdString();
        EXPECT_TRUE(told.value(0) == TsDataErrorText || told.value(0).startsWith(Timeout_Prefix)) << Told().toStdString();
        break;
      case Fault::Unplugged:
        EXPECT_EQ(told.join(u'|').toStdString(), TsPortLostText.toStdString());
        break;
    }
    for (const char* name : Guidance) EXPECT_EQ(Text(QString::fromLatin1(name)), QString()) << name;
    if (!stake) {
      EXPECT_NE(Text(QStringLiteral("txtKyori")), reading) << "the last shot's distance is shown as this one's";
    }
    EXPECT_EQ(PointCount, points);
  }

  // The site, the mode and its backsight, a good shot, then the fault.
  void Fault_After_A_Good_Shot(const Model_Case& model, bool stake, Fault fault) {
    Open_Site_With(model);
    if (HasFatalFailure()) return;
    Enter_Mode(stake);
    if (HasFatalFailure()) return;
    Take_Backsight(model);
    if (HasFatalFailure()) return;
    Good_Shot(model, stake);
    if (HasFatalFailure()) return;
    Faulty_Shot(fault, stake);
  }

  // A faulty request in the middle of a set-up: a good shot before, the
  // fault, and a good shot after (a pulled cable put back in first: the
  // next F5 opens the port again).
  void Run_Fault(const Model_Case& model, bool stake, Fault fault) {
    Fault_After_A_Good_Shot(model, stake, fault);
    if (HasFatalFailure()) return;
    if (fault == Fault::Unplugged) {
      instrument = std::make_unique<Pty_Peer>();
      ASSERT_TRUE(instrument->Is_Open());
      SerialPort::Set_Device_Path(1, instrument->Slave_Path());
    }
    messages.boxes.clear();
    Good_Shot(model, stake);
  }

  std::unique_ptr<Pty_Peer> instrument;
};

struct Fault_Case {
  const char* name;
  const Model_Case* model;
  bool stake;
  Fault fault = Fault::Silent;
};
void PrintTo(const Fault_Case& c, std::ostream* os) { *os << c.name; }

class Instrument_Fault_Rows : public Instrument_Faults_Job, public ::testing::WithParamInterface<Fault_Case> {};

TEST_P(Instrument_Fault_Rows, AFailedShotEndsInWordsAndTheNextKeyMeasures) {
  Run_Fault(*GetParam().model, GetParam().stake, GetParam().fault);
}

std::vector<Fault_Case> Fault_Cases() {
  std::vector<Fault_Case> cases;
  static std::vector<std::string> names;
  names.reserve(std::size(Models) * 2 * 3);
  for (const Model_Case& m : Models)
    for (const bool stake : {true, false})
      for (const Fault f : {Fault::Silent, Fault::Garbage, Fault::Unplugged}) {
        const char* fault = f == Fault::Silent ? "Silent" : f == Fault::Garbage ? "Garbage" : "Unplugged";
        names.push_back(std::string(m.name) + (stake ? "StakeOut" : "Radial") + fault);
        cases.push_back({names.back().c_str(), &m, stake, f});
      }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Models, Instrument_Fault_Rows, ::testing::ValuesIn(Fault_Cases()),
                         [](const ::testing::TestParamInfo<Fault_Case>& info) { return std::string(info.param.name); });

// The angles of the last shot after a shot that failed: the distance beside
// them is cleared, the angles must not stay as if measured now (stake-out:
// its 水平 field, txtTen; radial: 水平 and 鉛直).
class Stale_Angle_Rows : public Instrument_Faults_Job, public ::testing::WithParamInterface<Fault_Case> {};

TEST_P(Stale_Angle_Rows, TheLastShotsAnglesGoWithItsDistance) {
  const bool stake = GetParam().stake;
  Fault_After_A_Good_Shot(*GetParam().model, stake, Fault::Silent);
  if (HasFatalFailure()) return;
  const QStringList angles = stake ? QStringList{"txtTen"} : QStringList{"txtSuihei", "txtVerti"};
  for (const QString& name : angles) EXPECT_EQ(Text(name).toStdString(), "") << name.toStdString();
  // The radial traverse's txtTen is the next point's name, no reading: kept.
  if (!stake) {
    EXPECT_FALSE(Text(QStringLiteral("txtTen")).isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Sokkia, Stale_Angle_Rows,
                         ::testing::Values(Fault_Case{"Sokkia2WayStakeOut", &Models[0], true},
                                           Fault_Case{"Sokkia2WayRadial", &Models[0], false}),
                         [](const ::testing::TestParamInfo<Fault_Case>& info) { return std::string(info.param.name); });

// The backsight's zero set, not acknowledged by the instrument (it answers
// the reading and nothing else): told in words, and the backsight is not
// taken as done on a circle that was never set.
class Zero_Set_Rows : public Instrument_Faults_Job, public ::testing::WithParamInterface<Fault_Case> {};

TEST_P(Zero_Set_Rows, AnUnacknowledgedZeroSetIsToldAndTheBacksightNotTaken) {
  const Model_Case& model = *GetParam().model;
  Open_Site_With(model, true);
  if (HasFatalFailure()) return;
  Enter_Mode(GetParam().stake);
  if (HasFatalFailure()) return;
  instrument->Clear_Rules();
  // Every command but the zero set is taken.
  for (const char* command : {"*/PA", "*/PF", "*/PG", "*/PH", "Xa\r\n", "Xb\r\n", "Xc\r\n", "*R\r\n"})
    instrument->On(command, {Ack});
  const QByteArray reply = QString::asprintf("%07d %07d %07d \r\n", Backsight.slope_mm, Backsight.zenith,
                                             Backsight.horizontal).toLatin1();
  instrument->On("\x11\r\n", {reply});
  instrument->On(QByteArray("\x00\r\n", 3), {reply});
  messages.boxes.clear();
  Press(Qt::Key_F6);
  ASSERT_TRUE(Wait_Until([&] { return !messages.boxes.empty(); }, 30000)) << "nothing was said; sent " << Sent().toStdString();
  Settle();
  Walk_Shot(QStringLiteral("ended: zero set"));
  EXPECT_TRUE(instrument->Received().contains(model.zero_set)) << "no zero set was sent: " << Sent().toStdString();
  EXPECT_EQ(Told(), AngleSetUnacknowledgedText);
  EXPECT_NE(BacksightDone, 1);
  EXPECT_FALSE(Waiting()) << "the backsight still waits: phase " << int(TsMeasurePhase) << ", state "
                          << int(TsRequestState);
  // The next F6, the set acknowledged this time, takes the backsight.
  instrument->On(model.zero_set, {Ack});
  messages.boxes.clear();
  Press(Qt::Key_F6);
  EXPECT_TRUE(Wait_Until([&] { return BacksightDone == 1 && !Waiting(); }, 30000))
      << Told().toStdString() << " sent " << Sent().toStdString() << " phase " << int(TsMeasurePhase);
}

INSTANTIATE_TEST_SUITE_P(Sokkia, Zero_Set_Rows,
                         ::testing::Values(Fault_Case{"Sokkia2WayStakeOut", &Models[0], true},
                                           Fault_Case{"Sokkia2WayRadial", &Models[0], false},
                                           Fault_Case{"SokkiaMotorStakeOut", &Models[1], true},
                                           Fault_Case{"SokkiaMotorRadial", &Models[1], false}),
                         [](const ::testing::TestParamInfo<Fault_Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brolvex::job
