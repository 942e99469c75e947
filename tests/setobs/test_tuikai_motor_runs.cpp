// Automatic sets through the real dialog against a simulated motorised
// instrument of each family on a pseudo-terminal (support/Motor_Sim).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "books/Books_Install_gui.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/Link_State.h"
#include "instruments/Topcon.h"
#include "instruments/Topcon_Motor.h"
#include "instruments/Ts_Cycle.h"
#include "obsfiles/Obsfiles_Install.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "setobs/Setobs_Install_gui.h"
#include "setobs/Tuikai_Auto_Family.h"
#include "setobs/frmTuikai.h"
#include "support/Motor_Sim.h"
#include "support/Peer_Catch_Up.h"
#include "support/Pty_Peer.h"
#include "Set_Observation_Test.h"

namespace brolvex::obs_test {
namespace {

using Family = Motor_Family;

// How the instrument answers the prism constant "PMS": as it should, not at
// all, with garbage, with its NAK, only after the request has ended, or with
// the cable pulled as it comes (last: the device is gone for good).
enum class Pms_Answer { Taken, Silent, Garbage, Refused, Late, Unplugged };
constexpr Pms_Answer Pms_Answers[] = {Pms_Answer::Taken,   Pms_Answer::Silent, Pms_Answer::Garbage,
                                      Pms_Answer::Refused, Pms_Answer::Late,   Pms_Answer::Unplugged};
const char* Pms_Answer_Name(Pms_Answer a) {
  switch (a) {
    case Pms_Answer::Taken: return "taken";
    case Pms_Answer::Silent: return "silent";
    case Pms_Answer::Garbage: return "garbage";
    case Pms_Answer::Refused: return "refused";
    case Pms_Answer::Late: return "late";
    case Pms_Answer::Unplugged: return "unplugged";
  }
  return "";
}
const QByteArray Topcon_Ack("\x06" "006\x03\r\n");
const QString Remeasure_Question = QStringLiteral("測定エラーです、再測しますか。");

class Motor_Runs : public Set_Observation_Test {
 protected:
  void SetUp() override {
    Set_Observation_Test::SetUp();
    if (!peer_.Is_Open()) GTEST_SKIP() << peer_.Error().toStdString();
    SerialPort::Set_Device_Path(9, peer_.Slave_Path());
    TsCommPort = 9;
    TsBaudRate = "9600", TsParity = "N", TsDataBits = "8", TsStopBits = "1";
    TsWaitMs = 0, TsChecksumOn = 0, TsTimeoutIndex = 0, TurnWaitSeconds = 0;
    LeicaIsTps1100 = 1;
    TuikaiMeasureButton = 0, TuikaiAutoCircle = 1, TuikaiMemoInput = 0, TuikaiNoBsDistance = 0;
    WorkMode = ModeTuikai;
    messages_.default_answer = AnsYes;  // go on after set 1
  }
  void TearDown() override {
    Set_Clock_Service(nullptr);
    if (f_) {
      if (f_->Comm().PortOpen()) f_->Comm().Set_PortOpen(false);
      f_.reset();
    }
    SerialPort::Set_Device_Path(9, QString());
    InstrumentOnline = 0;
    TsModel = 0, LeicaIsTps1100 = 0;
    PrismConstantMm = 0;
    CommRxBuffer.clear();
    Set_Observation_Test::TearDown();
  }
  static int Model(Family family) { return family == Family::Srx ? 25 : family == Family::Leica ? 6 : 16; }
  // The dialog on the observation page of a 全自動対回 station of ２級基準点
  // with a grade-2 instrument (3 sets), the instrument simulated.
  frmTuikai& Open(Family family, const std::function<void(frmTuikai&)>& conditions = {}) {
    TsModel = Byte(Model(family));
    sim_ = std::make_unique<Motor_Sim>(peer_, family);
    f_ = std::make_unique<frmTuikai>();
    frmTuikai& f = *f_;
    // The waits run on a test clock that moves on once the instrument has
    // read and answered all it was sent, however late a loaded machine lets
    // it.
    clock_.on_idle = [this] {
      if (!unplugged_) catch_up_(f_->Comm(), [this] { return sim_->Poll(); });
      if (f_->Comm().PortOpen()) f_->Comm().Wait_For_Input(2);
      // A wait the instrument leaves unanswered goes by in large steps,
      // until the program sends again.
      if (silent_since_ >= 0 && catch_up_.Sent().size() > silent_since_) silent_since_ = -1;
      if (silent_since_ >= 0 || unplugged_) clock_.Advance(1000);
    };
    Set_Clock_Service(&clock_);
    f.Form_Load();
    f.show();
    f.Form_Activate();
    f.findChild<QRadioButton*>("Option4_5")->setChecked(true);  // 基準点測量
    f.findChild<QRadioButton*>("Option3_0")->setChecked(true);  // 全自動対回
    f.cmdOK1_Click();
    widget::Set_Text(f.findChild<QWidget*>("TxtRosen"), "A1");
    f.CmdOK3_Click();
    f.findChild<QRadioButton*>("Option1_1")->click();  // ２級基準点
    f.findChild<QRadioButton*>("Option2_1")->setChecked(true);  // grade 2: 3 sets
    f.cmdOK_Click();
    if (conditions) conditions(f);
    f.cmdOK4_Click();
    EXPECT_TRUE(widget::Visible(f.findChild<QWidget*>("Frame1")));
    widget::Set_Text(f.findChild<QWidget*>("txtKikai"), "S1");
    return f;
  }
  // The observer's face-left sights of set 1 on four targets, each with its
  // prism constant where they are given.
  void First_Half(frmTuikai& f, const std::vector<QString>& prisms = {}) {
    const Double directions[] = {0.0100, 45.1020, 90.2030, 180.3040};
    for (int k = 0; k < 4; ++k) {
      sim_->h = directions[k];  // the observer points the telescope
      if (!prisms.empty()) widget::Set_Text(f.findChild<QWidget*>("ComboPrizum"), prisms[size_t(k)]);
      widget::Set_Text(f.findChild<QWidget*>("txtTen"), QStringLiteral("T%1").arg(k + 1));
      f.CmdTourokuTs_Click();
    }
    ASSERT_EQ(f.State().DirectionCount, 4) << messages_.Texts().join(" / ").toStdString();
  }
  // Ends the case: the instrument has read all the program sent (the
  // closing of the link too) before what it received is forgotten, so none
  // of it counts for the next case.
  void Close() {
    f_->CmdCancel5_Click();
    f_.reset();
    catch_up_.After_Close();
    peer_.Clear_Received();
    messages_.boxes.clear();
  }
  // The GPT9000 station with ﾌﾟﾘｽﾞﾑ定数を設定する ticked, its prism list
  // written.
  frmTuikai& Open_Setting_Prisms() {
    Write("txt/Prizumu.txt", "0\r\n-30\r\n-40\r\n");
    return Open(Family::Gpt9000, [](frmTuikai& form) {
      widget::Set_Value(form.findChild<QWidget*>("Check3"), 0);
      widget::Set_Value(form.findChild<QWidget*>("Check4"), 1);
    });
  }
  // The instrument answers every "PMS" as `a` says.
  void Answer_Pms(Pms_Answer a) {
    sim_->fault = [this, a](const QByteArray& cmd, std::vector<QByteArray>& answer) {
      if (!cmd.startsWith("PMS") || a == Pms_Answer::Taken) return false;
      if (a == Pms_Answer::Garbage) answer = {"\x7f#GARBAGE?GARBAGE%\r\n"};
      if (a == Pms_Answer::Refused) answer = {"\x15" "021\x03\r\n"};
      if (!answer.empty()) return false;
      if (a == Pms_Answer::Unplugged) {
        peer_.Unplug();
        unplugged_ = true;
      }
      silent_since_ = catch_up_.Sent().size();
      return true;
    };
  }
  // The answer that comes after the request has ended reaches the port and
  // the dialog's receive event; it must change nothing.
  void Answer_Late() {
    peer_.Send({Topcon_Ack});
    EXPECT_TRUE(peer_.Wait_Idle());
    for (int i = 0; i < 20 && f_->Comm().Wait_For_Input(5); ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // The dialog closed without a word to the instrument, whose cable is out.
  void Close_Unplugged() {
    f_->CmdCancel5_Click();
    f_.reset();
    messages_.boxes.clear();
  }
  int Sights(frmTuikai& f) const { return f.findChild<Flex_Grid*>("Grid1")->Rows() - 2; }
  int Count(const char* command) const {
    return int(std::count_if(sim_->commands.begin(), sim_->commands.end(),
                             [&](const QByteArray& c) { return c.startsWith(command); }));
  }

  Pty_Peer peer_;
  Peer_Catch_Up catch_up_{peer_};
  Manual_Clock clock_{50};
  std::unique_ptr<Motor_Sim> sim_;
  std::unique_ptr<frmTuikai> f_;
  // The received bytes when the instrument went silent (-1: it answers).
  qsizetype silent_since_ = -1;
  bool unplugged_ = false;  // the cable was pulled: nothing answers any more
};

// The observation frame by family and option: the GPT9000 with
// ﾌﾟﾘｽﾞﾑ定数を設定する offers the prism list, and its observer's first sight
// sends the constant chosen there; the TPS1100 with
// 1対回目の正も自動視準を使用 starts with 測距なし unticked.
TEST_F(Motor_Runs, TheObservationFrameFollowsTheFamilysOptions) {
  Write("txt/Prizumu.txt", "0\r\n-30\r\n-40\r\n");
  TuikaiNoBsDistance = 1;
  const struct {
    Family family;
    int check3, check4;
    bool prism_shown;
    int no_distance;
  } cases[] = {{Family::Gpt9000, 0, 1, true, 1}, {Family::Gpt9000, 1, 0, false, 1}, {Family::Leica, 1, 0, false, 0},
               {Family::Leica, 0, 0, false, 1},  {Family::Srx, 1, 0, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Model(c.family) * 100 + c.check3 * 10 + c.check4);
    frmTuikai& f = Open(c.family, [&](frmTuikai& form) {
      widget::Set_Value(form.findChild<QWidget*>("Check3"), c.check3);
      widget::Set_Value(form.findChild<QWidget*>("Check4"), c.check4);
    });
    EXPECT_EQ(widget::Visible(f.findChild<QWidget*>("Label17")), c.prism_shown);
    EXPECT_EQ(widget::Visible(f.findChild<QWidget*>("ComboPrizum")), c.prism_shown);
    EXPECT_FALSE(widget::Visible(f.findChild<QWidget*>("TextPrz")));
    EXPECT_EQ(widget::Value(f.findChild<QWidget*>("Check1")), c.no_distance);
    if (c.prism_shown) {
      widget::Set_Text(f.findChild<QWidget*>("ComboPrizum"), QStringLiteral("-30"));
      widget::Set_Text(f.findChild<QWidget*>("txtTen"), QStringLiteral("T1"));
      f.CmdTourokuTs_Click();
      EXPECT_EQ(Count("PMS-300"), 1);
      EXPECT_EQ(Count("PMS"), 1);
    }
    Close();
  }
  TuikaiNoBsDistance = 0;
}

// A full run of 3 sets on 4 targets: every half-set visited, the station
// result shown, the instrument back on face left, and the commands the
// family sends (the observer's half-set, then the run) as the sequence of
// the automatic sets gives them. The TPS1100 starts with its access word on
// a line of its own; the SRX run hands half-set 1R the state of 測距なし, so
// auto-pointing goes on before a face-right sight of set 1 only once the
// measurement has set the distance flag (targets 3, 2, 1), besides once for
// the run's collimation mode.
TEST_F(Motor_Runs, ThreeSetsOfFourTargetsOnEachFamily) {
  const struct {
    Family family;
    size_t first_half, run;
    int auto_pointing_on;  // SRX "*/PA 1," in the run
  } cases[] = {
      // 2 of the TPS1100's first half come from opening the link.
      {Family::Srx, 15, 70, 4},
      {Family::Leica, 22, 70, 0},
      {Family::Gpt9000, 23, 133, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Model(c.family));
    frmTuikai& f = Open(c.family);
    First_Half(f);
    const size_t first_half = sim_->commands.size();
    if (c.family == Family::Leica) {
      const auto word = std::find_if(sim_->commands.begin(), sim_->commands.end(), [](const QByteArray& cmd) {
        return QRegularExpression("^[A-Z]{8}$").match(QString::fromLatin1(cmd)).hasMatch();
      });
      ASSERT_NE(word, sim_->commands.end()) << "no access word";
      EXPECT_EQ(*(word + 1), "SET/178/0");  // the start's ATR off follows it
    }
    f.cmdTuikai_Click();
    EXPECT_TRUE(widget::Visible(f.findChild<QWidget*>("Frame14"))) << messages_.Texts().join(" / ").toStdString();
    EXPECT_TRUE(messages_.Texts().contains("対回観測が終了しました。"));
    EXPECT_EQ(Sights(f), 24);
    EXPECT_FALSE(sim_->face_right);
    EXPECT_EQ(first_half, c.first_half);
    EXPECT_EQ(sim_->commands.size() - first_half, c.run);
    if (c.family == Family::Srx) {
      EXPECT_EQ(std::count_if(sim_->commands.begin() + first_half, sim_->commands.end(),
                              [](const QByteArray& cmd) { return cmd.startsWith("*/PA 1,"); }),
                c.auto_pointing_on);
    }
    Close();
  }
}

// The reading list follows the run as the grid does. At every reading of
// the automatic sets it holds one line a recorded sight, its newest line in
// view and on the screen as drawn now (the run lets the dialog repaint
// between sights); after the run its 24 lines are the grid's labels and
// targets in order, the last one selected.
TEST_F(Motor_Runs, ReadingListShowsEverySightOfEverySet) {
  frmTuikai& f = Open(Family::Srx);
  auto* list = f.findChild<QListWidget*>("List2");
  ASSERT_NE(list, nullptr);
  // What the screen shows of the list (the offscreen screen shows what was
  // last painted), against the list drawn afresh.
  const bool screen_readable = QGuiApplication::platformName() == "offscreen";
  auto on_screen_as_drawn = [&] {
    const QPoint at = list->mapTo(&f, QPoint(0, 0));
    const QImage shown = f.screen()->grabWindow(f.winId(), at.x(), at.y(), list->width(), list->height()).toImage();
    return shown.convertToFormat(QImage::Format_RGB32) == list->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  struct Moment {
    int sights, lines;
    bool newest_in_view, as_drawn;
  };
  std::vector<Moment> moments;
  bool running = false;
  sim_->misreading = [&](const Motor_Sim&) {
    if (!running) return Motor_Sim::Error{};
    const int n = list->count();
    const bool in_view = n > 0 && list->viewport()->rect().contains(list->visualItemRect(list->item(n - 1)));
    moments.push_back({Sights(f), n, in_view, !screen_readable || on_screen_as_drawn()});
    return Motor_Sim::Error{};
  };
  First_Half(f);
  running = true;
  f.cmdTuikai_Click();
  ASSERT_EQ(Sights(f), 24) << messages_.Texts().join(" / ").toStdString();
  ASSERT_EQ(moments.size(), 8u + 16u);  // 1R two readings a sight (two distances), then one
  for (size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "reading " << i << " of the run, " << moments[i].sights << " sights");
    EXPECT_EQ(moments[i].lines, moments[i].sights);
    EXPECT_TRUE(moments[i].newest_in_view);
    EXPECT_TRUE(moments[i].as_drawn);
  }
  const Flex_Grid* grid = f.findChild<Flex_Grid*>("Grid1");
  ASSERT_EQ(list->count(), 24);
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(list->item(r - 1)->text(), grid->Text_Matrix(r, 1) + "  " + grid->Text_Matrix(r, 2)) << r;
  EXPECT_EQ(list->currentRow(), 23);
  Close();
}

// A face change the instrument refuses stops the run there: "反転失敗。",
// nothing recorded on the wrong face, no further face change. The TPS1100
// answers its ATR switch with "?" just before: that answer is not the face
// change's.
TEST_F(Motor_Runs, RefusedFaceChangeStopsTheRunOnTheFaceItIsOn) {
  const struct {
    Family family;
    const char* face_command;
    std::vector<QByteArray> refusal;
  } cases[] = {
      {Family::Srx, "*DHF", {"\x05"}},
      {Family::Leica, "CFACE", {"@W1285\r\n"}},
      {Family::Gpt9000, "TOV", {"\x06" "006\x03\r\n", Topcon_Frame("TMS0003")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Model(c.family));
    frmTuikai& f = Open(c.family);
    First_Half(f);
    const QByteArray face_command = c.face_command;
    const std::vector<QByteArray> refusal = c.refusal;
    sim_->fault = [face_command, refusal](const QByteArray& cmd, std::vector<QByteArray>& answer) {
      if (cmd.startsWith(face_command)) answer = refusal;
      return false;
    };
    f.cmdTuikai_Click();
    EXPECT_TRUE(messages_.Texts().contains("反転失敗。")) << messages_.Texts().join(" / ").toStdString();
    EXPECT_EQ(Sights(f), 4);
    EXPECT_FALSE(sim_->face_right);
    EXPECT_EQ(Count(c.face_command), 1);
    EXPECT_TRUE(widget::Visible(f.findChild<QWidget*>("Frame5")));
    Close();
  }
}

// The TPS1100's turn and face change are taken only by its line "?": a
// turn answered with garbage that holds a "?", an error line or nothing is
// tried again and, after the third, ends the run with "旋回観測エラー"; a
// face change answered with that garbage ends it with "反転失敗。".
TEST_F(Motor_Runs, ALeicaTurnOrFaceChangeIsTakenOnlyByItsAcknowledgement) {
  const QByteArray garbage("\x7f#GARBAGE?GARBAGE%\r\n");
  const struct {
    const char* command;
    std::vector<QByteArray> answer;  // none: silent
    const char* told;
    int sent;
    int sights;  // recorded before the run stopped
  } cases[] = {
      // The run's first sight is the target already aimed at: no turn.
      {"POSIT/A/", {garbage}, "旋回観測エラー", 3, 4 + 1},
      {"POSIT/A/", {"@E139\r\n"}, "旋回観測エラー", 3, 4 + 1},
      {"POSIT/A/", {}, "旋回観測エラー", 3, 4 + 1},
      {"CFACE", {garbage}, "反転失敗。", 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.answer.empty() ? " silent" : " " + c.answer.front().toStdString()));
    frmTuikai& f = Open(Family::Leica);
    First_Half(f);
    const QByteArray command = c.command;
    const std::vector<QByteArray> answer = c.answer;
    sim_->fault = [this, command, answer](const QByteArray& cmd, std::vector<QByteArray>& out) {
      if (!cmd.startsWith(command)) return false;
      if (!answer.empty()) {
        out = answer;
        return false;
      }
      silent_since_ = catch_up_.Sent().size();
      return true;
    };
    f.cmdTuikai_Click();
    const QStringList texts = messages_.Texts();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.told))) << texts.join(" / ").toStdString();
    EXPECT_EQ(Count(c.command), c.sent);
    EXPECT_EQ(Sights(f), c.sights);
    silent_since_ = -1;
    Close();
  }
}

// No reply to a sight of half-set 1R, and No to measuring again: the run
// ends with the instrument turned back to face left. The GPT9000 takes the
// stop "c" CR LF and the next frame as one frame with a wrong check and
// answers NAK; the frame goes out again.
TEST_F(Motor_Runs, TimeOutInFaceRightEndsOnFaceLeft) {
  const struct {
    Family family;
    const char *turn, *request, *face_left;
  } cases[] = {
      {Family::Srx, "*DHA", "\x11", "*DHF"},
      {Family::Leica, "POSIT/A/", "GET/M/", "CFACE"},
      {Family::Gpt9000, "TLA", "C", "TOV0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Model(c.family));
    messages_.default_answer = AnsNo;
    frmTuikai& f = Open(c.family);
    First_Half(f);
    // Silent to the first measurement after the run's first turn.
    bool turned = false, silent = false;
    const QByteArray turn = c.turn, request = c.request;
    sim_->fault = [&, turn, request](const QByteArray& cmd, std::vector<QByteArray>&) {
      if (cmd.startsWith(turn)) turned = true;
      if (turned && !silent && cmd.startsWith(request)) {
        silent_since_ = catch_up_.Sent().size();
        return silent = true;
      }
      return false;
    };
    f.cmdTuikai_Click();
    ASSERT_TRUE(silent);
    const QStringList texts = messages_.Texts();
    EXPECT_TRUE(texts.contains("タイムアウトエラー。")) << texts.join(" / ").toStdString();
    EXPECT_TRUE(texts.contains("測定エラーです、再測しますか。"));
    EXPECT_EQ(Sights(f), 4 + 1);  // target 4 of 1R was recorded
    EXPECT_FALSE(sim_->face_right);
    EXPECT_TRUE(widget::Visible(f.findChild<QWidget*>("Frame5")));
    if (c.family == Family::Gpt9000) {
      // The face change went out twice: behind the stop, refused, then on its own.
      EXPECT_EQ(Count(c.face_left), 1);
      EXPECT_EQ(Count("c\r\nTOV0"), 1);
    }
    Close();
  }
}

// The constant of the observer's first sight ("PMS" of the chosen prism) is
// the instrument's only once it has taken it: otherwise the sight is not
// taken, "プリズム定数 設定エラー" (or the cable's words) is said once, the
// constant stays as it was, a late answer changes nothing and the same
// sight then goes through.
TEST_F(Motor_Runs, FirstSightsPrismConstantIsKeptUntilTheInstrumentTakesIt) {
  messages_.default_answer = AnsNo;  // a sight that failed is not measured again at once
  for (const Pms_Answer a : Pms_Answers) {
    SCOPED_TRACE(Pms_Answer_Name(a));
    PrismConstantMm = -40;
    frmTuikai& f = Open_Setting_Prisms();
    Answer_Pms(a);
    messages_.boxes.clear();
    widget::Set_Text(f.findChild<QWidget*>("ComboPrizum"), QStringLiteral("-30"));
    widget::Set_Text(f.findChild<QWidget*>("txtTen"), QStringLiteral("T1"));
    f.CmdTourokuTs_Click();
    const bool taken = a == Pms_Answer::Taken;
    EXPECT_EQ(PrismConstantMm, taken ? -30 : -40);
    EXPECT_EQ(f.State().DirectionCount, taken ? 1 : 0);
    // The first sight starts by asking for the circle; one that failed asks
    // whether to measure again.
    QStringList told{auto_sets::CirclePrompt};
    if (!taken) told << (a == Pms_Answer::Unplugged ? TsPortLostText : TopconPrismFailedText) << Remeasure_Question;
    EXPECT_EQ(messages_.Texts(), told) << messages_.Texts().join(" / ").toStdString();
    if (a == Pms_Answer::Unplugged) {
      Close_Unplugged();
      continue;
    }
    messages_.boxes.clear();
    if (a == Pms_Answer::Late) {
      Answer_Late();
      EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" / ").toStdString();
      EXPECT_EQ(PrismConstantMm, -40);
    }
    Answer_Pms(Pms_Answer::Taken);
    f.CmdTourokuTs_Click();
    EXPECT_EQ(PrismConstantMm, -30);
    EXPECT_EQ(f.State().DirectionCount, taken ? 2 : 1);
    for (const QString& failed : {TopconPrismFailedText, Remeasure_Question})
      EXPECT_FALSE(messages_.Texts().contains(failed)) << messages_.Texts().join(" / ").toStdString();
    Close();
  }
}

// In the run each target's prism constant goes to the instrument as the
// target is turned to. One not taken ends the half-set after the third try
// with "プリズム定数設定エラー。2" (the cable's words when it was pulled),
// told once; nothing is recorded at that target and the constant stays the
// last one taken. Targets 1 and 3 have -30 mm, 2 and 4 -40 mm.
TEST_F(Motor_Runs, TargetsPrismConstantNotTakenEndsTheHalfSetInWords) {
  const QString failed = QStringLiteral("プリズム定数設定エラー。2");
  for (const Pms_Answer a : Pms_Answers) {
    SCOPED_TRACE(Pms_Answer_Name(a));
    frmTuikai& f = Open_Setting_Prisms();
    First_Half(f, {"-30", "-40", "-30", "-40"});
    EXPECT_EQ(PrismConstantMm, -40);
    Answer_Pms(a);
    messages_.boxes.clear();
    f.cmdTuikai_Click();
    const QStringList texts = messages_.Texts();
    if (a == Pms_Answer::Taken) {
      EXPECT_TRUE(texts.contains("対回観測が終了しました。")) << texts.join(" / ").toStdString();
      EXPECT_EQ(Sights(f), 24);
      EXPECT_FALSE(texts.contains(failed));
      Close();
      continue;
    }
    // Half-set 1R starts on target 4, where set 1 ended: no constant is sent
    // there, and its sight is recorded; target 3's constant is refused.
    EXPECT_EQ(Sights(f), 4 + 1);
    EXPECT_EQ(PrismConstantMm, -40);
    const QString told = a == Pms_Answer::Unplugged ? TsPortLostText : failed;
    EXPECT_EQ(texts.count(told), 1) << texts.join(" / ").toStdString();
    EXPECT_FALSE(texts.contains(TopconPrismFailedText));
    if (a != Pms_Answer::Unplugged) EXPECT_FALSE(texts.contains(TsPortLostText));
    else EXPECT_FALSE(texts.contains(failed)) << texts.join(" / ").toStdString();
    if (a == Pms_Answer::Unplugged) {
      Close_Unplugged();
      continue;
    }
    if (a == Pms_Answer::Late) {
      messages_.boxes.clear();
      Answer_Late();
      EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" / ").toStdString();
      EXPECT_EQ(PrismConstantMm, -40);
    }
    Close();
  }
}

}  // namespace
}  // namespace brolvex::obs_test
