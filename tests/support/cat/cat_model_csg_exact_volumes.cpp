// Exact B-reps beside the CSG example's volume, import, smart, macro and
// transformed solids: the evaluated shape of each history, as a CATIA V4
// solid keeps it next to the history. The macro workspaces' own solids
// keep theirs too, and a history whose result is several disjoint pieces
// (the macro of three cubes, a pattern of copies, a block with its mirror
// image) keeps one body per piece.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
const int k_order = 10;  // degree 9 along the arcs and around the axis

std::vector<double> degree9_fit(const std::function<double(double)> &f)
{
    return tmw_power_fit(f, k_order - 1);
}

std::vector<double> both(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

tmw_poly_segment straight_uv(double u0, double v0, double u1, double v1)
{
    return tmw_poly_segment{2, {u0, u1 - u0, v0, v1 - v0}};
}

// The box [lo, lo + size] united with the upright half cylinder of the
// radius that stands on the middle of its +x side (the axis at x = lo0 +
// size0, y the side's middle, from the box's bottom to its top): the -x,
// -y and +y sides whole, the +x side in two strips beside the cylinder,
// the bottom and top squares with the half disk, the cylinder in two
// quarters meeting at its far line. Normals point out, every edge is one
// line or curve element that both its faces use.
std::vector<int> half_cylinder_box_faces(tmw_model &m, const double lo[3], const double size[3], double radius)
{
    const bool sides[6] = {false, false, true, true, true, false};
    tmw_edge_lines lines;
    std::vector<int> faces = tmw_add_box_side_faces(m, lo, size, sides, lines);
    const double x0 = lo[0], x1 = lo[0] + size[0], y0 = lo[1], y1 = lo[1] + size[1];
    const double z0 = lo[2], z1 = lo[2] + size[2], ym = lo[1] + size[1] / 2, r = radius, h = size[2];
    const double pi = std::acos(-1.0);
    // Quarter q (0: angle -pi/2 to 0, 1: 0 to pi/2) of the circle about
    // the axis, in s on [0, 1].
    auto angle = [&](int q, double s) { return (q - 1 + s) * pi / 2; };
    std::vector<double> cosine[2], sine[2];
    for (int q = 0; q < 2; ++q) {
        cosine[q] = degree9_fit([&](double s) { return x1 + r * std::cos(angle(q, s)); });
        sine[q] = degree9_fit([&](double s) { return ym + r * std::sin(angle(q, s)); });
    }
    int arcs[2][2];  // [level: bottom, top][quarter]
    for (int level = 0; level < 2; ++level)
        for (int q = 0; q < 2; ++q) {
            std::vector<double> z(size_t(k_order), 0.0);
            z[0] = level ? z1 : z0;
            arcs[level][q] =
                tmw_add_edge_curve(m, "ARC", {tmw_poly_segment{k_order, both(both(cosine[q], sine[q]), z)}}, {});
        }
    auto line = [&](double ax, double ay, double az, double bx, double by, double bz) {
        const double a[3] = {ax, ay, az}, b[3] = {bx, by, bz};
        return tmw_shared_edge_line(m, lines, a, b);
    };
    auto edge_on = [&](int surface, std::vector<int> &edges, const tmw_poly_segment &uv, int curve) {
        tmw_face_edge e;
        e.uv = {uv};
        e.curve = curve;
        edges.push_back(tmw_add_face_edge(m, surface, e));
    };
    // The half disk's centroid lies 4 r / (3 pi) out from the side.
    const double square = size[0] * size[1], half_disk = pi * r * r / 2;
    const double cap_area = square + half_disk;
    const double cap_x = (square * (x0 + x1) / 2 + half_disk * (x1 + 4 * r / (3 * pi))) / cap_area;

    // The top (axes x, y) runs counter-clockwise seen from above, the
    // bottom (axes y, x, its normal down) the other way round.
    for (int up = 0; up < 2; ++up) {
        const double z = up ? z1 : z0, o[3] = {0, 0, z}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", o, up ? ex : ey, up ? ey : ex, m.form));
        std::vector<int> edges;
        auto straight = [&](double ax, double ay, double bx, double by) {
            edge_on(surface, edges, up ? straight_uv(ax, ay, bx, by) : straight_uv(ay, ax, by, bx),
                    line(ax, ay, z, bx, by, z));
        };
        auto arc = [&](int q) {
            // Forwards in x, y on the top; backwards in y, x on the bottom.
            const tmw_poly_segment uv =
                up ? tmw_poly_segment{k_order, both(cosine[q], sine[q])}
                   : tmw_poly_segment{k_order,
                                      both(degree9_fit([&](double s) { return ym + r * std::sin(angle(q, 1 - s)); }),
                                           degree9_fit([&](double s) { return x1 + r * std::cos(angle(q, 1 - s)); }))};
            edge_on(surface, edges, uv, arcs[up][q]);
        };
        if (up) {
            straight(x0, y0, x1, y0);
            straight(x1, y0, x1, ym - r);
            arc(0);
            arc(1);
            straight(x1, ym + r, x1, y1);
            straight(x1, y1, x0, y1);
            straight(x0, y1, x0, y0);
        } else {
            straight(x0, y0, x0, y1);
            straight(x0, y1, x1, y1);
            straight(x1, y1, x1, ym + r);
            arc(1);
            arc(0);
            straight(x1, ym - r, x1, y0);
            straight(x1, y0, x0, y0);
        }
        faces.push_back(tmw_add_face(m, up ? "TOP" : "BOTTOM", {int(edges.size())}, edges,
                                     {tmw_face_mass_sub(cap_area, cap_x, ym, z, m.form)}));
    }

    // The +x side beside the cylinder, axes y, z (its normal +x).
    const double strips[2][2] = {{y0, ym - r}, {ym + r, y1}};
    for (const auto &strip : strips) {
        const double o[3] = {x1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", o, ey, ez, m.form));
        std::vector<int> edges;
        const double a = strip[0], b = strip[1];
        const double loop[5][2] = {{a, z0}, {b, z0}, {b, z1}, {a, z1}, {a, z0}};
        for (int i = 0; i < 4; ++i)
            edge_on(surface, edges, straight_uv(loop[i][0], loop[i][1], loop[i + 1][0], loop[i + 1][1]),
                    line(x1, loop[i][0], loop[i][1], x1, loop[i + 1][0], loop[i + 1][1]));
        faces.push_back(tmw_add_face(m, "FACE", {4}, edges,
                                     {tmw_face_mass_sub((b - a) * h, x1, (a + b) / 2, (z0 + z1) / 2, m.form)}));
    }

    // The cylinder's quarters: u around the axis, v up, so that Su x Sv
    // points away from the axis.
    for (int q = 0; q < 2; ++q) {
        tmw_patch patch{k_order, 2, std::vector<double>(size_t(3 * k_order * 2), 0.0)};
        for (int a = 0; a < k_order; ++a) {
            patch.coeffs[size_t(a)] = cosine[q][size_t(a)];
            patch.coeffs[size_t(2 * k_order + a)] = sine[q][size_t(a)];
        }
        patch.coeffs[size_t(4 * k_order)] = z0;
        patch.coeffs[size_t(4 * k_order + k_order)] = h;
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_surface_element("CYL", 1, 1, {patch}, m.form));
        std::vector<int> edges;
        const double t0 = angle(q, 0), t1 = angle(q, 1);
        auto upright = [&](double t) {
            const double px = x1 + r * std::cos(t), py = ym + r * std::sin(t);
            return line(px, py, z0, px, py, z1);
        };
        edge_on(surface, edges, straight_uv(0, 0, 1, 0), arcs[0][q]);
        edge_on(surface, edges, straight_uv(1, 0, 1, 1), upright(t1));
        edge_on(surface, edges, straight_uv(1, 1, 0, 1), arcs[1][q]);
        edge_on(surface, edges, straight_uv(0, 1, 0, 0), upright(t0));
        const double area = pi / 2 * r * h;
        const double gx = x1 + r * (std::sin(t1) - std::sin(t0)) / (pi / 2);
        const double gy = ym + r * (std::cos(t0) - std::cos(t1)) / (pi / 2);
        faces.push_back(tmw_add_face(m, "CYL", {4}, edges, {tmw_face_mass_sub(area, gx, gy, (z0 + z1) / 2, m.form)}));
    }
    return faces;
}

// The body goes through the solid's link element, or for a smart solid
// through the link that joins the ring of its local solids.
void give(tmw_model &m, const std::string &name, const std::vector<int> &faces)
{
    tmw_csg_give_exact_body(m, tmw_csg_solid_named(m, name), faces);
}

void give_box(tmw_model &m, const std::string &name, double x0, double y0, double z0, double dx, double dy, double dz)
{
    const double lo[3] = {x0, y0, z0}, size[3] = {dx, dy, dz};
    give(m, name, tmw_add_box_faces(m, lo, size));
}

// The cube [lo, lo + 10] with the ball of radius 5 about its high corner.
void give_ball_cornered_cube(tmw_model &m, const std::string &name, double x0, double y0, double z0)
{
    const double lo[3] = {x0, y0, z0}, size[3] = {10, 10, 10};
    give(m, name, tmw_add_ball_cornered_box_faces(m, lo, size, 5));
}
}  // namespace

