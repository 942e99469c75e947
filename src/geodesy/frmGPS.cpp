#include "geodesy/frmGPS.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWindow>

#include "core/Forms_gui.h"
#include "core/Main_Screen.h"
#include "geodesy/GpsDisplay.h"
#include "geodesy/GpsStake.h"
#include "geodesy/GpsState.h"
#include "platform/Key_Filter.h"
#include "platform/Key_Filter_gui.h"
#include "platform/Twips.h"
#include "platform/Window_gui.h"

namespace brolvex {

namespace {

// Field codes of the panel's boxes in the observation screen's Enter processing.
constexpr int FieldGpsName = 27;
constexpr int FieldGpsAnt = 28;

QLabel* Add_Status_Picture(QWidget* parent, const QString& name, int top) {
  QLabel* p = Add_Label(parent, name, QString(), 60, top, 4500, 300);
  p->setFont(Fixed_Gothic_Font(9.75));
  p->setContentsMargins(1, 0, 0, 0);
  p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Set_Back_Color(p, 0xFFFFFF);
  return p;
}

// A click on the panel makes it the active window, which then gets the
// keys; after a control that takes no typing the observation screen is the
// active window again, so that its function keys work.
void Give_Keys_To_Screen() {
  if (Main_Screen* screen = Current_Main_Screen())
    if (QWidget* form = screen->Form()) form->activateWindow();
}

QPointer<frmGPS>& Panel_Instance() {
  static QPointer<frmGPS> panel;
  return panel;
}

}  // namespace

// Kept above the other windows from the first: a flag changed once the panel
// is placed would have its place taken as that of its frame when it shows.
frmGPS::frmGPS(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmGPS"));
  setWindowTitle(QStringLiteral("GPS"));
  setFont(Gothic_Font());
  // 4650 x 1380 twips with the caption bar of about 300 twips: wide enough
  // for the two check boxes with their captions beside the antenna height.
  setFixedSize(Twips_To_Pixels(4650), Twips_To_Pixels(1080));
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setFrameShape(QFrame::NoFrame);
  Place_Twips(frame, 0, 0, 4650, 1080);

  Add_Status_Picture(frame, QStringLiteral("PictureStatus1"), 30);
  Add_Status_Picture(frame, QStringLiteral("PictureStatus2"), 330);
  QLabel* label34 = Add_Label(frame, QStringLiteral("Label34"), QStringLiteral("点名"), 60, 690, 495, 285);
  label34->setAlignment(Qt::AlignCenter);
  brolvex::Set_Back_Color(label34, GpsPlanShownColor);
  QFont bold = Gothic_Font(9.75);
  bold.setBold(true);
  QLineEdit* name = Add_Text(frame, QStringLiteral("txtGpsname"), 20, 570, 660, 1455, 345);
  name->setAlignment(Qt::AlignCenter);
  name->setFont(bold);
  Add_Label(frame, QStringLiteral("Label32"), QStringLiteral("Ant"), 2085, 690, 375, 285)->setAlignment(Qt::AlignCenter);
  ant_ = Add_Text(frame, QStringLiteral("txtGpsAnt"), 6, 2475, 660, 735, 345);
  ant_->setAlignment(Qt::AlignCenter);
  ant_->setFont(bold);
  QCheckBox* centre = Add_Check(frame, QStringLiteral("GpsCheck"), QStringLiteral("中心"), 3270, 660, 660, 345);
  centre->setChecked(true);
  QCheckBox* line = Add_Check(frame, QStringLiteral("chkGpsLine"), QStringLiteral("結線"), 3960, 660, 660, 345);
  for (QCheckBox* box : {centre, line}) connect(box, &QCheckBox::clicked, this, [] { Give_Keys_To_Screen(); });
  // The message label lies over the two check boxes; the two take turns.
  QLabel* message = Add_Label(frame, QStringLiteral("lblmess"), QString(), 3270, 660, 1350, 345);
  message->setAlignment(Qt::AlignCenter);
  brolvex::Set_Back_Color(message, GpsPlanShownColor);
  message->hide();

  On_Click(label34, [] {
    Give_Keys_To_Screen();
    if (Main_Screen* screen = Current_Main_Screen()) screen->Disp_Last_Name(10);
  });
  On_Click(message, [this] {
    Give_Keys_To_Screen();
    lblmess_Click();
  });
  auto ant_keypad = [] {
    if (Main_Screen* screen = Current_Main_Screen()) screen->Show_Keypad(FieldGpsAnt, 1);
  };
  On_Click(ant_, ant_keypad);
  On_Double_Click(ant_, ant_keypad);
  On_Double_Click(name, [] {
    if (Main_Screen* screen = Current_Main_Screen()) screen->Show_Keypad(FieldGpsName, 0);
  });
  Install_Key_Filter(ant_, KeyNumber, [this] {
    int key = KeyEnter;
    txtGpsAnt_KeyPress(key);
  });
  On_Enter_Key(name, [this] {
    int key = KeyEnter;
    txtGpsname_KeyPress(key);
  });
}

void frmGPS::Form_Load(const QWidget* main) {
  Place_Beside(main);
  Load_Gps_Panel(*this);
}

void frmGPS::Place_Beside(const QWidget* main) {
  // At the right end of the screen's menu bar, clear of its window buttons;
  // where the function keys lie there (the GPS modes put their bar at the
  // top), below them, so that F11 and F12 can still be tapped.
  if (!main) return;
  Keep_Top_Right_Of(this, main, main->findChild<QWidget*>(QStringLiteral("Frame10")));
}

void frmGPS::txtGpsname_KeyPress(int& key_code) {
  if (key_code != KeyEnter) return;
  key_code = 0;
  Take_Gps_Name_Field(*this);
  ant_->setFocus();
}

void frmGPS::txtGpsAnt_KeyPress(int& key_code) {
  if (key_code != KeyEnter) {
    Filter_KeyPress(KeyNumber, key_code);
    return;
  }
  key_code = 0;
  Take_Gps_Antenna_Field(*this);
  if (Main_Screen* screen = Current_Main_Screen()) screen->Focus_Next_Field(FieldGpsAnt);
}

void frmGPS::lblmess_Click() {
  if (Current_Main_Screen()) Toggle_Gps_Guidance(*Current_Main_Screen(), *this);
}

void frmGPS::Print_Status(QStringView picture, const QString& text) { Control(picture).Set_Text(text); }

frmGPS& Show_frmGPS(const QWidget* main) {
  QPointer<frmGPS>& panel = Panel_Instance();
  if (!panel) {
    panel = new frmGPS();
    panel->Form_Load(main);
  } else {
    panel->Place_Beside(main);
  }
  // Beside a screen not on the screen yet (one that opens straight into a
  // GPS mode) the panel waits: the screen shows it at its first exposure,
  // once the window manager has framed it, so that it is seen only where it
  // stays.
  const QWindow* beside = main ? main->windowHandle() : nullptr;
  if (!main || (beside && beside->isExposed())) Set_Form_Topmost(1, panel);
  return *panel;
}

frmGPS* Loaded_frmGPS() { return Panel_Instance().data(); }

void Unload_frmGPS() {
  QPointer<frmGPS>& panel = Panel_Instance();
  if (panel) delete panel.data();
}

}  // namespace brolvex
