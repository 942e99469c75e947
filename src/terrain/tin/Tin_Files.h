// The terrain model's files in the site folder: the vertex file TIN3D.txt and
// the triangle file 基準面_TIN.txt that the 3-D view reads (east before north),
// and the model as a LandXML 1.2 surface (X, Y, H to 6 decimals). Lines end
// in CR LF; each file is replaced whole or left as it was.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/Types.h"
#include "terrain/Terrain_State.h"

namespace brolvex {

// The site's folder for the model of F11 (TIN) or of a volume calculation (体積).
QString Tin_Folder(bool tin);

// The two text files of the live triangles of TinTriangle and the vertices
// 1..n into the folder (folder_flag not 0: "TIN", 0: "体積"). True when both
// were written.
bool Save_Tin_Text(Integer folder_flag, const Tin_Vertices& v);
// The lines of the two text files.
QStringList Tin_Vertex_File_Lines(const Tin_Vertices& v);
QStringList Tin_Triangle_File_Lines();

// The LandXML document of the vertices and the live triangles; with
// `coordinate_system` the site's coordinate-system element is written.
QStringList Tin_LandXml_Lines(const Tin_Vertices& v, bool coordinate_system, const QDateTime& now);
// TIN/基準面_LandXML.xml of the model of F11; true when written.
bool Write_Tin_LandXml(const Tin_Vertices& v);
// 体積/LandXML_<name>.xml of a volume calculation; true when written.
bool Write_Volume_LandXml(const Tin_Vertices& v, const QString& name);

}  // namespace brolvex
