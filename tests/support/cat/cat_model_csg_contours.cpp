// Contour primitives of CSG test models: prisms and pyramids whose
// kind-14 sub-records hold the sweep, limit planes, contour plane and
// counts, their curves named by the primitive's INDEX pointers, and the
// example solids made of them.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {
// Three rows of a 3x3 identity, then a zero shift; used when the spec brings no transform of its
// own.
const double k_contour_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Offsets count from the start of the sub-record, its 8-byte header included, and consecutive
// doubles lie 8 bytes apart.
void put_doubles(std::vector<std::pair<int, double>> &v, int offset, const double *p, int n)
{
    for (int k = 0; k < n; ++k)
        v.push_back({offset + 8 * k, p[k]});
}

// Writes a 16-bit integer, high byte first. The data must already reach past the offset, and the
// offset must be at least 8; bits above the low 16 are dropped.
void put_half(tmw_sub_record &s, int offset, int value)
{
    // data leaves out the sub-record's 8-byte header
    s.data[size_t(offset - 8)] = uint8_t((value >> 8) & 0xFF);
    s.data[size_t(offset - 7)] = uint8_t(value & 0xFF);
}
}  // namespace

// The curves must already be in the model, since the primitive points to them by element index.
// They form one flat list in contour order, which the counts cut into contours; nothing here
// checks that the counts add up to the number of curves.
int tmw_add_csg_contour_prim(tmw_model &m, const tmw_csg_contour_spec &s)
{
    const bool prism = s.subtype == 4;
    tmw_element e = tmw_csg_primitive(s.name, s.subtype, s.trasfc ? s.trasfc : k_contour_identity, nullptr, m.form);
    e.colour = 6;
    std::vector<std::pair<int, double>> v;
    int bytes = 96;
    if (prism) {
        const int further = int(s.counts.size()) - 1;
        // The fixed part ends at 156, after the contour count at 152 and the first curve count at
        // 154. Each further contour takes 2 bytes, and the sum is rounded up to a multiple of 8:
        // one to three contours give 160, four give 168.
        bytes = (156 + 2 * (further > 0 ? further : 0) + 7) / 8 * 8;
        put_doubles(v, 32, s.sweep, 3);
        put_doubles(v, 56, s.limit1, 4);
        put_doubles(v, 88, s.limit2, 4);
        put_doubles(v, 120, s.plane, 4);
    } else {
        put_doubles(v, 32, s.apex, 3);
        put_doubles(v, 56, s.plane, 4);
    }
    // The sub-record has to exist at its full size before the counts are written into its bytes.
    e.subs.push_back(tmw_csg_sub14(bytes, v, m.form));
    tmw_sub_record &sub = e.subs.back();
    if (prism) {
        put_half(sub, 152, int(s.counts.size()));
        for (size_t c = 0; c < s.counts.size(); ++c)
            put_half(sub, 154 + 2 * int(c), s.counts[c]);
    } else {
        // A pyramid has room for one contour here, so only the first count is stored.
        put_half(sub, 90, s.counts.empty() ? 0 : s.counts[0]);
    }
    for (int curve : s.curves)
        e.pointers.push_back({0, curve});
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

// Closed, n corners give n lines, the last returning to the first corner; open, they give n - 1.
// Testing i + 1 < n instead of i < n - 1 keeps an empty list from wrapping the unsigned size.
std::vector<int> tmw_add_contour_lines(tmw_model &m, const std::string &name, const std::vector<double> &corners,
                                       bool closed)
{
    std::vector<int> out;
    const size_t n = corners.size() / 3;
    for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const double *a = &corners[3 * i], *b = &corners[3 * ((i + 1) % n)];
        m.elements.push_back(tmw_line_element(name + std::to_string(i + 1), a, b, m.form));
        out.push_back(int(m.elements.size()) - 1);
    }
    return out;
}

// The centre is given in the axes of the plane element, whose index is passed in; the arc runs the
// full turn from 0 to 2 pi.
int tmw_add_contour_circle(tmw_model &m, const std::string &name, int plane, const double centre[2], double radius)
{
    const double values[7] = {0, centre[0], centre[1], radius, 0, 0, 2 * std::acos(-1.0)};
    m.elements.push_back(tmw_conic_element(name, plane, values, m.form));
    return int(m.elements.size()) - 1;
}

// Each segment is a cubic per coordinate, constant term first, with the upper two terms zero, so
// it runs straight over a parameter from 0 to 1. From y = 10 to 30 in two segments the step is 10
// and the starts are 10 and 20.
int tmw_add_contour_poly_line(tmw_model &m, const std::string &name, const double a[3], const double b[3], int segments)
{
    std::vector<tmw_poly_segment> segs;
    for (int i = 0; i < segments; ++i) {
        tmw_poly_segment g{4, {}};
        for (int d = 0; d < 3; ++d) {
            const double step = (b[d] - a[d]) / segments;
            g.coeffs.insert(g.coeffs.end(), {a[d] + i * step, step, 0, 0});
        }
        segs.push_back(g);
    }
    m.elements.push_back(tmw_polynomial_element(name, 3, segs, tmw_curve_range{}, m.form));
    return int(m.elements.size()) - 1;
}

