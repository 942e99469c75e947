/*
 * Runs one modal dialog in several shapes, chosen by GenbaDialogKind: kind 0 lists sites with zone
 * and datum boxes, kind 9 lists files for multiple selection in List2 and previews one in List1,
 * and the other kinds list files in List1. Form_Activate lays out the controls and has
 * List_Genba_Files fill the list; the buttons then act on rows that Row_Of turns back into a
 * List_Row. The two lists share the same place, so one is hidden whenever the other shows.
 * showing_contents_ records whether the preview is up, and lot_file_deleted_ carries a deletion
 * forward to the opening and closing steps.
 */
#include "core/frmGenba.h"

#include "core/ManagementFile.h"
#include "core/Services.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/frmMenu.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// Item data slots shared by Fill_Genba_List, which writes them, and Row_Of, which reads them:
// NameRole is the name used for paths and comparisons, BaseRole the text put into the delete
// question.
constexpr int NameRole = Qt::UserRole;
constexpr int BaseRole = Qt::UserRole + 1;

QStringList Zone_Items() {
  QStringList z;
  for (int i = 1; i <= 19; ++i) z << QString::number(i);
  return z;
}

// Zones count from 1 and box entries from 0, so zone 9 selects index 8. A zone outside the box's
// entries, such as 0, leaves the present choice as it is.
void Select_Zone(QComboBox* combo, int zone) {
  if (zone >= 1 && zone <= combo->count()) combo->setCurrentIndex(zone - 1);
}

// The index is used as it stands, without the shift that zones need: index 2 requires at least
// three entries. One past the end leaves the choice unchanged.
void Select_Datum(QComboBox* combo, int index) {
  if (combo->count() >= index + 1) combo->setCurrentIndex(index);
}

// A command on a row that names nothing: the site list asks for a site, the
// lists of a site's files for a file.
void Tell_Nothing_Chosen() {
  Tell_Refusal(GenbaDialogKind == 0 ? QStringLiteral("現場を選択してください。")
                                    : QStringLiteral("ファイルを選択してください。"));
}

}  // namespace

// Appends without clearing first, so a caller that matches list rows to `rows` by index must empty
// the list beforehand. Each item is created with the list as its parent, which then owns it and
// deletes it on clear().
void Fill_Genba_List(QListWidget* list, const std::vector<List_Row>& rows) {
  for (const List_Row& r : rows) {
    auto* item = new QListWidgetItem(r.text, list);
    item->setData(NameRole, r.name);
    item->setData(BaseRole, r.base);
  }
}

frmGenba::frmGenba(QWidget* parent) : Form_Dialog(QStringLiteral("frmGenba"), QString(), parent) {
  // Tall enough for the site list of kind 0, which starts below the zone and
  // datum boxes (810 + 3660 twips), with the list's top margin below it.
  setFixedSize(Twips_To_Pixels(7140), Twips_To_Pixels(4530));
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("座標系　："), 60, 150, 1000, 270);
  Add_Combo(this, QStringLiteral("Combo1"), 1080, 90, 900, 330);
  Add_Label(this, QStringLiteral("Label11"), QStringLiteral("データム："), 2160, 150, 1000, 270);
  Add_Combo(this, QStringLiteral("CmbDatum"), 3180, 90, 2340, 330);
  QListWidget* l1 = Add_List(this, QStringLiteral("List1"), 60, 60, 5460, 4200, true);
  l1->setSelectionMode(QAbstractItemView::SingleSelection);
  QListWidget* l2 = Add_List(this, QStringLiteral("List2"), 60, 60, 5460, 4200, true);
  l2->setSelectionMode(QAbstractItemView::MultiSelection);
  l2->setVisible(false);

  // The handler is captured by value because the click comes long after this helper's parameters
  // are gone.
  const auto button = [this](const char* name, const QString& caption, int top, void (frmGenba::*handler)()) {
    QPushButton* b = Add_Button(this, QString::fromLatin1(name), caption, 5640, top, 1380, 540);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  button("cmdOK", QStringLiteral("ＯＫ"), 60, &frmGenba::cmdOK_Click);
  button("cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"), 720, &frmGenba::cmdCancel_Click);
  button("CmdDel", QStringLiteral("削除"), 1380, &frmGenba::CmdDel_Click);
  button("CmdDisp", QStringLiteral("確認"), 2040, &frmGenba::CmdDisp_Click);
  button("CmdNini", QStringLiteral("任意座標系"), 3720, &frmGenba::CmdNini_Click);
  // Setting the current row, by the user or by the code, raises the row click;
  // emptying the list (which leaves no current row) does not.
  connect(l1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) List1_Click();
  });
}

