/*
 * Shrinks the font of a text field or caption until its text fits, going no lower than about 70 %
 * of the full size. Each public call hangs a small event filter on the widget as its child object,
 * so the helper needs no handle and goes when the widget goes. Each fit starts again from the
 * remembered full size, so a shorter text grows back. Fields are refitted on text change and
 * resize. Captions are refitted when shown, resized or painted, and they also follow font changes
 * made from outside.
 */
#include "core/Text_Fit_gui.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace brolvex {

namespace {

// Keeps a field's text within its width (see Fit_Text_To_Field).
class Text_Fit final : public QObject {
 public:
  explicit Text_Fit(QLineEdit* field) : QObject(field), field_(field), design_(field->font().pointSizeF()) {
    QObject::connect(field, &QLineEdit::textChanged, this, [this] { Fit(); });
    field->installEventFilter(this);
    Fit();
  }

 private:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) Fit();
    // False passes the event on, so the field still handles its own resize.
    return false;
  }
  // The room QLineEdit leaves for its text: the frame and 2 pixels each side.
  int Room() const {
    const int frame = field_->hasFrame() ? field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field_) : 0;
    const QMargins m = field_->textMargins();
    return field_->width() - 2 * frame - 4 - m.left() - m.right();
  }
  void Fit() {
    // A font sized in pixels reports a point size of -1, which leaves nothing to scale.
    if (design_ <= 0) return;
    QFont f = field_->font();
    const int room = Room();
    double size = design_;
    // With a full size of 10, the sizes 10, 9.75 and so on to 7.25 are measured. If none fits, the
    // loop ends at 7, which is set unmeasured.
    for (; size > design_ * 0.7; size -= 0.25) {
      f.setPointSizeF(size);
      if (QFontMetrics(f).horizontalAdvance(field_->text()) <= room) break;
    }
    f.setPointSizeF(size);
    if (f != field_->font()) field_->setFont(f);
  }
  QLineEdit* field_;
  double design_;
};


// Keeps a caption within its control's room (see Fit_Text_To_Control).
class Caption_Fit final : public QObject {
 public:
  explicit Caption_Fit(QWidget* control) : QObject(control), control_(control), design_(control->font().pointSizeF()) {
    control->installEventFilter(this);
  }

 private:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FontChange:
        // The font change raised by Fit itself must not count, or the reduced size would become
        // the full size and the caption would shrink further each time.
        if (!fitting_) design_ = control_->font().pointSizeF();
        break;
      case QEvent::Show:
      case QEvent::Resize:
      // The filter sees the paint event before the widget does, so a caption changed since the
      // last fit is measured before it is drawn.
      case QEvent::Paint:
        Fit();
        break;
      default:
        break;
    }
    return false;
  }
  // The caption and the room for it in `font`; false for a control left alone.
  bool Caption(QString& text, int& room, const QFont& font) const {
    QStyle* style = control_->style();
    if (auto* label = qobject_cast<QLabel*>(control_)) {
      if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return false;
      text = label->text();
      int indent = label->indent();
      // A negative indent means QLabel chooses it: half the width of an "x" if the label has a
      // frame, otherwise none. It is measured in the trial font, so the room varies with the size.
      if (indent < 0) indent = label->frameWidth() > 0 ? QFontMetrics(font).horizontalAdvance(u'x') / 2 : 0;
      room = label->contentsRect().width() - 2 * label->margin() - indent;
      return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(control_);
    if (!button) return false;
    QStyleOptionButton option;
    option.initFrom(button);
    // initFrom took the metrics of the current font; the style must work with the size being
    // tried.
    option.fontMetrics = QFontMetrics(font);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton*>(button)) return false;
    text = Drawn_Caption(button->text());
    room = style->subElementRect(contents, &option, button).width();
    return true;
  }
  void Fit() {
    if (design_ <= 0 || fitting_) return;
    QFont f = control_->font();
    QString text;
    int room = 0;
    double size = design_;
    for (; size > design_ * 0.7; size -= 0.25) {
      f.setPointSizeF(size);
      if (!Caption(text, room, f)) return;
      if (text.isEmpty() || Widest_Line(f, text) <= room) break;
    }
    f.setPointSizeF(size);
    // Setting an equal font on every paint would be needless work and could ask for yet another
    // paint.
    if (f == control_->font()) return;
    // Set around setFont because the font change, and any resize it causes, come back through
    // eventFilter while the call is still running.
    fitting_ = true;
    control_->setFont(f);
    fitting_ = false;
  }
  QWidget* control_;
  double design_;
  bool fitting_ = false;
};

}  // namespace

// The caption as drawn: "&&" is one "&", a single "&" marks the next letter.
QString Drawn_Caption(const QString& text) {
  // Skipping the "&" and then copying whatever follows covers both cases: "A&&B" gives "A&B" and
  // "&File" gives "File". An "&" at the very end has no successor and is kept.
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == u'&' && i + 1 < text.size()) ++i;
    shown += text.at(i);
  }
  return shown;
}

int Widest_Line(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  int w = 0;
  for (const QString& line : text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

void Fit_Text_To_Field(QLineEdit* field) { new Text_Fit(field); }

void Fit_Text_To_Control(QWidget* control) { new Caption_Fit(control); }

}  // namespace brolvex
