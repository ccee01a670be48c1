// Composite curves nested in composite curves, and sweep primitives whose
// kind-14 sub-records hold their counts and flags, their reference plane,
// axis system and curves named by the primitive's INDEX pointers.
#include "tests/support/cat/cat_model_csg_sweep.h"

#include <cmath>

namespace {
const double k_sweep_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

tmw_sub_record count_sub(int n)
{
    tmw_sub_record count{2, {}};
    tmw_put_u16(count.data, n);
    tmw_put_u16(count.data, 0);
    tmw_put_u32(count.data, 0);
    return count;
}

tmw_element line_member(const double *a, const double *b, int layer, int form)
{
    tmw_element e = tmw_line_element("", a, b, form);
    e.subs.erase(e.subs.begin());  // members carry no identifier
    e.type = 246;                  // reader type -10
    e.layer = layer;
    return e;
}

// The members of one level, owner at position owner, over segments lo to
// hi - 1; returns the position of the first member.
int add_level(tmw_model &m, int owner, int levels, int lo, int hi, const std::vector<double> &corners)
{
    const int layer = m.elements[size_t(owner)].layer;
    std::vector<int> members;
    if (levels > 1) {
        const int nested = int(m.elements.size());
        tmw_element c;
        c.type = 244;  // a composite member, reader type -12
        c.layer = layer;
        c.subs.push_back(count_sub(levels > 2 ? 2 : hi - 1 - lo));
        m.elements.push_back(c);
        members.push_back(nested);
        const int first = add_level(m, nested, levels - 1, lo, hi - 1, corners);
        m.elements[size_t(nested)].pointers = {{0, owner}, {0, -1}, {0, first}};
        members.push_back(int(m.elements.size()));
        m.elements.push_back(line_member(&corners[size_t(3 * (hi - 1))], &corners[size_t(3 * hi)], layer, m.form));
    } else {
        for (int i = lo; i < hi; ++i) {
            members.push_back(int(m.elements.size()));
            m.elements.push_back(line_member(&corners[size_t(3 * i)], &corners[size_t(3 * i + 3)], layer, m.form));
        }
    }
    // Word 11 chains the members; the last one leads back to the owner.
    for (size_t k = 0; k < members.size(); ++k) {
        tmw_element &e = m.elements[size_t(members[k])];
        const int next = k + 1 < members.size() ? members[k + 1] : owner;
        if (e.pointers.empty())
            e.pointers = {{0, owner}, {0, next}};
        else
            e.pointers[1] = {0, next};
    }
    return members.front();
}

void put_half(tmw_sub_record &s, int offset, int value)
{
    // data leaves out the sub-record's 8-byte header
    s.data[size_t(offset - 8)] = uint8_t((value >> 8) & 0xFF);
    s.data[size_t(offset - 7)] = uint8_t(value & 0xFF);
}
}  // namespace

int tmw_add_nested_composite(tmw_model &m, const std::string &name, int levels, const std::vector<double> &corners)
{
    const int n = int(corners.size() / 3) - 1;
    if (levels <= 1)
        return tmw_add_composite_curve(m, name, corners);
    const int curve = int(m.elements.size());
    tmw_element c = tmw_line_element(name, corners.data(), corners.data() + 3, m.form);
    c.type = 12;
    c.colour = 4;
    c.flags |= 0x80;
    c.subs.resize(1);  // the identifier
    c.subs.push_back(count_sub(2));
    m.elements.push_back(c);
    const int first = add_level(m, curve, levels, 0, n, corners);
    m.elements[size_t(curve)].pointers = {{0, -1}, {0, first}};
    return curve;
}

int tmw_add_csg_sweep_prim(tmw_model &m, const tmw_csg_sweep_spec &s)
{
    tmw_element e = tmw_csg_primitive(s.name, 24, s.trasfc ? s.trasfc : k_sweep_identity, nullptr, m.form);
    e.colour = 6;
    e.subs.push_back(tmw_csg_sub14(56, {}, m.form));
    tmw_sub_record &sub = e.subs.back();
    put_half(sub, 32, s.plane_flag);
    put_half(sub, 34, int(s.passed.size()));
    put_half(sub, 38, int(s.spine.size()));
    put_half(sub, 48, s.spine_closed);
    put_half(sub, 50, s.profile_count >= 0 ? s.profile_count : int(s.profile.size()));
    e.pointers.push_back({0, s.ref_plane});
    e.pointers.push_back({0, s.axis});
    for (const std::vector<int> *list : {&s.passed, &s.spine, &s.profile})
        for (int at : *list)
            e.pointers.push_back({0, at});
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

void tmw_csg_example_add_sweep(tmw_model &m)
{
    const double u = m.units > 0 ? 1.0 / m.units : 1.0;  // a millimetre in model units
    const double pi = std::acos(-1.0);
    const double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, az[3] = {0, 0, 1};
    // The arc's plane z = 0 is the reference plane; the profile's plane
    // y = 0 carries the circle.
    m.elements.push_back(tmw_plane_element("PLN16", o, ax, ay, m.form));
    const int xy = int(m.elements.size()) - 1;
    m.elements.push_back(tmw_plane_element("PLN16B", o, ax, az, m.form));
    const int xz = int(m.elements.size()) - 1;
    const double arc[7] = {0, 700 * u, 0, 20 * u, 0, 0, pi / 2};
    m.elements.push_back(tmw_conic_element("A16", xy, arc, m.form));
    const int spine = int(m.elements.size()) - 1;
    const double circle[7] = {0, 720 * u, 0, 2 * u, 0, 0, 2 * pi};
    m.elements.push_back(tmw_conic_element("C16", xz, circle, m.form));
    const int profile = int(m.elements.size()) - 1;
    const double origin[3] = {720 * u, 0, 0};
    m.elements.push_back(tmw_axis_element("AXS16", ax, ay, az, origin, m.form));
    const int axis = int(m.elements.size()) - 1;
    tmw_csg_sweep_spec s;
    s.name = "SWEEP16";
    s.ref_plane = xy;
    s.axis = axis;
    s.spine = {spine};
    s.profile = {profile};
    const int prim = tmw_add_csg_sweep_prim(m, s);
    tmw_csg_solid_spec solid;
    solid.name = "SWEEP16";
    solid.tree = {1};
    solid.operands = {prim};
    const double length = 20 * pi / 2;  // the arc's, in millimetres
    solid.volume = pi * 4 * length * u * u * u;
    solid.area = (2 * pi * 2 * length + 2 * pi * 4) * u * u;
    tmw_chain_first(m, tmw_add_csg_solid_of(m, solid));
}
