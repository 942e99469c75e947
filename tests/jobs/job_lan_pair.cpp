// Two copies of the program linked over the wireless LAN, as two surveyors
// work them: one computer at the instrument, one carried to the prism, in
// both pairings the link allows (the copy that measures at the instrument
// with a display-only copy at the prism, and the copy that measures at the
// prism with a display-only copy at the instrument). The copy at the
// instrument is this process, with a motorised Sokkia-type instrument on a
// pseudo-terminal; the copy at the prism is the same program started a
// second time, with a program folder, a HOME and settings of its own as on
// another machine, worked through its screens by the lines this process
// writes to it.
//
// Each copy makes the same site from the same SIMA file and sets up its
// link in 無線LAN設定; then the station set-up, the backsight (F6) with the
// next name typed at once, a shot shown (F5) and registered (F7) (at the
// prism while a box of the backsight waits at the instrument), a shot the
// instrument does not answer, a shot the register key measures afresh, the
// memo key (F8), a change to 杭打ち and back, a save (F12) and the close of
// the observation screen. Every reading is shown on both copies, every
// registration gives the same point and the same next name on both, a
// time-out registers nothing, and both sites' files are the same at the end.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

#include "core/PointList.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "measurement/Measure_State.h"
#include "measurement/Lan_Link.h"
#include "observation/frmMain.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "instruments/Gpt800.h"
#include "instruments/Topcon.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

const QByteArray Ack("\x06");
const QByteArray Nul(QByteArray("\x00\r\n", 3));
const QByteArray Dc1("\x11\r\n");
// Replies of the instrument: slope distance (mm), zenith and horizontal
// angle (dddmmss). The backsight: 100 m north at 0°.
const QByteArray Backsight_Reply("0100000 0900000 0000000 \r\n");
// A shot 30 m away at 90° (east of the station), and one 20 m at 180°.
const QByteArray Shot_Reply("0030000 0900000 0900000 \r\n");
const QByteArray Second_Shot_Reply("0020000 0900000 1800000 \r\n");
const QString Timeout_Text = QStringLiteral("タイムアウトエラーです。 4");
const QString One_Man_Model = QStringLiteral("トプコン 800,8000(ワンマン測量)");
const QString Nothing_Measured_Text = QStringLiteral("測定データがありません。先に測定(F5)してください。");
// The site files both copies must hold alike (LastName.qvn begins with the
// name the screen proposes next).
const char* const Site_Files[] = {"Kanri.qvn", "Plot.qvn", "Fcad.qvn", "FreeLine.qvn", "LastName.qvn"};
// Marks the partner's own lines among the test framework's output.
const QByteArray Mark("@@ ");

// Words of a failure a copy tells: of the link, of a command or a reading
// of the instrument, of its target set or read back.
bool Tells_A_Failure(const QString& told) {
  for (const char16_t* word : {u"LAN", u"接続", u"ERROR", u"エラー", u"失敗"})
    if (told.contains(QStringView(word))) return true;
  return false;
}

class Lan_Job : public Job {
 protected:
  // ---- The steps, run by each copy in its own process -----------------------
  // One step of a copy, as the words of a line; what it reports.
  QString Perform(const QStringList& w) {
    const QString step = w.value(0);
    const QString rest = w.mid(2).join(QLatin1Char(' '));
    if (const std::optional<QString> value = Perform_Side_Step(w)) return *value;
    if (step == u"setup") {
      Set_Up_Copy(w.value(1) == u"measure", w.value(2) == u"prism", quint16(w.value(3).toUInt()), w.value(4));
    } else if (step == u"observe") {
      Observation_Screen_From_Menu();
    } else if (step == u"port") {
      Lan_Link* link = Winsock1_Of(Observation_Screen());
      return link ? QString::number(link->Local_Port()) : QString();
    } else if (step == u"enter") {
      Type_Enter(w.value(1), rest);
    } else if (step == u"press") {
      Press(Qt::Key_F1 + w.value(1).toInt() - 1);
    } else if (step == u"click") {
      Click(w.value(1));
    } else if (step == u"menu") {
      Menu(w.value(1));
    } else if (step == u"choose_item") {
      auto* list = Find<QComboBox>(w.value(1));
      if (list) Choose(w.value(1), list->itemText(w.value(2).toInt()));
    } else if (step == u"text") {
      return Text(w.value(1));
    } else if (step == u"messages") {
      // On one line: a message's own line breaks become blanks.
      return messages.Texts().join(QLatin1Char('|')).replace(QLatin1String("\r\n"), QLatin1String(" "));
    } else if (step == u"points") {
      QStringList points;
      for (Long i = 1; i <= PointCount; ++i)
        points << QStringLiteral("%1 %2 %3").arg(PointName[i].trimmed()).arg(PointX[i], 0, 'f', 3).arg(PointY[i], 0, 'f', 3);
      return points.join(QLatin1Char(';'));
    } else if (step == u"caption") {
      return Observation_Screen() ? Observation_Screen()->windowTitle() : QString();
    } else if (step == u"leave") {
      messages.default_answer = AnsYes;
      Menu(QStringLiteral("mnuFileEnd"));
      Wait_Until([] { return Window(QStringLiteral("frmMenu")) != nullptr; });
      messages.default_answer = AnsNo;
    } else if (step == u"folder") {
      return Site_Folder();
    } else if (step == u"backsight") {
      return QString::number(BacksightDone);
    } else if (step == u"waiting") {
      // Whether the copy still waits for a reply (its reply timer runs).
      const QTimer* timer = Observation_Screen() ? Observation_Screen()->findChild<QTimer*>(QStringLiteral("Timer1")) : nullptr;
      return timer && timer->isActive() ? QStringLiteral("yes") : QStringLiteral("no");
    }
    return {};
  }

