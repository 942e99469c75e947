// The GPS receiver lost while it is in use: every receiver kind, after good
// fixes, has its serial cable pulled, or its TCP connection closed, reset or
// left silent past the idle limit, or failed with a socket error, or the
// receiver sends only sentences without a fix past the fix's age, while the plain panel shows the fix,
// while a point is averaged, while the RTK stake-out guides and while the
// batter board guides by RTK; or a serial receiver goes silent past the
// fix's age. Each is told once in words, leaves no fix counted as live and
// nothing of it shown, registers nothing, and the next connect (or the
// receiver's own, on TCP, or its next fix after a silence) is current again.
// Every way the link closes itself (the cable pulled, a socket error on the
// connection or the listening socket, the port taken before the socket can
// listen again) ends alike, with the link shown down.
#include <sys/socket.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "core/PointList.h"
#include "core/Work_Mode_Constants.h"
#include "core/Work_Mode_Handler.h"
#include "core/Work_Modes.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsLink.h"
#include "geodesy/Gps_Mode_Handlers.h"
#include "geodesy/Nmea.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "test_gps_support.h"

namespace brolvex::gps_test {
namespace {

enum class Loss { Pulled, Closed, Reset, Silent, Failed, No_Fix };

const char* Name(Loss l) {
  switch (l) {
    case Loss::Failed: return "socket error";
    case Loss::No_Fix: return "only sentences without a fix";
    case Loss::Pulled: return "cable pulled";
    case Loss::Closed: return "connection closed";
    case Loss::Reset: return "connection reset";
    case Loss::Silent: return "silent past the idle limit";
  }
  return "";
}

// What the receiver was doing for the user when it went.
enum class Use { Panel, Averaging, Stake_Guidance, Batter_Rtk };

const char* Name(Use u) {
  switch (u) {
    case Use::Panel: return "plain panel";
    case Use::Averaging: return "averaging";
    case Use::Stake_Guidance: return "RTK stake-out guidance";
    case Use::Batter_Rtk: return "batter board by RTK";
  }
  return "";
}

// The batter board's fields that the fix's guidance fills.
// The errors the socket layer reports on a connected receiver, and the words
// each is told in.
struct Socket_Failure {
  QAbstractSocket::SocketError error;
  const char* words;   // nullptr: "ERROR (number) " and the socket's description
  int number;
};
const Socket_Failure Socket_Failures[] = {
    {QAbstractSocket::NetworkError, "無線ＬＡＮが見つかりません。", 10065},
    {QAbstractSocket::SocketTimeoutError, "タイムアウトです。電波状態が良くありません。またはＩＰアドレスを確認してください。", 10060},
    {QAbstractSocket::SocketResourceError, nullptr, 10055},
};

// What a receiver without a fix sends: satellites in view, the DOP set, and
// GGAs of quality 0 with the time and an empty or a zero position.
QByteArray No_Fix_Sentences(const char* utc) {
  const QString time = QString::fromLatin1(utc);
  return Nmea_Line(QStringLiteral("GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45")) +
         Nmea_Line(QStringLiteral("GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9")) +
         Nmea_Line(QStringLiteral("GPGGA,") + time + QStringLiteral(",,,,,0,00,99.99,,M,,M,,")) +
         Nmea_Line(QStringLiteral("GPGGA,") + time + QStringLiteral(",0000.00000,N,00000.00000,E,0,00,99.99,,M,,M,,"));
}

constexpr const char16_t* Batter_Guidance[] = {u"Label7", u"TxtGRL", u"TxtGBF", u"TxtGUD", u"txtdh",
                                               u"TxtGH", u"TxtLVTen", u"lblGH", u"lblGmae", u"lblGsita"};

class Gps_Loss_Failures : public Gps_Test {
 protected:
  void SetUp() override {
    Gps_Test::SetUp();
    QObject::connect(&comm_, &SerialPort::OnComm, [this] {
      if (comm_.PortOpen()) arrived_ += comm_.InBufferCount();
      On_Gps_Comm(comm_, screen_, &panel_);
    });
    Bind_Gps_Socket(socket_, screen_, panel_);
    QObject::connect(&socket_, &Gps_Socket::Data_Arrival, [this](const QByteArray& data) { arrived_ += data.size(); });
    Set_Gps_Listen_Address(QStringLiteral("127.0.0.1"));
    Set_Gps_Listen_Port(0);
    Set_Clock_Service(&clock_);
    Install_Gps_Mode_Handlers();
  }
  void TearDown() override {
    Uninstall_All_Work_Mode_Handlers();
    if (comm_.PortOpen()) comm_.Set_PortOpen(false);
    socket_.Close();
    SerialPort::Set_Device_Path(1, QString());
    peer_.reset();
    BatterUseRtk = 0;
    Gps_Test::TearDown();
  }
  // A serial receiver of its own for each case (an unplugged one stays
  // so), answering the set-up its kind is asked.
  Pty_Peer& New_Receiver() {
    peer_ = std::make_unique<Pty_Peer>();
    SerialPort::Set_Device_Path(1, peer_->Slave_Path());
    const QByteArray setup = Gps_Setup_Command(GpsReceiverKind);
    if (!setup.isEmpty()) peer_->On(setup, {"@SKA,WGS84\r\n"}, 1);
    return *peer_;
  }
  // The receiver on its link sends one GGA of time `utc`; true once it is
  // taken as the current fix.
  bool Fix_Taken(QTcpSocket* client, const char* utc) {
    const QByteArray line = Gga(QString::fromLatin1(utc)).toLatin1() + "\r\n";
    if (client) client->write(line);
    else peer_->Send({line});
    const QString shown = Nmea_Time_Text(QString::fromLatin1(utc));
    return Pump_Until([&] { return GpsTimeText == shown; });
  }
  // Sends and waits until the reception has had it all.
  bool Send(QTcpSocket* client, const QByteArray& bytes) {
    const qint64 until = arrived_ + bytes.size();
    if (client) client->write(bytes);
    else peer_->Send({bytes});
    return Pump_Until([&] { return arrived_ >= until; });
  }
  // The connection the socket took for the receiver.
  QTcpSocket* Taken_Peer() {
    for (QTcpSocket* s : socket_.findChildren<QTcpSocket*>())
      if (s->state() == QAbstractSocket::ConnectedState) return s;
    return nullptr;
  }
  bool Connect_Client(QTcpSocket& client) {
    if (!Pump_Until([&] { return socket_.Listening(); })) return false;
    client.connectToHost(QHostAddress::LocalHost, socket_.Local_Port());
    return Pump_Until([&] { return socket_.Connected() && client.state() == QAbstractSocket::ConnectedState; });
  }
  // The link opened as by F6, a serial receiver of its own plugged in first;
  // a TCP receiver then connects as `client` (none: it has not come yet).
  // What the connect says of the missing geoid is dropped.
  void Connect_Receiver(QTcpSocket* client) {
    const bool tcp = Gps_Receiver_On_Socket(GpsReceiverKind);
    if (!tcp) {
      ASSERT_TRUE(New_Receiver().Is_Open());
    }
    Connect_Gps(comm_, socket_);
    ASSERT_EQ(InstrumentOnline, 1);
    msgs_.boxes.clear();
    if (tcp && client) {
      ASSERT_TRUE(Connect_Client(*client));
    }
  }

