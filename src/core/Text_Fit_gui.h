// Fields that show their whole value in the stand-in fonts.
#pragma once

class QLineEdit;

namespace brolvex {

// The field shows its whole text: whenever the text or the field's width
// changes, a text wider than the field is drawn in a smaller size of the
// field's font (down to 70 % of it) so that the value reads whole rather than
// only its tail. The fonts that stand in for the design's narrow Gothic are
// wider, and a field placed to the design's size would cut its longest values.
void Fit_Text_To_Field(QLineEdit* field);

}  // namespace brolvex
