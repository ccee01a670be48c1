// CSG solids of test models: primitives with their kind-14 sub-records,
// solids with their operation trees, identifiers, colours and mass
// properties, a solid that carries its exact solid, and the example model
// of five CSG solids.
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_model_measures.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {
const double k_identity_4x3[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

void put3(std::vector<std::pair<int, double>> &v, int offset, const double p[3])
{
    for (int k = 0; k < 3; ++k)
        v.push_back({offset + 8 * k, p[k]});
}
}  // namespace

tmw_element tmw_csg_prim(const tmw_csg_prim_spec &p, int form)
{
    tmw_element e = tmw_csg_primitive(p.name, p.subtype, p.trasfc ? p.trasfc : k_identity_4x3, p.placement, form);
    e.colour = p.colour;
    if (p.values_behind > 0) {
        // The values sit in history elements behind the primitive, reached
        // through its pointer word 11.
        return e;
    }
    e.subs.push_back(tmw_csg_sub14(p.bytes, p.values, form));
    if (p.flag != 0) {
        e.subs.back().data[4] = uint8_t((p.flag >> 8) & 0xFF);
        e.subs.back().data[5] = uint8_t(p.flag & 0xFF);
    }
    return e;
}

tmw_csg_prim_spec tmw_csg_cuboid(const std::string &name, const double centre[3], const double e1[3],
                                 const double e2[3], const double e3[3])
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 3;
    p.bytes = 136;
    put3(p.values, 32, centre);
    put3(p.values, 56, e1);
    put3(p.values, 80, e2);
    put3(p.values, 104, e3);
    return p;
}

tmw_csg_prim_spec tmw_csg_sphere(const std::string &name, const double centre[3], double radius)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 5;
    p.bytes = 80;
    // The radius is the second value; the first (an inner radius) is 0.
    p.values = {{40, radius}, {48, 0.0}};
    put3(p.values, 56, centre);
    return p;
}

tmw_csg_prim_spec tmw_csg_cylinder(const std::string &name, const double a[3], const double b[3], double radius)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 7;
    p.bytes = 104;
    // The radius is the second value; the first, the inner radius, is 0
    // for a solid cylinder.
    p.values = {{40, radius}, {48, 0.0}};
    put3(p.values, 56, a);
    put3(p.values, 80, b);
    return p;
}

tmw_csg_prim_spec tmw_csg_cone(const std::string &name, const double a[3], const double b[3], double ra, double rb)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 9;
    p.bytes = 96;
    p.values = {{40, ra}, {32, rb}};
    put3(p.values, 72, a);
    put3(p.values, 48, b);
    return p;
}

tmw_csg_prim_spec tmw_csg_torus(const std::string &name, const double centre[3], const double axis[3], double major,
                                double minor)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 11;
    p.bytes = 96;
    p.values = {{32, major}, {40, minor}};
    put3(p.values, 48, centre);
    put3(p.values, 72, axis);
    return p;
}

tmw_csg_prim_spec tmw_csg_split_plane(const std::string &name, const double o[3], const double u[3], const double v[3],
                                      int flag)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 99;
    p.bytes = 112;
    p.flag = flag;
    for (int k = 0; k < 3; ++k) {
        p.values.push_back({16 + 24 * k, o[k]});
        p.values.push_back({24 + 24 * k, u[k]});
        p.values.push_back({32 + 24 * k, v[k]});
    }
    return p;
}

int tmw_add_csg_isolate(tmw_model &m, const std::string &name, int isolated)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 0;
    p.bytes = 16;
    tmw_element e = tmw_csg_prim(p, m.form);
    e.pointers = {{0, isolated}};
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

int tmw_add_csg_prim(tmw_model &m, const tmw_csg_prim_spec &p)
{
    m.elements.push_back(tmw_csg_prim(p, m.form));
    const int at = int(m.elements.size()) - 1;
    if (p.values_behind > 0) {
        // A chain of history elements (raw type 232, subtype 16) behind the
        // primitive; the last holds the kind-14 sub-record.
        int previous = at;
        for (int i = 0; i < p.values_behind; ++i) {
            tmw_element h;
            h.type = 254;
            h.subtype = 3;
            h.subs.push_back(tmw_sub_record{1, tmw_bytes(8, 0)});
            if (i + 1 == p.values_behind)
                h.subs.push_back(tmw_csg_sub14(p.bytes, p.values, m.form));
            m.elements.push_back(h);
            const int here = int(m.elements.size()) - 1;
            tmw_element &prev = m.elements[size_t(previous)];
            if (prev.pointers.size() < 2)
                prev.pointers.resize(2, tmw_pointer{0, -1});
            prev.pointers[1] = {0, here};
            previous = here;
        }
    }
    return at;
}

