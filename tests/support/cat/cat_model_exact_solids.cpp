// Test support: exact solids of a CATIA V4 model beyond the box and the
// cylinder: spheres, cones, tori, a box with a hole and a box with a
// B-spline top, their faces in the layout the V4 writer gives them.
#include "tests/catia4_read/solids/bspline_face_parts.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <functional>

namespace {
const int k_order = 10;  // degree 9 around the axis and along arcs

// A piece of the profile of a solid of revolution in the half plane
// (rho, z): its exact point and derivative in t on [0, 1], and the power
// coefficients of rho and z (order `order`). The profile runs with the
// material on its left, so that the revolved surface's normal Su x Sv
// (u around the axis, v along the piece) points out of the material.
struct profile_piece {
    std::function<void(double, double *)> at;  // rho, z, drho, dz
    std::vector<double> rho, z;
    int order;
    bool line;
};

profile_piece line_piece(double r0, double z0, double r1, double z1)
{
    profile_piece p;
    p.at = [=](double t, double *o) {
        o[0] = r0 + (r1 - r0) * t, o[1] = z0 + (z1 - z0) * t, o[2] = r1 - r0, o[3] = z1 - z0;
    };
    p.rho = {r0, r1 - r0};
    p.z = {z0, z1 - z0};
    p.order = 2;
    p.line = true;
    return p;
}

// The arc about (rc, zc) of the radius from angle a0 to a1 (radians,
// counter-clockwise from the rho direction).
profile_piece arc_piece(double rc, double zc, double radius, double a0, double a1)
{
    profile_piece p;
    p.at = [=](double t, double *o) {
        const double a = a0 + (a1 - a0) * t;
        o[0] = rc + radius * std::cos(a), o[1] = zc + radius * std::sin(a);
        o[2] = -radius * std::sin(a) * (a1 - a0), o[3] = radius * std::cos(a) * (a1 - a0);
    };
    p.rho = tmw_power_fit([=](double t) { return rc + radius * std::cos(a0 + (a1 - a0) * t); }, k_order - 1);
    p.z = tmw_power_fit([=](double t) { return zc + radius * std::sin(a0 + (a1 - a0) * t); }, k_order - 1);
    p.order = k_order;
    p.line = false;
    return p;
}

double quarter_angle(int q, double s)
{
    return (q + s) * M_PI / 2;
}

// The axis of revolution (z through cx, cy) and, per quarter, the fits of
// the cosine and sine of the angle in s.
struct revolve_axis {
    double cx, cy;
    std::vector<double> cosine[4], sine[4];
};

revolve_axis make_axis(double cx, double cy)
{
    revolve_axis ax;
    ax.cx = cx, ax.cy = cy;
    for (int q = 0; q < 4; ++q) {
        ax.cosine[q] = tmw_power_fit([q](double s) { return std::cos(quarter_angle(q, s)); }, k_order - 1);
        ax.sine[q] = tmw_power_fit([q](double s) { return std::sin(quarter_angle(q, s)); }, k_order - 1);
    }
    return ax;
}

std::vector<double> scaled(const std::vector<double> &c, double f, double shift)
{
    std::vector<double> out(c.size());
    for (size_t i = 0; i < c.size(); ++i)
        out[i] = c[i] * f;
    out[0] += shift;
    return out;
}

std::vector<double> joined(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The quarter arc q of the circle of radius rho in its plane's u,v: (x, y)
// or with swapped (y, x), forwards in angle or reversed.
tmw_poly_segment arc_uv(const revolve_axis &ax, double rho, int q, bool reversed, bool swapped)
{
    auto x = [&](double s) { return ax.cx + rho * std::cos(quarter_angle(q, reversed ? 1 - s : s)); };
    auto y = [&](double s) { return ax.cy + rho * std::sin(quarter_angle(q, reversed ? 1 - s : s)); };
    const std::vector<double> cx = tmw_power_fit(x, k_order - 1), cy = tmw_power_fit(y, k_order - 1);
    return tmw_poly_segment{k_order, swapped ? joined({cy, cx}) : joined({cx, cy})};
}

struct circle_curves {
    int quarter[4];
    double rho, z;
};

circle_curves add_circle(tmw_model &m, const revolve_axis &ax, double rho, double z)
{
    circle_curves c;
    c.rho = rho, c.z = z;
    const std::vector<double> level = scaled(std::vector<double>(size_t(k_order), 0.0), 1, z);
    for (int q = 0; q < 4; ++q)
        c.quarter[q] = tmw_add_edge_curve(m, "ARC",
                                          {tmw_poly_segment{k_order, joined({scaled(ax.cosine[q], rho, ax.cx),
                                                                             scaled(ax.sine[q], rho, ax.cy), level})}},
                                          {});
    return c;
}

// The curve of the piece turned to angle k pi / 2.
int add_seam(tmw_model &m, const revolve_axis &ax, const profile_piece &p, int k)
{
    const double c = std::cos(k * M_PI / 2), s = std::sin(k * M_PI / 2);
    if (p.line) {
        double e0[4], e1[4];
        p.at(0, e0);
        p.at(1, e1);
        const double a[3] = {ax.cx + c * e0[0], ax.cy + s * e0[0], e0[1]};
        const double b[3] = {ax.cx + c * e1[0], ax.cy + s * e1[0], e1[1]};
        return tmw_add_edge_line(m, "LN", a, b);
    }
    return tmw_add_edge_curve(
        m, "MER", {tmw_poly_segment{p.order, joined({scaled(p.rho, c, ax.cx), scaled(p.rho, s, ax.cy), p.z})}}, {});
}

tmw_poly_segment uv_line(double u0, double v0, double u1, double v1)
{
    return tmw_poly_segment{2, {u0, u1 - u0, v0, v1 - v0}};
}

// Gauss-Legendre over [0, 1] in four cells.
double integral(const std::function<double(double)> &f)
{
    std::vector<double> x, w;
    frt_gauss(&x, &w);
    double sum = 0;
    for (int cell = 0; cell < 4; ++cell)
        for (size_t i = 0; i < x.size(); ++i)
            sum += w[i] * f((cell + x[i]) / 4) / 4;
    return sum;
}

// The four quarter faces of the piece; start and end the circles at its
// ends (null where the piece meets the axis).
// The patch of quarter q of the piece turned about the axis: u around the
// axis, v along the piece.
tmw_patch revolved_patch(const revolve_axis &ax, const profile_piece &p, int q)
{
    const int ku = k_order, kv = p.order;
    tmw_patch patch{ku, kv, std::vector<double>(size_t(3 * ku * kv), 0.0)};
    for (int b = 0; b < kv; ++b) {
        for (int a = 0; a < ku; ++a) {
            patch.coeffs[size_t(b * ku + a)] = ax.cosine[q][size_t(a)] * p.rho[size_t(b)];
            patch.coeffs[size_t(ku * kv + b * ku + a)] = ax.sine[q][size_t(a)] * p.rho[size_t(b)];
        }
        patch.coeffs[size_t(2 * ku * kv + b * ku)] = p.z[size_t(b)];
    }
    patch.coeffs[0] += ax.cx;
    patch.coeffs[size_t(ku * kv)] += ax.cy;
    return patch;
}

// skip: a quarter left without its face (-1 none); seams_out, when given,
// receives the curves of the four seams.
void add_revolved_faces(tmw_model &m, const revolve_axis &ax, const profile_piece &p, const circle_curves *start,
                        const circle_curves *end, std::vector<int> &faces, int skip = -1, int *seams_out = nullptr)
{
    int seams[4];
    for (int k = 0; k < 4; ++k)
        seams[k] = add_seam(m, ax, p, k);
    if (seams_out)
        for (int k = 0; k < 4; ++k)
            seams_out[k] = seams[k];
    // Mass of a quarter: dA = rho |p'| dtheta dt.
    auto moment = [&](int power_rho, bool times_z) {
        return integral([&](double t) {
            double o[4];
            p.at(t, o);
            return std::pow(o[0], power_rho) * (times_z ? o[1] : 1.0) * std::sqrt(o[2] * o[2] + o[3] * o[3]);
        });
    };
    const double band = moment(1, false), band_rho = moment(2, false), band_z = moment(1, true);
    for (int q = 0; q < 4; ++q) {
        if (q == skip)
            continue;
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_surface_element("REV", 1, 1, {revolved_patch(ax, p, q)}, m.form));
        std::vector<int> edges;
        auto edge = [&](tmw_poly_segment uv, int curve) {
            tmw_face_edge e;
            e.uv = {uv};
            e.curve = curve;
            edges.push_back(tmw_add_face_edge(m, surface, e));
        };
        if (start)
            edge(uv_line(0, 0, 1, 0), start->quarter[q]);
        edge(uv_line(1, 0, 1, 1), seams[(q + 1) % 4]);
        if (end)
            edge(uv_line(1, 1, 0, 1), end->quarter[q]);
        edge(uv_line(0, 1, 0, 0), seams[q]);
        const double t0 = quarter_angle(q, 0), t1 = quarter_angle(q, 1), area = M_PI / 2 * band;
        const double gx = ax.cx + band_rho * (std::sin(t1) - std::sin(t0)) / area;
        const double gy = ax.cy + band_rho * (std::cos(t0) - std::cos(t1)) / area;
        faces.push_back(tmw_add_face(m, "REV", {int(edges.size())}, edges,
                                     {tmw_face_mass_sub(area, gx, gy, M_PI / 2 * band_z / area, m.form)}));
    }
}

// A horizontal plane face on the circle: its normal up (axes x, y, the
// arcs forwards) or down (axes y, x, the arcs backwards in reverse order).
// outer: the rectangle x0, y0, x1, y1 around it on shared lines (the
// circle is then the face's inner loop), or null (a disk).
int add_flat_face(tmw_model &m, const revolve_axis &ax, const circle_curves &circle, bool up, const double *outer,
                  tmw_edge_lines *lines)
{
    const double o[3] = {0, 0, circle.z}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
    const int surface = int(m.elements.size());
    m.elements.push_back(tmw_face_plane_element("PLN", o, up ? ex : ey, up ? ey : ex, m.form));
    std::vector<int> edges, loops;
    auto edge = [&](tmw_poly_segment uv, int curve) {
        tmw_face_edge e;
        e.uv = {uv};
        e.curve = curve;
        edges.push_back(tmw_add_face_edge(m, surface, e));
    };
    double area = M_PI * circle.rho * circle.rho;
    if (outer) {
        // Counter-clockwise seen from the normal: in x, y for the top, in
        // y, x for the bottom.
        const double xy[4][2] = {
            {outer[0], outer[1]}, {outer[2], outer[1]}, {outer[2], outer[3]}, {outer[0], outer[3]}};
        // One named order: GCC 12 under -fsanitize=undefined miscompiles an
        // index into (up ? order : back).
        static const int forward_order[4] = {0, 1, 2, 3}, backward_order[4] = {0, 3, 2, 1};
        const int *corner = up ? forward_order : backward_order;
        for (int i = 0; i < 4; ++i) {
            const double *a = xy[corner[i]], *b = xy[corner[(i + 1) % 4]];
            const double pa[3] = {a[0], a[1], circle.z}, pb[3] = {b[0], b[1], circle.z};
            edge(up ? uv_line(a[0], a[1], b[0], b[1]) : uv_line(a[1], a[0], b[1], b[0]),
                 tmw_shared_edge_line(m, *lines, pa, pb));
        }
        loops.push_back(4);
        area = (outer[2] - outer[0]) * (outer[3] - outer[1]) - area;
    }
    // The circle runs against the outer loop when it bounds a hole.
    const bool forwards = up != (outer != nullptr);
    for (int k = 0; k < 4; ++k) {
        const int q = forwards ? k : 3 - k;
        edge(arc_uv(ax, circle.rho, q, !forwards, !up), circle.quarter[q]);
    }
    loops.push_back(4);
    const double gx = outer ? (outer[0] + outer[2]) / 2 : ax.cx, gy = outer ? (outer[1] + outer[3]) / 2 : ax.cy;
    return tmw_add_face(m, up ? "TOP" : "BOTTOM", loops, edges, {tmw_face_mass_sub(area, gx, gy, circle.z, m.form)});
}
}  // namespace

