// The plan on the real observation screen: the site's points and CAD lines
// drawn on PicMain, taps that pick points, the drag that pans, the wheel
// that zooms through the form's wheel handling, the not-XOR figures of the
// plan seam, Timer1's time-out check and the automatic save the screen's
// registrations count.
#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <gtest/gtest.h>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "plan/CadConstruct.h"
#include "plan/CadStore.h"
#include "plan/PlanInstall.h"
#include "plan/Plan_Install_gui.h"
#include "plan/PlanFacet.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanView.h"
#include "platform/Clock.h"
#include "support/Hang_Fuse.h"
#include "test_support.h"

namespace brolvex::obs_test {
namespace {

constexpr Long White = 0xFFFFFF;

class Plan_On_Screen : public Screen_Test {
 protected:
  void SetUp() override {
    Screen_Test::SetUp();
    Clear_Point_List();
    Clear_Cad_Lines();
    PlanBackColor = White;
    ShowGrid = 0;
    ShowLots = 0;
    ShowLineData = 1;
    ShowPointName = 1;
    PickRadius = 10;
    RecordedViewOn = 0;
    WheelMouseOn = 0;
    WheelReverse = 0;
    PickTargetField = 0;
    PickedPointIndex = 0;
    PlanTool = 0;
    ZoomFactor = 2;
  }
  void TearDown() override {
    Uninstall_All_Services();
    Clear_Cad_Lines();
    Clear_Point_List();
    WheelMouseOn = 0;
    Screen_Test::TearDown();
  }

