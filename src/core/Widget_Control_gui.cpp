/*
 * Gives widgets of different Qt classes one common set of properties by testing the class at run
 * time and calling the matching Qt method. What Qt has no place for, such as the colour number as
 * it was set, is kept as a dynamic property on the widget itself. Widget_Control passes its calls
 * to these helpers, and Widget_Controls finds widgets by name and hands out the adapters. Most
 * helpers accept null or an unsuitable widget and then do nothing or return a neutral value. The
 * place helpers need a real widget, so the adapter checks before calling them.
 */
#include "core/Widget_Control_gui.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/Forms_gui.h"
#include "platform/Colors.h"
#include "platform/Twips.h"

namespace brolvex::widget {

// The first matching class decides. A list box without a current row gives an empty text, and a
// widget of another class gives its "Caption" property, which is empty if never set.
QString Text(const QWidget* w) {
  if (!w) return {};
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* l = qobject_cast<const QListWidget*>(w)) return l->currentItem() ? l->currentItem()->text() : QString();
  return w->property("Caption").toString();
}

void Set_Text(QWidget* w, const QString& text) {
  if (!w) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(text);
  else w->setProperty("Caption", text);
}

// No null check is needed: qobject_cast of null gives null, so the result is 0.
int Value(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
  if (auto* s = qobject_cast<const QAbstractSlider*>(w)) return s->value();
  return 0;
}

void Set_Value(QWidget* w, int value) {
  // Any non-zero value ticks the button. setChecked emits toggled but not clicked, so handlers
  // tied to a click do not run.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(value != 0);
  else if (auto* s = qobject_cast<QAbstractSlider*>(w)) s->setValue(value);   // runs its change handling
}

Long Fore_Color(const QWidget* w) {
  const QVariant v = w ? w->property("ForeColor") : QVariant();
  return v.isValid() ? v.value<qint32>() : -1;
}

void Set_Fore_Color(QWidget* w, Long bgr) {
  if (!w) return;
  // The number is stored as given because the palette holds only the converted colour; Fore_Color
  // reads this property back with the same integer type.
  w->setProperty("ForeColor", QVariant::fromValue<qint32>(bgr));
  QPalette p = w->palette();
  const QColor c = Paint_Color(bgr);
  // Set under three roles because widget classes draw their text with different ones: fields with
  // Text, labels with WindowText, buttons with ButtonText.
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  w->setPalette(p);
}

// The namespace must be written out, since the bare name would find this function and call itself.
Long Back_Color(const QWidget* w) { return w ? brolvex::Back_Color(w) : -1; }

void Set_Back_Color(QWidget* w, Long bgr) {
  if (!w) return;
  if (bgr != -1) {
    brolvex::Set_Back_Color(w, bgr);
    return;
  }
  // Not set: back to the palette's own colour (the system's button face).
  w->setProperty("BackColor", QVariant());
  w->setPalette(QPalette());
  w->setAutoFillBackground(false);
}

// isVisible would also be false when only a container is hidden, so the control's own flag is
// read. Null counts as not visible.
bool Visible(const QWidget* w) { return w && !w->isHidden(); }

void Set_Focus(QWidget* w) {
  if (!w || w->isHidden() || !w->isEnabled()) return;
  // isHidden speaks only for the widget itself, so each container up to the window is asked; one
  // hidden frame is enough to refuse the focus. isEnabled needs no such walk because it already
  // reflects disabled containers.
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p->isHidden()) return;
  w->setFocus(Qt::OtherFocusReason);
}

// The widget must not be null. The client area may itself be a QFrame, so its name ending in
// "Client" tells it from an ordinary frame; the comparison is case-sensitive.
bool In_Frame(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  return p && qobject_cast<const QFrame*>(p) && !p->objectName().endsWith(QLatin1String("Client"));
}

int Left(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->x()) : w->x(); }
int Top(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->y()) : w->y(); }
int Width(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->width()) : w->width(); }
int Height(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->height()) : w->height(); }

namespace {
// The reverse of the conversion in the getters, decided by the same In_Frame test so that reading
// and writing use one unit.
int To_Px(const QWidget* w, int v) { return In_Frame(w) ? Twips_To_Pixels(v) : v; }
}  // namespace

void Set_Left(QWidget* w, int v) { w->move(To_Px(w, v), w->y()); }
void Set_Top(QWidget* w, int v) { w->move(w->x(), To_Px(w, v)); }
// A negative width, as a caller's subtraction can give, becomes 0.
void Set_Width(QWidget* w, int v) { w->resize(std::max(0, To_Px(w, v)), w->height()); }
void Set_Height(QWidget* w, int v) { w->resize(w->width(), std::max(0, To_Px(w, v))); }

int List_Index(const QWidget* w) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentIndex();
  if (auto* l = qobject_cast<const QListWidget*>(w)) return l->currentRow();
  return -1;
}

void Set_List_Index(QWidget* w, int index) {
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setCurrentIndex(index);   // raises the click only when the choice changes
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->setCurrentRow(index);
  }
}

int List_Count(const QWidget* w) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->count();
  if (auto* l = qobject_cast<const QListWidget*>(w)) return l->count();
  return 0;
}

