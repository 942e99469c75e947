// Every writer of a file that other programs read, on a disk that refuses it:
// full, read-only, or a link standing where the file goes. Each one fails,
// leaves the file that was there whole and nothing cut beside it, never
// writes through the link, and, where the writer itself speaks to the user,
// names the file. (The data panel's exports and the drawing's CAD files are
// driven through their screens in their own tests.) And every writer of
// coordinates refuses, naming it, one beyond the limit its readers keep.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "books/Field_Book.h"
#include "books/Record_Book.h"
#include "cadio/dxf/DxfWriter.h"
#include "cadio/jwc/JwcWriter.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Exchange_State.h"
#include "exchange/Gps_Exports.h"
#include "exchange/Kml_File.h"
#include "exchange/Sansya_Csv.h"
#include "exchange/Sima_File.h"
#include "exchange/Web_Map.h"
#include "plan/CadStore.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Printer_gui.h"
#include "sections/Oudan_Books.h"
#include "support/Failing_Disk.h"
#include "support/Recording_Screen.h"
#include "support/Test_Doubles.h"
#include "terrain/Terrain_State.h"
#include "terrain/tin/Tin_Files.h"

namespace brolvex {
namespace {

// Takes a page through the whole printing path: open, begin, draw, end the painter, finish. A
// refusal at one stage gives false and skips the rest. The target set by Set_Print_To_File
// outlasts the call, so the caller clears it with an empty name.
bool Print_Pdf(const QString& path) {
  Set_Print_To_File(path);
  const auto printer = Open_Printer(false);
  if (!printer) return false;
  QPainter painter;
  if (!Begin_Print(painter, *printer)) return false;
  painter.drawText(QPointF(100, 100), QStringLiteral("一筆"));
  if (!painter.end()) return false;
  return Finish_Print(*printer);
}

void Write_Lines(const QString& path, const QStringList& lines) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // A gtest ASSERT in a void helper returns from that helper alone. A failed save is recorded as a
  // failure here, but the calling test goes on with its next statement.
  ASSERT_TRUE(Save_Cp932_Lines(path, lines));
}

// A site of its own in `folder`: one point, no drawing, one cross section,
// one day of observation and the record book switched on.
void Open_Export_Site(const QString& folder) {
  // The folder must come with its closing slash, because file names are joined straight onto it,
  // here and in the tests.
  GenbaFolder = folder;
  GenbaName = QStringLiteral("site");
  SaveKirokubo = 1;
  KirokuboByDate = 0;
  ObsFileExt = QStringLiteral(".kvt");
  Clear_Plot_List();
  CadPointCount = 0;
  // Points are counted from 1: the single point sits at index 1, the index the fault test lists in
  // `one`. Its coordinates lie well within the limit, so a refusal has to come from whatever else
  // a case moves.
  PointCount = 1;
  PointName[1] = QStringLiteral("K1");
  PointX[1] = -1234.5, PointY[1] = 678.25, PointH[1] = 12.5, PointKind[1] = 1;
  // The 20.000 of the B line and the 2.500 of the L line are the two fields the limit test later
  // rewrites with its own value. The refusal is then expected to name NO.1 for the first and L1
  // for the second.
  Write_Lines(folder + QStringLiteral("横断/NO.1.odn"),
              {"A,24/05/01,1,3,レベル,77,山田,,", "B,NO.1,20.000,10.000,9.800,2.000,10.100,1,,",
               "L,L,TS,,L1,0.0000,90.0000,0.500,1.500,1.500,,2.500,10.000,"});
  Write_Lines(folder + QStringLiteral("route.kvt"),
              {"A,01,Z,", "D,K1,,1.45,,9911002, 9:05, 9:10,,", "E,1,-,,", "F,BS,,1.5,r9001,0.0000,90.0000,,,,,,",
               "F,P1,,1.5,r9002,45.0000,90.0000,20.000,,,,,", "Z,&,"});
  // The fault test puts its old LandXML file in this folder without making the folder itself. The
  // result of mkdir is ignored since the site is opened again for each value of the limit test,
  // when the folder already stands.
  QDir(folder).mkdir(QStringLiteral("体積"));
}

// Just the third vertex moves, by its second number: with 10 the triangle is (0,0), (10,0),
// (0,10). A value beyond the limit must therefore be reported as vertex 3 and no other.
Tin_Vertices Three_Vertices(Double far) {
  Tin_Vertices v;
  v.Add(0, 0, 1, 1);
  v.Add(10, 0, 2, 0);
  v.Add(0, far, 3, 0);
  return v;
}

Kirokubo_Data Station_Entry() {
  Kirokubo_Data d;
  d.work_mode = ModeNoteStation;
  d.date = QStringLiteral("2022/02/03");
  d.time = QStringLiteral("10:51:00");
  return d;
}

// Whether the record book at `path` took the entry of point `name`.
bool Booked(const QString& path, const char* name) {
  // The tests judge the record book by its bytes, not by an answer from its writer. A file that
  // can't be read counts as not booked, and so does a link, even if the name could be read through
  // it. The names looked for are plain ASCII, so the bytes need no decoding.
  const auto bytes = Read_File_Bytes(path);
  return bytes && !QFileInfo(path).isSymLink() && bytes->contains(name);
}

TEST(Export_Faults, EveryExportOnADiskThatRefusesItFailsAndKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QStringLiteral("/");
  Open_Export_Site(folder);
  const std::vector<Long> one{1};
  {
    // The block closes the file at its end, so the sentence is flushed to disk before the log
    // export reads it.
    QFile nmea(folder + QStringLiteral("in.nme"));
    ASSERT_TRUE(nmea.open(QIODevice::WriteOnly));
    nmea.write("$GPGGA,012345.00,3540.0000,N,13945.0000,E,4,10,0.9,12.3,M,36.7,M,1.0,0001*55\r\n");
  }
  Recording_Screen sansya;
  sansya.grid_cols = 13;
  sansya.cells = {std::vector<QString>(13), std::vector<QString>(13), std::vector<QString>(13)};
  sansya.cells[1][1] = QStringLiteral("1");
  // Save_Sansya_Csv is given the screen and no path. The case expects L1.csv, the name in this
  // box, so the two must be changed together.
  sansya.C(u"txtBs").Set_Text(QStringLiteral("L1"));
  const Tin_Vertices vertices = Three_Vertices(10);
  struct Case {
    // The path below the site folder. Writers that ignore the path they are handed choose their
    // own place, and this must be that same place, or the checks would look at a file nobody
    // wrote.
    const char* file;
    std::function<bool(const QString&)> write;
    const char* told;   // the words with which the writer itself names the file that was not written
    bool site = false;  // written through the site layer, which tells a link it refuses by its name below the site
  } cases[] = {
      {"points.csv", [&](const QString& p) { return Save_Csv_File(p, one); }, nullptr},
      {"chosen.sim", [&](const QString& p) { return Save_Sima_Selected(p, one); }, nullptr},
      {"chosen.crd", [&](const QString& p) { return Save_Crd_Selected(p, one); }, nullptr},
      {"chosen.kvt", [&](const QString& p) { return Save_Kvt_Coordinates(p, one); }, nullptr},
      {"quick.sim", [](const QString& p) { return Save_Quick_Sima(p); }, nullptr},
      {"section.sim", [](const QString& p) { return Save_Oudan_File(p, {}, 0); }, nullptr},
      {"drawing.dxf", [](const QString& p) { return Write_Dxf_File(p, 1); }, nullptr},
      {"drawing.jwc", [](const QString& p) { return Write_Jwc_File(p); }, nullptr},
      {"log.txt", [&](const QString& p) { return Save_Gps_Log_Table(folder + QStringLiteral("in.nme"), p); },
       "できませんでした"},
      {"sheet.pdf", [](const QString& p) { return Print_Pdf(p); }, "できませんでした"},
      {"体積/LandXML_L1.xml", [&](const QString&) { return Write_Volume_LandXml(vertices, QStringLiteral("L1")); },
       nullptr, true},
      {"L1.csv", [&](const QString&) { return Save_Sansya_Csv(sansya); }, "できませんでした", true},
      {"sections.txt", [](const QString& p) { return Make_Oudan_Syubo(p); }, "できませんでした", true},
      {"sections.sim", [](const QString& p) { return Save_Oudan_Sima(p); }, "できませんでした", true},
      {"route_Note.txt", [&](const QString&) { return Make_Kansoku_Syubo(folder + QStringLiteral("route")); },
       "観測手簿を書き込めません。", true},
      {"site.txt",
       [](const QString& p) {
         Write_Kirokubo_Entry(Station_Entry(), {QStringLiteral("P1"), 1, 2, 3});
         return Booked(p, "P1");
       },
       "記録簿を書き込めません。", true},
  };
  // Files a writer writes besides the one that fails, and the site's own.
  const QStringList others{QStringLiteral("in.nme"), QStringLiteral("L1_Vnas.csv"), QStringLiteral("route.kvt"),
                           QStringLiteral("route.kek"), QStringLiteral("TIN3D.txt"),
                           QStringLiteral("基準面_TIN.txt")};
  Scripted_File_Dialogs dialogs;
  for (const Disk_Fault fault : AllDiskFaults) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + ", " + Disk_Fault_Name(fault));
      const QString path = folder + QString::fromUtf8(c.file);
      QFile::remove(path);
      {
        // Closed at the end of the block, so that "old" is on disk before Failing_Disk takes over
        // the path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
      }
      Failing_Disk disk(fault, path);
      ASSERT_TRUE(disk.Linked());
      Scripted_Messages messages;
      // A writer that asks before going on is answered Yes, so that the disk is what stops it and
      // not the user's refusal.
      messages.answers = {AnsYes, AnsYes};
      // The fault is in force just between Start and Stop. Preparing the old file, reading it back
      // and listing the folder all happen outside that span.
      disk.Start();
      EXPECT_FALSE(c.write(path));
      disk.Stop();
      // Print_Pdf leaves its target set, and the setting is shared by the whole program; it is
      // cleared before the next thing is printed.
      Set_Print_To_File(QString());
      EXPECT_EQ(disk.Bytes_There(), QByteArray("old"));
      EXPECT_TRUE(disk.Link_Untouched());
      // A case without words is judged by its result and the files alone. With words, a site
      // writer that meets a link must give the name below the site, such as L1.csv; otherwise both
      // the case's words and the full path must appear.
      if (c.told) {
        const QString told = messages.Texts().join(u'|');
        if (c.site && fault == Disk_Fault::Link)
          EXPECT_TRUE(told.contains(Refused_Site_Files_Message + QString::fromUtf8(c.file))) << told.toStdString();
        else
          EXPECT_TRUE(told.contains(QString::fromUtf8(c.told)) && told.contains(path)) << told.toStdString();
      }
      // The folder of the file itself, which for the LandXML case is 体積 and not the site. Hidden
      // and System bring in dot files and broken links, so a leftover of those kinds is seen too.
      const QDir own = QFileInfo(path).absoluteDir();
      QStringList beside = own.entryList(QDir::Files | QDir::Hidden | QDir::System);
      for (const QString& k : others) beside.removeAll(k);
      // Earlier cases leave their good files behind, so the names of all cases are taken off the
      // list. The listing holds bare names, hence 体積/LandXML_L1.xml is matched as LandXML_L1.xml.
      for (const Case& k : cases) beside.removeAll(QFileInfo(QString::fromUtf8(k.file)).fileName());
      EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
      // Written again on a sound disk.
      QFile::remove(path);
      // Shows that the failure above came from the fault: a case that could not write at all would
      // pass the first check and fail here.
      EXPECT_TRUE(c.write(path)) << messages.Texts().join(u'|').toStdString();
      Set_Print_To_File(QString());
    }
  }
}

