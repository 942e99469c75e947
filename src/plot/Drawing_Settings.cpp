#include <cmath>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "plan/PlanDraw.h"
#include "plot/Drawing.h"

namespace brolvex {

bool Read_Drawing_Settings(Drawing_Settings& s) {
  if (s.scale <= 0) s.scale = 500;
  const Integer index = Integer(s.paper * 2 + s.orientation - 1);
  const Single old_h = PaperHeight, old_w = PaperWidth;
  PaperHeight = PaperWidth = 0;
  Set_Paper_Size(index);
  const Single full_h = PaperHeight, full_w = PaperWidth;
  PaperHeight = old_h, PaperWidth = old_w;
  // A sheet of no size (a user paper missing or empty) or a margin that
  // leaves no drawable area cannot be drawn on.
  if (!(full_h > 0) || !(full_w > 0) || s.margin < 0 || 2.0 * s.margin >= full_h || 2.0 * s.margin >= full_w)
    return false;
  ZuPaper = s.paper;
  PaperOrientation = s.orientation;
  ZuRotateSet = s.rotate_set ? 1 : 0;
  if (s.rotate_set) ZuRotation = Convert_Dms_To_Rad(s.rotation_dms);
  ZuFrameMargin = Byte(s.margin);
  ZuScale = s.scale;
  PaperIndex = index;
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
  PaperWorldX = PaperFrameX1 + w / 2 * std::cos(r) + h / 2 * std::cos(r - HalfPi);
  PaperWorldY = PaperFrameY1 + w / 2 * std::sin(r) + h / 2 * std::sin(r - HalfPi);
}

}  // namespace brolvex
