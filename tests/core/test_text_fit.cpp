// Fields and captions that draw their whole text: a text wider than its
// control is drawn smaller, down to 70 % of the size the program gave it, and
// back at full size once it fits again.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "core/Text_Fit_gui.h"

namespace brolvex {
namespace {

constexpr double FitDesignSize = 12;

QFont Fit_Font(double size) {
  QFont f;
  f.setPointSizeF(size);
  return f;
}

double Size_Of(const QWidget* w) { return w->font().pointSizeF(); }

TEST(Text_Fit, DrawnCaptionAndWidestLine) {
  const struct {
    const char* caption;
    const char* drawn;
  } captions[] = {{"&File", "File"}, {"A&&B", "A&B"}, {"end&", "end&"}, {"&&&x", "&x"}, {"", ""}, {"plain", "plain"}};
  for (const auto& c : captions)
    EXPECT_EQ(Drawn_Caption(QString::fromLatin1(c.caption)), QString::fromLatin1(c.drawn)) << c.caption;

  const QFont f = Fit_Font(FitDesignSize);
  const QFontMetrics fm(f);
  const int wide = fm.horizontalAdvance(QStringLiteral("a much longer line"));
  EXPECT_EQ(Widest_Line(f, QStringLiteral("short\na much longer line\nmid line")), wide);
  EXPECT_EQ(Widest_Line(f, QStringLiteral("a much longer line\nshort")), wide);
  EXPECT_EQ(Widest_Line(f, QString()), 0);
}

// A field: full size while the text fits, smaller when it does not (the text
// then fits), no smaller than 70 %, and full again when the field widens or
// the text becomes short.
TEST(Text_Fit, AFieldDrawsItsWholeText) {
  QWidget form;
  auto* field = new QLineEdit(&form);
  field->setFont(Fit_Font(FitDesignSize));
  const QString longer = QStringLiteral("12345.678901");
  const QString endless = QStringLiteral("123456789012345678901234567890");
  const int full_width = QFontMetrics(Fit_Font(FitDesignSize)).horizontalAdvance(longer);
  ASSERT_GT(full_width, 80);   // the longer text does not fit 80 pixels at full size
  // A field that already holds a text too wide when it is fitted.
  field->setText(longer);
  field->setGeometry(0, 0, full_width * 4 / 5, 24);
  Fit_Text_To_Field(field);
  EXPECT_LT(Size_Of(field), FitDesignSize);
  form.show();

  enum class Drawn { Full, Smaller, Floor };
  const struct {
    const char* label;
    const QString text;
    int width;
    Drawn drawn;
  } steps[] = {{"short text", QStringLiteral("1.5"), 120, Drawn::Full},
               {"text too wide for the field", longer, full_width * 4 / 5, Drawn::Smaller},
               {"field widened", longer, full_width * 2, Drawn::Full},
               {"field narrowed again", longer, full_width * 4 / 5, Drawn::Smaller},
               {"text short again", QStringLiteral("7"), full_width * 4 / 5, Drawn::Full},
               {"a text far too wide", endless, full_width * 4 / 5, Drawn::Floor}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.label);
    field->setText(s.text);
    field->resize(s.width, 24);
    const double size = Size_Of(field);
    switch (s.drawn) {
      case Drawn::Full:
        EXPECT_EQ(size, FitDesignSize);
        break;
      case Drawn::Smaller:
        EXPECT_LT(size, FitDesignSize);
        EXPECT_GT(size, FitDesignSize * 0.7);
        EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(s.text), field->width());
        // a quarter point larger would not fit the room
        EXPECT_GT(QFontMetrics(Fit_Font(size + 0.25)).horizontalAdvance(s.text), field->width() - 8);
        break;
      case Drawn::Floor:
        EXPECT_LE(size, FitDesignSize * 0.7);
        EXPECT_GT(size, FitDesignSize * 0.7 - 0.25);
        break;
    }
  }
  // Text margins take from the room: a text that fits the bare field is
  // drawn smaller once margins leave less than its width.
  field->setText(longer);
  field->resize(full_width * 2, 24);
  ASSERT_EQ(Size_Of(field), FitDesignSize);
  field->setTextMargins(full_width * 3 / 4, 0, full_width * 3 / 4, 0);
  field->resize(full_width * 2 + 1, 24);
  EXPECT_LT(Size_Of(field), FitDesignSize);
}

