#include "measurement/Lan_Messages.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Refusal_Words.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Distance_Readings.h"
#include "instruments/Gpt800.h"
#include "instruments/Gpt800_OneMan.h"
#include "instruments/Kvt_Log.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "measurement/Gps_Keys.h"
#include "measurement/Key_Map.h"
#include "measurement/Measure_Models.h"
#include "measurement/Measure_State.h"
#include "core/Work_Modes.h"
#include "plan/PlanRedraw.h"
#include "platform/Clock.h"
#include "platform/File_Dialog.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

const QString Comma = QStringLiteral(",");

bool Is_Relay_Code(Byte code) { return code == 10 || code == 11 || code == 12 || code == 18 || code == 19; }
// The keys the measuring copy at the prism asks its partner to press: F7, F5, F6.
bool Is_Request_Code(Byte code) { return code == 14 || code == 21 || code == 23; }

// "KB," + relay text + "," + IH + "," + FH + ",".
QString Relay_Message(const char* name, const QString& relay, Main_Screen& s) {
  return QLatin1String(name) + Comma + relay + Comma + s.txtIH().Text() + Comma + s.txtFH().Text() + Comma;
}

// ---- The checks of received messages ---------------------------------------------------

// Every name of the table, in the order the dispatcher compares them.
const QStringList& Message_Names() {
  static const QStringList names = {
      QStringLiteral("T3"), QStringLiteral("T2"), QStringLiteral("T1"), QStringLiteral("TA"),
      QStringLiteral("DE"), QStringLiteral("AA"), QStringLiteral("CC"), QStringLiteral("LL"),
      QStringLiteral("LI"), QStringLiteral("A"),  QStringLiteral("S"),  QStringLiteral("E"),
      QStringLiteral("I"),  QStringLiteral("B"),  QStringLiteral("IH"), QStringLiteral("FH"),
      QStringLiteral("FN"), QStringLiteral("H"),  QStringLiteral("LC"), QStringLiteral("L"),
      QStringLiteral("KB"), QStringLiteral("KK"), QStringLiteral("KT"), QStringLiteral("P"),
      QStringLiteral("T"),  QStringLiteral("KM"), QStringLiteral("KS"), QStringLiteral("OA"),
      QStringLiteral("OB"), QStringLiteral("ZT"), QStringLiteral("SK"), QStringLiteral("SB")};
  return names;
}

// What a role may receive: a measuring device only acknowledgements (and, at
// the prism, the relayed measurements); a display-only device everything its
// measuring partner sends (the requests SK and SB come only from the prism).
bool Role_Receives(Lan_Role role, const QString& name) {
  if (name == u"OK") return true;
  switch (role) {
    case Lan_Role::Measure_Instrument: return false;
    // The relayed readings, and the time-out of a request the partner answers.
    case Lan_Role::Measure_Prism: return Is_Relay_Name(name) || name == u"E";
    case Lan_Role::Display_Instrument: return Message_Names().contains(name) && !Is_Relay_Name(name);
    case Lan_Role::Display_Prism: return Message_Names().contains(name) && name != u"SK" && name != u"SB";
  }
  return false;
}

// A whole number in [lo, hi]: an optional sign and digits, nothing else.
std::optional<Long> Strict_Integer(const QString& t, Long lo, Long hi) {
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]{1,10}$"));
  if (!re.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok);
  if (!ok || v < lo || v > hi) return std::nullopt;
  return static_cast<Long>(v);
}

// A decimal number with "." as separator (blanks around it allowed), or an
// empty text when `empty_ok`.
bool Is_Number_Text(const QString& t, bool empty_ok) {
  static const QRegularExpression re(QStringLiteral("^ *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *$"));
  if (t.trimmed().isEmpty()) return empty_ok;
  return t.size() <= LanMaxFieldText && re.match(t).hasMatch();
}

struct Message_Check {
  const QStringList& f;
  QString why;
  bool Fail(const QString& reason) {
    if (why.isEmpty()) why = reason;
    return false;
  }
  bool Count(int min, int max) {
    if (f.size() < min) return Fail(QStringLiteral("項目が足りません"));
    if (max > 0 && f.size() > max) return Fail(QStringLiteral("項目が多すぎます"));
    return true;
  }
  bool Text(int i, int max_len) {
    return i >= f.size() || f[i].size() <= max_len || Fail(QStringLiteral("項目%1が長すぎます").arg(i));
  }
  bool Texts(int from, int to, int max_len) {
    for (int i = from; i <= to; ++i)
      if (!Text(i, max_len)) return false;
    return true;
  }
  bool Integer_In(int i, Long lo, Long hi) {
    return (i < f.size() && Strict_Integer(f[i], lo, hi)) || Fail(QStringLiteral("項目%1が範囲外です").arg(i));
  }
  bool Number(int i, bool empty_ok) {
    return (i < f.size() && Is_Number_Text(f[i], empty_ok)) || Fail(QStringLiteral("項目%1が数値ではありません").arg(i));
  }
  // A field that may be left out, a number or empty when sent.
  bool Number_If_Sent(int i) { return i >= f.size() || Number(i, true); }
  // The fields from `from` on carry nothing (the trailing comma's empty field).
  bool Empty_From(int from) {
    for (int i = from; i < f.size(); ++i)
      if (!f[i].isEmpty()) return Fail(QStringLiteral("項目%1は空のはずです").arg(i));
    return true;
  }
};

