// A body's B-rep text as Open CASCADE's writer prints it, with its reals
// formatted by the C++ library's shortest-exact conversion rather than by
// printf. The writer prints every real through `ostream << double` in the
// classic locale, which reaches the C library's multi-precision printf:
// some 2,400 instructions a number, a twentieth of the solid converter.
// The bytes are the same: std::to_chars with a precision is defined to
// give what printf gives for the same conversion and precision.
//
// Private to the kernel stand-in and its tests: it names the library's
// shape type.
#ifndef QX_PLATFORM_KERNEL_BREP_WRITE_H
#define QX_PLATFORM_KERNEL_BREP_WRITE_H

#include <locale>
#include <string>

class TopoDS_Shape;

namespace kernel {

// The library's B-rep text of the shape (BRepTools::Write), byte for byte.
std::string brep_text(const TopoDS_Shape &shape);

// The writer's text with its numbers converted by `numbers` wherever the
// writer puts the classic locale into its stream (brep_text gives
// brep_number_locale()); the locale must outlive the call.
std::string brep_text_in(const TopoDS_Shape &shape, const std::locale &numbers);

// The classic locale with the faster conversion of doubles: a stream
// imbued with it prints every double as the classic locale does. The
// conversion takes the default, fixed and scientific forms at any
// precision up to 64 with no width; any other flag (showpos, showpoint,
// uppercase, hexadecimal, a width) is left to the classic conversion.
const std::locale &brep_number_locale();

}  // namespace kernel

#endif
