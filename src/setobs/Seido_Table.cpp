/*
 * Fills the set counts and limits of Tuikai_State for the chosen class and derives the observation
 * programme from them. Load_Seido_Table first resets the state, then takes fixed values or the
 * matching rows of a CP932 text table, and finally asks Program_Of for the programme. SeidoLoaded
 * becomes true only at the very end, so an earlier return leaves it false. Seido_Summary_Text
 * reads the same fields back, so it has to run after loading.
 */
#include "setobs/Seido_Table.h"

#include <QStringList>

#include "core/Numbers.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

bool Is_Cadastral_Class(Byte c) { return (c >= 1 && c <= 6) || c == ClassSankaku; }

void Set_Byte(Byte& target, const QStringList& f, int i) {
  // A missing cell or one that does not parse leaves the target as it was, so short rows are
  // accepted.
  if (i >= f.size()) return;
  if (const std::optional<Byte> v = Parse_Byte(f[i])) target = *v;
}
void Set_Single(Single& target, const QStringList& f, int i) {
  if (i >= f.size()) return;
  if (const std::optional<Single> v = Parse_Single(f[i])) target = *v;
}

// The programme of the set counts; nothing when the counts name none.
std::optional<Byte> Program_Of(const Tuikai_State& s) {
  // Class なし is decided by the horizontal count alone, which is why its distance count plays no
  // part here.
  if (s.SetClass == ClassNone) {
    if (s.HSetCount == 3) return 0;
    if (s.HSetCount == 2) return 3;
    if (s.HSetCount == 1) return 4;
    return HalfSetProgram;
  }
  if (s.HSetCount == 3) return s.VSetCount == 1 ? 0 : 1;
  if (s.HSetCount == 2 || s.HSetCount == 1) {
    if (s.VSetCount != 1) return std::nullopt;
    // With one vertical set, the horizontal and distance counts choose together: 2 and 2 give
    // programme 2, 2 and 1 give 3, 1 and 2 give 5, 1 and 1 give 4.
    if (s.DSetCount == 2) return s.HSetCount == 2 ? 2 : 5;
    if (s.DSetCount == 1) return s.HSetCount == 2 ? 3 : 4;
    return std::nullopt;
  }
  return HalfSetProgram;
}

}  // namespace

QString Seido_Table_Name(Byte kansoku_type) {
  static const char* const Names[] = {"T_S1.txt", "T_ZT.txt", "T_TS.txt", "T_SZ.txt", "T_HI.txt", "T_KS.txt"};
  // The range check protects the index below: type 3 reads entry 0 and type 8 entry 5.
  if (kansoku_type < 3 || kansoku_type > 8) return {};
  return QLatin1String(Names[kansoku_type - 3]);
}

