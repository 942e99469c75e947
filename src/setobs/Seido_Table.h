// The set counts and limits of a survey class. Class なし has fixed values;
// every other class reads the tolerance table of its survey type from the
// program folder's txt/ folder (T_S1, T_ZT, T_TS, T_SZ, T_HI, T_KS). Line 1
// of a table is its heading; each further line is one row: class, name,
// angle-accuracy bound or instrument grade, horizontal sets, 較差, 観測差,
// 倍角差, vertical sets, 高度定数差, distance sets, then the distance limits
// (距離較差 for the cadastral classes; セット内較差 and セット間較差 for the
// 基準点 classes). The last row that applies wins.
#pragma once

#include <QString>

#include "core/Types.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

inline const QString NoSeidoTableMessage = QStringLiteral("精度表がありません。");
inline const QString UncoveredProgramMessage =
    QStringLiteral("この精度区分の対回数では観測できません。精度表を確認してください。");

enum class Seido_Load {
  Loaded,     // limits and programme set
  No_Table,   // no table for the type, no file, or no row for the class
  Uncovered,  // the set counts name no observation programme
};

// The table file of a survey type ("T_KS.txt" for 8), empty for other types.
QString Seido_Table_Name(Byte kansoku_type);

// Sets the set counts, limits and SetProgram of the state's class and
// records the outcome in SeidoLoaded. A class without a table row keeps
// every limit 0 and SetProgram as it was.
Seido_Load Load_Seido_Table(Tuikai_State& s);

// The limits as the class summary shows them.
QString Seido_Summary_Text(const Tuikai_State& s);

}  // namespace brolvex
