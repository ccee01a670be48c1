// The structure check of an Open CASCADE B-rep text (forms 1 and 3 of the
// library's "CASCADE Topology" text, the form this stand-in writes). It
// walks the text as the library's reader does, section by section, without
// building anything: the counts are checked against the bytes left before
// they are trusted, every index against the table it names, every shape
// reference against the shapes read before it.
#include "platform/kernel_store/kernel_brep_text.h"
#include "platform/os/math_constants.h"

#include <gp_Ax2.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace kernel {

namespace {

const char VERSION_1[] = "CASCADE Topology V1, (c) Matra-Datavision";
const char VERSION_3[] = "CASCADE Topology V3, (c) Open Cascade";
// The library's own bound on B-spline and Bezier degrees.
const long long MAX_DEGREE = 25;
// A trimmed or offset curve holds its basis curve in place; the library
// reads the nesting by recursion.
const int MAX_NESTING = 32;
// The items of one location (a product of earlier ones, each raised to a
// power): the library builds them as a list.
const long long MAX_LOCATION_ITEMS = 4096;

// The deepest nesting the record names list (a trimmed curve of an offset
// curve of ...); deeper kinds are read as before, not named.
const int NAMED_KINDS = 4;

// White space as the C locale has it (the space and \t \n \v \f \r), the
// locale the programs run in: tested inline, not through the C library's
// isspace, which was asked for every byte of the text.
inline bool blank(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b == ' ' || (b >= '\t' && b <= '\r');
}

struct Cursor {
    const char *p;
    const char *end;
    const char *why = nullptr;
    std::string said;
    // The record being read, named in a failure: its table ("curve", "2D
    // curve", "surface", "location", ...), its number from 1 and its kinds,
    // outermost first (a trimmed curve and its basis).
    const char *table = nullptr;
    long long number = 0;
    const char *kinds[NAMED_KINDS] = {};
    int n_kinds = 0;
    // Where set, whether the writer would give the text's bytes again for
    // what the reader makes of it (check_brep_text_alike): cleared at the
    // first value the reader works out to other bits.
    bool *alike = nullptr;
    // Where set, a frame the reader works out to other bits is taken down
    // here as the writer would print it, rather than making the text unlike.
    std::vector<BrepTextRewrite> *rewrites = nullptr;
    const char *start = nullptr;  // the text's first byte

    // Whether values the reader works out are still to be compared.
    bool comparing() const { return alike != nullptr && *alike; }
    void unlike()
    {
        if (alike != nullptr)
            *alike = false;
    }
    // The numbers of a frame from `from` to where the cursor is, which the
    // reader makes `made` (n of them): written so again where rewrites are
    // kept (the writer prints geometry to 17 digits, as these are), else
    // the text is unlike.
    void rewrite(const char *from, const double *made, int n)
    {
        if (rewrites == nullptr) {
            unlike();
            return;
        }
        // As printf's "%.17g" prints them, which std::to_chars gives too.
        char digits[32];
        std::string text;
        for (int i = 0; i < n; i++) {
            const std::to_chars_result r =
                std::to_chars(digits, digits + sizeof digits, made[i], std::chars_format::general, 17);
            if (i > 0)
                text += ' ';
            text.append(digits, r.ptr);
        }
        rewrites->push_back(
            BrepTextRewrite{static_cast<size_t>(from - start), static_cast<size_t>(p - from), std::move(text)});
    }

