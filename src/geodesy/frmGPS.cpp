#include "geodesy/frmGPS.h"

#include <QEvent>
#include <QFrame>
#include <QPointer>

// The screen's control enumeration comes before the forms' Control lookup,
// which would hide it.
#include "core/Main_Screen.h"
#include "core/Forms_gui.h"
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

// Runs an action on a double click of the widget.
class Double_Click final : public QObject {
 public:
  Double_Click(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && action_) action_();
    return QObject::eventFilter(watched, event);
  }
 private:
  std::function<void()> action_;
};

QLabel* Add_Status_Picture(QWidget* parent, const QString& name, int top) {
  QLabel* p = Add_Label(parent, name, QString(), 60, top, 4500, 300);
  p->setFont(Fixed_Gothic_Font(9.75));
  p->setContentsMargins(1, 0, 0, 0);
  p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Set_Back_Color(p, 0xFFFFFF);
  return p;
}

QPointer<frmGPS>& Panel_Instance() {
  static QPointer<frmGPS> panel;
  return panel;
}

}  // namespace

frmGPS::frmGPS(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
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

  status1_ = Add_Status_Picture(frame, QStringLiteral("PictureStatus1"), 30);
  status2_ = Add_Status_Picture(frame, QStringLiteral("PictureStatus2"), 330);
  label34_ = Add_Label(frame, QStringLiteral("Label34"), QStringLiteral("点名"), 60, 690, 495, 285);
  label34_->setAlignment(Qt::AlignCenter);
  brolvex::Set_Back_Color(label34_, GpsPlanShownColor);
  QFont bold = Gothic_Font(9.75);
  bold.setBold(true);
  name_ = Add_Text(frame, QStringLiteral("txtGpsname"), 20, 570, 660, 1455, 345);
  name_->setAlignment(Qt::AlignCenter);
  name_->setFont(bold);
  Add_Label(frame, QStringLiteral("Label32"), QStringLiteral("Ant"), 2085, 690, 375, 285)->setAlignment(Qt::AlignCenter);
  ant_ = Add_Text(frame, QStringLiteral("txtGpsAnt"), 6, 2475, 660, 735, 345);
  ant_->setAlignment(Qt::AlignCenter);
  ant_->setFont(bold);
  centre_ = Add_Check(frame, QStringLiteral("GpsCheck"), QStringLiteral("中心"), 3270, 660, 660, 345);
  centre_->setChecked(true);
  line_ = Add_Check(frame, QStringLiteral("chkGpsLine"), QStringLiteral("結線"), 3960, 660, 660, 345);
  // The message label lies over the two check boxes; the two take turns.
  message_ = Add_Label(frame, QStringLiteral("lblmess"), QString(), 3270, 660, 1350, 345);
  message_->setAlignment(Qt::AlignCenter);
  brolvex::Set_Back_Color(message_, GpsPlanShownColor);
  message_->hide();

  On_Click(label34_, [] {
    if (Main_Screen* screen = Current_Main_Screen()) screen->Disp_Last_Name(10);
  });
  On_Click(message_, [this] { lblmess_Click(); });
  auto ant_keypad = [] {
    if (Main_Screen* screen = Current_Main_Screen()) screen->Show_Keypad(FieldGpsAnt, 1);
  };
  On_Click(ant_, ant_keypad);
  new Double_Click(ant_, ant_keypad);
  new Double_Click(name_, [] {
    if (Main_Screen* screen = Current_Main_Screen()) screen->Show_Keypad(FieldGpsName, 0);
  });
  Install_Key_Filter(ant_, KeyNumber, [this] {
    int key = KeyEnter;
    txtGpsAnt_KeyPress(key);
  });
  On_Enter_Key(name_, [this] {
    int key = KeyEnter;
    txtGpsname_KeyPress(key);
  });
}

void frmGPS::Form_Load(const QWidget* main) {
  // At the right end of the screen's menu bar, clear of its window buttons.
  Place_Top_Right_Of(this, main);
  Load_Gps_Panel(*this);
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

QWidget* frmGPS::Widget(Gps_Control c) const {
  switch (c) {
    case Gps_Control::PictureStatus1: return status1_;
    case Gps_Control::PictureStatus2: return status2_;
    case Gps_Control::lblmess: return message_;
    case Gps_Control::txtGpsname: return name_;
    case Gps_Control::txtGpsAnt: return ant_;
    case Gps_Control::GpsCheck: return centre_;
    case Gps_Control::chkGpsLine: return line_;
  }
  return message_;
}

void frmGPS::Print_Status(Gps_Control picture, const QString& text) {
  (picture == Gps_Control::PictureStatus2 ? status2_ : status1_)->setText(text);
}

QString frmGPS::Text(Gps_Control c) const {
  QWidget* w = Widget(c);
  if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
  if (auto* check = qobject_cast<QCheckBox*>(w)) return check->text();
  return static_cast<QLabel*>(w)->text();
}

void frmGPS::Set_Text(Gps_Control c, const QString& text) {
  QWidget* w = Widget(c);
  if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(text);
  else if (auto* check = qobject_cast<QCheckBox*>(w)) check->setText(text);
  else static_cast<QLabel*>(w)->setText(text);
}

int frmGPS::Value(Gps_Control c) const {
  const auto* check = qobject_cast<const QCheckBox*>(Widget(c));
  return check ? Check_Value(check) : 0;
}

void frmGPS::Set_Value(Gps_Control c, int value) {
  if (auto* check = qobject_cast<QCheckBox*>(Widget(c))) Set_Check_Value(check, value);
}

bool frmGPS::Visible(Gps_Control c) const { return !Widget(c)->isHidden(); }

void frmGPS::Set_Visible(Gps_Control c, bool visible) { Widget(c)->setVisible(visible); }

Long frmGPS::Back_Color(Gps_Control c) const { return brolvex::Back_Color(Widget(c)); }

void frmGPS::Set_Back_Color(Gps_Control c, Long colour) { brolvex::Set_Back_Color(Widget(c), colour); }

frmGPS& Show_frmGPS(const QWidget* main) {
  QPointer<frmGPS>& panel = Panel_Instance();
  if (!panel) {
    panel = new frmGPS();
    panel->Form_Load(main);
  }
  Set_Form_Topmost(1, panel);
  return *panel;
}

frmGPS* Loaded_frmGPS() { return Panel_Instance().data(); }

void Unload_frmGPS() {
  QPointer<frmGPS>& panel = Panel_Instance();
  if (panel) delete panel.data();
}

}  // namespace brolvex
