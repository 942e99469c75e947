/*
 * Builds the dialog for the peer link's settings and carries them between its controls and the
 * shared Lan variables. The constructor only makes and places the controls; Form_Load fills them
 * from the variables, and cmdOK_Click writes them back, so closing the dialog any other way
 * changes nothing. Storing the link as off also shuts a link that is open on the observation
 * screen. Install_Lan_Services registers the dialog and the opening of the link in the service
 * table, through which other code reaches them.
 */
#include "measurement/frmLan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/frmMenu.h"
#include "measurement/Lan_Link.h"
#include "platform/Cp932.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// Each text is both shown in the list and parsed back by cmdOK_Click, so it must stay a plain
// number above 0. A new item also needs DefaultTimeoutItem checked, since that is a position in
// this array.
const char* const TimeoutItems[] = {"0.5", "1.0", "1.5", "2.0", "3.0"};
// The item chosen when the stored time-out is none of the items.
constexpr int DefaultTimeoutItem = 1;   // "1.0"

// Controls put into the frame are placed relative to its corner, not the dialog's.
QGroupBox* Add_Frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                     int height) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  Place_Twips(frame, left, top, width, height);
  return frame;
}

// Qt makes radio buttons exclusive among those with the same parent. The two pairs therefore need
// separate frames; in one frame, choosing an end of the sight would clear the choice of measuring
// or displaying.
QRadioButton* Add_Option(QWidget* parent, const char* name, const QString& caption, int left, int top) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(QString::fromLatin1(name));
  Place_Twips(option, left, top, 1800, 300);
  return option;
}

}  // namespace

frmLan::frmLan(QWidget* parent) : Form_Dialog(QStringLiteral("frmLan"), QStringLiteral("無線LAN設定"), parent) {
  // A fixed dialog without minimise and maximise boxes.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(Twips_To_Pixels(4800), Twips_To_Pixels(4440));

  check1_ = new QCheckBox(QStringLiteral("無線ＬＡＮ機能を使用する"), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  Place_Twips(check1_, 240, 120, 4200, 360);

  QGroupBox* frame2 = Add_Frame(this, "Frame2", QStringLiteral("サーバー(表示のみ) 側ＩＰアドレス"), 120, 540, 4560, 840);
  text1_ = new QLineEdit(frame2);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setFont(Gothic_Font(12));
  Place_Twips(text1_, 120, 300, 4320, 420);

  QGroupBox* frame5 = Add_Frame(this, "Frame5", QStringLiteral("ﾀｲﾑｱｳﾄ"), 120, 1500, 4560, 700);
  combo1_ = new QComboBox(frame5);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(false);
  Place_Twips(combo1_, 240, 280, 1200, 330);
  Add_Label(frame5, QStringLiteral("Label1"), QStringLiteral("秒"), 1560, 330, 480, 255);

  QGroupBox* frame4 = Add_Frame(this, "Frame4", QStringLiteral("このＰＤＡで"), 120, 2320, 4560, 700);
  option3_ = Add_Option(frame4, "Option3", QStringLiteral("測定する"), 240, 290);
  option4_ = Add_Option(frame4, "Option4", QStringLiteral("表示のみ"), 2400, 290);

  QGroupBox* frame3 = Add_Frame(this, "Frame3", QStringLiteral("このＰＤＡの位置"), 120, 3140, 4560, 700);
  option1_ = Add_Option(frame3, "Option1", QStringLiteral("器械側"), 240, 290);
  option2_ = Add_Option(frame3, "Option2", QStringLiteral("ミラー側"), 2400, 290);

  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 3600, 3940, 1080, 420);
  // Keeps Enter from pressing this button as the dialog's automatic default, so Enter in the
  // address field only moves the focus here.
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

  // Digits, "." and control keys only; Enter moves on to ＯＫ.
  Install_Key_Filter(text1_, KeyDecimal, [ok] { ok->setFocus(); });
}

// Centres the dialog on the menu when there is one, then loads the stored settings. A measure side
// other than 1 shows as 表示のみ, while a mirror side other than 0 shows as ミラー側.
void frmLan::Form_Load() {
  if (const frmMenu* menu = Menu_Form()) {
    const QRect m = menu->frameGeometry();
    Keep_Frame_At(this, QPoint(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2), menu);
  }
  check1_->setChecked(LanEnabled != 0);
  (LanMeasureSide == 1 ? option3_ : option4_)->setChecked(true);
  (LanMirrorSide != 0 ? option2_ : option1_)->setChecked(true);
  text1_->setText(LanServerAddress);
  // Emptied first so that a second load does not list the items twice.
  combo1_->clear();
  for (const char* item : TimeoutItems) combo1_->addItem(QString::fromLatin1(item));
  // The items are compared with the stored value for exact equality, which works because halves
  // and whole numbers have exact binary forms. A stored 1.5 selects index 2; a stored 0.7 matches
  // nothing and leaves index 1.
  int chosen = DefaultTimeoutItem;
  // A stored time-out that is none of the items (0 before the settings file
  // was first written) opens at "1.0", so that ＯＫ never stores 0.
  for (int i = 0; i < int(std::size(TimeoutItems)); ++i)
    if (Parse_Single(QString::fromLatin1(TimeoutItems[i])) == LanTimeout) {
      chosen = i;
      break;
    }
  combo1_->setCurrentIndex(chosen);
}

void frmLan::cmdOK_Click() {
  // Ticked without an address the link cannot be used and is stored off:
  // said while the dialog is up, before anything is stored.
  if (check1_->isChecked() && Trim_Blanks(text1_->text()).isEmpty())
    Show_Message(QStringLiteral("サーバー(表示のみ) 側ＩＰアドレスが入力されていないため、無線ＬＡＮ機能を使用しない設定にします。"));
  // Set from the tick first and cleared below when the trimmed address is empty: a ticked box with
  // only blanks in the field stores 0.
  LanEnabled = check1_->isChecked() ? 1 : 0;
  LanMeasureSide = option3_->isChecked() ? 1 : 0;
  LanMirrorSide = option1_->isChecked() ? 0 : 1;
  LanServerAddress = Trim_Blanks(text1_->text());
  if (LanServerAddress.isEmpty()) LanEnabled = 0;
  const std::optional<Single> timeout = Parse_Single(combo1_->currentText());
  // Text that does not parse, or a value of 0 or less, falls back to one second.
  LanTimeout = timeout && *timeout > 0 ? *timeout : 1.0f;
  // Switched off, the link leaves no listener behind.
  if (LanEnabled == 0)
    if (Main_Screen* s = Current_Main_Screen())
      if (Lan_Link* link = Winsock1_Of(s->Form())) link->Shut_Lan_Link();
  accept();
}

void Show_frmLan(QWidget* parent) {
  frmLan form(parent);
  Run_Settings_Dialog(form);
}

// Each function looks up the current screen when it is called, not when it is installed. Without a
// screen or its Winsock1, opening the link does nothing.
void Install_Lan_Services() {
  Service_Table& t = Services();
  // Owned by the menu, the dialog stays off the task bar.
  t.Show_frmLan.Install([] { Show_frmLan(Menu_Form()); });
  t.Open_Lan_Link.Install([] {
    if (Main_Screen* s = Current_Main_Screen())
      if (Lan_Link* link = Winsock1_Of(s->Form())) link->Open_Lan_Link();
  });
}

}  // namespace brolvex
