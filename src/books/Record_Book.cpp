/*
 * Turns the state of the observation screen into journal entries and appends them to the site's
 * record book. Write_Kirokubo gathers a Kirokubo_Data from the form and the shared variables, and
 * Write_Kirokubo_Entry checks the point, has the entry composed and writes it in one append. The
 * station and note variants switch WorkMode for the length of the call, because the gathered work
 * mode selects the layout. KirokuboCallCount carries over between calls and decides whether a
 * counted layout writes its title block, or whether the entry is written at all.
 */
#include "books/Record_Book.h"

#include <QSet>

#include "books/Record_Book_Entries.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CogoState.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/Geoid.h"
#include "geodesy/GpsState.h"
#include "instruments/Link_State.h"
#include "instruments/Ts_Models.h"
#include "observation/Observation_State.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

QString Short_Date_Text() { return Clock().Now().toString(QStringLiteral("yyyy/MM/dd")); }
QString Long_Time_Text() { return Clock().Now().toString(QStringLiteral("H:mm:ss")); }

QString Date_Word() {
  QString word = Short_Date_Text();
  if (word.size() > 8) word = word.right(8);
  Sanitize_File_Name(word);
  return word;
}

// Worked out anew for each entry, so in per-day mode an entry made after midnight goes to the next
// day's file.
QString Kirokubo_File_Name() {
  return KirokuboByDate == 1 ? Date_Word() + QStringLiteral("_.txt") : GenbaName + QStringLiteral(".txt");
}

QString Kirokubo_Form::Raw(const char* name) const {
  const auto it = texts.find(QString::fromLatin1(name));
  return it == texts.end() ? QString() : it->second;
}
QString Kirokubo_Form::Text(const char* name) const { return Raw(name).trimmed(); }
// A control that was not gathered reads as 0, the same as an unticked box.
int Kirokubo_Form::Value(const char* name) const {
  const auto it = values.find(QString::fromLatin1(name));
  return it == values.end() ? 0 : it->second;
}
QString Kirokubo_Form::Cell(int row, int col) const {
  // The row is checked before grid[row] is touched, and the column against that row's own length,
  // since rows filled in by other callers may differ in length.
  if (row < 0 || row >= int(grid.size()) || col < 0 || col >= grid[row].size()) return QString();
  return grid[row][col].trimmed();
}

namespace {

// The record books whose write failure the user was told of: a failure is
// told once for its file (its site, and its day when a book is kept per
// day), and again after a write to that file succeeded.
QSet<QString> WriteFailureReported;

// The controls an entry reads, by name.
constexpr const char* EntryControls[] = {
    "txtKikai", "txtBs", "txtSuihei", "txtVerti", "txtKyori", "txtTen", "txtIH", "txtFH", "txtdh", "CobTSSet",
    "CheckTrv", "ChkSenkei", "chkKakuti", "Label4", "Label5", "Label9", "Option1", "txtLvBM", "txtLvBs",
    "TxtLVTen", "TxtLVH1", "TxtLVFs", "TxtLVH2", "TxtLvDh", "TxtGRL", "TxtGBF", "TxtGUD", "TxtGH", "lblGH",
    "lblGmae", "lblGsita", "lblGhh", "txtBKakuti", "txtBTen1", "txtBTen2", "txtBKyoukai", "txtBYouti",
    "txtBZanti", "TextBL1", "TextBL2", "TextXY1", "TextXY2"};

}  // namespace

std::optional<QStringList> Compose_Kirokubo_Entry(const Kirokubo_Data& data, const Kirokubo_Call& call) {
  const Kirokubo_Layout* layout = Find_Kirokubo_Layout(data.work_mode);
  QStringList lines;
  if (layout) {
    // Stays true for layouts without counting, so they are composed as a first call each time.
    bool first = true;
    if (layout->counting != Kirokubo_Counting::None) {
      if (KirokuboCallCount < 255) ++KirokuboCallCount;
      // From a count of 0, the first call makes it 1 and is composed; the second makes it 2,
      // resets it to 0 and returns nothing, so the third is composed again.
      if (layout->counting == Kirokubo_Counting::Pairs && KirokuboCallCount >= 2) {
        KirokuboCallCount = 0;
        return std::nullopt;
      }
      first = KirokuboCallCount == 1;
    }
    lines = layout->compose(data, call, first);
  }
  lines << QString(60, QLatin1Char('-'));
  return lines;
}

