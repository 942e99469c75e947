// The screens as a user sees them: under a real X server, with a window
// manager framing the windows and the fonts the set-up installs, the main
// menu, the observation screen in every work mode and every form its menus
// reach are opened, and each shown window is checked:
//   - every visible control shows its whole text: the text, in the control's
//     own font, is no wider than the room its style leaves for it (a push
//     button's, check box's or option's contents rectangle, a text box's and
//     a label's contents less their margins, a list box's edit field and the
//     rows of its open list, a grid's cells), and no frame's border runs
//     through it;
//   - nothing else of the window covers that text: no sibling, frame, panel
//     or label drawn over it, no edge of a parent cutting it, no floating
//     panel lying on it, no menu arrow of a tool button;
//   - the screens are checked again as they are when they show the most:
//     the observation screen's fields holding the widest values they take
//     (a coordinate of six digits with four decimals, an area of four
//     digits with seven decimals, the longest name of the site's points),
//     each busy label shown, and a port list after a device of the long kind
//     was chosen for it;
//   - every mode whose input area takes the input panel's place keeps the
//     function keys where the others do;
//   - every window, its frame included, lies on the screen's free area;
//   - no floating panel covers a visible key of the function-key bar, not
//     even for a moment where the window manager first frames it.
// A fault names the window, the control, its text and what cuts it: the
// widths, or the control that covers it and where.
//
// tests/screen/run_under_x.sh runs this program under xvfb-run with openbox
// at each screen size of the check; on the offscreen platform it has nothing
// to check and says so.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusFrame>
#include <QGroupBox>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QRegion>
#include <QRubberBand>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <vector>

#include "core/Forms_gui.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text_Fit_gui.h"
#include "core/PointList.h"
#include "core/Work_Modes.h"
#include "instruments/Port_Frame_gui.h"
#include "platform/SerialPort.h"
#include "support/Pty_Peer.h"
#include "observation/Menu_Table.h"
#include "observation/Observation_State.h"
#include "observation/frmMain.h"
#include "support/jobs/Job_Steps.h"

namespace brolvex::job {
namespace {

QString Screen_Name() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? QStringLiteral("%1x%2").arg(s->size().width()).arg(s->size().height()) : QStringLiteral("?");
}

QString Name_Of(const QWidget* w) {
  QString name = w->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
  return name;
}

// The room a view's delegate leaves for a cell's text within its rectangle.
int Cell_Margin(const QWidget* view) {
  return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

// Tells of every sight of a floating panel (a tool window) from its first
// framing on: each time a shown panel with its frame moves, is resized or is
// exposed. A new panel may be framed elsewhere than it was placed and moved
// only then: the user sees it where it was framed.
class Panel_Watch final : public QObject {
 public:
  explicit Panel_Watch(std::function<void(const QWidget&)> seen) : seen_(std::move(seen)) {
    qApp->installEventFilter(this);
  }

 private:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Expose) return false;
    const QWidget* panel = Panel_Of(watched);
    if (panel && panel->isVisible() && panel->frameGeometry() != panel->geometry()) seen_(*panel);
    return false;
  }
  // The panel that is or owns the window.
  static const QWidget* Panel_Of(QObject* watched) {
    if (watched->isWidgetType()) {
      const auto* w = static_cast<const QWidget*>(watched);
      return w->isWindow() && w->windowType() == Qt::Tool ? w : nullptr;
    }
    const auto* window = qobject_cast<const QWindow*>(watched);
    if (!window) return nullptr;
    for (const QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top->windowType() == Qt::Tool ? top : nullptr;
    return nullptr;
  }
  std::function<void(const QWidget&)> seen_;
};

// Keeps which shown windows have been painted since they were last shown.
class Paint_Watch final : public QObject {
 public:
  Paint_Watch() { qApp->installEventFilter(this); }
  bool Painted(const QWidget* window) const { return painted_.count(window) != 0; }

 private:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!watched->isWidgetType()) return false;
    const auto* w = static_cast<const QWidget*>(watched);
    if (e->type() == QEvent::Show && w->isWindow()) painted_.erase(w);
    if (e->type() == QEvent::Paint) painted_.insert(w->window());
    return false;
  }
  std::set<const QWidget*> painted_;
};

