// The Jw_cad drawing file (".jwc", first characters "jw_cad(c)data"): a fixed
// header area of 2,421 bytes (signature, name block, three comma lists in
// 200-byte slots, binary tables) followed by the records of lines, arcs,
// texts with their string block, and points, then two blocks of empty names.
// Little-endian throughout; texts in code page 932.
//
// Drawing units: x to the right, y up; one unit is the longer side of the
// sheet in mm / 518. The plot list's X (vertical) is a file's y, its Y
// (horizontal) a file's x. Arc angles count 1/65,536 degree when written;
// they are read back with 65,535 units a degree, as drawings of this kind
// have always been read here.
//
// The figure files (".jwk") share the line and arc records.
#pragma once

#include "cadio/Cad_Palette.h"

#include <QByteArray>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// Paper mm per drawing unit of the Jw_cad drawing written or read last.
inline Double JwcUnitFactor = 1;

namespace jwc {

inline constexpr char Signature[] = "jw_cad(c)data.......a.f.m...............";
inline constexpr int SignatureSize = 40;
inline constexpr int ListOffset = 200, ListSlot = 200;
inline constexpr int HeightTableOffset = 1731;
inline constexpr int RecordArea = 2421;     // with "a.f.m" in the signature
inline constexpr int OldRecordArea = 2389;  // without it
inline constexpr int LineRecSize = 22, ArcRecSize = 32, TextRecSize = 24, PointRecSize = 12;

// The numbers of a file's comma list (the bytes of its list slot, up to the
// first NUL), at least `needed` of them; nothing when a field is empty or no
// number (a list damaged: its counts and scale would place the records
// wrongly or lose them).
std::optional<std::vector<Double>> Read_List_Numbers(const QByteArray& slot, int needed);
inline constexpr int NameBlocksSize = 256 * 8 + 16 * 16;
inline constexpr int UnitsAcrossSheet = 518;
// 1/65,535 degree (the reading of stored arc angles) per half turn.
inline constexpr Double ReadUnitsPerHalfTurn = 11796300.0;

template <typename T>
T Get(const QByteArray& b, qsizetype at) {
  T v;
  std::memcpy(&v, b.constData() + at, sizeof v);  // little-endian on every platform we build for
  return v;
}

template <typename T>
void Append(QByteArray& b, T v) {
  b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A stored arc angle (raw units plus the record's rotation) as radians in [0, 2 pi).
Double Read_Arc_Angle(qint64 raw);

}  // namespace jwc
}  // namespace brolvex
