// The set-up files of the single-element stake modes: ".lin" (mode 15),
// ".crv" (16), ".cip" (17) and ".clt" (18) in the site folder, named by the
// section name. Six CP932 lines ended by CR LF: the two points by index and
// name, the radius or parameter (a blank in mode 15), the start chainage and
// the two widths, each followed by a comma; then the recorded plan range
// (four numbers) and the flag that it is in force.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// The extension of a mode's set-up files; empty for other modes.
QString Stake_Setup_Extension(Integer mode);
// The file's lines for the kept inputs of the mode and the plan range.
QStringList Build_Stake_Setup_Lines(Integer mode, Double min_x, Double min_y, Double max_x, Double max_y);
// Takes a file's lines into the kept inputs of the mode (each point by its
// index when that still names it, else by its name) and the recorded plan
// range. True when the set-up was used (both points found).
bool Apply_Stake_Setup_Lines(Integer mode, const QStringList& lines);

// F5 of modes 15 to 18: the set-up under the section name, asking before an
// existing file is replaced; the plan window becomes the recorded range.
// False (with a message when the writing failed) when nothing was written;
// a name with a comma or control character is refused.
bool Save_Stake_Setup(Main_Screen& form, const QString& name);
// Reads a set-up file into the kept inputs; true when it was used.
bool Read_Stake_Setup_File(const QString& path);
// The chooser's file: read, then the fields filled and the plan redrawn.
void Load_Stake_Setup(Main_Screen& form, const QString& path, const QString& file);

inline const QString StakeSetupNotWrittenMessage = QStringLiteral("区間ファイルを保存できませんでした。");

}  // namespace brolvex
