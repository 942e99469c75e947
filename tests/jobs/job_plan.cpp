// Job 6, a large site on the plan: a new site; 9,000 points 2 m apart
// read from a SIMA file (データ管理 > SIMA読込); their names shown (条件 >
// 点表示条件); the observation screen's plan fitted to them (全体), at a
// scale that draws every name. So many circles and names are drawn in bands
// by several threads; the plan must show the pixels it shows when the
// program is kept to one processor and draws them one after the other.
#include <QFile>
#include <QImage>
#include <QSet>
#include <sched.h>

#include "core/State.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Plan_Job : public Job {
 protected:
  // 60 rows by 150 columns of points, 2 m apart, named P1 to P9000.
  static QByteArray Grid_Sima() {
    QByteArray s = "G00,01,Plan:,\r\nZ00,BrolvexPC,\r\nA00,\r\n";
    for (int i = 0; i < Points; ++i) {
      const int n = i + 1;
      s += "A01," + QByteArray::number(n) + ",P" + QByteArray::number(n) + "," + QByteArray::number(2 * (i / 150)) + "," +
           QByteArray::number(2 * (i % 150)) + ",10,\r\n";
    }
    return s + "A99,\r\n";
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
  New_Site(QStringLiteral("大現場"));
  ASSERT_FALSE(Site_Folder().isEmpty());
  const QString sima = Scratch(QStringLiteral("grid.sim"));
  {
    QFile f(sima);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Grid_Sima());
  }
  Load_Sima_From_Data_Panel(sima);
  ASSERT_EQ(PointCount, Points) << messages.Texts().join(QLatin1Char('|')).toStdString();
  Observation_Screen_From_Menu();
  // 条件 > 点表示条件: the points' names shown.
  bool names_set = false;
  When_Shown(QStringLiteral("frmConnect"), [&](Form_Dialog&) {
    Tick(QStringLiteral("Check6"), true);
    Click(QStringLiteral("cmdOK"));
    names_set = true;
  });
  Menu(QStringLiteral("mnuJyoukenPoint"));
  ASSERT_TRUE(names_set);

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

}  // namespace
}  // namespace brolvex::job
