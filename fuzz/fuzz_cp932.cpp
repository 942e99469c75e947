// Code page 932 decoding of any bytes, the line cut, and the encoding back.
#include <cstdlib>

#include "Fuzz_Support.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = From_Cp932(fuzz::Bytes(data, size));
  const QStringList lines = Split_Lines(text);
  const QByteArray again = To_Cp932(text);
  // Text that came from CP932 (with no undecodable byte) goes back to CP932
  // and decodes to the same text.
  if (!text.contains(QChar(0xFFFD)) && From_Cp932(again) != text) std::abort();
  (void)Join_Cp932_Lines(lines);
  (void)To_Cp932(QString::fromUtf8(fuzz::Bytes(data, size)));
  return 0;
}