  Manual_Clock clock_{50};
  QString failure_description_;
  qint64 arrived_ = 0;   // bytes the reception was handed
  std::unique_ptr<Pty_Peer> peer_;
  SerialPort comm_;
  Gps_Socket socket_;
};

TEST_F(Gps_Loss_Failures, EveryKindLosesItsFixInWordsWithNothingStale) {
  const Use uses[] = {Use::Panel, Use::Averaging, Use::Stake_Guidance, Use::Batter_Rtk};
  for (Byte kind = 0; kind < GpsReceiverKindCount; ++kind) {
    const bool tcp = Gps_Receiver_On_Socket(kind);
    std::vector<std::pair<Loss, const Socket_Failure*>> losses;
    for (const Loss l : tcp ? std::vector<Loss>{Loss::Closed, Loss::Reset, Loss::Silent, Loss::No_Fix}
                            : std::vector<Loss>{Loss::Pulled, Loss::Silent, Loss::No_Fix})
      losses.push_back({l, nullptr});
    if (tcp)
      for (const Socket_Failure& f : Socket_Failures) losses.push_back({Loss::Failed, &f});
    for (const auto& [loss, failure] : losses) {
      for (const Use use : uses) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", " << Name(loss) << " "
                                        << (failure ? failure->number : 0) << ", " << Name(use));
        Reset_Gps_State();
        GpsReceiverKind = kind;
        GpsAverageTimes = use == Use::Averaging ? 3 : 1;
        WorkMode = use == Use::Batter_Rtk ? ModeBatter : ModeGpsMeasure;
        BatterUseRtk = use == Use::Batter_Rtk ? 1 : 0;
        panel_ = Plain_Gps_Panel();
        screen_.Control(u"picGtr").Set_Visible(false);
        screen_.Control(u"PicMain").Set_Visible(true);
        panel_.Control(u"txtGpsname").Set_Text(QStringLiteral("P7"));
        screen_.txtKyori().Set_Text(QStringLiteral("B1"));
        msgs_.boxes.clear();

        QTcpSocket client;
        ASSERT_NO_FATAL_FAILURE(Connect_Receiver(&client));
        QTcpSocket* link = tcp ? &client : nullptr;
        if (use == Use::Stake_Guidance) {
          GpsTargetSet = 1;
          GpsTargetX = 10;
          GpsTargetY = 10;
          panel_.Control(u"lblmess").Set_BackColor(GpsGuideShownColor);
        }
        ASSERT_TRUE(Fix_Taken(link, "010000.00"));
        if (use == Use::Averaging) {
          Start_Gps_Registration(panel_);
          ASSERT_TRUE(Fix_Taken(link, "010001.00"));
          ASSERT_EQ(GpsAverageCount, 1);
        }
        if (use == Use::Stake_Guidance) {
          ASSERT_TRUE(screen_.Control(u"picGtr").Visible());
        }
        if (use == Use::Batter_Rtk) {
          ASSERT_FALSE(screen_.Control(u"Label7").Text().isEmpty());
          for (QStringView f : Batter_Guidance)
            if (f != u"Label7") screen_.Control(f).Set_Text(QStringLiteral("0.354"));
        }
        const Long points = PointCount;
        ASSERT_TRUE(msgs_.Texts().isEmpty()) << msgs_.Texts().join('|').toStdString();

        switch (loss) {
          case Loss::Pulled: peer_->Unplug(); break;
          case Loss::Closed: client.disconnectFromHost(); break;
          case Loss::Reset: {
            // No lingering: the close sends a reset.
            const struct linger now = {1, 0};
            setsockopt(static_cast<int>(client.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            client.abort();
            break;
          }
          case Loss::Silent:
            // Just short of the limits nothing is lost.
            clock_.Advance(std::min(GpsPeerIdleMs, GpsFixAgeMs) - 1);
            socket_.Check_Idle();
            Check_Gps_Fix_Age(screen_, &panel_);
            ASSERT_FALSE(GpsTimeText.isEmpty());
            ASSERT_TRUE(msgs_.Texts().isEmpty());
            clock_.Advance(std::abs(GpsPeerIdleMs - GpsFixAgeMs) + 1);
            socket_.Check_Idle();
            Check_Gps_Fix_Age(screen_, &panel_);
            break;
          case Loss::Failed: {
            QTcpSocket* taken = Taken_Peer();
            ASSERT_NE(taken, nullptr);
            failure_description_ = taken->errorString();
            emit taken->errorOccurred(failure->error);
            break;
          }
          case Loss::No_Fix:
            // Sentences keep coming, each second, none with a fix: the fix
            // goes at its age as if the receiver were silent.
            for (int second = 1; second <= GpsFixAgeMs / 1000; ++second) {
              clock_.Advance(1000);
              ASSERT_TRUE(Send(link, No_Fix_Sentences("010100.00")));
              Check_Gps_Fix_Age(screen_, &panel_);
              if (second < GpsFixAgeMs / 1000) {
                ASSERT_TRUE(msgs_.Texts().isEmpty()) << second;
              }
            }
            break;
        }
        Pump_Until([&] { return !msgs_.boxes.empty(); });
        Pump_Until([] { return false; }, 30);

        QString words = tcp ? GpsReceiverTcpLostText : GpsReceiverLostText;
        if (failure)
          words = failure->words ? QString::fromUtf8(failure->words)
                                 : QStringLiteral("ERROR (%1) ").arg(failure->number) + failure_description_;
        EXPECT_EQ(msgs_.Texts(), QStringList{words});
        EXPECT_FALSE(Gps_Fix_Missing().isEmpty()) << "the last fix is no longer live";
        EXPECT_TRUE(GpsStationText.isEmpty());
        EXPECT_EQ(GpsRegisterRequest, 0) << "averaging stopped";
        EXPECT_EQ(PointCount, points) << "nothing registered";
        ASSERT_FALSE(panel_.status1.empty());
        EXPECT_TRUE(panel_.status1.back().isEmpty() || panel_.status1.back().startsWith(QStringLiteral("TCP切断 ")))
            << panel_.status1.back().toStdString();
        ASSERT_FALSE(panel_.status2.empty());
        EXPECT_TRUE(panel_.status2.back().isEmpty()) << panel_.status2.back().toStdString();
        EXPECT_FALSE(screen_.Control(u"picGtr").Visible()) << "no guidance from the last fix";
        EXPECT_TRUE(screen_.Control(u"PicMain").Visible());
        if (use == Use::Batter_Rtk) {
          for (QStringView f : Batter_Guidance)
            EXPECT_TRUE(screen_.Control(f).Text().isEmpty()) << f.toString().toStdString();
        }
        // What the user typed stays.
        EXPECT_EQ(panel_.Control(u"txtGpsname").Text(), "P7");
        EXPECT_EQ(screen_.txtKyori().Text(), "B1");
        if (use == Use::Averaging) {
          EXPECT_TRUE(panel_.Control(u"lblmess").Text().isEmpty()) << "no count of an averaging shown";
          EXPECT_TRUE(panel_.Control(u"GpsCheck").Visible());
        }

        // The next connect (serial) or the receiver's own (TCP) is served.
        msgs_.boxes.clear();
        if (loss == Loss::No_Fix) {
          // Still none: not told again, and the time alone is no fix.
          ASSERT_TRUE(Send(link, No_Fix_Sentences("010200.00")));
          clock_.Advance(1000);
          Check_Gps_Fix_Age(screen_, &panel_);
          EXPECT_TRUE(msgs_.boxes.empty()) << "told once";
          EXPECT_FALSE(Gps_Fix_Missing().isEmpty());
          EXPECT_EQ(InstrumentOnline, 1);
          EXPECT_TRUE(Fix_Taken(link, "020000.00"));
          if (tcp) client.abort();
          Pump_Until([&] { return !socket_.Connected(); });
          msgs_.boxes.clear();
          socket_.Close();
          if (comm_.PortOpen()) comm_.Set_PortOpen(false);
        } else if (!tcp && loss == Loss::Silent) {
          // The link stays open: the receiver that speaks again is current.
          EXPECT_EQ(InstrumentOnline, 1);
          Check_Gps_Fix_Age(screen_, &panel_);
          EXPECT_TRUE(msgs_.boxes.empty()) << "told once";
          EXPECT_TRUE(Fix_Taken(nullptr, "020000.00"));
          comm_.Set_PortOpen(false);
        } else if (tcp) {
          if (loss == Loss::Failed) {
            // The socket listens no more: the next F6 connects again.
            EXPECT_EQ(InstrumentOnline, 0);
            EXPECT_EQ(GpsSocketOpen, 0);
            EXPECT_FALSE(socket_.Listening());
            EXPECT_EQ(screen_.cmdSetuzoku().Text(), "接続(F6)");
            Connect_Gps(comm_, socket_);
            msgs_.boxes.clear();
          }
          EXPECT_EQ(InstrumentOnline, 1);
          QTcpSocket again;
          ASSERT_TRUE(Connect_Client(again));
          EXPECT_TRUE(Fix_Taken(&again, "020000.00"));
          again.abort();
          Pump_Until([&] { return !socket_.Connected(); });
          msgs_.boxes.clear();
          // A peer that gave no fix takes nothing live away: not told.
          QTcpSocket stray;
          ASSERT_TRUE(Connect_Client(stray));
          stray.abort();
          Pump_Until([&] { return !socket_.Connected(); });
          socket_.Close();
        } else {
          EXPECT_EQ(InstrumentOnline, 0);
          EXPECT_FALSE(comm_.PortOpen()) << "closed for the next F6";
          On_Gps_Comm(comm_, screen_, &panel_);
          EXPECT_TRUE(msgs_.boxes.empty()) << "told once";
          EXPECT_EQ(screen_.cmdSetuzoku().Text(), "接続(F6)");
          ASSERT_NO_FATAL_FAILURE(Connect_Receiver(nullptr));
          EXPECT_TRUE(Fix_Taken(nullptr, "020000.00"));
          comm_.Set_PortOpen(false);
        }
        EXPECT_EQ(PointCount, points);
        EXPECT_TRUE(msgs_.Texts().isEmpty()) << msgs_.Texts().join('|').toStdString();
      }
    }
  }
}

// The link's own timer looks at the fix's age: a serial receiver gone
// silent is told without any key.
TEST_F(Gps_Loss_Failures, TheLinksTimerFindsASilentReceiver) {
  GpsReceiverKind = 0;
  ASSERT_TRUE(New_Receiver().Is_Open());
  Connect_Gps(comm_, socket_);
  ASSERT_EQ(InstrumentOnline, 1);
  ASSERT_TRUE(Fix_Taken(nullptr, "010000.00"));
  msgs_.boxes.clear();
  clock_.Advance(GpsFixAgeMs);
  EXPECT_TRUE(Pump_Until([&] { return !msgs_.boxes.empty(); }));
  EXPECT_EQ(msgs_.Texts(), QStringList{GpsReceiverLostText});
  EXPECT_FALSE(Gps_Fix_Missing().isEmpty());
  // Once the link is closed by the user, a fix left behind is not watched.
  ASSERT_TRUE(Fix_Taken(nullptr, "010001.00"));
  comm_.Set_PortOpen(false);
  InstrumentOnline = 0;
  msgs_.boxes.clear();
  clock_.Advance(GpsFixAgeMs);
  Check_Gps_Fix_Age(screen_, &panel_);
  EXPECT_TRUE(msgs_.boxes.empty());
}

// Every way the link closes itself under the receiver ends as the serial
// cable pulled does: told once in words, the link shown down with F6 back on
// 接続, nothing left listening or open, and the next F6 connects again. A
// link that can listen again after the receiver's own close (the table
// above) is no such way.
TEST_F(Gps_Loss_Failures, EveryWayTheLinkClosesItselfEndsAlike) {
  QTcpServer squatter;   // another program on the receiver's port
  QTcpSocket client;
  // The squatter takes the port; the words expected then, with the system's
  // description of a port in use as another try to listen there gets it.
  const auto take_port = [&] {
    const quint16 port = socket_.Local_Port();
    EXPECT_TRUE(squatter.listen(QHostAddress::LocalHost, port)) << squatter.errorString().toStdString();
    QTcpServer probe;
    EXPECT_FALSE(probe.listen(QHostAddress::LocalHost, port));
    return GpsReceiverTcpLostText + QStringLiteral("\r\nListen TCP %1: ").arg(port) + probe.errorString();
  };
  struct Way {
    const char* what;
    Byte kind;
    bool fix_first;                         // a receiver's fix was live before
    std::function<QString()> close_link;    // closes it; the words expected
  };
  const Way ways[] = {
      {"serial cable pulled", 0, true,
       [&] {
         peer_->Unplug();
         return GpsReceiverLostText;
       }},
      {"error on the taken connection", 5, true,
       [&] {
         emit Taken_Peer()->errorOccurred(QAbstractSocket::NetworkError);
         return QStringLiteral("無線ＬＡＮが見つかりません。");
       }},
      {"accept error of the listening socket", 5, false,
       [&] {
         auto* server = socket_.findChild<QTcpServer*>();
         const QString described = server->errorString();
         emit server->acceptError(QAbstractSocket::SocketResourceError);
         return QStringLiteral("ERROR (10055) ") + described;
       }},
      {"receiver's close, its port taken meanwhile", 5, true,
       [&] {
         const QString words = take_port();
         client.disconnectFromHost();
         return words;
       }},
      {"silent receiver dropped, its port taken meanwhile", 5, true,
       [&] {
         const QString words = take_port();
         clock_.Advance(GpsPeerIdleMs);
         socket_.Check_Idle();
         return words;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Reset_Gps_State();
    GpsReceiverKind = way.kind;
    WorkMode = ModeGpsMeasure;
    const bool tcp = Gps_Receiver_On_Socket(way.kind);
    ASSERT_NO_FATAL_FAILURE(Connect_Receiver(way.fix_first ? &client : nullptr));
    screen_.cmdSetuzoku().Set_Text(QStringLiteral("切断(F6)"));
    if (way.fix_first) {
      ASSERT_TRUE(Fix_Taken(tcp ? &client : nullptr, "010000.00"));
    }
    msgs_.boxes.clear();

    const QString words = way.close_link();
    Pump_Until([&] { return !msgs_.boxes.empty(); });
    Pump_Until([] { return false; }, 30);
    EXPECT_EQ(msgs_.Texts(), QStringList{words});
    EXPECT_EQ(InstrumentOnline, 0) << "shown down";
    EXPECT_EQ(screen_.cmdSetuzoku().Text(), "接続(F6)");
    EXPECT_EQ(Gps_Fix_Missing(), QStringLiteral("GPSが接続されていません。接続(F6)してください。"));
    EXPECT_EQ(GpsSocketOpen, 0);
    EXPECT_FALSE(socket_.Listening());
    EXPECT_FALSE(comm_.PortOpen());

    // The port free again, the next F6 connects and the receiver is current.
    squatter.close();
    client.abort();
    ASSERT_NO_FATAL_FAILURE(Connect_Receiver(&client));
    EXPECT_TRUE(Fix_Taken(tcp ? &client : nullptr, "020000.00"));
    EXPECT_TRUE(msgs_.Texts().isEmpty()) << msgs_.Texts().join('|').toStdString();
    client.abort();
    Pump_Until([&] { return !socket_.Connected(); });
    socket_.Close();
    if (comm_.PortOpen()) comm_.Set_PortOpen(false);
    msgs_.boxes.clear();
  }
}

// A mode that shows the receiver's fix (the GPS panel's modes, or one that
// names fields of the fix) is among the uses above: a new one cannot be left
// out. The log's replay has no receiver to lose.
TEST(Gps_Loss_Rows, EveryModeThatShowsAFixHasAUse) {
  Install_Gps_Mode_Handlers();
  const std::set<Integer> tabled = {ModeGpsMeasure, ModeBatter, ModeGpsReplay};
  for (const Work_Mode_Row& row : Work_Mode_Table()) {
    const Work_Mode_Handler* h = Work_Mode_Handler_Of(row.mode);
    if (row.arrangement == Mode_Arrangement::Gps || (h && h->fix_fields)) {
      EXPECT_TRUE(tabled.count(row.mode)) << "mode " << row.mode << " " << row.list_text << " has no use";
    }
  }
  EXPECT_NE(Work_Mode_Handler_Of(ModeBatter), nullptr);
  Uninstall_All_Work_Mode_Handlers();
}

}  // namespace
}  // namespace brolvex::gps_test
