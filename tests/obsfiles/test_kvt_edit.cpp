#include "Obsfiles_Test_Support.h"

#include <QScopeGuard>
#include <functional>

#include "core/Services.h"
#include "core/Kvt_Records.h"
#include "core/Settings.h"
#include "obsfiles/Kvt_Edit.h"
#include "obsfiles/Kvt_Sketch.h"

namespace brolvex::test {
namespace {

QString D(const char* name, const char* ih, const char* pattern) {
  return Kvt_D_Line(Kvt_Station{QString::fromUtf8(name), QString::fromUtf8(ih), QString::fromUtf8(pattern),
                                QStringLiteral("10:06"), QStringLiteral("10:31")});
}
QString F(const char* name, const char* memo = "") {
  return Kvt_F_Line(Kvt_Sight{QString::fromUtf8(name), QString::fromUtf8(memo), QStringLiteral("1.600"),
                              QStringLiteral("r9001"), QStringLiteral("10.2030"), QStringLiteral("90.0000"),
                              {QStringLiteral("12.345")}});
}

// A file of two stations: a single observation ST1 and a set observation ST2.
QStringList File() {
  return {Kvt_A_Line(),
          QStringLiteral("B,R,SET,123,YAMADA,24/05/06,BrolvexPC,06,,,"),
          QStringLiteral("C,1,1,15.0,1013,0,1,#,"),
          D("ST1", "1.450", "9911003"), Kvt_E_Line(), F("BS"), F("ST1"), F("BS"),
          QStringLiteral("C,2,1,15.0,1013,0,1,$,"),
          D("ST2", "", "1112002"), Kvt_E_Line(), F("A"), F("B"), F("A"), F("B"),
          Kvt_Z_Line()};
}

TEST(Kvt_Edit_Lines, StationsExtractsAndMergeBack) {
  const QStringList file = File();
  const Kvt_Edit_List list = List_Kvt_Stations(file);
  ASSERT_EQ(list.stations.size(), 2u);
  EXPECT_EQ(list.stations[0].name, "ST1");
  EXPECT_EQ(list.stations[0].date, "24/05/06");
  EXPECT_EQ(list.stations[0].line_no, 4);
  EXPECT_EQ(list.stations[1].line_no, 10);
  EXPECT_EQ(list.last_kind, "対回観測");
  EXPECT_TRUE(List_Kvt_Stations({Kvt_A_Line(), D("X", "", "9911000")}).stations[0].date.isEmpty());

  // The first station: its B and C first, up to the next C.
  const QStringList first = Station_Extract(file, 4);
  EXPECT_EQ(first, (QStringList{file[1], file[2], file[3], file[4], file[5], file[6], file[7]}));
  // The last one carries Z and gets the C before it; merged back unchanged, the file is as it was.
  const QStringList last = Station_Extract(file, 10);
  EXPECT_EQ(last.first(), file[1]);
  EXPECT_EQ(last[1], file[8]);
  EXPECT_EQ(last.last(), "Z,&,");
  const Point_Edit_Result same = Apply_Point_Edit_Lines(last, *Parse_Point_Edit("9,none,none,,"), false);
  EXPECT_EQ(Merge_Station_Back(file, 10, same.lines), file);
  // Line 0 takes only what stands before the first B or C record.
  EXPECT_EQ(Station_Extract(file, 0), QStringList{Kvt_A_Line()});

  EXPECT_EQ(Find_Point_Heights(last, "ST2").instrument, " ");   // empty height: a blank marks the station
  EXPECT_EQ(Find_Point_Heights(first, "ST1").instrument, "1.450");
  EXPECT_EQ(Find_Point_Heights(first, "BS").target, "1.600");
  EXPECT_TRUE(Find_Point_Heights(first, "none").instrument.isEmpty());
}

TEST(Kvt_Edit_Lines, EditsRewriteTheRightRecords) {
  const QStringList file = File();
  const QStringList first = Station_Extract(file, 4);
  // Renaming the station: its D record only, not the sight of the same name.
  auto r = Apply_Point_Edit_Lines(first, *Parse_Point_Edit("1,ST1,ST9,1.5,"), true);
  EXPECT_EQ(r.lines[0], D("ST9", "1.500", "9911003"));
  EXPECT_EQ(r.lines[3], F("ST1"));
  EXPECT_EQ(r.lines.size(), 5);   // B and C are dropped from the extract
  // A sight of a single observation: only the one at its place (point 4 = third F).
  r = Apply_Point_Edit_Lines(first, *Parse_Point_Edit("4,BS,BS2,,abc"), false);
  EXPECT_EQ(r.lines[2], F("BS"));
  EXPECT_TRUE(r.lines[4].startsWith("F,BS2,,0.000,r9001,"));   // text that is no number: 0.000
  // A set observation: every round and face of that name.
  const QStringList last = Station_Extract(file, 10);
  r = Apply_Point_Edit_Lines(last, *Parse_Point_Edit("2,A,点A,,1.7"), false);
  EXPECT_EQ(r.lines.filter("F,点A,,1.700,").size(), 2);
  EXPECT_TRUE(r.lines[2].endsWith(",000,,"));   // double-byte: no check character
  // An empty instrument height stays empty.
  r = Apply_Point_Edit_Lines(last, *Parse_Point_Edit("1,ST2,ST3,,"), true);
  EXPECT_EQ(r.lines[0], D("ST3", "", "1112002"));
  // A record too short to rebuild is counted and left alone.
  r = Apply_Point_Edit_Lines({QStringLiteral("D,ST1,,1.4,"), F("P")}, *Parse_Point_Edit("1,ST1,X,,"), true);
  EXPECT_EQ(r.short_records, 1);
  EXPECT_EQ(r.lines[0], "D,ST1,,1.4,");
  EXPECT_FALSE(Parse_Point_Edit(""));
}

using Kvt_Edit_Files_Test = Obsfiles_Test;

TEST_F(Kvt_Edit_Files_Test, EditsReachTheFileOnlyWhenSaved) {
  KvtFilePath = Site("A.kvt");
  ObsFileExt = ".kvt";
  Write_Lines(KvtFilePath, File());
  const QByteArray before = Bytes(KvtFilePath);
  ASSERT_TRUE(Load_Kvt_Stations());
  ASSERT_FALSE(Make_Station_Extract(4));   // no field book maker installed: not made, the extract is there
  EXPECT_EQ(Lines(Kvt_Edit_Extract_Path()).size(), 7);
  ASSERT_TRUE(Apply_Point_Edit("1,ST1,ST9,1.5,", true, 4));
  EXPECT_EQ(Bytes(KvtFilePath), before);
  EXPECT_EQ(Lines(Kvt_Edit_Work_Path())[3], D("ST9", "1.500", "9911003"));
  EXPECT_EQ(Lines(Kvt_Edit_Work_Path()).size(), File().size());
  ASSERT_TRUE(Save_Kvt_Edit());
  EXPECT_EQ(messages_.boxes.back().text, "ＫＶＴファイルを更新しました。");
  EXPECT_EQ(Lines(KvtFilePath)[3], D("ST9", "1.500", "9911003"));
  Remove_Kvt_Edit_Work();
  EXPECT_FALSE(QFile::exists(Kvt_Edit_Work_Path()));
  EXPECT_FALSE(Save_Kvt_Edit());
  EXPECT_EQ(messages_.boxes.back().text, "ファイルがありません。");
}

// Each of the editor's copies that the disk refuses is told by the file it
// could not write and not taken as made: the list is not offered, the file
// not said updated, the field book not made from a copy that is not there.
TEST_F(Kvt_Edit_Files_Test, ACopyTheDiskRefusesIsToldAndNotTakenAsMade) {
  KvtFilePath = Site("A.kvt");
  ObsFileExt = ".kvt";
  Write_Lines(KvtFilePath, File());
  int books = 0;
  Services().Make_Kansoku_Syubo.Install([&](const QString&, bool) { return ++books, true; });
  Services().Show_frmText.Install([] {});
  const auto restore = qScopeGuard([] {
    Inject_Save_Failure_After(-1);
    Services().Make_Kansoku_Syubo.Uninstall();
    Services().Show_frmText.Uninstall();
  });
  const struct {
    const char* what;
    std::function<bool()> copy;
    std::function<QString()> to;
  } copies[] = {
      {"the working copy", [] { return Load_Kvt_Stations().has_value(); }, [] { return Kvt_Edit_Work_Path(); }},
      {"the save", [] { return Save_Kvt_Edit(); }, [] { return KvtFilePath; }},
      {"the field book's copy", [&] { Show_Kvt_Edit_Field_Book(); return books > 0; },
       [] { return Kvt_Edit_Book_Base() + ObsFileExt; }},
  };
  for (const auto& c : copies) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Load_Kvt_Stations());
    books = 0;
    messages_.boxes.clear();
    Inject_Save_Failure_After(0);
    EXPECT_FALSE(c.copy());
    Inject_Save_Failure_After(-1);
    ASSERT_FALSE(messages_.boxes.empty());
    EXPECT_EQ(messages_.boxes.back().text, QStringLiteral("ファイルに書き込めません。\r\n") + c.to());
    // With the disk taking it again, the same copy is made.
    messages_.boxes.clear();
    EXPECT_TRUE(c.copy());
  }
}

