// A site folder from elsewhere whose TIN folder is a link to a
// folder outside the site: a new site; its points read from a SIMA file; its
// TIN folder made a link (as an archive unpacked from another machine keeps
// it); the terrain model built (放射トラバース, F11) and the site saved
// (ﾌｧｲﾙ > 現場の上書き保存). Neither step writes through the link; the model says that its
// files could not be saved and opens no empty 3-D view; the save writes
// the site's own files and names the one it left out; the site opened again
// holds its points.
//
// Hand figures: the seven points of terrain.sim (five with heights give the
// four triangles of the model, which cannot be written).
#include <QDir>
#include <QFile>

#include "core/Genba.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "support/Linked_Site.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Site_Links_Job : public Job {};

TEST_F(Site_Links_Job, ALinkedTinFolderIsLeftOutAndTheSiteSaved) {
  New_Site(QStringLiteral("リンク"));
  ASSERT_FALSE(Site_Folder().isEmpty());
  const QString sima = Scratch(QStringLiteral("terrain.sim"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/terrain.sim"), sima));
  Load_Sima_From_Data_Panel(sima);
  ASSERT_EQ(PointCount, 7);
  const Outside_Folder outside(Scratch(QStringLiteral("outside/")));
  ASSERT_TRUE(outside.Link_Folder(Site_Folder() + QStringLiteral("TIN")));
  const auto before = outside.Snapshot();
  Observation_Screen_From_Menu();

  // The model: its files would go into the linked folder.
  Menu(QStringLiteral("mnuCalcHousya"));
  messages.boxes.clear();
  forms_shown.clear();
  Press(Qt::Key_F11);
  const QStringList told = messages.Texts();
  ASSERT_FALSE(told.isEmpty());
  EXPECT_TRUE(told.front().startsWith(Refused_Site_Files_Message)) << told.join(u'|').toStdString();
  EXPECT_EQ(told.back().toStdString(), QStringLiteral("三角形数： 4\r\n標高のない点 2 点は除きました。\r\n"
                                                      "TINファイルを保存できませんでした。\r\n"
                                                      "TINファイルがないため3D表示は開きません。")
                                           .toStdString());
  EXPECT_FALSE(forms_shown.contains(QStringLiteral("FormWireframe"))) << forms_shown.join(u' ').toStdString();

  // The save: everything but the file in the linked folder.
  messages.boxes.clear();
  Menu(QStringLiteral("mnuFileSave"));
  EXPECT_EQ(messages.Texts().join(u'|').toStdString(),
            (Refused_Site_Files_Message + QStringLiteral("TIN/TIN3Del.txt")).toStdString());
  QFile plot(Site_Folder() + QStringLiteral("Plot.qvn"));
  ASSERT_TRUE(plot.open(QIODevice::ReadOnly));
  const QString points = From_Cp932(plot.readAll());
  for (const char* name : {"B1", "M", "N2"}) EXPECT_TRUE(points.contains(QLatin1String(name))) << name;
  EXPECT_EQ(outside.Snapshot(), before);
  EXPECT_TRUE(QFileInfo(Site_Folder() + QStringLiteral("TIN")).isSymLink());
}

}  // namespace
}  // namespace brolvex::job
