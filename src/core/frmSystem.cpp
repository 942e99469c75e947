/*
 * Builds the system conditions dialog, copies the global settings into its controls, and copies
 * the controls back when OK is clicked. The constructor creates each control under a name, and
 * Form_Load and cmdOK_Click find it again by the same string, so a name has to change in all three
 * places at once. Form_Load also writes two settings itself: an empty data folder and an automatic
 * save count of 0 are replaced in memory before OK is clicked. The folder button goes through a
 * chooser function that can be exchanged.
 */
#include "core/frmSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/frmMenu.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// The static is filled with Qt's folder dialog on the first call and handed out by reference, so
// Set_Folder_Chooser replaces the very object that cmdDir1_Click calls. Qt returns an empty string
// for a cancelled dialog, which becomes nullopt here.
Folder_Chooser& Chooser() {
  static Folder_Chooser c = [](const QString& start) -> std::optional<QString> {
    const QString d = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                        QStringLiteral("現場データ フォルダ"), start);
    if (d.isEmpty()) return std::nullopt;
    return d;
  };
  return c;
}

// Kept as text for the combo; cmdOK_Click parses the chosen one into a Byte, so an added entry
// must be a whole number no larger than 255.
const QStringList AutoSaveItems = {QStringLiteral("1"),  QStringLiteral("5"),  QStringLiteral("10"),
                                   QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("50")};

}  // namespace

// Returns the chooser installed until now, so that the caller can put it back afterwards.
Folder_Chooser Set_Folder_Chooser(Folder_Chooser chooser) {
  return std::exchange(Chooser(), std::move(chooser));
}

frmSystem::frmSystem(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmSystem"), QStringLiteral("システム条件"), parent) {
  setFixedSize(Twips_To_Pixels(6000), Twips_To_Pixels(6720));
  QGroupBox* f10 = Add_Frame(this, QStringLiteral("Frame10"), QString(), 120, 60, 5760, 4080);
  f10->setVisible(false);
  Add_Check(f10, QStringLiteral("Check10"), QStringLiteral("次回、自動起動する"), 120, 240, 2700, 300);
  Add_Check(f10, QStringLiteral("Check9"), QStringLiteral("音声ガイドを使用する"), 120, 600, 2700, 300);
  Add_Check(f10, QStringLiteral("Check11"), QStringLiteral("記録簿を保存する"), 120, 960, 2700, 300);
  // The options below the frame's border, which runs under its caption.
  QGroupBox* f3 = Add_Frame(f10, QStringLiteral("Frame3"), QStringLiteral("ﾌｧｲﾙ名："), 2940, 720, 2640, 600);
  Add_Option(f3, QStringLiteral("OptiFname1"), QStringLiteral("現場名"), 120, 320, 1200, 260);
  Add_Option(f3, QStringLiteral("OptiFname2"), QStringLiteral("日付け"), 1380, 320, 1200, 260);
  Add_Check(f10, QStringLiteral("Check6"), QStringLiteral("独自ソフトキーを使用する"), 120, 1320, 3000, 300);
  Add_Check(f10, QStringLiteral("Check3"), QStringLiteral("点番管理とする"), 120, 1680, 3000, 300);
  Add_Check(f10, QStringLiteral("Check1"), QStringLiteral("直接手書きを有効にする"), 120, 2040, 3000, 300);
  Add_Check(f10, QStringLiteral("Check2"), QStringLiteral("ホイールマウスを有効にする"), 120, 2400, 3000, 300);
  QGroupBox* f1 = Add_Frame(f10, QStringLiteral("Frame1"), QString(), 360, 2700, 5160, 540);
  // The number in brackets is the WheelReverse value of the button; Form_Load builds the name from
  // the setting.
  Add_Option(f1, QStringLiteral("Option1(0)"), QStringLiteral("上縮小、下拡大"), 120, 200, 2400, 280);
  Add_Option(f1, QStringLiteral("Option1(1)"), QStringLiteral("上拡大、下縮小"), 2640, 200, 2400, 280);
  Add_Check(f10, QStringLiteral("Check4"), QStringLiteral("座標登録時に自動保存する"), 120, 3360, 3000, 300);
  QComboBox* c1 = Add_Combo(f10, QStringLiteral("Combo1"), 3240, 3330, 900, 330);
  c1->setEditable(false);
  Add_Label(f10, QStringLiteral("Label1"), QStringLiteral("回毎"), 4200, 3390, 600, 260);
  QComboBox* pda = Add_Combo(f10, QStringLiteral("cmbPda"), 3240, 3720, 1800, 330);
  // Never shown, yet Form_Load and cmdOK_Click carry PdaKind through this combo, so it has to
  // exist.
  pda->setVisible(false);

  QGroupBox* f2 = Add_Frame(this, QStringLiteral("Frame2"), QStringLiteral("現場データ フォルダ"), 120, 4200,
                            5760, 1560);
  // The drive and folder lists become one folder line and a folder dialog.
  QLineEdit* dir = Add_Text(f2, QStringLiteral("Dir1"), 0, 120, 360, 4920, 330);
  // Typing is blocked, so the line holds only what Set_Dir1 put there, and cmdOK_Click takes that
  // over as the data folder.
  dir->setReadOnly(true);
  QPushButton* browse = Add_Button(f2, QStringLiteral("cmdDir1"), QStringLiteral("..."), 5100, 360, 540, 330);
  connect(browse, &QPushButton::clicked, this, [this] { cmdDir1_Click(); });

  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 4320, 5940, 1560, 540);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// Cleaning drops doubled and closing slashes: "/data//site/" is shown as "/data/site". cmdOK_Click
