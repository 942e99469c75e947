// Printing the text documents of the viewer: the field book station by
// station, the sheets with a five- or two-line heading, and plain documents,
// each read from its file, laid out (Text_Layouts) and rendered on the
// printer in a Mincho font.
#pragma once

#include <QString>

#include "books/Text_Layouts.h"

namespace brolvex {

// Renders the document; false after "印刷できません。" when the printer
// cannot be opened or refuses a page.
bool Print_Document(const Printed_Document& doc);

// The four print routines: "ファイルがありません。" when the file is missing
// (nothing is printed); false when nothing was printed.
bool Print_Shubo_File(const QString& path);
bool Print_Sheet_File(const QString& path);
bool Print_Center_Sheet_File(const QString& path);
bool Print_Plain_File(const QString& path);

}  // namespace brolvex
