// GPS in the field with a receiver on a pseudo-terminal, or sending over
// TCP to the port the program listens on: GPS points measured in
// ＧＰＳ座標測定 with the antenna height typed into the GPS panel beside the
// plan, and batter boards set out by RTK (丁張設置 with 「丁張設置」は、
// RTKを使用する), each registered with the function keys as a surveyor
// presses them.
//
// Every fix lies on the origin of zone 9 (36°00'N, 139°50'E), which is the
// point X = 0, Y = 0 of the site; the receiver gives the height above sea
// level as 40.123 m, so a point's height is 40.123 less the antenna height.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/PointList.h"
#include "core/State.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "observation/frmMain.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/Test_Doubles.h"
#include "support/jobs/Job_Steps.h"
#include "support/jobs/Tcp_Receiver.h"

namespace brolvex::job {
namespace {

// "$" + body + "*" + the XOR of the body's characters, CR LF.
QByteArray Nmea_Line(const QByteArray& body) {
  uint x = 0;
  for (const char c : body) x ^= uchar(c);
  return "$" + body + "*" + QByteArray::number(x, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// An RTK-fixed GGA sentence on the origin of zone 9, at the given time.
QByteArray Origin_Fix(int second) {
  return Nmea_Line("GPGGA,0123" + QByteArray::number(second).rightJustified(2, '0') +
                   ".00,3600.00000000,N,13950.00000000,E,4,12,0.84,40.123,M,36.789,M,1.6,0133");
}

class Gps_Field_Job : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    Plug_In_Receiver();
  }
  // A receiver of its own on the first port (again, after a pulled cable).
  void Plug_In_Receiver() {
    receiver = std::make_unique<Pty_Peer>();
    ASSERT_TRUE(receiver->Is_Open()) << receiver->Error().toStdString();
    SerialPort::Set_Device_Path(1, receiver->Slave_Path());
  }
  void TearDown() override {
    SerialPort::Set_Device_Path(1, QString());
    Job::TearDown();
  }

  // A new site in zone 9 with the design points of the batter boards, the
  // observation screen open on it.
  void Open_Site() {
    New_Site(QStringLiteral("GPS現場"), 9);
    const QString sima = Scratch(QStringLiteral("design.sim"));
    {
      QFile f(sima);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("G00,01,GPS:,\r\nZ00,BrolvexPC,\r\nA00,\r\n"
              "A01,1,K1,0.000,-5.000,37.823,\r\nA01,2,K2,0.000,15.000,39.823,\r\nA99,\r\n");
    }
    Load_Sima_From_Data_Panel(sima);
    ASSERT_EQ(PointCount, 2) << messages.Texts().join(QLatin1Char('|')).toStdString();
    Observation_Screen_From_Menu();
  }
  // GPS条件: the receiver on the first port, heights above sea level, one fix
  // a point, the raw log kept or not.
  void Set_Gps_Conditions(bool keep_log, const QString& receiver = QStringLiteral("NMEA標準(標高)")) {
    When_Shown(QStringLiteral("frmDispCon"), [this, keep_log, receiver](Form_Dialog&) {
      auto* port = Find<QComboBox>(QStringLiteral("cboPort"));
      ASSERT_NE(port, nullptr);
      Choose(QStringLiteral("cboPort"), port->itemText(0));
      Choose(QStringLiteral("CmbNmea"), receiver);
      Type(QStringLiteral("Text1"), QStringLiteral("1"));
      Tick(QStringLiteral("Check1"), keep_log);
      Click(QStringLiteral("cmdOK"));
    });
    Menu(QStringLiteral("mnuJyoukenGps"));
    ASSERT_TRUE(forms_shown.contains(QStringLiteral("frmDispCon")));
  }
  // The point of that name, or 0.
  static Long Point(const char* name) { return Find_Point_By_Name(QString::fromUtf8(name), 0); }
  static void Expect_Point(const char* name, Double h) {
    const Long i = Point(name);
    ASSERT_GT(i, 0) << name;
    EXPECT_NEAR(PointX[i], 0, 1e-6) << name;
    EXPECT_NEAR(PointY[i], 0, 1e-6) << name;
    EXPECT_NEAR(PointH[i], h, 1e-6) << name;
  }
  // A fix sent by the receiver, and the screen's events run until it was read.
  void Send_Fix(int second) {
    const QString before = GpsTimeText;
    Send_Sentences(Origin_Fix(second));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Wait_Until([before] { return GpsTimeText != before; })) << GpsTimeText.toStdString();
    Settle();
  }