    Cursor(const char *text, const char *text_end) : p(text), end(text_end) {}
    void begin(const char *t, long long n)
    {
        table = t;
        number = n;
        n_kinds = 0;
    }
    void kind(const char *k)
    {
        if (n_kinds < NAMED_KINDS)
            kinds[n_kinds] = k;
        n_kinds++;
    }
    // "surface 3 (trimmed, basis cylinder)", or "" outside a record.
    std::string record() const
    {
        if (table == nullptr)
            return std::string();
        std::string r = std::string(table) + " " + std::to_string(number);
        for (int i = 0; i < n_kinds && i < NAMED_KINDS; i++)
            r += (i == 0 ? " (" : ", basis ") + std::string(kinds[i]);
        if (n_kinds > 0)
            r += ")";
        return r;
    }
    bool fail(const char *what)
    {
        if (why == nullptr) {
            std::string r = record();
            said = r.empty() ? std::string(what) : r + ": " + what;
            why = said.c_str();
        }
        return false;
    }
    // A field that holds what it cannot: its name and the word as written.
    bool fail_field(const char *field, const char *word)
    {
        if (why == nullptr) {
            const char *stop = word;
            while (stop < end && stop - word < 40 && !blank(*stop))
                stop++;
            std::string r = record();
            said = (r.empty() ? std::string() : r + ", ") + "field " + field + ": " +
                   (stop == word ? std::string("(nothing)") : std::string(word, stop));
            why = said.c_str();
        }
        return false;
    }
    void skip()
    {
        while (p < end && blank(*p))
            p++;
    }
    size_t left() const { return static_cast<size_t>(end - p); }
    // Whether n items of at least `numbers` numbers each can still follow.
    bool fits(long long n, long long numbers, const char *field)
    {
        if (n < 0 || numbers < 1 || n > static_cast<long long>(left() / 2 + 1) / numbers) {
            std::string r = record();
            if (why == nullptr) {
                said = (r.empty() ? std::string() : r + ", ") + "field " + field + ": " + std::to_string(n) +
                       (n < 0 ? " is negative" : " is more than the text holds");
                why = said.c_str();
            }
            return false;
        }
        return true;
    }
    // The next word where it lies in the text.
    bool span(const char **start, size_t *n)
    {
        skip();
        const char *s = p;
        while (p < end && !blank(*p))
            p++;
        if (p == s)
            return fail("the text ends early");
        *start = s;
        *n = static_cast<size_t>(p - s);
        return true;
    }
    bool word(std::string *out)
    {
        const char *start = nullptr;
        size_t n = 0;
        if (!span(&start, &n))
            return false;
        out->assign(start, n);
        return true;
    }
    bool keyword(const char *k)
    {
        std::string w;
        if (!word(&w))
            return false;
        return w == k || fail("a section heading is missing");
    }
    // A whole number in [lo, hi]; `glued` lets letters follow it at once
    // (a regularity written against the index before it).
    bool integer(long long lo, long long hi, long long *out, const char *field, bool glued = false)
    {
        skip();
        const char *start = p;
        if (p == end)
            return fail("the text ends early");
        if (p < end && (*p == '-' || *p == '+'))
            p++;
        const char *digits = p;
        long long v = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            if (v > 100000000000LL)
                return fail_field(field, start);
            v = v * 10 + (*p - '0');
            p++;
        }
        if (p == digits)
            return p == end ? fail("the text ends early") : fail_field(field, start);
        if (p < end && !blank(*p) && !(glued && std::isalpha(static_cast<unsigned char>(*p))))
            return fail_field(field, start);
        if (*start == '-')
            v = -v;
        if (v < lo || v > hi)
            return fail_field(field, start);
        *out = v;
        return true;
    }
    bool flag(long long *out, const char *field) { return integer(0, 1, out, field); }
    bool index(long long n, long long *out, const char *field, const char *what)
    {
        long long v = 0;
        if (!integer(LLONG_MIN / 2, LLONG_MAX / 2, &v, field))
            return false;
        if (v < 1 || v > n)
            return fail(what);
        if (out)
            *out = v;
        return true;
    }
    bool location(long long n)
    {
        long long v = 0;
        if (!integer(LLONG_MIN / 2, LLONG_MAX / 2, &v, "location"))
            return false;
        return (v >= 0 && v <= n) || fail("a location index past the location table");
    }
    // A real of the field, finite and within BODY_VALUE_BOUND.
    bool real(double *out, const char *field)
    {
        // Copied out of the text (which need not end after it) onto the
        // stack: most numbers are too long for a short string's own room.
        const char *start = nullptr;
        size_t n = 0;
        if (!span(&start, &n))
            return false;
        if (n > 64)
            return fail_field(field, start);
        // Most numbers are plain decimals, which from_chars reads as strtod
        // does (both round correctly) at a fraction of the cost; any other
        // form (a sign before the digits, hexadecimal) goes to strtod.
        double quick = 0;
        const std::from_chars_result r = std::from_chars(start, start + n, quick);
        if (r.ec == std::errc() && r.ptr == start + n && std::fabs(quick) <= BODY_VALUE_BOUND) {
            if (out)
                *out = quick;
            return true;
        }
        char w[65];
        std::memcpy(w, start, n);
        w[n] = '\0';
        char *stop = nullptr;
        double v = std::strtod(w, &stop);
        if (stop == w || *stop != '\0' || !(std::fabs(v) <= BODY_VALUE_BOUND))
            return fail_field(field, start);
        if (out)
            *out = v;
        return true;
    }
    bool reals(int n, double *out, const char *field)
    {
        for (int i = 0; i < n; i++)
            if (!real(out ? &out[i] : nullptr, field))
                return false;
        return true;
    }
    // A tolerance or a deflection: a real that is not negative.
    bool tolerance(const char *field)
    {
        const char *at = p;
        double v = 0;
        if (!real(&v, field))
            return false;
        if (!(v >= 0)) {
            skip_to(at);
            return fail_field(field, p);
        }
        return true;
    }
    void skip_to(const char *at)
    {
        p = at;
        skip();
    }
    bool regularity()
    {
        std::string w;
        if (!word(&w))
            return false;
        static const char *const known[] = {"C0", "C1", "C2", "C3", "CN", "G1", "G2"};
        for (const char *k : known)
            if (w == k)
                return true;
        return fail("an unknown regularity");
    }
};

bool nonzero(const double *v, int n)
{
    double s = 0;
    for (int i = 0; i < n; i++)
        s += v[i] * v[i];
    return s > 1e-300;
}

// The names of a frame's directions, by how many it has.
const char *const DIRECTION_NAMES[3][3] = {
    {"direction", nullptr, nullptr}, {"x direction", "y direction", nullptr}, {"axis", "x direction", "y direction"}};
bool same_direction(const gp_Dir &d, const double *v)
{
    return same_bits(d.X(), v[0]) && same_bits(d.Y(), v[1]) && same_bits(d.Z(), v[2]);
}

bool same_direction(const gp_Dir2d &d, const double *v)
{
    return same_bits(d.X(), v[0]) && same_bits(d.Y(), v[1]);
}

