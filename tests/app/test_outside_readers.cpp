// Every reader of a file from outside the program, fed what is no file it
// can read: a FIFO (never waited on), a folder, a link (never followed, to a
// file or to a device) and a file one byte larger than its kind can hold (a
// sparse one, refused before anything is read). Each keeps nothing of it and tells the user the
// file's path and why.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "area/Kakuti_File.h"
#include "books/Field_Book.h"
#include "books/Kek_File.h"
#include "books/Text_Print_gui.h"
#include "cadio/dxf/DxfImport.h"
#include "cadio/dxf/DxfPartReader.h"
#include "cadio/jwc/JwcReader.h"
#include "cadio/jwc/JwkReader.h"
#include "core/PlotList.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/State.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Gps_Exports.h"
#include "exchange/Sima_File.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsLink.h"
#include "obsfiles/Kvt_Edit.h"
#include "obsfiles/Kvt_File.h"
#include "plan/MapImages.h"
#include "plot/Drawing.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "platform/Sound_Service.h"
#include "route/Ip_File.h"
#include "route/Route_State.h"
#include "route/Stake_Setup_File.h"
#include "sections/Level_Book.h"
#include "sections/Oudan_File.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Run.h"
#include "core/Work_Mode_Constants.h"
#include "support/Hang_Fuse.h"
#include "support/Plain_Gps_Panel.h"
#include "support/Recording_Screen.h"
#include "support/Start_State.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// What a reader did with a file: whether it kept anything of it, and the
// words the user was given.
struct Outcome {
  bool kept = false;
  QString told;
};

// The readers work on process-wide variables, so the fixture hands back what it found: the two
// paths are saved in SetUp, the point count at construction, and the rest is put back by the
// shared start state. The temporary folder goes with the fixture object, after TearDown.
class Outside_Readers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_part_ = PartFilePath;
    saved_work_file_ = WorkFilePath;
    // Called for its effect, with the result dropped: a refusal left over from before would
    // otherwise be told as this test's own.
    Take_Read_Refusal();
  }
  void TearDown() override {
    PartFilePath = saved_part_;
    WorkFilePath = saved_work_file_;
    PointCount = saved_points_;
    Clear_Plot_List();
    Take_Read_Refusal();
    // The site's and the program's folders and the lists the readers fill.
    test::Restore_Start_State();
  }
  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  // The ASSERT ends this helper alone, not the test that calls it; a failed open is still recorded
  // as a failure.
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir dir_;
  QString saved_part_, saved_work_file_;
  // Taken when the fixture is constructed, which comes before SetUp, so it holds the count from
  // before a reader ran.
  Long saved_points_ = PointCount;
  Scripted_Messages messages_;
};

// The words of the boxes shown and of the read last refused.
QString Told(const Scripted_Messages& m) { return m.Texts().join(QLatin1Char('\n')) + Take_Read_Refusal(); }
// The words of the boxes alone: for a screen's routine, which tells the
// user itself and leaves no refusal for a caller to tell.
QString Shown(const Scripted_Messages& m) { return m.Texts().join(QLatin1Char('\n')); }

