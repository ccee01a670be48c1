// The structure of an Open CASCADE B-rep text, checked before the library
// reads it. The library's reader trusts its input: an unknown curve kind
// gives a null curve that it then uses, an index past a table is read
// anyway, and a count is allocated as written. A body text that reaches
// it has passed this check: every section's count fits in the text, every
// curve and surface kind is known, every index names an item already read
// and every shape names only shapes before it, and every number is finite
// and within BODY_VALUE_BOUND. What is wrong names the record and the field
// ("surface 3 (cylinder), field radius: 1e300").
#ifndef QX_PLATFORM_KERNEL_BREP_TEXT_H
#define QX_PLATFORM_KERNEL_BREP_TEXT_H

#include <cstddef>
#include <string>

namespace kernel {

// The largest magnitude a number of a body's text may have: 1e15, the part
// file's bound in model units, taken in metres (lengths) and in the
// curves' and surfaces' own parameters, so that a part of any unit within
// its own bound passes. A larger number is damage: a loop or a count sized
// by it would not end or would not fit.
const double BODY_VALUE_BOUND = 1e15;

// 0 when the text is a B-rep text the library can read safely; otherwise
// -1, with what is wrong (a short phrase) in *why.
int check_brep_text(const char *text, size_t size, std::string *why);

}  // namespace kernel

#endif