void tmw_csg_example_add_exact_bodies_volumes(tmw_model &m)
{
    // CSG5: the half of the box [-5, 5]^2 x [95, 105] above its split plane.
    give_box(m, "CSG5", -5, -5, 100, 10, 10, 5);
    // VOL6: the cube [200, 210] x [0, 10]^2 and the half of the cylinder of
    // radius 3 about (210, 5) outside it.
    const double lo6[3] = {200, 0, 0}, size6[3] = {10, 10, 10};
    give(m, "VOL6", half_cylinder_box_faces(m, lo6, size6, 3));
    // VOL7: the half of the cube [240, 250] x [0, 10]^2 above z = 5.
    give_box(m, "VOL7", 240, 0, 5, 10, 10, 5);
    // IMP8: the imported cube [280, 290] and the cube [290, 300] beside it,
    // one block.
    give_box(m, "IMP8", 280, 0, 0, 20, 10, 10);
    // SMART9: the cube [325, 335] x [0, 10]^2 with the ball about (335, 10, 10).
    give_ball_cornered_cube(m, "SMART9", 325, 0, 0);
    // The macro workspaces' solids: MS1 to MS3 the cubes at x = 0, 20 and
    // 40 of MACWS3, MS4 the cube with the ball on its corner of MACWS1.
    give_box(m, "MS1", 0, 0, 0, 10, 10, 10);
    give_box(m, "MS2", 20, 0, 0, 10, 10, 10);
    give_box(m, "MS3", 40, 0, 0, 10, 10, 10);
    give_ball_cornered_cube(m, "MS4", 0, 0, 0);
    // MAC10: MACWS3's cubes moved by 400 along x and the cube [460, 470]:
    // four disjoint cubes, four bodies.
    for (double x : {400.0, 420.0, 440.0, 460.0})
        give_box(m, "MAC10", x, 0, 0, 10, 10, 10);
    // MAC11: MS4 moved by (400, 100, 0).
    give_ball_cornered_cube(m, "MAC11", 400, 100, 0);
    // XF12: the block [600, 602] x [0, 3] x [0, 4] and its three copies
    // 5 apart along x.
    for (int k = 0; k < 4; ++k)
        give_box(m, "XF12", 600 + 5 * k, 0, 0, 2, 3, 4);
    // XF13: the block [620, 622] x [0, 3] x [0, 4] scaled by 2 about the origin.
    give_box(m, "XF13", 1240, 0, 0, 4, 6, 8);
    // XF14: the block [1, 3] x [0, 3] x [0, 4] and its mirror image in x = 0.
    give_box(m, "XF14", 1, 0, 0, 2, 3, 4);
    give_box(m, "XF14", -3, 0, 0, 2, 3, 4);
}
