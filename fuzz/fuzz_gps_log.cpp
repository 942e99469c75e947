// A recorded GPS log turned into a coordinate table or list: the NMEA log
// (GGA and GGK sentences) and the GPX track, each into either layout, as
// the log export reads them from the file's lines.
#include <QStringList>

#include "Fuzz_Support.h"
#include "core/Settings.h"
#include "exchange/Gps_Exports.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  CoordZone = 9;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QStringList nmea = Split_Lines(QString::fromLatin1(bytes));
  const QStringList gpx = Split_Lines(QString::fromUtf8(bytes));
  for (const bool table : {false, true}) {
    (void)Build_Gps_Log_Lines(nmea, true, table);
    (void)Build_Gps_Log_Lines(gpx, false, table);
  }
  return 0;
}