int tmw_add_csg_solid_of(tmw_model &m, const tmw_csg_solid_spec &s)
{
    const int at = tmw_add_csg_solid(m, s.name, s.tree, s.operands);
    tmw_element &e = m.elements[size_t(at)];
    e.colour = s.colour;
    e.layer = s.layer;
    if (s.mass)
        e.subs.push_back(tmw_solid_mass_sub(s.volume, s.cog, s.area, m.form));
    if (s.exact) {
        // The exact solid is named by a link element (raw 254, subtype 1)
        // at pointer word 10, ringed with the solid: the element then has
        // reader type 317.
        tmw_element link;
        link.type = 254;
        link.subtype = 1;
        link.subs.push_back(tmw_sub_record{1, tmw_bytes(8, 0)});
        link.pointers = {{0, at}, {0, at}};
        m.elements.push_back(link);
        const int l = int(m.elements.size()) - 1;
        m.elements[size_t(at)].pointers[0] = {0, l};
        m.elements[size_t(at)].pointers[1] = {0, l};
    }
    if (s.chain_after >= 0) {
        m.elements[size_t(at)].chain_next = m.elements[size_t(s.chain_after)].chain_next;
        m.elements[size_t(s.chain_after)].chain_next = at;
    }
    return at;
}

int tmw_add_csg_volume_prim(tmw_model &m, const std::string &name, int target, const double *trasfc)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 16;
    p.bytes = 32;
    p.trasfc = trasfc;
    tmw_element e = tmw_csg_prim(p, m.form);
    e.pointers = {{0, target}};
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

int tmw_add_csg_import_prim(tmw_model &m, const std::string &name, const double *trasfc)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 46;
    p.bytes = 32;
    p.trasfc = trasfc;
    return tmw_add_csg_prim(m, p);
}

int tmw_add_csg_smart_solid(tmw_model &m, const tmw_csg_solid_spec &s, const std::vector<tmw_csg_local_spec> &locals,
                            bool not_updated)
{
    tmw_element r;
    r.type = 254;
    r.subtype = 2;
    r.subs.push_back(tmw_sub_record{1, tmw_bytes(8, 0)});
    m.elements.push_back(r);
    const int smart = int(m.elements.size()) - 1;
    const int at = tmw_add_csg_solid_of(m, s);
    if (not_updated)
        m.elements[size_t(at)].subs.push_back(tmw_sub_record{202, tmw_bytes(8, 0)});
    int previous = at;
    for (size_t i = 0; i < locals.size(); ++i) {
        const int l = tmw_add_csg_solid(m, s.name + "L" + std::to_string(i + 1), locals[i].tree, locals[i].operands);
        for (int part : locals[i].parts)
            m.elements[size_t(l)].pointers.push_back({0, part});
        m.elements[size_t(previous)].pointers[1] = {0, l};
        previous = l;
    }
    m.elements[size_t(previous)].pointers[1] = {0, smart};
    m.elements[size_t(at)].pointers[0] = {0, smart};
    m.elements[size_t(smart)].pointers = {{0, -1}, {0, at}};
    return at;
}

namespace {
// Composite Simpson's rule of f over [a, b] in n (even) steps.
template <class F>
double cone_box_simpson(F f, double a, double b, int n)
{
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += (i % 2 ? 4 : 2) * f(a + i * h);
    return sum * h / 3;
}
}  // namespace

