// The set-up file of the single-element stake modes (.lin, .crv, .cip, .clt)
// read from any bytes in each of the four modes, against a small point list:
// the kept inputs and the recorded plan range taken from it, then written
// back and read again.
#include "Fuzz_Support.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "route/Stake_Setup_File.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  const char* names[] = {"A1", "IP1", "KE", "A2"};
  for (int i = 0; i < 4; ++i) {
    PointName[i + 1] = QLatin1String(names[i]);
    PointX[i + 1] = 100.0 * i;
    PointY[i + 1] = 37.0 * i;
  }
  PointCount = 4;
  Rebuild_Point_Name_Index();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QString path = GenbaFolder + QStringLiteral("fuzz.lin");
  fuzz::Write_File(path, fuzz::Bytes(data, size));
  const Integer saved = WorkMode;
  for (const Integer mode : {ModeRosenStraight, ModeRosenCurveEc, ModeRosenCurveIp, ModeRosenClothoid}) {
    WorkMode = mode;
    if (Read_Stake_Setup_File(path))
      (void)Apply_Stake_Setup_Lines(mode, Build_Stake_Setup_Lines(mode, -1, -2, 3, 4));
  }
  WorkMode = saved;
  return 0;
}