bool Has_Message_Control_Character(const QString& t) { return std::any_of(t.begin(), t.end(), Is_Lan_Control_Character); }

// ---- Questions asked while a received message acts -------------------------------------

// The user of the copy answers the questions a received message raises (the
// heights after "SB", the save question after "T"), as when the key was
// pressed on this copy. Meanwhile the link reads on and holds back what
// comes, which is handed over once this message is done.
class Peer_Questions final : public Message_Service, public File_Dialog_Service {
 public:
  explicit Peer_Questions(Lan_Link& link) : link_(link), messages_(Messages()), dialogs_(File_Dialogs()) {
    Set_Message_Service(this);
    Set_File_Dialog_Service(this);
  }
  ~Peer_Questions() override {
    Set_Message_Service(&messages_);
    Set_File_Dialog_Service(&dialogs_);
  }
  Peer_Questions(const Peer_Questions&) = delete;
  Peer_Questions& operator=(const Peer_Questions&) = delete;

  int Box(const QString& text, int buttons, const QString& title) override {
    const Hold hold(link_);
    return messages_.Box(text, buttons, title);
  }
  std::optional<QString> Input(const QString& prompt, const QString& title, const QString& proposed) override {
    const Hold hold(link_);
    return messages_.Input(prompt, title, proposed);
  }
  void Set_Pointer(bool hourglass) override { messages_.Set_Pointer(hourglass); }
  std::optional<QString> Run(const File_Dialog_Request& request) override {
    const Hold hold(link_);
    return dialogs_.Run(request);
  }

 private:
  struct Hold {
    explicit Hold(Lan_Link& link) : link(link) { link.Hold_Dispatch(true); }
    ~Hold() { link.Hold_Dispatch(false); }
    Lan_Link& link;
  };
  Lan_Link& link_;
  Message_Service& messages_;
  File_Dialog_Service& dialogs_;
};

// The user left the observation screen while a message's handling waited
// (its waits let the menu in): the rest of the message acts on nothing.
bool Screen_Left() { return MainFormBusy == 1; }

}  // namespace

// ---- The message table -------------------------------------------------------------------

QString Build_Lan_Message(Byte code, const QString& t, Lan_Role role, Main_Screen& s) {
  const auto with = [&](const char* name, const QString& field) { return QLatin1String(name) + Comma + field + Comma; };
  switch (code) {
    case 0: return QStringLiteral("S,");
    case 1: return t.isEmpty() ? QStringLiteral("E,") : with("E", t);
    case 2: return with("I", t);
    case 3: return with("B", t);
    case 4: return with("IH", s.txtIH().Text());
    case 5: return with("FH", s.txtFH().Text());
    case 6:
    case 15: return with("FN", t);
    case 7: return with("H", QString::number(s.CobTSSet().ListIndex()));
    case 8: return with("LC", QString::number(s.Control(u"CheckTrv").Value()));
    case 9: return with("L", t);
    case 10: return Relay_Message("KB", t, s);
    case 11: return Relay_Message("KK", t, s);
    case 12: return Relay_Message("KT", t, s);
    case 13: return QStringLiteral("P,") + QString::number(WorkMode);
    case 14:
      return WorkMode == ModeRadial || WorkMode == ModeFieldBook ? with("T", s.txtTen().Text())
                                                                  : QStringLiteral("T,,");
    case 16: return with("KM", QString::number(s.ChkMirror().Value()));
    case 17: return with("KS", QString::number(s.Control(u"ChkSyousai").Value()));
    case 18: return Relay_Message("OA", t, s);
    case 19: return Relay_Message("OB", t, s);
    case 20:
      return QStringLiteral("ZT,0,") + t + Comma + General_Number_Text(CurPointX) + Comma +
             General_Number_Text(CurPointY) + Comma + General_Number_Text(CurPointH) + Comma + CurrentMemo + Comma;
    case 21: return role == Lan_Role::Measure_Prism ? QStringLiteral("SK,") : QString();
    case 23: return role == Lan_Role::Measure_Prism ? QStringLiteral("SB,") : QString();
    case 24: return with("A", t);
    case 25: return with("LI", t);
    case 26: return with("LL", t);
    case 27: return with("CC", t);
    case 28: return with("AA", t);
    case 30: return QStringLiteral("TA,");
    case 31: return with("T1", t);
    case 32: return with("T2", t);
    case 33: return with("T3", t);
    default: return QString();
  }
}

// ---- The check of a received message -----------------------------------------------------

