// The program-folder lists read from the same bytes: the datum list, the
// instrument timing list, the paper sizes, the phrase and levelling-memo
// lists, an instrument parameter file, the Leica target list and the TPS1200
// prism list.
#include "Fuzz_Support.h"
#include "core/ProgramLists.h"
#include "instruments/GeoCom.h"
#include "instruments/Leica_Gsi.h"
#include "instruments/TsPara.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  QDir().mkpath(AppFolder + QStringLiteral("Ts_Set"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  for (const char* name : {"Datum.qvn", "TsPara.qvn", "Youshi.txt", "LevelMemo.txt", "Ts_Set/Ts_Para_000.txt",
                           "LicaTarget.txt", "TPS1200Pr.txt"})
    fuzz::Write_File(AppFolder + QLatin1String(name), bytes);
  if (const auto names = Read_Datum_Names())
    for (Integer n = 0; n <= names->size() + 1 && n < 64; ++n) Load_Datum(n);
  Integer interval = 0, repeats = 0;
  Load_Ts_Timing(interval, repeats);
  if (const auto papers = Read_Paper_Names()) {
    Single height = 0, width = 0;
    for (Integer n = 0; n <= papers->size() + 1 && n < 64; ++n) Load_Paper_Sizes(n, height, width);
  }
  (void)Read_List_File(QStringLiteral("Youshi.txt"));
  bool found = false;
  (void)Read_Level_Memo(found);
  (void)Load_Ts_Para(0);
  (void)Load_Leica_Target_List();
  for (Integer code = -1; code < 4; ++code) (void)Leica_Target_Name(code);
  (void)Load_Tps1200_Prism_List();
  return 0;
}