// adds the closing slash again.
void frmSystem::Set_Dir1(const QString& folder) {
  QString f = QDir::cleanPath(folder);
  Control<QLineEdit>(this, QStringLiteral("Dir1"))->setText(f);
}

void frmSystem::Form_Load() {
  if (frmMenu* menu = Menu_Form()) Keep_Frame_At(this, menu->pos(), menu);
  Control<QWidget>(this, QStringLiteral("Frame10"))->setVisible(true);
  setWindowTitle(QStringLiteral("システム条件"));

  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check10")), AutoStartOn);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check9")), VoiceGuideOn);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check11")), SaveKirokubo);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check6")), OwnSoftKeys);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check1")), DirectHandwriting);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2")), WheelMouseOn);
  // Only 0 and 1 have a button. A larger value leaves both unchecked, and cmdOK_Click then stores
  // 1, because Option1(0) is not checked.
  if (WheelReverse <= 1)
    Control<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(WheelReverse))->setChecked(true);
  Control<QRadioButton>(this, KirokuboByDate != 0 ? QStringLiteral("OptiFname2") : QStringLiteral("OptiFname1"))
      ->setChecked(true);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check3")), PointNumberMode);

  QComboBox* pda = Control<QComboBox>(this, QStringLiteral("cmbPda"));
  // Filled only while empty, so that loading the same form again does not double the entries.
  if (pda->count() == 0)
    pda->addItems({QStringLiteral("一般"), QStringLiteral("E-3000"), QStringLiteral("h2210,h5550")});
  // The list position is the PdaKind value. A stored kind past the end shows as no choice, which
  // cmdOK_Click stores as 0.
  pda->setCurrentIndex(PdaKind < pda->count() ? PdaKind : -1);

  // An empty data folder becomes the program folder (the user's own data
  // folder where the program folder is not writable): the setting itself
  // changes.
  DataFolder = Data_Folder_Or_Default(DataFolder);

  // A data folder that is not there shows the current folder instead.
  const QFileInfo data(DataFolder);
  Set_Dir1(data.isDir() ? DataFolder : QDir::currentPath());

  QComboBox* every = Control<QComboBox>(this, QStringLiteral("Combo1"));
  every->addItems(AutoSaveItems);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check4")), AutoSaveOn);
  // The replacement 10 is one of the offered counts, so the search below finds it at index 2.
  if (AutoSaveEvery == 0) AutoSaveEvery = 10;
  // A count that is not offered, such as 7, leaves the combo without a choice; cmdOK_Click then
  // stores 0, and the next Form_Load turns that into 10.
  every->setCurrentIndex(-1);
  for (int i = 0; i < every->count(); ++i)
    if (Parse_Double(every->itemText(i)) == AutoSaveEvery) {
      every->setCurrentIndex(i);
      break;
    }
}

void frmSystem::cmdDir1_Click() {
  QLineEdit* dir = Control<QLineEdit>(this, QStringLiteral("Dir1"));
  // A cancelled chooser gives nullopt, and Dir1 keeps the folder it shows.
  if (const std::optional<QString> chosen = Chooser()(dir->text())) Set_Dir1(*chosen);
}

void frmSystem::cmdOK_Click() {
  AutoStartOn = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check10")));
  VoiceGuideOn = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check9")));
  SaveKirokubo = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check11")));
  OwnSoftKeys = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check6")));
  DirectHandwriting = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check1")));
  WheelMouseOn = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2")));
  WheelReverse = Control<QRadioButton>(this, QStringLiteral("Option1(0)"))->isChecked() ? 0 : 1;
  KirokuboByDate = Control<QRadioButton>(this, QStringLiteral("OptiFname1"))->isChecked() ? 0 : 1;
  PointNumberMode = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check3")));
  const int pda = Control<QComboBox>(this, QStringLiteral("cmbPda"))->currentIndex();
  // An index of -1 means no choice and would not survive the cast to Byte, so it is stored as 0.
  PdaKind = Byte(pda < 0 ? 0 : pda);

  DataFolder = Control<QLineEdit>(this, QStringLiteral("Dir1"))->text();
  // Set_Dir1 removed the closing slash, so it is put back here; the root "/" already ends in one
  // and is not doubled.
  if (!DataFolder.endsWith(QLatin1Char('/'))) DataFolder += QLatin1Char('/');

  AutoSaveOn = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check4")));
  QComboBox* every = Control<QComboBox>(this, QStringLiteral("Combo1"));
  AutoSaveEvery = every->currentIndex() < 0 ? 0 : Byte(Parse_Integer(every->currentText()));
  accept();
}

void Show_frmSystem(QWidget* parent) {
  frmSystem form(parent);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
