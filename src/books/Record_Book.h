// The record book (記録簿): a plain-text journal in the site folder, one
// entry per registration or recorded command of the observation screen. An
// entry is a title line, body lines in the layout of the work mode (or of the
// entry kinds 996 to 999) and a closing line of 60 "-".
//
// The layouts are plain functions of Kirokubo_Data, which holds everything
// an entry reads: the calling form's control texts, Grid1's rows and the
// shared values (distance reduction, GPS, Helmert, route, ...). The screen
// path gathers that data from the observation screen and the program state;
// tests and other callers fill it themselves. Each entry is composed in
// memory and appended to the file in one write, so no entry lacks its
// closing line.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

class Main_Screen;

// ---- Date and time texts (the short date and the long time of a Japanese
// system) and the date word of per-day file names: the short date cut to its
// last 8 characters, through Sanitize_File_Name (2022/02/03 gives 22_02_03).
QString Short_Date_Text();
QString Long_Time_Text();
QString Date_Word();

// The record-book file name inside the site folder: date word + "_.txt" per
// day (KirokuboByDate 1), else GenbaName + ".txt".
QString Kirokubo_File_Name();

// The controls of the calling form, as an entry reads them.
struct Kirokubo_Form {
  std::map<QString, QString> texts;   // Text or Caption by control name, as it stands
  std::map<QString, int> values;      // check boxes and options: 1 ticked
  std::vector<QStringList> grid;      // Grid1's rows, row 0 the heading

  QString Raw(const char* name) const;    // untrimmed
  QString Text(const char* name) const;   // trimmed
  int Value(const char* name) const;
  QString Cell(int row, int col) const;   // trimmed; empty outside the grid
};

// The route's inverse-width information of a staked point (record 1).
struct Kirokubo_Inverse_Width {
  QString chainage_text;
  Double offset = 0;          // signed perpendicular
  Double foot_chainage = 0;
  Double foot_x = 0, foot_y = 0;
};

struct Kirokubo_Data {
  Integer work_mode = 0;
  QString date, time;                       // Short_Date_Text, Long_Time_Text
  Kirokubo_Form form;
  QString memo;                             // CurrentMemo
  Double station_h = 0;                     // PointH of the kept station KeptStationIndex
  Double kept_ih = 0;                       // KeptIH
  Double cur_x = 0, cur_y = 0, cur_h = 0;   // CurPointX, CurPointY, CurPointH
  Double cur2_x = 0, cur2_y = 0;            // CurPoint2X, CurPoint2Y

  // Instrument texts and observation values.
  QString ts_horizontal, ts_vertical, ts_slope;   // TsHorizontalText ...
  QString obs_horizontal, obs_vertical;           // ObsHorizontalText, ObsVerticalText
  Double obs_slope = 0;                           // ObsSlopeDist
  QString obs2_horizontal, obs2_vertical;         // the second sight of a pair
  Double obs2_slope = 0;
  Integer dist_taken = 0;                         // DistReadingsTaken
  Double dist_readings[5] = {};                   // DistReadings, 1 to 4 used
  QString kvt_record, kvt_record2;                // KvtRecord, KvtRecord2

  // The last distance reduction and the options that print it.
  Double horiz_distance = 0, sea_level_distance = 0, plane_distance = 0;
  Double scale_factor = 0, mean_elevation = 0, geoid_height = 0;
  Byte traverse_dist_correct = 0, stake_dist_correct = 0, boundary_dist_correct = 0;
  Byte resection_dist_correct = 0, show_spherical_dist = 0, boundary_terrain = 0, batter_use_rtk = 0;
  // "方向角：" instead of "水平角：" in the stake-out entry (models 0, 14, 24,
  // 25 with the stake-out or output option).
  bool stake_direction_label = false;
  Byte ts_measure_phase = 0;
  Double height_from_a = 0;                 // HeightFromPointA

  // GPS.
  Double antenna_height = 0;
  Integer gps_quality = 0, gps_average_times = 0;
  Double gps_dx = 0, gps_dy = 0, gps_dh = 0;   // max - min of the averaged fixes
  // The geoid height at the entry's point when a geoid grid is loaded and
  // covers it (the ellipsoidal height block); nothing otherwise.
  std::optional<Double> geoid_at_point;

  // Helmert transformation.
  Integer helmert_pair_count = 0;
  Double helmert_sigma = 0, helmert_rms_x = 0, helmert_rms_y = 0, helmert_scale = 0;
  Double helmert_rotation = 0;              // radians
  const std::vector<QString>* point_names = nullptr;   // PointName, for the Helmert pairs

  // Area division and route.
  Double division_area = 0;
  Integer ip_count = 0;
  std::optional<Kirokubo_Inverse_Width> inverse_width;
  Integer chainage_decimals = 0;
};

// The arguments of one call: the entry's text and point.
struct Kirokubo_Call {
  QString text;
  Double x = 0, y = 0, h = 0;
};

// KirokuboCallCount (core/State.h) counts the calls of
// the current command for the layouts that write their title block once per
// command (modes 13, 42, 49, 50, 56, 66) or only every second call (mode 7).
// It stops at 255 instead of wrapping, so a long run never writes a second
// title block.

// The lines of one entry, closing line included, for data.work_mode; the
// counter moves as the counted layouts say. Nothing when the call writes
// nothing (the second call of a pair in mode 7). A mode without a layout
// gives the closing line alone.
std::optional<QStringList> Compose_Kirokubo_Entry(const Kirokubo_Data& data, const Kirokubo_Call& call);

// Appends the lines to the file of the open site, each ended by CR LF in code page 932
// (the file is created when missing); false when they are not all written.
bool Print_Line(const QString& path, const QStringList& lines);

// Appends the entry for data to GenbaFolder + Kirokubo_File_Name() when
// SaveKirokubo is on (else returns at once, KirokuboFile untouched), setting
// KirokuboFile. A write that fails is reported once per session
// ("記録簿を書き込めません。" + path) and the entry is lost whole.
void Write_Kirokubo_Entry(const Kirokubo_Data& data, const Kirokubo_Call& call);

// The data of an entry from the observation screen and the program state, at
// the current WorkMode, for the call's point (x, y).
Kirokubo_Data Gather_Kirokubo_Data(Main_Screen& form, Double x, Double y);

// Write_Kirokubo(form, text, x, y, h): the entry of the current WorkMode (or
// kind 996 to 999) from the screen. In mode 1 the latest reading's angles are
// first copied into ObsHorizontalText and ObsVerticalText (and, for model 15
// with one reading a sight or model 17 tracking, its distance into ObsSlopeDist).
void Write_Kirokubo(Main_Screen& form, const QString& text, Double x, Double y, Double h);
// The kind-999 entry of the station (PointName, X, Y, H at StationIndex).
void Write_Kirokubo_Station(Main_Screen& form);
// The kind-996, 997 or 998 entry of an instrument's target message; WorkMode
// is restored afterwards.
void Write_Kirokubo_Note(Main_Screen& form, Integer kind, const QString& text);

}  // namespace brolvex