// A frame as the reader makes it, against its numbers in the text: one
// direction of unit length; or a main direction, an x direction made
// square to it and a y direction worked out of both, turned where the text's
// points the other way in a surface's frame (a conic's frame is always
// right-handed). Only called on directions of some length.
void compare_frame_3d(Cursor &c, const char *from, const double *v, int directions, bool surface_frame)
{
    if (!c.comparing())
        return;
    gp_Dir n;
    n.SetCoord(v[3], v[4], v[5]);
    if (directions == 1) {
        if (!same_direction(n, v + 3)) {
            const double made[6] = {v[0], v[1], v[2], n.X(), n.Y(), n.Z()};
            c.rewrite(from, made, 6);
        }
        return;
    }
    gp_Dir x, y;
    x.SetCoord(v[6], v[7], v[8]);
    y.SetCoord(v[9], v[10], v[11]);
    gp_Dir made_x, made_y;
    if (surface_frame) {
        gp_Ax3 frame(gp_Pnt(v[0], v[1], v[2]), n, x);
        if (y.DotCross(n, x) < 0)
            frame.YReverse();
        made_x = frame.XDirection();
        made_y = frame.YDirection();
        n = frame.Direction();
    } else {
        gp_Ax2 frame(gp_Pnt(v[0], v[1], v[2]), n, x);
        made_x = frame.XDirection();
        made_y = frame.YDirection();
        n = frame.Direction();
    }
    if (!same_direction(n, v + 3) || !same_direction(made_x, v + 6) || !same_direction(made_y, v + 9)) {
        const double made[12] = {v[0],       v[1],       v[2],       n.X(),      n.Y(),      n.Z(),
                                 made_x.X(), made_x.Y(), made_x.Z(), made_y.X(), made_y.Y(), made_y.Z()};
        c.rewrite(from, made, 12);
    }
}

// A placement: a point and directions that make a frame (the library
// divides by their lengths and by that of the normal's cross product).
bool frame_3d(Cursor &c, int directions, bool surface_frame = false)
{
    double v[12];
    c.skip();
    const char *from = c.p;
    if (!c.reals(3, v, "origin"))
        return false;
    const char *const *names = DIRECTION_NAMES[directions == 1 ? 0 : 2];
    for (int d = 0; d < directions; d++)
        if (!c.reals(3, v + 3 + 3 * d, names[d]))
            return false;
    for (int d = 0; d < directions; d++)
        if (!nonzero(v + 3 + 3 * d, 3))
            return c.fail("a direction of no length");
    if (directions >= 2) {
        const double *n = v + 3, *x = v + 6;
        double cross[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
        double size = std::sqrt((n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]));
        if (!(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) > 1e-12 * size))
            return c.fail("a frame whose directions are parallel");
    }
    compare_frame_3d(c, from, v, directions, surface_frame);
    return true;
}

// A plane frame as the reader makes it: a direction of unit length, or an
// x direction of unit length and a y direction square to it, on its side.
void compare_frame_2d(Cursor &c, const char *from, const double *v, int directions)
{
    if (!c.comparing())
        return;
    gp_Dir2d x;
    x.SetCoord(v[2], v[3]);
    if (directions == 1) {
        if (!same_direction(x, v + 2)) {
            const double made[4] = {v[0], v[1], x.X(), x.Y()};
            c.rewrite(from, made, 4);
        }
        return;
    }
    gp_Dir2d y;
    y.SetCoord(v[4], v[5]);
    const gp_Ax22d frame(gp_Pnt2d(v[0], v[1]), x, y);
    if (!same_direction(frame.XDirection(), v + 2) || !same_direction(frame.YDirection(), v + 4)) {
        const double made[6] = {
            v[0], v[1], frame.XDirection().X(), frame.XDirection().Y(), frame.YDirection().X(), frame.YDirection().Y()};
        c.rewrite(from, made, 6);
    }
}

bool frame_2d(Cursor &c, int directions)
{
    double v[6];
    c.skip();
    const char *from = c.p;
    if (!c.reals(2, v, "origin"))
        return false;
    const char *const *names = DIRECTION_NAMES[directions == 1 ? 0 : 1];
    for (int d = 0; d < directions; d++)
        if (!c.reals(2, v + 2 + 2 * d, names[d]))
            return false;
    for (int d = 0; d < directions; d++)
        if (!nonzero(v + 2 + 2 * d, 2))
            return c.fail("a direction of no length");
    compare_frame_2d(c, from, v, directions);
    return true;
}

// One radius (`second` null) or two, by their fields' names.
bool radii(Cursor &c, const char *first, const char *second, bool ordered)
{
    double r[2] = {0, 0};
    if (!c.real(&r[0], first) || (second != nullptr && !c.real(&r[1], second)))
        return false;
    for (int i = 0; i < 2; i++)
        if (r[i] < 0)
            return c.fail("a negative radius");
    return !(ordered && r[0] < r[1]) || c.fail("an ellipse's major radius below its minor radius");
}

// Poles of `dims` coordinates, a weight each when rational.
bool poles(Cursor &c, long long n, int dims, bool rational, const char *count, const char *field = "pole")
{
    if (!c.fits(n, dims + (rational ? 1 : 0), count))
        return false;
    for (long long i = 0; i < n; i++) {
        double w = 0;
        if (!c.reals(dims, nullptr, field) || (rational && !c.real(&w, "weight")))
            return false;
        if (rational && !(w > 0))
            return c.fail("a weight that is not positive");
    }
    return true;
}

