// Job 6, a large site on the plan: a new site; 9,000 points 2 m apart
// read from a SIMA file (データ管理 > SIMA読込); their names shown (条件 >
// 点表示条件); the observation screen's plan fitted to them (全体), at a
// scale that draws every name. So many circles and names are drawn in bands
// by several threads; the plan must show the pixels it shows when the
// program is kept to one processor and draws them one after the other.
//
// Then points measured one by one on that plan: the radial traverse
// (計算 > 放射トラバース) from a station among the site's points, a
// Sokkia-type instrument on a pseudo-terminal, the backsight taken (F6) and
// shot after shot registered (F7). After each registration the plan shows
// the points measured so far, drawn on the picture of the points it kept
// from the registration before; it must show the pixels of drawing the
// whole site afresh.
#include <QFile>
#include <QImage>
#include <QSet>
#include <sched.h>

#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Memory.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Plan_Job : public Job {
 protected:
  // `points` points in rows of `columns`, `spacing` m apart, named P1 on,
  // then the named points given.
  struct Named_Point {
    const char* name;
    int x, y;
  };
  static QByteArray Grid_Sima(int points, int columns, int spacing, std::initializer_list<Named_Point> more = {}) {
    QByteArray s = "G00,01,Plan:,\r\nZ00,BrolvexPC,\r\nA00,\r\n";
    const auto add = [&s](int n, const QByteArray& name, int x, int y) {
      s += "A01," + QByteArray::number(n) + "," + name + "," + QByteArray::number(x) + "," + QByteArray::number(y) +
           ",10,\r\n";
    };
    for (int i = 0; i < points; ++i)
      add(i + 1, "P" + QByteArray::number(i + 1), spacing * (i / columns), spacing * (i % columns));
    int n = points;
    for (const Named_Point& p : more) add(++n, p.name, p.x, p.y);
    return s + "A99,\r\n";
  }
  // A new site of the points, the observation screen open on it and the
  // points' names shown (条件 > 点表示条件).
  void Open_Site_With_Names(const QByteArray& sima_bytes, Long points) {
    New_Site(QStringLiteral("大現場"));
    ASSERT_FALSE(Site_Folder().isEmpty());
    const QString sima = Scratch(QStringLiteral("grid.sim"));
    {
      QFile f(sima);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(sima_bytes);
    }
    Load_Sima_From_Data_Panel(sima);
    ASSERT_EQ(PointCount, points) << messages.Texts().join(QLatin1Char('|')).toStdString();
    Observation_Screen_From_Menu();
    Show_Names(true);
  }
  void Show_Names(bool on) {
    bool set = false;
    When_Shown(QStringLiteral("frmConnect"), [&](Form_Dialog&) {
      Tick(QStringLiteral("Check6"), on);
      Click(QStringLiteral("cmdOK"));
      set = true;
    });
    Menu(QStringLiteral("mnuJyoukenPoint"));
    ASSERT_TRUE(set);
  }
  QImage Plan_After_Fit() {
    Click(QStringLiteral("cmdZentai"));
    Settle();
    QWidget* plan = Find_Widget(QStringLiteral("PicMain"));
    return plan ? plan->grab().toImage() : QImage();
  }
  static constexpr int Points = 9000;
};

