/*
 * Lays out the drawing palette, shows the controls of one of its four categories and turns button
 * clicks into the current PlanTool. Wire_Cad_Palette connects the widgets to the handlers; a
 * command click passes through Cad_Command_Click to the line or the text toggle, which sets the
 * tool, refreshes the look and redraws. A category change first rebuilds the controls and then
 * ends the running tool. The text handlers fill PlanText[0], the working copy of a text, while
 * CadCategory and the button highlights carry the chosen category between calls.
 */
#include "plan/CadPalette_gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>

#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/SiteFiles.h"
#include "core/Plan_Tools.h"
#include "plan/CadPalette.h"
#include "plan/CadStore.h"
#include "plan/PlanMouse.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTapTools.h"
#include "plan/PlanTexts.h"
#include "platform/Key_Filter.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// The palette's width in pixels.
constexpr int PaletteWidth = 84;
// Key class of the numeric boxes: digits, "-", "." and control characters.
constexpr int NumericKeys = 3;

// The order must agree with CadPalette, because Get_Cad_Line_Attr uses the list position as the
// index into it: 赤 at position 2 takes CadPalette[2].
const char* const ColourNames[] = {"黒", "青", "赤", "緑", "水", "紫", "茶"};
// Position plus 1 is the line type handed to new lines, so 破線 at position 1 is type 2; reordering
// the names would change what is drawn.
const char* const LineTypeNames[] = {"実線", "破線", "鎖線", "一点鎖線", "二点鎖線"};

Screen_Control& C(Main_Screen& s, const char16_t* name) { return s.Control(name); }

Screen_Control& Command(Main_Screen& s, int index) {
  return s.Control(QStringLiteral("CmdCadCmd_%1").arg(index));
}

void Show(Main_Screen& s, std::initializer_list<const char16_t*> names, bool on) {
  for (const char16_t* n : names) s.Control(n).Set_Visible(on);
}

void Fill(Screen_Control& list, const char* const* names, int count) {
  list.Clear();
  for (int i = 0; i < count; ++i) list.AddItem(QString::fromUtf8(names[i]));
}

// Draws nothing while MainFormBusy is 2. Layout_Cad_Palette can come here through Toggle_Cad_Tool
// before it has refilled its lists.
void Redraw_Unless_Resizing() {
  if (MainFormBusy != 2) Draw_Plan(-1);
}

// The state every tool update starts from.
void Reset_Tool_Look(Main_Screen& s, std::initializer_list<int> commands) {
  for (int i : commands) Command(s, i).Set_BackColor(ColorButtonFace);
  C(s, u"CmdMemo").Set_BackColor(ColorButtonFace);
  // More than colours is reset: both fields return to 0 at every tool refresh, so what they held
  // under the former tool does not last into the next.
  PickTargetField = 0;
  TsCadPending = 0;
  Show(s, {u"GridKeyNum", u"GridKeyStr"}, false);
}

// The working copy of texts takes the palette's text, size and colour.
void Prepare_Text_Template(Main_Screen& s) {
  PlanTextRec& r = PlanText[0];
  r.Text = Plan_Text_Entry(C(s, u"ComboMoji").Text());
  Single size = Text_Size_Setting();
  // An empty size box reads as 0, which would leave the text without a size, so 1 is used instead.
  if (size == 0) size = 1;
  r.Size = size;
  r.Color = Cad_Line_Colour();
}

// Reaches past the screen's control to the Qt line edit, and quietly does nothing without a form
// or when no line edit has that name.
void Set_Max_Length(Main_Screen& s, const char* name, int length) {
  if (QWidget* form = s.Form())
    if (auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name))) box->setMaxLength(length);
}

