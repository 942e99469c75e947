// The radial-traverse entries of a record book turned back into data: an
// observation file with one station group per set-up and one F record per
// observed point, or registrations in the site's point list. The entries are
// read by their labels, as the record book writes them in work mode 1.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Types.h"

namespace brolvex {

struct Kirokubo_Kvt_Result {
  QStringList lines;  // the observation file
  int sights = 0;     // F records written
};
// The observation file of the record book's lines.
Kirokubo_Kvt_Result Kirokubo_To_Kvt_Lines(const QStringList& book);

// Writes the observation file of the record book at `book_path` to
// `target_path` atomically and shows "作成点数: " with the count. Nothing
// when the record book is missing; a failed write is reported, the old
// target kept. The count, or nothing when nothing was written.
std::optional<int> Convert_Kirokubo_To_Kvt(const QString& book_path, const QString& target_path);

// Registers the points of the record book's lines: a point of that name is
// overwritten (kind 1, stake height and chainage 0), another appended while
// the list has room. A backsight entry without coordinates (the set-up's
// backsight at 0, 0) is left out. Gives the number of points registered.
int Register_Kirokubo_Lines(const QStringList& book);
// The same for the file, with the message "作成点数: " and the count;
// nothing when the record book is missing.
std::optional<int> Register_Kirokubo_Points(const QString& book_path);

}  // namespace brolvex
