#include "geodesy/GpsLink.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "core/Main_Screen.h"
#include "core/Work_Mode_Handler.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsLog.h"
#include "geodesy/GpsPanel.h"
#include "geodesy/GpsStake.h"
#include "geodesy/GpsState.h"
#include "geodesy/Nmea.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "platform/SerialPort.h"
#include "platform/Socket_Errors.h"
#include "platform/User_Settings.h"

namespace brolvex {

namespace {

constexpr int MaxNmeaLineBytes = 512;
// Longest real-time block between two looks at the clock while the set-up waits.
constexpr int ReadSliceMs = 10;

QSettings Store() { return User_Settings(); }

const QString AddressKey = QStringLiteral("Gps/ListenAddress");
const QString PortKey = QStringLiteral("Gps/ListenPort");

// An IPv4 peer reached through a dual-stack socket is shown as IPv4.
QString Address_Text(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ip4 = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip4).toString() : address.toString();
}

bool Is_Hex_Digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// How often a connected peer is looked at for the idle limit.
constexpr int IdleCheckMs = 1000;

enum class Setup_Reply { Answered, Silent, Lost };

// Reads the port for up to `ms` milliseconds until a CR or `expected` has
// come, or the receiver is gone (its cable pulled). Receive events are held
// off meanwhile, so the reply stays here.
Setup_Reply Wait_For_Setup_Reply(SerialPort& comm, const QByteArray& expected, int ms) {
  SerialPort::Direct_Read hold(comm);
  QByteArray got;
  const std::int64_t deadline = Tick_Ms() + ms;
  for (;;) {
    if (comm.PortOpen()) got += comm.Input();
    if (got.contains('\r') || got.contains(expected)) return Setup_Reply::Answered;
    if (!comm.PortOpen() || comm.Check_Device_Lost()) return Setup_Reply::Lost;
    const std::int64_t now = Tick_Ms();
    if (now >= deadline) return Setup_Reply::Silent;
    const std::int64_t remaining = deadline - now;
    comm.Wait_For_Input(static_cast<int>(std::min<std::int64_t>(remaining, ReadSliceMs)));
    Clock().Idle(remaining);
  }
}

}  // namespace

// ---- Settings of the socket.

QString Gps_Listen_Address() { return Store().value(AddressKey).toString().trimmed(); }

void Set_Gps_Listen_Address(const QString& address) {
  QSettings s = Store();
  if (address.trimmed().isEmpty()) s.remove(AddressKey);
  else s.setValue(AddressKey, address.trimmed());
}

int Gps_Listen_Port() {
  bool ok = false;
  const int port = Store().value(PortKey).toInt(&ok);
  return ok && port >= 0 && port <= 65535 ? port : GpsDefaultListenPort;
}

void Set_Gps_Listen_Port(int port) {
  QSettings s = Store();
  if (port == GpsDefaultListenPort) s.remove(PortKey);
  else s.setValue(PortKey, port);
}

// ---- What a TCP peer sends.

QByteArray Nmea_Sentence_Filter::Take(const QByteArray& bytes) {
  QByteArray out;
  for (const char c : bytes) {
    if (c == '$') {
      // A new start: what was begun is no sentence.
      skipped_ += pending_.size();
      pending_ = QByteArray(1, c);
      hex_left_ = -1;
      long_line_ = false;
      continue;
    }
    if (pending_.isEmpty()) {
      ++skipped_;
      if (c == '\r' || c == '\n') {
        long_line_ended_ = long_line_ended_ || long_line_;
        long_line_ = false;
      } else if (c < 0x20 || c > 0x7e) {
        long_line_ = false;   // binary data, not one long line of text
      }
      continue;
    }
    if ((c == '\r' || c == '\n') && hex_left_ < 0) {
      // A line end closes a sentence sent without a checksum, as on the
      // serial port; the reception checks a checksum where there is one.
      if (pending_.size() > 1) {
        out += pending_ + "\r\n";
        skipped_ = 0;
      } else {
        skipped_ += pending_.size() + 1;
      }
      pending_.clear();
      continue;
    }
    const bool fits = hex_left_ > 0 ? Is_Hex_Digit(c) : c >= 0x20 && c <= 0x7e;
    if (!fits || pending_.size() >= MaxNmeaLineBytes) {
      long_line_ = fits;
      skipped_ += pending_.size() + 1;
      pending_.clear();
      hex_left_ = -1;
      continue;
    }
    pending_ += c;
    if (hex_left_ > 0) {
      if (--hex_left_ == 0) {
        out += pending_ + "\r\n";
        pending_.clear();
        hex_left_ = -1;
        skipped_ = 0;
      }
    } else if (c == '*') {
      hex_left_ = 2;
    }
  }
  return out;
}