// Crosses the table of readers with five unusable inputs. For each pair the input is made under
// the reader's own file name, the messages are emptied, the reader runs, and its Outcome is
// checked for time taken, nothing kept, and a text with both path and reason. A new reader needs
// one row: a name it will find, the kind whose limit it obeys, and a lambda that reports every
// trace a partial read could leave.
TEST_F(Outside_Readers, EveryReaderKeepsNothingOfWhatIsNoFileItCanReadAndSaysWhy) {
  using Reader = std::function<Outcome(const QString& path)>;
  const Integer switches[6] = {0, 1, 1, 1, 1, 0};
  // The reader of SIMA's record lines, for each kind of file it reads.
  const auto sima_kind = [&](Coordinate_File_Kind kind) {
    // The kind is captured by value because the returned lambda outlives the call of sima_kind,
    // whose parameter it is; the fixture is still there when the lambda runs.
    return [&, kind](const QString& p) {
      // Comparing with the count just before the read makes points already in the list harmless,
      // and catches a reader that adds points and then reports failure.
      const Long before = PointCount;
      const Sima_Read_Result r = Read_Sima_File(p, kind);
      return Outcome{r.opened || PointCount != before, Told(messages_)};
    };
  };
  const struct {
    const char* what;
    const char* name;
    // Sets the size of the oversized input and nothing else, as the reader is handed just the
    // path. It must be the kind whose limit the reader applies, or the file would not be one byte
    // over.
    Read_Kind kind;
    Reader read;
  } readers[] = {
      {"CSV coordinates", "points.csv", Read_Kind::Points,
       [&](const QString& p) {
         const Long before = PointCount;
         const Csv_Read_Result r = Read_Csv_File(p);
         return Outcome{r.opened || PointCount != before, Told(messages_)};
       }},
      {"SIMA coordinates", "points.sim", Read_Kind::Points, sima_kind(Coordinate_File_Kind::Sima)},
      {"SD coordinates", "points.sdr", Read_Kind::Points, sima_kind(Coordinate_File_Kind::Sd)},
      {"observation file's coordinates", "points.kvt", Read_Kind::Points, sima_kind(Coordinate_File_Kind::Kvt)},
      {"GPX track export", "track.gpx", Read_Kind::Gps_Log,
       [&](const QString& p) {
         const bool saved = Save_Gps_Log_Table(p, Path(QStringLiteral("out.sim")));
         // An output file counts as kept even when the save reports failure, so a half-written
         // export is caught. Nothing deletes it between inputs: once made, it fails the inputs
         // that follow too.
         return Outcome{saved || QFile::exists(Path(QStringLiteral("out.sim"))), Told(messages_)};
       }},
      {"coordinate file by its name", "points.sim", Read_Kind::Points,
       [&](const QString& p) {
         // Cleared first, since a flag already true would look like a change made by this load.
         GenbaChanged = false;
         const Long before = PointCount;
         const bool loaded = Load_Coordinate_File(nullptr, p);
         return Outcome{loaded || GenbaChanged || PointCount != before, Told(messages_)};
       }},
      {"DXF import", "drawing.dxf", Read_Kind::Dxf,
       [&](const QString& p) {
         const Dxf_Import_Result r = Import_Dxf_File(p, 1, switches, 1);
         // This reader's words come from its result, turned into text here, and not from the
         // message boxes.
         return Outcome{r.status != Dxf_Import_Status::Unreadable, Dxf_Import_Message(r)};
       }},
      {"DXF part", "part.dxf", Read_Kind::Dxf,
       [&](const QString& p) {
         Preview_Scale scale{};
         return Outcome{Read_Dxf_File(nullptr, p, scale) || PlotLineCount > 0, Told(messages_)};
       }},
      {"Jw_cad drawing", "drawing.jwc", Read_Kind::Jw_Drawing,
       [&](const QString& p) {
         // The drawing reader gets its path through this global and not as an argument, which is
         // why the fixture saves and restores it.
         PartFilePath = p;
         return Outcome{Read_Jwc_File(nullptr, 1) || PlotLineCount > 0, Told(messages_)};
       }},
      {"Jw_cad figure", "figure.jwk", Read_Kind::Jw_Figure,
       [&](const QString& p) { return Outcome{Read_Houi_Jwk(p) || PlotFigureCount > 0, Told(messages_)}; }},
      {"observation file", "day.kvt", Read_Kind::Observation_Log,
       [&](const QString& p) { return Outcome{Read_Kvt_Lines(p).has_value(), Told(messages_)}; }},
      {"GPS log export", "track.nme", Read_Kind::Gps_Log,
       [&](const QString& p) {
         const bool saved = Save_Gps_Log_Table(p, Path(QStringLiteral("out.csv")));
         return Outcome{saved || QFile::exists(Path(QStringLiteral("out.csv"))), Told(messages_)};
       }},
      {"geoid grid", "gsigeo.dat", Read_Kind::Geoid,
       [&](const QString& p) {
         std::vector<GeoidRow> grid;
         return Outcome{Read_Geoid_File(p, grid) != Geoid_Read::Refused, Told(messages_)};
       }},
      {"picture", "map.jpg", Read_Kind::Picture,
       [&](const QString& p) {
         QString error;
         // The reason comes back through the error argument, so that text is what gets checked,
         // without the boxes.
         const bool read = !Read_Picture(p, &error).isNull();
         return Outcome{read, error};
       }},
      {"GPS log replay", "replay.nme", Read_Kind::Gps_Log,
       [&](const QString& p) {
         WorkFilePath = p;
         Recording_Screen screen;
         Plain_Gps_Panel panel;
         Play_Gps_Log(screen, panel);
         // The panel is new for each run, so a status text in it can only come from this replay.
         return Outcome{!panel.status1.empty(), Told(messages_)};
       }},
      {"settings folder copy", "BrolvexCe.ini", Read_Kind::Settings,
       [&](const QString& p) {
         const QString user = Path(QStringLiteral("user/"));
         // Emptied for each input, so that a settings file found there afterwards was put there by
         // this call.
         QDir(user).removeRecursively();
         const QString app = QFileInfo(p).path() + QLatin1Char('/');
         const bool chosen = Choose_Settings_Folder(app, false, user) == user;
         // Two things are wanted at once: the user folder is still chosen although the copy is
         // refused, and no settings file appears in it. Failing either counts as kept.
         return Outcome{!chosen || Path_Taken(user + QStringLiteral("BrolvexCe.ini")), Told(messages_)};
       }},
      {"settings file", "BrolvexCe.ini", Read_Kind::Settings,
       [&](const QString& p) {
         // The loader takes no path. It finds the file by folder and fixed name, so the row's name
         // has to be exactly the settings file's.
         AppFolder = QFileInfo(p).path() + QLatin1Char('/');
         Reset_Settings_Folder();
         // Marker values: a refused load must leave both as they are, so a change to either shows
         // that something was taken over.
         GenbaName = QStringLiteral("start");
         ShowLots = 7;
         Load_Settings_Ini();
         const bool kept = GenbaName != QStringLiteral("start") || ShowLots != 7;
         Reset_Settings_Folder();
         return Outcome{kept, Told(messages_)};
       }},
      {"sound", "beep.wav", Read_Kind::Sound,
       [&](const QString& p) { return Outcome{Wav_Duration_Ms(p) >= 0, Told(messages_)}; }},
      {"lot boundary", "lot.kak", Read_Kind::Text,
       [&](const QString& p) {
         QString name;
         Byte closure = 2;
         const bool loaded = Load_Kakuti_Boundary(p, name, closure);
         return Outcome{loaded || SelectedCount > 0, Told(messages_)};
       }},
      {"route IP file", "IpData.qvn", Read_Kind::Text,
       [&](const QString& p) {
         // Load_IpData takes no path either; the folder set here and the row's file name together
         // lead it to the input.
         GenbaFolder = QFileInfo(p).path() + QLatin1Char('/');
         Load_IpData();
         return Outcome{IpCount > 0, Told(messages_)};
       }},
      {"stake-out setup", "stake.txt", Read_Kind::Text,
       [&](const QString& p) { return Outcome{Read_Stake_Setup_File(p), Told(messages_)}; }},
      {"cross-section file", "section.odn", Read_Kind::Text,
       [&](const QString& p) { return Outcome{Read_Oudan_File(p).has_value(), Told(messages_)}; }},
      {"levelling book", "route.LVL", Read_Kind::Text,
       [&](const QString& p) { return Outcome{Read_Level_File(p).has_value(), Told(messages_)}; }},
      {"observation sketch", "day.kek", Read_Kind::Text,
       [&](const QString& p) {
         GenbaFolder = QFileInfo(p).path() + QLatin1Char('/');
         return Outcome{Tidy_Kek_File(p), Told(messages_)};
       }},
      {"observation file to edit", "edit.kvt", Read_Kind::Observation_Log,
       [&](const QString& p) {
         KvtFilePath = p;
         // Shown and not Told: the routine must have put up a box itself. Were the reason left
         // just as a refusal, the text would lack it and the checks below would fail.
         return Outcome{Load_Kvt_Stations().has_value(), Shown(messages_)};
       }},
      {"observation file editor's working copy", "Dummy.aaa", Read_Kind::Observation_Log,
       [&](const QString& p) {
         AppFolder = QFileInfo(p).path() + QLatin1Char('/');
         Reset_Settings_Folder();
         GenbaFolder = AppFolder;
         // The unusable input is the working copy; this is the separate file the save would write.
         // It is removed first, so its presence afterwards means the save wrote it.
         KvtFilePath = Path(QStringLiteral("edited.kvt"));
         QFile::remove(KvtFilePath);
         const bool saved = Save_Kvt_Edit(false);
         // Run as a statement of its own so that the extract is tried whatever the save returned;
         // inside the || below it would be skipped after a save that succeeded.
         const bool extracted = Make_Station_Extract(3);
         return Outcome{saved || extracted || QFile::exists(KvtFilePath), Shown(messages_)};
       }},
      {"traverse route's observation sketch", "route.kek", Read_Kind::Text,
       [&](const QString& p) {
         WorkMode = ModeTraverseOpen;
         Recording_Screen screen;
         screen.Control(u"txtKikai").Set_Text(QStringLiteral("K1"));
         screen.Control(u"txtBs").Set_Text(QStringLiteral("K2"));
         const bool built = Build_Traverse_Route(screen, p);
         return Outcome{built || TraverseResultValid, Shown(messages_)};
       }},
      {"field book of an observation file", "book.kvt", Read_Kind::Observation_Log,
       [&](const QString& p) {
         GenbaFolder = QFileInfo(p).path() + QLatin1Char('/');
         ObsFileExt = QStringLiteral(".kvt");
         // The path is given without its extension: "book" with the ".kvt" set above makes
         // book.kvt, the name of this row's input.
         const bool made = Make_Kansoku_Syubo(Path(QStringLiteral("book")), false);
         return Outcome{made, Told(messages_)};
       }},
      {"printed text", "list.txt", Read_Kind::Text,
       [&](const QString& p) { return Outcome{Print_Plain_File(p), Told(messages_)}; }},
      {"geoid at the start", "gsigeo2011_ver2QvnPC.dat", Read_Kind::Geoid,
       [&](const QString& p) {
         AppFolder = QFileInfo(p).path() + QLatin1Char('/');
         Load_Geoid();
         return Outcome{GeoidState == 2, Told(messages_)};
       }},
  };
  // A well-formed, readable target, so a refusal of the link to it is due to the link and not to
  // what it points at.
  Write(QStringLiteral("outside.txt"), "1,P1,0,0,\r\n");
  for (const auto& r : readers) {
    SCOPED_TRACE(r.what);
    const QString name = QString::fromLatin1(r.name);
    // Built anew for each reader because the last entry takes its size from that reader's kind.
    const struct {
      const char* what;
      const char* why;
      std::function<bool(const QString&)> make;
    } inputs[] = {
        {"a FIFO", "はファイルではありません。",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }},
        {"a folder", "はファイルではありません。", [](const QString& p) { return QDir().mkdir(p); }},
        {"a link", "はリンクのため読み込みません。",
         [&](const QString& p) { return QFile::link(Path(QStringLiteral("outside.txt")), p); }},
        {"a link to a device", "はリンクのため読み込みません。",
         [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
        {"larger than its kind holds", "は大きすぎます。",
         [&](const QString& p) {
           QFile f(p);
           // One byte past the limit is the smallest size that must be refused. Resizing sets the
           // length without writing data, and the file is closed when the lambda returns, before
           // the reader opens it.
           return f.open(QIODevice::WriteOnly) && f.resize(Read_Limit(r.kind) + 1);
         }},
    };
    for (const auto& in : inputs) {
      SCOPED_TRACE(in.what);
      const QString path = Path(name);
      // All five inputs use the same path, so the one before has to go. This removes a file, a
      // FIFO or a link (the link itself, not its target); a folder is left to the next line. Both
      // do nothing when the path is free.
      QFile::remove(path);
      QDir(path).removeRecursively();
      // Ends the whole test if the input cannot be made: a reader facing a missing file would
      // prove nothing about this case.
      ASSERT_TRUE(in.make(path));
      // Emptied after the input is made and just before the read, so the words checked below
      // belong to this pair alone.
      messages_.boxes.clear();
      Take_Read_Refusal();
      QElapsedTimer took;
      took.start();
      const Outcome o = r.read(path);
      // Catches a reader that waits for a writer on the FIFO or keeps reading the endless device
      // before it gives up.
      EXPECT_LT(took.elapsed(), Hang_Fuse_Ms);
      EXPECT_FALSE(o.kept);
      EXPECT_TRUE(o.told.contains(QDir::toNativeSeparators(path))) << o.told.toStdString();
      EXPECT_TRUE(o.told.contains(QString::fromUtf8(in.why))) << o.told.toStdString();
    }
    // The last input must not stay behind: later rows look in this same folder for files by fixed
    // names, and some rows share a name.
    QFile::remove(Path(name));
    QDir(Path(name)).removeRecursively();
  }
}

}  // namespace
}  // namespace brolvex
