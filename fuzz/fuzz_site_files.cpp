// Every file of a site read from the same bytes: the point file, the last
// names, the instrument station, the memos, the CAD lines, the markers, the
// chainage breaks, the deleted triangles and the management file.
#include "Fuzz_Support.h"
#include "core/ManagementFile.h"
#include "core/SiteFiles.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  QDir().mkpath(GenbaFolder + QStringLiteral("TIN"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  std::vector<Long> unread;
  (void)Parse_Plot_Bytes(bytes, &unread);
  for (const char* name : {"LastName.qvn", "SysKikai.qvn", "Memo.qvn", "CadLine.qvn", "MarkerDat.qvn",
                           "Brake.qvn", "TIN/TIN3Del.txt", "Kanri.qvn"})
    fuzz::Write_File(GenbaFolder + QLatin1String(name), bytes);
  Load_Last_Name_File();
  Load_Sys_Kikai();
  Load_Memo_File();
  Load_Cad_Line_File();
  Load_Marker_File();
  Load_Brake_File();
  Load_Tin_Deleted();
  Load_Genba_Kanri();
  Integer zone = 0, points = 0;
  Byte datum = 0;
  Read_Kanri_Header(GenbaFolder + QStringLiteral("Kanri.qvn"), zone, datum, points);
  return 0;
}