// The look of a category: its button highlighted, its lists, options and
// boxes shown and the others' hidden. The tool is left to the caller.
void Show_Cad_Category(Main_Screen& s, Byte category) {
  // The order gives the category numbers 1 to 4. The highlight is state as well as decoration:
  // Text_Category_Active compares the second button's colour, so a button recoloured elsewhere
  // would send commands to the wrong toggle.
  static const char16_t* const buttons[] = {u"cmdSelLine", u"CmdSelMoji", u"cmdSelKoui", u"CmdSelKigou"};
  for (int i = 0; i < 4; ++i)
    C(s, buttons[i]).Set_BackColor(i + 1 == category ? ActiveButtonColor : ColorButtonFace);
  // Set before the kinds are filled, because choosing an entry runs CmbKind2_Click, which reads
  // CadCategory to pick the label and the value of the distance box.
  CadCategory = category;
  const bool lines = category == 1, text = category == 2, enclosure = category == 3, symbols = category == 4;

  // The distance box first: choosing the first symbol below fills it.
  Show(s, {u"TxtCadKyori", u"Label18"}, enclosure);
  if (lines || enclosure) {
    C(s, u"TxtCadKyori").Set_Text(QString());
    Set_Max_Length(s, "TxtCadKyori", 7);
    C(s, u"TxtCadKyori").Set_Left(315);
    C(s, u"TxtCadKyori").Set_Width(855);
  }
  Screen_Control& kinds = C(s, u"CmbKind2");
  if (text) {
    kinds.Set_Visible(false);
  } else {
    kinds.Set_Top(1160);
    kinds.Set_Visible(true);
    if (lines) {
      Fill(kinds, LineTypeNames, 5);
    } else {
      kinds.Clear();
      for (const QString& name : Services().Line_Symbol_Names(symbols)) kinds.AddItem(name);
      s.Set_Combo_Drop_Height(kinds);
    }
    if (!symbols && kinds.ListCount() > 0) kinds.Set_ListIndex(0);
  }

  Screen_Control& o1 = C(s, u"OptCad1");
  Screen_Control& o2 = C(s, u"OptCad2");
  Screen_Control& o3 = C(s, u"OptCad3");
  Screen_Control& o4 = C(s, u"OptCad4");
  o1.Set_Visible(!text);
  o2.Set_Visible(true);
  // The caption is tested as well as shown: OptCad2_Click acts only while it reads 辺長, so a new
  // wording must be changed in both places.
  o2.Set_Text(text ? QStringLiteral("辺長") : QStringLiteral("線端点"));
  // Texts, enclosures and symbols start on option 3. For lines the option chosen before is kept,
  // and Update_Cad_Palette adjusts it to the tool.
  if (!lines) {
    o3.Set_Visible(true);
    o3.Set_Value(1);
  }
  o4.Set_Visible(!text);
  if (enclosure || symbols) o4.Set_Text(QStringLiteral("中点"));

  for (int i = 2; i <= 4; ++i) Command(s, i).Set_Visible(lines);
  // Button 5 serves two categories: it recolours lines in the first and moves texts in the second,
  // as Cad_Command_Click decides. Buttons 2 to 4 have a meaning for lines alone.
  Command(s, 5).Set_Visible(lines || text);
  C(s, u"chkKaiten").Set_Visible(text);
  Show(s, {u"ComboMoji", u"txtMSize", u"Label20"}, text);
  if (text) {
    Screen_Control& phrases = C(s, u"ComboMoji");
    phrases.Clear();
    // When the file cannot be read the list just stays empty; the box is editable, so a phrase can
    // still be typed.
    if (const auto found = Read_List_File(QStringLiteral("MemoMemo.txt")))
      for (const QString& line : *found)
        if (!line.isEmpty()) phrases.AddItem(line);
    // In the text category the phrase list stands where the distance box was.
    phrases.Set_Top(C(s, u"TxtCadKyori").Top());
    s.Set_Combo_Drop_Height(phrases);
  } else {
    C(s, u"ComboMoji").Set_Top(4440);
  }
  C(s, u"ctlFrame").Set_Visible(lines);
}

// The palette's own tools, those a category change ends.
bool Is_Palette_Tool(Integer tool) {
  // Relies on the numeric order of the tool constants: a new tool numbered inside either range
  // will also be ended when a layout leaves another category.
  return (tool >= ToolLineStart && tool <= ToolConnectSecond) || (tool >= ToolLineRecolor && tool <= ToolTextMovePut);
}

}  // namespace