// A null item, which is what a list without a current row gives, becomes an empty row; callers
// detect that by its empty text or name. The last member is not kept in the item, so it comes back
// empty.
List_Row frmGenba::Row_Of(const QListWidgetItem* item) {
  if (!item) return {};
  return {item->text(), item->data(NameRole).toString(), item->data(BaseRole).toString(), QString()};
}

// The list is cleared first, so item i and rows[i] are the same site. Making the open site's row
// current in List1 also runs List1_Click, which changes the zone and datum boxes; a caller that
// wants other values there has to set them afterwards. Without a match no row is current.
void frmGenba::List_Genba_Files(QListWidget* list) {
  list->clear();
  list->setVisible(false);
  if (GenbaDialogKind == 0) {
    const std::vector<List_Row> rows = List_Genba_Sites();
    Fill_Genba_List(list, rows);
    for (int i = 0; i < list->count(); ++i)
      if (rows[std::size_t(i)].name == GenbaName) {
        list->setCurrentRow(i);
        break;
      }
  } else {
    Fill_Genba_List(list, List_Site_Files(GenbaDialogKind));
  }
  list->setVisible(true);
}

// Can run more than once for the same dialog, as CmdNini_Click calls it to refresh the view, so it
// starts by resetting the preview state, the visible list and its position, whatever an earlier
// run left.
void frmGenba::Form_Activate() {
  QListWidget* l1 = Control<QListWidget>(this, QStringLiteral("List1"));
  QListWidget* l2 = Control<QListWidget>(this, QStringLiteral("List2"));
  QComboBox* zone = Control<QComboBox>(this, QStringLiteral("Combo1"));
  QComboBox* datum = Control<QComboBox>(this, QStringLiteral("CmbDatum"));
  Control<QWidget>(this, QStringLiteral("CmdDisp"))->setVisible(false);
  showing_contents_ = 0;
  l1->setVisible(true);
  l2->setVisible(false);
  Place_Twips(l1, 60, 60, 5460, 4200);
  // The boxes are filled before the list, because selecting the open site's row runs List1_Click,
  // which picks entries in them. The zone box is emptied first, or a second activation would show
  // 38 entries instead of 19.
  if (GenbaDialogKind == 0) {
    Place_Twips(l1, 60, 810, 5460, 3660);
    zone->clear();
    zone->addItems(Zone_Items());
    Fill_Datum_Combo(*datum);
  }
  List_Genba_Files(GenbaDialogKind == 9 ? l2 : l1);
  PlayBeep(3);
  Services().Forget_Gps_Log_Path();

  // Everything belonging to sites is hidden for all kinds here, and the kind 0 branch below brings
  // it back.
  for (const char* name : {"Label11", "Label2", "CmbDatum", "Combo1", "CmdNini"})
    Control<QWidget>(this, QString::fromLatin1(name))->setVisible(false);
  Control<QWidget>(this, QStringLiteral("cmdCancel"))->setVisible(true);

  // A kind without an entry leaves the window title and list_extension_ as they were.
  const auto info = Genba_Dialog_Kind(GenbaDialogKind);
  if (info) {
    setWindowTitle(info->caption);
    list_extension_ = info->extension;
  }
  if (GenbaDialogKind == 0) {
    for (const char* name : {"Label11", "Label2", "CmbDatum", "Combo1", "CmdNini"})
      Control<QWidget>(this, QString::fromLatin1(name))->setVisible(true);
    // Filling the list may already have run List1_Click, which enables both boxes and shows the
    // values from the site's header. They are locked again here and set from CoordZone and
    // DatumIndex, until another row becomes current.
    zone->setEnabled(false);
    datum->setEnabled(false);
    Select_Zone(zone, CoordZone);
    Select_Datum(datum, DatumIndex);
  } else if (GenbaDialogKind == 9) {
    Control<QWidget>(this, QStringLiteral("CmdDisp"))->setVisible(true);
    Place_Twips(l2, 60, 60, 5460, 4200);
    l1->setVisible(false);
    l2->setVisible(true);
  }
  Set_Hourglass(0);
}

