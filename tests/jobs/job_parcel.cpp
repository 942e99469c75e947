// Job 3, a parcel: a new site; the lot L1 and its corners read from a SIMA
// file (データ管理 > SIMA読込); the lot L2 stored by coordinates (座標法面積計算,
// its corners picked, F7); L1 divided by a fixed direction (面積分割 定方向)
// and L2 through a fixed point (面積分割 一定点), each from the panel, its
// base points tapped on the plan, with Enter and F7; the drawing printed to PDF with the lots, their sides and
// names (図面 > 図面作成), and written as DXF.
//
// Hand figures (X north, Y east, metres):
//   L1: A1 (0, 0), A2 (0, 50), A3 (40, 50), A4 (40, 0), 2000 m².
//   L2: C1 (0, 60), C2 (0, 100), C3 (30, 100), C4 (30, 60), 1200 m².
//   定方向 on L1, parallel to A1-A2, from the side of A1, 800 m²: the line
//   X = 800 / 50 = 16 meets A2-A3 at D1 (16, 50) and A4-A1 at D2 (16, 0);
//   Y1 = A2 D1 D2 A1 800 m², Z1 the rest 1200 m².
//   一定点 on L2, the fixed point 10 m from C1 towards C2: E1 (0, 70). The
//   fan from E1: E1 C2 C3 holds 450 m², E1 C2 C3 C4 1050 m²; 750 m² lies
//   half-way along C3-C4: E2 (30, 80); Y2 = E1 C2 C3 E2 750 m², Z2 450 m².
//
// Then a drawing on a sheet of more than 3 km of ground, its lower left
// printed and written as DXF.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

