// Fields and captions that show their whole text in the stand-in fonts.
#pragma once

class QFont;
class QLineEdit;
class QString;
class QWidget;

namespace brolvex {

// The field shows its whole text: whenever the text or the field's width
// changes, a text wider than the field is drawn in a smaller size of the
// field's font (down to 70 % of it) so that the value reads whole rather than
// only its tail. The fonts that stand in for the design's narrow Gothic are
// wider, and a field placed to the design's size would cut its longest values.
void Fit_Text_To_Field(QLineEdit* field);

// The same for the caption of a push button, check box, option or label:
// whenever it is drawn, a caption wider than the room the control's style
// leaves for it (the button's contents, the label's contents less its
// margin and indent) is drawn in a smaller size of the control's font, down
// to 70 % of the size the program gave it. A font the program sets later
// is the new full size. Labels that wrap or show rich text are left alone.
void Fit_Text_To_Control(QWidget* control);

// A caption as a button, check box or option draws it: "&&" is one "&", a
// single "&" marks the next letter.
QString Drawn_Caption(const QString& text);
// The width of the widest of the text's lines in `font`.
int Widest_Line(const QFont& font, const QString& text);

}  // namespace brolvex