TEST(Kvt_Sketch_View, PointsScalePickAndGestures) {
  Kvt_Sketch s;
  s.width = 480;
  s.height = 480;
  // A sight at 90° and 20 m, and one without a distance: drawn 10 m away.
  s.Read_Sketch_Points(QStringList{"0,", "D,ST,,1.5,", "F,P1,,1.6,,90.0000,90.0000,20.000,,,000,.,",
                            "F,P2,,1.6,,180.0000,90.0000,,,,000,.,"});
  ASSERT_EQ(s.points.size(), 3u);
  EXPECT_NEAR(s.points[1].y, 20, 1e-9);
  EXPECT_NEAR(s.points[2].x, -10, 1e-9);
  EXPECT_DOUBLE_EQ(s.min_x, -10);
  EXPECT_DOUBLE_EQ(s.max_y, 20);
  s.Fit();
  EXPECT_NEAR(s.m_per_pix, 0.05, 1e-12);   // 20 m over 400 pixels
  // Picks within 10 pixels (0.5 m) only.
  EXPECT_EQ(s.Pick_Sketch_Point(0.3, 19.8), 2);
  EXPECT_EQ(s.Pick_Sketch_Point(0, 19.4), 0);
  // Both buttons pressed and released in place: the whole sketch (direction 0).
  s.Set_Sketch_Window(0, 0, 1, 1);
  s.Press(SketchRight, SketchLeft | SketchRight, 100, 100);
  bool changed = false;
  EXPECT_EQ(s.Release(100, 100, changed), 0);
  EXPECT_TRUE(changed);
  EXPECT_DOUBLE_EQ(s.window.x1, s.min_x);
  // Twice towards the lower left: back and forth between two views.
  s.Set_Sketch_Window(0, 0, 5, 5);
  s.drag_x1 = 0, s.drag_y1 = 0, s.drag_x2 = -1, s.drag_y2 = -1;
  s.Do_Sketch_Gesture();
  EXPECT_DOUBLE_EQ(s.window.x2, s.max_x);   // the whole sketch shown before
  s.Do_Sketch_Gesture();
  EXPECT_DOUBLE_EQ(s.window.x2, 5);
  // A station without sights: 0.0001 m per pixel.
  s.Read_Sketch_Points(QStringList{"D,ST,,1.5,"});
  s.Fit();
  EXPECT_DOUBLE_EQ(s.m_per_pix, 0.0001);
  // Before any window, pointer events do nothing.
  Kvt_Sketch fresh;
  fresh.Press(SketchLeft, SketchLeft, 1, 1);
  EXPECT_EQ(fresh.Release(1, 1, changed), 0);
  EXPECT_FALSE(fresh.drag_armed);
}

