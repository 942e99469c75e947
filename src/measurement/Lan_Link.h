// The peer link between two copies of the program over a wireless LAN: the
// socket control Winsock1 of the observation screen, over one QTcpServer (the
// display-only device listens) and one QTcpSocket (the connection, made by the
// measuring device or accepted by the display-only one). Everything runs on
// the GUI thread; every wait yields to the event loop through the clock
// service, so socket events and whole received messages are handled while a
// sender waits.
//
// On the wire a message is its text in code page 932 followed by one byte of
// code 1. Received bytes are split at every such byte and each message is
// handed to the receiver in the order it came.
//
// The listener binds to LanServerAddress only: the display-only device listens
// when that address is one of this machine's own and not at all otherwise. It
// takes one partner at a time (while one is connected a further connection
// waits until that partner's exchange is closed, and opening the link again
// keeps the partner),
// drops an accepted partner that sends no complete message for LanIdleMs,
// and drops (closing the connection) a message over LanMessageLimit bytes, a
// buffer over LanBufferLimit bytes and bytes that are no CP932; each drop is
// told to the user with the start of what came and why. Messages to send
// are queued: an exchange runs to its end before the next begins.
//
// The port is the setting "Lan/Port" of the settings store (organisation and
// application "BrolvexPC"), 10000 by default, on both sides.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace brolvex {

class Screen_Timer;

// The four kinds of device, from LanMeasureSide and LanMirrorSide.
enum class Lan_Role { Measure_Instrument, Measure_Prism, Display_Instrument, Display_Prism };
Lan_Role Current_Lan_Role();
bool Is_Display_Only(Lan_Role r);   // LanMeasureSide 0
bool Is_At_Prism(Lan_Role r);       // LanMirrorSide 1
// The names of the relayed measurements (KB, KK, KT, OA, OB): the only
// messages the display-only device at the instrument sends of its own.
bool Is_Relay_Name(const QString& name);

inline constexpr quint16 LanDefaultPort = 10000;
// A connected partner that sends no complete message for this long is dropped.
inline constexpr int LanIdleMs = 10000;
// Longest message (bytes before the terminator) and longest receive buffer.
inline constexpr int LanMessageLimit = 4096;
inline constexpr int LanBufferLimit = 16384;
// Most messages kept while dispatch is held; a partner that sends more is dropped.
inline constexpr std::size_t LanHeldLimit = 64;
// The acknowledgement.
inline const QString LanAckText = QStringLiteral("OK,");

// The words a copy shows when it drops what its partner sent: the refusal,
// the start of what came (control characters shown as "?") and why.
inline const QString LanRefusedText = QStringLiteral("相手の端末から読めないデータが届きました。接続を切りました。");
QString Lan_Refusal_Text(const QString& received, const QString& why);
// A control character of any kind, the C1 set too: no message holds one.
bool Is_Lan_Control_Character(QChar c);

// The port setting (0 takes any free port when listening).
quint16 Lan_Port();
void Set_Lan_Port(quint16 port);

// How long a sender waits for the acknowledgement: LanTimeout in ms, 1000
// when the setting is outside 0 < t <= 3 (it is never 0 once the settings file
// was read; before that a wait still lasts a second).
int Lan_Timeout_Ms();

// What the transport hands a complete received message to (the messages side implements it).
class Lan_Receiver {
 public:
  virtual ~Lan_Receiver() = default;
  // `message` is one message without its terminator (character 1); the transport splits the
  // buffer at every character 1 and calls this once per message, in order.
  virtual void Dispatch_Lan_Message(const QString& message) = 0;
  // A complete message that came while dispatch is held: it is handed over
  // once the handling under way is done, and may be answered now, so that
  // the partner's wait for its acknowledgement does not run out meanwhile.
  virtual void Answer_Held_Lan_Message(const QString& message) { (void)message; }
  // At the instrument (display-only), every second while the partner's
  // request is owed its answer: how long it has been owed (ms).
  virtual void Check_Owed_Answer(std::int64_t owed_ms) { (void)owed_ms; }
};

