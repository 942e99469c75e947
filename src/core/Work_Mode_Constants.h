// The work modes of the observation screen by name: the values WorkMode
// takes (the mode list's index + 1). Code compares WorkMode with these,
// never with bare numbers.
#pragma once

#include <initializer_list>

#include "core/Types.h"

namespace brolvex {

inline constexpr Integer ModeRadial = 1;
inline constexpr Integer ModeStake = 2;
inline constexpr Integer ModeInverseRadial = 3;
inline constexpr Integer ModeExtensionOffset = 5;
inline constexpr Integer ModeIntersection = 6;
inline constexpr Integer ModeParallelLine = 7;
inline constexpr Integer ModePerpendicular = 8;
inline constexpr Integer ModeResectionCircles = 9;
inline constexpr Integer ModeResectionRadial = 10;
inline constexpr Integer ModeCoordArea = 12;
inline constexpr Integer ModeCenterIntersection = 13;
inline constexpr Integer ModeRosenStraight = 15;
inline constexpr Integer ModeRosenCurveEc = 16;
inline constexpr Integer ModeRosenCurveIp = 17;
inline constexpr Integer ModeRosenClothoid = 18;
inline constexpr Integer ModeJyudanCurve = 20;
inline constexpr Integer ModeSuijyun = 21;
inline constexpr Integer ModeJyudanLevel = 22;
inline constexpr Integer ModeOffsetCurve = 23;
inline constexpr Integer ModeCoordInput = 25;
inline constexpr Integer ModeRenameDelete = 26;
inline constexpr Integer ModeDistanceDirection = 28;
inline constexpr Integer ModeStCalc = 29;
inline constexpr Integer ModeGpsMeasure = 31;
inline constexpr Integer ModeGpsReplay = 32;
inline constexpr Integer ModeBlToXy = 34;
inline constexpr Integer ModeXyToBl = 35;
inline constexpr Integer ModeLineEdit = 37;
inline constexpr Integer ModeViewRangeSave = 39;
inline constexpr Integer ModeViewRangeClear = 40;
inline constexpr Integer ModeFieldBook = 42;
inline constexpr Integer ModeTraverseRadial = 43;
inline constexpr Integer ModeTraverseOpen = 44;
inline constexpr Integer ModeTraverseLink = 45;
inline constexpr Integer ModeTraverseTwoPoint = 46;
inline constexpr Integer ModeTraverseClosed = 47;
inline constexpr Integer ModeDivideDirection = 49;
inline constexpr Integer ModeDividePoint = 50;
inline constexpr Integer ModeRosenIp = 52;
inline constexpr Integer ModeRosenCenterWidth = 53;
inline constexpr Integer ModeRosenInverseWidth = 54;
inline constexpr Integer ModeOudan = 55;
inline constexpr Integer ModeHelmert = 56;
inline constexpr Integer ModeSyuboPrint = 58;
inline constexpr Integer ModeCoordSend = 59;
inline constexpr Integer ModeCoordReceive = 60;
inline constexpr Integer ModeBatter = 61;
inline constexpr Integer ModeBoundary = 62;
inline constexpr Integer ModeRosenBrake = 63;
inline constexpr Integer ModeTuikai = 64;
inline constexpr Integer ModeTraverseThreePoint = 65;
inline constexpr Integer ModeCornerCut = 66;

// Record-book entry kinds that a caller sets in WorkMode for the length of
// one call: the Leica target, the TPS1200 prism, the SRX target, the station.
inline constexpr Integer ModeNoteGpt800 = 996, ModeNoteTps1200 = 997, ModeNoteSrx = 998, ModeNoteStation = 999;

// True when the work mode (or any other code) is one of the set:
// In(WorkMode, {ModeRadial, ModeStake}).
inline bool In(Integer v, std::initializer_list<Integer> set) {
  for (Integer x : set)
    if (x == v) return true;
  return false;
}

}  // namespace brolvex
