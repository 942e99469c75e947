// The centre-line intersection file (.cen) read into the grid from any bytes.
#include "Fuzz_Support.h"
#include "geodesy/CentreLine.h"
#include "support/Recording_Screen.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  // Two live points, so that stations naming them are kept.
  PointCount = 2;
  PointName[1] = QStringLiteral("P1");
  PointName[2] = QStringLiteral("P2");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QString path = GenbaFolder + QStringLiteral("fuzz.cen");
  fuzz::Write_File(path, fuzz::Bytes(data, size));
  Recording_Screen screen;
  Load_Center_Kouten_File(screen, path);
  return 0;
}