  // Sentences sent by the receiver on the first port.
  virtual void Send_Sentences(const QByteArray& bytes) {
    receiver->Send({bytes});
    ASSERT_TRUE(receiver->Wait_Idle());
  }

  std::unique_ptr<Pty_Peer> receiver;
};

// 他計 → GPS座標測定, 接続(F6); the antenna height typed into the panel's
// Ant box and taken with Enter: F5 then registers the next fix, as it does
// after a click on the panel's 中心 box, which takes no typing. The panel
// sits beside the plan as a window of its own, which a click makes the
// active one.
TEST_F(Gps_Field_Job, FunctionKeysReachTheScreenAfterTheGpsPanel) {
  Open_Site();
  Set_Gps_Conditions(false);
  Menu(QStringLiteral("mnuAGps"));
  ASSERT_NE(Window(QStringLiteral("frmGPS")), nullptr);
  Click(QStringLiteral("cmdSetuzoku"));
  ASSERT_EQ(Text(QStringLiteral("cmdSetuzoku")), QStringLiteral("切断(F6)"))
      << messages.Texts().join(QLatin1Char('|')).toStdString();
  Send_Fix(1);

  struct Step {
    const char* what;
    const char* name;   // the panel's next point name
    Double h;           // the registered height
  } steps[] = {{"Enter in Ant", "G1", 40.123 - 1.8}, {"a click on 中心", "G2", 40.123 - 1.8}};
  int second = 2;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Activate_Window(QStringLiteral("frmGPS"));
    Type_Enter(QStringLiteral("txtGpsname"), QString::fromUtf8(step.name));
    if (QString::fromUtf8(step.what).startsWith(QStringLiteral("Enter"))) {
      Tap(QStringLiteral("txtGpsAnt"));
      Type_Enter(QStringLiteral("txtGpsAnt"), QStringLiteral("1.800"));
      EXPECT_EQ(Text(QStringLiteral("txtGpsAnt")), QStringLiteral("1.800"));
    } else {
      Tap(QStringLiteral("GpsCheck"));
    }
    const Long before = PointCount;
    Press(Qt::Key_F5);
    ASSERT_EQ(GpsRegisterRequest, 1) << "F5 did not reach the screen; the keys went to "
                                     << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                     : QStringLiteral("none")).toStdString();
    Send_Fix(second++);
    ASSERT_TRUE(Wait_Until([&] { return PointCount == before + 1; }))
        << messages.Texts().join(QLatin1Char('|')).toStdString();
    Expect_Point(step.name, step.h);
  }
}

