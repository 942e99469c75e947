#include "platform/SerialPort.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QSerialPort>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <utility>

#include "platform/User_Settings.h"

namespace brolvex {
namespace {

constexpr int FirstPort = 1;
constexpr int LastPort = 16;

QString Port_Key(int port) { return QStringLiteral("Ports/%1").arg(port); }

// A pseudo-terminal carries bytes only: it has no modem lines, and the kernel
// keeps it at 8 bits without parity whatever is asked. The device may be
// named through a link (a fixed name under /dev/serial, a test's terminal).
bool Is_Pseudo_Terminal(const QString& path) {
  const QString target = QFileInfo(path).canonicalFilePath();
  return (target.isEmpty() ? path : target).startsWith(QLatin1String("/dev/pts/"));
}

QSerialPort::Parity To_Qt_Parity(char p) {
  switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
  }
}

}  // namespace

std::optional<Serial_Line_Settings> Parse_Serial_Settings(const QString& settings) {
  const QStringList f = settings.split(QLatin1Char(','));
  if (f.size() != 4) return std::nullopt;
  Serial_Line_Settings s;
  bool ok = false;
  s.baud = f[0].trimmed().toInt(&ok);
  if (!ok || s.baud <= 0) return std::nullopt;
  const QString parity = f[1].trimmed().toUpper();
  if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity)) return std::nullopt;
  s.parity = parity[0].toLatin1();
  s.data_bits = f[2].trimmed().toInt(&ok);
  if (!ok || s.data_bits < 5 || s.data_bits > 8) return std::nullopt;
  const QString stop = f[3].trimmed();
  if (stop == QLatin1String("1")) s.stop_bits_x10 = 10;
  else if (stop == QLatin1String("1.5")) s.stop_bits_x10 = 15;
  else if (stop == QLatin1String("2")) s.stop_bits_x10 = 20;
  else return std::nullopt;
  return s;
}

SerialPort::SerialPort(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
  connect(port_, &QSerialPort::readyRead, this, &SerialPort::Notify_If_Waiting);
  connect(port_, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError error) { On_Port_Error(static_cast<int>(error)); });
}

void SerialPort::On_Port_Error(int error) {
  // A read or write that fails on an open port, or the device removed: the
  // line is gone (a hung-up terminal reads as end of file, which the port
  // reports as a read error). A read that found nothing while the line is
  // up (its bytes were taken by a read of our own just before) is no loss.
  switch (static_cast<QSerialPort::SerialPortError>(error)) {
    case QSerialPort::ReadError:
      if (port_->isOpen() && !Line_Down()) {
        port_->clearError();
        break;
      }
      [[fallthrough]];
    case QSerialPort::ResourceError:
    case QSerialPort::WriteError:
      if (port_->isOpen()) Lose_Device();
      break;
    default: break;
  }
}

