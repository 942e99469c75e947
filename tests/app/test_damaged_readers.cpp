// Every reader of outside bytes that is not a site file or a coordinate file
// (those have tables of their own), fed the same damaged copies of a small
// whole file: cut at every tenth, 4 kB of junk after it, a NUL at the start
// of each field, each separator changed, written in UTF-8 where the file is
// code page 932, one digit of a number made a letter. Whatever the reader
// keeps is something the whole file gives (no record made up, no field
// shifted), and when anything was lost the user is told, naming the file;
// the peer's messages are refused in words rather than acted on.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <gtest/gtest.h>

#include "books/Kek_File.h"
#include "cadio/dxf/DxfBackground.h"
#include "cadio/dxf/DxfImport.h"
#include "cadio/jwc/JwcReader.h"
#include "cadio/jwc/JwkReader.h"
#include "core/Kvt_Records.h"
#include "core/PlotList.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "exchange/Gps_Exports.h"
#include "geodesy/Geoid.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/GpsLink.h"
#include "geodesy/GpsState.h"
#include "measurement/Lan_Link.h"
#include "measurement/Lan_Messages.h"
#include "obsfiles/Kvt_Edit.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Kvt_Grid.h"
#include "observation/Observation_State.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Read_Limits.h"
#include "plan/MapImages.h"
#include "plan/PlanView.h"
#include "plot/Drawing.h"
#include "support/Damaged_Bytes.h"
#include "support/Plain_Gps_Panel.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"
#include "traverse/Route_Builder.h"

