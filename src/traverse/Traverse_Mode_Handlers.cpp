#include "traverse/Traverse_Mode_Handlers.h"

#include "books/Field_Book.h"
#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "traverse/Traverse_Run.h"

namespace brolvex {
namespace {

// F5: the field book of KvtFilePath, then the traverse from its data file.
bool Traverse_Calc_Key(Main_Screen& s) {
  if (!Make_Kansoku_Syubo(KvtFilePath)) return true;
  if (Build_Traverse_Route(s, KvtFilePath + QStringLiteral(".kek"))) s.CmdTourokuTs().Set_Enabled(true);
  return true;
}

// F6 (an observation file's set-up) is the data exchange's, added to this
// record by it.
constexpr Work_Mode_Handler Traverse = {
    .plan_overlay = [](Main_Screen& s) { Draw_Traverse_From_Grid(s, 1); },
    .f5 = Traverse_Calc_Key,
    .f7 = [](Main_Screen& s) {
      Register_Traverse_Results(s);
      return true;
    }};

}  // namespace

void Install_Traverse_Mode_Handlers() {
  for (Integer mode : {ModeTraverseRadial, ModeTraverseOpen, ModeTraverseLink, ModeTraverseTwoPoint,
                       ModeTraverseClosed, ModeTraverseThreePoint})
    Install_Work_Mode_Handler(mode, &Traverse);
}

}  // namespace brolvex