#include "core/PointList.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/Flex_Grid_gui.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Parcel_Job : public Job {
 protected:
  // The registered point of that name: its position, or nothing.
  static std::optional<std::pair<Double, Double>> Point(const QString& name) {
    for (Long i = 1; i <= PointCount; ++i)
      if (PointName[i] == name && PointKind[i] != KindDeleted) return std::pair{PointX[i], PointY[i]};
    return std::nullopt;
  }
  static QString Lot_File(const QString& name) {
    QFile f(Site_Folder() + name + QStringLiteral(".kak"));
    return f.open(QIODevice::ReadOnly) ? From_Cp932(f.readAll()) : QString();
  }
  void Expect_Point(const char* name, Double x, Double y) {
    const auto p = Point(QString::fromLatin1(name));
    ASSERT_TRUE(p.has_value()) << name << " is not registered";
    EXPECT_NEAR(p->first, x, 0.0005) << name;
    EXPECT_NEAR(p->second, y, 0.0005) << name;
  }
  // The area a lot file holds, as its D02 record writes it (empty: none).
  static QString Lot_Area_Text(const QString& name) {
    for (const QString& line : Lot_File(name).split(QStringLiteral("\r\n")))
      if (line.startsWith(QStringLiteral("D02,"))) return line.section(QLatin1Char(','), 2, 2);
    return QString();
  }
  static std::optional<Double> Lot_Area(const QString& name) {
    const QString text = Lot_Area_Text(name);
    return text.isEmpty() ? std::nullopt : std::optional(text.toDouble());
  }
  // The triangle table as Grid1 shows it, a row a line, its cells joined.
  QStringList Triangle_Table() { return Grid_Rows(QStringLiteral("Grid1")); }
  QByteArray Site_File_Bytes(const QString& name) {
    QFile f(Site_Folder() + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A new site of that name with the points (and lots) of a SIMA fixture
  // read from the data panel, `points` of them, on the observation screen.
  void Site_From_Sima(const QString& site, const QString& fixture, Long points) {
    New_Site(site);
    ASSERT_FALSE(Site_Folder().isEmpty());
    const QString sima = Scratch(fixture);
    ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/") + fixture, sima));
    Load_Sima_From_Data_Panel(sima);
    ASSERT_EQ(PointCount, points) << messages.Texts().join(QLatin1Char('|')).toStdString();
    Observation_Screen_From_Menu();
  }
  // The panel of the division modes filled box by box, each with its Enter.
  void Fill_Division_Panel(const std::vector<std::pair<const char*, const char*>>& boxes) {
    for (auto [box, text] : boxes) Type_Enter(QString::fromLatin1(box), QString::fromUtf8(text));
  }
  // 印刷 of the drawing dialog into a PDF file of that name (the save dialog
  // answered), and DXF into a DXF file: the file written.
  QString Print_Drawing(const QString& name) {
    const QString pdf = Scratch(name);
    messages.answers = {AnsYes};
    files.answers.push_back(pdf);
    Click(QStringLiteral("Command3"));
    EXPECT_TRUE(QFile::exists(pdf)) << messages.Texts().join(QLatin1Char('|')).toStdString();
    return pdf;
  }
  QString Write_Drawing_Dxf(const QString& name) {
    const QString dxf = Scratch(name);
    files.answers.push_back(dxf);
    messages.boxes.clear();
    Click(QStringLiteral("Command4"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral(" DXFファイルを保存しました。")});
    return dxf;
  }
  // The words of the PDF with their boxes (pdftotext -bbox).
  QStringList Pdf_Words(const QString& pdf) {
    const Reader_Result r = Run_Reader(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    QStringList words;
    const QRegularExpression word(QStringLiteral("<word [^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(QString::fromUtf8(r.out)); it.hasNext();) words << it.next().captured(1);
    return words;
  }
};

TEST_F(Parcel_Job, LotsDividedDrawnAndWritten) {
  New_Site(QStringLiteral("区画"));
  ASSERT_FALSE(Site_Folder().isEmpty());

  // データ管理 > SIMA読込: the corners and the lot L1.
  const QString sima = Scratch(QStringLiteral("parcel.sim"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(BROLVEX_FIXTURES "/jobs/parcel.sim"), sima));
  Load_Sima_From_Data_Panel(sima);
  ASSERT_EQ(PointCount, 8) << messages.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Lot_File(QStringLiteral("L1")).contains(QStringLiteral("D02,0,2000.0000000,")))
      << Lot_File(QStringLiteral("L1")).toStdString();
  Observation_Screen_From_Menu();

  // 座標法面積計算: the corners of L2 picked by name, stored as a lot with F7,
  // closed as 画地 stands on the screen.
  Menu(QStringLiteral("mnuCalcZahyou"));
  for (const char* p : {"C1", "C2", "C3", "C4"}) Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(p));
  Type(QStringLiteral("txtBs"), QStringLiteral("L2"));
  Press(Qt::Key_F7);
  EXPECT_TRUE(Lot_File(QStringLiteral("L2")).contains(QStringLiteral("D02,0,1200.0000000,")))
      << Lot_File(QStringLiteral("L2")).toStdString() << messages.Texts().join(QLatin1Char('|')).toStdString();

  // 面積分割 定方向 on L1, the base line A1-A2 tapped on the plan: each tap
  // fills the box that has the focus and moves on. F7 with 境界 left empty
  // says so and divides nothing.
  Menu(QStringLiteral("mnuCalcBunkatu1"));
  Fill_Division_Panel({{"txtBKakuti", "L1"}});
  EXPECT_EQ(Text(QStringLiteral("txtBMenseki")), QStringLiteral("2000.0000000"));
  Tap_Plan(0, 0);    // A1
  EXPECT_EQ(Text(QStringLiteral("txtBTen1")), QStringLiteral("A1"));
  Tap_Plan(0, 50);   // A2
  EXPECT_EQ(Text(QStringLiteral("txtBTen2")), QStringLiteral("A2"));
  Fill_Division_Panel({{"txtBMenseki", "800"}, {"txtBKyuten1", "D1"}, {"txtBKyuten2", "D2"}, {"txtBYouti", "Y1"},
                       {"txtBZanti", "Z1"}});
  messages.boxes.clear();
  Press(Qt::Key_F7);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("境界の点名を入力してください。")});
  EXPECT_FALSE(Point(QStringLiteral("D1")));
  // 境界 tapped, then A1 on the plan.
  Tap(QStringLiteral("txtBKyoukai"));
  Tap_Plan(0, 0);
  EXPECT_EQ(Text(QStringLiteral("txtBKyoukai")), QStringLiteral("A1"));
  messages.boxes.clear();
  Press(Qt::Key_F7);
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
  Expect_Point("D1", 16, 50);
  Expect_Point("D2", 16, 0);
  EXPECT_TRUE(Lot_File(QStringLiteral("Y1")).contains(QStringLiteral("D02,0,800.0000000,")));
  EXPECT_TRUE(Lot_File(QStringLiteral("Z1")).contains(QStringLiteral("D02,0,1200.0000000,")));

  // 面積分割 一定点 on L2, the edge C1-C2 tapped, the fixed point 10 m along it.
  Menu(QStringLiteral("mnuCalcBunkatu2"));
  Fill_Division_Panel({{"txtBKakuti", "L2"}});
  Tap_Plan(0, 60);    // C1
  Tap_Plan(0, 100);   // C2
  EXPECT_EQ(Text(QStringLiteral("txtBTen1")), QStringLiteral("C1"));
  EXPECT_EQ(Text(QStringLiteral("txtBTen2")), QStringLiteral("C2"));
  Fill_Division_Panel({{"txtBKyoukai", "10"}, {"txtBMenseki", "750"}, {"txtBKyuten1", "E1"}, {"txtBKyuten2", "E2"},
                       {"txtBYouti", "Y2"}, {"txtBZanti", "Z2"}});
  Press(Qt::Key_F7);
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
  Expect_Point("E1", 0, 70);
  Expect_Point("E2", 30, 80);
  EXPECT_TRUE(Lot_File(QStringLiteral("Y2")).contains(QStringLiteral("D02,0,750.0000000,")));
  EXPECT_TRUE(Lot_File(QStringLiteral("Z2")).contains(QStringLiteral("D02,0,450.0000000,")));

  // 図面 > 図面作成: A4 landscape at 1:500 with the lots and their sides, the
  // sheet placed with its corner at the plan's lower left, then 印刷 to PDF.
  Menu(QStringLiteral("mnuZuMake"));
  Activate_Window(QStringLiteral("frmZu"));
  Choose(QStringLiteral("CnbYousi"), QStringLiteral("A4"));
  Click(QStringLiteral("Option1_1"));
  Type(QStringLiteral("txtScale"), QStringLiteral("500"));
  Tick(QStringLiteral("chkKakuti"), true);
  Tick(QStringLiteral("chkKakutiL"), true);
  Tick(QStringLiteral("chkKaiten"), true);   // the sheet keeps its angle while placed
  Place_Sheet_At_Plan_Corner();
  const QStringList words = Pdf_Words(Print_Drawing(QStringLiteral("parcel.pdf")));
  // Every lot's name; the sides of L1 (50 and 40 m), of its parts (16 and 24 m),
  // of L2 (30 and 40 m) and of its parts (20 and 10 m).
  for (const char* w : {"L1", "L2", "Y1", "Z1", "Y2", "Z2", "50.000", "40.000", "16.000", "24.000", "30.000", "20.000", "10.000"})
    EXPECT_TRUE(words.contains(QString::fromLatin1(w))) << w << " is not in the drawing: "
                                                         << words.join(QLatin1Char(' ')).toStdString();

  // DXF: the lots' sides on their layer L, with their names.
  const QString dxf = Write_Drawing_Dxf(QStringLiteral("parcel.dxf"));
  const Reader_Result r = Run_Python(QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print(len(msp.query('LINE[layer=="L"]')))
print(' '.join(sorted(t.dxf.text for t in msp.query('TEXT'))))
)"),
                                     {dxf});
  ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
  const QStringList out = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
  ASSERT_GE(out.size(), 2);
  EXPECT_EQ(out[0].trimmed(), QStringLiteral("24")) << "six lots of four sides";
  const QStringList texts = out[1].split(QLatin1Char(' '));
  for (const char* w : {"L1", "L2", "Y1", "Z1", "Y2", "Z2", "31.623", "16.000"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(w))) << w << " is not in the DXF";
}

