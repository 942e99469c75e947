// The DXF reader of drawing parts: any bytes as a drawing, its blocks and
// inserts included.
#include "Fuzz_Support.h"
#include "cadio/DxfReader.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  (void)Parse_Dxf_Elements(fuzz::Bytes(data, size));
  return 0;
}
