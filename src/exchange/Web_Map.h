// The web-map page of the site's points: an HTML page that loads the map
// service's JavaScript map control, centred on the mean of the exported
// points, with one icon per point. The script's host and the application id
// sent to it are settings (WebMap/ScriptHost and WebMap/AppId of the
// program's settings store), never written into the program.
#pragma once

#include <QString>
#include <QStringList>

#include "exchange/Exchange_State.h"

namespace brolvex {

// A latitude or longitude in radians as degrees.minutes.seconds.000, the
// seconds rounded once and carried (35°40'12" gives 35.40.12.000).
QString Format_Map_Centre_Angle(Double radians);
// Text for a JavaScript string in single quotes inside an HTML script
// element: quotes, backslashes, angle brackets, ampersands and line ends
// written as escapes.
QString Escape_Script_Text(const QString& text);
// The page's lines (without CR LF).
QStringList Build_Web_Map_Lines(const Export_Options& options, const QString& script_address);
// The script address from the settings.
QString Web_Map_Script_Address();
// Writes the page atomically in code page 932; false (reported) on failure.
bool Write_Web_Map_Page(const QString& path, const Export_Options& options);

}  // namespace brolvex
