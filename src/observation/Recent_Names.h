// The recent instrument-station names (KikaiNames, oldest first, at most
// five) and the plan memo mark nearest to a tapped position.
#pragma once

#include <QString>

#include "core/Types.h"

namespace brolvex {

// Adds the name (kept as given) unless it is blank or an entry equals it
// when both are trimmed; a sixth name drops the oldest.
void Add_Kikai_Name(const QString& name);

// The memo nearest to (x, y) of the kind the plan tool works on (voice memos
// for tools 28 and 29, picture memos otherwise), named and within 10 pixels
// at ViewScale; 0 when none (and always 0 before the first plan draw, scale
// 0). Sound 1 when found; `kind` receives its kind.
Long Find_Nearest_Memo(Double x, Double y, Byte& kind);

}  // namespace brolvex
