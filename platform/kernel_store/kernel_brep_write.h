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

#include <ios>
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

// The texts of the doubles a stream printed, kept for those it prints
// again: a body's text prints each of its reals that are not whole some
// six times over. A stream in brep_number_locale() that a KeptNumbers is
// attached to copies the text kept for the same double (to the bit) at
// the same precision in the default form, and keeps what it converts
// there; a slot holds the last of the doubles that share it.
const int KEPT_NUMBER_BITS = 8;  // 256 slots
struct KeptNumber {
    unsigned long long bits = 0;
    int precision = -1;  // -1: empty
    unsigned char size = 0;
    char text[27] = {};
};
struct KeptNumbers {
    KeptNumber slots[1 << KEPT_NUMBER_BITS];
};

// Attaches `kept` to the stream (nullptr detaches it); the stream does not
// own it, and it must be detached or outlive the stream's printing.
void attach_kept_numbers(std::ios_base &stream, KeptNumbers *kept);

}  // namespace kernel

#endif
