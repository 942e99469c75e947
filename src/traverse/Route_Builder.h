// The automatic route through a field book: from the start station, station
// by station, along the sight to a station the route has not used yet,
// asking the user only where a station sights several; the route is laid
// out as the work file Dummy.txt, one group per station (its D line, the
// sight to its backsight, its side sights with the radial-points flag, and
// its sight to the next station last).
//
// The field book (<observation file>.kek) is read once into memory; the
// station group being processed is also written to Dummy2.txt.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// One line of the field book, split once.
struct Book_Line {
  QString text;
  QStringList fields;
  QChar kind;      // 'D', 'F' or anything else (a line that belongs to no group)
  QString name;    // trimmed field 1
};

// The field book as the route building reads it, with its station list: one
// entry per D line, in file order.
struct Traverse_Book {
  std::vector<Book_Line> lines;
  std::vector<int> station_line;   // entry -> index of its D line
  // The file's lines (from 1) of station and sight records that did not
  // read: cut short, no name, or a number field holding text. They are left
  // out, and so are the sights of a station record left out.
  std::vector<Long> unread_lines;
};

Traverse_Book Parse_Field_Book(const QStringList& lines);
// Nothing when the file cannot be read; the records that did not read are
// told, naming the file and their lines.
std::optional<Traverse_Book> Read_Field_Book(const QString& path);

// The kind-4 first station has no backsight: this sight stands in for it.
inline const QString DummyBacksightLine = QStringLiteral("F,dum,,1.500,r9001,0.0000,90.0000,0.000,,,,000,.,");

// The branch question: the user picks one of the names (1-based) or
// cancels (0). The program shows it as a modal choice; tests answer it.
class Branch_Choice_Service {
 public:
  virtual ~Branch_Choice_Service() = default;
  virtual int Choose(const QString& caption, const QStringList& names) = 0;
};
// The service in use; without one every branch question is cancelled.
void Set_Branch_Choice_Service(Branch_Choice_Service* service);
Branch_Choice_Service* Branch_Choice();

struct Route_Request {
  Byte kind = 0;
  QString start, backsight, end, foresight;   // trimmed; unused ones empty
  Byte radial = 1;                             // side sights into the route
};

// The route found: Dummy.txt's lines (also when building failed, the lines
// written until then), and whether it was built.
struct Route_Result {
  bool built = false;
  QStringList lines;
};

// One station of the route chosen and its group written to Dummy2.txt.
struct Station_Found {
  bool ok = false;
  bool done = false;
  QString backsight_found;   // the previous station once the group sights it
  QString d_line;
  QStringList group;         // the group's F lines in field-book order
  bool dummy2_written = true;
};
// Dummy2.txt held open while a route is built: each station's group
// replaces the one before in place, so that a long route does not open the
// file once per station. Closed when it goes out of scope.
class Group_Work_File {
 public:
  Group_Work_File();
  bool Write(const QStringList& group);

 private:
  QFile file_;
};
// Without a work file of the route's own, Dummy2.txt is opened for this call.
Station_Found Find_Route_Station(const Traverse_Book& book, const std::vector<Byte>& used, int first_step,
                                 Byte kind, const QString& current, const QString& previous,
                                 const QString& end, const QString& foresight, const QString& start,
                                 Group_Work_File* dummy2 = nullptr);

// Appends one station group to the route; false (after its message) when the
// group lacks the sights the route needs.
bool Write_Route_Station(Byte kind, const QString& station, const QString& next, const QString& third,
                         const QString& backsight, const QString& d_line, Byte radial,
                         const QStringList& group, QStringList& route);

// The whole route: the station list, the loop with its branch questions, and
// Dummy.txt written. Failures are shown (with their sounds) here.
Route_Result Build_Route(const Traverse_Book& book, const Route_Request& request);

}  // namespace brolvex
