// Small helpers shared by the files of the cross-section and levelling form.
#pragma once

#include <QString>

#include "core/Numbers.h"
#include "core/Text.h"

namespace brolvex::oudan_form {

inline QString Trimmed(const QString& t) { return Trim_Blanks(t); }
inline QString F3(Double v) { return Format_Decimals(v, 3); }

}  // namespace brolvex::oudan_form