// A knot vector with its multiplicities, as the B-spline constructors
// require them: knots increasing, multiplicities fitting the degree and
// the pole count.
bool knots(Cursor &c, long long n, long long degree, long long n_poles, bool periodic, const char *count,
           const char *field, const char *multiplicity)
{
    if (!c.fits(n, 2, count))
        return false;
    double last = 0;
    long long sum = 0, first_mult = 0, last_mult = 0;
    for (long long i = 0; i < n; i++) {
        double k = 0;
        long long m = 0;
        if (!c.real(&k, field) || !c.integer(1, degree + 1, &m, multiplicity))
            return false;
        if (i > 0 && !(k > last))
            return c.fail("knots that do not increase");
        if (i > 0 && i < n - 1 && m > degree)
            return c.fail("an inner knot of too high a multiplicity");
        last = k;
        if (i == 0)
            first_mult = m;
        last_mult = m;
        if (!periodic || i < n - 1)
            sum += m;
    }
    if (periodic ? (first_mult != last_mult || sum != n_poles) : sum != n_poles + degree + 1)
        return c.fail("knot multiplicities that do not match the poles");
    return true;
}

bool curve(Cursor &c, int dims, int depth, bool *conic = nullptr, bool *may_move = nullptr);

bool bspline_curve(Cursor &c, int dims, bool *is_periodic)
{
    long long rational = 0, periodic = 0, degree = 0, n_poles = 0, n_knots = 0;
    if (!c.flag(&rational, "rational") || !c.flag(&periodic, "periodic") ||
        !c.integer(1, MAX_DEGREE, &degree, "degree") || !c.integer(2, LLONG_MAX / 4, &n_poles, "pole count") ||
        !c.integer(2, LLONG_MAX / 4, &n_knots, "knot count"))
        return false;
    *is_periodic = periodic != 0;
    return poles(c, n_poles, dims, rational != 0, "pole count") &&
           knots(c, n_knots, degree, n_poles, periodic != 0, "knot count", "knot", "multiplicity");
}

bool bezier_curve(Cursor &c, int dims)
{
    long long rational = 0, degree = 0;
    if (!c.flag(&rational, "rational") || !c.integer(1, MAX_DEGREE, &degree, "degree"))
        return false;
    return poles(c, degree + 1, dims, rational != 0, "degree");
}

const char *const CURVE_KINDS[] = {"",          "line",   "circle",   "ellipse", "parabola",
                                   "hyperbola", "Bezier", "B-spline", "trimmed", "offset"};

// One curve of `dims` (2 or 3) coordinates with the basis curves it holds;
// *may_move is set where a trimmed curve on it as its basis may not keep its
// range as written (a periodic curve, whose range the reader brings into
// its period, or a trimmed or offset curve, which it takes apart).
bool curve(Cursor &c, int dims, int depth, bool *conic, bool *may_move)
{
    bool moves = false;
    if (may_move == nullptr)
        may_move = &moves;
    if (depth > MAX_NESTING)
        return c.fail("curves nested too deep");
    long long kind = 0;
    if (!c.integer(LLONG_MIN / 2, LLONG_MAX / 2, &kind, "kind"))
        return false;
    if (conic != nullptr)
        *conic = kind == 2 || kind == 3;
    if (kind >= 1 && kind <= 9)
        c.kind(CURVE_KINDS[kind]);
    *may_move = kind == 2 || kind == 3 || kind == 8 || kind == 9;
    bool d3 = dims == 3;
    switch (kind) {
    case 1:  // line
        return d3 ? frame_3d(c, 1) : frame_2d(c, 1);
    case 2:  // circle
        return (d3 ? frame_3d(c, 3) : frame_2d(c, 2)) && radii(c, "radius", nullptr, false);
    case 3:  // ellipse
        return (d3 ? frame_3d(c, 3) : frame_2d(c, 2)) && radii(c, "major radius", "minor radius", true);
    case 4:  // parabola
        return (d3 ? frame_3d(c, 3) : frame_2d(c, 2)) && radii(c, "focal length", nullptr, false);
    case 5:  // hyperbola
        return (d3 ? frame_3d(c, 3) : frame_2d(c, 2)) && radii(c, "major radius", "minor radius", false);
    case 6:
        return bezier_curve(c, dims);
    case 7:
        return bspline_curve(c, dims, may_move);
    case 8: {  // trimmed: its range, then its basis
        double u[2];
        if (!c.reals(2, u, "range"))
            return false;
        if (!(u[0] < u[1]))
            return c.fail("a trimmed curve of an empty range");
        // Kept as written on a basis that does not move it.
        bool basis_moves = false;
        if (!curve(c, dims, depth + 1, nullptr, &basis_moves))
            return false;
        if (basis_moves)
            c.unlike();
        return true;
    }
    case 9: {  // offset: its distance (and in space its direction), then its basis
        double d[3];
        if (!c.real(nullptr, "distance") || (d3 && !c.reals(3, d, "direction")))
            return false;
        if (d3 && !nonzero(d, 3))
            return c.fail("a direction of no length");
        // The reader may take the basis of an offset basis in its place.
        c.unlike();
        return curve(c, dims, depth + 1);
    }
    default:
        return c.fail("a curve of a kind not known");
    }
}

const char *const SURFACE_KINDS[] = {"",          "plane",      "cylinder", "cone",     "sphere",  "torus",
                                     "extrusion", "revolution", "Bezier",   "B-spline", "trimmed", "offset"};

