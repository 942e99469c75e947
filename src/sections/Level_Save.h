// The full levelling book's questions and files: the route file and its
// report written atomically into the site folder, and the levelled heights
// written back into the point list.
#pragma once
#include <QDate>
#include <QString>

#include "sections/Level_Book.h"

namespace brolvex {

inline const QString LevelNotSavedMessage = QStringLiteral("水準データを保存できませんでした。");

struct Level_Route_Input {
  QString start_height;    // TxtDLvBm1
  QString closing_height;  // TxtDLvBm2
  QString route_name;      // TxtDLvBmRname
  int work_mode = 21;
};

struct Level_Save_Outcome {
  bool ran = false;    // the grid had rows to compute
  bool saved = false;  // the route file and its report are written
  bool write_failed = false;  // they were to be written and could not be (reported)
};

// Calc_Level_Book in full, then: "データを保存しますか？。" (with the
// misclosure when the route closes), the route name check, "上書きしますか？。"
// when the route file or its report exists, the two files, and
// "座標点の標高を書き換えますか？。". A failed save is reported and the old
// files stay whole.
Level_Save_Outcome Run_Level_Book_Save(Text_Grid& grid, const Level_Route_Input& input, const QString& folder,
                                       const QDate& date);

// Sets PointH of the first live point named in each computed row 2 to L,
// then shows "<count> 点書き換えました。". Returns the count.
int Rewrite_Point_Heights(const Text_Grid& grid, int last_row);

}  // namespace brolvex
