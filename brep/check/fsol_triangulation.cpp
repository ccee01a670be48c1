// Triangulation of the polygon facets of a facetted solid by ear cutting in
// the facet's own plane. Triangles are cut in the order of the polygon, so
// each keeps the winding (and so the outward side) of the facet it came
// from.
#include "brep/check/fsol_triangulation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"

namespace {

// A facet of the NX reader's making marks one loop of more than three
// points with -2.
int loop_count(const Facet &f)
{
    return f.nloops == -2 ? 1 : f.nloops;
}

bool is_triangle(const Facet &f)
{
    return f.nloops == 1 && f.loops && f.loops[0] == 3;
}

// Newell's normal of the loop: the polygon's area vector, which points to
// the side from which the loop runs counter-clockwise.
void loop_normal(const fsol *rd, const int32_t *ids, int n, double normal[3])
{
    normal[0] = normal[1] = normal[2] = 0.0;
    for (int i = 0; i < n; i++) {
        const double *p = rd->points[ids[i]], *q = rd->points[ids[(i + 1) % n]];
        normal[0] += (p[1] - q[1]) * (p[2] + q[2]);
        normal[1] += (p[2] - q[2]) * (p[0] + q[0]);
        normal[2] += (p[0] - q[0]) * (p[1] + q[1]);
    }
}

double cross2(const double *a, const double *b, const double *c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// p inside the triangle abc of positive area, or on its border.
bool in_triangle(const double *p, const double *a, const double *b, const double *c)
{
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Two edges cross at a point inside both (touching ends do not count).
bool edges_cross(const double *a, const double *b, const double *c, const double *d)
{
    double d1 = cross2(a, b, c), d2 = cross2(a, b, d), d3 = cross2(c, d, a), d4 = cross2(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A loop that crosses itself has no inside to cut: its triangles would
// overlap.
bool crosses_itself(const std::vector<double> &uv, int n)
{
    for (int i = 0; i < n; i++)
        for (int j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1)
                continue;  // neighbours through the closing edge
            if (edges_cross(&uv[2 * i], &uv[2 * ((i + 1) % n)], &uv[2 * j], &uv[2 * ((j + 1) % n)]))
                return true;
        }
    return false;
}

// Cuts the polygon of n loop positions (uv in the plane, counter-clockwise
// after the sign flip) into n - 2 triangles of loop positions (fewer when
// points lie in straight runs). false when the loop crosses itself or no
// cut is found.
bool cut_polygon(std::vector<double> &uv, int n, std::vector<int> &triangles)
{
    if (crosses_itself(uv, n))
        return false;
    double area = 0.0;
    for (int i = 0; i < n; i++)
        area += uv[2 * i] * uv[2 * ((i + 1) % n) + 1] - uv[2 * ((i + 1) % n)] * uv[2 * i + 1];
    if (area < 0)
        for (int i = 0; i < n; i++)
            uv[2 * i + 1] = -uv[2 * i + 1];
    std::vector<int> ring(n);
    for (int i = 0; i < n; i++)
        ring[i] = i;
    auto at = [&uv](int k) { return &uv[2 * k]; };
    while (ring.size() > 3) {
        int m = (int)ring.size();
        int ear = -1, straight = -1;
        for (int i = 0; i < m && ear < 0; i++) {
            int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
            double turn = cross2(at(a), at(b), at(c));
            if (turn == 0.0 && straight < 0)
                straight = i;
            if (turn <= 0.0)
                continue;
            bool blocked = false;
            for (int k = 0; k < m && !blocked; k++) {
                int p = ring[k];
                if (p == a || p == b || p == c)
                    continue;
                const double *q = at(p);
                bool corner = (q[0] == at(a)[0] && q[1] == at(a)[1]) ||
                              (q[0] == at(b)[0] && q[1] == at(b)[1]) ||
                              (q[0] == at(c)[0] && q[1] == at(c)[1]);
                blocked = !corner && in_triangle(q, at(a), at(b), at(c));
            }
            if (!blocked)
                ear = i;
        }
        if (ear < 0) {
            // A point in a straight run adds no area: it goes without a
            // triangle. Otherwise the polygon crosses itself.
            if (straight < 0)
                return false;
            ring.erase(ring.begin() + straight);
            continue;
        }
        triangles.push_back(ring[(ear + m - 1) % m]);
        triangles.push_back(ring[ear]);
        triangles.push_back(ring[(ear + 1) % m]);
        ring.erase(ring.begin() + ear);
    }
    triangles.push_back(ring[0]);
    triangles.push_back(ring[1]);
    triangles.push_back(ring[2]);
    return true;
}

// The loop in the plane of the facet: two axes across its normal (the
// facet's own when it has one, else the loop's). false when the points do
// not span a plane.
bool project_loop(const fsol *rd, const Facet &f, const int32_t *ids, int n,
                  std::vector<double> &uv)
{
    double normal[3] = {f.normal[0], f.normal[1], f.normal[2]};
    double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!std::isfinite(length) || length < 1e-12) {
        loop_normal(rd, ids, n, normal);
        length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        if (!std::isfinite(length) || length < 1e-300)
            return false;
    }
    for (double &c : normal)
        c /= length;
    // First axis: across the normal, from its smallest component.
    int small = 0;
    for (int k = 1; k < 3; k++)
        if (std::fabs(normal[k]) < std::fabs(normal[small]))
            small = k;
    double e[3] = {0, 0, 0};
    e[small] = 1.0;
    double d = e[0] * normal[0] + e[1] * normal[1] + e[2] * normal[2];
    double u[3] = {e[0] - d * normal[0], e[1] - d * normal[1], e[2] - d * normal[2]};
    double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double &c : u)
        c /= lu;
    double v[3] = {normal[1] * u[2] - normal[2] * u[1], normal[2] * u[0] - normal[0] * u[2],
                   normal[0] * u[1] - normal[1] * u[0]};
    const double *origin = rd->points[ids[0]];
    uv.assign(2 * (size_t)n, 0.0);
    double extent = 0.0;
    for (int i = 0; i < n; i++) {
        const double *p = rd->points[ids[i]];
        double w[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        uv[2 * i] = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
        uv[2 * i + 1] = w[0] * v[0] + w[1] * v[1] + w[2] * v[2];
        extent = std::fmax(extent, std::fabs(uv[2 * i]) + std::fabs(uv[2 * i + 1]));
    }
    return extent > 0.0;
}

bool new_triangle(Facet *out, const Facet &from, int32_t a, int32_t b, int32_t c)
{
    out->loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
    if (!out->loops)
        return false;
    out->loops[0] = 3;
    out->loops[1] = a;
    out->loops[2] = b;
    out->loops[3] = c;
    for (int k = 0; k < 3; k++)
        out->normal[k] = from.normal[k];
    out->nloops = 1;
    out->colour = from.colour;
    return true;
}

void free_facets(std::vector<Facet> &facets)
{
    for (Facet &f : facets)
        free(f.loops);
    facets.clear();
}

}  // namespace

int triangulate_fsol_facets(fsol *rd)
{
    if (!rd || rd->nfac < 0 || (rd->nfac > 0 && !rd->facets))
        return -1;
    bool work = false;
    for (int i = 0; i < rd->nfac && !work; i++)
        work = !is_triangle(rd->facets[i]);
    if (!work)
        return 0;

    int result = 0;
    std::vector<Facet> made;
    std::vector<double> uv;
    std::vector<int> triangles;
    for (int i = 0; i < rd->nfac; i++) {
        const Facet &f = rd->facets[i];
        int loops = loop_count(f);
        if (loops > 1) {
            progress_error("Error in triangulation - facet %d has %d loops: facets with holes "
                           "are not supported\n",
                           i, loops);
            translator_options.write_status = 1;
            result = -1;
            continue;
        }
        if (loops < 1) {
            // A loop count that says nothing of its loops: the facet goes
            // on as it is, for the writer to refuse with its own message.
            Facet same = f;
            same.loops = nullptr;
            if (f.loops) {
                // Negative counts come with one loop (the NX reader's -2).
                int length = facet_loops_length(f.loops, f.nloops < 0 ? 1 : 0);
                same.loops = static_cast<int32_t *>(malloc(((size_t)length + 1) * sizeof(int32_t)));
                if (!same.loops) {
                    free_facets(made);
                    return -1;
                }
                for (int k = 0; k < length; k++)
                    same.loops[k] = f.loops[k];
            }
            made.push_back(same);
            continue;
        }
        if (!f.loops || f.loops[0] < 3)
            continue;  // no area: nothing to carry over
        int n = f.loops[0];
        const int32_t *ids = f.loops + 1;
        bool ids_ok = true;
        for (int k = 0; k < n && ids_ok; k++)
            ids_ok = ids[k] >= 0 && ids[k] < rd->npts;
        if (!ids_ok) {
            progress_error("Error - facet %d of the facetted solid names a point outside its %d "
                           "points - facet left out\n",
                           i, rd->npts);
            translator_options.write_status = 1;
            continue;
        }
        triangles.clear();
        if (n == 3) {
            triangles = {0, 1, 2};
        } else {
            if (!project_loop(rd, f, ids, n, uv))
                continue;
            if (!cut_polygon(uv, n, triangles)) {
                progress_error("Error in triangulation - cannot find valid cut\n");
                translator_options.write_status = 1;
                result = -1;
                continue;
            }
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            Facet out = {};
            if (!new_triangle(&out, f, ids[triangles[t]], ids[triangles[t + 1]],
                              ids[triangles[t + 2]])) {
                free_facets(made);
                return -1;
            }
            made.push_back(out);
        }
    }
    if (result != 0 || made.size() > (size_t)INT32_MAX) {
        free_facets(made);
        return -1;
    }
    Facet *facets = static_cast<Facet *>(malloc((made.empty() ? 1 : made.size()) * sizeof(Facet)));
    if (!facets) {
        free_facets(made);
        return -1;
    }
    for (size_t k = 0; k < made.size(); k++)
        facets[k] = made[k];
    for (int i = 0; i < rd->nfac; i++)
        free(rd->facets[i].loops);
    free(rd->facets);
    rd->facets = facets;
    rd->nfac = (int32_t)made.size();
    return 0;
}
