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
//
// Then point files that are no files: a FIFO (whose opening would wait for
// a writer for good), a link to /dev/zero (bytes without end), a folder, a
// sparse file of 4 GB. The opening says which file does not read and why,
// reads no point of it, leaves it as it is and does not hang; another site
// of the list then opens whole. A SIMA file chosen in SIMA読込 and a DXF
// drawing chosen in DXF読込 that are a FIFO are refused in the same words.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

#include "cadio/dxf/DxfBackground.h"
#include "core/Genba.h"
#include "core/frmMenu.h"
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
  // K1 to K6 as a SIMA file in the scratch folder.
  QString Six_Points_Sima() {
    QByteArray sima("G00,01,cut:,\r\nZ00,BrolvexPC,\r\nA00,\r\n");
    for (int k = 1; k <= 6; ++k)
      sima += "A01," + QByteArray::number(k) + ",K" + QByteArray::number(k) + "," + QByteArray::number(100 + 10 * k) +
              ".000," + QByteArray::number(200 + 5 * k) + ".000,10.000,\r\n";
    sima += "A99,\r\n";
    const QString path = Scratch(QStringLiteral("points.sim"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sima);
    return path;
  }
  // DXF読込 from the observation screen's menu, the file chosen with 参照
  // and ＯＫ pressed: what the user was told then.
  QString Dxf_Load_Of(const QString& path) {
    files.answers.push_back(path);
    Menu(QStringLiteral("menuDxf"));
    Activate_Window(QStringLiteral("frmDxfLoad"));
    Click(QStringLiteral("cmdLoad"));
    messages.boxes.clear();
    Click(QStringLiteral("cmdOK1"));
    return messages.Texts().join(u'|');
  }
  // A new site of that name holding K1 to K6, saved on the way back to the
  // menu; its folder in `folder`.
  void Site_Of_Six_Points(const QString& name, QString* folder = nullptr) {
    New_Site(name);
    if (folder) *folder = Site_Folder();
    Load_Sima_From_Data_Panel(Six_Points_Sima());
    ASSERT_EQ(PointCount, 6) << messages.Texts().join(u'|').toStdString();
    Observation_Screen_From_Menu();
    messages.default_answer = AnsYes;
    Menu(QStringLiteral("mnuFileEnd"));
    ASSERT_TRUE(Wait_Until([] { return Window(QStringLiteral("frmMenu")) != nullptr; }));
    messages.default_answer = AnsNo;
  }
};

TEST_F(Damaged_Site_Job, APointFileCutInsideARecordIsToldAndTheCutRecordIsNoPoint) {
  QString folder;
  Site_Of_Six_Points(QStringLiteral("切れた点"), &folder);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(folder.isEmpty());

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

// What stands where the point file should be.
enum class Not_A_File { Fifo, Device_Link, Folder, Too_Large };

struct Not_A_File_Case {
  const char* name;
  Not_A_File kind;
  const char* why;   // the words after the file's path
};

void PrintTo(const Not_A_File_Case& c, std::ostream* os) { *os << c.name; }

class Not_A_File_Job : public Damaged_Site_Job, public ::testing::WithParamInterface<Not_A_File_Case> {
 protected:
  static void Put_In_Place(Not_A_File kind, const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
      case Not_A_File::Fifo: ASSERT_EQ(mkfifo(name.constData(), 0644), 0); break;
      case Not_A_File::Device_Link: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); break;
      case Not_A_File::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
      case Not_A_File::Too_Large: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(4) << 30));   // sparse: nothing written
        break;
      }
    }
  }
  static bool Still_In_Place(Not_A_File kind, const QString& path) {
    const QFileInfo info(path);
    struct stat st {};
    switch (kind) {
      case Not_A_File::Fifo: return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
      case Not_A_File::Device_Link: return info.isSymLink() && info.symLinkTarget() == u"/dev/zero";
      case Not_A_File::Folder: return info.isDir();
      case Not_A_File::Too_Large: return info.isFile() && info.size() == qint64(4) << 30;
    }
    return false;
  }
};

TEST_P(Not_A_File_Job, APointFileThatIsNoFileIsToldAndTheSiteListStaysUsable) {
  const Not_A_File_Case& c = GetParam();
  Site_Of_Six_Points(QStringLiteral("良い"));
  if (HasFatalFailure()) return;
  QString folder;
  Site_Of_Six_Points(QStringLiteral("壊れ"), &folder);
  if (HasFatalFailure()) return;
  const QString plot = folder + QStringLiteral("Plot.qvn");
  Put_In_Place(c.kind, plot);
  if (HasFatalFailure()) return;

  messages.boxes.clear();
  Open_Site_From_Menu(QStringLiteral("壊れ"));
  const QString told = messages.Texts().join(u'|');
  EXPECT_TRUE(told.contains(QDir::toNativeSeparators(plot) + QString::fromUtf8(c.why))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("がありません"))) << "told as missing: " << told.toStdString();
  EXPECT_EQ(LivePointCount, 0);
  EXPECT_TRUE(Still_In_Place(c.kind, plot));

  // The list still opens the other site, whole and without a word.
  messages.boxes.clear();
  Open_Site_From_Menu(QStringLiteral("良い"));
  EXPECT_EQ(LivePointCount, 6) << messages.Texts().join(u'|').toStdString();
  EXPECT_EQ(Find_Point_By_Name(QStringLiteral("K6"), 0) > 0, true);
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Opening, Not_A_File_Job,
    ::testing::Values(Not_A_File_Case{"Fifo", Not_A_File::Fifo, " はファイルではありません。"},
                      Not_A_File_Case{"LinkToADevice", Not_A_File::Device_Link, " はリンクのため読み込みません。"},
                      Not_A_File_Case{"Folder", Not_A_File::Folder, " はファイルではありません。"},
                      Not_A_File_Case{"SparseFourGigabytes", Not_A_File::Too_Large, " は大きすぎます。32 MB までです。"}),
    [](const ::testing::TestParamInfo<Not_A_File_Case>& info) { return std::string(info.param.name); });

