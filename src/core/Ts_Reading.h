// One reading of a total station as the link hands it to the screen: the
// three texts exactly as the instrument's parser made them (they are shown
// in the fields, relayed to the peer and written to the observation file
// byte for byte) and the same reading as numbers, for the calculations.
//
// A reply parser returns it with its answer (-1 a measurement completed,
// 0 not; the GSI family also 2: nothing more now); the reply dispatcher adds
// the flag of an intermediate answer.
#pragma once

#include <QString>

#include "core/Numbers.h"
#include "core/Types.h"

namespace brolvex {

struct Ts_Reading {
  Integer result = 0;   // the parser's answer
  Byte flag = 0;        // 1: an intermediate answer, no complete measurement
  QString horizontal_text, vertical_text, distance_text;
  Double horizontal = 0;      // horizontal angle, ddd.mmss
  Double vertical = 0;        // zenith angle, ddd.mmss
  Double slope_distance = 0;  // metres
  bool has_angles = false;    // the reply carried a horizontal angle
  bool has_distance = false;  // the reply carried a slope distance

  // Sets the texts and the numbers they stand for (an empty text is 0 and
  // not present).
  void Set_Texts(const QString& h, const QString& v, const QString& d) {
    horizontal_text = h;
    vertical_text = v;
    distance_text = d;
    horizontal = Parse_Double(h);
    vertical = Parse_Double(v);
    slope_distance = Parse_Double(d);
    has_angles = !h.trimmed().isEmpty();
    has_distance = !d.trimmed().isEmpty();
  }
  // Only the distance: the mean of several readings of one sight.
  void Set_Distance(const QString& d) {
    distance_text = d;
    slope_distance = Parse_Double(d);
    has_distance = !d.trimmed().isEmpty();
  }
};

inline Ts_Reading Make_Ts_Reading(Integer result, const QString& h, const QString& v, const QString& d) {
  Ts_Reading r;
  r.result = result;
  r.Set_Texts(h, v, d);
  return r;
}

}  // namespace brolvex
