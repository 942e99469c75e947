#include "exchange/Exchange_Mode_Handlers.h"

#include <vector>

#include "area/Polygon.h"
#include "core/Files.h"
#include "core/Main_Screen.h"
#include "core/State.h"
#include "core/Work_Mode_Handler.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Kvt_Setup.h"
#include "exchange/Serial_Transfer.h"

namespace brolvex {
namespace {

const QString CoordinateFileFilter = QStringLiteral("*.sim|*.SIM|*.kvt|*.KVT|*.crd|*.CRD|*.csv|*.CSV");

// F5 of mode 59 cycles how the points to send are chosen: the range, one
// point, all points.
bool F5_Send_Choice(Main_Screen& s) {
  const QString caption = s.cmdTouroku().Text();
  Screen_Grid& g = s.Grid1();
  if (caption == QStringLiteral("範囲(F5)")) {
    s.cmdTouroku().Set_Text(QStringLiteral("一点(F5)"));
    g.Set_Row(g.Rows() - 1);
    SelectedCount = 0;
  } else if (caption == QStringLiteral("一点(F5)") || caption == QStringLiteral("全点(F5)")) {
    s.cmdTouroku().Set_Text(caption == QStringLiteral("一点(F5)") ? QStringLiteral("全点(F5)")
                                                                     : QStringLiteral("範囲(F5)"));
    g.Set_Rows(1);
    g.Set_Rows(2);
    SelectedCount = 0;
  }
  s.Plan().Draw_Plan(0);
  return true;
}

// F7 of modes 59 and 60: the file chosen, then the selection saved to it or
// the file read into the site. A cancelled dialog ends the key.
template <bool Receive>
bool F7_Coordinate_File(Main_Screen& s) {
  QString file;
  if (!Show_File_Dialog(Receive ? 1 : 2, CoordinateFileFilter, file, QString())) return true;
  KvtFilePath = file;
  if (Receive) Load_Coordinate_File(&s, KvtFilePath);
  else Save_Selected_Points(s, Outside_Ring);
  return true;
}

// Mode 59 marks the chosen points on every redraw; F6 sends them.
constexpr Work_Mode_Handler Coord_Send = {.plan_overlay = Draw_Point_Selection,
                                          .f5 = F5_Send_Choice,
                                          .f7 = F7_Coordinate_File<false>,
                                          .f6 = [](Main_Screen& s, Integer) { Send_Coordinates(s); }};
constexpr Work_Mode_Handler Coord_Receive = {.f7 = F7_Coordinate_File<true>,
                                             .f6 = [](Main_Screen& s, Integer) { Receive_Coordinates(s); }};
// F6 of the traverse modes takes the set-up of an observation file.
constexpr Work_Mode_Handler Traverse_Setup = {.f6 = [](Main_Screen& s, Integer) { Open_Kvt_Setup(s); }};

}  // namespace

bool Outside_Ring(Double x, Double y, std::span<const Double> px, std::span<const Double> py) {
  // The areas' lists are 1-based.
  std::vector<Double> ring_x{0}, ring_y{0};
  ring_x.insert(ring_x.end(), px.begin(), px.end());
  ring_y.insert(ring_y.end(), py.begin(), py.end());
  return Is_Outside_Polygon(int(px.size()), {0, x}, {0, y}, 1, ring_y, ring_x);
}

void Install_Exchange_Mode_Handlers() {
  Install_Work_Mode_Handler(ModeCoordSend, &Coord_Send);
  Install_Work_Mode_Handler(ModeCoordReceive, &Coord_Receive);
  for (Integer mode : {ModeTraverseRadial, ModeTraverseOpen, ModeTraverseLink, ModeTraverseTwoPoint,
                       ModeTraverseClosed, ModeTraverseThreePoint})
    Add_Work_Mode_Slots(mode, &Traverse_Setup);
}

}  // namespace brolvex