class Layout_Check : public Job {
 protected:
  void SetUp() override {
    Job::SetUp();
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the layout check runs under an X server (tests/screen/run_under_x.sh)";
    // Every modal form is checked when it shows, before the job's own steps.
    job_driver_ = Set_Modal_Driver(nullptr);
    Set_Modal_Driver([this](Form_Dialog& form) {
      forms_open_.push_back(&form);
      Check_Window(form);
      if (Is_Floating_Panel(form)) Check_Keys_Uncovered(form);
      Save_Screen_Shot(&form, QStringLiteral(", ") + Name_Of(&form));
      Check_With_Device_Chosen(form);
      Check_With_Busy_Label(form);
      if (job_driver_) job_driver_(form);
      forms_open_.pop_back();
    });
    // A dialog that runs its own loop is checked and closed.
    dialog_watch_ = new QTimer(qApp);
    dialog_watch_->setInterval(20);
    QObject::connect(dialog_watch_, &QTimer::timeout, dialog_watch_, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || dynamic_cast<Form_Dialog*>(modal)) return;
      Check_Window(*modal);
      Save_Screen_Shot(modal, QStringLiteral(", ") + Name_Of(modal));
      modal->close();
    });
    dialog_watch_->start();
    // Port 2 keeps a device of the long kind from an earlier run.
    SerialPort::Set_Device_Path(2, Long_Device_Path(2, true));
    paint_watch_ = new Paint_Watch;
    panel_watch_ = new Panel_Watch(
        [this](const QWidget& panel) { Check_Panel_Clear_Of_Keys(panel, QStringLiteral(" as it was seen")); });
  }

  void TearDown() override {
    SerialPort::Set_Device_Path(1, QString());
    delete paint_watch_;
    delete panel_watch_;
    delete dialog_watch_;
    if (job_driver_) Set_Modal_Driver(job_driver_);
    Job::TearDown();
  }

  // ---- The check of one window ---------------------------------------------

  void Fault(const QWidget& window, const QWidget* control, const QString& what) {
    const QString where = control ? Name_Of(&window) + QStringLiteral(".") + Name_Of(control) : Name_Of(&window);
    const QString line = where + QStringLiteral(" [") + context_ + QStringLiteral(", ") + Screen_Name() +
                         QStringLiteral("]: ") + what;
    if (seen_.insert(line).second) faults_ << line;
  }

  void Text_Fits(const QWidget& window, const QWidget* c, const QString& text, const QFont& font, int room) {
    if (text.trimmed().isEmpty()) return;
    const int need = Widest_Line(font, text);
    if (need > room)
      Fault(window, c, QStringLiteral("\"%1\" needs %2 px, its room is %3 px").arg(text).arg(need).arg(room));
  }

  // A control inside a frame with a caption starts below the frame's top
  // border, which otherwise runs through its text.
  void Below_Frame_Border(const QWidget& window, const QWidget* c) {
    const auto* box = qobject_cast<const QGroupBox*>(c->parentWidget());
    if (!box || box->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    QStyle* style = box->style();
    const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // A style whose frame rectangle takes in the caption (Fusion) draws the
    // border just below the caption.
    const int border = frame.top() <= label.top() ? label.bottom() + 1 : frame.top();
    // The inked rows of the control's text and of the frame's caption.
    const QFontMetrics fm(c->font()), caption_fm(box->font());
    const QRect ink = fm.tightBoundingRect(Drawn_Caption(Caption_Text(c)));
    const int top = c->y() + (c->height() - fm.height()) / 2 + fm.ascent() + ink.top();
    const int bottom = top + ink.height();
    const int caption_bottom =
        label.top() + (label.height() - caption_fm.height()) / 2 + caption_fm.ascent() +
        caption_fm.tightBoundingRect(box->title()).bottom();
    const bool under_caption = c->x() < label.right() && c->x() + c->width() > label.left();
    // An option's or check box's indicator, drawn beside its text.
    if (qobject_cast<const QRadioButton*>(c) || qobject_cast<const QCheckBox*>(c)) {
      QStyleOptionButton button;
      button.initFrom(c);
      const bool check = qobject_cast<const QCheckBox*>(c) != nullptr;
      const QRect indicator =
          c->style()
              ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &button, c)
              .translated(c->pos());
      if (indicator.top() <= border && indicator.bottom() >= border)
        Fault(window, c,
              QStringLiteral("its indicator (%1 to %2 px down %3) meets the border (%4 px) of its frame")
                  .arg(indicator.top())
                  .arg(indicator.bottom())
                  .arg(Name_Of(box))
                  .arg(border));
    }
    if ((top <= border && bottom >= border) || (under_caption && top <= caption_bottom))
      Fault(window, c,
            QStringLiteral("its text (%1 to %2 px down %3) meets the border (%4 px) or the caption (down to %5 px) of its frame")
                .arg(top)
                .arg(bottom)
                .arg(Name_Of(box))
                .arg(border)
                .arg(caption_bottom));
  }

  static QString Caption_Text(const QWidget* c) {
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text();
    return {};
  }

  void Check_Control(const QWidget& window, QWidget* c) {
    QStyle* style = c->style();
    if (auto* b = qobject_cast<QPushButton*>(c)) {
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, b);
      Text_Fits(window, c, Drawn_Caption(b->text()), b->font(), room.width());
    } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
      auto* b = static_cast<QAbstractButton*>(c);
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const bool check = qobject_cast<QCheckBox*>(c) != nullptr;
      const QRect room = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                               &option, b);
      Text_Fits(window, c, Drawn_Caption(b->text()), b->font(), room.width());
      Below_Frame_Border(window, c);
    } else if (auto* l = qobject_cast<QLabel*>(c)) {
      if (l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return;
      const QFontMetrics fm(l->font());
      int indent = l->indent();
      if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
      const int room = l->contentsRect().width() - 2 * l->margin() - indent;
      Text_Fits(window, c, l->text(), l->font(), room);
      Below_Frame_Border(window, c);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
      const int frame = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
      const QMargins m = e->textMargins();
      Text_Fits(window, c, e->displayText(), e->font(), e->width() - 2 * frame - 4 - m.left() - m.right());
    } else if (auto* t = qobject_cast<QToolButton*>(c)) {
      Check_Tool_Button(window, t);
    } else if (auto* box = qobject_cast<QComboBox*>(c)) {
      Check_Combo(window, box);
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
      if (g->title().isEmpty()) return;
      QStyleOptionGroupBox option;
      option.initFrom(g);
      option.text = g->title();
      const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
      const int room = g->width() - label.left();
      Text_Fits(window, c, Drawn_Caption(g->title()), g->font(), room);
    } else if (auto* t = qobject_cast<QTableView*>(c)) {
      Check_Grid(window, t);
    }
  }

  // ---- Texts covered by other controls ---------------------------------------

  // Where the control draws its text in its own pixels (an option's or check
  // box's indicator with it); empty for a control that shows none.
  static QRect Local_Text_Rect(QWidget* c) {
    QStyle* style = c->style();
    const auto aligned = [c](Qt::Alignment a, const QFont& font, const QString& text, const QRect& room) {
      const QFontMetrics fm(font);
      const int lines = int(text.count(u'\n')) + 1;
      const QSize size(std::min(Widest_Line(font, text), room.width()), std::min(fm.height() * lines, room.height()));
      return QStyle::alignedRect(c->layoutDirection(), a, size, room);
    };
    if (auto* b = qobject_cast<QPushButton*>(c)) {
      if (b->text().trimmed().isEmpty()) return {};
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, b);
      return aligned(Qt::AlignCenter, b->font(), Drawn_Caption(b->text()), room);
    }
    if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
      auto* b = static_cast<QAbstractButton*>(c);
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      const bool check = qobject_cast<QCheckBox*>(c) != nullptr;
      QRect r = style->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, b);
      if (!b->text().trimmed().isEmpty()) {
        const QRect room =
            style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
        r |= aligned(Qt::AlignLeft | Qt::AlignVCenter, b->font(), Drawn_Caption(b->text()), room);
      }
      return r & b->rect();
    }
    if (auto* b = qobject_cast<QToolButton*>(c)) {
      if (b->text().isEmpty()) return {};
      return aligned(Qt::AlignCenter, b->font(), b->text(), b->rect().adjusted(2, 2, -2, -2));
    }
    if (auto* l = qobject_cast<QLabel*>(c)) {
      if (l->text().trimmed().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
          Qt::mightBeRichText(l->text()))
        return {};
      const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
      return aligned(l->alignment(), l->font(), l->text(), room);
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
      if (e->displayText().trimmed().isEmpty()) return {};
      const int frame = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
      const QRect room = e->rect().adjusted(frame + 2, frame, -frame - 2, -frame);
      return aligned(QStyle::visualAlignment(e->layoutDirection(), e->alignment()), e->font(), e->displayText(), room);
    }
    if (auto* box = qobject_cast<QComboBox*>(c)) {
      if (box->currentText().trimmed().isEmpty()) return {};
      QStyleOptionComboBox option;
      option.initFrom(box);
      option.editable = box->isEditable();
      const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
      return aligned(Qt::AlignLeft | Qt::AlignVCenter, box->font(), box->currentText(), field.adjusted(1, 0, -1, 0));
    }
    if (auto* g = qobject_cast<QGroupBox*>(c)) {
      if (g->title().isEmpty()) return {};
      QStyleOptionGroupBox option;
      option.initFrom(g);
      option.text = g->title();
      return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    }
    return {};
  }

  // The control a part of a compound control (a list's field, a view's
  // scroll bar) belongs to.
  static QWidget* Whole_Control(QWidget* w, const QWidget& window) {
    QWidget* whole = w;
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
        whole = p;
    return whole;
  }

  // Whether `w` is drawn over `c`: of the two children of their nearest
  // common parent that hold them, the later one is painted last.
  static bool Drawn_Over(const QWidget* w, const QWidget* c) {
    std::vector<const QWidget*> wa, ca;
    for (const QWidget* p = w; p; p = p->parentWidget()) wa.insert(wa.begin(), p);
    for (const QWidget* p = c; p; p = p->parentWidget()) ca.insert(ca.begin(), p);
    std::size_t k = 0;
    while (k < wa.size() && k < ca.size() && wa[k] == ca[k]) ++k;
    if (k == 0 || k == wa.size() || k == ca.size()) return false;
    const QObjectList& children = wa[k - 1]->children();
    return children.indexOf(const_cast<QWidget*>(wa[k])) > children.indexOf(const_cast<QWidget*>(ca[k]));
  }

  // The part of the window, in its pixels, that the widget paints over what
  // lies under it: its whole rectangle for a control or a filled panel, only
  // the border and caption for an unfilled frame, only the text and border
  // for an unfilled label, nothing for a bare container; each cut to its
  // parents.
  static QRegion Painted_Region(QWidget* w, const QWidget& window) {
    const QRect whole = w->rect();
    QRegion painted;
    const auto border = [&whole](int width) { return QRegion(whole) - QRegion(whole.adjusted(width, width, -width, -width)); };
    const QMetaObject* kind = w->metaObject();
    if (w->autoFillBackground()) {
      painted = whole;
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      QStyleOptionGroupBox option;
      option.initFrom(g);
      option.text = g->title();
      const QRect frame = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, g);
      painted = QRegion(frame) - QRegion(frame.adjusted(2, 2, -2, -2));
      painted |= Local_Text_Rect(g);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      painted = Local_Text_Rect(l);
      if (l->frameShape() != QFrame::NoFrame) painted |= border(std::max(1, l->frameWidth()));
    } else if (kind == &QFrame::staticMetaObject) {
      auto* f = static_cast<QFrame*>(w);
      if (f->frameShape() != QFrame::NoFrame) painted = border(std::max(1, f->frameWidth()));
    } else if (kind == &QWidget::staticMetaObject || kind == &QStackedWidget::staticMetaObject) {
      return {};
    } else {
      painted = whole;
    }
    painted.translate(w->mapTo(&window, QPoint(0, 0)));
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
      painted &= QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
    return painted;
  }

  static QString Rect_Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }

  // Every visible control's text lies within its parents and nothing of the
  // window is painted over it: no sibling, no frame or panel made later or
  // raised, no label lying across it. A control inside a frame is the
  // frame's child and drawn over its background, which does not count.
  void Check_Covered(const QWidget& window, const QWidget* must_show = nullptr) {
    std::vector<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>())
      if (w->isVisible() && w->width() > 0 && w->height() > 0 && w->window() == &window &&
          !qobject_cast<QFocusFrame*>(w) && !qobject_cast<QSizeGrip*>(w) && !qobject_cast<QRubberBand*>(w) &&
          !qobject_cast<QMenuBar*>(w))
        shown.push_back(w);
    std::vector<std::pair<QWidget*, QRegion>> painters;
    std::set<QWidget*> wholes;
    for (QWidget* w : shown) {
      QWidget* whole = Whole_Control(w, window);
      if (!wholes.insert(whole).second) continue;
      const QRegion painted = Painted_Region(whole, window);
      if (!painted.isEmpty()) painters.emplace_back(whole, painted);
    }
    for (QWidget* c : shown) {
      if (Whole_Control(c, window) != c) continue;
      const QRect local = Local_Text_Rect(c);
      if (local.isEmpty()) continue;
      const QRect text(c->mapTo(&window, local.topLeft()), local.size());
      QRect kept = text;
      const QWidget* cut_by = nullptr;
      for (QWidget* p = c->parentWidget(); p && p != &window; p = p->parentWidget()) {
        const QRect inside = kept & QRect(p->mapTo(&window, QPoint(0, 0)), p->size());
        if (inside != kept && !cut_by) cut_by = p;
        kept = inside;
      }
      if (cut_by)
        Fault(window, c,
              QStringLiteral("its text (%1) runs past the edge of %2 (%3)")
                  .arg(Rect_Text(text), Name_Of(cut_by), Rect_Text(QRect(cut_by->mapTo(&window, QPoint(0, 0)), cut_by->size()))));
      // A control wholly under another (the fields of the input panel under
      // the grid laid over it) is out of sight on purpose, unless it is one
      // that must be seen when it shows; one partly under another is cut.
      const QRect body = QRect(c->mapTo(&window, QPoint(0, 0)), c->size());
      const auto over_c = [&](const QWidget* w) {
        return w != c && !w->isAncestorOf(c) && !c->isAncestorOf(w) && Drawn_Over(w, c);
      };
      if (c != must_show && std::any_of(painters.begin(), painters.end(), [&](const auto& p) {
            return over_c(p.first) && (QRegion(body) - p.second).isEmpty();
          }))
        continue;
      for (const auto& [w, painted] : painters) {
        if (!over_c(w)) continue;
        const QRegion over = painted & kept;
        if (over.isEmpty()) continue;
        Fault(window, c,
              QStringLiteral("its text (%1) is covered by %2 (%3)")
                  .arg(Rect_Text(text), Name_Of(w), Rect_Text(over.boundingRect())));
      }
    }
  }

  // A tool button with a menu draws the menu's arrow in its lower right
  // corner, over the caption unless the button leaves room for both.
  void Check_Tool_Button(const QWidget& window, QToolButton* b) {
    const QString text = Drawn_Caption(b->text());
    if (text.trimmed().isEmpty()) return;
    const QRect caption = Local_Text_Rect(b);
    Text_Fits(window, b, text, b->font(), b->width() - 4);
    if (!b->menu() || b->popupMode() == QToolButton::MenuButtonPopup) return;
    // Where the style draws the arrow (as QCommonStyle places it).
    const int mbi = b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
    const QRect r = b->rect();
    const QRect arrow(r.right() + 5 - mbi, r.y() + r.height() - mbi + 4, mbi - 6, mbi - 6);
    if (caption.left() <= arrow.right() && caption.right() >= arrow.left())
      Fault(window, b,
            QStringLiteral("its caption \"%1\" (%2 to %3 px) runs under the arrow of its menu (%4 to %5 px)")
                .arg(text)
                .arg(caption.left())
                .arg(caption.right())
                .arg(arrow.left())
                .arg(arrow.right()));
  }

  void Check_Combo(const QWidget& window, QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The closed box draws its text one pixel in from either side of the field.
    Text_Fits(window, box, box->currentText(), box->font(), field.width() - 2);
    if (box->currentText().contains(QChar(0x2026)))
      Fault(window, box, QStringLiteral("\"%1\" is cut").arg(box->currentText()));
    if (box->count() == 0 || !open_lists_) return;
    // The rows of the open list.
    box->showPopup();
    QAbstractItemView* view = box->view();
    Wait_Until([view] { return view->isVisible(); }, 2000);
    const int room = view->viewport()->width() - Cell_Margin(view);
    // The port list as it opens, pictured over its form.
    if (box->objectName() == QStringLiteral("cboPort"))
      Save_Screen_Shot(const_cast<QWidget*>(&window), QStringLiteral(", cboPort open"));
    for (int i = 0; i < box->count(); ++i) {
      const QModelIndex index = view->model()->index(i, box->modelColumn());
      QFont font = view->font();
      const QVariant f = index.data(Qt::FontRole);
      if (f.isValid()) font = f.value<QFont>();
      // The text the list draws may differ from the closed box's item text.
      QString text = index.data(Qt::DisplayRole).toString();
      for (int role = Qt::UserRole + 1; role <= Qt::UserRole + 1; ++role)
        if (index.data(role).typeId() == QMetaType::QString) text = index.data(role).toString();
      const int need = QFontMetrics(font).horizontalAdvance(text);
      if (need > room)
        Fault(window, box,
              QStringLiteral("its list's row \"%1\" needs %2 px, the list's room is %3 px").arg(text).arg(need).arg(room));
    }
    box->hidePopup();
  }

  void Check_Grid(const QWidget& window, QTableView* t) {
    QAbstractItemModel* model = t->model();
    if (!model) return;
    const int rows = std::min(model->rowCount(), 40);
    for (int col = 0; col < model->columnCount(); ++col) {
      if (t->isColumnHidden(col) || t->columnWidth(col) <= 2) continue;
      const int room = t->columnWidth(col) - Cell_Margin(t);
      for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, col);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty()) continue;
        QFont font = t->font();
        const QVariant f = index.data(Qt::FontRole);
        if (f.isValid()) font = f.value<QFont>();
        const int need = QFontMetrics(font).horizontalAdvance(text);
        if (need > room)
          Fault(window, t,
                QStringLiteral("cell %1,%2 \"%3\" needs %4 px, its column's room is %5 px")
                    .arg(row)
                    .arg(col)
                    .arg(text)
                    .arg(need)
                    .arg(room));
      }
    }
  }

  // The window has been framed by the window manager (a window without a
  // frame at once).
  // The window's place with its frame. A maximised window is framed by the
  // window manager to fill the free area (openbox puts its outer border
  // beyond the screen's edges but reports the frame of the window as it
  // was before): its client area stands for it.
  static QRect Outer(const QWidget& window) {
    return window.isMaximized() ? window.geometry() : window.frameGeometry();
  }

  // The window has been framed by the window manager (a window without a
  // frame at once) and, where it places itself again within its frame, has
  // done so: a window left off the screen is reported after the fuse.
  static void Wait_Framed(QWidget& window) {
    if (!(window.windowFlags() & Qt::FramelessWindowHint))
      Wait_Until([&window] { return window.frameGeometry() != window.geometry(); }, 3000);
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    Wait_Until([&window, screen] { return screen->availableGeometry().contains(Outer(window)); }, 1500);
    Settle();
  }

  void Check_Window(QWidget& window) {
    if (!window.isVisible()) return;
    Wait_Framed(window);
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QRect outer = Outer(window);
    if (!free.contains(outer))
      Fault(window, nullptr,
            QStringLiteral("the window %1,%2 %3x%4 (frame included) lies partly off the screen's free area %5x%6")
                .arg(outer.x())
                .arg(outer.y())
                .arg(outer.width())
                .arg(outer.height())
                .arg(free.width())
                .arg(free.height()));
    for (QWidget* c : window.findChildren<QWidget*>()) {
      if (!c->isVisible() || c->width() <= 0 || c->height() <= 0 || c->window() != &window) continue;
      Check_Control(window, c);
    }
    Check_Covered(window);
  }

  // A form with a port list: a device of the long kind that udev names
  // under /dev/serial/by-id chosen for the selected port number with the
  // button beside the list, as its menu does, and the form checked again.
  void Check_With_Device_Chosen(QWidget& form) {
    auto* port = form.findChild<QComboBox*>(QStringLiteral("cboPort"));
    auto* button = form.findChild<QWidget*>(QStringLiteral("cmdPortDevice"));
    if (!port || !button || !port->isVisible() || port->currentIndex() < 0) return;
    const int number = port->currentIndex() + 1;
    const QString kept_context = context_;
    context_ += QStringLiteral(", a device chosen for port %1").arg(number);
    Assign_Port_Device(port, number, Long_Device_Path(number));
    Settle();
    Check_Window(form);
    Save_Screen_Shot(&form, QStringLiteral(", ") + Name_Of(&form));
    Assign_Port_Device(port, number, QString());
    context_ = kept_context;
  }

  // A device path as udev names a USB serial adapter, as long as they come
  // (an adapter with a serial number of its own for each port number); one
  // kept from an earlier run is shorter, so that the chosen one is the
  // longest the list holds.
  static QString Long_Device_Path(int number, bool kept = false) {
    if (kept) return QStringLiteral("/dev/serial/by-id/usb-Prolific_PL2303-if00-port%1").arg(number - 1);
    return QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K%1XZ-if00-port0")
        .arg(number, 2, 10, QLatin1Char('0'));
  }

  // ---- The observation screen's fields with the widest values -----------------

  // The caption of a field: the label beside it, to its left on its row.
  static QString Caption_Of_Field(const QLineEdit* field) {
    const QLabel* best = nullptr;
    for (const QLabel* l : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (!l->isVisible() || l->x() + l->width() > field->x() + 4) continue;
      if (l->y() + l->height() <= field->y() || l->y() >= field->y() + field->height()) continue;
      if (!best || l->x() > best->x()) best = l;
    }
    return best ? best->text().trimmed() : QString();
  }

  // The widest value a field of that caption holds: a coordinate of six
  // digits with four decimals, an area of four digits with seven decimals,
  // the longest name of the site's points; empty for another field.
  static QString Widest_Value_For(const QString& caption, const QString& longest_name) {
    static const QStringList coordinates = {QStringLiteral("Ｘ座"), QStringLiteral("Ｙ座"), QStringLiteral("Ｘ"),
                                            QStringLiteral("Ｙ"), QStringLiteral("X"), QStringLiteral("Y")};
    static const QStringList names = {
        QStringLiteral("器械"), QStringLiteral("後視"), QStringLiteral("前視"), QStringLiteral("求点"),
        QStringLiteral("点名"), QStringLiteral("点Ａ"), QStringLiteral("点Ｂ"), QStringLiteral("点Ｃ"),
        QStringLiteral("点Ｄ"), QStringLiteral("点1"),  QStringLiteral("点2"),  QStringLiteral("点3"),
        QStringLiteral("求A"),  QStringLiteral("求B"),  QStringLiteral("求Ａ"), QStringLiteral("求Ｂ"),
        QStringLiteral("始点"), QStringLiteral("終点"), QStringLiteral("境界"), QStringLiteral("測１"),
        QStringLiteral("測２"), QStringLiteral("求１"), QStringLiteral("求２")};
    if (caption == QStringLiteral("面積")) return QStringLiteral("1234.1234567");
    if (coordinates.contains(caption)) return QStringLiteral("-123456.1234");
    if (names.contains(caption)) return longest_name;
    return {};
  }

  // The longest name, as drawn, of the site's points.
  static QString Longest_Point_Name(const QFont& font) {
    QString longest;
    const QFontMetrics fm(font);
    for (Long i = 1; i <= PointCount; ++i)
      if (fm.horizontalAdvance(PointName[i].trimmed()) > fm.horizontalAdvance(longest)) longest = PointName[i].trimmed();
    return longest;
  }

  // The screen's result fields hold the widest values while it is checked
  // again; then they get their texts back.
  void Check_With_Widest_Values() {
    frmMain* screen = Observation_Screen();
    std::vector<std::pair<QLineEdit*, QString>> kept;
    for (QLineEdit* field : screen->findChildren<QLineEdit*>()) {
      if (!field->isVisible() || field->window() != screen || qobject_cast<QComboBox*>(field->parentWidget())) continue;
      const QString value = Widest_Value_For(Caption_Of_Field(field), Longest_Point_Name(field->font()));
      if (value.isEmpty()) continue;
      kept.emplace_back(field, field->text());
      const QSignalBlocker quiet(field);
      field->setText(value);
      // The field's own fitting follows its text.
      QResizeEvent fit(field->size(), field->size());
      QCoreApplication::sendEvent(field, &fit);
    }
    if (kept.empty()) return;
    const QString kept_context = context_;
    context_ += QStringLiteral(", widest values");
    open_lists_ = false;
    Check_Window(*screen);
    open_lists_ = true;
    Save_Screen_Shot(screen);
    context_ = kept_context;
    for (auto& [field, text] : kept) {
      const QSignalBlocker quiet(field);
      field->setText(text);
      QResizeEvent fit(field->size(), field->size());
      QCoreApplication::sendEvent(field, &fit);
    }
  }

  // The function keys stay where the user's fingers find them: every mode
  // whose input area takes the input panel's place keeps the key bar where
  // the first such mode put it (the GPS and line-editing modes, which show
  // no input area, and the stake-out modes, whose guidance lies below the
  // panel, put it elsewhere).
  void Check_Key_Bar_Place() {
    frmMain* screen = Observation_Screen();
    const QWidget* bar = screen->findChild<QWidget*>(QStringLiteral("Frame10"));
    const Work_Mode_Row& mode = Current_Work_Mode();
    if (!bar || mode.Has(Mode_Trait::Stakeout) || mode.arrangement == Mode_Arrangement::Gps ||
        mode.arrangement == Mode_Arrangement::LineEdit)
      return;
    const QSize size = screen->size();
    if (key_bar_top_.first != size) key_bar_top_ = {size, bar->y()};
    if (bar->y() != key_bar_top_.second)
      Fault(*screen, bar,
            QStringLiteral("the key bar stands at %1 px, %2 px from where the other modes keep it (%3 px)")
                .arg(bar->y())
                .arg(bar->y() - key_bar_top_.second)
                .arg(key_bar_top_.second));
  }
  std::pair<QSize, int> key_bar_top_{};
  // False while a screen is checked again for what only its fields show:
  // the lists' rows were measured in the first check.
  bool open_lists_ = true;

  // The busy label shown with each of its texts, as a measurement or a
  // tap-to-turn shows it, and the screen checked again.
  void Check_With_Busy_Label() { Check_With_Busy_Label(*Observation_Screen()); }
  void Check_With_Busy_Label(QWidget& window) {
    QWidget* screen = &window;
    auto* busy = screen->findChild<QLabel*>(QStringLiteral("LblMax"));
    if (!busy || busy->isVisible() || busy->window() != screen) return;
    const QString kept_text = busy->text();
    const QString kept_context = context_;
    for (const QString& text : {QStringLiteral("　測　定　中"), QStringLiteral("振り向き点")}) {
      context_ = kept_context + QStringLiteral(", LblMax \"%1\" shown").arg(text);
      busy->setText(text);
      busy->show();
      Settle();
      open_lists_ = false;
      Check_Window(*screen);
      open_lists_ = true;
      // The busy label itself is seen, whatever lies under it.
      Check_Covered(*screen, busy);
      Save_Screen_Shot(screen);
    }
    busy->hide();
    busy->setText(kept_text);
    context_ = kept_context;
  }

  // A modal form that is worked beside the observation screen rather than
  // in front of it, as a floating panel is: the turn and search panel
  // drives the instrument while the surveyor watches the screen.
  static bool Is_Floating_Panel(const QWidget& form) {
    static const QStringList panels = {QStringLiteral("frmSerch")};
    return panels.contains(form.objectName());
  }

  // The window that floats over the observation screen (a tool window, or
  // a panel form opened over it) clear of the screen's visible function
  // keys; `when` tells a sight of it before its check.
  void Check_Keys_Uncovered(const QWidget& panel, const QString& when = {}) {
    frmMain* screen = Observation_Screen();
    if (!screen || !screen->isVisible() || &panel == screen) return;
    QWidget* bar = screen->findChild<QWidget*>(QStringLiteral("Frame10"));
    if (!bar || !bar->isVisible()) return;
    const QRect outer = panel.frameGeometry();
    for (QPushButton* key : bar->findChildren<QPushButton*>()) {
      if (!key->isVisible()) continue;
      const QRect k(key->mapToGlobal(QPoint(0, 0)), key->size());
      if (outer.intersects(k))
        Fault(panel, nullptr,
              QStringLiteral("the panel %1,%2 %3x%4 covers the key %5 \"%6\"%7")
                  .arg(outer.x())
                  .arg(outer.y())
                  .arg(outer.width())
                  .arg(outer.height())
                  .arg(key->objectName())
                  .arg(Drawn_Caption(key->text()))
                  .arg(when));
    }
  }

  // The floating panel (a tool window) clear of the observation screen's
  // visible function keys and of every other text of the screen.
  void Check_Panel_Clear_Of_Keys(const QWidget& panel, const QString& when = {}) {
    frmMain* screen = Observation_Screen();
    if (!screen || !screen->isVisible()) return;
    QWidget* bar = screen->findChild<QWidget*>(QStringLiteral("Frame10"));
    if (!bar || !bar->isVisible()) return;
    Check_Keys_Uncovered(panel, when);
    const QRect outer = panel.frameGeometry();
    // Nor any other text of the screen.
    for (QWidget* c : screen->findChildren<QWidget*>()) {
      if (!c->isVisible() || c->window() != screen || c->parentWidget() == bar) continue;
      if (Whole_Control(c, *screen) != c) continue;
      const QRect local = Local_Text_Rect(c);
      if (local.isEmpty()) continue;
      const QRect text(c->mapToGlobal(local.topLeft()), local.size());
      if (outer.intersects(text))
        Fault(panel, nullptr,
              QStringLiteral("the panel %1 covers the text (%2) of %3%4")
                  .arg(Rect_Text(outer), Rect_Text(text), Name_Of(c), when));
    }
  }

  void Check_Panels_Clear_Of_Keys() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->windowType() != Qt::Tool) continue;
      Wait_Framed(*top);
      Check_Panel_Clear_Of_Keys(*top);
    }
  }

  void Check_Shown_Windows() {
    Settle();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && !(top->windowType() == Qt::Popup) && !(top->windowType() == Qt::ToolTip)) {
        Check_Window(*top);
        // The observation screen's busy label is checked in every mode.
        if (top != Observation_Screen()) Check_With_Busy_Label(*top);
      }
    Check_Panels_Clear_Of_Keys();
    Save_Screen_Shot();
  }

  // The window the user works in: the modal form being worked or the modal
  // dialog, else the active window (none: the whole screen is pictured).
  QWidget* Window_In_Front() const {
    if (!forms_open_.empty()) return forms_open_.back();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
  }

  // With BROLVEX_SCREEN_SHOTS naming a folder, the window in front (or
  // `window`; with none, the whole screen) as it is checked goes there as a
  // picture named after the check's step, its frame and what lies over it
  // included, once the windows pictured have painted themselves.
  void Save_Screen_Shot(QWidget* window = nullptr, const QString& suffix = {}) const {
    const QString folder = qEnvironmentVariable("BROLVEX_SCREEN_SHOTS");
    if (folder.isEmpty()) return;
    if (!window) window = Window_In_Front();
    QString name = Screen_Name() + QStringLiteral(" ") + context_ + suffix;
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The windows pictured, and the floating panels over them, have painted
    // themselves.
    std::vector<const QWidget*> shown;
    if (window) shown.push_back(window);
    for (const QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip &&
          (!window || top->windowType() == Qt::Tool))
        shown.push_back(top);
    Wait_Until(
        [this, &shown] {
          return std::all_of(shown.begin(), shown.end(), [this](const QWidget* w) { return paint_watch_->Painted(w); });
        },
        3000);
    Settle();
    const QRect area = window ? Outer(*window).intersected(screen->geometry()) : screen->geometry();
    screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  // Closes every shown window but the observation screen and the menu.
  static void Close_Satellites() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top == Observation_Screen() || top->objectName() == QStringLiteral("frmMenu")) continue;
      if (top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip) continue;
      top->close();
    }
    Settle();
  }

  // The observation screen of a new site holding the points of a SIMA file,
  // entered from the menu as a new user finds it (no kept placement), in
  // the work mode `mode` the site was left in.
  void Open_Observation_Screen_In(Integer mode) {
    static int sites = 0;
    New_Site(QStringLiteral("画面%1").arg(++sites));
    Load_Sima_From_Data_Panel(QStringLiteral(BROLVEX_FIXTURES "/jobs/layout_site.sim"));
    WorkMode = mode;
    Observation_Screen_From_Menu();
    ASSERT_NE(Observation_Screen(), nullptr);
    Wait_Framed(*Observation_Screen());
  }

  void Maximise_Observation_Screen() {
    frmMain* s = Observation_Screen();
    s->showMaximized();
    const QRect free = s->screen()->availableGeometry();
    Wait_Until([s, free] { return s->frameGeometry().width() >= free.width() - 2; }, 5000);
    Settle();
  }

  void Enter_Every_Mode(const QString& how) {
    frmMain* s = Observation_Screen();
    auto* list = s->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) {
      context_ = how + QStringLiteral(", mode %1 %2").arg(i + 1).arg(list->itemText(i).trimmed());
      list->setCurrentIndex(i);
      Check_Shown_Windows();
      Check_Key_Bar_Place();
      Check_With_Widest_Values();
      Check_With_Busy_Label();
    }
  }

  void Expect_No_Faults() {
    EXPECT_TRUE(faults_.isEmpty()) << faults_.size() << " faults:\n" << faults_.join(u'\n').toStdString();
  }

  QString context_;
  QStringList faults_;
  std::set<QString> seen_;

 private:
  Modal_Driver job_driver_;
  QTimer* dialog_watch_ = nullptr;
  Panel_Watch* panel_watch_ = nullptr;
  Paint_Watch* paint_watch_ = nullptr;
  // The modal forms being worked, the innermost last.
  std::vector<QWidget*> forms_open_;
};

