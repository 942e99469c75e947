#include "support/Pty_Peer.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <functional>
#include "support/Hang_Fuse.h"

namespace brolvex {
namespace {

// Port 3 leads to a scripted device on a pseudo-terminal; the settings store
// lives in a temporary folder so no test touches the user's own.
struct Serial_Fixture : ::testing::Test {
  QTemporaryDir settings_dir;
  Pty_Peer peer;
  SerialPort port;
  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir.path());
    ASSERT_TRUE(peer.Is_Open()) << peer.Error().toStdString();
    SerialPort::Set_Device_Path(3, peer.Slave_Path());
    port.Set_CommPort(3);
  }
  // Lets queued events run until the condition holds (real time, bounded).
  template <typename F>
  bool Pump_Until(F cond, int max_ms = Hang_Fuse_Ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < max_ms) {
      port.Wait_For_Input(5);
      QCoreApplication::processEvents();
    }
    return cond();
  }
};

TEST_F(Serial_Fixture, PortNumbersMapToDevicesThroughTheSetting) {
  EXPECT_EQ(SerialPort::Device_Path(3), peer.Slave_Path());
  EXPECT_EQ(SerialPort::Device_Path(1), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(SerialPort::Device_Path(16), QStringLiteral("/dev/ttyUSB15"));
  SerialPort::Set_Device_Path(1, QStringLiteral(" /dev/ttyS0 "));
  EXPECT_EQ(SerialPort::Device_Path(1), QStringLiteral("/dev/ttyS0"));
  SerialPort::Set_Device_Path(1, QString());
  EXPECT_EQ(SerialPort::Device_Path(1), QStringLiteral("/dev/ttyUSB0"));

  SerialPort other;
  other.Set_CommPort(17);
  EXPECT_TRUE(other.Has_Error());
  EXPECT_EQ(other.CommPort(), 1);
}

TEST_F(Serial_Fixture, ATerminalLockedUnderItsOwnNameStillOpens) {
  // The port's lock file is named after the device it is given. Another run
  // of the tests on this machine holds the lock of a terminal number it has
  // just freed and this process was handed; the peer's own link keeps the
  // two apart.
  const QFileInfo locks(QStringLiteral("/var/lock"));
  if (!locks.isDir() || !locks.isWritable()) GTEST_SKIP() << "no writable /var/lock";
  QString name = peer.Terminal_Path().mid(5);
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  QLockFile foreign(QStringLiteral("/var/lock/LCK..") + name);
  ASSERT_TRUE(foreign.tryLock(0));
  port.Set_PortOpen(true);
  EXPECT_FALSE(port.Has_Error()) << port.Error_Text().toStdString();
  EXPECT_TRUE(port.PortOpen());
}

TEST_F(Serial_Fixture, BytesPassUntouchedBothWaysNulIncluded) {
  port.Set_Settings(QStringLiteral("9600,N,8,1"));
  port.Set_DTREnable(true);
  port.Set_RTSEnable(true);
  port.Set_PortOpen(true);
  // A pseudo-terminal has no modem lines: DTR and RTS must not fail the open.
  ASSERT_FALSE(port.Has_Error()) << port.Error_Text().toStdString();
  ASSERT_TRUE(port.PortOpen());

  const QByteArray out("\x00\r\n\x11\r\n\xff\x80\x03", 9);
  port.Output(out);
  EXPECT_TRUE(peer.Wait_For_Received(out));
  EXPECT_EQ(peer.Received(), out);

  const QByteArray in("\x00\x06" "006\x03\r\n\x81\x40", 10);
  peer.Send({in});
  QByteArray got;
  ASSERT_TRUE(Pump_Until([&] {
    got += port.Input();
    return got.size() >= in.size();
  }));
  EXPECT_EQ(got, in);
  EXPECT_FALSE(port.Has_Error());
}

TEST_F(Serial_Fixture, ReceiveEventsOnlyWhileTheThresholdIsOne) {
  port.Set_PortOpen(true);
  ASSERT_TRUE(port.PortOpen());
  int events = 0;
  QByteArray seen;
  QObject::connect(&port, &SerialPort::OnComm, [&] {
    ++events;
    seen += port.Input();
  });

  port.Set_RThreshold(0);
  peer.Send({"abc"});
  ASSERT_TRUE(Pump_Until([&] { return port.InBufferCount() == 3; }));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(events, 0);

  // Raising the threshold announces what is already waiting.
  port.Set_RThreshold(1);
  ASSERT_TRUE(Pump_Until([&] { return seen == "abc"; }));
  peer.Send({"de"});
  ASSERT_TRUE(Pump_Until([&] { return seen == "abcde"; }));
  EXPECT_GE(events, 2);

  // A routine that reads the port itself gets the bytes, no event does.
  const int before = events;
  QByteArray direct;
  {
    SerialPort::Direct_Read hold(port);
    peer.Send({"fg"});
    ASSERT_TRUE(Pump_Until([&] {
      direct += port.Input();
      return direct == "fg";
    }));
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(events, before);
  EXPECT_EQ(seen, "abcde");
}

// With EOFEnable on, the receive event that takes the end-of-file character
// is followed by one end-of-file event; off, the character is only a byte.
TEST_F(Serial_Fixture, EndOfFileCharacterRaisesItsOwnEvent) {
  port.Set_PortOpen(true);
  ASSERT_TRUE(port.PortOpen());
  port.Set_RThreshold(1);
  QList<int> events;
  QByteArray seen;
  QByteArray seen_at_eof;
  QObject::connect(&port, &SerialPort::OnComm, [&] {
    events << port.CommEvent();
    if (port.CommEvent() == SerialPort::EvReceive) seen += port.Input();
    else seen_at_eof = seen;
  });
  struct Case {
    bool enabled;
    QByteArray sent;
    int eof_events;
  } cases[] = {{true, "A01,1,P1,\r\n", 0}, {true, QByteArray("A99,\r\n\x1a", 8), 1}, {false, QByteArray("x\x1a", 2), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent.toStdString());
    port.Set_EOFEnable(c.enabled);
    events.clear();
    seen.clear();
    seen_at_eof.clear();
    peer.Send({c.sent});
    ASSERT_TRUE(Pump_Until([&] { return seen == c.sent; }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(events.count(SerialPort::EvEOF), c.eof_events);
    EXPECT_EQ(events.first(), SerialPort::EvReceive);
    // The end-of-file event comes after the bytes before the character were taken.
    if (c.eof_events > 0) {
      EXPECT_EQ(events.last(), SerialPort::EvEOF);
      EXPECT_EQ(seen_at_eof, c.sent);
    }
  }
  EXPECT_EQ(port.CommEvent(), SerialPort::EvReceive);
}

TEST_F(Serial_Fixture, SettingsTextsAndTheirRefusals) {
  struct Case {
    const char* settings;
    bool accepted;
  } cases[] = {
      {"9600,N,8,1", true}, {"1200,E,7,1", true}, {"115200,O,8,2", true},
      {"14400,N,8,1", true},          // opens through the custom-rate path
      {"9600,N,8,1.5", false},        // the lines here cannot send 1.5 stop bits
      {"9600,X,8,1", false}, {"9600,N,9,1", false}, {"fast,N,8,1", false}, {"9600,N,8", false},
  };
  for (const Case& c : cases) {
    SerialPort p;
    p.Set_CommPort(3);
    p.Set_Settings(QString::fromLatin1(c.settings));
    if (c.accepted) {
      p.Set_PortOpen(true);
      EXPECT_FALSE(p.Has_Error()) << c.settings << ": " << p.Error_Text().toStdString();
      EXPECT_TRUE(p.PortOpen()) << c.settings;
      EXPECT_EQ(p.Settings(), QString::fromLatin1(c.settings));
    } else {
      EXPECT_TRUE(p.Has_Error()) << c.settings;
      EXPECT_EQ(p.Settings(), QStringLiteral("9600,N,8,1")) << c.settings;
    }
  }
}

// Handshaking 0 (none) to 3 is taken; any other is refused in words and the old one kept.
TEST_F(Serial_Fixture, HandshakingModesAndTheirRefusals) {
  const struct {
    int mode;
    bool accepted;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {-1, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SerialPort p;
    p.Set_Handshaking(c.accepted ? 3 - c.mode : 2);
    const int before = p.Handshaking();
    p.Set_Handshaking(c.mode);
    EXPECT_EQ(p.Has_Error(), !c.accepted) << p.Error_Text().toStdString();
    EXPECT_EQ(p.Handshaking(), c.accepted ? c.mode : before);
    if (!c.accepted) { EXPECT_EQ(p.Error_Text(), QStringLiteral("Invalid handshaking")); }
  }
}

TEST_F(Serial_Fixture, ClosedPortAndMissingDeviceAreErrors) {
  port.Output("x");
  EXPECT_TRUE(port.Has_Error());
  port.Clear_Error();
  port.Input();
  EXPECT_TRUE(port.Has_Error());
  port.Clear_Error();

  SerialPort::Set_Device_Path(4, QStringLiteral("/nonexistent/tty"));
  SerialPort missing;
  missing.Set_CommPort(4);
  missing.Set_PortOpen(true);
  EXPECT_TRUE(missing.Has_Error());
  EXPECT_FALSE(missing.PortOpen());
}

// Settings changed while the port is open reach the line at once.
TEST_F(Serial_Fixture, SettingsChangedWhileOpenReachTheLine) {
  const auto line = [&] {
    termios t{};
    const int fd = ::open(QFile::encodeName(peer.Terminal_Path()).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
  };
  port.Set_Settings(QStringLiteral("9600,N,8,1"));
  port.Set_PortOpen(true);
  ASSERT_TRUE(port.PortOpen());
  termios now = line();
  EXPECT_EQ(cfgetospeed(&now), speed_t(B9600));
  EXPECT_FALSE(now.c_cflag & CSTOPB);
  port.Set_Settings(QStringLiteral("4800,N,8,2"));
  now = line();
  EXPECT_EQ(cfgetospeed(&now), speed_t(B4800));
  EXPECT_TRUE(now.c_cflag & CSTOPB);
  EXPECT_FALSE(port.Has_Error()) << port.Error_Text().toStdString();
}

// Every step that needs an open port, taken while it is closed, says so in
// words and gives nothing: no bytes, no count.
TEST_F(Serial_Fixture, EveryStepOnAClosedPortIsRefusedInWords) {
  const struct {
    const char* step;
    std::function<int()> run;
  } steps[] = {
      {"Output", [&] { return port.Output("x"), 0; }},
      {"Input", [&] { return int(port.Input().size()); }},
      {"InBufferCount", [&] { return port.InBufferCount(); }},
      {"InBufferCount = 0", [&] { return port.Set_InBufferCount(0), 0; }},
      {"OutBufferCount = 0", [&] { return port.Set_OutBufferCount(0), 0; }},
      {"PortOpen = False", [&] { return port.Set_PortOpen(false), 0; }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    port.Clear_Error();
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(port.Error_Text(), QStringLiteral("Port is not open"));
  }
  EXPECT_EQ(port.OutBufferCount(), 0);
}

TEST_F(Serial_Fixture, DiscardingTheInputBufferDropsWhatWaits) {
  port.Set_PortOpen(true);
  peer.Send({"stale"});
  ASSERT_TRUE(Pump_Until([&] { return port.InBufferCount() == 5; }));
  port.Set_InBufferCount(0);
  EXPECT_EQ(port.InBufferCount(), 0);
  EXPECT_TRUE(port.Input().isEmpty());
  port.Set_PortOpen(false);
  EXPECT_FALSE(port.PortOpen());
  port.Set_PortOpen(true);   // reopening the same device works
  EXPECT_TRUE(port.PortOpen());
  EXPECT_FALSE(port.Has_Error()) << port.Error_Text().toStdString();
}

// A read error the serial port reports while the line is up (a read that
// found nothing: its bytes were taken by a read just before) is no lost
// device; once the far end has hung up the same report is.
TEST_F(Serial_Fixture, AReadErrorIsALostDeviceOnlyWhenTheLineIsDown) {
  port.Set_PortOpen(true);
  ASSERT_TRUE(port.PortOpen()) << port.Error_Text().toStdString();
  auto* line = port.findChild<QSerialPort*>();
  ASSERT_NE(line, nullptr);
  emit line->errorOccurred(QSerialPort::ReadError);
  EXPECT_FALSE(port.Check_Device_Lost());
  EXPECT_TRUE(port.PortOpen());
  peer.Unplug();
  emit line->errorOccurred(QSerialPort::ReadError);
  EXPECT_TRUE(port.Device_Lost());
}

}  // namespace
}  // namespace brolvex
