/*
 * Checks the drawing settings, then derives from them the sheet size, ground extent, scale factor
 * and centres that World_To_Paper and the sheet range depend on. Read_Drawing_Settings must run
 * before Set_Paper_World_Centre, which uses the rotation and ground extent it stores.
 */
#include <cmath>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "plan/PlanDraw.h"
#include "plot/Drawing.h"

namespace brolvex {

namespace {

// The full sheet of the paper index (0 by 0 when there is none), leaving
// PaperHeight and PaperWidth as they were.
void Full_Sheet(Integer index, Single& height, Single& width) {
  const Single old_h = PaperHeight, old_w = PaperWidth;
  PaperHeight = PaperWidth = 0;
  Set_Paper_Size(index);
  height = PaperHeight, width = PaperWidth;
  PaperHeight = old_h, PaperWidth = old_w;
}

// Each paper number spans two consecutive indexes: paper 3 with orientation 1 gives 6.
Integer Paper_Index(const Drawing_Settings& s) { return Integer(s.paper * 2 + s.orientation - 1); }

}  // namespace

// An empty result means accepted. The negated comparisons also refuse NaN, which would pass a
// plain "greater than" test. On a 297 mm side a margin of 148 leaves 1 mm, while 149 is refused.
QString Drawing_Settings_Refusal(const Drawing_Settings& s) {
  const Double margin = std::nearbyint(s.margin);
  if (!(margin <= 255)) return QStringLiteral("図枠は255mmまでです。");
  if (!(std::nearbyint(s.scale) <= 2147483647.0)) return QStringLiteral("縮尺の値が大きすぎます。");
  const QString sheet = QStringLiteral("用紙と図枠の寸法を確かめてください。");
  if (s.paper < 0 || s.paper > 255) return sheet;
  Single full_h = 0, full_w = 0;
  Full_Sheet(Paper_Index(s), full_h, full_w);
  // A sheet of no size (a user paper missing or empty) or a margin that
  // leaves no drawable area cannot be drawn on.
  if (!(full_h > 0) || !(full_w > 0) || !(margin >= 0) || 2.0 * margin >= full_h || 2.0 * margin >= full_w)
    return sheet;
  return QString();
}

bool Read_Drawing_Settings(Drawing_Settings& s) {
  if (!Drawing_Settings_Refusal(s).isEmpty()) return false;
  // A scale that rounds to zero or less becomes 500, and the caller's copy is changed too.
  if (!(std::nearbyint(s.scale) > 0)) s.scale = 500;
  const Integer index = Paper_Index(s);
  Single full_h = 0, full_w = 0;
  Full_Sheet(index, full_h, full_w);
  ZuPaper = Byte(s.paper);
  PaperOrientation = s.orientation;
  ZuRotateSet = s.rotate_set ? 1 : 0;
  if (s.rotate_set) ZuRotation = Convert_Dms_To_Rad(s.rotation_dms);
  ZuFrameMargin = Byte(std::nearbyint(s.margin));
  ZuScale = Long(std::nearbyint(s.scale));
  PaperIndex = index;
  // The centre is that of the full sheet; the size below loses the margin twice. A 297 mm height
  // with margin 10 gives 277 mm, which at 1:500 is 138.5 m of ground.
  PaperCenterX = full_h * 0.5;
  PaperCenterY = full_w * 0.5;
  PaperHeight = full_h - 2 * ZuFrameMargin;
  PaperWidth = full_w - 2 * ZuFrameMargin;
  ZuGroundHeight = ZuScale * 0.001 * PaperHeight;
  ZuGroundWidth = ZuScale * 0.001 * PaperWidth;
  PaperMmPerMetre = 1000.0 / ZuScale;
  PrintOffsetX = PrintOffsetY = -5;
  return true;
}

void Set_Paper_World_Centre() {
  const Double r = ZuRotation, w = ZuGroundWidth, h = ZuGroundHeight;
  // With r = HalfPi, w = 100 and h = 60, the centre is (PaperFrameX1 + 30, PaperFrameY1 + 50).
  PaperWorldX = PaperFrameX1 + w / 2 * std::cos(r) + h / 2 * std::cos(r - HalfPi);
  PaperWorldY = PaperFrameY1 + w / 2 * std::sin(r) + h / 2 * std::sin(r - HalfPi);
}

}  // namespace brolvex
