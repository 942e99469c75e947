// Set-observation files read from any bytes: a station file reduced (all
// sets and the first-set check), both conversions, a tolerance table, and a
// route's management file.
#include "Fuzz_Support.h"
#include "platform/Cp932.h"
#include "setobs/Seido_Table.h"
#include "setobs/Set_Note.h"
#include "setobs/Tuikai_Convert.h"
#include "setobs/Tuikai_Files.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QStringList lines = Split_Lines(From_Cp932(fuzz::Bytes(data, size)));
  Set_Note note;
  (void)Calc_Data_Note_Lines(0, lines, note);
  (void)Calc_Data_Note_Lines(1, lines, note);
  (void)Convert_Seihan_Lines(lines);
  (void)Convert_Tss_Lines(lines);

  QDir().mkpath(AppFolder + QStringLiteral("txt"));
  QDir().mkpath(GenbaFolder + QStringLiteral("R"));
  fuzz::Write_File(AppFolder + QStringLiteral("txt/T_ZT.txt"), fuzz::Bytes(data, size));
  Tuikai_State s;
  s.KansokuType = TypeZukonTakaku;
  s.SetClass = 3;
  (void)Load_Seido_Table(s);

  s.SetFolder = GenbaFolder;
  fuzz::Write_File(GenbaFolder + QStringLiteral("R/RosenKanri.txt"), fuzz::Bytes(data, size));
  Byte type = 0;
  QString date;
  (void)Load_Rosen_Kanri(type, QStringLiteral("R"), date, s);
  return 0;
}
