// Coordinate files from any bytes: as SIMA (points, lots, lines), SD and Kvt
// coordinate files and CSV, each into an empty site and one holding points;
// the same bytes as they come off a serial line into the data panel's
// receive (plain, Kvt with its handshake, blocks) and the observation
// screen's line judge, and as a GPS log (NMEA and GPX) made into a table.
#include "Fuzz_Support.h"
#include "core/PointList.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Exchange_State.h"
#include "exchange/Gps_Exports.h"
#include "exchange/Serial_Transfer.h"
#include "instruments/Link_State.h"
#include "exchange/Sima_File.h"
#include "plan/CadStore.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QStringList lines = Split_Lines(From_Cp932(fuzz::Bytes(data, size)));
  for (const auto kind : {Coordinate_File_Kind::Sima, Coordinate_File_Kind::Sd, Coordinate_File_Kind::Kvt}) {
    Clear_Point_List();
    Clear_Cad_Lines();
    Read_Sima_Lines(lines, kind);
    Read_Sima_Lines(lines, kind);   // again, over the names it made
  }
  Read_Csv_Lines(lines);
  Build_Sima_Lines(true, AllExportOptions, true);

  const QByteArray bytes = fuzz::Bytes(data, size);
  Panel_Receive_Io io;
  qsizetype kept = 0;
  io.send = [](const QByteArray&) {};
  io.write_line = [&kept](const QByteArray& line) { return (kept += line.size()) < MaxReceivedFileBytes; };
  io.log = [](const QByteArray&) {};
  io.pause = [](int) {};
  for (Byte mode : {0, 1, 2}) {
    DataReceiveMode = mode;
    CommRxBuffer.clear();
    RxBlockCount = 0;
    // Delivered in two parts, as a port splits what it receives.
    Process_Received_Text(bytes.left(bytes.size() / 2), io);
    Process_Received_Text(bytes.mid(bytes.size() / 2), io);
  }
  DataReceiveMode = 0;
  Line_Splitter splitter;
  splitter.Append(bytes);
  while (const auto line = splitter.Next_Line())
    for (int format : {TransferKvt, TransferCrd, TransferSima}) Judge_Received_Coordinate_Line(format, *line, true);
  Build_Gps_Log_Lines(lines, true, true);
  Build_Gps_Log_Lines(lines, false, false);
  return 0;
}
