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
#include <vector>

namespace kernel {

// The largest magnitude a number of a body's text may have: 1e15, the part
// file's bound in model units, taken in metres (lengths) and in the
// curves' and surfaces' own parameters, so that a part of any unit within
// its own bound passes. A larger number is damage: a loop or a count sized
// by it would not end or would not fit.
const double BODY_VALUE_BOUND = 1e15;

// The same double to the bit.
bool same_bits(double a, double b);

// 0 when the text is a B-rep text the library can read safely; otherwise
// -1, with what is wrong (a short phrase) in *why.
int check_brep_text(const char *text, size_t size, std::string *why);

// A span of a B-rep text (`size` bytes from byte `at`) and what the
// library's writer prints there for the shape its reader makes of it.
struct BrepTextRewrite {
    size_t at = 0, size = 0;
    std::string text;
};

// As check_brep_text; a text that passes also answers in *alike whether
// the library's writer gives the same bytes again for the shape its reader
// makes of it. The reader takes most numbers as written (the writer prints
// every one so that it reads back to the bit), but works some out again: a
// direction is made of unit length, a frame's second and third directions
// are made square to its first, a location's matrix is split into a
// rotation and a scale, and a trimmed or offset curve or surface may take
// another range or basis than it was filed with. *alike is true only where
// each such value the text holds comes out to the bit as written, the text
// is of the form the writer writes and starts with its version line.
// With `rewrites`, a frame or direction that the reader works out to other
// bits (a normal of a plane that is not of unit length, the zero of an x
// direction that comes back with another sign) leaves the text alike and
// is listed instead, in the order of the text, with what the writer prints
// for it: brep_text_rewritten then gives the writer's text. Any other
// value worked out again makes the text unlike, and the list is empty.
int check_brep_text_alike(const char *text, size_t size, std::string *why, bool *alike,
                          std::vector<BrepTextRewrite> *rewrites = nullptr);

// The text with each listed span replaced by what the writer prints there.
std::string brep_text_rewritten(const char *text, size_t size, const std::vector<BrepTextRewrite> &rewrites);

}  // namespace kernel

#endif
