// A computed route for the stake-out's route target, shared by the screen tests.
#pragma once

#include <tuple>

#include "route/Ip_File.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_State.h"

namespace brolvex::obs_test {

// North along Y = 20 for 200 m from BP, then a bend at IP1 to EP in the
// north-east; the main points computed, so that the stake-out offers "路線".
inline void Lay_Bent_Route() {
  Clear_Rosen_Data();
  for (const auto& [name, x, y] :
       {std::tuple{"BP", 0.0, 20.0}, std::tuple{"IP1", 200.0, 20.0}, std::tuple{"EP", 300.0, 120.0}}) {
    IpPointRec p;
    p.Name = Fixed_Text(QString::fromLatin1(name), IpNameLength);
    p.X = x;
    p.Y = y;
    IpPoint.push_back(p);
    ++IpCount;
  }
  Classify_Ip_List();
  Calc_Main_Points();
}

}  // namespace brolvex::obs_test