bool Check_Lan_Message(const QString& message, Lan_Role role, QString* why) {
  const QStringList f = message.split(Comma);
  Message_Check c{f, {}};
  const auto done = [&](bool ok) {
    if (why) *why = ok ? QString() : c.why;
    return ok;
  };
  if (message.size() > LanMessageLimit) return done(c.Fail(QStringLiteral("長すぎます")));
  if (Has_Message_Control_Character(message)) return done(c.Fail(QStringLiteral("制御文字を含みます")));
  if (!message.contains(Comma)) return done(c.Fail(QStringLiteral("区切りの「,」がありません")));
  const QString name = f[0].trimmed();
  if (!Role_Receives(role, name)) return done(c.Fail(QStringLiteral("この端末が受けない種類です: ") + name.left(8)));

  const bool display = Is_Display_Only(role);
  bool ok = true;
  if (name == u"OK" || name == u"S" || name == u"TA" || name == u"DE" || name == u"SK" || name == u"SB") {
    ok = c.Count(1, 2) && c.Empty_From(1);
  } else if (name == u"E") {
    // Bare, or why the request failed at the partner: the time-out reason
    // or the other cause.
    ok = c.Count(1, 3) && (f.size() < 2 || f[1].isEmpty() || c.Integer_In(1, 1, TsEndRefused)) && c.Empty_From(2);
  } else if (name == u"I" || name == u"B" || name == u"FN" || name == u"T" || name == u"IH" || name == u"FH" ||
             name == u"T1" || name == u"T2" || name == u"T3") {
    ok = c.Count(2, 3) && c.Text(1, LanMaxFieldText) && c.Empty_From(2);
  } else if (name == u"LI" || name == u"LL") {
    ok = c.Count(2, 3) && c.Text(1, LanMaxPathText) && c.Empty_From(2);
  } else if (name == u"A") {
    // The site path may hold commas; it is not read (the receiving copy
    // resumes its own observation).
    ok = c.Count(2, 0) && (f.mid(1).join(Comma).size() <= LanMaxPathText + 1 || c.Fail(QStringLiteral("現場のパスが長すぎます")));
  } else if (name == u"H") {
    ok = c.Count(2, 3) && c.Integer_In(1, 0, 255) && c.Empty_From(2);
  } else if (name == u"LC" || name == u"KM" || name == u"KS") {
    ok = c.Count(2, 3) && c.Integer_In(1, 0, 1) && c.Empty_From(2);
  } else if (name == u"CC") {
    ok = c.Count(3, 4) && c.Integer_In(1, 0, 32767) && c.Integer_In(2, 0, 255) && c.Empty_From(3);
  } else if (name == u"P") {
    ok = c.Count(2, 3) && c.Integer_In(1, 1, 66) && c.Empty_From(2) &&
         (!Is_Separator_Entry(Strict_Integer(f[1], 1, 66).value_or(0)) || c.Fail(QStringLiteral("作業の番号が一覧の区切りです")));
  } else if (name == u"L") {
    // From, to (point indices above 0, CAD points below), colour, line style.
    ok = c.Count(5, 7) && c.Integer_In(1, -32768, 32767) && c.Integer_In(2, -32768, 32767) &&
         c.Integer_In(3, -2147483647L - 1, 2147483647L) && c.Integer_In(4, 0, 255) && c.Empty_From(5);
  } else if (name == u"AA") {
    ok = c.Count(6, 8) && c.Texts(1, 5, LanMaxFieldText) && c.Empty_From(6);
  } else if (Is_Relay_Name(name)) {
    // "," + H + "," + V + "," + D, then IH and FH (read on a display-only
    // copy): heights, numbers or empty, never a text that holds a field more.
    ok = c.Count(display ? 7 : 5, 8) && (f[1].isEmpty() || c.Fail(QStringLiteral("項目1は空のはずです"))) &&
         c.Number(2, true) && c.Number(3, true) && c.Number(4, true) && c.Number_If_Sent(5) &&
         c.Number_If_Sent(6) && c.Empty_From(7);
  } else if (name == u"ZT") {
    ok = c.Count(7, 8) && c.Integer_In(1, 0, 255) &&
         ((!f[2].trimmed().isEmpty() && f[2].size() <= LanMaxFieldText) || c.Fail(QStringLiteral("点名が空か長すぎます"))) &&
         c.Number(3, false) && c.Number(4, false) && c.Number(5, false) && c.Text(6, LanMaxMemoText) &&
         c.Empty_From(7);
  }
  return done(ok);
}

// ---- The peer facet -----------------------------------------------------------------------

Lan_Peer::Lan_Peer(Main_Screen& screen, Lan_Link& link) : s_(screen), link_(link) { link_.Set_Receiver(this); }

