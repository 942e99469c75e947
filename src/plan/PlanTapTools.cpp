/*
 * Carries out a tap for the tool chosen in the palette: lines, symbol lines, parallels, texts,
 * parts, memos and length labels. Plan_Tool_Tap picks the handler by tool code, and a tool that
 * needs several taps moves PlanTool on to the code of its next step. Between taps the progress is
 * held in shared state: the anchor in PlanMouse, the line ends, PolyStep with PolyEnds,
 * PickedCadLine and EditTextIndex. Handlers that stop early mostly leave this state alone, so the
 * same step can be tapped again. Plan_Tool_Preview draws the part or text figure and, for texts,
 * moves the anchor that the next tap may use.
 */
#include "plan/PlanTapTools.h"

#include <QFile>
#include <cmath>

#include "core/Genba.h"
#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PlotList.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/Plan_Tools.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Sound_Service.h"
#include "plan/CadConstruct.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/LengthLabels.h"
#include "plan/PlanDraw.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTexts.h"
#include "plan/PlanView.h"

namespace brolvex {
namespace {

Plan_Mouse_State& M() { return PlanMouse; }

// Painting the same circle in the plan's back colour takes it away again, which Continue_Polyline
// relies on; radius and fill must therefore be the same for both.
void Red_Circle(Double x, Double y, Long colour = 255) {
  PicMain_Picture().Paint([&](Plan_Canvas& c) {
    const bool kept = c.fill_solid;
    c.fill_solid = false;
    Draw_Point_Circle(c, x, y, 8, colour);
    c.fill_solid = kept;
  });
}

// A refusal told in words; nothing when the words are already said.
void Tell_If_Words(const QString& why) {
  if (!why.isEmpty()) Tell_Refusal(why);
}

// The line symbol chosen in the palette's CmbKind2.
QString Symbol_Name() {
  Main_Screen* s = Current_Main_Screen();
  return s ? s->Control(u"CmbKind2").Text() : QString();
}

// With options 1 and 2 the snap's result is itself used as the number of a line end. With the
// others it only tells success, and the end is held as 0 until Line_Next makes a CAD point for it.
bool Snap_Keeps_End() {
  const int o = Cad_Snap_Option();
  return o == 1 || o == 2;
}

// ---- Lines ----------------------------------------------------------------------------

void Line_First(Double& x, Double& y) {
  const Long r = Snap_Cad_Position(x, y);
  // A pending snap has not settled the end yet, so the tool and the anchor stay as they are.
  if (r == SnapPending) return;
  if (r == 0) {
    Tell_If_Words(No_Snap_Words(r));
    XorShown = 0;
    return;
  }
  // Step 1 means a first end without a line yet; Continue_Polyline counts on from here.
  PolyStep = 1;
  Red_Circle(x, y);
  M().ToolAnchorX = x;
  M().ToolAnchorY = y;
  PlanTool = ToolLineNext;
  LinePrevEnd = Snap_Keeps_End() ? Integer(r) : 0;
  if (CadCategory > 2) {
    // A new symbol line from the anchor.
    const Double size = Cad_Typed_Distance();
    Services().Add_Symbol_Line_Vertex(0, Symbol_Name(), x, y, Cad_Line_Colour(), size, size);
    // For these two kinds the single tap completes the figure, so the tool goes back to the start
    // instead of waiting for a next vertex.
    const Integer kind = Services().Symbol_Placement_Kind();
    if (kind == 3 || kind == 4) {
      PlanTool = ToolLineStart;   // one symbol per tap
      Draw_Plan(-1);
    }
  }
  XorShown = 0;
}

// After a line or vertex was added: the changed flag, the sound, the red
// circle moved on to (x, y), the polyline's ends kept for a square or a
// parallelogram, and the next tap continuing from (x, y).
void Continue_Polyline(Double x, Double y) {
  // The old circle must be painted out before the anchor moves, because the anchor is the record
  // of where it stands. The ends are gathered for Line_Next: a line from 4 to 7 gives PolyEnds[1]
  // = 4 and [2] = 7 with step 2, and a further line to 9 gives [3] = 9 with step 3. The last end
  // then becomes the start of the next line.
  GenbaChanged = true;
  PlayBeep(1);
  Red_Circle(M().ToolAnchorX, M().ToolAnchorY, PlanBackColor);
  Red_Circle(x, y);
  if (PolyStep == 1) {
    PolyEnds[1] = LinePrevEnd;
    PolyEnds[2] = LineCurEnd;
    PolyStep = 2;
  } else if (PolyStep == 2) {
    PolyEnds[3] = LineCurEnd;
    PolyStep = 3;
  }
  M().ToolAnchorX = x;
  M().ToolAnchorY = y;
  LinePrevEnd = LineCurEnd;
}

// The next vertex of a symbol line (tool 17 in the enclosure and symbol categories).
void Symbol_Next(Double x, Double y, Long colour) {
  const Double size = Cad_Typed_Distance();
  // A result below 1 means no vertex was added, so nothing is sent or drawn and the anchor stays.
  if (Services().Add_Symbol_Line_Vertex(1, Symbol_Name(), x, y, colour, size, size) < 1) return;
  Main_Screen* s = Current_Main_Screen();
  Byte style = 1;
  // Only the style is wanted from this call; the colour goes to a copy, and the caller's colour is
  // the one sent and drawn.
  Long attr_colour = colour;
  Get_Cad_Line_Attr(attr_colour, style);
  if (s && WorkMode != ModeLineEdit)
    s->Peer().Send_Lan_Message(9, QStringLiteral("%1,%2,%3,%4,").arg(LinePrevEnd).arg(LineCurEnd).arg(colour).arg(style));
  const Double ax = M().ToolAnchorX, ay = M().ToolAnchorY;
  // The segment starts at the old anchor, so it is drawn before Continue_Polyline moves the anchor
  // to the new vertex.
  PicMain_Picture().Paint([&](Plan_Canvas&) { Services().Draw_Symbol_Segment(ax, ay, x, y, colour, size, size); });
  // This kind is a four-point figure: two corners are now set, and Symbol_Corner takes the third
  // and fourth.
  if (CadCategory == 3 && Services().Symbol_Placement_Kind() == 5) PlanTool = ToolSymbolCorner3;
  Continue_Polyline(x, y);
}

// The third (tool 42) and fourth (43) corner of a four-point symbol figure.
void Symbol_Corner(Integer tool, Double& x, Double& y) {
  PicMain_Picture().Clear_Overlay(Overlay_Slot::ToolPreview);
  XorShown = 0;
  Snap_Cad_Position(x, y);
  const Double size = Cad_Typed_Distance();
  // The third corner is only marked with a circle and the tool moves on. The fourth completes the
  // figure, so the whole plan is redrawn and the tool returns to the line start.
  if (tool == ToolSymbolCorner3) {
    Red_Circle(x, y);
    M().ToolAnchorX = x;
    M().ToolAnchorY = y;
    Services().Add_Symbol_Line_Vertex(1, Symbol_Name(), x, y, Cad_Line_Colour(), size, size);
    PlanTool = ToolSymbolCorner4;
    return;
  }
  Long colour = 0;
  Byte style = 1;
  Get_Cad_Line_Attr(colour, style);
  Services().Add_Symbol_Line_Vertex(1, Symbol_Name(), x, y, colour, size, size);
  Draw_Plan(-1);
  PlanTool = ToolLineStart;
}

void Line_Next(Double& x, Double& y) {
  PicMain_Picture().Clear_Overlay(Overlay_Slot::ToolPreview);
  XorShown = 0;
  const Long r = Snap_Cad_Position(x, y);
  // Without a settled end the tool and the anchor are kept, so the next tap tries again from the
  // same start.
  if (r == 0 || r == SnapPending) return;
  Long colour = 0;
  Byte style = 1;
  Get_Cad_Line_Attr(colour, style);
  LineCurEnd = Snap_Keeps_End() ? Integer(r) : 0;
  if (CadCategory > 2) {
    Symbol_Next(x, y, colour);
    return;
  }
  if (CadCategory != 1) return;
  // An end held as 0 gets its CAD point here, after the checks above, so a tap refused there
  // leaves no stray point. CAD points are stored as negative ends: a result of 5 becomes -5, which
  // keeps them apart from the positive numbers the snap gives.
  if (LinePrevEnd == 0) LinePrevEnd = Integer(-Add_Cad_Point(M().ToolAnchorX, M().ToolAnchorY));
  if (LineCurEnd == 0) LineCurEnd = Integer(-Add_Cad_Point(x, y));
  // Tapping the last end a second time closes a figure. After one line from 4 to 7, another tap on
  // 7 makes a square from ends 4 and 7 and the line's number in PolyEnds[0].
  if (PolyStep == 2 && LinePrevEnd == LineCurEnd) {
    Make_Cad_Square(PolyEnds[1], PolyEnds[2], PolyEnds[0]);
    PlanTool = ToolLineStart;
    PolyStep = 0;
    return;
  }
  // After two lines over ends 4, 7 and 9, another tap on 9 makes the parallelogram. A tap
  // elsewhere sets the step to 0 and draws an ordinary line, and the figures are not offered again
  // until a new first end is tapped.
  if (PolyStep == 3) {
    PolyStep = 0;
    if (LinePrevEnd == LineCurEnd) {
      Make_Cad_Parallelogram(PolyEnds[1], PolyEnds[2], PolyEnds[3]);
      PlanTool = ToolLineStart;
      return;
    }
  }
  const Integer line = Add_Cad_Line(1, LinePrevEnd, LineCurEnd, colour, style, 0, 0, 0);
  if (line < 1) return;
  // Kept for the square, which needs the line as well as its two ends.
  PolyEnds[0] = line;
  Main_Screen* s = Current_Main_Screen();
  if (s && WorkMode != ModeLineEdit)
    s->Peer().Send_Lan_Message(9, QStringLiteral("%1,%2,%3,%4,").arg(LinePrevEnd).arg(LineCurEnd).arg(colour).arg(style));
  PicMain_Picture().Paint([line](Plan_Canvas& c) { Draw_Cad_Line(c, line, CadLineColor[line], CadLineStyle[line]); });
  Continue_Polyline(x, y);
}

// Shared by three pick tools. The increment leads to the second step, so the code of each of these
// picks must be followed directly by the code of its placing step. The search works on copies, and
// the anchor keeps the tapped place.
void Pick_Line(Double x, Double y) {
  Double px = x, py = y;
  PickedCadLine = Find_Cad_Line_At(1, px, py);
  if (PickedCadLine == 0) return;
  ++PlanTool;
  const Integer l = PickedCadLine;
  PicMain_Picture().Paint([l](Plan_Canvas& c) { Draw_Cad_Line(c, l, 255, 1); });
  M().ToolAnchorX = x;
  M().ToolAnchorY = y;
}

// The first parallel stands alone; each later one is joined to the one before. LineCurEnd holds
// the number of a line here, not of an end: the parallel made last, to which the next one is
// joined.
void Parallel(Double x, Double y, bool joined) {
  Long colour = 0;
  Byte style = 1;
  Get_Cad_Line_Attr(colour, style);
  Double d = 0;
  QString why;
  if (!joined) {
    if (!Get_Parallel_Distance(PickedCadLine, x, y, d, &why)) {
      Tell_If_Words(why);
      return;
    }
    LineCurEnd = Add_Offset_Cad_Line(PickedCadLine, x, y, d, colour, style);
    const Integer l = PickedCadLine;
    // The picked line was painted red by Pick_Line; drawing it in its own colour and style takes
    // the highlight away without a full redraw.
    PicMain_Picture().Paint([l](Plan_Canvas& c) { Draw_Cad_Line(c, l, CadLineColor[l], CadLineStyle[l]); });
    PlanTool = ToolParallelNextPick;
    return;
  }
  if (Get_Parallel_Distance(PickedCadLine, x, y, d, &why)) {
    LineNewEnd = Add_Offset_Cad_Line(PickedCadLine, x, y, d, colour, style);
    // Both parallels have to reach their common corner, so the call is made once each way and the
    // second is skipped when the first fails. LineCurEnd moves on only after both succeed, so the
    // chain goes on from a joined line.
    if (LineNewEnd != LineCurEnd && Extend_Cad_Line_To_Line(false, LineCurEnd, LineNewEnd, x, y) &&
        Extend_Cad_Line_To_Line(false, LineNewEnd, LineCurEnd, x, y)) {
      PlanTool = ToolParallelNextPick;
      GenbaChanged = true;
      LineCurEnd = LineNewEnd;
      PlayBeep(1);
      Draw_Plan(-1);
      return;
    }
    why = QStringLiteral("前の平行線と交わりません。");
  }
  // The parallel already made stays.
  Tell_If_Words(why);
}

// LineCurEnd holds a line's number here too. The same line picked twice is refused before anything
// is extended, and after a refusal the tool stays, so another second line can be tapped.
void Connect_Second(Double x, Double y) {
  Double px = x, py = y;
  LineCurEnd = Find_Cad_Line_At(1, px, py);
  if (LineCurEnd == 0) return;
  bool ok = LineCurEnd != PickedCadLine && Extend_Cad_Line_To_Line(true, LineCurEnd, PickedCadLine, x, y);
  Main_Screen* s = Current_Main_Screen();
  // With OptCad3 chosen the same call is made with the two lines exchanged, and the connection
  // counts as made only when both succeed.
  if (ok && s && s->Control(u"OptCad3").Value() != 0) ok = Extend_Cad_Line_To_Line(true, PickedCadLine, LineCurEnd, x, y);
  if (ok) {
    PlanTool = ToolConnectPick;
    GenbaChanged = true;
    PlayBeep(1);
    Draw_Plan(-1);
  } else {
    Tell_Refusal(LineCurEnd == PickedCadLine ? QStringLiteral("同じ線です。別の線を指示してください。")
                                             : QStringLiteral("２本の線が交わらないため結べません。"));
  }
}

// A tap has two meanings here. While TsCadPending is 1 it places the line; otherwise it picks a
// registered point, whose name fills the waiting field 22 or 23.
void Instrument_Line(Double x, Double y) {
  Main_Screen* s = Current_Main_Screen();
  // The line goes along the angle the tool shows: once that is gone (a
  // request that failed emptied it), so is the line.
  if (TsCadPending == 1 && s && cogo::Field_Empty(*s, u"txtCadSuihei")) TsCadPending = 0;
  if (TsCadPending == 1) {
    Long colour = 0;
    Byte style = 1;
    Get_Cad_Line_Attr(colour, style);
    Add_TsCad_Line(x, y, colour, style);
    TsCadPending = 0;
    // Emptying the angle together with the pending flag means that one angle gives one line.
    if (s) s->Control(u"txtCadSuihei").Set_Text(QString());
    Draw_Plan(-1);
    return;
  }
  PickedPointIndex = Find_Nearest_Point(x, y);
  if (PickedPointIndex > 0 && s) {
    Red_Circle(x, y);
    const QString name = PointName[PickedPointIndex].trimmed();
    if (PickTargetField == 22) {
      s->Control(u"txtCadKikai").Set_Text(name);
      s->Process_Field_Enter(22);
      // The target is cleared before the focus moves on, so that a target set by that move would
      // not be lost.
      PickTargetField = 0;
      s->Focus_Next_Field(22);
    } else if (PickTargetField == 23) {
      s->Control(u"txtCadBs").Set_Text(name);
      s->Process_Field_Enter(23);
      PickTargetField = 0;
    }
  }
  PickedPointIndex = 0;
}

// ---- Texts ----------------------------------------------------------------------------

Integer Tenths(Double radians) { return Integer(std::nearbyint(radians / Pi * 1800)); }

// A tap does one of three things: labels the length of the line under it, fixes the anchor of a
// text still to be turned, or puts the text down at once.
void Text_Place(Double x, Double y) {
  const Long colour = Cad_Line_Colour();
  Main_Screen* s = Current_Main_Screen();
  Single size = Text_Size_Setting();
  if (s && s->Control(u"OptCad2").Value() != 0) {
    Double px = x, py = y;
    const Integer line = Find_Cad_Line_At(3, px, py);
    if (line == 0) return;
    Label_Cad_Line_Length(line, colour, 1, size, Plan_Font_Name());
    Draw_Plan(-1);
    return;
  }
  if (Text_Rotation_Checked()) {
    PicMain_Picture().Clear_Overlay(Overlay_Slot::ToolPreview);
    // The text is not stored yet. Its place is kept as the anchor, and the second tap, in
    // Text_Turn, gives the direction. Slot 0 of PlanText serves the preview, and stored texts
    // start at 1.
    PlanTool = ToolTextTurn;
    M().ToolAnchorX = x;
    M().ToolAnchorY = y;
    XorShown = 0;
    PlanText[0].Escapement = 900;
    return;
  }
  // An edited text goes to the anchor, which Plan_Tool_Preview moves along with the pointer; a new
  // text goes to the tapped place. An index outside 1 to PlanTextCount counts as no edit.
  if (EditTextIndex > 0 && EditTextIndex <= PlanTextCount) {
    PlanTextRec& r = PlanText[EditTextIndex];
    r.X = M().ToolAnchorX;
    r.Y = M().ToolAnchorY;
    r.Color = colour;
    r.Text = Plan_Text_Entry(Text_Template_Setting());
    r.Size = size;
  } else {
    Append_Plan_Text(Text_Template_Setting(), colour, 0, Pi, 0, x, y, size, Plan_Font_Name());
  }
  EditTextIndex = 0;
  Draw_Plan(-1);
  GenbaChanged = true;
}

// The anchor is where the text stands, and the tap gives only its direction. The escapement is in
// tenths of a degree, so a quarter turn is 900.
void Text_Turn(Double x, Double y) {
  const Long colour = Cad_Line_Colour();
  const Double ax = M().ToolAnchorX, ay = M().ToolAnchorY;
  const Integer e = Tenths(Calc_Draw_Angle(ax, ay, x, y));
  const Double angle = Calc_Direction_Angle(ax, ay, x, y) + HalfPi;
  const Single size = Text_Size_Setting();
  // An edited text and a new one lead on to different tools, so the choice is made before
  // EditTextIndex is cleared below.
  Integer next = 37;
  if (EditTextIndex > 0 && EditTextIndex <= PlanTextCount) {
    PlanTextRec& r = PlanText[EditTextIndex];
    r.X = ax;
    r.Y = ay;
    r.Color = colour;
    r.Escapement = e;
    r.Angle = angle;
    r.Text = Plan_Text_Entry(Text_Template_Setting());
    r.Size = size;
    next = 40;
  } else {
    Append_Plan_Text(Text_Template_Setting(), colour, 0, angle, e, ax, ay, size, Plan_Font_Name());
  }
  PlanTool = next;
  EditTextIndex = 0;
  Draw_Plan(-1);
  PlayBeep(1);
  GenbaChanged = true;
  PlanText[0].Escapement = 900;
  XorShown = 0;
}

void Text_Pick(Double x, Double y, bool remove) {
  const Integer t = Find_Nearest_Plan_Text(x, y);
  if (t == 0) return;
  if (remove) {
    // The record stays in its slot with Used at 0, so the numbers of the texts after it do not
    // change.
    PlanText[t].Used = 0;
    Draw_Plan(-1);
    PlayBeep(1);
    GenbaChanged = true;
    return;
  }
  Single size = PlanText[t].Size;
  Begin_Text_Placement(t, PlanText[t].Escapement, PlanText[t].X, PlanText[t].Y, PlanText[t].Text, PlanText[t].Layout,
                       size);
  // The palette takes over the text's own wording and size, because Text_Put reads the size back
  // from the settings; without this a move could also change the size.
  if (Main_Screen* s = Current_Main_Screen()) {
    s->Control(u"ComboMoji").Set_Text(Trim_At_Nul(PlanText[t].Text));
    s->Control(u"txtMSize").Set_Text(General_Number_Text(PlanText[t].Size));
    s->Control(u"chkKaiten").Set_Value(0);
  }
  // The preview's escapement follows from its angle less a quarter turn: an angle of Pi leaves Pi
  // / 2, which is 900 tenths.
  PlanText[0].Escapement = Tenths(PlanText[0].Angle - HalfPi);
  PlanTool = ToolTextMovePut;
  Draw_Plan(-1);
  PlayBeep(1);
}

// Only place, colour and size are written; wording, angle and escapement stay as stored. The tool
// returns to picking, ready for the next text to be moved.
void Text_Put(Double x, Double y) {
  if (EditTextIndex > 0 && EditTextIndex <= PlanTextCount) {
    PlanTextRec& r = PlanText[EditTextIndex];
    r.X = x;
    r.Y = y;
    r.Color = Cad_Line_Colour();
    r.Size = Text_Size_Setting();
  }
  EditTextIndex = 0;
  Draw_Plan(-1);
  PlayBeep(1);
  GenbaChanged = true;
  PlanTool = ToolTextMovePick;
}

// ---- Parts ----------------------------------------------------------------------------

void Part_Base(Double x, Double y) {
  // A tap on no point is told by the pick.
  PickedPointIndex = Find_Nearest_Point(x, y);
  if (PickedPointIndex <= 0) return;
  PicMain_Picture().Clear_Overlay(Overlay_Slot::PartPreview);
  // The flag makes Plan_Tool_Preview draw again even if the pointer has not moved since the last
  // preview.
  PartPreviewCleared = 1;
  PlotX1 = PointX[PickedPointIndex];
  PlotY1 = PointY[PickedPointIndex];
  PlanTool = ToolPartDirection;
}

void Part_Direction(Double x, Double y) {
  const Long p = Find_Nearest_Point(x, y);
  if (p <= 0) return;
  PlotX2 = PointX[p];
  PlotY2 = PointY[p];
  // The counts from before the insertion are the way back: setting them again drops what was added
  // after them. This holds as long as Insert_Part only appends. The part is drawn before the
  // question so that the user can judge it.
  const Integer lines = CadLineCount, points = CadPointCount;
  Insert_Part();
  Draw_Plan(-1);
  if (Ask_Message(QStringLiteral("配置はよろしいですか。"), MsgYesNo) != AnsYes) {
    CadLineCount = lines;
    CadPointCount = points;
    Draw_Plan(-1);
  }
  PlanTool = ToolPartBase;
}

// ---- Memos ----------------------------------------------------------------------------

void Memo_Tap(Integer tool, Double x, Double y) {
  // MemoTarget tells what the memo belongs to: a positive number is an existing memo, a negative
  // one a registered point (point 12 gives -12), and 0 a free place. The target position starts as
  // the tap and is replaced by that of the memo or point found.
  MemoTargetX = x;
  MemoTargetY = y;
  Byte kind = 0;
  const Long mark = Find_Nearest_Memo(x, y, kind);
  PickedPointIndex = mark;
  if (mark == 0) {
    // Near no point the memo goes where the tap is.
    const Long p = Find_Nearest_Point(x, y, Pick_Miss::Quiet);
    if (p > 0) {
      MemoTargetX = PointX[p];
      MemoTargetY = PointY[p];
      MemoTarget = -p;
    } else {
      MemoTarget = 0;
    }
  } else {
    MemoTarget = mark;
    MemoTargetX = MemoX[mark];
    MemoTargetY = MemoY[mark];
    const QString name = MemoName[mark].trimmed();
    const QString wav = Resolve_Path_No_Case(GenbaFolder + QStringLiteral("memo/") + name + QStringLiteral(".wav"));
    // When the sound file is gone the memo's name is emptied, and Find_Nearest_Memo then passes
    // over it.
    if (MemoKind[mark] == 1 && tool == ToolVoiceMemoPlay) {
      if (File_Exists(wav)) Sounds().Play(wav, Sound_Mode::Async);
      else MemoName[mark].clear();
      return;
    }
    if (MemoKind[mark] == 1 && tool == ToolVoiceMemoDelete) {
      Red_Circle(MemoX[mark], MemoY[mark]);
      if (File_Exists(wav)) {
        PlayBeep(26);
        if (Ask_Message(QStringLiteral("削除しますか。"), MsgYesNo) == AnsYes) {
          Tell_If_Refused(Site_Remove(GenbaFolder, wav));
          MemoName[mark].clear();
        }
      }
      // The redraw comes whatever the answer was, as the circle round the memo must go in either
      // case.
      Draw_Plan(-1);
      return;
    }
  }
  if (tool == ToolHandMemo) {
    // The pad gets true while the form is not yet marked as loaded, and the flag is set right
    // after.
    Services().Show_Memo_Pad(MemoFormLoaded != -1);
    MemoFormLoaded = -1;
  }
}

}  // namespace

// The kind looked for comes from PlanTool, not from the argument, which is output only: 1 for the
// two voice tools, 0 otherwise. Memos with an empty name are skipped, and 0 is returned when none
// is near enough.
Long Find_Nearest_Memo(Double x, Double y, Byte& kind) {
  const Byte wanted = (PlanTool == ToolVoiceMemoPlay || PlanTool == ToolVoiceMemoDelete) ? 1 : 0;
  Double best = 99999;
  Long index = 0;
  for (Long i = 1; i <= MemoCount && i < Long(MemoName.size()); ++i) {
    if (MemoKind[i] != wanted || MemoName[i].trimmed().isEmpty()) continue;
    const Double d = Calc_Distance(MemoX[i], MemoY[i], x, y);
    if (d < best) {
      best = d;
      index = i;
      kind = MemoKind[i];
    }
  }
  // Before the first draw there is no scale to measure pixels by.
  if (index == 0 || !(ViewScale > 0)) return 0;
  // Dividing by the scale turns the world distance into pixels: at a scale of 0.05 a memo 0.4 away
  // is 8 pixels off and is taken, one 0.6 away is 12 pixels off and is not.
  if (best / ViewScale >= 10) return 0;
  PlayBeep(1);
  return index;
}

// True means that the code belongs to a tool handled here, even if the tap found nothing to act
// on. Handlers that take x and y by reference can hand a snapped position back to the caller.
bool Plan_Tool_Tap(Integer tool, Double& x, Double& y) {
  switch (tool) {
    case ToolHandMemo: case ToolVoiceMemoPlay: case ToolVoiceMemoDelete: Memo_Tap(tool, x, y); return true;
    case ToolLineStart: Line_First(x, y); return true;
    case ToolLineNext: Line_Next(x, y); return true;
    case ToolLineDelete: {
      Double px = x, py = y;
      if (Find_Cad_Line_At(0, px, py) != 0) {
        Draw_Plan(-1);
        PlayBeep(1);
        GenbaChanged = true;
      }
      return true;
    }
    case ToolParallelPick: case ToolParallelNextPick: case ToolConnectPick: Pick_Line(x, y); return true;
    case ToolParallelPlace: Parallel(x, y, false); return true;
    case ToolParallelJoin: Parallel(x, y, true); return true;
    case ToolPerpendicularPick: {
      Double px = x, py = y;
      PickedCadLine = Find_Cad_Line_At(2, px, py);
      if (PickedCadLine != 0) {
        // Unlike in Pick_Line, the anchor is the position the search left in px and py, and the
        // new line starts from there.
        M().ToolAnchorX = px;
        M().ToolAnchorY = py;
        PlanTool = ToolPerpendicularPlace;
        Red_Circle(px, py);
      }
      return true;
    }
    case ToolPerpendicularPlace: {
      Long colour = 0;
      Byte style = 1;
      Get_Cad_Line_Attr(colour, style);
      // Snap option 4 takes the length from the typed distance, and a typed 0 is refused with the
      // tool unchanged. The other options pass 0 as the length along with the tapped place.
      const bool typed = Cad_Snap_Option() == 4;
      const Double length = typed ? Cad_Typed_Distance() : 0;
      if (typed && length == 0) {
        Tell_Refusal(QStringLiteral("距離を入力してください。"));
        return true;
      }
      Add_Cad_Line_From_End(PickedCadLine, M().ToolAnchorX, M().ToolAnchorY, x, y, length, colour, style);
      GenbaChanged = true;
      PlayBeep(1);
      Draw_Plan(-1);
      PlanTool = ToolPerpendicularPick;
      return true;
    }
    case ToolConnectSecond: Connect_Second(x, y); return true;
    case ToolInstrumentLine: Instrument_Line(x, y); return true;
    case ToolLineRecolor: {
      Double px = x, py = y;
      const Integer line = Find_Cad_Line_At(3, px, py);
      Long colour = 0;
      Byte style = 1;
      Get_Cad_Line_Attr(colour, style);
      if (line != 0) {
        CadLineColor[line] = colour;
        CadLineStyle[line] = style;
      }
      Draw_Plan(-1);
      PlayBeep(1);
      GenbaChanged = true;
      return true;
    }
    case ToolTextPlace: Text_Place(x, y); return true;
    case ToolTextTurn: Text_Turn(x, y); return true;
    case ToolTextDelete: Text_Pick(x, y, true); return true;
    case ToolTextMovePick: Text_Pick(x, y, false); return true;
    case ToolTextMovePut: Text_Put(x, y); return true;
    case ToolSymbolCorner3: case ToolSymbolCorner4: Symbol_Corner(tool, x, y); return true;
    case ToolPartBase: Part_Base(x, y); return true;
    case ToolLengthLabelDelete: {
      // A two-point distance label of mode 28 deleted.
      const Integer label = Find_Nearest_Length_Label(x, y);
      if (label > 0) {
        // The label keeps its slot and is only marked with this state, so the other labels keep
        // their numbers.
        LengthLabelState[label] = 99;
        Draw_Plan(-1);
        PlayBeep(1);
        GenbaChanged = true;
      }
      return true;
    }
    case ToolPartDirection: Part_Direction(x, y); return true;
    default: return false;
  }
}

void Plan_Tool_Preview(Double x, Double y) {
  switch (PlanTool) {
    case ToolPartBase:
    case ToolPartDirection:
      // An unmoved pointer needs no new drawing unless the preview has been cleared since.
      if (PartPreviewCleared != 1 && PlanMouse.PartPreviewX == x && PlanMouse.PartPreviewY == y) return;
      Draw_Part_Preview(PicMain_Picture(), x, y);
      break;
    case ToolTextPlace:
    case ToolTextMovePut:
      // The box is drawn from slot 0, so an empty list has nothing to show. The anchor follows the
      // pointer here, and Text_Place puts an edited text there.
      if (!PlanText.empty()) {
        PlanMouse.ToolAnchorX = x;
        PlanMouse.ToolAnchorY = y;
        Draw_Text_Preview_Box(0, PicMain_Picture(), PlanText[0], x, y);
        XorShown = 1;
      }
      break;
    default:
      break;
  }
}

}  // namespace brolvex
