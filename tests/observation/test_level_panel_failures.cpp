// The observation screen's level panel asking a digital level for a reading,
// on every level model that is asked for readings, against a level that
// fails it. In every case the request ends within its deadline on the test
// clock, the surveyor is told in words, no reading is shown (not even a
// late one) and the measure keys act again.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "observation/Observation_State.h"
#include "sections/Sections_Install_gui.h"
#include "support/Level_Faults.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

using test::Level_Failure;

class Level_Panel_Failures : public Screen_Test {
 protected:
  Manual_Clock clock{20};
  frmMain* screen = nullptr;

  void SetUp() override {
    Screen_Test::SetUp();
    Install_Sections_Services();
    clock.on_idle = [this] {
      if (screen && screen->Comm().PortOpen()) screen->Comm().Wait_For_Input(2);
    };
    Set_Clock_Service(&clock);
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    screen = nullptr;
    LevelModel = 0;
    LvNextReading = 0;
    TsRequestState = 0;
    TsWaitState = 0;
    TsReplyLate = 0;
    InstrumentOnline = 0;
    CommRxBuffer.clear();
    Screen_Test::TearDown();
  }
  void Let_Events_Run() {
    for (int i = 0; i < 3; ++i) {
      if (screen->Comm().PortOpen()) screen->Comm().Wait_For_Input(1);
      QCoreApplication::processEvents();
    }
  }
  // Runs events until the key acts again, that is until the reading the
  // level sent has come through the terminal and been taken: on a loaded
  // machine the terminal may hand the bytes over late.
  bool Until_Enabled(const QPushButton& key) {
    for (int i = 0; i < 500 && !key.isEnabled(); ++i) {
      if (screen->Comm().PortOpen()) screen->Comm().Wait_For_Input(20);
      QCoreApplication::processEvents();
    }
    return key.isEnabled();
  }
};