bool Lan_Peer::Winsock1_Connected() const { return link_.State() == 7; }
bool Lan_Peer::Awaits_Partner_Answer() const {
  return link_.Role() == Lan_Role::Measure_Prism && link_.Awaits_Relay();
}
void Lan_Peer::Answer_Owed_Request(int cause) {
  if (link_.Role() == Lan_Role::Display_Instrument && Answers_Request()) Send_Lan_Message(1, QString::number(cause));
}
bool Lan_Peer::Answers_Request() const {
  return request_on_ != 0 && request_on_ == link_.Connection() && link_.Owes_Answer() &&
         (reading_on_ == 0 || reading_on_ == request_on_);
}
void Lan_Peer::Drop_Reading_Under_Way() {
  if (std::exchange(reading_on_, 0) == 0) return;
  bool dropped = Drop_Ts_Request(s_);
  if (!dropped && measure_model::Own_Key()) {
    // Pressed later, the instrument's key takes a shot of this copy's own,
    // not the backsight the request asked for.
    dropped = true;
    own_key_on_ = 0;
    if (TsMeasurePhase == 1) TsMeasurePhase = 0;
  }
  if (dropped) Show_Message(LanSilentText);
}
void Lan_Peer::Close_Lan_Link() { link_.Close_Lan_Link(); }
void Lan_Peer::Check_Owed_Answer(std::int64_t owed_ms) {
  if (link_.Role() != Lan_Role::Display_Instrument || !Answers_Request()) return;
  // Only a reading this copy does not time itself: tracking's next, or the
  // one the instrument's own key gives (no reply timer runs for it).
  const bool own_key = own_key_on_ != 0 && own_key_on_ == link_.Connection() && !Ts_Reply_Awaited(s_);
  if (TsWaitState != TsWaitTracking && !own_key) return;
  if (owed_ms < (TsTimeoutIndex + 4) * 1000LL) return;
  constexpr int reason = 4;
  if (own_key) {
    // The key's reading is no longer awaited: pressed later, it is a shot
    // of this copy's own, not the backsight the request asked for.
    own_key_on_ = 0;
    if (TsMeasurePhase == 1) TsMeasurePhase = 0;
  }
  Answer_Owed_Request(reason);
  Tell_Ts_Failure(reason);
}

// The partner's request, carried out by this copy's key. A key that refuses
// it for a reason of its own (said to this copy's user: no backsight yet, no
// stake named) sends nothing to the instrument, and no reading or failure
// would ever answer it: its refusal is the answer, given at once, so that
// the partner does not wait for its fuse. So is a key that is done without
// a reading to relay: the partner's request ends there as here.
void Lan_Peer::Carry_Out_Request(const std::function<void()>& key, bool measures) {
  // A reading still to come for a request the partner gave up answers
  // nothing: it ends before this request's key asks for its own.
  const Lan_Link::Connection_Id mine = on_;
  if (reading_on_ != mine) Drop_Reading_Under_Way();
  const std::uint64_t told = Messages_Shown();
  own_key_on_ = 0;
  key();
  const bool refused = Messages_Shown() != told;
  // A model that measures on its own key asks the instrument for nothing:
  // the backsight that key takes is awaited, and so is the shot of F5 or
  // F6 that no refusal ended (the key only made ready for it).
  const bool own_key = measure_model::Own_Key() && (TsMeasurePhase == 1 || (measures && !refused));
  // A reading still to come answers: one asked, the instrument's own key's,
  // or tracking's next (watched for, so that its silence is answered too).
  const bool under_way = TsRequestState == 1 || Ts_Reply_Awaited(s_) || own_key ||
                         (measures && TsWaitState == TsWaitTracking);
  if (link_.Role() != Lan_Role::Display_Instrument) return;
  // The reading the key asked for, while the request is not answered yet,
  // is this request's, and dropped at once when the partner gave up on it
  // meanwhile (a question held the key).
  if (request_on_ == mine && (TsRequestState == 1 || Ts_Reply_Awaited(s_) || own_key)) reading_on_ = mine;
  if (!Answers_Request()) {
    Drop_Reading_Under_Way();
    return;
  }
  if (under_way) {
    if (own_key) own_key_on_ = on_;
    return;
  }
  if (refused) {
    Answer_Owed_Request(TsEndRefused);
    return;
  }
  // Acknowledged as any message the handler did not answer.
  request_on_ = 0;
  Reply_Lan_Ack(QString(), false);
}
bool Lan_Peer::Gps_Socket_Open() const { return GpsSocketOpen != 0; }
void Lan_Peer::Close_Gps_Socket() { brolvex::Close_Gps_Socket(Gps_Socket_Of(s_)); }

