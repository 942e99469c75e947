/*
 * Hooks the route code into the shared service table and the site-file routines, so that callers
 * can reach it through Services(). Entries that need the main screen look it up at each call, and
 * do nothing or return false when there is none. The others pass on to route functions or read the
 * route state directly. The work mode handlers are installed last.
 */
#include "route/Route_Install.h"

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "route/Chainage_Text.h"
#include "route/Ip_File.h"
#include "route/Main_Points.h"
#include "route/Route_Entry.h"
#include "route/Element_Stakes.h"
#include "route/Inverse_Width.h"
#include "route/Route_Foot.h"
#include "route/Stake_Setup_File.h"
#include "route/Route_Registration.h"
#include "route/Route_Drawing.h"
#include "route/Route_Mode_Handlers.h"
#include "route/Route_Sheets.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

// Runs f at once, so the lambdas passed here may capture the caller's arguments by reference.
template <class F>
void With_Screen(F f) {
  if (Main_Screen* s = Current_Main_Screen()) f(*s);
}

}  // namespace

// The four routines are matched by position: load, save, clear, digest.
void Install_Route_Site_Files() {
  Install_Site_File_Routines(Site_Data::Route, {Load_Rosen_Files, Save_IpData, Clear_Rosen_Data,
                                                [](Site_Digest& d) { d.Add(Build_IpData_Lines()); }});
}

void Install_Route_Services() {
  Install_Route_Site_Files();
  Service_Table& up = Services();
  up.Route_Ip_Count.Install([] { return IpCount; });
  // A single IP makes no line, and the entry panels set MainPointCount to 0 when an entry is
  // stored or deleted, so an edited route counts as not computed until its main points are worked
  // out again.
  up.Route_Computed.Install([] { return IpCount > 1 && MainPointCount > 0; });
  up.Recalc_Route_Main_Points.Install([] { Recalc_Main_Points(); });
  up.Get_Chainage_From_Text.Install([](const QString& text) { return Get_Chainage_From_Text(text); });
  up.Parse_Chainage_Text.Install([](const QString& text, Double& chainage) {
    const Double v = Parse_Chainage_Text(text);
    // NoChainage is turned into false here, and the caller's chainage keeps its value.
    if (v == NoChainage) return false;
    chainage = v;
    return true;
  });
  up.Format_Break_Chainage.Install([](Double chainage) { return Format_Break_Chainage(chainage); });
  // The foot of the current result point (the point measured or registered).
  up.Route_Inverse_Width.Install([](QString& text, Double& offset, Double& foot_chainage, Double& foot_x,
                                    Double& foot_y) {
    // Needed first: Calc_Route_Foot refuses fewer than 2 main points, and an edit of the route
    // leaves 0.
    Calc_Main_Points();
    // On false the five outputs stay as the caller set them; on true they are copied from record
    // 1, which the next call of Calc_Route_Foot overwrites.
    if (!Calc_Route_Foot(CurPointName, CurPointX, CurPointY)) return false;
    const InverseWidthRec& r = InverseWidth[1];
    text = r.ChainageText;
    offset = r.Offset;
    foot_chainage = r.Chainage;
    foot_x = r.FootX;
    foot_y = r.FootY;
    return true;
  });
  up.Show_Ip_Entry.Install([](int direction) { With_Screen([direction](Main_Screen& s) { Show_Ip_Entry(s, direction); }); });
  up.Show_Break_Entry.Install(
      [](int direction) { With_Screen([direction](Main_Screen& s) { Show_Break_Entry(s, direction); }); });
  up.Register_Route_Entry.Install([](Integer mode) {
    With_Screen([mode](Main_Screen& s) {
      if (mode == ModeRosenIp) {
        Store_Ip_Entry(s);
        s.txtKikai().Set_Focus();   // stored or not, the next IP is typed there
      }
      else if (mode == ModeRosenBrake) Store_Break_Entry(s);
      else if (mode == ModeRosenCenterWidth) Register_Rosen_Target(s);
    });
  });
  up.Calc_Rosen_Stake_Target_Side.Install([](int no_redraw) {
    Main_Screen* s = Current_Main_Screen();
    return s && Calc_Rosen_Stake_Target_Side(*s, no_redraw);
  });
  up.Calc_Inverse_Width_Of.Install([](int no_redraw, int selector) {
    Main_Screen* s = Current_Main_Screen();
    // Any selector but 1 counts as 0.
    return s && Calc_Inverse_Width(*s, no_redraw, selector == 1 ? 1 : 0);
  });
  // Sound 6 only for a set-up written: not after a refused overwrite or a
  // failed write.
  up.Save_Stake_Setup.Install([](const QString& name) {
    With_Screen([&name](Main_Screen& s) {
      if (Save_Stake_Setup(s, name)) PlayBeep(6);
    });
  });
  up.Load_Stake_Setup.Install([](const QString& path, const QString& file) {
    With_Screen([&](Main_Screen& s) { Load_Stake_Setup(s, path, file); });
  });
  up.Draw_Rosen_Plan.Install([](Screen_Plan& plan, int no_redraw) { Draw_Rosen_Plan(plan, no_redraw); });
  up.Write_Center_Sheet.Install([] { Write_Center_Sheet(); });
  up.Write_Main_Point_Sheet.Install([] { Write_Main_Point_Sheet(); });
  up.Calc_Route_Result.Install([](Integer mode) {
    Main_Screen* s = Current_Main_Screen();
    if (!s) return false;
    // The straight, curve and clothoid calculations get 0 for no_redraw, the inverse width gets 1;
    // a mode not listed here gives false.
    switch (mode) {
      case ModeRosenStraight: return Calc_Line_Stake(*s, 0);
      case ModeRosenCurveEc:
      case ModeRosenCurveIp: return Calc_Curve_Stake(*s, 0);
      case ModeRosenClothoid: return Calc_Clothoid_Stake(*s, 0);
      case ModeRosenInverseWidth: return Calc_Inverse_Width(*s, 1, 0);
      default: return false;
    }
  });
  Install_Route_Mode_Handlers();
}

}  // namespace brolvex
