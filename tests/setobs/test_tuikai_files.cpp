// The set folder's files byte for byte: station observation files and their
// names, the route's management file and list, the route's observation file.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "Program_Folder_Test.h"
#include "core/Genba.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "setobs/Tuikai_Files.h"
#include "support/Linked_Site.h"
#include "support/Test_Doubles.h"

namespace brolvex {
namespace {

// Exercises the functions that write the set folder, comparing the saved text with fixed
// expectations. The fixture moves the site folder into the test's program folder and fills the
// instrument, observer and weather globals that end up in the record headers. A station starts
// with New_File_Open, gathers pending directions through Append_Dummy_F_Line in the file at
// Dummy_Path, and Make_DummyFile turns that file into a station file. Register_In_Route then adds
// station files to the route's own file. Tuikai_State carries the folder, route and set counts
// between the calls.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives a marker text, so a missing file is never mistaken for an
  // empty one in a comparison.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class TuikaiFiles : public test::Program_Folder_Test {
 protected:
  void SetUp() override {
    Program_Folder_Test::SetUp();
    Set_Clock_Service(&clock_);
    saved_genba_ = GenbaFolder;
    GenbaFolder = AppFolder + "site/";
    // GenbaFolder has to be moved first, because the set folder lies below it.
    s.SetFolder = Tuikai_Set_Folder();
    s.RouteName = "R1";
    QDir().mkpath(s.SetFolder + "R1");
    TsName = "SET", InstrumentNumber = "123", ObsObserver = "OBS", ObsDate = "26/12/15";
    CoordZone = 6, ObsWeather = 0, ObsWind = 0, ObsTemperature = "15", ObsPressure = "1024", ObsPpm = "0";
  }
  void TearDown() override {
    GenbaFolder = saved_genba_;
    // The clock is a member of this fixture, so the service must let go of the pointer before the
    // object is destroyed.
    Set_Clock_Service(nullptr);
    Program_Folder_Test::TearDown();
  }
  QString saved_genba_;
  Manual_Clock clock_;
  Tuikai_State s;
};

TEST_F(TuikaiFiles, StationFileByteForByteAndItsNextFreeName) {
  s.HSetCount = 2, s.VSetCount = 2, s.DSetCount = 1, s.SetProgram = 3;
  s.StartTime = "10:00", s.EndTime = "10:30";
  ASSERT_TRUE(New_File_Open(s));
  s.DirectionCount = 1, s.DirectionNo = 1;
  ASSERT_TRUE(Append_Dummy_F_Line(s, "P1", "杭", 52.345, 52.346, 90.102, 0.01, 1.3));
  s.DirectionCount = 2, s.DirectionNo = 2;
  ASSERT_TRUE(Append_Dummy_F_Line(s, "P2", "", 0, 0, 0, 45.302, 0));
  // The last three digits of the pattern come from this count, not from the lines in the pending
  // file: two directions were appended, yet the D record ends its pattern with 004.
  s.DirectionCount = 4;

  // Make_DummyFile takes the station by reference and hands back the safe file name, so " A.1 "
  // returns as A_1, while the D record keeps A.1.
  QString station = " A.1 ", source = Dummy_Path(s), target;
  ASSERT_TRUE(Make_DummyFile(s, station, 1.5, source, target, ".kvt"));
  EXPECT_EQ(station, "A_1");
  EXPECT_EQ(target, s.SetFolder + "R1/A_1.kvt");
  QFile fixture(BROLVEX_FIXTURES "/setobs/A_1.kvt");
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  EXPECT_EQ(From_Cp932(Bytes(target)), From_Cp932(fixture.readAll()));
  EXPECT_FALSE(QFile::exists(Dummy_Path(s)));  // the pending directions are used up

  // The second set-up of A.1, and the first-set check file, which keeps its source.
  ASSERT_TRUE(New_File_Open(s));
  station = "A.1", source = Dummy_Path(s);
  ASSERT_TRUE(Make_DummyFile(s, station, 1.5, source, target, ".qvn"));
  EXPECT_TRUE(Bytes(target).contains("D,A.1,,1.500,0,1212004,"));
  EXPECT_TRUE(QFile::exists(Dummy_Path(s)));
  // The previous call rewrote the name to A_1, so it is set again. With A_1.kvt already there, the
  // new file becomes A_1_1.kvt.
  station = "A.1";
  ASSERT_TRUE(Make_DummyFile(s, station, 1.5, source, target, ".kvt"));
  EXPECT_EQ(target, s.SetFolder + "R1/A_1_1.kvt");
  // No direction was appended since New_File_Open, so the file has no F record. Zone 6 is written
  // as 06, temperature 15 as 15.0 and the height with three decimals.
  EXPECT_EQ(Bytes(target),
            "A,01,Z,\r\nB,R1,SET,123,OBS,26/12/15,BrolvexPC  ,06,,A,\r\nC,1,1,15.0,1024,0,1,%,\r\n"
            "D,A.1,,1.500,0,2212004,10:00,10:30,\\,\r\nE,0,-,\r\nZ,&,\r\n");

  // Nothing to write: the source path comes back empty.
  station = "B", source = Dummy_Path(s);
  // The target name is worked out even though the call fails, so the result and the emptied source
  // are what tell the caller that nothing was written.
  EXPECT_FALSE(Make_DummyFile(s, station, 0, source, target, ".kvt"));
  EXPECT_TRUE(source.isEmpty());
  EXPECT_EQ(target, s.SetFolder + "R1/B.kvt");
}

TEST_F(TuikaiFiles, FailedSaveKeepsThePendingDirections) {
  ASSERT_TRUE(New_File_Open(s));
  s.DirectionCount = s.DirectionNo = 1;
  ASSERT_TRUE(Append_Dummy_F_Line(s, "P1", "", 0, 0, 0, 1, 0));
  QString station = "C", source = Dummy_Path(s), target;
  Inject_Save_Failure_After(5);
  EXPECT_FALSE(Make_DummyFile(s, station, 0, source, target, ".kvt"));
  // Switches the injected failure off again before anything else is saved.
  Inject_Save_Failure_After(-1);
  // A failed save must leave no partial station file, and the pending directions must survive it
  // so that the observation is not lost.
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(Bytes(Dummy_Path(s)).startsWith("F,P1,"));
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(messages_.boxes[0].text.startsWith("観測ファイルを保存できません。"));
}

// The pattern reads as horizontal sets, vertical sets, distance sets, readings and a three-digit
// direction count. Counts 2, 2, 1 with four directions in a .kvt give 2, 2, 1, 2, 004. A .qvn puts
// 1 in the first digit, so 2, 1, 2 with three directions gives 1122003. Program 6 writes 99 for
// both angle counts whatever they are, and half a distance set becomes one set with one reading.
TEST_F(TuikaiFiles, PatternsAndSequences) {
  const struct {
    Single h, v, d;
    Byte program;
    const char* ext;
    int count;
    const char* pattern;
  } cases[] = {
      {2, 2, 1, 3, ".kvt", 4, "2212004"}, {0.5, 0.5, 0.5, 6, ".kvt", 5, "9911005"},
      {0.5, 1, 1, 6, ".qvn", 1, "9912001"}, {2, 1, 2, 2, ".qvn", 3, "1122003"},
      {3, 1, 2, 6, ".kvt", 2, "9922002"},
  };
  for (auto c : cases) {
    s.HSetCount = c.h, s.VSetCount = c.v, s.DSetCount = c.d, s.SetProgram = c.program, s.DirectionCount = c.count;
    EXPECT_EQ(Tuikai_Pattern(s, c.ext), c.pattern);
  }
  // Face 1, set 2 and direction 3 make the code l2003. A zero vertical angle or distance leaves
  // its field empty, but a zero target height is written as 0.000.
  s.SetProgram = 3, s.FaceNo = 1, s.SetNo = 2, s.DirectionNo = 3;
  EXPECT_TRUE(Tuikai_F_Line(s, "T", "", 0, 0, 0, 1, 0).startsWith("F,T,,0.000,l2003,1.0000,,,,,,000,"));
  // The half-set program ignores face, set and direction number: the code is r9 followed by the
  // number of directions, here r9004 although FaceNo is still 1. The distinct arguments 1 to 5
  // show which value lands in which field.
  s.SetProgram = HalfSetProgram, s.DirectionCount = 4;
  EXPECT_TRUE(Tuikai_F_Line(s, "T", "", 1, 2, 3, 4, 5).startsWith("F,T,,5.000,r9004,4.0000,3.0000,1.000,2.000,,,000,"));
  // A Japanese observer leaves the B record without its check character.
  ObsObserver = "山田";
  EXPECT_TRUE(Tuikai_Station_Lines(s, "S", 0, {}, ".kvt")[1].endsWith(",,,"));
}

TEST_F(TuikaiFiles, ManagementFilesAndTheRouteList) {
  s.KansokuType = 8, s.SetClass = 9, s.FreeSetChoice = 0, s.AngleGradeChoice = 1, s.TsGradeChoice = 1, s.SetProgram = 0;
  ASSERT_TRUE(Save_Rosen_Kanri(s));
  // Numbers take a leading blank for the sign and a trailing one. The date in the last line is not
  // ObsDate, which SetUp made 26/12/15.
  EXPECT_EQ(Bytes(s.SetFolder + "R1/RosenKanri.txt"), " 8 \r\n 9 \r\n 0 \r\n 1 \r\n 1 \r\n26/01/01\r\n");
  ASSERT_TRUE(Save_Ts_Kanri(s));
  EXPECT_EQ(Bytes(s.SetFolder + "TSKanri.qvn"), " 9 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n");
  s.SetNo = 2, s.DirectionCount = 3, s.DirectionNo = 1, s.SetCircle = -1, s.FaceNo = 1, s.NoDistanceFromNow = 1;
  ASSERT_TRUE(Save_Now_Kansoku(s, "S1", true));
  // The minus sign of -1 takes the place of the leading blank, while text such as S1 is written
  // without padding.
  EXPECT_EQ(Bytes(s.SetFolder + "NowKansoku.qvn"),
            " 8 \r\n 2 \r\n 3 \r\n 1 \r\n-1 \r\nS1\r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\nR1\r\n");

  // A fresh state knows nothing but the folder, so the values checked below can come from the file
  // alone.
  Tuikai_State loaded;
  loaded.SetFolder = s.SetFolder;
  Byte type = 0;
  QString date;
  ASSERT_TRUE(Load_Rosen_Kanri(type, "R1", date, loaded));
  EXPECT_EQ(type, 8);
  EXPECT_EQ(loaded.SetClass, 9);
  EXPECT_EQ(loaded.TsGradeChoice, 1);
  EXPECT_EQ(date, "26/01/01");
  // A failed load also clears the type and the date, so values from the route read before do not
  // linger.
  EXPECT_FALSE(Load_Rosen_Kanri(type, "none", date, loaded));
  EXPECT_EQ(type, 0);
  EXPECT_EQ(date, "");

  // Routes of another type, without a management file or with type 0 are not listed.
  s.RouteName = "A very long route name";
  QDir().mkpath(s.SetFolder + s.RouteName);
  ASSERT_TRUE(Save_Rosen_Kanri(s));
  s.RouteName = "K2", s.KansokuType = 4, s.SetClass = 3;
  QDir().mkpath(s.SetFolder + "K2");
  ASSERT_TRUE(Save_Rosen_Kanri(s));
  QDir().mkpath(s.SetFolder + "Empty");
  QDir().mkpath(s.SetFolder + "Zero");
  ASSERT_TRUE(Save_Cp932_Lines(s.SetFolder + "Zero/RosenKanri.txt", {" 0 ", " 1 "}));
  s.KansokuType = 8;
  // Names are cut or padded to 16 characters before the " -" separator. A first argument of 1
  // keeps the routes of the state's type, and 0 lists every type, with K2 sorted between the other
  // two.
  EXPECT_EQ(Disp_Rosen(1, s), (QStringList{"A very long rout -２級  26/01/01", "R1               -２級  26/01/01"}));
  EXPECT_EQ(Disp_Rosen(0, s).size(), 3);
  EXPECT_EQ(Disp_Rosen(0, s)[1], "K2               -甲３  26/01/01");
}

TEST_F(TuikaiFiles, RouteFileGetsOneHeaderPerDate) {
  auto station = [&](const QString& name, const QStringList& targets) {
    s.HSetCount = s.VSetCount = s.DSetCount = 0.5, s.SetProgram = HalfSetProgram;
    QStringList f;
    s.DirectionCount = 0;
    for (const QString& t : targets) {
      // The count goes up before the line is built, because a half-set code takes its number from
      // it: the first target gets r9001.
      ++s.DirectionCount;
      f << Tuikai_F_Line(s, t, "", 10, 0, 90, 1, 1.5);
    }
    const QString path = s.SetFolder + "R1/" + name + ".kvt";
    EXPECT_TRUE(Save_Cp932_Lines(path, Tuikai_Station_Lines(s, name, 1.5, f, ".kvt")));
    return path;
  };
  ASSERT_TRUE(Register_In_Route(s, station("S1", {"T0", "T1", "S2", "T3"})));
  EXPECT_EQ(s.NextTargetName, "S1");
  EXPECT_EQ(s.NextStationName, "T3");  // the fourth sight of a "004" pattern
  ASSERT_TRUE(Register_In_Route(s, station("S2", {"S1", "S3"})));
  ObsDate = "26/12/16";
  ASSERT_TRUE(Register_In_Route(s, station("S3", {"S2"})));
  const QString kvt = From_Cp932(Bytes(s.SetFolder + "R1/R1.kvt"));
  // Three stations on two dates share two B records, since S1 and S2 were registered under the
  // same date.
  EXPECT_EQ(kvt.count("B,R1,"), 2);
  EXPECT_EQ(kvt.count("A,01,Z,"), 1);
  EXPECT_EQ(kvt.count("D,"), 3);
  const QStringList lines = Split_Lines(kvt);
  // The end record is the last line, so the one before it is the newest station's last sight. Each
  // registration has to keep Z at the end and single.
  EXPECT_TRUE(lines[lines.size() - 2].startsWith("F,S2,,1.500,r9001,1.0000,90.0000,10.000,,,,000,")) << kvt.toStdString();
  EXPECT_TRUE(kvt.endsWith(",\r\nZ,&,\r\n"));
  EXPECT_EQ(kvt.count("Z,&,"), 1);
  EXPECT_FALSE(From_Cp932(Bytes(s.SetFolder + "R1/R1.txt")).contains("Z,&,"));
  EXPECT_FALSE(Register_In_Route(s, s.SetFolder + "R1/none.kvt"));
}

TEST(TuikaiFileNames, SafeNames) {
  const struct {
    const char *in, *out;
  } cases[] = {{" A.1 ", "A_1"}, {"a/b\\c:d*e?f\"g<h>i|j+k,l;m", "a_b_c_d_e_f_g_h_i_j_k_l_m"},
               {"T\t1\x01", "T1"}, {"点　", "点"}};
  for (auto c : cases) EXPECT_EQ(Tuikai_File_Name(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A set folder from elsewhere: the set folder, or a route's folder in it, a
// link to a folder outside the site. Nothing is written into it or removed
// from it, and the user is told which file was refused.
TEST_F(TuikaiFiles, ALinkedSetFolderIsNeverWrittenThrough) {
  Scripted_Messages msgs;
  const Outside_Folder outside(AppFolder + "outside/");
  struct Case {
    const char* link;
    const char* refused;   // the first file refused
  } cases[] = {{"対回", "対回/TSKanri.qvn"}, {"対回/R1", "対回/R1/RosenKanri.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // Clears the real folder left by SetUp or the previous case, so that the link can take its
    // name.
    QDir(GenbaFolder + "対回").removeRecursively();
    QFile::remove(GenbaFolder + "対回");
    // When the route's folder is the link, its parent must be a real folder.
    if (QByteArray(c.link) != "対回") QDir().mkpath(GenbaFolder + "対回");
    ASSERT_TRUE(outside.Link_Folder(GenbaFolder + QString::fromUtf8(c.link)));
    // The outside folder holds what a set observation would replace there.
    for (const char* name : {"TSKanri.qvn", "NowKansoku.qvn", "Dummy.txt", "RosenKanri.txt", "R1/ST1.kvt"}) {
      QDir().mkpath(QFileInfo(outside.path + "deep/" + name).path());
      QFile f(outside.path + "deep/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("outside");
    }
    const auto before = outside.Snapshot();
    msgs.boxes.clear();
    // Results of the calls on files directly in the set folder are not checked, because with only
    // R1 linked those files lie in a real folder. The route's management file is behind the link
    // in both cases and must fail.
    Save_Ts_Kanri(s);
    Save_Now_Kansoku(s, "S1", false);
    EXPECT_FALSE(Save_Rosen_Kanri(s));
    New_File_Open(s);
    Append_Dummy_F_Line(s, "P1", "", 1, 1, 90, 0, 1.5);
    QString station = "ST1", source = s.SetFolder + "Dummy.txt", target;
    Make_DummyFile(s, station, 1.5, source, target, ".kvt");
    EXPECT_FALSE(Register_In_Route(s, s.SetFolder + "R1/ST1.kvt"));
    EXPECT_EQ(outside.Snapshot(), before);
    ASSERT_FALSE(msgs.boxes.empty());
    bool named = false;
    for (const auto& b : msgs.boxes) {
      EXPECT_TRUE(b.text.startsWith(Refused_Site_Files_Message)) << b.text.toStdString();
      named = named || b.text.contains(QString::fromUtf8(c.refused));
    }
    EXPECT_TRUE(named);
    // Removes the link itself, not the folder it leads to, before the next case clears the site.
    QFile::remove(GenbaFolder + QString::fromUtf8(c.link));
  }
}

}  // namespace
}  // namespace brolvex
