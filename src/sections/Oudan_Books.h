// The books written from all cross-section files of the site: the field
// book "横断測量観測手簿" and the SIMA cross-section file (I01 section,
// I02 points by offset and elevation, left run then right run).
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// The lines of one section file as read, its name for sorting.
struct Oudan_Book_Input {
  QString file_name;
  QStringList lines;
};

// The site's section files (List_Oudan_Files) read from folder in
// character-code order of their upper-cased names.
std::vector<Oudan_Book_Input> Read_Oudan_Book_Inputs(const QString& folder);

QStringList Oudan_Syubo_Lines(const std::vector<Oudan_Book_Input>& sections, const QString& site_name,
                              const QString& time_text);
QStringList Oudan_Sima_Lines(const std::vector<Oudan_Book_Input>& sections, const QString& site_name,
                             const QString& datum_name, int zone);

// One point of a profile side: distance from the centre line, elevation, name.
struct Offset_Point {
  Double distance = 0;
  Double elevation = 0;
  QString name;
};
// Ascending by distance; points of one distance keep their order.
void Sort_By_Offset(std::vector<Offset_Point>& points);

// Write the books of the open site (GenbaFolder's 横断 folder) to path.
// False, refused in words, when the site has no section file; false when
// the file cannot be written (the old one then stays whole).
bool Make_Oudan_Syubo(const QString& path);
bool Save_Oudan_Sima(const QString& path);

inline const QString NoSectionFilesMessage = QStringLiteral("この現場には横断データがありません。");

}  // namespace brolvex