void Lan_Peer::Send_Lan_Message(Byte code, const QString& text) {
  if (LanEnabled == 0) return;
  DistReadingCount = 1;
  const Lan_Role role = link_.Role();
  if (MainFormBusy == 1 || role == Lan_Role::Display_Prism || WorkMode == ModeResectionCircles) return;
  // The prism measures through its partner: relays come only from the instrument,
  // and a display-only copy there sends nothing but them.
  if (role == Lan_Role::Measure_Prism && Is_Relay_Code(code)) return;
  if (role == Lan_Role::Display_Instrument) {
    // A relay, or why the partner's request failed, is the answer to the
    // request this copy carries out, and goes back on that request's
    // connection only while it is still owed: once the partner has given
    // up on it (its fuse closed that connection) a connection of the
    // partner's now carries a later message, which is no answer of this.
    const bool relay = Is_Relay_Code(code);
    const bool failure = code == 1 && !text.isEmpty();
    if (!relay && !failure) return;
    if (!Answers_Request()) {
      // The reading or failure of a request given up is that request's.
      const bool of_request = std::exchange(reading_on_, 0) != 0;
      if (failure) {
        // The instrument's work ended while no request waits: the
        // partner's next request is answered with it.
        if (!link_.Owes_Answer() && !of_request) untold_end_ = text;
        return;
      }
      // A reading the instrument sends by itself while it tracks, with no
      // request waiting, has no connection to go on: the partner asks for
      // the reading it wants. One that answered a request is lost, and
      // said so here.
      if (code != 11 || request_on_ != 0 || of_request) Show_Message(LanSilentText);
      request_on_ = 0;
      return;
    }
    request_on_ = 0;
    reading_on_ = 0;
    if (relay) {
      untold_end_.reset();
      if (code == 11) relayed_ = text;
      else if (code == 10) relayed_.reset();
    }
  }
  const QString message = Build_Lan_Message(code, text, role, s_);
  if (message.isEmpty()) return;
  // The prism's register key registers what it shows at once; the
  // registration the instrument copy may relay for it is that same shot.
  if (code == 14 && role == Lan_Role::Measure_Prism) shots_at_register_ = ShotsRegistered;
  if (role == Lan_Role::Measure_Prism && Is_Request_Code(code)) request_mode_ = WorkMode;
  // On a measuring device the transport first drops a connection still open.
  link_.Send_Built_Message(message);
}

void Lan_Peer::Refuse(const QString& message, const QString& why) { link_.Refuse_Received(on_, message, why); }

void Lan_Peer::Dispatch_Lan_Message(const QString& message) {
  if (LanEnabled == 0) return;
  // A handler that waits may see the next message, on the next connection,
  // handled within it.
  const Lan_Link::Connection_Id outer = on_;
  const bool outer_answered = answered_;
  on_ = link_.Connection();
  answered_ = !answered_early_.empty() && answered_early_.front() == message;
  if (answered_) answered_early_.pop_front();
  else answered_early_.clear();
  const auto restore = qScopeGuard([this, outer, outer_answered] {
    on_ = outer;
    answered_ = outer_answered;
  });
  QString why;
  if (!Check_Lan_Message(message, link_.Role(), &why)) {
    Refuse(message, why);
    return;
  }
  const QStringList fields = message.split(Comma);
  Outcome outcome = Outcome::Acted;
  {
    Peer_Questions questions(link_);
    outcome = Act_On_Message(fields);
  }
  if (outcome == Outcome::Refused) {
    Refuse(message, QStringLiteral("この現場にない点を指しています"));
    return;
  }
  if (fields[0] == u"OK") {
    link_.Set_Ack_Received();
    // At the prism the partner's acknowledgement on the connection kept for
    // a request's answer: its key is done with nothing to relay.
    if (link_.Role() == Lan_Role::Measure_Prism && link_.Awaits_Relay()) End_Request_Without_Reading();
  }
  Reply_Lan_Ack(fields[0], outcome == Outcome::Replied || answered_);
}

void Lan_Peer::Answer_Held_Lan_Message(const QString& message) {
  const Lan_Role role = link_.Role();
  if (LanEnabled == 0 || !Is_Display_Only(role) || !Check_Lan_Message(message, role)) return;
  const QString name = message.section(Comma, 0, 0).trimmed();
  if (name == u"T" || name == u"SK" || name == u"SB") return;
  const Lan_Link::Connection_Id outer = on_;
  on_ = link_.Connection();
  const auto restore = qScopeGuard([this, outer] { on_ = outer; });
  answered_early_.push_back(message);
  // The mode message keeps its connection, as when it is handled; a relayed
  // reading at the prism closes it.
  if (name == u"P") {
    link_.Send_Lan_Text(LanAckText, on_);
    link_.Wait_Ms(100);
  } else if (Is_Relay_Name(name) && role == Lan_Role::Display_Prism) {
    link_.Send_Lan_Text(LanAckText, on_);
    link_.Wait_Ms(100);
    link_.Close_Lan_Link(on_);
  } else {
    Reply_Lan_Ack(name, false);
  }
}