std::vector<int> tmw_add_sphere_faces(tmw_model &m, const double centre[3], double radius)
{
    const revolve_axis ax = make_axis(centre[0], centre[1]);
    const circle_curves equator = add_circle(m, ax, radius, centre[2]);
    std::vector<int> faces;
    add_revolved_faces(m, ax, arc_piece(0, centre[2], radius, -M_PI / 2, 0), nullptr, &equator, faces);
    add_revolved_faces(m, ax, arc_piece(0, centre[2], radius, 0, M_PI / 2), &equator, nullptr, faces);
    return faces;
}

std::vector<int> tmw_add_cone_faces(tmw_model &m, const double centre[2], double r_bottom, double r_top, double height)
{
    const revolve_axis ax = make_axis(centre[0], centre[1]);
    const circle_curves bottom = add_circle(m, ax, r_bottom, 0);
    std::vector<int> faces = {add_flat_face(m, ax, bottom, false, nullptr, nullptr)};
    if (r_top > 0) {
        const circle_curves top = add_circle(m, ax, r_top, height);
        add_revolved_faces(m, ax, line_piece(r_bottom, 0, r_top, height), &bottom, &top, faces);
        faces.push_back(add_flat_face(m, ax, top, true, nullptr, nullptr));
    } else {
        add_revolved_faces(m, ax, line_piece(r_bottom, 0, 0, height), &bottom, nullptr, faces);
    }
    return faces;
}

