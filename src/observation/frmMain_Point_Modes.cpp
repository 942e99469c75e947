// frmMain: the layouts and Enter cases of the coordinate input mode and the
// rename/delete mode. Both turn the input panel into a point record: name
// (txtKikai), X (txtSuihei), Y (txtKyori), height (txtTen), memo (txtVerti)
// and, when renaming, the geoid height (txtBs).
#include <QLineEdit>

#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/PointNames.h"
#include "core/Services.h"
#include "core/State.h"
#include "core/Work_Mode_Constants.h"
#include "geodesy/GeodesyState.h"
#include "geodesy/Geoid.h"
#include "observation/Observation_State.h"
#include "core/Widget_Control_gui.h"
#include "observation/frmMain.h"
#include "platform/Twips.h"

namespace brolvex {

namespace {
constexpr Long ListButtonYellow = 0x80FFFF;
constexpr Long ReadOnlyGrey = 0xE0E0E0;
}  // namespace

void frmMain::Layout_Point_Record() {
  const bool input = WorkMode == ModeCoordInput;
  for (const char* l : {"Label2", "Label4", "Label6", "Label8"}) Show(l, false);
  Caption_Of("Label7", QStringLiteral("点名"));
  Caption_Of("Label1", QStringLiteral("Ｘ座"));
  Caption_Of("Label3", QStringLiteral("Ｙ座"));
  Caption_Of("Label5", QStringLiteral("標高"));
  if (input) Back("Label7", ListButtonYellow);
  widget::Set_Width(W("txtKikai"), 170 * TwipsPerPixel);
  const int wide = widget::Width(W("txtBs")) + 450;
  for (const char* f : {"txtSuihei", "txtKyori", "txtTen"}) widget::Set_Width(W(f), wide);
  Show("txtVerti", true);
  Back("txtVerti", ReadOnlyGrey);
  Show("txtIH", false);
  Show("txtFH", false);
  Show("txtBs", !input);
  if (!input)
    for (const char* f : {"txtSuihei", "txtKyori", "txtTen", "txtBs"}) Back(f, ReadOnlyGrey);
  QWidget* kakuti = W("chkKakuti");
  Caption_Of("chkKakuti", QStringLiteral("一覧"));
  Show("chkKakuti", true);
  widget::Set_Value(kakuti, 0);
  if (input) {
    Show("CheckTrv", true);
    Caption_Of("CheckTrv", QStringLiteral("端点"));
    widget::Set_Left(W("CheckTrv"), widget::Left(kakuti));
    if (CurPointName.isEmpty()) {
      Find_Greatest_Point_Name();
      CurPointName = Get_Next_Point_Name(CurPointName);
    }
    Caption_Of("txtKikai", CurPointName);
  } else {
    Init_Geoid();
  }
}

// Shows point i in the record's boxes and marks it on the plan.
void frmMain::Show_Point_Record(Long i) {
  Caption_Of("txtSuihei", Format_Decimals(PointX[i], 6));
  Caption_Of("txtKyori", Format_Decimals(PointY[i], 6));
  Caption_Of("txtTen", Format_Decimals(PointH[i], 6));
  Caption_Of("txtVerti", PointMemo[i]);
  CurrentPointIndex = i;
  if (WorkMode == ModeRenameDelete && GeoidState == 2) {
    Double geoid = 0;
    if (Get_Geoid_Height(PointX[i], PointY[i], geoid) == 0) Caption_Of("txtBs", Format_Decimals(geoid, 3));
    else Caption_Of("txtBs", QString());
  }
  Services().Highlight_Selected_Point();
}

void frmMain::Enter_Point_Record(Integer code) {
  const bool input = WorkMode == ModeCoordInput;
  switch (code) {
    case 1:
      Resolve_Point_Fields(1);
      if (StationIndex > 0) {
        Show_Point_Record(StationIndex);
      } else if (!input) {
        // A name no point bears: nothing is shown, the memo and the geoid
        // height of the point shown before go with it.
        CurrentPointIndex = 0;
        for (const char* f : {"txtSuihei", "txtKyori", "txtTen", "txtVerti", "txtBs"}) Caption_Of(f, QString());
      }
      return;
    case 3:
      if (input) Rewrite_Decimals("txtSuihei", 6);
      return;
    case 5:
      if (input) Rewrite_Decimals("txtKyori", 6);
      return;
    case 8:
      if (input) Rewrite_Decimals("txtTen", 6);
      return;
    default: return;
  }
}

}  // namespace brolvex
