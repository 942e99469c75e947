/*
 * Adds the option and file panels to the main menu and runs the loads, saves, exports and serial
 * transfers started from it. A button handler stores its number in DataOperation, and
 * Run_Data_Operation reads it again after the dialogs, so it must not change in between.
 * Panel_Send does its whole job in one call; Panel_Receive only starts one, and CommM_OnComm and
 * Timer1_Timer carry it on until Finish_Receive saves what came. The TransferState of the menu
 * tells the stage: 0 idle, 1 receiving, 3 sending.
 */
#include "exchange/Data_Panels_gui.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/Files.h"
#include "core/Forms_gui.h"
#include "core/Genba.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/frmMenu.h"
#include "exchange/Coordinate_Files.h"
#include "exchange/Exchange_State.h"
#include "exchange/File_List.h"
#include "exchange/Gps_Exports.h"
#include "exchange/Kml_File.h"
#include "exchange/Serial_Transfer.h"
#include "exchange/Sima_File.h"
#include "exchange/Web_Map.h"
#include "instruments/Data_Port.h"
#include "instruments/Link_State.h"
#include "instruments/Serial_Link.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/File_Dialog.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/SerialPort.h"
#include "platform/Progress.h"
#include "platform/Read_Limits.h"

namespace brolvex {
namespace {

const QString Wait_Text = QStringLiteral("しばらくお待ちください。 ");
const QByteArray CrLf("\r\n");
constexpr int Receive_Silence_Seconds = 10;

// Handed out by reference, so that Attach_Data_Panels can set the pointer and the destroyed
// handler can clear it.
Data_Panels*& Panels() {
  static Data_Panels* panels = nullptr;
  return panels;
}

// The serial operations: 4 and 5 receive from and send to a PC, 10 and 11 do the same with a TS.
// They take a file name from txtFname, while the other operations are given a path.
bool Is_Transfer(Byte op) { return op == 4 || op == 5 || op == 10 || op == 11; }

// The part of a path after its last "/".
QString File_Part(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// The position sets the place in the export options: Check1 goes to options[1] and Check8 to
// options[8]. Place 0 is filled from ChkMemo, for a SIMA save only.
const char* const Kind_Boxes[] = {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8"};

}  // namespace

// A dot counts only after the last slash, so "/a.b/site" has no extension and becomes
// "/a.b/site.sim". With only_missing "site.txt" stays as it is; without it the name becomes
// "site.sim". An empty extension just strips the old one, as the transfers need.
QString With_Extension(const QString& path, const QString& extension, bool only_missing) {
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  const bool has = dot > slash;
  if (has && only_missing) return path;
  return (has ? path.left(dot) : path) + extension;
}

Data_Panels* Menu_Data_Panels() { return Panels(); }

// Does nothing for a null widget, a widget that is no frmMenu, or a menu that already has its
// panels; a second object would connect the buttons twice. The new object is a child of the menu,
// which deletes it.
void Attach_Data_Panels(QWidget* menu_widget) {
  auto* menu = dynamic_cast<frmMenu*>(menu_widget);
  if (!menu || menu->findChild<QObject*>(QStringLiteral("DataPanels"), Qt::FindDirectChildrenOnly)) return;
  Panels() = new Data_Panels(*menu);
}

Data_Panels::Data_Panels(frmMenu& menu) : QObject(&menu), menu_(menu) {
  // Attach_Data_Panels looks for this name to see whether the menu already has its panels.
  setObjectName(QStringLiteral("DataPanels"));
  // Keeps Menu_Data_Panels from returning a dangling pointer once the menu has deleted this
  // object.
  QObject::connect(this, &QObject::destroyed, [] { Panels() = nullptr; });

  // ---- The option panel.
  QWidget* f4 = W("Frame4");
  QGroupBox* f9 = Add_Frame(f4, QStringLiteral("Frame9"), QString(), 120, 120, 4320, 900);
  Add_Label(f9, QStringLiteral("Label1"), QStringLiteral("ＴＳ名　："), 120, 180, 1080, 270);
  QLineEdit* ts = Add_Text(f9, QStringLiteral("TxtTsName"), 12, 1200, 120, 2880, 330);
  Add_Label(f9, QStringLiteral("Label2"), QStringLiteral("ＪＯＢ名："), 120, 540, 1080, 270);
  QLineEdit* job = Add_Text(f9, QStringLiteral("TxtJobName"), 12, 1200, 480, 2880, 330);
  QGroupBox* f10 = Add_Frame(f4, QStringLiteral("Frame10"), QString(), 120, 1080, 4320, 1080);
  Add_Check(f10, QStringLiteral("ChkSima"), QStringLiteral("結線を開放画地"), 120, 120, 4080, 270);
  Add_Check(f10, QStringLiteral("Check9"), QStringLiteral("拡張SIMA"), 120, 420, 4080, 270);
  Add_Check(f10, QStringLiteral("ChkMemo"), QStringLiteral("点名>メモ"), 120, 720, 4080, 270);
  QGroupBox* f11 = Add_Frame(f4, QStringLiteral("Frame11"), QStringLiteral("保存座標設定"), 120, 2220, 4320, 1320);
  const char* kinds[][2] = {{"Check1", "入力、SIMA"}, {"Check2", "ﾄﾗﾊﾞｰｽ計算"}, {"Check3", "GPS測定"},
                            {"Check4", "交点計算"},   {"Check5", "路線計算"},   {"Check6", "その他"}};
  // Two columns, filled row by row: k = 3 lands in the right column of the second row, at 120 +
  // 2100 = 2220 and 300 + 330 = 630.
  for (int k = 0; k < 6; ++k)
    Add_Check(f11, QString::fromLatin1(kinds[k][0]), QString::fromUtf8(kinds[k][1]), 120 + (k % 2) * 2100,
              300 + (k / 2) * 330, 2000, 270);
  QGroupBox* f12 = Add_Frame(f4, QStringLiteral("Frame12"), QStringLiteral("画地、結線"), 120, 3600, 4320, 660);
  Add_Check(f12, QStringLiteral("Check7"), QStringLiteral("画地"), 120, 300, 2000, 270);
  Add_Check(f12, QStringLiteral("Check8"), QStringLiteral("結線"), 2220, 300, 2000, 270);
  // Run_Data_Operation reads these boxes even when their frame is hidden, so an export that does
  // not offer the lot options still passes them as checked unless they were cleared earlier.
  for (const char* b : Kind_Boxes) Control<QCheckBox>(f4, QString::fromLatin1(b))->setChecked(true);
  Add_Button(f4, QStringLiteral("cmdTsNameOK"), QStringLiteral("ＯＫ"), 120, 4440, 2100, 540);
  Add_Button(f4, QStringLiteral("cmdTsNameCancel"), QStringLiteral("ｷｬﾝｾﾙ"), 2340, 4440, 2100, 540);
  Install_Key_Filter(ts, 1, [job] { job->setFocus(); });
  Install_Key_Filter(job, 1);

  // ---- The file panel.
  QWidget* f5 = W("Frame5");
  Add_Label(f5, QStringLiteral("LblDir"), QString(), 120, 120, 4320, 270)->setAutoFillBackground(true);
  Add_Label(f5, QStringLiteral("Label3"), QStringLiteral("ﾌｧｲﾙ名："), 120, 510, 900, 270);
  // Names picked from the list are kept whole, beyond what one types.
  Add_Text(f5, QStringLiteral("txtFname"), 255, 1020, 450, 3420, 330);
  auto* list = Add_List(f5, QStringLiteral("List1"), 120, 900, 4320, 2640, true);
  QGroupBox* f6 = Add_Frame(f5, QStringLiteral("Frame6"), QString(), 120, 3600, 4320, 540);
  const char* options[][2] = {{"Option5", "SIM"}, {"Option3", "TXT"}, {"Option4", "KVT"}, {"Option6", "SD"}};
  for (int k = 0; k < 4; ++k)
    Add_Option(f6, QString::fromLatin1(options[k][0]), QString::fromLatin1(options[k][1]), 120 + k * 1050, 180, 960, 270);
  Add_Button(f5, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 120, 4260, 2100, 540);
  Add_Button(f5, QStringLiteral("Cmdcancel"), QStringLiteral("ｷｬﾝｾﾙ"), 2340, 4260, 2100, 540);
  Add_Label(f5, QStringLiteral("Label4"), QString(), 120, 4920, 4320, 270)->hide();
  auto* log = new QPlainTextEdit(f5);
  log->setObjectName(QStringLiteral("TxtCom"));
  log->setReadOnly(true);
  log->setGeometry(8, 348, 288, 64);
  log->hide();

  // ---- Wiring.
  const auto on = [this](const char* name, void (Data_Panels::*handler)()) {
    QObject::connect(Control<QPushButton>(&menu_, QString::fromLatin1(name)), &QPushButton::clicked, this,
                     [this, handler] { (this->*handler)(); });
  };
  on("cmdSimaLoad", &Data_Panels::cmdSimaLoad_Click);
  on("CmdSDLoad", &Data_Panels::CmdSDLoad_Click);
  on("CmdKvtLoad", &Data_Panels::CmdKvtLoad_Click);
  on("CmdSimaSave", &Data_Panels::CmdSimaSave_Click);
  on("cmDSdSave", &Data_Panels::cmDSdSave_Click);
  on("cmDKVTSave", &Data_Panels::cmDKVTSave_Click);
  on("CmdTopcon", &Data_Panels::CmdTopcon_Click);
  on("cmdOudan", &Data_Panels::cmdOudan_Click);
  on("CmdGPSSima", &Data_Panels::CmdGPSSima_Click);
  on("cmdTsNameOK", &Data_Panels::cmdTsNameOK_Click);
  on("cmdTsNameCancel", &Data_Panels::cmdTsNameCancel_Click);
  on("CmdSimaJyusin", &Data_Panels::CmdSimaJyusin_Click);
  on("CmdsimaSousin", &Data_Panels::CmdsimaSousin_Click);
  on("CmdTSJyusin", &Data_Panels::CmdTSJyusin_Click);
  on("CmdTSSousin", &Data_Panels::CmdTSSousin_Click);
  on("cmdOK", &Data_Panels::cmdOK_Click);
  on("Cmdcancel", &Data_Panels::Cmdcancel_Click);
  for (const char* o : {"Option5", "Option3", "Option4", "Option6"}) {
    const QString name = QString::fromLatin1(o);
    // Connected to clicked and not to toggled, so setting a button from code does not list files;
    // Open_Transfer_Panel allows for this.
    QObject::connect(Control<QRadioButton>(f6, name), &QRadioButton::clicked, this,
                     [this, name] { Option_Click(name); });
  }
  QObject::connect(list, &QListWidget::itemClicked, this, [this] { Pick_File_List_Item(); });
  if (auto* timer = menu_.findChild<QTimer*>(QStringLiteral("Timer1")))
    QObject::connect(timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  QObject::connect(&CommM(), &SerialPort::OnComm, this, [this] { CommM_OnComm(); });
}

QWidget* Data_Panels::W(const char* name) const { return Control<QWidget>(&menu_, QString::fromLatin1(name)); }

// ---- Loads.
bool Data_Panels::Open_Load_Dialog(Byte operation, const QString& filter) {
  // Set before the dialog, because Run_Data_Operation gets the operation from here and not as an
  // argument. A cancelled dialog leaves the number standing.
  DataOperation = operation;
  QString path;
  if (!Show_File_Dialog(DialogOpen, filter, path, QString())) return false;
  Run_Data_Operation(path);
  return true;
}

void Data_Panels::cmdSimaLoad_Click() { Open_Load_Dialog(1, QStringLiteral("*.sim|*.SIM")); }
void Data_Panels::CmdSDLoad_Click() { Open_Load_Dialog(6, QStringLiteral("*.crd|*.CRD")); }
void Data_Panels::CmdKvtLoad_Click() { Open_Load_Dialog(7, QStringLiteral("*.kvt|*.KVT")); }

// ---- Saves and exports through the option panel.
void Data_Panels::Show_Option_Panel(const QString& caption, bool names, bool sima_options, bool lots) {
  menu_.setWindowTitle(caption);
  W("Frame2")->hide();
  QWidget* f4 = W("Frame4");
  f4->move(0, 0);
  W("Frame9")->setVisible(names);
  W("Frame10")->setVisible(sima_options);
  W("Frame12")->setVisible(lots);
  f4->show();
}

void Data_Panels::Hide_Option_Panel() {
  W("Frame4")->hide();
  W("Frame2")->show();
}

void Data_Panels::CmdSimaSave_Click() {
  DataOperation = 2;
  Show_Option_Panel(QStringLiteral("SIMA保存"), false, true, true);
}

void Data_Panels::cmDSdSave_Click() {
  DataOperation = 8;
  // The default goes into the setting itself, so it stays even when the panel is cancelled.
  if (Trim_Blanks(TsName).isEmpty()) TsName = QStringLiteral("SET");
  Show_Option_Panel(QStringLiteral("SD座標保存"), true, false, false);
  Control<QLineEdit>(&menu_, QStringLiteral("TxtTsName"))->setText(TsName);
  Control<QLineEdit>(&menu_, QStringLiteral("TxtJobName"))->setText(JobName);
  W("TxtTsName")->setFocus();
}

void Data_Panels::cmDKVTSave_Click() {
  // The KVT save borrows the panel of the SD save. That call sets operation 8 and its own title,
  // so both have to be replaced after it, not before.
  cmDSdSave_Click();
  DataOperation = 9;
  menu_.setWindowTitle(QStringLiteral("KVT座標保存"));
}

void Data_Panels::CmdTopcon_Click() {
  DataOperation = 14;
  Show_Option_Panel(QStringLiteral("GoogleEarth kml"), false, false, false);
}

void Data_Panels::cmdOudan_Click() {
  DataOperation = 15;
  Show_Option_Panel(QStringLiteral("Yahoo 地図"), false, false, false);
}

void Data_Panels::CmdGPSSima_Click() {
  DataOperation = 1;
  QString log;
  // The first dialog only picks the log to read. Cancelling it ends here, before GpsLogPath or the
  // operation number 3 is set.
  if (!Show_File_Dialog(DialogOpen, QStringLiteral("*.nme|*.NME|*.gpx|*.GPX"), log, QString())) return;
  GpsLogPath = log;
  DataOperation = 3;
  // Only an NMEA log offers a text table besides SIMA; a GPX log can be written as SIMA alone.
  const QString filter = log.contains(QStringLiteral(".NME"), Qt::CaseInsensitive)
                             ? QStringLiteral("*.sim|*.SIM|*.txt|*.TXT")
                             : QStringLiteral("*.sim|*.SIM");
  QString path;
  if (Show_File_Dialog(DialogSave, filter, path, QString())) Run_Data_Operation(path);
}

// The option panel goes away whether or not a file was chosen. Its check boxes keep their state
// while hidden, so Run_Data_Operation can still read them.
void Data_Panels::Save_Dialog_Then_Run(const QString& filter) {
  QString path;
  const bool chosen = Show_File_Dialog(DialogSave, filter, path, QString());
  Hide_Option_Panel();
  if (chosen) Run_Data_Operation(path);
}

void Data_Panels::cmdTsNameOK_Click() {
  switch (DataOperation) {
    case 2: Save_Dialog_Then_Run(QStringLiteral("*.sim|*.SIM")); return;
    case 14: Save_Dialog_Then_Run(QStringLiteral("*.kml|*.KML|*.pot|*.POT|*.nme|*.NME")); return;
    case 15: Save_Dialog_Then_Run(QStringLiteral("*.html|*.html")); return;
    case 8:
    case 9: {
      const QString name = Control<QLineEdit>(&menu_, QStringLiteral("TxtTsName"))->text();
      // A blank name is refused with the panel left open for another try; TsName and JobName
      // change only after this test.
      if (name.trimmed().isEmpty()) {
        Tell_Refusal(QStringLiteral("ＴＳ名を入力してください。"));
        return;
      }
      TsName = name;
      JobName = Control<QLineEdit>(&menu_, QStringLiteral("TxtJobName"))->text();
      Save_Dialog_Then_Run(DataOperation == 8 ? QStringLiteral("*.crd|*.CRD") : QStringLiteral("*.kvt|*.KVT"));
      return;
    }
    default: Hide_Option_Panel();
  }
}

// DataOperation holds no transfer while the option panel is open, so Cmdcancel_Click takes its
// other branch, which shows Frame2 again and restores the title.
void Data_Panels::cmdTsNameCancel_Click() {
  W("Frame4")->hide();
  Cmdcancel_Click();
}

// ---- The communication panel.
void Data_Panels::Open_Transfer_Panel(Byte operation, const QString& caption, bool instrument) {
  DataOperation = operation;
  menu_.Frame_Set();
  menu_.setWindowTitle(caption);
  Control<QLabel>(&menu_, QStringLiteral("Label4"))->setText(caption);
  // The folder last listed is kept between transfers. Run_Data_Operation empties it for the other
  // operations, and the next panel then starts at the site's folder again.
  if (FileListFolder.isEmpty()) FileListFolder = GenbaFolder;
  auto* sim = Control<QRadioButton>(&menu_, QStringLiteral("Option5"));
  auto* txt = Control<QRadioButton>(&menu_, QStringLiteral("Option3"));
  auto* kvt = Control<QRadioButton>(&menu_, QStringLiteral("Option4"));
  // This caption is more than text: Option_Click and Pick_File_List_Item read it to decide between
  // sim and xyh files.
  sim->setText(instrument ? QStringLiteral("XYH") : QStringLiteral("SIM"));
  for (const char* o : {"Option5", "Option4", "Option6"}) W(o)->setEnabled(true);
  // Text files are not offered for a TS; Transfer_Extension refuses them there as well.
  txt->setEnabled(!instrument);
  QRadioButton* first = instrument ? kvt : sim;
  // click() checks the button and lists its files through the clicked signal. A button that is
  // already checked needs no click, so the list is filled directly, for the folder may have
  // changed since.
  if (first->isChecked()) Option_Click(first->objectName());
  else first->click();
  W("txtFname")->setFocus();
}

void Data_Panels::CmdSimaJyusin_Click() { Open_Transfer_Panel(4, QStringLiteral("PCから受信"), false); }
void Data_Panels::CmdsimaSousin_Click() { Open_Transfer_Panel(5, QStringLiteral("PCへ送信"), false); }
void Data_Panels::CmdTSJyusin_Click() { Open_Transfer_Panel(10, QStringLiteral("TSから受信"), true); }
void Data_Panels::CmdTSSousin_Click() { Open_Transfer_Panel(11, QStringLiteral("TSへ送信"), true); }

void Data_Panels::Option_Click(const QString& option) {
  if (option == u"Option5") {
    const bool sim = Control<QRadioButton>(&menu_, option)->text().contains(QStringLiteral("SIM"));
    List_Files(QString(), sim ? QStringLiteral("sim") : QStringLiteral("xyh"));
  } else if (option == u"Option3") {
    List_Files(QString(), QStringLiteral("txt"));
  } else if (option == u"Option4") {
    List_Files(QString(), QStringLiteral("kvt"));
  } else if (option == u"Option6") {
    List_Files(QString(), QStringLiteral("crd"));
  }
}

void Data_Panels::List_Files(const QString& name, const QString& extension) {
  auto* list = Control<QListWidget>(&menu_, QStringLiteral("List1"));
  list->clear();
  const File_List_View view = List_Folder(FileListFolder, name, extension, DataFolder);
  for (const File_List_Entry& e : view.entries) {
    auto* item = new QListWidgetItem(e.text, list);
    // The text shown may differ from the name, so the bare name and the folder mark are stored
    // with the item for Pick_File_List_Item.
    item->setData(Qt::UserRole, e.name);
    item->setData(Qt::UserRole + 1, e.folder);
  }
  Control<QLabel>(&menu_, QStringLiteral("LblDir"))->setText(view.folder.right(30));
  // The parent is cut at the slash before the closing one: "/data/site/" loses its last slash, the
  // slash at position 5 is found, and the first 6 characters give "/data/". The root is its own
  // parent. This relies on the folder ending in "/".
  FileListParent = view.folder == u"/" ? view.folder : view.folder.left(view.folder.left(view.folder.size() - 1).lastIndexOf(u'/') + 1);
  FileListFolder = view.folder;
}

void Data_Panels::Pick_File_List_Item() {
  auto* list = Control<QListWidget>(&menu_, QStringLiteral("List1"));
  QListWidgetItem* item = list->currentItem();
  if (!item) return;
  const QString name = item->data(Qt::UserRole).toString();
  // A file only fills in the name, and nothing runs until OK is clicked; a folder is opened in the
  // list with the extension of the checked option.
  if (!item->data(Qt::UserRole + 1).toBool()) {
    Control<QLineEdit>(&menu_, QStringLiteral("txtFname"))->setText(name);
    return;
  }
  QString ext;
  auto* sim = Control<QRadioButton>(&menu_, QStringLiteral("Option5"));
  // The caption doubles as the extension: "SIM" gives sim and "XYH" gives xyh.
  if (sim->isChecked()) ext = sim->text().toLower();
  else if (Control<QRadioButton>(&menu_, QStringLiteral("Option4"))->isChecked()) ext = QStringLiteral("kvt");
  else if (Control<QRadioButton>(&menu_, QStringLiteral("Option3"))->isChecked()) ext = QStringLiteral("txt");
  else if (Control<QRadioButton>(&menu_, QStringLiteral("Option6"))->isChecked()) ext = QStringLiteral("crd");
  else return;
  List_Files(name, ext);
}

// The empty path is enough for a transfer, which reads its name from txtFname.
void Data_Panels::cmdOK_Click() { Run_Data_Operation(QString()); }

// Also the common way back to the menu after finished work, not only a cancel: Run_Data_Operation,
// the receive event and the silence timer end here too.
void Data_Panels::Cmdcancel_Click() {
  const Byte op = DataOperation;
  if (Is_Transfer(op)) {
    W("Frame3")->show();
    if (CommM().PortOpen()) CommM().Set_PortOpen(false);
    // Cancelling a running receive still saves the lines that came, unless rx_full_ is set. A
    // caller that has already finished the receive left TransferState at 0, so nothing is saved
    // twice.
    if (menu_.TransferState == 1) Finish_Receive();
  } else {
    W("Frame2")->show();
  }
  W("Frame5")->hide();
  W("TxtCom")->hide();
  W("Label4")->hide();
  menu_.setWindowTitle(Menu_Caption());
}

void Data_Panels::Show_Transfer_View() {
  // Panel_Receive handles events after it has set its path but before TransferState is 1, which
  // Timer1_Timer would take for a receive that has ended. The timer therefore rests until
  // Panel_Receive starts it again; a send leaves it stopped.
  if (auto* timer = menu_.findChild<QTimer*>(QStringLiteral("Timer1"))) timer->stop();
  PlayBeep(3);
  auto* log = Control<QPlainTextEdit>(&menu_, QStringLiteral("TxtCom"));
  log->clear();
  log->show();
  W("Label4")->show();
  menu_.setWindowTitle(Site_Or_Version_Caption());
}

void Data_Panels::Log_Line(const QString& line) {
  auto* log = Control<QPlainTextEdit>(&menu_, QStringLiteral("TxtCom"));
  log->setPlainText(Append_Transfer_Log(log->toPlainText(), line));
}

// ---- The executor.
QString Data_Panels::Transfer_Extension() const {
  const auto checked = [this](const char* o) { return Control<QRadioButton>(&menu_, QString::fromLatin1(o))->isChecked(); };
  if (checked("Option4")) return QStringLiteral(".kvt");
  if (checked("Option6")) return QStringLiteral(".crd");
  // Option3 may still be checked from an earlier PC transfer although it is disabled for a TS. The
  // function then falls through to an empty extension, and the transfer is refused.
  if (checked("Option3") && DataOperation != 10 && DataOperation != 11) return QStringLiteral(".txt");
  if (checked("Option5")) return DataOperation == 10 || DataOperation == 11 ? QStringLiteral(".xyh") : QStringLiteral(".sim");
  return QString();
}

// A changed name that already names a file is asked about first.
static bool May_Write(const QString& chosen, const QString& written) {
  // An unchanged name is the one picked in the save dialog. The question is for a name that the
  // extension rule made: "site.txt" picked for an SD save is written as "site.crd".
  if (chosen == written || !File_Exists(written)) return true;
  return Ask_Message(QStringLiteral("上書きしますか。") + QStringLiteral("\r\n") + written, MsgYesNo) == AnsYes;
}

void Data_Panels::Run_Data_Operation(const QString& path) {
  auto* dir = Control<QLabel>(&menu_, QStringLiteral("LblDir"));
  // The folder label doubles as the progress display, so its text and colours are kept here and
  // put back after the operation.
  const QString dir_caption = dir->text();
  const QPalette dir_palette = dir->palette();
  Export_Options options{};
  for (int k = 0; k < 8; ++k) options[size_t(k + 1)] = Check_Value(Control<QCheckBox>(&menu_, QString::fromLatin1(Kind_Boxes[k])));

  const Byte op = DataOperation;
  QString name;
  if (Is_Transfer(op)) {
    name = Control<QLineEdit>(&menu_, QStringLiteral("txtFname"))->text().trimmed();
  } else {
    name = path;
    FileListFolder.clear();
  }
  // Leaves before the label or the receive state is touched, and with the panel still open.
  if (name.isEmpty()) {
    Tell_Refusal(QStringLiteral("ファイル名を入力してください。"));
    return;
  }
  QPalette busy = dir_palette;
  busy.setColor(QPalette::Window, Qt::blue);
  busy.setColor(QPalette::WindowText, Qt::white);
  dir->setPalette(busy);
  DataReceiveMode = 0;
  RxBlockCount = 0;
  // The readers and writers count their points on the label meanwhile; it is
  // painted at once, as no event is handled until the operation ends.
  struct Progress_On_Label {
    // The destructor puts this sink back on every way out, so that later progress no longer goes
    // to the label.
    Progress_Sink previous;
    explicit Progress_On_Label(QLabel* label)
        : previous(Set_Progress_Sink([label](const QString& text) {
            label->setText(text);
            label->repaint();
          })) {}
    ~Progress_On_Label() { Set_Progress_Sink(std::move(previous)); }
  } progress(dir);

  const auto report = [](bool ok, const QString& file) {
    if (!ok) Show_Message(QStringLiteral("保存できませんでした。\r\n") + file);
  };
  const QString file = File_Part(name);
  switch (op) {
    case 15: {
      const QString out = With_Extension(name, QStringLiteral(".html"), false);
      if (May_Write(name, out)) Write_Web_Map_Page(out, options);
      break;
    }
    case 14: {
      // Only the file part is searched, so a folder named like an extension does not decide the
      // format. A name with neither .kml nor .nme is written as .pot: "map.txt" becomes "map.pot".
      const QString ext = file.contains(QStringLiteral(".KML"), Qt::CaseInsensitive)   ? QStringLiteral(".kml")
                          : file.contains(QStringLiteral(".NME"), Qt::CaseInsensitive) ? QStringLiteral(".nme")
                                                                                      : QStringLiteral(".pot");
      const QString out = With_Extension(name, ext, false);
      if (!May_Write(name, out)) break;
      if (ext == u".kml") Write_Kml_File(out, options);
      else if (ext == u".nme") Save_Nmea_File(out, options);
      else Save_Pot_File(out, options);
      break;
    }
    case 2: {
      // An extension the user typed is kept here: "site.dat" stays, and "site" becomes "site.sim".
      // The SD and KVT saves below replace it instead.
      const QString out = With_Extension(name, QStringLiteral(".sim"), true);
      options[0] = Check_Value(Control<QCheckBox>(&menu_, QStringLiteral("ChkMemo")));
      if (May_Write(name, out))
        report(Save_Sima_File(out, Check_Value(Control<QCheckBox>(&menu_, QStringLiteral("ChkSima"))) == 1, options,
                              Check_Value(Control<QCheckBox>(&menu_, QStringLiteral("Check9"))) == 1),
               out);
      break;
    }
    case 3: Save_Gps_Log_Table(GpsLogPath, name); break;
    case 8: {
      const QString out = With_Extension(name, QStringLiteral(".crd"), false);
      if (May_Write(name, out)) report(Save_Crd_File(out, options), out);
      break;
    }
    case 9: {
      const QString out = With_Extension(name, QStringLiteral(".kvt"), false);
      if (May_Write(name, out))
        report(Services().Save_Points_As_Kvt(out, JobName, std::vector<Integer>(options.begin(), options.end())), out);
      break;
    }
    case 1:
    case 6:
    case 7: {
      const QString ext = op == 1 ? QStringLiteral(".sim") : op == 6 ? QStringLiteral(".crd") : QStringLiteral(".kvt");
      // A file that did not open (not there, no file it can read, refused
      // whole) was told and leaves the site as it was.
      if (!Read_Sima_File(With_Extension(name, ext, true), Coordinate_File_Kind(op)).opened) break;
      Services().Calc_Data_Extents(0);
      // Reached only when the file opened. Lots and selection belong to the site as it was before
      // the load, so both are dropped.
      if (KakutiVertexTotal > 0 || KakutiCount > 0) {
        Clear_Site_Data(Site_Data::Lots);
        KakutiVertexTotal = 0;
        KakutiCount = 0;
      }
      SelectedCount = 0;
      GenbaChanged = true;
      Control<QLabel>(&menu_, QStringLiteral("Label5"))->setText(QStringLiteral("座標点数： ") + QString::number(PointCount));
      break;
    }
    case 4:
    case 10:
    case 5:
    case 11: {
      const QString ext = Transfer_Extension();
      // The checked option decides the extension, not the name: "work.kvt" with Option6 checked
      // becomes "work.crd".
      QString base = With_Extension(name, QString(), false);
      // A typed name names a file of the folder shown, nothing beyond it.
      Sanitize_File_Name(base);
      if (ext.isEmpty()) {
        Tell_Refusal(QStringLiteral("ファイルの種類を選択してください。"));
        break;
      }
      if (base.isEmpty()) {
        Tell_Refusal(QStringLiteral("ファイル名を入力してください。"));
        break;
      }
      // The parts are simply joined, so FileListFolder has to end in "/".
      const QString target = FileListFolder + base + ext;
      if (op == 5 || op == 11) Panel_Send(target);
      else Panel_Receive(target);
      break;
    }
    default: break;
  }
  dir->setText(dir_caption);
  dir->setPalette(dir_palette);
  PlayBeep(1);
  // A receive has only been started at this point; Cmdcancel_Click would close the port and finish
  // it at once. The receive event or the timer calls it later. The other operations, sends
  // included, are over by now.
  if (op != 4 && op != 10) Cmdcancel_Click();
}

// ---- Panel transfers.
void Data_Panels::Panel_Send(const QString& path) {
  const Byte op = DataOperation;
  const auto back = [this] {
    W("Frame5")->hide();
    W("Frame3")->show();
  };
  if (!File_Exists(path)) {
    Tell_Refusal(Missing_File_Text(path, Read_Kind::Points, QStringLiteral("ファイルがありません。\n") + path));
    back();
    return;
  }
  SerialPort& comm = CommM();
  // The port functions answer -1 for success, so anything else goes back to the transfer buttons.
  if ((op == 11 ? Open_Ts_Port(comm, 2) : Open_Data_Port(comm)) != -1) {
    back();
    return;
  }
  Show_Transfer_View();
  Control<QLabel>(&menu_, QStringLiteral("Label4"))->setText(op == 11 ? QStringLiteral("TSへ送信") : QStringLiteral("PCへ送信"));
  // With 0 the port raises no receive event during a send; Panel_Receive sets the threshold to 1
  // for its own work.
  comm.Set_RThreshold(0);
  const std::optional<QStringList> lines = Read_Cp932_Lines(path);
  if (!lines) {
    Ask_Message(QStringLiteral("送信: ") + QStringLiteral("ファイルを開けません。") + path, MsgOk);
    // The port was opened before the file was read, so this way out has to close it again.
    if (comm.PortOpen()) comm.Set_PortOpen(false);
    back();
    return;
  }
  // Timer1_Timer and CommM_OnComm carry a receive on only in state 1, so port events during the
  // send are ignored.
  menu_.TransferState = 3;
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == u"xyh") {
    comm.Output(Xyh_Start_Block());
    comm.Output(Xyh_Header_Block(GenbaName));
  }
  QString last;
  bool broken = false;
  for (const QString& raw : *lines) {
    last = raw.trimmed();
    if (last.isEmpty()) continue;
    Log_Line(last);
    // Lines of an xyh file always wait for an answer, lines of a kvt file only when TransferAckNak
    // is 1; -1 means the line was accepted. The rest go out without an answer and are spaced by
    // TransferWaitMs instead.
    if (ext == u"xyh" || (ext == u"kvt" && TransferAckNak == 1)) {
      broken = Send_Line_Wait_Ack(comm, To_Cp932(last)) != -1;
      if (broken) break;
    } else {
      comm.Output(To_Cp932(last) + CrLf);
      Wait_Ms(TransferWaitMs);
    }
    // The loop does not return to the event loop, so the log and the window are kept alive here
    // after each line.
    Pump_Events();
  }
  // A transfer broken off by the handshake finishes as after its last line,
  // so the receiving side closes its file on the end.
  if (ext == u"kvt" && !last.startsWith(QStringLiteral("Z,&,"))) {
    // Reached when the last line handled was not the end record, because the file lacks one or the
    // transfer broke off earlier.
    Log_Line(QStringLiteral("Z,&,"));
    comm.Output(QByteArray("Z,&,") + CrLf);
  }
  // Closes the block opened before the loop, also after a broken transfer.
  if (ext == u"xyh") comm.Output(Xyh_End_Block());
  Finish_Send(comm, broken);
  menu_.TransferState = 0;
}

void Data_Panels::Panel_Receive(const QString& path) {
  const Byte op = DataOperation;
  const auto back = [this] {
    W("Frame5")->hide();
    W("Frame3")->show();
  };
  // Asked before the port is opened, so that a refusal leaves both the port and the existing file
  // alone.
  if (File_Exists(path) && Ask_Message(QStringLiteral("上書きしますか。"), MsgYesNo) != AnsYes) {
    back();
    return;
  }
  SerialPort& comm = CommM();
  if ((op == 10 ? Open_Ts_Port(comm, 3) : Open_Data_Port(comm)) != -1) {
    back();
    return;
  }
  // Received text comes through the receive event, byte by byte; a sender's
  // end-of-file character ends the receive.
  comm.Set_RThreshold(1);
  comm.Set_EOFEnable(true);
  Show_Transfer_View();
  const QString ext = QFileInfo(path).suffix().toLower();
  // The receive mode follows the file type: 2 for xyh, the TransferAckNak setting for kvt, and 0
  // for the others.
  DataReceiveMode = ext == u"xyh" ? 2 : ext == u"kvt" ? TransferAckNak : 0;
  CommRxBuffer.clear();
  // A path that is not empty marks a receive whose data is still to be saved; Finish_Receive
  // empties it.
  rx_path_ = path;
  rx_bytes_.clear();
  rx_full_ = false;
  Control<QPlainTextEdit>(&menu_, QStringLiteral("TxtCom"))->setPlainText(QStringLiteral("データを送信してください。"));
  Pump_Events();
  PlayBeep(31);
  // For xyh this side speaks first: after the waiting time it sends character 5, ENQ in ASCII.
  if (DataReceiveMode == 2) {
    Wait_Ms(TransferWaitMs);
    comm.Output(QByteArray(1, 5) + CrLf);
  }
  // With PinEnabled at 1 the stored second lies 10 ahead, so the sender has about 20 seconds to
  // begin instead of 10. The first receive event replaces the value, and from then on 10 seconds
  // of silence end the transfer.
  rx_last_second_ = Tick_Ms() / 1000 + (PinEnabled == 1 ? Receive_Silence_Seconds : 0);
  if (auto* timer = menu_.findChild<QTimer*>(QStringLiteral("Timer1"))) timer->start();
  // No event may be handled between the timer start and this line: Timer1_Timer would find a path
  // without state 1 and finish the receive at once.
  menu_.TransferState = 1;
}

void Data_Panels::CommM_OnComm() {
  SerialPort& comm = CommM();
  if (menu_.TransferState != 1) return;
  if (comm.CommEvent() == SerialPort::EvEOF) {
    // The lines before the end-of-file character are in; they are saved.
    if (comm.PortOpen()) comm.Set_PortOpen(false);
    // Finishing first sets TransferState to 0, so Cmdcancel_Click only restores the menu.
    Finish_Receive();
    Cmdcancel_Click();
    return;
  }
  // Each receive event restarts the silence count that Timer1_Timer checks.
  rx_last_second_ = Tick_Ms() / 1000;
  Panel_Receive_Io io;
  io.send = [&comm](const QByteArray& b) { comm.Output(b); };
  io.write_line = [this](const QByteArray& line) {
    // The 2 stands for the line end added below. The test comes before the append, so the buffer
    // never grows past the limit.
    if (rx_bytes_.size() + line.size() + 2 > MaxReceivedFileBytes) return false;
    rx_bytes_ += line + CrLf;
    return true;
  };
  io.log = [this](const QByteArray& line) { Log_Line(From_Cp932(line)); };
  io.pause = [](int ms) { Wait_Ms(ms); };
  const Receive_Verdict v = Process_Received_Text(comm.Input(), io);
  if (v != Receive_Verdict::Going) {
    // Has to be set before Cmdcancel_Click, which runs Finish_Receive; the mark keeps the cut-off
    // data from being saved.
    rx_full_ = true;
    Show_Message(QStringLiteral("受信データが長すぎます。受信を中止しました。"));
    Cmdcancel_Click();
  }
}

void Data_Panels::Timer1_Timer() {
  if (menu_.TransferState != 1) {
    // A receive ended from outside (the menu's close box closed the port):
    // what came is kept.
    if (!rx_path_.isEmpty()) Finish_Receive();
    return;
  }
  // A last sign of life at second 100 ends the receive at the first tick from second 110 on.
  if (Tick_Ms() / 1000 < rx_last_second_ + Receive_Silence_Seconds) return;
  if (CommM().PortOpen()) CommM().Set_PortOpen(false);
  Finish_Receive();
  Cmdcancel_Click();
}

void Data_Panels::Finish_Receive() {
  if (auto* timer = menu_.findChild<QTimer*>(QStringLiteral("Timer1"))) timer->stop();
  // Cleared first, so that a port event that comes while the file is being saved is ignored.
  menu_.TransferState = 0;
  CommM().Set_EOFEnable(false);
  if (rx_path_.isEmpty()) return;
  // The path is taken and emptied in one step before the save. A timer tick or a cancel during the
  // message below then finds nothing left to save.
  const QString path = std::exchange(rx_path_, QString());
  // An oversized transfer leaves the folder as it was.
  if (!rx_full_ && !Site_Save(GenbaFolder, path, rx_bytes_) && !Tell_Refused_Site_Files())
    Ask_Message(QStringLiteral("受信: ") + QStringLiteral("保存できませんでした。\r\n") + path, MsgOk);
  rx_bytes_.clear();
  CommRxBuffer.clear();
}

}  // namespace brolvex
