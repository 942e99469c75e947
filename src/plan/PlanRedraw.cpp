/*
 * Redraws the plan picture from the program's shared state: points, parcels, CAD lines, memos,
 * view and display settings. Draw_Plan has two paths. The full path clears the picture and draws
 * the layers from the bottom up. The short path starts from a kept copy of the picture as it was
 * after the points, and draws just the points added since. The memory helpers decide which path
 * applies, by comparing the remembered inputs and point slots with the current ones. Layers above
 * the points are drawn afresh on both paths.
 */
#include "plan/PlanRedraw.h"
#include "plan/PlanRedraw_Layers.h"
#include "plan/PlanRedraw_Memory.h"

#include <cmath>
#include <cstring>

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
#include "plan/PlanLineLayer.h"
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
  // A zero width or height would give a null QImage, so each side is at least one pixel. The old
  // contents are dropped, not scaled.
  b = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  b.fill(Qt::white);
}

void Copy_Stroke_To_Back_Image(Double x1, Double y1, Double x2, Double y2, Long colour, int width) {
  if (BackImageState != 1 || BackImageUnitX == 0 || BackImageUnitY == 0) return;
  QImage& b = Back_Image_Buffer();
  if (b.isNull()) return;
  auto at = [](Double x, Double y) {
    // World x runs up the picture and y across it, so y gives the column and x the row, counted
    // down from the top edge. With BackImageTopX 100 and BackImageUnitX 0.5, x = 90 falls on row
    // 20.
    return QPointF((y - BackImageLeftY) / BackImageUnitY, (BackImageTopX - x) / BackImageUnitX);
  };
  QPainter painter(&b);
  painter.setPen(Plan_Pen(colour, width, 1));
  painter.drawLine(at(x1, y1), at(x2, y2));
}

// Aims at about a fifth of the span, rounded to a handy figure. Spans under 0.5 give hundredths
// (0.4 gives 0.02), and spans under 5 give tenths (3 gives 0.3), with 0.1 as the least in that
// band.
Double Grid_Interval_For(Double span) {
  Double g = 0.2 * span;
  if (g < 0.1) return std::nearbyint(span * 5) * 0.01;
  if (g < 1) {
    g = std::nearbyint(span) * 0.1;
    return g == 0 ? 0.1 : g;
  }
  g = std::nearbyint(g);
  // From 25 or so upwards the interval snaps to multiples of 50; between 10 and that it drops to a
  // multiple of 5. A span of 1234 gives 247, then q = 5 and 250; a span of 100 gives 20 and stays
  // 20.
  const Double q = Round_Decimals(g / 50, 0);
  if (q != 0) {
    g = q * 50;
  } else if (g > 10) {
    g = std::floor(g / 5) * 5;
  }
  const int d = General_Number_Text(g).size();
  // Keeps the two leading digits of a longer whole number. A span of 6300 gives 1260, snapped to
  // 1250; its four digits make m = 100, and the result is 1200.
  const Double m = d <= 2 ? 1 : std::pow(10.0, d - 2);
  return std::floor(g / m) * m;
}

// The view is plain numbers, compared as they are stored.
bool Plan_Beneath_Inputs::operator==(const Plan_Beneath_Inputs& o) const {
  return width == o.width && height == o.height && std::memcmp(&view, &o.view, sizeof view) == 0 &&
         back_color == o.back_color && font_size == o.font_size && font == o.font && show_grid == o.show_grid &&
         show_name == o.show_name && show_height == o.show_height && show_memo == o.show_memo &&
         prefix_exclude == o.prefix_exclude && map_shown == o.map_shown && plot_colors == o.plot_colors &&
         prefix_filter == o.prefix_filter && show_dxf == o.show_dxf && dxf_original_colors == o.dxf_original_colors &&
         dxf_back_color == o.dxf_back_color && background_changes == o.background_changes;
}

QString Grid_Label(Double interval) {
  return QStringLiteral("Grid: ") + General_Number_Text(std::fabs(interval)) + QStringLiteral("m");
}

