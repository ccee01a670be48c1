// Revolved and swept contour primitives of CSG test models: vases whose
// kind-14 sub-records hold the axis, the angles, the contour plane and the
// curve count, pipes with their radius and count, their curves named by
// the primitive's INDEX pointers, and the example solids made of them.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <string>

namespace {
const double k_revolved_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

void put_half16(tmw_sub_record &s, int offset, int value)
{
    // data leaves out the sub-record's 8-byte header
    s.data[size_t(offset - 8)] = uint8_t((value >> 8) & 0xFF);
    s.data[size_t(offset - 7)] = uint8_t(value & 0xFF);
}
}  // namespace

int tmw_add_csg_vase_prim(tmw_model &m, const tmw_csg_vase_spec &s)
{
    tmw_element e = tmw_csg_primitive(s.name, 10, s.trasfc ? s.trasfc : k_revolved_identity, nullptr, m.form);
    e.colour = 6;
    const double deg = std::acos(-1.0) / 180;
    std::vector<std::pair<int, double>> v;
    for (int k = 0; k < 3; ++k) {
        v.push_back({32 + 8 * k, s.axis_dir[k]});
        v.push_back({56 + 8 * k, s.axis_point[k]});
    }
    v.push_back({80, s.angles_deg[0] * deg});
    v.push_back({88, s.angles_deg[1] * deg});
    for (int k = 0; k < 4; ++k)
        v.push_back({96 + 8 * k, s.plane[k]});
    e.subs.push_back(tmw_csg_sub14(136, v, m.form));
    put_half16(e.subs.back(), 128, s.closed);
    put_half16(e.subs.back(), 130, int(s.curves.size()));
    for (int curve : s.curves)
        e.pointers.push_back({0, curve});
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

int tmw_add_csg_pipe_prim(tmw_model &m, const tmw_csg_pipe_spec &s)
{
    tmw_element e = tmw_csg_primitive(s.name, 8, s.trasfc ? s.trasfc : k_revolved_identity, nullptr, m.form);
    e.colour = 6;
    e.subs.push_back(tmw_csg_sub14(48, {{32, s.radius}}, m.form));
    put_half16(e.subs.back(), 30, s.n);
    put_half16(e.subs.back(), 40, s.closed);
    put_half16(e.subs.back(), 42, int(s.curves.size()));
    for (int curve : s.curves)
        e.pointers.push_back({0, curve});
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

void tmw_csg_example_add_revolved(tmw_model &m)
{
    const double u = m.units > 0 ? 1.0 / m.units : 1.0;  // a millimetre in model units
    const double pi = std::acos(-1.0);
    auto solid = [&](const std::string &name, int prim, double volume_mm3, double area_mm2) {
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = {1};
        s.operands = {prim};
        s.volume = volume_mm3 * u * u * u;
        s.area = area_mm2 * u * u;
        tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
    };
    // A rectangle 10 mm by 20 mm on the plane y = 0 whose left side lies on
    // the z axis of a workspace placed 600 mm along x.
    const double x = 600 * u;
    auto half_section = [&](const std::string &prefix) {
        return tmw_add_contour_lines(m, prefix, {x, 0, 0, x + 10 * u, 0, 0, x + 10 * u, 0, 20 * u, x, 0, 20 * u}, true);
    };
    tmw_csg_vase_spec v13;
    v13.name = "VASE13";
    v13.curves = half_section("R13_");
    v13.axis_point[0] = x;
    solid("VASE13", tmw_add_csg_vase_prim(m, v13), pi * 100 * 20, 2 * pi * 100 + 2 * pi * 10 * 20);
    tmw_csg_vase_spec v14 = v13;
    v14.name = "VASE14";
    v14.curves = half_section("R14_");
    v14.angles_deg[1] = 90;
    solid("VASE14", tmw_add_csg_vase_prim(m, v14), pi * 100 * 20 / 4, (2 * pi * 100 + 2 * pi * 10 * 20) / 4 + 400);

    // PIPE15: radius 1 mm along 10 mm of the x axis, then a quarter arc of
    // radius 10 mm about (10, 10) turning to +y, on the plane z = 0.
    const double x15 = 640 * u;
    tmw_csg_pipe_spec p15;
    p15.name = "PIPE15";
    p15.radius = 1 * u;
    p15.curves = tmw_add_contour_lines(m, "L15_", {x15, 0, 0, x15 + 10 * u, 0, 0}, false);
    const double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    m.elements.push_back(tmw_plane_element("PLN15", o, ax, ay, m.form));
    const double arc[7] = {0, x15 + 10 * u, 10 * u, 10 * u, 0, -pi / 2, 0};
    m.elements.push_back(tmw_conic_element("A15", int(m.elements.size()) - 1, arc, m.form));
    p15.curves.push_back(int(m.elements.size()) - 1);
    const double length = 10 + 5 * pi;
    solid("PIPE15", tmw_add_csg_pipe_prim(m, p15), pi * length, 2 * pi * length + 2 * pi);
}
