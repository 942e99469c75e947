/*
 * Guides an operator to a stake-out target or along a batter-board line. For stake-out, a reading
 * becomes a prism position, the position becomes guidance relative to the target, the guidance is
 * reduced to one prompt, and the prompt is played as words or as a beep. Batter boards use a
 * separate computation on a plan position and height. The foot-point routine returns its result in
 * the global current point, so callers here save and restore it, and speech and beeps share
 * VoiceGuideCount to thin prompts while tracking.
 */
#include "measurement/Stake_Guide.h"

#include <cmath>
#include <limits>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/Reductions.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "instruments/Link_State.h"
#include "instruments/Mode_Lists.h"
#include "instruments/Ts_Models.h"
#include "platform/Clock.h"

namespace brolvex {

std::optional<Shot_Point> Compute_Shot_Point(const Sight_Setup& g, const Stake_Reading& r, Double shot_h,
                                             bool renew_height) {
  if (r.v <= 0 || r.d <= 0) return std::nullopt;
  // Direction of the sight.
  Double alpha = 0;
  if (g.direction_reading) {
    // The circle already gives the direction, so the backsight point and its reading play no part.
    alpha = Convert_Dms_To_Rad(r.h);
  } else {
    Double beta = Calc_Direction_Angle(g.station_x, g.station_y, g.backsight_x, g.backsight_y);
    if (g.round_backsight_1sec) beta = Convert_Dms_To_Rad(Convert_To_Dms(0, Round_Angle_Unit(beta, 1)));
    const Double bs = g.backsight_reading < 0 ? 0 : g.backsight_reading;
    alpha = Normalize_Angle(beta + Convert_Dms_To_Rad(r.h) - bs);
  }
  const Double zenith = Convert_Dms_To_Rad(r.v);
  const Double dh = std::cos(zenith) * r.d + g.ih - g.fh;
  Shot_Point p;
  p.horizontal_distance = Round_Decimals(std::fabs(std::sin(zenith) * r.d), 3);
  const Double hd = p.horizontal_distance;
  // Must come before the reduction, which takes this height. Without `renew_height` the caller's
  // earlier height passes through unchanged; with it, a station without height discards that
  // earlier value.
  if (renew_height) shot_h = g.station_h == NoHeight ? NoHeight : g.station_h + dh;
  p.h = shot_h;
  // The distance reduced to the plane along the sight.
  const Double x1 = g.station_x + std::cos(alpha) * hd;
  const Double y1 = g.station_y + std::sin(alpha) * hd;
  // x1, y1 serve only this call; the returned coordinates are laid off again with the reduced
  // distance.
  const Double hp = Reduce_Distance(DistStake, hd, g.station_x, g.station_y, g.station_h, x1, y1, shot_h, g.ih, g.fh);
  p.x = g.station_x + std::cos(alpha) * hp;
  p.y = g.station_y + std::sin(alpha) * hp;
  return p;
}

std::optional<Stake_Guidance> Compute_Stake_Guidance(const Stake_Geometry& g, const Stake_Reading& r,
                                                     Double shot_h, bool renew_height) {
  const std::optional<Shot_Point> shot = Compute_Shot_Point(g, r, shot_h, renew_height);
  if (!shot) return std::nullopt;
  Stake_Guidance out;
  const Double hd = shot->horizontal_distance;
  out.horizontal_distance = hd;
  out.shot_h = shot_h = shot->h;
  out.shot_x = shot->x;
  out.shot_y = shot->y;
  // Distances.
  out.front_back = std::fabs(hd - g.target_distance);
  // Without a target height, or without a shot height (a re-display before any
  // measured height), there is no height guidance.
  out.has_height = g.target_h != NoHeight && shot_h != NoHeight;
  if (out.has_height) out.up_down = std::fabs(g.target_h - shot_h);
  // The foot of the perpendicular is left in CurPointX/Y; the current point
  // is the caller's, so it is kept.
  const Double keep_x = CurPointX, keep_y = CurPointY;
  Calc_Foot_Point(out.shot_x, out.shot_y, g.station_x, g.station_y, g.target_x, g.target_y);
  // Measured square to the station-target line, while front_back compares distances from the
  // station, so the two together place the prism.
  out.offset = Calc_Distance(out.shot_x, out.shot_y, CurPointX, CurPointY);
  CurPointX = keep_x;
  CurPointY = keep_y;
  const Double theta =
      Calc_Included_Angle(g.station_x, g.station_y, g.target_x, g.target_y, out.shot_x, out.shot_y);
  // Directions.
  const Double m = g.mirror ? 1 : -1;
  // With the mirror view, 12.5 m measured against a target at 10 m gives +2.5, so the holder comes
  // forward to the instrument. Without it the sign turns and the same prism must go back. A
  // difference that rounds to 0 counts as forward.
  out.signed_front_back = Round_Decimals((hd - g.target_distance) * m, 3);
  out.back = out.signed_front_back < 0;
  // The angle is taken at the target, clockwise from the station to the prism. Below pi the prism
  // is on the right of a holder facing the instrument, who must go left; seen from the instrument,
  // the same move is to the right.
  out.right = g.mirror ? theta >= Pi : theta < Pi;
  // Set even when has_height is false, where it means nothing; check has_height first. Equal
  // heights count as up.
  out.up = !(g.target_h - shot_h < 0);
  // The prism in the picture's frame.
  out.picture_f = out.back ? out.front_back : -out.front_back;
  // The prism is drawn opposite to the move it needs: one told to go right appears left of the
  // target.
  out.picture_l = out.right ? -out.offset : out.offset;
  out.hour = Guide_Clock_Hour(out.picture_f, out.picture_l);
  out.distance_to_target = Calc_Distance(out.shot_x, out.shot_y, g.target_x, g.target_y);
  return out;
}

Double Guide_Plot_Size(Double f, Double l) {
  const Double r = Calc_Distance(0, 0, f, l);
  if (r < 0.05) return 0.05;
  if (r < 0.1) return 0.1;
  // Rounds to the nearest tenth and adds one more, which leaves at least 5 cm beyond the prism:
  // 0.32 m gives 0.4 and 0.37 m gives 0.5.
  return (Round_Half_Even(r / 0.1, 0) + 1) * 0.1;
}

int Guide_Clock_Hour(Double f, Double l) {
  const Double degrees = Round_Angle_Unit(Calc_Direction_Angle(f, l, 0, 0), 3600);
  const Double hour = Round_Decimals(degrees / 30, 0);
  // Twelve is reached from both sides: 350° / 30 rounds to 12, while 10° / 30 rounds to 0 and is
  // turned into 12 here.
  return hour < 0.000001 ? 12 : int(hour);
}

// ---- Spoken prompts ------------------------------------------------------------------------

namespace {

struct Voice_Split {
  int unit;
  int number;
};

// The number gets coarser with distance: 7 is 7 mm, 47 is 5 cm, 340 is 30 cm, 2600 is 3 m and
// 26000 is 30 m.
Voice_Split Split_Voice_Distance(Long mm) {
  const Double n = Double(mm);
  if (mm < 10) return {1, int(mm)};
  if (mm < 100) return {2, int(Round_Decimals(n / 10, 0))};
  if (mm < 1000) {
    const int cm = int(Round_Decimals(n / 100, 0)) * 10;
    if (cm == 100) return {4, 1};
    return {3, cm};
  }
  if (mm <= 10000) return {4, int(Round_Decimals(n / 1000, 0))};
  return {4, int(Round_Decimals(n / 10000, 0)) * 10};
}

// Beyond what a Long holds (some 2,000 km, from a site's wild coordinates)
// the prompt says the most it can.
Long Whole_Mm(Double metres) {
  const Double mm = Round_Decimals(std::fabs(metres * 1000), 0);
  constexpr Long Most = std::numeric_limits<Long>::max();
  // Compared before the cast, because converting a double beyond the range of Long is undefined. A
  // NaN fails the comparison too and gives Most.
  return mm < Double(Most) ? Long(mm) : Most;
}

}  // namespace

int Voice_Unit_Kind(Long mm) { return Split_Voice_Distance(mm).unit; }
int Voice_Number(Long mm) { return Split_Voice_Distance(mm).number; }

Stake_Prompt Choose_Stake_Prompt(const Stake_Guidance& g, Integer range_mm) {
  const Long range = range_mm == 0 ? 3 : range_mm;
  const Long a = Whole_Mm(g.signed_front_back);
  // Rounded before it meets the tolerance, so an offset of 3.4 mm is still within a range of 3.
  const Long o = Whole_Mm(g.offset);
  Stake_Prompt p;
  // Goes with sideways and clock prompts as well, so a prism told to go right still sounds forward
  // or back.
  const int forward_back_sound = g.back ? 10 : 11;
  auto with_distance = [&](int kind, Long mm) {
    p.kind = kind;
    p.unit = Voice_Unit_Kind(mm);
    p.number = Voice_Number(mm);
    p.sound = forward_back_sound;
  };
  // With range 3, a = 2 and o = 47 ask for a sideways move of 5 cm. If both exceed the range, the
  // clock hour is given with the straight distance to the target.
  if (a <= range && o <= range) {
    p.kind = 0;
    p.sound = 0;
  } else if (a <= range) {
    with_distance(g.right ? 1 : 2, o);
  } else if (o <= range) {
    with_distance(g.signed_front_back < 0 ? 3 : 4, a);
  } else {
    with_distance(5, Whole_Mm(g.distance_to_target));
    p.hour = g.hour;
  }
  return p;
}

QStringList Stake_Words(int kind, int hour, int unit, int number) {
  QStringList words;
  switch (kind) {
    case 1: words << QStringLiteral("migi"); break;
    case 2: words << QStringLiteral("hidari"); break;
    case 3: words << QStringLiteral("usiro"); break;
    case 4: words << QStringLiteral("maee"); break;
    case 5:
      // Nine o'clock is read apart from the number nine.
      words << QStringLiteral("K") + QString::number(hour) + (hour == 9 ? QStringLiteral("J") : QString());
      words << QStringLiteral("jihoukou");
      break;
    // Kind 0 has no words; the reached sound is played by the callers.
    default: return words;
  }
  words << QStringLiteral("K") + QString::number(number);
  // Units 2 and 3 are both said as cm, since the tens are already multiplied out in the number.
  words << (unit == 1 ? QStringLiteral("mm") : unit == 4 ? QStringLiteral("m") : QStringLiteral("cm"));
  return words;
}

bool Stake_Guide_Tracking() {
  // Mode 2 counts as tracking for any model, so the Topcon case below adds only the modes above 2.
  if (TsTrackMode == 2) return true;
  switch (Current_Ts_Model().mode_choice) {
    case Ts_Mode_Choice::Gpt800: return true;
    case Ts_Mode_Choice::Topcon_Tracking: return TsTrackMode > 1;
    case Ts_Mode_Choice::GeoCom: return TrackModeStakeout == 0;
    default: return false;
  }
}

void Speak_Stake_Guide(int kind, int hour, int unit, int number) {
  if (StakeDetailVoice == 0) return;
  Pump_Events();
  if (Stake_Guide_Tracking()) {
    if (kind == 0) {
      Play_Voice(QStringLiteral("Beep2"), 0);
      // Clearing the count makes the next reading off the target speak at once.
      VoiceGuideCount = 0;
      return;
    }
    // Readings 1, 6 and 11 speak: counts 2 to 4 are silent, and the fifth is silent too but resets
    // the count.
    ++VoiceGuideCount;
    if (VoiceGuideCount == 1) Speak_Stake_Words(kind, hour, unit, number);
    else if (VoiceGuideCount >= 5) VoiceGuideCount = 0;
    return;
  }
  if (kind == 0) Play_Voice(QStringLiteral("SokusetuOK"), 0);
  else Speak_Stake_Words(kind, hour, unit, number);
}

void Speak_Stake_Words(int kind, int hour, int unit, int number) {
  // Holds back the words only; the reached sounds in Speak_Stake_Guide are played without this
  // test.
  if (VoiceGuideOn == 0) return;
  for (const QString& word : Stake_Words(kind, hour, unit, number)) Play_Voice(word, 1);
}

void Play_Stake_Beep(int number) {
  if (WorkMode == ModeBatter && BatterUseRtk == 1) return;
  if (Stake_Guide_Tracking()) {
    // Sounds on readings 1, 4 and 7. The count is shared with the spoken prompts, so one left at 4
    // becomes 5, resets silently, and the next reading beeps.
    ++VoiceGuideCount;
    if (VoiceGuideCount == 1) PlayBeep(number);
    else if (VoiceGuideCount >= 3) VoiceGuideCount = 0;
    return;
  }
  PlayBeep(number);
}

void Play_Stake_Prompt(const Stake_Prompt& p) {
  if (StakeDetailVoice == 1) {
    Speak_Stake_Guide(p.kind, p.hour, p.unit, p.number);
  } else if (p.kind == 0) {
    // Unlike the detailed prompt, this leaves VoiceGuideCount as it is, so the thinning of beeps
    // carries on where it stood.
    Play_Voice(QStringLiteral("Beep2"), 0);
  } else {
    Play_Stake_Beep(p.sound);
  }
}

// ---- Batter boards -------------------------------------------------------------------------

Batter_Guidance Compute_Batter_Guidance(const Batter_Line& line, Double x, Double y, Double h) {
  // For A at height 10, B at 12 and 10 m apart, a position with its foot at s = 4 and h = 11 gives
  // t = 5, design_h = 10.8, along = 1 and up_down = 0.2, with `up` false.
  Batter_Guidance out;
  const Double keep_x = CurPointX, keep_y = CurPointY;
  Calc_Foot_Point(x, y, line.ax, line.ay, line.bx, line.by);
  const Double fx = CurPointX, fy = CurPointY;
  CurPointX = keep_x;
  CurPointY = keep_y;
  out.offset = Calc_Distance(x, y, fx, fy);
  // These three distances settle the sign of s. With A-B 10 m long, a foot 2 m before A has d_bf =
  // 12, more than both others, so s = -2; a foot 2 m past B gives s = 12.
  const Double d_af = Calc_Distance(line.ax, line.ay, fx, fy);
  const Double d_bf = Calc_Distance(line.bx, line.by, fx, fy);
  const Double d_ab = Calc_Distance(line.ax, line.ay, line.bx, line.by);
  // The foot beyond A, on the side away from B, counts negative.
  out.s = d_bf > std::max(d_af, d_ab) ? -d_af : d_af;
  // The profile: distance along A-B against height.
  Double px = 0, py = 0;
  // A level line never crosses the horizontal at another height, so t is set to the far end B
  // instead.
  if (line.ah == line.bh) {
    out.t = d_ab;
  } else {
    // Coordinates here are pairs of distance and height: this call yields the distance at height
    // h, the next one the height at distance s.
    Calc_Line_Intersection(0, 0, line.ah, d_ab, line.bh, out.s - 1000, h, out.s + 1000, h, px, py);
    out.t = px;
  }
  Calc_Line_Intersection(0, 0, line.ah, d_ab, line.bh, out.s, h - 1000, out.s, h + 1000, px, py);
  out.design_h = py;
  out.along = std::fabs(out.t - out.s);
  out.up_down = std::fabs(out.design_h - h);
  if (d_ab > 0 && line.bh != line.ah) {
    // n is the run per unit of rise, so the root is the slope length per unit of rise. With n = 5
    // and h 1 m from A's height, slope_length is about 5.10; level or vertical lines leave it 0.
    const Double n = d_ab / std::fabs(line.bh - line.ah);
    out.slope_length = std::fabs(h - line.ah) * std::sqrt(n * n + 1);
  }
  const Double theta = Calc_Included_Angle(line.bx, line.by, line.ax, line.ay, x, y);
  out.forward_blue = out.s - out.t >= 0;
  out.left_of_line = theta >= Pi;
  out.up = out.design_h >= h;
  return out;
}

QString Batter_Grade_Text(const Batter_Line& line, bool percent) {
  const Double l = Calc_Distance(line.ax, line.ay, line.bx, line.by);
  if (!(l > 0)) return QString();
  const Double rise = line.bh - line.ah;
  if (percent) return Format_Decimals(rise / l * 100, 2) + QStringLiteral(" %");
  // A level line has no ratio, as the division would be by zero; in percent it reads "0.00 %".
  if (rise == 0) return QString();
  // The ratio drops the sign that percent keeps: a fall of 0.5 over 10 m is "1: 20.00" here but
  // "-5.00 %" above.
  return QStringLiteral("1: ") + Format_Decimals(std::fabs(l / rise), 2);
}

}  // namespace brolvex
