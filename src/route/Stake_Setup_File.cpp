/*
 * Saves the entries of a two-point stake calculation (both points, radius or parameter, chainage
 * and widths) with the plan window as a short text file, and restores them. Kept_Of ties a mode to
 * the global variables that hold its entries, so building and applying the lines share one code
 * path for the four modes. Saving goes from those variables to the file; loading parses the file
 * back into them, then fills the form's boxes from them and redraws. WorkMode selects the
 * variables both ways, so it must be set before either call.
 */
#include "route/Stake_Setup_File.h"

#include <QFileInfo>

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/ManagementFile.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

// Pointers to the mode's global variables, not copies: assigning through them changes the kept
// entries at once.
struct Kept {
  Integer* from;
  Integer* to;
  Double* value;     // radius or parameter; null in mode 15
  Double* chainage;
  Single* left;
  Single* right;
};

std::optional<Kept> Kept_Of(Integer mode) {
  switch (mode) {
    case ModeRosenStraight:
      return Kept{&LineStakeFromIndex, &LineStakeToIndex, nullptr, &LineStakeFromChainage, &LineStakeLeftWidth,
                  &LineStakeRightWidth};
    case ModeRosenCurveEc:
    case ModeRosenCurveIp:
      return Kept{&CurveStakeFromIndex, &CurveStakeToIndex, &CurveStakeRadius, &CurveStakeFromChainage,
                  &CurveStakeLeftWidth, &CurveStakeRightWidth};
    case ModeRosenClothoid:
      return Kept{&ClothoidStakeFromIndex, &ClothoidStakeToIndex, &ClothoidStakeParameter, &ClothoidStakeFromChainage,
                  &ClothoidStakeLeftWidth, &ClothoidStakeRightWidth};
    default: return std::nullopt;
  }
}

// An index of 0 or beyond PointCount gives an empty name instead of reading outside the table.
QString Name_Of(Integer index) {
  return index >= 1 && index <= PointCount ? Trim_At_Nul(PointName[std::size_t(index)]) : QString();
}

// The point a file names: its index when that still holds the point of that
// name, else the point found by the name; 0 when there is none.
Integer Point_Of(const QString& index_field, const QString& name_field) {
  // For "12,P5" slot 12 is used only while it still holds an undeleted P5; after a renumbering the
  // name search finds the point instead.
  const Integer n = Parse_Integer(index_field);
  if (n >= 1 && n <= PointCount && PointKind[std::size_t(n)] != KindDeleted &&
      PointName[std::size_t(n)].trimmed() == name_field.trimmed())
    return n;
  const Long found = Find_Point_By_Name(name_field, 0);
  return found >= 1 && found <= 32767 ? Integer(found) : 0;
}

}  // namespace

// Covers the same modes as Kept_Of; a mode added to one needs adding to the other. An empty result
// makes Save_Stake_Setup refuse.
QString Stake_Setup_Extension(Integer mode) {
  switch (mode) {
    case ModeRosenStraight: return QStringLiteral(".lin");
    case ModeRosenCurveEc: return QStringLiteral(".crv");
    case ModeRosenCurveIp: return QStringLiteral(".cip");
    case ModeRosenClothoid: return QStringLiteral(".clt");
    default: return QString();
  }
}

QStringList Build_Stake_Setup_Lines(Integer mode, Double min_x, Double min_y, Double max_x, Double max_y) {
  const auto k = Kept_Of(mode);
  if (!k) return {};
  QString first = QString::number(*k->from) + u',' + Clean_Field_Text(Name_Of(*k->from)) + u',' +
                  QString::number(*k->to) + u',' + Clean_Field_Text(Name_Of(*k->to)) + u',';
  // Mode 15 has no radius, but a blank still fills field 4, so the chainage stays in field 5 and
  // the widths in 6 and 7 for the reader.
  first += (k->value ? Format_Stored_Double(*k->value) : QStringLiteral(" ")) + u',';
  first += Format_Stored_Double(*k->chainage) + u',' + Format_Stored_Single(*k->left) + u',' +
           Format_Stored_Single(*k->right) + u',';
  return {first, Format_Stored_Double(min_x), Format_Stored_Double(min_y), Format_Stored_Double(max_x),
          Format_Stored_Double(max_y), QStringLiteral("1")};
}