Lan_Peer::Outcome Lan_Peer::Act_On_Message(const QStringList& f) {
  Main_Screen& s = s_;
  const QString name = f[0].trimmed();
  // Whatever else the partner sends ends a register exchange.
  if (name != u"T" && name != u"KT" && name != u"OK") shots_at_register_ = -1;
  // The partner's request: what this copy answers goes back on its
  // connection, and on no later one.
  if (name == u"T" || name == u"SK" || name == u"SB") request_on_ = on_;
  const auto enter = [&](QStringView field, int code, const QString& text) {
    s.Control(field).Set_Text(text);
    s.Process_Field_Enter(code);
  };
  const auto point_name = [&](const QString& text) {
    if (WorkMode == ModeStake) enter(u"txtSuihei", 3, text);
    else enter(u"txtTen", 8, text);
  };
  if (name == u"T3") enter(u"txtKyori", 5, f[1]);
  else if (name == u"T2") enter(u"txtVerti", 4, f[1]);
  else if (name == u"T1") enter(u"txtSuihei", 3, f[1]);
  else if (name == u"TA") Services().Save_Kvt_From_Grid();
  else if (name == u"E" && f.size() > 1 && !f[1].isEmpty()) {
    // The pair's request failed on the partner: the partner has
    // its answer before the message box waits for this copy's user, and a
    // reply this copy still waits for is no longer taken. At the prism it
    // answers this copy's request: the connection kept for it is closed.
    if (link_.Role() == Lan_Role::Measure_Prism) {
      request_mode_.reset();
      link_.Send_Lan_Text(LanAckText, on_);
      link_.Wait_Ms(100);
      link_.Close_Lan_Link(on_);
    } else if (!answered_) {
      Reply_Lan_Ack(name, false);
    }
    if (Screen_Left()) return Outcome::Replied;
    // What the partner relayed last is no longer current at the prism.
    if (Is_At_Prism(link_.Role())) Gpt800ReplyValid = 0;
    Take_Partner_Ts_Timeout(s, f[1].toInt(), Is_At_Prism(link_.Role()));
    return Outcome::Replied;
  } else if (name == u"AA") {
    enter(u"txtKikai", 1, f[1]);
    enter(u"txtBs", 2, f[2]);
    s.txtIH().Set_Text(f[3]);
    s.txtFH().Set_Text(f[4]);
    // A set-up without a point name runs no Enter logic for it: the partner
    // entered none, and an empty stake-out target entered here would drop
    // the proposed name the partner keeps.
    if (f[5].isEmpty()) s.Control(WorkMode == ModeStake ? u"txtSuihei" : u"txtTen").Set_Text(QString());
    else point_name(f[5]);
    Disable_Lan_Display_Buttons(s);
  } else if (name == u"CC") {
    DistReadingsTaken = Integer(f[1].toInt());
    DistReadingCount = Byte(f[2].toInt());
  } else if (name == u"A") {
    // The copy resumes its own kept observation as the partner did.
    bool resumed = false;
    Keizoku(s, WorkMode == ModeRadial ? 1 : 2, 0, resumed);
  } else if (name == u"S") Save_Genba_Notify(0);
  else if (name == u"I" || name == u"B") {
    enter(name == u"I" ? u"txtKikai" : u"txtBs", name == u"I" ? 1 : 2, f[1]);
    Disable_Lan_Display_Buttons(s);
  } else if (name == u"IH") s.txtIH().Set_Text(f[1]);
  else if (name == u"FH") s.txtFH().Set_Text(f[1]);
  else if (name == u"FN") point_name(f[1]);
  else if (name == u"H") {
    // An entry the list does not have is ignored.
    const int index = f[1].toInt();
    if (index < s.CobTSSet().ListCount()) s.CobTSSet().Set_ListIndex(index);
  } else if (name == u"LC") s.Control(u"CheckTrv").Set_Value(f[1].toInt());
  else if (name == u"L") {
    const Long line = Services().Add_Cad_Line(1, f[1].toInt(), f[2].toInt(), f[3].toLong(), f[4].toInt(), 0, 0, 0);
    // Ends naming no point of this site refuse the line: the message is dropped.
    if (line == 0) return Outcome::Refused;
    s.Plan().Draw_Plan(-1);
  } else if (Is_Relay_Name(name) || name == u"ZT") {
    return Receive_Lan_Measurement(f) ? Outcome::Replied : Outcome::Acted;
  } else if (name == u"P") {
    relayed_.reset();
    const bool display = Is_Display_Only(link_.Role());
    if (display && !answered_) {
      link_.Send_Lan_Text(LanAckText, on_);
      link_.Wait_Ms(100);
    }
    if (Screen_Left()) return display ? Outcome::Replied : Outcome::Acted;
    // The mode is entered whole before the partner's next message acts: its
    // waits let that message in, and a mode entered within another would be
    // left half set up (answered at once, it acts once this entry is done).
    link_.Hold_Dispatch(true);
    s.Control(u"Combo1").Set_ListIndex(f[1].toInt() - 1);
    link_.Hold_Dispatch(false);
    return display ? Outcome::Replied : Outcome::Acted;
  } else if (name == u"T") {
    if (WorkMode == ModeRadial || WorkMode == ModeFieldBook) s.txtTen().Set_Text(f[1]);
    if (Is_Display_Only(link_.Role())) shots_at_register_ = ShotsRegistered;
    if (link_.Role() == Lan_Role::Display_Instrument && measure_model::One_Man()) Register_Relayed_Reading();
    else Carry_Out_Request([&] { s.CmdTourokuTs_Click(); }, false);
    return Outcome::Replied;
  } else if (name == u"KM") s.ChkMirror().Set_Value(f[1].toInt());
  else if (name == u"KS") s.Control(u"ChkSyousai").Set_Value(f[1].toInt());
  else if (name == u"SK") {
    if (untold_end_) {
      // The instrument's work ended since the partner last asked: that is
      // the answer, as when it ends while the partner waits.
      const QString cause = *std::exchange(untold_end_, std::nullopt);
      Send_Lan_Message(1, cause);
      return Outcome::Replied;
    }
    Carry_Out_Request([&] { s.cmdTouroku_Click(); }, true);
    return Outcome::Replied;
  } else if (name == u"SB") {
    untold_end_.reset();
    relayed_.reset();
    BacksightDone = 0;
    // The setting the partner's F6 measures with: in radial traverse the
    // chosen one (a distance setting measures the backsight's distance).
    Carry_Out_Request([&] { cmdSetuzoku_Main(s, Connect_Key_Setting()); }, true);
    return Outcome::Replied;
  }
  return Outcome::Acted;
}

