// The key bar on the real screen: the captions that carry state per mode,
// F6 of the inverse radial traverse and the boundary mode, F5 of the
// coordinate input.
#include <QAbstractButton>
#include <gtest/gtest.h>

#include "../observation/test_support.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "measurement/Key_Map.h"

namespace brolvex::obs_test {
namespace {

class Keys_Screen : public Screen_Test {};

TEST_F(Keys_Screen, CaptionsOfTheMeasuringModes) {
  frmMain& s = Open(ModeCoordInput);
  struct Row {
    Integer mode;
    const char *f5, *f6, *f7;
  } rows[] = {
      {ModeRadial, "測定(F5)", "ＢＳ(F6)", "登録(F7)"},   {ModeInverseRadial, "戻る(F5)", "計算(F6)", "消去(F7)"},
      {ModeResectionCircles, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)"}, {ModeResectionRadial, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)"},
      {ModeBoundary, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)"},  {ModeFieldBook, "測定(F5)", nullptr, "登録(F7)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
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
  EXPECT_EQ(Text(s, "txtKikai"), QStringLiteral("N2"));
  s.Ctl<QLineEdit>("txtKikai")->setText(QStringLiteral("A,B"));
  cmdTouroku_Main(s);
  EXPECT_EQ(PointCount, 1);
  EXPECT_TRUE(messages_.Texts().contains(QStringLiteral("名前やメモにコンマ（,）や制御文字は使えません。")));
}

}  // namespace
}  // namespace brolvex::obs_test
