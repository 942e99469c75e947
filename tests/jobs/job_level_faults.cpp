// A digital level that fails a reading, as a surveyor meets it in the field:
// a new site, the level model chosen in レベル条件 on the second port, the
// level a pseudo-terminal, and its reading asked where the screens ask one:
// the level panel of 逆トラ（放射） (its BS and FS keys) and the levelling
// form 簡易水準測量(器高式), its readings saved as a route file.
//
// Every level model the model table asks for readings, against every way it
// fails: its start left unanswered (the models whose start is answered),
// silent on the request, an error reply, the cable pulled while it is asked.
// Each time the words come once, the reading asked and what is worked out
// from it are no longer shown, the keys act again and nothing is booked; the
// next key then reads (opening the port again where the fault closed it), and
// the route file read back holds the good readings only.
//
// The cross-section form's ﾚﾍﾞﾙ has no way in from the menus (its items are
// made hidden), so a job cannot reach it; the form's own tests drive it.
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/PointList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "instruments/Level_Link.h"
#include "instruments/Level_Models.h"
#include "instruments/Ts_Cycle.h"
#include "platform/SerialPort.h"
#include "support/Level_Faults.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

constexpr int Level_Port = 2;

enum class Fault { Start_Unanswered, Silent, Error_Reply, Unplugged };
const char* Name(Fault f) {
  switch (f) {
    case Fault::Start_Unanswered: return "start unanswered";
    case Fault::Silent: return "silent";
    case Fault::Error_Reply: return "error reply";
    case Fault::Unplugged: return "unplugged";
  }
  return "";
}

// The faults of a request on an open port.
const Fault Request_Faults[] = {Fault::Silent, Fault::Error_Reply, Fault::Unplugged};

// The words a fault ends in.
QString Words_Of(Fault f, const test::Level_Script& script) {
  switch (f) {
    case Fault::Start_Unanswered: return LevelStartUnansweredText;
    case Fault::Silent: return test::LevelTimeoutText;
    case Fault::Error_Reply: return QString::fromUtf8(script.error_words);
    case Fault::Unplugged: return TsPortLostText;
  }
  return {};
}

// One of the screen's level keys, with what its good reading shows.
struct Level_Key {
  const char* name;
  const char* other;  // the screen's other level key
  std::function<bool()> read;
};