bool Print_Line(const QString& path, const QStringList& lines) {
  return Site_Append(GenbaFolder, path, Join_Cp932_Lines(lines));
}

void Write_Kirokubo_Entry(const Kirokubo_Data& data, const Kirokubo_Call& call) {
  if (SaveKirokubo == 0) return;
  KirokuboFile = Kirokubo_File_Name();
  const QString path = Resolve_Path_No_Case(GenbaFolder + KirokuboFile);
  // An entry's point beyond the coordinate limit is a number no survey has:
  // it is told and not booked.
  Coordinate_Limit limit;
  limit.Check(call.text, {call.x, call.y, call.h});
  // Stands before Compose_Kirokubo_Entry, so a refused point does not move KirokuboCallCount and
  // the next good entry still gets its title block.
  if (!limit.Passed_Or_Told()) return;
  const std::optional<QStringList> lines = Compose_Kirokubo_Entry(data, call);
  // Nothing to write is a normal result here, not a failure, so no message is shown.
  if (!lines) return;
  QStringList out;
  // A composed line may itself hold line breaks: "A\r\nB" becomes two list elements, so Print_Line
  // gets one element per line of the file.
  for (const QString& line : *lines) out << line.split(QStringLiteral("\r\n"));
  if (Print_Line(path, out)) {
    WriteFailureReported.remove(path);
  } else if (!Tell_Refused_Site_Files() && !WriteFailureReported.contains(path)) {
    WriteFailureReported.insert(path);
    Show_Message(QStringLiteral("記録簿を書き込めません。") + path);
  }
}

// Copies the values as they stand at the call, so shared state that an entry depends on must be
// set beforehand, WorkMode and the Obs texts included.
Kirokubo_Data Gather_Kirokubo_Data(Main_Screen& form, Double x, Double y) {
  Kirokubo_Data d;
  d.work_mode = WorkMode;
  d.date = Short_Date_Text();
  d.time = Long_Time_Text();
  for (const char* name : EntryControls) {
    Screen_Control& c = form.Control(QString::fromLatin1(name));
    d.form.texts[QString::fromLatin1(name)] = c.Text();
    d.form.values[QString::fromLatin1(name)] = c.Value();
  }
  Screen_Grid& grid = form.Grid1();
  for (int r = 0; r < grid.Rows(); ++r) {
    QStringList row;
    // Takes the first six columns, heading row included, so Cell(1, 0) is the first data row.
    for (int c = 0; c < 6; ++c) row << grid.Text(r, c);
    d.form.grid.push_back(row);
  }
  d.memo = CurrentMemo;
  // An index outside the point slots gives NoHeight instead of reading past PointH.
  d.station_h = KeptStationIndex >= 0 && KeptStationIndex < PointSlots ? PointH[KeptStationIndex] : NoHeight;
  d.kept_ih = KeptIH;
  d.cur_x = CurPointX, d.cur_y = CurPointY, d.cur_h = CurPointH;
  d.cur2_x = CurPoint2X, d.cur2_y = CurPoint2Y;
  d.ts_horizontal = TsHorizontalText, d.ts_vertical = TsVerticalText, d.ts_slope = TsSlopeDistText;
  d.obs_horizontal = ObsHorizontalText, d.obs_vertical = ObsVerticalText, d.obs_slope = ObsSlopeDist;
  const Sight_Reading second = form.Measurement().Sight(2);
  d.obs2_horizontal = second.horizontal_text, d.obs2_vertical = second.vertical_text;
  d.obs2_slope = second.slope_distance;
  d.dist_taken = DistReadingsTaken;
  for (int i = 1; i <= 4; ++i) d.dist_readings[i] = DistReadings[i];
  d.kvt_record = KvtRecord, d.kvt_record2 = KvtRecord2;
  d.horiz_distance = LastHorizDistance, d.sea_level_distance = LastSeaLevelDistance;
  d.plane_distance = LastPlaneDistance, d.scale_factor = LastScaleFactor;
  d.mean_elevation = LastMeanElevation, d.geoid_height = GeoidHeight;
  d.traverse_dist_correct = TraverseDistCorrect, d.stake_dist_correct = StakeDistCorrect;
  d.boundary_dist_correct = BoundaryDistCorrect, d.resection_dist_correct = ResectionDistCorrect;
  d.show_spherical_dist = ShowSphericalDist, d.boundary_terrain = BoundaryTerrain;
  d.batter_use_rtk = BatterUseRtk;
  // The models that take uploaded coordinates turn to a direction angle.
  d.stake_direction_label = Current_Ts_Model().coordinate_upload && TsUseStakeoutOrOutput == 1;
  d.ts_measure_phase = TsMeasurePhase;
  d.height_from_a = HeightFromPointA;
  d.antenna_height = AntennaHeight;
  d.gps_quality = GpsQuality, d.gps_average_times = GpsAverageTimes;
  // Spread of the averaged fixes: a largest X of 12.345 and a smallest of 12.338 give 0.007.
  d.gps_dx = GpsMaxX - GpsMinX, d.gps_dy = GpsMaxY - GpsMinY, d.gps_dh = GpsMaxH - GpsMinH;
  Double g = 0;
  // A return value other than 0 leaves geoid_at_point empty, which a layout can tell apart from a
  // geoid height of 0.
  if (GeoidState == 2 && Get_Geoid_Height(x, y, g) == 0) d.geoid_at_point = g;
  d.helmert_pair_count = HelmertPairCount, d.helmert_sigma = HelmertSigma;
  d.helmert_rms_x = HelmertRmsX, d.helmert_rms_y = HelmertRmsY;
  d.helmert_scale = HelmertScale, d.helmert_rotation = HelmertRotation;
  // A pointer to the live list, not a copy; the entry has to be composed before PointName changes.
  d.point_names = &PointName;
  d.division_area = Services().Division_Area();
  d.ip_count = Services().Route_Ip_Count();
  // Filled through its arguments and kept only on success, so inverse_width is either a whole
  // result or absent.
  Kirokubo_Inverse_Width w;
  if (Services().Route_Inverse_Width(w.chainage_text, w.offset, w.foot_chainage, w.foot_x, w.foot_y))
    d.inverse_width = w;
  d.chainage_decimals = ChainageDecimals;
  return d;
}

