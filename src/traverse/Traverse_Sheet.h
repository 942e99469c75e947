// The traverse calculation sheet (トラバース計算書): a fixed-column text from
// the summary file and the route table, written when the results are
// registered and shown in the text viewer. Widths count characters (a
// full-width one counts one). A number too wide for its column fills the
// column with "*" rather than losing digits or its sign.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

class Screen_Grid;
struct Traverse_Summary;

struct Traverse_Sheet_Options {
  Byte kind = 0;
  QString route_name;       // txtTen: the observation file chosen
  bool heights = false;     // heights shown
  bool reduced = false;     // distances reduced to the plane
  bool use_input = false;   // the entered scale factor, mean elevation and geoid height used
  Double scale_factor = 0, mean_elevation = 0, geoid_height = 0;
};
// The options from the calculation conditions and TraverseSheetHeights.
Traverse_Sheet_Options Sheet_Options_From_Settings(Byte kind, const QString& route_name);

// A text cut or padded to w characters; a right-aligned number in w
// characters ("*" x w when longer).
QString Sheet_Left(const QString& text, int w);
QString Sheet_Right(const QString& text, int w);

QStringList Traverse_Sheet_Lines(const Screen_Grid& grid, const Traverse_Sheet_Options& options,
                                 const Traverse_Summary& summary, const QDateTime& now);
// Reads the summary file and writes the sheet whole (a safe save); false when the
// summary file cannot be read or the sheet cannot be written.
bool Write_Traverse_Sheet(Screen_Grid& grid, const Traverse_Sheet_Options& options, const QString& sheet_path);

}  // namespace brolvex