// A sheet larger than 3 km on the ground: A1 landscape at 1:5000, about 4 km
// east by 2.8 km north inside its frame, placed with its lower-left corner on
// the point O and its bottom edge to the east. Every point on it is drawn
// with its name in the print and in the DXF, those near the corner (K1 to K3,
// within 300 m of it) as well as M1 in the middle and M2 near the upper right.
TEST_F(Parcel_Job, ALargeSheetKeepsItsLowerLeftInThePrintAndTheDxf) {
  ASSERT_NO_FATAL_FAILURE(Site_From_Sima(QStringLiteral("図面"), QStringLiteral("sheet.sim"), 6));

  Menu(QStringLiteral("mnuZuMake"));
  Activate_Window(QStringLiteral("frmZu"));
  Choose(QStringLiteral("CnbYousi"), QStringLiteral("A1"));
  Click(QStringLiteral("Option1_1"));
  Type(QStringLiteral("txtScale"), QStringLiteral("5000"));
  Tick(QStringLiteral("chkTen"), true);
  Type(QStringLiteral("txtKaitenkaku"), QStringLiteral("90"));
  Tick(QStringLiteral("chkKaiten"), true);
  Place_Sheet_At_Plan_Point(0, 0);
  const QStringList names{"K1", "K2", "K3", "M1", "M2"};

  const QStringList words = Pdf_Words(Print_Drawing(QStringLiteral("sheet.pdf")));
  for (const QString& name : names)
    EXPECT_TRUE(words.contains(name)) << name.toStdString() << " is not in the print: "
                                      << words.join(QLatin1Char(' ')).toStdString();

  const QString dxf = Write_Drawing_Dxf(QStringLiteral("sheet.dxf"));
  const Reader_Result r = Run_Python(QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(' '.join(sorted(t.dxf.text for t in doc.modelspace().query('TEXT'))))
)"),
                                     {dxf});
  ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
  const QStringList texts = QString::fromUtf8(r.out).trimmed().split(QLatin1Char(' '));
  for (const QString& name : names)
    EXPECT_TRUE(texts.contains(name)) << name.toStdString() << " is not in the DXF: "
                                      << texts.join(QLatin1Char(' ')).toStdString();
}

