/*
 * Sets up the main screen for each route work mode and answers the Enter key in its boxes. The
 * modes share one set of labels and text boxes, so a layout function relabels, shows or hides them
 * and fills in values the mode kept. An enter function receives the number of a box, tidies or
 * completes its text and, outside the two entry panels, runs the mode's calculation. These
 * functions are gathered in constant handler tables, which Install_Route_Mode_Handlers registers
 * by mode. Where two modes share a layout it reads WorkMode, which must therefore be set before
 * the layout runs.
 */
#include "route/Route_Mode_Handlers.h"

#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "route/Chainage_Text.h"
#include "route/Element_Stakes.h"
#include "route/Inverse_Width.h"
#include "route/Offset_Curve.h"
#include "route/Route_Drawing.h"
#include "route/Route_Entry.h"
#include "route/Route_State.h"
#include "core/SiteFiles.h"
#include "route/Route_Registration.h"
#include "route/Vertical_Curve.h"

namespace brolvex {
namespace {

// The three colour bytes are equal, so red-green-blue or blue-green-red order makes no difference.
constexpr Long DisplayGrey = 0xE0E0E0;

void Caption(Main_Screen& s, QStringView name, const QString& text) { s.Control(name).Set_Text(text); }
void Show(Main_Screen& s, QStringView name, bool on) { s.Control(name).Set_Visible(on); }
void Show(Main_Screen& s, std::initializer_list<QStringView> names, bool on) {
  for (QStringView n : names) Show(s, n, on);
}
Double Value(Main_Screen& s, QStringView name) { return Parse_Double(s.Control(name).Text()); }
void Rewrite(Main_Screen& s, QStringView name, int decimals) {
  s.Control(name).Set_Text(Format_Decimals(Value(s, name), decimals));
}
QString Three(Double v) { return Format_Decimals(v, 3); }

// ---- Modes 15 to 18: one stake on a single element ------------------------------------

// What a mode keeps of its last element.
struct Kept_Element {
  Long from, to;
  // value is the radius of a curve or the parameter of a clothoid; a straight has none and passes
  // 0. from_chainage is the chainage of the element's first point.
  Double value, from_chainage;
  Single left, right;
};

// The kept point index into its field and index, when it is in the list.
void Restore_Point(Main_Screen& s, QStringView field, Long kept, Long& index) {
  // Points are numbered from 1, and a kept index may be 0 or lie past a list that has become
  // shorter; field and index then stay as they are.
  if (kept < 1 || kept > PointCount) return;
  index = kept;
  s.Control(field).Set_Text(PointName[kept]);
}

void Layout_Element(Main_Screen& s, const char* first, const char* second, const char* value_label,
                    const Kept_Element& k, bool has_value) {
  Caption(s, u"Label7", QString::fromUtf8(first));
  Caption(s, u"Label8", QString::fromUtf8(second));
  Caption(s, u"Label1", QString::fromUtf8(value_label));
  // Without a value txtVerti is hidden and the start chainage goes into txtSuihei instead, which
  // is why the boxes are filled in two branches below.
  Show(s, {u"Label2", u"txtVerti"}, has_value);
  if (has_value) Caption(s, u"Label2", QStringLiteral("始追"));
  Caption(s, u"Label3", QStringLiteral("追加"));
  Caption(s, u"Label5", QStringLiteral("求点"));
  Show(s, {u"Label4", u"Label6", u"txtdh", u"Label9"}, true);
  Caption(s, u"Label4", QStringLiteral("左"));
  Caption(s, u"Label6", QStringLiteral("右"));
  Caption(s, u"Label9", QStringLiteral("区名"));
  s.txtdh().Set_Text(QString());
  Restore_Point(s, u"txtKikai", k.from, StationIndex);
  Restore_Point(s, u"txtBs", k.to, BacksightIndex);
  if (has_value) {
    s.txtSuihei().Set_Text(Three(k.value));
    s.txtVerti().Set_Text(Three(k.from_chainage));
  } else {
    s.txtSuihei().Set_Text(Three(k.from_chainage));
  }
  s.txtIH().Set_Text(Three(k.left));
  s.txtFH().Set_Text(Three(k.right));
}

void Layout_Line_Stake(Main_Screen& s) {
  Layout_Element(s, "始点", "終点", "始追",
                 {LineStakeFromIndex, LineStakeToIndex, 0, LineStakeFromChainage, LineStakeLeftWidth,
                  LineStakeRightWidth},
                 false);
}

// The EC and IP modes share one set of kept values, so switching between them brings back the same
// element; only the label of the second point differs here.
void Layout_Curve_Stake(Main_Screen& s) {
  Layout_Element(s, "ＢＣ", WorkMode == ModeRosenCurveEc ? "ＥＣ" : "ＩＰ", "半径",
                 {CurveStakeFromIndex, CurveStakeToIndex, CurveStakeRadius, CurveStakeFromChainage,
                  CurveStakeLeftWidth, CurveStakeRightWidth},
                 true);
}

void Layout_Clothoid_Stake(Main_Screen& s) {
  Layout_Element(s, "ＫＡ", "ＩＰ", "Ａ",
                 {ClothoidStakeFromIndex, ClothoidStakeToIndex, ClothoidStakeParameter, ClothoidStakeFromChainage,
                  ClothoidStakeLeftWidth, ClothoidStakeRightWidth},
                 true);
}

// Enter in the fields of modes 15 to 18; every field but txtdh ends in the
// element's calculation with the plan redrawn.
template <bool (*Calc)(Main_Screen&, int), bool HasValue>
void Enter_Element(Main_Screen& s, int code) {
  // Codes 1 to 7 stand for txtKikai, txtBs, txtSuihei, txtVerti, txtKyori, txtIH and txtFH; 8
  // recalculates with nothing to rewrite, and any other code leaves without a calculation.
  switch (code) {
    case 1:
    case 2: s.Resolve_Point_Fields(code); break;
    case 3: Rewrite(s, u"txtSuihei", 3); break;
    case 4:
      if (!HasValue) return;
      Rewrite(s, u"txtVerti", 3);
      break;
    case 5:
      Rewrite(s, u"txtKyori", 3);
      // The stake is named after its chainage, read back after the rounding so that name and box
      // agree.
      Set_Stake_Name(s, Value(s, u"txtKyori"));
      break;
    case 6:
    case 7:
      Rewrite(s, code == 6 ? u"txtIH" : u"txtFH", 3);
      Set_Stake_Name(s, Value(s, u"txtKyori"));
      break;
    case 8: break;
    default: return;
  }
  Calc(s, 0);
}

// One handler for each element kind, put together at compile time from its calculation and its
// layout. The overlay passes 1 for no_redraw because it adds to a plan already drawn, where 0
// would ask for the whole plan again. The bool that Calc returns is not used.
template <bool (*Calc)(Main_Screen&, int), void (*Layout)(Main_Screen&), bool HasValue>
constexpr Work_Mode_Handler Element_Handler = {
    .calc = [](Main_Screen& s, int no_redraw, int) { Calc(s, no_redraw); },
    .plan_overlay = [](Main_Screen& s) { Calc(s, 1); },
    .layout = Layout,
    .enter = Enter_Element<Calc, HasValue>,
};

// ---- Modes 20 and 23: the tables -------------------------------------------------------

void Layout_Table(Main_Screen& s, std::initializer_list<int> widths, const QStringList& header) {
  // Column 0 is a narrow strip without a heading, so widths must have one entry more than header:
  // the vertical curve gives 4 widths for 3 headings.
  Screen_Grid& g = s.Grid1();
  g.Set_Cols(int(widths.size()));
  g.Set_Rows(1);
  int c = 0;
  for (int w : widths) g.Set_Col_Width(c++, w);
  g.Clear();
  g.Set_Row_Height(-1, 300);
  for (c = 1; c <= header.size(); ++c) {
    g.Set_Cell_Style(0, c, 4, true, 10);
    g.Set_Cell_Font_Name(0, c, QStringLiteral("ＭＳ　ゴシック"));
    g.Set_Text(0, c, header.at(c - 1));
  }
  g.Set_Row(0);
  g.Set_Col(0);
  Show(s, u"Grid1", true);
  g.Bring_To_Front();
  Show(s, u"PicMain", false);
  Show(s, {u"cmdZoom", u"cmdZentai", u"cmdIn", u"cmDout", u"cmdLine", u"CmdMemo"}, false);
  Show(s, {u"Label4", u"Label6", u"txtIH", u"txtFH"}, false);
  Show(s, {u"Label9", u"txtdh"}, true);
}

void Layout_Vertical_Curve(Main_Screen& s) {
  Layout_Table(s, {10, 1110, 1110, 1100}, {QStringLiteral("追加距離"), QStringLiteral("ｙ"), QStringLiteral("計画高")});
  const std::pair<QStringView, const char*> labels[] = {{u"Label7", "計高"}, {u"Label8", "Ｉ１"}, {u"Label1", "Ｉ２"},
                                                        {u"Label2", "VCL"},  {u"Label3", "変追"}, {u"Label5", "追距"},
                                                        {u"Label9", "NO"}};
  for (const auto& [name, text] : labels) Caption(s, name, QString::fromUtf8(text));
  s.txtKikai().Set_Text(Three(VertCurvePlanHeight));
  s.txtBs().Set_Text(Three(VertCurveGrade1));
  s.txtSuihei().Set_Text(Three(VertCurveGrade2));
  s.txtVerti().Set_Text(Three(VertCurveLength));
  s.txtKyori().Set_Text(Three(VertCurveChainage));
}

void Layout_Offset_Curve(Main_Screen& s) {
  Layout_Table(s, {10, 1110, 1110}, {QStringLiteral("距　離"), QStringLiteral("支　距 ")});
  Show(s, {u"Label8", u"txtBs", u"Label3", u"txtKyori"}, false);
  const std::pair<QStringView, const char*> labels[] = {
      {u"Label7", "長弦"}, {u"Label1", "縦距"}, {u"Label2", "半径"}, {u"Label5", "距離"}, {u"Label9", "分割"}};
  for (const auto& [name, text] : labels) Caption(s, name, QString::fromUtf8(text));
  // All three at 0 means no curve was kept, and the boxes stay blank; if one is set, the others
  // show their value even when it is 0.
  const bool none = OffsetCurveChord == 0 && OffsetCurveOrdinate == 0 && OffsetCurveRadius == 0;
  s.txtKikai().Set_Text(none ? QString() : Three(OffsetCurveChord));
  s.txtSuihei().Set_Text(none ? QString() : Three(OffsetCurveOrdinate));
  s.txtVerti().Set_Text(none ? QString() : Three(OffsetCurveRadius));
}

// Codes 1 to 5 change the curve itself and pass 0; 8 and 9 ask for one place on it and pass 1. A
// chainage typed directly (8) drops the name in txtdh, which could otherwise belong to another
// place.
void Enter_Vertical_Curve(Main_Screen& s, int code) {
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: Calc_Vertical_Curve(s, 0); return;
    case 8:
      s.txtdh().Set_Text(QString());
      Calc_Vertical_Curve(s, 1);
      return;
    case 9: {
      // A point's chainage, or a station text read through the breaks.
      const QString text = s.txtdh().Text().trimmed();
      if (text.isEmpty()) return;
      const Long index = Find_Point_By_Name(text, 0);
      // A point name wins over a station text that reads the same; a name not found goes to the
      // parser.
      const Double chainage = index > 0 ? PointChainage[index] : Parse_Break_Chainage(text);
      // The test covers both sources; the text is cleared, and txtTen keeps its last chainage.
      if (chainage == NoChainage) {
        s.txtdh().Set_Text(QString());
        return;
      }
      s.txtTen().Set_Text(Format_Decimals(chainage, 4));
      Calc_Vertical_Curve(s, 1);
      return;
    }
    default: return;
  }
}

// Two pairs of boxes exclude each other: ordinate and radius, then the distance in txtTen and the
// division in txtdh. Entering one blanks its partner, so that a stale figure cannot compete with
// the new one. Codes 2 and 5 belong to hidden boxes and do nothing.
void Enter_Offset_Curve(Main_Screen& s, int code) {
  switch (code) {
    case 1: Calc_Offset_Curve(s, 0); return;
    case 3:
      s.txtVerti().Set_Text(QString());   // the radius follows from the ordinate
      Calc_Offset_Curve(s, 0);
      return;
    case 4:
      s.txtSuihei().Set_Text(QString());   // the ordinate follows from the radius
      Calc_Offset_Curve(s, 0);
      return;
    case 8:
      s.txtdh().Set_Text(QString());
      Calc_Offset_Curve(s, 1);
      return;
    case 9:
      s.txtTen().Set_Text(QString());
      Calc_Offset_Curve(s, 1);
      return;
    default: return;
  }
}

// Only layout and enter are given: the plan is hidden in the table modes, so there is nothing to
// draw over it.
constexpr Work_Mode_Handler Vertical_Curve_Handler = {.layout = Layout_Vertical_Curve, .enter = Enter_Vertical_Curve};
constexpr Work_Mode_Handler Offset_Curve_Handler = {.layout = Layout_Offset_Curve, .enter = Enter_Offset_Curve};

// ---- Modes 52 to 54 and 63: the IP route -------------------------------------------

// The two entry panels: one IP (52) or one break (63) at a time, the panel
// opening on the last entry (or, with none, on the empty entry 1).
void Layout_Route_Entry(Main_Screen& s) {
  const bool ip = WorkMode == ModeRosenIp;
  Show(s, {u"txtVerti", u"txtFH", u"txtBs", u"Label8", u"Label2", u"Label4", u"Label6"}, false);
  if (ip) {
    const std::pair<QStringView, const char*> labels[] = {
        {u"Label7", "点名"}, {u"Label1", "Ｒ"}, {u"Label3", "Ａ１"}, {u"Label5", "Ａ２"}};
    for (const auto& [name, text] : labels) Caption(s, name, QString::fromUtf8(text));
    Caption(s, u"CmdF11", QStringLiteral("印刷(F11)"));
    s.Control(u"CmdF11").Set_Enabled(true);
  } else {
    Caption(s, u"Label7", QStringLiteral("追加"));
    Caption(s, u"Label1", QStringLiteral("ＮＯ"));
    Show(s, {u"txtKyori", u"txtTen", u"Label3", u"Label5"}, false);
    s.Control(u"CmdF11").Set_Enabled(false);
  }
  Show(s, {u"LblYajiUP", u"LblYajiDoun"}, true);
  if (ip) {
    // Starting one past the end and stepping back lands on the last entry: with 4 IPs, 5 becomes
    // 4; with none, 1 cannot go lower and stays.
    IpEditIndex = Integer(IpCount + 1);
    Show_Ip_Entry(s, 0);
  } else {
    BreakEditIndex = Integer(BreakCount + 1);
    Show_Break_Entry(s, 0);
  }
}

// Enter stores nothing here; the entry goes into its list only through Store_Ip_Entry or
// Store_Break_Entry.
void Enter_Route_Entry(Main_Screen& s, int code) {
  if (code == 1 && WorkMode == ModeRosenIp) s.Resolve_Point_Fields(1);
  else if (code == 6) Rewrite(s, u"txtIH", 3);
}

// txtKikai and txtBs hold one position in two forms, the distance and the station text. The widths
// start at 0.000, so that a position entered alone stands for the centre line.
void Layout_Center_Width(Main_Screen& s) {
  Caption(s, u"Label7", QStringLiteral("追加"));
  Caption(s, u"Label8", QStringLiteral("NO"));
  Show(s, {u"Label8", u"txtBs", u"Label4", u"Label6"}, true);
  Show(s, {u"Label1", u"Label2", u"txtSuihei", u"txtVerti"}, false);
  Caption(s, u"Label3", QStringLiteral("標高"));
  Caption(s, u"Label5", QStringLiteral("求点"));
  Caption(s, u"Label4", QStringLiteral("左"));
  Caption(s, u"Label6", QStringLiteral("右"));
  Caption(s, u"CmdF11", QStringLiteral("印刷(F11)"));
  s.Control(u"CmdF11").Set_Enabled(true);
  s.txtTen().Set_Width(2260);
  s.txtIH().Set_Text(QStringLiteral("0.000"));
  s.txtFH().Set_Text(QStringLiteral("0.000"));
  s.txtKikai().Set_Text(QString());
}

// Codes 1 and 2 are the two forms of the position, and entering either rewrites the other before
// the target is calculated.
void Enter_Center_Width(Main_Screen& s, int code) {
  switch (code) {
    case 1: {
      // The station text of the distance, the prefix left out.
      QString text = Format_Break_Chainage(Value(s, u"txtKikai"));
      const QString prefix = StationPrefix;
      if (!prefix.isEmpty() && text.contains(prefix)) text = text.mid(prefix.size());
      s.txtBs().Set_Text(text);
      break;
    }
    case 2: {
      const QString text = s.txtBs().Text().trimmed();
      if (text.isEmpty()) return;
      const Double d = Get_Chainage_From_Text(text);
      // An unreadable station text is cleared; the distance and the last target stay as they were.
      if (d == NoChainage) {
        s.txtBs().Set_Text(QString());
        return;
      }
      s.txtKikai().Set_Text(Format_Decimals(d, 4));
      break;
    }
    case 6:
    case 7:
      Rewrite(s, code == 6 ? u"txtIH" : u"txtFH", 3);
      Calc_Rosen_Stake_Target(s, 0);
      return;
    default: return;
  }
  // A new position makes the old stake name wrong, so it is cleared before the calculation; a
  // change of width has returned above and keeps the name.
  s.txtTen().Set_Text(QString());
  Calc_Rosen_Stake_Target(s, 0);
}

void Layout_Inverse_Width(Main_Screen& s) {
  const std::pair<QStringView, const char*> labels[] = {{u"Label7", "測点"}, {u"Label1", "Ｘ座"}, {u"Label2", "Ｙ座"},
                                                        {u"Label3", "追加"}, {u"Label5", "NO"},   {u"Label4", "幅"}};
  for (const auto& [name, text] : labels) Caption(s, name, QString::fromUtf8(text));
  Show(s, {u"Label8", u"Label6", u"txtFH", u"txtBs"}, false);
  Show(s, u"Label4", true);
  Show(s, u"CmdF11", true);
  // This button and cmdLine below get a new caption but start disabled, and the section box starts
  // unticked.
  s.Control(u"CmdF11").Set_Enabled(false);
  Caption(s, u"CmdF11", QStringLiteral("断面(F11)"));
  Show(s, u"cmdLine", true);
  s.Control(u"cmdLine").Set_Enabled(false);
  Caption(s, u"cmdLine", QStringLiteral("戻る(F9)"));
  Screen_Control& check = s.Control(u"CheckTrv");
  check.Set_Text(QStringLiteral("断面"));
  check.Set_Visible(true);
  check.Set_Value(0);
  s.txtTen().Set_Width(2260);
  s.txtKikai().Set_Width(2260);
  s.txtIH().Set_Width(880);
  // The grey boxes are for results: Enter_Inverse_Width takes code 1, the point name, alone.
  for (QStringView f : {u"txtSuihei", u"txtVerti", u"txtKyori", u"txtIH", u"txtFH"})
    s.Control(f).Set_BackColor(DisplayGrey);
  for (QStringView f : {u"txtKikai", u"txtIH", u"txtFH"}) s.Control(f).Set_Text(QString());
}

void Enter_Inverse_Width(Main_Screen& s, int code) {
  if (code != 1) return;
  // The name must be resolved to a point before the calculation; the sound follows whatever the
  // calculation returned.
  s.Resolve_Point_Fields(1);
  Calc_Inverse_Width(s, 0, 0);
  PlayBeep(1);
}

// F6 of the IP list deletes the entry and redraws the route; F6 of the breaks
// deletes the break; F5 of the centre-and-width screen registers the main
// points, F6 the stakes.
constexpr Work_Mode_Handler Ip_Entry_Handler = {.plan_overlay = [](Main_Screen& s) { Draw_Rosen_Plan(s, 1); },
                                                .layout = Layout_Route_Entry,
                                                .enter = Enter_Route_Entry,
                                                .f6 = [](Main_Screen& s, Integer) {
                                                  Delete_Ip_Entry(s);
                                                  // Delete_Ip_Entry draws nothing itself, unlike
                                                  // Store_Ip_Entry, and 0 redraws the whole plan so
                                                  // that the old line goes too.
                                                  Draw_Rosen_Plan(s, 0);
                                                }};
constexpr Work_Mode_Handler Break_Entry_Handler = {.layout = Layout_Route_Entry,
                                                   .enter = Enter_Route_Entry,
                                                   .f6 = [](Main_Screen& s, Integer) { Delete_Break_Entry(s); }};
constexpr Work_Mode_Handler Center_Width_Handler = {
    .plan_overlay = [](Main_Screen& s) { Calc_Rosen_Stake_Target(s, 1); },
    .layout = Layout_Center_Width,
    .enter = Enter_Center_Width,
    .f5 = [](Main_Screen&) {
      Register_Main_Points();
      return true;
    },
    .f6 = [](Main_Screen& s, Integer) { Register_Rosen_Stakes(s); }};
constexpr Work_Mode_Handler Inverse_Width_Handler = {
    .plan_overlay = [](Main_Screen& s) { Calc_Inverse_Width(s, 1, 0); },
    .layout = Layout_Inverse_Width,
    .enter = Enter_Inverse_Width};

}  // namespace

