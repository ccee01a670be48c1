// Exact B-reps beside the CSG histories of the contour, revolved, surface
// and sweep solids of the CSG example: the faces the solids' histories
// evaluate to, written from their geometry (planes, cylinders, tori, the
// close's own cubic patches), normals out, each edge a line or curve
// element that the two faces meeting there share.
#include "tests/support/cat/cat_model_writer.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
typedef std::array<double, 3> xp_point;
typedef std::function<xp_point(double)> xp_curve_fn;            // t on [0, 1]
typedef std::function<xp_point(double, double)> xp_surface_fn;  // s, t on [0, 1]

const int k_round_order = 10;  // degree 9 along arcs and around axes

xp_point xp_at(const tmw_poly_segment &g, double t)
{
    xp_point p = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (int i = g.order - 1; i >= 0; --i)
            p[size_t(c)] = p[size_t(c)] * t + g.coeffs[size_t(c * g.order + i)];
    return p;
}

tmw_poly_segment xp_fit(const xp_curve_fn &f, int order)
{
    tmw_poly_segment g{order, {}};
    for (int c = 0; c < 3; ++c) {
        const std::vector<double> k = tmw_power_fit([&](double t) { return f(t)[size_t(c)]; }, order - 1);
        g.coeffs.insert(g.coeffs.end(), k.begin(), k.end());
    }
    return g;
}

tmw_poly_segment xp_reversed(const tmw_poly_segment &g)
{
    return xp_fit([&](double t) { return xp_at(g, 1 - t); }, g.order);
}

