/*
 * Turns a filled-in form and the point being recorded into the text lines of one record-book
 * entry. Find_Kirokubo_Layout matches a work mode against a constant table, and the row it returns
 * carries the compose routine to run along with its counting rule. The compose routines only read
 * the data and the call and build a new list, so they share no changing state. Small helpers at
 * the top format numbers, form fields and line groups used by several entries. Routines counted by
 * title leave out their heading block when `first` is false; the others ignore that flag.
 */
#include "books/Record_Book_Entries.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/Numbers.h"
#include "core/State.h"

namespace brolvex {
namespace {

using D = Kirokubo_Data;
using C = Kirokubo_Call;

QString Sp(int n) { return QString(n, QLatin1Char(' ')); }
// Three decimals unless the caller says otherwise: scale factors and converted coordinates pass 6,
// and the Helmert rotation passes 4.
QString F(Double x, int n = 3) { return Format_Decimals(x, n); }
QString Hyphens60() { return QString(60, QLatin1Char('-')); }

QString Title(const D& d, const QString& title) { return title + Sp(4) + d.date + Sp(2) + d.time; }
QString T(const D& d, const char* name) { return d.form.Text(name); }
QString Raw(const D& d, const char* name) { return d.form.Raw(name); }
// The trimmed form of the call's text, used wherever it is printed as a point name. Field_Book and
// Note take c.text directly and so keep its blanks.
QString Text(const C& c) { return c.text.trimmed(); }

QString Station_Line(const D& d) { return QStringLiteral("器械点：") + T(d, "txtKikai") + Sp(4) + QStringLiteral("後視点：") + T(d, "txtBs"); }
QString Heights_Line(const D& d) { return QStringLiteral("器械高：") + T(d, "txtIH") + Sp(4) + QStringLiteral("視準高：") + T(d, "txtFH"); }
QString Memo_Line(const D& d) { return QStringLiteral("メ　モ： ") + d.memo.trimmed(); }
QString Point_Line(Double x, Double y, int n = 3) {
  return QStringLiteral("Ｘ＝ ") + F(x, n) + Sp(2) + QStringLiteral("Ｙ＝ ") + F(y, n);
}
QString Point_Line_Tail(Double x, Double y) { return Point_Line(x, y) + Sp(4); }
// Puts two labelled values on one line with `gap` blanks between them. The labels are plain char
// strings decoded as UTF-8, so the literals must be compiled as UTF-8 or the Japanese text is
// garbled.
QString Pair(const char* a, const QString& va, const char* b, const QString& vb, int gap = 4) {
  return QString::fromUtf8(a) + va + Sp(gap) + QString::fromUtf8(b) + vb;
}

// The last `width` characters of `pad` blanks + value, right-aligning a value
// in its column. A value already as wide as the column is written whole: a
// number is never cut to fit.
QString Right_Field(const QString& value, int pad, int width) {
  if (value.size() >= width) return value;
  // With pad 10 and width 10, "12.345" becomes 16 characters, of which the last 10 are kept: four
  // blanks and the number. The column is filled only if pad plus the value's length reaches the
  // width, because right() returns a shorter string unchanged.
  return (Sp(pad) + value).right(width);
}

// Appends to the caller's list. Radial and Stake call it only when their own distance-correction
// flag is 1; Boundary writes a longer variant of its own with the horizontal distance and a
// closing rule.
void Reduction_Block(const D& d, QStringList& out) {
  out << QStringLiteral("----- 距離の補正計算 -----");
  out << QStringLiteral("球面距離：") + F(d.sea_level_distance) + Sp(2) + QStringLiteral("平面距離：") + F(d.plane_distance);
  out << QStringLiteral("縮尺係数：") + F(d.scale_factor, 6) + Sp(2) + QStringLiteral("平均標高：") + F(d.mean_elevation);
  out << QStringLiteral("ジオイド高：") + F(d.geoid_height);
}

// Readings are numbered from 1. The first two are written without a check, so callers come here
// only when more than one was taken. A third gets a line of its own, or shares it with the fourth;
// readings past the fourth are not listed.
void Readings_Block(const D& d, QStringList& out) {
  out << QStringLiteral("斜距離１：") + F(d.dist_readings[1]) + Sp(2) + QStringLiteral("斜距離２：") + F(d.dist_readings[2]);
  if (d.dist_taken > 3)
    out << QStringLiteral("斜距離３：") + F(d.dist_readings[3]) + Sp(2) + QStringLiteral("斜距離４：") + F(d.dist_readings[4]);
  else if (d.dist_taken == 3)
    out << QStringLiteral("斜距離３：") + F(d.dist_readings[3]);
}

void Ellipsoid_Block(const D& d, Double h, QStringList& out) {
  // Without a geoid height at the point there is no ellipsoidal height to give, so both lines are
  // dropped together.
  if (!d.geoid_at_point) return;
  // Ellipsoidal height is geoid height plus elevation: 37.200 and 12.500 give 49.700.
  out << QStringLiteral("楕円体高：") + F(*d.geoid_at_point + h);
  out << QStringLiteral("ジオイド高：") + F(*d.geoid_at_point);
}

// ---- Measuring modes.

QStringList Radial(const D& d, const C& c, bool) {
  QStringList o{Title(d, QStringLiteral("放射トラバース")), Station_Line(d), QStringLiteral("器械高：") + T(d, "txtIH"),
                QStringLiteral("視準点：") + Text(c) + Sp(4) + QStringLiteral("視準高：") + T(d, "txtFH"), Memo_Line(d),
                Pair("水平角：", d.obs_horizontal.trimmed(), "鉛直角：", d.obs_vertical.trimmed())};
  // A single distance is written beside the horizontal distance on one line. With several, the
  // separate readings are listed first and the horizontal distance follows on its own line.
  if (d.dist_taken <= 1) {
    o << QStringLiteral("斜距離　：") + F(d.obs_slope) + Sp(2) + QStringLiteral("水平距離：") + F(d.horiz_distance);
  } else {
    Readings_Block(d, o);
    o << QStringLiteral("水平距離：") + F(d.horiz_distance);
  }
  if (d.traverse_dist_correct == 1) Reduction_Block(d, o);
  o << Point_Line(c.x, c.y);
  // The height difference is left blank when either height is unknown.
  const bool known = c.h != NoHeight && d.station_h != NoHeight;
  // The difference is the sighted point minus the station: 15.250 against 12.000 gives 3.250, and
  // a point below the station gives a negative figure.
  o << QStringLiteral("標高：") + F(c.h) + QStringLiteral("　　高低差：") + (known ? F(c.h - d.station_h) : QString());
  return o;
}

QStringList Stake(const D& d, const C& c, bool) {
  QStringList o{Title(d, QStringLiteral("杭打ち（ＴＳ）")), Station_Line(d)};
  // With this box ticked the txtIH field holds a left or right offset instead of the instrument
  // height, so the height is taken from kept_ih. Reading txtIH as a height here would print the
  // offset in its place.
  if (d.form.Value("ChkSenkei") == 1) {
    o << (Raw(d, "Label4") == QStringLiteral("左") ? QStringLiteral("左　　：") : QStringLiteral("右　　：")) + T(d, "txtIH");
    o << QStringLiteral("器械高：") + F(d.kept_ih) + Sp(4) + QStringLiteral("視準高：") + T(d, "txtFH");
  } else {
    o << Heights_Line(d);
  }
  o << QStringLiteral("視準点：") + Text(c) + Sp(4) << Memo_Line(d);
  // Only the label changes between direction angle and horizontal angle; the value is
  // ts_horizontal in both cases. The ts_ angles and slope distance are already text and are
  // written as they stand.
  o << (d.stake_direction_label ? QStringLiteral("方向角：") : QStringLiteral("水平角：")) + d.ts_horizontal + Sp(4) +
           QStringLiteral("鉛直角：") + d.ts_vertical;
  o << QStringLiteral("斜距離：") + d.ts_slope + Sp(2) + QStringLiteral("水平距離：") + F(d.horiz_distance);
  if (d.stake_dist_correct == 1) Reduction_Block(d, o);
  // In measuring phase 1 the entry leaves out the coordinates and elevation altogether.
  if (d.ts_measure_phase != 1) o << Point_Line(c.x, c.y) << QStringLiteral("標高：") + F(c.h);
  // The route block needs more than two IPs and an inverse-width result with a chainage text. The
  // test for a result must stay ahead of the access to its text, which relies on the && chain
  // stopping early.
  if (d.ip_count > 2 && d.inverse_width && !d.inverse_width->chainage_text.trimmed().isEmpty()) {
    const Kirokubo_Inverse_Width& w = *d.inverse_width;
    // Offset and chainage get two more decimals than the chainage setting: a setting of 1 prints 3
    // decimals. The foot coordinates below keep the usual three.
    const int n = d.chainage_decimals + 2;
    o << QStringLiteral("----- 路線逆幅 情報 -----");
    o << QStringLiteral("ＮＯ　　： ") + w.chainage_text.trimmed();
    o << QStringLiteral("垂線長　：") + Right_Field(F(w.offset, n), 10, 10) + QStringLiteral(" m");
    o << QStringLiteral("追加距離：") + Right_Field(F(w.foot_chainage, n), 8, 10) + QStringLiteral(" m");
    o << Point_Line(w.foot_x, w.foot_y);
  }
  return o;
}

// Everything comes from the form fields, so the call's point and text play no part in this entry.
QStringList Inverse_Radial(const D& d, const C&, bool) {
  return {Title(d, QStringLiteral("逆トラ（放射）")), Station_Line(d),
          Pair("ＢＭ：", T(d, "txtLvBM"), "ＢＳ：", T(d, "txtLvBs")),
          Pair("視準点：", T(d, "TxtLVTen"), "標高：", T(d, "TxtLVH1")),
          Pair("ＦＨ：", T(d, "TxtLVFs"), "標高：", T(d, "TxtLVH2")), QStringLiteral("比高：") + Raw(d, "TxtLvDh"),
          Pair("夾角：", T(d, "txtVerti"), "距離：", T(d, "txtdh"))};
}

// Writes one sight of a resection from its comma-separated record. Counting from 0, field 3 is the
// target height, 5 the horizontal angle, 6 the vertical angle and 7 the slope distance. The
// instrument height comes from the form, so both sights show the same one.
void Sight_Lines(const D& d, const QString& record, QStringList& o) {
  const QStringList f = record.split(QLatin1Char(','));
  // A record with too few fields yields empty values rather than an index out of range; the labels
  // are still written.
  auto at = [&](int i) { return i < f.size() ? f[i] : QString(); };
  o << Pair("水平角：", at(5), "鉛直角：", at(6)) << QStringLiteral("斜距離：") + at(7)
    << Pair("器械高：", Raw(d, "txtIH"), "視準高：", at(3));
}

QStringList Resection(const D& d, const C& c, bool) {
  // One routine serves both resection modes; the mode changes the title and nothing else.
  const bool circles = d.work_mode == ModeResectionCircles;
  QStringList o{Title(d, circles ? QStringLiteral("後方交会(２円の交点)") : QStringLiteral("後方交会(放射法)")),
                Pair("点Ａ：", T(d, "txtKikai"), "点Ｂ：", T(d, "txtBs"))};
  // Both branches read the same two form fields. The correction flag only decides whether they are
  // labelled as plane or horizontal distances.
  o << (d.resection_dist_correct == 1 ? Pair("平面P-A：", T(d, "txtSuihei"), "平面P-B：", T(d, "txtVerti"))
                                      : Pair("水平P-A：", T(d, "txtSuihei"), "水平P-B：", T(d, "txtVerti")));
  o << Pair("夾角：", T(d, "txtKyori"), "誤差：", T(d, "txtdh")) << QStringLiteral("求点：") + Text(c)
    << Point_Line(c.x, c.y) << QStringLiteral("標高：") + F(c.h);
  // The measured values are optional. Each sight is written only if its record is not empty, and
  // the starred heading belongs to the block of point A.
  if (!d.kvt_record.isEmpty()) {
    o << QStringLiteral("**************** 測定値 **************** ") << QStringLiteral("点Ａ ");
    Sight_Lines(d, d.kvt_record, o);
  }
  if (!d.kvt_record2.isEmpty()) {
    o << QStringLiteral("点Ｂ ");
    Sight_Lines(d, d.kvt_record2, o);
  }
  return o;
}

QStringList Gps(const D& d, const C& c, bool) {
  QStringList o{Title(d, QStringLiteral("ＧＰＳ座標測定")), QStringLiteral("点名：") + Text(c), Point_Line(c.x, c.y),
                QStringLiteral("標高：") + F(c.h), QStringLiteral("アンテナ高：") + F(d.antenna_height),
                QStringLiteral("メモ： ") + d.memo.trimmed()};
  Ellipsoid_Block(d, c.h, o);
  // Codes 1, 2, 4 and 5 have names of their own; any other value, such as 0 or 3, is written as
  // invalid.
  const char* quality = d.gps_quality == 1   ? "PP"
                        : d.gps_quality == 2 ? "DGPS"
                        : d.gps_quality == 4 ? "RTK FIX"
                        : d.gps_quality == 5 ? "RTK Float"
                                             : "無効";
  o << QStringLiteral("【　") + QString::fromUtf8(quality) + QStringLiteral("　】")
    << QStringLiteral("観測エポック数：") + QString::number(d.gps_average_times)
    << QStringLiteral("較差 dx = ") + F(d.gps_dx) + QStringLiteral(" m") << QStringLiteral("較差 dy = ") + F(d.gps_dy) + QStringLiteral(" m")
    << QStringLiteral("較差 dh = ") + F(d.gps_dh) + QStringLiteral(" m");
  return o;
}

QStringList Field_Book(const D& d, const C& c, bool first) {
  QStringList o;
  // The heading carries only the date, since it is written once while later entries add to it. The
  // time goes on the station line, so each entry keeps its own.
  if (first) o << QStringLiteral("野帳観測・入力") + Sp(4) + d.date;
  // An empty angle or distance is written as a default: 0.0000 for the horizontal angle, 90.0000
  // for the vertical angle and 0.000 for a single slope distance.
  const QString h = T(d, "txtSuihei"), v = T(d, "txtVerti"), s = T(d, "txtKyori");
  o << QStringLiteral("器械点：") + T(d, "txtKikai") + Sp(2) + d.time << QStringLiteral("器械高：") + T(d, "txtIH")
    << QStringLiteral("視準点：") + c.text + Sp(4) + QStringLiteral("視準高：") + T(d, "txtFH") << Memo_Line(d)
    << Pair("水平角：", h.isEmpty() ? QStringLiteral("0.0000") : h, "鉛直角：", v.isEmpty() ? QStringLiteral("90.0000") : v);
  if (d.dist_taken <= 1)
    o << QStringLiteral("斜距離：") + (s.isEmpty() ? QStringLiteral("0.000") : s);
  else
    Readings_Block(d, o);
  return o;
}

QStringList Batter(const D& d, const C& c, bool) {
  // The RTK switch decides the shape of the whole entry. With RTK there is no station, target
  // height, angle or slope distance to report, and txtIH is printed as the antenna height instead
  // of the instrument height.
  const bool rtk = d.batter_use_rtk == 1;
  QStringList o{Title(d, QStringLiteral("丁張設置"))};
  if (rtk) {
    o << QStringLiteral("アンテナ高：") + T(d, "txtIH");
  } else {
    o << Station_Line(d) << QStringLiteral("器械高：") + T(d, "txtIH");
  }
  o << Pair("点Ａ：", T(d, "txtSuihei"), "点Ｂ：", T(d, "txtVerti"));
  if (rtk) {
    o << QStringLiteral("視準点：") + Text(c);
  } else {
    o << Pair("視準点：", Text(c), "視準高：", T(d, "txtFH")) << Pair("水平角：", d.ts_horizontal, "鉛直角：", d.ts_vertical)
      << QStringLiteral("斜距離：") + d.ts_slope;
  }
  o << Point_Line(c.x, c.y) << QStringLiteral("標高　：") + F(c.h) << Memo_Line(d);
  // Ellipsoidal heights are added only for RTK, and even then only if a geoid height is present.
  if (rtk) Ellipsoid_Block(d, c.h, o);
  const QString colon = QStringLiteral("　：");
  // The labels here are read from the form along with the values, so the entry follows whatever
  // captions the form holds at that moment.
  o << Raw(d, "lblGH") + colon + Raw(d, "TxtGRL") + Sp(2) + Raw(d, "lblGmae") + colon + Raw(d, "TxtGBF");
  o << Raw(d, "lblGsita") + colon + Raw(d, "TxtGUD");
  o << Raw(d, "Label5") + QStringLiteral("　 ：") + Raw(d, "txtTen");
  // Label9 tells what txtdh holds. If it reads 法長, txtdh is the slope length and TxtLVTen goes
  // under 水AP. Otherwise TxtLVTen is the slope length, and txtdh is printed under the caption in
  // Label9.
  if (Raw(d, "Label9") == QStringLiteral("法長"))
    o << QStringLiteral("水AP") + colon + Raw(d, "TxtLVTen") + QStringLiteral("　　") + Raw(d, "Label9") + colon + Raw(d, "txtdh");
  else
    o << Raw(d, "Label9") + colon + Raw(d, "txtdh") + QStringLiteral("　　") + QStringLiteral("法長") + colon + Raw(d, "TxtLVTen");
  o << Raw(d, "lblGhh") + colon + Raw(d, "TxtGH");
  return o;
}

// The boundary tolerance text: S / 2000 (flat) or S / 1000 (mountainous),
// cut to 3 decimals, above 20 m; 10 mm or 20 mm below.
QString Boundary_Tolerance(Double s, Byte terrain) {
  // Terrain 0 is flat and every other value counts as mountainous. On flat ground 45.5 m gives
  // 0.02275, cut to 0.022. At exactly 20 m the fixed text applies, and it equals what the formula
  // would give: 0.010 flat or 0.020 mountainous.
  if (terrain == 0)
    return s > 20 ? Format_Decimals_Trunc(s / 2000, 3) + QStringLiteral(",平地  S/2000") : QStringLiteral("0.010,平地  10mm");
  return s > 20 ? Format_Decimals_Trunc(s / 1000, 3) + QStringLiteral(",山地  S/1000") : QStringLiteral("0.020,山地  20mm");
}

QStringList Boundary(const D& d, const C&, bool) {
  QStringList o{Title(d, QStringLiteral("境界点間測量"))};
  if (d.boundary_dist_correct == 1) {
    o << QStringLiteral("----- 距離の補正計算 -----") << QStringLiteral("  水平距離：") + F(d.horiz_distance)
      << QStringLiteral("  球面距離：") + F(d.sea_level_distance) + Sp(2) + QStringLiteral("平面距離：") + F(d.plane_distance)
      << QStringLiteral("縮尺係数：") + F(d.scale_factor, 6) + Sp(2) + QStringLiteral("平均標高：") + F(d.mean_elevation)
      << QStringLiteral("ジオイド高：") + F(d.geoid_height) << QString(26, QLatin1Char('-'));
  }
  o << QStringLiteral("測点： ") + T(d, "txtKikai") + QStringLiteral(" ～ ") + T(d, "txtBs");
  // A comma-separated row that ends in a comma. The tolerance text contains a comma itself and so
  // fills two columns, value and basis, giving five columns in all. The tolerance is worked out
  // from txtSuihei, the same field that opens the row.
  o << T(d, "txtSuihei") + QLatin1Char(',') + T(d, "txtKyori") + QLatin1Char(',') + T(d, "txtTen") + QLatin1Char(',') +
           Boundary_Tolerance(Parse_Double(T(d, "txtSuihei")), d.boundary_terrain) + QLatin1Char(',');
  // Sight details depend on the second observation having a distance. With CheckTrv at 1 that one
  // sight is written, with txtIH as the instrument height. Otherwise the first observation must
  // have a distance too, and txtIH and txtFH are the target heights of the first and second
  // sights.
  if (d.obs2_slope > 0) {
    const QString a2 = QStringLiteral("水平角：") + d.obs2_horizontal + QStringLiteral("　鉛直角：") + d.obs2_vertical;
    if (d.form.Value("CheckTrv") == 1) {
      o << a2 << QStringLiteral("斜距離：") + F(d.obs2_slope)
        << QStringLiteral("器械高：") + T(d, "txtIH") + QStringLiteral("　視準高：") + T(d, "txtFH")
        << QStringLiteral("比高：") + F(d.height_from_a);
    } else if (d.obs_slope > 0) {
      o << QStringLiteral("水平角：") + d.obs_horizontal + QStringLiteral("　鉛直角：") + d.obs_vertical
        << QStringLiteral("斜距離：") + F(d.obs_slope) + QStringLiteral("　視準高：") + T(d, "txtIH") << QString() << a2
        << QStringLiteral("斜距離：") + F(d.obs2_slope) + QStringLiteral("　視準高：") + T(d, "txtFH") << QString()
        << QStringLiteral("距離：") + T(d, "txtKyori") + QStringLiteral("　標高：") + F(d.cur_h) + QStringLiteral("　比高：") +
               F(d.height_from_a);
    }
  }
  o << Memo_Line(d);
  return o;
}

// ---- Entry kinds of the instruments and the station.

QStringList Note(const D& d, const C& c, const QString& title) { return {Title(d, title), c.text}; }
// The three instrument notes differ only in their title; the body is the call's text as given.
QStringList Note_Gpt800(const D& d, const C& c, bool) { return Note(d, c, QStringLiteral("Lica ターゲット")); }
QStringList Note_Tps1200(const D& d, const C& c, bool) { return Note(d, c, QStringLiteral("TPS1200ターゲット")); }
QStringList Note_Srx(const D& d, const C& c, bool) { return Note(d, c, QStringLiteral("ＳＲＸターゲット")); }
// Has no date or time in its first line, unlike the other notes, and gives the elevation to 6
// decimals.
QStringList Note_Station(const D&, const C& c, bool) {
  return {QStringLiteral("器械点　標高逆算"), QStringLiteral("器械点：") + Text(c), QStringLiteral("標高：") + F(c.h, 6)};
}

// ---- Calculation modes.

// "     左：" + txtIH when it is not 0, else "     右：" + txtFH when that is not 0.
QString Offset_Part(const D& d) {
  // The left offset wins when both fields are non-zero. The leading blanks are part of the result,
  // so callers append it directly to a line; an empty result means no offset, which
  // Extension_Offset also tests.
  if (Parse_Double(T(d, "txtIH")) != 0) return QStringLiteral("     左：") + T(d, "txtIH");
  if (Parse_Double(T(d, "txtFH")) != 0) return QStringLiteral("     右：") + T(d, "txtFH");
  return QString();
}

QStringList Extension_Offset(const D& d, const C& c, bool) {
  // The combo box text picks the variant by exact match. A text that matches none leaves the title
  // part between the brackets empty, and the rest of the entry is still written.
  const QString kind = T(d, "CobTSSet");
  QString title;
  if (kind == QStringLiteral("距離"))
    title = d.form.Value("CheckTrv") == 1 ? QStringLiteral("距離 A基点") : QStringLiteral("距離 B基点");
  else if (kind == QStringLiteral("方向"))
    title = QStringLiteral("方向角");
  else if (kind == QStringLiteral("夾角") || kind == QStringLiteral("３Ｄ"))
    title = kind;
  QStringList o{Title(d, QStringLiteral("延長点オフセット計算（ ") + title + QStringLiteral(" ）")),
                QStringLiteral("点Ａ：") + T(d, "txtKikai") + Sp(4) +
                    (kind == QStringLiteral("方向") ? QStringLiteral("方向：") : QStringLiteral("点Ｂ：")) + T(d, "txtBs")};
  QString distance = QStringLiteral("距離：") + T(d, "txtSuihei");
  if (kind == QStringLiteral("夾角")) distance += QStringLiteral("　　夾角：") + T(d, "txtVerti");
  const QString offset = Offset_Part(d);
  o << distance + offset << QStringLiteral("求点：") + Text(c) << Point_Line(c.x, c.y);
  // The distance variant reports heights only when there is no sideways offset; the ３Ｄ variant
  // reports the elevation with or without one.
  if (kind == QStringLiteral("距離") && offset.isEmpty())
    o << QStringLiteral("比高　：") + Raw(d, "txtKyori") + QStringLiteral("　　標高　：") + F(c.h);
  if (kind == QStringLiteral("３Ｄ")) o << QStringLiteral("標高　：") + F(c.h);
  return o;
}

QStringList Intersection(const D& d, const C& c, bool) {
  // One row per kind of intersection: the combo box text to match, the printed title, and the
  // labels for the two pairs of form fields.
  struct Row { const char* kind; const char* title; const char* a1; const char* a2; const char* b1; const char* b2; };
  static constexpr Row Rows[] = {
      {"４点", "４点交点計算", "点Ａ：", "点Ｂ：", "点Ｃ：", "点Ｄ："},
      {"3点1方向角", "３点１方向角", "点Ａ：", "点Ｂ：", "点Ｃ：", "方向角："},
      {"2点2方向角", "２点２方向角", "点Ａ：", "方向角：", "点Ｂ：", "方向角："},
      {"直線と円", "直線と円", "点Ａ：", "点Ｂ：", "点Ｃ：", "半径："},
      {"1点－円", "１点方向角と円", "点Ａ：", "方向角：", "点Ｂ：", "半径："},
  };
  const QString kind = T(d, "CobTSSet");
  for (const Row& r : Rows) {
    if (kind != QString::fromUtf8(r.kind)) continue;
    QStringList o{Title(d, QString::fromUtf8(r.title)), Pair(r.a1, T(d, "txtKikai"), r.a2, T(d, "txtBs"))};
    // Only the four-point kind has shift lines. It is recognised by its place as the first row, so
    // moving rows about would attach the shifts to another kind. The loop variable must stay a
    // reference for the address comparison to work.
    const bool four = &r == &Rows[0];
    if (four) o << QStringLiteral("シフト：") + T(d, "txtIH");
    o << Pair(r.b1, T(d, "txtSuihei"), r.b2, T(d, "txtVerti"));
    if (four) o << QStringLiteral("シフト：") + T(d, "txtFH");
    o << QStringLiteral("求点：") + Text(c) << Point_Line_Tail(c.x, c.y);
    return o;
  }
  // A combo box text that matches no row produces an empty entry, without even a title.
  return {};
}

// Writes both shifted points in one go, from cur and cur2, which is why one call for each pair is
// enough.
QStringList Parallel_Line(const D& d, const C&, bool) {
  return {Title(d, QStringLiteral("直線の平行移動計算")), Pair("点Ａ：", T(d, "txtKikai"), "点Ｂ：", T(d, "txtBs")),
          QStringLiteral("求点：") + T(d, "txtKyori"), Point_Line_Tail(d.cur_x, d.cur_y),
          QStringLiteral("求点：") + T(d, "txtTen"), Point_Line_Tail(d.cur2_x, d.cur2_y)};
}

QStringList Perpendicular(const D& d, const C& c, bool) {
  return {Title(d, QStringLiteral("直線の垂線計算")), Pair("点Ａ：", T(d, "txtKikai"), "点Ｂ：", T(d, "txtBs")),
          QStringLiteral("点Ｃ：") + T(d, "txtSuihei"), Pair("A-P：", T(d, "txtVerti"), "C-P：", T(d, "txtKyori")),
          QStringLiteral("求点：") + Text(c), Point_Line(c.x, c.y)};
}

QStringList Point_Record(const D& d, const C& c, bool) {
  // Area centroid and coordinate input are tested by name; any other mode that reaches this
  // routine gets the rename and delete title.
  const QString title = d.work_mode == ModeCoordArea   ? QStringLiteral("座標面積計算 図心座標")
                        : d.work_mode == ModeCoordInput ? QStringLiteral("座標入力")
                                                        : QStringLiteral("座標点名変更・削除");
  QStringList o{Title(d, title)};
  if (d.work_mode == ModeCoordArea) o << QStringLiteral("地番： ") + Raw(d, "txtBs");
  o << QStringLiteral("点名：") + Text(c) + Sp(4) + QStringLiteral("メ　モ： ") + d.memo
    << QStringLiteral("Ｘ＝ ") + F(c.x, 6) + Sp(4) + QStringLiteral("Ｙ＝ ") + F(c.y, 6) << QStringLiteral("標高：") + F(c.h, 6);
  // The ellipsoidal heights are added for the rename and delete mode only.
  if (d.work_mode == ModeRenameDelete) Ellipsoid_Block(d, c.h, o);
  return o;
}

QStringList Center_Intersection(const D& d, const C& c, bool first) {
  QStringList o;
  if (first) o << Title(d, QStringLiteral("センター交点計算"));
  // The name comes from the call but the coordinates come from d.cur_x and d.cur_y, so these must
  // already hold the point being recorded.
  o << QStringLiteral("求点：") + Text(c) << Point_Line_Tail(d.cur_x, d.cur_y);
  return o;
}

QStringList Route_Element(const D& d, const C& c, bool) {
  // `s` is the label of the element's own parameter, a radius or a clothoid parameter; it is null
  // for a straight, which has none.
  struct Row { Integer mode; const char* title; const char* a; const char* b; const char* s; };
  static constexpr Row Rows[] = {
      {ModeRosenStraight, "直線(中心点,幅杭)計算", "始点：", "終点：", nullptr},
      {ModeRosenCurveEc, "単曲線EC(中心点,幅杭)計算", "ＢＣ：", "ＥＣ：", "半径："},
      {ModeRosenCurveIp, "単曲線IP(中心点,幅杭)計算", "ＢＣ：", "ＩＰ：", "半径："},
      {ModeRosenClothoid, "クロソイド(中心点,幅杭)計算", "ＫＡ：", "ＩＰ：", "Ａ："},
  };
  // The search result is dereferenced unchecked, so work_mode must be one of the four modes
  // listed. That holds when the layout was looked up with this same work_mode. A further route
  // mode needs a row here as well as in Layouts.
  const Row& r = *std::find_if(std::begin(Rows), std::end(Rows), [&](const Row& x) { return x.mode == d.work_mode; });
  QStringList o{Title(d, QString::fromUtf8(r.title)), Pair(r.a, T(d, "txtKikai"), r.b, T(d, "txtBs"))};
  // The parameter shifts the fields along: for curves txtSuihei holds it and the start chainage is
  // in txtVerti, while for a straight the start chainage is in txtSuihei itself.
  o << (r.s ? Pair(r.s, T(d, "txtSuihei"), "始点追加距離：", T(d, "txtVerti")) : QStringLiteral("始点追加距離：") + T(d, "txtSuihei"));
  o << QStringLiteral("求点追加距離：") + T(d, "txtKyori") + Offset_Part(d) << QStringLiteral("求点：") + Text(c)
    << Point_Line(c.x, c.y);
  return o;
}

// One line per row of Grid1 up to the first with an empty column 1.
void Grid_Lines(const D& d, const std::vector<std::pair<int, int>>& fields, const QString& gap, QStringList& o) {
  // Row 0 is skipped, so a grid of one row or none adds no lines.
  for (int r = 1; r < int(d.form.grid.size()); ++r) {
    if (d.form.Cell(r, 1).isEmpty()) break;
    QStringList parts;
    // Columns are read in order from 1, and the second number of each pair is the column width. In
    // a width of 9, "12.500" is padded to 10 characters and cut to three blanks and the number.
    for (int k = 0; k < int(fields.size()); ++k) parts << Right_Field(d.form.Cell(r, k + 1), 4, fields[k].second);
    o << parts.join(gap);
  }
}

QStringList Vertical_Curve(const D& d, const C&, bool) {
  QStringList o{Title(d, QStringLiteral("縦断曲線の計算")), QStringLiteral("計画高：") + T(d, "txtKikai"),
                QStringLiteral("ｉ１：") + T(d, "txtBs") + QStringLiteral(" %    ") + QStringLiteral("ｉ２：") + T(d, "txtSuihei") + QStringLiteral("%"),
                QStringLiteral("VCL：") + T(d, "txtVerti") + Sp(3) + QStringLiteral("追加距離：") + T(d, "txtKyori"),
                QStringLiteral("追加距離　　　ｙ　　　計画高")};
  // The widths 9, 8 and 9 with one blank between them keep the rows lined up below the column
  // headings written just above.
  Grid_Lines(d, {{1, 9}, {2, 8}, {3, 9}}, Sp(1), o);
  return o;
}

QStringList Offset_Curve(const D& d, const C&, bool) {
  QStringList o{Title(d, QStringLiteral("支距法設置(単曲線)")), QStringLiteral("長弦：") + T(d, "txtKikai"),
                QStringLiteral("縦距：") + T(d, "txtSuihei") + Sp(3) + QStringLiteral("半径：") + T(d, "txtVerti"),
                QStringLiteral("　距　離　　　支　距")};
  Grid_Lines(d, {{1, 8}, {2, 8}}, Sp(4), o);
  return o;
}

QStringList Distance_Direction(const D& d, const C&, bool) {
  return {Title(d, QStringLiteral("２点間、距離・方向角")), Pair("点Ａ：", T(d, "txtKikai"), "点Ｂ：", T(d, "txtBs")),
          (d.show_spherical_dist != 0 ? QStringLiteral("球面：") : QStringLiteral("平面：")) + T(d, "txtSuihei") + Sp(4) +
              QStringLiteral("方向角：") + T(d, "txtVerti"),
          QStringLiteral("高低差：") + T(d, "txtKyori")};
}

QStringList St_Calc(const D& d, const C&, bool) {
  // The flag only switches the labels between spherical and plane; the distances are read from the
  // same fields, which must already hold the matching kind.
  const bool sph = d.show_spherical_dist != 0;
  return {Title(d, QStringLiteral("ＳＴ計算")), Pair("点Ａ：", T(d, "txtKikai"), "点Ｂ：", T(d, "txtBs")),
          QStringLiteral("点Ｃ：") + T(d, "txtSuihei"), QStringLiteral("夾角：") + T(d, "txtVerti"),
          sph ? Pair("球面Ａ－Ｂ：", T(d, "txtKyori"), "球面Ｂ－Ｃ：", T(d, "txtTen"))
              : Pair("平面Ａ－Ｂ：", T(d, "txtKyori"), "平面Ｂ－Ｃ：", T(d, "txtTen"))};
}

// The latitude and longitude come from the form, the plane coordinates from the call. Xy_To_Bl
// writes the same pair in reverse, source before result, from its own two fields.
QStringList Bl_To_Xy(const D& d, const C& c, bool) {
  return {Title(d, QStringLiteral("座標変換 ＢＬ－ＸＹ")), QStringLiteral("点名：") + Text(c),
          Pair("緯度：", T(d, "TextBL1"), "経度：", T(d, "TextBL2"), 2), Point_Line(c.x, c.y, 6)};
}

QStringList Xy_To_Bl(const D& d, const C& c, bool) {
  return {Title(d, QStringLiteral("座標変換 ＸＹ－ＢＬ")), QStringLiteral("点名：") + Text(c), Point_Line(c.x, c.y, 6),
          Pair("緯度：", T(d, "TextXY1"), "経度：", T(d, "TextXY2"), 2)};
}

// The first call writes the parcel, the dividing condition and the resulting areas; every call
// then adds one computed point below them.
QStringList Division(const D& d, const C& c, bool first) {
  QStringList o;
  if (first) {
    const bool direction = d.work_mode == ModeDivideDirection;
    o << Title(d, direction ? QStringLiteral("面積分割 定方向") : QStringLiteral("面積分割 一定点"))
      << QStringLiteral("画地：") + T(d, "txtBKakuti");
    // A division by direction states whether the cut is parallel or at right angles to the line
    // between the two named points. A division from a fixed point gives the distance instead.
    if (direction)
      o << (d.form.Value("Option1") != 0 ? QStringLiteral("平行") : QStringLiteral("直角")) + Sp(2) + T(d, "txtBTen1") +
               QStringLiteral(" --- ") + T(d, "txtBTen2");
    else
      o << T(d, "txtBTen1") + QStringLiteral(" --- ") + T(d, "txtBTen2") + QStringLiteral("  距離：") + T(d, "txtBKyoukai");
    o << Raw(d, "txtBYouti") + QStringLiteral(" 分割結果面積： ") + F(d.division_area, 6)
      << QStringLiteral("残地：") + T(d, "txtBZanti");
  }
  o << QStringLiteral("求点：") + Text(c) << Point_Line(c.x, c.y);
  return o;
}

QStringList Center_Width(const D& d, const C& c, bool) {
  QStringList o{Title(d, QStringLiteral("中心点、幅杭計算")), QStringLiteral("追加距離：") + T(d, "txtKikai") + QStringLiteral(" m")};
  const Double left = Leading_Number(T(d, "txtIH")), right = Leading_Number(T(d, "txtFH"));
  // With both widths zero the point is on the centre line and no width is written. Otherwise a
  // left width above zero is shown, and failing that the right one.
  if (left != 0 || right != 0)
    o << (left > 0 ? QStringLiteral("左： ") + T(d, "txtIH") : QStringLiteral("右： ") + T(d, "txtFH")) + QStringLiteral(" m");
  o << QStringLiteral("求点：") + Text(c) << Point_Line(c.x, c.y);
  // The elevation is written only when txtKyori is filled in.
  if (!T(d, "txtKyori").isEmpty()) o << QStringLiteral("標高：") + F(c.h);
  return o;
}

QStringList Inverse_Width(const D& d, const C& c, bool) {
  // Here the point's name comes from the form, while the call's text is the station number.
  return {Title(d, QStringLiteral("逆幅杭計算")), QStringLiteral("点名：") + T(d, "txtKikai"), QStringLiteral("ＮＯ：") + Text(c),
          Point_Line(c.x, c.y),
          QStringLiteral("追加距離：") + T(d, "txtKyori") + QStringLiteral(" m   ") + QStringLiteral(" 幅：") + T(d, "txtIH") + QStringLiteral(" m")};
}

// The name of the point whose index a grid cell holds; empty when the index
// is not a point of the list.
QString Indexed_Name(const D& d, const QString& cell) {
  const Integer i = Parse_Integer(cell);
  // Covers a missing list, a negative index and one past the end before the list is read. Index 0
  // is a valid point.
  if (!d.point_names || i < 0 || i >= Integer(d.point_names->size())) return QString();
  return (*d.point_names)[i];
}

QStringList Helmert(const D& d, const C& c, bool first) {
  QStringList o;
  if (first) {
    // Two point pairs fix shift, rotation and scale exactly and leave no residuals, so the
    // deviation and mean square errors are written only for three pairs or more.
    const bool full = d.helmert_pair_count > 2;
    o << Title(d, full ? QStringLiteral("座標変換 ヘルマート") : QStringLiteral("座標変換 ２点"));
    if (full)
      o << QStringLiteral("標準偏差        = ") + F(d.helmert_sigma) + QStringLiteral("m")
        << QStringLiteral("平均二乗誤差 Ｘ = ") + F(d.helmert_rms_x) + QStringLiteral("m")
        << QStringLiteral("平均二乗誤差 Ｙ = ") + F(d.helmert_rms_y) + QStringLiteral("m");
    o << QStringLiteral("距離比率        = ") + F(d.helmert_scale, 6)
      << QStringLiteral("回転角          = ") + F(Convert_To_Dms(0, Round_Angle_Unit(d.helmert_rotation, 1)), 4);
    // The ratio printed above is still the computed one; this remark tells the reader that 1.0 was
    // used instead.
    if (d.form.Value("chkKakuti") == 1) o << QStringLiteral("計算に使用した距離比率は 1.0 です。");
    o << Hyphens60() << QStringLiteral("変換元　　　　　　  変換先");
    for (int r = 1; r < int(d.form.grid.size()); ++r) {
      // The list of pairs ends at the first row where either index is empty, so rows below a gap
      // are not written.
      if (d.form.Cell(r, 3).isEmpty() || d.form.Cell(r, 4).isEmpty()) break;
      // The source name is padded or cut to exactly 20 characters, so that the target names start
      // in the same column.
      o << Indexed_Name(d, d.form.Cell(r, 3)).leftJustified(20, QLatin1Char(' '), true) + Indexed_Name(d, d.form.Cell(r, 4));
    }
    o << Hyphens60();
  }
  o << QStringLiteral("座標点：") + Text(c) << Point_Line_Tail(d.cur_x, d.cur_y);
  return o;
}

QStringList Corner_Cut(const D& d, const C& c, bool first) {
  // The two calls of one command give the two ends of the cut: the first writes the heading and
  // point A, a later one only point B.
  if (!first) return {QStringLiteral("求点Ｂ：") + Text(c), Point_Line(c.x, c.y)};
  return {Title(d, QStringLiteral("隅切り計算")), Pair("点１：", T(d, "txtKikai"), "点２：", T(d, "txtBs")),
          QStringLiteral("点３：") + T(d, "txtSuihei"), Pair("隅切辺長：", T(d, "txtVerti"), "剪除長：", T(d, "txtKyori")),
          QStringLiteral("求点Ａ：") + Text(c), Point_Line(c.x, c.y)};
}

using K = Kirokubo_Counting;
// Each mode has one row, and a mode without a row gets no entry. Routines listed for several
// modes, such as Point_Record and Route_Element, tell them apart by d.work_mode, so that must
// agree with the mode looked up. The counting value has to match how the routine treats `first`:
// marking Corner_Cut as None would lose its point B form.
constexpr Kirokubo_Layout Layouts[] = {
    {ModeRadial, K::None, Radial},
    {ModeStake, K::None, Stake},
    {ModeInverseRadial, K::None, Inverse_Radial},
    {ModeExtensionOffset, K::None, Extension_Offset},
    {ModeIntersection, K::None, Intersection},
    {ModeParallelLine, K::Pairs, Parallel_Line},
    {ModePerpendicular, K::None, Perpendicular},
    {ModeResectionCircles, K::None, Resection},
    {ModeResectionRadial, K::None, Resection},
    {ModeCoordArea, K::None, Point_Record},
    {ModeCenterIntersection, K::Title, Center_Intersection},
    {ModeRosenStraight, K::None, Route_Element},
    {ModeRosenCurveEc, K::None, Route_Element},
    {ModeRosenCurveIp, K::None, Route_Element},
    {ModeRosenClothoid, K::None, Route_Element},
    {ModeJyudanCurve, K::None, Vertical_Curve},
    {ModeOffsetCurve, K::None, Offset_Curve},
    {ModeCoordInput, K::None, Point_Record},
    {ModeRenameDelete, K::None, Point_Record},
    {ModeDistanceDirection, K::None, Distance_Direction},
    {ModeStCalc, K::None, St_Calc},
    {ModeGpsMeasure, K::None, Gps},
    {ModeGpsReplay, K::None, Gps},
    {ModeBlToXy, K::None, Bl_To_Xy},
    {ModeXyToBl, K::None, Xy_To_Bl},
    {ModeFieldBook, K::Title, Field_Book},
    {ModeDivideDirection, K::Title, Division},
    {ModeDividePoint, K::Title, Division},
    {ModeRosenCenterWidth, K::None, Center_Width},
    {ModeRosenInverseWidth, K::None, Inverse_Width},
    {ModeHelmert, K::Title, Helmert},
    {ModeBatter, K::None, Batter},
    {ModeBoundary, K::None, Boundary},
    {ModeCornerCut, K::Title, Corner_Cut},
    {ModeNoteGpt800, K::None, Note_Gpt800},
    {ModeNoteTps1200, K::None, Note_Tps1200},
    {ModeNoteSrx, K::None, Note_Srx},
    {ModeNoteStation, K::None, Note_Station},
};

}  // namespace

// The pointer refers to the constant table, so it stays valid for the whole run and the caller
// must not free it.
const Kirokubo_Layout* Find_Kirokubo_Layout(Integer mode) {
  for (const Kirokubo_Layout& l : Layouts)
    if (l.mode == mode) return &l;
  return nullptr;
}

}  // namespace brolvex