// Exports the disk refuses (the chosen file under a plain file, where no
// folder can be made): 印刷 to PDF, JWC and DXF each say in words that the
// file was not written, never that it was, and leave no file.
TEST_F(Parcel_Job, AnExportTheDiskRefusesIsToldAndLeavesNoFile) {
  ASSERT_NO_FATAL_FAILURE(Site_From_Sima(QStringLiteral("書けない図面"), QStringLiteral("sheet.sim"), 6));
  Menu(QStringLiteral("mnuZuMake"));
  Activate_Window(QStringLiteral("frmZu"));
  Choose(QStringLiteral("CnbYousi"), QStringLiteral("A1"));
  Click(QStringLiteral("Option1_1"));
  Type(QStringLiteral("txtScale"), QStringLiteral("5000"));
  Place_Sheet_At_Plan_Point(0, 0);
  const QString blocker = Scratch(QStringLiteral("sheet.sim"));   // a plain file
  const struct {
    const char* button;
    const char* file;
    const char* told;
  } exports[] = {
      {"Command3", "drawing.pdf", "PDFファイルを"},
      {"Command2", "drawing.jwc", "JWCファイルを保存できませんでした。\r\n"},
      {"Command4", "drawing.dxf", "DXFファイルを保存できませんでした。\r\n"},
  };
  for (const auto& e : exports) {
    SCOPED_TRACE(e.button);
    const QString path = blocker + QLatin1Char('/') + QLatin1String(e.file);
    messages.boxes.clear();
    messages.answers = {AnsYes};   // 印刷しますか。
    files.answers.push_back(path);
    Click(QString::fromLatin1(e.button));
    const QString told = messages.Texts().join(QLatin1Char('|'));
    EXPECT_TRUE(told.contains(QString::fromUtf8(e.told))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("保存しました"))) << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(blocker).isFile()) << "the file in the way is left as it was";
  }
}