class Level_Faults_Job : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    Plug_In();
  }
  void TearDown() override {
    SerialPort::Set_Device_Path(Level_Port, QString());
    level.reset();
    Job::TearDown();
  }

  // A level on the cable, as a new device.
  void Plug_In() {
    level = std::make_unique<Pty_Peer>();
    ASSERT_TRUE(level->Is_Open()) << level->Error().toStdString();
    SerialPort::Set_Device_Path(Level_Port, level->Slave_Path());
  }

  void Open_Site() {
    New_Site(QStringLiteral("水準"));
    Observation_Screen_From_Menu();
  }

  // レベル条件: the model as its list shows it, on the second port.
  void Choose_Level(int model) {
    bool chosen = false;
    When_Shown(QStringLiteral("frmDispCon"), [&](Form_Dialog&) {
      Choose(QStringLiteral("CobLevel"), QString::fromUtf8(Find_Level_Model(model).list_text));
      auto* port = Find<QComboBox>(QStringLiteral("cboPort"));
      ASSERT_NE(port, nullptr);
      Choose(QStringLiteral("cboPort"), port->itemText(Level_Port - 1));
      Click(QStringLiteral("cmdOK"));
      chosen = true;
    });
    Menu(QStringLiteral("mnuJyoukenLevel"));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(int(LevelModel), model);
    ASSERT_EQ(int(LevelComPort), Level_Port);
  }

  bool Enabled(const char* key) const {
    auto* b = Find<QPushButton>(QLatin1String(key));
    return b && b->isEnabled();
  }
  QString Told() const { return messages.Texts().join(u'|'); }
  QString Sent() const { return QString::fromLatin1(level->Received().right(64).toHex(' ')); }

  // The key with the level answering its start and the reading.
  void Good_Reading(int model, const Level_Key& key) {
    const Level_Model_Row& row = Find_Level_Model(model);
    level->Clear_Rules();
    test::Answer_Level_Start(*level, model);
    level->On(row.request, {test::Level_Script_Of(model)->reading}, 1);
    messages.boxes.clear();
    Click(QLatin1String(key.name));
    ASSERT_TRUE(Wait_Until([&] { return key.read() && Enabled(key.name); }, 30000))
        << "no reading: told " << Told().toStdString() << ", sent " << Sent().toStdString();
    EXPECT_EQ(Told(), QString());
  }

  // The key against the fault: its words once, the keys acting again; then
  // the next key reads, from a port opened again where the fault closed it.
  void Fault_Then_Good_Reading(int model, Fault fault, const Level_Key& key) {
    SCOPED_TRACE(std::string(key.name) + ", " + Name(fault));
    const Level_Model_Row& row = Find_Level_Model(model);
    const test::Level_Script& script = *test::Level_Script_Of(model);
    level->Clear_Rules();
    level->Clear_Received();
    if (fault != Fault::Start_Unanswered) test::Answer_Level_Start(*level, model);
    if (fault == Fault::Error_Reply) level->On(row.request, {script.error}, 1);
    messages.boxes.clear();
    Click(QLatin1String(key.name));
    if (fault == Fault::Unplugged) {
      ASSERT_TRUE(Wait_Until([&] { return level->Received().contains(row.request); }, 30000))
          << "no request: told " << Told().toStdString();
      level->Unplug();
    }
    ASSERT_TRUE(Wait_Until([&] { return !messages.boxes.empty() && Enabled(key.name); }, 30000))
        << "the reading did not end in words: told " << Told().toStdString() << ", sent " << Sent().toStdString();
    Settle();
    Walk_Shot(QStringLiteral("ended: ") + QString::fromLatin1(Name(fault)));
    EXPECT_EQ(messages.Texts(), QStringList{Words_Of(fault, script)});
    EXPECT_TRUE(Enabled(key.other)) << key.other << " stays disabled";

    // What was sent is read by the level's own thread: the end of an earlier
    // exchange (the acknowledgement sent after the last try) may come first.
    if (fault == Fault::Start_Unanswered) {
      EXPECT_TRUE(level->Received().contains(row.start)) << Sent().toStdString();
      EXPECT_FALSE(level->Received().contains(row.request)) << "a reading was asked of a level that did not start";
    }
    if (fault == Fault::Unplugged) Plug_In();
    level->Clear_Received();
    Good_Reading(model, key);
    // (A level without a start command has nothing to look for.)
    if ((fault == Fault::Start_Unanswered || fault == Fault::Unplugged) && *row.start != '\0') {
      const QByteArray sent = level->Received();
      const qsizetype start = sent.indexOf(row.start);
      EXPECT_TRUE(start >= 0 && start < sent.indexOf(row.request))
          << "the port was not opened again: " << Sent().toStdString();
    }
  }

  // Fault_Then_Good_Reading, with `look` run once while the fault's words are up.
  void Watched_Fault(int model, Fault fault, const Level_Key& key, const std::function<void()>& look) {
    bool watched = false;
    messages.while_open = [&](const QString&) {
      if (!std::exchange(watched, true)) look();
    };
    Fault_Then_Good_Reading(model, fault, key);
    messages.while_open = nullptr;
    EXPECT_TRUE(watched) << "no words were up";
  }

  // A new site, then `job` for each level model the table asks for readings,
  // the model chosen in レベル条件 first.
  void For_Each_Level_Model(const std::function<void(int)>& job) {
    Open_Site();
    const std::vector<int> models = test::Asked_Level_Models();
    ASSERT_FALSE(models.empty());
    for (const int model : models) {
      SCOPED_TRACE("level model " + std::to_string(model));
      Choose_Level(model);
      if (HasFatalFailure()) return;
      job(model);
      if (HasFatalFailure()) return;
    }
  }

  // The first reading on the port just opened: where the model's row says
  // the level answers its start, a start left unanswered first.
  void First_Reading(int model, const Level_Key& key) {
    if (Find_Level_Model(model).start_answered) Fault_Then_Good_Reading(model, Fault::Start_Unanswered, key);
    else Good_Reading(model, key);
  }

  std::unique_ptr<Pty_Peer> level;
};