void Write_Kirokubo(Main_Screen& form, const QString& text, Double x, Double y, Double h) {
  // Tested here as well as in Write_Kirokubo_Entry, so that with the book switched off neither the
  // observation values are overwritten nor the controls read.
  if (SaveKirokubo == 0) return;
  if (WorkMode == ModeRadial) {
    // These copies come before Gather_Kirokubo_Data, which reads the Obs variables and not the
    // latest texts.
    ObsHorizontalText = LatestHorizontalText;
    ObsVerticalText = LatestVerticalText;
    // The one-man instrument with one reading a sight, and the model whose
    // tracking the measurement-mode list starts and stops while it tracks,
    // leave the distance in the latest text.
    const Ts_Model_Row& model = Current_Ts_Model();
    const bool tracking = model.mode_choice == Ts_Mode_Choice::Topcon_Tracking && TsTrackMode > 1;
    if ((model.family->own_receive && DistReadingCount == 1) || tracking)
      ObsSlopeDist = Parse_Double(LatestSlopeDistText);
  }
  Write_Kirokubo_Entry(Gather_Kirokubo_Data(form, x, y), Kirokubo_Call{text, x, y, h});
}

void Write_Kirokubo_Station(Main_Screen& form) {
  const Integer saved = WorkMode;
  WorkMode = ModeNoteStation;
  // An index out of range falls back to slot 0, so the entry is still written with that slot's
  // name and coordinates.
  const Long i = StationIndex >= 0 && StationIndex < PointSlots ? StationIndex : 0;
  Write_Kirokubo(form, PointName[i], PointX[i], PointY[i], PointH[i]);
  WorkMode = saved;
}

// The note has no point of its own, so zeros are passed and only the text and the kind tell
// entries apart.
void Write_Kirokubo_Note(Main_Screen& form, Integer kind, const QString& text) {
  const Integer saved = WorkMode;
  WorkMode = kind;
  Write_Kirokubo(form, text, 0, 0, 0);
  WorkMode = saved;
}

}  // namespace brolvex