// ---- The socket.

Gps_Socket::Gps_Socket(QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), idle_timer_(new QTimer(this)), fix_age_timer_(new QTimer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &Gps_Socket::On_New_Connection);
  connect(server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
    Report_Socket_Error(Winsock_Error_Number(error), server_->errorString());
  });
  idle_timer_->setInterval(IdleCheckMs);
  connect(idle_timer_, &QTimer::timeout, this, &Gps_Socket::Check_Idle);
  fix_age_timer_->setInterval(IdleCheckMs);
  connect(fix_age_timer_, &QTimer::timeout, this, &Gps_Socket::Fix_Age_Due);
}

void Gps_Socket::Watch_Fix_Age(bool on) {
  if (on) fix_age_timer_->start();
  else fix_age_timer_->stop();
}

Gps_Socket::~Gps_Socket() { Close(); }

bool Gps_Socket::Listen() {
  Close();
  error_.clear();
  const QString text = Gps_Listen_Address();
  QHostAddress address(QHostAddress::Any);
  if (!text.isEmpty() && !address.setAddress(text)) {
    error_ = text;
    return false;
  }
  if (!server_->listen(address, static_cast<quint16>(Gps_Listen_Port()))) {
    error_ = server_->errorString();
    return false;
  }
  local_address_ = address;
  local_port_ = server_->serverPort();
  GpsSocketOpen = -1;
  return true;
}

void Gps_Socket::Close() {
  if (server_->isListening()) server_->close();
  idle_timer_->stop();
  fix_age_timer_->stop();
  if (peer_) {
    QTcpSocket* p = peer_;
    peer_ = nullptr;
    p->disconnect(this);
    p->abort();
    p->deleteLater();
  }
  GpsSocketOpen = 0;
}

bool Gps_Socket::Listening() const { return server_->isListening(); }

bool Gps_Socket::Connected() const { return peer_ && peer_->state() == QAbstractSocket::ConnectedState; }

QHostAddress Gps_Socket::Local_Address() const { return server_->isListening() ? server_->serverAddress() : local_address_; }

QString Gps_Socket::Peer_Address() const { return peer_ ? Address_Text(peer_->peerAddress()) : QString(); }

void Gps_Socket::On_New_Connection() {
  while (QTcpSocket* incoming = server_->nextPendingConnection()) {
    // One receiver at a time: the first is taken and the socket stops listening.
    if (peer_) {
      incoming->abort();
      incoming->deleteLater();
      continue;
    }
    peer_ = incoming;
    filter_ = Nmea_Sentence_Filter();
    last_sentence_ms_ = Tick_Ms();
    connect(peer_, &QTcpSocket::readyRead, this, &Gps_Socket::On_Ready_Read);
    connect(peer_, &QTcpSocket::disconnected, this, &Gps_Socket::On_Disconnected);
    connect(peer_, &QTcpSocket::errorOccurred, this, &Gps_Socket::On_Peer_Error);
  }
  server_->close();
  if (!peer_) return;
  GpsSocketOpen = -1;
  idle_timer_->start();
  emit Peer_Connected(Peer_Address());
  if (peer_ && peer_->bytesAvailable() > 0) On_Ready_Read();
}

