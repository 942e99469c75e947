#include "core/Text_Fit_gui.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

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
    return false;
  }
  // The room QLineEdit leaves for its text: the frame and 2 pixels each side.
  int Room() const {
    const int frame = field_->hasFrame() ? field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field_) : 0;
    const QMargins m = field_->textMargins();
    return field_->width() - 2 * frame - 4 - m.left() - m.right();
  }
  void Fit() {
    if (design_ <= 0) return;
    QFont f = field_->font();
    const int room = Room();
    double size = design_;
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

}  // namespace

void Fit_Text_To_Field(QLineEdit* field) { new Text_Fit(field); }

}  // namespace brolvex