  // A triangle of points and one red CAD line from P1 to P2, on the screen in mode 6.
  frmMain& Open_Site() {
    Add_Point(QStringLiteral("P1"), 0, 0);
    Add_Point(QStringLiteral("P2"), 100, 0);
    Add_Point(QStringLiteral("P3"), 0, 100);
    EXPECT_GT(Add_Cad_Line(1, 1, 2, ColorRed, 1, 0, 0, 0), 0);
    Calc_Data_Extents(0);
    frmMain& s = Open(6);
    s.Plan().Redraw_Plan();
    return s;
  }
  static QPoint Pixel_Of(Double x, Double y) {
    Double row, column;
    World_To_Pixel(PlanView, x, y, row, column);
    return QPoint(int(std::lround(column)), int(std::lround(row)));
  }
  // Whether a pixel within `r` of the position has the colour (any non-white one when -1).
  static bool Colour_Near(const QImage& image, QPoint p, int r, Long colour) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const QPoint q = p + QPoint(dx, dy);
        if (!image.rect().contains(q)) continue;
        const QRgb px = image.pixel(q) & 0xFFFFFF;
        if (colour < 0 ? px != (Plan_Rgb(White) & 0xFFFFFF) : px == (Plan_Rgb(colour) & 0xFFFFFF)) return true;
      }
    return false;
  }
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Tap(QWidget* w, QPoint at) {
    Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // A wheel turn on a widget; true when the widget took it.
  static bool Wheel(QWidget* w, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  }
};

TEST_F(Plan_On_Screen, TheSitesPointsAndCadLinesShowOnPicMain) {
  frmMain& s = Open_Site();
  PicMain_View* pic = s.PicMain();
  ASSERT_EQ(pic->objectName(), QStringLiteral("PicMain"));
  EXPECT_EQ(s.Find_Control(QStringLiteral("picmain")), pic);
  ASSERT_TRUE(pic->isVisible());
  // The buffer and the view follow the widget's size.
  EXPECT_EQ(PicMain_Picture().Width(), pic->width());
  EXPECT_EQ(PicMain_Picture().Height(), pic->height());
  EXPECT_EQ(PlanView.PlanPicWidth, pic->width());
  // What the widget shows is the plan: marks at the points, the CAD line in
  // red half-way between P1 and P2, nothing inside the triangle.
  const QImage shown = pic->grab().toImage();
  ASSERT_EQ(shown.size(), pic->size());
  for (Long i = 1; i <= 3; ++i)
    EXPECT_TRUE(Colour_Near(shown, Pixel_Of(PointX[i], PointY[i]), 3, -1)) << "point " << i;
  EXPECT_TRUE(Colour_Near(shown, Pixel_Of(50, 0), 1, ColorRed));
  EXPECT_FALSE(Colour_Near(shown, Pixel_Of(30, 30), 3, -1));
  // A deleted CAD line is gone after the next redraw.
  CadLineKind[1] = 0;
  s.Plan().Draw_Plan(0);
  EXPECT_FALSE(Colour_Near(pic->grab().toImage(), Pixel_Of(50, 0), 1, ColorRed));
}

TEST_F(Plan_On_Screen, TapsPickPointsAndADragPans) {
  frmMain& s = Open_Site();
  PicMain_View* pic = s.PicMain();
  PickTargetField = 1;
  // The pick lives for the tap only; what it found stays in the pick list.
  Tap(pic, Pixel_Of(100, 0) + QPoint(3, -2));
  EXPECT_EQ(PickTargetSaved, 1);
  ASSERT_EQ(PickCount, 1);
  EXPECT_EQ(PickPoint[1], 2);
  EXPECT_EQ(PickedPointIndex, 0);
  // Away from every point: nothing found.
  Tap(pic, Pixel_Of(40, 40));
  EXPECT_EQ(PickCount, 0);
  // Two points within the pick radius: their names are offered in List1.
  Add_Point(QStringLiteral("P4"), 100, 0.01);
  Tap(pic, Pixel_Of(100, 0));
  auto* list1 = s.Ctl<QListWidget>("List1");
  ASSERT_TRUE(list1->isVisible());
  EXPECT_EQ(list1->count(), 2);
  EXPECT_EQ(PickListTarget, 4);
  // Pressed, moved 40 pixels to the right and released: the plan follows
  // the pointer and nothing is picked.
  list1->hide();
  PickCount = 0;
  const Double west = PlanView.ViewYMin;
  const QPoint from = Pixel_Of(30, 30);
  Mouse(pic, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Mouse(pic, QEvent::MouseMove, from + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
  Mouse(pic, QEvent::MouseButtonRelease, from + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_NEAR(PlanView.ViewYMin, west - 40 * PlanView.ViewScale, PlanView.ViewScale);
  EXPECT_EQ(PickCount, 0);
}

// The wheel zooms about the last pointer position over the plan, in the
// direction the setting gives, wherever on the form it is turned.
TEST_F(Plan_On_Screen, TheWheelZoomsThroughTheFormsWheelHandling) {
  struct Case {
    Byte option, reverse;
    int delta;
    int zoom;   // 1 in, -1 out, 0 none
    bool taken_away;   // another form holds the wheel
  };
  const Case cases[] = {
      {1, 0, -120, 1, false}, {1, 0, 120, -1, false}, {1, 1, 120, 1, false}, {1, 1, -120, -1, false},
      {0, 0, -120, 0, false}, {1, 0, -120, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.option) << " " << int(c.reverse) << " " << c.delta);
    WheelMouseOn = c.option;
    WheelReverse = c.reverse;
    frmMain& s = Open_Site();
    EXPECT_EQ(s.Wheel_Installed(), c.option == 1);
    EXPECT_EQ(WheelForm, c.option == 1 ? &s : nullptr);
    if (c.taken_away) WheelForm = nullptr;
    const QPoint at = Pixel_Of(50, 50);
    Mouse(s.PicMain(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    const Double scale = PlanView.ViewScale;
    // The picture leaves its turns to the form (the window system then hands
    // them on to it), and the form zooms.
    EXPECT_FALSE(Wheel(s.PicMain(), at, c.delta));
    EXPECT_EQ(PlanView.ViewScale, scale);
    Wheel(&s, s.PicMain()->mapTo(&s, at), c.delta);
    if (c.zoom == 0) { EXPECT_EQ(PlanView.ViewScale, scale); }
    if (c.zoom == 1) { EXPECT_LT(PlanView.ViewScale, scale); }
    if (c.zoom == -1) { EXPECT_GT(PlanView.ViewScale, scale); }
    // The zoom keeps the pointer's position near its place.
    if (c.zoom != 0) { EXPECT_LT((Pixel_Of(50, 50) - at).manhattanLength(), 60); }
    MainFormBusy = 1;
    s.close();
    delete Observation_Screen();
    MainFormBusy = 0;
    EXPECT_EQ(WheelForm, nullptr) << "the unload gives the wheel back";
    Clear_Point_List();
    Clear_Cad_Lines();
  }
}

// Figures drawn with the not-XOR pen come off when drawn again and the
// redraw clears them; the copy pen draws on the plan itself.
TEST_F(Plan_On_Screen, NotXorFiguresToggleOnTheTransientLayer) {
  frmMain& s = Open_Site();
  auto& plan = static_cast<PicMain_Plan&>(s.Plan());
  const QImage plain = PicMain_Picture().Composed();
  const QPoint at = Pixel_Of(40, 40);
  plan.Set_Draw_Mode(DrawModeNotXor);
  plan.Draw_Point_Circle(40, 40, 8, ColorBlue);
  plan.Draw_Line_Clipped(10, 10, 60, 60, ColorBlue, 1, StyleSolid);
  EXPECT_EQ(plan.Transient_Count(), 2);
  EXPECT_TRUE(Colour_Near(PicMain_Picture().Composed(), at + QPoint(8, 0), 1, ColorBlue));
  EXPECT_EQ(PicMain_Picture().Buffer(), plain.convertToFormat(PicMain_Picture().Buffer().format()));
  plan.Draw_Point_Circle(40, 40, 8, ColorBlue);
  plan.Draw_Line_Clipped(10, 10, 60, 60, ColorBlue, 1, StyleSolid);
  EXPECT_EQ(plan.Transient_Count(), 0);
  EXPECT_EQ(PicMain_Picture().Composed(), plain);
  // A redraw takes a shown figure off; drawing it once more shows it again.
  plan.Draw_Point_Circle(40, 40, 8, ColorBlue);
  plan.Draw_Plan(0);
  EXPECT_EQ(plan.Transient_Count(), 0);
  plan.Draw_Point_Circle(40, 40, 8, ColorBlue);
  EXPECT_EQ(plan.Transient_Count(), 1);
  plan.Set_Draw_Mode(DrawModeCopyPen);
  plan.Draw_Plan(0);
  plan.Draw_Point_Circle(40, 40, 8, ColorBlue);
  EXPECT_TRUE(Colour_Near(PicMain_Picture().Buffer(), at + QPoint(8, 0), 1, ColorBlue));
  // The view read through the seam is the plan's.
  plan.Set_View_Window(1, -10, -10, 110, 110);
  EXPECT_EQ(plan.Requested_Window(), (Plan_Window{-10, -10, 110, 110}));
  EXPECT_EQ(plan.Ten_Pixel_Length(), PlanView.TenPixelLength);
  EXPECT_EQ(plan.Pix_Per_Meter_X(), PlanView.PixPerMeterX);
}

// The calculation overlays of distance and direction, the ST calculation
// and the perpendicular write their distances beside the lines and the ST
// angle at its vertex on the plan itself. A text shows as pixels of its
// colour near the middle of its line, off every line the mode draws, on
// the side of the line that keeps it upright.
TEST_F(Plan_On_Screen, CalculationOverlaysWriteTheirTextsOnThePlan) {
  struct Xy_ {
    Double x, y;
  };
  struct Label {
    Long colour;
    Xy_ a, b;           // the labelled line (an angle: its vertex twice)
    int radius;         // pixels around the line's middle that the text lies in
    std::optional<Xy_> side;   // a position on the text's side of the line
  };
  struct Case {
    Integer mode;
    std::vector<std::pair<const char*, Xy_>> points;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* field;  // a result field and its text
    const char* result;
    std::vector<std::pair<Xy_, Xy_>> lines;   // what the mode draws besides texts
    std::optional<Xy_> arc_centre;            // the ST arc, 50 pixels about its vertex
    std::vector<Label> labels;
  };
  const Case cases[] = {
      {ModeDistanceDirection,
       {{"A1", {0, 0}}, {"B1", {30, 40}}},
       {{"txtKikai", "A1"}, {"txtBs", "B1"}},
       "txtSuihei", "50.000",
       {{{0, 0}, {30, 40}}},
       std::nullopt,
       {{ColorRed, {0, 0}, {30, 40}, 60, Xy_{15.8, 19.4}}, {ColorBlue, {0, 0}, {30, 40}, 90, Xy_{15.8, 19.4}}}},
      {ModeStCalc,
       {{"A1", {0, 0}}, {"B1", {30, 40}}, {"C1", {0, 80}}},
       {{"txtKikai", "A1"}, {"txtBs", "B1"}, {"txtSuihei", "C1"}},
       "txtKyori", "50.000",
       {{{0, 0}, {30, 40}}, {{30, 40}, {0, 80}}},
       Xy_{30, 40},
       {{ColorRed, {0, 0}, {30, 40}, 60, Xy_{15.8, 19.4}},
        {ColorBlue, {30, 40}, {0, 80}, 60, Xy_{15.8, 60.6}},
        {ColorMagenta, {30, 40}, {30, 40}, 160, std::nullopt}}},
      {ModePerpendicular,
       {{"P1", {0, 0}}, {"P2", {0, 40}}, {"P3", {20, 20}}},
       {{"txtKikai", "P1"}, {"txtBs", "P2"}, {"txtSuihei", "P3"}},
       "txtVerti", "20.000",
       {{{0, 0}, {0, 40}}, {{0, 20}, {20, 20}}},
       std::nullopt,
       {{ColorRed, {0, 0}, {0, 20}, 60, Xy_{1, 10}}, {ColorBlue, {20, 20}, {0, 20}, 60, Xy_{10, 21}}}},
  };
  ShowPointName = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Clear_Point_List();
    for (const auto& [name, at] : c.points) Add_Point(QString::fromLatin1(name), at.x, at.y);
    Calc_Data_Extents(0);
    frmMain& s = Open(ModeCoordInput);
    s.Combo1()->setCurrentIndex(c.mode - 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(WorkMode, c.mode);
    s.Plan().Redraw_Plan();
    for (const auto& [field, text] : c.typed) Type_Enter(s, field, QString::fromLatin1(text));
    EXPECT_EQ(Text(s, c.field), QString::fromLatin1(c.result));
    const QImage plan = PicMain_Picture().Composed();
    auto off_figures = [&](QPointF p) {
      for (const auto& [a, b] : c.lines) {
        const QPointF pa = Pixel_Of(a.x, a.y), pb = Pixel_Of(b.x, b.y);
        const QPointF d = pb - pa;
        const Double t = std::clamp(QPointF::dotProduct(p - pa, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
        const QPointF q = pa + t * d - p;
        if (std::hypot(q.x(), q.y()) <= 3) return false;
      }
      if (c.arc_centre) {
        const QPointF v = Pixel_Of(c.arc_centre->x, c.arc_centre->y) - p;
        if (std::abs(std::hypot(v.x(), v.y()) - 5 * PlanView.TenPixelLength / PlanView.ViewScale) <= 3) return false;
      }
      return true;
    };
    for (const Label& l : c.labels) {
      SCOPED_TRACE(testing::Message() << "colour " << l.colour);
      const QColor want = Plan_Color(l.colour);
      const QPoint centre = Pixel_Of((l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2);
      int near = 0, beside = 0;
      for (int dy = -l.radius; dy <= l.radius; ++dy)
        for (int dx = -l.radius; dx <= l.radius; ++dx) {
          const QPoint p = centre + QPoint(dx, dy);
          if (!plan.rect().contains(p) || dx * dx + dy * dy > l.radius * l.radius) continue;
          const QColor got = plan.pixelColor(p);
          if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                  std::abs(got.blue() - want.blue()) > 150)
            continue;
          if (!off_figures(p)) continue;
          ++near;
          if (!l.side) continue;
          const QPointF d = QPointF(Pixel_Of(l.b.x, l.b.y) - Pixel_Of(l.a.x, l.a.y));
          const QPointF to_side = QPointF(Pixel_Of(l.side->x, l.side->y) - centre);
          const QPointF to_p = QPointF(p - centre);
          const Double want_side = d.x() * to_side.y() - d.y() * to_side.x();
          const Double got_side = d.x() * to_p.y() - d.y() * to_p.x();
          if ((want_side > 0) == (got_side > 0)) ++beside;
        }
      EXPECT_GE(near, 20) << "no text of that colour near its line";
      if (l.side) { EXPECT_GE(beside, near * 9 / 10) << beside << " of " << near << " on the text's side"; }
    }
    MainFormBusy = 1;   // no save question
    delete &s;
    MainFormBusy = 0;
  }
}

TEST_F(Plan_On_Screen, Timer1TicksTheLinksTimeOutCheck) {
  frmMain& s = Open(6);
  auto* lblmax = s.Ctl<QWidget>("LblMax");
  lblmax->hide();
  TsTimeoutIndex = 2;
  TsTimeoutSeconds = 0;
  // A request sent just now: the tick finds it within its time-out (the
  // clock is the process's, so a request of tick 0 has run out once the
  // process is 6 s old, and the time-out hides the label again).
  TsWaitState = 0;
  TsSendTime = Tick_Ms();
  s.Timer1().Set_Interval(0);
  s.Timer1().Set_Enabled(true);
  // The tick is an event of its own: wait for it, not for one pass of the loop.
  QElapsedTimer fuse;
  fuse.start();
  while (TsTimeoutSeconds == 0 && fuse.elapsed() < Hang_Fuse_Ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
  s.Timer1().Set_Enabled(false);
  EXPECT_TRUE(lblmax->isVisible());
  EXPECT_EQ(TsTimeoutSeconds, 6);
}

TEST_F(Plan_On_Screen, RegistrationsOnTheScreenCountForTheAutomaticSave) {
  AutoSaveOn = 1;
  AutoSaveEvery = 2;
  AutoSaveCounter = 0;
  frmMain& s = Open(6);
  Long index = 0;
  CurPointName = QStringLiteral("A1");
  s.Register_Current_Point(2, index);
  EXPECT_EQ(AutoSaveCounter, 1);
  CurPointName = QStringLiteral("A2");
  s.Register_Current_Point(2, index);
  EXPECT_EQ(AutoSaveCounter, 0) << "the second registration saved the site";
  AutoSaveOn = 0;
  CurPointName = QStringLiteral("A3");
  s.Register_Current_Point(2, index);
  EXPECT_EQ(AutoSaveCounter, 0);
}

TEST_F(Plan_On_Screen, PointSnapChoiceInList1FinishesTheWaitingTap) {
  // Three points a centimetre apart, under one tap on a plan 100 m across.
  for (int i = 1; i <= 3; ++i) Add_Point(QStringLiteral("P%1").arg(i), 0.01 * i, 0);
  Add_Point(QStringLiteral("P4"), 100, 100);
  Calc_Data_Extents(0);
  frmMain& s = Open(1);
  s.Plan().Redraw_Plan();
  s.Control(u"OptCad1").Set_Value(1);   // snap to points
  PlanTool = 16;
  Double x = 0, y = 0;
  ASSERT_EQ(Snap_Cad_Position(x, y), SnapPending);
  auto* list = s.findChild<QListWidget*>(QStringLiteral("List1"));
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->count(), 2);
  list->setCurrentRow(1);
  s.List1_Click();
  EXPECT_FALSE(Point_Snap_Waiting());
  EXPECT_EQ(PlanTool, 17);
  EXPECT_EQ(LinePrevEnd, PickPoint[2]);
}

// A polyline drawn with the palette's 入力 marks its last tap with a red
// circle on the plan; the right button ends the polyline and the mark goes.
TEST_F(Plan_On_Screen, RightButtonEndingAPolylineLeavesNoTapMark) {
  Install_Plan_Services();
  Install_Plan_Form_Services();
  ShowLineControl = 1;
  frmMain& s = Open_Site();
  PicMain_View* pic = s.PicMain();
  s.Control(u"OptCad1").Set_Value(1);   // snap to points
  s.Ctl<QAbstractButton>("CmdCadCmd_0")->click();
  ASSERT_EQ(PlanTool, 16);
  const Long lines = CadLineCount;
  for (Long i : {2, 3}) Tap(pic, Pixel_Of(PointX[i], PointY[i]));
  ASSERT_EQ(CadLineCount, lines + 1);
  ASSERT_TRUE(Colour_Near(pic->grab().toImage(), Pixel_Of(0, 100), 9, ColorRed));
  Mouse(pic, QEvent::MouseButtonPress, Pixel_Of(50, 50), Qt::RightButton, Qt::RightButton);
  Mouse(pic, QEvent::MouseButtonRelease, Pixel_Of(50, 50), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(PlanTool, 16);   // the next tap starts a new polyline
  EXPECT_FALSE(Colour_Near(pic->grab().toImage(), Pixel_Of(0, 100), 9, ColorRed));
  ShowLineControl = 0;
}

// The two-point transformation without a name affix moves the site in
// place: the pairs tapped on the plan into the grid (sources in Ａ, targets
// in Ａ’), "全て" ticked, F6, and Yes to the question that counts the points
// to be replaced; every other point then lies where the transformation puts
// it, under its own name.
TEST_F(Plan_On_Screen, TransformationWithoutAffixMovesTheSiteInPlace) {
  StakeNameAffix.clear();
  Add_Point(QStringLiteral("A1"), 0, 0);
  Add_Point(QStringLiteral("A2"), 100, 0);
  Add_Point(QStringLiteral("N1"), 50, 50);     // A1 in the new system: 50 m north, 50 m east
  Add_Point(QStringLiteral("N2"), 150, 50);
  Add_Point(QStringLiteral("P5"), 20, 60, 3);
  Add_Point(QStringLiteral("P6"), 80, 30);
  Calc_Data_Extents(0);
  frmMain& s = Open(ModeHelmert);
  s.Plan().Redraw_Plan();
  PicMain_View* pic = s.PicMain();
  Flex_Grid& g = *s.Grid1_Widget();
  // The list scrolled to the row and the cell tapped.
  auto tap_cell = [&g](int row, int col) {
    g.Set_Top_Row(row);
    const QPoint at = g.visualRect(g.model()->index(row, col)).center();
    Mouse(g.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(g.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  };
  tap_cell(1, 1);
  for (Long i : {1, 2}) Tap(pic, Pixel_Of(PointX[i], PointY[i]));
  tap_cell(1, 2);
  for (Long i : {3, 4}) Tap(pic, Pixel_Of(PointX[i], PointY[i]));
  ASSERT_EQ(g.Text_Matrix(2, 1), QStringLiteral("A2"));
  ASSERT_EQ(g.Text_Matrix(2, 2), QStringLiteral("N2"));
  s.Ctl<QAbstractButton>("CheckTrv")->click();
  messages_.answers = {AnsYes};
  s.Ctl<QAbstractButton>("cmdSetuzoku")->click();
  ASSERT_EQ(messages_.boxes.size(), 1u) << messages_.Texts().join("|").toStdString();
  EXPECT_TRUE(messages_.boxes[0].text.endsWith(QStringLiteral("同名の点が 2 点あり、上書きされます。\r\n登録しますか。")))
      << messages_.boxes[0].text.toStdString();
  EXPECT_EQ(PointCount, 6);
  const struct {
    Long i;
    const char* name;
    Double x, y;
  } moved[] = {{5, "P5", 70, 110}, {6, "P6", 130, 80}};
  for (const auto& p : moved) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(PointName[p.i], QString::fromLatin1(p.name));
    EXPECT_NEAR(PointX[p.i], p.x, 1e-9);
    EXPECT_NEAR(PointY[p.i], p.y, 1e-9);
  }
  EXPECT_EQ(PointH[5], 3);
  EXPECT_EQ(PointX[1], 0);   // the pair points stay
  EXPECT_EQ(widget::Value(s.Ctl<QWidget>("CheckTrv")), 0);
}

}  // namespace
}  // namespace brolvex::obs_test
