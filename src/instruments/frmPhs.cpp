/*
 * Edits the settings of the P-in card and can run the set-up of a serial adapter over a port of
 * its own. Form_Load copies the settings into the controls, and cmdOK_Click is the one place that
 * writes them back. Command1_Click hands comm1_ to the adapter set-up, which may leave it open.
 * For that reason OK, done and the destructor each close the port if it is open, so it is not held
 * after the dialog has gone.
 */
#include "instruments/frmPhs.h"

#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "instruments/Data_Port.h"
#include "instruments/Phs_Link.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace brolvex {

frmPhs::frmPhs(QWidget* parent) : Form_Dialog(QStringLiteral("frmPhs"), QStringLiteral("P-inシステム"), parent) {
  setFixedSize(Twips_To_Pixels(3510), Twips_To_Pixels(4320));
  QGroupBox* f3 = Add_Frame(this, QStringLiteral("Frame3"), QStringLiteral("P-in カード"), 120, 60, 3255, 1680);
  Add_Option(f3, QStringLiteral("Option1(0)"), QStringLiteral("P-in Free 1S,m@ster"), 120, 240, 3000, 300)
      ->setChecked(true);
  Add_Option(f3, QStringLiteral("Option1(1)"), QStringLiteral("P-in Free 1P"), 120, 600, 3000, 300);
  Add_Label(f3, QStringLiteral("Label1"), QStringLiteral("ポート(P-in)："), 120, 1020, 1400, 255);
  QComboBox* port = Add_Combo(f3, QStringLiteral("cboPort"), 1560, 990, 1560, 300);
  // The tooltip lists the ports present, one to a line, while the list itself is filled in
  // Form_Load.
  port->setToolTip(Present_Port_Texts().join(QLatin1Char('\n')));
  Add_Label(this, QStringLiteral("Label2"), QStringLiteral("相手の子機番号　："), 120, 1920, 1800, 255);
  QLineEdit* number = Add_Text(this, QStringLiteral("Text1"), 4, 1920, 1890, 900, 300);
  number->setAlignment(Qt::AlignCenter);
  Add_Check(this, QStringLiteral("Check1"), QStringLiteral("相手側が P-inｶｰﾄﾞ"), 120, 2340, 3200, 300);
  Add_Check(this, QStringLiteral("Check2"), QStringLiteral("杭打ち情報を送信する"), 120, 2700, 3200, 300);
  QPushButton* ok = Add_Button(this, QStringLiteral("cmdOK"), QStringLiteral("ＯＫ"), 2040, 3600, 1320, 450);
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  Install_Key_Filter(number, KeyDigits, [ok] { ok->setFocus(); });

  QGroupBox* f2 = Add_Frame(this, QStringLiteral("Frame2"), QStringLiteral("TD-PHSADの設定"), 120, 3060, 1800, 1100);
  f2->setVisible(false);
  Add_Label(f2, QStringLiteral("Label3"), QStringLiteral("TS条件で設定したポートに接続。"), 60, 240, 1700, 400);
  QPushButton* start = Add_Button(f2, QStringLiteral("Command1"), QStringLiteral("開始"), 60, 660, 900, 360);
  connect(start, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

frmPhs::~frmPhs() {
  // Covers a form destroyed without passing through done. The test makes it harmless when the port
  // is closed already.
  if (comm1_.PortOpen()) comm1_.Set_PortOpen(false);
}

void frmPhs::Form_Load() {
  // Centred over the conditions dialog that opened it.
  if (const QWidget* over = parentWidget())
    move(over->x() + over->width() / 2 - width() / 2, over->y() + over->height() / 2 - height() / 2);
  QComboBox* port = Control<QComboBox>(this, QStringLiteral("cboPort"));
  port->addItems(Port_List_Items());
  port->setCurrentIndex(Port_List_Index(PinCommPort));
  Control<QLineEdit>(this, QStringLiteral("Text1"))->setText(Pin_Dial_Digits());
  // Only the value 1 selects the second card; every other stored value falls back to the first, so
  // one option is always ticked.
  Control<QRadioButton>(this, PinCardType == 1 ? QStringLiteral("Option1(1)") : QStringLiteral("Option1(0)"))
      ->setChecked(true);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check1")), PinPartnerIsCard);
  Set_Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2")), PhsSendStakeInfo);
}

void frmPhs::cmdOK_Click() {
  // The port is released before the settings change, so a later user of the chosen port does not
  // find it held by this dialog.
  if (comm1_.PortOpen()) comm1_.Set_PortOpen(false);
  // List positions count from 0 and ports from 1: position 2 is stored as port 3. With nothing
  // selected, -1 gives 0.
  PinCommPort = Byte(Control<QComboBox>(this, QStringLiteral("cboPort"))->currentIndex() + 1);
  // The number is kept as typed, so a partner number with leading zeros is dialled as it stands.
  const QString typed = Filter_Text(KeyDigits, Control<QLineEdit>(this, QStringLiteral("Text1"))->text());
  PinDialText = typed;
  // The number is kept beside the text: "0012" stays "0012" in PinDialText, while its value is 12.
  PinDialNumber = Parse_Integer(typed);
  PinCardType = Control<QRadioButton>(this, QStringLiteral("Option1(0)"))->isChecked() ? 0 : 1;
  PinPartnerIsCard = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check1")));
  PhsSendStakeInfo = Check_Value(Control<QCheckBox>(this, QStringLiteral("Check2")));
  accept();
}

// Runs the adapter set-up and waits for its result; -1 means success and any other value is
// reported as a failure. The hourglass is taken off before the message, so the operator does not
// answer it under a wait cursor.
void frmPhs::Command1_Click() {
  Set_Hourglass(1);
  const Integer done = Run_Adapter_Setup(comm1_);
  Set_Hourglass(0);
  Show_Message(done == -1 ? QStringLiteral("設定完了しました。") : QStringLiteral("失敗しました。"));
}

// QDialog leads both accept and reject through done, so OK, Esc and the close box all release the
// port here before the dialog ends.
void frmPhs::done(int result) {
  if (comm1_.PortOpen()) comm1_.Set_PortOpen(false);
  Form_Dialog::done(result);
}

void Show_frmPhs(QWidget* over) {
  frmPhs form(over);
  Run_Settings_Dialog(form);
}

}  // namespace brolvex
