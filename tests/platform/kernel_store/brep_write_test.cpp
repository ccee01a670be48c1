// The B-rep text's numbers printed without the C library's printf: every
// double a stream prints in brep_number_locale() is the classic locale's
// text, character for character, over the forms, precisions and flags a
// stream can be given (those the faster conversion leaves to the classic
// one included); and a body's whole text is the library's own writer's,
// with every real of it going through the swapped-in conversion. The
// check that reads a text back takes white space as the C locale does.
#include "platform/kernel_store/kernel_brep_text.h"
#include "platform/kernel_store/kernel_brep_write.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

double from_bits(uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Values at the edges of the conversions: zeros of both signs, the
// smallest and largest subnormals, the extremes, fractions with no short
// binary form, exact ties at the rounding digit (printf rounds the exact
// binary value, ties to even), the general form's switch points between
// fixed and exponent, whole numbers of as many digits as the precision and
// one more, and what is not a number.
std::vector<double> edge_values()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {0.0,
            -0.0,
            from_bits(1),                      // the least subnormal
            from_bits(0x000fffffffffffffull),  // the largest subnormal
            -from_bits(3),
            DBL_MIN,
            DBL_MAX,
            -DBL_MAX,
            DBL_EPSILON,
            0.1,
            -0.1,
            1e-300,
            1e300,
            1.0 / 3.0,
            -2.0 / 3.0,
            0.5,
            1.5,
            2.5,
            0.125,
            0.375,
            1.0000000000000002,
            0.99999999999999989,
            9.5,
            1e23,
            9.9999999999999992e22,
            123456789012345678.0,
            1e15,
            1e16,
            1e17,
            99999999999999.99,
            999999999999999.9,
            9999999999999998.0,
            1e-4,
            9.9999999999999991e-5,
            1e-5,
            1.0,
            -1.0,
            7.0,
            -7.0,
            10.0,
            99.0,
            100.0,
            4096.0,
            -123456789012345.0,
            999999999999999.0,
            999999999999999.5,
            1e-7,
            3.1415926535897931,
            6.2831853071795862,
            inf,
            -inf,
            nan,
            -nan};
}

// What a stream in `locale` prints for v with the given state, twice
// (the second from the kept texts where they are attached).
std::string printed(const std::locale &locale, double v, std::ios_base::fmtflags set, std::ios_base::fmtflags mask,
                    std::streamsize precision, std::streamsize width, char fill, bool keep = false)
{
    std::ostringstream out;
    out.imbue(locale);
    kernel::KeptNumbers kept;
    if (keep)
        kernel::attach_kept_numbers(out, &kept);
    out.setf(set, mask);
    out.precision(precision);
    out.width(width);
    out.fill(fill);
    out << v << '|' << v;  // the width holds for the first only
    kernel::attach_kept_numbers(out, nullptr);
    return out.str();
}

struct StreamState {
    const char *name;
    std::ios_base::fmtflags set, mask;
    std::streamsize width;
    char fill;
};

const std::ios_base::fmtflags NONE = std::ios_base::fmtflags();

const StreamState STATES[] = {
    {"default", NONE, std::ios_base::floatfield, 0, ' '},
    {"fixed", std::ios_base::fixed, std::ios_base::floatfield, 0, ' '},
    {"scientific", std::ios_base::scientific, std::ios_base::floatfield, 0, ' '},
    {"hexadecimal", std::ios_base::fixed | std::ios_base::scientific, std::ios_base::floatfield, 0, ' '},
    {"showpos", std::ios_base::showpos, std::ios_base::showpos, 0, ' '},
    {"showpoint", std::ios_base::showpoint, std::ios_base::showpoint, 0, ' '},
    {"uppercase scientific", std::ios_base::uppercase | std::ios_base::scientific,
     std::ios_base::uppercase | std::ios_base::floatfield, 0, ' '},
    {"width right", std::ios_base::right, std::ios_base::adjustfield, 30, '*'},
    {"width left fixed", std::ios_base::left | std::ios_base::fixed,
     std::ios_base::adjustfield | std::ios_base::floatfield, 30, '*'},
    {"width internal", std::ios_base::internal, std::ios_base::adjustfield, 30, '_'},
    {"width shorter than the text", NONE, std::ios_base::floatfield, 2, '*'},
    {"showbase and boolalpha", std::ios_base::showbase | std::ios_base::boolalpha,
     std::ios_base::showbase | std::ios_base::boolalpha, 0, ' '},
};

// The writer's precisions (15 and 17) and the others a stream may hold,
// past the converted range (65, 80) and negative.
const std::streamsize PRECISIONS[] = {-1, 0, 1, 2, 3, 6, 10, 14, 15, 16, 17, 18, 20, 25, 40, 64, 65, 80};

