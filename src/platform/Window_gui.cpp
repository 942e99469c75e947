#include "platform/Window_gui.h"

#include <functional>

#include <QProxyStyle>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/Twips.h"
#include "platform/Window_Place.h"

namespace brolvex {

void Place_Twips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                      Twips_To_Pixels(height));
}

void Center_Form(QWidget* form, const QWidget* reference) {
  const QSize ref = reference->frameGeometry().size();
  const QSize own = form->frameGeometry().size();
  form->move(std::max(0, (ref.width() - own.width()) / 2), std::max(0, (ref.height() - own.height()) / 2));
}

void Select_All_Text(QLineEdit* field) { field->setSelection(0, int(field->text().size())); }

void Set_Form_Topmost(int flag, QWidget* form) {
  // The window stays where it was put, shown or not yet shown. It is moved
  // back only where the change of its flags moved it: a window given its
  // client area before it is first shown, moved again, would have that place
  // taken as its frame's.
  const QPoint place = form->pos();
  const QSize size = form->size();
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  form->setWindowFlag(Qt::WindowStaysOnTopHint, flag == 1);  // hides a shown window
  if (form->size() != size) form->resize(size);
  if (form->pos() != place) form->move(place);
  form->show();
}

namespace {

// A shown window the window manager has framed.
bool Is_Framed(const QWidget* w) { return w->isVisible() && w->frameGeometry() != w->geometry(); }

QMargins Frame_Of(const QWidget* w) { return Frame_Margins(w->frameGeometry(), w->geometry()); }

bool Framed_In_Normal_State(const QWidget* w) {
  return Is_Framed(w) && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The frame the window manager last gave a window placed here in its normal
// state (none yet: null).
QMargins& Last_Frame() {
  static QMargins frame;
  return frame;
}

// The frame a window not framed yet is taken to get: that of `main`; where
// `main` is maximised (the window manager may frame it without its borders)
// or not framed yet, the last one a window placed here got.
QMargins Frame_Estimate(const QWidget* main) {
  if (Framed_In_Normal_State(main) || Last_Frame().isNull())
    return Frame_Of(main);
  return Last_Frame();
}

// The size of a window's frame: once framed, as it is; before, its client
// area within the frame it is taken to get.
QSize Outer_Size(const QWidget* form, const QWidget* main) {
  const QSize own = form->frameGeometry().size();
  if (own != form->size()) return own;
  return QRect(QPoint(), own).marginsAdded(Frame_Estimate(main)).size();
}

// Where a frame meant for `frame` goes: onto the free area of the screen
// `main` is on, so that no edge of it leaves that area (a frame larger than
// the area keeps its top left corner on it), and there below `keep_clear` (a
// shown part of `main`) where it would cover it, as far as the free area
// lets it go down.
QPoint Placed_Frame(QRect frame, const QWidget* main, const QWidget* keep_clear) {
  const QScreen* screen = main->screen();
  const QRect free = screen ? screen->availableGeometry() : QRect();
  const auto onto_free_area = [&free](QRect& f) {
    if (free.isEmpty()) return;
    f.moveLeft(std::max(free.left(), std::min(f.left(), free.right() + 1 - f.width())));
    f.moveTop(std::max(free.top(), std::min(f.top(), free.bottom() + 1 - f.height())));
  };
  onto_free_area(frame);
  if (keep_clear && keep_clear->isVisible()) {
    const QRect part(keep_clear->mapToGlobal(QPoint(0, 0)), keep_clear->size());
    if (frame.intersects(part)) {
      frame.moveTop(part.bottom() + 1);
      onto_free_area(frame);
    }
  }
  return frame.topLeft();
}

// Where Place_Top_Right_Of puts the window's frame.
QPoint Top_Right_Place(const QWidget* form, const QWidget* main, const QWidget* keep_clear) {
  const QRect inner = main->geometry();
  // A window's place is that of its frame.
  const QSize own = Outer_Size(form, main);
  return Placed_Frame(QRect(QPoint(inner.right() + 1 - own.width(), inner.top()), own), main, keep_clear);
}

// Puts the window's frame at `place`. A window the window manager has not
// framed yet is given its client area within the frame it is taken to get:
// the window manager frames a new window round its client area where that
// is asked for, so the window is seen where it is meant from the first.
void Move_Frame_To(QWidget* form, QPoint place, const QWidget* main) {
  if (Is_Framed(form)) {
    form->move(place);
    return;
  }
  const QMargins frame = Frame_Estimate(main);
  form->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), form->size()));
}

}  // namespace

QPoint Place_Top_Right_Of(QWidget* form, const QWidget* main, const QWidget* keep_clear) {
  if (!form || !main) return {};
  const QPoint place = Top_Right_Place(form, main, keep_clear);
  Move_Frame_To(form, place, main);
  return place;
}