std::vector<int> tmw_add_torus_faces(tmw_model &m, const double centre[3], double major, double minor)
{
    const revolve_axis ax = make_axis(centre[0], centre[1]);
    const double zc = centre[2];
    const circle_curves circles[4] = {add_circle(m, ax, major + minor, zc), add_circle(m, ax, major, zc + minor),
                                      add_circle(m, ax, major - minor, zc), add_circle(m, ax, major, zc - minor)};
    std::vector<int> faces;
    for (int k = 0; k < 4; ++k)
        add_revolved_faces(m, ax, arc_piece(major, zc, minor, k * M_PI / 2, (k + 1) * M_PI / 2), &circles[k],
                           &circles[(k + 1) % 4], faces);
    return faces;
}

std::vector<int> tmw_add_holed_box_faces(tmw_model &m, const double lo[3], const double size[3], double radius)
{
    const bool sides[6] = {false, false, true, true, true, true};
    tmw_edge_lines lines;
    std::vector<int> faces = tmw_add_box_side_faces(m, lo, size, sides, lines);
    const revolve_axis ax = make_axis(lo[0] + size[0] / 2, lo[1] + size[1] / 2);
    const double z0 = lo[2], z1 = lo[2] + size[2];
    const double rect[4] = {lo[0], lo[1], lo[0] + size[0], lo[1] + size[1]};
    const circle_curves bottom = add_circle(m, ax, radius, z0), top = add_circle(m, ax, radius, z1);
    faces.push_back(add_flat_face(m, ax, bottom, false, rect, &lines));
    faces.push_back(add_flat_face(m, ax, top, true, rect, &lines));
    // Down the hole, the material on the outside of the axis.
    add_revolved_faces(m, ax, line_piece(radius, z1, radius, z0), &top, &bottom, faces);
    return faces;
}