bool surface(Cursor &c, int depth)
{
    if (depth > MAX_NESTING)
        return c.fail("surfaces nested too deep");
    long long kind = 0;
    if (!c.integer(LLONG_MIN / 2, LLONG_MAX / 2, &kind, "kind"))
        return false;
    if (kind >= 1 && kind <= 11)
        c.kind(SURFACE_KINDS[kind]);
    switch (kind) {
    case 1:  // plane
        return frame_3d(c, 3, true);
    case 2:  // cylinder
    case 4:  // sphere
        return frame_3d(c, 3, true) && radii(c, "radius", nullptr, false);
    case 3: {  // cone: radius and half angle
        double v[2];
        if (!frame_3d(c, 3, true) || !c.real(&v[0], "radius") || !c.real(&v[1], "half angle"))
            return false;
        if (v[0] < 0 || !(std::fabs(v[1]) > 1e-12 && std::fabs(v[1]) < QX_PI / 2))
            return c.fail("a cone of a bad radius or angle");
        return true;
    }
    case 5:  // torus
        return frame_3d(c, 3, true) && radii(c, "major radius", "minor radius", false);
    case 6: {  // extrusion: its direction, then its curve
        double d[3];
        c.skip();
        const char *from = c.p;
        if (!c.reals(3, d, "direction"))
            return false;
        if (!nonzero(d, 3))
            return c.fail("a direction of no length");
        if (c.comparing()) {
            gp_Dir made;
            made.SetCoord(d[0], d[1], d[2]);
            if (!same_direction(made, d)) {
                const double printed[3] = {made.X(), made.Y(), made.Z()};
                c.rewrite(from, printed, 3);
            }
        }
        return curve(c, 3, depth + 1);
    }
    case 7:  // revolution: its axis, then its curve
        return frame_3d(c, 1) && curve(c, 3, depth + 1);
    case 8: {  // Bezier
        long long ur = 0, vr = 0, ud = 0, vd = 0;
        if (!c.flag(&ur, "u rational") || !c.flag(&vr, "v rational") || !c.integer(1, MAX_DEGREE, &ud, "u degree") ||
            !c.integer(1, MAX_DEGREE, &vd, "v degree"))
            return false;
        return poles(c, (ud + 1) * (vd + 1), 3, ur || vr, "degrees");
    }
    case 9: {  // B-spline
        long long ur = 0, vr = 0, up = 0, vp = 0, ud = 0, vd = 0, nu = 0, nv = 0, ku = 0, kv = 0;
        if (!c.flag(&ur, "u rational") || !c.flag(&vr, "v rational") || !c.flag(&up, "u periodic") ||
            !c.flag(&vp, "v periodic") || !c.integer(1, MAX_DEGREE, &ud, "u degree") ||
            !c.integer(1, MAX_DEGREE, &vd, "v degree") || !c.integer(2, LLONG_MAX / 4, &nu, "u pole count") ||
            !c.integer(2, LLONG_MAX / 4, &nv, "v pole count") || !c.integer(2, LLONG_MAX / 4, &ku, "u knot count") ||
            !c.integer(2, LLONG_MAX / 4, &kv, "v knot count"))
            return false;
        if (!c.fits(nu, 1, "u pole count") || !c.fits(nv, 1, "v pole count") || !c.fits(nu * nv, 3, "pole counts"))
            return false;
        return poles(c, nu * nv, 3, ur || vr, "pole counts") &&
               knots(c, ku, ud, nu, up != 0, "u knot count", "u knot", "u multiplicity") &&
               knots(c, kv, vd, nv, vp != 0, "v knot count", "v knot", "v multiplicity");
    }
    case 10: {  // rectangular trimmed: its ranges, then its basis
        double u[4];
        if (!c.reals(2, u, "u range") || !c.reals(2, u + 2, "v range"))
            return false;
        if (!(u[0] < u[1]) || !(u[2] < u[3]))
            return c.fail("a trimmed surface of an empty range");
        // The reader brings the ranges of a closed basis into its periods.
        c.unlike();
        return surface(c, depth + 1);
    }
    case 11:  // offset
        // The reader may take the basis of an offset basis in its place.
        c.unlike();
        return c.real(nullptr, "distance") && surface(c, depth + 1);
    default:
        return c.fail("a surface of a kind not known");
    }
}

struct Tables {
    long long locations = 0, curves2d = 0, curves = 0, polygons3d = 0, surfaces = 0;
    // Per curve (from index 1): a circle or an ellipse, whose parameter
    // goes round once in 2 pi.
    std::vector<char> closed2d, closed3d;
    std::vector<long long> polygon_nodes;        // highest node of each polygon on a triangulation
    std::vector<long long> triangulation_nodes;  // node count of each triangulation
};

// A section's heading: its name and its count of items, each of at least
// `numbers` numbers.
bool section(Cursor &c, const char *name, long long *n, long long numbers)
{
    c.begin(nullptr, 0);
    if (!c.keyword(name))
        return false;
    std::string field = std::string(name) + " count";
    return c.integer(0, LLONG_MAX / 4, n, field.c_str()) && c.fits(*n, numbers, field.c_str());
}

