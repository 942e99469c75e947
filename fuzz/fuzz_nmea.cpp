// NMEA from a GPS receiver: the sentence assembly over a byte stream, the
// sentence parser (on the text as it came, and once more with its checksum
// made right so that the fields are reached), the field readers and the GPX
// import lines.
#include <QStringList>

#include "Fuzz_Support.h"
#include "core/Settings.h"
#include "geodesy/Nmea.h"

using namespace brolvex;

namespace {

// The sentence with the two digits after its "*" set to its checksum.
QString With_Good_Checksum(const QString& sentence) {
  const qsizetype star = sentence.indexOf(QLatin1Char('*'));
  const qsizetype dollar = sentence.indexOf(QLatin1Char('$'));
  if (star < 0 || dollar < 0 || dollar > star) return sentence;
  unsigned sum = 0;
  for (qsizetype i = dollar + 1; i < star; ++i) sum ^= sentence.at(i).unicode() & 0xFF;
  return sentence.left(star + 1) + QStringLiteral("%1").arg(sum, 2, 16, QLatin1Char('0')).toUpper() +
         sentence.mid(star + 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  CoordZone = 9;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  QByteArray buffer = bytes;
  while (const auto sentence = Cut_Nmea_Sentence(buffer)) {
    const QString text = QString::fromLatin1(*sentence);
    (void)Parse_Nmea_Sentence(text);
    (void)Parse_Nmea_Sentence(With_Good_Checksum(text));
  }
  Cap_Nmea_Buffer(buffer);

  const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    QString lat, lon;
    Parse_Gga_Sentence(line, lat, lon);
    Parse_Ggk_Sentence(line, lat, lon);
    (void)Check_Nmea_Checksum(line);
    Double angle = 0;
    Nmea_Angle_To_Rad(line, angle);
    (void)Nmea_Time_Text(line);
    (void)Read_Gpx_LatLon(line);
  }
  qsizetype next = 0;
  QString name;
  (void)Read_Gpx_Name(
      [&](QString& line) {
        if (next >= lines.size()) return false;
        line = lines.at(next++);
        return true;
      },
      name);
  return 0;
}