std::vector<int> tmw_add_bspline_top_box_faces(tmw_model &m, const double lo[3], const double size[3])
{
    const bool sides[6] = {true, false, true, true, true, true};
    tmw_edge_lines lines;
    std::vector<int> faces = tmw_add_box_side_faces(m, lo, size, sides, lines);
    const std::vector<double> uk = {0, 1, 3, 3.5}, vk = {0, 0.4, 2};
    const double U = uk.back(), V = vk.back(), z1 = lo[2] + size[2];
    std::vector<double> poly(48, 0.0);
    poly[0] = lo[0];
    poly[1] = size[0] * 0.7 / U;
    poly[2] = size[0] * 0.3 / (U * U);
    poly[16] = lo[1];
    poly[16 + 4] = size[1] / V;
    poly[32] = z1;
    const int surface = int(m.elements.size());
    m.elements.push_back(frt_bspline_surface_element("BSP", uk, vk, false, poly, m.form));
    const int nu = int(uk.size()) - 1, nv = int(vk.size()) - 1;
    const double corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::vector<int> edges;
    for (int i = 0; i < 4; ++i) {
        const double *a = corners[i], *b = corners[i + 1];
        const double pa[3] = {lo[0] + a[0] * size[0], lo[1] + a[1] * size[1], z1};
        const double pb[3] = {lo[0] + b[0] * size[0], lo[1] + b[1] * size[1], z1};
        tmw_face_edge e;
        e.uv = frt_boundary_uv(a, b, nu, nv);
        e.curve = tmw_shared_edge_line(m, lines, pa, pb);
        edges.push_back(tmw_add_face_edge(m, surface, e));
    }
    faces.push_back(
        tmw_add_face(m, "TOP", {4}, edges,
                     {tmw_face_mass_sub(size[0] * size[1], lo[0] + size[0] / 2, lo[1] + size[1] / 2, z1, m.form)}));
    return faces;
}