namespace brolvex {
namespace {

// What a reader kept of a file, as comparable records, and the words the
// user was given.
struct Read_Back {
  QStringList kept;
  QString told;
};

QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(BROLVEX_FIXTURES "/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Cp932_Lines(const QStringList& lines) { return To_Cp932(lines.join(QStringLiteral("\r\n")) + "\r\n"); }

// A day's observation file: a set-up, two sights (one to a point named in
// kana, written without a check character) and a coordinate point.
QByteArray Observation_File() {
  Kvt_Header b;
  b.title = QStringLiteral("day");
  b.instrument = QStringLiteral("SET");
  b.number = QStringLiteral("123");
  b.observer = QStringLiteral("obs");
  b.date = QStringLiteral("26/01/02");
  b.zone = QStringLiteral("09");
  const Kvt_Station d{QStringLiteral("K1"), QStringLiteral("1.500"), QStringLiteral("9911002"),
                      QStringLiteral(" 9:05"), QStringLiteral(" 9:10")};
  Kvt_Sight f1{QStringLiteral("K2"),        QString(),   QStringLiteral("1.600"), QStringLiteral("r9001"),
               QStringLiteral("90.1020"),   QStringLiteral("89.5950"), {}};
  f1.distances = {QStringLiteral("12.345"), QStringLiteral("12.346"), QString(), QString()};
  Kvt_Sight f2{QStringLiteral("境界1"),     QStringLiteral("杭"), QStringLiteral("1.650"), QStringLiteral("r9002"),
               QStringLiteral("180.3040"), QStringLiteral("90.0510"), {}};
  f2.distances = {QStringLiteral("23.456"), QString(), QString(), QString()};
  return Cp932_Lines({Kvt_A_Line(), Kvt_B_Line(b), Kvt_D_Line(d), Kvt_E_Line(), Kvt_F_Line(f1), Kvt_F_Line(f2),
                      Kvt_G_Line({QStringLiteral("K2"), 105.5, -20.25, 3.5}), Kvt_Z_Line()});
}

// The field book a traverse runs on: two set-ups, the first with its
// backsight, a sight to the next station and a side sight named in kana.
QByteArray Field_Book_Records() {
  return Cp932_Lines({Kek_Kind_Record(false), Kek_Station_Record(QStringLiteral("S"), QStringLiteral("1.500")),
                      Kek_Sight_Record(QStringLiteral("B"), QString(), QStringLiteral("1.500"),
                                       QStringLiteral("0.0000"), QStringLiteral("90.0000"), QStringLiteral("50.000")),
                      Kek_Sight_Record(QStringLiteral("境界1"), QStringLiteral("杭"), QStringLiteral("1.650"),
                                       QStringLiteral("180.3040"), QStringLiteral("90.0510"), QString()),
                      Kek_Sight_Record(QStringLiteral("P1"), QString(), QStringLiteral("1.400"),
                                       QStringLiteral("90.1020"), QStringLiteral("89.5950"), QStringLiteral("25.000")),
                      Kek_Kind_Record(false), Kek_Station_Record(QStringLiteral("P1"), QStringLiteral("1.450")),
                      Kek_Sight_Record(QStringLiteral("S"), QString(), QStringLiteral("1.500"),
                                       QStringLiteral("0.0000"), QStringLiteral("90.0000"), QStringLiteral("25.000"))});
}

// A receiver's log: a fix of each kind the log readers take, between
// sentences they pass over.
const QByteArray Gps_Log =
    "$GPRMC,000000.00,A,3539.12345678,N,13944.56789012,E,0.1,12.3,010126,,*0F\r\n"
    "$GPGGA,000001.00,3539.12345678,N,13944.56789012,E,4,12,0.84,40.123,M,36.789,M,1.6,0133*41\r\n"
    "$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7F\r\n"
    "$PTNL,GGK,000002.00,010126,3539.12346000,N,13944.56790000,E,3,09,1.9,EHT80.123,M*48\r\n"
    "$GNGGA,000004.00,3539.12347000,N,13944.56791000,E,5,12,0.9,40.2,M,36.789,M,,*45\r\n";

QString Number_Text(Double v) { return QString::number(v, 'g', 12); }

// A geoid grid file: 4-byte little-endian heights row after row, all 40 m
// but the last node, which has no data.
QByteArray Geoid_Bytes() {
  const QByteArray node("\x00\x00\x20\x42", 4);   // 40.0f
  QByteArray b = node.repeated(GeoidFileBytes / 4 - 1);
  b += QByteArray("\x00\xc0\x79\x44", 4);          // 999.0f
  return b;
}

// Every setting the settings file holds, as "line|value", that differs from
// what a load without the file leaves: what a load of the file kept of it.
// Each setting starts from a value no line of the fixture holds.
QStringList Settings_Kept_From(const QString& program_folder, bool with_file) {
  for (const Settings_Line& row : Settings_Lines())
    std::visit([](auto p) {
      using P = decltype(p);
      if constexpr (std::is_same_v<P, QString*>) *p = QStringLiteral("start");
      else if constexpr (!std::is_same_v<P, std::monostate>) *p = 7;
    }, row.setting);
  const QString file = program_folder + QStringLiteral("BrolvexCe.ini");
  const QString away = program_folder + QStringLiteral("away.ini");
  if (!with_file) QFile::rename(file, away);
  AppFolder = program_folder;
  Reset_Settings_Folder();
  Load_Settings_Ini();
  if (!with_file) QFile::rename(away, file);
  QStringList values;
  for (const Settings_Line& row : Settings_Lines())
    std::visit([&](auto p) {
      using P = decltype(p);
      if constexpr (std::is_same_v<P, QString*>) values << QString::number(row.line) + u'|' + *p;
      else if constexpr (!std::is_same_v<P, std::monostate>) values << QString::number(row.line) + u'|' + Number_Text(*p);
    }, row.setting);
  return values;
}

class Damaged_Readers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = {PartFilePath, WorkFilePath};
    saved_mode_ = WorkMode;
    saved_zone_ = CoordZone;
    saved_quality_ = GpsQualityLimit;
    saved_receiver_ = GpsReceiverKind;
    saved_background_ = DxfImportToBackground;
    saved_grid_changed_ = GridDataChanged;
    saved_app_folder_ = AppFolder;
    saved_geoid_state_ = GeoidState;
    saved_geoid_.swap(GeoidGrid);
    Set_Clock_Service(&clock_);
    Take_Read_Refusal();
  }
  void TearDown() override {
    PartFilePath = saved_[0];
    WorkFilePath = saved_[1];
    WorkMode = saved_mode_;
    CoordZone = saved_zone_;
    GpsQualityLimit = saved_quality_;
    GpsReceiverKind = saved_receiver_;
    DxfImportToBackground = saved_background_;
    GridDataChanged = saved_grid_changed_;
    AppFolder = saved_app_folder_;
    GeoidState = saved_geoid_state_;
    GeoidGrid.swap(saved_geoid_);
    Reset_Settings_Folder();
    Clear_Dxf_Background();
    Clear_Plot_List();
    PlotFigureCount = 0;
    PlotFigure.assign(1, PlotFigureRec{});
    Set_Clock_Service(nullptr);
    Take_Read_Refusal();
  }
  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  QString Told() { return messages_.Texts().join(QLatin1Char('\n')) + Take_Read_Refusal(); }

