// Test support: the rounded box of a CATIA V4 model, its faces in the
// layout of the exact solids (polynomial patches, edges on shared curve
// elements, u,v segments local to the patch).
#include "tests/support/cat/cat_model_rounded_box.h"

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>

namespace {
const int k_order = 10;  // degree 9 around the arcs

using vec = std::array<double, 3>;

vec axis_dir(int k, double sign)
{
    vec v{0, 0, 0};
    v[size_t(k)] = sign;
    return v;
}

vec cross(const vec &a, const vec &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const vec &a, const vec &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct box_builder {
    tmw_model &m;
    const tmw_rounded_box &box;
    std::mt19937 random;
    tmw_edge_lines lines;
    std::map<std::array<long, 9>, int> arcs;
    std::vector<int> faces;

    double jitter()
    {
        return box.jitter == 0 ? 0.0 : std::uniform_real_distribution<double>(-box.jitter, box.jitter)(random);
    }

    // The coordinate of the rounding's centre on axis k on the side s.
    double centre_coord(int k, double s) const { return s > 0 ? box.size[k] - box.radius : box.radius; }

    // The quarter circle about c of the radius from direction a to b, one
    // curve element for the faces on either side.
    int shared_arc(const vec &c, const vec &a, const vec &b)
    {
        auto key = [](double x) { return long(std::lround(x * 1e6)); };
        const vec &lo = a < b ? a : b, &hi = a < b ? b : a;
        const std::array<long, 9> k{key(c[0]),  key(c[1]),  key(c[2]),  key(lo[0]), key(lo[1]),
                                    key(lo[2]), key(hi[0]), key(hi[1]), key(hi[2])};
        const auto known = arcs.find(k);
        if (known != arcs.end())
            return known->second;
        const double r = box.radius;
        std::vector<double> coeffs;
        for (int q = 0; q < 3; ++q) {
            const std::vector<double> fit = tmw_power_fit(
                [&](double s) {
                    return c[size_t(q)] +
                           r * (std::cos(M_PI / 2 * s) * lo[size_t(q)] + std::sin(M_PI / 2 * s) * hi[size_t(q)]);
                },
                k_order - 1);
            coeffs.insert(coeffs.end(), fit.begin(), fit.end());
        }
        const int at = tmw_add_edge_curve(m, "ARC", {tmw_poly_segment{k_order, coeffs}}, {});
        arcs[k] = at;
        return at;
    }

    int edge_on(int surface, const tmw_poly_segment &uv, int curve)
    {
        tmw_face_edge e;
        e.uv = {uv};
        e.curve = curve;
        return tmw_add_face_edge(m, surface, e);
    }

    static tmw_poly_segment uv_line(double u0, double v0, double u1, double v1)
    {
        return tmw_poly_segment{2, {u0, u1 - u0, v0, v1 - v0}};
    }

    // The plane face of outward normal s e_k: the rectangle inside the
    // roundings, its u, v the world coordinates of the two other axes.
    void plane_face(int k, double s)
    {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const int ua = s > 0 ? i : j, va = s > 0 ? j : i;
        vec o{0, 0, 0};
        o[size_t(k)] = s > 0 ? box.size[k] : 0.0;
        const vec u = axis_dir(ua, 1), v = axis_dir(va, 1);
        double oj[3] = {o[0] + jitter(), o[1] + jitter(), o[2] + jitter()};
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_face_plane_element("PLN", oj, u.data(), v.data(), m.form));
        const double r = box.radius, u0 = r, u1 = box.size[ua] - r, v0 = r, v1 = box.size[va] - r;
        const double loop[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
        std::vector<int> edges;
        for (int n = 0; n < 4; ++n) {
            vec a = o, b = o;
            a[size_t(ua)] = loop[n][0], a[size_t(va)] = loop[n][1];
            b[size_t(ua)] = loop[n + 1][0], b[size_t(va)] = loop[n + 1][1];
            edges.push_back(edge_on(surface, uv_line(loop[n][0], loop[n][1], loop[n + 1][0], loop[n + 1][1]),
                                    tmw_shared_edge_line(m, lines, a.data(), b.data())));
        }
        const double area = (u1 - u0) * (v1 - v0);
        vec g = o;
        g[size_t(ua)] = (u0 + u1) / 2, g[size_t(va)] = (v0 + v1) / 2;
        faces.push_back(tmw_add_face(m, "PLN", {4}, edges, {tmw_face_mass_sub(area, g[0], g[1], g[2], m.form)}));
    }

    // A patch of the surface c + rho(t) (cos(pi s / 2) e1 + sin(pi s / 2)
    // e2) + z(t) e3 over s, t in [0, 1]: rho and z power coefficients of
    // the profile (kv of each), moved by the jitter.
    int revolved_patch(const char *name, const vec &c, const vec &e1, const vec &e2, const vec &e3,
                       const std::vector<double> &rho, const std::vector<double> &z)
    {
        const int ku = k_order, kv = int(rho.size());
        const std::vector<double> cs = tmw_power_fit([](double s) { return std::cos(M_PI / 2 * s); }, k_order - 1);
        const std::vector<double> sn = tmw_power_fit([](double s) { return std::sin(M_PI / 2 * s); }, k_order - 1);
        tmw_patch patch{ku, kv, std::vector<double>(size_t(3 * ku * kv), 0.0)};
        for (int q = 0; q < 3; ++q) {
            double *x = &patch.coeffs[size_t(q * ku * kv)];
            for (int b = 0; b < kv; ++b) {
                for (int a = 0; a < ku; ++a)
                    x[b * ku + a] = rho[size_t(b)] * (cs[size_t(a)] * e1[size_t(q)] + sn[size_t(a)] * e2[size_t(q)]);
                x[b * ku] += z[size_t(b)] * e3[size_t(q)];
            }
            x[0] += c[size_t(q)] + jitter();
        }
        const int surface = int(m.elements.size());
        m.elements.push_back(tmw_surface_element(name, 1, 1, {patch}, m.form));
        return surface;
    }

    // The quarter cylinder along axis k between the planes of outward
    // normals si e_i and sj e_j.
    void fillet_face(int k, double si, double sj)
    {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const double r = box.radius;
        const vec e1 = axis_dir(i, si), e2 = axis_dir(j, sj), e3 = cross(e1, e2);
        vec c{0, 0, 0};
        c[size_t(i)] = centre_coord(i, si), c[size_t(j)] = centre_coord(j, sj);
        // Along e3 from the low end to the high end of the edge.
        const double w = e3[size_t(k)], za = w * r, zb = w * (box.size[k] - r);
        const double z0 = std::fmin(za, zb), z1 = std::fmax(za, zb);
        const int surface = revolved_patch("FIL", c, e1, e2, e3, {r, 0.0}, {z0, z1 - z0});
        auto at = [&](double z, const vec &d) {
            return vec{c[0] + z * e3[0] + r * d[0], c[1] + z * e3[1] + r * d[1], c[2] + z * e3[2] + r * d[2]};
        };
        auto centre_at = [&](double z) { return vec{c[0] + z * e3[0], c[1] + z * e3[1], c[2] + z * e3[2]}; };
        std::vector<int> edges;
        edges.push_back(edge_on(surface, uv_line(0, 0, 1, 0), shared_arc(centre_at(z0), e1, e2)));
        edges.push_back(edge_on(surface, uv_line(1, 0, 1, 1),
                                tmw_shared_edge_line(m, lines, at(z0, e2).data(), at(z1, e2).data())));
        edges.push_back(edge_on(surface, uv_line(1, 1, 0, 1), shared_arc(centre_at(z1), e1, e2)));
        edges.push_back(edge_on(surface, uv_line(0, 1, 0, 0),
                                tmw_shared_edge_line(m, lines, at(z1, e1).data(), at(z0, e1).data())));
        const double length = z1 - z0, away = 2 * std::sqrt(2.0) * r / M_PI / std::sqrt(2.0);
        const vec mid = centre_at((z0 + z1) / 2);
        faces.push_back(tmw_add_face(
            m, "FIL", {4}, edges,
            {tmw_face_mass_sub(M_PI / 2 * r * length, mid[0] + away * (e1[0] + e2[0]), mid[1] + away * (e1[1] + e2[1]),
                               mid[2] + away * (e1[2] + e2[2]), m.form)}));
    }

    // The sphere octant at the corner of outward normals sx e_x, sy e_y,
    // sz e_z: u round from e1 to e2, v from the equator (about e3) up to
    // the pole on e3, which has no edge.
    void corner_face(double sx, double sy, double sz)
    {
        const double r = box.radius;
        const vec nx = axis_dir(0, sx), ny = axis_dir(1, sy), e3 = axis_dir(2, sz);
        const bool straight = dot(cross(nx, ny), e3) > 0;
        const vec e1 = straight ? nx : ny, e2 = straight ? ny : nx;
        const vec c{centre_coord(0, sx), centre_coord(1, sy), centre_coord(2, sz)};
        const std::vector<double> rho =
            tmw_power_fit([r](double t) { return r * std::cos(M_PI / 2 * t); }, k_order - 1);
        const std::vector<double> z = tmw_power_fit([r](double t) { return r * std::sin(M_PI / 2 * t); }, k_order - 1);
        const int surface = revolved_patch("CRN", c, e1, e2, e3, rho, z);
        std::vector<int> edges;
        edges.push_back(edge_on(surface, uv_line(0, 0, 1, 0), shared_arc(c, e1, e2)));
        edges.push_back(edge_on(surface, uv_line(1, 0, 1, 1), shared_arc(c, e2, e3)));
        edges.push_back(edge_on(surface, uv_line(0, 1, 0, 0), shared_arc(c, e1, e3)));
        const double h = r / 2;
        faces.push_back(tmw_add_face(
            m, "CRN", {3}, edges,
            {tmw_face_mass_sub(M_PI / 2 * r * r, c[0] + h * (e1[0] + e2[0] + e3[0]), c[1] + h * (e1[1] + e2[1] + e3[1]),
                               c[2] + h * (e1[2] + e2[2] + e3[2]), m.form)}));
    }
};

double inner(const tmw_rounded_box &box, int k)
{
    return box.size[k] - 2 * box.radius;
}
}  // namespace

std::vector<int> tmw_add_rounded_box_faces(tmw_model &m, const tmw_rounded_box &box)
{
    box_builder b{m, box, std::mt19937(box.seed), {}, {}, {}};
    for (int k = 0; k < 3; ++k)
        for (double s : {-1.0, 1.0})
            b.plane_face(k, s);
    for (int k = 0; k < 3; ++k)
        for (double si : {-1.0, 1.0})
            for (double sj : {-1.0, 1.0})
                b.fillet_face(k, si, sj);
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0})
            for (double sz : {-1.0, 1.0})
                b.corner_face(sx, sy, sz);
    return b.faces;
}

