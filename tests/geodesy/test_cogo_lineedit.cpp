/*
 * Runs the line-edit helpers on one small site: the guide line set off from a station by an angle,
 * the names of picked points spread over the input fields, the distance message and the size of
 * the triangle table. The fixture puts the screen into the state the angle routine needs; each
 * test then changes a few fields or globals and reads back the fields, the current point and the
 * recorded calls. Recorded calls pile up, so they are cleared before a whole list is compared.
 */
#include "test_cogo_support.h"

using namespace brolvex;
using namespace brolvex::cogo_test;

namespace {

class LineEdit : public Cogo_Test {
 protected:
  void SetUp() override {
    Cogo_Test::SetUp();
    WorkMode = ModeLineEdit;
    // Load_Points numbers these 1 to 5 in order, and the tests below use those indices directly.
    Load_Points({{"S", 0, 0}, {"BS", 100, 0}, {"P3", 1, 1}, {"P4", 2, 2}, {"P5", 3, 3}});
    screen.plan_tool = 27;
    screen.plan_scale_width = 800;
    Give("S", "BS");
  }
};

TEST_F(LineEdit, GuideLineFromTheBacksight) {
  struct Case {
    const char* angle;
    Double reading;   // on the backsight, radians; -1 none
    Double x, y;
  };
  // The direction is that of S-BS plus the typed angle less the reading: 0 + 90 - 90 = 0 puts the
  // point 400 m north, at (400, 0).
  const Case cases[] = {
      {"90", -1, 0, 400},         // half the 800-pixel picture, as metres
      {"90", 0, 0, 400},          // a reading of 0 is the same as none
      {"90", HalfPi, 400, 0},     // the circle read 90 on the backsight
      {"180", -1, -400, 0},
  };
  for (const auto& c : cases) {
    screen.calls.clear();
    screen.backsight_reading = c.reading;
    Set(u"txtCadSuihei", c.angle);
    EXPECT_TRUE(Calc_Line_Edit_Angle(screen, 0)) << c.angle << c.reading;
    EXPECT_NEAR(CurPointX, c.x, 1e-9);
    EXPECT_NEAR(CurPointY, c.y, 1e-9);
    EXPECT_EQ(screen.ts_cad_pending, 1);
  }
  // The calls are cleared on each turn, so this list belongs to the last case: base line first,
  // guide line second.
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Plan", "Draw_Line_Clipped", "Draw_Line_Clipped"}));
  const auto guide = screen.Calls_Named("Draw_Line_Clipped")[1];
  EXPECT_EQ(guide.colour, ColorBlue);
  EXPECT_EQ(guide.width, 1);
}

TEST_F(LineEdit, NoGuideLine) {
  // Outside the tool nothing happens, the pending flag included.
  screen.plan_tool = 26;
  screen.ts_cad_pending = 1;
  Set(u"txtCadSuihei", "90");
  EXPECT_FALSE(Calc_Line_Edit_Angle(screen, 0));
  EXPECT_EQ(screen.ts_cad_pending, 1);
  EXPECT_TRUE(screen.calls.empty());

  // Without a backsight: the flag is cleared, nothing drawn.
  screen.plan_tool = 27;
  Give("S");
  EXPECT_FALSE(Calc_Line_Edit_Angle(screen, 0));
  EXPECT_EQ(screen.ts_cad_pending, 0);
  EXPECT_TRUE(screen.calls.empty());

  // An empty or invalid angle: only the base line.
  Give("S", "BS");
  // "90.6" reads as 90 degrees 60 minutes, which is out of range.
  for (const char* angle : {"", "90.6"}) {
    screen.calls.clear();
    Set(u"txtCadSuihei", angle);
    EXPECT_FALSE(Calc_Line_Edit_Angle(screen, 1)) << angle;
    EXPECT_EQ(screen.Call_Names(), (QStringList{"Draw_Line_Clipped"})) << angle;
    EXPECT_EQ(screen.ts_cad_pending, 0);
  }
}

TEST_F(LineEdit, PickedNamesIntoTheFields) {
  struct Case {
    Long count;
    int keep;
    const char* kikai;
    const char* suihei;
    const char* kyori;
    const char* ten;
  };
  // Names fill from txtTen backwards, the last pick first. With five picks S drops out, and fields
  // left without a pick are emptied.
  const Case cases[] = {
      {0, 0, "", "", "", ""},
      {1, 0, "", "", "", "S"},
      {2, 0, "", "", "S", "BS"},
      {5, 0, "BS", "P3", "P4", "P5"},
      {5, 1, "station", "P3", "P4", "P5"},   // keep: the station field stays
  };
  for (Long i = 1; i <= 5; ++i) SelectedPoint[i] = i;
  for (const auto& c : cases) {
    Set(u"txtKikai", "station");
    Set(u"txtTen", "old");
    SelectedCount = c.count;
    Show_Picked_Point_Names(screen, c.keep);
    EXPECT_EQ(Get(u"txtKikai"), QString::fromUtf8(c.kikai)) << c.count << c.keep;
    EXPECT_EQ(Get(u"txtSuihei"), QString::fromUtf8(c.suihei)) << c.count;
    EXPECT_EQ(Get(u"txtKyori"), QString::fromUtf8(c.kyori)) << c.count;
    EXPECT_EQ(Get(u"txtTen"), QString::fromUtf8(c.ten)) << c.count;
  }
}

TEST_F(LineEdit, GivenDistanceOnlyWhenAsked) {
  Show_Given_Distance(1, 1, 2);
  EXPECT_TRUE(messages.boxes.empty());
  ShowGivenDistance = 1;
  Show_Given_Distance(0, 1, 2);
  EXPECT_TRUE(messages.boxes.empty());
  // The global and the first argument must both be on. One point given as both ends still reports
  // 0.000.
  Show_Given_Distance(1, 1, 1);
  EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("与件間距離\r\n\r\n     0.000m\r\n")}));
}

TEST_F(LineEdit, TriangleTableGrid) {
  // One point makes no triangle: no grid call is made, yet the done flag is 1.
  SelectedCount = 1;
  EXPECT_EQ(Show_Area_Table_Grid(screen, 0), 0);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(screen.sansya_done, 1);

  SelectedCount = 3;
  screen.grid_height_pixels = 400;
  Show_Area_Table_Grid(screen, 0);
  EXPECT_EQ(screen.sansya_done, 0);
  EXPECT_EQ(screen.grid_visible_rows, 18);   // 400 x 15 / 300 - 2
  EXPECT_EQ(screen.Call_Names(), (QStringList{"Init_Sansya_Grid", "Bring_Grid_To_Front"}));
  screen.grid_height_pixels = 410;          // 18.5 rounds to the even 18
  Show_Area_Table_Grid(screen, 0);
  EXPECT_EQ(screen.grid_visible_rows, 18);
}

}  // namespace
