#include "measurement/Lan_Link.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

#include "core/Screen_Control.h"
#include "core/Settings.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Cycle.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "platform/Socket_Errors.h"

namespace brolvex {

namespace {

constexpr char Terminator = '\x01';
// How often a connected partner is looked at for the idle limit.
constexpr int IdleCheckMs = 1000;
// After an acknowledgement the sender waits this long before it goes on.
constexpr int AfterAckMs = 100;
constexpr int ConnectTries = 3;
// A closed connection gets this long to hand over what was written to it.
constexpr int LingerMs = 2000;

QSettings Store() { return QSettings(QStringLiteral("BrolvexPC"), QStringLiteral("BrolvexPC")); }
const QString PortKey = QStringLiteral("Lan/Port");

// A request the partner at the instrument answers with a measurement.
bool Is_Request(const QString& message) {
  return message.startsWith(u"SK") || message.startsWith(u"SB") || message.startsWith(u"T,");
}

// A change of work mode: a reading asked for in the mode being left is not
// waited for (it would act in the new one), and the partner follows at once.
bool Is_Mode_Change(const QString& message) { return message.startsWith(u"P,"); }

// The time-out of a request, with its reason: it ends the request on both
// copies, as its reading would.
bool Is_Timeout(const QString& message) { return message.startsWith(u"E,") && message.size() > 2 && message[2] != u','; }

// What answers a request of the partner at the prism: its relayed reading or
// the instrument's time-out.
bool Is_Answer(const QString& message) {
  return Is_Relay_Name(message.section(QLatin1Char(','), 0, 0)) || Is_Timeout(message);
}

bool Is_Own_Address(const QHostAddress& address) {
  for (const QHostAddress& own : QNetworkInterface::allAddresses())
    if (own.isEqual(address, QHostAddress::TolerantConversion)) return true;
  return false;
}

}  // namespace

// ---- Roles and settings.

Lan_Role Current_Lan_Role() {
  if (LanMeasureSide == 1) return LanMirrorSide == 0 ? Lan_Role::Measure_Instrument : Lan_Role::Measure_Prism;
  return LanMirrorSide == 0 ? Lan_Role::Display_Instrument : Lan_Role::Display_Prism;
}

bool Is_Display_Only(Lan_Role r) { return r == Lan_Role::Display_Instrument || r == Lan_Role::Display_Prism; }

bool Is_At_Prism(Lan_Role r) { return r == Lan_Role::Measure_Prism || r == Lan_Role::Display_Prism; }

bool Is_Relay_Name(const QString& name) {
  return name == u"KB" || name == u"KK" || name == u"KT" || name == u"OA" || name == u"OB";
}

quint16 Lan_Port() {
  bool ok = false;
  const int port = Store().value(PortKey).toInt(&ok);
  return ok && port >= 0 && port <= 65535 ? static_cast<quint16>(port) : LanDefaultPort;
}

void Set_Lan_Port(quint16 port) {
  QSettings s = Store();
  if (port == LanDefaultPort) s.remove(PortKey);
  else s.setValue(PortKey, port);
}

int Lan_Timeout_Ms() {
  if (!(LanTimeout > 0 && LanTimeout <= 3)) return 1000;
  return static_cast<int>(LanTimeout * 1000 + 0.5f);
}

// ---- The socket control.

Lan_Link::Lan_Link(QObject* parent) : QObject(parent), server_(new QTcpServer(this)), idle_timer_(new QTimer(this)) {
  server_->setMaxPendingConnections(1);
  connect(server_, &QTcpServer::newConnection, this, &Lan_Link::On_New_Connection);
  idle_timer_->setInterval(IdleCheckMs);
  connect(idle_timer_, &QTimer::timeout, this, &Lan_Link::Check_Idle);
}

Lan_Link::~Lan_Link() { Shut_Lan_Link(); }

void Lan_Link::Set_Receiver(Lan_Receiver* r) { receiver_ = r; }

void Lan_Link::Set_Timer1(Screen_Timer* t) { timer1_ = t; }

Lan_Role Lan_Link::Role() const { return role_ ? *role_ : Current_Lan_Role(); }

quint16 Lan_Link::Port() const { return port_ ? *port_ : Lan_Port(); }

quint16 Lan_Link::Local_Port() const { return server_->isListening() ? server_->serverPort() : 0; }

int Lan_Link::State() const {
  if (socket_) {
    switch (socket_->state()) {
      case QAbstractSocket::ConnectedState: return 7;
      case QAbstractSocket::HostLookupState: return 4;
      case QAbstractSocket::ConnectingState: return 6;
      case QAbstractSocket::ClosingState: return 8;
      // Refused, failed or closed by the partner: not yet closed here.
      default: return 9;
    }
  }
  return server_->isListening() ? 2 : 0;
}

void Lan_Link::Open_Lan_Link() {
  // Switched off: no listener is left behind either.
  if (LanEnabled == 0) {
    Shut_Lan_Link();
    return;
  }
  // The display side is opened again on every work-mode entry, also on the
  // one that follows a mode change its partner asked for, whose next message
  // comes right after it: a connected partner is kept, and listening resumes
  // when its exchange is closed.
  if (Is_Display_Only(Role()) && accepted_ && State() == 7) return;
  if (State() != 0) Drop_Socket();
  if (Is_Display_Only(Role())) Listen();
  else Connect_To_Server();
}

void Lan_Link::Listen() {
  // Only on the address the partner is told to connect to, and only when it
  // is one of this machine's: never on every interface.
  const QString text = Trim_Blanks(LanServerAddress);
  QHostAddress address;
  if (!address.setAddress(text) || !Is_Own_Address(address)) {
    if (refused_address_ != text) {
      refused_address_ = text;
      Show_Message(QStringLiteral("サーバー(表示のみ) 側ＩＰアドレス ") + text +
                   QStringLiteral(" はこの機械のアドレスではありません。接続を待ちません。"));
    }
    return;
  }
  refused_address_.reset();
  // Port 0 takes a free port once; listening again keeps that one.
  const quint16 port = Port() != 0 ? Port() : given_port_;
  // Listening again after an exchange takes the partner's next connection,
  // which may have come meanwhile and waited.
  if (server_->isListening()) {
    if (server_->serverAddress() == address && (port == 0 || server_->serverPort() == port)) {
      if (waiting_) QTimer::singleShot(0, this, &Lan_Link::Take_Waiting);
      return;
    }
    server_->close();
  }
  if (!server_->listen(address, port)) {
    Show_Message(QStringLiteral("WinSock_Error ") + server_->errorString());
    return;
  }
  if (Port() == 0) given_port_ = server_->serverPort();
}

void Lan_Link::Connect_To_Server() {
  // The partner is given by its address (the dialog takes digits and dots
  // only); anything else is refused at once, as a bad address.
  const QString text = Trim_Blanks(LanServerAddress);
  QHostAddress address;
  if (!address.setAddress(text)) {
    Show_Message(QStringLiteral("WinSock_Error ") + QStringLiteral("IPアドレスが正しくありません。(") + text +
                 QStringLiteral(")"));
    return;
  }
  Shut_Listener();
  auto* socket = new QTcpSocket(this);
  Take_Socket(socket);
  socket->connectToHost(address, Port());
}

void Lan_Link::Take_Socket(QTcpSocket* socket) {
  socket_ = socket;
  ++connection_;
  accepted_ = false;
  rx_.clear();
  last_message_ms_ = Tick_Ms();
  connect(socket, &QTcpSocket::connected, this, &Lan_Link::On_Connected);
  connect(socket, &QTcpSocket::readyRead, this, &Lan_Link::On_Ready_Read);
  connect(socket, &QTcpSocket::disconnected, this, &Lan_Link::On_Disconnected);
  connect(socket, &QTcpSocket::errorOccurred, this, &Lan_Link::On_Error);
}

void Lan_Link::Drop_Socket() {
  idle_timer_->stop();
  rx_.clear();
  answer_owed_on_ = 0;
  if (relay_awaited_on_ != 0) {
    relay_awaited_on_ = 0;
    if (!after_relay_.empty()) QTimer::singleShot(0, this, &Lan_Link::Send_After_Relay);
  }
  if (!socket_) return;
  QTcpSocket* s = socket_;
  socket_ = nullptr;
  s->disconnect(this);
  dropped_.push_back(s);
  if (s->state() == QAbstractSocket::ConnectedState) {
    // What was written (an acknowledgement just before the close) still goes out.
    s->disconnectFromHost();
    if (s->state() != QAbstractSocket::UnconnectedState) {
      connect(s, &QTcpSocket::disconnected, this, &Lan_Link::Schedule_Purge);
      QTimer::singleShot(LingerMs, s, [s] { s->abort(); });
      return;
    }
  } else {
    s->abort();
  }
  Schedule_Purge();
}

// A dropped socket may be the one whose signal is being handled further up
// the stack (a handler that waits runs the event loop), so it is deleted
// only once no handler of this link runs.
void Lan_Link::Schedule_Purge() { QTimer::singleShot(0, this, &Lan_Link::Purge_Dropped); }

void Lan_Link::Purge_Dropped() {
  if (handler_depth_ > 0) {
    purge_wanted_ = true;
    return;
  }
  purge_wanted_ = false;
  std::erase_if(dropped_, [](QTcpSocket* s) {
    if (s->state() != QAbstractSocket::UnconnectedState) return false;
    delete s;
    return true;
  });
}

Lan_Link::Handler_Frame::Handler_Frame(Lan_Link& link) : link_(link) { ++link_.handler_depth_; }

Lan_Link::Handler_Frame::~Handler_Frame() {
  if (--link_.handler_depth_ == 0 && link_.purge_wanted_) link_.Schedule_Purge();
}

void Lan_Link::Close_Lan_Link() {
  if (State() == 0) return;
  Drop_Socket();
  if (Is_Display_Only(Role())) Open_Lan_Link();
}

void Lan_Link::Shut_Listener() {
  if (server_->isListening()) server_->close();
  if (QTcpSocket* w = std::exchange(waiting_, nullptr)) {
    w->abort();
    w->deleteLater();
  }
}

void Lan_Link::Shut_Lan_Link() {
  ++shut_count_;
  Drop_Socket();
  Shut_Listener();
  held_messages_.clear();
  queued_.clear();
  pending_.clear();
  after_relay_.clear();
}

bool Lan_Link::Send_Lan_Text(const QString& text) {
  if (Trim_Blanks(text).isEmpty()) {
    Close_Lan_Link();
    return false;
  }
  if (State() == 7) {
    socket_->write(To_Cp932(text) + Terminator);
    socket_->flush();
    last_message_ms_ = Tick_Ms();
    return true;
  }
  // A failed acknowledgement is silent.
  if (!text.contains(u"OK")) Show_Message(LanSilentText);
  Close_Lan_Link();
  return false;
}

bool Lan_Link::Send_Lan_Text(const QString& text, Connection_Id on) {
  if (on == 0 || on != Connection()) {
    if (!text.contains(u"OK")) Show_Message(LanSilentText);
    return false;
  }
  return Send_Lan_Text(text);
}

void Lan_Link::Close_Lan_Link(Connection_Id on) {
  if (on != 0 && on == Connection()) Close_Lan_Link();
}

void Lan_Link::Wait_Lan_Ack() {
  if (LanEnabled == 0) return;
  ack_received_ = false;
  const std::int64_t end = Tick_Ms() + Lan_Timeout_Ms();
  for (std::int64_t now = Tick_Ms(); now <= end; now = Tick_Ms()) {
    Clock().Idle(end - now);
    if (ack_received_) {
      Wait_Ms(AfterAckMs);
      break;
    }
  }
  if (Role() == Lan_Role::Measure_Instrument) Close_Lan_Link();
}

bool Lan_Link::Send_Lan_With_Retry(const QString& text) {
  pending_.clear();
  const int shut = shut_count_;
  for (int i = 0; i < ConnectTries; ++i) {
    Open_Lan_Link();
    Wait_Lan_Ack();
    if (shut_count_ != shut) return false;
    if (State() == 7) {
      Send_Lan_Text(text);
      return true;
    }
  }
  Show_Message(QStringLiteral("LAN接続エラー"));
  Close_Lan_Link();
  return false;
}

void Lan_Link::Send_Built_Message(const QString& message) {
  if (LanEnabled == 0 || Trim_Blanks(message).isEmpty()) return;
  if (exchange_running_) {
    queued_.push_back(message);
    return;
  }
  exchange_running_ = true;
  Run_Exchange(message);
  while (!queued_.empty() && LanEnabled != 0) {
    const QString next = queued_.front();
    queued_.pop_front();
    Run_Exchange(next);
  }
  queued_.clear();
  exchange_running_ = false;
}

void Lan_Link::Run_Exchange(const QString& message) {
  const Lan_Role role = Role();
  // At the prism a request's connection stays open for the relay of its
  // reading: another message now would close it and the reading would be
  // lost on both copies. What the user sends meanwhile waits for the relay;
  // a new request, a change of work mode or the request's time-out ends the
  // wait, what waited going out first.
  if (role == Lan_Role::Measure_Prism && relay_awaited_on_ != 0) {
    if (relay_awaited_on_ == Connection() && !Is_Request(message) && !Is_Mode_Change(message) &&
        !Is_Timeout(message)) {
      if (after_relay_.size() < LanHeldLimit) after_relay_.push_back(message);
      return;
    }
    relay_awaited_on_ = 0;
    for (std::deque<QString> first = std::exchange(after_relay_, {}); !first.empty(); first.pop_front())
      Run_Exchange(first.front());
  }
  if (!Is_Display_Only(role)) Close_Lan_Link();
  pending_ = message;
  switch (role) {
    case Lan_Role::Measure_Prism:
      if (timer1_) timer1_->Set_Enabled(false);
      if (Is_Request(message)) {
        if (Send_Lan_With_Retry(message)) {
          TsSendTime = Tick_Ms();
          if (timer1_) timer1_->Set_Enabled(true);
          relay_awaited_on_ = Connection();
        }
      } else {
        Open_Lan_Link();
        Wait_Lan_Ack();
        Close_Lan_Link();
      }
      break;
    case Lan_Role::Measure_Instrument:
      Open_Lan_Link();
      Wait_Lan_Ack();
      break;
    case Lan_Role::Display_Instrument: {
      pending_.clear();
      if (!Is_Answer(message)) break;
      // The answer goes back on the connection of the request; the partner
      // may open its next one before the wait here is over.
      const Connection_Id on = Connection();
      answer_owed_on_ = 0;
      Send_Lan_Text(message);
      Wait_Lan_Ack();
      Close_Lan_Link(on);
      break;
    }
    case Lan_Role::Display_Prism:
      pending_.clear();
      break;
  }
}

void Lan_Link::Send_After_Relay() {
  while (!after_relay_.empty() && relay_awaited_on_ == 0 && LanEnabled != 0) {
    const QString next = after_relay_.front();
    after_relay_.pop_front();
    Send_Built_Message(next);
  }
}

void Lan_Link::Set_Ack_Received() { ack_received_ = true; }

void Lan_Link::Wait_Ms(int ms) { brolvex::Wait_Ms(ms); }

// ---- Events.

void Lan_Link::On_Connected() {
  const Handler_Frame frame(*this);
  told_error_ = 0;
  // A connection this device made is ended by its exchange (or by the
  // request retry timer); only an accepted partner is watched for idling.
  last_message_ms_ = Tick_Ms();
  if (pending_.isEmpty()) return;
  const QString text = pending_;
  pending_.clear();
  Send_Lan_Text(text);
}

void Lan_Link::On_New_Connection() {
  const Handler_Frame frame(*this);
  told_error_ = 0;
  // One partner at a time: while one is connected the next connection waits
  // (what it sends is kept) until that exchange is closed (a partner's next
  // message may come before this copy has closed the last); any further
  // one is refused.
  while (QTcpSocket* incoming = server_->nextPendingConnection()) {
    incoming->setParent(this);
    if (!socket_) {
      Take_Accepted(incoming);
    } else if (!waiting_) {
      waiting_ = incoming;
    } else {
      incoming->abort();
      incoming->deleteLater();
    }
  }
}

void Lan_Link::Take_Waiting() {
  if (!waiting_ || socket_ || !server_->isListening()) return;
  const Handler_Frame frame(*this);
  QTcpSocket* incoming = std::exchange(waiting_, nullptr);
  Take_Accepted(incoming);
}

void Lan_Link::Take_Accepted(QTcpSocket* incoming) {
  Take_Socket(incoming);
  accepted_ = true;
  idle_timer_->start();
  if (socket_->bytesAvailable() > 0) On_Ready_Read();
  // A waiting partner may have given up and closed meanwhile: its close was
  // announced before the connection was taken.
  if (socket_ == incoming && incoming->state() != QAbstractSocket::ConnectedState) On_Disconnected();
}

void Lan_Link::On_Ready_Read() {
  const Handler_Frame frame(*this);
  // Reads until nothing is left, also what came while messages were handled.
  while (socket_ && socket_->bytesAvailable() > 0) {
    QTcpSocket* const from = socket_;
    // The buffer never holds more than LanBufferLimit bytes: what is left
    // after the complete messages is at most one message long.
    const QByteArray bytes = from->read(LanBufferLimit - rx_.size());
    if (LanEnabled == 0) continue;   // switched off: nothing is handed over
    rx_ += bytes;
    for (qsizetype end = rx_.indexOf(Terminator); end >= 0; end = rx_.indexOf(Terminator)) {
      const QByteArray raw = rx_.left(end);
      rx_.remove(0, end + 1);
      const QString message = From_Cp932(raw);
      if (raw.size() > LanMessageLimit || message.contains(QChar::ReplacementCharacter)) {
        Refuse_Input(message, raw.size() > LanMessageLimit ? QStringLiteral("長すぎます")
                                                           : QStringLiteral("読めない文字を含みます"));
        return;
      }
      last_message_ms_ = Tick_Ms();
      // The copy at the instrument owes the partner's request its answer.
      if (Is_Request(message) && Role() == Lan_Role::Display_Instrument) {
        answer_owed_on_ = connection_;
        answer_owed_since_ms_ = last_message_ms_;
      }
      if (held_ > 0) {
        // Handed over when the handling under way is done; answered now.
        if (held_messages_.size() >= LanHeldLimit) {
          Refuse_Input(message, QStringLiteral("応答を待つ間に届いたデータが多すぎます"));
          return;
        }
        held_messages_.push_back(message);
        if (receiver_) receiver_->Answer_Held_Lan_Message(message);
      } else {
        Hand_Over(message);
      }
      // The handler may have closed or replaced the connection: what is left
      // in the buffer belonged to the one that is gone.
      if (socket_ != from) return;
    }
    if (rx_.size() > LanMessageLimit) {
      Refuse_Input(From_Cp932(rx_.left(LanMessageLimit)), QStringLiteral("区切りがないまま長すぎます"));
      return;
    }
  }
}

void Lan_Link::Hand_Over(const QString& message) {
  ++handing_over_;
  if (receiver_) receiver_->Dispatch_Lan_Message(message);
  --handing_over_;
  Hand_Over_Held();
}

void Lan_Link::Hand_Over_Held() {
  if (handing_over_ > 0) return;
  while (held_ == 0 && !held_messages_.empty() && LanEnabled != 0) {
    const QString message = held_messages_.front();
    held_messages_.pop_front();
    ++handing_over_;
    if (receiver_) receiver_->Dispatch_Lan_Message(message);
    --handing_over_;
  }
}

void Lan_Link::Hold_Dispatch(bool hold) {
  held_ += hold ? 1 : -1;
  // A hold outside any hand-over hands over at once what came meanwhile.
  if (held_ == 0) Hand_Over_Held();
}

void Lan_Link::Refuse_Input(const QString& received, const QString& why) {
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
  }
  Close_Lan_Link();
  Tell_Refused(received, why);
}

