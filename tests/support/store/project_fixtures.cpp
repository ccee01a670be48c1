// Project primitives over square faces; see project_fixtures.h.
#include "tests/support/store/project_fixtures.h"

#include "brep/primitives/plane_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

typedef std::array<double, 3> pf_point;

int add(gco_block *store, int type, void *record)
{
    return record ? add_brep_fixture_entry(store, type, record, 'g') : -1;
}

double along(const pf_point &p, const double *axis)
{
    return p[0] * axis[0] + p[1] * axis[1] + p[2] * axis[2];
}

// The quarter circle of radius w about the origin in the plane of U and
// V, from w U to w V: a rational quadratic pcurve in model space, or its
// image (u, v, 0) in plane coordinates scaled by `scale`.
pcurve *quarter_circle(double w, const double *U, const double *V, bool reversed, bool uv, double scale)
{
    const double h = std::sqrt(0.5);
    double poles[12];
    const double at[3][2] = {{w, 0}, {w, w}, {0, w}};
    for (int j = 0; j < 3; j++) {
        const int from = reversed ? 2 - j : j;
        for (int i = 0; i < 3; i++)
            poles[4 * j + i] = uv ? (i == 0   ? at[from][0] * scale
                                     : i == 1 ? at[from][1] * scale
                                              : 0)
                                  : at[from][0] * U[i] + at[from][1] * V[i];
        poles[4 * j + 3] = from == 1 ? h : 1;
    }
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 1, 0, 2, uv ? 1 : 0);
}

// The points from a through the inner points to b, or back from b to a.
std::vector<pf_point> polyline(const pf_point &a, const std::vector<pf_point> &inner, const pf_point &b, bool backwards)
{
    std::vector<pf_point> line = {a};
    line.insert(line.end(), inner.begin(), inner.end());
    line.push_back(b);
    if (backwards)
        std::reverse(line.begin(), line.end());
    return line;
}

}  // namespace