bool locations(Cursor &c, Tables &t)
{
    long long n = 0;
    if (!section(c, "Locations", &n, 2))
        return false;
    std::vector<long long> items(static_cast<size_t>(n) + 1, 0);
    for (long long i = 1; i <= n; i++) {
        c.begin("location", i);
        long long kind = 0;
        if (!c.integer(1, 2, &kind, "kind"))
            return false;
        if (kind == 1) {
            double m[12];
            if (!c.reals(12, m, "matrix"))
                return false;
            // The rotation part must be a rotation with a scale.
            double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                         m[2] * (m[4] * m[9] - m[5] * m[8]);
            if (!(std::fabs(det) > 1e-300))
                return c.fail("a location that is no transformation");
            // The reader splits the matrix into a rotation and a scale and
            // the writer multiplies them again.
            c.unlike();
            items[static_cast<size_t>(i)] = 1;
            continue;
        }
        long long total = 0;
        for (;;) {
            long long l = 0, power = 0;
            if (!c.integer(LLONG_MIN / 2, LLONG_MAX / 2, &l, "factor"))
                return false;
            if (l < 0 || l > i - 1)
                return c.fail("a location made of one not read before it");
            if (l == 0)
                break;
            if (!c.integer(-64, 64, &power, "power"))
                return false;
            total += items[static_cast<size_t>(l)] * (power < 0 ? -power : power);
            if (total > MAX_LOCATION_ITEMS)
                return c.fail("a location of too many factors");
        }
        items[static_cast<size_t>(i)] = total;
    }
    t.locations = n;
    return true;
}

bool polygons_3d(Cursor &c, Tables &t)
{
    if (!section(c, "Polygon3D", &t.polygons3d, 4))
        return false;
    for (long long i = 0; i < t.polygons3d; i++) {
        c.begin("polygon", i + 1);
        long long nodes = 0, params = 0;
        if (!c.integer(1, LLONG_MAX / 4, &nodes, "node count") || !c.flag(&params, "parameters") ||
            !c.tolerance("deflection") || !poles(c, nodes, 3, false, "node count", "node") ||
            (params && !poles(c, nodes, 1, false, "node count", "parameter")))
            return false;
    }
    return true;
}

bool polygons_on_triangulations(Cursor &c, Tables &t)
{
    long long n = 0;
    if (!section(c, "PolygonOnTriangulations", &n, 4))
        return false;
    for (long long i = 0; i < n; i++) {
        c.begin("polygon on triangulation", i + 1);
        long long nodes = 0, highest = 0, params = 0;
        if (!c.integer(1, LLONG_MAX / 4, &nodes, "node count") || !c.fits(nodes, 1, "node count"))
            return false;
        for (long long k = 0; k < nodes; k++) {
            long long node = 0;
            if (!c.integer(1, INT32_MAX, &node, "node"))
                return false;
            highest = node > highest ? node : highest;
        }
        if (!c.keyword("p") || !c.tolerance("deflection") || !c.flag(&params, "parameters") ||
            (params && !poles(c, nodes, 1, false, "node count", "parameter")))
            return false;
        t.polygon_nodes.push_back(highest);
    }
    return true;
}

bool triangulations(Cursor &c, Tables &t, bool v3)
{
    long long n = 0;
    if (!section(c, "Triangulations", &n, 4))
        return false;
    for (long long i = 0; i < n; i++) {
        c.begin("triangulation", i + 1);
        long long nodes = 0, triangles = 0, uv = 0, normals = 0;
        if (!c.integer(1, INT32_MAX, &nodes, "node count") || !c.integer(0, INT32_MAX, &triangles, "triangle count") ||
            !c.flag(&uv, "u,v nodes") || (v3 && !c.flag(&normals, "normals")) || !c.tolerance("deflection") ||
            !c.fits(nodes, 3, "node count") || !c.fits(triangles, 3, "triangle count"))
            return false;
        if (!poles(c, nodes, 3, false, "node count", "node") ||
            (uv && !poles(c, nodes, 2, false, "node count", "u,v node")))
            return false;
        for (long long k = 0; k < 3 * triangles; k++) {
            long long node = 0;
            if (!c.integer(LLONG_MIN / 2, LLONG_MAX / 2, &node, "triangle's node"))
                return false;
            if (node < 1 || node > nodes)
                return c.fail("a triangle of a node past its triangulation");
        }
        if (normals && !poles(c, nodes, 3, false, "node count", "normal"))
            return false;
        t.triangulation_nodes.push_back(nodes);
    }
    return true;
}

bool polygon_on(Cursor &c, const Tables &t, long long triangulation, long long polygon)
{
    return t.polygon_nodes[static_cast<size_t>(polygon - 1)] <=
               t.triangulation_nodes[static_cast<size_t>(triangulation - 1)] ||
           c.fail("a polygon of a node past its triangulation");
}

const char *const CURVE_PAST = "a curve index past the curve table";
const char *const SURFACE_PAST = "a surface index past the surface table";

bool vertex(Cursor &c, const Tables &t)
{
    if (!c.tolerance("tolerance") || !c.reals(3, nullptr, "point"))
        return false;
    for (;;) {
        long long kind = 0;
        if (!c.real(nullptr, "parameter") || !c.integer(0, 3, &kind, "kind of point"))
            return false;
        if (kind == 0)
            return true;
        bool ok = kind == 1   ? c.index(t.curves, nullptr, "curve", CURVE_PAST)
                  : kind == 2 ? c.index(t.curves2d, nullptr, "2D curve", CURVE_PAST) &&
                                    c.index(t.surfaces, nullptr, "surface", SURFACE_PAST)
                              : c.real(nullptr, "parameter") && c.index(t.surfaces, nullptr, "surface", SURFACE_PAST);
        if (!ok || !c.location(t.locations))
            return false;
    }
}

// An edge's range on a curve of its: a circle or an ellipse is gone round
// once at most (a damaged range of 10^14 turns held the library's wire
// check for ever).
bool edge_range(Cursor &c, bool closed)
{
    double r[2];
    if (!c.reals(2, r, "range"))
        return false;
    if (closed && !(r[1] - r[0] <= QX_TWO_PI * (1 + 1e-9)))
        return c.fail("an edge goes round its circle or ellipse more than once");
    return true;
}