void Lan_Link::Refuse_Received(Connection_Id on, const QString& received, const QString& why) {
  Close_Lan_Link(on);
  Tell_Refused(received, why);
}

void Lan_Link::Tell_Refused(const QString& received, const QString& why) {
  Hold_Dispatch(true);
  Show_Message(Lan_Refusal_Text(received, why));
  Hold_Dispatch(false);
}

bool Is_Lan_Control_Character(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

QString Lan_Refusal_Text(const QString& received, const QString& why) {
  constexpr int shown = 40;
  QString start = received.left(shown);
  for (QChar& c : start)
    if (Is_Lan_Control_Character(c)) c = u'?';
  if (received.size() > shown) start += QStringLiteral("…");
  return LanRefusedText + QStringLiteral("\n受信: ") + start + QStringLiteral("\n") + why;
}

void Lan_Link::On_Disconnected() {
  const Handler_Frame frame(*this);
  if (!socket_) return;
  // Messages that came with the close are still handed over.
  if (socket_->bytesAvailable() > 0) On_Ready_Read();
  if (!socket_) return;
  Close_Lan_Link();
}

void Lan_Link::On_Error() {
  const Handler_Frame frame(*this);
  if (!socket_) return;
  const QAbstractSocket::SocketError error = socket_->error();
  // The partner's close comes as the Close event (disconnected) as well.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  Report_Socket_Error(Winsock_Error_Number(error), socket_->errorString());
}

void Lan_Link::Report_Socket_Error(int number, const QString& description) {
  // The same error again before a connection was had tells the user nothing
  // new: a partner that has quit is reported once, not for every message
  // and every try of one key.
  const bool told = told_error_ == number;
  told_error_ = number;
  Close_Lan_Link();
  if (!told) Show_Socket_Error(number, description);
}

void Lan_Link::Check_Idle() {
  if (!socket_ || !accepted_ || socket_->state() != QAbstractSocket::ConnectedState) return;
  // A partner whose message waits for the user's answer is not idle, nor
  // one whose request is still being answered (the reading or the time-out
  // of the instrument goes back on its connection).
  if (held_ > 0) return;
  if (Owes_Answer()) {
    if (receiver_) receiver_->Check_Owed_Answer(Tick_Ms() - answer_owed_since_ms_);
    return;
  }
  if (Tick_Ms() - last_message_ms_ < LanIdleMs) return;
  Close_Lan_Link();
}

Lan_Link* Winsock1_Of(QObject* form) {
  return form ? form->findChild<Lan_Link*>(QStringLiteral("Winsock1"), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace brolvex
