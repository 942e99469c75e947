// The program's serial control: one port shaped like the control the screens
// drive by name (`Comm`, `CommM`): a port number, a settings text such as
// "9600,N,8,1", handshaking, DTR and RTS, a receive threshold with a receive
// event, input and output buffer counts, Input and Output. It sits on
// QSerialPort and is used by every link of the program (total stations,
// levels, GPS receivers, the data-transfer port).
//
// Port numbers 1 to 16 name devices through the setting "Ports/<n>" of the
// program's settings store (User_Settings, platform/User_Settings.h); the
// default is /dev/ttyUSB<n-1>, and any path is allowed (a pseudo-terminal
// in the tests).
//
// Bytes pass untouched in both directions, NUL included: what the program
// writes is what goes on the line, and Input gives what came.
//
// Errors behave like the control's run-time errors: a failing step records
// its description and the caller judges once, with Has_Error, after a whole
// sequence of steps (the opening sequence runs every step even after one has
// failed). The first error since the last Clear_Error is kept.
//
// Receive events: OnComm is emitted when bytes are waiting while the receive
// threshold is 1 or more. A routine that reads the port itself holds a
// Direct_Read for the time it reads, which keeps OnComm silent, so that no
// receive handler can take the answer the routine waits for.
//
// A device that goes away while open (a cable pulled, an adapter unplugged,
// the far side of a pseudo-terminal closed) is lost: the port records the
// system's description, stops watching the device and closes itself once
// the current step has returned, so that nothing polls a hung-up device.
// Device_Lost stays true until the port is opened again; Output, Input and
// the waits then return at once. Once closed, the port tells its receive
// handler with one OnComm whose CommEvent is EvLost (whatever the receive
// threshold), so that a link driven by receive events alone (a GPS receiver
// while it averages) learns it too.
//
// End-of-file events: with EOFEnable on, bytes taken by the receive handler
// that hold the end-of-file character (Ctrl-Z, 26) are followed, once the
// handler has returned, by a second OnComm whose CommEvent is EvEOF. The
// character itself stays in the bytes Input gave.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QSerialPort;

namespace brolvex {

class SerialPort final : public QObject {
  Q_OBJECT

 public:
  explicit SerialPort(QObject* parent = nullptr);
  ~SerialPort() override;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // ---- Line settings. Set before opening; while the port is open the
  // settings text and the handshaking apply at once.
  void Set_CommPort(int port);   // 1 to 16
  int CommPort() const { return comm_port_; }
  // Baud rate, parity (N, E, O, M, S), data bits (5 to 8) and stop bits (1,
  // 1.5, 2) joined by commas. A text that cannot be read is an error and
  // leaves the settings as they were; 1.5 stop bits are refused, as the
  // serial lines of this system cannot send them.
  void Set_Settings(const QString& settings);
  QString Settings() const { return settings_; }
  // 0 none, 1 XON/XOFF, 2 RTS/CTS (hardware), 3 RTS/CTS as well.
  void Set_Handshaking(int mode);
  int Handshaking() const { return handshaking_; }
  void Set_DTREnable(bool on);
  void Set_RTSEnable(bool on);
  // Bytes taken by one Input; 0 takes everything waiting.
  void Set_InputLen(int length) { input_len_ = length < 0 ? 0 : length; }
  // Receive events while bytes wait: 0 never, n when at least n bytes wait.
  void Set_RThreshold(int threshold);
  int RThreshold() const { return rthreshold_; }
  // End-of-file events on (off when the port is made).
  void Set_EOFEnable(bool on) { eof_enable_ = on; }
  bool EOFEnable() const { return eof_enable_; }
  // What the OnComm being handled reports: EvReceive or EvEOF.
  static constexpr int EvReceive = 2;
  static constexpr int EvEOF = 7;
  static constexpr int EvLost = 1001;
  static constexpr char EofChar = 26;
  int CommEvent() const { return comm_event_; }
  // Send events are not used by the program; the value is only kept.
  void Set_SThreshold(int threshold) { sthreshold_ = threshold; }
  int SThreshold() const { return sthreshold_; }