void Gps_Socket::On_Ready_Read() {
  // Reads until nothing is left, also what came while the sentences were
  // handled: the socket does not signal those bytes again.
  while (peer_ && peer_->bytesAvailable() > 0) {
    const QByteArray sentences = filter_.Take(peer_->read(NmeaBufferLimit));
    if (!sentences.isEmpty()) {
      last_sentence_ms_ = Tick_Ms();
      emit Data_Arrival(sentences);
    }
    if (!peer_) return;
    // A whole line longer than any sentence is not waited on for the idle
    // limit, nor is a flood of other bytes.
    if (filter_.Long_Line_Ended() || (sentences.isEmpty() && filter_.Skipped() > GpsPeerSkipLimit)) {
      Drop_Peer(QStringLiteral("NMEA以外のデータ"));
      return;
    }
  }
}

void Gps_Socket::Check_Idle() {
  if (!peer_ || Tick_Ms() - last_sentence_ms_ < GpsPeerIdleMs) return;
  Drop_Peer(QStringLiteral("NMEAなし %1秒").arg(GpsPeerIdleMs / 1000));
}

void Gps_Socket::Drop_Peer(const QString& reason) {
  const QString address = Peer_Address();
  Release_Peer(true);
  // The fix is lost first: the drop's reason stays on the status line.
  emit Peer_Lost(GpsReceiverTcpLostText);
  emit Peer_Dropped(address, reason);
}

void Gps_Socket::Release_Peer(bool abort) {
  idle_timer_->stop();
  if (peer_) {
    QTcpSocket* p = peer_;
    peer_ = nullptr;
    p->disconnect(this);
    if (abort) p->abort();
    p->deleteLater();
  }
  // The slot is free again for the receiver, on the address and port the
  // socket had.
  if (server_->listen(local_address_, local_port_)) {
    GpsSocketOpen = -1;
    return;
  }
  // Another program took the port meanwhile: nothing listens, the link is
  // down. Peer_Lost, emitted after, finds no fix left to tell.
  error_ = server_->errorString();
  Fail(GpsReceiverTcpLostText + QStringLiteral("\r\n") + QStringLiteral("Listen TCP %1: ").arg(local_port_) + error_);
}

void Gps_Socket::On_Disconnected() {
  if (!peer_) return;
  // Text that came with the close is still handed over.
  if (peer_->bytesAvailable() > 0) On_Ready_Read();
  if (!peer_) return;
  Release_Peer(false);
  emit Peer_Lost(GpsReceiverTcpLostText);
}

void Gps_Socket::On_Peer_Error(QAbstractSocket::SocketError error) {
  if (!peer_) return;
  // The receiver's close comes as disconnected as well.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  Fail_With_Error(Winsock_Error_Number(error), peer_->errorString());
}

void Gps_Socket::Report_Socket_Error(int number, const QString& description) { Fail_With_Error(number, description); }

void Gps_Socket::Fail_With_Error(int number, const QString& description) {
  // The error's own message, or, for a number that has none, the receiver's
  // connection lost.
  const QString words = Socket_Error_Message(number, description);
  Fail(words.isEmpty() ? GpsReceiverTcpLostText : words);
}

void Gps_Socket::Fail(const QString& words) {
  Close();
  emit Link_Failed(words);
}