TEST_F(Layout_Check, MainMenuAndItsForms) {
  context_ = QStringLiteral("main menu");
  Start_Program_Menu();
  Check_Shown_Windows();
  // The menu's buttons that open a form (the observation screen and the
  // program's end have checks of their own).
  for (const char* button : {"cmdOpen", "CmdData", "CmdLAN", "cmdSystem", "cmdSystem2"}) {
    context_ = QStringLiteral("main menu, ") + QString::fromLatin1(button);
    Click(QString::fromLatin1(button));
    Check_Shown_Windows();
    Close_Satellites();
  }
  context_ = QStringLiteral("main menu, data management");
  Click(QStringLiteral("CmdSima"));
  Check_Shown_Windows();
  Click(QStringLiteral("cmdKanriEnd"));
  Expect_No_Faults();
}

// The screen opened straight into the GPS measuring mode (the mode a site
// was left in), then in every mode as it opened and maximised.
TEST_F(Layout_Check, ObservationScreenInEveryMode) {
  ASSERT_NO_FATAL_FAILURE(Open_Observation_Screen_In(31));
  context_ = QStringLiteral("opened in mode 31");
  Check_Shown_Windows();
  Enter_Every_Mode(QStringLiteral("as opened"));
  Maximise_Observation_Screen();
  Enter_Every_Mode(QStringLiteral("maximised"));
  Expect_No_Faults();
}

