// The settings file BrolvexCe.ini read from any bytes, with the instrument
// parameter file and the datum list it pulls in.
#include "Fuzz_Support.h"
#include "core/SettingsFile.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  fuzz::Write_File(AppFolder + QStringLiteral("BrolvexCe.ini"), fuzz::Bytes(data, size));
  Load_Settings_Ini();
  return 0;
}
