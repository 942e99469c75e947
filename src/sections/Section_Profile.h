// The ground line of a cross section as a plan: elevation up, offset to the
// right (left-side offsets negative), fitted to the picture.
#pragma once
#include <vector>

#include "core/Types.h"
#include "sections/Oudan_Books.h"
#include "sections/Text_Grid.h"

namespace brolvex {

// Metres per pixel that fit the box into a picture of width x height pixels
// with 15 pixels to spare on each side: below 1 kept (at least 0.0001), from
// 1 up in tenths (n / 10 with n nearest to scale x 10 + 0.5, ties to even).
Double Profile_Scale(Double lowest, Double smallest_offset, Double highest, Double largest_offset, int width,
                     int height);

// The window of the profile on a picture of width x height pixels: the
// scale (Profile_Scale) about the box's centre, elevation up the picture
// from x_min, offset to the right from y_min.
struct Profile_View {
  Double scale, x_min, x_max, y_min;
};
Profile_View Set_Profile_View(Double lowest, Double smallest_offset, Double highest, Double largest_offset, int width,
                              int height);

// The profile's points of both sides in offset order, each side led by the
// centre point; turning points and backsights are left out, and of two
// points at one offset the later-observed counts as farther out.
std::vector<Offset_Point> Profile_Points(const Text_Grid& left, const Text_Grid& right, Double stake_height);

}  // namespace brolvex