TEST_F(Layout_Check, FormsOfTheObservationScreensMenus) {
  ASSERT_NO_FATAL_FAILURE(Open_Observation_Screen_In(1));
  Maximise_Observation_Screen();
  for (const Menu_Row& menu : Menu_Bar_Table()) {
    for (const Menu_Item_Row& item : menu.items) {
      // Work modes have their own check; separators, hidden items and
      // leaving the screen open nothing.
      if (item.hidden || item.action == Menu_Action::Separator || item.action == Menu_Action::Leave) continue;
      if (item.action == Menu_Action::Command && Mode_Of_Command(item.command) != 0) continue;
      context_ = QStringLiteral("menu ") + QString::fromUtf8(item.caption);
      Menu(QString::fromLatin1(item.name));
      Check_Shown_Windows();
      Close_Satellites();
    }
  }
  // The TS page of the models that show the most option boxes: the
  // stake-out turn's box moves the no-continuous box up.
  const Byte kept_model = TsModel;
  for (Byte model : {Byte(16), Byte(17), Byte(25), Byte(27)}) {
    TsModel = model;
    context_ = QStringLiteral("menu TS条件, model %1").arg(model);
    Menu(QStringLiteral("mnuJyoukenTS"));
    Check_Shown_Windows();
    Close_Satellites();
  }
  TsModel = kept_model;
  Expect_No_Faults();
}

