/*
 * Holds the menu bar as constant rows and answers two lookups. Each item array is wrapped by a row
 * of Menus, and Menu_Bar_Table hands that table to its caller. An item's action decides how its
 * command field is read: a Command row carries a number for Run_Menu_Command, a Levelling row a
 * work mode. Mode_Of_Command turns a command number into a work mode through a separate pair list,
 * so a new command that selects a mode needs both a menu row and a pair.
 */
#include "observation/Menu_Table.h"

#include <array>
#include <utility>

namespace brolvex {

namespace {

using M = Menu_Action;

// Save and Leave hold commands 1 and 2, which have no pair in CommandModes, so Mode_Of_Command
// gives 0 for them. Separators carry names of their own, which keeps the control names distinct.
constexpr Menu_Item_Row FileItems[] = {
    {"menuDxf", "DXFﾌｧｲﾙの読込(&D)...", M::Dxf_Load, 0},
    {"mnuKigou", "記号編集(&K)...", M::Symbol_Edit, 0},
    {"mnubuhin", "部品読込(&L)", M::Parts_Load, 0},
    {"MenuComSerch", "振向ｻｰﾁ(&F)...", M::Ts_Search, 0},
    {"Bar01", "-", M::Separator, 0},
    {"mnuFileSave", "現場の上書き保存(&S)", M::Command, 1},
    {"mnuGFileSave", "名前を付けて現場を保存(&G)", M::Save_As, 0},
    {"mnuQuickSima", "SIMA保存(&Q)", M::Quick_Sima, 0},
    {"mnuAndroid", "Android版用に背景画像を作成(&A)", M::Android_Image, 0},
    {"Bar02", "-", M::Separator, 0},
    {"mnuHaikei", "地図画像を背景に配置(R)...", M::Map_Image, 0},
    {"Bar0", "-", M::Separator, 0},
    {"mnuPrinter", "ﾌﾟﾘﾝﾀｰの設定(&U)...", M::Printer_Setup, 0},
    {"mnuFileEnd", "終了(&E)", M::Leave, 2},
};

// The Syubo_Print row still holds 57 although it is no Command row: its action closes the link
// first and then runs that command, which maps to mode 58.
constexpr Menu_Item_Row TrvItems[] = {
    {"mnuTrvIn", "野帳観測・入力(&Y)", M::Command, 41},
    {"bar3", "-", M::Separator, 0},
    {"mnuTrvH", "多角・放射(&H)", M::Command, 42},
    {"mnuTrvOpen", "多角・開放(&O)", M::Command, 43},
    {"mnuTrvKetugou", "多角・結合(&K)", M::Command, 44},
    {"mnuTrv2ten", "多角・２点結合(&T)", M::Command, 45},
    {"mnuTrv3ten", "多角・３点結合(&U)", M::Command, 63},
    {"mnuTrvHeigou", "多角・閉合(&C)", M::Command, 46},
    {"bar2", "-", M::Separator, 0},
    {"mnuTrvTss", "TSS を KVT へ変換(&A)...", M::Tss_Convert, 0},
    {"mnuTrvEdit", "KVTデータ編集(&E)...", M::Kvt_Edit, 0},
    {"mnusShuboPrint", "多角・手簿(&P)...", M::Syubo_Print, 57},
    {"mnuKvtKetugou", "KVTファイルの結合(&J)...", M::Kvt_Join, 0},
    {"mnusKirokubo2KVT", "記録簿toKVT(&T)...", M::Kirokubo_Kvt, 0, true},
};

// Rows stand in display order, not in command order: 60 and 61 sit between 15 and 16. The order is
// free because commands are looked up by value.
constexpr Menu_Item_Row CalcItems[] = {
    {"mnuCalcHousya", "放射トラバース(&O)", M::Command, 13},
    {"mnuCalcKuiuti", "杭打ち(TS)(&K)", M::Command, 14},
    {"mnuCalcGyakutora", "逆トラ(&G)", M::Command, 15},
    {"mnuCalcTyohari", "丁張設置(&T)", M::Command, 60},
    {"mnuCalcKyoukai", "境界点間測量(&U)", M::Command, 61},
    {"bar4", "-", M::Separator, 0},
    {"mnuCalcEntyou", "延長点オフセット計算(&E)", M::Command, 16},
    {"mnuCalcYonten", "４点交点計算(&Y)", M::Command, 17},
    {"mnuCalcHeikou", "直線の平行移動計算(&H)", M::Command, 18},
    {"mnuCalcSuisen", "直線の垂線計算(&S)", M::Command, 19},
    {"bar5", "-", M::Separator, 0},
    {"mnuCalcKouhou2", "後方交会(２円の交点)(&N)", M::Command, 20},
    {"mnuCalcKouhouOpen", "後方交会(放射法)(&M)", M::Command, 21},
    {"mnuCalcCenter", "センター交点計算(&C)", M::Command, 23},
    {"bar61", "-", M::Separator, 0},
    {"mnuCalcZahyou", "座標法面積計算(&Z)", M::Command, 22},
    {"mnuCalcBunkatu1", "面積分割 定方向(&B)", M::Command, 48},
    {"mnuCalcBunkatu2", "面積分割 一定点(&D)", M::Command, 49},
    {"mnuCalcSumikiri", "隅切り計算(&P)", M::Command, 64},
};

// In the Levelling and Level_Route rows the number is a work mode and must not go through
// Mode_Of_Command: 21 here means mode 21, while command 21 in CalcItems selects mode 10. Likewise
// 55 is a mode here, but in AItems it is the command for mode 56.
constexpr Menu_Item_Row LineItems[] = {
    {"mnuLineIP", "ＩＰ法設置計算(&I)", M::Command, 51},
    {"mnuLineCenter", "中心点、幅杭計算(&J)", M::Command, 52},
    {"mnuLineGhaba", "逆幅杭計算(&G)", M::Command, 53},
    {"mnuLineBreke", "ブレーキ設定(&B)", M::Command, 62},
    {"bar7", "-", M::Separator, 0},
    {"mnuLineTyokusen", "直線(中心点、幅杭)計算(&L)", M::Command, 24},
    {"mnuLineCurve1", "単曲線EC(中心点、幅杭)計算(&C)", M::Command, 25},
    {"mnuLineCurve2", "単曲線IP(中心点、幅杭)計算(&D)", M::Command, 26},
    {"mnuLineClothoid", "クロソイド(中心点、幅杭)計算(&K)", M::Command, 27},
    {"bar8", "-", M::Separator, 0},
    {"mnuLineJyudan", "縦断曲線の計算(&J)", M::Command, 28},
    {"mnuLineLevel", "簡易水準測量(器高式)(&O)", M::Levelling, 21},
    {"mnuLineLjyudan", "縦断測量(レベル器高式)(&M)", M::Levelling, 22},
    {"mnuLineOudan", "横断測量(&T)...", M::Levelling, 55, true},
    {"mnuLineLevel2", "水準測量(&U)...", M::Level_Route, 55, true},
    {"mnuLineSikyo", "支距法設置(単曲線)(&N)", M::Command, 31},
};

// The last two rows run routines of their own, so their 0 is a filler and not a command.
constexpr Menu_Item_Row AItems[] = {
    {"mnuAZahyouIN", "座標入力(Z)", M::Command, 32},
    {"mnuADelete", "座標点名変更・削除(&D)", M::Command, 33},
    {"bar10", "-", M::Separator, 0},
    {"mnuADist", "２点間、距離・方向角(&L)", M::Command, 34},
    {"mnuASt", "ST計算(&S)", M::Command, 35},
    {"bar11", "-", M::Separator, 0},
    {"mnuAGps", "GPS座標測定(&G)", M::Command, 36},
    {"mnuASaisei", "GPSログの再生(&H)", M::Command, 37},
    {"bar12", "-", M::Separator, 0},
    {"mnuABLXY", "座標変換BL-XY(&B)", M::Command, 38},
    {"mnuAXYBL", "座標変換XY－BL(&X)", M::Command, 39},
    {"bar131", "-", M::Separator, 0},
    {"mnuAHenkan", "座標変換 ２点・ﾍﾙﾏｰﾄ(&I)", M::Command, 55},
    {"bar13", "-", M::Separator, 0},
    {"mnuALine", "ﾗｲﾝ編集(&E)", M::Command, 40},
    {"bar14", "-", M::Separator, 0},
    {"mnuASousin", "座標送信、保存(&Z)", M::Command, 58},
    {"mnuAJyusin", "座標受信、読込(&J)", M::Command, 59},
    {"bar15", "-", M::Separator, 0},
    {"mnuSerName", "最終点名検索(&R)", M::Last_Names, 0},
    {"mnuAKirokubo", "記録簿の表示(&K)...", M::Kirokubo, 0},
};

constexpr Menu_Item_Row ZuItems[] = {
    {"mnuZuYousi", "用紙設定(&D)...", M::Paper_Setup, 0},
    {"mnuZuMake", "図面作成(&M)...", M::Drawing, 0},
};

constexpr Menu_Item_Row GamenItems[] = {
    {"mnuGamenKiroku", "表示範囲を記録(&K)", M::Command, 3},
    {"mnuGamenKaijyo", "範囲記録を解除(&O)", M::Command, 4},
    {"mnuGamenBS", "前画面(&B)", M::Previous_View, 0},
};

// Commands 5 to 12 lie below the first pair, 13, so these items select no work mode.
constexpr Menu_Item_Row JyoukenItems[] = {
    {"mnuJyoukenDisp", "表示条件(&D)...", M::Command, 8},
    {"mnuJyoukenPoint", "点表示条件(&P)...", M::Command, 9},
    {"mnuJyoukenTS", "TS条件(&T)...", M::Command, 5},
    {"mnuJyoukenGps", "GPS条件(&G)...", M::Command, 6},
    {"mnuJyoukenLevel", "レベル条件(&L)...", M::Command, 7},
    {"mnuJyoukenRosen", "路線設置条件(&R)...", M::Command, 10},
    {"mnuJyoukenKansoku", "観測条件(&K)...", M::Command, 11},
    {"mnuJyoukenCalc", "計算条件(&C)...", M::Command, 12},
    {"mnuJyoukenKikai", "器械点情報(&I)...", M::Station_Info, 0},
    {"mnuJyoukenIro", "色の設定(&I)...", M::Colours, 0},
};

constexpr Menu_Item_Row HelpItems[] = {
    {"mnuHelpVer", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", M::Version, 0},
};

// Each span takes its length from the array it names, so a row added above needs no count here.
// The arrays have static storage, which keeps the spans valid for the whole run.
const Menu_Row Menus[] = {
    {"mnuFile", "ﾌｧｲﾙ(&F)", FileItems},
    {"mnuTrv", "多角(&T)", TrvItems},
    {"mnuCalc", "計算(&C)", CalcItems},
    {"mnuLine", "路線（&R)", LineItems},
    {"mnuA", "他計(&A)", AItems},
    {"mnuZu", "図面(&Z)", ZuItems},
    {"mnuGamen", "画面(&D)", GamenItems},
    {"mnuJyouken", "条件(&J)", JyoukenItems},
    {"mnuHelp", "ﾍﾙﾌﾟ(&H)", HelpItems},
};

// Command number to work mode, for the commands from 13 up.
constexpr std::pair<Integer, Integer> CommandModes[] = {
    {13, 1},  {14, 2},  {15, 3},  {16, 5},  {17, 6},  {18, 7},  {19, 8},  {20, 9},  {21, 10},
    {22, 12}, {23, 13}, {24, 15}, {25, 16}, {26, 17}, {27, 18}, {28, 20}, {31, 23}, {32, 25},
    {33, 26}, {34, 28}, {35, 29}, {36, 31}, {37, 32}, {38, 34}, {39, 35}, {40, 37}, {41, 42},
    {42, 43}, {43, 44}, {44, 45}, {45, 46}, {46, 47}, {48, 49}, {49, 50}, {51, 52}, {52, 53},
    {53, 54}, {55, 56}, {57, 58}, {58, 59}, {59, 60}, {60, 61}, {61, 62}, {62, 63}, {63, 65},
    {64, 66},
};

}  // namespace

std::span<const Menu_Row> Menu_Bar_Table() { return Menus; }

// Takes the first matching pair from a plain search, since no fixed offset links the numbers: 13
// gives 1, 41 gives 42 and 63 gives 65.
Integer Mode_Of_Command(Integer command) {
  for (const auto& [c, m] : CommandModes)
    if (c == command) return m;
  // Reached by commands below 13 and by gaps in the list such as 29, 30 and 47.
  return 0;
}

}  // namespace brolvex