bool Text_Category_Active(Main_Screen& s) { return C(s, u"CmdSelMoji").BackColor() == ActiveButtonColor; }

// ---- Layout -----------------------------------------------------------------------

void Layout_Cad_Palette(Main_Screen& s) {
  Screen_Control& frame = C(s, u"Frame6");
  Screen_Control& pic = C(s, u"PicMain");
  // Returns before the picture is touched, so with the palette hidden the plan's size, the
  // category and the running tool stay as they are.
  if (ShowLineControl != 1 || !pic.Visible()) {
    frame.Set_Visible(false);
    return;
  }
  int form_w = 0, form_h = 0;
  if (QWidget* form = s.Form()) {
    form_w = form->frameGeometry().width();
    form_h = form->frameGeometry().height();
  }
  Screen_Control& keys = C(s, u"Frame10");
  frame.Set_Left(form_w - TwipsPerPixel - PaletteWidth);
  // A form 1000 pixels wide leaves 1000 - 8 - 84 = 908 for the plan. Without a form the width is 0
  // and the result would be negative, hence the lower limit.
  pic.Set_Width(std::max(0, form_w - 8 - PaletteWidth));
  pic.Set_Left(0);
  // The top must be set before the height, which is worked out from it; the palette then copies
  // both from the picture. A top of 100 in a form 700 high gives 700 - 100 - 50 = 550.
  pic.Set_Top(keys.Top() + keys.Height());
  pic.Set_Height(std::max(0, form_h - pic.Top() - 50));
  frame.Set_Top(pic.Top());
  frame.Set_Height(pic.Height());
  frame.Set_Visible(true);

  Screen_Control& colours = C(s, u"IroCombo2");
  if (colours.ListCount() == 0) Fill(colours, ColourNames, 7);
  // Every layout returns the palette to the line category. Coming from
  // another category the palette shows the line category's controls too, and
  // that category's tool ends, so what it shows is what a tap does.
  if (CadCategory != 1) {
    Show_Cad_Category(s, 1);
    if (Is_Palette_Tool(PlanTool)) PlanTool = ToolNone;
    // Group -1 picks no tool; it only refreshes the look for the tool now set.
    Toggle_Cad_Tool(s, -1);
  }
  CadCategory = 1;
  Screen_Control& kinds = C(s, u"CmbKind2");
  Fill(kinds, LineTypeNames, 5);
  // Each layout that shows the palette goes back to the first colour and line type, so a choice
  // made earlier does not outlast it.
  colours.Set_ListIndex(0);
  kinds.Set_ListIndex(0);
}

// ---- Tools ------------------------------------------------------------------------

void Toggle_Cad_Tool(Main_Screen& s, int group) {
  struct Group {
    int first, last;
  };
  // Indexed by the command button's number. Each range spans the steps of one tool, so a click
  // during any step switches the tool off, and a click at other times starts its first step. For
  // example button 2 during ToolParallelJoin gives 0, and during ToolLineNext gives
  // ToolParallelPick.
  static constexpr Group groups[] = {{ToolLineStart, ToolLineNext}, {ToolLineDelete, ToolLineDelete}, {ToolParallelPick, ToolParallelJoin},
                                     {ToolPerpendicularPick, ToolPerpendicularPlace}, {ToolConnectPick, ToolConnectSecond}, {ToolLineRecolor, ToolLineRecolor}};
  if (group >= 0 && group <= 5) {
    const Group g = groups[group];
    PlanTool = PlanTool >= g.first && PlanTool <= g.last ? 0 : g.first;
  }
  C(s, u"ctlFrame").Set_Visible(PlanTool == ToolNone);
  Update_Cad_Palette(s);
  Redraw_Unless_Resizing();
}

