/*
 * Runs the small tool window for line editing: two lists whose choices go into shared plan state,
 * three toggle buttons that set PlanTool, and three entry boxes for sighting with the instrument.
 * A button first changes PlanTool and then calls Update_Line_Panel, which derives the whole look
 * of the panel from that value. The boxes pass Enter on to the main screen and mark through
 * PickTargetField which of them a pick on the plan should fill. One panel exists at a time, held
 * by ThePanel from its first showing until it is unloaded.
 */
#include "plan/frmLine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "core/SiteFiles.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Plan_Tools.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "plan/CadPalette.h"
#include "plan/PlanRedraw.h"
#include "plan/PlanState.h"
#include "plan/PlanTapTools.h"
#include "platform/Key_Filter.h"
#include "platform/Messages.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// Becomes null by itself when the panel is destroyed, whether by Unload_frmLine or along with its
// parent form.
QPointer<frmLine> ThePanel;

// The boxes: control name, label name, caption, pick target on focus, keypad code.
struct Box_Row {
  const char* name;
  const char* label;
  const char* caption;
  Byte pick;
  int keypad;
};
// The row order is relied on: index 2, the angle box, is singled out by number in the constructor
// and in Box_Keypad. Its pick of 0 means that focusing it clears the pick target.
constexpr Box_Row Boxes[] = {{"txtCadKikai", "Label26", "器械", 22, 23},
                             {"txtCadBs", "Label27", "後視", 23, 24},
                             {"txtCadSuihei", "Label28", "水平", 0, 25}};
const QString ZeroSetText = QStringLiteral("ＢＳ観測角を、０－０－０にしてください。");

}  // namespace

frmLine::frmLine(QWidget* main_form) : QWidget(main_form, Qt::Tool) {
  setObjectName(QStringLiteral("frmLine"));
  setWindowTitle(QStringLiteral("ライン編集"));
  setFont(Gothic_Font());
  // Wide enough for the two lists where the TS-CAD set-up moves them (from
  // 280 pixels on) and tall enough for the three entry boxes and Label24.
  resize(Twips_To_Pixels(6600), Twips_To_Pixels(2100));
  Add_Combo(this, QStringLiteral("IroCombo"), 300, 60, 840, 300);
  QComboBox* kinds = Add_Combo(this, QStringLiteral("CmbKind"), 1200, 60, 1380, 300);
  for (const char* k : {"実線", "破線", "鎖線", "一点鎖線", "二点鎖線"}) kinds->addItem(QString::fromUtf8(k));
  const char* const buttons[][2] = {{"CmdCadTS", "ＴＳ"}, {"cmdRecord", "音声"}, {"cmdRecordDEL", "音削"}};
  // The buttons stand 860 twips apart, at 60, 920 and 1780. Auto-default is off so that Enter in a
  // box does not press one of them.
  for (int i = 0; i < 3; ++i)
    Add_Button(this, QString::fromLatin1(buttons[i][0]), QString::fromUtf8(buttons[i][1]), 60 + i * 860, 420, 800, 330)
        ->setAutoDefault(false);
  for (int i = 0; i < 3; ++i) {
    const Box_Row& b = Boxes[i];
    Add_Label(this, QString::fromLatin1(b.label), QString::fromUtf8(b.caption), 60, 840 + i * 300, 500, 255)->hide();
    QLineEdit* t = Add_Text(this, QString::fromLatin1(b.name), i == 2 ? 11 : 20, 600, 820 + i * 300, 1980, 285);
    if (i == 2) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->hide();
    Text_Box_Handlers h;
    h.got_focus = [this, i] { Box_Focus(i); };
    // The angle box opens its keypad on a single click; the other two need a double click.
    if (i == 2) h.click = [this] { Box_Keypad(2); };
    else h.dbl_click = [this, i] { Box_Keypad(i); };
    h.key_press = [this, i](int& key) {
      if (i == 0) txtCadKikai_KeyPress(key);
      else if (i == 1) txtCadBs_KeyPress(key);
      else txtCadSuihei_KeyPress(key);
    };
    Install_Text_Box_Events(t, std::move(h));
  }
  Add_Label(this, QStringLiteral("Label24"), QString(), 60, 1800, 500, 255)->hide();
  connect(Control<QPushButton>(this, QStringLiteral("CmdCadTS")), &QPushButton::clicked, this, [this] { CmdCadTS_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("cmdRecord")), &QPushButton::clicked, this, [this] { cmdRecord_Click(); });
  connect(Control<QPushButton>(this, QStringLiteral("cmdRecordDEL")), &QPushButton::clicked, this,
          [this] { cmdRecordDEL_Click(); });
  // The lists' choices are what new lines take in line editing.
  auto keep = [this] {
    // Both lists are stored on a change of either, so the pair in the plan state stays in step
    // with the panel.
    LinePanelColorIndex = Control<QComboBox>(this, QStringLiteral("IroCombo"))->currentIndex();
    LinePanelKindIndex = Control<QComboBox>(this, QStringLiteral("CmbKind"))->currentIndex();
  };
  connect(Control<QComboBox>(this, QStringLiteral("IroCombo")), &QComboBox::currentIndexChanged, this, keep);
  connect(kinds, &QComboBox::currentIndexChanged, this, keep);
}

