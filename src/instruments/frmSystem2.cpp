/*
 * Builds a fixed-size dialog from the transfer port's settings and writes the chosen values back
 * on OK. The constructor creates the controls, Form_Load copies the Transfer values into them, and
 * cmdOK_Click reads them back. Controls are looked up by object name, so a name changed in one of
 * these methods must change in the others. The last function hooks the dialog and the port's
 * closing into the service table.
 */
#include "instruments/frmSystem2.h"

#include <QApplication>

#include "core/Services.h"
#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "core/frmMenu.h"
#include "instruments/Data_Port.h"
#include "instruments/Port_Frame_gui.h"
#include "instruments/Phs_Link.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {

frmSystem2::frmSystem2(QWidget* parent)
    : Form_Dialog(QStringLiteral("frmSystem2"), QStringLiteral("システム条件"), parent) {
  setFixedSize(Twips_To_Pixels(3750), Twips_To_Pixels(3000));
  Add_Port_Frame(this, 3615, {120, 1020, 1200, 2280, 2880, 600});
  Add_Check(this, QStringLiteral("Check2"), QStringLiteral("KVT通信、ACK/NAK あり。"), 120, 1620, 3400, 300);
  Add_Label(this, QStringLiteral("Label7"), QStringLiteral("ｳｴｲﾄ  ："), 120, 2040, 900, 255);
  QLineEdit* wait = Add_Text(this, QStringLiteral("Text2"), 7, 1020, 2000, 1000, 300);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2400, 2400, 1200, 450);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  Install_Key_Filter(wait, KeyDigits, [ok] { ok->setFocus(); });
}

void frmSystem2::Form_Load() {
  if (frmMenu* menu = Menu_Form()) Keep_Frame_At(this, menu->pos(), menu);
  auto combo = [this](const char* name) { return Control<QComboBox>(this, QLatin1String(name)); };
  Fill_Port_Frame_Lists(this);
  Control<QWidget>(this, QStringLiteral("Frame1"))->setVisible(true);
  setWindowTitle(QStringLiteral("システム条件"));

  // The lists must be filled before this point, because a QComboBox without items cannot take a
  // selection.
  combo("cboPort")->setCurrentIndex(Port_List_Index(TransferComPort));
  // A stored flow above 2 selects nothing; OK then sees -1 and stores 0.
  combo("CobFlor")->setCurrentIndex(TransferFlow <= 2 ? TransferFlow : -1);
  combo("cboSettings")->setCurrentIndex(Baud_List_Index(TransferBaud));
  combo("CobPari")->setCurrentIndex(Item_Index(Parity_List_Items(), TransferParity));
  combo("CobData")->setCurrentIndex(Item_Index(Data_Bits_List_Items(), TransferDataBits));
  combo("CobStop")->setCurrentIndex(Item_Index(Stop_Bits_List_Items(), TransferStopBits));
  // Corrects the setting itself, not just the box: a stored 5 becomes 1 as the dialog loads.
  if (TransferAckNak != 0 && TransferAckNak != 1) TransferAckNak = 1;
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2")), TransferAckNak);
  Control<QLineEdit>(this, QStringLiteral("Text2"))->setText(QString::number(TransferWaitMs));
}

void frmSystem2::cmdOK_Click() {
  auto combo = [this](const char* name) { return Control<QComboBox>(this, QLatin1String(name)); };
  // Ports count from 1 and rows from 0, so row 2 stores port 3, and no selection (-1) stores 0.
  TransferComPort = combo("cboPort")->currentIndex() + 1;
  TransferBaud = Trim_At_Nul(combo("cboSettings")->currentText());
  const int flow = combo("CobFlor")->currentIndex();
  TransferFlow = Byte(flow < 0 ? 0 : flow);
  TransferParity = Trim_At_Nul(combo("CobPari")->currentText());
  TransferDataBits = Trim_At_Nul(combo("CobData")->currentText());
  TransferStopBits = Trim_At_Nul(combo("CobStop")->currentText());
  TransferAckNak = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2")));
  TransferWaitMs = Parse_Integer(Control<QLineEdit>(this, QStringLiteral("Text2"))->text());
  // Closes only after every value has been stored.
  accept();
}

void Show_frmSystem2(QWidget* parent) {
  frmSystem2 form(parent ? parent : QApplication::activeWindow());
  Run_Settings_Dialog(form);
}

void Install_Link_Dialogs() {
  // Menu_Form() is called when the dialog is opened, not here at installation.
  Services().Close_CommM.Install([] { Close_Data_Port(); });
  Services().Show_frmSystem2.Install([] { Show_frmSystem2(Menu_Form()); });
}

}  // namespace brolvex