QString List(const QWidget* w, int index) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->itemText(index);
  // item gives null for an index outside the list, so the text is then empty, as with itemText of
  // a combo box.
  if (auto* l = qobject_cast<const QListWidget*>(w)) return l->item(index) ? l->item(index)->text() : QString();
  return {};
}

void Clear_List(QWidget* w) {
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Clearing moves the current index to -1; blocking the signals keeps handlers from taking that
    // for a choice by the user. A list box is cleared with its signals on.
    const QSignalBlocker block(c);
    c->clear();
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->clear();
  }
}

void Add_Item(QWidget* w, const QString& text) {
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    // Qt selects the first entry added to an empty combo box. The index is therefore saved, -1 in
    // that case, and restored while signals are still blocked, so handlers see neither change.
    const int chosen = c->currentIndex();
    c->addItem(text);
    c->setCurrentIndex(chosen);   // adding an entry chooses none
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->addItem(text);
  }
}

}  // namespace brolvex::widget

namespace brolvex {

// The pointer held is a QPointer, which turns null when the widget is destroyed. An adapter kept
// longer then gives an empty text, value 0, colours and list index -1, and its setters do nothing.
QString Widget_Control::Text() const { return widget::Text(w_); }
void Widget_Control::Set_Text(const QString& text) { widget::Set_Text(w_, text); }
int Widget_Control::Value() const { return widget::Value(w_); }
void Widget_Control::Set_Value(int value) { widget::Set_Value(w_, value); }
bool Widget_Control::Visible() const { return widget::Visible(w_); }
void Widget_Control::Set_Visible(bool on) {
  if (w_) w_->setVisible(on);
}
// Unlike Visible, this also depends on the containers: a control in a disabled frame reports
// false.
bool Widget_Control::Enabled() const { return w_ && w_->isEnabled(); }
void Widget_Control::Set_Enabled(bool on) {
  if (w_) w_->setEnabled(on);
}
Long Widget_Control::ForeColor() const { return widget::Fore_Color(w_); }
void Widget_Control::Set_ForeColor(Long bgr) { widget::Set_Fore_Color(w_, bgr); }
Long Widget_Control::BackColor() const { return widget::Back_Color(w_); }
void Widget_Control::Set_BackColor(Long bgr) { widget::Set_Back_Color(w_, bgr); }
void Widget_Control::Set_Focus() { widget::Set_Focus(w_); }
// Left, Top, Width and Height read the widget directly, so the null check is made here and a
// missing widget gives 0.
int Widget_Control::Left() const { return w_ ? widget::Left(w_) : 0; }
int Widget_Control::Top() const { return w_ ? widget::Top(w_) : 0; }
int Widget_Control::Width() const { return w_ ? widget::Width(w_) : 0; }
int Widget_Control::Height() const { return w_ ? widget::Height(w_) : 0; }
void Widget_Control::Set_Left(int v) {
  if (w_) widget::Set_Left(w_, v);
}
void Widget_Control::Set_Top(int v) {
  if (w_) widget::Set_Top(w_, v);
}
void Widget_Control::Set_Width(int v) {
  if (w_) widget::Set_Width(w_, v);
}
void Widget_Control::Set_Height(int v) {
  if (w_) widget::Set_Height(w_, v);
}
int Widget_Control::ListIndex() const { return widget::List_Index(w_); }
void Widget_Control::Set_ListIndex(int index) { widget::Set_List_Index(w_, index); }
int Widget_Control::ListCount() const { return widget::List_Count(w_); }
QString Widget_Control::List(int index) const { return widget::List(w_, index); }
void Widget_Control::Clear() { widget::Clear_List(w_); }
void Widget_Control::AddItem(const QString& text) { widget::Add_Item(w_, text); }

// Adapters are held by unique_ptr and not removed from the map, so a returned reference stays good
// as long as this object lives. A name not found is not recorded as missing: if a widget of that
// name is added later, the next call finds it, though a reference to the spare taken earlier still
// leads to the spare.
Screen_Control& Widget_Controls::Get(QStringView name) {
  const QString key = name.toString().toLower();
  if (auto it = found_.find(key); it != found_.end()) return *it->second;
  QWidget* w = Find(name);
  if (!w) return spares_.Get(name);
  return *found_.emplace(key, std::make_unique<Widget_Control>(w)).first->second;
}

// The root is a plain pointer, so it must still exist whenever this is called.
QWidget* Widget_Controls::Find(QStringView name) const {
  if (!root_) return nullptr;
  const QString key = name.toString().toLower();
  if (auto it = seen_.find(key); it != seen_.end()) {
    QWidget* w = it->second;
    // A remembered widget is used only if it still exists, still has the name and is still inside
    // the root; otherwise the entry is dropped and the full search runs.
    if (w && w->objectName().compare(name, Qt::CaseInsensitive) == 0 && root_->isAncestorOf(w)) return w;
    seen_.erase(it);
  }
  // The search covers all levels below the root. Names are compared by hand because findChildren
  // matches a name case-sensitively. If two widgets share a name, the first in Qt's order is taken
  // and remembered.
  const QList<QWidget*> all = root_->findChildren<QWidget*>();
  for (QWidget* w : all)
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
      seen_[key] = w;
      return w;
    }
  return nullptr;
}

}  // namespace brolvex