void Toggle_Text_Tool(Main_Screen& s, int command) {
  EditTextIndex = 0;
  const int tool = command == 0 ? ToolTextPlace : command == 1 ? ToolTextDelete : command == 5 ? ToolTextMovePick : -1;
  // Only the first step counts as switched on here: command 5 during ToolTextMovePut goes back to
  // ToolTextMovePick instead of ending the tool.
  if (tool > 0) PlanTool = PlanTool == tool ? 0 : tool;
  Update_Text_Palette(s);
  Redraw_Unless_Resizing();
}

void Update_Cad_Palette(Main_Screen& s) {
  Screen_Control& o1 = C(s, u"OptCad1");
  Screen_Control& o2 = C(s, u"OptCad2");
  Screen_Control& o3 = C(s, u"OptCad3");
  Screen_Control& o4 = C(s, u"OptCad4");
  // 1. The plain look.
  o1.Set_Text(QStringLiteral("測点"));
  o3.Set_Text(QStringLiteral("フリー"));
  Reset_Tool_Look(s, {0, 1, 2, 3, 4, 5});

  // 2. The options the tool uses.
  const bool lines = CadCategory == 1, enclosure = CadCategory == 3;
  if (PlanTool == ToolParallelPick || PlanTool == ToolPerpendicularPick) {
    Show(s, {u"TxtCadKyori", u"Label18"}, true);
  } else if (PlanTool == ToolConnectPick) {
    // While lines are being connected, options 1 and 3 are borrowed to ask for one line or two.
    // The plain look at the top gives them their usual captions back at the next refresh.
    o1.Set_Text(QStringLiteral("１本"));
    o3.Set_Text(QStringLiteral("２本"));
    o2.Set_Visible(false);
    o4.Set_Visible(false);
    o1.Set_Visible(true);
    o3.Set_Visible(true);
    // The choice may sit on option 2 or 4, which are now hidden; without this neither visible
    // option would be on.
    if (o1.Value() == 0 && o3.Value() == 0) o1.Set_Value(1);
    if (lines) Show(s, {u"TxtCadKyori", u"Label18"}, false);
  } else if (PlanTool > ToolHandMemo) {
    if (lines || (enclosure && PlanTool == ToolLineDelete)) Show(s, {u"TxtCadKyori", u"Label18"}, false);
    if (enclosure && PlanTool == ToolLineStart) Show(s, {u"TxtCadKyori", u"Label18"}, true);
    // Hidden for all tools reaching this branch, then shown again by the switch below for those
    // that need them. The two steps must therefore keep their order, or ToolLineStart would lose
    // its options.
    for (Screen_Control* o : {&o1, &o2, &o3, &o4}) o->Set_Visible(false);
  }

  // 3. The active command, and the options set again for some tools.
  switch (PlanTool) {
    case ToolHandMemo: C(s, u"CmdMemo").Set_BackColor(ToolOnBackColor); break;
    case ToolLineStart:
      Command(s, 0).Set_BackColor(ActiveButtonColor);
      for (Screen_Control* o : {&o1, &o2, &o3, &o4}) o->Set_Visible(true);
      o4.Set_Text(QStringLiteral("中点"));
      // The parallel tool switches option 4 on as typed distance. Here the same button means the
      // middle, so a choice left over is replaced by the point option.
      if (o4.Value() != 0) o1.Set_Value(1);
      break;
    case ToolLineDelete: Command(s, 1).Set_BackColor(ActiveButtonColor); break;
    case ToolConnectPick: Command(s, 4).Set_BackColor(ActiveButtonColor); break;
    case ToolLineRecolor: Command(s, 5).Set_BackColor(ActiveButtonColor); break;
    case ToolParallelPick:
      Command(s, 2).Set_BackColor(ActiveButtonColor);
      for (Screen_Control* o : {&o1, &o2, &o3, &o4}) o->Set_Visible(true);
      o4.Set_Value(1);
      o4.Set_Text(QStringLiteral("入力距離"));
      break;
    case ToolPerpendicularPick:
      Command(s, 3).Set_BackColor(ActiveButtonColor);
      o1.Set_Visible(false);
      o2.Set_Visible(false);
      o3.Set_Visible(true);
      o4.Set_Visible(true);
      o4.Set_Text(QStringLiteral("入力距離"));
      // Free and typed distance are the two options offered for this tool, so a choice other than
      // free falls to the typed distance.
      if (o3.Value() == 0) o4.Set_Value(1);
      break;
    default: break;
  }
}

