// The KML file of the site's points for a globe viewer: the program folder's
// template kml.txt (header, document and the "#msn_ylw-pushpin" style), one
// placemark per exported point at longitude, latitude, height, then the
// closing tags; UTF-8 without byte-order mark.
#pragma once

#include <QString>
#include <QStringList>

#include "exchange/Exchange_State.h"

namespace brolvex {

// The whole text; the template's line holding "qvn.kml" becomes the
// document's name. Names, memos and the document name are XML-escaped.
QString Build_Kml_Text(const QStringList& template_lines, const QString& document_name,
                       const Export_Options& options);
// Writes the file atomically; false when the template is missing or the file
// cannot be written (that one reported). A site off GRS80 or on a local grid
// is told first that the positions are not on the world's datum.
bool Write_Kml_File(const QString& path, const Export_Options& options);

}  // namespace brolvex