// 観測条件1 「丁張設置」は、RTKを使用する, GPS条件 with the raw log kept or
// not; 計算 → 丁張設置, 点A K2, 点B K1, 接続(F6). F7 before the first fix
// says what is missing; with the fix live it registers the board under its
// name at the fix, whether the raw log is kept or not (kept, the log holds
// the fix's sentence).
TEST_F(Gps_Field_Job, BatterBoardsByRtkRegisterAtTheLiveFix) {
  Open_Site();
  When_Shown(QStringLiteral("frmJkansoku"), [this](Form_Dialog&) {
    Tick(QStringLiteral("Check21"), true);
    Click(QStringLiteral("OKButton"));
  });
  Menu(QStringLiteral("mnuJyoukenKansoku"));
  struct Pass {
    bool keep_log;
    const char* board;
    int second;
  } passes[] = {{false, "C1", 10}, {true, "D1", 20}};
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.keep_log ? "raw log kept" : "no raw log");
    Set_Gps_Conditions(pass.keep_log);
    Menu(QStringLiteral("mnuCalcTyohari"));
    Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("K2"));
    Type_Enter(QStringLiteral("txtVerti"), QStringLiteral("K1"));
    Type_Enter(QStringLiteral("txtKyori"), QString::fromUtf8(pass.board));
    const Long before = PointCount;
    Press(Qt::Key_F6);
    ASSERT_EQ(Text(QStringLiteral("cmdSetuzoku")), QStringLiteral("切断(F6)"))
        << messages.Texts().join(QLatin1Char('|')).toStdString();
    // Connected, but no fix has come yet: said, nothing registered.
    messages.boxes.clear();
    Press(Qt::Key_F7);
    EXPECT_EQ(PointCount, before);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("GPSの位置をまだ受信していません。")});
    Send_Fix(pass.second);
    messages.boxes.clear();
    Press(Qt::Key_F7);
    ASSERT_EQ(PointCount, before + 1) << messages.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
    // At the fix, the antenna height the screen shows taken off.
    Expect_Point(pass.board, 40.123 - Text(QStringLiteral("txtIH")).toDouble());
    Press(Qt::Key_F6);
    EXPECT_EQ(Text(QStringLiteral("cmdSetuzoku")), QStringLiteral("接続(F6)"));
    // The raw log, when it is kept: the fix's sentence as received.
    const QStringList logs = QDir(Site_Folder()).entryList({QStringLiteral("*.nme")}, QDir::Files);
    ASSERT_EQ(logs.size(), pass.keep_log ? 1 : 0) << logs.join(QLatin1Char(' ')).toStdString();
    if (pass.keep_log) {
      QFile f(Site_Folder() + logs.front());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(f.readAll().contains(Origin_Fix(pass.second)));
    }
  }
}

// ---- The receiver lost while in use ----------------------------------------

// How the receiver is linked: on the first serial port (NMEA標準(標高)), or
// over TCP (TCPサーバー(GGA)[楕円]), connecting to the port the program
// listens on as a receiver set to TCP does.
enum class Link { Serial, Tcp };
// How the receiver goes while it gives fixes. On the serial port: its cable
// pulled (the terminal's far side closed). Over TCP: it closes its
// connection, or resets it, or sends a flood of binary data and no NMEA
// until the program drops it, or it closes its connection while another
// program has taken the port meanwhile (the socket does not listen while a
// receiver is connected), so that the link cannot listen again. On either:
// it falls silent (over TCP until the program drops it, GpsPeerIdleMs), or
// it keeps sending sentences without a position until the fix is older than
// GpsFixAgeMs. Or the user closes the link while the receiver gives fixes:
// with F6, or by entering the mode again from the menu.
enum class Lost {
  Cable_Pulled, Connection_Closed, Connection_Reset, Not_Nmea, Port_Taken, Silent, No_Fix_Past_Its_Age,
  User_F6, Mode_Entered_Again
};
// Where the user uses the fix: the GPS panel of ＧＰＳ座標測定 (F5 registers
// the next fix), or the batter board set out by RTK (F7 registers at the fix).
enum class Gps_Use { Panel, Batter_By_Rtk };

struct Lost_Case {
  const char* name;
  Link link;
  Gps_Use use;
  Lost lost;
  // What the panel's first status line says after the loss (the socket
  // names the receiver it dropped and why); empty when nothing.
  const char* status;
};
void PrintTo(const Lost_Case& c, std::ostream* os) { *os << c.name; }