int add_project_fixture(gco_block *store, const project_fixture_spec &spec)
{
    const double w = spec.width, origin[3] = {0, 0, 0};
    double U[3] = {1, 0, 0}, V[3] = {0, 1, 0}, N[3] = {0, 0, 1};
    // Loops of corners; the first the outer one.
    std::vector<std::vector<pf_point>> loops;
    bool arc = false;  // the outer loop's second edge a quarter circle
    // Points an edge passes through between its two corners, by edge: such
    // an edge is a string of them all, whatever spec.strings says.
    std::map<int, std::vector<pf_point>> through;
    if (!std::strcmp(spec.shape, "square")) {
        loops = {{{0, 0, 0}, {w, 0, 0}, {w, w, 0}, {0, w, 0}}};
    } else if (!std::strcmp(spec.shape, "square-x0")) {
        loops = {{{0, 0, 0}, {0, w, 0}, {0, w, w}, {0, 0, w}}};
        const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1}, n[3] = {1, 0, 0};
        std::memcpy(U, u, sizeof u), std::memcpy(V, v, sizeof v), std::memcpy(N, n, sizeof n);
    } else if (!std::strcmp(spec.shape, "quarter-disc")) {
        loops = {{{0, 0, 0}, {w, 0, 0}, {0, w, 0}}};
        arc = true;
    } else if (!std::strcmp(spec.shape, "square-hole")) {
        // The hole's loop runs clockwise about the normal.
        const double a = w / 4, b = 3 * w / 4;
        loops = {{{0, 0, 0}, {w, 0, 0}, {w, w, 0}, {0, w, 0}}, {{a, a, 0}, {a, b, 0}, {b, b, 0}, {b, a, 0}}};
    } else if (!std::strcmp(spec.shape, "l-string")) {
        // The L of the square without its top right quarter; its first
        // edge a five-point string round the L's outer corner.
        const double h = w / 2;
        loops = {{{0, 0, 0}, {h, w, 0}, {0, w, 0}}};
        through[0] = {{w, 0, 0}, {w, h, 0}, {h, h, 0}};
    } else {
        return -1;
    }
    int n = 0;
    std::vector<pf_point> corner;
    std::vector<int> next, prev;  // the neighbours of each corner in its loop
    for (const auto &loop : loops) {
        const int first = n, size = static_cast<int>(loop.size());
        for (int k = 0; k < size; k++) {
            corner.push_back(loop[k]);
            next.push_back(first + (k + 1) % size);
            prev.push_back(first + (k + size - 1) % size);
        }
        n += size;
    }
    // A psurface base spans the square's box: u and v run 0 to 1 over it.
    const bool on_psurface = spec.psurface_base;
    const double uv_scale = on_psurface ? 1 / w : 1;
    int surface = -1;
    if (on_psurface) {
        double poles[16];
        const double at[4][2] = {{0, 0}, {w, 0}, {0, w}, {w, w}};
        for (int j = 0; j < 4; j++) {
            for (int i = 0; i < 3; i++)
                poles[4 * j + i] = at[j][0] * U[i] + at[j][1] * V[i];
            poles[4 * j + 3] = 1;
        }
        const double k[2] = {0, 1};
        surface = add(store, PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
    } else {
        surface = add(store, PLANE, create_plane(2500, N[0], N[1], N[2], 0.0, origin, U, V));
    }
    // Ids laid out ahead: the face after the surface, then the vertices,
    // the curves and the edges.
    const int face_id = surface + 1, v0 = face_id + 1, c0 = v0 + n, e0 = c0 + n;
    face *f = create_face(2100, -1, surface, static_cast<int>(loops.size()), n, 1);
    if (surface < 0 || !f || add(store, FACE, f) != face_id)
        return -1;
    for (size_t d = 0; d < loops.size(); d++)
        f->nedges[d] = static_cast<int>(loops[d].size());
    for (int k = 0; k < n; k++) {
        const int32_t edges[2] = {e0 + k, e0 + prev[k]};
        if (add(store, VERTEX, create_vertex(2300, corner[k].data(), -1, 2, edges)) != v0 + k)
            return -1;
    }
    for (int k = 0; k < n; k++) {
        const pf_point &a = corner[spec.reversed ? next[k] : k], &b = corner[spec.reversed ? k : next[k]];
        void *curve = nullptr;
        int type = PCURVE;
        if (arc && k == 1) {
            curve = quarter_circle(w, U, V, spec.reversed, false, 1);
        } else if (through.count(k)) {
            const std::vector<pf_point> line = polyline(corner[k], through[k], corner[next[k]], spec.reversed);
            std::vector<double> xyz;
            for (const pf_point &p : line)
                xyz.insert(xyz.end(), p.begin(), p.end());
            curve = create_string(301, static_cast<int>(line.size()), xyz.data(), 304);
            type = STRING;
        } else if (spec.strings) {
            curve = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
            type = STRING;
        } else {
            const double poles[8] = {a[0], a[1], a[2], 1, b[0], b[1], b[2], 1}, knots[2] = {0, 1}, range[2] = {0, 1};
            curve = create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 1, 0);
        }
        if (add(store, type, curve) != c0 + k)
            return -1;
    }
    for (int k = 0; k < n; k++) {
        const int32_t faces[1] = {face_id};
        const int32_t ends[2] = {spec.reversed ? v0 + next[k] : v0 + k, spec.reversed ? v0 + k : v0 + next[k]};
        if (add(store, EDGE, create_edge(2200, c0 + k, 1, faces, ends)) != e0 + k)
            return -1;
        const pf_point &a = corner[k], &b = corner[next[k]];
        f->edgeptr[k] = e0 + k;
        f->direction[k] = spec.reversed ? -1 : 1;
        if (through.count(k)) {
            // One pole per point of the string, knots 0 .. m - 1.
            const std::vector<pf_point> line = polyline(a, through[k], b, false);
            const int m = static_cast<int>(line.size());
            std::vector<double> poles, knots;
            for (int j = 0; j < m; j++) {
                poles.insert(poles.end(), {along(line[j], U) * uv_scale, along(line[j], V) * uv_scale, 0, 1});
                knots.push_back(j);
            }
            const double range[2] = {0, double(m - 1)};
            f->edgecurve[k] = create_pcurve(702, 1, m, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
        } else {
            f->edgecurve[k] = arc && k == 1 ? quarter_circle(w, U, V, false, true, uv_scale)
                                            : make_uv_line_pcurve(along(a, U) * uv_scale, along(a, V) * uv_scale,
                                                                  along(b, U) * uv_scale, along(b, V) * uv_scale, 1);
        }
    }
    pproj *p = create_pproj(-1);
    psol *ps = create_psol(PSOL_FULL, 13);
    if (!p || !ps)
        return -1;
    p->surface_id = face_id;
    std::memcpy(p->direction, spec.direction, sizeof p->direction);
    std::memcpy(p->plane, spec.plane, sizeof p->plane);
    ps->prim = p;
    const int prim = add(store, PRIMSOL, ps);
    if (prim >= 0)
        store->gco_data[prim].header->usage = 'n';
    return prim;
}

int project_fixture_face(const gco_block *store, int psol_id)
{
    const psol *ps = static_cast<const psol *>(store->gco_data[psol_id].entity);
    return static_cast<const pproj *>(ps->prim)->surface_id;
}