TEST(BrepNumbers, EdgeValuesPrintAsTheClassicLocalePrintsThem)
{
    const std::locale &fast = kernel::brep_number_locale();
    const std::locale classic = std::locale::classic();
    for (const StreamState &state : STATES)
        for (std::streamsize precision : PRECISIONS)
            for (double v : edge_values())
                for (bool keep : {false, true})
                    ASSERT_EQ(printed(classic, v, state.set, state.mask, precision, state.width, state.fill),
                              printed(fast, v, state.set, state.mask, precision, state.width, state.fill, keep))
                        << state.name << ", precision " << precision << ", value bits " << std::hexfloat << v
                        << (keep ? ", texts kept" : "");
}

// Whole numbers (longs, and ints, which a stream prints as longs) print as
// in the classic locale in every base and with every flag and width.
TEST(BrepNumbers, WholeNumbersPrintAsTheClassicLocalePrintsThem)
{
    const long values[] = {0,
                           1,
                           -1,
                           7,
                           10,
                           99,
                           100,
                           -100,
                           123456789,
                           -2147483648L,
                           2147483647L,
                           std::numeric_limits<long>::min(),
                           std::numeric_limits<long>::max()};
    const std::ios_base::fmtflags HEX = std::ios_base::hex, OCT = std::ios_base::oct;
    const StreamState states[] = {
        {"default", NONE, NONE, 0, ' '},
        {"decimal", std::ios_base::dec, std::ios_base::basefield, 0, ' '},
        {"hexadecimal", HEX, std::ios_base::basefield, 0, ' '},
        {"octal", OCT, std::ios_base::basefield, 0, ' '},
        {"octal and hexadecimal", OCT | HEX, std::ios_base::basefield, 0, ' '},
        {"hexadecimal, base, capitals", HEX | std::ios_base::showbase | std::ios_base::uppercase,
         std::ios_base::basefield | std::ios_base::showbase | std::ios_base::uppercase, 0, ' '},
        {"showpos", std::ios_base::showpos, std::ios_base::showpos, 0, ' '},
        {"width right", std::ios_base::right, std::ios_base::adjustfield, 12, '*'},
        {"width internal", std::ios_base::internal, std::ios_base::adjustfield, 12, '_'},
    };
    for (const StreamState &state : states)
        for (long v : values) {
            std::string printed_by[2];
            const std::locale *locales[2] = {&std::locale::classic(), &kernel::brep_number_locale()};
            for (int i = 0; i < 2; i++) {
                std::ostringstream out;
                out.imbue(*locales[i]);
                out.setf(state.set, state.mask);
                out.fill(state.fill);
                out.width(state.width);
                out << v << '|';
                out.width(state.width);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    out << static_cast<int>(v);
                printed_by[i] = out.str();
            }
            EXPECT_EQ(printed_by[0], printed_by[1]) << state.name << ", value " << v;
        }
}

// Doubles of every magnitude (random bits) and of the kinds a body's text
// holds (short fractions scaled by powers of two and ten, whole numbers of
// every length), in the forms
// and precisions the writer uses and the fixed and scientific forms.
TEST(BrepNumbers, RandomValuesPrintAsTheClassicLocalePrintsThem)
{
    const std::locale &fast = kernel::brep_number_locale();
    const std::locale classic = std::locale::classic();
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 3000; i++) {
        double v = from_bits(random());
        if (i % 3 == 1)
            v = std::ldexp(static_cast<double>(random() % 100000000), -static_cast<int>(random() % 80));
        else if (i % 3 == 2)
            v = static_cast<double>(random() % 2000001) / static_cast<double>(1 + random() % 1000) - 1000.0;
        if (i % 7 == 0)  // whole numbers of every length
            v = std::trunc(v * std::pow(10.0, static_cast<double>(random() % 18)));
        for (const StreamState &state : {STATES[0], STATES[1], STATES[2]})
            for (std::streamsize precision : {1, 3, 6, 15, 17})
                ASSERT_EQ(printed(classic, v, state.set, state.mask, precision, 0, ' '),
                          printed(fast, v, state.set, state.mask, precision, 0, ' '))
                    << state.name << ", precision " << precision << ", value bits " << std::hexfloat << v;
    }
}

// One stream printing thousands of doubles, each again at once and later,
// at the writer's two precisions in turn: the kept texts (each slot taken
// over by later doubles many times) give what the classic locale prints.
TEST(BrepNumbers, KeptTextsPrintAsTheClassicLocalePrintsThem)
{
    std::ostringstream classic, fast;
    classic.imbue(std::locale::classic());
    fast.imbue(kernel::brep_number_locale());
    kernel::KeptNumbers kept;
    kernel::attach_kept_numbers(fast, &kept);
    std::mt19937_64 random(20270102);
    std::vector<double> values;
    for (int i = 0; i < 2000; i++)
        values.push_back(i % 2 == 0
                             ? from_bits(random())
                             : std::ldexp(static_cast<double>(random() % 1000000), -static_cast<int>(random() % 40)));
    for (int round = 0; round < 2; round++)
        for (size_t i = 0; i < values.size(); i++) {
            const std::streamsize precision = (i + round) % 2 == 0 ? 15 : 17;
            for (std::ostringstream *out : {&classic, &fast}) {
                out->precision(precision);
                *out << values[i] << ' ' << values[i] << ' ' << values[(i * 7) % values.size()] << '\n';
            }
        }
    kernel::attach_kept_numbers(fast, nullptr);
    EXPECT_EQ(classic.str(), fast.str());
}