void tmw_cone_box_measures(double r0, double r1, double height, double half, double top, double *volume, double *area,
                           double *centroid_z)
{
    const double pi = std::acos(-1.0);
    const double k = (r0 - r1) / height;        // the radius falls by k per unit of height
    const double slant = std::sqrt(1 + k * k);  // cone area per unit of height and radius
    auto radius = [&](double z) { return r0 - k * z; };
    // The cross-section at height z: the disc of radius r within the square
    // |x|, |y| <= half; its area, the length of the circle inside the square,
    // and the length of the square's sides inside the disc.
    auto section = [&](double r, double *area_at, double arc, double *sides) {
        if (r <= half) {
            *area_at = pi * r * r;
            *sides = 0;
            return arc * 2 * pi * r;
        }
        if (r >= half * std::sqrt(2.0)) {
            *area_at = 4 * half * half;
            *sides = 8 * half;
            return 0.0;
        }
        const double w = std::sqrt(r * r - half * half), cut = std::acos(half / r);
        *area_at = pi * r * r - 4 * (r * r * cut - half * w);
        *sides = 8 * w;
        return arc * (2 * pi - 8 * cut) * r;
    };
    double v = 0, vz = 0, lateral = 0;
    // Near the height where the circle meets the square's sides the measures
    // have a square-root edge: that slab is integrated in t, r = half cosh t.
    auto add_slab = [&](double z0, double z1, bool in_t) {
        if (z1 <= z0)
            return;
        const double ra = radius(z0), rb = radius(z1);
        auto at = [&](double z, double dz_dt, double *a, double *az, double *l) {
            double area_at = 0, sides = 0;
            const double arc = section(radius(z), &area_at, slant, &sides);
            *a = area_at * dz_dt;
            *az = z * area_at * dz_dt;
            *l = (arc + sides) * dz_dt;
        };
        const int n = 2000;
        if (in_t) {
            const double t0 = std::acosh(std::max(1.0, rb / half)), t1 = std::acosh(ra / half);
            auto z_of = [&](double t) { return (r0 - half * std::cosh(t)) / k; };
            auto dz = [&](double t) { return half * std::sinh(t) / k; };
            v += cone_box_simpson(
                [&](double t) {
                    double a, az, l;
                    at(z_of(t), dz(t), &a, &az, &l);
                    return a;
                },
                t0, t1, n);
            vz += cone_box_simpson(
                [&](double t) {
                    double a, az, l;
                    at(z_of(t), dz(t), &a, &az, &l);
                    return az;
                },
                t0, t1, n);
            lateral += cone_box_simpson(
                [&](double t) {
                    double a, az, l;
                    at(z_of(t), dz(t), &a, &az, &l);
                    return l;
                },
                t0, t1, n);
        } else {
            v += cone_box_simpson(
                [&](double z) {
                    double a, az, l;
                    at(z, 1, &a, &az, &l);
                    return a;
                },
                z0, z1, n);
            vz += cone_box_simpson(
                [&](double z) {
                    double a, az, l;
                    at(z, 1, &a, &az, &l);
                    return az;
                },
                z0, z1, n);
            lateral += cone_box_simpson(
                [&](double z) {
                    double a, az, l;
                    at(z, 1, &a, &az, &l);
                    return l;
                },
                z0, z1, n);
        }
    };
    // The slabs between the heights where the circle passes the square's
    // corners and its sides.
    const double z_corner = std::min(top, std::max(0.0, (r0 - half * std::sqrt(2.0)) / k));
    const double z_side = std::min(top, std::max(0.0, (r0 - half) / k));
    add_slab(0, z_corner, false);
    add_slab(z_corner, z_side, true);
    add_slab(z_side, top, false);
    double bottom = 0, top_face = 0, sides = 0;
    section(radius(0), &bottom, 0, &sides);
    section(radius(top), &top_face, 0, &sides);
    *volume = v;
    *area = lateral + bottom + top_face;
    *centroid_z = vz / v;
}

