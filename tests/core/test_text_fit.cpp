// Fields and captions that draw their whole text: a text wider than its
// control is drawn smaller, down to 70 % of the size the program gave it, and
// back at full size once it fits again.
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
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
  field->setGeometry(0, 0, 120, 24);
  Fit_Text_To_Field(field);
  form.show();
  const QString longer = QStringLiteral("12345.678901");
  const QString endless = QStringLiteral("123456789012345678901234567890");
  const int full_width = QFontMetrics(Fit_Font(FitDesignSize)).horizontalAdvance(longer);
  ASSERT_GT(full_width, 80);   // the longer text does not fit 80 pixels at full size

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

}  // namespace
}  // namespace brolvex
