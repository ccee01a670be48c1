// A body's B-rep text written by Open CASCADE's writer into a string, its
// doubles printed by std::to_chars instead of the C library's printf.
//
// The writer prints each real with `ostream << double` (15 significant
// digits for the topology's numbers, 17 for the geometry's), after putting
// the classic locale into the stream so that no user's locale reaches the
// text. The classic locale's conversion goes through vsnprintf and its
// multi-precision printing of doubles; std::to_chars with the same form
// and precision is defined to give the same characters, several times
// faster. The stream below swaps the classic locale, whenever it is put
// in, for one that differs only in that conversion.
#include "platform/kernel_store/kernel_brep_write.h"

#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ios>
#include <ostream>
#include <streambuf>
#include <system_error>

namespace kernel {

namespace {

// The largest precision converted here: the longest text (a fixed form of
// the largest double, 309 digits before the point) then fits the buffer.
const std::streamsize MAX_PRECISION = 64;
const int NUMBER_ROOM = 400;
// Whole numbers below this are exact in a long long and a double alike.
const double WHOLE_BELOW = 1e15;

// The stream's word that points to its KeptNumbers, if any.
int kept_numbers_index()
{
    static const int index = std::ios_base::xalloc();
    return index;
}

// The classic conversion of numbers but for doubles in the forms printf
// gives exactly as std::to_chars does, and longs in plain decimals. The classic numpunct (a point, no
// grouping) is assumed: the facet lives only in brep_number_locale().
class BrepNumberPut : public std::num_put<char> {
protected:
    // Whole numbers (the writer's counts, indexes and flags, 52,800 over 30
    // holed boxes) in decimals with no sign asked for and no width, as the
    // classic conversion prints them; any other base or flag is its own.
    iter_type do_put(iter_type out, std::ios_base &io, char fill, long v) const override
    {
        const std::ios_base::fmtflags flags = io.flags();
        const std::ios_base::fmtflags base = flags & std::ios_base::basefield;
        if ((base != std::ios_base::fmtflags() && base != std::ios_base::dec) ||
            (flags & std::ios_base::showpos) != std::ios_base::fmtflags() || io.width() != 0)
            return std::num_put<char>::do_put(out, io, fill, v);
        char room[24];
        const std::to_chars_result made = std::to_chars(room, room + sizeof room, v);
        return std::copy(room, made.ptr, out);
    }
    iter_type do_put(iter_type out, std::ios_base &io, char fill, double v) const override
    {
        const std::ios_base::fmtflags flags = io.flags();
        const std::ios_base::fmtflags field = flags & std::ios_base::floatfield;
        const std::streamsize precision = io.precision();
        std::chars_format form = std::chars_format::general;
        if (field == std::ios_base::fixed)
            form = std::chars_format::fixed;
        else if (field == std::ios_base::scientific)
            form = std::chars_format::scientific;
        else if (field != std::ios_base::fmtflags())
            return std::num_put<char>::do_put(out, io, fill, v);  // hexadecimal
        // A sign always shown, a point always shown, capitals and padding
        // are the classic conversion's.
        const std::ios_base::fmtflags others =
            std::ios_base::showpos | std::ios_base::showpoint | std::ios_base::uppercase;
        if ((flags & others) != std::ios_base::fmtflags() || io.width() != 0 || precision > MAX_PRECISION)
            return std::num_put<char>::do_put(out, io, fill, v);
        // A negative precision is the default six, as the classic
        // conversion takes it.
        const int digits = precision < 0 ? 6 : static_cast<int>(precision);
        char room[NUMBER_ROOM];
        // Most of a body's numbers are whole (zeros, knots, degrees, unit
        // directions): the default form prints a whole number of no more
        // digits than the precision as the integer it is ("-0" for the
        // negative zero), which the integer conversion gives in a tenth of
        // the time.
        if (form == std::chars_format::general && std::fabs(v) < WHOLE_BELOW) {
            const long long whole = static_cast<long long>(v);
            if (static_cast<double>(whole) == v) {
                char *at = room;
                if (whole == 0 && std::signbit(v))
                    *at++ = '-';
                const std::to_chars_result made = std::to_chars(at, room + NUMBER_ROOM, whole);
                if (made.ec == std::errc() && made.ptr - at - (whole < 0 ? 1 : 0) <= std::max(digits, 1))
                    return std::copy(room, made.ptr, out);
            }
        }
        KeptNumbers *kept = nullptr;
        KeptNumber *slot = nullptr;
        unsigned long long bits = 0;
        if (form == std::chars_format::general)
            kept = static_cast<KeptNumbers *>(io.pword(kept_numbers_index()));
        if (kept != nullptr) {
            std::memcpy(&bits, &v, sizeof bits);
            slot = &kept->slots[(bits * 0x9e3779b97f4a7c15ull) >> (64 - KEPT_NUMBER_BITS)];
            if (slot->bits == bits && slot->precision == digits)
                return std::copy(slot->text, slot->text + slot->size, out);
        }
        const std::to_chars_result made = std::to_chars(room, room + NUMBER_ROOM, v, form, digits);
        if (made.ec != std::errc())
            return std::num_put<char>::do_put(out, io, fill, v);
        const size_t size = static_cast<size_t>(made.ptr - room);
        if (slot != nullptr && size <= sizeof slot->text) {
            slot->bits = bits;
            slot->precision = digits;
            slot->size = static_cast<unsigned char>(size);
            std::memcpy(slot->text, room, size);
        }
        return std::copy(room, made.ptr, out);
    }
};

// A stream buffer appending to a string: the writer puts a body's text
// straight into the string it is filed from. The library's writer puts
// the classic locale into the stream it is given and the earlier one back
// when it is done; a stream's imbue ends by handing the new locale to its
// buffer, where the classic locale is swapped for the one given.
class BrepTextBuf : public std::streambuf {
public:
    BrepTextBuf(std::string *to, const std::locale &numbers) : to_(to), numbers_(numbers) {}
    void serve(std::ostream *stream) { stream_ = stream; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            to_->push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        to_->append(s, static_cast<size_t>(n));
        return n;
    }
    void imbue(const std::locale &locale) override
    {
        if (stream_ == nullptr || swapping_ || locale != std::locale::classic())
            return;
        swapping_ = true;
        stream_->imbue(numbers_);
        swapping_ = false;
    }

private:
    std::string *to_;
    const std::locale &numbers_;
    std::ostream *stream_ = nullptr;
    bool swapping_ = false;
};

}  // namespace

const std::locale &brep_number_locale()
{
    static const std::locale locale(std::locale::classic(), new BrepNumberPut);
    return locale;
}

void attach_kept_numbers(std::ios_base &stream, KeptNumbers *kept)
{
    stream.pword(kept_numbers_index()) = kept;
}

std::string brep_text_in(const TopoDS_Shape &shape, const std::locale &numbers)
{
    std::string text;
    BrepTextBuf to(&text, numbers);
    std::ostream out(&to);
    out.imbue(numbers);
    to.serve(&out);
    KeptNumbers kept;
    attach_kept_numbers(out, &kept);
    BRepTools::Write(shape, out);
    attach_kept_numbers(out, nullptr);
    return text;
}

std::string brep_text(const TopoDS_Shape &shape)
{
    return brep_text_in(shape, brep_number_locale());
}

}  // namespace kernel