  // A new site 無線 with the two known points, the instrument (at the
  // instrument copy; at the prism copy too when `model` names one: "motor"
  // the motorised model, "oneman" the one-man model, which the copy at the
  // instrument then has as well), then the link's settings in 無線LAN設定.
  void Set_Up_Copy(bool measure, bool prism, quint16 port, const QString& model = {}) {
    New_Site(QStringLiteral("無線"));
    const QString sima = Scratch(QStringLiteral("lan_known.sim"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/lan_known.sim"), sima));
    Load_Sima_From_Data_Panel(sima);
    ASSERT_EQ(PointCount, 2);
    if (!prism || !model.isEmpty()) {
      Observation_Screen_From_Menu();
      Choose_Instrument_On_First_Port(model == u"oneman" ? One_Man_Model : QStringLiteral("ソキア・トプコン(モーター機)"));
      Perform({QStringLiteral("leave")});
    }
    // The partner is on this machine; the display-only copy listens on a
    // port the system gives it, which the measuring copy is told.
    Set_Lan_Port(port);
    When_Shown(QStringLiteral("frmLan"), [this, measure, prism](Form_Dialog&) {
      Tick(QStringLiteral("Check1"), true);
      Type(QStringLiteral("Text1"), QStringLiteral("127.0.0.1"));
      Choose(QStringLiteral("Combo1"), QStringLiteral("3.0"));
      Click(measure ? QStringLiteral("Option3") : QStringLiteral("Option4"));
      Click(prism ? QStringLiteral("Option2") : QStringLiteral("Option1"));
      Click(QStringLiteral("cmdOK"));
    });
    Click(QStringLiteral("CmdLAN"));
    Settle();
  }

  // ---- The partner copy ----------------------------------------------------
  // Runs in the second process: reads steps from standard input, one a
  // line after its number, and writes what each gives, then "done" (or
  // "failed"), each with the step's number.
  void Serve() {
    std::fputs((Mark + "ready\n").constData(), stdout);
    std::fflush(stdout);
    QByteArray input;
    bool quit = false, busy = false;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    const auto run_lines = [&] {
      if (busy) return;
      busy = true;
      for (qsizetype end = input.indexOf('\n'); end >= 0 && !quit; end = input.indexOf('\n')) {
        const QString line = QString::fromUtf8(input.left(end));
        input.remove(0, end + 1);
        if (line == u"quit") {
          quit = true;
          break;
        }
        const QByteArray id = line.section(QLatin1Char(' '), 0, 0).toUtf8();
        const QString value = Perform(line.section(QLatin1Char(' '), 1).split(QLatin1Char(' ')));
        const QByteArray out = Mark + "value " + id + " " + value.toUtf8() + "\n" + Mark +
                               (HasFailure() ? "failed " : "done ") + id + "\n";
        std::fputs(out.constData(), stdout);
        std::fflush(stdout);
      }
      busy = false;
    };
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        quit = true;
        return;
      }
      input.append(buffer, n);
      run_lines();
    });
    Wait_Until([&] { return quit; }, 30 * 60 * 1000);
  }

  // ---- This process: the instrument copy and the partner ---------------------
  void SetUp() override {
    Job::SetUp();
    if (::testing::Test::HasFatalFailure() || Is_Partner()) return;
    ASSERT_TRUE(instrument.Is_Open()) << instrument.Error().toStdString();
    SerialPort::Set_Device_Path(1, instrument.Slave_Path());
    Instrument_Rules();
  }
  // The commands of the motorised model the instrument acknowledges: its
  // search, light, target and distance settings, its stop and the angle set.
  static constexpr const char* Acknowledged[] = {"*/PA", "*/PF", "*/PG", "*/PH", "*GL",      "Xa\r\n",
                                                 "Xb\r\n", "Xc\r\n", "*R\r\n", "/Dc"};
  // The target it holds, read back: a prism of constant 0, 10 mm across.
  static constexpr const char* Target_Read_Back = "*PG\r\n";
  static constexpr const char* Target_Reply = "*PG 0,0,10\r\n";
  // The instrument takes every set-up command of the motorised model, reads
  // back its target and answers the start of measuring with the backsight;
  // a request it left unanswered is forgotten. Without `backsight` the
  // start of measuring goes unanswered (a test sends the reply when it
  // wants it).
  void Instrument_Rules(bool backsight = true) {
    instrument.Clear_Rules();
    for (const char* command : Acknowledged) instrument.On(command, {Ack});
    instrument.On(Target_Read_Back, {QByteArray(Target_Reply)});
    if (backsight) instrument.On(Nul, {Backsight_Reply});
  }
  void TearDown() override {
    if (partner.state() != QProcess::NotRunning) {
      partner.write("quit\n");
      const bool quit = partner.waitForFinished(30000);
      // A copy that cannot take the quit is stuck in a wait of its own.
      EXPECT_TRUE(quit) << "the prism copy did not quit\n" << log.join(QLatin1Char('\n')).toStdString();
      if (!quit) {
        partner.kill();
        partner.waitForFinished(30000);
      }
    }
    SerialPort::Set_Device_Path(1, QString());
    Job::TearDown();
  }
  static bool Is_Partner() { return qEnvironmentVariableIsSet("BROLVEX_LAN_PARTNER"); }

  void Start_Partner() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BROLVEX_LAN_PARTNER"), QStringLiteral("1"));
    // The copy's own folders are made in a folder of this test, which goes
    // with the test however the copy ended.
    if (partner_temp.isValid()) env.insert(QStringLiteral("TMPDIR"), partner_temp.path());
    partner.setProcessEnvironment(env);
    partner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    partner.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=Lan_Job.DISABLED_PartnerCopy"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(partner.waitForStarted());
    ASSERT_TRUE(Wait_Until([&] {
      Read_Partner();
      return partner_ready;
    }, 60000));
  }
  // Takes in the partner's own lines that came since the last look.
  void Read_Partner() {
    partner_output += partner.readAllStandardOutput();
    for (qsizetype end = partner_output.indexOf('\n'); end >= 0; end = partner_output.indexOf('\n')) {
      const QByteArray line = partner_output.left(end);
      partner_output.remove(0, end + 1);
      if (!line.startsWith(Mark)) {
        log << QString::fromUtf8(line);
        continue;
      }
      const QString l = QString::fromUtf8(line.mid(Mark.size()));
      const QString kind = l.section(QLatin1Char(' '), 0, 0);
      const int id = l.section(QLatin1Char(' '), 1, 1).toInt();
      if (kind == u"ready") partner_ready = true;
      else if (kind == u"value") partner_values[id] = l.section(QLatin1Char(' '), 2);
      else if (kind == u"done" || kind == u"failed") partner_ended[id] = kind == u"failed";
    }
  }
  // A step of the prism copy; this copy's screens run while it works. Steps
  // are numbered: one asked while this copy waits for another (under a box
  // that a wait lets come up) takes its own answer, not the other's.
  QString At_Prism(const QString& line) {
    const int id = ++partner_steps;
    partner.write((QString::number(id) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8());
    const bool ended = Wait_Until([&] {
      Read_Partner();
      return partner_ended.count(id) > 0 || partner.state() == QProcess::NotRunning;
    }, 300000);
    const bool failed = partner_ended.count(id) > 0 && partner_ended[id];
    if (failed)
      ADD_FAILURE() << "the prism copy failed at: " << line.toStdString() << "\n"
                    << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ended && partner_ended.count(id) > 0)
        << line.toStdString() << "\n"
        << (partner.state() == QProcess::NotRunning
                ? (partner.exitStatus() == QProcess::CrashExit ? "the prism copy crashed\n"
                                                               : "the prism copy ended with " + std::to_string(partner.exitCode()) + "\n")
                : std::string())
        << log.join(QLatin1Char('\n')).toStdString();
    const QString value = partner_values[id];
    partner_values.erase(id);
    partner_ended.erase(id);
    return value;
  }
  // A step of the instrument copy (this process).
  QString At_Instrument(const QString& line) { return Perform(line.split(QLatin1Char(' '))); }

  // What a copy shows once the partner's message has acted there: the step
  // is asked again until it gives what `done` wants (a copy's step runs
  // within whatever that copy is doing, so it must not wait itself).
  QString Until(bool at_prism, const QString& line, const std::function<bool(const QString&)>& done) {
    QString value;
    for (int i = 0; i < 300; ++i) {
      value = at_prism ? At_Prism(line) : At_Instrument(line);
      if (done(value)) break;
      Wait_Until([] { return false; }, 100);
    }
    return value;
  }
  // Both copies show the same text in the field.
  void Expect_Both(const QString& field, const QString& text) {
    for (const bool at_prism : {false, true})
      EXPECT_EQ(Until(at_prism, QStringLiteral("text ") + field, [&](const QString& v) { return v == text; }).toStdString(),
                text.toStdString())
          << (at_prism ? "at the prism: " : "at the instrument: ") << field.toStdString();
  }
  // The copy shows the mode in its caption.
  void Expect_Mode(bool at_prism, const QString& mode) {
    EXPECT_TRUE(Until(at_prism, QStringLiteral("caption"), [&](const QString& v) { return v.contains(mode); }).contains(mode))
        << (at_prism ? "at the prism: " : "at the instrument: ") << mode.toStdString();
  }
  // The function key pressed on the copy once its button is lit, as the
  // surveyor presses it. A reading relayed to the copy at the prism is shown
  // before that copy has done with it (the steps it is sent run within its
  // waits), and its keys stay dark until it has: a key pressed then does
  // nothing.
  void Press_Lit(bool at_prism, int key) {
    Expect_Lit(at_prism, key);
    const QString line = QStringLiteral("press ") + QString::number(key);
    at_prism ? At_Prism(line) : At_Instrument(line);
  }
  void Expect_Lit(bool at_prism, int key) {
    static const std::map<int, const char*> buttons = {
        {5, "cmdTouroku"}, {6, "cmdSetuzoku"}, {7, "cmdTourokuTS"}, {8, "CmdMemo"}};
    const QString button = QString::fromLatin1(buttons.at(key));
    EXPECT_EQ(Until(at_prism, QStringLiteral("lit ") + button, [](const QString& v) { return v == u"yes"; }).toStdString(), "yes")
        << "F" << key << (at_prism ? " is not lit at the prism" : " is not lit at the instrument");
  }
  // The copy has told its user the text.
  void Expect_Told(bool at_prism, const QString& text) {
    EXPECT_TRUE(Until(at_prism, QStringLiteral("messages"), [&](const QString& v) { return v.contains(text); }).contains(text))
        << (at_prism ? "at the prism: " : "at the instrument: ") << text.toStdString();
  }
  // Both copies hold the same points, as given.
  void Expect_Points(const QString& points) {
    for (const bool at_prism : {false, true})
      EXPECT_EQ(Until(at_prism, QStringLiteral("points"), [&](const QString& v) { return v == points; }).toStdString(),
                points.toStdString())
          << (at_prism ? "at the prism" : "at the instrument");
  }
  // The site files of the two copies are alike.
  void Expect_Same_Site_Files() {
    const QString here = At_Instrument(QStringLiteral("folder"));
    const QString there = At_Prism(QStringLiteral("folder"));
    ASSERT_FALSE(here.isEmpty());
    ASSERT_FALSE(there.isEmpty());
    ASSERT_NE(here, there);
    for (const char* name : Site_Files) {
      QFile a(here + QLatin1String(name)), b(there + QLatin1String(name));
      EXPECT_EQ(a.exists(), b.exists()) << name;
      if (!a.exists() || !b.exists()) continue;
      ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name;
      EXPECT_EQ(a.readAll().toStdString(), b.readAll().toStdString()) << name;
    }
  }

  // The two copies set up and linked, each on its observation screen. The
  // display-only copy listens first; the measuring copy is told its port.
  // `model`: the instrument model of both copies, as Set_Up_Copy takes it
  // (none: the motorised model at the instrument copy alone).
  void Link_Copies(bool prism_measures, const QString& model = {}) {
    const QString model_word = model.isEmpty() ? QString() : QLatin1Char(' ') + model;
    QString port;
    if (prism_measures) {
      At_Instrument(QStringLiteral("setup display instrument 0") + model_word);
      At_Instrument(QStringLiteral("observe"));
      port = At_Instrument(QStringLiteral("port"));
      Start_Partner();
      At_Prism(QStringLiteral("setup measure prism ") + port + model_word);
      At_Prism(QStringLiteral("observe"));
    } else {
      Start_Partner();
      At_Prism(QStringLiteral("setup display prism 0") + model_word);
      At_Prism(QStringLiteral("observe"));
      port = At_Prism(QStringLiteral("port"));
      At_Instrument(QStringLiteral("setup measure instrument ") + port + model_word);
      At_Instrument(QStringLiteral("observe"));
    }
    ASSERT_FALSE(port.isEmpty() || port == u"0");
  }

  // The whole job in one pairing; see the tests below.
  void Run_Pairing(bool prism_measures) {
    const auto measuring = [&](const QString& line) { return prism_measures ? At_Prism(line) : At_Instrument(line); };
    Link_Copies(prism_measures);
    if (HasFatalFailure()) return;
    // The instrument measures distances precisely (the fourth entry of its list).
    At_Instrument(QStringLiteral("choose_item CobTSSet 3"));

    // The set-up typed on the measuring copy.
    measuring(QStringLiteral("enter txtKikai S1"));
    measuring(QStringLiteral("enter txtBs B1"));
    measuring(QStringLiteral("enter txtIH 1.500"));
    measuring(QStringLiteral("enter txtFH 1.500"));
    Expect_Both(QStringLiteral("txtKikai"), QStringLiteral("S1"));
    Expect_Both(QStringLiteral("txtBs"), QStringLiteral("B1"));
    Expect_Both(QStringLiteral("txtFH"), QStringLiteral("1.500"));

    // F6: the backsight, and the next name typed right after it, before
    // the reading has come back. F5 shows the shot on both, F7 registers it
    // on both (the key at the instrument measures it again).
    const QString known = QStringLiteral("S1 1000.000 1000.000;B1 1100.000 1000.000");
    const QString first = known + QStringLiteral(";L1 1000.000 1030.000");
    const auto first_shot = [&] {
      Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L1"));
      instrument.On(Dc1, {Shot_Reply});
      Press_Lit(prism_measures, 5);
      Expect_Both(QStringLiteral("txtKyori"), QStringLiteral("30.000"));
      Press_Lit(prism_measures, 7);
      Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
      Expect_Points(first);
    };
    // At the prism the surveyor goes on while the instrument copy still
    // shows a box of the backsight that nobody there closes: the shot is
    // taken while it is up.
    bool shot = false;
    if (prism_measures) {
      messages.while_open = [&](const QString&) {
        messages.while_open = nullptr;
        first_shot();
        shot = true;
      };
    }
    Press_Lit(prism_measures, 6);
    EXPECT_TRUE(instrument.Wait_For_Received(Nul)) << instrument.Received().toHex(' ').toStdString();
    measuring(QStringLiteral("enter txtTen L1"));
    if (prism_measures) {
      EXPECT_TRUE(Wait_Until([&] { return shot; }, 120000)) << "no box at the instrument after the backsight";
      messages.while_open = nullptr;
    } else {
      // The backsight reading is shown on both copies.
      Expect_Both(QStringLiteral("txtVerti"), QStringLiteral("90.0000"));
      first_shot();
    }

    // F5 that the instrument does not answer: both say so, nothing is registered.
    Instrument_Rules();
    Press_Lit(prism_measures, 5);
    Expect_Told(false, Timeout_Text);
    Expect_Told(true, Timeout_Text);
    Expect_Points(first);

    // F7 with nothing shown measures afresh and registers that shot on both.
    Instrument_Rules();
    instrument.On(Dc1, {Second_Shot_Reply}, 1);
    Press_Lit(prism_measures, 7);
    Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L3"));
    const QString second = first + QStringLiteral(";L2 980.000 1000.000");
    Expect_Points(second);

    // F8 turns the hand-memo tool on and off again.
    Press_Lit(prism_measures, 8);
    Press_Lit(prism_measures, 8);

    // To 杭打ち and back: the other copy follows.
    measuring(QStringLiteral("menu mnuCalcKuiuti"));
    Expect_Mode(false, QStringLiteral("杭打ち（ＴＳ）"));
    Expect_Mode(true, QStringLiteral("杭打ち（ＴＳ）"));
    measuring(QStringLiteral("menu mnuCalcHousya"));
    Expect_Mode(false, QStringLiteral("放射トラバース"));
    Expect_Mode(true, QStringLiteral("放射トラバース"));

    // F12 saves both sites.
    measuring(QStringLiteral("click cmdSave"));
    Expect_Same_Site_Files();
    // The close: each copy leaves its observation screen, saving.
    measuring(QStringLiteral("leave"));
    (prism_measures ? At_Instrument(QStringLiteral("leave")) : At_Prism(QStringLiteral("leave")));
    Expect_Points(second);
    Expect_Same_Site_Files();
    // The time-out was told once on each copy, and no failure of the link on
    // either.
    for (const bool at_prism : {false, true}) {
      const QStringList told = (at_prism ? At_Prism(QStringLiteral("messages")) : At_Instrument(QStringLiteral("messages")))
                                   .split(QLatin1Char('|'));
      EXPECT_EQ(told.count(Timeout_Text), 1) << told.join(u'|').toStdString();
      for (const QString& m : told) EXPECT_FALSE(m != Timeout_Text && Tells_A_Failure(m)) << m.toStdString();
    }
  }

  // ---- Steps of the side-path jobs below -----------------------------------
  // Nothing when the step is none of them.
  std::optional<QString> Perform_Side_Step(const QStringList& w) {
    const QString step = w.value(0);
    if (step == u"answer") {
      // The copy's user answers the questions that come with Yes (or No).
      messages.default_answer = w.value(1) == u"yes" ? AnsYes : AnsNo;
    } else if (step == u"tap") {
      Tap_Plan(w.value(1).toDouble(), w.value(2).toDouble());
    } else if (step == u"observed") {
      // The lines of the site's observation logs that name the point.
      int lines = 0;
      const QDir site(Site_Folder());
      for (const QString& log : site.entryList({QStringLiteral("*.kvt")}, QDir::Files)) {
        QFile f(site.filePath(log));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n'))
          for (const QByteArray& field : line.split(','))
            if (field.trimmed() == w.value(1).toUtf8()) {
              ++lines;
              break;
            }
      }
      return QString::number(lines);
    } else if (step == u"lit") {
      // Whether the button is lit (shown and enabled): the copy takes its key.
      const QWidget* button = Find<QWidget>(w.value(1));
      return button && button->isVisible() && button->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no");
    } else if (step == u"file") {
      // The next file dialog chooses this file of the fixtures.
      files.answers.push_back(QStringLiteral(BROLVEX_FIXTURES "/") + w.value(1));
    } else if (step == u"replay_then") {
      // 開始(F6) clicked starts the replay of the GPS log; while it plays,
      // the user chooses the menu item.
      bool chosen = false;
      QTimer watch;
      watch.setInterval(10);
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (chosen || Text(QStringLiteral("cmdSetuzoku")) != u"停止(F6)") return;
        chosen = true;
        Menu(w.value(1));
      });
      watch.start();
      Click(QStringLiteral("cmdSetuzoku"));
      Wait_Until([&] { return chosen; }, 30000);
      return chosen ? QStringLiteral("chosen") : QStringLiteral("not playing");
    } else {
      return std::nullopt;
    }
    return QString();
  }

  // What the copy shows on its F6 key in 放射 as it enters it.
  QString Radial_F6_Caption(bool at_prism) {
    return at_prism ? At_Prism(QStringLiteral("text cmdSetuzoku")) : At_Instrument(QStringLiteral("text cmdSetuzoku"));
  }

  // Station S1, backsight B1 and the heights typed on the measuring copy,
  // and the backsight taken with F6 there.
  void Set_Up_And_Take_Backsight(bool prism_measures) {
    const auto measuring = [&](const QString& line) { return prism_measures ? At_Prism(line) : At_Instrument(line); };
    measuring(QStringLiteral("enter txtKikai S1"));
    measuring(QStringLiteral("enter txtBs B1"));
    measuring(QStringLiteral("enter txtIH 1.500"));
    measuring(QStringLiteral("enter txtFH 1.500"));
    Expect_Both(QStringLiteral("txtBs"), QStringLiteral("B1"));
    Press_Lit(prism_measures, 6);
    EXPECT_TRUE(instrument.Wait_For_Received(Nul)) << instrument.Received().toHex(' ').toStdString();
    Expect_Both(QStringLiteral("txtVerti"), QStringLiteral("90.0000"));
  }

  Pty_Peer instrument;
  QTemporaryDir partner_temp;
  QProcess partner;
  QByteArray partner_output;
  bool partner_ready = false;
  int partner_steps = 0;
  std::map<int, QString> partner_values;
  std::map<int, bool> partner_ended;   // the steps done (false) or failed (true)
  QStringList log;
};

