/*
 * Gives form code one set of calls for text, value, colour, place and list entries, whatever the
 * Qt class of the widget. Most calls pick the class by a cast and fall back to a neutral result
 * when none fits. Captions and text colours that Qt has no matching field for are kept as dynamic
 * properties on the widget. Positions and sizes are in twips inside a frame and in pixels
 * elsewhere, and getters and setters share that one test.
 */
#include "observation/Widget_Control_gui.h"

#include <QAbstractButton>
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

QString Text(const QWidget* w) {
  if (!w) return {};
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* l = qobject_cast<const QListWidget*>(w)) return l->currentItem() ? l->currentItem()->text() : QString();
  return w->property("Caption").toString();
}

// A combo box that is not editable only changes when one of its entries matches the text.
void Set_Text(QWidget* w, const QString& text) {
  if (!w) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(text);
  else w->setProperty("Caption", text);
}

// A cast of a null pointer gives null, so a null widget reads as 0, like one that is no button.
int Value(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
  return 0;
}

void Set_Value(QWidget* w, int value) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(value != 0);
}

// Reads back the number stored by Set_Fore_Color, not the palette; -1 means that no colour was
// set.
Long Fore_Color(const QWidget* w) {
  const QVariant v = w ? w->property("ForeColor") : QVariant();
  return v.isValid() ? v.value<qint32>() : -1;
}

void Set_Fore_Color(QWidget* w, Long bgr) {
  if (!w) return;
  w->setProperty("ForeColor", QVariant::fromValue<qint32>(bgr));
  QPalette p = w->palette();
  const QColor c = Paint_Color(bgr);
  // Different widget kinds draw their text from different palette roles, so all three get the
  // colour.
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  w->setPalette(p);
}

// The qualified name is needed: unqualified, the call would find this function itself and recurse.
Long Back_Color(const QWidget* w) { return w ? brolvex::Back_Color(w) : -1; }

void Set_Back_Color(QWidget* w, Long bgr) {
  if (w) brolvex::Set_Back_Color(w, bgr);
}

// Tells the widget's own state only: one that is shown within a hidden parent still counts as
// visible.
bool Visible(const QWidget* w) { return w && !w->isHidden(); }

void Set_Focus(QWidget* w) {
  if (!w || w->isHidden() || !w->isEnabled()) return;
  // A widget's own flag says nothing about its ancestors, so a hidden panel further up must be
  // looked for here.
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p->isHidden()) return;
  w->setFocus(Qt::OtherFocusReason);
}

// Decides the unit of the geometry calls. A frame whose name ends in "Client" counts as the form's
// own area, so its children stay in pixels. The widget must not be null.
bool In_Frame(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  return p && qobject_cast<const QFrame*>(p) && !p->objectName().endsWith(QLatin1String("Client"));
}

int Left(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->x()) : w->x(); }
int Top(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->y()) : w->y(); }
int Width(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->width()) : w->width(); }
int Height(const QWidget* w) { return In_Frame(w) ? Pixels_To_Twips(w->height()) : w->height(); }

namespace {
int To_Px(const QWidget* w, int v) { return In_Frame(w) ? Twips_To_Pixels(v) : v; }
}  // namespace

// Only the new value is converted. The other coordinate is read straight from Qt in pixels, since
// Top would return twips inside a frame.
void Set_Left(QWidget* w, int v) { w->move(To_Px(w, v), w->y()); }
void Set_Top(QWidget* w, int v) { w->move(w->x(), To_Px(w, v)); }
// Clamped after conversion, so a negative width becomes 0.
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
  if (auto* l = qobject_cast<const QListWidget*>(w)) return l->item(index) ? l->item(index)->text() : QString();
  return {};
}

void Clear_List(QWidget* w) {
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Clearing changes the current index, which would otherwise run handlers connected to the
    // combo box.
    const QSignalBlocker block(c);
    c->clear();
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->clear();
  }
}

void Add_Item(QWidget* w, const QString& text) {
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    // Qt selects the first entry added to an empty combo box. There the saved index is -1 and is
    // put back after the add, with signals blocked so that no handler sees the brief change.
    const int chosen = c->currentIndex();
    c->addItem(text);
    c->setCurrentIndex(chosen);   // adding an entry chooses none
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    l->addItem(text);
  }
}

}  // namespace brolvex::widget
