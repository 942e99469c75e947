// What a mode shows of the instrument after a request that failed: in every
// mode that shows a reading, a good reading fills its fields, then the
// instrument (a Sokkia on a pseudo-terminal) goes silent and the next request
// runs to its time-out on the test clock. The time-out is said in words, the
// mode's reading fields are empty (nothing of the last reading is shown as
// the one just asked for), also after the plan's next redraw, and the fields
// the user typed keep their text.
#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "Pty_Screen_Test.h"
#include "core/Work_Mode_Handler.h"
#include "core/Work_Modes.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "plan/CadStore.h"
#include "plan/PlanTapTools.h"
#include "plan/frmLine.h"
#include "core/Plan_Tools.h"

namespace brolvex::obs_test::failed_fields {
namespace {

const QByteArray Dc1("\x11\r\n");
const QByteArray Backsight_Reply("1000000 0900000 0000000 \r\n");

// One key of the mode and the instrument's answer to the request it sends;
// the request is done once `shows` holds text again (emptied before the key)
// or, with no field named, once the backsight is taken.
struct Sight {
  const char* key;
  QByteArray trigger;
  QByteArray reply;
  const char* shows;
};

// The screen against the instrument; the rows below set it up through it.
class Mode_Screen : public Pty_Screen_Test {
 public:
  frmMain& Open_In(Integer mode) { return Open(mode); }
  // The screen in the mode, the fields typed in order.
  frmMain& Open_Typed(Integer mode, std::initializer_list<std::pair<const char*, const char*>> typed) {
    frmMain& s = Open(mode);
    for (auto [field, text] : typed) Type(s, field, text);
    return s;
  }
  static void Point(const char* name, Double x, Double y, Double h) { Add_Point(QString::fromUtf8(name), x, y, h); }
  static void Type(frmMain& s, const char* field, const char* text) { Type_Enter(s, field, QString::fromUtf8(text)); }
};

struct Mode_Case {
  const char* name;
  Integer mode;
  // The points, the screen in the mode and what the user types.
  frmMain& (*open)(Mode_Screen& t);
  std::vector<Sight> good;
  const char* failing_key;
  std::vector<const char*> reading_fields;   // empty after the failure
  std::vector<const char*> typed_fields;     // as typed, after the failure too
  // What the plan's redraw puts into an emptied reading field: nothing, but
  // where the mode has a default of its own for an empty one.
  std::vector<std::pair<const char*, const char*>> redraw_defaults = {};
};
void PrintTo(const Mode_Case& c, std::ostream* os) { *os << c.name; }

frmMain& Open_Radial(Mode_Screen& t) {
  t.Point("S1", 100, 100, 10);
  t.Point("B1", 200, 100, 10);
  return t.Open_Typed(ModeRadial,
                      {{"txtKikai", "S1"}, {"txtBs", "B1"}, {"txtIH", "1.5"}, {"txtFH", "1.5"}, {"txtTen", "P1"}});
}

frmMain& Open_Field_Book(Mode_Screen& t) {
  t.Point("S1", 100, 100, 10);
  return t.Open_Typed(ModeFieldBook, {{"txtKikai", "S1"}, {"txtFH", "1.5"}, {"txtTen", "P1"}});
}

frmMain& Open_Stake(Mode_Screen& t) {
  t.Point("S1", 0, 0, 10);
  t.Point("B1", 100, 0, 10);
  t.Point("T1", 10, 0, 10.25);
  return t.Open_Typed(ModeStake,
                      {{"txtKikai", "S1"}, {"txtBs", "B1"}, {"txtIH", "1.5"}, {"txtFH", "1.5"}, {"txtSuihei", "T1"}});
}

// The board from A to B, 10 m beyond the station's line to its backsight.
frmMain& Open_Batter(Mode_Screen& t) {
  t.Point("S1", 0, 0, 10);
  t.Point("B1", 100, 0, 10);
  t.Point("A", 10, -5, 10);
  t.Point("B", 10, 5, 10.5);
  return t.Open_Typed(ModeBatter, {{"txtKikai", "S1"}, {"txtBs", "B1"}, {"txtIH", "1.5"}, {"txtFH", "1.5"},
                                   {"txtSuihei", "A"}, {"txtVerti", "B"}, {"txtKyori", "K1"}});
}

// The two sights: A 10 m north of the instrument at height 10, B 10 m east
// at height 11.
frmMain& Open_Two_Sights(Mode_Screen& t, Integer mode) {
  t.Point("A", 110, 100, 10);
  t.Point("B", 100, 110, 11);
  frmMain& s = t.Open_Typed(mode, {{"txtKikai", "A"}, {"txtBs", "B"}, {"txtIH", "1.5"}, {"txtFH", "1.2"}});
  StationIndex = 1;
  BacksightIndex = 2;
  BacksightReading = 1;
  return s;
}
frmMain& Open_Resection_Circles(Mode_Screen& t) {
  frmMain& s = Open_Two_Sights(t, ModeResectionCircles);
  t.Type(s, "txtTen", "P1");
  return s;
}
frmMain& Open_Resection_Radial(Mode_Screen& t) {
  frmMain& s = Open_Two_Sights(t, ModeResectionRadial);
  t.Type(s, "txtTen", "P1");
  return s;
}
frmMain& Open_Boundary(Mode_Screen& t) { return Open_Two_Sights(t, ModeBoundary); }

// The line tool with TS-CAD on and the instrument linked, its set-up S1 to B1.
frmMain& Open_Line_Edit(Mode_Screen& t) {
  t.Point("S1", 100, 100, 10);
  t.Point("B1", 200, 100, 10);
  frmMain& s = t.Open_In(ModeLineEdit);
  frmLine* panel = Show_frmLine(&s);
  EXPECT_NE(panel, nullptr);
  if (!panel) return s;
  panel->CmdCadTS_Click();   // the mode starts with TS-CAD on: off, then on with the link
  BacksightReading = -1;
  panel->CmdCadTS_Click();
  EXPECT_EQ(InstrumentOnline, 1);
  StationIndex = 1;
  BacksightIndex = 2;
  return s;
}

const Sight Backsight{"cmdSetuzoku", "\r\n", Backsight_Reply, nullptr};
const QByteArray Sight_A("0010000 0900000 0000000 \r\n"), Sight_B("0010000 0900000 0900000 \r\n");

// The guidance every stake-out shows beside the mode's own fields.
#define GUIDANCE "TxtGBF", "TxtGRL", "TxtGUD", "txtdh", "lblGmae", "lblGH", "lblGsita"

const Mode_Case Cases[] = {
    {"Radial", ModeRadial, Open_Radial, {Backsight, {"cmdTouroku", Dc1, "0010000 0880000 0900000 \r\n", "txtKyori"}},
     "cmdTouroku",
     {"txtSuihei", "txtVerti"}, {"txtKikai", "txtBs", "txtTen", "txtIH", "txtFH"},
     {{"txtVerti", "90.0000"}}},   // a sight without a zenith is level
    {"FieldBook", ModeFieldBook, Open_Field_Book, {{"cmdTouroku", Dc1, "0100000 0900000 1234500 \r\n", "txtKyori"}},
     "cmdTouroku", {"txtSuihei", "txtVerti"}, {"txtKikai", "txtTen", "txtFH"}},
    {"StakeOut", ModeStake, Open_Stake, {Backsight, {"cmdTouroku", Dc1, "0009600 0900000 0000000 \r\n", "TxtGBF"}},
     "cmdTouroku", {"txtTen", GUIDANCE}, {"txtKikai", "txtBs", "txtSuihei", "txtIH", "txtFH"}},
    {"BatterBoard", ModeBatter, Open_Batter, {Backsight, {"cmdTouroku", Dc1, "0010000 0900000 0000000 \r\n", "TxtGBF"}},
     "cmdTouroku", {"TxtGH", "TxtLVTen", GUIDANCE}, {"txtKikai", "txtBs", "txtSuihei", "txtVerti", "txtKyori", "txtFH"}},
    {"ResectionCircles", ModeResectionCircles, Open_Resection_Circles,
     {{"cmdTouroku", Dc1, Sight_A, "txtSuihei"}, {"cmdSetuzoku", Dc1, Sight_B, "txtKyori"}}, "cmdTouroku",
     {"txtSuihei", "txtVerti", "txtKyori"}, {"txtKikai", "txtBs", "txtTen", "txtIH", "txtFH"}},
    {"ResectionRadial", ModeResectionRadial, Open_Resection_Radial,
     {{"cmdTouroku", Dc1, Sight_A, "txtSuihei"}, {"cmdSetuzoku", Dc1, Sight_B, "txtKyori"}}, "cmdSetuzoku",
     {"txtSuihei", "txtVerti", "txtKyori"}, {"txtKikai", "txtBs", "txtTen", "txtIH", "txtFH"}},
    // txtSuihei is the distance of the coordinates, no reading: kept.
    {"Boundary", ModeBoundary, Open_Boundary,
     {{"cmdTouroku", Dc1, Sight_A, "txtSuihei"}, {"cmdSetuzoku", Dc1, Sight_B, "txtKyori"}}, "cmdSetuzoku",
     {"txtVerti", "txtKyori", "txtTen"}, {"txtKikai", "txtBs", "txtSuihei", "txtIH", "txtFH"}},
    {"LineTool", ModeLineEdit, Open_Line_Edit,
     {{"CmdTourokuTs", QByteArray("\0\r\n", 3), "0012345 0901530 1234500 00\r\n", "txtCadSuihei"}}, "CmdTourokuTs",
     {"txtCadSuihei"}, {}},
};

#undef GUIDANCE

// The screen of a case against its instrument: its good readings taken, a
// key's request left unanswered.
class Request_Screen : public Mode_Screen {
 protected:
  void TearDown() override {
    Set_Clock_Service(nullptr);
    if (frmMain* s = Observation_Screen()) Close_Instrument_Link(*s);
    Mode_Screen::TearDown();
  }
  QString Told() const { return messages_.Texts().join(u'|'); }
  QString Sent() const { return QString::fromLatin1(peer.Received().right(64).toHex(' ')); }
  void Press(frmMain& s, const char* key) {
    auto* button = s.Ctl<QAbstractButton>(key);
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key << " is not offered; told " << Told().toStdString();
    button->click();
  }
  // The case's good readings, each waited for, after what the user typed
  // is kept in `typed` (when given).
  void Take_Good_Readings(frmMain& s, const Mode_Case& c, std::vector<QString>* typed = nullptr) {
    if (typed)
      for (const char* field : c.typed_fields) typed->push_back(Text(s, field));
    for (const Sight& sight : c.good) {
      SCOPED_TRACE(sight.key);
      peer.Clear_Rules();
      peer.On("Xa\r\n", {"\x06"});   // the distance mode of the measuring setting
      peer.On(sight.trigger, {sight.reply}, 1);
      if (sight.shows) s.Ctl<QLineEdit>(sight.shows)->clear();
      Press(s, sight.key);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(Pump_Until(s, [&] {
        const bool shown = sight.shows ? !Text(s, sight.shows).isEmpty() : BacksightDone == 1;
        return shown && TsRequestState == 0 && TsMeasurePhase == 0;
      })) << "told " << Told().toStdString() << " sent " << Sent().toStdString();
    }
  }
  // The key's request, sent and awaited, which the instrument takes but
  // never answers.
  void Ask_Unanswered(frmMain& s, const char* key) {
    peer.Clear_Rules();
    peer.On("Xa\r\n", {"\x06"});
    const qsizetype from = peer.Received().size();
    Press(s, key);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Pump_Until(s, [&] { return peer.Received().size() > from && s.Timer1().Enabled(); }))
        << "no request is awaited; told " << Told().toStdString() << " sent " << Sent().toStdString();
  }
  // The key's request, unanswered, runs out on the test clock (going on
  // from the real one).
  void Time_Out(frmMain& s, const char* key) {
    Ask_Unanswered(s, key);
    if (HasFatalFailure()) return;
    clock.Advance(Tick_Ms() - clock.Tick_Ms());
    Set_Clock_Service(&clock);
    clock.Advance((TsTimeoutIndex + 4) * 1000LL + 1);
    Check_Ts_Timeout(s);
    Set_Clock_Service(nullptr);
  }
  Manual_Clock clock{10};
};

class Failed_Request_Fields : public Request_Screen, public ::testing::WithParamInterface<Mode_Case> {};

TEST_P(Failed_Request_Fields, ATimedOutRequestLeavesNoReadingOfTheModeShown) {
  const Mode_Case& c = GetParam();
  frmMain& s = c.open(*this);
  if (HasFailure()) return;
  std::vector<QString> typed;
  Take_Good_Readings(s, c, &typed);
  if (HasFatalFailure()) return;
  for (const char* field : c.reading_fields) EXPECT_FALSE(Text(s, field).isEmpty()) << field << " shows no reading";
  messages_.boxes.clear();   // what the mode said of the good readings

  Time_Out(s, c.failing_key);
  if (HasFatalFailure()) return;
  ASSERT_EQ(messages_.Texts().size(), 1) << Told().toStdString();
  EXPECT_TRUE(messages_.Texts()[0].startsWith(QStringLiteral("タイムアウトエラーです。"))) << Told().toStdString();
  EXPECT_FALSE(s.Timer1().Enabled());
  for (const char* field : c.reading_fields) EXPECT_EQ(Text(s, field).toStdString(), "") << field;
  for (std::size_t i = 0; i < c.typed_fields.size(); ++i)
    EXPECT_EQ(Text(s, c.typed_fields[i]), typed[i]) << c.typed_fields[i] << " was typed, not measured";
  // Nor does the plan's redraw, which works the mode's figures out again.
  s.Plan().Draw_Plan(-1);
  for (const char* field : c.reading_fields) {
    std::string expected;
    for (auto [name, text] : c.redraw_defaults)
      if (QLatin1String(name) == QLatin1String(field)) expected = text;
    EXPECT_EQ(Text(s, field).toStdString(), expected) << field << " after the redraw";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Failed_Request_Fields, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Mode_Case>& info) { return std::string(info.param.name); });

// The instrument's cable pulled after the mode's good readings, with the
// key's request awaited or with nothing asked. The loss is said in words;
// a request under way leaves none of the mode's reading fields shown, as a
// time-out does, but a reading completed before the loss stays whole, every
// figure of it: it was measured, and no half of it is shown as if the other
// half had gone. What the user typed stays either way.
enum class Loss { Idle, Awaited };
void PrintTo(Loss l, std::ostream* os) { *os << (l == Loss::Idle ? "nothing asked" : "a request awaited"); }
using Loss_Case = std::tuple<Mode_Case, Loss>;

class Lost_Port_Fields : public Request_Screen, public ::testing::WithParamInterface<Loss_Case> {};

TEST_P(Lost_Port_Fields, EmptyOnlyWhatWasAwaited) {
  const auto& [c, loss] = GetParam();
  frmMain& s = c.open(*this);
  if (HasFailure()) return;
  std::vector<QString> typed;
  Take_Good_Readings(s, c, &typed);
  if (HasFatalFailure()) return;
  // The reading as shown: the mode's reading fields and those each sight filled.
  std::vector<const char*> reading = c.reading_fields;
  for (const Sight& sight : c.good)
    if (sight.shows) reading.push_back(sight.shows);
  std::vector<QString> shown;
  for (const char* field : reading) shown.push_back(Text(s, field));
  messages_.boxes.clear();
  if (loss == Loss::Awaited) Ask_Unanswered(s, c.failing_key);
  if (HasFatalFailure()) return;

  peer.Unplug();
  ASSERT_TRUE(Pump_Until(s, [&] { return !messages_.Texts().isEmpty(); })) << "the loss was not told";
  EXPECT_EQ(messages_.Texts(), QStringList{TsPortLostText});
  EXPECT_FALSE(s.Timer1().Enabled());
  if (loss == Loss::Awaited) {
    for (const char* field : c.reading_fields) EXPECT_EQ(Text(s, field).toStdString(), "") << field;
  } else {
    for (std::size_t i = 0; i < reading.size(); ++i)
      EXPECT_EQ(Text(s, reading[i]), shown[i]) << reading[i] << " went with the cable";
  }
  for (std::size_t i = 0; i < c.typed_fields.size(); ++i)
    EXPECT_EQ(Text(s, c.typed_fields[i]), typed[i]) << c.typed_fields[i] << " was typed, not measured";
}

INSTANTIATE_TEST_SUITE_P(Modes, Lost_Port_Fields, ::testing::Combine(::testing::ValuesIn(Cases),
                                                                    ::testing::Values(Loss::Idle, Loss::Awaited)),
                         [](const ::testing::TestParamInfo<Loss_Case>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Loss::Idle ? "NothingAsked" : "RequestAwaited");
                         });