void Update_Text_Palette(Main_Screen& s) {
  Reset_Tool_Look(s, {0, 1, 5});
  if (PlanTool == ToolTextPlace) Command(s, 0).Set_BackColor(ActiveButtonColor);
  if (PlanTool == ToolTextDelete) Command(s, 1).Set_BackColor(ActiveButtonColor);
  if (PlanTool == ToolTextMovePick) Command(s, 5).Set_BackColor(ActiveButtonColor);
}

// ---- Commands and categories ---------------------------------------------------------

void Cad_Command_Click(Main_Screen& s, int index) {
  const bool text = Text_Category_Active(s);
  switch (index) {
    case 0:
      // Dropped whether this click starts the tool or ends it, so the next line does not carry on
      // from an end remembered earlier.
      LinePrevEnd = 0;
      if (text) {
        Toggle_Text_Tool(s, 0);
        Prepare_Text_Template(s);
        XorShown = 0;
      } else {
        Toggle_Cad_Tool(s, 0);
      }
      break;
    case 1:
      if (text) Toggle_Text_Tool(s, 1);
      else Toggle_Cad_Tool(s, 1);
      break;
    case 2:
    case 3:
    case 4: Toggle_Cad_Tool(s, index); break;
    case 5:
      if (text) {
        Toggle_Text_Tool(s, 5);
        C(s, u"OptCad3").Set_Value(1);
      } else {
        Toggle_Cad_Tool(s, 5);
      }
      break;
    default: break;
  }
}

void Cad_Category_Click(Main_Screen& s, Byte category) {
  if (category < 1 || category > 4) return;
  Show_Cad_Category(s, category);
  // The former tool is still set while Show_Cad_Category fills the kinds, so CmbKind2_Click can
  // finish a figure in progress when the enclosure category is opened.
  PlanTool = ToolNone;
  // The text tools keep their own look; the others refresh through the line tools.
  Toggle_Cad_Tool(s, -1);
  // Toggle_Cad_Tool has just shown the frame because no tool is running; it belongs to the line
  // category, so it is hidden again for the others.
  C(s, u"ctlFrame").Set_Visible(category == 1);
}

void CmbKind2_Click(Main_Screen& s) {
  const bool figure = CadCategory == 3 || CadCategory == 4;
  // A figure still being drawn is closed off before the new symbol applies, so one figure does not
  // mix two symbols.
  if (PlanTool == ToolLineNext && figure) Finish_Line_Figure();
  Integer type = 0;
  Double size = 0;
  if ((PlanTool == ToolNone || PlanTool == ToolLineStart || PlanTool == ToolLineNext) && figure) {
    Screen_Control& kinds = C(s, u"CmbKind2");
    Services().Find_Line_Symbol(kinds.List(kinds.ListIndex()), type, size);
    Screen_Control& box = C(s, u"TxtCadKyori");
    // The redraw below runs with 0.000 in the box. Afterwards type 2 puts in 0.500 and type 3 the
    // size found with the symbol; other types keep 0.000.
    box.Set_Text(QStringLiteral("0.000"));
    Draw_Plan(-1);
    if (type == 2) box.Set_Text(QStringLiteral("0.500"));
    if (type == 3) box.Set_Text(General_Number_Text(size));
  }
  // Type stays 0 when the lookup was skipped because another tool runs, so the label is then 離
  // outside the line category.
  const char* label = CadCategory == 1 ? "幅" : type == 2 ? "比" : type == 3 ? "径" : "離";
  C(s, u"Label18").Set_Text(QString::fromUtf8(label));
}

// ---- Text options ---------------------------------------------------------------------

