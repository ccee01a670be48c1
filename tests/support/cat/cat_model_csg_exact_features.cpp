// Exact B-reps of the example's filleted, chamfered, drafted, shelled and
// thickened blocks, as a CATIA V4 solid keeps them beside its history:
// plane faces on face-support planes, each round of a vertical edge one
// quarter cylinder on a polynomial patch (degree 9 around, within 1e-10 of
// the circle) that meets the top and bottom planes on its arcs. Every face
// points out and every edge lies on one line or curve element shared by
// the two faces that meet there.
#include "tests/support/cat/cat_model_writer.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
const int k_order = 10;  // the arcs' and the rounds' polynomial order
const double k_pi = 3.14159265358979323846;

typedef std::array<double, 3> fe_point;

// One use of an edge by a plane face: its u,v segment and its curve.
struct fe_edge {
    tmw_poly_segment uv;
    int curve;
};

// A face-support plane: origin and unit axes; u x v is the outward normal.
struct fe_plane {
    fe_point o, u, v;
};

double dot(const fe_point &a, const fe_point &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

fe_point minus(const fe_point &a, const fe_point &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

fe_point cross(const fe_point &a, const fe_point &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

fe_point unit(const fe_point &a)
{
    const double n = std::sqrt(dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}

std::vector<double> joined(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

double power_value(const std::vector<double> &c, size_t first, int order, double t)
{
    double sum = 0;
    for (int i = order - 1; i >= 0; --i)
        sum = sum * t + c[first + size_t(i)];
    return sum;
}

// The straight edge from a to b on the plane, on the line that the other
// face through it shares.
fe_edge line_edge(tmw_model &m, tmw_edge_lines &lines, const fe_plane &p, const fe_point &a, const fe_point &b)
{
    const double ua = dot(minus(a, p.o), p.u), va = dot(minus(a, p.o), p.v);
    const double ub = dot(minus(b, p.o), p.u), vb = dot(minus(b, p.o), p.v);
    return {tmw_poly_segment{2, {ua, ub - ua, va, vb - va}}, tmw_shared_edge_line(m, lines, a.data(), b.data())};
}

// A quarter arc in z = const: the centre (x, y, z), the radius and the
// angle it starts from (radians from +x), running a quarter turn
// counter-clockwise seen from +z.
struct fe_arc {
    double cx, cy, z, radius, start;
    fe_point at(double s) const
    {
        const double a = start + s * k_pi / 2;
        return {cx + radius * std::cos(a), cy + radius * std::sin(a), z};
    }
};

int arc_curve(tmw_model &m, const fe_arc &arc)
{
    std::vector<double> level(size_t(k_order), 0.0);
    level[0] = arc.z;
    const std::vector<double> x = tmw_power_fit([&](double s) { return arc.at(s)[0]; }, k_order - 1);
    const std::vector<double> y = tmw_power_fit([&](double s) { return arc.at(s)[1]; }, k_order - 1);
    return tmw_add_edge_curve(m, "ARC", {tmw_poly_segment{k_order, joined(joined(x, y), level)}}, {});
}

// The arc on the plane, forwards or backwards, on its curve element.
fe_edge arc_edge(const fe_plane &p, const fe_arc &arc, bool backwards, int curve)
{
    auto uv = [&](double s, const fe_point &axis) { return dot(minus(arc.at(backwards ? 1 - s : s), p.o), axis); };
    const std::vector<double> u = tmw_power_fit([&](double s) { return uv(s, p.u); }, k_order - 1);
    const std::vector<double> v = tmw_power_fit([&](double s) { return uv(s, p.v); }, k_order - 1);
    return {tmw_poly_segment{k_order, joined(u, v)}, curve};
}

// A plane face over its loops (the outer one counter-clockwise seen from
// the normal, holes clockwise), its area and centroid found from the
// loops' u,v curves by Green's theorem.
int plane_face(tmw_model &m, const std::string &name, const fe_plane &p, const std::vector<std::vector<fe_edge>> &loops,
               int surface)
{
    double area = 0, mu = 0, mv = 0;
    std::vector<int> edges, counts;
    for (const std::vector<fe_edge> &loop : loops) {
        counts.push_back(int(loop.size()));
        for (const fe_edge &e : loop) {
            const int n = 64;  // Simpson intervals, ample for degree 9
            const int k = e.uv.order;
            auto d = [&](double t, size_t first) {
                double s = 0;
                for (int i = k - 1; i >= 1; --i)
                    s = s * t + i * e.uv.coeffs[first + size_t(i)];
                return s;
            };
            for (int i = 0; i <= n; ++i) {
                const double t = double(i) / n, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
                const double u = power_value(e.uv.coeffs, 0, k, t), v = power_value(e.uv.coeffs, size_t(k), k, t);
                const double du = d(t, 0), dv = d(t, size_t(k));
                area += w * (u * dv - v * du) / 2 / (3.0 * n);
                mu += w * u * u * dv / 2 / (3.0 * n);
                mv -= w * v * v * du / 2 / (3.0 * n);
            }
            tmw_face_edge fe;
            fe.uv = {e.uv};
            fe.curve = e.curve;
            edges.push_back(tmw_add_face_edge(m, surface, fe));
        }
    }
    fe_point g;
    for (int i = 0; i < 3; ++i)
        g[size_t(i)] = p.o[size_t(i)] + mu / area * p.u[size_t(i)] + mv / area * p.v[size_t(i)];
    return tmw_add_face(m, name, counts, edges, {tmw_face_mass_sub(area, g[0], g[1], g[2], m.form)});
}

int add_plane(tmw_model &m, const fe_plane &p)
{
    const int surface = int(m.elements.size());
    m.elements.push_back(tmw_face_plane_element("PLN", p.o.data(), p.u.data(), p.v.data(), m.form));
    return surface;
}

// Plane faces over corner points: each face's loops of point numbers, the
// first counter-clockwise seen from outside, the others (holes) the other
// way round; its plane from the first loop's first three corners.
void polygon_faces(tmw_model &m, tmw_edge_lines &lines, const std::vector<fe_point> &points,
                   const std::vector<std::vector<std::vector<int>>> &faces, std::vector<int> &out)
{
    for (const std::vector<std::vector<int>> &loops : faces) {
        const fe_point &a = points[size_t(loops[0][0])], &b = points[size_t(loops[0][1])],
                       &c = points[size_t(loops[0][2])];
        fe_plane p;
        p.o = a;
        p.u = unit(minus(b, a));
        p.v = unit(cross(unit(cross(p.u, minus(c, b))), p.u));
        const int surface = add_plane(m, p);
        std::vector<std::vector<fe_edge>> edges;
        for (const std::vector<int> &loop : loops) {
            edges.emplace_back();
            for (size_t i = 0; i < loop.size(); ++i)
                edges.back().push_back(
                    line_edge(m, lines, p, points[size_t(loop[i])], points[size_t(loop[(i + 1) % loop.size()])]));
        }
        out.push_back(plane_face(m, "FACE", p, edges, surface));
    }
}

// The block [x0, x1] x [y0, y1] x [z0, z1] with its four vertical edges
// rounded, radii[k] at corner k: (x0, y0), (x1, y0), (x1, y1), (x0, y1)
// (each below half the block's width), as a prism over its rounded outline:
// the bottom and top planes, a side plane between rounds and a quarter
// cylinder for each round. hole: a square footprint on the top, clockwise
// seen from +z, that the top face leaves as an inner loop (empty none).
void rounded_block_faces(tmw_model &m, tmw_edge_lines &lines, const double lo[3], const double hi[3],
                         const double radii[4], const std::vector<fe_point> &hole, std::vector<int> &out)
{
    const double corner[4][2] = {{lo[0], lo[1]}, {hi[0], lo[1]}, {hi[0], hi[1]}, {lo[0], hi[1]}};
    const double inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // Corner k's round turns from angle -pi + k pi / 2 (its side before,
    // -x at corner 0) a quarter turn on; the side after it runs to corner
    // k + 1's round.
    fe_arc arcs[2][4];
    int curves[2][4];
    for (int level = 0; level < 2; ++level)
        for (int k = 0; k < 4; ++k) {
            const double r = radii[k];
            arcs[level][k] = fe_arc{corner[k][0] + inward[k][0] * r, corner[k][1] + inward[k][1] * r,
                                    level ? hi[2] : lo[2], r, -k_pi + k * k_pi / 2};
            curves[level][k] = arc_curve(m, arcs[level][k]);
        }
    // Round k from angle start to start + pi / 2: from the side before it
    // to the side after it.
    auto round_start = [&](int level, int k) { return arcs[level][k].at(0); };
    auto round_end = [&](int level, int k) { return arcs[level][k].at(1); };
    const fe_point up = {0, 0, 1};
    // Sides: from round k's end to round k + 1's start.
    for (int k = 0; k < 4; ++k) {
        const fe_point a = round_end(0, k), b = round_start(0, (k + 1) % 4);
        const fe_point a1 = round_end(1, k), b1 = round_start(1, (k + 1) % 4);
        fe_plane p{a, unit(minus(b, a)), up};
        const int surface = add_plane(m, p);
        out.push_back(plane_face(m, "FACE", p,
                                 {{line_edge(m, lines, p, a, b), line_edge(m, lines, p, b, b1),
                                   line_edge(m, lines, p, b1, a1), line_edge(m, lines, p, a1, a)}},
                                 surface));
    }
    // Rounds: u around the axis (counter-clockwise), v up; Su x Sv points
    // out of the material.
    for (int k = 0; k < 4; ++k) {
        const fe_arc &arc = arcs[0][k];
        const double h = hi[2] - lo[2];
        tmw_patch patch{k_order, 2, std::vector<double>(size_t(3 * k_order * 2), 0.0)};
        const std::vector<double> x = tmw_power_fit([&](double s) { return arc.at(s)[0]; }, k_order - 1);
        const std::vector<double> y = tmw_power_fit([&](double s) { return arc.at(s)[1]; }, k_order - 1);
        for (int a = 0; a < k_order; ++a) {
            patch.coeffs[size_t(a)] = x[size_t(a)];
            patch.coeffs[size_t(2 * k_order + a)] = y[size_t(a)];
        }
        patch.coeffs[size_t(4 * k_order)] = lo[2];
        patch.coeffs[size_t(5 * k_order)] = h;
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_surface_element("CYL", 1, 1, {patch}, m.form));
        const int seams[2] = {tmw_shared_edge_line(m, lines, round_start(0, k).data(), round_start(1, k).data()),
                              tmw_shared_edge_line(m, lines, round_end(0, k).data(), round_end(1, k).data())};
        const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        const int on[4] = {curves[0][k], seams[1], curves[1][k], seams[0]};
        std::vector<int> edges;
        for (int i = 0; i < 4; ++i) {
            tmw_face_edge e;
            e.uv = {tmw_poly_segment{2, {uv[i][0], uv[i + 1][0] - uv[i][0], uv[i][1], uv[i + 1][1] - uv[i][1]}}};
            e.curve = on[i];
            edges.push_back(tmw_add_face_edge(m, surface, e));
        }
        // A quarter arc's centroid lies 2 sqrt 2 r / pi from its centre
        // along its middle direction.
        const double mid = arc.start + k_pi / 4, reach = arc.radius * 2 * std::sqrt(2.0) / k_pi;
        out.push_back(tmw_add_face(m, "ROUND", {4}, edges,
                                   {tmw_face_mass_sub(k_pi / 2 * arc.radius * h, arc.cx + reach * std::cos(mid),
                                                      arc.cy + reach * std::sin(mid), lo[2] + h / 2, m.form)}));
    }
    // Top (u x, v y): round k forwards, then the side after it; bottom
    // (u y, v x, normal -z): the same backwards in reverse order.
    for (int level = 1; level >= 0; --level) {
        const fe_plane p =
            level ? fe_plane{{0, 0, hi[2]}, {1, 0, 0}, {0, 1, 0}} : fe_plane{{0, 0, lo[2]}, {0, 1, 0}, {1, 0, 0}};
        const int surface = add_plane(m, p);
        std::vector<std::vector<fe_edge>> loops(1);
        for (int i = 0; i < 4; ++i) {
            if (level) {
                loops[0].push_back(arc_edge(p, arcs[1][i], false, curves[1][i]));
                loops[0].push_back(line_edge(m, lines, p, round_end(1, i), round_start(1, (i + 1) % 4)));
            } else {
                const int k = 3 - i;
                loops[0].push_back(line_edge(m, lines, p, round_start(0, (k + 1) % 4), round_end(0, k)));
                loops[0].push_back(arc_edge(p, arcs[0][k], true, curves[0][k]));
            }
        }
        if (level && !hole.empty()) {
            loops.emplace_back();
            for (size_t i = 0; i < hole.size(); ++i)
                loops.back().push_back(line_edge(m, lines, p, hole[i], hole[(i + 1) % hole.size()]));
        }
        out.push_back(plane_face(m, level ? "TOP" : "BOTTOM", p, loops, surface));
    }
}

// The eight corners of the box [lo, hi] (corner i at x = i & 1,
// y = (i >> 1) & 1, z = i >> 2) and its faces bottom, top, -y, +y, -x, +x
// as loops counter-clockwise seen from outside.
std::vector<fe_point> box_points(const double lo[3], const double hi[3])
{
    std::vector<fe_point> p;
    for (int i = 0; i < 8; ++i)
        p.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
    return p;
}

const int k_box_loops[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

}  // namespace

void tmw_csg_example_add_exact_bodies_features(tmw_model &m)
{
    // FIL15: the block [700, 720] x [0, 20] x [0, 10], its vertical edges
    // rounded with radius 2.
    {
        tmw_edge_lines lines;
        std::vector<int> faces;
        const double lo[3] = {700, 0, 0}, hi[3] = {720, 20, 10}, radii[4] = {2, 2, 2, 2};
        rounded_block_faces(m, lines, lo, hi, radii, {}, faces);
        tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, "FIL15"), faces);
    }
    // FIL16: the block [740, 760] x [0, 20] x [0, 10] rounded 2 at (-x, -y),
    // 5 at (+x, -y) and (+x, +y), 3 at (-x, +y), and the cap [748, 752] x
    // [8, 12] x [10, 12] on its top.
    {
        tmw_edge_lines lines;
        std::vector<int> faces;
        const double lo[3] = {740, 0, 0}, hi[3] = {760, 20, 10}, radii[4] = {2, 5, 5, 3};
        const double cap_lo[3] = {748, 8, 10}, cap_hi[3] = {752, 12, 12};
        const std::vector<fe_point> cap = box_points(cap_lo, cap_hi);
        // The cap's foot, clockwise seen from +z.
        rounded_block_faces(m, lines, lo, hi, radii, {cap[0], cap[2], cap[3], cap[1]}, faces);
        std::vector<std::vector<std::vector<int>>> cap_faces;
        for (int f = 1; f < 6; ++f)
            cap_faces.push_back({std::vector<int>(k_box_loops[f], k_box_loops[f] + 4)});
        polygon_faces(m, lines, cap, cap_faces, faces);
        tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, "FIL16"), faces);
    }
    // CHF17: the block [780, 800] x [0, 20] x [0, 10] less the 2 x 2
    // chamfer of its edge y = 20, z = 10: a prism along x over the pentagon
    // (y, z) = (0, 0), (20, 0), (20, 8), (18, 10), (0, 10).
    {
        tmw_edge_lines lines;
        std::vector<int> faces;
        const double yz[5][2] = {{0, 0}, {20, 0}, {20, 8}, {18, 10}, {0, 10}};
        std::vector<fe_point> p;
        for (double x : {780.0, 800.0})
            for (const double *c : yz)
                p.push_back({x, c[0], c[1]});
        // -x end (points 0-4) seen from -x runs y backwards, the +x end
        // forwards; the sides run between the ends.
        std::vector<std::vector<std::vector<int>>> loops = {{{0, 4, 3, 2, 1}}, {{5, 6, 7, 8, 9}}};
        for (int i = 0; i < 5; ++i)
            loops.push_back({{i, (i + 1) % 5, 5 + (i + 1) % 5, 5 + i}});
        polygon_faces(m, lines, p, loops, faces);
        tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, "CHF17"), faces);
    }
    // DRF18: the cube [820, 830] x [0, 10] x [0, 10] with its sides drafted
    // 5 degrees in about the bottom: the top square inset by 10 tan 5.
    {
        tmw_edge_lines lines;
        std::vector<int> faces;
        const double lo[3] = {820, 0, 0}, hi[3] = {830, 10, 10}, in = 10 * std::tan(5 * k_pi / 180);
        std::vector<fe_point> p = box_points(lo, hi);
        for (int i = 4; i < 8; ++i) {
            p[size_t(i)][0] += i & 1 ? -in : in;
            p[size_t(i)][1] += i & 2 ? -in : in;
        }
        std::vector<std::vector<std::vector<int>>> loops;
        for (const int *f : k_box_loops)
            loops.push_back({std::vector<int>(f, f + 4)});
        polygon_faces(m, lines, p, loops, faces);
        tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, "DRF18"), faces);
    }
    // SHL19: the cube [840, 850] x [0, 10] x [0, 10] shelled 1 inwards, open
    // at its top: the cavity [841, 849] x [1, 9] x [1, 10], the top a rim.
    {
        tmw_edge_lines lines;
        std::vector<int> faces;
        const double lo[3] = {840, 0, 0}, hi[3] = {850, 10, 10}, in_lo[3] = {841, 1, 1}, in_hi[3] = {849, 9, 10};
        std::vector<fe_point> p = box_points(lo, hi), inner = box_points(in_lo, in_hi);
        p.insert(p.end(), inner.begin(), inner.end());
        // The outer bottom and sides as the box's; the rim around the
        // cavity's mouth; the cavity's floor and walls facing into it
        // (the box's loops reversed).
        std::vector<std::vector<std::vector<int>>> loops;
        for (int f : {0, 2, 3, 4, 5})
            loops.push_back({std::vector<int>(k_box_loops[f], k_box_loops[f] + 4)});
        loops.push_back({{4, 5, 7, 6}, {12, 14, 15, 13}});
        for (int f : {0, 2, 3, 4, 5}) {
            const int *l = k_box_loops[f];
            loops.push_back({{8 + l[0], 8 + l[3], 8 + l[2], 8 + l[1]}});
        }
        polygon_faces(m, lines, p, loops, faces);
        tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, "SHL19"), faces);
    }
    // THK20: the cube [860, 870] x [0, 10] x [0, 10] with its top thickened
    // by 2: the box [860, 870] x [0, 10] x [0, 12].
    {
        const double lo[3] = {860, 0, 0}, size[3] = {10, 10, 12};
        tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, "THK20"), tmw_add_box_faces(m, lo, size));
    }
}
