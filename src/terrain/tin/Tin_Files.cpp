/*
 * Turns a model's vertices and the live triangles of the shared TinTriangle list into text lines,
 * and saves them under the site's folder as plain text or LandXML. Each writer first checks the
 * vertices against the coordinate limit, then makes its folder, saves, and reports a refusal. The
 * triangle text file names corners by point number, while the LandXML names them by vertex number,
 * so both sets of numbers must be filled in before a writer is called.
 */
#include "terrain/tin/Tin_Files.h"

#include <algorithm>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"

namespace brolvex {

namespace {

// The maker named in the surface's Application element.
const QString Maker_Name = QStringLiteral("BrolvexPC");
const QString Maker_Host = QStringLiteral("brolvexpc.local");
const QString Program_Version = QStringLiteral("Ver 2.64.8");

QString Whole(Long v) { return QString::number(v); }

// A subfolder of the site, found whatever the letter case of an existing one.
QString Site_Subfolder(const QString& name) {
  // The two are joined as they are, so GenbaFolder has to end with its separator.
  const QString wanted = GenbaFolder + name;
  const QString found = Resolve_Path_No_Case(wanted);
  // With no existing match the wanted spelling is returned, and the writers then create the folder
  // under that name.
  return found.isEmpty() ? wanted : found;
}

// The last index that loops over TinTriangle may use. Slot 0 holds no triangle, hence the size
// less 1: a list of 6 records ends at 5 even if the count says more. An empty list gives -1 or
// less, and a loop from 1 does not run.
Long Last_Triangle() { return std::min<Long>(TinTriangleCount, static_cast<Long>(TinTriangle.size()) - 1); }

// The vertices the files write, within the coordinate limit (each named by
// its point); else false, told.
bool Vertices_Within_Limit_Or_Told(const Tin_Vertices& v) {
  // The coordinate lists count from 1, so each holds one vertex fewer than its size; the shortest
  // sets the end.
  const Long n = std::min({v.Count(), Long(v.VertexX.size()) - 1, Long(v.VertexY.size()) - 1,
                           Long(v.VertexH.size()) - 1});
  Coordinate_Limit limit;
  for (Long i = 1; i <= n; ++i) {
    const Long p = v.VertexPoint[size_t(i)];
    // The point number is tested before PointName is read with it. A vertex with no valid point is
    // named by its own number, so vertex 7 becomes 頂点 7.
    const QString name = p >= 1 && p <= PointCount && p < PointSlots ? PointName[p] : QStringLiteral("頂点 %1").arg(i);
    limit.Check(name, {v.VertexX[size_t(i)], v.VertexY[size_t(i)], v.VertexH[size_t(i)]});
  }
  return limit.Passed_Or_Told();
}

}  // namespace

QString Tin_Folder(bool tin) { return Site_Subfolder(tin ? QStringLiteral("TIN") : QStringLiteral("体積")); }

// The first line holds the number of vertices and of live triangles, the second the highest point
// number and the middle of the bounding box, and then comes one P line for each vertex. Y is
// written before X throughout: vertices at X 10, Y 20 and X 30, Y 60 give the middle as 40, then
// 20.
QStringList Tin_Vertex_File_Lines(const Tin_Vertices& v) {
  const Long n = v.Count();
  Long live = 0;
  // Counts with the same test that Tin_Triangle_File_Lines uses to skip triangles, so the header
  // agrees with the number of lines in the triangle file.
  for (Long j = 1; j <= Last_Triangle(); ++j)
    if (TinTriangle[j].Deleted == 0) ++live;
  // With no vertices these start values stay, cancel in the sums below, and give a middle of 0, 0.
  Double min_x = 999999, min_y = 999999, max_x = -999999, max_y = -999999;
  Long max_point = 0;
  for (Long i = 1; i <= n; ++i) {
    min_x = std::min(min_x, v.VertexX[i]);
    max_x = std::max(max_x, v.VertexX[i]);
    min_y = std::min(min_y, v.VertexY[i]);
    max_y = std::max(max_y, v.VertexY[i]);
    max_point = std::max(max_point, v.VertexPoint[i]);
  }
  QStringList lines;
  lines << Whole(n) + QLatin1Char(',') + Whole(live) + QLatin1Char(',');
  lines << Whole(max_point) + QLatin1Char(',') + General_Number_Text((min_y + max_y) * 0.5) + QLatin1Char(',') +
               General_Number_Text((min_x + max_x) * 0.5) + QLatin1Char(',');
  // A vertex is written with its point number, which is what the triangle file refers to; the
  // numbers can have gaps where points were left out.
  for (Long i = 1; i <= n; ++i)
    lines << QStringLiteral("P,") + Whole(v.VertexPoint[i]) + QLatin1Char(',') + General_Number_Text(v.VertexY[i]) +
                 QLatin1Char(',') + General_Number_Text(v.VertexX[i]) + QLatin1Char(',') +
                 General_Number_Text(v.VertexH[i]) + QLatin1Char(',');
  return lines;
}

// Corners are given by PointA to PointC, so the caller must have set these from the vertex numbers
// first.
QStringList Tin_Triangle_File_Lines() {
  QStringList lines;
  for (Long j = 1; j <= Last_Triangle(); ++j) {
    const TinTriangleRec& t = TinTriangle[j];
    if (t.Deleted != 0) continue;
    lines << Whole(t.PointA) + QLatin1Char(',') + Whole(t.PointB) + QLatin1Char(',') + Whole(t.PointC) +
                 QLatin1Char(',');
  }
  return lines;
}

// The limit is checked before a folder is made or a file touched, so a model beyond it leaves the
// files on disk as they were. Both folders are made whichever one the flag selects.
bool Save_Tin_Text(Integer folder_flag, const Tin_Vertices& v) {
  if (!Vertices_Within_Limit_Or_Told(v)) return false;
  const QString tin = Tin_Folder(true), volume = Tin_Folder(false);
  Site_Make_Folder(GenbaFolder, tin);
  Site_Make_Folder(GenbaFolder, volume);
  const QString folder = (folder_flag != 0 ? tin : volume) + QLatin1Char('/');
  // Both results are taken before they are combined, so a failed vertex file does not stop the
  // triangle file from being tried. One failure is enough to make the whole save count as refused.
  const bool vertices = Site_Save_Lines(GenbaFolder, folder + QStringLiteral("TIN3D.txt"), Tin_Vertex_File_Lines(v));
  const bool triangles =
      Site_Save_Lines(GenbaFolder, folder + QStringLiteral("基準面_TIN.txt"), Tin_Triangle_File_Lines());
  return Tell_If_Refused(vertices && triangles);
}

// The date and time attributes and the project name all come from the one moment passed in, so
// they cannot disagree within a document.
QStringList Tin_LandXml_Lines(const Tin_Vertices& v, bool coordinate_system, const QDateTime& now) {
  const QString q = QStringLiteral("\"");
  const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
  const QString time = now.toString(QStringLiteral("HH:mm:ss"));
  const QString ns = QStringLiteral("http://www.landxml.org/schema/LandXML-1.2");
  QStringList lines;
  lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  lines << QStringLiteral("<LandXML xmlns=") + q + ns + q +
               QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation= ") + q +
               ns + QStringLiteral(" http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd") + q +
               QStringLiteral(" date=") + q + date + q + QStringLiteral(" time=") + q + time + q +
               QStringLiteral(" version=\"1.2\" language=\"Japanese\" readOnly=\"false\">");
  lines << QStringLiteral("<Units>");
  lines << QStringLiteral(
      "<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
      "temperatureUnit=\"celsius\" pressureUnit=\"HPA\"></Metric>");
  lines << QStringLiteral("</Units>");
  // The model's own surface is written with this element, the volume surface without it.
  if (coordinate_system) {
    lines << QStringLiteral("<CoordinateSystem");
    lines << QStringLiteral("name = \"CRS1\"");
    lines << QStringLiteral("horizontalDatum = \"JGD2000\"");
    lines << QStringLiteral("verticalDatum = \"T.P\"");
    lines << QStringLiteral("horizontalCoordinateSystemName = ") + q + QString::number(CoordZone) +
                 QStringLiteral("(X,Y)") + q + QStringLiteral(">");
    lines << QStringLiteral("</CoordinateSystem >");
  }
  lines << QStringLiteral("<Project name=") + q + date + QStringLiteral(" created") + q +
               QStringLiteral("></Project>");
  lines << QStringLiteral("<Application name=\"BrolvexPC\" manufacturer=") + q + Maker_Name + q +
               QStringLiteral(" version=") + q + Program_Version + q + QStringLiteral(" manufacturerURL=") + q +
               Maker_Host + q + QStringLiteral("></Application>");
  lines << QStringLiteral("<Surfaces>");
  lines << QStringLiteral("    <Surface name=\"Surfaces\">");
  lines << QStringLiteral("      <Definition surfType=\"TIN\">");
  lines << QStringLiteral("        <Pnts>");
  // The id is the vertex's place in the list, counted from 1, and X comes before Y here, the
  // reverse of the text file.
  for (Long i = 1; i <= v.Count(); ++i)
    lines << QStringLiteral("          <P id=\"") + Whole(i) + QStringLiteral("\">") + Format_Decimals(v.VertexX[i], 6) +
                 QLatin1Char(' ') + Format_Decimals(v.VertexY[i], 6) + QLatin1Char(' ') +
                 Format_Decimals(v.VertexH[i], 6) + QStringLiteral("</P>");
  lines << QStringLiteral("        </Pnts>");
  lines << QStringLiteral("        <Faces>");
  for (Long j = 1; j <= Last_Triangle(); ++j) {
    const TinTriangleRec& t = TinTriangle[j];
    if (t.Deleted != 0) continue;
    // These must be vertex numbers, as they refer to the P ids above; point numbers could name an
    // id that does not exist or belongs to another vertex.
    lines << QStringLiteral("          <F>") + Whole(t.VertexA) + QLatin1Char(' ') + Whole(t.VertexB) +
                 QLatin1Char(' ') + Whole(t.VertexC) + QStringLiteral("</F>");
  }
  lines << QStringLiteral("        </Faces>");
  lines << QStringLiteral("      </Definition>");
  lines << QStringLiteral("    </Surface>");
  lines << QStringLiteral("  </Surfaces>");
  lines << QStringLiteral("</LandXML>");
  return lines;
}

// TinTriangle has to hold the triangles that belong to v, since the faces are taken from there and
// not from the argument.
bool Write_Tin_LandXml(const Tin_Vertices& v) {
  if (!Vertices_Within_Limit_Or_Told(v)) return false;
  const QString folder = Tin_Folder(true);
  Site_Make_Folder(GenbaFolder, folder);
  return Tell_If_Refused(Site_Save_Lines(GenbaFolder, folder + QStringLiteral("/基準面_LandXML.xml"),
                                         Tin_LandXml_Lines(v, true, Clock().Now())));
}

bool Write_Volume_LandXml(const Tin_Vertices& v, const QString& name) {
  if (!Vertices_Within_Limit_Or_Told(v)) return false;
  const QString folder = Tin_Folder(false);
  Site_Make_Folder(GenbaFolder, folder);
  // The parcel name becomes part of a file name: no folder separators or
  // other characters that would take the file elsewhere.
  QString safe = name.trimmed();
  Sanitize_File_Name(safe);
  // The same name gives the same file, so a second calculation under it replaces the first.
  const QString file = folder + QStringLiteral("/LandXML_") + safe + QStringLiteral(".xml");
  return Tell_If_Refused(Site_Save_Lines(GenbaFolder, file, Tin_LandXml_Lines(v, false, Clock().Now())));
}

}  // namespace brolvex
