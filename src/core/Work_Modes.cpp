/*
 * Holds the fixed table of work modes and the lookups that read it. The lookups by number go
 * through Find_Work_Mode, which turns a mode into a row by its position, so the rows must stay in
 * number order without gaps. It answers null outside the table, while Work_Mode_Traits and
 * Current_Work_Mode give a neutral row instead, so that a trait can be asked without a check
 * first. The table is constant; the one piece of changing state read here is WorkMode.
 */
#include "core/Work_Modes.h"

#include <array>

#include "core/State.h"

namespace brolvex {

namespace {

using A = Mode_Arrangement;
using F = Mode_Follow_Up;
using P = Mode_Focus;
using R = Mode_Receive;
using G = Mode_Grid;
using S = Subsystem;
namespace T = Mode_Trait;

// mode, list text, constant, arrangement, follow-up, focus, separator,
// clears Grid1 when left, instrument mode, continue offer, F5, F6, F7,
// traits, receive route, grid, owner.
// Modes 55 and 64 are separators in the list; 64 is still accepted by the
// entry (the set-observation key opens its form with it).
constexpr std::array<Work_Mode_Row, WorkModeCount> Rows = {{
    {1, "放射トラバース", "ModeRadial", A::Standard, F::Station_Setup, P::Kikai_If_Empty, false, false, true, true, "測定(F5)", "ＢＳ(F6)", "登録(F7)", T::Field | T::Tracking | T::Measuring | T::Measure_Key | T::Memo | T::Book_Shots | T::Point_Display, R::Ts, G::Plan, S::measurement},
    {2, "杭打ち（ＴＳ）", "ModeStake", A::Standard, F::Station_Setup, P::Kikai_If_Empty, false, false, true, true, "測定(F5)", "ＢＳ(F6)", "登録(F7)", T::Field | T::Stakeout | T::Tracking | T::Measuring | T::Measure_Key | T::Memo, R::Ts, G::Plan, S::measurement},
    {3, "逆トラ（放射）", "ModeInverseRadial", A::Standard, F::Station_Setup, P::Ten, false, false, true, false, "戻る(F5)", "計算(F6)", "消去(F7)", 0, R::Level, G::Plan, S::measurement},
    {4, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {5, "延長点オフセット計算", "ModeExtensionOffset", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::geodesy},
    {6, "４点交点計算", "ModeIntersection", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::geodesy},
    {7, "直線の平行移動計算", "ModeParallelLine", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::geodesy},
    {8, "直線の垂線計算", "ModePerpendicular", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::geodesy},
    {9, "後方交会(２円の交点)", "ModeResectionCircles", A::Standard, F::Redraw, P::Kikai, false, false, true, false, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)", T::Tracking, R::Ts, G::Plan, S::measurement},
    {10, "後方交会(放射法)", "ModeResectionRadial", A::Standard, F::Redraw, P::Kikai, false, false, true, false, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)", T::Tracking, R::Ts, G::Plan, S::measurement},
    {11, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {12, "座標法面積計算", "ModeCoordArea", A::Standard, F::Redraw, P::Ten, false, false, false, false, "戻る(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Memo, R::Gps, G::Side_List, S::geodesy},
    {13, "センター交点計算", "ModeCenterIntersection", A::Standard, F::Redraw, P::None, false, true, false, false, "削除(F5)", "計算(F6)", "登録(F7)", 0, R::Gps, G::Panel, S::geodesy},
    {14, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {15, "直線(中心点,幅杭)計算", "ModeRosenStraight", A::Standard, F::Station_Setup, P::Kikai, false, false, false, false, "区登(F5)", "ﾘｽﾄ(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {16, "単曲線EC(中心点,幅杭)計算", "ModeRosenCurveEc", A::Standard, F::Station_Setup, P::Kikai, false, false, false, false, "区登(F5)", "ﾘｽﾄ(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {17, "単曲線IP(中心点,幅杭)計算", "ModeRosenCurveIp", A::Standard, F::Station_Setup, P::Kikai, false, false, false, false, "区登(F5)", "ﾘｽﾄ(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {18, "クロソイド(中心点,幅杭)計算", "ModeRosenClothoid", A::Standard, F::Station_Setup, P::Kikai, false, false, false, false, "区登(F5)", "ﾘｽﾄ(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {19, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {20, "縦断曲線の計算", "ModeJyudanCurve", A::Standard, F::No_Redraw, P::Kikai, false, true, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {21, "簡易水準測量(器高式)", "ModeSuijyun", A::Standard, F::Nothing, P::Skip, false, true, false, false, nullptr, nullptr, nullptr, 0, R::None, G::Level_Book, S::sections},
    {22, "縦断測量(レベル器高式)", "ModeJyudanLevel", A::Standard, F::Nothing, P::Skip, false, true, false, false, nullptr, nullptr, nullptr, 0, R::None, G::Level_Book, S::sections},
    {23, "支距法設置(単曲線)", "ModeOffsetCurve", A::Standard, F::No_Redraw, P::Kikai, false, true, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {24, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {25, "座標入力", "ModeCoordInput", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "登録(F5)", "", "", T::Memo, R::Gps, G::Side_List, S::observation},
    {26, "座標点名変更・削除", "ModeRenameDelete", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "登録(F5)", "範囲(F6)", "削除(F7)", 0, R::Gps, G::Side_List, S::observation},
    {27, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {28, "２点間、距離・方向角", "ModeDistanceDirection", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "作図(F5)", "削除(F6)", "記録(F7)", 0, R::Gps, G::Plan, S::geodesy},
    {29, "ＳＴ計算", "ModeStCalc", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "", "記録(F7)", 0, R::Gps, G::Plan, S::geodesy},
    {30, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {31, "ＧＰＳ座標測定", "ModeGpsMeasure", A::Gps, F::Gps_Name, P::Skip, false, false, false, false, "登録(F5)", "接続(F6)", "目標(F7)", T::Memo, R::Gps, G::Plan, S::geodesy},
    {32, "ＧＰＳログの再生", "ModeGpsReplay", A::Gps, F::Refresh_View, P::Skip, false, false, false, false, "登録(F5)", "開始(F6)", "目標(F7)", T::Memo, R::Gps, G::Plan, S::geodesy},
    {33, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {34, "座標変換 ＢＬ－ＸＹ", "ModeBlToXy", A::BlXy, F::Redraw, P::Bl1, false, false, false, false, "登録(F5)", "", "", 0, R::Gps, G::Plan, S::geodesy},
    {35, "座標変換 ＸＹ－ＢＬ", "ModeXyToBl", A::BlXy, F::Redraw, P::Bl1, false, false, false, false, "登録(F5)", "", "", 0, R::Gps, G::Plan, S::geodesy},
    {36, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {37, "ライン編集", "ModeLineEdit", A::LineEdit, F::Redraw, P::None, false, false, false, false, "", "", "", 0, R::Ts, G::Plan, S::plan},
    {38, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {39, "画面表示範囲を記録", "ModeViewRangeSave", A::Standard, F::Redraw, P::Kikai, false, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {40, "　　　〃　　　解除", "ModeViewRangeClear", A::Standard, F::Redraw, P::Kikai, false, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {41, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {42, "野帳観測・入力", "ModeFieldBook", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "測定(F5)", "ＢＳ(F6)", "登録(F7)", T::Tracking | T::Measuring | T::Measure_Key | T::Book_Shots, R::Ts, G::Plan, S::measurement},
    {43, "多角・放射", "ModeTraverseRadial", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "計算(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Traverse | T::Bulk | T::Memo, R::Gps, G::Plan, S::traverse},
    {44, "多角・開放", "ModeTraverseOpen", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "計算(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Traverse | T::Bulk | T::Memo, R::Gps, G::Plan, S::traverse},
    {45, "多角・結合", "ModeTraverseLink", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "計算(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Traverse | T::Bulk | T::Memo, R::Gps, G::Plan, S::traverse},
    {46, "多角・２点結合", "ModeTraverseTwoPoint", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "計算(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Traverse | T::Bulk | T::Memo, R::Gps, G::Plan, S::traverse},
    {47, "多角・閉合", "ModeTraverseClosed", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "計算(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Traverse | T::Bulk | T::Memo, R::Gps, G::Plan, S::traverse},
    {48, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {49, "面積分割 定方向", "ModeDivideDirection", A::Division, F::Redraw, P::Kakuti, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::area},
    {50, "面積分割 一定点", "ModeDividePoint", A::Division, F::Redraw, P::Kakuti, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Plan, S::area},
    {51, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {52, "ＩＰ法設置計算", "ModeRosenIp", A::Standard, F::Overlay_Redraw, P::Kikai, false, false, false, false, "", "削除(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {53, "中心点,幅杭計算", "ModeRosenCenterWidth", A::Standard, F::Overlay_Redraw, P::Kikai, false, false, false, false, "主要(F5)", "一括(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {54, "逆幅杭計算", "ModeRosenInverseWidth", A::Standard, F::Overlay_Redraw, P::Kikai, false, false, false, false, "", "", "登録(F7)", 0, R::Gps, G::Side_List, S::route},
    {55, "―", "ModeOudan", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::sections},
    {56, "座標変換 ２点・ﾍﾙﾏｰﾄ", "ModeHelmert", A::Standard, F::Redraw, P::None, false, true, false, false, "戻る(F5)", "計算(F6)", "削除(F7)", 0, R::Gps, G::Panel, S::geodesy},
    {57, "―", "", A::Standard, F::Redraw, P::Kikai, true, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core},
    {58, "多角・手簿", "ModeSyuboPrint", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "", "", "手簿(F7)", 0, R::Gps, G::Plan, S::measurement},
    {59, "座標送信、保存", "ModeCoordSend", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "範囲(F5)", "送信(F6)", "保存 (F7)", 0, R::Gps, G::Panel, S::exchange},
    {60, "座標受信、読込", "ModeCoordReceive", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "開始(F6)", "読込 (F7)", 0, R::Gps, G::Panel, S::exchange},
    {61, "丁張設置", "ModeBatter", A::Standard, F::Station_Setup, P::Kikai_Unless_Rtk, false, false, true, true, "測定(F5)", "ＢＳ(F6)", "登録(F7)", T::Field | T::Stakeout | T::Tracking | T::Measuring | T::Measure_Key | T::Memo, R::Ts, G::Plan, S::measurement},
    {62, "境界点間測量", "ModeBoundary", A::Standard, F::Redraw, P::Kikai, false, false, true, false, "点Ａ(F5)", "点Ｂ(F6)", "登録(F7)", T::Tracking | T::Measuring, R::Ts, G::Plan, S::measurement},
    {63, "ブレーキ設定", "ModeRosenBrake", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "削除(F6)", "登録(F7)", 0, R::Gps, G::Plan, S::route},
    {64, "―", "ModeTuikai", A::Standard, F::Redraw, P::Kikai, false, false, false, false, nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::setobs},
    {65, "多角・３点結合", "ModeTraverseThreePoint", A::Standard, F::Redraw, P::Kikai, false, true, false, false, "計算(F5)", "ﾘｽﾄ(F6)", "登録(F7)", T::Traverse | T::Bulk | T::Memo, R::Gps, G::Plan, S::traverse},
    {66, "隅切り計算", "ModeCornerCut", A::Standard, F::Redraw, P::Kikai, false, false, false, false, "", "", "登録(F7)", T::Bulk, R::Gps, G::Plan, S::geodesy},
}};

// The neutral row for a number outside the table. Its mode is 0, which no real row has, so a
// caller can tell the two apart. With Nothing and Skip it asks for no follow-up and no focus step,
// its null captions leave the keys alone, and the owner core means no handler record is expected
// for it. Both texts are empty strings rather than null, so they can be converted like those of a
// real row.
constexpr Work_Mode_Row No_Mode = {0, "", "", A::Standard, F::Nothing, P::Skip, false, false, false, false,
                                   nullptr, nullptr, nullptr, 0, R::Gps, G::Plan, S::core};

}  // namespace

// The span views the constant array itself: nothing is copied and it stays valid for the whole
// run. Element i holds mode i + 1. A loop over it also meets the separators and the entries 39 and
// 40, so code that wants only real modes has to leave those out itself.
std::span<const Work_Mode_Row> Work_Mode_Table() { return Rows; }

// The row belongs to the table: the caller neither frees nor changes it and may keep the pointer.
// Separators have rows too, so a result that is not null does not yet mean a mode that can be
// entered.
const Work_Mode_Row* Find_Work_Mode(Integer mode) {
  // Both ends matter, since the number is used as an index next: 0 would read the element before
  // the first, and 67 the one after the last.
  if (mode < 1 || mode > WorkModeCount) return nullptr;
  // Found by position, without a look at the row's own mode column: 31 reads Rows[30], which is
  // the row numbered 31, and 66 reads Rows[65], the last. A row put in the middle would shift
  // every later mode by one. Too many rows do not compile, but too few do: the array is then
  // filled up with zeroed rows at the end, whose list text is null, so WorkModeCount and the rows
  // have to change together.
  return &Rows[mode - 1];
}

// Meant for callers that only want to ask something of a mode and would treat an unknown one like
// a mode without traits. Those that must tell the difference use Find_Work_Mode and test for null.
const Work_Mode_Row& Work_Mode_Traits(Integer mode) {
  const Work_Mode_Row* row = Find_Work_Mode(mode);
  // For mode 0 the neutral row comes back, and Has(Tracking) on it is false because its traits are
  // 0. Has wants every flag it is given: for mode 1, Has(Field | Stakeout) masks its traits to 1,
  // which is not 3, so the answer is false, while mode 2 carries both flags and answers true.
  return row ? *row : No_Mode;
}

// WorkMode is read at each call, but the reference returned is tied to the row found then. Code
// that keeps it across a change of mode goes on seeing the old mode's traits, so ask again after a
// change.
const Work_Mode_Row& Current_Work_Mode() { return Work_Mode_Traits(WorkMode); }

// Separators give their dash, and so does 64, hence the text does not identify a mode. The text of
// 40 is a ditto of the line above it and makes sense only directly below 39 in the list.
QString Mode_List_Text(Integer mode) {
  const Work_Mode_Row* row = Find_Work_Mode(mode);
  // The texts are stored as UTF-8 bytes and need fromUtf8; read as Latin-1, each Japanese
  // character would fall apart into several wrong ones. Each row has a text, so the only case to
  // catch is a number without a row.
  return row ? QString::fromUtf8(row->list_text) : QString();
}

// Decides by the row's flag, not by its text or constant. 55 has a constant and an owner and is
// still a separator, while 64 shows the same dash but has the flag off, so the answer for it is
// false.
bool Is_Separator_Entry(Integer mode) {
  const Work_Mode_Row* row = Find_Work_Mode(mode);
  // The row is tested first because a number outside the table has none. Such a number answers
  // false, so false does not prove that the mode exists: 0 and 67 give the same answer as 1.
  return row && row->separator;
}

}  // namespace brolvex