bool edge(Cursor &c, const Tables &t)
{
    long long same_parameter = 0, same_range = 0, degenerated = 0;
    if (!c.tolerance("tolerance") || !c.flag(&same_parameter, "same parameter") || !c.flag(&same_range, "same range") ||
        !c.flag(&degenerated, "degenerated"))
        return false;
    bool has_curve = false;
    const char *polygon_past = "a polygon index past the polygon table";
    const char *triangulation_past = "a triangulation index past the triangulation table";
    long long pt = static_cast<long long>(t.polygon_nodes.size());
    long long tt = static_cast<long long>(t.triangulation_nodes.size());
    for (;;) {
        long long kind = 0, a = 0, b = 0, tri = 0;
        if (!c.integer(0, 7, &kind, "kind of curve"))
            return false;
        bool ok = true;
        switch (kind) {
        case 0:
            return has_curve || degenerated || c.fail("an edge without a curve");
        case 1:
            ok = c.index(t.curves, &a, "curve", CURVE_PAST) && c.location(t.locations) &&
                 edge_range(c, t.closed3d[static_cast<size_t>(a)]);
            has_curve = true;
            break;
        case 2:
            ok = c.index(t.curves2d, &a, "2D curve", CURVE_PAST) &&
                 c.index(t.surfaces, nullptr, "surface", SURFACE_PAST) && c.location(t.locations) &&
                 edge_range(c, t.closed2d[static_cast<size_t>(a)]);
            break;
        case 3: {
            long long second = 0;
            ok = c.index(t.curves2d, &a, "2D curve", CURVE_PAST) &&
                 c.integer(LLONG_MIN / 2, LLONG_MAX / 2, &second, "second 2D curve", true);
            ok = ok && ((second >= 1 && second <= t.curves2d) || c.fail(CURVE_PAST));
            ok = ok && c.regularity() && c.index(t.surfaces, nullptr, "surface", SURFACE_PAST) &&
                 c.location(t.locations) &&
                 edge_range(c, t.closed2d[static_cast<size_t>(a)] || t.closed2d[static_cast<size_t>(second)]);
            break;
        }
        case 4:
            ok = c.regularity() && c.index(t.surfaces, nullptr, "surface", SURFACE_PAST) && c.location(t.locations) &&
                 c.index(t.surfaces, nullptr, "surface", SURFACE_PAST) && c.location(t.locations);
            break;
        case 5:
            ok = c.index(t.polygons3d, nullptr, "polygon", polygon_past) && c.location(t.locations);
            break;
        case 6:
            ok = c.index(pt, &a, "polygon", polygon_past) && c.index(tt, &tri, "triangulation", triangulation_past) &&
                 polygon_on(c, t, tri, a) && c.location(t.locations);
            break;
        case 7:
            ok = c.index(pt, &a, "polygon", polygon_past) && c.index(pt, &b, "polygon", polygon_past) &&
                 c.index(tt, &tri, "triangulation", triangulation_past) && polygon_on(c, t, tri, a) &&
                 polygon_on(c, t, tri, b) && c.location(t.locations);
            break;
        }
        if (!ok)
            return false;
    }
}

bool face(Cursor &c, const Tables &t)
{
    long long natural = 0;
    if (!c.flag(&natural, "natural restriction") || !c.tolerance("tolerance") ||
        !c.index(t.surfaces, nullptr, "surface", "a face without a surface") || !c.location(t.locations))
        return false;
    // The library looks for "2 <triangulation>" and steps back when the
    // next word is something else (the flags).
    Cursor look = c;
    std::string w;
    if (look.word(&w) && w == "2") {
        c.p = look.p;
        if (!c.index(static_cast<long long>(t.triangulation_nodes.size()), nullptr, "triangulation",
                     "a triangulation index past the triangulation table"))
            return false;
    }
    return true;
}

enum Kind { COMPOUND, COMPSOLID, SOLID, SHELL, FACE, WIRE, EDGE, VERTEX };

// Which kinds a shape of each kind may hold: the library's own rule, which
// it enforces by throwing on a shape half built.
bool may_hold(int parent, int child)
{
    switch (parent) {
    case COMPOUND:
        return true;
    case COMPSOLID:
        return child == SOLID;
    case SOLID:
        return child == SHELL || child == EDGE || child == VERTEX;
    case SHELL:
        return child == FACE;
    case FACE:
        return child == WIRE || child == VERTEX;
    case WIRE:
        return child == EDGE;
    case EDGE:
        return child == VERTEX;
    default:
        return false;
    }
}

// "+<n> <location>" (n counting back from the last shape) or "*"; the
// shape's index from 1, 0 for "*".
bool shape_reference(Cursor &c, long long n_shapes, long long before, long long locations, long long *index)
{
    std::string w;
    if (!c.word(&w))
        return false;
    *index = 0;
    if (w == "*")
        return true;
    if (w.size() < 2 || std::strchr("+-ie", w[0]) == nullptr || w.size() > 12)
        return c.fail("a shape reference is not readable");
    long long back = 0;
    for (size_t i = 1; i < w.size(); i++) {
        if (w[i] < '0' || w[i] > '9')
            return c.fail("a shape reference is not readable");
        back = back * 10 + (w[i] - '0');
    }
    long long at = n_shapes - back + 1;
    if (back < 1 || at < 1 || at >= before)
        return c.fail("a shape that names one not read before it");
    *index = at;
    return c.location(locations);
}

