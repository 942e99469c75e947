/*
 * Turns the IP list into comma-separated lines and back. Saving classifies the list before the
 * lines are built; loading empties it, fills it from slot 1 upwards and classifies it afresh. When
 * a site is opened, the IPs and the breaks are read first and the main points are computed last,
 * from what was read.
 */
#include "route/Ip_File.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/SiteFiles.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "route/Ip_Kinds.h"
#include "route/Main_Points.h"
#include "route/Route_State.h"

namespace brolvex {
namespace {

constexpr int IpFieldCount = 7;

QString IpData_Path() { return Resolve_Path_No_Case(GenbaFolder + QStringLiteral("IpData.qvn")); }

}  // namespace

QString Fixed_Text(const QString& text, int width) {
  return text.size() >= width ? text.left(width) : text + QString(width - text.size(), u' ');
}

QStringList Build_IpData_Lines() {
  QStringList lines;
  for (int i = 1; i <= IpCount; ++i) {
    const IpPointRec& p = IpPoint[std::size_t(i)];
    QString line = Clean_Field_Text(Fixed_Text(p.Name, IpNameLength)) + u',';
    for (Double v : {p.X, p.Y, p.R, p.A1, p.A2}) line += Format_Stored_Double(v) + u',';
    line += QString::number(Ip_Kind_At(i, IpCount, p.R, p.A1, p.A2)) + u',';
    lines.append(line);
  }
  return lines;
}

bool Save_IpData() {
  Classify_Ip_List();
  return Site_Save_Lines(GenbaFolder, QStringLiteral("IpData.qvn"), Build_IpData_Lines());
}

void Parse_IpData_Lines(const QStringList& lines, int& skipped) {
  IpCount = 0;
  MainPointCount = 0;
  // Slot 0 is a filler, so that IpPoint[i] is IP i and the vector holds IpCount + 1 records.
  IpPoint.assign(1, IpPointRec{});
  skipped = 0;
  for (const QString& line : lines) {
    if (!line.contains(u',')) continue;
    const QStringList f = line.split(u',');
    // A saved line ends in a comma and so splits into eight parts, the last one empty; seven are
    // enough, which also admits a line without that comma.
    if (f.size() < IpFieldCount || IpCount >= MaxIpCount) {
      ++skipped;
      continue;
    }
    IpPointRec p;
    p.Name = Fixed_Text(f.at(0), IpNameLength);
    Double* values[] = {&p.X, &p.Y, &p.R, &p.A1, &p.A2};
    bool finite = true;
    for (int k = 0; k < 5; ++k) {
      *values[k] = Parse_Double(f.at(k + 1));
      finite = finite && std::isfinite(*values[k]);
    }
    if (!finite) {
      ++skipped;
      continue;
    }
    // This value is only provisional: Classify_Ip_List below replaces it once IpCount is final,
    // because the EP test needs the full count.
    p.Kind = Parse_Integer(f.at(6));
    IpPoint.push_back(p);
    ++IpCount;
  }
  Classify_Ip_List();
}

void Load_IpData() {
  IpCount = 0;
  MainPointCount = 0;
  IpPoint.assign(1, IpPointRec{});
  const auto lines = Read_Cp932_Lines(IpData_Path());
  if (!lines) return;
  int skipped = 0;
  Parse_IpData_Lines(*lines, skipped);
  if (skipped > 0) Show_Message(IpDataSkippedMessage + QString::number(skipped));
}

void Load_Rosen_Files() {
  IpCount = 0;
  IpPoint.assign(1, IpPointRec{});
  // The count must be 0 before Calc_Main_Points, which otherwise takes the table as current and
  // returns at once.
  MainPointCount = 0;
  MainPoint.assign(1, MainPointRec{});
  Load_IpData();
  Load_Brake_File();
  Calc_Main_Points();
}

void Clear_Rosen_Data() {
  IpCount = 0;
  IpPoint.assign(1, IpPointRec{});
  MainPointCount = 0;
  MainPoint.assign(1, MainPointRec{});
  RosenStationPitch = 0;
  // The breaks belong to the route: a site opened or made next must not
  // inherit them (its save would write them into its own folder).
  BreakCount = 0;
}

}  // namespace brolvex