// The geo-reference dialog opens half over the observation screen's right
// edge once a picture is chosen; its frame stays on the screen, as opened
// and maximised. (The other windows placed by that screen's edges open from
// its menus and modes in the checks above.)
TEST_F(Layout_Check, MapDialogPlacedByTheScreensEdgeStaysOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Open_Observation_Screen_In(1));
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(Scratch(QStringLiteral("map.bmp"))));
  for (const char* how : {"as opened", "maximised"}) {
    if (QString::fromLatin1(how) == QStringLiteral("maximised")) Maximise_Observation_Screen();
    context_ = QStringLiteral("menu 地図画像を背景に配置, ") + QString::fromLatin1(how);
    files.answers.push_back(Scratch(QStringLiteral("map.bmp")));
    Menu(QStringLiteral("mnuHaikei"));
    ASSERT_TRUE(Wait_Until([] { return Window(QStringLiteral("frmMapZahyo")) != nullptr; }, 5000)) << how;
    Check_Shown_Windows();
    Click(QStringLiteral("Cmdcancel"));
    Settle();
  }
  Expect_No_Faults();
}

// The symbol editor opens where it was closed: its frame at the place kept,
// time after time.
TEST_F(Layout_Check, SymbolEditorOpensWhereItWasClosed) {
  ASSERT_NO_FATAL_FAILURE(Open_Observation_Screen_In(1));
  std::vector<QPoint> opened;
  for (int i = 0; i < 3; ++i) {
    When_Shown(QStringLiteral("frmKigou"), [&](Form_Dialog& form) {
      // Closed where it first opened: it opens there again, once framed.
      if (!opened.empty())
        Wait_Until([&] { return form.frameGeometry().topLeft() == opened.front(); }, 3000);
      opened.push_back(form.frameGeometry().topLeft());
    });
    Menu(QStringLiteral("mnuKigou"));
  }
  ASSERT_EQ(opened.size(), 3u);
  for (const QPoint& at : opened)
    EXPECT_EQ(at, opened[0]) << "opened at " << at.x() << "," << at.y() << ", first at " << opened[0].x() << ","
                             << opened[0].y();
  Expect_No_Faults();
}