// The copy at the prism, started by the jobs below.
TEST_F(Lan_Job, DISABLED_PartnerCopy) {
  if (!Is_Partner()) GTEST_SKIP();
  Serve();
}

// Measuring copy at the prism, display-only copy at the instrument: every
// key pressed at the prism is pressed at the instrument, which measures and
// relays the reading.
TEST_F(Lan_Job, PrismCopyMeasuresThroughTheInstrumentCopy) { Run_Pairing(true); }

// Measuring copy at the instrument, display-only copy at the prism: what is
// typed, measured and registered at the instrument is followed at the prism.
TEST_F(Lan_Job, InstrumentCopyIsFollowedAtThePrism) { Run_Pairing(false); }

// At the prism, F5 asks the instrument copy for a reading; before the
// instrument answers, the surveyor changes to 杭打ち there. The instrument
// copy follows at once: the change does not wait behind the reading (which
// would then come back into 杭打ち at the prism), so the instrument copy
// never waits out the instrument's time-out in 放射, and neither copy tells
// one or registers anything.
TEST_F(Lan_Job, ModeChangeAtThePrismWhileAReadingIsAwaitedIsFollowedAtOnce) {
  Link_Copies(true);
  if (HasFatalFailure()) return;
  Set_Up_And_Take_Backsight(true);
  At_Prism(QStringLiteral("enter txtTen L1"));
  Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L1"));
  Press_Lit(true, 5);
  EXPECT_TRUE(instrument.Wait_For_Received(Dc1)) << instrument.Received().toHex(' ').toStdString();
  At_Prism(QStringLiteral("menu mnuCalcKuiuti"));
  Expect_Mode(true, QStringLiteral("杭打ち（ＴＳ）"));
  Expect_Mode(false, QStringLiteral("杭打ち（ＴＳ）"));
  At_Prism(QStringLiteral("menu mnuCalcHousya"));
  Expect_Mode(false, QStringLiteral("放射トラバース"));
  Expect_Mode(true, QStringLiteral("放射トラバース"));
  Expect_Points(QStringLiteral("S1 1000.000 1000.000;B1 1100.000 1000.000"));
  for (const bool at_prism : {false, true}) {
    const QString told = at_prism ? At_Prism(QStringLiteral("messages")) : At_Instrument(QStringLiteral("messages"));
    EXPECT_FALSE(told.contains(Timeout_Text)) << (at_prism ? "at the prism: " : "at the instrument: ") << told.toStdString();
    for (const QString& m : told.split(u'|')) EXPECT_FALSE(Tells_A_Failure(m)) << m.toStdString();
  }
}