// 逆トラ（放射）'s level panel (F6): the benchmark and the planned height typed,
// a backsight (after a start left unanswered, for a level that answers its
// start) and a foresight read; then each fault of a request on one key and
// the other by turns. The failed reading's own fields empty (the mode's fields for that
// reading), the other reading stays, no point is registered.
TEST_F(Level_Faults_Job, TheInverseRadialLevelPanelEndsEachFaultInWordsAndReadsAgain) {
  const Work_Mode_Handler* mode = Work_Mode_Handler_Of(ModeInverseRadial);
  ASSERT_NE(mode, nullptr);
  For_Each_Level_Model([&](int model) {
    Menu(QStringLiteral("mnuCalcGyakutora"));
    ASSERT_EQ(WorkMode, ModeInverseRadial);
    Press(Qt::Key_F6);
    const QWidget* panel = Find_Widget(QStringLiteral("Frame3"));
    ASSERT_TRUE(panel && panel->isVisible()) << "no level panel";
    Type_Enter(QStringLiteral("txtLvBM"), QStringLiteral("10.000"));
    Type_Enter(QStringLiteral("TxtLVH1"), QStringLiteral("11.500"));
    const Level_Key keys[] = {{"CmdLvBs", "CmdLvFs", [this] { return !Text(QStringLiteral("txtLvBs")).isEmpty(); }},
                              {"CmdLvFs", "CmdLvBs", [this] { return !Text(QStringLiteral("TxtLVH2")).isEmpty(); }}};
    const Asked_Request kinds[] = {Asked_Request::Level_Backsight, Asked_Request::Level_Foresight};
    const Long points = PointCount;
    First_Reading(model, keys[0]);
    if (HasFatalFailure()) return;
    Good_Reading(model, keys[1]);
    if (HasFatalFailure()) return;
    int turn = 0;
    for (const Fault fault : Request_Faults) {
      const int k = turn++ % 2;
      const QString other_reading = Text(QLatin1String(k == 0 ? "TxtLVFs" : "txtLvBs"));
      ASSERT_FALSE(other_reading.isEmpty());
      Watched_Fault(model, fault, keys[k], [&] {
        for (const char16_t* const* f = Reading_Fields_Of(*mode, kinds[k]); f && *f; ++f) {
          const QString field = QString::fromUtf16(*f);
          EXPECT_EQ(Text(field).toStdString(), "") << field.toStdString() << " still shows a figure";
        }
        EXPECT_EQ(Text(QLatin1String(k == 0 ? "TxtLVFs" : "txtLvBs")), other_reading) << "the other reading went";
      });
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(PointCount, points);
  });
}

// 簡易水準測量(器高式) for each level model: the route named, a backsight read
// (after a start left unanswered, for a level that answers its start), then
// each fault of a request on the foresight key and a good foresight after it;
// 保存(F12) writes the route, which holds the good readings and nothing of
// the faults.
TEST_F(Level_Faults_Job, TheLevellingFormBooksOnlyTheGoodReadings) {
  For_Each_Level_Model([&](int model) {
    const QString route = QStringLiteral("R%1").arg(model);
    int good = 0;
    bool worked = false;
    When_Shown(QStringLiteral("frmOudanMain"), [&](Form_Dialog&) {
      Type_Enter(QStringLiteral("TxtDLvBmRname"), route);
      Type_Enter(QStringLiteral("TxtDLvBm1"), QStringLiteral("10.000"));
      const auto rows = [this] { return Grid_Rows(QStringLiteral("Grid1")).size(); };
      qsizetype before = rows();
      const Level_Key bs{"CmdDLVBs", "CmdDLVFs", [&] { return rows() > before; }};
      const Level_Key fs{"CmdDLVFs", "CmdDLVBs", [&] { return rows() > before; }};
      First_Reading(model, bs);
      if (HasFatalFailure()) return;
      for (const Fault fault : Request_Faults) {
        before = rows();
        const QStringList booked = Grid_Rows(QStringLiteral("Grid1"));
        // Nothing is booked by the fault: the grid is as it was once its words are up.
        Watched_Fault(model, fault, fs, [&] {
          EXPECT_EQ(Grid_Rows(QStringLiteral("Grid1")), booked) << "the fault booked a row";
          EXPECT_EQ(Text(QStringLiteral("TxtDLvFS")).toStdString(), "");
        });
        if (HasFatalFailure()) return;
        ++good;
      }
      messages.boxes.clear();
      messages.answers = {AnsYes, AnsNo};  // save the route; the points' heights stay
      Click(QStringLiteral("cmdSave"));
      Settle();
      Click(QStringLiteral("Cmdcancel"));
      worked = true;
    });
    Menu(QStringLiteral("mnuLineLevel"));
    ASSERT_TRUE(worked);
    if (HasFatalFailure()) return;
    QFile file(Site_Folder() + route + QStringLiteral(".LVL"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no route file: told " << Told().toStdString();
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // After the route's two heading lines, the backsight's row and one row
    // per good foresight, each the level's one reading: nothing of a fault.
    SCOPED_TRACE(lines.join(u'|').toStdString());
    ASSERT_EQ(lines.size(), 2 + 1 + good);
    const QString reading = lines[2].section(u',', 1, 1);
    EXPECT_FALSE(reading.isEmpty());
    for (const QString& row : lines.mid(3)) EXPECT_EQ(row.section(u',', 1, 2), u',' + reading);
  });
}

}  // namespace
}  // namespace brolvex::job
