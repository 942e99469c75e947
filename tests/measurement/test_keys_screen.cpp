// The key bar on the real screen: the captions that carry state per mode,
// F6 of the inverse radial traverse and the boundary mode, F5 of the
// coordinate input.
#include <QAbstractButton>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "core/Services.h"
#include "core/SiteFilesFormat.h"
#include "measurement/Area_Keys.h"
#include "measurement/Key_Map.h"

namespace brolvex::obs_test {
namespace {

// Opens screens or switches them through the mode list, so the real layout and captions are in
// force when a key handler is called. The tests follow the captions from mode to mode, the two
// views of the inverse radial, and the checks that stand between typed fields and the point list
// or a lot file. Results are read from the global point list, the controls and the recorded
// messages. Tests that go through several cases rebuild or switch the state between them, as the
// fixture adds nothing to its base.
class Keys_Screen : public Screen_Test {};

TEST_F(Keys_Screen, CaptionsOfTheMeasuringModes) {
  frmMain& s = Open(ModeCoordInput);
  struct Row {
    Integer mode;
    // A null F6 caption means that the key must be hidden in that mode, not that its text goes
    // unchecked.
    const char *f5, *f6, *f7;
  } rows[] = {
      {ModeRadial, "測定(F5)", "ＢＳ(F6)", "登録(F7)"},   {ModeInverseRadial, "戻る(F5)", "計算(F6)", "消去(F7)"},
      {ModeResectionCircles, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)"}, {ModeResectionRadial, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)"},
      {ModeBoundary, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)"},  {ModeFieldBook, "測定(F5)", nullptr, "登録(F7)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    // Each mode is entered from coordinate input, so its captions cannot be left over from the row
    // before. Several rows share captions, and a missed update would otherwise pass unseen.
    s.Combo_Set(ModeCoordInput);
    s.Combo_Set(r.mode);
    EXPECT_EQ(Text(s, "cmdTouroku"), QString::fromUtf8(r.f5));
    if (r.f6) { EXPECT_EQ(Text(s, "cmdSetuzoku"), QString::fromUtf8(r.f6)); }
    else EXPECT_FALSE(Shown(s, "cmdSetuzoku"));
    EXPECT_EQ(Text(s, "CmdTourokuTs"), QString::fromUtf8(r.f7));
  }
  EXPECT_EQ(Text(s, "CmdMemo"), QStringLiteral("INS(F8)"));   // mode 42 last
}

TEST_F(Keys_Screen, InverseRadialF6SwitchesViewsAndBoundaryNeedsPointB) {
  Add_Point("S1", 0, 0);
  frmMain& s = Open(ModeInverseRadial);
  SaveKirokubo = 0;
  // The first press goes to the result view: the caption now offers the way back, F5 and F7 are
  // off and the plan is hidden. The second press must bring the captions and the plan back.
  cmdSetuzoku_Main(s, 0);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("入力(F6)"));
  EXPECT_FALSE(s.Ctl<QWidget>("cmdTouroku")->isEnabled());
  EXPECT_FALSE(s.Ctl<QWidget>("CmdTourokuTs")->isEnabled());
  EXPECT_FALSE(Shown(s, "PicMain"));
  cmdSetuzoku_Main(s, 0);
  EXPECT_EQ(Text(s, "cmdSetuzoku"), QStringLiteral("計算(F6)"));
  EXPECT_EQ(Text(s, "CmdTourokuTs"), QStringLiteral("消去(F7)"));
  EXPECT_TRUE(Shown(s, "PicMain"));
  s.Combo_Set(ModeBoundary);
  // Two blanks must count as no point at all. The refusal has to come before any connection, so
  // the link flag stays 0.
  s.Ctl<QLineEdit>("txtBs")->setText(QStringLiteral("  "));
  cmdSetuzoku_Main(s, 0);
  EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("点Ｂを指示してください。")});
  EXPECT_EQ(InstrumentOnline, 0);
}

TEST_F(Keys_Screen, CoordinateInputAppendsWithoutHeightAndRefusesUnsafeNames) {
  frmMain& s = Open(ModeCoordInput);
  s.Ctl<QLineEdit>("txtKikai")->setText(QStringLiteral("N1"));
  s.Ctl<QLineEdit>("txtSuihei")->setText(QStringLiteral("10"));
  s.Ctl<QLineEdit>("txtKyori")->setText(QStringLiteral("20"));
  s.Ctl<QLineEdit>("txtTen")->setText(QString());
  cmdTouroku_Main(s);
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointH[1], NoHeight);   // an empty height is no height, not 0
  // After storing N1 the field moves on to the next name, so a series can be entered without
  // retyping it.
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("N2"));
  s.Ctl<QLineEdit>("txtKikai")->setText(QStringLiteral("A,B"));
  cmdTouroku_Main(s);
  EXPECT_EQ(PointCount, 1);
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("名前やメモにコンマ（,）や制御文字は使えません。")));
}