// Captions of buttons, check boxes, options and labels: a caption too wide is
// drawn smaller; a font the program sets later is the new full size; wrapping
// and rich-text labels are left alone.
TEST(Text_Fit, ACaptionDrawsWhole) {
  const QString wide_caption = QStringLiteral("A caption much too wide for its control");
  enum Kind { Button, Check, Option, Label, Wrapping_Label, Rich_Label };
  const struct {
    const char* label;
    Kind kind;
    bool shrinks;
  } cases[] = {{"push button", Button, true},           {"check box", Check, true},
               {"option", Option, true},                {"label", Label, true},
               {"wrapping label", Wrapping_Label, false}, {"rich-text label", Rich_Label, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QWidget form;
    QWidget* control = nullptr;
    switch (c.kind) {
      case Button: control = new QPushButton(wide_caption, &form); break;
      case Check: control = new QCheckBox(wide_caption, &form); break;
      case Option: control = new QRadioButton(wide_caption, &form); break;
      case Label: control = new QLabel(wide_caption, &form); break;
      case Wrapping_Label: {
        auto* l = new QLabel(wide_caption, &form);
        l->setWordWrap(true);
        control = l;
        break;
      }
      case Rich_Label: control = new QLabel(QStringLiteral("<b>") + wide_caption + QStringLiteral("</b>"), &form); break;
    }
    control->setFont(Fit_Font(FitDesignSize));
    control->setGeometry(0, 0, 90, 40);
    Fit_Text_To_Control(control);
    form.show();
    control->repaint();
    if (!c.shrinks) {
      EXPECT_EQ(Size_Of(control), FitDesignSize);
      continue;
    }
    EXPECT_LT(Size_Of(control), FitDesignSize);
    EXPECT_GT(Size_Of(control), FitDesignSize * 0.7 - 0.25);
    // The caption made short fits at full size again.
    if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(QStringLiteral("&OK"));
    else static_cast<QLabel*>(control)->setText(QStringLiteral("OK"));
    control->resize(92, 40);
    EXPECT_EQ(Size_Of(control), FitDesignSize);
    // The program's own font is the new full size.
    control->setFont(Fit_Font(10));
    control->resize(91, 40);
    EXPECT_EQ(Size_Of(control), 10);
  }
}

// Where 70 % of the size is itself a quarter-point step (10 pt: 7 pt), a
// text far too wide is drawn at exactly that size, never a step below it.
TEST(Text_Fit, TheSmallestSizeIsSeventyPercentExactly) {
  const QString endless = QStringLiteral("123456789012345678901234567890123456789012345678901234567890");
  QWidget form;
  auto* field = new QLineEdit(&form);
  auto* button = new QPushButton(endless, &form);
  auto* label = new QLabel(endless, &form);
  field->setFont(Fit_Font(10));
  button->setFont(Fit_Font(10));
  label->setFont(Fit_Font(10));
  field->setGeometry(0, 0, 60, 24);
  button->setGeometry(0, 30, 60, 30);
  label->setGeometry(0, 70, 60, 30);
  Fit_Text_To_Field(field);
  Fit_Text_To_Control(button);
  Fit_Text_To_Control(label);
  form.show();
  field->setText(endless);
  button->repaint();
  label->repaint();
  for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(button), static_cast<QWidget*>(label)})
    EXPECT_EQ(Size_Of(w), 7.0) << w->metaObject()->className();
}

