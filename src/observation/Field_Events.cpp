/*
 * Decides how the observation screen's entry boxes react to clicks, focus and keys in each work
 * mode. Every answer is computed from the box, the Field_Context passed in and, for the pick
 * target, the current target; nothing is stored and no control is touched, so the functions can be
 * called in any order. Each function keeps its own mode lists, which overlap without being equal.
 * A new work mode therefore has to be considered in each function, because the lists written with
 * a negation take in any mode they do not name.
 */
#include "observation/Field_Events.h"

#include "core/Work_Mode_Constants.h"
#include "observation/Observation_State.h"

namespace brolvex {

namespace {

// Compared with sub_mode character for character, so it must stay identical to the text the
// context supplies.
const QString Direction = QStringLiteral("方向");

// True in ModeBoundary while manual_calc_distance is 0. It closes txtSuihei to clicks, keypad,
// focus and typing alike, so those four functions share this one test.
bool Manual_Off_62(const Field_Context& c) { return c.mode == ModeBoundary && c.manual_calc_distance == 0; }

}  // namespace

// The enumerator's value is the index, so the names must stand in the order of Obs_Box; an
// enumerator added there needs an entry here and in Obs_Box_Keypad_Code.
const char* Obs_Box_Name(Obs_Box box) {
  static const char* const names[] = {"txtKikai", "txtBs", "txtSuihei", "txtVerti", "txtKyori",
                                      "txtIH",    "txtFH", "txtTen",    "txtdh"};
  return names[int(box)];
}

// Indexed in the same order as the names. These codes are a different numbering from enter_code in
// Key_Rule_Of: txtFH has 5 here and 7 there.
Byte Obs_Box_Keypad_Code(Obs_Box box) {
  static const Byte codes[] = {7, 3, 9, 11, 8, 6, 5, 10, 4};
  return codes[int(box)];
}

// Some boxes list the modes that open the keypad, others the modes that do not. In
// ModeIntersection with kind 1, for example, a click opens it for txtKyori but not for txtBs,
// txtSuihei or txtVerti.
bool Click_Opens_Keypad(Obs_Box box, const Field_Context& c) {
  const Integer m = c.mode;
  switch (box) {
    case Obs_Box::Kikai: return In(m, {ModeJyudanCurve, ModeOffsetCurve, ModeRosenCenterWidth, ModeRosenBrake});
    case Obs_Box::Bs:
      return (m == ModeExtensionOffset && c.sub_mode == Direction) || m == ModeJyudanCurve ||
             (m == ModeIntersection && In(c.intersection_kind, {0, 3, 5}));
    case Obs_Box::Suihei:
      return !In(m, {ModeStake, ModeInverseRadial, ModeIntersection, ModePerpendicular, ModeStCalc,
                     ModeTraverseLink, ModeTraverseTwoPoint, ModeTraverseClosed, ModeBatter, ModeRosenBrake,
                     ModeTraverseThreePoint, ModeCornerCut}) &&
             !Manual_Off_62(c);
    case Obs_Box::Verti:
      return !In(m, {ModeTraverseLink, ModeBatter}) && !(m == ModeIntersection && c.intersection_kind == 1);
    case Obs_Box::Kyori:
      return !In(m, {ModeInverseRadial, ModeParallelLine, ModeBatter, ModeBoundary, ModeCornerCut});
    case Obs_Box::IH:
    case Obs_Box::FH: return true;
    case Obs_Box::Ten: return In(m, {ModeStake, ModeJyudanCurve, ModeOffsetCurve, ModeCoordInput, ModeRosenIp});
    case Obs_Box::Dh:
      return !In(m, {ModeRosenStraight, ModeRosenCurveEc, ModeRosenCurveIp, ModeRosenClothoid, ModeCornerCut});
  }
  // Reached only by a value outside the enumerators above, which opens nothing.
  return false;
}

// Not the reverse of Click_Opens_Keypad: for txtdh in ModeBatter both return true. Neither answer
// can be derived from the other.
bool Keypad_Excluded(Obs_Box box, const Field_Context& c) {
  const Integer m = c.mode;
  switch (box) {
    case Obs_Box::Kikai: return m == ModeCoordArea;
    case Obs_Box::Bs: return m == ModeRenameDelete;
    case Obs_Box::Suihei:
      return In(m, {ModeInverseRadial, ModeCoordArea, ModeRenameDelete, ModeDistanceDirection,
                    ModeRosenInverseWidth}) ||
             Manual_Off_62(c);
    case Obs_Box::Verti:
      return In(m, {ModeStake, ModePerpendicular, ModeCoordArea, ModeCoordInput, ModeRenameDelete,
                    ModeDistanceDirection, ModeStCalc});
    case Obs_Box::Kyori:
      return In(m, {ModeStake, ModeInverseRadial, ModePerpendicular, ModeCoordArea, ModeRenameDelete,
                    ModeDistanceDirection, ModeStCalc, ModeRosenInverseWidth, ModeBoundary, ModeCornerCut});
    case Obs_Box::IH: return m == ModeRosenInverseWidth;
    case Obs_Box::FH: return false;
    case Obs_Box::Ten: return In(m, {ModeRenameDelete, ModeStCalc, ModeBatter, ModeBoundary});
    case Obs_Box::Dh: return In(m, {ModeResectionCircles, ModeResectionRadial, ModeBatter});
  }
  return false;
}

// Close to the lists of Click_Opens_Keypad but not the same. For txtdh in ModeJyudanCurve a click
// opens the keypad, yet this returns false.
bool Keypad_Numeric(Obs_Box box, const Field_Context& c) {
  const Integer m = c.mode;
  switch (box) {
    case Obs_Box::Kikai: return In(m, {ModeJyudanCurve, ModeOffsetCurve, ModeRosenCenterWidth, ModeRosenBrake});
    case Obs_Box::Bs:
      // Kinds 1, 2 and 4 are not numeric; any other value is, including one above 5, for which
      // Click_Opens_Keypad returns false.
      if (m == ModeIntersection) return !In(c.intersection_kind, {1, 2, 4});
      return (m == ModeExtensionOffset && c.sub_mode == Direction) || m == ModeJyudanCurve;
    case Obs_Box::Suihei:
      return !In(m, {ModeStake, ModeIntersection, ModePerpendicular, ModeStCalc, ModeTraverseLink,
                     ModeTraverseTwoPoint, ModeTraverseClosed, ModeBatter, ModeRosenBrake,
                     ModeTraverseThreePoint, ModeCornerCut});
    case Obs_Box::Verti:
      return !In(m, {ModeTraverseLink, ModeBatter}) && !(m == ModeIntersection && c.intersection_kind == 1);
    case Obs_Box::Kyori: return !In(m, {ModeParallelLine, ModeBatter});
    case Obs_Box::IH:
    case Obs_Box::FH: return true;
    case Obs_Box::Ten: return In(m, {ModeStake, ModeJyudanCurve, ModeOffsetCurve, ModeCoordInput, ModeRosenIp});
    case Obs_Box::Dh:
      return !In(m, {ModeRosenStraight, ModeRosenCurveEc, ModeRosenCurveIp, ModeRosenClothoid, ModeJyudanCurve,
                     ModeCornerCut});
  }
  return false;
}

// For txtSuihei and txtKyori these are the same conditions that set swallow_all in Key_Rule_Of, so
// change both together. For txtTen they differ: ModeBatter swallows the keys there but is not
// listed here.
bool Focus_Does_Nothing(Obs_Box box, const Field_Context& c) {
  const Integer m = c.mode;
  switch (box) {
    case Obs_Box::Suihei: return In(m, {ModeInverseRadial, ModeRosenInverseWidth}) || Manual_Off_62(c);
    case Obs_Box::Verti:
    case Obs_Box::IH: return m == ModeRosenInverseWidth;
    case Obs_Box::Kyori: return In(m, {ModeInverseRadial, ModeRosenInverseWidth, ModeBoundary, ModeCornerCut});
    case Obs_Box::Ten: return m == ModeBoundary;
    default: return false;
  }
}

// A result of 0 stands for no target among the cases below. The value in current matters only to
// txtKyori; the other boxes ignore it.
Byte Focus_Pick_Target(Obs_Box box, const Field_Context& c, Byte current) {
  const Integer m = c.mode;
  switch (box) {
    case Obs_Box::Kikai: return m == ModeCoordArea ? 8 : 1;
    case Obs_Box::Bs:
      // The kind of intersection is told here by the text of sub_mode, not by intersection_kind as
      // in the keypad functions, so a changed caption would alter the result.
      if ((m == ModeExtensionOffset && c.sub_mode == Direction) ||
          In(m, {ModeCoordArea, ModeRenameDelete, ModeFieldBook}) ||
          (m == ModeIntersection &&
           (c.sub_mode == QStringLiteral("1点－円") || c.sub_mode == QStringLiteral("2点2方向角"))))
        return 0;
      return 2;
    case Obs_Box::Suihei:
      if (In(m, {ModeStake, ModeIntersection, ModePerpendicular, ModeStCalc, ModeTraverseLink,
                 ModeTraverseTwoPoint, ModeTraverseClosed, ModeBatter, ModeTraverseThreePoint, ModeCornerCut}))
        return 3;
      return m == ModeCoordArea ? 8 : 0;
    case Obs_Box::Verti: return In(m, {ModeIntersection, ModeTraverseLink, ModeBatter}) ? 4 : 0;
    case Obs_Box::Kyori:
      if (m == ModeCoordArea) return 8;
      if (m == ModeBatter) return 74;
      // A target of 80 already set survives the focus; with any other value, such as 5, the result
      // is 0.
      return current == 80 ? 80 : 0;
    case Obs_Box::Ten:
      if (In(m, {ModeCoordArea, ModeHelmert})) return 8;
      return m == ModeInverseRadial ? 101 : 0;
    default: return 0;
  }
}

// Fills one rule per box. The enter codes run from 1 to 9 in the order of the cases, except that
// ModeCoordArea gives 8 for txtKikai, txtSuihei and txtKyori, the code txtTen has in every mode.
Key_Rule Key_Rule_Of(Obs_Box box, const Field_Context& c) {
  const Integer m = c.mode;
  Key_Rule r;
  switch (box) {
    case Obs_Box::Kikai:
      r.enter_code = m == ModeCoordArea ? 8 : 1;
      r.key_class = In(m, {ModeJyudanCurve, ModeOffsetCurve, ModeRosenCenterWidth, ModeRosenBrake}) ? 3 : 0;
      break;
    case Obs_Box::Bs:
      r.enter_ignored = m == ModeRenameDelete;
      r.enter_code = 2;
      r.key_class = m == ModeJyudanCurve ? 3 : 0;
      break;
    case Obs_Box::Suihei:
      // The other fields are filled in even when all keys are swallowed, so swallow_all has to be
      // looked at before enter_code and key_class.
      r.swallow_all = In(m, {ModeInverseRadial, ModeRosenInverseWidth}) || Manual_Off_62(c);
      r.enter_code = m == ModeCoordArea ? 8 : 3;
      // Batter boards: 点Ａ names a point, letters included.
      r.key_class = In(m, {ModeStake, ModeIntersection, ModePerpendicular, ModeCoordArea, ModeRenameDelete,
                           ModeDistanceDirection, ModeStCalc, ModeTraverseLink, ModeTraverseTwoPoint,
                           ModeTraverseClosed, ModeRosenBrake, ModeTraverseThreePoint, ModeCornerCut, ModeBatter})
                        ? 0
                        : 3;
      break;
    case Obs_Box::Verti:
      // In ModeRosenInverseWidth the branch below still assigns class 3, and the step after the
      // switch turns it into 0. That step must stay last, for txtIH as well.
      r.enter_ignored = m == ModeRosenInverseWidth;
      r.enter_code = 4;
      // Batter boards: 点Ｂ names a point, as 点Ａ does.
      if (In(m, {ModeStake, ModePerpendicular, ModeDistanceDirection, ModeStCalc, ModeTraverseLink, ModeBatter}) ||
          (m == ModeIntersection && c.intersection_kind == 1))
        r.key_class = 0;
      else
        r.key_class = m == ModeCornerCut ? 4 : 3;
      break;
    case Obs_Box::Kyori:
      r.swallow_all = In(m, {ModeInverseRadial, ModeRosenInverseWidth, ModeBoundary, ModeCornerCut});
      r.enter_code = m == ModeCoordArea ? 8 : 5;
      r.key_class = In(m, {ModeStake, ModeParallelLine, ModePerpendicular, ModeCoordArea, ModeRenameDelete,
                           ModeDistanceDirection, ModeStCalc, ModeBatter})
                        ? 0
                        : 3;
      break;
    case Obs_Box::IH:
      r.enter_ignored = m == ModeRosenInverseWidth;
      r.enter_code = 6;
      r.key_class = 3;
      break;
    case Obs_Box::FH:
      r.enter_code = 7;
      r.key_class = 3;
      break;
    case Obs_Box::Ten:
      r.swallow_all = In(m, {ModeBatter, ModeBoundary});
      r.enter_code = 8;
      r.key_class = In(m, {ModeStake, ModeJyudanCurve, ModeOffsetCurve, ModeCoordInput, ModeRosenIp}) ? 3 : 0;
      break;
    case Obs_Box::Dh:
      // Unlike swallow_all, this leaves Enter working: in ModeBatter other keys are dropped, while
      // Enter keeps code 9.
      r.swallow_but_enter = m == ModeBatter;
      r.enter_code = 9;
      r.key_class = In(m, {ModeResectionCircles, ModeResectionRadial, ModeRosenStraight, ModeRosenCurveEc,
                           ModeRosenCurveIp, ModeRosenClothoid, ModeJyudanCurve, ModeCornerCut})
                        ? 0
                        : 3;
      break;
  }
  // A box that ignores Enter takes every key unfiltered.
  if (r.enter_ignored) r.key_class = 0;
  return r;
}

}  // namespace brolvex