// The triangle tables of one lot: 座標法面積計算 on the corners K1 to K5 of the
// lot S101 with 3Dﾍﾛﾝ ticked tables the lot's automatic division, its fan of
// diagonals from K5 (K2-K5 and K3-K5); CSV(F11) books it. TIN面積(F9),
// answered OK, tables the terrain model of the lot instead, whose diagonals
// fan from K2; the picked outline stays as it was picked, so ticking 3Dﾍﾛﾝ
// again shows and books the automatic division as before, byte for byte.
TEST_F(Parcel_Job, ALotsTriangleTableIsTheSameAfterItsTerrainModel) {
  ASSERT_NO_FATAL_FAILURE(Site_From_Sima(QStringLiteral("三斜"), QStringLiteral("area_lots.sim"), 13));
  Menu(QStringLiteral("mnuCalcZahyou"));
  for (const char* p : {"K1", "K2", "K3", "K4", "K5"}) Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(p));
  Type(QStringLiteral("txtBs"), QStringLiteral("S101"));
  Tick(QStringLiteral("CheckTrv"), true);
  const QStringList table = Triangle_Table();
  ASSERT_EQ(table.size(), 4) << table.join(QLatin1Char('|')).toStdString();
  const QStringList vertices{QStringLiteral("K1,K2,K5"), QStringLiteral("K5,K2,K3"), QStringLiteral("K5,K3,K4")};
  for (int t = 0; t < 3; ++t)
    EXPECT_TRUE(table[t].contains(vertices[t])) << t << ": " << table[t].toStdString();
  messages.boxes.clear();
  Press(Qt::Key_F11);
  const QByteArray booked = Site_File_Bytes(QStringLiteral("S101.csv"));
  const QByteArray booked_slope = Site_File_Bytes(QStringLiteral("S101_Vnas.csv"));
  ASSERT_FALSE(booked.isEmpty()) << messages.Texts().join(QLatin1Char('|')).toStdString();

  messages.boxes.clear();
  Press(Qt::Key_F9);
  ASSERT_FALSE(messages.boxes.empty());
  EXPECT_TRUE(messages.boxes[0].text.startsWith(QStringLiteral("標高基準値＝ 10.000 m")))
      << messages.boxes[0].text.toStdString();
  const QStringList model = Triangle_Table();
  ASSERT_EQ(model.size(), 4) << model.join(QLatin1Char('|')).toStdString();
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(model[t].contains(QStringLiteral("K2"))) << t << ": " << model[t].toStdString();

  for (int again = 0; again < 2; ++again) {
    Tick(QStringLiteral("CheckTrv"), false);
    Tick(QStringLiteral("CheckTrv"), true);
    EXPECT_EQ(Triangle_Table(), table) << again;
    messages.answers = {AnsYes};   // 上書きしますか。
    Press(Qt::Key_F11);
    EXPECT_EQ(Site_File_Bytes(QStringLiteral("S101.csv")), booked) << again;
    EXPECT_EQ(Site_File_Bytes(QStringLiteral("S101_Vnas.csv")), booked_slope) << again;
    Press(Qt::Key_F9);
  }
}

