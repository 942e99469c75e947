// The GPS receiver link end to end: recorded receivers played into the
// program's serial port through a pseudo-terminal and over a loopback TCP
// connection, the GU-BT1 set-up, the raw logs and the log replay.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTcpSocket>
#include <functional>
#include <utility>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsLog.h"
#include "geodesy/Nmea.h"
#include "geodesy/PlaneRect.h"
#include "support/Full_Disk.h"
#include "support/Linked_Site.h"
#include "support/Pty_Peer.h"
#include "platform/SerialPort.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

// The receiver's output in a recording: its own note lines (#) left out,
// each line ended by CR LF as the receivers send them.
QList<QByteArray> Recording(const char* name) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/nmea/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  QList<QByteArray> lines;
  for (QByteArray line : f.readAll().split('\n')) {
    while (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty() && !line.startsWith('#')) lines << line;
  }
  return lines;
}
// Field k of a sentence (the marker is field 0).
QByteArray Field(const QByteArray& sentence, int k) { return sentence.split(',').value(k); }
QByteArray Stream(const QList<QByteArray>& lines) { return lines.join("\r\n") + "\r\n"; }
// A recording in tests/fixtures/nmea as the receiver sent it, binary
// messages included; only the note lines (#) at its head are left out.
QByteArray Fixture_Stream(const char* name) {
  QByteArray bytes = Read_File(QStringLiteral(BROLVEX_FIXTURES "/nmea/") + QLatin1String(name));
  EXPECT_FALSE(bytes.isEmpty()) << name;
  while (bytes.startsWith('#')) bytes.remove(0, bytes.indexOf('\n') + 1);
  return bytes;
}
// The GGA sentences with a position in a stream, found the plain way.
QList<QByteArray> Gga_With_Position(const QByteArray& stream) {
  QList<QByteArray> out;
  for (qsizetype at = stream.indexOf("$GNGGA"); at >= 0; at = stream.indexOf("$GNGGA", at + 1)) {
    const qsizetype end = stream.indexOf("\r\n", at);
    const QByteArray s = stream.mid(at, end - at);
    if (Field(s, 2).toDouble() != 0) out << s;
  }
  return out;
}
// The complete GGA sentences with a position of a stream, ended by their
// line end (a sentence broken off at the end is none).
QList<QByteArray> Complete_Gga(const QByteArray& stream) {
  QList<QByteArray> out;
  for (qsizetype at = stream.indexOf("$GPGGA"); at >= 0; at = stream.indexOf("$GPGGA", at + 1)) {
    const qsizetype end = stream.indexOf("\r\n", at);
    if (end < 0) break;
    const QByteArray s = stream.mid(at, end - at);
    if (Field(s, 2).toDouble() != 0) out << s;
  }
  return out;
}
// Receivers of our own recordings that the TCP receiver once treated apart
// from the serial port: one sends no checksums, one breaks off its last
// sentence.
constexpr const char* Plain_Receivers[] = {"no-checksum.log", "cut-last.log"};
// Many GGA sentences at a high rate, each with its own time.
QList<QByteArray> Burst(int count) {
  QList<QByteArray> lines;
  for (int k = 0; k < count; ++k)
    lines << Gga(QStringLiteral("%1%2%3.%4")
                     .arg(k / 360000 % 24, 2, 10, QLatin1Char('0'))
                     .arg(k / 6000 % 60, 2, 10, QLatin1Char('0'))
                     .arg(k / 100 % 60, 2, 10, QLatin1Char('0'))
                     .arg(k % 100, 2, 10, QLatin1Char('0')))
                 .toLatin1();
  return lines;
}
std::vector<QByteArray> Pieces(const QByteArray& bytes, int size) {
  std::vector<QByteArray> out;
  for (int at = 0; at < bytes.size(); at += size) out.push_back(bytes.mid(at, size));
  return out;
}
// An NMEA angle read the plain way: degrees and decimal minutes.
Double Plain_Angle(const QByteArray& field) {
  const Double v = field.toDouble();
  const Double degrees = std::floor(v / 100);
  return (degrees + (v - degrees * 100) / 60) * Pi / 180;
}
QList<QByteArray> Log_Lines(const QString& path) {
  QList<QByteArray> lines = Read_File(path).split('\n');
  for (auto& l : lines) l.chop(l.endsWith('\r') ? 1 : 0);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}