// The socket control Winsock1 of the observation screen: a QObject child of frmMain named
// "Winsock1". Plain class, no widget. CP932 on the wire.
class Lan_Link final : public QObject {
  Q_OBJECT
 public:
  explicit Lan_Link(QObject* parent = nullptr);
  ~Lan_Link() override;

  void Set_Receiver(Lan_Receiver* r);
  void Set_Timer1(Screen_Timer* t);           // the request retry timer the prism side restarts
  int State() const;                          // 0 closed, 2 listening, 6 connecting, 7 connected,
                                              // 8 closing, 9 failed or closed by the partner
  void Open_Lan_Link();
  void Close_Lan_Link();
  bool Send_Lan_Text(const QString& text);    // appends character 1
  // Each connection the link makes or accepts has a number of its own; 0 is
  // none. An exchange answers and ends on the connection it began on: once
  // the partner has closed that one, the link may already have taken the
  // partner's next connection (a wait that ends late on a busy machine), and
  // that one and its message are left alone. The acknowledgement is then not
  // sent (silently) and nothing is closed.
  using Connection_Id = std::uint64_t;
  Connection_Id Connection() const { return socket_ ? connection_ : 0; }
  bool Send_Lan_Text(const QString& text, Connection_Id on);
  void Close_Lan_Link(Connection_Id on);
  // Drops what came on connection `on` that this copy does not take: that
  // connection is closed and the user told, once, with Lan_Refusal_Text.
  void Refuse_Received(Connection_Id on, const QString& received, const QString& why);
  void Wait_Lan_Ack();
  bool Send_Lan_With_Retry(const QString& text);
  // The transport steps of one built, non-empty message by role (pending message, client per
  // message, retry + Timer1/TsSendTime for "SK"/"SB"/"T," from the prism, relays only from the
  // display-only device at the instrument). On a measuring device it first closes a connection
  // still open. Called while an exchange runs (from a handler during a wait), the message is
  // queued and sent when the running exchange has ended.
  void Send_Built_Message(const QString& message);
  void Set_Ack_Received();                    // LanAckReceived = -1 (the dispatcher calls it)
  bool Ack_Received() const { return ack_received_; }
  void Wait_Ms(int ms);                       // yields; on the clock seam in tests
  quint16 Port() const;                       // the port setting (default 10000)

  // The pending message (LanPendingMessage): the Connect event sends it.
  QString Pending_Message() const { return pending_; }
  void Set_Pending_Message(const QString& message) { pending_ = message; }

  // While held (nested holds allowed), what the partner sends is read but
  // not handed over: a question the user answers in the middle of a
  // received message's handling lets the link read on, each message that
  // comes meanwhile is given to the receiver to answer at once, and all are
  // handed over, in order, once that handling is done (also when the
  // partner has closed their connections meanwhile).
  void Hold_Dispatch(bool hold);
  bool Dispatch_Held() const { return held_ > 0; }

  // At the prism: a request's connection is kept open for its answer (the
  // relayed reading or the time-out of the copy at the instrument).
  bool Awaits_Relay() const { return relay_awaited_on_ != 0 && relay_awaited_on_ == Connection(); }
  // At the instrument (display-only): the partner's request on the
  // connection now is still to be answered (its reading or why it failed).
  bool Owes_Answer() const { return answer_owed_on_ != 0 && answer_owed_on_ == Connection(); }

  // Ends the link for good: stops listening and drops the connection without
  // listening again (the observation screen closes, the link is switched off).
  void Shut_Lan_Link();

  // The Error event: closes the link and shows the message of the number.
  void Report_Socket_Error(int number, const QString& description);
  // Drops an accepted partner that has sent no complete message for LanIdleMs
  // on the clock service. Runs every second while one is connected.
  void Check_Idle();

