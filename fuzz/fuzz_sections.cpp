// Cross-section and levelling files and level replies from any bytes: the
// section file, the route file, the books written from a section, and the
// level lines of every model cut from one receive buffer.
#include "Fuzz_Support.h"
#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "sections/Level_Book.h"
#include "sections/Level_Replies.h"
#include "sections/Oudan_Books.h"
#include "sections/Oudan_File.h"

using namespace brolvex;

namespace {

struct Null_Port : Level_Reply_Port {
  void Stop_Timer() override {}
  void End_Refused() override {}
  void Send(const QByteArray&) override {}
  void Acknowledge_Twice() override {}
  void Flush_Input() override {}
  void Sound(int) override {}
  void Message(const QString&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QStringList lines = Split_Lines(From_Cp932(bytes));
  Parse_Oudan_File(lines);
  Parse_Level_File(lines);
  const std::vector<Oudan_Book_Input> sections{{QStringLiteral("F.odn"), lines}};
  Oudan_Syubo_Lines(sections, QStringLiteral("S"), QStringLiteral("00:00:00"));
  Oudan_Sima_Lines(sections, QStringLiteral("S"), QStringLiteral("GRS80"), 9);
  Null_Port port;
  for (int model = 0; model <= 5; ++model) {
    LevelModel = Byte(model);
    TsRequestState = 0;
    CommRxBuffer.clear();
    Double d = 0, r = 0;
    Parse_Level_Reply(port, bytes, d, r);
    TsRequestState = 0;
    Take_Section_Level_Lines(port, bytes, [](Double, Double) {});
  }
  CommRxBuffer.clear();
  return 0;
}