void ComboMoji_Click(Main_Screen& s) { PlanText[0].Text = Plan_Text_Entry(C(s, u"ComboMoji").Text()); }

void ComboMoji_KeyPress(Main_Screen& s, int& key) {
  if (key != KeyEnter) return;
  key = 0;
  ComboMoji_Click(s);
  // The working copy has just taken the new words, so an unfinished move goes on as the placing of
  // a text.
  if (PlanTool == ToolTextMovePut) PlanTool = ToolTextPlace;
}

void OptCad2_Click(Main_Screen& s) {
  if (C(s, u"OptCad2").Text() != QStringLiteral("辺長")) return;
  C(s, u"TxtCadKyori").Set_Text(QString());
  PlanText[0].Text.clear();
}

void chkKaiten_Click(Main_Screen&) {
  if (PlanTool == ToolTextMovePut) PlanTool = ToolTextPlace;
}

void Close_Cad_Palette(Main_Screen& s) {
  ShowLineControl = 0;
  // The screen's relayout hides the palette and redraws the plan.
  if (QWidget* form = s.Form()) {
    // Old and new size are equal: the event runs the form's resize handling without changing the
    // window. sendEvent delivers it at once and does not take ownership, so a local object will
    // do.
    QResizeEvent again(form->size(), form->size());
    QApplication::sendEvent(form, &again);
  } else {
    // With ShowLineControl now 0 this call just hides the palette frame.
    Layout_Cad_Palette(s);
  }
}

// ---- Boxes ------------------------------------------------------------------------------

void TxtCadKyori_DblClick(Main_Screen& s) { s.Show_Keypad(38, Text_Category_Active(s) ? 0 : 1); }

void TxtCadKyori_KeyPress(Main_Screen& s, int& key) {
  const bool text = Text_Category_Active(s);
  if (key != KeyEnter) {
    // In the text category the box accepts any characters and Enter leaves them as typed.
    // Elsewhere Enter rewrites the number with three decimals, so 1.5 becomes 1.500 and bad text
    // 0.000.
    if (!text) Filter_KeyPress(NumericKeys, key);
    return;
  }
  key = 0;
  Screen_Control& box = C(s, u"TxtCadKyori");
  if (!text) box.Set_Text(Format_Decimals(Parse_Double(box.Text()), 3));
  Draw_Plan(-1);
}

void txtMSize_KeyPress(Main_Screen& s, int& key) {
  if (key != KeyEnter) return;
  key = 0;
  PlanText[0].Size = Single(Leading_Number(C(s, u"txtMSize").Text()));
  Draw_Plan(-1);
}

void ctlText_KeyPress(Main_Screen& s, int& key) {
  if (key != KeyEnter) {
    Filter_KeyPress(NumericKeys, key);
    return;
  }
  key = 0;
  Screen_Control& box = C(s, u"ctlText");
  box.Set_Text(Format_Decimals(Parse_Double(box.Text()), 3));
  Draw_Plan(-1);
}

// ---- Wiring -----------------------------------------------------------------------------