void Bind_Gps_Socket(Gps_Socket& socket, std::function<Main_Screen*()> screen, std::function<Gps_Panel*()> panel) {
  QObject::connect(&socket, &Gps_Socket::Data_Arrival, &socket, [screen, panel](const QByteArray& data) {
    if (Main_Screen* s = screen()) Receive_Nmea_Data(*s, panel(), data);
  });
  QObject::connect(&socket, &Gps_Socket::Peer_Connected, &socket, [panel](const QString& address) {
    if (Gps_Panel* p = panel()) p->Print_Status(u"PictureStatus1", QStringLiteral("TCP接続 ") + address);
  });
  QObject::connect(&socket, &Gps_Socket::Peer_Lost, &socket, [screen, panel](const QString& words) {
    if (Main_Screen* s = screen()) Lose_Gps_Fix(*s, panel(), words);
  });
  QObject::connect(&socket, &Gps_Socket::Link_Failed, &socket, [screen, panel](const QString& words) {
    if (Main_Screen* s = screen()) Lose_Gps_Link(*s, panel(), words);
  });
  QObject::connect(&socket, &Gps_Socket::Fix_Age_Due, &socket, [screen, panel] {
    if (Main_Screen* s = screen()) Check_Gps_Fix_Age(*s, panel());
  });
  QObject::connect(&socket, &Gps_Socket::Peer_Dropped, &socket, [panel](const QString& address, const QString& reason) {
    if (Gps_Panel* p = panel())
      p->Print_Status(u"PictureStatus1", QStringLiteral("TCP切断 ") + address + QStringLiteral(" (") + reason + QStringLiteral(")"));
  });
}

void Bind_Gps_Socket(Gps_Socket& socket, Main_Screen& screen, Gps_Panel& panel) {
  Bind_Gps_Socket(socket, [&screen] { return &screen; }, [&panel] { return &panel; });
}

// ---- Reception.

void Receive_Nmea_Data(Main_Screen& screen, Gps_Panel& panel, const QByteArray& text) {
  Receive_Nmea_Data(screen, &panel, text);
}

void Receive_Nmea_Data(Main_Screen& screen, Gps_Panel* panel, const QByteArray& text) {
  CommRxBuffer += text;
  while (const auto sentence = Cut_Nmea_Sentence(CommRxBuffer)) {
    // A sentence without a position (a receiver that has lost its fix sends
    // its time alone) neither renews the fix nor makes a lost one live again.
    const QString time = GpsTimeText;
    const QString station = GpsStationText;
    if (Parse_Nmea_Sentence(QString::fromLatin1(*sentence)) == -1) {
      GpsTimeText = time;
      GpsStationText = station;
      continue;
    }
    GpsFixTickMs = Tick_Ms();
    if (RawLogOpen == 1) Append_Raw_Log_Line(*sentence);
    if (BatterUseRtk == 1 && WorkMode == ModeBatter)
      Show_Gps_Batter_Position(screen);
    else if (panel)
      Show_Gps_Position(screen, *panel);
  }
  Cap_Nmea_Buffer(CommRxBuffer);
}

// ---- The link.

Integer Open_Gps_Port(SerialPort& comm) {
  GpsParity = QStringLiteral("N");
  GpsDataBits = QStringLiteral("8");
  GpsStopBits = QStringLiteral("1");
  // Every step runs; the outcome is judged at the end, as with the control.
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  comm.Set_CommPort(GpsComPort);
  comm.Set_Settings(GpsBaud + QStringLiteral(",N,8,1"));
  comm.Set_InputLen(0);
  comm.Set_RThreshold(1);
  comm.Set_SThreshold(0);
  comm.Set_Handshaking(GpsFlow);
  comm.Set_DTREnable(true);
  comm.Set_RTSEnable(true);
  comm.Set_PortOpen(true);
  if (comm.PortOpen()) comm.Set_InBufferCount(0);
  if (!comm.Has_Error()) return -1;
  const QString error = comm.Error_Text();
  comm.Clear_Error();
  if (comm.PortOpen()) comm.Set_PortOpen(false);
  Show_Message(QStringLiteral("Open Comm: ") + error);
  return 0;
}

void Listen_Gps_Socket(Gps_Socket& socket) {
  if (socket.Listen()) return;
  Show_Message(QStringLiteral("Listen TCP %1: ").arg(Gps_Listen_Port()) + socket.Error_Text());
}

void Close_Gps_Socket(Gps_Socket& socket) { socket.Close(); }