bool shapes(Cursor &c, const Tables &t)
{
    long long n = 0;
    if (!section(c, "TShapes", &n, 3))
        return false;
    static const char *const names[] = {"Co", "CS", "So", "Sh", "Fa", "Wi", "Ed", "Ve"};
    static const char *const kind_names[] = {"compound", "compsolid", "solid", "shell",
                                             "face",     "wire",      "edge",  "vertex"};
    std::vector<signed char> kinds(static_cast<size_t>(n) + 1, -1);
    for (long long k = 1; k <= n; k++) {
        c.begin("shape", k);
        std::string w;
        if (!c.word(&w))
            return false;
        int kind = -1;
        for (int i = 0; i < 8; i++)
            if (w == names[i])
                kind = i;
        if (kind < 0)
            return c.fail("a shape of a kind not known");
        c.kind(kind_names[kind]);
        bool ok = kind == VERTEX ? vertex(c, t) : kind == EDGE ? edge(c, t) : kind == FACE ? face(c, t) : true;
        if (!ok || !c.word(&w))
            return false;
        if (w.size() != 7 || w.find_first_not_of("01") != std::string::npos)
            return c.fail("a shape's flags are not readable");
        for (;;) {
            long long sub = 0;
            if (!shape_reference(c, n, k, t.locations, &sub))
                return false;
            if (sub == 0)
                break;
            if (!may_hold(kind, kinds[static_cast<size_t>(sub)]))
                return c.fail("a shape holds one of a kind it cannot hold");
        }
        kinds[static_cast<size_t>(k)] = static_cast<signed char>(kind);
    }
    long long top = 0;
    c.begin(nullptr, 0);
    if (!shape_reference(c, n, n + 1, t.locations, &top))
        return false;
    if (top == 0)
        return c.fail("the text holds no shape");
    c.skip();
    return c.p == c.end || c.fail("the text goes on after its shape");
}

// The version line, after at most two lines before it (a blank and the
// drawing's heading). The writer writes form 3 after one blank line.
bool version(Cursor &c, bool *v3)
{
    const char *start = c.p;
    for (int line = 0; line < 3 && c.p < c.end; line++) {
        const char *eol = static_cast<const char *>(std::memchr(c.p, '\n', c.left()));
        if (eol == nullptr)
            break;
        std::string text(c.p, eol);
        c.p = eol + 1;
        if (text == VERSION_1 || text == VERSION_3) {
            *v3 = text == VERSION_3;
            if (!*v3 || line != 1 || *start != '\n')
                c.unlike();
            return true;
        }
    }
    return c.fail("the text is not of a known B-rep form");
}

}  // namespace

int check_brep_text(const char *text, size_t size, std::string *why)
{
    return check_brep_text_alike(text, size, why, nullptr);
}

int check_brep_text_alike(const char *text, size_t size, std::string *why, bool *alike,
                          std::vector<BrepTextRewrite> *rewrites)
{
    Cursor c(text, text + size);
    c.alike = alike;
    c.rewrites = alike != nullptr ? rewrites : nullptr;
    c.start = text;
    if (alike != nullptr)
        *alike = true;
    if (c.rewrites != nullptr)
        c.rewrites->clear();
    Tables t;
    bool v3 = false;
    bool ok = text != nullptr && version(c, &v3) && locations(c, t) && section(c, "Curve2ds", &t.curves2d, 5);
    t.closed2d.assign(ok ? static_cast<size_t>(t.curves2d) + 1 : 0, 0);
    for (long long i = 1; ok && i <= t.curves2d; i++) {
        bool conic = false;
        c.begin("2D curve", i);
        ok = curve(c, 2, 0, &conic);
        t.closed2d[static_cast<size_t>(i)] = conic;
    }
    ok = ok && section(c, "Curves", &t.curves, 7);
    t.closed3d.assign(ok ? static_cast<size_t>(t.curves) + 1 : 0, 0);
    for (long long i = 1; ok && i <= t.curves; i++) {
        bool conic = false;
        c.begin("curve", i);
        ok = curve(c, 3, 0, &conic);
        t.closed3d[static_cast<size_t>(i)] = conic;
    }
    ok = ok && polygons_3d(c, t) && polygons_on_triangulations(c, t) && section(c, "Surfaces", &t.surfaces, 10);
    for (long long i = 0; ok && i < t.surfaces; i++) {
        c.begin("surface", i + 1);
        ok = surface(c, 0);
    }
    ok = ok && triangulations(c, t, v3) && shapes(c, t);
    if (!ok && why != nullptr)
        *why = c.why ? c.why : "the text is not readable";
    if (!ok)
        c.unlike();
    if (c.rewrites != nullptr && !(alike != nullptr && *alike))
        c.rewrites->clear();
    return ok ? 0 : -1;
}

std::string brep_text_rewritten(const char *text, size_t size, const std::vector<BrepTextRewrite> &rewrites)
{
    std::string out;
    out.reserve(size + 64 * rewrites.size());
    size_t at = 0;
    for (const BrepTextRewrite &r : rewrites) {
        out.append(text + at, r.at - at);
        out += r.text;
        at = r.at + r.size;
    }
    out.append(text + at, size - at);
    return out;
}

// A zero's sign counts: the library's writer prints it.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace kernel
