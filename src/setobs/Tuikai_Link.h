// The set-observation dialog's side of the instrument link: the receive
// worker that cuts the replies out of the shared receive buffer, parses them
// with the model's family parser and completes a sight (angles and S1 from
// the first reply, S2 from the second request when the class takes two
// distances), and the sending of a circle preset in the maker's format.
#pragma once

#include <QByteArray>

#include "core/InstrumentHost.h"
#include "core/Types.h"
#include "instruments/Angle_Set.h"
#include "setobs/Tuikai_State.h"

namespace brolvex {

struct Ts_Family;
class SerialPort;

// The dialog as the worker sees it.
class Tuikai_Link_Host : public InstrumentHost {
 public:
  virtual Tuikai_State& State() = 0;
  // Registers the readings now in the boxes (Touroku_Kansoku).
  virtual void Touroku_Kansoku() = 0;
  // Sends the measurement request of the current model (the second distance).
  virtual void Request_Tuikai_Measurement() = 0;
  // The five measure and register buttons.
  virtual void Enable_Measure_Buttons(bool on) = 0;
  // 全自動対回 or 半自動対回 with a motorised model.
  virtual bool Is_Automatic_Mode() const = 0;

  // ---- What the automatic sets use of the dialog.
  // 半自動対回 chosen (read afresh at every visit: Space switches it).
  virtual bool Is_Semi_Automatic() const { return false; }
  // Records the sight now in the boxes into the set (work file and grid).
  virtual void Record_Tuikai_Sight() {}
  // Judges set 1 and asks whether to go on; false ends the observation.
  virtual bool Judge_Set_And_Ask() { return true; }
  // Presets the circle (0, 270, 240, 120); quiet 1 without the prompt.
  // False when the instrument did not take the preset (the user has been
  // told): the step that needed it ends.
  virtual bool Set_Circle_Preset(Integer circle, Byte quiet) {
    State().SetCircle = circle, (void)quiet;
    return true;
  }
  // A new set (1) or a face change within the set (0).
  virtual void Advance_Set(Byte flag);
};

// A Sokkia reply shorter than this is no reading.
inline constexpr int Sokkia_Min_Reply = 25;

// Appends the received text and handles every complete reply in the buffer;
// true when a sight's reading became complete in this call. Text received
// while the worker waits for a prompt is only appended: the running call
// takes it up.
bool Get_Rs232c_Tuikai(Tuikai_Link_Host& host, const QByteArray& received);

// Sends the text on the serial control.
void Send_Comm_Output(SerialPort& comm, const QByteArray& text);

// Sends one circle preset ("+0000100", "0.0100", "0000100" for 0-01-00) to
// the instrument in its family's format and waits for its answer, as the
// observation screen's zero set does.
Ts_Circle_Set Set_Ts_Suihei(InstrumentHost& host, const QString& signed_text, const QString& dotted,
                            const QString& digits);

}  // namespace brolvex
