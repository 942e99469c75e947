// A digital level's reading asked from the levelling form, on every level
// model of the level model table that is asked for readings, against a level
// that fails it: silent, answering garbage, reporting an error, cutting its
// reply, answering only after the wait, or unplugged in the middle. In every
// case the request ends within its deadline on the test clock, the surveyor
// is told in words, nothing is booked (not even a late reading), and the
// measure keys act again.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../instruments/Link_Test_Support.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "observation/Observation_State.h"
#include "instruments/Level_Link.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Flex_Grid_gui.h"
#include "platform/SerialPort.h"
#include "sections/Level_Replies.h"
#include "sections/Sections_Install_gui.h"
#include "sections/frmOudanMain.h"
#include "support/Level_Faults.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

using Failure = test::Level_Failure;

class Level_Request_Failures : public ::testing::Test {
 protected:
  QTemporaryDir site;
  Scripted_Messages messages;
  Manual_Clock clock{20};
  Integer kept_mode = WorkMode;
  frmOudanMain* form = nullptr;

  void SetUp() override {
    test::Reset_Link_State();
    GenbaFolder = site.path() + QLatin1Char('/');
    WorkMode = ModeSuijyun;
    GridDataChanged = 0;
    LevelModel = 1;  // a level is set: the form offers its keys
    // The waits of the port's opening move on while the port is quiet.
    clock.on_idle = [this] {
      if (form && form->Comm().PortOpen()) form->Comm().Wait_For_Input(2);
    };
    Set_Clock_Service(&clock);
    Install_Sections_Services();
  }
  void TearDown() override {
    Set_Modal_Driver(nullptr);
    Set_Clock_Service(nullptr);
    test::Reset_Link_State();
    TsRequestState = 0;
    TsReplyLate = 0;
    CommRxBuffer.clear();
    InstrumentOnline = 0;
    LevelModel = 0;
    WorkMode = kept_mode;
    GenbaFolder.clear();
    GridDataChanged = 0;
  }

