// A Jw_cad drawing file read from any bytes, into the plot list and onto a preview.
#include <QImage>

#include "Fuzz_Support.h"
#include "cadio/jwc/JwcReader.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  (void)Read_Jwc_Bytes(bytes, nullptr, 1);
  QImage picture(64, 48, QImage::Format_RGB32);
  (void)Read_Jwc_Bytes(bytes, &picture, 0);
  Clear_Plot_List();
  return 0;
}
