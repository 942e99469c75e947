// Control survey, as a surveyor works it: a new site; the known points read
// from a SIMA file; the field book of a connecting traverse measured sight by
// sight from a Sokkia-type instrument on a pseudo-terminal (野帳観測・入力,
// F5 per sight, F7 writes the row, F1 saves it); the traverse computed and
// registered (多角・結合, F6 opens the file, F5 computes, F7 registers and
// shows the calculation sheet).
//
// The traverse is square: B south of S, the legs S-P1 east, P1-P2 north,
// P2-E east, F north of E, every leg 100 m level. Its new points are
// therefore exactly P1 (1000, 1100) and P2 (1100, 1100), height 10.
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

#include "core/PointList.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

const QByteArray Ack("\x06");
const QByteArray Dc1("\x11\r\n");
const QByteArray Nul(QByteArray("\x00\r\n", 3));

// A reading of the instrument: slope distance in millimetres, zenith and
// horizontal angle as dddmmss, blank-separated.
QByteArray Reading(int distance_mm, int zenith_dddmmss, int horizontal_dddmmss) {
  return QString::asprintf("%07d %07d %07d \r\n", distance_mm, zenith_dddmmss, horizontal_dddmmss).toLatin1();
}

struct Sight {
  const char* station;
  const char* target;
  int horizontal;   // dddmmss, the backsight of each station at 0
};

// The field book of the traverse: at each station its backsight first.
const Sight Traverse_Sights[] = {
    {"S", "B", 0},  {"S", "P1", 2700000}, {"P1", "S", 0}, {"P1", "P2", 900000},
    {"P2", "P1", 0}, {"P2", "E", 2700000}, {"E", "P2", 0}, {"E", "F", 900000},
};

class Control_Job : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    ASSERT_TRUE(instrument.Is_Open()) << instrument.Error().toStdString();
    SerialPort::Set_Device_Path(1, instrument.Slave_Path());
    // The instrument takes every command.
    for (const char* command : {"Xa\r\n", "Xb\r\n", "Xc\r\n", "/Dc"}) instrument.On(command, {Ack});
  }
  void TearDown() override {
    SerialPort::Set_Device_Path(1, QString());
    Job::TearDown();
  }

  // The known points from the SIMA file through データ管理 > SIMA読込.
  void Read_Known_Points() {
    const QString sima = Scratch(QStringLiteral("control_known.sim"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/control_known.sim"), sima));
    Click(QStringLiteral("CmdSima"));
    files.answers = {sima};
    Click(QStringLiteral("cmdSimaLoad"));
    Settle();
    Click(QStringLiteral("cmdKanriEnd"));
  }

  // One sight of the field book: the set-up typed, F5 measures, 登録 writes the row.
  void Measure_Sight(const Sight& sight) {
    Type_Enter(QStringLiteral("txtKikai"), QString::fromLatin1(sight.station));
    Type_Enter(QStringLiteral("txtIH"), QStringLiteral("1.500"));
    Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(sight.target));
    Type_Enter(QStringLiteral("txtFH"), QStringLiteral("1.500"));
    const QByteArray reply = Reading(100000, 900000, sight.horizontal);
    instrument.On(Dc1, {reply}, 1);
    instrument.On(Nul, {reply}, 1);
    Press(Qt::Key_F5);
    ASSERT_TRUE(Wait_Until([&] { return !Text(QStringLiteral("txtKyori")).isEmpty() && TsRequestState == 0; }))
        << messages.Texts().join("|").toStdString() << " " << sight.station << " " << sight.target << " sent " << instrument.Received().toHex(' ').toStdString();
    Click(QStringLiteral("cmdTourokuTS"));   // the shown reading, as the button writes it
  }

  Pty_Peer instrument;
};

TEST_F(Control_Job, ConnectingTraverseFromTheFieldToTheRegisteredPoints) {
  New_Site(QStringLiteral("基準点"));
  Read_Known_Points();
  ASSERT_EQ(PointCount, 4);
  Observation_Screen_From_Menu();
  Menu(QStringLiteral("mnuTrvIn"));
  ASSERT_EQ(WorkMode, ModeFieldBook);
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("R1"));
  for (const Sight& sight : Traverse_Sights) Measure_Sight(sight);
  // F1 saves the field book under its route name.
  Press(Qt::Key_F1);
  ASSERT_TRUE(QFile::exists(Site_Folder() + QStringLiteral("R1.kvt"))) << messages.Texts().join("|").toStdString();

  // 多角・結合: F6 opens the observation file; from S (backsight B) to E
  // (closing on F).
  Menu(QStringLiteral("mnuTrvKetugou"));
  ASSERT_EQ(WorkMode, ModeTraverseLink);
  files.answers = {Site_Folder() + QStringLiteral("R1.kvt")};
  Press(Qt::Key_F6);
  ASSERT_EQ(KvtFilePath, Site_Folder() + QStringLiteral("R1"));
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("S"));
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("B"));
  Type_Enter(QStringLiteral("txtSuihei"), QStringLiteral("E"));
  Type_Enter(QStringLiteral("txtVerti"), QStringLiteral("F"));
  messages.boxes.clear();
  messages.answers = {AnsOk};
  Press(Qt::Key_F5);
  ASSERT_FALSE(messages.Texts().isEmpty());
  EXPECT_EQ(messages.Texts().back(), QStringLiteral(" 測角誤差= 0秒\r\n\r\n 実測精度= 1/999999\r\n\r\n 閉合差Ｈ= 0.000m"))
      << messages.Texts().join("|").toStdString();
  // F7: save the coordinates, overwrite none, heights shown; the sheet.
  messages.boxes.clear();
  messages.answers = {AnsYes, AnsYes, AnsOk, AnsYes};
  bool sheet_shown = false;
  When_Dialog(QStringLiteral("frmText"), [&](QWidget& viewer) {
    sheet_shown = Text(QStringLiteral("Text1")).startsWith(QStringLiteral("結合トラバース計算書"));
    viewer.close();
  });
  Press(Qt::Key_F7);
  EXPECT_TRUE(sheet_shown);
  for (auto [name, x, y] : {std::tuple{"P1", 1000.0, 1100.0}, {"P2", 1100.0, 1100.0}}) {
    const Long i = Find_Point_By_Name(QString::fromLatin1(name), 0);
    ASSERT_GT(i, 0) << name << " " << messages.Texts().join("|").toStdString();
    EXPECT_NEAR(PointX[i], x, 0.0005) << name;
    EXPECT_NEAR(PointY[i], y, 0.0005) << name;
    EXPECT_NEAR(PointH[i], 10.0, 0.0005) << name;
  }
}

}  // namespace
}  // namespace brolvex::job