// Towards the upper left the window grows by ZoomFactor about the picture's
// centre, a window thinner than 0.01 m taken as 0.02 m first; the previous
// view is the one before it, and again the zoomed one.
TEST(Kvt_Sketch_View, ZoomOutAndPreviousView) {
  const Single zoom = ZoomFactor;
  ZoomFactor = 2;
  const struct {
    Sketch_Window from;
    Sketch_Window zoomed;
  } cases[] = {
      {{0, 0, 4, 2}, {-2, -1, 6, 3}},
      {{10, 10, 10.005, 14}, {9.9625, 8, 10.0425, 16}},   // the X half 0.0025 taken as 0.02
  };
  for (const auto& c : cases) {
    Kvt_Sketch s;
    s.width = 480, s.height = 480;
    s.Set_Sketch_Window(c.from.x1, c.from.y1, c.from.x2, c.from.y2);
    s.Zoom_Out_Sketch();
    EXPECT_NEAR(s.window.x1, c.zoomed.x1, 0.0011) << c.from.x2;
    EXPECT_NEAR(s.window.y1, c.zoomed.y1, 0.0011) << c.from.x2;
    EXPECT_NEAR(s.window.x2, c.zoomed.x2, 0.0011) << c.from.x2;
    EXPECT_NEAR(s.window.y2, c.zoomed.y2, 0.0011) << c.from.x2;
    s.Previous_Sketch_View();
    EXPECT_DOUBLE_EQ(s.window.x2, c.from.x2);
    s.Previous_Sketch_View();
    EXPECT_NEAR(s.window.x2, c.zoomed.x2, 0.0011);
  }
  ZoomFactor = zoom;
}

}  // namespace
}  // namespace brolvex::test