namespace {

// Adjusts a window again once the window manager has framed it: a window
// moved before it is mapped is framed where the window manager chooses
// (openbox may take the place asked for as that of the window's client area
// rather than its frame), and only then is its frame's size known: the
// frame's extents come with no event of their own, at latest by the framed
// window's first exposure. Each time the framed window moves, shows, resizes
// or is exposed, the check says where it stands, and a window off its place
// is placed again, a few times at most: a window manager that keeps it
// elsewhere has the last word. One watch of a name per window: a later one
// replaces the earlier.
enum class Framed_Place { Done, In_Place, Off_Place };

class When_Framed final : public QObject {
 public:
  When_Framed(QWidget* form, const QString& name, std::function<Framed_Place(const QWidget*)> check,
              std::function<void(QWidget*)> place)
      : QObject(form), form_(form), check_(std::move(check)), place_(std::move(place)) {
    for (QObject* old : form->findChildren<QObject*>(name, Qt::FindDirectChildrenOnly))
      static_cast<When_Framed*>(old)->Stop();
    setObjectName(name);
    form->installEventFilter(this);
    if (QWindow* w = form->windowHandle()) w->installEventFilter(this);
  }

 private:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::Show && form_->windowHandle()) form_->windowHandle()->installEventFilter(this);
    if (t != QEvent::Move && t != QEvent::Show && t != QEvent::Resize && t != QEvent::Expose) return false;
    if (watched != form_ && watched != form_->windowHandle()) return false;
    if (!Is_Framed(form_)) return false;
    if (Framed_In_Normal_State(form_)) Last_Frame() = Frame_Of(form_);
    const Framed_Place at = check_(form_);
    if (at == Framed_Place::In_Place) return false;
    if (at == Framed_Place::Done || ++tries_ > 4) {
      Stop();
      return false;
    }
    place_(form_);
    return false;
  }
  void Stop() {
    form_->removeEventFilter(this);
    if (QWindow* w = form_->windowHandle()) w->removeEventFilter(this);
    setObjectName(QString());
    deleteLater();
  }
  QWidget* form_;
  std::function<Framed_Place(const QWidget*)> check_;
  std::function<void(QWidget*)> place_;
  int tries_ = 0;
};

QRect Fitted_Client(const QRect& client, const QRect& free, const QMargins& frame) {
  return Place_On_Screen(client.marginsAdded(frame), free, frame);
}

}  // namespace

void Keep_Top_Right_Of(QWidget* form, const QWidget* main, const QWidget* keep_clear) {
  if (!form || !main) return;
  Place_Top_Right_Of(form, main, keep_clear);
  const QPointer<const QWidget> by(main), clear(keep_clear);
  new When_Framed(
      form, QStringLiteral("PlaceWhenFramed"),
      [by, clear](const QWidget* f) {
        if (!by) return Framed_Place::Done;
        return f->frameGeometry().topLeft() == Top_Right_Place(f, by, clear) ? Framed_Place::In_Place
                                                                              : Framed_Place::Off_Place;
      },
      [by, clear](QWidget* f) { Move_Frame_To(f, Top_Right_Place(f, by, clear), by); });
}

void Keep_Frame_At(QWidget* form, QPoint place, const QWidget* main, const QWidget* keep_clear) {
  if (!form || !main) return;
  const QPointer<const QWidget> by(main), clear(keep_clear);
  const auto target = [place, clear](const QWidget* f, const QWidget* m) {
    return Placed_Frame(QRect(place, Outer_Size(f, m)), m, clear);
  };
  Move_Frame_To(form, target(form, main), main);
  new When_Framed(
      form, QStringLiteral("PlaceWhenFramed"),
      [by, target](const QWidget* f) {
        if (!by) return Framed_Place::Done;
        return f->frameGeometry().topLeft() == target(f, by) ? Framed_Place::In_Place : Framed_Place::Off_Place;
      },
      [by, target](QWidget* f) {
        if (by) Move_Frame_To(f, target(f, by), by);
      });
}

void Fit_On_Screen(QWidget* form, const QRect& client, const QWidget* near) {
  if (!form || !near || !near->screen()) return;
  const QRect free = near->screen()->availableGeometry();
  form->setGeometry(Fitted_Client(client, free, Is_Framed(form) ? Frame_Of(form) : Frame_Of(near)));
  new When_Framed(
      form, QStringLiteral("FitWhenFramed"),
      [free](const QWidget* f) { return free.contains(f->frameGeometry()) ? Framed_Place::Done : Framed_Place::Off_Place; },
      [client, free](QWidget* f) {
        const QRect place = Fitted_Client(client, free, Frame_Of(f));
        if (place != f->geometry()) f->setGeometry(place);
      });
}

namespace {

// Drops a combo box's list down as a list of the set number of rows, where
// the style would open it as a menu as tall as the screen.
class List_Drop_Down_Style final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

void Set_Combo_Drop_Height(QComboBox* combo) {
  if (!combo) return;
  if (!combo->property("ListDropDown").toBool()) {
    auto* style = new List_Drop_Down_Style;
    style->setParent(combo);
    combo->setStyle(style);
    combo->setProperty("ListDropDown", true);
  }
  combo->setMaxVisibleItems(25);
}

}  // namespace brolvex