std::vector<int> tmw_add_ball_cornered_box_faces(tmw_model &m, const double lo[3], const double size[3], double radius)
{
    // The bottom, -y and -x sides stay whole; the sides through the high
    // corner lose the quarter disk the ball covers.
    const bool sides[6] = {true, false, true, false, true, false};
    tmw_edge_lines lines;
    std::vector<int> faces = tmw_add_box_side_faces(m, lo, size, sides, lines);
    const double c[3] = {lo[0] + size[0], lo[1] + size[1], lo[2] + size[2]};
    const revolve_axis ax = make_axis(c[0], c[1]);
    const circle_curves equator = add_circle(m, ax, radius, c[2]);
    // The ball's octant towards -x, -y, -z lies inside the box: quarter 2
    // of the lower half. Its seams at angles pi and 3 pi / 2 and the
    // equator's quarter 2 bound the sides' notches.
    int seams[4];
    add_revolved_faces(m, ax, arc_piece(0, c[2], radius, -M_PI / 2, 0), nullptr, &equator, faces, 2, seams);
    add_revolved_faces(m, ax, arc_piece(0, c[2], radius, 0, M_PI / 2), &equator, nullptr, faces);
    // The top (u x, v y), +y (u z, v x) and +x (u y, v z) sides, each with
    // the ball's centre at its (U, V) corner: the arc runs clockwise about
    // it from (U, V - r) to (U - r, V), on the equator's quarter 2, on seam
    // 2 and on seam 3.
    struct notched {
        int origin[3], u, v, curve;
        const char *name;
    };
    const notched sides3[3] = {{{0, 0, 1}, 0, 1, equator.quarter[2], "TOP"},
                               {{0, 1, 0}, 2, 0, seams[2], "FACE"},
                               {{1, 0, 0}, 1, 2, seams[3], "FACE"}};
    for (const notched &sd : sides3) {
        double o[3], u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            o[k] = lo[k] + sd.origin[k] * size[k];
        u[sd.u] = 1;
        v[sd.v] = 1;
        const double U = size[sd.u], V = size[sd.v], r = radius;
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
        std::vector<int> edges;
        auto at = [&](double a, double b, double p[3]) {
            for (int k = 0; k < 3; ++k)
                p[k] = o[k] + a * u[k] + b * v[k];
        };
        auto straight = [&](double a0, double b0, double a1, double b1) {
            double pa[3], pb[3];
            at(a0, b0, pa);
            at(a1, b1, pb);
            tmw_face_edge e;
            e.uv = {uv_line(a0, b0, a1, b1)};
            e.curve = tmw_shared_edge_line(m, lines, pa, pb);
            edges.push_back(tmw_add_face_edge(m, surface, e));
        };
        straight(0, 0, U, 0);
        straight(U, 0, U, V - r);
        {
            auto angle = [](double t) { return -M_PI / 2 - M_PI / 2 * t; };
            const std::vector<double> cu =
                tmw_power_fit([&](double t) { return U + r * std::cos(angle(t)); }, k_order - 1);
            const std::vector<double> cv =
                tmw_power_fit([&](double t) { return V + r * std::sin(angle(t)); }, k_order - 1);
            tmw_face_edge e;
            e.uv = {tmw_poly_segment{k_order, joined({cu, cv})}};
            e.curve = sd.curve;
            edges.push_back(tmw_add_face_edge(m, surface, e));
        }
        straight(U - r, V, 0, V);
        straight(0, V, 0, 0);
        // The quarter disk's centroid lies 4 r / (3 pi) in from the corner.
        const double square = U * V, quarter = M_PI * r * r / 4, in = 4 * r / (3 * M_PI);
        const double area = square - quarter;
        const double ga = (square * U / 2 - quarter * (U - in)) / area,
                     gb = (square * V / 2 - quarter * (V - in)) / area;
        double g[3];
        at(ga, gb, g);
        faces.push_back(
            tmw_add_face(m, sd.name, {int(edges.size())}, edges, {tmw_face_mass_sub(area, g[0], g[1], g[2], m.form)}));
    }
    return faces;
}