// The line tool's tap after a reading draws the line along its angle; after
// a request that failed and emptied the angle, the tap draws none along the
// angle of the reading before.
class Line_Tool_Tap : public Failed_Request_Fields {};

TEST_F(Line_Tool_Tap, ATapAfterAFailedReadingDrawsNoLineAlongTheLastAngle) {
  const Mode_Case& c = Cases[std::size(Cases) - 1];
  ASSERT_EQ(c.mode, ModeLineEdit);
  frmMain& s = c.open(*this);
  if (HasFailure()) return;
  const Integer lines = CadLineCount;
  auto tap = [] {
    Double x = 150, y = 120;
    Plan_Tool_Tap(ToolInstrumentLine, x, y);
  };
  Take_Good_Readings(s, c);
  if (HasFatalFailure()) return;
  Time_Out(s, c.failing_key);
  if (HasFatalFailure()) return;
  tap();
  EXPECT_EQ(CadLineCount, lines) << "a line went along the angle of the reading before";
  // A new reading gives the tap its line again.
  Take_Good_Readings(s, c);
  if (HasFatalFailure()) return;
  tap();
  EXPECT_EQ(CadLineCount, lines + 1);
}

// A mode that takes the total station's readings, asked or tracked, or that
// names fields of a reading, has its row above: a new one cannot be left out.
TEST(Failed_Request_Field_Rows, EveryModeThatShowsAReadingHasARow) {
  Install_Work_Mode_Handlers();
  std::set<Integer> rows;
  for (const Mode_Case& c : Cases) rows.insert(c.mode);
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    const Work_Mode_Handler* h = Work_Mode_Handler_Of(row.mode);
    const bool reads = row.receive == Mode_Receive::Ts ||
                       (h && (h->asked_reading || h->tracking_reading || Reading_Fields_Of(*h, Asked_Request::Ts_Reading)));
    if (reads) {
      EXPECT_TRUE(rows.count(row.mode)) << "mode " << row.mode << " " << row.list_text << " has no row";
    }
  }
  Uninstall_All_Work_Mode_Handlers();
}

}  // namespace
}  // namespace brolvex::obs_test::failed_fields
