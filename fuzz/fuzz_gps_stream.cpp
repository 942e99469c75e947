// What a GPS receiver sends over its socket or serial port, as a byte stream
// cut into pieces where the input says: the socket's sentence filter (each
// sentence it hands on is a "$", printable ASCII of at most 512 bytes and
// CR LF, and the pieces give what the whole stream gives) and the reception
// on the observation screen, with a recording screen and a plain GPS panel,
// for each receiver kind in the GPS measurement, a stake-out target or the
// batter-board display, with F5's registration waiting.
#include "Fuzz_Support.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "support/Plain_Gps_Panel.h"
#include "support/Recording_Screen.h"

#include <cstdlib>

using namespace brolvex;

namespace {

// The stream cut into pieces of 1 to 64 bytes, their sizes taken from the
// stream's own bytes in turn.
QList<QByteArray> Pieces(const QByteArray& bytes) {
  QList<QByteArray> pieces;
  qsizetype at = 0, size_from = 0;
  while (at < bytes.size()) {
    const qsizetype n = 1 + (static_cast<unsigned char>(bytes.at(size_from++ % bytes.size())) & 63);
    pieces << bytes.mid(at, n);
    at += n;
  }
  return pieces;
}

// What the filter hands on: whole sentences only.
void Check_Sentences(const QByteArray& out) {
  for (const QByteArray& line : out.split('\n')) {
    if (line.isEmpty()) continue;
    if (line.size() < 3 || line.front() != '$' || line.back() != '\r' || line.size() > 512 + 1) std::abort();
    for (qsizetype i = 1; i + 1 < line.size(); ++i)
      if (line.at(i) < 0x20 || line.at(i) > 0x7e || line.at(i) == '$') std::abort();
  }
  if (!out.isEmpty() && !out.endsWith("\r\n")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  CoordZone = 9;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QList<QByteArray> pieces = Pieces(bytes);

  Nmea_Sentence_Filter whole, cut;
  const QByteArray at_once = whole.Take(bytes);
  QByteArray in_pieces;
  for (const QByteArray& p : pieces) in_pieces += cut.Take(p);
  Check_Sentences(at_once);
  if (in_pieces != at_once || cut.Skipped() != whole.Skipped() || whole.Skipped() > bytes.size()) std::abort();

  struct Run {
    Integer mode;
    Byte batter_rtk, target;
  };
  const Run runs[] = {{ModeGpsMeasure, 0, 0}, {ModeGpsMeasure, 0, 1}, {ModeBatter, 1, 0}};
  // Each receiver kind in one of the runs, each run with two kinds.
  for (Integer kind = 0; kind <= 5; ++kind) {
    const Run& run = runs[kind % 3];
    Clear_Point_List();
    CommRxBuffer.clear();
    WorkMode = run.mode;
    BatterUseRtk = run.batter_rtk;
    GpsReceiverKind = kind;
    GpsQualityLimit = static_cast<Byte>(kind / 3 * 2);   // every fix, or fixed ones only
    GpsAverageTimes = 2;
    GpsRegisterRequest = 1;
    GpsAverageCount = 0;
    GpsBusy = 0;
    GpsTrackCount = 0;
    GpsTargetSet = run.target;
    GpsTargetX = GpsTargetY = 10;
    GpsTargetH = 1;
    Recording_Screen screen;
    Main_Screen_Registration registered(screen);
    Plain_Gps_Panel panel;
    // The socket's sentences for the kind that listens on it, the serial
    // port's raw bytes for the others.
    for (const QByteArray& p : kind == 5 ? QList<QByteArray>{in_pieces} : pieces) Receive_Nmea_Data(screen, panel, p);
  }
  return 0;
}