// The handlers are passed by address and have static storage, so the pointers stay valid for the
// whole run. The two curve modes name the same template arguments and therefore share one handler,
// which is why their layout asks WorkMode.
void Install_Route_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeRosenStraight, &Element_Handler<Calc_Line_Stake, Layout_Line_Stake, false>);
  Install_Work_Mode_Handler(ModeRosenCurveEc, &Element_Handler<Calc_Curve_Stake, Layout_Curve_Stake, true>);
  Install_Work_Mode_Handler(ModeRosenCurveIp, &Element_Handler<Calc_Curve_Stake, Layout_Curve_Stake, true>);
  Install_Work_Mode_Handler(ModeRosenClothoid, &Element_Handler<Calc_Clothoid_Stake, Layout_Clothoid_Stake, true>);
  Install_Work_Mode_Handler(ModeJyudanCurve, &Vertical_Curve_Handler);
  Install_Work_Mode_Handler(ModeOffsetCurve, &Offset_Curve_Handler);
  Install_Work_Mode_Handler(ModeRosenIp, &Ip_Entry_Handler);
  Install_Work_Mode_Handler(ModeRosenBrake, &Break_Entry_Handler);
  Install_Work_Mode_Handler(ModeRosenCenterWidth, &Center_Width_Handler);
  Install_Work_Mode_Handler(ModeRosenInverseWidth, &Inverse_Width_Handler);
}

}  // namespace brolvex