// The turn and search panel (振向ｻｰﾁ) of a motorised instrument opened in
// stake-out, where the function keys take the screen's top: the panel keeps
// clear of every key.
TEST_F(Layout_Check, TurnSearchPanelInStakeOut) {
  Pty_Peer instrument;   // on port 1 until the tear-down
  ASSERT_TRUE(instrument.Is_Open()) << instrument.Error().toStdString();
  instrument.On("\r\n", {"\x06"});   // every command taken
  SerialPort::Set_Device_Path(1, instrument.Slave_Path());
  ASSERT_NO_FATAL_FAILURE(Open_Observation_Screen_In(ModeStake));
  Maximise_Observation_Screen();
  Choose_Instrument_On_First_Port(QStringLiteral("ソキア・トプコン(モーター機)"));
  ASSERT_EQ(TsModel, 25);
  // The check of the TS page chose a device of its own for the port.
  SerialPort::Set_Device_Path(1, instrument.Slave_Path());
  context_ = QStringLiteral("stake-out, menu 振向ｻｰﾁ");
  // Pictured as it lies over the screen.
  When_Shown(QStringLiteral("frmSerch"),
             [this](Form_Dialog&) { Save_Screen_Shot(Observation_Screen(), QStringLiteral(", panel over the screen")); });
  Menu(QStringLiteral("MenuComSerch"));
  EXPECT_TRUE(forms_shown.contains(QStringLiteral("frmSerch"))) << messages.Texts().join(QLatin1Char('|')).toStdString();
  Close_Satellites();
  Expect_No_Faults();
}