bool Apply_Stake_Setup_Lines(Integer mode, const QStringList& lines) {
  const auto k = Kept_Of(mode);
  if (!k || lines.isEmpty() || !lines.at(0).contains(u',')) return false;
  const QStringList f = lines.at(0).split(u',');
  auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
  const Integer from = Point_Of(field(0), field(1)), to = Point_Of(field(2), field(3));
  bool used = false;
  // Both points must be found; with one missing, none of the kept entries changes and the result
  // is false, though the view lines below are still taken.
  if (from > 0 && to > 0) {
    *k->from = from;
    *k->to = to;
    if (k->value) *k->value = Parse_Double(field(4));
    *k->chainage = Parse_Double(field(5));
    // A width that can't be parsed leaves the earlier one in place.
    if (const auto v = Parse_Single(field(6))) *k->left = *v;
    if (const auto v = Parse_Single(field(7))) *k->right = *v;
    used = true;
  }
  Double* range[] = {&RecordedViewMinX, &RecordedViewMinY, &RecordedViewMaxX, &RecordedViewMaxY};
  for (int i = 0; i < 4 && i + 1 < lines.size(); ++i) *range[i] = Parse_Double(lines.at(i + 1).trimmed());
  if (lines.size() > 5)
    if (const auto on = Parse_Byte(lines.at(5).trimmed())) RecordedViewOn = *on;
  return used;
}

bool Save_Stake_Setup(Main_Screen& form, const QString& name) {
  const QString extension = Stake_Setup_Extension(WorkMode);
  if (extension.isEmpty() || !Check_Record_Text(name)) return false;
  QString file = name;
  Sanitize_File_Name(file);
  const QString path = Resolve_Path_No_Case(GenbaFolder + file + extension);
  if (QFileInfo::exists(path)) {
    PlayBeep(VoiceGuideOn == 1 ? 28 : 2);
    if (Ask_Message(QStringLiteral("上書きしますか。"), MsgYesNo) != AnsYes) return false;
  }
  // Taken once, so the file and the recorded view get the same limits; the recorded view changes
  // only after the write has succeeded.
  const Plan_Window w = form.Plan().Requested_Window();
  if (!Site_Save_Lines(GenbaFolder, path, Build_Stake_Setup_Lines(WorkMode, w.x1, w.y1, w.x2, w.y2))) {
    // The general message appears only when Tell_Refused_Site_Files answers false.
    if (!Tell_Refused_Site_Files()) Show_Message(StakeSetupNotWrittenMessage);
    return false;
  }
  RecordedViewMinX = w.x1;
  RecordedViewMinY = w.y1;
  RecordedViewMaxX = w.x2;
  RecordedViewMaxY = w.y2;
  RecordedViewOn = 1;
  return true;
}

bool Read_Stake_Setup_File(const QString& path) {
  const auto lines = Read_Cp932_Lines(path);
  return lines && Apply_Stake_Setup_Lines(WorkMode, *lines);
}

void Load_Stake_Setup(Main_Screen& form, const QString& path, const QString& file) {
  if (!Read_Stake_Setup_File(path)) return;
  const auto k = Kept_Of(WorkMode);
  if (!k) return;
  form.txtdh().Set_Text(file.section(u'.', 0, 0));
  form.txtKyori().Set_Text(QString());
  form.txtTen().Set_Text(QString());
  StationIndex = *k->from;
  BacksightIndex = *k->to;
  form.txtKikai().Set_Text(Name_Of(*k->from).trimmed());
  form.txtBs().Set_Text(Name_Of(*k->to).trimmed());
  // The boxes change meaning with the mode: on a curve or clothoid txtSuihei shows the radius or
  // parameter and txtVerti the chainage, while on a straight txtSuihei shows the chainage and
  // txtVerti is left alone.
  if (k->value) {
    form.txtSuihei().Set_Text(Format_Decimals(*k->value, 3));
    form.txtVerti().Set_Text(Format_Decimals(*k->chainage, 3));
  } else {
    form.txtSuihei().Set_Text(Format_Decimals(*k->chainage, 3));
  }
  form.txtIH().Set_Text(Format_Decimals(*k->left, 3));
  form.txtFH().Set_Text(Format_Decimals(*k->right, 3));
  form.Plan().Redraw_Plan();
}

}  // namespace brolvex
