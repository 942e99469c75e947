// What a total station or level sends, read by every model's reply parser:
// the same bytes go to each model of the instrument table through the
// receive routine, in a field work mode and in another, and to the SRX
// tracking reader and the GPT800 one-man receiver. The port is closed, so
// whatever a parser sends back goes nowhere and every wait runs out on the
// manual clock.
#include "Fuzz_Support.h"
#include "core/Settings.h"
#include "instruments/Gpt800_OneMan.h"
#include "core/InstrumentHost.h"
#include "instruments/Link_State.h"
#include "instruments/Motor_Turn.h"
#include "instruments/Srx.h"
#include "instruments/Topcon.h"
#include "instruments/Ts_Models.h"
#include "instruments/Ts_Receive.h"
#include "platform/SerialPort.h"

using namespace brolvex;

namespace {

struct Fuzz_Host final : InstrumentHost {
  SerialPort comm;
  SerialPort& Comm() override { return comm; }
};

// The link's state at the start of each run.
void Reset_Link(int model, Integer work_mode) {
  CommRxBuffer.clear();
  TsModel = static_cast<Byte>(model);
  WorkMode = work_mode;
  TsWaitState = 0;
  TsRequestState = 1;
  TsMeasureRequested = 1;
  TsTrackMode = 0;
  BacksightDone = 0;
  TsMeasurePhase = 0;
  TsHorizontalText.clear();
  TsVerticalText.clear();
  TsSlopeDistText.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  Install_Motor_Protocols();
  Init_Ts_Frame_Strings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QByteArray bytes = fuzz::Bytes(data, size);
  Fuzz_Host host;
  for (int model = 0; model < Ts_Model_Count; ++model) {
    for (const Integer work_mode : {Integer(2), Integer(42)}) {
      Reset_Link(model, work_mode);
      Assemble_Ts_Reply(host, bytes);
    }
  }
  Reset_Link(25, 2);
  TsTrackMode = 2;
  Parse_Srx_Tracking_Reply(host, bytes);
  Reset_Link(15, 2);
  Receive_Gpt800_Data(host, bytes);
  CommRxBuffer.clear();
  return 0;
}
