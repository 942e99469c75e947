// State of the coordinate exchange shared by its panels, readers and writers.
#pragma once

#include <QString>
#include <array>

#include "core/Types.h"

namespace brolvex {

// The options handed to every coordinate writer: 0 "点名>メモ" (the memo in
// the name field), 1 to 6 the kinds of saved points, 7 lots, 8 lines; 1 = on.
using Export_Options = std::array<Integer, 11>;
inline constexpr Export_Options AllExportOptions = {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};

inline QString JobName;      // the job name of SD and Kvt saves
inline QString GpsLogPath;   // the GPS log chosen on the data panel

// The file panel's folder (with its closing "/"; empty: the site folder next
// time a transfer opens the panel) and that folder's parent.
inline QString FileListFolder;
inline QString FileListParent;
// Blocks beginning with STX seen so far by a block receive.
inline Integer RxBlockCount = 0;

}  // namespace brolvex
