// An observation file read from any bytes: the whole-file reader, the grid
// rows in the field-book and set-observation modes, and the site dialog's
// summary and preview of it.
#include "Fuzz_Support.h"
#include "core/Genba.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Kvt_Readers.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QString path = GenbaFolder + QStringLiteral("fuzz.kvt");
  fuzz::Write_File(path, fuzz::Bytes(data, size));
  (void)Read_Kvt_File(path);
  if (const auto lines = Read_Cp932_Lines(path)) {
    (void)Kvt_Grid_Rows(*lines, 1);
    (void)Kvt_Grid_Rows(*lines, 42);
    (void)Find_Short_Kvt_Records(*lines);
  }
  QString date, station, target1, target2, start_time;
  Read_Kvt_Summary(path, date, station, target1, target2, start_time);
  (void)Kvt_Preview_Rows(path);
  return 0;
}