// GPS replay (ＧＰＳログの再生) on the measuring copy, left for 放射 while it
// plays: F6 reads as 放射's own key again, not the replay's "開始(F6)".
class Lan_Replay_Job : public Lan_Job {
 protected:
  void Run(bool prism_measures) {
    Link_Copies(prism_measures);
    if (HasFatalFailure()) return;
    const auto measuring = [&](const QString& line) { return prism_measures ? At_Prism(line) : At_Instrument(line); };
    const QString own = Radial_F6_Caption(prism_measures);
    EXPECT_FALSE(own.isEmpty());
    EXPECT_NE(own, QStringLiteral("開始(F6)"));
    measuring(QStringLiteral("file gps/replay.nme"));
    measuring(QStringLiteral("menu mnuASaisei"));
    Expect_Mode(prism_measures, QStringLiteral("ＧＰＳログの再生"));
    EXPECT_EQ(measuring(QStringLiteral("replay_then mnuCalcHousya")).toStdString(), "chosen");
    Expect_Mode(prism_measures, QStringLiteral("放射トラバース"));
    Expect_Mode(!prism_measures, QStringLiteral("放射トラバース"));
    EXPECT_EQ(Radial_F6_Caption(prism_measures).toStdString(), own.toStdString());
  }
};

TEST_F(Lan_Replay_Job, PrismCopyLeavesTheReplayForRadialWithRadialsF6) { Run(true); }
TEST_F(Lan_Replay_Job, InstrumentCopyLeavesTheReplayForRadialWithRadialsF6) { Run(false); }

