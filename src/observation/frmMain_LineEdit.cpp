// frmMain: the screen of the line-editing mode 37: no input panel; the
// plan's line-editing panel frmLine floats above the screen with the
// station, backsight and angle of the instrument line tool, and the last
// completed set-up is offered again.
#include <QWidget>

#include "core/Forms_gui.h"
#include "core/ManagementFile.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "instruments/Link_State.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"

namespace brolvex {

namespace {

// The instrument line tool of the plan.
constexpr Integer ToolTsLine = 27;

// A box of the line-editing panel while it is shown (nullptr otherwise).
QWidget* Line_Panel_Box(const char* box) {
  return Satellite_Control(QStringLiteral("frmLine"), QString::fromLatin1(box));
}

// The kept set-up point at `kept` when it still fits the point list.
bool Offer_Kept_Point(Long kept, Long& index, const char* box) {
  if (kept < 1 || kept > PointCount) {
    BacksightReading = 0;
    return false;
  }
  index = kept;
  if (QWidget* w = Line_Panel_Box(box)) widget::Set_Text(w, PointName[kept]);
  return true;
}

}  // namespace

void frmMain::Line_Edit_Layout() {
  for (const char* k : {"cmdTouroku", "cmdSetuzoku", "CmdTourokuTs", "cmdLine"}) Show(k, false);
  PlanTool = ToolTsLine;
  // Shown without blocking, above the screen without the focus, and set up
  // for the tool (the station, backsight and angle boxes).
  Services().Show_Line_Panel();
  PickedPointIndex = 0;
  Offer_Kept_Point(KeptStationIndex, StationIndex, "txtCadKikai");
  Offer_Kept_Point(KeptBacksightIndex, BacksightIndex, "txtCadBs");
}

void frmMain::Resolve_Line_Edit_Field(Integer code) {
  QWidget* box = Line_Panel_Box(code == 22 ? "txtCadKikai" : "txtCadBs");
  Long& index = code == 22 ? StationIndex : BacksightIndex;
  index = PickedPointIndex > 0 ? PickedPointIndex : Find_Point_By_Name(box ? widget::Text(box) : QString(), 0);
  if (index == 0 && box) widget::Set_Text(box, QString());
}

void frmMain::Line_Edit_Focus_Bs() {
  if (QWidget* bs = Line_Panel_Box("txtCadBs")) widget::Set_Focus(bs);
}

}  // namespace brolvex
