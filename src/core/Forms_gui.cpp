/*
 * Runs modal forms and builds the named, twips-placed controls they consist of. A form is loaded
 * once, shown and activated, then handed either to the installed driver or to Qt's own dialog
 * loop; the driver is the one piece of state shared between forms. The makers pass each new
 * control through a common placing step, and its parent owns it. Mouse, focus and show reactions
 * hang on small event filters that live as long as their widget and let the event go on to it.
 */
#include "core/Forms_gui.h"

#include <QApplication>
#include <QButtonGroup>

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QPalette>
#include <utility>

#include "core/SettingsFile.h"
#include "core/Text_Fit_gui.h"
#include "platform/Messages.h"
#include "platform/Colors.h"
#include "platform/Text_Box_Events_gui.h"
#include "platform/Window_gui.h"

namespace brolvex {
namespace {

// Empty until a driver is installed, which means the user works the forms. As a function-local
// static it is built on first use, whatever the order of static initialisation.
Modal_Driver& Driver() {
  static Modal_Driver d;
  return d;
}

template <typename W>
W* Place(W* w, const QString& name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setFont(Gothic_Font());
  Place_Twips(w, left, top, width, height);
  return w;
}

// A control with a caption: placed, and its caption kept whole in the
// installed font (the twips were chosen for a narrower face).
template <typename W>
W* Place_Captioned(W* w, const QString& name, int left, int top, int width, int height) {
  // Font and size come first, so that the fit works on the control as it will be shown.
  Place(w, name, left, top, width, height);
  Fit_Text_To_Control(w);
  return w;
}

}  // namespace

Form_Dialog::Form_Dialog(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(caption);
  setFont(Gothic_Font());
}

int Run_Modal(Form_Dialog& form) {
  if (!form.Loaded()) {
    // Marked before Form_Load runs, so that code called from there already sees the form as loaded
    // and does not load it a second time.
    form.Mark_Loaded();
    form.Form_Load();
  }
  User_Wait wait;
  if (Driver()) {
    form.show();
    form.Form_Activate();
    // The driver may replace itself while it runs (nested forms): keep a copy.
    const Modal_Driver driver = Driver();
    driver(form);
    // A form the driver left open ends as rejected; one it closed itself keeps the result it was
    // closed with.
    if (form.isVisible()) form.reject();
    return form.result();
  }
  // Must precede show(): Qt does not apply a change of modality to a window already visible.
  form.setModal(true);
  form.show();
  form.Form_Activate();
  return form.exec();
}

int Run_Settings_Dialog(Form_Dialog& form) {
  const int result = Run_Modal(form);
  if (result == QDialog::Accepted) Save_Settings_Ini_Reported();
  return result;
}

// Handing back the old driver lets a caller put it in again when done.
Modal_Driver Set_Modal_Driver(Modal_Driver driver) { return std::exchange(Driver(), std::move(driver)); }

QFont Gothic_Font(double points) {
  QFont f;
  f.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
  f.setPointSizeF(points);
  return f;
}

QFont Fixed_Gothic_Font(double points) {
  QFont f;
  f.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans Mono")});
  // If neither family is installed, the hint steers Qt to another fixed-pitch face, so that list
  // columns still line up.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSizeF(points);
  return f;
}

QPushButton* Add_Button(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top, int width, int height) {
  auto* b = Place_Captioned(new QPushButton(caption, parent), name, left, top, width, height);
  // Qt makes push buttons in a dialog auto-default; left so, Enter in a text field could press one
  // of them.
  b->setAutoDefault(false);
  return b;
}

QLabel* Add_Label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                  int width, int height) {
  return Place_Captioned(new QLabel(caption, parent), name, left, top, width, height);
}

QCheckBox* Add_Check(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                     int width, int height) {
  return Place_Captioned(new QCheckBox(caption, parent), name, left, top, width, height);
}

QRadioButton* Add_Option(QWidget* parent, const QString& name, const QString& caption, int left,
                         int top, int width, int height) {
  QRadioButton* option = Place_Captioned(new QRadioButton(caption, parent), name, left, top, width, height);
  // The options of one container are one choice. Qt's own grouping takes in
  // the options of the frames inside the container too: clicking the chosen
  // option would then clear it while an inner frame has a choice.
  if (parent) {
    // Only direct children are searched: a deeper search could find the group of an inner frame
    // and join two separate choices into one.
    auto* group = parent->findChild<QButtonGroup*>(QStringLiteral("Options"), Qt::FindDirectChildrenOnly);
    if (!group) {
      group = new QButtonGroup(parent);
      group->setObjectName(QStringLiteral("Options"));
    }
    group->addButton(option);
  }
  return option;
}

QLineEdit* Add_Text(QWidget* parent, const QString& name, int max_length, int left, int top,
                    int width, int height) {
  auto* t = Place(new QLineEdit(parent), name, left, top, width, height);
  // A max_length of 0 or less keeps Qt's own limit.
  if (max_length > 0) t->setMaxLength(max_length);
  return t;
}

QComboBox* Add_Combo(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  return Place(new QComboBox(parent), name, left, top, width, height);
}