tmw_model tmw_csg_example_model(int form, double units)
{
    tmw_model m = tmw_example_model("EXAMPLE CSG", form, units);
    const double pi = std::acos(-1.0);
    // Each solid goes on the workspace chain right after the workspace.
    auto add = [&](const tmw_csg_solid_spec &s) { tmw_chain_first(m, tmw_add_csg_solid_of(m, s)); };

    // CSG1: a box 10 x 20 x 30 minus a cylinder of radius 3 through it,
    // carrying its exact solid.
    const double c1[3] = {5, 10, 15}, x10[3] = {10, 0, 0}, y20[3] = {0, 20, 0}, z30[3] = {0, 0, 30};
    const int box1 = tmw_add_csg_prim(m, [&] {
        tmw_csg_prim_spec p = tmw_csg_cuboid("BOX1", c1, x10, y20, z30);
        p.colour = 3;
        return p;
    }());
    const double a1[3] = {5, 10, -1}, b1[3] = {5, 10, 31};
    const int hole = tmw_add_csg_prim(m, tmw_csg_cylinder("HOLE1", a1, b1, 3));
    tmw_csg_solid_spec s1;
    s1.name = "CSG1";
    s1.tree = {0x8003, 1, 2};
    s1.operands = {box1, hole};
    s1.exact = true;
    s1.volume = 6000 - 270 * pi;
    s1.area = 2200 + 162 * pi;
    s1.cog[0] = 5, s1.cog[1] = 10, s1.cog[2] = 15;
    s1.colour = 4;
    add(s1);

    // CSG2: a 10 mm cube union a sphere of radius 5 on its far corner.
    const double c2[3] = {25, 5, 5}, x2[3] = {10, 0, 0}, y2[3] = {0, 10, 0}, z2[3] = {0, 0, 10};
    const int box2 = tmw_add_csg_prim(m, tmw_csg_cuboid("BOX2", c2, x2, y2, z2));
    const double s2c[3] = {30, 10, 10};
    const int sph = tmw_add_csg_prim(m, tmw_csg_sphere("SPH2", s2c, 5));
    tmw_csg_solid_spec s2;
    s2.name = "CSG2";
    s2.tree = {0x8001, 1, 2};
    s2.operands = {box2, sph};
    s2.volume = 1000 + 7.0 / 8.0 * 4.0 / 3.0 * pi * 125;
    s2.area = 600 - 3 * 25 * pi / 4 + 7.0 / 8.0 * 4 * pi * 25;
    // The seven eighths of the ball outside the cube have their centre 3 r / 56
    // beyond the corner along each axis (the ball less its octant inside,
    // whose centre lies 3 r / 8 within).
    const double outside = 7.0 / 8.0 * 4.0 / 3.0 * pi * 125, beyond = 3.0 * 5 / 56;
    for (int k = 0; k < 3; k++)
        s2.cog[k] = (1000 * c2[k] + outside * (s2c[k] + beyond)) / (1000 + outside);
    add(s2);

    // CSG3: a cone (radius 6 to 2, height 12) intersect a box.
    const double ca[3] = {50, 0, 0}, cb[3] = {50, 0, 12};
    const int cone = tmw_add_csg_prim(m, tmw_csg_cone("CONE3", ca, cb, 6, 2));
    const double c3[3] = {50, 0, 5}, x3[3] = {8, 0, 0}, y3[3] = {0, 8, 0}, z3[3] = {0, 0, 10};
    const int box3 = tmw_add_csg_prim(m, tmw_csg_cuboid("BOX3", c3, x3, y3, z3));
    tmw_csg_solid_spec s3;
    s3.name = "CSG3";
    s3.tree = {0x8002, 1, 2};
    s3.operands = {cone, box3};
    // The box holds the cone's lower 10 mm: its measures are computed.
    tmw_cone_box_measures(6, 2, 12, 4, 10, &s3.volume, &s3.area, &s3.cog[2]);
    s3.cog[0] = 50, s3.cog[1] = 0;
    add(s3);

    // CSG4: a lone torus (radii 10 and 2) about z.
    const double tc[3] = {80, 0, 0}, tz[3] = {0, 0, 1};
    const int torus = tmw_add_csg_prim(m, tmw_csg_torus("TOR4", tc, tz, 10, 2));
    tmw_csg_solid_spec s4;
    s4.name = "CSG4";
    s4.tree = {1};
    s4.operands = {torus};
    s4.volume = 2 * pi * pi * 10 * 4;
    s4.area = 4 * pi * pi * 10 * 2;
    s4.cog[0] = 80, s4.cog[1] = 0, s4.cog[2] = 0;
    add(s4);

    // CSG5: a box 10 x 10 x 10 split by the plane through its middle, z =
    // 100, which keeps its upper half.
    const double po[3] = {0, 0, 100}, pu[3] = {1, 0, 0}, pv[3] = {0, 1, 0};
    const int plane = tmw_add_csg_prim(m, tmw_csg_split_plane("PLN5", po, pu, pv, 0));
    const double c5[3] = {0, 0, 100}, x5[3] = {10, 0, 0}, y5[3] = {0, 10, 0}, z5[3] = {0, 0, 10};
    const int box5 = tmw_add_csg_prim(m, tmw_csg_cuboid("BOX5", c5, x5, y5, z5));
    tmw_csg_solid_spec s5;
    s5.name = "CSG5";
    s5.tree = {0x8004, 1, 2};
    s5.operands = {plane, box5};
    s5.volume = 500;
    s5.area = 400;
    s5.cog[0] = 0, s5.cog[1] = 0, s5.cog[2] = 102.5;
    s5.layer = 7;
    add(s5);
    return m;
}

