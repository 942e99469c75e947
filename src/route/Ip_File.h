// The site's route file IpData.qvn: one line per IP in list order, CP932, each
// line ended by CR LF, seven fields each followed by a comma:
//   name (16 characters, blanks included), X, Y, R, A1, A2, kind,
// the five reals in the general number form, the kind a whole number. The
// route loader reads it with the chainage breaks (Brake.qvn) and builds the
// main points; the site save writes it.
#pragma once

#include <QStringList>

#include "core/Types.h"

namespace brolvex {

// A text as a fixed text of that many characters: cut, or filled with blanks.
QString Fixed_Text(const QString& text, int width);

// The lines of the file for the IP list as it stands.
QStringList Build_IpData_Lines();
// Writes GenbaFolder's IpData.qvn; false (the old file kept) when that fails.
// Radii are written as they stand, whatever the kind.
bool Save_IpData();

// Fills the IP list from the lines of a route file, every IP classified
// afresh; a line without a comma is passed over, a line of fewer than seven
// fields or with a number that is not finite is left out and counted in
// `skipped`. Reading stops at MaxIpCount IPs (the rest counted too).
void Parse_IpData_Lines(const QStringList& lines, int& skipped);
// Reads GenbaFolder's IpData.qvn (IpCount and MainPointCount 0 first; no
// file: no route). Lines it had to leave out are reported in one message.
void Load_IpData();

// The route of the site just opened: the IP list, the breaks, the main points.
void Load_Rosen_Files();
// The route of the site data cleared: no IP, no main point, no break.
void Clear_Rosen_Data();

inline const QString IpDataSkippedMessage =
    QStringLiteral("路線データ（IpData.qvn）の読み取れない行を読み飛ばしました。行数：");

}  // namespace brolvex