void tmw_csg_example_add_contours(tmw_model &m)
{
    const double u = m.units > 0 ? 1.0 / m.units : 1.0;  // a millimetre in model units
    const double pi = std::acos(-1.0);
    // Mass properties in model units from millimetre volumes and areas.
    auto solid = [&](const std::string &name, int prim, double volume_mm3, double area_mm2) {
        tmw_csg_solid_spec s;
        s.name = name;
        // The tree is just operand 1, numbered from 1, so the solid is the primitive itself.
        s.tree = {1};
        s.operands = {prim};
        s.volume = volume_mm3 * u * u * u;
        s.area = area_mm2 * u * u;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
    };
    // Planes are a normal and an offset, so z10 is z - 10 mm = 0; only the offset scales with the
    // units, not the normal.
    const double z0[4] = {0, 0, 1, 0}, z10[4] = {0, 0, 1, -10 * u}, up[3] = {0, 0, 10 * u};

    // PRISM10: an L of six sides, 10 mm high: four lines, a side of two
    // polynomial segments and a corner as a composite of two lines.
    const double x = 400 * u;
    // Left open, the four corners give three lines; the polynomial side and the composite's two
    // lines lead back to the start, making five curves for six sides.
    std::vector<int> l = tmw_add_contour_lines(
        m, "L10_", {x, 0, 0, x + 30 * u, 0, 0, x + 30 * u, 10 * u, 0, x + 10 * u, 10 * u, 0}, false);
    const double pa[3] = {x + 10 * u, 10 * u, 0}, pb[3] = {x + 10 * u, 30 * u, 0};
    l.push_back(tmw_add_contour_poly_line(m, "P10", pa, pb, 2));
    l.push_back(tmw_add_composite_curve(m, "C10", {x + 10 * u, 30 * u, 0, x, 30 * u, 0, x, 0, 0}));
    tmw_csg_contour_spec p10;
    p10.name = "PRISM10";
    p10.counts = {int(l.size())};
    p10.curves = l;
    memcpy(p10.sweep, up, sizeof up);
    memcpy(p10.limit1, z0, sizeof z0);
    memcpy(p10.limit2, z10, sizeof z10);
    memcpy(p10.plane, z0, sizeof z0);
    // The L covers 30 x 10 + 10 x 20 = 500 with a perimeter of 120, hence 500 x 10 and 2 x 500 +
    // 120 x 10.
    solid("PRISM10", tmw_add_csg_contour_prim(m, p10), 5000, 2200);

    // HOLE11: a square of 20 mm with a round hole of radius 5 mm.
    const double x11 = 440 * u;
    std::vector<int> sq = tmw_add_contour_lines(
        m, "S11_", {x11, 0, 0, x11 + 20 * u, 0, 0, x11 + 20 * u, 20 * u, 0, x11, 20 * u, 0}, true);
    const double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    m.elements.push_back(tmw_plane_element("PLN11", o, ax, ay, m.form));
    const double centre[2] = {x11 + 10 * u, 10 * u};
    // The plane must be the element added last, as its index is taken from the model's size. It
    // lies at the origin along x and y, so the centre's offsets equal its model coordinates.
    sq.push_back(tmw_add_contour_circle(m, "HOLE11", int(m.elements.size()) - 1, centre, 5 * u));
    // The sweep, limit planes and contour plane carry over from PRISM10.
    tmw_csg_contour_spec p11 = p10;
    p11.name = "PRISM11";
    // The first four curves bound the square and the fifth is the hole.
    p11.counts = {4, 1};
    p11.curves = sq;
    // The hole takes 2 x 25 pi off the two ends and adds a wall of 10 pi x 10, a net gain of 50
    // pi.
    solid("HOLE11", tmw_add_csg_contour_prim(m, p11), (400 - 25 * pi) * 10, 1600 + 50 * pi);

    // PYR12: a square pyramid of base 20 mm and height 15 mm.
    const double x12 = 480 * u;
    tmw_csg_contour_spec p12;
    p12.name = "PYRAMID12";
    p12.subtype = 6;
    p12.curves = tmw_add_contour_lines(m, "B12_",
                                       {x12, 0, 0, x12 + 20 * u, 0, 0, x12 + 20 * u, 20 * u, 0, x12, 20 * u, 0}, true);
    p12.counts = {4};
    memcpy(p12.plane, z0, sizeof z0);
    const double apex[3] = {x12 + 10 * u, 10 * u, 15 * u};
    memcpy(p12.apex, apex, sizeof apex);
    // Volume is 400 x 15 / 3; each side face has slant height sqrt(15² + 10²) = sqrt(325) and area
    // 10 sqrt(325).
    solid("PYR12", tmw_add_csg_contour_prim(m, p12), 2000, 400 + 40 * std::sqrt(325.0));
}