// The set observation form opens from F10 in the mode that observes sets,
// as a user opens it: its pages are checked as they come, from the kind of
// observation through a new route to the class of the sets, the instrument
// and weather page and the observation page, once for a control survey (its
// grades) and once for a traverse with no cadastral class (the classes and
// the number of sets).
TEST_F(Layout_Check, SetObservationFormFromF10) {
  ASSERT_NO_FATAL_FAILURE(Open_Observation_Screen_In(ModeRadial));
  Maximise_Observation_Screen();
  auto* list = Observation_Screen()->findChild<QComboBox*>(QStringLiteral("Combo1"));
  ASSERT_NE(list, nullptr);
  list->setCurrentIndex(ModeFieldBook - 1);
  const QString opened = QStringLiteral("F10 in mode %1 %2").arg(ModeFieldBook).arg(list->currentText().trimmed());
  context_ = opened;
  Check_Shown_Windows();
  struct Pass {
    const char *kind, *route, *class_option, *frames[2];
  };
  const Pass passes[] = {{"Option4_5", "L1", nullptr, {"Frame3", "Frame3"}},
                         {"Option4_1", "L2", "Option7_6", {"Frame12", "Frame11"}}};
  for (const Pass& pass : passes) {
    bool class_page = false, later_pages = true;
    When_Shown(QStringLiteral("frmTuikai"), [&](Form_Dialog& form) {
      context_ = opened + QStringLiteral(", ") + QString::fromLatin1(pass.kind) + QStringLiteral(", route page");
      Click(QString::fromLatin1(pass.kind));
      Click(QStringLiteral("cmdOK1"));
      Check_Shown_Windows();
      context_ += QStringLiteral(", class page");
      Type(QStringLiteral("TxtRosen"), QString::fromLatin1(pass.route));
      Click(QStringLiteral("CmdOK3"));
      if (pass.class_option) Click(QString::fromLatin1(pass.class_option));
      Check_Shown_Windows();
      class_page = true;
      for (const char* name : pass.frames) {
        const QWidget* frame = form.findChild<QWidget*>(QString::fromLatin1(name));
        class_page = class_page && frame && frame->isVisible();
      }
      // The instrument and weather page, then the observation page.
      context_ = opened + QStringLiteral(", ") + QString::fromLatin1(pass.kind) + QStringLiteral(", instrument page");
      Click(QStringLiteral("cmdOK"));
      Check_Shown_Windows();
      const QWidget* weather = form.findChild<QWidget*>(QStringLiteral("Frame5"));
      later_pages = later_pages && weather && weather->isVisible();
      context_ = opened + QStringLiteral(", ") + QString::fromLatin1(pass.kind) + QStringLiteral(", observation page");
      Click(QStringLiteral("cmdOK4"));
      Check_Shown_Windows();
      const QWidget* observation = form.findChild<QWidget*>(QStringLiteral("Frame1"));
      later_pages = later_pages && observation && observation->isVisible();
    });
    Click(QStringLiteral("cmdF10"));
    EXPECT_TRUE(class_page) << pass.kind << ": the class page with its frames was not reached";
    EXPECT_TRUE(later_pages) << pass.kind << ": the instrument or observation page was not reached";
  }
  EXPECT_EQ(forms_shown.count(QStringLiteral("frmTuikai")), 2);
  Expect_No_Faults();
}

}  // namespace
}  // namespace brolvex::job

// The program's own settings and a working folder of the run's own, as for
// every test program; the platform is the X server's.
int main(int argc, char** argv) {
  QTemporaryDir settings;
  if (settings.isValid()) {
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, settings.path());
  }
  QTemporaryDir work;
  const QString started_in = QDir::currentPath();
  if (work.isValid()) QDir::setCurrent(work.path());
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("BrolvexPC"));
  app.setFont(brolvex::Gothic_Font(app.font().pointSizeF()));
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  QDir::setCurrent(started_in);
  return rc;
}