  // A copy that plays a role of its own, apart from the settings (two copies in
  // one process); nothing: the settings decide.
  void Set_Role(std::optional<Lan_Role> role) { role_ = role; }
  Lan_Role Role() const;
  // A port of this link's own apart from the setting; nothing: the setting.
  void Set_Port(std::optional<quint16> port) { port_ = port; }
  // The port listened on (the one the system gave when the port is 0).
  quint16 Local_Port() const;

 private:
  void Listen();
  void Connect_To_Server();
  void Take_Socket(QTcpSocket* socket);
  void Drop_Socket();
  void On_Connected();
  void On_New_Connection();
  void Take_Accepted(QTcpSocket* incoming);
  void Take_Waiting();
  void Shut_Listener();
  void On_Ready_Read();
  void On_Disconnected();
  void On_Error();
  void Run_Exchange(const QString& message);
  // Sends what was kept back while a request's relay was awaited.
  void Send_After_Relay();
  // Drops the received bytes and the connection (oversized or malformed
  // input) and tells the user.
  void Refuse_Input(const QString& received, const QString& why);
  // The refusal's box; what the partner sends meanwhile is held.
  void Tell_Refused(const QString& received, const QString& why);
  // Hands one received message to the receiver; the outermost hand-over
  // then hands over what came while dispatch was held.
  void Hand_Over(const QString& message);
  void Hand_Over_Held();
  void Schedule_Purge();
  void Purge_Dropped();
  // Marks a handler of the sockets' events as running.
  struct Handler_Frame {
    explicit Handler_Frame(Lan_Link& link);
    ~Handler_Frame();
    Lan_Link& link_;
  };

  QTcpServer* server_;
  QTcpSocket* socket_ = nullptr;
  QTcpSocket* waiting_ = nullptr;   // a partner's next connection, taken when socket_'s exchange is closed
  Connection_Id connection_ = 0;   // the number of socket_
  bool accepted_ = false;    // socket_ came through the listener
  QTimer* idle_timer_;
  Lan_Receiver* receiver_ = nullptr;
  Screen_Timer* timer1_ = nullptr;
  QByteArray rx_;            // LanRxBuffer: received bytes not yet handed over
  QString pending_;          // LanPendingMessage
  bool ack_received_ = false;
  std::int64_t last_message_ms_ = 0;
  std::optional<Lan_Role> role_;
  std::optional<quint16> port_;
  quint16 given_port_ = 0;   // the port the system gave for port 0
  // The address a listener was last refused for (told once, not on every
  // mode entry); nothing once a listener was had.
  std::optional<QString> refused_address_;
  bool exchange_running_ = false;
  // Counts the link's shutdowns: a wait that let one in (the user left the
  // screen) ends the exchange that waited.
  int shut_count_ = 0;
  std::deque<QString> queued_;
  std::vector<QTcpSocket*> dropped_;   // closed sockets not yet deleted
  int handler_depth_ = 0;
  bool purge_wanted_ = false;
  int held_ = 0;
  std::deque<QString> held_messages_;   // came while held, not yet handed over
  int handing_over_ = 0;                // depth of hand-overs under way
  int told_error_ = 0;   // the socket error last shown, until a connection is had
  // At the prism: the connection a request went out on, kept open for its
  // relay (0: none awaited), and what the user sent meanwhile (a name typed
  // right after the key), sent once that connection is closed.
  Connection_Id relay_awaited_on_ = 0;
  std::deque<QString> after_relay_;
  // At the instrument (display-only): the connection of the partner's
  // request still to be answered (0: none); it is not dropped as idle.
  Connection_Id answer_owed_on_ = 0;
  std::int64_t answer_owed_since_ms_ = 0;
};

// The form's Winsock1 (nullptr when it has none).
Lan_Link* Winsock1_Of(QObject* form);

}  // namespace brolvex
