// The site's symbol-line file and a line-symbol file read from any bytes,
// then every record drawn into the plot list.
#include "Fuzz_Support.h"
#include "core/PlotList.h"
#include "platform/Cp932.h"
#include "plot/Drawing.h"
#include "plot/SymbolLines.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  LineSymbolElement.assign(1, {});
  LineSymbol.assign(1, {});
  LineSymbolElementCount = LineSymbolCount = 0;
  QString message;
  (void)Parse_Line_Symbol(QStringLiteral("f"), From_Cp932(bytes).split(QStringLiteral("\r\n")), message);
  if (Parse_Symbol_Line_File(bytes)) {
    for (Integer i = 1; i <= SymbolLineCount; ++i) SymbolLine[i].SymbolIndex = 1;
    Clear_Plot_List();
    PaperMmPerMetre = 2;
    Plot_Symbol_Lines();
  }
  Clear_Symbol_Lines();
  return 0;
}