// 面積分割 定方向 with coordinates to the millimetre. Lot 103: D1
// (-36150.123, -7699.544), D2 (-36145.678, -7634.568), D3 (-36095.321,
// -7631.235), D4 (-36099.876, -7703.457), 3451.9718980 m²; 1000 m² from D1's
// side, parallel to D1-D2: the cut meets D2-D3 at (-36130.4726, -7633.5616)
// and D4-D1 at (-36135.0667, -7700.7165). Of the millimetre points within
// 3 mm of them along their sides and 1 mm across, the pair whose 用地 shows
// 1000.00 nearest its sides is N1 (-36130.470, -7633.562), 0.58 mm off D2-D3,
// with N2 (-36135.069, -7700.716), 0.33 mm off D4-D1: 1000.004841 m², slivers
// of 0.022970 m² together (the pair (-36130.471, -7633.562) with
// (-36135.068, -7700.716), the nearest roundings, leaves 0.023260 m²), so
// 103A and 103B add up to the lot but for its 0.022970 m². Lot 104, some
// 2.3 km² (G1 to G4), cut at 750000.55 m²: a millimetre there moves the 用地
// by about 0.75 m², no pair shows the area asked, and F7 says so with the
// area 104A holds.
TEST_F(Parcel_Job, DivisionsToTheMillimetreAddUpOrSaySo) {
  ASSERT_NO_FATAL_FAILURE(Site_From_Sima(QStringLiteral("分割"), QStringLiteral("area_lots.sim"), 13));
  Menu(QStringLiteral("mnuCalcBunkatu1"));
  Fill_Division_Panel({{"txtBKakuti", "103"}});
  EXPECT_EQ(Text(QStringLiteral("txtBMenseki")), QStringLiteral("3451.9718980"));
  Fill_Division_Panel({{"txtBTen1", "D1"}, {"txtBTen2", "D2"}, {"txtBKyoukai", "D1"}, {"txtBMenseki", "1000"},
                       {"txtBKyuten1", "N1"}, {"txtBKyuten2", "N2"}, {"txtBYouti", "103A"}, {"txtBZanti", "103B"}});
  messages.boxes.clear();
  Press(Qt::Key_F7);
  EXPECT_TRUE(messages.boxes.empty()) << messages.Texts().join(QLatin1Char('|')).toStdString();
  for (const auto& [name, x, y] : {std::tuple{"N1", -36130.470, -7633.562}, std::tuple{"N2", -36135.069, -7700.716}}) {
    const auto p = Point(QString::fromLatin1(name));
    ASSERT_TRUE(p.has_value()) << name;
    EXPECT_NEAR(p->first, x, 1e-6) << name;
    EXPECT_NEAR(p->second, y, 1e-6) << name;
  }
  const auto youti = Lot_Area(QStringLiteral("103A")), zanti = Lot_Area(QStringLiteral("103B"));
  ASSERT_TRUE(youti && zanti);
  EXPECT_NEAR(*youti, 1000.004841, 1.5e-6);
  EXPECT_NEAR(*youti + *zanti - 3451.971898, -0.022970, 2e-6);

  Menu(QStringLiteral("mnuCalcBunkatu1"));
  Fill_Division_Panel({{"txtBKakuti", "104"}, {"txtBTen1", "G1"}, {"txtBTen2", "G2"}, {"txtBKyoukai", "G1"},
                       {"txtBMenseki", "750000.55"}, {"txtBKyuten1", "N3"}, {"txtBKyuten2", "N4"},
                       {"txtBYouti", "104A"}, {"txtBZanti", "104B"}});
  messages.boxes.clear();
  Press(Qt::Key_F7);
  const auto stored = Lot_Area(QStringLiteral("104A"));
  ASSERT_TRUE(stored);
  EXPECT_GE(std::fabs(*stored - 750000.55), 0.01);
  ASSERT_EQ(messages.boxes.size(), 1u) << messages.Texts().join(QLatin1Char('|')).toStdString();
  const QString difference = (*stored > 750000.55 ? QStringLiteral("+") : QString()) +
                             QString::number(*stored - 750000.55, 'f', 7);
  EXPECT_EQ(messages.boxes[0].text, QStringLiteral("ミリ単位の求点では指定の面積になりません。\r\n用地 ") +
                                        Lot_Area_Text(QStringLiteral("104A")) +
                                        QStringLiteral("㎡\r\n指定面積との差 ") + difference + QStringLiteral("㎡"));
}

}  // namespace
}  // namespace brolvex::job