  QTemporaryDir dir_;
  std::array<QString, 2> saved_;
  Integer saved_mode_ = 0, saved_zone_ = 0;
  Byte saved_quality_ = 0, saved_background_ = 0, saved_grid_changed_ = 0, saved_receiver_ = 0;
  Byte saved_geoid_state_ = 0;
  QString saved_app_folder_;
  std::vector<GeoidRow> saved_geoid_;
  Manual_Clock clock_{10};
  Scripted_Messages messages_;
};

struct Reader_Row {
  const char* what;
  const char* name;  // of the file as the reader is given it
  QByteArray whole;
  Damage_Options damage;
  std::function<Read_Back(const QString& path)> read;
  // Damages a reader is not asked to see: a cut or a changed byte that
  // leaves a whole record of another value. Empty for none.
  std::function<bool(const Damage&)> unseen = nullptr;
  // Damages that leave a whole file of other values, which no reader can
  // tell from one written so: neither checked. Empty for none.
  std::function<bool(const Damage&)> other_file = nullptr;
};

TEST_F(Damaged_Readers, NoReaderKeepsWhatDidNotReadAndEachTellsTheFile) {
  const Integer switches[6] = {0, 1, 1, 1, 1, 0};
  const std::vector<Reader_Row> readers = {
      // What is kept: the records every reader of the file parses; what is
      // told: the field book grid's load, as the user reads a file in.
      {"observation file", "day.kvt", Observation_File(), {',', ';', nullptr, true, "12.345"},
       [&](const QString& p) {
         Read_Back r;
         if (const auto file = Read_Kvt_File(p)) {
           for (const Kvt_Header& b : file->headers)
             r.kept << QStringList{b.title, b.instrument, b.number, b.observer, b.date, b.program, b.zone}.join(u'|');
           for (const Kvt_Group& g : file->groups) {
             const Kvt_Station& d = g.station;
             r.kept << QStringList{d.name, d.instrument_height, d.pattern, d.start, d.end}.join(u'|');
             for (const Kvt_Sight& f : g.sights)
               r.kept << (QStringList{f.target, f.memo, f.target_height, f.sequence, f.horizontal, f.vertical} +
                          QStringList(f.distances.begin(), f.distances.end()))
                             .join(u'|');
           }
           for (const Kvt_Point& g : file->points)
             r.kept << QStringList{g.name, Number_Text(g.x), Number_Text(g.y), Number_Text(g.h)}.join(u'|');
         }
         WorkMode = ModeFieldBook;
         GridDataChanged = 0;
         Recording_Screen screen;
         screen.Grid1().Set_Cols(14);
         Load_Kvt_To_Grid(screen, p, QStringLiteral("day"), 0);
         r.told = Told();
         return r;
       }},
      // The editor's list of set-ups: what is kept, each set-up and its line,
      // and the date it is listed under when it has one.
      {"observation file to edit", "edit.kvt", Observation_File(), {',', ';', nullptr, true, "12.345"},
       [&](const QString& p) {
         AppFolder = QFileInfo(p).path() + QLatin1Char('/');
         Reset_Settings_Folder();
         GenbaFolder = AppFolder;
         KvtFilePath = p;
         Read_Back r;
         if (const auto list = Load_Kvt_Stations())
           for (const Kvt_Edit_Station& st : list->stations) {
             r.kept << st.name + u'|' + QString::number(st.line_no);
             if (!st.date.isEmpty()) r.kept << QStringLiteral("date of ") + QString::number(st.line_no) + u'|' + st.date;
           }
         // The editor tells the user itself.
         r.told = messages_.Texts().join(QLatin1Char('\n'));
         Take_Read_Refusal();
         return r;
       }},
      // The traverse route's reading of the day's field book: the station
      // and sight records it goes on with.
      {"traverse route's field book", "route.kek", Field_Book_Records(), {',', ';', nullptr, true, "25.000"},
       [&](const QString& p) {
         Read_Back r;
         if (const auto book = Read_Field_Book(p))
           for (const Book_Line& l : book->lines)
             if (l.kind == u'D' || l.kind == u'F') r.kept << l.text;
         r.told = Told();
         return r;
       }},
      {"GPS log export", "track.nme", Gps_Log, {',', ';', nullptr, false, "40.123"},
       [&](const QString& p) {
         const QString out = Path(QStringLiteral("track.txt"));
         QFile::remove(out);
         Read_Back r;
         if (Save_Gps_Log_Table(p, out)) {
           QFile f(out);
           if (f.open(QIODevice::ReadOnly)) r.kept = Split_Lines(From_Cp932(f.readAll())).mid(3);
         }
         r.kept.removeAll(QString());
         r.told = Told();
         return r;
       }},
      // A GPX track of named way points and track points, one of them
      // written over two lines; what is kept: the SIMA records made of it.
      {"GPX track export", "track.gpx",
       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                  "<gpx version=\"1.1\" creator=\"test\">\r\n"
                  "<wpt lat=\"36.000100000\" lon=\"139.833433333\"><name>G1</name></wpt>\r\n"
                  "<wpt lat=\"36.001000000\" lon=\"139.833333333\">\r\n<name>境界2</name>\r\n</wpt>\r\n"
                  "<trk><trkseg>\r\n"
                  "<trkpt lat=\"36.002000000\" lon=\"139.834333333\"/>\r\n"
                  "</trkseg></trk>\r\n</gpx>\r\n"),
       {' ', ';', nullptr, false, "36.001000000"},
       [&](const QString& p) {
         const QString out = Path(QStringLiteral("track.sim"));
         QFile::remove(out);
         Read_Back r;
         if (Save_Gps_Log_Table(p, out)) {
           QFile f(out);
           if (f.open(QIODevice::ReadOnly))
             for (const QString& line : Split_Lines(From_Cp932(f.readAll())))
               if (line.startsWith(QStringLiteral("A01,"))) {
                 // Numbered in the order taken: a point named by its
                 // number has no name of the file's.
                 const QStringList f = line.split(u',');
                 const QString place = f.mid(3, 3).join(u',');
                 r.kept << place;
                 if (f[2] != f[1]) r.kept << QStringLiteral("name at ") + place + u'|' + f[2];
               }
         }
         r.told = Told();
         return r;
       }},
      {"GPS log replay", "replay.nme", Gps_Log, {',', ';', nullptr, false, "40.123"},
       [&](const QString& p) {
         WorkFilePath = p;
         Recording_Screen screen;
         Plain_Gps_Panel panel;
         Play_Gps_Log(screen, panel);
         Read_Back r;
         r.kept = QStringList(panel.status1.begin(), panel.status1.end());
         r.told = Told();
         return r;
       }},
      {"DXF import to the background", "part.dxf", Fixture("cadio/part.dxf"), {'\n', ' ', nullptr, true, "\n90"},
       [&](const QString& p) {
         Clear_Dxf_Background();
         DxfImportToBackground = 1;
         const Dxf_Import_Result result = Import_Dxf_File(p, 0, switches, 1);
         Read_Back r;
         for (Long i = 1; i <= DxfLineCount; ++i)
           for (Long v = DxfLines[i].FirstVertex; v < DxfLines[i].LastVertex; ++v)
             r.kept << Number_Text(DxfVertices[v].X) + u',' + Number_Text(DxfVertices[v].Y) + u'-' +
                           Number_Text(DxfVertices[v + 1].X) + u',' + Number_Text(DxfVertices[v + 1].Y);
         for (Long i = 1; i <= DxfPointCount; ++i)
           r.kept << QStringLiteral("P ") + Number_Text(DxfPoints[i].X) + u',' + Number_Text(DxfPoints[i].Y);
         r.told = Dxf_Import_Message(result) + Told();
         return r;
       }},
      {"Jw_cad drawing", "drawing.jwc", Fixture("cadio/drawing.jwc"), {',', ';', nullptr, false, "500", 200, 400, true},
       [&](const QString& p) {
         PartFilePath = p;
         Read_Back r;
         if (Read_Jwc_File(nullptr, 1)) {
           for (Integer i = 1; i <= PlotLineCount; ++i) {
             const PlotLineRec& l = PlotLine[i];
             r.kept << QStringList{QString::number(l.Shape), Number_Text(l.X1), Number_Text(l.Y1), Number_Text(l.X2),
                                   Number_Text(l.Y2), Number_Text(l.Size), QString::number(l.LineType)}
                           .join(u',');
           }
           for (Integer i = 1; i <= PlotTextCount; ++i)
             r.kept << PlotText[i].Text + u',' + Number_Text(PlotText[i].X) + u',' + Number_Text(PlotText[i].Y);
           for (Integer i = 1; i <= PlotMarkCount; ++i)
             r.kept << QStringLiteral("M ") + Number_Text(PlotMark[i].X) + u',' + Number_Text(PlotMark[i].Y);
         }
         r.told = Told();
         return r;
       }},
      {"Jw_cad figure", "north.jwk", Fixture("cadio/north.jwk"), {',', ';', nullptr, false, "100", 200, 400, true},
       [&](const QString& p) {
         Read_Back r;
         if (Read_Houi_Jwk(p))
           for (Integer i = 1; i <= PlotFigureCount; ++i) {
             const PlotFigureRec& f = PlotFigure[i];
             r.kept << QStringList{QString::number(f.Shape), Number_Text(f.X1), Number_Text(f.Y1), Number_Text(f.X2),
                                   Number_Text(f.Y2), Number_Text(f.Size)}
                           .join(u',');
           }
         r.told = Told();
         return r;
       }},
      // A map picture placed by its world file; what is kept: the edges it
      // is placed at. A cut within the last number leaves a file of another
      // number (the format needs no line end after it).
      {"world file", "map.jgw", QByteArray("0.5\r\n0\r\n0\r\n-0.5\r\n-9950\r\n-9900\r\n"),
       {'\n', ';', "-9950", false, "-9900"},
       [&](const QString& p) {
         GenbaFolder = Path(QStringLiteral("site/"));
         QDir().mkpath(GenbaFolder);
         const QString jpg = Path(QStringLiteral("map.jpg"));
         QImage picture(40, 30, QImage::Format_RGB32);
         picture.fill(Qt::white);
         EXPECT_TRUE(picture.save(jpg, "JPEG"));
         MapImagePath = jpg;
         Read_Back r;
         if (Load_World_File_Image(jpg, p))
           r.kept << QStringList{Number_Text(BackImageTopX), Number_Text(BackImageLeftY), Number_Text(BackImageBottomX),
                                 Number_Text(BackImageRightY)}
                         .join(u',');
         r.told = Told();
         return r;
       },
       nullptr, [](const Damage& d) { return d.what.starts_with("cut at 9"); }},
      // The grid as its file holds it, every node 40 m but one without
      // data; what is kept: each height the loaded grid holds.
      {"geoid grid", "gsigeo2011_ver2QvnPC.dat", Geoid_Bytes(),
       {'\x42', '\x7f', nullptr, false, nullptr, 4, 8, true},
       [&](const QString& p) {
         AppFolder = QFileInfo(p).path() + QLatin1Char('/');
         Load_Geoid();
         Read_Back r;
         if (GeoidState == 2) {
           std::set<Single> heights;
           for (int row = 1; row <= GeoidRows; ++row) heights.insert(GeoidGrid[row].value.begin(), GeoidGrid[row].value.end());
           for (const Single h : heights) r.kept << Number_Text(h);
         }
         r.told = Told().remove(QStringLiteral("ジオイド ファイル読込ました。"));
         return r;
       }},
      // The program's settings, a value a line; what is kept: each setting
      // the load took from the file. Only numbers have blanks around them.
      {"settings file", "BrolvexCe.ini", Fixture("settings/BrolvexCe.ini"), {' ', ';', nullptr, true, "3108"},
       [&](const QString& p) {
         const QString folder = QFileInfo(p).path() + QLatin1Char('/');
         const QStringList without = Settings_Kept_From(folder, false);
         const QStringList with = Settings_Kept_From(folder, true);
         Read_Back r;
         for (qsizetype i = 0; i < with.size(); ++i)
           if (with[i] != without[i]) r.kept << with[i];
         r.told = Told();
         return r;
       },
       nullptr,
       // The handset number (line 133) is a text written as a number: a
       // blank of it made ";" is a text it may hold.
       [settings = Fixture("settings/BrolvexCe.ini")](const Damage& d) {
         const std::string changed = "the separator at byte ";
         if (!d.what.starts_with(changed)) return false;
         const qsizetype at = std::stoll(d.what.substr(changed.size()));
         return settings.left(at).count('\n') + 1 == 133;
       }},
  };
  CoordZone = 9;
  GpsQualityLimit = 0;
  GpsReceiverKind = 1;   // heights as the receiver gives them: no geoid grid is read
  for (const Reader_Row& row : readers) {
    SCOPED_TRACE(row.what);
    ASSERT_FALSE(row.whole.isEmpty());
    const QString path = Path(QString::fromLatin1(row.name));
    const auto read = [&](const QByteArray& bytes) {
      QFile::remove(path);
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
      f.close();
      messages_.boxes.clear();
      Take_Read_Refusal();
      return row.read(path);
    };
    const Read_Back whole = read(row.whole);
    ASSERT_FALSE(whole.kept.isEmpty());
    EXPECT_TRUE(whole.told.isEmpty()) << whole.told.toStdString();
    const QString name = QFileInfo(path).fileName();
    for (const Damage& d : Damages_Of(row.whole, row.damage)) {
      SCOPED_TRACE(d.what);
      if (row.other_file && row.other_file(d)) continue;
      const Read_Back got = read(d.bytes);
      EXPECT_TRUE(Contains_All(whole.kept, got.kept))
          << "kept: " << got.kept.join(QStringLiteral(" / ")).toStdString() << "\nwhole: "
          << whole.kept.join(QStringLiteral(" / ")).toStdString();
      if (got.kept != whole.kept && !d.cut_at_a_line_end && !(row.unseen && row.unseen(d))) {
        EXPECT_TRUE(got.told.contains(name)) << got.told.toStdString();
      }
    }
  }
}

