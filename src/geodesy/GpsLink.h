// The GPS receiver link: the serial port of the observation screen (Comm)
// for receiver kinds 0 to 4, with the "@SKA" set-up of the GU-BT1 (kind 3),
// or a TCP socket the program listens on for kind 5; the reception of NMEA
// text from either into the fix state; the replay of a stored NMEA log.
//
// Receiver kinds (GpsReceiverKind): 0 "NMEA楕円体高", 1 "ﾗｲｶSystem500RTK",
// 2 "ﾄﾘﾝﾌﾞﾙ RTK(GGK)", 3 "ｿﾆｰ　  GU-BT1", 4 "NMEA標準(標高)",
// 5 "TCPサーバー(GGA)[楕円]".
//
// The socket listens on the address and port of the settings store
// (organisation and application "BrolvexPC"): "Gps/ListenAddress" (empty:
// every interface) and "Gps/ListenPort" (default 8620; 0 takes any free
// port). It serves one receiver at a time: while one is connected the
// socket does not listen. Of what the receiver sends only the NMEA
// sentences are taken; the binary messages many receivers mix in are
// skipped. A peer that sends no complete sentence for 10 s, or a great
// deal of other bytes without one, is dropped; whenever a peer goes the
// socket listens again on the same address and port, until the link is
// closed. A socket error (other than the receiver's own close) closes the
// socket with the message of its number, as the peer link's errors do.
#pragma once

#include <QByteArray>
#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/Types.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace brolvex {

class Main_Screen;
class Gps_Panel;
class SerialPort;

// Where the NMEA socket listens, as the settings store has it.
QString Gps_Listen_Address();
void Set_Gps_Listen_Address(const QString& address);
int Gps_Listen_Port();
void Set_Gps_Listen_Port(int port);

// Picks the NMEA sentences out of what a TCP peer sends: a "$" and printable
// ASCII, ended by a "*" with two hexadecimal digits or, for a receiver that
// sends no checksum, by the line end; at most 512 bytes in all. Each is
// handed on ended by CR LF. Every other byte is skipped: binary messages, a
// sentence broken off by them, a text that runs too long. A sentence not
// yet ended waits for the rest, as on the serial port.
class Nmea_Sentence_Filter {
 public:
  // The sentences that `bytes` completes, each followed by CR LF.
  QByteArray Take(const QByteArray& bytes);
  // Bytes skipped since the last complete sentence.
  qint64 Skipped() const { return skipped_; }
  // True once a line begun as a sentence ran past the longest a sentence may
  // be and then ended (a line end): no receiver sends such a line.
  bool Long_Line_Ended() const { return long_line_ended_; }
 private:
  QByteArray pending_;    // a sentence begun, from its "$"
  int hex_left_ = -1;     // checksum digits still to come after the "*"
  qint64 skipped_ = 0;
  bool long_line_ = false;        // skipping the rest of a line too long
  bool long_line_ended_ = false;
};

// A peer is dropped when it sends no complete sentence for this long, or
// this many other bytes in a row, or a whole line longer than a sentence.
inline constexpr int GpsPeerIdleMs = 10000;
inline constexpr qint64 GpsPeerSkipLimit = 256 * 1024;

// The socket control Winsock2 of the observation screen, for the GPS receiver.
class Gps_Socket final : public QObject {
  Q_OBJECT

 public:
  explicit Gps_Socket(QObject* parent = nullptr);
  ~Gps_Socket() override;

