// How the levelling form and the observation screen take what a digital
// level sends back: the framing and the line parsers of the level model
// table (instruments/Level_Models.h) acted on over the form's port.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

#include "core/Types.h"
#include "instruments/Level_Models.h"

namespace brolvex {

// What the reply handling does on the form that owns the port and Timer1.
class Level_Reply_Port {
 public:
  virtual ~Level_Reply_Port() = default;
  // The reply time-out watch (Timer1) runs from the request until a line
  // ends it: a reading stops it; an error the level answers with ends the
  // request there (the watch off, the level keys back, nothing more taken
  // until the next request). Anything else, a partial line or one that is
  // no reading, leaves it running, so the request still ends at its time.
  virtual void Stop_Timer() = 0;
  virtual void End_Refused() = 0;
  virtual void Send(const QByteArray& bytes) = 0;
  // TopconAckCrLf, a 100 ms wait that lets events run, TopconAckCrLf again.
  virtual void Acknowledge_Twice() = 0;
  virtual void Flush_Input() = 0;
  virtual void Sound(int number) = 0;
  virtual void Message(const QString& text) = 0;
};

// Appends the received text to CommRxBuffer and reads its complete lines by
// LevelModel: -1 with the first reading in the two outs, else 0. Input is
// thrown away while TsRequestState is 1 and after the request ended without
// a reading (TsReplyLate 1); a reading sets TsRequestState to 1. A receive
// that arrives during the DL-103 wait only joins the buffer.
Integer Parse_Level_Reply(Level_Reply_Port& port, const QByteArray& text, Double& distance, Double& reading);

// The same framing for cross sections, handing every reading on; an error
// reply sets TsRequestState to 1 and ends the request.
template <class Apply>
void Take_Section_Level_Lines(Level_Reply_Port& port, const QByteArray& text, Apply apply);

class InstrumentHost;

// The port of a form that owns its Comm and Timer1 (the levelling form, the
// observation screen): sounds and messages through the usual seams.
class Host_Level_Port final : public Level_Reply_Port {
 public:
  explicit Host_Level_Port(InstrumentHost& host) : host_(host) {}
  void Stop_Timer() override;
  void End_Refused() override;
  void Send(const QByteArray& bytes) override;
  void Acknowledge_Twice() override;
  void Flush_Input() override;
  void Sound(int number) override;
  void Message(const QString& text) override;

 private:
  InstrumentHost& host_;
};

// One line's actions on the port, in the order of Level_Line's fields; an
// error line ends the request (End_Refused) after its bytes and before its
// sound and words. The other outcomes are the caller's.
void Act_On_Level_Line(Level_Reply_Port& port, const Level_Model_Row& model, const Level_Line& line);

// True while a reply is being handled (the DL-103 wait runs events).
bool& Level_Reply_Busy();

// The framing both readers share: input is thrown away while TsRequestState
// is 1 or the request has ended (TsReplyLate 1); otherwise the text joins
// CommRxBuffer and, unless a reply is being handled already, each complete
// line of LevelModel is parsed, acted on and handed to `on_line`, until the
// end event, an error reply (which ends the request) or until `on_line`
// returns false.
void Walk_Level_Lines(Level_Reply_Port& port, const QByteArray& text,
                      const std::function<bool(const Level_Line&)>& on_line);

}  // namespace brolvex

#include "core/Settings.h"
#include "core/State.h"
#include "instruments/Link_State.h"

namespace brolvex {

template <class Apply>
void Take_Section_Level_Lines(Level_Reply_Port& port, const QByteArray& text, Apply apply) {
  Walk_Level_Lines(port, text, [&](const Level_Line& parsed) {
    if (parsed.outcome == Level_Outcome::Error) {
      TsRequestState = 1;
      return false;
    }
    if (parsed.outcome == Level_Outcome::Reading) apply(parsed.distance, parsed.reading);
    return true;
  });
}

}  // namespace brolvex
