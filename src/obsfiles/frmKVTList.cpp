/*
 * Runs the dialog that picks observation files of the site folder and joins them into one new
 * file. Form_Load sizes both lists and fills the left one; a click there copies the entry to the
 * right list, and a click on the right takes it out again. The lists are the only record of the
 * choice: OK reads the names back out of the right list's entries and passes them on in list
 * order. extension_ is shared by the listing, the overwrite question and the join, so a change to
 * it reaches all three.
 */
#include "obsfiles/frmKVTList.h"

#include <QGuiApplication>
#include <QStyledItemDelegate>
#include <QScreen>

#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "obsfiles/Kvt_Join.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Twips.h"

namespace brolvex {
namespace {

// An entry keeps its end-of-name mark (the join reads the name up to it); on
// the screen the mark is a blank.
class Join_Entry_Delegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
 protected:
  // Only the painted copy of the text is changed. The item's own text keeps the mark, which
  // Join_Entry_Name needs when an entry is copied, compared or joined.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text.replace(Join_Name_Mark, QLatin1Char(' '));
  }
};


QListWidget* List(const QWidget* form, int index) {
  return Control<QListWidget>(form, QStringLiteral("List1(%1)").arg(index));
}

// The order of the result is the join order. Reading stops at the first entry that yields no name,
// so entries after it are not taken.
QStringList Chosen_Names(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) {
    const QString name = Join_Entry_Name(list->item(i)->text());
    if (name.isEmpty()) break;
    names << name;
  }
  return names;
}

}  // namespace

frmKVTList::frmKVTList(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmKVTList"), QStringLiteral("KVTファイルの結合"), parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(Twips_To_Pixels(9000), Twips_To_Pixels(6000));
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("路線名："), 120, 180, 900, 300);
  Add_Text(this, QStringLiteral("Text1"), 16, 1020, 120, 2700, 390);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 3900, 120, 1200, 420);
  QPushButton* cancel = Add_Button(this, QStringLiteral("Cmdcancel"), QStringLiteral("ｷｬﾝｾﾙ"), 5220, 120, 1200, 420);
  QCheckBox* o1k = Add_Check(this, QStringLiteral("Check2"), QStringLiteral(".o1k"), 6600, 180, 1000, 300);
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("リスト"), 120, 660, 2000, 300);
  Add_Label(this, QStringLiteral("Label3"), QStringLiteral("結合リスト"), 4560, 660, 2000, 300);
  // The second list starts at 120 + 4440 = 4560, in line with Label3, and the width of 4320 leaves
  // a gap of 120 between the two. List() finds them again by the names "List1(0)" and "List1(1)".
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = Add_List(this, QStringLiteral("List1(%1)").arg(i), 120 + 4440 * i, 960, 4320, 4800, true);
    // 11 points: a whole entry, its count "点" included, fits the list's width.
    QFont font = Fixed_Gothic_Font(11);
    list->setFont(font);
    list->setItemDelegate(new Join_Entry_Delegate(list));
    // The row is looked up at the time of the click, because removals shift the rows of the
    // entries below.
    connect(list, &QListWidget::itemClicked, this,
            [this, i, list](QListWidgetItem* item) { List1_Click(i, list->row(item)); });
  }
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Cmdcancel_Click(); });
  connect(o1k, &QCheckBox::clicked, this, [this] { Check2_Click(); });
}

// Takes 60% of the screen's height and centres the dialog on it; without a parent the primary
// screen counts, and without that 1024 x 768. For a height of 768, h is 460 and the top lies 154
// pixels down.
void frmKVTList::Form_Load() {
  const QWidget* screen = parentWidget();
  const QRect area = screen ? screen->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                : QRect(0, 0, 1024, 768));
  const int h = int(area.height() * 0.6);
  resize(width(), h);
  move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - h) / 2);
  const int text_height = Control<QLineEdit>(this, QStringLiteral("Text1"))->height();
  for (int i = 0; i < 2; ++i) {
    QListWidget* list = List(this, i);
    // Five text-box heights are kept back for the controls above and the margin. With h 460 and a
    // box of 26 pixels the list gets 330, and it never gets less than one box height.
    list->resize(list->width(), qMax(text_height, h - 5 * text_height));
    list->clear();
  }
  extension_ = QStringLiteral(".kvt");
  Fill_Kvt_List();
}

void frmKVTList::Fill_Kvt_List() {
  QListWidget* list = List(this, 0);
  list->clear();
  list->setEnabled(false);
  for (const Kvt_List_Entry& e : Kvt_List_Entries(GenbaFolder, extension_, Clock().Now())) list->addItem(e.text);
  list->setEnabled(true);
}

void frmKVTList::Check2_Click() {
  extension_ = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2"))) == 1 ? QStringLiteral(".o1k")
                                                                                    : QStringLiteral(".kvt");
  Fill_Kvt_List();
}

// The row is checked against the list as it is now; a row outside it, such as -1 for no item, is
// ignored.
void frmKVTList::List1_Click(int index, int row) {
  QListWidget* list = List(this, index);
  if (row < 0 || row >= list->count()) return;
  // takeItem hands the item over to the caller, so it has to be deleted here or it would leak.
  if (index == 1)
    delete list->takeItem(row);
  else
    Add_Join_Entry(list->item(row)->text());
}

// Duplicates are found by name alone, not by the whole entry text with its date and count. The
// full text is then stored, so the entry looks the same in both lists and its name can still be
// read.
void frmKVTList::Add_Join_Entry(const QString& entry) {
  const QString name = Join_Entry_Name(entry);
  if (name.isEmpty()) return;
  QListWidget* chosen = List(this, 1);
  for (int i = 0; i < chosen->count(); ++i) {
    if (Join_Entry_Name(chosen->item(i)->text()) == name) {
      Tell_Refusal(QStringLiteral("既に指示済みです。"));
      return;
    }
  }
  PlayBeep(1);
  chosen->addItem(entry);
}

// The typed name is cut and sanitized first, so that every check below sees the name the file will
// really get. Each refusal returns with the dialog still open and the join list kept.
void frmKVTList::cmdOK_Click() {
  QString name = Trim_At_Nul(Control<QLineEdit>(this, QStringLiteral("Text1"))->text());
  Sanitize_File_Name(name);
  const QStringList chosen = Chosen_Names(List(this, 1));
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("路線名を入力してください。"));
    return;
  }
  // The result must not bear the name of one of its own sources, since all share the folder and
  // the extension and the join would write over a file it reads.
  if (chosen.contains(name)) {
    Tell_Refusal(QStringLiteral("既に同じ名称のファイルがあります。"));
    return;
  }
  if (chosen.size() < 2) {
    Tell_Refusal(QStringLiteral("１個、以上のファイルを選択して下さい。"));
    return;
  }
  // A site file of that name that is not being joined is replaced only when
  // the user says so.
  if (File_Exists(GenbaFolder + name + extension_) && Ask_Message(QStringLiteral("上書きしますか。"), MsgYesNo) != AnsYes)
    return;
  if (Join_Kvt_Files(GenbaFolder, chosen, extension_, name)) {
    Show_Message(QStringLiteral("保存しました。"));
  } else {
    Tell_Refusal(QStringLiteral("新規ファイルの作成に失敗しました。"));
  }
  accept();
}

void frmKVTList::Cmdcancel_Click() { reject(); }

void Show_frmKVTList(QWidget* screen) {
  frmKVTList form(screen);
  Run_Modal(form);
}

}  // namespace brolvex