void Lan_Peer::Register_Relayed_Reading() {
  Main_Screen& s = s_;
  const Long shots = ShotsRegistered;
  const std::optional<QString> relayed = relayed_;
  Carry_Out_Request([&] {
    if (!relayed) {
      // The partner shows no reading of this copy's: none to register.
      Tell_Refusal(Nothing_Measured_Text);
      return;
    }
    // The relayed reading is the current one again (its shot, the stake's
    // guidance), as it was when relayed; the frames the instrument sent
    // since stay unregistered.
    const QStringList texts = relayed->split(Comma);
    Ts_Reading reading = Make_Ts_Reading(-1, texts.value(1), texts.value(2), texts.value(3));
    if (Take_Tracking_Reading(s, reading)) Gpt800ReplyValid = 1;
    s.CmdTourokuTs_Click();
    // The registration is the answer, as the instrument's registered
    // reading is relayed for any model: the partner took that shot already.
    if (ShotsRegistered != shots) Send_Lan_Message(12, *relayed);
  }, false);
}

bool Lan_Peer::Receive_Lan_Measurement(const QStringList& f) {
  Main_Screen& s = s_;
  const QString name = f[0].trimmed();
  const Lan_Role role = link_.Role();
  // Held over the acknowledgement, whose waits let the timer in; what the
  // reading then asks watches for itself.
  std::optional<Reply_Watch_Hold> hold(std::in_place, s);
  const bool waiting = TsRequestState != 0;
  // The relayed reading answers this copy's request as a reply on the port
  // does: the request is over and the keys act again.
  if (name != u"ZT") {
    TsRequestState = 0;
    s.LblMax().Set_Visible(false);
  }
  bool replied = answered_;
  if (answered_) {
    // Acknowledged while it waited.
  } else if (role == Lan_Role::Display_Prism) {
    link_.Send_Lan_Text(LanAckText, on_);
    link_.Wait_Ms(100);
    link_.Close_Lan_Link(on_);
    replied = true;
  } else if (role == Lan_Role::Measure_Prism) {
    link_.Send_Lan_Text(LanAckText, on_);
    link_.Wait_Lan_Ack();
    link_.Close_Lan_Link(on_);
    replied = true;
  }
  hold.reset();
  if (Screen_Left()) return replied;
  if (Relay_Of_Another_Mode(name, waiting)) {
    shots_at_register_ = -1;
    return replied;
  }
  // At the prism a relayed tracking reading is the current one as it
  // arrives, as a valid frame is at the instrument; any other reading (the
  // backsight, a registration) leaves none current.
  if (role == Lan_Role::Measure_Prism) {
    Gpt800ReplyValid = name == u"KK" ? 1 : 0;
    if (name == u"KK") TsSendTime = Tick_Ms();
  }
  // The heights of a relayed reading (a registration carries none).
  if (Is_Display_Only(role) && name != u"ZT") {
    s.txtIH().Set_Text(f[5]);
    s.txtFH().Set_Text(f[6]);
  }
  StakeActive = WorkMode == ModeStake ? 1 : 0;
  // The register exchange ends with the partner's registration; any other
  // reading starts a new shot.
  const bool shot_taken = name == u"KT" && shots_at_register_ >= 0 && ShotsRegistered != shots_at_register_;
  shots_at_register_ = -1;
  if (shot_taken) {
    Disable_Lan_Display_Buttons(s);
    return replied;
  }
  Byte action = 0;
  if (name == u"KB") {
    if (measure_model::One_Man()) {
      const std::uint64_t shown = Messages_Shown();
      if (Start_Ts_Observation(s) != -1) {
        Tell_Refusal_Unless_Told(shown, No_Instrument_Link_Text);
        return replied;
      }
      Take_Gpt800_Backsight(s, f[2], f[3], f[4]);
      Finish_Gpt800_Backsight(s);
      // Pausing and resuming tracking is the instrument copy's: F5 at the
      // measuring copy at the prism asks for a reading, as its mode says.
      if (role == Lan_Role::Measure_Prism) s.cmdTouroku().Set_Text(QString::fromUtf8(Current_Work_Mode().f5));
      Disable_Lan_Display_Buttons(s);
      return replied;
    }
    Start_Ts_Observation(s);
    TsMeasurePhase = 1;
  } else if (name == u"KK") {
    TsMeasurePhase = 2;
    if (measure_model::One_Man()) {
      if (f[2].isEmpty() && f[3].isEmpty() && f[4].isEmpty()) {
        // The partner's instrument lost the prism: its last reading goes.
        Forget_Gpt800_Reading(s);
      } else {
        Handle_Tracking_Measurement(s, Make_Ts_Reading(-1, f[2], f[3], f[4]));
      }
      Disable_Lan_Display_Buttons(s);
      return replied;
    }
  } else if (name == u"KT") {
    TsMeasurePhase = 0;
    action = 1;
  } else if (name == u"OA") {
    TsMeasurePhase = 4;
  } else if (name == u"OB") {
    TsMeasurePhase = 5;
  } else if (name == u"ZT") {
    CurPointName = f[2];
    CurPointX = Parse_Double(f[3]);
    CurPointY = Parse_Double(f[4]);
    CurPointH = Parse_Double(f[5]);
    CurrentMemo = f[6];
    Long index = 0;
    Register_Point(Integer(f[1].toInt()), index);
    Disable_Lan_Display_Buttons(s);
    return replied;
  }
  ReplyAction = action;
  // The partner's reading, as the instrument's parser gave it there.
  s.Get_Rs232cTS2(Make_Ts_Reading(-1, f[2], f[3], f[4]));
  Disable_Lan_Display_Buttons(s);
  return replied;
}

