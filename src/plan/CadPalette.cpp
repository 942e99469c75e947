/*
 * Answers what a new line or text should look like and how a tap snaps, by reading the palette's
 * controls afresh on every call. Nothing is cached here, so a changed control counts from the next
 * call. Cad_Line_Colour goes through Get_Cad_Line_Attr, so the line panel's choice overrides the
 * palette there too.
 */
#include "plan/CadPalette.h"

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/SiteFiles.h"
#include "core/State.h"
#include "core/Plan_Tools.h"
#include "geodesy/CogoModes.h"
#include "plan/CadStore.h"

namespace brolvex {

void Get_Cad_Line_Attr(Long& colour, Byte& kind) {
  int colour_index = -1, kind_index = 0;
  Main_Screen* s = Current_Main_Screen();
  if (PlanTool == ToolInstrumentLine && WorkMode == ModeLineEdit && LinePanelColorIndex >= 0) {
    colour_index = LinePanelColorIndex;
    kind_index = std::max(LinePanelKindIndex, 0);
  } else if (s) {
    colour_index = s->Control(u"IroCombo2").ListIndex();
    kind_index = std::max(s->Control(u"CmbKind2").ListIndex(), 0);
  } else {
    colour_index = 0;
  }
  // List positions start at 0 and types at 1: position 2 gives type 3, and an empty choice, raised
  // from -1 to 0, gives type 1.
  kind = Byte(kind_index + 1);
  // Callers must preset the colour, as Cad_Line_Colour does with 0.
  if (colour_index >= 0 && colour_index <= 6) colour = CadPalette[colour_index];
}

Long Cad_Line_Colour() {
  Long colour = 0;
  Byte kind = 1;
  Get_Cad_Line_Attr(colour, kind);
  return colour;
}

int Cad_Snap_Option() {
  Main_Screen* s = Current_Main_Screen();
  if (!s) return 1;
  if (s->Control(u"OptCad1").Value() != 0) return 1;
  if (s->Control(u"OptCad2").Value() != 0) return 2;
  if (s->Control(u"OptCad3").Value() != 0) return 3;
  if (s->Control(u"OptCad4").Value() != 0) return 4;
  return 0;
}

Double Cad_Typed_Distance() {
  Main_Screen* s = Current_Main_Screen();
  return s ? Parse_Double(s->Control(u"TxtCadKyori").Text()) : 0;
}

Single Text_Size_Setting() {
  Main_Screen* s = Current_Main_Screen();
  return s ? Single(Leading_Number(s->Control(u"txtMSize").Text())) : 1;
}

QString Text_Template_Setting() {
  Main_Screen* s = Current_Main_Screen();
  return s ? s->Control(u"ComboMoji").Text() : QString();
}

bool Text_Rotation_Checked() {
  Main_Screen* s = Current_Main_Screen();
  return s && s->Control(u"chkKaiten").Value() != 0;
}

}  // namespace brolvex