// A receiver that has lost its fix: satellites in view, the DOP set, and
// GGAs of quality 0 with the time and an empty or a zero position.
QByteArray No_Fix_Sentences() {
  return Nmea_Line("GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
         Nmea_Line("GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9") + Nmea_Line("GPGGA,012500.00,,,,,0,00,99.99,,M,,M,,") +
         Nmea_Line("GPGGA,012500.00,0000.00000,N,00000.00000,E,0,00,99.99,,M,,M,,");
}

// A receiver left on a binary output: 300 KiB of messages framed as its
// own protocol (sync bytes B5 62), with no "$" and no line end among them.
QByteArray Binary_Flood() {
  QByteArray block("\xB5\x62\x01\x07\x5C\x00", 6);
  block += QByteArray(92, '\x11');
  QByteArray flood;
  while (flood.size() < 300 * 1024) flood += block;
  return flood;
}

class Gps_Lost_Rows : public Gps_Field_Job, public ::testing::WithParamInterface<Lost_Case> {
 protected:
  void TearDown() override {
    tcp.reset();
    if (link == Link::Tcp) Set_Gps_Listen_Port(GpsDefaultListenPort);
    Set_Clock_Service(nullptr);
    Gps_Field_Job::TearDown();
  }
  // The site, GPS条件 with the receiver on the serial port or on TCP (then on
  // a free port of the user's settings, as its owner sets it to the port the
  // receiver sends to), the mode entered from the menu (the batter board
  // with 点A K2, 点B K1 and its name typed) and F6: connected, and a TCP
  // receiver connects.
  void Enter_Use(const Lost_Case& c) {
    link = c.link;
    Open_Site();
    if (c.use == Gps_Use::Batter_By_Rtk) {
      When_Shown(QStringLiteral("frmJkansoku"), [this](Form_Dialog&) {
        Tick(QStringLiteral("Check21"), true);
        Click(QStringLiteral("OKButton"));
      });
      Menu(QStringLiteral("mnuJyoukenKansoku"));
    }
    if (link == Link::Tcp) {
      port = Tcp_Receiver::Free_Port();
      ASSERT_NE(port, 0);
      Set_Gps_Listen_Port(port);
    }
    Set_Gps_Conditions(false, link == Link::Tcp ? QStringLiteral("TCPサーバー(GGA)[楕円]") : QStringLiteral("NMEA標準(標高)"));
    // The fix's age is read on the clock service from here on: the job moves it.
    Set_Clock_Service(&clock);
    // Queued after the screen's own receive event, so it counts those the
    // screen has handled.
    QObject::connect(&Observation_Screen()->Comm(), &SerialPort::OnComm, &counting, [this] { ++comm_events; },
                     Qt::QueuedConnection);
    if (c.use == Gps_Use::Panel) {
      Menu(QStringLiteral("mnuAGps"));
      ASSERT_NE(Window(QStringLiteral("frmGPS")), nullptr);
    } else {
      Menu(QStringLiteral("mnuCalcTyohari"));
      // The screen the user works on is the active window.
      Activate_Window(QStringLiteral("frmMain"));
      Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("K2"));
      Type_Enter(QStringLiteral("txtVerti"), QStringLiteral("K1"));
    }
    Connect();
    if (HasFatalFailure()) return;
    if (link == Link::Tcp) {
      // The screen's socket control hands on what the receiver sends: the
      // job counts it, to know when the screen has read a piece.
      auto* socket = Observation_Screen()->findChild<Gps_Socket*>(QStringLiteral("Winsock2"));
      ASSERT_NE(socket, nullptr);
      QObject::connect(socket, &Gps_Socket::Data_Arrival, &counting,
                       [this](const QByteArray& data) { tcp_bytes += data.size(); });
      Connect_Tcp_Receiver();
    }
  }
  // A TCP receiver (again) connects to the program's port.
  void Connect_Tcp_Receiver() {
    tcp = std::make_unique<Tcp_Receiver>();
    ASSERT_TRUE(tcp->Connect(port)) << port << ": " << tcp->Error().toStdString();
  }
  // 接続(F6): clicked beside the GPS panel, pressed on the batter board.
  void Connect() {
    if (Window(QStringLiteral("frmGPS"))) Click(QStringLiteral("cmdSetuzoku"));
    else Press(Qt::Key_F6);
    ASSERT_EQ(Text(QStringLiteral("cmdSetuzoku")), QStringLiteral("切断(F6)")) << Told();
  }
  // Sentences sent on the receiver's link, and the screen's events run
  // until it has taken them whole.
  void Send_Sentences(const QByteArray& bytes) override {
    if (link == Link::Serial) {
      const int before = comm_events;
      receiver->Send({bytes});
      ASSERT_TRUE(receiver->Wait_Idle());
      ASSERT_TRUE(Wait_Until([&] { return comm_events > before && CommRxBuffer.isEmpty(); }));
      return;
    }
    const qint64 until = tcp_bytes + bytes.size();
    ASSERT_TRUE(tcp->Send(bytes)) << tcp->Error().toStdString();
    ASSERT_TRUE(Wait_Until([&] { return tcp_bytes >= until && CommRxBuffer.isEmpty(); }));
  }
  // The fields that show the current fix.
  static QStringList Fix_Fields(Gps_Use use) {
    if (use == Gps_Use::Panel) return {QStringLiteral("PictureStatus1"), QStringLiteral("PictureStatus2")};
    return {"Label7", "TxtGRL", "TxtGBF", "TxtGUD", "txtdh", "TxtGH", "TxtLVTen", "lblGH", "lblGmae", "lblGsita"};
  }
  // The register key under the point's name: on the panel the name and the
  // antenna height typed, then F5 (the next fix is the point); on the batter
  // board the name in 点名, then F7.
  void Press_Register(Gps_Use use, const QString& name) {
    if (use == Gps_Use::Panel) {
      Activate_Window(QStringLiteral("frmGPS"));
      Type_Enter(QStringLiteral("txtGpsname"), name);
      Tap(QStringLiteral("txtGpsAnt"));
      Type_Enter(QStringLiteral("txtGpsAnt"), QStringLiteral("1.800"));
      Press(Qt::Key_F5);
    } else {
      Type_Enter(QStringLiteral("txtKyori"), name);
      Press(Qt::Key_F7);
    }
  }
  // A live fix at the given second: the panel's F5 already pressed takes it,
  // the batter board's F7 under the name registers at it; one point more,
  // under the name expected, and nothing said.
  void Registers_At_Live_Fix(Gps_Use use, int second, const QString& name, const char* expected, Long points) {
    Send_Fix(second);
    if (HasFatalFailure()) return;
    if (use == Gps_Use::Batter_By_Rtk) Press_Register(use, name);
    ASSERT_TRUE(Wait_Until([&] { return PointCount == points + 1; })) << Told();
    EXPECT_GT(Point(expected), 0);
    EXPECT_TRUE(messages.boxes.empty()) << Told();
  }
  // The receiver goes the way of the row, until the screen has said so.
  // Until the fix's age (or the silence the socket allows) has passed,
  // nothing is said.
  void Lose_Receiver(Lost lost) {
    switch (lost) {
      case Lost::Cable_Pulled: receiver->Unplug(); break;
      case Lost::Connection_Closed: tcp->Close(); break;
      case Lost::Connection_Reset: tcp->Reset(); break;
      case Lost::Not_Nmea: tcp->Send(Binary_Flood()); break;
      case Lost::Port_Taken:
        ASSERT_TRUE(other_program.listen(QHostAddress::Any, port)) << other_program.errorString().toStdString();
        tcp->Close();
        break;
      case Lost::User_F6:
      case Lost::Mode_Entered_Again:
        FAIL() << "the user closes the link: nothing is told";
      case Lost::Silent:
      case Lost::No_Fix_Past_Its_Age:
        for (int second = 1; second < std::max(GpsFixAgeMs, GpsPeerIdleMs) / 1000; ++second) {
          clock.Advance(1000);
          if (lost == Lost::No_Fix_Past_Its_Age) Send_Sentences(No_Fix_Sentences());
          else ASSERT_TRUE(Next_Looks());
          if (HasFatalFailure()) return;
          ASSERT_TRUE(messages.boxes.empty()) << second << ": " << Told();
        }
        clock.Advance(1000);
        if (lost == Lost::No_Fix_Past_Its_Age) Send_Sentences(No_Fix_Sentences());
        break;
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Wait_Until([&] { return !messages.boxes.empty(); }));
    // The socket has let the receiver go when it dropped it.
    if (link == Link::Tcp && (lost == Lost::Silent || lost == Lost::Not_Nmea)) {
      ASSERT_TRUE(tcp->Wait_Dropped());
    }
  }
  // The link's next looks at the receiver: every timer the screen's socket
  // control runs while the link is open (the fix's age and, with a TCP
  // receiver connected, its silence) has fired once.
  bool Next_Looks() {
    auto* link = Observation_Screen()->findChild<Gps_Socket*>(QStringLiteral("Winsock2"));
    if (!link) return false;
    std::vector<std::unique_ptr<QSignalSpy>> looked;
    for (QTimer* timer : link->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
      if (timer->isActive()) looked.push_back(std::make_unique<QSignalSpy>(timer, &QTimer::timeout));
    return !looked.empty() && Wait_Until([&] {
      return std::all_of(looked.begin(), looked.end(), [](const auto& spy) { return !spy->isEmpty(); });
    });
  }
  // The widget with the keyboard focus and the active window, by their names.
  static std::string Focus_Name() {
    const QWidget* w = QApplication::focusWidget();
    const QWidget* a = QApplication::activeWindow();
    return (w ? w->objectName().toStdString() : "(none)") + " in " + (a ? a->objectName().toStdString() : "(none)");
  }
  std::string Told() const { return messages.Texts().join(u'|').toStdString(); }

  Manual_Clock clock{10};
  QObject counting;
  int comm_events = 0;
  Link link = Link::Serial;
  quint16 port = 0;
  std::unique_ptr<Tcp_Receiver> tcp;
  qint64 tcp_bytes = 0;
  // Another program listening on the receiver's port.
  QTcpServer other_program;
};

// The receiver giving fixes to the mode, then lost: said once in words, the
// fix's fields emptied, the register key registers nothing and leaves the
// focus where the user had it; then the receiver back (the cable put in
// again and F6, a TCP receiver connecting again to the link that stayed
// open, or a fix again on a link that still has it) and a point registers
// at its live fix.
TEST_P(Gps_Lost_Rows, ToldOnceNothingRegisteredThenALiveFixAgain) {
  const Lost_Case& c = GetParam();
  Enter_Use(c);
  if (HasFatalFailure()) return;
  Send_Fix(1);
  for (const QString& f : Fix_Fields(c.use)) {
    if (f != QStringLiteral("txtdh")) {
      EXPECT_FALSE(Text(f).isEmpty()) << f.toStdString() << " shows no fix";
    }
  }
  const Long points = PointCount;
  messages.boxes.clear();

  Lose_Receiver(c.lost);
  if (HasFatalFailure()) return;
  Settle();
  Walk_Shot(QStringLiteral("receiver lost: ") + QString::fromLatin1(c.name));
  // A pulled cable closes the link, and so does a port the link cannot
  // listen on again; else a TCP link listens on for the receiver, and a
  // silent fix leaves the link open.
  const bool link_closed = c.lost == Lost::Cable_Pulled || c.lost == Lost::Port_Taken;
  // The serial receiver's words, whether its cable is out or it is silent;
  // the TCP receiver's however its connection went, and why the link
  // cannot listen again when it cannot.
  const QString words = c.link == Link::Serial ? GpsReceiverLostText : GpsReceiverTcpLostText;
  ASSERT_EQ(messages.Texts().size(), 1) << Told();
  if (c.lost == Lost::Port_Taken) {
    EXPECT_TRUE(messages.Texts().front().startsWith(words + QStringLiteral("\r\nListen TCP %1: ").arg(port)))
        << Told();
  } else {
    EXPECT_EQ(messages.Texts().front(), words);
  }
  for (const QString& f : Fix_Fields(c.use)) {
    const QString left = f == QStringLiteral("PictureStatus1") ? QString::fromUtf8(c.status) : QString();
    EXPECT_EQ(Text(f), left) << f.toStdString();
  }
  EXPECT_EQ(Text(QStringLiteral("cmdSetuzoku")), link_closed ? QStringLiteral("接続(F6)") : QStringLiteral("切断(F6)"));

  // The register key: said why, nothing registered, the focus where the
  // key was pressed (after 点名 or Ant, where Enter left it); more sentences
  // without a fix, and the fix's age again, say nothing more.
  messages.boxes.clear();
  Press_Register(c.use, QStringLiteral("L1"));
  EXPECT_EQ(Focus_Name(), c.use == Gps_Use::Panel ? "PicMain in frmMain" : "txtKyori in frmMain");
  if (c.lost == Lost::No_Fix_Past_Its_Age) {
    // The receiver still sends every second, so the socket keeps it.
    for (int second = 1; second <= GpsFixAgeMs / 1000; ++second) {
      clock.Advance(1000);
      Send_Sentences(No_Fix_Sentences());
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(Next_Looks());
  } else if (!link_closed) {
    clock.Advance(GpsFixAgeMs);
    ASSERT_TRUE(Next_Looks());
  }
  Settle();
  EXPECT_EQ(PointCount, points) << "registered without a live fix";
  const QString why = link_closed ? QStringLiteral("GPSが接続されていません。接続(F6)してください。")
                                  : QStringLiteral("GPSの位置をまだ受信していません。");
  if (c.use == Gps_Use::Batter_By_Rtk || link_closed) {
    EXPECT_EQ(messages.Texts(), QStringList{why});
  } else {
    // The panel's F5 waits for the next fix, as after a connect.
    EXPECT_TRUE(messages.boxes.empty()) << Told();
  }

  // The receiver back: a live fix again, and a point registers at it.
  messages.boxes.clear();
  if (c.lost == Lost::Cable_Pulled) {
    Plug_In_Receiver();
    Connect();
  } else if (c.lost == Lost::Port_Taken) {
    // The other program gone, F6 listens again (and says the geoid is missing).
    other_program.close();
    Connect();
    messages.boxes.clear();
  }
  if (HasFatalFailure()) return;
  if (c.link == Link::Tcp && c.lost != Lost::No_Fix_Past_Its_Age) Connect_Tcp_Receiver();
  if (HasFatalFailure()) return;
  if (c.use == Gps_Use::Panel && link_closed) Press_Register(c.use, QStringLiteral("G1"));
  Registers_At_Live_Fix(c.use, 30, QStringLiteral("G1"), c.use == Gps_Use::Panel && !link_closed ? "L1" : "G1",
                        points);
}

INSTANTIATE_TEST_SUITE_P(
    Receiver, Gps_Lost_Rows,
    ::testing::Values(
        Lost_Case{"SerialPanelCablePulled", Link::Serial, Gps_Use::Panel, Lost::Cable_Pulled, ""},
        Lost_Case{"SerialPanelNoFixPastItsAge", Link::Serial, Gps_Use::Panel, Lost::No_Fix_Past_Its_Age, ""},
        Lost_Case{"SerialBatterByRtkCablePulled", Link::Serial, Gps_Use::Batter_By_Rtk, Lost::Cable_Pulled, ""},
        Lost_Case{"SerialBatterByRtkNoFixPastItsAge", Link::Serial, Gps_Use::Batter_By_Rtk, Lost::No_Fix_Past_Its_Age,
                  ""},
        Lost_Case{"SerialPanelSilent", Link::Serial, Gps_Use::Panel, Lost::Silent, ""},
        Lost_Case{"SerialBatterByRtkSilent", Link::Serial, Gps_Use::Batter_By_Rtk, Lost::Silent, ""},
        Lost_Case{"TcpPanelConnectionClosed", Link::Tcp, Gps_Use::Panel, Lost::Connection_Closed, ""},
        Lost_Case{"TcpPanelConnectionReset", Link::Tcp, Gps_Use::Panel, Lost::Connection_Reset, ""},
        Lost_Case{"TcpPanelSilent", Link::Tcp, Gps_Use::Panel, Lost::Silent, "TCP切断 127.0.0.1 (NMEAなし 10秒)"},
        Lost_Case{"TcpPanelNotNmea", Link::Tcp, Gps_Use::Panel, Lost::Not_Nmea, "TCP切断 127.0.0.1 (NMEA以外のデータ)"},
        Lost_Case{"TcpPanelPortTaken", Link::Tcp, Gps_Use::Panel, Lost::Port_Taken, ""},
        Lost_Case{"TcpPanelNoFixPastItsAge", Link::Tcp, Gps_Use::Panel, Lost::No_Fix_Past_Its_Age, ""},
        Lost_Case{"TcpBatterByRtkConnectionClosed", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::Connection_Closed, ""},
        Lost_Case{"TcpBatterByRtkConnectionReset", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::Connection_Reset, ""},
        Lost_Case{"TcpBatterByRtkSilent", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::Silent, ""},
        Lost_Case{"TcpBatterByRtkNotNmea", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::Not_Nmea, ""},
        Lost_Case{"TcpBatterByRtkPortTaken", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::Port_Taken, ""},
        Lost_Case{"TcpBatterByRtkNoFixPastItsAge", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::No_Fix_Past_Its_Age, ""}),
    [](const ::testing::TestParamInfo<Lost_Case>& info) { return std::string(info.param.name); });

// The user closes the link while the receiver gives fixes (F6, or the mode
// entered again from the menu) and opens it again with F6: the last fix is
// no longer current once the link is closed, nor on the link opened anew,
// so its fields are emptied and the register key waits for or asks for the
// new link's first fix; that fix then registers the point.
class Gps_Reconnect_Rows : public Gps_Lost_Rows {};

TEST_P(Gps_Reconnect_Rows, NoFixShownFromBeforeTheLinkWasClosed) {
  const Lost_Case& c = GetParam();
  Enter_Use(c);
  if (HasFatalFailure()) return;
  Send_Fix(1);
  const Long points = PointCount;
  messages.boxes.clear();
  if (c.lost == Lost::Mode_Entered_Again) {
    Menu(c.use == Gps_Use::Panel ? QStringLiteral("mnuAGps") : QStringLiteral("mnuCalcTyohari"));
    if (c.use == Gps_Use::Batter_By_Rtk) {
      Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("K2"));
      Type_Enter(QStringLiteral("txtVerti"), QStringLiteral("K1"));
    }
  } else if (Window(QStringLiteral("frmGPS"))) {
    Click(QStringLiteral("cmdSetuzoku"));
  } else {
    Press(Qt::Key_F6);
  }
  ASSERT_EQ(Text(QStringLiteral("cmdSetuzoku")), QStringLiteral("接続(F6)")) << Told();
  EXPECT_TRUE(messages.boxes.empty()) << Told();
  for (const QString& f : Fix_Fields(c.use)) EXPECT_EQ(Text(f), QString()) << "closed: " << f.toStdString();

  Connect();
  if (HasFatalFailure()) return;
  // What the connect says of the missing geoid (the TCP receiver's heights
  // are ellipsoidal) is not looked at here.
  messages.boxes.clear();
  if (c.link == Link::Tcp) Connect_Tcp_Receiver();
  if (HasFatalFailure()) return;
  // The panel names the TCP receiver that came; nothing shows a fix.
  const QString came = c.link == Link::Tcp && c.use == Gps_Use::Panel ? QStringLiteral("TCP接続 127.0.0.1") : QString();
  ASSERT_TRUE(Wait_Until([&] { return came.isEmpty() || Text(QStringLiteral("PictureStatus1")) == came; }));
  for (const QString& f : Fix_Fields(c.use)) {
    EXPECT_EQ(Text(f), f == QStringLiteral("PictureStatus1") ? came : QString()) << "opened again: " << f.toStdString();
  }
  Press_Register(c.use, QStringLiteral("R1"));
  Settle();
  EXPECT_EQ(PointCount, points) << "registered at the fix from before";
  if (c.use == Gps_Use::Batter_By_Rtk) {
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("GPSの位置をまだ受信していません。")});
  } else {
    EXPECT_TRUE(messages.boxes.empty()) << Told();
  }

  messages.boxes.clear();
  Registers_At_Live_Fix(c.use, 40, QStringLiteral("R1"), "R1", points);
}