// Every writer of coordinates, of points, CAD points, the drawing, a model's
// vertices, positions on the earth, cross sections or the record book,
// writes a coordinate at the limit its readers keep, and refuses one beyond
// it: nothing written, the old file kept, the thing named.
TEST(Export_Limits, EveryWriterOfCoordinatesRefusesOneBeyondTheLimitAndNamesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QStringLiteral("/");
  Open_Export_Site(folder);
  AppFolder = folder;
  // AppFolder now points at the temporary folder, so the program's kml.txt has to be laid there
  // for the KML case.
  ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_SOURCE_DIR "/resources/kml.txt"), folder + QStringLiteral("kml.txt")));
  const auto far_point = [](Double v) { PointX[1] = v; };
  // Fixed notation with three decimals keeps the half metre: 10000000.5 becomes "10000000.500".
  // The default form has six significant digits and would give "1e+07", which lies on the limit
  // again.
  const auto number = [](Double v) { return QString::number(v, 'f', 3); };
  struct Case {
    const char* what;
    const char* file;
    // Left empty where the value reaches the writer through `at` instead.
    std::function<void(Double)> place;   // puts the thing at v
    std::function<bool(const QString&)> write;
    const char* named;
  } cases[] = {
      {"SIMA, a CAD point", "site.sim",
       [](Double v) {
         // The site's own point stays within the limit, so the CAD point is the one that must be
         // named. Both arrays get two entries because counting starts at 1.
         CadPointCount = 1;
         CadPointX.assign(2, 0), CadPointY.assign(2, v), CadPointKind.assign(2, 1);
       },
       [](const QString& p) { return Save_Sima_File(p, false, AllExportOptions, false); }, "_0002"},
      {"DXF, a mark of a point", "drawing.dxf",
       [](Double v) {
         PlotMark.assign(2, PlotMarkRec{});
         PlotMarkCount = 1;
         // Tied to point 1, the mark is reported by that point's name, K1. The next case leaves
         // PointIndex at its default, and its mark is reported by its own number in the list.
         PlotMark[1].X = v, PlotMark[1].PointIndex = 1;
       },
       [](const QString& p) { return Write_Dxf_File(p, 1); }, "K1"},
      {"DXF, a mark of no point", "mark.dxf",
       [](Double v) {
         PlotMark.assign(2, PlotMarkRec{});
         PlotMarkCount = 1;
         PlotMark[1].Y = v;
       },
       [](const QString& p) { return Write_Dxf_File(p, 1); }, "記号 1"},
      {"DXF, a text", "text.dxf",
       [](Double v) {
         PlotText.assign(2, PlotTextRec{});
         PlotTextCount = 1;
         PlotText[1].Y = v, PlotText[1].Text = QStringLiteral("北"), PlotText[1].Height = 2;
       },
       [](const QString& p) { return Write_Dxf_File(p, 1); }, "文字「北」"},
      {"Jw_cad, a line", "drawing.jwc",
       [](Double v) {
         PlotLine.assign(2, PlotLineRec{});
         PlotLineCount = 1;
         // One end is moved and the other stays at its default, so a single far end is enough to
         // refuse the line.
         PlotLine[1].X2 = v;
       },
       [](const QString& p) { return Write_Jwc_File(p); }, "線 1"},
      {"Jw_cad, an arc", "arc.jwc",
       [](Double v) {
         PlotLine.assign(2, PlotLineRec{});
         PlotLineCount = 1;
         // With Shape 2 the value goes into Size, which is held to the same limit as a coordinate,
         // on the negative side as well.
         PlotLine[1].Shape = 2, PlotLine[1].Size = v, PlotLine[1].Y2 = 90;
       },
       [](const QString& p) { return Write_Jwc_File(p); }, "線 1"},
      {"LandXML", "体積/LandXML_L1.xml", {},
       [](const QString&) { return false; }, "頂点 3"},
      {"LandXML of the TIN", "TIN/基準面_LandXML.xml", {}, [](const QString&) { return false; }, "頂点 3"},
      {"TIN vertices", "体積/TIN3D.txt", {}, [](const QString&) { return false; }, "頂点 3"},
      {"POT", "site.pot", far_point, [](const QString& p) { return Save_Pot_File(p, AllExportOptions); }, "K1"},
      {"NMEA", "site.nme", far_point, [](const QString& p) { return Save_Nmea_File(p, AllExportOptions); }, "K1"},
      {"KML", "site.kml", far_point, [](const QString& p) { return Write_Kml_File(p, AllExportOptions); }, "K1"},
      {"web map", "site.html", far_point,
       [](const QString& p) { return Write_Web_Map_Page(p, AllExportOptions); }, "K1"},
      {"cross sections, the table", "table.sim", {}, [](const QString&) { return false; }, "C1"},
      {"cross sections, SIMA", "sections.sim",
       [&](Double v) {
         Write_Lines(folder + QStringLiteral("横断/NO.1.odn"),
                     {"A,24/05/01,1,3,レベル,77,山田,,", "B,NO.1,20.000,10.000,9.800,2.000,10.100,1,,",
                      "L,L,TS,,L1,0.0000,90.0000,0.500,1.500,1.500,," + number(v) + ",10.000,"});
       },
       [](const QString& p) { return Save_Oudan_Sima(p); }, "L1"},
      {"cross sections, the field book", "sections.txt",
       [&](Double v) {
         // The L line is left out here, so the section itself is the one thing that can be named.
         Write_Lines(folder + QStringLiteral("横断/NO.1.odn"),
                     {"A,24/05/01,1,3,レベル,77,山田,,", "B,NO.1," + number(v) + ",10.000,9.800,2.000,10.100,1,,"});
       },
       [](const QString& p) { return Make_Oudan_Syubo(p); }, "NO.1"},
      {"record book", "site.txt", {}, [](const QString&) { return false; }, "P9"},
  };
  // The writers that take what they write as arguments.
  Double at = 0;
  // These rows hold a stub returning false until now, since `at` is declared after the table. They
  // are found by their text: a row renamed in one place alone keeps its stub and fails at the
  // first value that should be written. The lambdas hold `at` by reference and so read the value
  // current at the call.
  for (Case& c : cases) {
    const std::string what = c.what;
    if (what == "LandXML")
      c.write = [&](const QString&) { return Write_Volume_LandXml(Three_Vertices(at), QStringLiteral("L1")); };
    else if (what == "LandXML of the TIN")
      c.write = [&](const QString&) { return Write_Tin_LandXml(Three_Vertices(at)); };
    else if (what == "TIN vertices")
      c.write = [&](const QString&) { return Save_Tin_Text(0, Three_Vertices(at)); };
    else if (what == "cross sections, the table")
      c.write = [&](const QString& p) {
        return Save_Oudan_File(p, {{"C1", "No.1", number(at), "10.5", "S", "12"}}, 1);
      };
    else if (what == "record book")
      c.write = [&](const QString& p) {
        Write_Kirokubo_Entry(Station_Entry(), {QStringLiteral("P9"), 1, at, 3});
        return Booked(p, "P9");
      };
  }
  // The limit itself is allowed on both sides. Half a metre beyond it is refused, a difference
  // that a double holds exactly but a 32-bit float at ten million would round away.
  const struct {
    Double v;
    bool written;
  } values[] = {{MaxCoordinate, true}, {-MaxCoordinate, true}, {MaxCoordinate + 0.5, false}, {-2e9, false}};
  for (const Case& c : cases) {
    for (const auto& value : values) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(value.v));
      // Opening the site afresh empties the drawing and puts the point and the section file back,
      // so nothing far from an earlier case is refused in this one's place. It must come before
      // `place`, whose work it would undo.
      Open_Export_Site(folder);
      at = value.v;
      if (c.place) c.place(value.v);
      const QString path = folder + QString::fromUtf8(c.file);
      QDir().mkpath(QFileInfo(path).absolutePath());
      ASSERT_TRUE(Save_File_Atomic(path, "old"));
      Scripted_Messages messages;
      const bool written = c.write(path);
      const QString told = messages.Texts().join(u'|');
      EXPECT_EQ(written, value.written) << told.toStdString();
      if (value.written) continue;
      // A file that has vanished reads as an empty text here and fails the comparison like a
      // changed one.
      EXPECT_EQ(Read_File_Bytes(path).value_or(""), "old");
      EXPECT_TRUE(told.contains(QStringLiteral("座標が大きすぎる点があります（±10000000 m までです）：") +
                                QString::fromUtf8(c.named)))
          << told.toStdString();
    }
  }
}

// What the drawing's writers leave out, a deleted mark, line or text, stops
// nothing however far it lies.
TEST(Export_Limits, ADeletedPartOfTheDrawingBeyondTheLimitStopsNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Open_Export_Site(dir.path() + QStringLiteral("/"));
  PlotMark.assign(2, PlotMarkRec{});
  PlotLine.assign(2, PlotLineRec{});
  PlotText.assign(2, PlotTextRec{});
  PlotMarkCount = PlotLineCount = PlotTextCount = 1;
  // The same distance is refused in the test before this one, so just the Deleted marks set below
  // let these through. One entry of each kind is used, each with a different field out of range.
  PlotMark[1].X = PlotLine[1].X1 = PlotText[1].Y = 2e9;
  PlotMark[1].Deleted = PlotLine[1].Deleted = PlotText[1].Deleted = -1;
  Scripted_Messages messages;
  EXPECT_TRUE(Write_Dxf_File(dir.filePath(QStringLiteral("d.dxf")), 1));
  EXPECT_TRUE(Write_Jwc_File(dir.filePath(QStringLiteral("d.jwc"))));
  // A writer that succeeded but still warned of the deleted parts would be caught here.
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(u'|').toStdString();
}

}  // namespace
}  // namespace brolvex
