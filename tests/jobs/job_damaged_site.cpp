// A site whose point file was cut at half, as a copy broken on its way from
// another machine: a new site; its six points read from a SIMA file and
// saved on leaving the observation screen; the point file cut inside the
// record of K4. Opened again from the menu (現場を
// 開く), the site says which file and line did not read and how many points it
// holds against the management file's count; the cut record is no point (no
// K4 at a place made up from its cut fields), and the files stay as they
// are: the opening writes nothing.
//
// Hand figures: K1 to K6 at (100 + 10 k, 200 + 5 k); the file cut 5 bytes
// after "K4," leaves K1 to K3 whole and "1,K4,140." of K4.
#include <QFile>

#include "core/Genba.h"
#include "core/PointList.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Damaged_Site_Job : public Job {
 protected:
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(Damaged_Site_Job, APointFileCutInsideARecordIsToldAndTheCutRecordIsNoPoint) {
  New_Site(QStringLiteral("切れた点"));
  const QString folder = Site_Folder();
  ASSERT_FALSE(folder.isEmpty());
  QByteArray sima("G00,01,cut:,\r\nZ00,BrolvexPC,\r\nA00,\r\n");
  for (int k = 1; k <= 6; ++k)
    sima += "A01," + QByteArray::number(k) + ",K" + QByteArray::number(k) + "," + QByteArray::number(100 + 10 * k) +
            ".000," + QByteArray::number(200 + 5 * k) + ".000,10.000,\r\n";
  sima += "A99,\r\n";
  const QString sima_path = Scratch(QStringLiteral("points.sim"));
  {
    QFile f(sima_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sima);
  }
  Load_Sima_From_Data_Panel(sima_path);
  ASSERT_EQ(PointCount, 6) << messages.Texts().join(u'|').toStdString();
  // Saved on the way back to the menu.
  Observation_Screen_From_Menu();
  messages.default_answer = AnsYes;
  Menu(QStringLiteral("mnuFileEnd"));
  ASSERT_TRUE(Wait_Until([] { return Window(QStringLiteral("frmMenu")) != nullptr; }));
  messages.default_answer = AnsNo;

  const QString plot_path = folder + QStringLiteral("Plot.qvn");
  const QByteArray plot = Bytes(plot_path);
  const qsizetype k4 = plot.indexOf(",K4,");
  ASSERT_GT(k4, 0) << plot.toStdString();
  const QByteArray cut = plot.left(k4 + 4 + 5);
  {
    QFile f(plot_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cut);
  }
  const QByteArray kanri = Bytes(folder + QStringLiteral("Kanri.qvn"));

  messages.boxes.clear();
  Open_Site_From_Menu(QStringLiteral("切れた点"));
  ASSERT_EQ(GenbaOpen, -1);
  const QString told = messages.Texts().join(u'|');
  EXPECT_TRUE(told.contains(QStringLiteral("Kanri.qvn の点数： 6 点　読み込んだ点： 3 点"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Plot.qvn の読めない行： 4"))) << told.toStdString();
  EXPECT_TRUE(told.contains(Kept_As_They_Are_Text)) << told.toStdString();
  EXPECT_EQ(LivePointCount, 3);
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("K4"), 0), 0);
  for (Long i = 1; i <= PointCount; ++i)
    if (PointKind[i] != KindDeleted) {
      EXPECT_GE(PointX[i], 110) << PointName[i].toStdString();
    }
  EXPECT_EQ(Bytes(plot_path), cut);
  EXPECT_EQ(Bytes(folder + QStringLiteral("Kanri.qvn")), kanri);
}

}  // namespace
}  // namespace brolvex::job
