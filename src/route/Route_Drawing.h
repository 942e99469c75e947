// The IP route on the plan: the polygon through the IPs, at each curve IP its
// arc (chords of about 5 pixels) and clothoids (at most 30 chords each), the
// mark of a bend point, circles and labels at the main points and the IP
// names. The drawing reclassifies the IP list on the way (first IP BP, last
// EP, the others by their R, A1 and A2) and numbers the IPs from FirstIpNo.
#pragma once

#include "core/Types.h"

namespace brolvex {

class Main_Screen;
class Screen_Plan;

// no_redraw 0 redraws the whole plan first; any other value draws over it.
// On the screen's plan, or on any plan seam.
void Draw_Rosen_Plan(Main_Screen& s, int no_redraw);
void Draw_Rosen_Plan(Screen_Plan& p, int no_redraw);
// The drawers of one intermediate IP i with the radius r (|R|, or a convex
// clothoid's derived radius); CurIpNumber holds the IP's number.
void Draw_Rosen_Curve(Main_Screen& s, int i);
void Draw_Rosen_Curve(Screen_Plan& p, int i);
void Draw_Rosen_Clothoid_Pair(Main_Screen& s, int i, Double r);
void Draw_Rosen_Clothoid_In(Main_Screen& s, int i, Double r);
void Draw_Rosen_Clothoid_Out(Main_Screen& s, int i, Double r);
// CurClothoid from its origin in chords (pen width 2) in the colour.
void Draw_Clothoid(Main_Screen& s, Long colour);
void Draw_Clothoid(Screen_Plan& p, Long colour);

}  // namespace brolvex