bool Gps_Receiver_On_Socket(Byte kind) { return kind == 5; }

QByteArray Gps_Setup_Command(Byte kind) { return kind == 3 ? QByteArrayLiteral("@SKA\r\n") : QByteArray(); }

void Connect_Gps(SerialPort& comm, Gps_Socket& socket) {
  GpsSocketOpen = 0;
  if (RawLogOpen == 1) {
    if (comm.PortOpen()) comm.Set_PortOpen(false);
    comm.Clear_Error();
    Close_Raw_Log_File();
  }
  GpsStationText.clear();
  CommRxBuffer.clear();
  GpsTimeText.clear();   // no fix of this link yet
  GpsStationId = QStringLiteral("0");
  InstrumentOnline = 0;
  RawLogOpen = 0;
  const QByteArray setup = Gps_Setup_Command(GpsReceiverKind);
  if (Gps_Receiver_On_Socket(GpsReceiverKind)) {
    Listen_Gps_Socket(socket);
    if (GpsSocketOpen == -1) InstrumentOnline = 1;
  } else if (Open_Gps_Port(comm) == -1) {
    comm.Set_InputLen(0);
    comm.Input();   // what came before the link, discarded
    if (!setup.isEmpty()) {
      comm.Set_RThreshold(0);
      comm.Output(setup);
      const Setup_Reply reply = Wait_For_Setup_Reply(comm, QByteArrayLiteral("WGS84"), GpsSetupReplyMs);
      if (reply == Setup_Reply::Answered) {
        InstrumentOnline = 1;
      } else {
        // Nothing of the set-up stays to be taken later.
        if (comm.PortOpen()) comm.Set_PortOpen(false);
        comm.Clear_Error();
        Show_Message(reply == Setup_Reply::Lost ? GpsReceiverLostText
                                                : QStringLiteral("ソニー GU-BT1 設定に失敗しました。"));
      }
    } else {
      InstrumentOnline = 1;
    }
  }
  if (InstrumentOnline != 1) return;
  socket.Watch_Fix_Age(true);
  if (GpsSaveLog == 1) Open_Raw_Log_File(1, QString());
  comm.Set_RThreshold(1);
  CommLinkKind = 3;
  Init_Geoid();
}

bool Empty_Gps_Fix_Display(Main_Screen& screen, Gps_Panel* panel) {
  const bool live = !GpsTimeText.isEmpty();
  GpsTimeText.clear();
  GpsStationText.clear();
  if (panel) {
    panel->Print_Status(u"PictureStatus1", QString());
    panel->Print_Status(u"PictureStatus2", QString());
  }
  if (const char16_t* const* fields = Current_Mode_Handler().fix_fields)
    for (; *fields; ++fields) screen.Control(QStringView(*fields)).Set_Text(QString());
  return live;
}

namespace {

// What Lose_Gps_Fix empties; true when a fix was current.
bool Forget_Gps_Fix(Main_Screen& screen, Gps_Panel* panel) {
  const bool live = Empty_Gps_Fix_Display(screen, panel);
  Stop_Gps_Registration(panel);
  // The guidance picture shows the way from the last fix: the plan takes its
  // place until a live fix draws it again.
  if (screen.Control(u"picGtr").Visible()) {
    screen.Control(u"picGtr").Set_Visible(false);
    screen.Control(u"PicMain").Set_Visible(true);
  }
  return live;
}

}  // namespace

void Lose_Gps_Fix(Main_Screen& screen, Gps_Panel* panel, const QString& words) {
  // A peer that gave no fix (a port scan, a stray client) took nothing live away.
  if (Forget_Gps_Fix(screen, panel) && !words.isEmpty()) Show_Message(words);
}