// The peer's messages as the link hands them over, whole, one at a time: a
// damaged one is refused with the words why, never acted on as another,
// and the copy that refused it tells its user once what came and why.
TEST_F(Damaged_Readers, ThePeerActsOnNoDamagedMessage) {
  const Byte saved_enabled = LanEnabled;
  const QString saved_address = LanServerAddress;
  const auto restore = qScopeGuard([&] {
    LanEnabled = saved_enabled;
    LanServerAddress = saved_address;
  });
  LanEnabled = 1;
  // A display-only copy listens again once it has dropped the partner.
  LanServerAddress = QStringLiteral("127.0.0.1");
  // What the user reads of the message: control characters (C1 too) as "?".
  const auto shown = [](const QByteArray& bytes) {
    QString t = QString::fromLatin1(bytes.left(8));
    for (QChar& c : t)
      if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) c = u'?';
    return t;
  };
  const QStringList whole = {QStringLiteral("KB,,0.0020,90.0000,,1.5,1.6,"), QStringLiteral("L,1,2,255,1,,"),
                             QStringLiteral("P,5,"), QStringLiteral("H,2,"), QStringLiteral("CC,3,5,")};
  for (const QString& message : whole) {
    SCOPED_TRACE(message.toStdString());
    ASSERT_TRUE(Check_Lan_Message(message, Lan_Role::Display_Prism));
    Damage_Options o{',', ';', nullptr, false};
    for (const Damage& d : Damages_Of(message.toLatin1(), o)) {
      SCOPED_TRACE(d.what);
      // A message cut short still waits for its terminator on the link.
      if (d.what.starts_with("cut")) {
        continue;
      }
      const QString damaged = QString::fromLatin1(d.bytes);
      QString why;
      const bool acted = Check_Lan_Message(damaged, Lan_Role::Display_Prism, &why);
      EXPECT_FALSE(acted);
      ASSERT_FALSE(why.isEmpty());

      Recording_Screen screen;
      Main_Screen_Registration registered(screen);
      Lan_Link link;
      link.Set_Port(quint16(0));
      link.Set_Role(Lan_Role::Display_Prism);
      Lan_Peer peer(screen, link);
      messages_.boxes.clear();
      peer.Dispatch_Lan_Message(damaged);
      EXPECT_TRUE(screen.calls.empty()) << screen.Call_Names().join(u' ').toStdString();
      EXPECT_TRUE(screen.routine_calls.empty()) << screen.routine_calls.join(u' ').toStdString();
      ASSERT_EQ(messages_.boxes.size(), 1u);
      const QString& told = messages_.boxes.front().text;
      EXPECT_TRUE(told.startsWith(QStringLiteral("相手の端末から読めないデータが届きました。接続を切りました。")))
          << told.toStdString();
      EXPECT_TRUE(told.contains(shown(d.bytes))) << told.toStdString();
      EXPECT_TRUE(told.contains(why)) << told.toStdString();
      EXPECT_LE(told.size(), 160) << "the message is shown shortened";
      link.Shut_Lan_Link();
    }
  }
}

}  // namespace
}  // namespace brolvex