double xp_dot(const xp_point &a, const xp_point &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

xp_point xp_cross(const xp_point &a, const xp_point &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

xp_point xp_minus(const xp_point &a, const xp_point &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double xp_distance(const xp_point &a, const xp_point &b)
{
    const xp_point d = xp_minus(a, b);
    return std::sqrt(xp_dot(d, d));
}

// The faces of one solid and the edges they share: straight edges on line
// elements, curved ones on curve elements found again by their ends and
// middle (either way round).
struct xp_builder {
    tmw_model &m;
    double tol;  // model units
    tmw_edge_lines lines;
    struct known_curve {
        xp_point a, mid, b;
        int element;
    };
    std::vector<known_curve> curves;
    std::vector<int> faces;
};

int xp_edge_curve(xp_builder &b, const tmw_poly_segment &g)
{
    const xp_point a = xp_at(g, 0), mid = xp_at(g, 0.5), e = xp_at(g, 1);
    if (g.order == 2)
        return tmw_shared_edge_line(b.m, b.lines, a.data(), e.data());
    for (const xp_builder::known_curve &k : b.curves) {
        const bool same = xp_distance(k.a, a) < b.tol && xp_distance(k.b, e) < b.tol;
        const bool back = xp_distance(k.a, e) < b.tol && xp_distance(k.b, a) < b.tol;
        if ((same || back) && xp_distance(k.mid, mid) < b.tol)
            return k.element;
    }
    const int element = tmw_add_edge_curve(b.m, "EDG", {g}, {});
    b.curves.push_back({a, mid, e, element});
    return element;
}

tmw_poly_segment xp_line(const xp_point &a, const xp_point &e)
{
    return tmw_poly_segment{2, {a[0], e[0] - a[0], a[1], e[1] - a[1], a[2], e[2] - a[2]}};
}

// The arc about c of radius r in the plane of the unit axes e1, e2, from
// angle a0 to a1 (radians from e1 towards e2).
tmw_poly_segment xp_arc(const xp_point &c, const xp_point &e1, const xp_point &e2, double r, double a0, double a1)
{
    return xp_fit(
        [=](double t) {
            const double a = a0 + (a1 - a0) * t, x = r * std::cos(a), y = r * std::sin(a);
            return xp_point{c[0] + x * e1[0] + y * e2[0], c[1] + x * e1[1] + y * e2[1], c[2] + x * e1[2] + y * e2[2]};
        },
        k_round_order);
}

// A plane face of the outward unit normal n bounded by loops of segments
// (the first the outer one); each loop is turned to run counter-clockwise
// seen from n (the outer) or clockwise (holes).
void xp_plane_face(xp_builder &b, const xp_point &n, std::vector<std::vector<tmw_poly_segment>> loops)
{
    const xp_point o = xp_at(loops[0][0], 0);
    const xp_point seed = std::fabs(n[0]) < 0.9 ? xp_point{1, 0, 0} : xp_point{0, 1, 0};
    xp_point u = xp_cross(n, seed);
    const double length = std::sqrt(xp_dot(u, u));
    u = {u[0] / length, u[1] / length, u[2] / length};
    const xp_point v = xp_cross(n, u);
    const int surface = int(b.m.elements.size());
    b.m.elements.push_back(tmw_face_plane_element("PLN", o.data(), u.data(), v.data(), b.m.form));
    std::vector<int> counts, edges;
    for (size_t l = 0; l < loops.size(); ++l) {
        std::vector<tmw_poly_segment> &loop = loops[l];
        // Newell's normal of points along the loop.
        std::vector<xp_point> pts;
        for (const tmw_poly_segment &g : loop)
            for (int i = 0; i < 8; ++i)
                pts.push_back(xp_at(g, i / 8.0));
        xp_point area = {0, 0, 0};
        for (size_t i = 0; i < pts.size(); ++i) {
            const xp_point c = xp_cross(pts[i], pts[(i + 1) % pts.size()]);
            area = {area[0] + c[0], area[1] + c[1], area[2] + c[2]};
        }
        if ((xp_dot(area, n) > 0) != (l == 0)) {
            std::vector<tmw_poly_segment> back;
            for (size_t i = loop.size(); i-- > 0;)
                back.push_back(xp_reversed(loop[i]));
            loop = back;
        }
        for (const tmw_poly_segment &g : loop) {
            tmw_face_edge e;
            tmw_poly_segment uv{g.order, std::vector<double>(size_t(2 * g.order), 0.0)};
            for (int i = 0; i < g.order; ++i)
                for (int c = 0; c < 3; ++c) {
                    const double k = g.coeffs[size_t(c * g.order + i)] - (i == 0 ? o[size_t(c)] : 0.0);
                    uv.coeffs[size_t(i)] += k * u[size_t(c)];
                    uv.coeffs[size_t(g.order + i)] += k * v[size_t(c)];
                }
            e.uv = {uv};
            e.curve = xp_edge_curve(b, g);
            edges.push_back(tmw_add_face_edge(b.m, surface, e));
        }
        counts.push_back(int(loop.size()));
    }
    b.faces.push_back(tmw_add_face(b.m, "PLANE", counts, edges));
}

// A face on one polynomial patch of orders ku, kv fitted to f over
// [0, 1] x [0, 1], f_s x f_t pointing out; its sides are its edges, a
// side that shrinks to a point left out.
void xp_patch_face(xp_builder &b, const xp_surface_fn &f, int ku, int kv)
{
    tmw_patch patch{ku, kv, std::vector<double>(size_t(3 * ku * kv), 0.0)};
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < ku; ++a) {
            const std::vector<double> along_t = tmw_power_fit(
                [&](double t) {
                    return tmw_power_fit([&](double s) { return f(s, t)[size_t(c)]; }, ku - 1)[size_t(a)];
                },
                kv - 1);
            for (int k = 0; k < kv; ++k)
                patch.coeffs[size_t(c * ku * kv + k * ku + a)] = along_t[size_t(k)];
        }
    const int surface = int(b.m.elements.size());
    b.m.elements.push_back(tmw_surface_element("SRF", 1, 1, {patch}, b.m.form));
    struct side {
        double s0, t0, s1, t1;
        int order;
    };
    const side sides[4] = {{0, 0, 1, 0, ku}, {1, 0, 1, 1, kv}, {1, 1, 0, 1, ku}, {0, 1, 0, 0, kv}};
    std::vector<int> edges;
    for (const side &sd : sides) {
        const xp_curve_fn along = [&](double t) { return f(sd.s0 + (sd.s1 - sd.s0) * t, sd.t0 + (sd.t1 - sd.t0) * t); };
        if (xp_distance(along(0), along(1)) < b.tol && xp_distance(along(0), along(0.5)) < b.tol)
            continue;
        tmw_face_edge e;
        e.uv = {tmw_poly_segment{2, {sd.s0, sd.s1 - sd.s0, sd.t0, sd.t1 - sd.t0}}};
        e.curve = xp_edge_curve(b, xp_fit(along, sd.order));
        edges.push_back(tmw_add_face_edge(b.m, surface, e));
    }
    b.faces.push_back(tmw_add_face(b.m, "CURVED", {int(edges.size())}, edges));
}

// A frame: origin, two unit axes across and the axis e1 x e2.
struct xp_frame {
    xp_point c, e1, e2, axis;
};

xp_point xp_in(const xp_frame &f, double x, double y, double z)
{
    xp_point p;
    for (size_t k = 0; k < 3; ++k)
        p[k] = f.c[k] + x * f.e1[k] + y * f.e2[k] + z * f.axis[k];
    return p;
}

// The surface of the profile (rho, z) of t turned about the frame's axis
// from angle a0 to a1 (s); the material on the profile's left in the half
// plane (rho, z) makes the normal point out.
void xp_revolved_face(xp_builder &b, const xp_frame &fr, double a0, double a1,
                      const std::function<void(double, double *)> &profile, int kv)
{
    xp_patch_face(
        b,
        [=](double s, double t) {
            double rz[2];
            profile(t, rz);
            const double a = a0 + (a1 - a0) * s;
            return xp_in(fr, rz[0] * std::cos(a), rz[0] * std::sin(a), rz[1]);
        },
        k_round_order, kv);
}

// A circular tube of radius r: the circle about the frame's origin in the
// plane e1, axis turned from a0 to a1 about the frame's axis at distance
// major (0 and no turning: a straight tube of the length along the axis).
void xp_tube_faces(xp_builder &b, const xp_frame &fr, double major, double r, double a0, double a1, double length)
{
    for (int k = 0; k < 4; ++k) {
        const double p0 = k * M_PI / 2, p1 = (k + 1) * M_PI / 2;
        if (major > 0)
            xp_revolved_face(
                b, fr, a0, a1,
                [=](double t, double *rz) {
                    const double p = p0 + (p1 - p0) * t;
                    rz[0] = major + r * std::cos(p), rz[1] = r * std::sin(p);
                },
                k_round_order);
        else
            xp_revolved_face(
                b, fr, p0, p1, [=](double t, double *rz) { rz[0] = r, rz[1] = length * t; }, 2);
    }
}

// The disk closing a tube: the circle of radius r about c in the plane of
// e1, e2 in four quarters, the outward normal n.
void xp_disk_face(xp_builder &b, const xp_point &c, const xp_point &e1, const xp_point &e2, double r, const xp_point &n)
{
    std::vector<tmw_poly_segment> loop;
    for (int k = 0; k < 4; ++k)
        loop.push_back(xp_arc(c, e1, e2, r, k * M_PI / 2, (k + 1) * M_PI / 2));
    xp_plane_face(b, n, {loop});
}

std::vector<tmw_poly_segment> xp_polygon(const std::vector<xp_point> &pts)
{
    std::vector<tmw_poly_segment> loop;
    for (size_t i = 0; i < pts.size(); ++i)
        loop.push_back(xp_line(pts[i], pts[(i + 1) % pts.size()]));
    return loop;
}

// The prism of the polygon (corners on z = z0) up to z1.
void xp_prism_faces(xp_builder &b, const std::vector<xp_point> &base, double z1)
{
    std::vector<xp_point> top = base;
    for (xp_point &p : top)
        p[2] = z1;
    xp_plane_face(b, {0, 0, -1}, {xp_polygon(base)});
    xp_plane_face(b, {0, 0, 1}, {xp_polygon(top)});
    // Sides: the outward normal is the edge turned clockwise when the base
    // runs counter-clockwise seen from +z.
    double turn = 0;
    for (size_t i = 0; i < base.size(); ++i)
        turn += xp_cross(base[i], base[(i + 1) % base.size()])[2];
    for (size_t i = 0; i < base.size(); ++i) {
        const xp_point &a = base[i], &e = base[(i + 1) % base.size()];
        const xp_point d = xp_minus(e, a);
        const double l = std::sqrt(xp_dot(d, d)), s = turn > 0 ? 1 : -1;
        xp_plane_face(b, {s * d[1] / l, -s * d[0] / l, 0}, {xp_polygon({a, e, top[(i + 1) % base.size()], top[i]})});
    }
}

// The pyramid of the polygon (on z = z0, counter-clockwise seen from +z)
// to the apex above it.
void xp_pyramid_faces(xp_builder &b, const std::vector<xp_point> &base, const xp_point &apex)
{
    xp_plane_face(b, {0, 0, -1}, {xp_polygon(base)});
    for (size_t i = 0; i < base.size(); ++i) {
        const xp_point &a = base[i], &e = base[(i + 1) % base.size()];
        xp_point n = xp_cross(xp_minus(e, a), xp_minus(apex, a));
        const double l = std::sqrt(xp_dot(n, n));
        n = {n[0] / l, n[1] / l, n[2] / l};
        xp_plane_face(b, n, {xp_polygon({a, e, apex})});
    }
}

void xp_give(tmw_model &m, const std::string &name, const std::vector<int> &faces)
{
    tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, name), faces);
}
}  // namespace

