// Route positions as points: the stake-out targets of the centre-and-width
// screen (mode 53) and of the stake-out screen's route option, named after
// their chainage and width, and the registration of route points (single,
// bulk stakes along the route, the main points) into the site point list,
// each with its chainage.
//
// A route registration replaces a route point of the same name (kinds 5 to
// 8) silently; a point of any other kind under that name is asked about once
// per run (Yes: replaced, No: left and counted). A full list ends a bulk run
// with one message.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// What one run of registrations has met.
struct Route_Registration_Run {
  bool asked = false, replace_others = false;
  int skipped = 0;       // points of other kinds left as they were
  bool full = false;     // the point list was full
  int registered = 0;
};

// Stores the current result point under CurPointName with the kind and
// chainage; false when it was not stored.
bool Register_Rosen_Point(Integer kind, Double chainage, Route_Registration_Run& run);
// Mode 53: the target of txtKikai's distance and the widths of txtIH (left)
// and txtFH (right) into the current result point and txtTen. False without
// a route or off it.
bool Calc_Rosen_Stake_Target(Main_Screen& form, int no_redraw);
// Stake-out with the route option: txtSuihei's chainage and txtIH's width on
// the side Label4 shows into the current result point and the stake-out target.
bool Calc_Rosen_Stake_Target_Side(Main_Screen& form, int no_redraw);
// F7 of mode 53: the target computed and registered under txtTen's name
// (kind 6, 7 or 8; the height from txtKyori when it holds one); without a
// route or a stake at that chainage, refused in words.
bool Register_Rosen_Target(Main_Screen& form);
// F6 of mode 53: asks, then registers the centre points or the width stakes
// at every station pitch (or plus-stake pitch) of the route, and with a width
// the width stakes at the main points.
void Register_Rosen_Stakes(Main_Screen& form);
// F5 of mode 53: asks, then registers every main point (kind 5).
void Register_Main_Points();

inline const QString OtherPointsMessage = QStringLiteral("同じ名前の点（路線点以外）があります。上書きしますか。");
inline const QString OtherPointsSkippedMessage = QStringLiteral("同じ名前の点があるため登録しなかった点数：");
inline const QString NoStakeAtChainageMessage =
    QStringLiteral("この追加距離の杭は計算できません。路線の範囲内の追加距離と幅を入力してください。");

}  // namespace brolvex