// F5 of the coordinate input takes no coordinate it cannot read (an empty
// field is no 0), and replaces the coordinates of a point the list holds
// only when the user says so.
TEST_F(Keys_Screen, CoordinateInputRefusesWhatDoesNotReadAndAsksBeforeReplacingAPoint) {
  // The question carries the name of the point in doubt, so this text fits only the rows that type
  // K1.
  const QString question = QStringLiteral("同一点名があります。\r\n[ K1 ]\r\n上書きしますか｡ ");
  struct Row {
    const char* what;
    // "2x" and "1a.5" begin with digits, so reading just the leading part would wrongly give 2 and
    // 1. "2E+07" does read, as 20000000, and is refused for passing the limit of 10000000.
    const char *name, *x, *y, *h;
    int answer;             // to the overwrite question, 0 when none is asked
    const char* told;       // the refusal, or nullptr
    bool stored;
  } rows[] = {
      {"a new point, X and Y empty", "N1", "", "", "", 0, "Ｘ座標を数値で入力してください。", false},
      {"a new point, Y no number", "N1", "10", "2x", "", 0, "Ｙ座標を数値で入力してください。", false},
      {"a new point, X too far", "N1", "2E+07", "5", "", 0, "Ｘ座標が大きすぎます。±10000000 m までです。", false},
      {"a new point, height no number", "N1", "10", "20", "1a.5", 0, "標高を数値で入力してください。", false},
      {"a new point, whole", "N1", "10", "20", "1.5", 0, nullptr, true},
      {"K1 of the lot, X and Y empty", "K1", " ", "", "", 0, "Ｘ座標を数値で入力してください。", false},
      {"K1 of the lot, replacing refused", "K1", "10", "20", "", AnsNo, nullptr, false},
      {"K1 of the lot, replacing accepted", "K1", "10", "20", "", AnsYes, nullptr, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The rows share one fixture without a new SetUp, and some of them add N1 or change K1.
    // Rebuilding the list makes each row start with K1 alone, at coordinates that differ from the
    // typed 10 and 20.
    Clear_Point_List();
    Add_Point("K1", 35.5, -12.25);
    const Long before = PointCount;
    frmMain& s = Open(ModeCoordInput);
    messages_.boxes.clear();
    if (r.answer) messages_.answers = {r.answer};
    s.Ctl<QLineEdit>("txtKikai")->setText(QString::fromUtf8(r.name));
    s.Ctl<QLineEdit>("txtSuihei")->setText(QString::fromUtf8(r.x));
    s.Ctl<QLineEdit>("txtKyori")->setText(QString::fromUtf8(r.y));
    s.Ctl<QLineEdit>("txtTen")->setText(QString::fromUtf8(r.h));
    cmdTouroku_Main(s);
    const QStringList texts = messages_.Texts();
    if (r.told) {
      // The whole list is compared, so a refused K1 row also proves that the overwrite question
      // was not asked before the coordinates were read.
      EXPECT_EQ(texts, QStringList{QString::fromUtf8(r.told)});
    } else if (r.answer) {
      // value(0) gives an empty text when no message came, so a missing question fails the
      // comparison and does not index past the end.
      EXPECT_EQ(texts.value(0), question);
    }
    const Long k1 = Find_Point_By_Name(QStringLiteral("K1"), 0);
    const Long n1 = Find_Point_By_Name(QStringLiteral("N1"), 0);
    const bool k1_replaced = PointX[k1] != 35.5 || PointY[k1] != -12.25;
    // Stored can mean either a new N1 or changed coordinates of K1. Just the new point may
    // lengthen the list: from 1 to 2 for N1, while an accepted overwrite leaves it at 1.
    EXPECT_EQ(k1_replaced || n1 != 0, r.stored);
    EXPECT_EQ(PointCount, before + (n1 != 0 ? 1 : 0));
    if (r.stored && k1_replaced) {
      EXPECT_EQ(PointX[k1], 10);
      EXPECT_EQ(PointY[k1], 20);
    }
  }
}

// The names typed on the screen: a point's in 座標入力, a lot's at F7.
TEST_F(Keys_Screen, NamesTheCodePageCannotHoldAreRefusedWhereTyped) {
  // The message ends with the character that cannot be held, not with the whole name, so the same
  // text is expected for the point name and the lot name.
  const QString refused = Outside_Cp932_Message + QString::fromUtf8("😀");
  frmMain& s = Open(ModeCoordInput);
  s.Ctl<QLineEdit>("txtKikai")->setText(QString::fromUtf8("K😀"));
  s.Ctl<QLineEdit>("txtSuihei")->setText(QStringLiteral("10"));
  s.Ctl<QLineEdit>("txtKyori")->setText(QStringLiteral("20"));
  cmdTouroku_Main(s);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(messages_.Texts(), QStringList{refused});

  Add_Point("K1", 0, 0);
  Add_Point("K2", 0, 10);
  SelectedCount = 2;
  SelectedPoint[1] = 1;
  SelectedPoint[2] = 2;
  QStringList saved;
  // Records the name in place of writing a file and reports success. It refers to a local list, so
  // it is uninstalled before the test ends.
  Services().Save_Kakuti_File.Install([&](const QString& name, int) {
    saved << name;
    return true;
  });
  messages_.boxes.clear();
  s.Ctl<QLineEdit>("txtBs")->setText(QString::fromUtf8("地番😀"));
  F7_Save_Lot(s);
  Services().Save_Kakuti_File.Uninstall();
  // The name must be refused before the save service is reached, so no call at all may have been
  // recorded.
  EXPECT_TRUE(saved.isEmpty());
  EXPECT_EQ(messages_.Texts(), QStringList{refused});
  SelectedCount = 0;
}

}  // namespace
}  // namespace brolvex::obs_test