// A conversion that prints a mark instead of each double, to see that the
// writer's every real goes through the locale swapped in.
class MarkingPut : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base &, char, double) const override
    {
        *out++ = '#';
        return out;
    }
};

Handle(Geom_BSplineSurface) brep_write_patch()
{
    TColgp_Array2OfPnt poles(1, 4, 1, 3);
    for (int i = 1; i <= 4; i++)
        for (int j = 1; j <= 3; j++)
            poles(i, j) = gp_Pnt(0.1 * i, 0.07 * j, 0.013 * ((i * j) % 5) - 1.0 / 3.0);
    TColStd_Array1OfReal uk(1, 2), vk(1, 2);
    TColStd_Array1OfInteger um(1, 2), vm(1, 2);
    uk(1) = 0.0, uk(2) = 1.0, vk(1) = 0.0, vk(2) = 0.7;
    um(1) = um(2) = 4, vm(1) = vm(2) = 3;
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, 3, 2);
}

std::vector<TopoDS_Shape> brep_write_bodies()
{
    gp_Ax2 tilted(gp_Pnt(0.1, -0.2, 1.0 / 3.0), gp_Dir(1, 2, 3));
    std::vector<TopoDS_Shape> bodies = {
        BRepPrimAPI_MakeBox(0.1, 0.2, 0.3).Shape(),
        BRepPrimAPI_MakeCylinder(tilted, 0.025, 0.1).Shape(),
        BRepPrimAPI_MakeCone(tilted, 0.03, 0.01, 0.07).Shape(),
        BRepPrimAPI_MakeSphere(tilted, 0.05).Shape(),
        BRepPrimAPI_MakeTorus(tilted, 0.2, 0.03).Shape(),
        BRepBuilderAPI_MakeFace(brep_write_patch(), 1e-7).Shape(),
    };
    gp_Trsf moved;
    moved.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1)), 0.3);
    bodies.push_back(bodies[3].Moved(TopLoc_Location(moved)));
    return bodies;
}

TEST(BrepNumbers, ABodysTextIsTheWritersOwnWithEveryRealConvertedAsSwappedIn)
{
    const std::locale marking(std::locale::classic(), new MarkingPut);
    for (const TopoDS_Shape &body : brep_write_bodies()) {
        std::ostringstream classic;
        BRepTools::Write(body, classic);
        const std::string text = kernel::brep_text(body);
        EXPECT_EQ(classic.str(), text);
        // Every real of the text went through the locale swapped in: no
        // decimal point is left and the text still has its structure.
        const std::string marked = kernel::brep_text_in(body, marking);
        EXPECT_EQ(std::string::npos, marked.find('.'));
        EXPECT_NE(std::string::npos, marked.find('#'));
        EXPECT_NE(std::string::npos, marked.find("TShapes"));
        EXPECT_NE(std::string::npos, text.find('.'));
    }
}

// The words of a text are parted by the C locale's white space, the
// space and \t to \r, and by nothing else: a text whose blanks after its
// version line are each of those passes the check as written; the bytes
// just outside that run, and a no-break space, part nothing.
TEST(BrepNumbers, TheTextCheckPartsWordsByTheCLocalesWhiteSpace)
{
    const std::string text = kernel::brep_text(BRepPrimAPI_MakeCylinder(0.025, 0.1).Shape());
    const size_t body = text.find("Locations");
    ASSERT_NE(std::string::npos, body);
    std::string why;
    ASSERT_EQ(0, kernel::check_brep_text(text.data(), text.size(), &why)) << why;
    struct Blank {
        char c;
        int verdict;
    };
    const Blank blanks[] = {{'\t', 0},  {'\n', 0},    {'\v', 0},    {'\f', 0},   {'\r', 0},
                            {'\b', -1}, {'\x0e', -1}, {'\x1f', -1}, {'\xa0', -1}};
    for (const Blank &b : blanks) {
        std::string parted = text;
        for (size_t i = body; i < parted.size(); i++)
            if (parted[i] == ' ')
                parted[i] = b.c;
        EXPECT_EQ(b.verdict, kernel::check_brep_text(parted.data(), parted.size(), &why))
            << "byte " << static_cast<int>(static_cast<unsigned char>(b.c));
    }
}

}  // namespace
