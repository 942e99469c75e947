/*
 * Edits the user-paper list in memory and writes it back when the dialog is ended. Form_Load reads
 * the entries into list_, and Show_List copies them into the list box again after each change. A
 * click on a row puts its fields into the text boxes and keeps the row in clicked_, which the
 * delete button uses later. Only cmdEnd_Click writes the list to disk, so update and delete change
 * nothing but list_ until then.
 */
#include "plot/frmYoushi.h"

#include "core/Main_Screen.h"
#include "platform/Key_Filter.h"
#include "platform/Messages.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Twips.h"
#include "plot/User_Papers.h"

namespace brolvex {

frmYoushi::frmYoushi(QWidget* parent) : Form_Dialog(QStringLiteral("frmYoushi"), QStringLiteral("用紙設定"), parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(Twips_To_Pixels(4440), Twips_To_Pixels(3720));
  QListWidget* list = Add_List(this, QStringLiteral("List1"), 120, 120, 4200, 1560);
  connect(list, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("名称："), 120, 1860, 720, 255);
  QLineEdit* name = Add_Text(this, QStringLiteral("txtName"), 12, 840, 1800, 2040, 330);
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("縦   ："), 120, 2280, 720, 255);
  QLineEdit* tate = Add_Text(this, QStringLiteral("TxtTate"), 8, 840, 2220, 1200, 330);
  Add_Label(this, QStringLiteral("Label3"), QStringLiteral("mm"), 2100, 2280, 400, 255);
  Add_Label(this, QStringLiteral("Label4"), QStringLiteral("横   ："), 120, 2700, 720, 255);
  QLineEdit* yoko = Add_Text(this, QStringLiteral("TxtYoko"), 8, 840, 2640, 1200, 330);
  Add_Label(this, QStringLiteral("Label5"), QStringLiteral("mm"), 2100, 2700, 400, 255);
  tate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  yoko->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("更新"), 3000, 1800, 1320, 420);
  QPushButton* del = Add_Button(this, QStringLiteral("cmdDel"), QStringLiteral("削除"), 3000, 2280, 1320, 420);
  QPushButton* end = Add_Button(this, QStringLiteral("cmdEnd"), QStringLiteral("終了"), 3000, 3120, 1320, 420);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(del, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
  connect(end, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
  // Builds the key handler of one text box: Enter moves the focus on, so the chain runs name,
  // height, width, update button. The captures are copies because the handler runs long after the
  // constructor's locals are gone. A key set to 0 counts as used up.
  auto enter_to = [](QWidget* next, bool digits) {
    Text_Box_Handlers h;
    h.key_press = [next, digits](int& key) {
      if (key == KeyEnter) {
        key = 0;
        next->setFocus();
      } else if (digits && !Is_Key_Allowed(key, 6)) {
        key = 0;
      }
    };
    return h;
  };
  new Text_Box_Events(name, enter_to(tate, false));
  new Text_Box_Events(tate, enter_to(yoko, true));
  new Text_Box_Events(yoko, enter_to(ok, true));
}

void frmYoushi::Form_Load() {
  // Centred across the main window and level with its top: a main window at x 100, 1000 wide, puts
  // a dialog 300 wide at x 450.
  if (Main_Screen* s = Current_Main_Screen())
    if (QWidget* main = s->Form()) move(main->x() + (main->width() - width()) / 2, main->y());
  list_ = Load_User_Paper_List();
  Show_List();
}

// list_ is the master copy and the widget is rebuilt from it. Rows and list_ indexes must stay the
// same, because clicked_ is taken from the widget and used on list_.
void frmYoushi::Show_List() {
  QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
  list->clear();
  list->addItems(list_);
}

void frmYoushi::List1_Click() {
  QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
  clicked_ = list->currentRow();
  // currentRow() is -1 when no row is current, so the index is checked before at() is called.
  if (clicked_ < 0 || clicked_ >= list_.size()) return;
  // An entry is name, height and width separated by commas. value() gives an empty string for a
  // missing field, so a short entry empties its box instead of reading past the end.
  const QStringList f = list_.at(clicked_).split(QLatin1Char(','));
  Control<QLineEdit>(this, QStringLiteral("txtName"))->setText(f.value(0));
  Control<QLineEdit>(this, QStringLiteral("TxtTate"))->setText(f.value(1));
  Control<QLineEdit>(this, QStringLiteral("TxtYoko"))->setText(f.value(2));
}

void frmYoushi::cmdOK_Click() {
  const QString name = Control<QLineEdit>(this, QStringLiteral("txtName"))->text();
  const QString tate = Control<QLineEdit>(this, QStringLiteral("TxtTate"))->text();
  const QString yoko = Control<QLineEdit>(this, QStringLiteral("TxtYoko"))->text();
  // The list function judges the three texts and changes list_ itself. On a refusal the boxes keep
  // what was typed, so the user can correct it.
  if (!Update_User_Paper_List(list_, name, tate, yoko)) {
    Show_Message(QStringLiteral("名称と縦・横の寸法を入力してください。"));
    return;
  }
  Show_List();
}

void frmYoushi::cmdDel_Click() {
  // A position that names no entry (an empty list, the last entry already
  // deleted) deletes nothing.
  if (clicked_ < 0 || clicked_ >= list_.size()) return;
  // clicked_ keeps its number and now names the entry that moved up into the gap.
  list_.removeAt(clicked_);
  Show_List();
}

void frmYoushi::cmdEnd_Click() {
  if (!Save_User_Papers(list_)) Show_Message(QStringLiteral("Youshi.txt を保存できません。"));
  accept();
}

void Show_frmYoushi() {
  Main_Screen* s = Current_Main_Screen();
  // The form lives on the stack, so the modal run has to end before this function returns.
  frmYoushi form(s ? s->Form() : nullptr);
  Run_Modal(form);
}

}  // namespace brolvex