void frmLine::Form_Load() {
  auto* colours = Control<QComboBox>(this, QStringLiteral("IroCombo"));
  colours->clear();
  for (const char* c : {"黒", "青", "赤", "緑", "水", "紫", "茶"}) colours->addItem(QString::fromUtf8(c));
  colours->setCurrentIndex(0);
  Control<QComboBox>(this, QStringLiteral("CmbKind"))->setCurrentIndex(0);
  // Set by hand as well, because setCurrentIndex signals only a real change: a list already at 0
  // would leave the stored index as it was.
  LinePanelColorIndex = 0;
  LinePanelKindIndex = 0;
  // Top right, clear of the function keys, which the line-editing mode puts
  // at the top.
  const QWidget* main = parentWidget();
  Keep_Top_Right_Of(this, main, main ? main->findChild<QWidget*>(QStringLiteral("Frame10")) : nullptr);
}

void frmLine::Box_Focus(int box) {
  PickTargetField = Boxes[box].pick;
  // With a keypad up, it serves this box from now on.
  Main_Screen* s = Current_Main_Screen();
  if (s && (s->Control(u"GridKeyNum").Visible() || s->Control(u"GridKeyStr").Visible())) Box_Keypad(box);
}

void frmLine::Box_Keypad(int box) {
  if (Main_Screen* s = Current_Main_Screen()) s->Show_Keypad(Boxes[box].keypad, box == 2 ? 1 : 0);
}

void frmLine::txtCadKikai_KeyPress(int& key) {
  if (key != KeyEnter) return;
  // Setting the key to 0 marks it as taken, so the box does not handle Enter itself.
  key = 0;
  Main_Screen* s = Current_Main_Screen();
  if (s) s->Process_Field_Enter(22);
  // Cleared before the focus moves on. If the next field is one of these boxes, Box_Focus sets the
  // target anew, and clearing it afterwards would lose that.
  PickTargetField = 0;
  if (s) s->Focus_Next_Field(22);
  BacksightReading = 0;
  Show_Message(ZeroSetText);
}

void frmLine::txtCadBs_KeyPress(int& key) {
  if (key != KeyEnter) return;
  key = 0;
  if (Main_Screen* s = Current_Main_Screen()) s->Process_Field_Enter(23);
  PickTargetField = 0;
  BacksightReading = 0;
  Show_Message(ZeroSetText);
}

void frmLine::txtCadSuihei_KeyPress(int& key) {
  if (key != KeyEnter) {
    Filter_KeyPress(3, key);
    return;
  }
  key = 0;
  if (Main_Screen* s = Current_Main_Screen()) s->Process_Field_Enter(23);
}

