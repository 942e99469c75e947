// The messages of the peer link between two copies of the program: the text
// of every message by its code (fields separated by ",", the name first), the
// role filters before a message goes out, the check of every received message
// before it acts, what each received message does on this copy (through the
// screen's one interface, as the keys and fields do), the acknowledgement rule
// and the relayed measurements.
//
// Numbers travel as texts with "." as the decimal separator, whatever the
// locale. A received message that fails its check is dropped, the link is
// closed and the user is told. While a received message acts, the questions it raises on this
// copy are the user's, and while one is open (or a mode the partner asked
// for is being entered) the partner's further messages are acknowledged at
// once and act, in order, once that message is done: the partner is never
// left without an answer.
//
// A measuring copy tells its display-only partner when the pair's request
// ran out of time (the instrument gave no reply, or at the prism no relayed
// reading came): "E," with the time-out's reason ("E,4,"), which the
// partner acknowledges at once and then shows as its own time-out; a
// request the partner still waits for on its instrument ends there, so a
// late reply is used by neither copy. A bare "E," still does nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "core/Main_Screen.h"
#include "core/Types.h"
#include "measurement/Lan_Link.h"

namespace brolvex {

// Longest field texts a received message may carry (characters): names and
// typed values, the site path, the memo of a relayed registration.
inline constexpr int LanMaxFieldText = 64;
inline constexpr int LanMaxPathText = 260;
inline constexpr int LanMaxMemoText = 255;

// The text of the message for `code`, empty when nothing is built for it
// (codes 21 and 23 away from the measuring device at the prism, 22, unknown codes).
QString Build_Lan_Message(Byte code, const QString& text, Lan_Role role, Main_Screen& s);

// Checks a received message (without its terminator) before it acts: a name
// the role may receive, its field count, numbers in range, texts within
// their length and free of control characters. False (with the reason in
// `why`) means drop it and close the connection.
bool Check_Lan_Message(const QString& message, Lan_Role role, QString* why = nullptr);

// The screen's Peer facet: sends through the link by the rules of the role and
// handles what the link receives.
class Lan_Peer final : public Screen_Peer, public Lan_Receiver {
 public:
  Lan_Peer(Main_Screen& screen, Lan_Link& link);

  // Send_Lan_Message: the filters, the message table and the transport steps.
  void Send_Lan_Message(Byte code, const QString& text) override;
  bool Winsock1_Connected() const override;
  void Close_Lan_Link() override;
  bool Awaits_Partner_Answer() const override;
  void Answer_Owed_Request(int cause) override;
  // The screen's GPS socket (Winsock2): listening or connected, and its close.
  bool Gps_Socket_Open() const override;
  void Close_Gps_Socket() override;

  // Checks the message, acts on it by its name and acknowledges it by role.
  void Dispatch_Lan_Message(const QString& message) override;
  // A message that waits while a question of the message being handled is
  // open: a display-only copy acknowledges it now by the rules of its role
  // (it is then handled without a second acknowledgement), except the
  // requests "T", "SK" and "SB", whose answer is the relayed reading.
  void Answer_Held_Lan_Message(const QString& message) override;
  // A request of the partner left to tracking's next reading (its F5, its
  // F7, the restart of its F6) or to the instrument's own key (F5, F6 of a
  // model that measures on its own key) is answered with the time-out once
  // the request's time-out has passed without one (the instrument silent,
  // or sending frames that do not read: the prism lost; the key not
  // pressed): said on both copies; tracking goes on here.
  void Check_Owed_Answer(std::int64_t owed_ms) override;

  Lan_Link& Link() { return link_; }