double tmw_rounded_box_volume(const tmw_rounded_box &box)
{
    const double a = inner(box, 0), b = inner(box, 1), c = inner(box, 2), r = box.radius;
    return a * b * c + 2 * r * (a * b + b * c + a * c) + M_PI * r * r * (a + b + c) + 4.0 / 3.0 * M_PI * r * r * r;
}

double tmw_rounded_box_area(const tmw_rounded_box &box)
{
    const double a = inner(box, 0), b = inner(box, 1), c = inner(box, 2), r = box.radius;
    return 2 * (a * b + b * c + a * c) + 2 * M_PI * r * (a + b + c) + 4 * M_PI * r * r;
}

tmw_model tmw_rounded_box_model(const tmw_rounded_box &box, int form, double units)
{
    tmw_model m = tmw_workspace_model("EXAMPLE ROUNDED BOX", form, {tmw_default_axis(form)});
    m.units = units;
    const std::vector<int> faces = tmw_add_rounded_box_faces(m, box);
    const double cog[3] = {box.size[0] / 2, box.size[1] / 2, box.size[2] / 2};
    tmw_add_solide(m, "ROUNDED", 3, {tmw_solide_body{{int(faces.size())}, faces, std::vector<int>(faces.size(), 1)}},
                   {tmw_solid_mass_sub(tmw_rounded_box_volume(box), cog, tmw_rounded_box_area(box), form)});
    return m;
}