TEST_F(Damaged_Site_Job, ASimaFileThatIsAFifoIsRefusedInWords) {
  Site_Of_Six_Points(QStringLiteral("読込"));
  if (HasFatalFailure()) return;
  Open_Site_From_Menu(QStringLiteral("読込"));
  ASSERT_EQ(LivePointCount, 6);
  const QString fifo = Scratch(QStringLiteral("more.sim"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  messages.boxes.clear();
  GenbaChanged = false;
  Load_Sima_From_Data_Panel(fifo);
  const QString told = messages.Texts().join(u'|');
  EXPECT_TRUE(told.contains(QDir::toNativeSeparators(fifo) + QStringLiteral(" はファイルではありません。"))) << told.toStdString();
  EXPECT_EQ(LivePointCount, 6);
  EXPECT_FALSE(GenbaChanged) << "a file refused changed the site";
  EXPECT_TRUE(Menu_Form() != nullptr);
}

TEST_F(Damaged_Site_Job, ADxfDrawingThatIsAFifoIsRefusedInWordsNotAsMissing) {
  Site_Of_Six_Points(QStringLiteral("図面"));
  if (HasFatalFailure()) return;
  Open_Site_From_Menu(QStringLiteral("図面"));
  Observation_Screen_From_Menu();
  const QString fifo = Scratch(QStringLiteral("genkyou.dxf"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const Long lines_before = DxfLineCount;
  const QString told = Dxf_Load_Of(fifo);
  EXPECT_TRUE(told.contains(QDir::toNativeSeparators(fifo) + QStringLiteral(" はファイルではありません。"))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("ファイルがありません。"))) << told.toStdString();
  EXPECT_EQ(DxfLineCount, lines_before);
  EXPECT_EQ(LivePointCount, 6);
}

// DXF読込 given a file that gives no drawing stays at the file's step with
// the refusal in words and nothing added; the user then picks a drawing
// and goes on to the reference taps.
TEST_F(Damaged_Site_Job, ADxfFileThatGivesNoDrawingKeepsTheDialogAtTheFile) {
  Site_Of_Six_Points(QStringLiteral("図面２"));
  if (HasFatalFailure()) return;
  Open_Site_From_Menu(QStringLiteral("図面２"));
  Observation_Screen_From_Menu();
  const QString good = Scratch(QStringLiteral("genkyou.dxf"));
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n10\r\n21\r\n0\r\n"
            "0\r\nENDSEC\r\n0\r\nEOF\r\n");
  }
  const auto plain = [](const QByteArray& bytes) {
    return [bytes](const QString& p) {
      QFile out(p);
      return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
  };
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
    const char* told;
  } drawings[] = {
      {"a FIFO", [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
       " はファイルではありません。"},
      {"a link to a device", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
       " はリンクのため読み込みません。"},
      {"zero bytes", plain(QByteArray()), "DXF"},
      {"an empty drawing", plain("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"),
       "DXFファイルに読み込める図形がありません。"},
      {"no DXF", plain("1,K1,0,0,\r\n"), "DXF"},
  };
  const Long lines_before = DxfLineCount;
  for (const auto& f : drawings) {
    SCOPED_TRACE(f.what);
    const QString bad = Scratch(QStringLiteral("bad.dxf"));
    QFile::remove(bad);
    ASSERT_TRUE(f.make(bad));
    const QString told = Dxf_Load_Of(bad);
    EXPECT_TRUE(told.contains(QString::fromUtf8(f.told))) << told.toStdString();
    EXPECT_FALSE(Find_Widget(QStringLiteral("Frame1"))->isHidden()) << "the dialog went on past the file";
    EXPECT_TRUE(Find_Widget(QStringLiteral("Frame4"))->isHidden());
    EXPECT_EQ(DxfLineCount, lines_before);
    // Another file, chosen in the same dialog, goes on.
    files.answers.push_back(good);
    Click(QStringLiteral("cmdLoad"));
    Click(QStringLiteral("cmdOK1"));
    EXPECT_FALSE(Find_Widget(QStringLiteral("Frame4"))->isHidden());
    EXPECT_EQ(DxfLineCount, 1);
    Click(QStringLiteral("cmdOK"));   // ｷｬﾝｾﾙ
  }
  EXPECT_EQ(LivePointCount, 6);
}

}  // namespace
}  // namespace brolvex::job
