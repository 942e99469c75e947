// The observation files and the books made from them, read from the same
// bytes: the observation file's groups and the grid rows of each kind of
// work, the repair of a joined file, the field book with its set reductions,
// the tidy of the field book's data file, and the record book turned into an
// observation file and into points.
#include "Fuzz_Support.h"
#include "books/Field_Book.h"
#include "books/Kek_File.h"
#include "core/PointList.h"
#include "core/Work_Mode_Constants.h"
#include "obsfiles/Kirokubo_Kvt.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Kvt_Join.h"
#include "obsfiles/Kvt_Readers.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const QStringList lines = Split_Lines(From_Cp932(fuzz::Bytes(data, size)));
  const Kvt_File file = Parse_Kvt_Lines(lines);
  (void)Compose_Field_Book(file);
  for (const Integer mode : {ModeRadial, ModeFieldBook, ModeTraverseOpen, ModeSuijyun, ModeTuikai})
    (void)Kvt_Grid_Rows(lines, mode);
  (void)Fill_Kvt_Sight_Count(lines);
  (void)Tidy_Kek_Lines(lines);
  (void)Kirokubo_To_Kvt_Lines(lines);
  Clear_Point_List();
  (void)Register_Kirokubo_Lines(lines);
  Clear_Point_List();
  return 0;
}