std::vector<int> tmw_add_boxed_cone_faces(tmw_model &m, const double centre[2], double r_bottom, double r_top,
                                          double cone_height, double half, double height)
{
    // The cone's radius at z, and the height at which the side whose
    // outward normal is at angle qpi/2 meets it, phi from that normal.
    const double slope = (r_top - r_bottom) / cone_height;
    auto radius = [&](double z) { return r_bottom + slope * z; };
    auto meets = [&](double phi) { return (half / std::cos(phi) - r_bottom) / slope; };
    const double corner_z = meets(M_PI / 4), apex_z = meets(0);
    const double cx = centre[0], cy = centre[1];
    const revolve_axis ax = make_axis(cx, cy);
    auto normal = [](int q, double *n) { n[0] = std::cos(q * M_PI / 2), n[1] = std::sin(q * M_PI / 2); };
    // The point of side q at phi (towards the next side for phi > 0).
    auto side_point = [&](int q, double phi, double *p) {
        double n[2];
        normal(q, n);
        const double along = half * std::tan(phi);
        p[0] = cx + half * n[0] - along * n[1], p[1] = cy + half * n[1] + along * n[0], p[2] = meets(phi);
    };
    // A curve of the intersection over t in 0 .. 1 in two spans, each
    // fitted on its own: the sides' 1 / cos phi and tan phi keep within
    // about 1e-12 of the hyperbolas, so the body's volume and area are
    // those of the cone cut by the box to well below 1e-9.
    const int spans = 2;
    auto fitted = [&](int dims, const std::function<void(double, double *)> &f) {
        std::vector<tmw_poly_segment> out;
        for (int s = 0; s < spans; ++s) {
            std::vector<double> coeffs;
            for (int k = 0; k < dims; ++k) {
                const std::vector<double> c = tmw_power_fit(
                    [&](double t) {
                        double p[3];
                        f((s + t) / spans, p);
                        return p[k];
                    },
                    k_order - 1);
                coeffs.insert(coeffs.end(), c.begin(), c.end());
            }
            out.push_back(tmw_poly_segment{k_order, coeffs});
        }
        return out;
    };
    // Side q's half of the intersection from its apex (phi 0) to the corner
    // towards side q + 1 (rising, phi to pi / 4) or q - 1 (falling).
    int rising[4], falling[4];
    for (int q = 0; q < 4; ++q)
        for (int way = 0; way < 2; ++way) {
            const double end = way == 0 ? M_PI / 4 : -M_PI / 4;
            (way == 0 ? rising : falling)[q] =
                tmw_add_edge_curve(m, "HYP", fitted(3, [&](double t, double *p) { side_point(q, end * t, p); }), {});
        }

    // The bottom square, sharing its lines with the sides.
    tmw_edge_lines lines;
    const double lo[3] = {cx - half, cy - half, 0}, size[3] = {2 * half, 2 * half, height};
    const bool bottom_only[6] = {true, false, false, false, false, false};
    std::vector<int> faces = tmw_add_box_side_faces(m, lo, size, bottom_only, lines);

    // The top disk, and the cone's four quarters between it and the sides:
    // quarter q runs from side q's apex over the corner to side q + 1's.
    const circle_curves top = add_circle(m, ax, radius(height), height);
    faces.push_back(add_flat_face(m, ax, top, true, nullptr, nullptr));
    const profile_piece piece = line_piece(r_bottom, 0, radius(height), height);
    int seams[4];
    for (int k = 0; k < 4; ++k) {
        const double c = std::cos(k * M_PI / 2), sn = std::sin(k * M_PI / 2);
        const double a[3] = {cx + c * half, cy + sn * half, apex_z};
        const double b[3] = {cx + c * radius(height), cy + sn * radius(height), height};
        seams[k] = tmw_add_edge_line(m, "LN", a, b);
    }
    const double apex_v = apex_z / height, slant = std::sqrt(1 + slope * slope);
    for (int q = 0; q < 4; ++q) {
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_surface_element("REV", 1, 1, {revolved_patch(ax, piece, q)}, m.form));
        std::vector<int> edges;
        auto edge = [&](std::vector<tmw_poly_segment> uv, int curve) {
            tmw_face_edge e;
            e.uv = uv;
            e.curve = curve;
            edges.push_back(tmw_add_face_edge(m, surface, e));
        };
        // u is the angle from qpi/2 in quarters, v the height over the
        // cone's; phi = u pi / 2 on side q, u pi / 2 - pi / 2 on side q + 1.
        auto lower = [&](double u0, double phi0, double phi1) {
            return fitted(2, [&](double t, double *p) {
                p[0] = u0 + t / 2;
                p[1] = meets(phi0 + (phi1 - phi0) * t) / height;
            });
        };
        edge(lower(0, 0, M_PI / 4), rising[q]);
        edge(lower(0.5, -M_PI / 4, 0), falling[(q + 1) % 4]);
        edge({uv_line(1, apex_v, 1, 1)}, seams[(q + 1) % 4]);
        edge({uv_line(1, 1, 0, 1)}, top.quarter[q]);
        edge({uv_line(0, 1, 0, apex_v)}, seams[q]);
        // Area and centroid over the angle: the band from where the sides
        // meet the cone up to the top, dA = rho slant dz dtheta.
        double area = 0, mx = 0, my = 0, mz = 0;
        const double steps = 64;
        for (int i = 0; i < int(steps); ++i) {
            const double theta_rel = (i + 0.5) / steps * M_PI / 2, theta = q * M_PI / 2 + theta_rel;
            const double phi = theta_rel <= M_PI / 4 ? theta_rel : theta_rel - M_PI / 2;
            const double z0 = meets(phi), dtheta = M_PI / 2 / steps;
            for (int j = 0; j < int(steps); ++j) {
                const double z = z0 + (j + 0.5) / steps * (height - z0), dz = (height - z0) / steps;
                const double da = radius(z) * slant * dz * dtheta;
                area += da;
                mx += da * (cx + radius(z) * std::cos(theta));
                my += da * (cy + radius(z) * std::sin(theta));
                mz += da * z;
            }
        }
        faces.push_back(
            tmw_add_face(m, "CONE", {5}, edges, {tmw_face_mass_sub(area, mx / area, my / area, mz / area, m.form)}));
    }

    // The four sides, each under its intersection: u along the side
    // counter-clockwise about the axis, v up, normal outward.
    for (int q = 0; q < 4; ++q) {
        double n[2];
        normal(q, n);
        const double o[3] = {cx + half * n[0], cy + half * n[1], 0}, u[3] = {-n[1], n[0], 0}, v[3] = {0, 0, 1};
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
        std::vector<int> edges;
        auto at = [&](double a, double b, double *p) {
            for (int k = 0; k < 3; ++k)
                p[k] = o[k] + a * u[k] + b * v[k];
        };
        auto straight = [&](double a0, double b0, double a1, double b1) {
            double pa[3], pb[3];
            at(a0, b0, pa);
            at(a1, b1, pb);
            tmw_face_edge e;
            e.uv = {uv_line(a0, b0, a1, b1)};
            e.curve = tmw_shared_edge_line(m, lines, pa, pb);
            edges.push_back(tmw_add_face_edge(m, surface, e));
        };
        auto curved = [&](double phi0, double phi1, int curve) {
            const double dphi = phi1 - phi0;
            tmw_face_edge e;
            e.uv = fitted(2, [&](double t, double *p) {
                p[0] = half * std::tan(phi0 + dphi * t);
                p[1] = meets(phi0 + dphi * t);
            });
            e.curve = curve;
            edges.push_back(tmw_add_face_edge(m, surface, e));
        };
        straight(-half, 0, half, 0);
        straight(half, 0, half, corner_z);
        curved(M_PI / 4, 0, rising[q]);
        curved(0, -M_PI / 4, falling[q]);
        straight(-half, corner_z, -half, 0);
        // Area under the intersection, z(a) = meets(atan(a / half)).
        const double area = integral([&](double t) { return meets(std::atan((2 * t - 1))) * 2 * half; });
        const double mv = integral([&](double t) {
            const double z = meets(std::atan(2 * t - 1));
            return z * z / 2 * 2 * half;
        });
        double g[3];
        at(0, mv / area, g);
        faces.push_back(tmw_add_face(m, "FACE", {5}, edges, {tmw_face_mass_sub(area, g[0], g[1], g[2], m.form)}));
    }
    return faces;
}