void Lan_Peer::End_Request_Without_Reading() {
  s_.Timer1().Set_Enabled(false);
  TsRequestState = 0;
  s_.LblMax().Set_Visible(false);
}

bool Lan_Peer::Relay_Of_Another_Mode(const QString& name, bool waiting) {
  if (link_.Role() != Lan_Role::Measure_Prism || !Is_Relay_Name(name)) return false;
  const std::optional<Integer> asked_in = std::exchange(request_mode_, std::nullopt);
  if (!asked_in || *asked_in == WorkMode) return false;
  if (waiting) Show_Message(QStringLiteral("作業モードが変わったため、この測定値は使用しません。"));
  return true;
}

void Lan_Peer::Reply_Lan_Ack(const QString& field0, bool replied) {
  switch (link_.Role()) {
    case Lan_Role::Display_Prism:
      if (!replied) {
        link_.Send_Lan_Text(LanAckText, on_);
        link_.Wait_Ms(100);
      }
      break;
    case Lan_Role::Display_Instrument:
      // A replied message keeps the connection: the relay of the requested
      // measurement goes back on it.
      if (!replied) {
        link_.Send_Lan_Text(LanAckText, on_);
        link_.Wait_Ms(100);
        link_.Close_Lan_Link(on_);
      }
      break;
    case Lan_Role::Measure_Instrument:
    case Lan_Role::Measure_Prism:
      if (field0 == u"OK") link_.Close_Lan_Link(on_);
      break;
  }
}

// ---- Set-up and the display-only keys -----------------------------------------------------

void Send_Lan_Setup(Main_Screen& s) {
  QString text;
  for (QStringView field : {u"txtKikai", u"txtBs", u"txtIH", u"txtFH", u"txtTen"})
    text += s.Control(field).Text().trimmed() + Comma;
  s.Peer().Send_Lan_Message(28, text);
  Wait_Ms(100);
}

void Disable_Lan_Display_Buttons(Main_Screen& s) {
  if (LanEnabled != 1 || LanMeasureSide != 0) return;
  if (s.CmdTourokuTs().Text() != QStringLiteral("登録(F7)")) s.CmdTourokuTs().Set_Enabled(false);
  s.cmdSetuzoku().Set_Enabled(false);
  s.cmdTouroku().Set_Enabled(false);
}

void Install_Lan_Message_Services() {
  Service_Table& t = Services();
  t.Send_Lan_Setup.Install([] {
    if (Main_Screen* s = Current_Main_Screen()) Send_Lan_Setup(*s);
  });
  t.Disable_Lan_Display_Buttons.Install([] {
    if (Main_Screen* s = Current_Main_Screen()) Disable_Lan_Display_Buttons(*s);
  });
}

}  // namespace brolvex
