// A Jw_cad figure file read from any bytes.
#include "Fuzz_Support.h"
#include "cadio/jwc/JwkReader.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  (void)Parse_Jwk_Figure(fuzz::Bytes(data, size));
  return 0;
}