void tmw_csg_example_add_exact_bodies_profiles(tmw_model &m)
{
    const double u = m.units > 0 ? 1.0 / m.units : 1.0;  // a millimetre in model units
    const double tol = 1e-7 * u;
    const xp_point ex = {1, 0, 0}, ey = {0, 1, 0}, ez = {0, 0, 1};
    const xp_point nx = {-1, 0, 0}, ny = {0, -1, 0};
    auto solid = [&](const std::string &name, const std::function<void(xp_builder &)> &make) {
        xp_builder b{m, tol, {}, {}, {}};
        make(b);
        xp_give(m, name, b.faces);
    };

    // PRISM10: the L of six sides from (400, 0), 10 high.
    solid("PRISM10", [&](xp_builder &b) {
        const double x = 400 * u;
        xp_prism_faces(b,
                       {{x, 0, 0},
                        {x + 30 * u, 0, 0},
                        {x + 30 * u, 10 * u, 0},
                        {x + 10 * u, 10 * u, 0},
                        {x + 10 * u, 30 * u, 0},
                        {x, 30 * u, 0}},
                       10 * u);
    });
    // HOLE11: the square of 20 from (440, 0), 10 high, pierced by the
    // cylinder of radius 5 about its middle.
    const double lo11[3] = {440 * u, 0, 0}, size11[3] = {20 * u, 20 * u, 10 * u};
    xp_give(m, "HOLE11", tmw_add_holed_box_faces(m, lo11, size11, 5 * u));
    // PYR12: the square of 20 from (480, 0) up to the apex 15 above its
    // middle.
    solid("PYR12", [&](xp_builder &b) {
        const double x = 480 * u;
        xp_pyramid_faces(b, {{x, 0, 0}, {x + 20 * u, 0, 0}, {x + 20 * u, 20 * u, 0}, {x, 20 * u, 0}},
                         {x + 10 * u, 10 * u, 15 * u});
    });
    // VASE13: the rectangle 10 x 20 turned a whole turn about z through
    // (600, 0): the cylinder of radius 10 and height 20.
    const double axis13[2] = {600 * u, 0};
    xp_give(m, "VASE13", tmw_add_cylinder_faces(m, axis13, 10 * u, 20 * u));
    // VASE14: the same turned a quarter, from +x towards +y.
    solid("VASE14", [&](xp_builder &b) {
        const xp_frame fr = {{600 * u, 0, 0}, ex, ey, ez};
        const double r = 10 * u, h = 20 * u;
        xp_revolved_face(
            b, fr, 0, M_PI / 2, [=](double t, double *rz) { rz[0] = r, rz[1] = h * t; }, 2);
        for (double z : {0.0, h}) {
            const xp_point c = {600 * u, 0, z};
            xp_plane_face(
                b, {0, 0, z > 0 ? 1.0 : -1.0},
                {{xp_line(c, xp_in(fr, r, 0, z)), xp_arc(c, ex, ey, r, 0, M_PI / 2), xp_line(xp_in(fr, 0, r, z), c)}});
        }
        xp_plane_face(b, ny,
                      {xp_polygon({xp_in(fr, 0, 0, 0), xp_in(fr, r, 0, 0), xp_in(fr, r, 0, h), xp_in(fr, 0, 0, h)})});
        xp_plane_face(b, nx,
                      {xp_polygon({xp_in(fr, 0, 0, 0), xp_in(fr, 0, r, 0), xp_in(fr, 0, r, h), xp_in(fr, 0, 0, h)})});
    });
    // PIPE15: the tube of radius 1 along x from (640, 0, 0) for 10, then
    // about z through (650, 10) from -90 to 0 degrees at 10, ending on the
    // plane y = 10.
    solid("PIPE15", [&](xp_builder &b) {
        const double r = 1 * u;
        xp_tube_faces(b, {{640 * u, 0, 0}, ey, ez, ex}, 0, r, 0, 0, 10 * u);
        xp_tube_faces(b, {{650 * u, 10 * u, 0}, ex, ey, ez}, 10 * u, r, -M_PI / 2, 0, 0);
        xp_disk_face(b, {640 * u, 0, 0}, ey, ez, r, nx);
        xp_disk_face(b, {660 * u, 10 * u, 0}, ex, ez, r, ey);
    });
    // SWEEP16: the circle of radius 2 about (720, 0, 0) on y = 0 swept a
    // quarter turn about z through (700, 0): a quarter torus and its ends.
    solid("SWEEP16", [&](xp_builder &b) {
        const double r = 2 * u;
        xp_tube_faces(b, {{700 * u, 0, 0}, ex, ey, ez}, 20 * u, r, 0, M_PI / 2, 0);
        xp_disk_face(b, {720 * u, 0, 0}, ex, ez, r, ny);
        xp_disk_face(b, {700 * u, 20 * u, 0}, ey, ez, r, nx);
    });
    // OFS17: the face 4 x 3 at (800, 0) on z = 0 (its normal down) offset
    // from -2 to 5: the box from z = -5 to 2.
    const double lo17[3] = {800 * u, 0, -5 * u}, size17[3] = {4 * u, 3 * u, 7 * u};
    xp_give(m, "OFS17", tmw_add_box_faces(m, lo17, size17));
    // PRJ18: the unit square at (810, 0) on z = 0 drawn along z to z = 10.
    const double lo18[3] = {810 * u, 0, 0}, size18[3] = {1 * u, 1 * u, 10 * u};
    xp_give(m, "PRJ18", tmw_add_box_faces(m, lo18, size18));
    // CLS19: the half cylinder surface of radius 2 and length 5 along y
    // about x = 830, z = 0 (two cubic quarters), closed by the plane z = 0
    // and its two ends.
    solid("CLS19", [&](xp_builder &b) {
        const double r = 2 * u, cx = 830 * u, k = 4.0 / 3.0 * std::tan(M_PI / 8), length = 5 * u;
        // The quarters from x = cx - r over the top, as Bezier polygons in x, z.
        const double q[2][4][2] = {{{cx - r, 0}, {cx - r, k * r}, {cx - k * r, r}, {cx, r}},
                                   {{cx, r}, {cx + k * r, r}, {cx + r, k * r}, {cx + r, 0}}};
        auto bezier = [&](int i, double s, double *xz) {
            const double w[4] = {(1 - s) * (1 - s) * (1 - s), 3 * s * (1 - s) * (1 - s), 3 * s * s * (1 - s),
                                 s * s * s};
            xz[0] = xz[1] = 0;
            for (int j = 0; j < 4; ++j)
                xz[0] += w[j] * q[i][j][0], xz[1] += w[j] * q[i][j][1];
        };
        for (int i = 0; i < 2; ++i)
            xp_patch_face(
                b,
                [=](double s, double t) {
                    double xz[2];
                    bezier(i, s, xz);
                    return xp_point{xz[0], length * t, xz[1]};
                },
                4, 2);
        for (double y : {0.0, length}) {
            std::vector<tmw_poly_segment> loop = {xp_line({cx + r, y, 0}, {cx - r, y, 0})};
            for (int i = 0; i < 2; ++i)
                loop.push_back(xp_fit(
                    [=](double s) {
                        double xz[2];
                        bezier(i, s, xz);
                        return xp_point{xz[0], y, xz[1]};
                    },
                    4));
            xp_plane_face(b, {0, y > 0 ? 1.0 : -1.0, 0}, {loop});
        }
        xp_plane_face(b, {0, 0, -1},
                      {xp_polygon({{cx - r, 0, 0}, {cx + r, 0, 0}, {cx + r, length, 0}, {cx - r, length, 0}})});
    });
}