// F8 (振向) on the copy at the prism, which has no instrument of its own:
// it says that the turn is made at the instrument, and arms no tap.
TEST_F(Lan_Job, TurnKeyAtThePrismSaysTheTurnIsMadeAtTheInstrument) {
  Link_Copies(true, QStringLiteral("motor"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(At_Prism(QStringLiteral("text CmdMemo")).toStdString(), "振向(F8)");
  Set_Up_And_Take_Backsight(true);
  At_Prism(QStringLiteral("answer yes"));
  Press_Lit(true, 8);
  At_Prism(QStringLiteral("tap 1000 1030"));
  Expect_Told(true, QStringLiteral("振り向きは器械側で操作してください。"));
  EXPECT_NE(At_Prism(QStringLiteral("text LblMax")).toStdString(), "振り向き点");
  EXPECT_FALSE(At_Prism(QStringLiteral("messages")).contains(u"画面タップで旋回しますか。"));
}

// ---- The side paths of the pair -------------------------------------------
// Cases with the two copies linked as above, each from a set-up of its own.
class Lan_Side_Job : public Lan_Job {
 protected:
  // The copies linked in the pairing and the station set-up typed on the
  // measuring copy, as the surveyors begin the whole job above (`precise`:
  // with the instrument copy set to measure distances precisely first, as
  // there).
  void Link_And_Set_Up(bool prism_measures, bool precise = false) {
    prism_measures_ = prism_measures;
    Link_Copies(prism_measures);
    if (HasFatalFailure()) return;
    if (precise) At_Instrument(QStringLiteral("choose_item CobTSSet 3"));
    Measuring(QStringLiteral("enter txtKikai S1"));
    Measuring(QStringLiteral("enter txtBs B1"));
    Measuring(QStringLiteral("enter txtIH 1.500"));
    Measuring(QStringLiteral("enter txtFH 1.500"));
    Expect_Both(QStringLiteral("txtFH"), QStringLiteral("1.500"));
  }
  QString Measuring(const QString& line) { return prism_measures_ ? At_Prism(line) : At_Instrument(line); }
  void Press_Lit(int key) { Lan_Job::Press_Lit(prism_measures_, key); }
  // Neither copy has told a failure: a healthy instrument and link.
  void Expect_No_Failure_Told() {
    for (const bool at_prism : {false, true})
      for (const QString& m : (at_prism ? At_Prism(QStringLiteral("messages")) : At_Instrument(QStringLiteral("messages"))).split(u'|'))
        EXPECT_FALSE(Tells_A_Failure(m)) << (at_prism ? "at the prism: " : "at the instrument: ") << m.toStdString();
  }

  // The backsight in the distance setting 精密 chosen on the measuring copy,
  // with the prism 20 mm beyond B1 (100 m north of S1): the instrument is
  // asked for the distance wherever F6 was pressed, and each copy compares
  // the measured distance with the known one. Neither shows a comparison
  // with a distance that was never measured.
  void Backsight_In_Distance_Setting(bool prism_measures) {
    Link_And_Set_Up(prism_measures);
    if (HasFatalFailure()) return;
    Measuring(QStringLiteral("choose_item CobTSSet 3"));
    Expect_Both(QStringLiteral("CobTSSet"), QStringLiteral("精密"));
    instrument.On(Dc1, {QByteArray("0100020 0900000 0000000 \r\n")}, 1);
    Press_Lit(6);
    for (const bool at_prism : {false, true}) {
      Expect_Told(at_prism, QStringLiteral("観測距離＝100.020m"));
      const QString told = at_prism ? At_Prism(QStringLiteral("messages")) : At_Instrument(QStringLiteral("messages"));
      EXPECT_TRUE(told.contains(QStringLiteral("距離差　＝0.020m"))) << told.toStdString();
      EXPECT_FALSE(told.contains(QStringLiteral("観測距離＝0.000m"))) << told.toStdString();
    }
    EXPECT_TRUE(instrument.Received().contains(Dc1)) << instrument.Received().toHex(' ').toStdString();
    Expect_No_Failure_Told();
    Leave_Both();
  }
  // F6 on the measuring copy with the instrument's reply held back until
  // the next point's name has been typed there: the late backsight shows
  // its reading on both copies and leaves the typed name in place on both,
  // and the next shot shown and registered takes that name.
  void Late_Backsight_After_The_Name_Is_Typed(bool prism_measures) {
    Link_And_Set_Up(prism_measures, true);
    if (HasFatalFailure()) return;
    Instrument_Rules(false);
    const qsizetype asked_from = instrument.Received().size();
    Press_Lit(6);
    // The request of the precise setting (the start of measuring without it).
    EXPECT_TRUE(Wait_Until([&] {
      const QByteArray asked = instrument.Received().mid(asked_from);
      return asked.contains(Dc1) || asked.contains(Nul);
    })) << instrument.Received().toHex(' ').toStdString();
    Measuring(QStringLiteral("enter txtTen L1"));
    instrument.Send({Backsight_Reply});
    Expect_Both(QStringLiteral("txtVerti"), QStringLiteral("90.0000"));
    EXPECT_TRUE(instrument.Wait_Idle());
    Settle();
    // The backsight has ended where it was asked (the measuring copy's
    // F5 is lit again) and has left the name in place on both.
    Expect_Lit(prism_measures_, 5);
    for (const bool at_prism : {false, true})
      EXPECT_EQ((at_prism ? At_Prism(QStringLiteral("text txtTen")) : At_Instrument(QStringLiteral("text txtTen"))).toStdString(),
                "L1")
          << (at_prism ? "at the prism" : "at the instrument");
    instrument.On(Dc1, {Shot_Reply});
    Press_Lit(5);
    Expect_Both(QStringLiteral("txtKyori"), QStringLiteral("30.000"));
    Press_Lit(7);
    Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
    Expect_Points(QStringLiteral("S1 1000.000 1000.000;B1 1100.000 1000.000;L1 1000.000 1030.000"));
    Expect_No_Failure_Told();
    Leave_Both();
  }
  // Each copy leaves its observation screen.
  void Leave_Both() {
    Measuring(QStringLiteral("leave"));
    prism_measures_ ? At_Instrument(QStringLiteral("leave")) : At_Prism(QStringLiteral("leave"));
  }

  bool prism_measures_ = false;
};

TEST_F(Lan_Side_Job, BacksightPressedAtThePrismMeasuresTheChosenDistance) { Backsight_In_Distance_Setting(true); }

TEST_F(Lan_Side_Job, BacksightPressedAtTheInstrumentMeasuresTheChosenDistance) { Backsight_In_Distance_Setting(false); }

TEST_F(Lan_Side_Job, NameTypedAtThePrismBeforeALateBacksightIsKept) { Late_Backsight_After_The_Name_Is_Typed(true); }

TEST_F(Lan_Side_Job, NameTypedAtTheInstrumentBeforeALateBacksightIsKept) {
  Late_Backsight_After_The_Name_Is_Typed(false);
}

// ---- How the pair's request ends -------------------------------------------
// A shot or a backsight asked on the measuring copy, in either pairing,
// ended by the instrument's silence, by a reply after the time-out, by an
// instrument that needs longer than four seconds, by the instrument's cable
// pulled while it is asked, by the cable pulled before the request (the copy
// at the instrument already offline), or by a change of work mode. Both
// copies end it alike: the same words (or none), the same set-up, nothing
// registered from a reply that came too late.
enum class Ending { Silent, Late_Reply, Slow_Instrument, Unplugged, Offline, Mode_Change };

struct Ending_Case {
  const char* name;
  Ending ending;
  bool prism_measures;
};

class Lan_Ending_Job : public Lan_Side_Job, public ::testing::WithParamInterface<Ending_Case> {
 protected:
  const QString known = QStringLiteral("S1 1000.000 1000.000;B1 1100.000 1000.000");

  QString Messages_Of(bool at_prism) {
    return at_prism ? At_Prism(QStringLiteral("messages")) : At_Instrument(QStringLiteral("messages"));
  }
  // The words each copy has said: the time-out `timeouts` times (or the
  // failure `failure` once, and no time-out), and no other failure.
  void Expect_Said_On_Both(int timeouts, const QString& failure = {}) {
    for (const bool at_prism : {false, true}) {
      const QStringList told = Messages_Of(at_prism).split(u'|');
      const char* where = at_prism ? "at the prism: " : "at the instrument: ";
      EXPECT_EQ(told.count(Timeout_Text), timeouts) << where << told.join(u'|').toStdString();
      if (!failure.isEmpty()) {
        EXPECT_EQ(told.count(failure), 1) << where << told.join(u'|').toStdString();
      }
      for (const QString& m : told)
        EXPECT_FALSE(m != failure && m != Timeout_Text && Tells_A_Failure(m))
            << where << m.toStdString();
    }
  }
  // Neither copy still waits for a reply: no time-out can come later.
  void Expect_Neither_Waits() {
    for (const bool at_prism : {false, true})
      EXPECT_EQ(Until(at_prism, QStringLiteral("waiting"), [](const QString& v) { return v == u"no"; }).toStdString(), "no")
          << (at_prism ? "at the prism" : "at the instrument");
  }
  // The backsight taken in the plain distance setting, and the next name.
  void Take_Backsight() {
    instrument.On(Dc1, {Backsight_Reply}, 1);
    Press_Lit(6);
    Expect_Both(QStringLiteral("txtVerti"), QStringLiteral("90.0000"));
    Measuring(QStringLiteral("enter txtTen L1"));
    Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L1"));
  }
  // F5 on the measuring copy, which the instrument is asked for and does
  // not answer.
  void Ask_Unanswered_Shot() {
    Instrument_Rules();
    const qsizetype asked_from = instrument.Received().size();
    Press_Lit(5);
    EXPECT_TRUE(instrument.Wait_For_Received_From(asked_from, Dc1)) << instrument.Received().toHex(' ').toStdString();
  }
  // The instrument answers the shot it was asked for, now.
  void Instrument_Answers_Now() {
    instrument.Send({Shot_Reply});
    EXPECT_TRUE(instrument.Wait_Idle());
    Settle();
  }

  void Run(const Ending_Case& c) {
    Link_And_Set_Up(c.prism_measures);
    if (HasFatalFailure()) return;
    switch (c.ending) {
      case Ending::Silent:
        Take_Backsight();
        Ask_Unanswered_Shot();
        Expect_Told(true, Timeout_Text);
        Expect_Told(false, Timeout_Text);
        Expect_Neither_Waits();
        Expect_Said_On_Both(1);
        Expect_Points(known);
        break;
      case Ending::Late_Reply:
        Take_Backsight();
        Ask_Unanswered_Shot();
        Expect_Told(true, Timeout_Text);
        Expect_Told(false, Timeout_Text);
        Instrument_Answers_Now();
        // F7 then measures afresh and registers that shot alone.
        Instrument_Rules();
        instrument.On(Dc1, {Second_Shot_Reply}, 1);
        Press_Lit(7);
        Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
        Expect_Points(known + QStringLiteral(";L1 980.000 1000.000"));
        Expect_Said_On_Both(1);
        break;
      case Ending::Slow_Instrument: {
        // 精密: the instrument takes 1.5 s over each command of the
        // backsight and over its reading, each within what the copy at the
        // instrument waits for it, longer than four seconds in all.
        Measuring(QStringLiteral("choose_item CobTSSet 3"));
        Expect_Both(QStringLiteral("CobTSSet"), QStringLiteral("精密"));
        instrument.Clear_Rules();
        instrument.Set_Gap_Ms(1500);
        for (const char* command : Acknowledged) instrument.On(command, {QByteArray(), Ack});
        instrument.On(Target_Read_Back, {QByteArray(), QByteArray(Target_Reply)});
        instrument.On(Dc1, {QByteArray(), QByteArray("0100020 0900000 0000000 \r\n")}, 1);
        Expect_Lit(prism_measures_, 6);
        const std::int64_t asked = Tick_Ms();
        Measuring(QStringLiteral("press 6"));
        for (const bool at_prism : {false, true}) Expect_Told(at_prism, QStringLiteral("観測距離＝100.020m"));
        EXPECT_GT(Tick_Ms() - asked, 4000) << "the instrument was not slow";
        instrument.Set_Gap_Ms(5);
        for (const bool at_prism : {false, true})
          EXPECT_EQ(Until(at_prism, QStringLiteral("backsight"), [](const QString& v) { return v == u"1"; }).toStdString(), "1")
              << (at_prism ? "at the prism" : "at the instrument");
        Expect_Neither_Waits();
        Expect_Said_On_Both(0);
        break;
      }
      case Ending::Unplugged:
        // The copy at the instrument meets the loss; the prism copy is told
        // that cause at once, not its fuse's.
        Take_Backsight();
        Ask_Unanswered_Shot();
        instrument.Unplug();
        Expect_Told(false, TsPortLostText);
        Expect_Told(true, TsPortLostText);
        Expect_Neither_Waits();
        Expect_Said_On_Both(0, TsPortLostText);
        Expect_Points(known);
        break;
      case Ending::Offline:
        // The cable pulled while nothing is asked: the copy at the
        // instrument is told then. The next shot finds it offline and its
        // port not to be opened; the prism copy is told that cause at once
        // (the copy at the instrument answers its request with it), not its
        // fuse's, and neither waits.
        Take_Backsight();
        instrument.Unplug();
        Expect_Told(false, TsPortLostText);
        // The device is gone: its name opens nothing now.
        SerialPort::Set_Device_Path(1, Scratch(QStringLiteral("unplugged")));
        Press_Lit(5);
        Expect_Told(true, TsPortLostText);
        Expect_Neither_Waits();
        Expect_Said_On_Both(0, TsPortLostText);
        Expect_Points(known);
        break;
      case Ending::Mode_Change:
        Take_Backsight();
        Ask_Unanswered_Shot();
        Measuring(QStringLiteral("menu mnuCalcKuiuti"));
        for (const bool at_prism : {true, false}) Expect_Mode(at_prism, QStringLiteral("杭打ち（ＴＳ）"));
        Instrument_Answers_Now();
        Expect_Neither_Waits();
        for (const bool at_prism : {true, false}) Expect_Mode(at_prism, QStringLiteral("杭打ち（ＴＳ）"));
        Expect_Said_On_Both(0);
        Expect_Points(known);
        break;
    }
    Leave_Both();
  }
};

TEST_P(Lan_Ending_Job, BothCopiesEndTheRequestAlike) { Run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Pair, Lan_Ending_Job,
    ::testing::Values(Ending_Case{"SilentAtThePrism", Ending::Silent, true},
                      Ending_Case{"SilentAtTheInstrument", Ending::Silent, false},
                      Ending_Case{"LateReplyAtThePrism", Ending::Late_Reply, true},
                      Ending_Case{"LateReplyAtTheInstrument", Ending::Late_Reply, false},
                      Ending_Case{"SlowInstrumentAtThePrism", Ending::Slow_Instrument, true},
                      Ending_Case{"SlowInstrumentAtTheInstrument", Ending::Slow_Instrument, false},
                      Ending_Case{"UnpluggedAtThePrism", Ending::Unplugged, true},
                      Ending_Case{"UnpluggedAtTheInstrument", Ending::Unplugged, false},
                      Ending_Case{"OfflineAtThePrism", Ending::Offline, true},
                      Ending_Case{"OfflineAtTheInstrument", Ending::Offline, false},
                      Ending_Case{"ModeChangeAtThePrism", Ending::Mode_Change, true},
                      Ending_Case{"ModeChangeAtTheInstrument", Ending::Mode_Change, false}),
    [](const ::testing::TestParamInfo<Ending_Case>& info) { return std::string(info.param.name); });

// ---- The one-man instrument in the pair --------------------------------------
// The one-man instrument (its link hand-shake, its acknowledged commands and
// the readings it sends by itself while it tracks the prism) on the pseudo-
// terminal, both copies set to that model, the copy at the instrument
// measuring and the one at the prism showing. F6 connects and F6 again
// takes the backsight (the zero set confirmed); a tracking reading is shown
// on both copies; F7 registers it once on each copy, in the site's points
// and the observation logs alike. An instrument that falls silent (after a
// point registered, too), or whose cable is pulled, while it tracks is told
// on both copies, and F7 then says that nothing is measured and registers
// nothing.
// Moved: the prism moves on between the F5 and the F7 at the prism; both
// copies register the reading F5 brought. Prism lost: the instrument's
// frames carry no reading for a while; neither copy shows the last one,
// and once the prism is found again F7 registers the new reading once on
// each copy.
enum class Tracking_End { Registered, Silent, Unplugged, Moved, Prism_Lost };

struct One_Man_Case {
  const char* name;
  Tracking_End end;
  // The pairing: the copy at the prism measures (through the copy at the
  // instrument, which holds the port and only shows).
  bool prism_measures = false;
};

class Lan_One_Man_Job : public Lan_Job, public ::testing::WithParamInterface<One_Man_Case> {
 protected:
  // A frame of the instrument: `length` digits, the fields at their places,
  // the validity digit at `valid_at` set.
  static QByteArray Frame(int length, std::initializer_list<std::pair<int, const char*>> fields, int valid_at) {
    QByteArray f(length, '0');
    f[0] = 'Q';
    for (const auto& [at, text] : fields) f.replace(at, int(qstrlen(text)), text);
    f[valid_at] = '1';
    return Topcon_Frame(f);
  }
  // A tracking reading: slope distance (0.1 mm), zenith and horizontal angle.
  static QByteArray Tracking_Frame(const char* distance, const char* horizontal) {
    return Frame(60, {{2, distance}, {12, "09000000"}, {21, horizontal}}, 54);
  }
  // The instrument answers the hand-shake, acknowledges every command of
  // the set-up and of tracking, reads its circle at 0°00'20" and its power
  // mode as HI.
  void One_Man_Rules() {
    instrument.Clear_Rules();
    instrument.On(Gpt800LinkRequest, {Gpt800FrameO1280});
    for (const char* command : {"N078", "ZSE14", "ZP1", "ZB2", "ZB1+", "F125", "F115", "T30"})
      instrument.On(command, {QByteArray("\x06" "006\x03\r\n")});
    instrument.On("C32066", {Frame(40, {{1, "09000000"}, {10, "00000200"}}, 33)});
    instrument.On("I1072", {QByteArray("\x02" "BI2073\x03")});
  }
  // The instrument tracking the prism: it sends the frame of where the
  // prism stands twice a second, by itself, until it falls silent or its
  // cable is pulled.
  void Track_Prism(const QByteArray& frame) {
    tracked_ = frame;
    if (tracking_.isActive()) return;
    tracking_.setInterval(500);
    if (!connected_) QObject::connect(&tracking_, &QTimer::timeout, [this] { instrument.Send({tracked_}); });
    connected_ = true;
    tracking_.start();
    instrument.Send({tracked_});
  }
  void Fall_Silent() { tracking_.stop(); }
  void TearDown() override {
    tracking_.stop();
    Lan_Job::TearDown();
  }
  QString Messages_Of(bool at_prism) {
    return at_prism ? At_Prism(QStringLiteral("messages")) : At_Instrument(QStringLiteral("messages"));
  }
  QString Observed(bool at_prism, const QString& name) {
    return Until(at_prism, QStringLiteral("observed ") + name, [](const QString& v) { return v != u"0"; });
  }
  // Neither copy shows the last tracked reading (its angles and distance)
  // beside the next name once tracking has ended without its stop.
  void Expect_No_Reading_Shown() {
    for (const char* field : {"txtSuihei", "txtVerti", "txtKyori"}) Expect_Both(QString::fromLatin1(field), QString());
  }

  // Both copies linked, the station set up and the backsight taken on the
  // measuring copy's keys: F6 connects, F6 again takes the backsight once
  // the zero set is confirmed at the instrument; then the next name, and
  // the instrument tracking the prism 10 m away at 90° from the backsight
  // (east of S1).
  void Set_Up_Station(bool prism_measures) {
    const auto measuring = [&](const QString& line) { return prism_measures ? At_Prism(line) : At_Instrument(line); };
    Link_Copies(prism_measures, QStringLiteral("oneman"));
    if (HasFatalFailure()) return;
    One_Man_Rules();
    measuring(QStringLiteral("enter txtKikai S1"));
    measuring(QStringLiteral("enter txtBs B1"));
    measuring(QStringLiteral("enter txtIH 1.500"));
    measuring(QStringLiteral("enter txtFH 1.500"));
    Expect_Both(QStringLiteral("txtFH"), QStringLiteral("1.500"));
    At_Instrument(QStringLiteral("answer yes"));
    measuring(QStringLiteral("press 6"));
    EXPECT_EQ(Until(false, QStringLiteral("text cmdSetuzoku"), [](const QString& v) { return v == u"ＢＳ(F6)"; }).toStdString(),
              "ＢＳ(F6)")
        << Messages_Of(false).toStdString();
    // F6 at the prism leaves no request waiting there for the connect.
    if (prism_measures) {
      EXPECT_EQ(Until(true, QStringLiteral("waiting"), [](const QString& v) { return v == u"no"; }).toStdString(), "no");
    }
    measuring(QStringLiteral("press 6"));
    for (const bool at_prism : {false, true})
      EXPECT_EQ(Until(at_prism, QStringLiteral("backsight"), [](const QString& v) { return v == u"1"; }).toStdString(), "1")
          << (at_prism ? "at the prism: " : "at the instrument: ") << Messages_Of(at_prism).toStdString();
    Expect_Both(QStringLiteral("txtSuihei"), QStringLiteral("0.0000"));
    measuring(QStringLiteral("enter txtTen L1"));
    Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L1"));
    Track_Prism(Tracking_Frame("000100000", "09000000"));
  }

  void Run(const One_Man_Case& c) {
    if (c.prism_measures) {
      Run_Measuring_At_The_Prism(c);
      return;
    }
    Set_Up_Station(false);
    if (HasFatalFailure()) return;
    Expect_Both(QStringLiteral("txtSuihei"), QStringLiteral("90.0000"));
    const QString known = QStringLiteral("S1 1000.000 1000.000;B1 1100.000 1000.000");
    switch (c.end) {
      case Tracking_End::Moved:
        ADD_FAILURE() << "the prism moving between its keys is a row of the other pairing";
        break;
      case Tracking_End::Prism_Lost:
        Track_Prism(Tracking_Frame("*********", "09000000"));
        Expect_No_Reading_Shown();
        Track_Prism(Tracking_Frame("000100000", "09000000"));
        Expect_Both(QStringLiteral("txtSuihei"), QStringLiteral("90.0000"));
        At_Instrument(QStringLiteral("press 7"));
        Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
        Expect_Points(known + QStringLiteral(";L1 1000.000 1010.000"));
        break;
      case Tracking_End::Registered:
        At_Instrument(QStringLiteral("press 7"));
        Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
        Expect_Points(known + QStringLiteral(";L1 1000.000 1010.000"));
        for (const bool at_prism : {false, true}) {
          EXPECT_EQ(Observed(at_prism, QStringLiteral("L1")).toStdString(), "1") << (at_prism ? "at the prism" : "at the instrument");
        }
        At_Instrument(QStringLiteral("click cmdSave"));
        Expect_Same_Site_Files();
        break;
      case Tracking_End::Silent:
        // A point registered while tracking runs; the readings are watched
        // again after it.
        At_Instrument(QStringLiteral("press 7"));
        Expect_Points(known + QStringLiteral(";L1 1000.000 1010.000"));
        Fall_Silent();
        Expect_Told(false, Timeout_Text);
        Expect_Told(true, Timeout_Text);
        At_Instrument(QStringLiteral("press 7"));
        Expect_Told(false, Nothing_Measured_Text);
        Expect_Points(known + QStringLiteral(";L1 1000.000 1010.000"));
        Expect_No_Reading_Shown();
        break;
      case Tracking_End::Unplugged:
        Fall_Silent();
        instrument.Unplug();
        Expect_Told(false, TsPortLostText);
        Expect_Told(true, TsPortLostText);
        At_Instrument(QStringLiteral("press 7"));
        Expect_Told(false, Nothing_Measured_Text);
        Expect_Points(known);
        Expect_No_Reading_Shown();
        break;
    }
    for (const bool at_prism : {false, true}) {
      const QString told = Messages_Of(at_prism);
      const char* where = at_prism ? "at the prism: " : "at the instrument: ";
      EXPECT_FALSE(told.contains(u"LAN") || told.contains(u"ERROR") || told.contains(u"GPT")) << where << told.toStdString();
      if (c.end == Tracking_End::Registered) {
        EXPECT_FALSE(told.contains(Timeout_Text)) << where << told.toStdString();
      }
    }
    At_Instrument(QStringLiteral("leave"));
    At_Prism(QStringLiteral("leave"));
  }

  // The other pairing: every key is pressed at the prism. F6 there connects
  // and takes the backsight at the instrument copy (whose user confirms the
  // zero set); F5 asks it for the reading tracking shows, which comes back
  // to the prism; F7 registers that reading on both copies. An end of
  // tracking is told at the instrument as it happens and at the prism with
  // its next F5; F7 at the prism then registers nothing on either copy.
  void Run_Measuring_At_The_Prism(const One_Man_Case& c) {
    Set_Up_Station(true);
    if (HasFatalFailure()) return;
    // F5 at the prism asks for a reading; pausing is the instrument copy's.
    EXPECT_EQ(At_Prism(QStringLiteral("text cmdTouroku")).toStdString(), "測定(F5)");
    EXPECT_EQ(Until(false, QStringLiteral("text txtSuihei"), [](const QString& v) { return v == u"90.0000"; }).toStdString(),
              "90.0000");
    const QString known = QStringLiteral("S1 1000.000 1000.000;B1 1100.000 1000.000");
    const QString registered = known + QStringLiteral(";L1 1000.000 1010.000");
    // F5 at the prism shows the reading; F7 right after registers it.
    const auto shoot = [&] {
      At_Prism(QStringLiteral("press 5"));
      Expect_Both(QStringLiteral("txtSuihei"), QStringLiteral("90.0000"));
      At_Prism(QStringLiteral("press 7"));
      Expect_Points(registered);
    };
    const auto refused_after_end = [&](const QString& told, const QString& points) {
      Expect_Told(false, told);
      At_Prism(QStringLiteral("press 5"));
      Expect_Told(true, told);
      At_Prism(QStringLiteral("press 7"));
      Expect_Told(true, Nothing_Measured_Text);
      Expect_Points(points);
      Expect_No_Reading_Shown();
    };
    switch (c.end) {
      case Tracking_End::Prism_Lost:
        ADD_FAILURE() << "the prism lost while it shows is a row of the other pairing";
        break;
      case Tracking_End::Moved:
        At_Prism(QStringLiteral("press 5"));
        Expect_Both(QStringLiteral("txtSuihei"), QStringLiteral("90.0000"));
        // 20 m away at 180°, seen at the instrument only.
        Track_Prism(Tracking_Frame("000200000", "18000000"));
        EXPECT_EQ(Until(false, QStringLiteral("text txtSuihei"), [](const QString& v) { return v == u"180.0000"; }).toStdString(),
                  "180.0000");
        At_Prism(QStringLiteral("press 7"));
        Expect_Points(registered);
        Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
        break;
      case Tracking_End::Registered:
        shoot();
        Expect_Both(QStringLiteral("txtTen"), QStringLiteral("L2"));
        for (const bool at_prism : {false, true}) {
          EXPECT_EQ(Observed(at_prism, QStringLiteral("L1")).toStdString(), "1") << (at_prism ? "at the prism" : "at the instrument");
        }
        break;
      case Tracking_End::Silent:
        shoot();
        Fall_Silent();
        refused_after_end(Timeout_Text, registered);
        break;
      case Tracking_End::Unplugged:
        Fall_Silent();
        instrument.Unplug();
        refused_after_end(TsPortLostText, known);
        break;
    }
    for (const bool at_prism : {false, true}) {
      const QString told = Messages_Of(at_prism);
      const char* where = at_prism ? "at the prism: " : "at the instrument: ";
      EXPECT_FALSE(told.contains(u"LAN") || told.contains(u"ERROR") || told.contains(u"GPT")) << where << told.toStdString();
      if (c.end == Tracking_End::Registered || c.end == Tracking_End::Moved) {
        EXPECT_FALSE(told.contains(Timeout_Text) || told.contains(Nothing_Measured_Text)) << where << told.toStdString();
      }
    }
    // The close: each copy leaves its observation screen, saving.
    At_Prism(QStringLiteral("leave"));
    At_Instrument(QStringLiteral("leave"));
    if (c.end == Tracking_End::Registered || c.end == Tracking_End::Moved) Expect_Same_Site_Files();
  }

  QTimer tracking_;
  QByteArray tracked_;
  bool connected_ = false;
};

TEST_P(Lan_One_Man_Job, TrackingReadingIsRegisteredOnceOnEachCopyOrItsEndTold) { Run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Pair, Lan_One_Man_Job,
                         ::testing::Values(One_Man_Case{"Registered", Tracking_End::Registered},
                                           One_Man_Case{"Silent", Tracking_End::Silent},
                                           One_Man_Case{"Unplugged", Tracking_End::Unplugged},
                                           One_Man_Case{"PrismLost", Tracking_End::Prism_Lost},
                                           One_Man_Case{"RegisteredAtThePrism", Tracking_End::Registered, true},
                                           One_Man_Case{"SilentAtThePrism", Tracking_End::Silent, true},
                                           One_Man_Case{"UnpluggedAtThePrism", Tracking_End::Unplugged, true},
                                           One_Man_Case{"MovedAtThePrism", Tracking_End::Moved, true}),
                         [](const ::testing::TestParamInfo<One_Man_Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brolvex::job
