/*
 * Creates a site from a typed name, a datum and a zone, next to a list of the existing sites.
 * Form_Load fills the two boxes once and has to run before Form_Activate, which selects entries in
 * them and refills the list. cmdOK_Click checks the name and creates the site; each refusal leaves
 * the dialog open with the entries intact.
 */
#include "core/frmGenbaNew.h"

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/frmGenba.h"
#include "core/frmMenu.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

frmGenbaNew::frmGenbaNew(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmGenbaNew"), QStringLiteral("新規現場"), parent) {
  setFixedSize(Twips_To_Pixels(6180), Twips_To_Pixels(4500));
  Add_Label(this, QStringLiteral("Label1"), QStringLiteral("現場名　："), 120, 180, 1080, 270);
  Add_Text(this, QStringLiteral("Text1"), MaxNewSiteName, 1200, 120, 2400, 360);
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("データム："), 120, 660, 1080, 270);
  Add_Combo(this, QStringLiteral("CmbDatum"), 1200, 600, 2400, 330);
  Add_Label(this, QStringLiteral("Label3"), QStringLiteral("座標系　："), 120, 1140, 1080, 270);
  Add_Combo(this, QStringLiteral("Combo1"), 1200, 1080, 900, 330);
  Add_List(this, QStringLiteral("List1"), 120, 1560, 5940, 2820, true);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 3840, 120, 2220, 480);
  QPushButton* cancel = Add_Button(this, QStringLiteral("cmdCancel"), QStringLiteral("ｷｬﾝｾﾙ"), 3840, 720, 2220, 480);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmGenbaNew::Form_Load() {
  QComboBox* zone = Control<QComboBox>(this, QStringLiteral("Combo1"));
  // Zone n ends up at index n - 1, which Form_Activate relies on when it selects CoordZone.
  for (int i = 1; i <= 19; ++i) zone->addItem(QString::number(i));
  Fill_Datum_Combo(*Control<QComboBox>(this, QStringLiteral("CmbDatum")));
}

void frmGenbaNew::Form_Activate() {
  Set_Hourglass(11);
  QListWidget* list = Control<QListWidget>(this, QStringLiteral("List1"));
  list->clear();
  list->hide();
  const std::vector<List_Row> rows = List_Genba_Sites();
  Fill_Genba_List(list, rows);
  // Marks the open site for orientation. No handler is connected to this list, and OK takes the
  // name from Text1, so the current row has no effect on what is created.
  for (int i = 0; i < int(rows.size()); ++i)
    if (rows[std::size_t(i)].name == GenbaName) list->setCurrentRow(i);
  list->show();
  Control<QLineEdit>(this, QStringLiteral("Text1"))->clear();
  // An unset zone becomes 9 in the setting itself and not just in the box, which then stands at
  // index 8. Cancelling does not put the 0 back.
  if (CoordZone == 0) CoordZone = 9;
  QComboBox* zone = Control<QComboBox>(this, QStringLiteral("Combo1"));
  if (CoordZone >= 1 && CoordZone <= zone->count()) zone->setCurrentIndex(CoordZone - 1);
  QComboBox* datum = Control<QComboBox>(this, QStringLiteral("CmbDatum"));
  // The datum index counts from 0, so index 2 needs three entries; a larger index than the box
  // holds leaves its choice alone.
  if (datum->count() >= DatumIndex + 1) datum->setCurrentIndex(DatumIndex);
  PlayBeep(3);
  Set_Hourglass(0);
}

void frmGenbaNew::cmdOK_Click() {
  QString name = Trim_At_Nul(Control<QLineEdit>(this, QStringLiteral("Text1"))->text());
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("現場名を入力してください。"));
    return;
  }
  // The site's name goes into the settings file and the management file,
  // which hold CP932 only.
  if (const QString outside = Chars_Outside_Cp932(name); !outside.isEmpty()) {
    Tell_Refusal(Outside_Cp932_Message + outside);
    return;
  }
  // Cleaning changes the name in place, where the save-as dialog refuses such a name. It has to
  // come before the folder check, so that the name tested is the very one that is created.
  Sanitize_File_Name(name);
  // A folder of that name, in any letter case, is the same site on a file
  // system that ignores case and would be written over on one that does not.
  if (Folder_Entry_Exists(DataFolder, name)) {
    Tell_Refusal(QStringLiteral("同一現場が既にあります。変更してください。"));
    return;
  }
  QComboBox* datum = Control<QComboBox>(this, QStringLiteral("CmbDatum"));
  std::optional<Byte> datum_index;
  // An empty choice is -1 and must not reach the cast, which would make it look like a real datum;
  // the optional stays empty then.
  if (datum->currentIndex() >= 0) datum_index = Byte(datum->currentIndex());
  const bool created =
      Create_Genba(name, Parse_Integer(Control<QComboBox>(this, QStringLiteral("Combo1"))->currentText()), datum_index);
  // The title is renewed before the result is looked at, so it matches the current state after a
  // failure as well.
  if (frmMenu* menu = Menu_Form()) menu->setWindowTitle(Site_Or_Version_Caption());
  if (!created) {
    Tell_Refusal(QStringLiteral("現場を作成できませんでした。\n") + DataFolder + name);
    return;
  }
  accept();
}

void frmGenbaNew::cmdCancel_Click() { reject(); }

void Show_frmGenbaNew(QWidget* parent) {
  frmGenbaNew form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