// Shows the zone and datum stored for the site that became current, and lets the user change them
// before opening it. The check on the kind is needed because List1 also holds plain file lists and
// the kind 9 preview, whose rows have no such header.
void frmGenba::List1_Click() {
  if (GenbaDialogKind != 0) return;
  QComboBox* zone = Control<QComboBox>(this, QStringLiteral("Combo1"));
  QComboBox* datum = Control<QComboBox>(this, QStringLiteral("CmbDatum"));
  zone->setEnabled(true);
  datum->setEnabled(true);
  const List_Row row = Row_Of(Control<QListWidget>(this, QStringLiteral("List1"))->currentItem());
  if (Trim_At_Nul(row.text).isEmpty()) {
    Tell_Nothing_Chosen();
    return;
  }
  // Should the read leave these at 0, the zone box keeps its earlier choice, as Select_Zone
  // ignores 0, while the datum box goes to its first entry.
  Integer z = 0, count = 0;
  Byte d = 0;
  Read_Kanri_Header(DataFolder + row.name + QStringLiteral("/Kanri.qvn"), z, d, count);
  Select_Zone(zone, z);
  Select_Datum(datum, d);
}

void frmGenba::Open_Genba_Item(const QListWidgetItem* item) {
  const List_Row row = Row_Of(item);
  if (Trim_At_Nul(row.text).isEmpty()) {
    Tell_Nothing_Chosen();
    return;
  }
  // The site is opened with the values now in the two boxes, so a change the user made there
  // counts rather than the stored header. The window title is renewed only if Open_Genba reports
  // success.
  if (GenbaDialogKind == 0) {
    QComboBox* datum = Control<QComboBox>(this, QStringLiteral("CmbDatum"));
    std::optional<Byte> datum_index;
    // Without a choice currentIndex() is -1, which the cast to Byte would turn into a seemingly
    // real index; the optional stays empty instead.
    if (datum->currentIndex() >= 0) datum_index = Byte(datum->currentIndex());
    if (Open_Genba(row.name, Parse_Integer(Control<QComboBox>(this, QStringLiteral("Combo1"))->currentText()),
                   datum_index))
      if (frmMenu* menu = Menu_Form()) menu->setWindowTitle(Site_Or_Version_Caption());
    return;
  }
  // Kind 9 is loaded by cmdOK_Click from List2 and does not belong here. Setting the kind to 0
  // also means that done() finds none of the kinds it has closing steps for.
  if (GenbaDialogKind == 9 || !Genba_Dialog_Kind(GenbaDialogKind)) {
    GenbaDialogKind = 0;
    return;
  }
  Open_Site_File(GenbaDialogKind, row, lot_file_deleted_ == 1);
}

// For kind 9 the selected rows are gathered from top to bottom, so the files are passed on in list
// order and not in the order they were clicked.
void frmGenba::cmdOK_Click() {
  if (GenbaDialogKind == 9) {
    QListWidget* l2 = Control<QListWidget>(this, QStringLiteral("List2"));
    std::vector<List_Row> chosen;
    for (int i = 0; i < l2->count(); ++i)
      if (l2->item(i)->isSelected()) chosen.push_back(Row_Of(l2->item(i)));
    Load_Selected_Kvt_Files(chosen);
  } else {
    Open_Genba_Item(Control<QListWidget>(this, QStringLiteral("List1"))->currentItem());
  }
  Pump_Events();
  accept();
}

// Leaves the preview. List2 was merely hidden, so its selection is still there: with `load` those
// files are loaded and stay selected, otherwise both selection and current row are dropped, and
// another preview needs a new row first. Clearing showing_contents_ makes the next cancel close
// the dialog.
void frmGenba::Back_To_List(bool load) {
  QListWidget* l1 = Control<QListWidget>(this, QStringLiteral("List1"));
  QListWidget* l2 = Control<QListWidget>(this, QStringLiteral("List2"));
  std::vector<List_Row> chosen;
  for (int i = 0; i < l2->count(); ++i)
    if (l2->item(i)->isSelected()) chosen.push_back(Row_Of(l2->item(i)));
  Control<QPushButton>(this, QStringLiteral("CmdDisp"))->setText(QStringLiteral("確認"));
  Control<QWidget>(this, QStringLiteral("CmdDel"))->setVisible(true);
  Control<QWidget>(this, QStringLiteral("cmdOK"))->setVisible(true);
  l1->clear();
  l1->setVisible(false);
  l2->setVisible(true);
  if (load) {
    Load_Selected_Kvt_Files(chosen);
  } else {
    l2->clearSelection();
    l2->setCurrentRow(-1);
  }
  showing_contents_ = 0;
}

// During a preview cancel goes back one step, to the file list; otherwise it closes the dialog
// through reject() and so through done().
void frmGenba::cmdCancel_Click() {
  if (showing_contents_ != 0) {
    Back_To_List(false);
    return;
  }
  reject();
}

