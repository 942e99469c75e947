// The number readers on any text: they give a value or nothing, never fault,
// and a number they read, once written as the stored files write it, reads
// back as the same value to its 15 digits.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "Fuzz_Support.h"
#include "core/Numbers.h"
#include "core/SiteFilesFormat.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  for (const QString& text : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
    const Double d = Parse_Double(text);
    (void)Parse_Integer(text);
    (void)Parse_Single(text);
    (void)Parse_Long(text);
    (void)Parse_Byte(text);
    if (!std::isfinite(d)) std::abort();  // the tolerant reader gives a number or 0
    const Double stored = Parse_Double(Format_Stored_Double(d));
    if (d != 0 && std::fabs(stored - d) > std::fabs(d) * 1e-14) std::abort();
    const Double general = Parse_Double(General_Number_Text(d));
    if (d != 0 && std::fabs(general - d) > std::fabs(d) * 1e-14) std::abort();
    (void)Format_Angle_Dms(d, 2);
    (void)Is_Dms_Invalid(d);
  }
  return 0;
}