  // Listens; false (with Error_Text) when the address or port cannot be had.
  bool Listen();
  // Stops listening and closes any connection.
  void Close();
  bool Listening() const;
  bool Connected() const;
  // The port listened on (the one given when the setting is 0).
  quint16 Local_Port() const { return local_port_; }
  QString Error_Text() const { return error_; }
  // The address listened on (QHostAddress::Any when none is set).
  QHostAddress Local_Address() const;
  // The connected receiver's address ("127.0.0.1"), empty when none.
  QString Peer_Address() const;
  // Drops the peer when it has sent no complete sentence for GpsPeerIdleMs
  // on the clock service. Runs every second while a peer is connected.
  void Check_Idle();
  // While on, Fix_Age_Due comes every second, for Check_Gps_Fix_Age: the
  // socket is the GPS link's control on the screen, whichever way the
  // receiver is linked.
  void Watch_Fix_Age(bool on);
  // The Error event: the socket is closed (it listens no more, GpsSocketOpen
  // 0) and Link_Failed says the message of the Winsock number. The peer's
  // own close is no error: the socket listens again for the next receiver.
  void Report_Socket_Error(int number, const QString& description);

 signals:
  // NMEA text from the connected receiver.
  void Data_Arrival(const QByteArray& data);
  void Peer_Connected(const QString& address);
  // The receiver's connection ended: closed or reset by the receiver,
  // dropped by the socket, or failed; `words` say so.
  void Peer_Lost(const QString& words);
  // The socket closed itself under the receiver: a socket error on the
  // connection or on the listening socket (not the receiver's close), or the
  // port taken by another program before the socket could listen again. It
  // listens no more; `words` say why.
  void Link_Failed(const QString& words);
  // The peer was dropped; `reason` says why, for the status line.
  void Peer_Dropped(const QString& address, const QString& reason);
  void Fix_Age_Due();

 private:
  void On_New_Connection();
  void On_Ready_Read();
  void On_Disconnected();
  void On_Peer_Error(QAbstractSocket::SocketError error);
  // Lets the peer go and listens again where the socket listened; the link
  // fails (Link_Failed) when it cannot.
  void Release_Peer(bool abort);
  // Closes the socket and says why in Link_Failed.
  void Fail(const QString& words);
  void Fail_With_Error(int number, const QString& description);
  void Drop_Peer(const QString& reason);

  QTcpServer* server_;
  QTcpSocket* peer_ = nullptr;
  QTimer* idle_timer_;
  QTimer* fix_age_timer_;
  Nmea_Sentence_Filter filter_;
  std::int64_t last_sentence_ms_ = 0;
  QHostAddress local_address_;
  quint16 local_port_ = 0;
  QString error_;
};

// Hands a piece of received text to the assembly: every complete accepted
// sentence is logged when a raw log is open and shown (the batter-board
// display in mode 61 with the RTK option, else Show_Gps_Position). It does
// not yield to the event loop, so a receive handler that calls it sees
// every byte that comes meanwhile when it looks again.
void Receive_Nmea_Data(Main_Screen& screen, Gps_Panel& panel, const QByteArray& text);
// The same while no GPS panel may be loaded (nullptr): the batter-board
// display needs none; without one the other modes show nothing.
void Receive_Nmea_Data(Main_Screen& screen, Gps_Panel* panel, const QByteArray& text);

// Wires the socket's events to the reception and the panel's status line:
// data to Receive_Nmea_Data, the peer's address when it connects or is
// dropped, a lost peer to Lose_Gps_Fix, a failed link to Lose_Gps_Link, and
// the fix's age to Check_Gps_Fix_Age. The screen and the panel are
// asked for at each event (no screen: the event is not taken; the panel may
// be unloaded).
void Bind_Gps_Socket(Gps_Socket& socket, std::function<Main_Screen*()> screen, std::function<Gps_Panel*()> panel);
void Bind_Gps_Socket(Gps_Socket& socket, Main_Screen& screen, Gps_Panel& panel);