  QPushButton* Key(const char* name) const { return Control<QPushButton>(form, QLatin1String(name)); }
  QString Box(const char* name) const { return Control<QLineEdit>(form, QLatin1String(name))->text(); }
  void Let_Events_Run() {
    for (int i = 0; i < 3; ++i) {
      if (form->Comm().PortOpen()) form->Comm().Wait_For_Input(1);
      QCoreApplication::processEvents();
    }
  }
  // Presses the backsight key and waits until the level has read the
  // request and what it answers has been taken.
  void Ask_Backsight(Pty_Peer& level, const QByteArray& request, bool answered) {
    Key("CmdDLVBs")->click();
    // The request goes out at once; a fuse of a few seconds only bounds a fault.
    ASSERT_TRUE(level.Wait_For_Received(request, 10000))
        << "sent: " << level.Received().toStdString() << " told " << messages.Texts().join(u'|').toStdString()
        << " open " << form->Comm().PortOpen();
    if (!answered) return;
    ASSERT_TRUE(level.Wait_Idle());
    for (int i = 0; i < 20 && form->Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
};

TEST_F(Level_Request_Failures, EveryLevelModelEndsItsReadingInWords) {
  const auto& failures = test::Level_Failures;
  const std::vector<int> models = test::Asked_Level_Models();
  ASSERT_FALSE(models.empty());
  int cells = 0;
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    form = &static_cast<frmOudanMain&>(dialog);
    QLineEdit* benchmark = Control<QLineEdit>(form, QStringLiteral("TxtDLvBm1"));
    benchmark->setText(QStringLiteral("10"));
    emit benchmark->returnPressed();
    ASSERT_TRUE(Key("CmdDLVBs")->isEnabled());
    Flex_Grid* grid = Control<Flex_Grid>(form, QStringLiteral("Grid1"));
    for (const int model : models) {
      const test::Level_Script* script = test::Level_Script_Of(model);
      ASSERT_NE(script, nullptr) << "no simulated level for model " << model;
      const QByteArray request(Find_Level_Model(model).request);
      for (const Failure f : failures) {
        SCOPED_TRACE(std::string("level model ") + std::to_string(model) + ", " + test::Name(f));
        Pty_Peer level;
        ASSERT_TRUE(level.Is_Open());
        test::Use_Level_Port(7, level.Slave_Path());
        LevelModel = Byte(model);
        test::Answer_Level_Start(level, model);
        const QByteArray answer = test::Level_Answer_Of(f, *script);
        if (!answer.isEmpty()) level.On(request, {answer}, 1);
        messages.boxes.clear();
        const int rows = grid->Rows();

        Ask_Backsight(level, request, !answer.isEmpty());
        if (f == Failure::Gone) level.Unplug();
        const std::int64_t deadline = 4000 + 1000;  // LevelTimeoutIndex 0: 4 s, then the tick that sees it
        EXPECT_LE(test::Tick_Until_Ended(*form, clock, deadline), deadline);
        EXPECT_FALSE(form->Timer1().Enabled()) << "the request is still awaited";
        if (f != Failure::Gone) {
          // A reading that comes after the end is not taken.
          level.Send({script->reading});
          ASSERT_TRUE(level.Wait_Idle());
          Let_Events_Run();
          EXPECT_EQ(grid->Rows(), rows) << "a late reading was booked";
        }
        if (f == Failure::Late) {
          // Nor by the next key, whose own request the level leaves unanswered.
          Ask_Backsight(level, request, false);
          Let_Events_Run();
          test::Tick_Until_Ended(*form, clock, deadline);
        }
        const QStringList said = messages.Texts();
        const QString told = said.join(u'|');
        if (f == Failure::Gone) {
          EXPECT_EQ(said, QStringList{TsPortLostText});
        } else if (f == Failure::Error) {
          EXPECT_EQ(said, QStringList{QString::fromUtf8(script->error_words)});
        } else {
          EXPECT_EQ(said.count(test::LevelTimeoutText), f == Failure::Late ? 2 : 1) << told.toStdString();
          EXPECT_EQ(said.size(), said.count(test::LevelTimeoutText)) << told.toStdString();
        }
        EXPECT_EQ(grid->Rows(), rows) << "a reading was booked";
        EXPECT_TRUE(Box("TxtDLvBS").isEmpty()) << Box("TxtDLvBS").toStdString();
        EXPECT_TRUE(Key("CmdDLVBs")->isEnabled()) << "the BS key stays disabled";
        EXPECT_TRUE(Key("CmdDLVFs")->isEnabled()) << "the FS key stays disabled";
        EXPECT_EQ(TsWaitState, 0);

        if (f == Failure::Gone) {
          // The cable back in: the next key opens the port again and takes the reading.
          Pty_Peer again;
          test::Use_Level_Port(7, again.Slave_Path());
          test::Answer_Level_Start(again, model);
          again.On(request, {script->reading}, 1);
          messages.boxes.clear();
          Ask_Backsight(again, request, true);
          test::Tick_Until_Ended(*form, clock, deadline);
          EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
          EXPECT_EQ(TsRequestState, 1) << "the reading after the cable came back was not taken";
        }
        if (form->Comm().PortOpen()) form->Comm().Set_PortOpen(false);
        InstrumentOnline = 0;
        CommRxBuffer.clear();
        TsRequestState = 0;
        ++cells;
      }
    }
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  form = nullptr;
  EXPECT_EQ(cells, int(models.size() * std::size(failures)));
}

// A warning is no end of the request: the level that answers one and then
// nothing is told the warning, and the request still ends at its time in
// words, its keys acting again; a warning followed by the reading books it.
TEST_F(Level_Request_Failures, AWarningLeavesTheRequestToItsReadingOrItsTime) {
  std::vector<const test::Level_Script*> scripts;
  for (const test::Level_Script& script : test::Level_Scripts)
    if (!script.warning.isEmpty()) scripts.push_back(&script);
  ASSERT_FALSE(scripts.empty());
  int ran = 0;
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    form = &static_cast<frmOudanMain&>(dialog);
    for (const test::Level_Script* script : scripts) {
      for (const bool then_reading : {false, true}) {
        SCOPED_TRACE("level model " + std::to_string(script->model) + (then_reading ? ", then the reading" : ""));
        const QByteArray request(Find_Level_Model(script->model).request);
        Pty_Peer level;
        ASSERT_TRUE(level.Is_Open());
        test::Use_Level_Port(7, level.Slave_Path());
        LevelModel = Byte(script->model);
        test::Answer_Level_Start(level, script->model);
        std::vector<QByteArray> answer{script->warning};
        if (then_reading) answer.push_back(script->reading);
        level.On(request, answer, 1);
        messages.boxes.clear();
        Ask_Backsight(level, request, true);
        EXPECT_LE(test::Tick_Until_Ended(*form, clock, 5000), 5000);
        EXPECT_FALSE(form->Timer1().Enabled()) << "the request is still awaited";
        QStringList expected{QStringLiteral("エラー @W427")};
        if (!then_reading) expected << test::LevelTimeoutText;
        EXPECT_EQ(messages.Texts(), expected);
        EXPECT_EQ(TsRequestState, then_reading ? 1 : 0) << "the reading after the warning";
        EXPECT_TRUE(Key("CmdDLVBs")->isEnabled());
        if (!then_reading) {
          EXPECT_EQ(TsWaitState, 0);
        }
        if (form->Comm().PortOpen()) form->Comm().Set_PortOpen(false);
        InstrumentOnline = 0;
        CommRxBuffer.clear();
        TsRequestState = 0;
        Control<QLineEdit>(form, QStringLiteral("TxtDLvBS"))->clear();
        ++ran;
      }
    }
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  form = nullptr;
  EXPECT_EQ(ran, int(scripts.size() * 2));
}

// A request that cannot go out: the port does not open (every model asked
// for readings), or a level that must answer its start (the row says so)
// leaves it unanswered. The levelling form's key says why at once, awaits
// no reading and acts again.
TEST_F(Level_Request_Failures, ARequestThatCannotGoOutIsToldAtOnce) {
  const std::vector<test::Level_Start_Case> cases = test::Level_Start_Cases();
  ASSERT_GT(cases.size(), test::Asked_Level_Models().size());
  int ran = 0;
  Set_Modal_Driver([&](Form_Dialog& dialog) {
    form = &static_cast<frmOudanMain&>(dialog);
    for (const test::Level_Start_Case& c : cases) {
      SCOPED_TRACE(c.Name());
      Pty_Peer level;
      ASSERT_TRUE(level.Is_Open());
      test::Use_Level_Port(7, c.port_opens ? level.Slave_Path() : QStringLiteral("/nonexistent/tty"));
      LevelModel = Byte(c.model);
      messages.boxes.clear();
      Key("CmdDLVBs")->click();
      const QStringList said = messages.Texts();
      ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
      if (c.port_opens) EXPECT_EQ(said[0], LevelStartUnansweredText);
      else EXPECT_TRUE(said[0].startsWith(QStringLiteral("Open Comm: "))) << said[0].toStdString();
      EXPECT_FALSE(form->Timer1().Enabled()) << "a reading is awaited that was never asked";
      EXPECT_EQ(TsWaitState, 0);
      EXPECT_TRUE(Key("CmdDLVBs")->isEnabled());
      EXPECT_FALSE(form->Comm().PortOpen());
      InstrumentOnline = 0;
      ++ran;
    }
    GridDataChanged = 0;
  });
  Services().Show_frmOudanMain();
  form = nullptr;
  EXPECT_EQ(ran, int(cases.size()));
}

}  // namespace
}  // namespace brolvex
