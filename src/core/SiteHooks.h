// Calls from the site point list and the site files up into the subsystems
// built on top of them: the observation screen, the plan view and the record
// book. Each hook carries the name of the routine it stands for
// and stays empty until that subsystem installs it at start; an empty hook does
// nothing, or gives the neutral answer noted beside it, so the core links and
// is tested without those subsystems.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/Types.h"

namespace brolvex::hooks {

// Observation screen: counts one registration for the automatic save and may
// save the whole site silently. Register_Point keeps CurPointName around it.
inline std::function<void()> Count_Auto_Save;

// Observation screen: the value of the check box chkKakuti ("標高" in work
// mode 1), 1 when ticked. Empty: ticked, so heights are kept.
inline std::function<int()> chkKakuti_Value;

// Record book: Write_Kirokubo(frmMain, name, X, Y, H) after every append and
// overwrite of a point.
inline std::function<void(const QString& name, Double x, Double y, Double h)> Write_Kirokubo;

// Plan view: Calc_Data_Extents(flag) sets DataMinX ... DataMaxY.
inline std::function<void(Integer flag)> Calc_Data_Extents;

// Plan view: Add_Cad_Line(kind, from, to, colour, line type, radius, angle 1,
// angle 2) gives the new line's index, 0 when refused. Empty: 0 (refused).
inline std::function<Integer(Integer kind, Long from, Long to, Long colour, Integer line_type,
                             Double radius, Double angle1, Double angle2)>
    Add_Cad_Line;

// Plan view: shows the handwritten memo pad frmMemo (first = true) or
// initialises the shown pad again for MemoTarget (Form_S_Load), and keeps it
// above the other windows (Set_Form_Topmost).
inline std::function<void(bool first)> Show_Memo_Pad;

// Observation screen: clears the pop-up list List1, brings it to the front,
// fills it with the items, moves it to the position in pixels of the form
// (nothing: it stays where it is) and shows it.
inline std::function<void(const QStringList& items, std::optional<QPoint> position)> Show_List1;

}  // namespace brolvex::hooks
