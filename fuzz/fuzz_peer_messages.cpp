// What a linked second copy sends: each line of the input is one message (the
// first four lines of an input are taken),
// checked and acted on by the peer of every role (measuring or display-only,
// at the instrument or at the prism) in several work modes, on a recording
// screen. The link is not connected, so whatever a message answers goes
// nowhere and every wait runs out on the manual clock.
#include "Fuzz_Support.h"
#include "core/Main_Screen.h"
#include "core/Settings.h"
#include "core/Work_Mode_Constants.h"
#include "measurement/Lan_Link.h"
#include "measurement/Lan_Messages.h"
#include "platform/Cp932.h"
#include "support/Recording_Screen.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  LanEnabled = 1;
  LanTimeout = 0.05f;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const fuzz::Quiet_Seams seams;
  const QStringList messages = From_Cp932(fuzz::Bytes(data, size)).split(QLatin1Char('\n')).mid(0, 4);
  for (const Lan_Role role : {Lan_Role::Measure_Instrument, Lan_Role::Measure_Prism, Lan_Role::Display_Instrument,
                              Lan_Role::Display_Prism}) {
    for (const Integer mode : {ModeRadial, ModeStake, ModeTraverseOpen, ModeFieldBook, ModeSuijyun, ModeGpsMeasure}) {
      WorkMode = mode;
      LanMeasureSide = Is_Display_Only(role) ? 0 : 1;
      LanMirrorSide = Is_At_Prism(role) ? 1 : 0;
      Recording_Screen screen;
      Main_Screen_Registration registered(screen);
      Lan_Link link;
      link.Set_Role(role);
      link.Set_Timer1(&screen.timer);
      Lan_Peer peer(screen, link);
      for (const QString& m : messages) {
        (void)Check_Lan_Message(m, role);
        peer.Dispatch_Lan_Message(m);
      }
    }
  }
  return 0;
}
