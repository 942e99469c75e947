// The kind of an IP, worked out from its place in the list and its R, A1 and
// A2 alone, so that a kind can never go stale: the first IP is BP, the last
// EP, and every other one is a simple curve, a symmetric or asymmetric
// clothoid curve, a convex clothoid or a bend point by its values.
#pragma once

#include "core/Types.h"

namespace brolvex {

// The kind of an intermediate IP: 5 (convex clothoid) for R = 0 with an A,
// 6 (bend point) for R = A1 = A2 = 0, else 2 (no A), 3 (|A1| = |A2|) or 4.
Integer Classify_Ip_Kind(Double r, Double a1, Double a2);
// The kind of IP `index` (1 to count) of a list of `count` IPs: 1 for the
// first, 7 for the last, Classify_Ip_Kind for the others.
Integer Ip_Kind_At(int index, int count, Double r, Double a1, Double a2);
// Every IP of the list gets its kind (done at every load, store and delete).
void Classify_Ip_List();

}  // namespace brolvex
