// The main menu's data panels: data management (Frame2: loads, saves and
// exports of the open site), data communication (Frame3: files over the
// serial port), the option panel Frame4 of a save or export (instrument and
// job names, the kinds of points, lots and lines) and the file panel Frame5
// (a folder browser with a file name box, and the log of a transfer).
//
// A button sets DataOperation and opens a dialog or a panel; Run_Data_Operation
// carries the operation out through the readers and writers of the formats.
// A receive from the port goes on after it, in the port's receive events and
// the menu's one-second Timer1, until ten seconds pass without data or the
// user cancels.
#pragma once

#include <QObject>
#include <QString>

#include "core/Types.h"

class QWidget;

namespace brolvex {

class frmMenu;

class Data_Panels final : public QObject {
 public:
  explicit Data_Panels(frmMenu& menu);

  // ---- Buttons of the panels.
  void cmdSimaLoad_Click();
  void CmdSDLoad_Click();
  void CmdKvtLoad_Click();
  void CmdSimaSave_Click();
  void cmDSdSave_Click();
  void cmDKVTSave_Click();
  void CmdTopcon_Click();
  void cmdOudan_Click();
  void CmdGPSSima_Click();
  void cmdTsNameOK_Click();
  void cmdTsNameCancel_Click();
  void CmdSimaJyusin_Click();
  void CmdsimaSousin_Click();
  void CmdTSJyusin_Click();
  void CmdTSSousin_Click();
  void cmdOK_Click();
  void Cmdcancel_Click();
  // The file-type options and the list of the file panel.
  void Option_Click(const QString& option);
  void Pick_File_List_Item();
  // The menu's Timer1: ends a receive after ten seconds without data.
  void Timer1_Timer();
  // The port's receive event during a panel receive.
  void CommM_OnComm();

  // Fills List1 with the folders and the files of `extension` (no point)
  // of the folder that `name` leads to.
  void List_Files(const QString& name, const QString& extension);
  // Carries out DataOperation; `path` is the dialog's choice (the transfers
  // take the name from txtFname).
  void Run_Data_Operation(const QString& path);
  // Timer1 off, sound 3, the transfer log emptied and shown with its title.
  void Show_Transfer_View();

 private:
  void Show_Option_Panel(const QString& caption, bool names, bool sima_options, bool lots);
  void Hide_Option_Panel();
  void Open_Transfer_Panel(Byte operation, const QString& caption, bool instrument);
  bool Open_Load_Dialog(Byte operation, const QString& filter);
  void Save_Dialog_Then_Run(const QString& filter);
  QString Transfer_Extension() const;
  void Panel_Send(const QString& path);
  void Panel_Receive(const QString& path);
  void Finish_Receive();
  void Log_Line(const QString& line);
  QWidget* W(const char* name) const;

  frmMenu& menu_;
  QString rx_path_;       // the file being received (RxFile)
  QByteArray rx_bytes_;   // what it holds so far
  bool rx_full_ = false;
  std::int64_t rx_last_second_ = 0;   // RxLastSecond, on the monotonic clock
};

// Builds the option and file panels on the menu and wires the buttons of
// the data panels (the Attach_Data_Panels row).
void Attach_Data_Panels(QWidget* menu);
// The panels of the menu; null before they are attached.
Data_Panels* Menu_Data_Panels();

// The path with its last extension replaced by `extension` (".crd"), or
// given it when the file name has none; with `only_missing` an existing
// extension is kept.
QString With_Extension(const QString& path, const QString& extension, bool only_missing);

}  // namespace brolvex