TEST_F(Plan_Job, ALargeSiteIsDrawnOnThePlanAsOnOneProcessor) {
  // 60 rows by 150 columns of points, 2 m apart.
  Open_Site_With_Names(Grid_Sima(Points, 150, 2), Points);
  if (HasFatalFailure()) return;

  const QImage threaded = Plan_After_Fit();
  ASSERT_FALSE(threaded.isNull());
  // The names are drawn: their blended edges bring many shades.
  QSet<QRgb> shades;
  for (int y = 0; y < threaded.height(); y += 3)
    for (int x = 0; x < threaded.width(); ++x) shades.insert(threaded.pixel(x, y));
  EXPECT_GT(shades.size(), 40) << "the names on the plan ";

  // The same with the program kept to the processor it runs on.
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  CPU_SET(std::max(sched_getcpu(), 0), &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const QImage alone = Plan_After_Fit();
  sched_setaffinity(0, sizeof all, &all);
  EXPECT_EQ(threaded, alone);
}

TEST_F(Plan_Job, PointsMeasuredOneByOneShowAsTheWholeSiteDrawnAfresh) {
  Pty_Peer instrument;
  ASSERT_TRUE(instrument.Is_Open()) << instrument.Error().toStdString();
  SerialPort::Set_Device_Path(1, instrument.Slave_Path());
  struct Port_Reset {
    ~Port_Reset() { SerialPort::Set_Device_Path(1, QString()); }
  } port_reset;
  // 21 by 21 points 5 m apart, the station S1 in the middle and its
  // backsight B1 50 m north, on the site's edge.
  Open_Site_With_Names(Grid_Sima(441, 21, 5, {{"S1", 50, 50}, {"B1", 100, 50}}), 443);
  if (HasFatalFailure()) return;
  Menu(QStringLiteral("mnuCalcHousya"));
  ASSERT_EQ(WorkMode, ModeRadial);
  Plan_After_Fit();
  // The instrument takes every command.
  for (const char* command : {"Xa\r\n", "Xb\r\n", "Xc\r\n", "/Dc"}) instrument.On(command, {"\x06"});
  Type_Enter(QStringLiteral("txtKikai"), QStringLiteral("S1"));
  Type_Enter(QStringLiteral("txtBs"), QStringLiteral("B1"));
  Type_Enter(QStringLiteral("txtIH"), QStringLiteral("1.5"));
  Type_Enter(QStringLiteral("txtFH"), QStringLiteral("1.5"));
  // F6: the backsight reads 0°00'00" at 50 m.
  instrument.On("\r\n", {"0500000 0900000 0000000 \r\n"}, 1);
  Press(Qt::Key_F6);
  ASSERT_TRUE(Wait_Until([] { return BacksightDone == 1 && TsMeasurePhase == 0; }))
      << messages.Texts().join(QLatin1Char('|')).toStdString();

  // F7 measures and registers each shot: 10 to 30 m at turning angles, all
  // within the site, so that 全体 keeps its view.
  const Long reused_before = PicMain_Picture().redraw_memory ? PicMain_Picture().redraw_memory->reuses : 0;
  const QByteArray Dc1("\x11\r\n"), Nul(QByteArray("\x00\r\n", 3));
  for (int k = 0; k < 8; ++k) {
    const QByteArray reply = QString::asprintf("%07d 0900000 %03d0000 \r\n", 10000 + 2500 * k, 45 * k).toLatin1();
    instrument.On(Dc1, {reply}, 1);
    instrument.On(Nul, {reply}, 1);
    const Long before = PointCount;
    Press(Qt::Key_F7);
    ASSERT_TRUE(Wait_Until([&] { return PointCount == before + 1 && TsRequestState == 0; }))
        << "shot " << k << ": " << messages.Texts().join(QLatin1Char('|')).toStdString();
  }
  ASSERT_TRUE(PicMain_Picture().redraw_memory);
  // Every registration after the first drew its point on the kept picture.
  EXPECT_GE(PicMain_Picture().redraw_memory->reuses - reused_before, 7);

  // 全体 shows the plan from the kept picture (nothing changed since); the
  // names hidden and shown again make the next 全体 draw it all afresh.
  const Long reused = PicMain_Picture().redraw_memory->reuses;
  const QImage kept = Plan_After_Fit();
  EXPECT_EQ(PicMain_Picture().redraw_memory->reuses, reused + 1);
  Show_Names(false);
  Show_Names(true);
  const QImage fresh = Plan_After_Fit();
  EXPECT_EQ(PicMain_Picture().redraw_memory->reuses, reused + 1);
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(kept, fresh);
}

}  // namespace
}  // namespace brolvex::job
