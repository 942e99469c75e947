// The plan's files of a site read from the same bytes: the CAD points and
// lines (Fcad.qvn, FreeLine.qvn), the plan texts (Moji_kanri.qvn), the length
// labels (MojiDat.qvn), the map information (Mapinfo.dat) and a world file,
// its placement applied to a picture of a made-up size.
#include "Fuzz_Support.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/MapImages.h"
#include "plan/PlanTexts.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  Clear_Cad_Lines();
  Parse_Fcad_Bytes(bytes);
  Parse_FreeLine_Bytes(bytes);
  Parse_Plan_Text_Bytes(bytes);
  Parse_Length_Label_Bytes(bytes);
  const QString info = GenbaFolder + QStringLiteral("Mapinfo.dat");
  if (fuzz::Write_File(info, bytes)) {
    Double height = 0, width = 0;
    (void)Read_Map_Info(info, height, width);
  }
  if (const auto world = Parse_World_File(bytes)) Apply_World_File(*world, 640, 480);
  return 0;
}