void frmLine::CmdCadTS_Click() {
  Main_Screen* s = Current_Main_Screen();
  // A second press switches the tool off again. The look and the plan are brought up to date
  // before the link is opened, so the panel already shows the tool while connecting.
  PlanTool = PlanTool == ToolInstrumentLine ? 0 : 27;
  if (s) Update_Line_Panel(*s, *this);
  Draw_Plan(-1);
  if (PlanTool == ToolNone || !s) return;
  if (Open_Ts_Link(*s, s->Comm(), 0) == 0) {
    Tell_Refusal(QStringLiteral("器械と接続できません。"));
    return;
  }
  // A reading of 0 or more is offered for continuing. A negative one skips the question, since &&
  // stops at the first false, and goes straight to the reset below: -1 becomes 0 and the
  // zero-setting message is shown.
  const bool go_on = BacksightReading >= 0 &&
                     Ask_Message(QStringLiteral("放射観測の後視角を継続観測しますか。"), MsgYesNo) == AnsYes;
  if (!go_on) {
    BacksightReading = 0;
    WorkFilePath.clear();
    Show_Message(QStringLiteral("ＢＳ観測角を、０－０－０ にしてください。"));
  }
  // Reached only with the link open, after either answer.
  InstrumentOnline = 1;
}

void frmLine::cmdRecord_Click() {
  PlanTool = PlanTool == ToolVoiceMemoPlay ? 0 : 28;
  if (Main_Screen* s = Current_Main_Screen()) Update_Line_Panel(*s, *this);
}

void frmLine::cmdRecordDEL_Click() {
  PlanTool = PlanTool == ToolVoiceMemoDelete ? 0 : 29;
  if (Main_Screen* s = Current_Main_Screen()) Update_Line_Panel(*s, *this);
}

void Update_Line_Panel(Main_Screen& s, frmLine& panel) {
  auto w = [&panel](const char* name) { return panel.findChild<QWidget*>(QString::fromLatin1(name)); };
  // 1.
  s.Control(u"CmdMemo").Set_BackColor(ColorButtonFace);
  for (const char* b : {"CmdCadTS", "cmdRecord", "cmdRecordDEL"}) Set_Back_Color(w(b), ColorButtonFace);
  PickTargetField = 0;
  TsCadPending = 0;
  s.Set_Keypad_Shown(0);
  // 2.
  if (PlanTool > ToolHandMemo && PlanTool != ToolInstrumentLine) {
    s.Control(u"CmdTourokuTs").Set_Visible(false);
    for (const Box_Row& b : Boxes) {
      w(b.name)->hide();
      w(b.label)->hide();
    }
    Place_Twips(w("IroCombo"), 300, 60, 840, 300);
    Place_Twips(w("CmbKind"), 1200, 60, 1380, 300);
  }
  if (PlanTool > ToolHandMemo && PlanTool != ToolParallelPick && PlanTool != ToolPerpendicularPick) w("Label24")->hide();
  // 3.
  if (PlanTool == ToolInstrumentLine) {
    Set_Back_Color(w("CmdCadTS"), ToolOnBackColor);
    Screen_Control& key = s.Control(u"CmdTourokuTs");
    key.Set_Text(QStringLiteral("測角(F7)"));
    key.Set_Enabled(true);
    key.Set_Visible(true);
    for (const Box_Row& b : Boxes) {
      w(b.name)->show();
      w(b.label)->show();
    }
    // These positions are pixels, not twips as in step 2. At 15 twips to the pixel the colour list
    // is 840 / 15 = 56 pixels wide and ends at 336, just left of the kind list at 340.
    w("IroCombo")->move(280, w("IroCombo")->y());
    w("CmbKind")->move(340, w("CmbKind")->y());
    w("txtCadKikai")->setFocus();
    qobject_cast<QLineEdit*>(w("txtCadSuihei"))->clear();
  }
  // 4.
  if (PlanTool == ToolVoiceMemoPlay) Set_Back_Color(w("cmdRecord"), ToolOnBackColor);
  if (PlanTool == ToolVoiceMemoDelete) Set_Back_Color(w("cmdRecordDEL"), ToolOnBackColor);
}

frmLine* Loaded_frmLine() { return ThePanel.data(); }

frmLine* Show_frmLine(QWidget* main_form) {
  // Form_Load runs only for a newly made panel, so showing it again keeps the colour and kind
  // chosen before.
  if (!ThePanel) {
    ThePanel = new frmLine(main_form);
    ThePanel->Form_Load();
  }
  ThePanel->show();
  return ThePanel;
}

void Unload_frmLine() {
  if (ThePanel) delete ThePanel.data();
  // -1 is no list position, which tells an unloaded panel from one standing at its first entries,
  // 0 and 0.
  LinePanelColorIndex = LinePanelKindIndex = -1;
}

}  // namespace brolvex
