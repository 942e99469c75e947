// The observation log kept for the resume of the last set-up, from any
// bytes: KVT_Qvn.kvt and KVT_Qvn.dat read against a point list that holds
// the names and coordinates such files name, the set-up resumed when they
// fit, a record appended to the resumed log (which copies it to its backup),
// and the closing rewrite of the log.
#include "Fuzz_Support.h"
#include "core/PointList.h"
#include "core/ProgramLists.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Link_State.h"
#include "obsfiles/Observation_Log.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  // The station and backsight of the seed log, where its KVT_Qvn.dat puts them.
  const struct { const char* name; Double x, y; } points[] = {{"ST/1", 100, 200}, {"BS1", 150.5, 250.25}, {"P3", 0, 0}};
  for (int i = 0; i < 3; ++i) {
    PointName[i + 1] = QLatin1String(points[i].name);
    PointX[i + 1] = points[i].x;
    PointY[i + 1] = points[i].y;
  }
  PointCount = 3;
  Rebuild_Point_Name_Index();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  // The first line that starts with "#" and what follows it are the .dat;
  // the rest is the log copy.
  const qsizetype cut = bytes.indexOf("\n#");
  fuzz::Write_File(Settings_File(QStringLiteral("KVT_Qvn.kvt")), cut < 0 ? bytes : bytes.left(cut + 1));
  fuzz::Write_File(Settings_File(QStringLiteral("KVT_Qvn.dat")),
                   cut < 0 ? QByteArray("ST/1,100.000,200.000\r\nBS1,150.500,250.250\r\n") : bytes.mid(cut + 2));
  WorkMode = ModeRadial;
  // The day of the seed log: a log of another day is not resumed.
  if (const auto setup = Read_Last_Station_Setup(QDate(2026, 1, 1))) {
    if (Resume_Station_Setup(*setup)) {
      Append_Kvt_Log(QStringLiteral("F,P3,,1.500,r9001,10.0000,90.0000,12.345,,,,,"));
      (void)Finish_Kvt_Log();
    }
  }
  if (const auto lines = Read_Cp932_Lines(Settings_File(QStringLiteral("KVT_Qvn.kvt"))))
    (void)Finish_Kvt_Lines(*lines, QStringLiteral("10:00"));
  QDir(GenbaFolder).removeRecursively();
  QDir().mkpath(GenbaFolder);
  WorkFilePath.clear();
  BacksightDone = 0, InstrumentOnline = 0, RawLogOpen = 0, KvtSightNumber = 0;
  return 0;
}