void frmGenba::done(int result) {
  // The closing steps of every way out of the dialog.
  if (GenbaDialogKind >= 4 && GenbaDialogKind <= 7) {
    RawLogOpen = 0;
  } else if (GenbaDialogKind == 3) {
    // A single confirmed deletion in kind 3 is enough for the reload. Answering no to a later
    // delete question does not undo it, since CmdDel_Click resets the flag after the answer.
    if (lot_file_deleted_ == 1) Services().Load_All_Kakuti();
    RawLogOpen = 0;
    WorkFilePath.clear();
  }
  Form_Dialog::done(result);
}

// Switches between file list and preview. While the preview shows, this button takes the caption
// and place in the flow of the hidden OK button. It previews the current row of List2, which is
// one file even when several are selected. The preview rows are plain text without NameRole data,
// so they name no file.
void frmGenba::CmdDisp_Click() {
  QListWidget* l1 = Control<QListWidget>(this, QStringLiteral("List1"));
  QListWidget* l2 = Control<QListWidget>(this, QStringLiteral("List2"));
  if (showing_contents_ == 0) {
    const List_Row row = Row_Of(l2->currentItem());
    if (Trim_At_Nul(row.text).isEmpty()) return;
    showing_contents_ = -1;
    Control<QPushButton>(this, QStringLiteral("CmdDisp"))->setText(QStringLiteral("ＯＫ"));
    Control<QWidget>(this, QStringLiteral("CmdDel"))->setVisible(false);
    Control<QWidget>(this, QStringLiteral("cmdOK"))->setVisible(false);
    l1->clear();
    l1->addItems(Kvt_Preview_Rows(GenbaFolder + row.name));
    l2->setVisible(false);
    l1->setVisible(true);
  } else {
    // Back to the list; the files chosen there are loaded, the dialog stays.
    Back_To_List(true);
  }
}

// Deletes the current row alone, even where kind 9 has several selected. The name is tested here
// rather than the text, because the name is what gets removed.
void frmGenba::CmdDel_Click() {
  const bool files9 = GenbaDialogKind == 9;
  QListWidget* list = Control<QListWidget>(this, files9 ? QStringLiteral("List2") : QStringLiteral("List1"));
  const List_Row row = Row_Of(list->currentItem());
  if (Trim_At_Nul(row.name).isEmpty()) {
    Tell_Nothing_Chosen();
    return;
  }
  // The site of GenbaName is protected even before it is opened: it is the
  // last site of the previous run.
  if (GenbaDialogKind == 0 && row.name.compare(Trim_At_Nul(GenbaName), Qt::CaseInsensitive) == 0) {
    Show_Message(QStringLiteral("選択されている現場は削除できません。"));
    return;
  }
  PlayBeep(26);
  if (Ask_Message(row.base + QStringLiteral(" を削除しますか。"), MsgYesNo) != AnsYes) return;
  lot_file_deleted_ = 0;
  if (GenbaDialogKind == 0) {
    Remove_Genba_Folder(row.name);
  } else {
    Remove_Site_File(GenbaDialogKind, row.name);
    // Kinds 12 and 13 leave the flag at 0, so opening a file afterwards is not told of a deletion.
    if (GenbaDialogKind != 12 && GenbaDialogKind != 13) lot_file_deleted_ = 1;
  }
  List_Genba_Files(list);
}

// The row is a copy, which matters because Form_Activate clears the list and deletes the item it
// came from. If the edit returns false, nothing is refreshed.
void frmGenba::CmdNini_Click() {
  const List_Row row = Row_Of(Control<QListWidget>(this, QStringLiteral("List1"))->currentItem());
  if (Trim_At_Nul(row.text).isEmpty()) {
    Tell_Nothing_Chosen();
    return;
  }
  if (!Edit_Genba_Local_Grid(row.name, this)) return;
  Form_Activate();
  // The refill makes the open site's row current; the site just edited stays
  // the chosen one, so that OK opens it and not the open site again.
  QListWidget* l1 = Control<QListWidget>(this, QStringLiteral("List1"));
  for (int i = 0; i < l1->count(); ++i)
    if (l1->item(i)->data(NameRole).toString() == row.name) {
      l1->setCurrentRow(i);
      break;
    }
}

// GenbaDialogKind must be set before the call. Each call builds a new dialog, so the deletion and
// preview flags start at 0.
void Show_frmGenba(QWidget* parent) {
  frmGenba form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
