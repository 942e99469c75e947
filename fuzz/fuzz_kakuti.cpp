// Parcel files (.kak) from any bytes: into the parcel lists, as the current
// parcel, and their stored area.
#include "Fuzz_Support.h"
#include "area/Kakuti_File.h"
#include "core/Genba.h"
#include "core/PointList.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  // Three live points, so that vertices naming them are kept.
  PointCount = 3;
  for (Long i = 1; i <= 3; ++i) {
    PointName[i] = QStringLiteral("P%1").arg(i);
    PointKind[i] = KindTs;
  }
  Rebuild_Point_Name_Index();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QString path = GenbaFolder + QStringLiteral("fuzz.kak");
  fuzz::Write_File(path, fuzz::Bytes(data, size));
  Load_All_Kakuti();
  QString name, area, height;
  Byte closure = 0;
  Load_Kakuti_Boundary(path, name, closure);
  Read_Kakuti_Area(QStringLiteral("fuzz.kak"), area, height);
  return 0;
}
