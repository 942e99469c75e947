#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Layers.h"

#include <cmath>

#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "plan/CadStore.h"
#include "plan/PlanDraw.h"
#include "plan/LengthLabels.h"
#include "plan/MapImages.h"
#include "plan/PlanScreen.h"
#include "plan/PlanTexts.h"

namespace brolvex {

Plan_Picture& PicMain_Picture() {
  static Plan_Picture picture;
  return picture;
}

QImage& Back_Image_Buffer() {
  static QImage buffer;
  return buffer;
}

void Resize_Back_Image_Buffer(int width, int height) {
  QImage& b = Back_Image_Buffer();
  b = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  b.fill(Qt::white);
}

void Copy_Stroke_To_Back_Image(Double x1, Double y1, Double x2, Double y2, Long colour, int width) {
  if (BackImageState != 1 || BackImageUnitX == 0 || BackImageUnitY == 0) return;
  QImage& b = Back_Image_Buffer();
  if (b.isNull()) return;
  auto at = [](Double x, Double y) {
    return QPointF((y - BackImageLeftY) / BackImageUnitY, (BackImageTopX - x) / BackImageUnitX);
  };
  QPainter painter(&b);
  painter.setPen(Plan_Pen(colour, width, 1));
  painter.drawLine(at(x1, y1), at(x2, y2));
}

Double Grid_Interval_For(Double span) {
  Double g = 0.2 * span;
  if (g < 0.1) return std::nearbyint(span * 5) * 0.01;
  if (g < 1) {
    g = std::nearbyint(span) * 0.1;
    return g == 0 ? 0.1 : g;
  }
  g = std::nearbyint(g);
  const Double q = Round_Decimals(g / 50, 0);
  if (q != 0) {
    g = q * 50;
  } else if (g > 10) {
    g = std::floor(g / 5) * 5;
  }
  const int d = General_Number_Text(g).size();
  const Double m = d <= 2 ? 1 : std::pow(10.0, d - 2);
  return std::floor(g / m) * m;
}

QString Grid_Label(Double interval) {
  return QStringLiteral("Grid: ") + General_Number_Text(std::fabs(interval)) + QStringLiteral("m");
}

namespace {

bool Point_Hidden_By_Prefix(Long i) {
  if (PrefixFilter.isEmpty()) return false;
  const QString name = Trim_Blanks(PointName[i]);
  if (name.isEmpty()) return true;
  const bool listed = PrefixFilter.contains(name.at(0));
  return PrefixFilterExclude != 0 ? listed : !listed;
}

void Draw_Grid_Layer(Plan_Canvas& c) {
  const Plan_View& v = c.view;
  GridInterval = Grid_Interval_For(std::fabs(v.ViewXMax - v.ViewXMin));
  Draw_Grid_Lines(c);
  const QString label = Grid_Label(GridInterval);
  c.painter.setPen(Plan_Color(PlotColors[12]));
  const QFontMetricsF fm(c.painter.font());
  const Double column = c.width - Double(label.size()) * LabelFontSize;
  const Double row = c.height - 2.0 * LabelFontSize;
  c.painter.drawText(QPointF(column, row + fm.ascent()), label);
}

void Draw_Points_Layer(Plan_Canvas& c, bool detail) {
  PrefixFilter = Trim_Blanks(PrefixFilter);
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  const Plan_View& v = c.view;
  for (Long i = 1; i <= n; ++i) {
    const Integer kind = PointKind[i];
    if (kind == KindDeleted) continue;
    if (!Is_Inside_View(v, PointX[i], PointY[i])) continue;
    if (Point_Hidden_By_Prefix(i)) continue;
    const Long colour = (kind >= 0 && kind <= 20) ? PlotColors[kind] : PlotColors[9];
    // The names lie apart in memory: a later one is fetched while this one is drawn.
    if (detail && i + 8 <= n) __builtin_prefetch(PointName[std::size_t(i + 8)].constData());
    Draw_Point_Circle(c, PointX[i], PointY[i], 3, colour);
    if (detail) Draw_Point_Label(c, i, colour);
  }
}

void Draw_Lots_Layer(Plan_Canvas& c) {
  c.fore_color = ColorDisplay == 1 ? PlotColors[10] : 0;
  const Long total = std::min<Long>(KakutiVertexTotal, Long(KakutiVertex.size()) - 1);
  auto live = [](Long p) { return p >= 1 && p < PointSlots && PointKind[p] != KindDeleted; };
  for (Long k = 1; k <= total - 1; ++k) {
    const Long r = k < Long(KakutiRunLength.size()) ? KakutiRunLength[k] : 0;
    if (r < 1) continue;
    for (Long j = k; j <= k + r - 2 && j + 1 <= total; ++j) {
      const Long a = KakutiVertex[j], b = KakutiVertex[j + 1];
      if (!live(a) || !live(b)) continue;
      Draw_Line_Clipped(c, PointX[a], PointY[a], PointX[b], PointY[b], PlotColors[10], 1, 1);
    }
  }
  const Long name_colour = ColorDisplay == 1 ? 0xFF00FF : 0;
  const Long lots = std::min<Long>(KakutiCount, Long(KakutiName.size()) - 1);
  for (Long i = 1; i <= lots; ++i)
    Draw_Text_At_Point(c, KakutiLabelX[i], KakutiLabelY[i], KakutiName[i], name_colour);
}

void Draw_Memo_Layer(Plan_Canvas& c) {
  c.fore_color = 255;
  c.fill_solid = true;
  const Long n = std::min<Long>(MemoCount, PointSlots - 1);
  for (Long i = 1; i <= n; ++i) {
    if (Trim_Blanks(MemoName[i]).isEmpty()) continue;
    const Long colour = MemoKind[i] != 0 ? PlotColors[1] : PlotColors[4];
    c.fill_color = colour;
    Draw_Point_Circle(c, MemoX[i], MemoY[i], 4, colour);
  }
}

}  // namespace

void Draw_Tin_Excluded_Marks(Plan_Canvas& c) {
  if (WorkMode != ModeRadial && WorkMode != ModeCoordArea) return;
  const bool fill = c.fill_solid;
  c.fill_solid = false;
  for (Long k = 1; k <= TinDeletedCount && k < Long(TinDeletedNo.size()); ++k) {
    const Long p = TinDeletedNo[k];
    if (p > 0 && p < PointSlots) Draw_Point_Circle(c, PointX[p], PointY[p], 6, 255);
  }
  c.fill_solid = fill;
}

void Draw_Plan(Plan_Picture& picture, Integer overlay) { Draw_Plan(picture, overlay, Plan_Layers{}); }

void Draw_Plan(Plan_Picture& picture, Integer overlay, const Plan_Layers& layers) {
  if (MainFormBusy != 0 || !picture.Visible()) return;
  PartPreviewCleared = 1;
  picture.Clear(PlanBackColor);
  picture.Paint([&](Plan_Canvas& c) {
    QFont font = picture.font;
    if (LabelFontSize > 0) font.setPointSize(LabelFontSize);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    c.painter.setFont(font);
    c.painter.setRenderHint(QPainter::Antialiasing, false);
    c.fill_solid = false;
    c.fore_color = 0;
    const bool detail = c.view.TenPixelLength <= 5;
    const bool map_shown = ShowMap == 1 && BackImageState == 1;
    if (map_shown && layers.map_image) Draw_Back_Image(c, Back_Image_Buffer());
    Plan_Draw_Dxf_Background(picture);
    if (ShowGrid == 1) Draw_Grid_Layer(c);
    if (layers.tin) Plan_Draw_Tin();
    if (layers.markers && ShowMarkers == 1 && c.view.TenPixelLength < 5) Draw_Marker_Photos(c);
    c.fore_color = 0;
    if (map_shown) {
      c.fill_solid = true;
      c.fill_color = 255;
    }
    {
      // The layers of many small figures draw them together, in bands.
      Raster_Batch batch(c.raster);
      if (c.raster.bits) c.batch = &batch;
      Draw_Points_Layer(c, detail);
      c.fill_solid = false;
      if (ShowLots == 1) Draw_Lots_Layer(c);
      if (ShowLineData == 1) Draw_Cad_Layer(c, layers.cad_arcs);
      Draw_Memo_Layer(c);
      End_Raster_Batch(c);
    }
    Plan_Draw_Symbol_Lines(picture);
    Draw_Plan_Texts(c, 1, 0);
    Draw_Length_Labels(c);
    c.fill_solid = false;
    if (layers.tin) Draw_Tin_Excluded_Marks(c);
    if (overlay == -1) Plan_Draw_Mode_Overlay();
    if (ShowRouteData == 1 && WorkMode != ModeRosenIp && WorkMode != ModeRosenCenterWidth && WorkMode != ModeRosenInverseWidth)
      Plan_Draw_Rosen_Plan();
    if (layers.paper_frame && PaperFramePlacing == 3)
      Draw_Paper_Frame(c, PaperFrameX1, PaperFrameY1, PaperFrameX2, PaperFrameY2, 255, 1);
    c.fill_solid = false;
  });
  XorShown = 0;
}

void Draw_Plan(Integer overlay) { Draw_Plan(PicMain_Picture(), overlay); }

void Highlight_Selected_Point() {
  Draw_Plan(0);
  if (CurrentPointIndex >= 1 && CurrentPointIndex <= PointCount && CurrentPointIndex < PointSlots) {
    PicMain_Picture().Paint([](Plan_Canvas& c) {
      Draw_Point_Circle(c, PointX[CurrentPointIndex], PointY[CurrentPointIndex], 8, 255);
    });
  }
}

void Draw_Station_Lines(Integer no_redraw) {
  if (!(StationIndex > 0 && BacksightIndex > 0)) return;
  if (no_redraw == 0) Draw_Plan(0);
  PicMain_Picture().Paint([](Plan_Canvas& c) { Draw_Station_Lines_On(c); });
}

}  // namespace brolvex