namespace {

bool Point_Hidden_By_Prefix(Long i) {
  if (PrefixFilter.isEmpty()) return false;
  const QString name = Trim_Blanks(PointName[i]);
  // With a filter set, a point without a name is hidden in both filter modes, as it has no first
  // character to test.
  if (name.isEmpty()) return true;
  const bool listed = PrefixFilter.contains(name.at(0));
  // With the filter "AB" and PrefixFilterExclude 0, "A12" is shown and "C3" hidden; a nonzero flag
  // swaps the two.
  return PrefixFilterExclude != 0 ? listed : !listed;
}

void Draw_Grid_Layer(Plan_Canvas& c) {
  const Plan_View& v = c.view;
  GridInterval = Grid_Interval_For(std::fabs(v.ViewXMax - v.ViewXMin));
  Draw_Grid_Lines(c);
  const QString label = Grid_Label(GridInterval);
  c.painter.setPen(Plan_Color(PlotColors[12]));
  const QFontMetricsF fm(c.painter.font());
  // The label's width is estimated as one font size per character: "Grid: 20m" at size 10 starts
  // 90 pixels from the right edge. drawText takes a baseline, hence the ascent added to the row.
  const Double column = c.width - Double(label.size()) * LabelFontSize;
  const Double row = c.height - 2.0 * LabelFontSize;
  c.painter.drawText(QPointF(column, row + fm.ascent()), label);
}

// The points from slot `first` on.
void Draw_Points_Layer(Plan_Canvas& c, bool detail, Long first) {
  // Slots count from 1, so the last usable one is PointSlots - 1 even if PointCount says more.
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  const Plan_View& v = c.view;
  for (Long i = std::max<Long>(first, 1); i <= n; ++i) {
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
    // A run length r at position k joins r vertices by r - 1 lines: r = 4 at k = 5 draws 5-6, 6-7
    // and 7-8. No closing line is added, so a closed outline must repeat its first vertex. A
    // deleted or out-of-range point drops the lines that touch it.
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

// True when the layers beneath the points draw nothing but the grid and the
// DXF background, whose drawing the redraw's inputs tell.
bool Only_Grid_Beneath_Points(const Plan_Layers& layers, bool map_shown) {
  // The map image, triangulation and photo markers are not covered by the remembered inputs. When
  // one of them would be drawn, the kept picture could be stale, so reuse is refused.
  if (map_shown && layers.map_image) return false;
  if (layers.tin && Plan_Tin_Drawn()) return false;
  if (layers.markers && ShowMarkers == 1 && PlanView.TenPixelLength < 5 && MarkerCount > 0) return false;
  return true;
}

// Equal texts; one shared text is equal at once (a text shared with the
// memory cannot change in place).
bool Same_Text(const QString& a, const QString& b) {
  return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

template <class T>
bool Same_Slots(const std::vector<T>& kept, const std::vector<T>& now, Long count) {
  // The kept arrays start at index 0 and the live ones at slot 1, hence the + 1. The comparison is
  // by bytes, so it must be used with plain number types, not with QString.
  return count <= 0 || std::memcmp(kept.data(), now.data() + 1, std::size_t(count) * sizeof(T)) == 0;
}

// The inputs of the layers up to the points now.
Plan_Beneath_Inputs Beneath_Inputs_Now(const Plan_Picture& picture, bool map_shown) {
  // A setting that alters the grid, the DXF background or the points must be filled in here and
  // compared in operator==. If either is missed, a change of that setting would leave the old
  // picture showing.
  Plan_Beneath_Inputs in;
  in.width = picture.Width();
  in.height = picture.Height();
  in.view = PlanView;
  in.back_color = PlanBackColor;
  in.font_size = LabelFontSize;
  in.font = picture.font;
  in.show_grid = ShowGrid;
  in.show_name = ShowPointName;
  in.show_height = ShowPointHeight;
  in.show_memo = ShowPointMemo;
  in.prefix_exclude = PrefixFilterExclude;
  in.map_shown = map_shown;
  std::copy(std::begin(PlotColors), std::end(PlotColors), in.plot_colors.begin());
  in.prefix_filter = PrefixFilter;
  in.show_dxf = ShowDxfBackground;
  in.dxf_original_colors = DxfOriginalColors;
  in.dxf_back_color = DxfBackColor;
  in.background_changes = Background_Layer_Changes();
  return in;
}

bool Same_Inputs(const Plan_Redraw_Memory& m, const Plan_Picture& picture, bool map_shown) {
  if (!m.valid || !(m.inputs == Beneath_Inputs_Now(picture, map_shown))) return false;
  // What the points were drawn from: a height, a name or a memo only where
  // it was drawn (the filter reads the names too).
  const Long n = m.count;
  // The kept points must be the first n of the current ones. Extra points at the end are allowed,
  // since they can be added on top; fewer points mean some were removed, and that needs a full
  // redraw.
  if (n > std::min<Long>(PointCount, PointSlots - 1)) return false;
  if (!Same_Slots(m.x, PointX, n) || !Same_Slots(m.y, PointY, n) || !Same_Slots(m.kind, PointKind, n))
    return false;
  if (ShowPointHeight == 1 && !Same_Slots(m.h, PointH, n)) return false;
  auto same_texts = [n](const std::vector<QString>& kept, const std::vector<QString>& now) {
    for (Long i = 1; i <= n; ++i)
      if (!Same_Text(kept[std::size_t(i - 1)], now[std::size_t(i)])) return false;
    return true;
  };
  if ((ShowPointName == 1 || !PrefixFilter.isEmpty()) && !same_texts(m.name, PointName)) return false;
  return ShowPointMemo != 1 || same_texts(m.memo, PointMemo);
}

// Slots from `first` to PointCount join the memory's points.
void Remember_Points(Plan_Redraw_Memory& m, Long first) {
  const Long n = std::min<Long>(PointCount, PointSlots - 1);
  // `first` must be m.count + 1, so that slot i lands at index i - 1. With 100 points kept and 102
  // now, slots 101 and 102 go to indexes 100 and 101.
  for (Long i = first; i <= n; ++i) {
    const auto k = std::size_t(i);
    m.x.push_back(PointX[k]);
    m.y.push_back(PointY[k]);
    m.h.push_back(PointH[k]);
    m.kind.push_back(PointKind[k]);
    m.name.push_back(PointName[k]);
    m.memo.push_back(PointMemo[k]);
  }
  m.count = std::max(m.count, n);
}

// Keeps the picture as the points left it, with what it was drawn from.
void Remember_Beneath(Plan_Redraw_Memory& m, const Plan_Picture& picture, bool map_shown) {
  m.inputs = Beneath_Inputs_Now(picture, map_shown);
  m.count = 0;
  m.x.clear();
  m.y.clear();
  m.h.clear();
  m.kind.clear();
  m.name.clear();
  m.memo.clear();
  Remember_Points(m, 1);
  m.fore_after_points = picture.fore_color;
  // A separate copy is needed because the parcels, CAD lines and later layers are then painted
  // over the picture itself.
  m.beneath = picture.Buffer().copy();
  m.valid = true;
}

// The painter's font for the plan's labels.
void Set_Label_Font(Plan_Canvas& c, const Plan_Picture& picture) {
  c.painter.setFont(Plan_Label_Font(picture));
  c.painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

QFont Plan_Label_Font(const Plan_Picture& picture) {
  QFont font = picture.font;
  // A size of zero or less is not valid for setPointSize, so the picture font's own size stays.
  if (LabelFontSize > 0) font.setPointSize(LabelFontSize);
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  return font;
}

void Draw_Tin_Excluded_Marks(Plan_Canvas& c) {
  if (WorkMode != ModeRadial && WorkMode != ModeCoordArea) return;
  // The marks are drawn hollow, and the caller's fill setting is put back afterwards.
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
  // Trimmed before the filter is compared or applied, so a filter of blanks counts as none.
  PrefixFilter = Trim_Blanks(PrefixFilter);
  const bool detail = PlanView.TenPixelLength <= 5;
  const bool map_shown = ShowMap == 1 && BackImageState == 1;
  // A call made while the picture is already being painted neither reuses the kept picture nor
  // takes a new one.
  const bool nested = picture.Painting();
  const bool only_grid = !nested && Only_Grid_Beneath_Points(layers, map_shown);
  if (!picture.redraw_memory) picture.redraw_memory = std::make_shared<Plan_Redraw_Memory>();
  Plan_Redraw_Memory& memory = *picture.redraw_memory;
  // Copying the picture costs time, so it is done when the point count has grown since the last
  // redraw. If the count goes 100, 101, 102 with nothing else changed, the redraw at 101 draws in
  // full and keeps a copy, and the one at 102 draws slot 102 alone.
  const bool added = memory.last_count >= 0 && PointCount > memory.last_count;
  memory.last_count = PointCount;
  const bool reuse = only_grid && Same_Inputs(memory, picture, map_shown);
  if (reuse) {
    // The added points go on the kept picture, which then shows.
    picture.fore_color = memory.fore_after_points;
    picture.Paint_On(memory.beneath, [&](Plan_Canvas& c) {
      Set_Label_Font(c, picture);
      // The fill settings must match those the full path gives the point layer below, or added
      // points would look different from the earlier ones.
      c.fill_solid = map_shown;
      if (map_shown) c.fill_color = 255;
      Raster_Batch batch(c.raster);
      if (c.raster.bits) c.batch = &batch;
      Draw_Points_Layer(c, detail, memory.count + 1);
      End_Raster_Batch(c);
    });
    memory.fore_after_points = picture.fore_color;
    // Must follow the drawing above, which starts from the old memory.count; advancing the count
    // first would leave the new points undrawn.
    Remember_Points(memory, memory.count + 1);
    ++memory.reuses;
    picture.Show_Copy_Of(memory.beneath, PlanBackColor);
  } else {
    // A full redraw drops the memory at once; it becomes valid again in Remember_Beneath.
    memory.valid = false;
    picture.Clear(PlanBackColor);
  }
  picture.Paint([&](Plan_Canvas& c) {
    Set_Label_Font(c, picture);
    c.fill_solid = false;
    c.fore_color = 0;
    if (!reuse) {
      if (map_shown && layers.map_image) Draw_Back_Image(c, Back_Image_Buffer());
      Plan_Draw_Dxf_Background(picture);
      if (ShowGrid == 1) Draw_Grid_Layer(c);
      if (layers.tin) Plan_Draw_Tin();
      if (layers.markers && ShowMarkers == 1 && c.view.TenPixelLength < 5) Draw_Marker_Photos(c);
    } else if (ShowGrid == 1) {
      // The kept picture already holds the grid lines, but GridInterval is shared state normally
      // set by the grid layer, so it is worked out here as well.
      GridInterval = Grid_Interval_For(std::fabs(PlanView.ViewXMax - PlanView.ViewXMin));
    }
    c.fore_color = 0;
    if (map_shown) {
      c.fill_solid = true;
      c.fill_color = 255;
    }
    {
      // The layers of many small figures draw them together, in bands.
      Raster_Batch batch(c.raster);
      // c.batch points to a local of this block, so the batch has to be ended before the block
      // closes.
      if (c.raster.bits) c.batch = &batch;
      if (reuse) {
        c.fore_color = memory.fore_after_points;
      } else {
        Draw_Points_Layer(c, detail, 1);
        if (only_grid && added) {
          // Points still waiting in the batch must reach the picture before it is copied, or the
          // kept picture would lack them.
          if (c.batch) c.batch->Draw();
          Remember_Beneath(memory, picture, map_shown);
        }
      }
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
    // The route and the paper frame follow their own settings and are drawn whatever the value of
    // overlay.
    if (ShowRouteData == 1 && WorkMode != ModeRosenIp && WorkMode != ModeRosenCenterWidth && WorkMode != ModeRosenInverseWidth)
      Plan_Draw_Rosen_Plan(picture);
    if (layers.paper_frame && PaperFramePlacing == 3)
      Draw_Paper_Frame(c, PaperFrameX1, PaperFrameY1, PaperFrameX2, PaperFrameY2, 255, 1);
    c.fill_solid = false;
  });
  XorShown = 0;
}

void Draw_Plan(Integer overlay) { Draw_Plan(PicMain_Picture(), overlay); }

void Highlight_Selected_Point() {
  // Redrawing first removes the previous ring and puts the new one on top. An index outside the
  // current points leaves the plan without a ring.
  Draw_Plan(0);
  if (CurrentPointIndex >= 1 && CurrentPointIndex <= PointCount && CurrentPointIndex < PointSlots) {
    PicMain_Picture().Paint([](Plan_Canvas& c) {
      Draw_Point_Circle(c, PointX[CurrentPointIndex], PointY[CurrentPointIndex], 8, 255);
    });
  }
}

void Draw_Station_Lines(Integer no_redraw) {
  // Both the station and the backsight must be set; otherwise even the redraw is skipped.
  if (!(StationIndex > 0 && BacksightIndex > 0)) return;
  if (no_redraw == 0) Draw_Plan(0);
  PicMain_Picture().Paint([](Plan_Canvas& c) { Draw_Station_Lines_On(c); });
}

}  // namespace brolvex
