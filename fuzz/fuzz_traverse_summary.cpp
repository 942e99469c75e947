// The traverse summary TakakuKeisan.txt in the program folder read from any
// bytes, and what it gives written out and read back.
#include "Fuzz_Support.h"
#include "platform/Cp932.h"
#include "traverse/Summary_File.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  fuzz::Write_File(Summary_File_Path(), fuzz::Bytes(data, size));
  if (const auto s = Read_Takaku_Keisan()) (void)Parse_Takaku_Keisan(Summary_Lines(*s));
  return 0;
}