bool SerialPort::Line_Down() const {
  pollfd p{static_cast<int>(port_->handle()), POLLIN, 0};
  if (p.fd < 0) return true;
  while (::poll(&p, 1, 0) < 0)
    if (errno != EINTR) return true;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void SerialPort::Lose_Device() {
  if (!lost_) Record_Error(port_->errorString());
  lost_ = true;
  if (close_queued_) return;
  // Closed once the step that met the error has returned: the serial
  // port's own notification is still running now.
  close_queued_ = true;
  QMetaObject::invokeMethod(this, [this] {
    close_queued_ = false;
    if (!lost_ || !port_->isOpen()) return;
    port_->close();
    comm_event_ = EvLost;
    emit OnComm();
    comm_event_ = EvReceive;
  }, Qt::QueuedConnection);
}

SerialPort::~SerialPort() {
  if (port_->isOpen()) port_->close();
}

SerialPort::Direct_Read::~Direct_Read() {
  if (--port_.direct_reads_ == 0 && port_.rthreshold_ > 0 && port_.PortOpen() &&
      port_.port_->bytesAvailable() > 0 && !port_.notify_queued_) {
    // Bytes left by the reader get their receive event once it is done.
    port_.notify_queued_ = true;
    QMetaObject::invokeMethod(&port_, [p = &port_] {
      p->notify_queued_ = false;
      p->Notify_If_Waiting();
    }, Qt::QueuedConnection);
  }
}

void SerialPort::Record_Error(const QString& text) {
  if (error_.isEmpty()) error_ = text.isEmpty() ? QStringLiteral("Serial port error") : text;
}

void SerialPort::Set_CommPort(int port) {
  if (port < FirstPort || port > LastPort) {
    Record_Error(QStringLiteral("Invalid port number"));
    return;
  }
  if (PortOpen()) {
    Record_Error(QStringLiteral("Port already open"));
    return;
  }
  comm_port_ = port;
}

void SerialPort::Set_Settings(const QString& settings) {
  const auto s = Parse_Serial_Settings(settings);
  if (!s) {
    Record_Error(QStringLiteral("Invalid settings: ") + settings);
    return;
  }
  if (s->stop_bits_x10 == 15) {
    Record_Error(QStringLiteral("1.5 stop bits are not supported"));
    return;
  }
  settings_ = settings.trimmed();
  if (PortOpen()) Apply_Settings();
}

bool SerialPort::Apply_Settings() {
  const auto s = Parse_Serial_Settings(settings_);
  if (!s) return false;
  // Rates outside the standard list (14400) go through the driver's custom-rate path.
  bool ok = port_->setBaudRate(s->baud);
  ok = port_->setStopBits(s->stop_bits_x10 == 20 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
  bool framing = port_->setParity(To_Qt_Parity(s->parity));
  framing = port_->setDataBits(static_cast<QSerialPort::DataBits>(s->data_bits)) && framing;
  if (!framing && !Is_Pseudo_Terminal(device_)) ok = false;
  if (!ok) Record_Error(port_->error() == QSerialPort::NoError ? QStringLiteral("Invalid settings: ") + settings_
                                                               : port_->errorString());
  port_->clearError();
  return ok;
}

void SerialPort::Set_Handshaking(int mode) {
  if (mode < 0 || mode > 3) {
    Record_Error(QStringLiteral("Invalid handshaking"));
    return;
  }
  handshaking_ = mode;
  if (PortOpen()) Apply_Handshaking();
}

void SerialPort::Apply_Handshaking() {
  const QSerialPort::FlowControl flow = handshaking_ == 1   ? QSerialPort::SoftwareControl
                                        : handshaking_ >= 2 ? QSerialPort::HardwareControl
                                                            : QSerialPort::NoFlowControl;
  if (!port_->setFlowControl(flow)) Record_Error(port_->errorString());
}

void SerialPort::Set_DTREnable(bool on) {
  dtr_ = on;
  if (PortOpen()) Apply_Modem_Lines();
}

void SerialPort::Set_RTSEnable(bool on) {
  rts_ = on;
  if (PortOpen()) Apply_Modem_Lines();
}

void SerialPort::Apply_Modem_Lines() {
  // Devices without modem lines (pseudo-terminals, some adapters) refuse
  // these requests; the data still flows, so a refusal is not an error. With
  // hardware handshaking the driver owns RTS.
  port_->setDataTerminalReady(dtr_);
  if (handshaking_ < 2) port_->setRequestToSend(rts_);
  port_->clearError();
}

void SerialPort::Set_RThreshold(int threshold) {
  rthreshold_ = threshold < 0 ? 0 : threshold;
  if (rthreshold_ > 0 && PortOpen() && port_->bytesAvailable() > 0 && !notify_queued_ && direct_reads_ == 0) {
    notify_queued_ = true;
    QMetaObject::invokeMethod(this, [this] {
      notify_queued_ = false;
      Notify_If_Waiting();
    }, Qt::QueuedConnection);
  }
}

void SerialPort::Set_PortOpen(bool open) {
  if (open == PortOpen()) {
    Record_Error(open ? QStringLiteral("Port already open") : QStringLiteral("Port is not open"));
    return;
  }
  if (!open) {
    port_->close();
    return;
  }
  // A lost device's port whose close is still queued is closed now.
  if (port_->isOpen()) port_->close();
  lost_ = false;
  device_ = Device_Path(comm_port_);
  port_->setPortName(device_);
  if (!port_->open(QIODevice::ReadWrite)) {
    Record_Error(port_->errorString());
    port_->clearError();
    return;
  }
  Apply_Settings();
  Apply_Handshaking();
  Apply_Modem_Lines();
}

bool SerialPort::Check_Device_Lost() {
  Poll_Device();
  return lost_;
}

bool SerialPort::PortOpen() const { return port_->isOpen() && !lost_; }

void SerialPort::Poll_Device() {
  // Takes what the device holds now into the input buffer, without waiting.
  if (PortOpen()) port_->waitForReadyRead(0);
}

int SerialPort::InBufferCount() {
  if (!PortOpen()) {
    Record_Error(QStringLiteral("Port is not open"));
    return 0;
  }
  Poll_Device();
  return static_cast<int>(port_->bytesAvailable());
}

void SerialPort::Set_InBufferCount(int count) {
  if (!PortOpen()) {
    Record_Error(QStringLiteral("Port is not open"));
    return;
  }
  if (count != 0) {
    Record_Error(QStringLiteral("Invalid input buffer count"));
    return;
  }
  Poll_Device();
  port_->readAll();
  port_->clear(QSerialPort::Input);
  port_->clearError();
}

int SerialPort::OutBufferCount() const { return PortOpen() ? static_cast<int>(port_->bytesToWrite()) : 0; }

void SerialPort::Set_OutBufferCount(int count) {
  if (!PortOpen()) {
    Record_Error(QStringLiteral("Port is not open"));
    return;
  }
  if (count != 0) {
    Record_Error(QStringLiteral("Invalid output buffer count"));
    return;
  }
  // Output hands every write to the device at once, so nothing of ours is
  // left to discard; what the device holds is not recalled, and a command
  // written just before an emptying (the stop before a time-out's clean-up)
  // still reaches the instrument.
}

QByteArray SerialPort::Input() {
  if (!PortOpen()) {
    Record_Error(QStringLiteral("Port is not open"));
    return {};
  }
  Poll_Device();
  ++inputs_taken_;
  QByteArray bytes = input_len_ > 0 ? port_->read(input_len_) : port_->readAll();
  if (eof_enable_ && bytes.contains(EofChar)) eof_taken_ = true;
  return bytes;
}

void SerialPort::Output(const QByteArray& bytes) {
  if (!PortOpen()) {
    Record_Error(QStringLiteral("Port is not open"));
    return;
  }
  if (port_->write(bytes) != bytes.size()) {
    Record_Error(port_->errorString());
    return;
  }
  // Hand the bytes to the device now, so that the order of writes and waits
  // on the line is the order of the program's steps. A line held by
  // handshaking gets a bounded wait; a device that takes nothing, or is
  // gone, ends it.
  port_->flush();
  for (int tries = 0; PortOpen() && port_->bytesToWrite() > 0 && tries < 20; ++tries)
    if (!port_->waitForBytesWritten(100) && port_->error() != QSerialPort::TimeoutError) break;
}

bool SerialPort::Wait_For_Input(int max_ms) {
  if (!PortOpen()) return false;
  if (port_->bytesAvailable() > 0) return true;
  port_->waitForReadyRead(max_ms > 0 ? max_ms : 0);
  return PortOpen() && port_->bytesAvailable() > 0;
}

void SerialPort::Notify_If_Waiting() {
  // A handler that reads the port may let further bytes in; they are
  // announced after it has returned, never by a nested event.
  if (notifying_ || direct_reads_ > 0) return;
  notifying_ = true;
  // Bytes that come while a handler runs are announced by this loop: the
  // port does not signal them again. Only a handler that takes nothing
  // ends it early. A device that answers every write of the handler at
  // once would keep the loop going for ever, and no timer could run: after
  // a few rounds the rest is announced from the event loop.
  constexpr int Rounds_Before_Yield = 16;
  int rounds = 0;
  while (rthreshold_ > 0 && direct_reads_ == 0 && PortOpen() && port_->bytesAvailable() >= rthreshold_) {
    if (++rounds > Rounds_Before_Yield) {
      if (!notify_queued_) {
        notify_queued_ = true;
        QMetaObject::invokeMethod(this, [this] {
          notify_queued_ = false;
          Notify_If_Waiting();
        }, Qt::QueuedConnection);
      }
      break;
    }
    const std::uint64_t inputs = inputs_taken_;
    eof_taken_ = false;
    comm_event_ = EvReceive;
    emit OnComm();
    if (std::exchange(eof_taken_, false) && eof_enable_) {
      // The handler has what came before the end-of-file character.
      comm_event_ = EvEOF;
      emit OnComm();
      comm_event_ = EvReceive;
    }
    if (inputs_taken_ == inputs) break;
  }
  notifying_ = false;
}

QString SerialPort::Device_Path(int port) {
  const QString fallback = QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
  QSettings settings = User_Settings();
  const QString path = settings.value(Port_Key(port)).toString().trimmed();
  return path.isEmpty() ? fallback : path;
}

QStringList SerialPort::Present_Devices(const QString& root) {
  // ttyUSB2 before ttyUSB10: by the name's letters, then its number.
  const auto key = [](const QString& name) {
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit()) --digits;
    return std::make_pair(name.left(digits), digits < name.size() ? name.mid(digits).toLongLong() : -1LL);
  };
  const auto sorted = [&](QStringList names) {
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return names;
  };
  QStringList out;
  const QDir dev(root);
  for (const char* pattern : {"ttyUSB*", "ttyACM*", "rfcomm*"})
    for (const QString& name : sorted(dev.entryList({QLatin1String(pattern)}, QDir::System | QDir::Files | QDir::NoDotAndDotDot)))
      out << dev.filePath(name);
  const QDir by_id(root + QStringLiteral("/serial/by-id"));
  for (const QString& name : sorted(by_id.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)))
    out << by_id.filePath(name);
  return out;
}

void SerialPort::Set_Device_Path(int port, const QString& path) {
  QSettings settings = User_Settings();
  if (path.trimmed().isEmpty()) settings.remove(Port_Key(port));
  else settings.setValue(Port_Key(port), path.trimmed());
}

}  // namespace brolvex