void tmw_csg_example_add_volumes(tmw_model &m)
{
    auto add = [&](const tmw_csg_solid_spec &s) { tmw_chain_first(m, tmw_add_csg_solid_of(m, s)); };
    auto spec = [](const std::string &name, const std::vector<int> &operands, int code, double volume, double area) {
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = {0x8000 + code, 1, 2};
        s.operands = operands;
        s.volume = volume;
        s.area = area;
        return s;
    };
    const double pi = std::acos(-1.0);
    const std::vector<int> senses = {1, 1, 1, 1, 1, 1};

    // VOL6: a box 10 x 10 x 10 union a cylinder of radius 3 on its edge x = 210.
    const double lo6[3] = {200, 0, 0}, size6[3] = {10, 10, 10}, axis6[2] = {210, 5};
    const int box6 = tmw_add_volume(m, "BOXV6", {6}, tmw_add_box_faces(m, lo6, size6), senses);
    const int cyl6 = tmw_add_volume(m, "CYLV6", {6}, tmw_add_cylinder_faces(m, axis6, 3, 10), senses);
    const int p6a = tmw_add_csg_volume_prim(m, "VBOX6", box6), p6b = tmw_add_csg_volume_prim(m, "VCYL6", cyl6);
    // The +x side loses the strip of 6 x 10 the cylinder covers; the top
    // and bottom gain its half disks.
    add(spec("VOL6", {p6a, p6b}, 1, 1000 + 45 * pi, 540 + 39 * pi));

    // VOL7: a box 10 x 10 x 10 split by the plane z = 5.
    const double lo7[3] = {240, 0, 0}, size7[3] = {10, 10, 10};
    const int box7 = tmw_add_volume(m, "BOXV7", {6}, tmw_add_box_faces(m, lo7, size7), senses);
    const double po[3] = {0, 0, 5}, pu[3] = {1, 0, 0}, pv[3] = {0, 1, 0};
    const int plane7 = tmw_add_csg_prim(m, tmw_csg_split_plane("PLN7", po, pu, pv, 0));
    const int p7 = tmw_add_csg_volume_prim(m, "VBOX7", box7);
    add(spec("VOL7", {plane7, p7}, 4, 500, 400));

    // IMP8: an imported box volume union a box primitive beside it; the
    // local solid of the import alone names the volume at entry word 12.
    const double lo8[3] = {280, 0, 0}, size8[3] = {10, 10, 10};
    const int box8 = tmw_add_volume(m, "BOXV8", {6}, tmw_add_box_faces(m, lo8, size8), senses);
    const int imp8 = tmw_add_csg_import_prim(m, "IMP8");
    const double c8[3] = {295, 5, 5}, x8[3] = {10, 0, 0}, y8[3] = {0, 10, 0}, z8[3] = {0, 0, 10};
    const int prim8 = tmw_add_csg_prim(m, tmw_csg_cuboid("BOX8", c8, x8, y8, z8));
    tmw_chain_first(m, tmw_add_csg_smart_solid(m, spec("IMP8", {imp8, prim8}, 1, 2000, 1000),
                                               {{{2}, {box8, imp8}, {}}, {{0x8001, 1, 2}, {imp8, prim8}, {}}}, false));

    // SMART9: a box union a sphere, its history not updated since.
    const double c9[3] = {330, 5, 5}, x9[3] = {10, 0, 0}, y9[3] = {0, 10, 0}, z9[3] = {0, 0, 10};
    const int box9 = tmw_add_csg_prim(m, tmw_csg_cuboid("BOX9", c9, x9, y9, z9));
    const double s9[3] = {335, 10, 10};
    const int ball9 = tmw_add_csg_prim(m, tmw_csg_sphere("SPH9", s9, 5));
    tmw_chain_first(m, tmw_add_csg_smart_solid(m,
                                               spec("SMART9", {box9, ball9}, 1, 1000 + 7.0 / 6.0 * pi * 125,
                                                    600 - 3 * 25 * pi / 4 + 7.0 / 8.0 * 4 * pi * 25),
                                               {{{1}, {box9}, {}}, {{0x8001, 1, 2}, {box9, ball9}, {}}}, true));
}