 private:
  // Acted; Replied: the handler answered the partner itself; Refused: the
  // message names what this copy does not have and is dropped.
  enum class Outcome { Acted, Replied, Refused };
  Outcome Act_On_Message(const QStringList& fields);
  // The partner's request, carried out by this copy's key. A key that
  // leaves nothing to come (no reading asked, none that tracking or the
  // instrument's own key brings when it `measures`: the partner's F5 or F6)
  // has given its answer unless it relayed one: its refusal in words
  // ("E,7,"), or, done without a word (a connect, a registration of what
  // both copies show), the acknowledgement "OK,".
  void Carry_Out_Request(const std::function<void()>& key, bool measures);
  // KB, KK, KT, OA, OB and ZT; true when it acknowledged.
  bool Receive_Lan_Measurement(const QStringList& fields);
  // At the prism: true when the relayed reading answers a request sent in
  // another work mode than the current one, which drops it (told when the
  // user is `waiting` on it).
  bool Relay_Of_Another_Mode(const QString& name, bool waiting);
  // At the prism: the partner carried out the request and has nothing to
  // relay; it ends without a word, its retry timer stopped.
  void End_Request_Without_Reading();
  void Reply_Lan_Ack(const QString& field0, bool replied);
  // Drops a message: the connection is closed (a display-only copy listens
  // again) and the user is told what came and why.
  void Refuse(const QString& message, const QString& why);

  Main_Screen& s_;
  Lan_Link& link_;
  // The connection the message being handled came on: its acknowledgement
  // and the close after it go to that one only.
  Lan_Link::Connection_Id on_ = 0;
  // Messages acknowledged while they waited, in the order they will be
  // handed over; and whether the message being handled is one of them.
  std::deque<QString> answered_early_;
  bool answered_ = false;
  // A register exchange ("T" received on a display-only copy, sent by the
  // measuring copy at the prism): ShotsRegistered when it began, -1 when
  // none is open. The partner's relayed registration (KT) that ends it is
  // the shot this copy took meanwhile, if it took one: one shot is one point.
  // Any other message or reading ends the exchange.
  Long shots_at_register_ = -1;
  // At the prism: the work mode the last request for a reading was sent in.
  std::optional<Integer> request_mode_;
  // At the instrument (display-only): why the instrument's work ended here
  // (tracking gone silent, its cable pulled) while no request of the
  // partner waited, which only a request can carry back: the partner's
  // next request for a reading is answered with it.
  std::optional<QString> untold_end_;
  // At the instrument (display-only): the connection of the partner's
  // request ("T", "SK", "SB") this copy carries out, until its answer (a
  // relay, why it failed, the acknowledgement) has gone or was lost (0:
  // none). A question this copy's user answers holds the request's
  // handling while the partner may give up on it and open its next
  // connection: the answer goes out only while this one is still the
  // connection owed it.
  Lan_Link::Connection_Id request_on_ = 0;
  bool Answers_Request() const;
  // At the instrument (display-only): the connection of the partner's
  // request whose key left a reading to come (asked of the instrument, or
  // left to its own key), until that reading or its failure has gone or was
  // lost (0: none). It answers that request only: with the request given
  // up before it came, the reading is dropped (said here), so that it
  // answers no later request and is not kept for one.
  Lan_Link::Connection_Id reading_on_ = 0;
  void Drop_Reading_Under_Way();
  // At the instrument (display-only): the connection of the partner's
  // request whose reading is left to the instrument's own key (0: none).
  // No reply timer runs for it: its silence is answered as tracking's is.
  Lan_Link::Connection_Id own_key_on_ = 0;
  // At the instrument (display-only): the reading relayed last in answer to
  // the partner's request (its relay text ",h,v,d"), the one the partner
  // shows and registers with its F7; this copy registers the same one on
  // the partner's "T", however the prism moved since. A new backsight, a
  // new set-up or another work mode forgets it.
  std::optional<QString> relayed_;
  // The partner's F7 of the one-man instrument carried out with the
  // reading relayed last, or refused in words when none was relayed.
  void Register_Relayed_Reading();
};

// Sends the station set-up (code 28) and waits 100 ms.
void Send_Lan_Setup(Main_Screen& s);
// On a display-only copy: the measure, connect and register keys disabled
// (the register key stays while its caption is "登録(F7)").
void Disable_Lan_Display_Buttons(Main_Screen& s);

// The rows Send_Lan_Setup and Disable_Lan_Display_Buttons of the services table.
void Install_Lan_Message_Services();

}  // namespace brolvex