TEST_F(Level_Panel_Failures, EveryLevelModelEndsItsReadingInWords) {
  const std::vector<int> models = test::Asked_Level_Models();
  ASSERT_FALSE(models.empty());
  LevelModel = Byte(models.front());
  screen = &Open(3);
  QPushButton* bs = screen->Ctl<QPushButton>("CmdLvBs");
  QPushButton* fs = screen->Ctl<QPushButton>("CmdLvFs");
  QLineEdit* shown = screen->Ctl<QLineEdit>("txtLvBs");
  screen->Ctl<QLineEdit>("txtLvBM")->setText(QStringLiteral("10"));
  int cells = 0;
  for (const int model : models) {
    const test::Level_Script* script = test::Level_Script_Of(model);
    ASSERT_NE(script, nullptr) << "no simulated level for model " << model;
    const QByteArray request(Find_Level_Model(model).request);
    for (const Level_Failure f : test::Level_Failures) {
      SCOPED_TRACE(std::string("level model ") + std::to_string(model) + ", " + test::Name(f));
      Pty_Peer level;
      ASSERT_TRUE(level.Is_Open());
      test::Use_Level_Port(8, level.Slave_Path());
      LevelModel = Byte(model);
      LvNextReading = 0;
      test::Answer_Level_Start(level, model);
      const QByteArray answer = test::Level_Answer_Of(f, *script);
      if (!answer.isEmpty()) level.On(request, {answer}, 1);
      messages_.boxes.clear();
      shown->clear();

      bs->setEnabled(true);
      bs->click();
      ASSERT_TRUE(level.Wait_For_Received(request, 10000)) << messages_.Texts().join(u'|').toStdString();
      if (!answer.isEmpty()) {
        ASSERT_TRUE(level.Wait_Idle());
        for (int i = 0; i < 20 && screen->Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
      }
      if (f == Level_Failure::Gone) level.Unplug();
      const std::int64_t deadline = 4000 + 1000;  // LevelTimeoutIndex 0: 4 s, then the tick that sees it
      EXPECT_LE(test::Tick_Until_Ended(*screen, clock, deadline), deadline);
      EXPECT_FALSE(screen->Timer1().Enabled()) << "the request is still awaited";
      if (f != Level_Failure::Gone) {
        // A reading that comes after the end is not shown.
        level.Send({script->reading});
        ASSERT_TRUE(level.Wait_Idle());
        Let_Events_Run();
      }
      const QStringList said = messages_.Texts();
      if (f == Level_Failure::Gone) {
        EXPECT_EQ(said, QStringList{TsPortLostText});
      } else if (f == Level_Failure::Error) {
        EXPECT_EQ(said, QStringList{QString::fromUtf8(script->error_words)});
      } else {
        EXPECT_EQ(said, QStringList{test::LevelTimeoutText});
      }
      EXPECT_TRUE(shown->text().isEmpty()) << "a reading is shown: " << shown->text().toStdString();
      EXPECT_TRUE(bs->isEnabled()) << "the BS key stays disabled";
      EXPECT_TRUE(fs->isEnabled()) << "the FS key stays disabled";
      EXPECT_EQ(TsWaitState, 0);
      if (screen->Comm().PortOpen()) screen->Comm().Set_PortOpen(false);
      InstrumentOnline = 0;
      CommRxBuffer.clear();
      ++cells;
    }
  }
  EXPECT_EQ(cells, int(models.size() * std::size(test::Level_Failures)));
}

// A request that cannot go out: the port does not open (every model asked
// for readings), or a level that must answer its start (the row says so)
// leaves it unanswered. The key says why at once, before any tick of the
// reply timer, awaits no reading and acts again; the next key, with the
// level there, opens the port, starts the level afresh and reads.
TEST_F(Level_Panel_Failures, ARequestThatCannotGoOutIsToldAtOnce) {
  const std::vector<test::Level_Start_Case> cases = test::Level_Start_Cases();
  ASSERT_GT(cases.size(), test::Asked_Level_Models().size());
  for (const test::Level_Start_Case& c : cases) {
    const Level_Model_Row& row = Find_Level_Model(c.model);
    SCOPED_TRACE(c.Name());
    LevelModel = Byte(c.model);
    if (!screen) screen = &Open(3);
    QPushButton* bs = screen->Ctl<QPushButton>("CmdLvBs");
    Pty_Peer level;
    ASSERT_TRUE(level.Is_Open());
    test::Use_Level_Port(8, c.port_opens ? level.Slave_Path() : QStringLiteral("/nonexistent/tty"));
    messages_.boxes.clear();
    bs->setEnabled(true);
    bs->click();
    const QStringList said = messages_.Texts();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    if (c.port_opens) EXPECT_EQ(said[0], LevelStartUnansweredText);
    else EXPECT_TRUE(said[0].startsWith(QStringLiteral("Open Comm: "))) << said[0].toStdString();
    EXPECT_FALSE(screen->Timer1().Enabled()) << "a reading is awaited that was never asked";
    EXPECT_EQ(TsWaitState, 0);
    EXPECT_TRUE(bs->isEnabled());
    EXPECT_FALSE(screen->Comm().PortOpen());

    messages_.boxes.clear();
    level.Clear_Rules();  // the unanswered starts are not answered late
    test::Use_Level_Port(8, level.Slave_Path());
    test::Answer_Level_Start(level, c.model);
    level.On(row.request, {test::Level_Script_Of(c.model)->reading}, 1);
    bs->click();
    ASSERT_TRUE(level.Wait_For_Received(row.request, 10000)) << messages_.Texts().join(u'|').toStdString();
    ASSERT_TRUE(level.Wait_Idle());
    Until_Enabled(*bs);
    EXPECT_FALSE(screen->Ctl<QLineEdit>("txtLvBs")->text().isEmpty()) << "no reading after the new start";
    EXPECT_TRUE(messages_.boxes.empty()) << messages_.Texts().join(u'|').toStdString();
    if (screen->Comm().PortOpen()) screen->Comm().Set_PortOpen(false);
    InstrumentOnline = 0;
    TsWaitState = 0;  // a reading taken leaves the request's kind behind
    screen->Ctl<QLineEdit>("txtLvBs")->clear();
  }
}

// A level unplugged after a reading, with no event run since to see it go:
// the next measure key finds it gone and says so at once, asks nothing,
// awaits no reading and acts again.
TEST_F(Level_Panel_Failures, ALevelUnpluggedSinceItsLastReadingIsToldAtTheKey) {
  const int model = 5;  // no start
  const QByteArray request(Find_Level_Model(model).request);
  LevelModel = Byte(model);
  screen = &Open(3);
  screen->Ctl<QLineEdit>("txtLvBM")->setText(QStringLiteral("10"));
  for (const char* name : {"CmdLvBs", "CmdLvFs"}) {
    SCOPED_TRACE(name);
    QPushButton* key = screen->Ctl<QPushButton>(name);
    Pty_Peer level;
    ASSERT_TRUE(level.Is_Open());
    test::Use_Level_Port(8, level.Slave_Path());
    level.On(request, {test::Level_Script_Of(model)->reading}, 1);
    key->click();
    ASSERT_TRUE(level.Wait_For_Received(request, 10000)) << messages_.Texts().join(u'|').toStdString();
    ASSERT_TRUE(level.Wait_Idle());
    ASSERT_TRUE(Until_Enabled(*key)) << "no reading";
    ASSERT_EQ(InstrumentOnline, 1);
    level.Unplug();
    messages_.boxes.clear();
    const qsizetype sent = level.Received().size();
    key->click();
    const QStringList said = messages_.Texts();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Open Comm: "))) << said[0].toStdString();
    EXPECT_EQ(level.Received().size(), sent) << "something was asked of the gone level";
    EXPECT_FALSE(screen->Timer1().Enabled()) << "a reading is awaited from the gone level";
    EXPECT_EQ(TsWaitState, 0);
    EXPECT_TRUE(key->isEnabled());
    if (screen->Comm().PortOpen()) screen->Comm().Set_PortOpen(false);
    InstrumentOnline = 0;
    TsWaitState = 0;
    CommRxBuffer.clear();
  }
}

// The level staking panel after a backsight and a foresight were read: a
// reading that then fails empties the box of the reading asked for and what
// is worked out from it (the height, its difference, which way to go); the
// other reading and the typed heights stay.
TEST_F(Level_Panel_Failures, AFailedReadingEmptiesOnlyWhatDependsOnIt) {
  const int model = 3;
  const test::Level_Script* script = test::Level_Script_Of(model);
  ASSERT_NE(script, nullptr);
  const QByteArray request(Find_Level_Model(model).request);
  LevelModel = Byte(model);
  screen = &Open(3);
  const auto box = [this](const char* name) { return screen->Ctl<QLineEdit>(name); };
  const auto shown = [this](const char* name) { return Text(*screen, name); };
  struct Asked {
    const char* name;
    const char* key;
    const char* box;    // emptied by its failure
    const char* other;  // kept
  };
  const Asked asked[] = {{"BS", "CmdLvBs", "txtLvBs", "TxtLVFs"}, {"FS", "CmdLvFs", "TxtLVFs", "txtLvBs"}};
  const Level_Failure faults[] = {Level_Failure::Silent, Level_Failure::Error, Level_Failure::Gone};
  for (const Asked& a : asked) {
    for (const Level_Failure f : faults) {
      SCOPED_TRACE(std::string(a.name) + " fails, " + test::Name(f));
      Pty_Peer level;
      ASSERT_TRUE(level.Is_Open());
      test::Use_Level_Port(8, level.Slave_Path());
      box("txtLvBM")->setText(QStringLiteral("10.000"));
      box("TxtLVH1")->setText(QStringLiteral("11.500"));
      // The good backsight, then the good foresight.
      for (const char* key : {"CmdLvBs", "CmdLvFs"}) {
        level.On(request, {script->reading}, 1);
        screen->Ctl<QPushButton>(key)->click();
        ASSERT_TRUE(level.Wait_For_Received(request, 10000)) << messages_.Texts().join(u'|').toStdString();
        ASSERT_TRUE(level.Wait_Idle());
        Until_Enabled(*screen->Ctl<QPushButton>(key));
        level.Clear_Received();
      }
      ASSERT_FALSE(box("TxtLVFs")->text().isEmpty()) << "the foresight was not read";
      ASSERT_FALSE(box("TxtLVH2")->text().isEmpty());
      ASSERT_FALSE(shown("LblLv").isEmpty());
      const QString other = box(a.other)->text();
      messages_.boxes.clear();

      const QByteArray answer = test::Level_Answer_Of(f, *script);
      if (!answer.isEmpty()) level.On(request, {answer}, 1);
      screen->Ctl<QPushButton>(a.key)->click();
      ASSERT_TRUE(level.Wait_For_Received(request, 10000));
      if (!answer.isEmpty()) {
        ASSERT_TRUE(level.Wait_Idle());
        for (int i = 0; i < 20 && screen->Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
      }
      if (f == Level_Failure::Gone) level.Unplug();
      test::Tick_Until_Ended(*screen, clock, 5000);
      EXPECT_FALSE(screen->Timer1().Enabled()) << "the request is still awaited";
      EXPECT_EQ(messages_.Texts().size(), 1) << messages_.Texts().join(u'|').toStdString();

      for (const char* emptied : {a.box, "TxtLVH2", "TxtLvDh"})
        EXPECT_EQ(box(emptied)->text().toStdString(), "") << emptied << " still shows a figure";
      EXPECT_EQ(shown("LblLv").toStdString(), "") << "the way to go is still shown";
      EXPECT_EQ(box(a.other)->text(), other) << a.other << " was not kept";
      EXPECT_EQ(box("txtLvBM")->text(), QStringLiteral("10.000"));
      EXPECT_EQ(box("TxtLVH1")->text(), QStringLiteral("11.500"));
      if (screen->Comm().PortOpen()) screen->Comm().Set_PortOpen(false);
      InstrumentOnline = 0;
      TsReplyLate = 0;
      CommRxBuffer.clear();
      for (const char* b : {"txtLvBs", "TxtLVFs", "TxtLVH2", "TxtLvDh"}) box(b)->clear();
    }
  }
}

// A level that answers its start, read for the backsight and the foresight,
// then on a port opened again (a new cable) leaving its start unanswered on
// one key: the figures that key shows from before are emptied with what is
// worked out from them; the other reading stays.
TEST_F(Level_Panel_Failures, AStartLeftUnansweredEmptiesTheFiguresOfTheReadingAsked) {
  const std::vector<int> models = test::Level_Models_Answering_Their_Start();
  ASSERT_FALSE(models.empty());
  const auto box = [this](const char* name) { return screen->Ctl<QLineEdit>(name); };
  struct Asked {
    const char* key;
    const char* box;    // emptied by its failed start
    const char* other;  // kept
  };
  const Asked asked[] = {{"CmdLvBs", "txtLvBs", "TxtLVFs"}, {"CmdLvFs", "TxtLVFs", "txtLvBs"}};
  for (const int model : models) {
    const Level_Model_Row& row = Find_Level_Model(model);
    LevelModel = Byte(model);
    if (!screen) screen = &Open(3);
    for (const Asked& a : asked) {
      SCOPED_TRACE("level model " + std::to_string(model) + ", " + a.key);
      Pty_Peer level;
      ASSERT_TRUE(level.Is_Open());
      test::Use_Level_Port(8, level.Slave_Path());
      box("txtLvBM")->setText(QStringLiteral("10.000"));
      box("TxtLVH1")->setText(QStringLiteral("11.500"));
      test::Answer_Level_Start(level, model);
      for (const char* key : {"CmdLvBs", "CmdLvFs"}) {
        level.On(row.request, {test::Level_Script_Of(model)->reading}, 1);
        screen->Ctl<QPushButton>(key)->click();
        ASSERT_TRUE(level.Wait_For_Received(row.request, 10000)) << messages_.Texts().join(u'|').toStdString();
        ASSERT_TRUE(level.Wait_Idle());
        Until_Enabled(*screen->Ctl<QPushButton>(key));
        level.Clear_Received();
      }
      ASSERT_FALSE(box(a.box)->text().isEmpty()) << "the reading was not shown";
      ASSERT_FALSE(box("TxtLVH2")->text().isEmpty());
      const QString other = box(a.other)->text();
      // The cable out and in again: the next key opens the port and starts the level.
      screen->Comm().Set_PortOpen(false);
      level.Clear_Rules();
      messages_.boxes.clear();
      screen->Ctl<QPushButton>(a.key)->click();
      EXPECT_EQ(messages_.Texts(), QStringList{LevelStartUnansweredText});
      for (const char* emptied : {a.box, "TxtLVH2", "TxtLvDh"})
        EXPECT_EQ(box(emptied)->text().toStdString(), "") << emptied << " still shows a figure";
      EXPECT_EQ(Text(*screen, "LblLv").toStdString(), "") << "the way to go is still shown";
      EXPECT_EQ(box(a.other)->text(), other) << a.other << " was not kept";
      EXPECT_TRUE(screen->Ctl<QPushButton>(a.key)->isEnabled());
      InstrumentOnline = 0;
      TsWaitState = 0;
      CommRxBuffer.clear();
      for (const char* b : {"txtLvBs", "TxtLVFs", "TxtLVH2", "TxtLvDh"}) box(b)->clear();
    }
  }
}

}  // namespace
}  // namespace brolvex::obs_test
