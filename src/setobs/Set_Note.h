// Reduction of one station observed in sets, as the set-observation dialog
// wrote it: per direction the 較差 (one set) or the 観測差 and 倍角差 (several
// sets), the distance difference in millimetres, and the station's 高度定数差.
// Horizontal readings are first reduced to the first target of their half
// set; each half set starts or ends on target 1 in the registration order
// (set 1 正 1..n, 反 n..1; set 2 反 1..n, 正 n..1; set 3 正 1..n, 反 n..1).
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// The results, 1-based by direction (index 0 unused).
struct Set_Note {
  int DirCount = 0;
  int KoudoSa = 0;                  // 高度定数差, seconds
  std::vector<QString> DirName;
  std::vector<int> DirKousa;        // one set: signed 較差; several: 観測差
  std::vector<int> DirBaikakuSa;    // several sets: 倍角差
  std::vector<int> DirKyoriSa;      // mm, never negative
  int HorizontalSets = 0;           // the sets the reduction used
  int DistanceSets = 0;
};

// Whole seconds of an angle in radians, rounded half away from zero, whole
// degrees included, with the sign of the angle.
int Whole_Seconds(Double radians);

// Reduces the first station of the observation file at `path`. one_set_only
// 1 takes one horizontal, vertical and distance set whatever the D record
// says (the check after the first set). False when the file is missing, the
// station is a half set (after voice prompt 77), or the file does not hold
// the records its pattern promises.
bool Calc_Data_Note(Byte one_set_only, const QString& path, Set_Note& note);
// The same on lines already read.
bool Calc_Data_Note_Lines(Byte one_set_only, const QStringList& lines, Set_Note& note);

}  // namespace brolvex