void Check_Gps_Fix_Age(Main_Screen& screen, Gps_Panel* panel) {
  if (InstrumentOnline != 1 || CommLinkKind != 3 || GpsTimeText.isEmpty()) return;
  if (Tick_Ms() - GpsFixTickMs < GpsFixAgeMs) return;
  Lose_Gps_Fix(screen, panel, Gps_Receiver_On_Socket(GpsReceiverKind) ? GpsReceiverTcpLostText : GpsReceiverLostText);
}

void On_Gps_Comm(SerialPort& comm, Main_Screen& screen, Gps_Panel* panel) {
  if (!comm.Device_Lost()) {
    if (comm.PortOpen()) Receive_Nmea_Data(screen, panel, comm.Input());
    return;
  }
  Lose_Gps_Link(screen, panel, GpsReceiverLostText);
}

void Lose_Gps_Link(Main_Screen& screen, Gps_Panel* panel, const QString& words) {
  // Told once (the link has closed itself): the next F6 opens it again.
  if (InstrumentOnline == 0) return;
  InstrumentOnline = 0;
  screen.cmdSetuzoku().Set_Text(QStringLiteral("接続(F6)"));
  Forget_Gps_Fix(screen, panel);
  Show_Message(words);
}

QString Gps_Link_Missing() {
  if (InstrumentOnline != 1 || CommLinkKind != 3) return QStringLiteral("GPSが接続されていません。接続(F6)してください。");
  return {};
}

QString Gps_Fix_Missing() {
  if (const QString missing = Gps_Link_Missing(); !missing.isEmpty()) return missing;
  if (GpsTimeText.isEmpty()) return QStringLiteral("GPSの位置をまだ受信していません。");
  return {};
}

// ---- Replay.

int Gps_Replay_Wait_Ms() {
  switch (GpsReplayInterval) {
    case 1: return 500;
    case 2: return 200;
    default: return 1000;
  }
}

void Play_Gps_Log(Main_Screen& screen, Gps_Panel& panel) {
  // The user may leave the mode while the log plays (its waits let the menu
  // in): the mode entered then captions F6 itself.
  const Integer mode = WorkMode;
  GpsReplayRunning = 0;
  // A FIFO or a device in the log's place is refused, never waited on.
  QString why;
  QFile log;
  const QString path = Resolve_Path_No_Case(WorkFilePath);
  if (!Open_Outside_File(log, path, Read_Kind::Gps_Log, &why)) {
    Show_Message(QStringLiteral("ログファイルを開けません。") + QStringLiteral("\r\n") + why);
    return;
  }
  GpsReplayRunning = 1;
  screen.Control(u"cmdSetuzoku").Set_Text(QStringLiteral("停止(F6)"));
  // The position sentences that do not read, by line (from 1), told at the end.
  std::vector<Long> unread;
  Long line_no = 0;
  bool line_started = false;
  while (GpsReplayRunning == 1 && !log.atEnd()) {
    // A line longer than any sentence is read in pieces that are all refused.
    QByteArray line = log.readLine(NmeaBufferLimit);
    if (line.isEmpty() && log.error() != QFileDevice::NoError) break;
    if (!line_started) ++line_no;
    line_started = !line.endsWith('\n');
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QString sentence = QString::fromLatin1(line);
    // A last line without its line end was cut there.
    if (!Is_Nmea_Log_Line_Readable(sentence) || (line_started && log.atEnd())) {
      if (unread.empty() || unread.back() != line_no) unread.push_back(line_no);
      continue;
    }
    if (!Is_Position_Sentence_Line(sentence)) continue;
    if (Parse_Nmea_Sentence(sentence) == -1) continue;
    Show_Gps_Position(screen, panel);
    Wait_Ms(Gps_Replay_Wait_Ms());
  }
  log.close();
  GpsReplayRunning = 0;
  if (WorkMode == mode) screen.Control(u"cmdSetuzoku").Set_Text(QStringLiteral("開始(F6)"));
  if (!unread.empty()) Show_Message(Unread_Lines_Of_File(QDir::toNativeSeparators(path), unread));
}

}  // namespace brolvex