Seido_Load Load_Seido_Table(Tuikai_State& s) {
  // Half a set is the starting value, so a count that nothing overwrites leads Program_Of to
  // HalfSetProgram.
  s.HSetCount = s.VSetCount = s.DSetCount = 0.5;
  s.LimitHDiff = s.LimitObsDiff = s.LimitDoubleAngle = s.LimitIndexDiff = 0;
  s.LimitDistDiff = s.LimitDistInSet = s.LimitDistBetweenSets = 0;
  s.SeidoLoaded = false;

  if (s.SetClass == ClassNone) {
    // Choice 4 gives 3 horizontal and 2 distance sets, choice 3 gives 2 and 1, choice 2 gives 1
    // and 1. Other choices keep the half sets and zero limits and still count as loaded.
    if (s.FreeSetChoice >= 2 && s.FreeSetChoice <= 4) {
      s.HSetCount = s.FreeSetChoice - 1;
      s.VSetCount = 1;
      s.DSetCount = s.HSetCount == 3 ? 2 : 1;
      s.LimitObsDiff = 20, s.LimitDoubleAngle = 30, s.LimitIndexDiff = 30;
      s.LimitDistInSet = 20, s.LimitDistBetweenSets = 20;
    }
  } else {
    const QString name = Seido_Table_Name(s.KansokuType);
    if (name.isEmpty()) return Seido_Load::No_Table;
    const QString folder = Resolve_Path_No_Case(AppFolder + QStringLiteral("txt"));
    const QString path = Find_File_No_Case(folder, name);
    const std::optional<QStringList> lines = path.isEmpty() ? std::nullopt : Read_Cp932_Lines(path);
    if (!lines) return Seido_Load::No_Table;
    const bool cadastral = Is_Cadastral_Class(s.SetClass);
    bool found = false;
    for (int i = 1; i < lines->size(); ++i) {
      const QString& line = lines->at(i);
      if (!line.contains(QLatin1Char(','))) continue;
      const QStringList f = line.split(QLatin1Char(','));
      const std::optional<Byte> cls = Parse_Byte(f.value(0));
      const std::optional<Byte> bound = Parse_Byte(f.value(2));
      // A blank class or bound cell rules the row out, whatever number the parser makes of it.
      if (!cls || !bound || f.value(0).trimmed().isEmpty() || f.value(2).trimmed().isEmpty()) continue;
      if (*cls != s.SetClass) continue;
      // Cadastral rows apply up to the chosen accuracy: choice 1 allows bounds up to 20, so rows
      // of 10 and 20 are both read and 30 is skipped. Other classes need the exact grade, choice 1
      // matching only 2.
      if (cadastral ? *bound > (s.AngleGradeChoice + 1) * 10 : *bound != s.TsGradeChoice + 1) continue;
      found = true;
      // Later matching rows overwrite earlier ones cell by cell; a cell they lack keeps the
      // earlier row's value.
      Set_Single(s.HSetCount, f, 3);
      Set_Byte(s.LimitHDiff, f, 4);
      Set_Byte(s.LimitObsDiff, f, 5);
      Set_Byte(s.LimitDoubleAngle, f, 6);
      Set_Single(s.VSetCount, f, 7);
      Set_Byte(s.LimitIndexDiff, f, 8);
      Set_Single(s.DSetCount, f, 9);
      if (cadastral) {
        Set_Byte(s.LimitDistDiff, f, 10);
      } else {
        Set_Byte(s.LimitDistInSet, f, 10);
        Set_Byte(s.LimitDistBetweenSets, f, 11);
      }
    }
    if (!found) return Seido_Load::No_Table;
  }
  const std::optional<Byte> program = Program_Of(s);
  // The limits just read stay in the state here, but SeidoLoaded is still false and SetProgram
  // keeps its former value.
  if (!program) return Seido_Load::Uncovered;
  s.SetProgram = *program;
  s.SeidoLoaded = true;
  return Seido_Load::Loaded;
}

QString Seido_Summary_Text(const Tuikai_State& s) {
  const QString crlf = QStringLiteral("\r\n");
  auto sets = [](Single n) { return General_Number_Text(n); };
  QString t = QStringLiteral("水平角 %1対回").arg(sets(s.HSetCount)) + crlf;
  // A limit of 0 means no limit, so its line is left out, while the three set counts are shown in
  // every case.
  if (s.LimitHDiff) t += QStringLiteral("  較差　　　 %1秒").arg(s.LimitHDiff) + crlf;
  if (s.LimitObsDiff) t += QStringLiteral("  観測差　　 %1秒").arg(s.LimitObsDiff) + crlf;
  if (s.LimitDoubleAngle) t += QStringLiteral("  倍角差　　 %1秒").arg(s.LimitDoubleAngle) + crlf;
  t += QStringLiteral("鉛直角 %1対回").arg(sets(s.VSetCount)) + crlf;
  if (s.LimitIndexDiff) t += QStringLiteral("  高度定数差 %1秒").arg(s.LimitIndexDiff) + crlf;
  t += QStringLiteral("距離 %1セット").arg(sets(s.DSetCount)) + crlf;
  if (s.LimitDistDiff) t += QStringLiteral("  距離較差　 %1mm").arg(s.LimitDistDiff) + crlf;
  if (s.LimitDistInSet) t += QStringLiteral("  ｾｯﾄ内較差　%1mm").arg(s.LimitDistInSet) + crlf;
  if (s.LimitDistBetweenSets) t += QStringLiteral("  ｾｯﾄ間較差　%1mm").arg(s.LimitDistBetweenSets) + crlf;
  return t;
}

}  // namespace brolvex