// A label's room is its contents less the indent Qt draws it with (none
// without a frame, half an "x" with one): a caption just as wide as that room
// keeps its full size, one pixel wider is drawn at the largest quarter point
// that fits, not at the smallest size allowed.
TEST(Text_Fit, ALabelCaptionTakesTheLargestSizeItsRoomHolds) {
  const QString caption = QStringLiteral("Station height");
  const QFont design = Fit_Font(FitDesignSize);
  const int text_width = Widest_Line(design, caption);
  const int half_x = QFontMetrics(design).horizontalAdvance(u'x') / 2;
  ASSERT_GT(half_x, 0);
  const struct {
    const char* label;
    bool framed;
    int indent;     // the label's own; -1: Qt's
    int short_by;   // pixels the room lacks for the caption at full size
  } cases[] = {{"plain, just fits", false, -1, 0},
               {"plain, a pixel short", false, -1, 1},
               {"plain, a tenth short", false, -1, text_width / 10},
               {"framed, just fits with its indent", true, -1, 0},
               {"framed, a pixel short", true, -1, 1},
               {"framed, no indent, just fits", true, 0, 0},
               {"framed, an indent of 3, a pixel short", true, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QWidget form;
    auto* label = new QLabel(caption, &form);
    label->setFont(design);
    if (c.framed) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setIndent(c.indent);
    const int frame = label->frameWidth();
    ASSERT_EQ(frame, c.framed ? 1 : 0);
    const int room = text_width - c.short_by;
    const int indent = c.indent >= 0 ? c.indent : c.framed ? half_x : 0;
    label->setGeometry(0, 0, room + 2 * frame + indent, 30);
    Fit_Text_To_Control(label);
    form.show();
    label->repaint();
    const double size = Size_Of(label);
    if (c.short_by == 0) {
      EXPECT_EQ(size, FitDesignSize);
      continue;
    }
    EXPECT_LT(size, FitDesignSize);
    EXPECT_LE(Widest_Line(label->font(), caption), room);
    EXPECT_GT(Widest_Line(Fit_Font(size + 0.25), caption), room);
  }
}

// A control whose font is given in pixels has no point size to shrink from:
// it is left as it is, and quietly (no complaint from Qt at every paint).
TEST(Text_Fit, AFontInPixelsIsLeftAlone) {
  QWidget form;
  QFont pixels;
  pixels.setPixelSize(16);
  auto* button = new QPushButton(QStringLiteral("A caption much too wide for its control"), &form);
  auto* label = new QLabel(QStringLiteral("A caption much too wide for its control"), &form);
  auto* field = new QLineEdit(QStringLiteral("123456789012345678901234567890"), &form);
  for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(field)}) {
    w->setFont(pixels);
    w->setGeometry(0, 0, 60, 30);
  }
  Fit_Text_To_Control(button);
  Fit_Text_To_Control(label);
  Fit_Text_To_Field(field);
  form.show();
  static QStringList complaints;
  complaints.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    complaints << m;
  });
  for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(field)})
    w->resize(50, 30);
  qInstallMessageHandler(previous);
  for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(field)})
    EXPECT_EQ(w->font().pixelSize(), 16) << w->metaObject()->className();
  EXPECT_EQ(complaints, QStringList{});
}

// Fitting watches a control's events and never takes them: a fitted button
// is still clicked by the mouse, a fitted field still takes what is typed.
TEST(Text_Fit, AFittedControlStillTakesTheUsersInput) {
  QWidget form;
  auto* button = new QPushButton(QStringLiteral("A caption much too wide for its control"), &form);
  auto* check = new QCheckBox(QStringLiteral("A caption much too wide for its control"), &form);
  auto* field = new QLineEdit(&form);
  button->setGeometry(0, 0, 90, 30);
  check->setGeometry(0, 40, 90, 30);
  field->setGeometry(0, 80, 90, 30);
  Fit_Text_To_Control(button);
  Fit_Text_To_Control(check);
  Fit_Text_To_Field(field);
  form.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(button), static_cast<QAbstractButton*>(check)}) {
    const QPointF at = QRectF(b->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QApplication::sendEvent(b, &release);
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(check->isChecked());
  for (const QChar key : QStringLiteral("12.5")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(field, &press);
  }
  EXPECT_EQ(field->text(), QStringLiteral("12.5"));
}

}  // namespace
}  // namespace brolvex
