// Point names: the increment of a name's numeric tail, the next free name,
// the stake-out affix, the recent name series LastNames with their rebuild
// from the point list, the recent station names KikaiNames and the list of
// recent numbers. A digit is one of the half-width characters 0 to 9.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "core/Types.h"

namespace brolvex {

// Recent name series: entries 1 to LastNameCount (at most 50) hold the next
// name to propose for each series; entry 0 hands a name to the memo dialog.
inline std::array<QString, 52> LastNames;
inline Integer LastNameCount = 0;
// Recent instrument-station names, oldest first: entries 1 to KikaiNameCount (at most 5).
inline std::array<QString, 7> KikaiNames;
inline Byte KikaiNameCount = 0;

inline constexpr int MaxLastNames = 50;
inline constexpr int MaxKikaiNames = 5;
// A name longer than this is never proposed.
inline constexpr int MaxPointNameLength = 20;

// The name with its numeric tail increased by one (anything after the last
// digit dropped); unchanged without a digit or beyond 20 characters.
QString Increment_Point_Name(const QString& name);
// The first increment of the name that no live point bears; empty when the
// name cannot be incremented.
QString Get_Next_Point_Name(const QString& name);
// The name with the stake-out affix StakeNameAffix before or after it.
QString Add_Name_Affix(const QString& name);
// Characters before the numeric tail; -1 for all digits; 0 when the text does
// not end with a digit or is empty.
int Get_Name_Prefix_Length(const QString& text);
// Advances the series of the name in LastNames and returns the next name.
QString Update_Last_Name(const QString& name);
// Puts the chosen series (entry index) first.
void Move_Last_Name_Top(const QString& name, int index);
// Rebuilds LastNames and CurPointName from the point list; silent 0 reports the result.
void Build_Last_Names(int silent);
// Add_Kikai_Name: the name (kept as given) joins KikaiNames unless it is
// blank or an entry equals it when both are trimmed; a sixth name drops the
// oldest. Called after a station or backsight has been taken.
void Add_Kikai_Name(const QString& name);
// Empties the recent-name list.
void Clear_Last_Names();
// Shows KikaiNames in the pop-up list of the observation screen, in the modes
// that take a station; pick_list_target places it. False when nothing is shown.
bool Show_Kikai_List(Byte pick_list_target);
// Adds a number to a list of recent values: not 0, and not when an item
// already equals it numerically. True when added.
bool Add_Number_Item(QStringList& items, Double value);

}  // namespace brolvex