// The receiver kinds there are, and what each asks of its link: the TCP
// receiver is served on the socket, the others on the serial port; the
// GU-BT1 is sent its set-up command (empty for the others) and must answer
// it within GpsSetupReplyMs.
inline constexpr Byte GpsReceiverKindCount = 6;
inline constexpr int GpsSetupReplyMs = 2000;
// Told when the receiver goes away (its cable pulled) while it is asked.
inline const QString GpsReceiverLostText = QStringLiteral("GPS受信機との接続が切れました。ケーブルを確認してください。");
// Told when the TCP receiver's connection ends while it gave fixes.
inline const QString GpsReceiverTcpLostText = QStringLiteral("GPS受信機とのTCP接続が切れました。");
bool Gps_Receiver_On_Socket(Byte kind);

// The fix shown is no longer current: the last fix's time and station
// forgotten (Gps_Fix_Missing says none has come), the panel's status lines
// and the current mode's fix_fields emptied; true when a fix was current.
// A registration asked for and the guidance picture are left as they are.
bool Empty_Gps_Fix_Display(Main_Screen& screen, Gps_Panel* panel);
// The receiver is lost (its cable pulled, its connection closed, reset or
// dropped): its last fix is no longer current (Gps_Fix_Missing says so, and
// nothing is booked from it), an averaging under way stops with nothing
// registered, the panel's status lines and the current mode's fix_fields
// are emptied, the guidance picture gives way to the plan, and `words` are
// shown (nothing when empty).
void Lose_Gps_Fix(Main_Screen& screen, Gps_Panel* panel, const QString& words);
// A receiver that has sent no fix for this long has gone silent.
inline constexpr int GpsFixAgeMs = 10000;
// While the link is open: a fix older than GpsFixAgeMs (on the clock
// service) is lost with the words of the link (GpsReceiverTcpLostText on the
// socket, GpsReceiverLostText on the serial port). The link stays open: the
// receiver's next fix is current again.
void Check_Gps_Fix_Age(Main_Screen& screen, Gps_Panel* panel);
// The serial port's receive event while the GPS receiver is on it: the text
// to the reception, or, the receiver gone, GpsReceiverLostText told once,
// the fix lost and the port closed, so that the next F6 connects again.
void On_Gps_Comm(SerialPort& comm, Main_Screen& screen, Gps_Panel* panel);
// The link closed itself under the receiver (a pulled cable, the socket's
// Link_Failed): told once in `words`, the fix lost as by Lose_Gps_Fix,
// InstrumentOnline 0 and F6 captioned "接続(F6)" to connect again.
void Lose_Gps_Link(Main_Screen& screen, Gps_Panel* panel, const QString& words);
QByteArray Gps_Setup_Command(Byte kind);

// Opens the serial port for the receiver ("<GpsBaud>,N,8,1" on GpsComPort):
// -1 when open, 0 after the message "Open Comm: <error>".
Integer Open_Gps_Port(SerialPort& comm);
// Puts the socket into listening; GpsSocketOpen -1 when it listens, else a
// message and 0.
void Listen_Gps_Socket(Gps_Socket& socket);
// Closes the socket; GpsSocketOpen = 0.
void Close_Gps_Socket(Gps_Socket& socket);
// (Re)opens the GPS link for GpsReceiverKind; InstrumentOnline tells
// whether it is open. With GpsSaveLog a new raw log is opened.
void Connect_Gps(SerialPort& comm, Gps_Socket& socket);
// Why no fix of the receiver can come now: the link is not open (never
// opened, closed by the user, or closed itself). Empty while it is open.
QString Gps_Link_Missing();
// Why no fix of the receiver can be used now: the link is not open, or no
// fix has come since it was opened. Empty when the current fix is live.
QString Gps_Fix_Missing();

// Replays the NMEA log WorkFilePath: each accepted sentence is shown as a
// live fix, 1000, 500 or 200 ms apart (GpsReplayInterval 0, 1, 2), until
// the end of the file or until GpsReplayRunning is set to 0.
void Play_Gps_Log(Main_Screen& screen, Gps_Panel& panel);
// Milliseconds between two replayed fixes.
int Gps_Replay_Wait_Ms();

}  // namespace brolvex
