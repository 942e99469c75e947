// Coordinate files from any bytes: as SIMA (points, lots, lines), SD and Kvt
// coordinate files and CSV, each into an empty site and one holding points.
#include "Fuzz_Support.h"
#include "core/PointList.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Sima_File.h"
#include "plan/CadStore.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QStringList lines = Split_Lines(From_Cp932(fuzz::Bytes(data, size)));
  for (const auto kind : {Coordinate_File_Kind::Sima, Coordinate_File_Kind::Sd, Coordinate_File_Kind::Kvt}) {
    Clear_Point_List();
    Clear_Cad_Lines();
    Read_Sima_Lines(lines, kind);
    Read_Sima_Lines(lines, kind);   // again, over the names it made
  }
  Read_Csv_Lines(lines);
  Build_Sima_Lines(true, AllExportOptions, true);
  return 0;
}
