// The route file IpData.qvn and the breaks Brake.qvn read from the same
// bytes, the main points built from whatever route they give, and the route
// evaluated along it: centre and width stakes, station texts and feet.
#include "Fuzz_Support.h"
#include "core/ManagementFile.h"
#include "route/Ip_File.h"
#include "route/Route_Foot.h"
#include "route/Route_Stakes.h"
#include "route/Route_State.h"
#include "route/Chainage_Text.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  StationPrefix = QStringLiteral("NO.");
  StationPitch = 20;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  fuzz::Write_File(GenbaFolder + QStringLiteral("IpData.qvn"), bytes);
  fuzz::Write_File(GenbaFolder + QStringLiteral("Brake.qvn"), bytes);
  Load_Rosen_Files();
  if (MainPointCount > 1) {
    const Double first = MainPoint[1].Chainage, last = MainPoint[std::size_t(MainPointCount)].Chainage;
    for (int k = 0; k <= 8; ++k) {
      const Double c = first + (last - first) * k / 8;
      if (Calc_Stake_Point(nullptr, c, k % 2 ? 2.5 : 0, k % 3 ? 0 : 1.5, 2.5))
        (void)Calc_Route_Foot(QStringLiteral("P"), CurPointX + 0.5, CurPointY - 0.5);
      (void)Parse_Break_Chainage(Format_Break_Chainage(c));
    }
  }
  Clear_Rosen_Data();
  return 0;
}