const std::vector<tmw_exact_solid_kind> &tmw_exact_solid_kinds(void)
{
    const double pi = M_PI;
    static const std::vector<tmw_exact_solid_kind> kinds = {
        {"sphere", "SPHERE", 4.0 / 3.0 * pi * 125, 4 * pi * 25},
        {"ball", "BALL", 4.0 / 3.0 * pi * 0.015625, 4 * pi * 0.0625},
        {"cone", "CONE", pi * 6 / 3 * (16 + 8 + 4), pi * (4 + 2) * std::sqrt(36.0 + 4.0) + pi * 16 + pi * 4},
        {"apex", "APEX", pi * 9 * 4 / 3, pi * 3 * 5 + pi * 9},
        {"torus", "TORUS", 2 * pi * pi * 6 * 4, 4 * pi * pi * 6 * 2},
        {"hole", "HOLE", 480 - pi * 4 * 6, 2 * (80 + 60 + 48) - 2 * pi * 4 + 2 * pi * 2 * 6},
        {"bspline", "BSPLINE", 480, 2 * (80 + 60 + 48)},
    };
    return kinds;
}

bool tmw_exact_solid_model(const std::string &word, int form, double units, tmw_model *out)
{
    const tmw_exact_solid_kind *kind = nullptr;
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds())
        if (word == k.word)
            kind = &k;
    if (!kind)
        return false;
    tmw_model m = tmw_workspace_model(std::string("EXAMPLE ") + kind->name, form, {tmw_default_axis(form)});
    m.units = units;
    std::vector<int> faces;
    double cog[3] = {0, 0, 0};
    const double origin[3] = {0, 0, 0}, box[3] = {10, 8, 6}, axis[2] = {0, 0};
    if (word == "sphere" || word == "ball") {
        faces = tmw_add_sphere_faces(m, origin, word == "ball" ? 0.25 : 5);
    } else if (word == "cone") {
        faces = tmw_add_cone_faces(m, axis, 4, 2, 6);
        cog[2] = 6.0 * (16 + 2 * 8 + 3 * 4) / (4.0 * (16 + 8 + 4));
    } else if (word == "apex") {
        faces = tmw_add_cone_faces(m, axis, 3, 0, 4);
        cog[2] = 1;
    } else if (word == "torus") {
        faces = tmw_add_torus_faces(m, origin, 6, 2);
    } else {
        faces =
            word == "hole" ? tmw_add_holed_box_faces(m, origin, box, 2) : tmw_add_bspline_top_box_faces(m, origin, box);
        cog[0] = 5, cog[1] = 4, cog[2] = 3;
    }
    tmw_add_solide(m, kind->name, 3, {tmw_solide_body{{int(faces.size())}, faces, std::vector<int>(faces.size(), 1)}},
                   {tmw_solid_mass_sub(kind->volume, cog, kind->area, form)});
    *out = m;
    return true;
}