INSTANTIATE_TEST_SUITE_P(
    Receiver, Gps_Reconnect_Rows,
    ::testing::Values(
        Lost_Case{"SerialPanelF6", Link::Serial, Gps_Use::Panel, Lost::User_F6, ""},
        Lost_Case{"SerialBatterByRtkF6", Link::Serial, Gps_Use::Batter_By_Rtk, Lost::User_F6, ""},
        Lost_Case{"TcpPanelF6", Link::Tcp, Gps_Use::Panel, Lost::User_F6, ""},
        Lost_Case{"TcpBatterByRtkF6", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::User_F6, ""},
        Lost_Case{"SerialPanelModeAgain", Link::Serial, Gps_Use::Panel, Lost::Mode_Entered_Again, ""},
        Lost_Case{"SerialBatterByRtkModeAgain", Link::Serial, Gps_Use::Batter_By_Rtk, Lost::Mode_Entered_Again, ""},
        Lost_Case{"TcpPanelModeAgain", Link::Tcp, Gps_Use::Panel, Lost::Mode_Entered_Again, ""},
        Lost_Case{"TcpBatterByRtkModeAgain", Link::Tcp, Gps_Use::Batter_By_Rtk, Lost::Mode_Entered_Again, ""}),
    [](const ::testing::TestParamInfo<Lost_Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brolvex::job
