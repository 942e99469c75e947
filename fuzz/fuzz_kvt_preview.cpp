// The site dialog's preview of an observation file, from any bytes.
#include "Fuzz_Support.h"
#include "core/Genba.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QString path = GenbaFolder + QStringLiteral("fuzz.kvt");
  fuzz::Write_File(path, fuzz::Bytes(data, size));
  (void)Kvt_Preview_Rows(path);
  return 0;
}