void Wire_Cad_Palette(QWidget* form, Main_Screen& s) {
  // The handlers keep this pointer, so the screen object must live as long as the form's widgets
  // can send events.
  Main_Screen* screen = &s;
  auto find = [form](const QString& name) { return form->findChild<QWidget*>(name); };
  auto clicked = [&](const QString& name, std::function<void()> run) {
    // A name that is absent or not a button is passed over without a message, so a renamed widget
    // simply stops responding.
    if (auto* b = qobject_cast<QAbstractButton*>(find(name)))
      QObject::connect(b, &QAbstractButton::clicked, b, [run = std::move(run)] { run(); });
  };
  for (int i = 0; i <= 5; ++i) clicked(QStringLiteral("CmdCadCmd_%1").arg(i), [screen, i] { Cad_Command_Click(*screen, i); });
  const char* const categories[] = {"cmdSelLine", "CmdSelMoji", "cmdSelKoui", "CmdSelKigou"};
  for (int i = 0; i < 4; ++i)
    clicked(QString::fromLatin1(categories[i]), [screen, i] { Cad_Category_Click(*screen, Byte(i + 1)); });
  clicked(QStringLiteral("OptCad2"), [screen] { OptCad2_Click(*screen); });
  if (auto* kaiten = qobject_cast<QAbstractButton*>(find(QStringLiteral("chkKaiten"))))
    QObject::connect(kaiten, &QAbstractButton::toggled, kaiten, [screen](bool) { chkKaiten_Click(*screen); });
  if (auto* kinds = qobject_cast<QComboBox*>(find(QStringLiteral("CmbKind2"))))
    QObject::connect(kinds, &QComboBox::currentIndexChanged, kinds, [screen](int i) {
      // Clearing the list reports index -1; without this test each refill would run the handler
      // with no entry to look up.
      if (i >= 0) CmbKind2_Click(*screen);
    });
  if (auto* phrases = qobject_cast<QComboBox*>(find(QStringLiteral("ComboMoji")))) {
    // Must come before lineEdit() below, which is null while a combo box is not editable.
    phrases->setEditable(true);
    // Sent for the user's own choice and not for changes made by code, so refilling the phrases
    // leaves the working text alone.
    QObject::connect(phrases, &QComboBox::activated, phrases, [screen](int) { ComboMoji_Click(*screen); });
    Text_Box_Handlers h;
    h.key_press = [screen](int& key) { ComboMoji_KeyPress(*screen, key); };
    Install_Text_Box_Events(phrases->lineEdit(), std::move(h));
  }
  if (QWidget* close = find(QStringLiteral("Label17"))) On_Click(close, [screen] { Close_Cad_Palette(*screen); });

  if (QWidget* box = find(QStringLiteral("TxtCadKyori"))) {
    Text_Box_Handlers h;
    h.click = [screen] {
      // In the text category a single click leaves the box free for typing, and the keypad takes a
      // double click.
      if (!Text_Category_Active(*screen)) TxtCadKyori_DblClick(*screen);
    };
    h.dbl_click = [screen] { TxtCadKyori_DblClick(*screen); };
    h.key_press = [screen](int& key) { TxtCadKyori_KeyPress(*screen, key); };
    Install_Text_Box_Events(box, std::move(h));
  }
  if (QWidget* box = find(QStringLiteral("txtMSize"))) {
    Text_Box_Handlers h;
    h.click = [screen] { screen->Show_Keypad(39, 1); };
    h.dbl_click = h.click;
    h.key_press = [screen](int& key) { txtMSize_KeyPress(*screen, key); };
    Install_Text_Box_Events(box, std::move(h));
  }
  if (QWidget* box = find(QStringLiteral("ctlText"))) {
    Text_Box_Handlers h;
    h.click = [screen] {
      if (!Text_Category_Active(*screen)) screen->Show_Keypad(40, 1);
    };
    h.dbl_click = [screen] { screen->Show_Keypad(40, 1); };
    h.key_press = [screen](int& key) { ctlText_KeyPress(*screen, key); };
    Install_Text_Box_Events(box, std::move(h));
  }
  if (auto* widths = qobject_cast<QListWidget*>(find(QStringLiteral("ctlList"))))
    QObject::connect(widths, &QListWidget::itemClicked, widths, [screen, widths](QListWidgetItem* item) {
      screen->Control(u"ctlText").Set_Text(item->text());
      widths->hide();
    });
  if (auto* modes = qobject_cast<QListWidget*>(find(QStringLiteral("ctlList1"))))
    QObject::connect(modes, &QListWidget::itemClicked, modes, [screen, modes](QListWidgetItem* item) {
      // Row 0 stands for entry 3 of CobTSSet and row 2 for entry 5, so the list must keep the
      // order of that box from its fourth entry on.
      screen->Control(u"CobTSSet").Set_ListIndex(modes->row(item) + 3);
      screen->Control(u"cmdSetuzoku").Set_Text(item->text() + QStringLiteral(" (F6)"));
      modes->hide();
    });
}

}  // namespace brolvex
