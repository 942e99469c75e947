/*
 * Builds the version box; Form_Load fills in its caption and centres it over the observation
 * screen.
 */
#include "core/frmVer.h"

#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {

frmVer::frmVer(QWidget* parent) : Form_Dialog(QStringLiteral("frmVer"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), parent) {
  setFixedSize(Twips_To_Pixels(4800), Twips_To_Pixels(2040));
  QLabel* title = Add_Label(this, QStringLiteral("Label1"), QString(), 240, 360, 4320, 420);
  title->setFont(Gothic_Font(12));
  title->setAlignment(Qt::AlignCenter);
  QPushButton* close_button = Add_Button(this, QStringLiteral("cmDout"), QStringLiteral("閉じる"), 1680, 1200, 1440, 420);
  connect(close_button, &QPushButton::clicked, this, [this] { close(); });
}

void frmVer::Form_Load() {
  Control<QLabel>(this, QStringLiteral("Label1"))->setText(Version_Caption());
  // The box can be opened without an observation screen, or with one that has no widget yet; both
  // pointers are tested, and the box is then not centred here.
  if (Main_Screen* screen = Current_Main_Screen())
    if (QWidget* main = screen->Form()) Center_Form(this, main);
}

void Show_frmVer(QWidget* parent) {
  frmVer form(parent);
  Run_Modal(form);
}

}  // namespace brolvex
