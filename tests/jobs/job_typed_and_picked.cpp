// Points typed and picked in the office, on a site read from a SIMA file
// (K1 to K5, the corners of one lot):
//
// 座標入力 on the existing K1 with X and Y left empty: refused in words, K1
// stays where it is; typed again with numbers: the question before its
// coordinates are replaced, and いいえ keeps them.
//
// 座標法面積計算 with K1 tapped twice on the plan and then K2 to K5, 3Dﾍﾛﾝ:
// the repeat is told and left out, so the triangle table holds the three
// triangles of the five corners and the CSV books the same lines as the
// corners picked once each.
//
// Hand figures: K1 (-36214.622, -7697.071), K2 (-36234.304, -7670.659), K3
// (-36263.500, -7658.352), K4 (-36269.380, -7731.803), K5 (-36250.940,
// -7731.813): the table's three triangles K1 K2 K5, K5 K2 K3 and K5 K3 K4.
#include <QFile>

#include "core/PointList.h"
#include "core/State.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

class Typed_And_Picked_Job : public Job {
 protected:
  // A new site with the five corners, read from a SIMA file of the data
  // panel; the plan shows them alone, so a tap finds one point.
  void Site_With_Lot_Corners() {
    New_Site(QStringLiteral("入力"));
    ASSERT_FALSE(Site_Folder().isEmpty());
    const QString sima = Scratch(QStringLiteral("corners.sim"));
    {
      QFile f(sima);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("G00,01,corners:,\r\nA00,\r\n"
              "A01,1,K1,-36214.622,-7697.071,10.000,\r\nA01,2,K2,-36234.304,-7670.659,10.500,\r\n"
              "A01,3,K3,-36263.500,-7658.352,11.000,\r\nA01,4,K4,-36269.380,-7731.803,11.500,\r\n"
              "A01,5,K5,-36250.940,-7731.813,12.000,\r\nA99,\r\n");
    }
    Load_Sima_From_Data_Panel(sima);
    ASSERT_EQ(PointCount, 5) << messages.Texts().join(u'|').toStdString();
    Observation_Screen_From_Menu();
  }
  static std::pair<Double, Double> Where(const char* name) {
    const Long i = Find_Point_By_Name(QString::fromLatin1(name), 0);
    return i > 0 ? std::pair{PointX[i], PointY[i]} : std::pair{0.0, 0.0};
  }
  QStringList Triangle_Table() { return Grid_Rows(QStringLiteral("Grid1")); }
  QByteArray Site_File_Bytes(const QString& name) {
    QFile f(Site_Folder() + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(Typed_And_Picked_Job, AnEmptyCoordinateIsRefusedAndAReplacementIsAsked) {
  ASSERT_NO_FATAL_FAILURE(Site_With_Lot_Corners());
  const auto k1 = Where("K1");
  ASSERT_EQ(k1, (std::pair{-36214.622, -7697.071}));
  Menu(QStringLiteral("mnuAZahyouIN"));
  Type(QStringLiteral("txtKikai"), QStringLiteral("K1"));
  Type(QStringLiteral("txtSuihei"), QString());
  Type(QStringLiteral("txtKyori"), QString());
  messages.boxes.clear();
  Press(Qt::Key_F5);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Ｘ座標を数値で入力してください。")});
  EXPECT_EQ(Where("K1"), k1);
  EXPECT_EQ(PointCount, 5);

  Type(QStringLiteral("txtKikai"), QStringLiteral("K1"));
  Type(QStringLiteral("txtSuihei"), QStringLiteral("100"));
  Type(QStringLiteral("txtKyori"), QStringLiteral("200"));
  messages.boxes.clear();
  messages.answers = {AnsNo};
  Press(Qt::Key_F5);
  ASSERT_EQ(messages.boxes.size(), 1u) << messages.Texts().join(u'|').toStdString();
  EXPECT_TRUE(messages.boxes[0].text.contains(QStringLiteral("上書きしますか"))) << messages.boxes[0].text.toStdString();
  EXPECT_EQ(Where("K1"), k1);
  EXPECT_EQ(PointCount, 5);
}

TEST_F(Typed_And_Picked_Job, ACornerTappedTwiceIsToldAndTheAreaIsTheLots) {
  ASSERT_NO_FATAL_FAILURE(Site_With_Lot_Corners());
  // The corners picked once each, by name: the table and the booked CSV to
  // compare with.
  Menu(QStringLiteral("mnuCalcZahyou"));
  for (const char* p : {"K1", "K2", "K3", "K4", "K5"}) Type_Enter(QStringLiteral("txtTen"), QString::fromLatin1(p));
  Type(QStringLiteral("txtBs"), QStringLiteral("S1"));
  Tick(QStringLiteral("CheckTrv"), true);
  const QStringList once = Triangle_Table();
  ASSERT_EQ(once.size(), 4) << once.join(u'|').toStdString();
  Press(Qt::Key_F11);
  const QByteArray booked_once = Site_File_Bytes(QStringLiteral("S1.csv"));
  ASSERT_FALSE(booked_once.isEmpty()) << messages.Texts().join(u'|').toStdString();

  // Again, K1 tapped twice on the plan.
  Menu(QStringLiteral("mnuCalcZahyou"));
  Tick(QStringLiteral("CheckTrv"), false);
  messages.boxes.clear();
  Tap(QStringLiteral("txtTen"));   // the box the taps fill
  Tap_Plan(-36214.622, -7697.071);
  Tap_Plan(-36214.622, -7697.071);
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("同じ点 K1 が続けて指示されました。境界点には加えません。")});
  Tap_Plan(-36234.304, -7670.659);
  Tap_Plan(-36263.500, -7658.352);
  Tap_Plan(-36269.380, -7731.803);
  Tap_Plan(-36250.940, -7731.813);
  Type(QStringLiteral("txtBs"), QStringLiteral("S2"));
  Tick(QStringLiteral("CheckTrv"), true);
  EXPECT_EQ(Triangle_Table(), once);
  Press(Qt::Key_F11);
  EXPECT_EQ(Site_File_Bytes(QStringLiteral("S2.csv")).replace("S2", "S1"), booked_once);
}

}  // namespace
}  // namespace brolvex::job