  // ---- Opening and closing. Opening an open port, or closing a closed
  // one, is an error as with the control.
  void Set_PortOpen(bool open);
  bool PortOpen() const;

  // ---- Data.
  // Bytes waiting in the input buffer. Setting 0 discards them, with what the
  // device still holds; another value is an error.
  int InBufferCount();
  void Set_InBufferCount(int count);
  // Bytes not yet handed to the device (0 except while handshaking holds
  // the line). Setting 0 is allowed and keeps what was written.
  int OutBufferCount() const;
  void Set_OutBufferCount(int count);
  // Takes the waiting bytes (at most InputLen of them when it is set).
  QByteArray Input();
  // Sends the bytes as they are.
  void Output(const QByteArray& bytes);
  // Blocks until bytes are waiting or `max_ms` milliseconds of real time have
  // passed, whichever is first; true when bytes are waiting. Used by the
  // routines that read the port themselves, between two looks at the clock.
  bool Wait_For_Input(int max_ms);

  // ---- Errors.
  // True once the device went away while the port was open (see above).
  bool Device_Lost() const { return lost_; }
  // Looks at the line now, without waiting: Device_Lost, also for a device
  // that went away since the last event (none has run to tell it yet).
  bool Check_Device_Lost();
  bool Has_Error() const { return !error_.isEmpty(); }
  QString Error_Text() const { return error_; }
  void Clear_Error() { error_.clear(); }

  // Held while a routine reads the port itself: no receive event runs
  // meanwhile. Nested holds are allowed.
  // True while a Direct_Read is held.
  bool Reading_Directly() const { return direct_reads_ > 0; }
  class Direct_Read {
   public:
    explicit Direct_Read(SerialPort& port) : port_(port) { ++port_.direct_reads_; }
    ~Direct_Read();
    Direct_Read(const Direct_Read&) = delete;
    Direct_Read& operator=(const Direct_Read&) = delete;
   private:
    SerialPort& port_;
  };

  // The device of a port number, and setting it (an empty path brings the
  // default back).
  static QString Device_Path(int port);
  static void Set_Device_Path(int port, const QString& path);
  // The serial devices present under `root` (the system's /dev): USB
  // adapters (ttyUSB*), USB modems and receivers (ttyACM*), Bluetooth
  // serial links (rfcomm*) and the fixed names under serial/by-id, in that
  // order, each group sorted.
  static QStringList Present_Devices(const QString& root = QStringLiteral("/dev"));

 signals:
  // The receive event: bytes are waiting and the receive threshold allows it.
  void OnComm();

 private:
  void Record_Error(const QString& text);
  bool Apply_Settings();
  void Apply_Handshaking();
  void Apply_Modem_Lines();
  void Poll_Device();
  void Notify_If_Waiting();
  void On_Port_Error(int error);
  // The line hung up or the device gone, as the descriptor says now.
  bool Line_Down() const;
  void Lose_Device();

  QSerialPort* port_;
  int comm_port_ = 1;
  QString settings_ = QStringLiteral("9600,N,8,1");
  int handshaking_ = 0;
  bool dtr_ = false, rts_ = false;
  int input_len_ = 0;
  int rthreshold_ = 0;
  int sthreshold_ = 0;
  int direct_reads_ = 0;
  bool notifying_ = false;
  bool eof_enable_ = false;
  bool eof_taken_ = false;   // an Input since the last event gave the end-of-file character
  int comm_event_ = EvReceive;
  std::uint64_t inputs_taken_ = 0;   // calls of Input, to tell a handler that read
  bool notify_queued_ = false;
  bool lost_ = false;
  bool close_queued_ = false;
  QString device_;   // the device opened last
  QString error_;
};

// Baud rate, parity, data bits and stop bits read from a settings text.
struct Serial_Line_Settings {
  int baud = 9600;
  char parity = 'N';
  int data_bits = 8;
  int stop_bits_x10 = 10;   // 10, 15 or 20
};
// Nothing when the text is no settings text (four fields, known values).
std::optional<Serial_Line_Settings> Parse_Serial_Settings(const QString& settings);

}  // namespace brolvex