int tmw_add_csg_macro_prim(tmw_model &m, const std::string &name, int workspace, const double *placement)
{
    tmw_csg_prim_spec p;
    p.name = name;
    p.subtype = 20;
    p.bytes = 32;
    p.trasfc = placement;
    tmw_element e = tmw_csg_prim(p, m.form);
    e.pointers = {{0, workspace}};
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

int tmw_add_csg_macro_space(tmw_model &m, const std::string &name,
                            const std::vector<std::pair<tmw_csg_solid_spec, std::vector<tmw_csg_prim_spec>>> &solids,
                            std::vector<int> *solids_at)
{
    std::vector<int> own;
    for (auto s : solids) {
        s.first.operands.clear();
        for (const tmw_csg_prim_spec &p : s.second)
            s.first.operands.push_back(tmw_add_csg_prim(m, p));
        s.first.chain_after = -1;
        own.push_back(tmw_add_csg_solid_of(m, s.first));
    }
    if (solids_at)
        *solids_at = own;
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {0, 0, 0};
    own.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_axis_element("*AXS" + name, x, y, z, o, m.form));
    return tmw_add_workspace(m, name, own, {}, false);
}

void tmw_csg_example_add_macros(tmw_model &m)
{
    const double pi = std::acos(-1.0);
    const double x10[3] = {10, 0, 0}, y10[3] = {0, 10, 0}, z10[3] = {0, 0, 10};
    auto box_solid = [&](const std::string &name, double cx) {
        const double c[3] = {cx, 5, 5};
        tmw_csg_solid_spec s;
        s.name = name;
        s.tree = {1};
        s.volume = 1000;
        s.area = 600;
        s.cog[0] = cx, s.cog[1] = 5, s.cog[2] = 5;
        return std::make_pair(s, std::vector<tmw_csg_prim_spec>{tmw_csg_cuboid(name + "B", c, x10, y10, z10)});
    };
    const double along_x[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 400, 0, 0};
    const double along_xy[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 400, 100, 0};

    // MAC10: three 10 mm cubes 20 mm apart brought in by a macro, united
    // with a cube beside the last.
    const int space3 =
        tmw_add_csg_macro_space(m, "MACWS3", {box_solid("MS1", 5), box_solid("MS2", 25), box_solid("MS3", 45)});
    const int macro10 = tmw_add_csg_macro_prim(m, "MAC10M", space3, along_x);
    const double c10[3] = {465, 5, 5};
    const int box10 = tmw_add_csg_prim(m, tmw_csg_cuboid("BOX10", c10, x10, y10, z10));
    tmw_csg_solid_spec s10;
    s10.name = "MAC10";
    s10.tree = {0x8001, 1, 2};
    s10.operands = {macro10, box10};
    s10.volume = 4000;
    s10.area = 2400;
    s10.cog[0] = 435, s10.cog[1] = 5, s10.cog[2] = 5;
    tmw_chain_first(m, tmw_add_csg_solid_of(m, s10));

    // MAC11: a macro of one solid, a cube union a sphere on its corner.
    const double c11[3] = {5, 5, 5}, b11[3] = {10, 10, 10};
    tmw_csg_solid_spec inner;
    inner.name = "MS4";
    inner.tree = {0x8001, 1, 2};
    // The sphere's octant inside the cube has its centroid 3r/8 from the
    // sphere's centre along each axis.
    const double ball = 4.0 / 3.0 * pi * 125, octant = ball / 8, outside = ball - octant;
    const double outside_c = (ball * 10 - octant * (10 - 15.0 / 8.0)) / outside;
    inner.volume = 1000 + outside;
    inner.area = 600 - 3 * 25 * pi / 4 + 7.0 / 8.0 * 4 * pi * 25;
    const double centroid = (1000 * 5 + outside * outside_c) / inner.volume;
    inner.cog[0] = inner.cog[1] = inner.cog[2] = centroid;
    const int space1 = tmw_add_csg_macro_space(
        m, "MACWS1", {{inner, {tmw_csg_cuboid("MS4B", c11, x10, y10, z10), tmw_csg_sphere("MS4S", b11, 5)}}});
    tmw_csg_solid_spec s11;
    s11.name = "MAC11";
    s11.tree = {1};
    s11.operands = {tmw_add_csg_macro_prim(m, "MAC11M", space1, along_xy)};
    s11.volume = inner.volume;
    s11.area = inner.area;
    s11.cog[0] = 400 + centroid, s11.cog[1] = 100 + centroid, s11.cog[2] = centroid;
    tmw_chain_first(m, tmw_add_csg_solid_of(m, s11));
}