// Lets events run until the raw log holds a sentence for each of `lines`
// (bounded in real time), then gives the sentences logged.
QList<QByteArray> Logged_Sentences(const QList<QByteArray>& lines, int max_ms = Hang_Fuse_Ms) {
  QElapsedTimer t;
  t.start();
  while (Log_Lines(WorkFilePath).size() < lines.size() + 1 && t.elapsed() < max_ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QList<QByteArray> logged = Log_Lines(WorkFilePath);
  if (!logged.isEmpty()) logged.removeFirst();
  return logged;
}

// The observation screen's serial port on a pseudo-terminal whose far end
// plays the receiver, its socket control, and its receive events wired to
// the reception as the screen wires them.
class Gps_Link : public Gps_Test {
 protected:
  void SetUp() override {
    Gps_Test::SetUp();
    ASSERT_TRUE(peer_.Is_Open()) << peer_.Error().toStdString();
    peer_.Set_Gap_Ms(1);
    SerialPort::Set_Device_Path(1, peer_.Slave_Path());
    QObject::connect(&comm_, &SerialPort::OnComm, [this] { Receive_Nmea_Data(screen_, panel_, comm_.Input()); });
    // The local time reads 09:30:15 now.
    clock_.Set_Wall(QDateTime(QDate(2026, 1, 1), QTime(9, 30, 15)).addMSecs(-clock_.Tick_Ms()));
    Set_Clock_Service(&clock_);
    View_Around(0, 0, 1e8);
  }
  void TearDown() override {
    if (comm_.PortOpen()) comm_.Set_PortOpen(false);
    socket_.Close();
    Gps_Test::TearDown();
  }
  Manual_Clock clock_{10};
  Pty_Peer peer_;
  SerialPort comm_;
  Gps_Socket socket_;
};

TEST_F(Gps_Link, RecordedRtkReceiverOverTheSerialPort) {
  GpsReceiverKind = 2;
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  ASSERT_EQ(InstrumentOnline, 1) << msgs_.Texts().join('|').toStdString();
  EXPECT_EQ(CommLinkKind, 3);
  EXPECT_EQ(comm_.Settings(), "9600,N,8,1");
  EXPECT_EQ(comm_.RThreshold(), 1);
  EXPECT_EQ(WorkFilePath, GenbaFolder + "093015.nme");
  EXPECT_EQ(Read_All(WorkFilePath), "%H,2026/01/01,0,\r\n");

  // F5 before the receiver speaks: three fixed (RTK) fixes are averaged.
  GpsQualityLimit = 2;
  GpsAverageTimes = 3;
  msgs_.answers = {AnsYes};
  panel_.Control(u"txtGpsname").Set_Text(QStringLiteral("RTK1"));
  panel_.Control(u"txtGpsAnt").Set_Text(QStringLiteral("2"));
  Start_Gps_Registration(panel_);

  const QList<QByteArray> lines = Recording("nmea-rtk.log");
  QList<QByteArray> gga, fixed;
  for (const auto& l : lines) {
    if (!l.startsWith("$GPGGA") && !l.startsWith("$GNGGA")) continue;
    gga << l;
    if (Field(l, 6) == "4") fixed << l;
  }
  ASSERT_GE(fixed.size(), 3);
  peer_.Send(Pieces(Stream(lines), 97));
  ASSERT_TRUE(Pump_Until([&] { return Read_All(WorkFilePath).endsWith(gga.last() + "\r\n"); }));

  // The log holds accepted sentences in order: every GPGGA, and the GNGGA
  // sentences that no GPGGA followed in the same piece of text.
  QList<QByteArray> logged = Log_Lines(WorkFilePath);
  ASSERT_EQ(logged.takeFirst(), "%H,2026/01/01,0,");
  int at = 0;
  for (const auto& l : logged) {
    while (at < gga.size() && gga[at] != l) ++at;
    ASSERT_LT(at, gga.size()) << "not a GGA sentence of the recording in order: " << l.toStdString();
  }
  for (const auto& l : gga)
    if (l.startsWith("$GPGGA")) {
      EXPECT_TRUE(logged.contains(l)) << l.toStdString();
    }

  // The last fix: RTK fixed from reference station 2.
  EXPECT_EQ(GpsTimeText, Nmea_Time_Text(QString::fromLatin1(Field(gga.last(), 1))));
  EXPECT_EQ(GpsQuality, 4);
  EXPECT_EQ(GpsStationText, "2");
  EXPECT_EQ(GpsDiffAge, QString::number(Parse_Integer(QString::fromLatin1(Field(gga.last(), 13)))));

  // The registered point: the mean of the first three fixed positions.
  ASSERT_EQ(PointCount, 1);
  EXPECT_EQ(PointKind[1], KindGps);
  EXPECT_EQ(PointName[1], "RTK1");
  Double sx = 0, sy = 0, sh = 0;
  for (int k = 0; k < 3; ++k) {
    Double lat = Plain_Angle(Field(fixed[k], 2)), lon = Plain_Angle(Field(fixed[k], 4)), x = 0, y = 0, m = 0, g = 0;
    ASSERT_TRUE(Convert_BL_XY(0, 9, lat, lon, x, y, m, g));
    sx += x;
    sy += y;
    sh += Field(fixed[k], 9).toDouble() - 2;
  }
  EXPECT_NEAR(PointX[1], sx / 3, 1e-4);
  EXPECT_NEAR(PointY[1], sy / 3, 1e-4);
  EXPECT_NEAR(PointH[1], sh / 3, 1e-9);
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_TRUE(msgs_.boxes[0].text.startsWith("較差 dx = "));
}

TEST_F(Gps_Link, GuBt1SetUpWithinTwoSeconds) {
  GpsReceiverKind = 3;
  struct Case { const char* what; std::vector<QByteArray> reply; int step_ms; Byte online; };
  const Case cases[] = {
      {"WGS84 in the answer", {"@SKA,WGS84"}, 10, 1},
      {"any line ended by CR", {"ERR\r"}, 10, 1},
      {"no answer", {}, 500, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Manual_Clock clock(c.step_ms);
    Set_Clock_Service(&clock);
    peer_.Clear_Rules();
    peer_.Clear_Received();
    if (!c.reply.empty()) peer_.On("@SKA\r\n", c.reply, 1);
    msgs_.boxes.clear();
    const std::int64_t start = clock.Tick_Ms();
    Connect_Gps(comm_, socket_);
    EXPECT_TRUE(peer_.Wait_For_Received("@SKA\r\n"));
    EXPECT_EQ(InstrumentOnline, c.online);
    if (c.online == 1) {
      EXPECT_TRUE(msgs_.boxes.empty());
      EXPECT_TRUE(comm_.PortOpen());
      EXPECT_EQ(comm_.RThreshold(), 1);
      EXPECT_LT(clock.Tick_Ms() - start, 2000);
    } else {
      EXPECT_EQ(msgs_.Texts(), QStringList{"ソニー GU-BT1 設定に失敗しました。"});
      EXPECT_FALSE(comm_.PortOpen());
      EXPECT_GE(clock.Tick_Ms() - start, 2000);
    }
    Set_Clock_Service(&clock_);
  }
}

TEST_F(Gps_Link, PortThatCannotOpenLeavesTheLinkClosed) {
  SerialPort::Set_Device_Path(1, site_.path() + "/no-such-tty");
  Connect_Gps(comm_, socket_);
  EXPECT_EQ(InstrumentOnline, 0);
  ASSERT_EQ(msgs_.boxes.size(), 1u);
  EXPECT_TRUE(msgs_.boxes[0].text.startsWith("Open Comm: "));
}

// A panel that runs `on_fix` at the first fix it shows: the test sends the
// rest of a burst from there, so that it comes while the receive handler
// is still at work.
struct Hooked_Panel : Plain_Gps_Panel {
  std::function<void()> on_fix;
  void Print_Status(QStringView picture, const QString& text) override {
    Plain_Gps_Panel::Print_Status(picture, text);
    if (picture == u"PictureStatus1" && on_fix) std::exchange(on_fix, nullptr)();
  }
};

// A burst that comes while a sentence is handled: every fix arrives without
// the receiver sending anything more.
TEST_F(Gps_Link, BurstOverTheSerialPortIsNotHeldBack) {
  GpsReceiverKind = 0;
  GpsSaveLog = 1;
  Hooked_Panel panel;
  QObject::disconnect(&comm_, &SerialPort::OnComm, nullptr, nullptr);
  QObject::connect(&comm_, &SerialPort::OnComm, [&] { Receive_Nmea_Data(screen_, panel, comm_.Input()); });
  Connect_Gps(comm_, socket_);
  ASSERT_EQ(InstrumentOnline, 1);
  // As much as the pseudo-terminal holds while nobody reads it.
  const QList<QByteArray> burst = Burst(41);
  panel.on_fix = [&] {
    peer_.Send({Stream(burst.mid(1))});
    EXPECT_TRUE(peer_.Wait_Idle());
  };
  peer_.Send({Stream(burst.mid(0, 1))});
  EXPECT_EQ(Logged_Sentences(burst), burst);
}

// A receiver that mixes binary messages with its NMEA: every GGA sentence
// with a position is taken over the serial port.
TEST_F(Gps_Link, MixedBinaryRecordingOverTheSerialPort) {
  GpsReceiverKind = 0;
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  ASSERT_EQ(InstrumentOnline, 1);
  const QByteArray stream = Fixture_Stream("ublox-zed-f9r.log");
  const QList<QByteArray> expected = Gga_With_Position(stream);
  ASSERT_GE(expected.size(), 20);
  peer_.Send(Pieces(stream, 509));
  EXPECT_EQ(Logged_Sentences(expected), expected);
}

class Gps_Plain_Serial : public Gps_Link, public ::testing::WithParamInterface<const char*> {};

TEST_P(Gps_Plain_Serial, ReceiverOverTheSerialPort) {
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  ASSERT_EQ(InstrumentOnline, 1);
  const QByteArray stream = Fixture_Stream(GetParam());
  const QList<QByteArray> expected = Complete_Gga(stream);
  ASSERT_GE(expected.size(), 4);
  peer_.Send(Pieces(stream, 61));
  EXPECT_EQ(Logged_Sentences(expected), expected);
  EXPECT_EQ(GpsTimeText, Nmea_Time_Text(QString::fromLatin1(Field(expected.last(), 1))));
}

INSTANTIATE_TEST_SUITE_P(Plain, Gps_Plain_Serial, ::testing::ValuesIn(Plain_Receivers));

// ---- The TCP receiver (kind 5).

class Gps_Tcp : public Gps_Link {
 protected:
  void SetUp() override {
    Gps_Link::SetUp();
    GpsReceiverKind = 5;
    Set_Gps_Listen_Address(QStringLiteral("127.0.0.1"));
    Set_Gps_Listen_Port(0);
    Bind_Gps_Socket(socket_, screen_, panel_);
  }
  bool Connect_Client(QTcpSocket& client) {
    client.connectToHost(QHostAddress::LocalHost, socket_.Local_Port());
    return Pump_Until([&] { return socket_.Connected() && client.state() == QAbstractSocket::ConnectedState; });
  }
  // A receiver that connects now is served: its fix at the UTC time `utc`
  // is shown. It stays connected on `receiver`.
  bool Receiver_Served(QTcpSocket& receiver, const char* utc) {
    if (!Pump_Until([&] { return socket_.Listening(); }) || !Connect_Client(receiver)) return false;
    receiver.write(Gga(QString::fromLatin1(utc)).toLatin1() + "\r\n");
    const QString shown = Nmea_Time_Text(QString::fromLatin1(utc));
    return Pump_Until([&] { return GpsTimeText == shown; });
  }
};

TEST_F(Gps_Tcp, RecordedReceiverOverLoopback) {
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  EXPECT_EQ(InstrumentOnline, 1) << "online as soon as the socket listens";
  EXPECT_EQ(GpsSocketOpen, -1);
  ASSERT_TRUE(socket_.Listening());
  EXPECT_EQ(CommLinkKind, 3);

  QTcpSocket client;
  ASSERT_TRUE(Connect_Client(client));
  EXPECT_EQ(panel_.status1.back(), "TCP接続 127.0.0.1");
  EXPECT_FALSE(socket_.Listening()) << "one receiver at a time";
  QTcpSocket second;
  second.connectToHost(QHostAddress::LocalHost, socket_.Local_Port());
  EXPECT_TRUE(Pump_Until([&] { return second.error() == QAbstractSocket::ConnectionRefusedError; }));

  const QList<QByteArray> lines = Recording("quectel-l76k-nmea.log");
  QList<QByteArray> expected;
  for (const auto& l : lines)
    if (l.startsWith("$GNGGA") && Field(l, 2).toDouble() != 0) expected << l;
  ASSERT_GT(expected.size(), 100);
  for (const auto& piece : Pieces(Stream(lines), 113)) client.write(piece);
  ASSERT_TRUE(Pump_Until([&] { return Read_All(WorkFilePath).endsWith(expected.last() + "\r\n"); }));
  QList<QByteArray> logged = Log_Lines(WorkFilePath);
  logged.removeFirst();
  EXPECT_EQ(logged, expected);
  EXPECT_EQ(GpsQuality, 1);
  EXPECT_EQ(GpsTimeText, Nmea_Time_Text(QString::fromLatin1(Field(expected.last(), 1))));

  // The receiver hangs up: the socket listens again on the same port and
  // takes the receiver back.
  const quint16 port = socket_.Local_Port();
  client.disconnectFromHost();
  ASSERT_TRUE(Pump_Until([&] { return !socket_.Connected() && socket_.Listening(); }));
  EXPECT_EQ(GpsSocketOpen, -1);
  EXPECT_EQ(socket_.Local_Port(), port);
  EXPECT_EQ(InstrumentOnline, 1);
  QTcpSocket again;
  EXPECT_TRUE(Receiver_Served(again, "020000.00"));
}

// The same receivers over TCP give the fixes they give over the serial
// port, and a receiver without checksums is not taken for an idle peer.
class Gps_Plain_Tcp : public Gps_Tcp, public ::testing::WithParamInterface<const char*> {};

TEST_P(Gps_Plain_Tcp, ReceiverOverLoopbackAsOverThePort) {
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  QTcpSocket client;
  ASSERT_TRUE(Connect_Client(client));
  const QByteArray stream = Fixture_Stream(GetParam());
  const QList<QByteArray> expected = Complete_Gga(stream);
  ASSERT_GE(expected.size(), 4);
  clock_.Advance(GpsPeerIdleMs / 2 + 1000);
  for (const auto& piece : Pieces(stream, 61)) client.write(piece);
  EXPECT_EQ(Logged_Sentences(expected), expected);
  EXPECT_EQ(GpsTimeText, Nmea_Time_Text(QString::fromLatin1(Field(expected.last(), 1))));
  clock_.Advance(GpsPeerIdleMs / 2 + 1000);
  socket_.Check_Idle();
  EXPECT_TRUE(socket_.Connected()) << "sentences came within the last 10 s";
  // The receiver hangs up after a broken-off sentence: it is not taken.
  client.disconnectFromHost();
  ASSERT_TRUE(Pump_Until([&] { return !socket_.Connected(); }));
  EXPECT_EQ(Logged_Sentences(expected), expected);
}

INSTANTIATE_TEST_SUITE_P(Plain, Gps_Plain_Tcp, ::testing::ValuesIn(Plain_Receivers));

TEST_F(Gps_Tcp, OtherBytesAreSkippedAndThePeerKept) {
  Connect_Gps(comm_, socket_);
  QTcpSocket client;
  ASSERT_TRUE(Connect_Client(client));
  const char binary[] = "$GPGGA,1\r\n\x00\x01\x02\xff\r\n";
  const QByteArray junk[] = {
      "GET / HTTP/1.1\r\nHost: gps\r\n\r\n",
      QByteArray(binary, sizeof binary - 1),
      QByteArray(600, 'A') + "\r\n",
      "\x01\x02\x03\r\n",
      "$" + QByteArray(600, 'B'),
  };
  for (const auto& j : junk) client.write(j);
  client.write(Gga().toLatin1() + "\r\n");
  EXPECT_TRUE(Pump_Until([&] { return !panel_.status2.empty(); }));
  EXPECT_TRUE(socket_.Connected());
  EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
}

TEST_F(Gps_Tcp, SentenceFilterTable) {
  const QByteArray gga = Gga().toLatin1();
  struct Case { const char* what; std::vector<QByteArray> pieces; QByteArray out; qint64 skipped; };
  const Case cases[] = {
      {"sentences in pieces", {"$GPGGA,1,2", ",3*4", "B\r\n!AIVDM,1\r\n$GPRMC*00"}, "$GPGGA,1,2,3*4B\r\n$GPRMC*00\r\n", 0},
      {"binary around a sentence", {QByteArray("\xb5\x62\x01\x07\x00", 5) + gga + QByteArray("\r\n\xd3\x00\x13$\x80", 7)},
       gga + "\r\n", 7},
      {"a sentence broken off by binary", {"$GNGGA,1,2\xb5\x62$GNGST*5A"}, "$GNGST*5A\r\n", 0},
      {"no checksum, ended by the line end", {"$GPGGA,1,2\r", "\n$GPRMC,3\n"}, "$GPGGA,1,2\r\n$GPRMC,3\r\n", 0},
      {"a line end after the star", {"$GPGGA,1*\r\n"}, "", 11},
      {"a lone start", {"$\r\n"}, "", 3},
      {"a sentence not yet ended waits", {"$GPGGA,1,2"}, "", 0},
      {"checksum not hexadecimal", {"$GPGGA*4G$GPGGA*4F"}, "$GPGGA*4F\r\n", 0},
      {"512 bytes in all", {"$" + QByteArray(508, 'x') + "*00"}, "$" + QByteArray(508, 'x') + "*00\r\n", 0},
      {"513 bytes in all", {"$" + QByteArray(509, 'x') + "*00"}, "", 513},
  };
  // A line past the longest sentence that then ends marks the peer; one cut
  // off by the next sentence or by binary data does not.
  const struct { const char* what; QByteArray bytes; bool ended; } long_lines[] = {
      {"ended by CR LF", "$" + QByteArray(600, 'x') + "*00\r\n", true},
      {"ended by LF alone", "$" + QByteArray(600, 'x') + "\n", true},
      {"cut off by a sentence", "$" + QByteArray(600, 'x') + gga + "\r\n", false},
      {"cut off by binary data", "$" + QByteArray(600, 'x') + "\xb5\x62\r\n", false},
      {"512 bytes ended", "$" + QByteArray(508, 'x') + "*00\r\n", false},
  };
  for (const auto& l : long_lines) {
    SCOPED_TRACE(l.what);
    Nmea_Sentence_Filter filter;
    filter.Take(l.bytes);
    EXPECT_EQ(filter.Long_Line_Ended(), l.ended);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Nmea_Sentence_Filter filter;
    QByteArray out;
    for (const auto& p : c.pieces) out += filter.Take(p);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(filter.Skipped(), c.skipped);
  }
}

// The recording that mixes binary messages with NMEA gives over loopback
// exactly the fixes it gives over the serial port.
TEST_F(Gps_Tcp, MixedBinaryRecordingOverLoopback) {
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  QTcpSocket client;
  ASSERT_TRUE(Connect_Client(client));
  const QByteArray stream = Fixture_Stream("ublox-zed-f9r.log");
  const QList<QByteArray> expected = Gga_With_Position(stream);
  ASSERT_GE(expected.size(), 20);
  for (const auto& piece : Pieces(stream, 509)) client.write(piece);
  EXPECT_EQ(Logged_Sentences(expected), expected);
  EXPECT_TRUE(socket_.Connected());
}

TEST_F(Gps_Tcp, BurstIsNotHeldBack) {
  GpsSaveLog = 1;
  Hooked_Panel panel;
  QObject::disconnect(&socket_, &Gps_Socket::Data_Arrival, nullptr, nullptr);
  QObject::connect(&socket_, &Gps_Socket::Data_Arrival, [&](const QByteArray& data) { Receive_Nmea_Data(screen_, panel, data); });
  Connect_Gps(comm_, socket_);
  QTcpSocket client;
  ASSERT_TRUE(Connect_Client(client));
  const QList<QByteArray> burst = Burst(3000);
  panel.on_fix = [&] {
    client.write(Stream(burst.mid(1)));
    while (client.bytesToWrite() > 0 && client.flush()) {
    }
  };
  client.write(Stream(burst.mid(0, 1)));
  EXPECT_EQ(Logged_Sentences(burst), burst);
}

// A peer that sends no complete sentence for 10 s is dropped, and the slot
// is free for the receiver; the time is the clock service's.
TEST_F(Gps_Tcp, IdlePeerIsDropped) {
  Connect_Gps(comm_, socket_);
  QTcpSocket idle;
  ASSERT_TRUE(Connect_Client(idle));
  idle.write("\xb5\x62 no sentence");
  Pump_Until([] { return false; }, 50);
  clock_.Advance(GpsPeerIdleMs - 10);
  socket_.Check_Idle();
  EXPECT_TRUE(socket_.Connected()) << "other bytes do not count, but 10 s have not gone by";
  idle.write(Gga().toLatin1() + "\r\n");
  ASSERT_TRUE(Pump_Until([&] { return !panel_.status2.empty(); }));
  clock_.Advance(GpsPeerIdleMs - 10);
  socket_.Check_Idle();
  EXPECT_TRUE(socket_.Connected()) << "a sentence starts the 10 s again";
  // The socket's own timer drops the peer once the time is up.
  clock_.Advance(10);
  EXPECT_TRUE(Pump_Until([&] { return idle.state() == QAbstractSocket::UnconnectedState && socket_.Listening(); }));
  EXPECT_EQ(panel_.status1.back(), "TCP切断 127.0.0.1 (NMEAなし 10秒)");
  EXPECT_EQ(GpsSocketOpen, -1);
  QTcpSocket receiver;
  EXPECT_TRUE(Receiver_Served(receiver, "030000.00"));
}

// Peers that connect and close at once (a port scan) or send only other
// bytes do not switch the receiver off.
TEST_F(Gps_Tcp, StrayPeersLeaveTheReceiverListening) {
  Connect_Gps(comm_, socket_);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    QTcpSocket scan;
    ASSERT_TRUE(Connect_Client(scan));
    scan.abort();
    EXPECT_TRUE(Pump_Until([&] { return !socket_.Connected() && socket_.Listening(); }));
    EXPECT_EQ(GpsSocketOpen, -1);
  }
  // A flood of other bytes is dropped without waiting for the idle limit.
  QTcpSocket flood;
  ASSERT_TRUE(Connect_Client(flood));
  flood.write(QByteArray(GpsPeerSkipLimit + 4096, '\xa5'));
  EXPECT_TRUE(Pump_Until([&] { return flood.state() == QAbstractSocket::UnconnectedState && socket_.Listening(); }));
  EXPECT_EQ(panel_.status1.back(), "TCP切断 127.0.0.1 (NMEA以外のデータ)");
  EXPECT_EQ(InstrumentOnline, 1);
  QTcpSocket receiver;
  EXPECT_TRUE(Receiver_Served(receiver, "040000.00"));
  // Closing the link stops the listening for good.
  Close_Gps_Socket(socket_);
  EXPECT_FALSE(socket_.Listening());
  EXPECT_EQ(GpsSocketOpen, 0);
  EXPECT_TRUE(Pump_Until([&] { return receiver.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_FALSE(socket_.Listening());
}

// A whole line longer than any sentence (100 kB with a valid checksum) is
// no receiver's: the peer is dropped at once, not after the idle limit.
TEST_F(Gps_Tcp, APeerSendingAnOverlongLineIsDroppedAtOnce) {
  Connect_Gps(comm_, socket_);
  QTcpSocket peer;
  ASSERT_TRUE(Connect_Client(peer));
  QByteArray body = "GPGGA," + QByteArray(100 * 1024, '1');
  char sum = 0;
  for (const char c : body) sum ^= c;
  const QByteArray check = QByteArray::number(static_cast<unsigned char>(sum), 16).rightJustified(2, '0').toUpper();
  peer.write("$" + body + "*" + check + "\r\n");
  ASSERT_TRUE(Pump_Until([&] { return peer.state() == QAbstractSocket::UnconnectedState && socket_.Listening(); }));
  ASSERT_FALSE(panel_.status1.empty());
  EXPECT_EQ(panel_.status1.back(), "TCP切断 127.0.0.1 (NMEA以外のデータ)");
  QTcpSocket receiver;
  EXPECT_TRUE(Receiver_Served(receiver, "040000.00"));
}

// The socket listens on the address set, again after a peer goes; on every
// interface only when none is set.
TEST_F(Gps_Tcp, ListensOnTheAddressSet) {
  Connect_Gps(comm_, socket_);
  EXPECT_EQ(socket_.Local_Address(), QHostAddress(QHostAddress::LocalHost));
  {
    QTcpSocket client;
    ASSERT_TRUE(Connect_Client(client));
    client.abort();
    ASSERT_TRUE(Pump_Until([&] { return socket_.Listening(); }));
  }
  EXPECT_EQ(socket_.Local_Address(), QHostAddress(QHostAddress::LocalHost));
  Set_Gps_Listen_Address(QString());
  Connect_Gps(comm_, socket_);
  ASSERT_TRUE(socket_.Listening());
  EXPECT_EQ(socket_.Local_Address(), QHostAddress(QHostAddress::Any));
  QTcpSocket client;
  EXPECT_TRUE(Connect_Client(client));
}

TEST_F(Gps_Tcp, AddressThatCannotBeHadIsReported) {
  Set_Gps_Listen_Address(QStringLiteral("no.such.address"));
  Connect_Gps(comm_, socket_);
  EXPECT_EQ(InstrumentOnline, 0);
  EXPECT_EQ(GpsSocketOpen, 0);
  ASSERT_FALSE(msgs_.boxes.empty());
  EXPECT_TRUE(msgs_.boxes[0].text.startsWith("Listen TCP 0: "));
}

// ---- Raw logs.

using Raw_Log = Gps_Link;

TEST_F(Raw_Log, GpsLogNamesAndSmallLogDeletion) {
  InstrumentOnline = 1;
  Open_Raw_Log_File(1, QString());
  const QString first = GenbaFolder + "093015.nme";
  ASSERT_EQ(WorkFilePath, first);
  EXPECT_EQ(RawLogOpen, 1);
  // A header-only log is deleted when the next one opens.
  Open_Raw_Log_File(1, QString());
  EXPECT_EQ(WorkFilePath, first);
  EXPECT_EQ(QDir(GenbaFolder).entryList(QDir::Files), QStringList{"093015.nme"});
  // A log with a sentence is kept; the next waits for the clock's next second.
  Append_Raw_Log_Line(Gga().toLatin1());
  const std::int64_t before = clock_.Tick_Ms();
  Open_Raw_Log_File(1, QString());
  EXPECT_EQ(WorkFilePath, GenbaFolder + "093016.nme");
  EXPECT_GE(clock_.Tick_Ms() - before, 1000);
  EXPECT_LT(clock_.Tick_Ms() - before, 1100);
  EXPECT_EQ(Log_Lines(first), (QList<QByteArray>{"%H,2026/01/01,0,", Gga().toLatin1()}));
  Close_Raw_Log_File();
  EXPECT_EQ(RawLogOpen, 0);
  EXPECT_FALSE(QFileInfo::exists(GenbaFolder + "093016.nme"));
  // Without an open link nothing is opened.
  InstrumentOnline = 0;
  Open_Raw_Log_File(1, QString());
  EXPECT_EQ(RawLogOpen, 0);
}

// A GPS log name taken by a link (to a file outside the site, or to one not
// there): no log is written through it; the user is told which file.
TEST_F(Raw_Log, AGpsLogThatIsALinkIsNotWrittenThrough) {
  const Outside_Folder outside(site_.path() + "_outside/");
  InstrumentOnline = 1;
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling);
    const QString log = GenbaFolder + "093015.nme";
    QFile::remove(log);
    ASSERT_TRUE(dangling ? outside.Link_Nowhere(log) : outside.Link_File(log));
    const auto before = outside.Snapshot();
    msgs_.boxes.clear();
    RawLogOpen = 1;
    WorkFilePath = log;
    // A log open on the name: its next line is refused and the log closed.
    Append_Raw_Log_Line(Gga().toLatin1());
    EXPECT_EQ(RawLogOpen, 0);
    // A new log on the name (the dangling link is no file yet) is not made.
    if (dangling) {
      Open_Raw_Log_File(1, QString());
      EXPECT_EQ(RawLogOpen, 0);
    }
    EXPECT_EQ(outside.Snapshot(), before);
    ASSERT_FALSE(msgs_.boxes.empty());
    for (const auto& b : msgs_.boxes) EXPECT_EQ(b.text, Refused_Site_Files_Message + "093015.nme");
  }
  QDir(outside.path).removeRecursively();
}

TEST_F(Raw_Log, ReconnectingDropsTheHeaderOnlyLog) {
  GpsReceiverKind = 2;
  GpsSaveLog = 1;
  Connect_Gps(comm_, socket_);
  ASSERT_EQ(RawLogOpen, 1);
  const QString first = WorkFilePath;
  clock_.Advance(5000);
  Connect_Gps(comm_, socket_);
  EXPECT_EQ(WorkFilePath, GenbaFolder + "093020.nme");
  EXPECT_FALSE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(WorkFilePath));
}

TEST_F(Raw_Log, DayLogIsAppendedAndStationLogsNamed) {
  InstrumentOnline = 1;
  WorkMode = 2;
  const QString day = GenbaFolder + "260101K.kvt";
  Open_Raw_Log_File(2, QString());
  ASSERT_EQ(WorkFilePath, day);
  Append_Raw_Log_Line("A,first day record, long enough to be kept,");
  Close_Raw_Log_File();
  Open_Raw_Log_File(2, QString());
  Append_Raw_Log_Line("A,second,");
  EXPECT_EQ(Log_Lines(day), (QList<QByteArray>{"%H,2026/01/01,0,", "A,first day record, long enough to be kept,", "A,second,"}))
      << "the day log is appended to, never made anew";

  struct Case { Integer mode; const char* name; const char* file; };
  const Case cases[] = {
      {2, "A/1", "A_1.kvt"}, {2, "A/1", "A_1_1.kvt"}, {2, "A/1", "A_1_2.kvt"},
      {42, "B:2", "B_2.kvt"}, {42, "B:2", "B_2.kvt"},   // mode 42 keeps one file per name
  };
  for (const auto& c : cases) {
    WorkMode = c.mode;
    Open_Raw_Log_File(0, QString::fromUtf8(c.name));
    EXPECT_EQ(WorkFilePath, GenbaFolder + c.file) << c.name;
    Append_Raw_Log_Line("record of " + QByteArray(c.name) + " in the station log, long enough to be kept");
  }
  EXPECT_EQ(Log_Lines(GenbaFolder + "B_2.kvt").size(), 2) << "appended, without a first line";
  EXPECT_TRUE(Read_All(GenbaFolder + "A_1.kvt").startsWith("record of")) << "station logs have no first line";
}

TEST_F(Raw_Log, LogThatCannotBeWrittenLeavesTheLinkWithoutOne) {
  InstrumentOnline = 1;
  GenbaFolder = site_.path() + "/missing/";
  Open_Raw_Log_File(1, QString());
  EXPECT_EQ(RawLogOpen, 0);
  EXPECT_TRUE(WorkFilePath.isEmpty());
  EXPECT_TRUE(msgs_.Texts().value(0).startsWith("ログファイルを作成できません。"));
  Append_Raw_Log_Line("nothing happens");
  EXPECT_EQ(msgs_.boxes.size(), 1u);
}

// A disk that fills while the link is open: the line it refuses is
// reported, the log is given up, and the lines before it stay in the file.
TEST_F(Raw_Log, LineTheDiskRefusesIsReported) {
  Full_Disk disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  InstrumentOnline = 1;
  GenbaFolder = disk.Folder();
  Open_Raw_Log_File(1, QString());
  ASSERT_EQ(RawLogOpen, 1);
  const QString log = WorkFilePath;
  disk.Fill();
  // The log's last block still takes a few lines; one of the next 100 meets the full disk.
  int written = 0;
  while (RawLogOpen == 1 && written < 100) {
    Append_Raw_Log_Line(Gga().toLatin1());
    ++written;
  }
  EXPECT_EQ(RawLogOpen, 0);
  ASSERT_EQ(msgs_.Texts().size(), 1) << written;
  EXPECT_EQ(msgs_.Texts()[0], "ログファイルに書き込めません。\r\n" + log);
  const QList<QByteArray> lines = Log_Lines(log);
  ASSERT_GE(lines.size(), written);
  for (int k = 1; k < written; ++k) EXPECT_EQ(lines[k], Gga().toLatin1()) << k;
  Append_Raw_Log_Line(Gga().toLatin1());
  EXPECT_EQ(msgs_.Texts().size(), 1) << "reported once";
  disk.Free();
  Close_Raw_Log_File();
}

// ---- Replay.

// A panel that notes the clock at every fix shown.
struct Timed_Panel : Plain_Gps_Panel {
  std::vector<std::int64_t> shown_at;
  void Print_Status(QStringView picture, const QString& text) override {
    if (picture == u"PictureStatus1") shown_at.push_back(Tick_Ms());
    Plain_Gps_Panel::Print_Status(picture, text);
  }
};

using Gps_Replay = Gps_Link;

TEST_F(Gps_Replay, FixesAtTheIntervalAndOtherLinesCostNoTime) {
  WorkFilePath = QStringLiteral(BROLVEX_FIXTURES "/gps/replay.nme");
  for (Byte interval : {0, 1, 2}) {
    SCOPED_TRACE(int(interval));
    GpsReplayInterval = interval;
    Timed_Panel panel;
    panel.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
    Play_Gps_Log(screen_, panel);
    const std::int64_t wait = interval == 0 ? 1000 : interval == 1 ? 500 : 200;
    ASSERT_EQ(panel.shown_at.size(), 3u) << "GGA, GGK and GNGGA; the bad checksum is skipped";
    EXPECT_EQ(panel.shown_at[1] - panel.shown_at[0], wait);
    EXPECT_EQ(panel.shown_at[2] - panel.shown_at[1], wait);
    EXPECT_EQ(GpsReplayRunning, 0);
    EXPECT_EQ(screen_.Control(u"cmdSetuzoku").Text(), "開始(F6)");
    EXPECT_EQ(GpsTimeText, "9:00:04.00");
    EXPECT_EQ(GpsQuality, 5);
  }
  EXPECT_TRUE(CommRxBuffer.isEmpty()) << "the replay does not use the receive buffer";
}

TEST_F(Gps_Replay, StopRegisterAndMissingFile) {
  WorkFilePath = QStringLiteral(BROLVEX_FIXTURES "/gps/replay.nme");
  GpsReplayInterval = 2;
  panel_.Control(u"txtGpsname").Set_Text(QStringLiteral("R1"));
  panel_.Control(u"lblmess").Set_BackColor(GpsPlanShownColor);
  Start_Gps_Registration(panel_);
  // F6 again during the wait after the second fix.
  clock_.on_idle = [this] {
    if (panel_.status1.size() == 2) GpsReplayRunning = 0;
    EXPECT_EQ(screen_.Control(u"cmdSetuzoku").Text(), "停止(F6)");
  };
  Play_Gps_Log(screen_, panel_);
  clock_.on_idle = nullptr;
  EXPECT_EQ(panel_.status1.size(), 2u);
  EXPECT_EQ(screen_.Control(u"cmdSetuzoku").Text(), "開始(F6)");
  ASSERT_EQ(PointCount, 1) << "F5 registers from the replay";
  EXPECT_EQ(PointName[1], "R1");
  EXPECT_EQ(RawLogOpen, 0);

  WorkFilePath = site_.path() + "/none.nme";
  Play_Gps_Log(screen_, panel_);
  EXPECT_EQ(GpsReplayRunning, 0);
  EXPECT_TRUE(msgs_.Texts().last().startsWith("ログファイルを開けません。"));
}

}  // namespace
}  // namespace brolvex::gps_test
