// frmMain: the screen of the area-division modes 49 (dividing line of fixed
// direction) and 50 (through a fixed point): the panel Frame12 in place of
// the input panel. Every Enter on it runs one division step of the areas.
#include <QWidget>

#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"

namespace brolvex {

void frmMain::Division_Layout() {
  const bool direction = WorkMode == ModeDivideDirection;
  Show("CmdTourokuTs", true);
  Enable("CmdTourokuTs", true);
  for (const char* f : {"txtBTen1", "txtBTen2", "txtBKakuti"}) Caption_Of(f, QString());
  Show("Option1", direction);
  Show("Option2", direction);
  Caption_Of("Label40", direction ? QStringLiteral("境界") : QStringLiteral("距離"));
  Caption_Of("txtBKyoukai", direction ? QString() : QStringLiteral("0.000"));
  if (CurPointName.isEmpty()) {
    Find_Greatest_Point_Name();
    CurPointName = Get_Next_Point_Name(CurPointName);
  }
  // The new points get names no point bears yet: a current result point that
  // is itself registered (a stake just set out) proposes the next free name.
  QString first = CurPointName;
  if (!first.isEmpty() && Find_Point_By_Name(first, 0) != 0) first = Get_Next_Point_Name(first);
  Caption_Of("txtBKyuten1", first);
  Caption_Of("txtBKyuten2", first.isEmpty() ? QString() : Get_Next_Point_Name(first));
  // No points selected: the next division step reads the lot file again.
  SelectedCount = 0;
  Caption_Of("txtBMenseki", QString());
}

}  // namespace brolvex