QListWidget* Add_List(QWidget* parent, const QString& name, int left, int top, int width, int height,
                      bool fixed_pitch) {
  auto* l = Place(new QListWidget(parent), name, left, top, width, height);
  // Has to follow Place, which sets the proportional font.
  if (fixed_pitch) l->setFont(Fixed_Gothic_Font());
  return l;
}

QGroupBox* Add_Frame(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                     int width, int height) {
  return Place(new QGroupBox(caption, parent), name, left, top, width, height);
}

namespace {

// Runs an action when its widget receives one type of event, before the widget handles it. The
// widget is its parent, so a plain `new` is enough and the filter goes with it. The event is
// always passed on, so the action must not delete the widget directly.
class Event_Action final : public QObject {
 public:
  Event_Action(QWidget* widget, QEvent::Type type, std::function<void()> action)
      : QObject(widget), type_(type), action_(std::move(action)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != type_) return false;
    // Only the press type looks at the button; a double click runs its action whichever button
    // made it.
    if (type_ == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
      return false;
    if (action_) action_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> action_;
};

}  // namespace

void Select_All_On_Focus(QLineEdit* field) {
  // The timer has the field as its context, so the delayed selection is dropped if the field is
  // destroyed first.
  new Event_Action(field, QEvent::FocusIn, [field] {
    // After the focus change has placed the cursor.
    QTimer::singleShot(0, field, [field] { Select_All_Text(field); });
  });
}

void On_Click(QWidget* widget, std::function<void()> on_click) {
  new Event_Action(widget, QEvent::MouseButtonPress, std::move(on_click));
}

void On_Double_Click(QWidget* widget, std::function<void()> on_double_click) {
  new Event_Action(widget, QEvent::MouseButtonDblClick, std::move(on_double_click));
}

void Raise_On_Show(QWidget* widget) {
  On_Show(widget, [widget] { widget->raise(); });
}

void On_Show(QWidget* widget, std::function<void()> on_show) {
  new Event_Action(widget, QEvent::Show, std::move(on_show));
}

// Hidden windows are searched too. The first window of that name decides: if it lacks the control
// the result is nullptr, even when another window shares the name.
QWidget* Satellite_Control(const QString& form, const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == form) return w->findChild<QWidget*>(name);
  return nullptr;
}

void On_Enter_Key(QWidget* field, std::function<void()> on_enter) {
  Text_Box_Handlers h;
  h.key_press = [on_enter = std::move(on_enter)](int& key) {
    if (key != 13) return;
    // The key is zeroed before the action is looked at, so Enter is swallowed even with an empty
    // `on_enter`.
    key = 0;
    if (on_enter) on_enter();
  };
  Install_Text_Box_Events(field, std::move(h));
}

Byte Check_Value(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
// Only 1 ticks the box; a stored 2, like 0, leaves it unticked.
void Set_Check_Value(QCheckBox* box, int value) { box->setChecked(value == 1); }

QColor Paint_Color(Long color) {
  // System colour values have the high bit set and are negative as a Long (0x8000000F is
  // -2147483633); the cast lets them match the unsigned labels.
  switch (static_cast<std::uint32_t>(color)) {
    case 0x8000000Fu: return QPalette().color(QPalette::Button);   // button face
    case 0x80000005u: return QPalette().color(QPalette::Base);     // window
    case 0x80000008u: return QPalette().color(QPalette::Text);     // window text
    default: return To_QColor(color);
  }
}

void Set_Back_Color(QWidget* widget, Long color) {
  // The raw value is kept beside the palette, so that Back_Color gives back a system colour index
  // as it was set, not the colour it resolved to.
  widget->setProperty("BackColor", QVariant::fromValue<qint32>(color));
  const QColor c = Paint_Color(color);
  QPalette p = widget->palette();
  // Widget classes fill their background from different palette roles, so all three get the
  // colour. It is resolved here once; a later change of the platform's palette does not alter it.
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

Long Back_Color(const QWidget* widget) {
  const QVariant v = widget->property("BackColor");
  if (v.isValid()) return v.value<qint32>();
  return From_QColor(widget->palette().color(QPalette::Window));
}

// The parent owns the bar, and the frames are only pointed to. No signal is connected here, so the
// form itself calls Show_Selected_Frame after adding its frames and whenever the tab changes.
Tab_Strip::Tab_Strip(QWidget* parent, const QString& name, const QStringList& captions, int left,
                     int top, int width, int height)
    : bar_(new QTabBar(parent)) {
  bar_->setObjectName(name);
  bar_->setFont(Gothic_Font());
  for (const QString& c : captions) bar_->addTab(c);
  Place_Twips(bar_, left, top, width, height);
}

void Tab_Strip::Show_Selected_Frame() {
  const int shown = bar_->currentIndex();
  // Frames match tabs by position, so they must be added in tab order. With no tab the index is -1
  // and every frame is hidden.
  for (int i = 0; i < int(frames_.size()); ++i) frames_[i]->setVisible(i == shown);
}

}  // namespace brolvex
