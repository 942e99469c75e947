// The layouts of the record-book entries, one routine per layout, found by
// work mode in one table. Each gives the entry's lines without the closing
// line; `first` is true unless a counted layout has already written its title
// block for the current command.
#pragma once

#include <QStringList>

#include "books/Record_Book.h"

namespace brolvex {

enum class Kirokubo_Counting {
  None,     // every call writes the whole entry
  Title,    // the title block only at the first call of a command
  Pairs,    // only the first call of each pair writes (the parallel shift)
};

struct Kirokubo_Layout {
  Integer mode;
  Kirokubo_Counting counting;
  QStringList (*compose)(const Kirokubo_Data& d, const Kirokubo_Call& c, bool first);
};

// The layout of a work mode or entry kind; null when it has none.
const Kirokubo_Layout* Find_Kirokubo_Layout(Integer mode);

}  // namespace brolvex
