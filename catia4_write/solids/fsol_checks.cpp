// Facetted solid checks: size, facets and topology.
#include "catia4_write/solids/fsol_checks.h"

#include "brep/facets/facet_records.h"
#include "brep/facets/polygon_tests.h"
#include "catia4_write/solids/fsol_face_facets.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Tests a facetted solid held as points and polygons, where a polygon packs its loops as a count
// followed by that many point ids. The topology check tests the size first, then runs the facet
// check on every polygon, and pairs up directed edges only when both have passed. The facet check
// sends a single three-point loop to a normal test, which can rewrite the stored normal, and
// measures other facets in plane axes taken from their first loop. Results are 0 or -1, and the
// details go to the log.
const double *point_of(const ogl_point_store *build, int id)
{
    return build->points + 3 * size_t(id);
}

// A facet's plane axes: its first point, and two in-plane axes scaled so
// that a point's coordinates come out in units of the reference chord.
struct facet_axes {
    const double *origin;
    double u[3], v[3];
};

// The reference chord runs from the first point to one about halfway round the outer loop: index 2
// for four points, 3 for six. If that point has exactly the same coordinates as the first, the
// first differing point is taken instead. When all points coincide the axes stay zero, which also
// avoids a division by zero.
facet_axes plane_axes(const ogl_point_store *build, const ogl_polygon &poly)
{
    const int n = poly.loops[0];
    const int32_t *ids = poly.loops + 1;
    facet_axes ax{point_of(build, ids[0]), {0, 0, 0}, {0, 0, 0}};
    int at = (n + 2) / 2 - 1;
    auto same = [&](int k) {
        const double *p = point_of(build, ids[k]);
        return p[0] == ax.origin[0] && p[1] == ax.origin[1] && p[2] == ax.origin[2];
    };
    if (at <= 0 || same(at))
        for (at = 1; at < n && same(at); at++) {
        }
    if (at >= n)
        return ax;
    const double *p1 = point_of(build, ids[at]);
    const double d[3] = {p1[0] - ax.origin[0], p1[1] - ax.origin[1], p1[2] - ax.origin[2]};
    const double l2 = dot(d, d);
    const double *N = poly.normal;
    // This is the normal crossed with the chord, so a loop that runs counterclockwise about the
    // stored normal is also counterclockwise in u,v.
    const double c[3] = {N[1] * d[2] - N[2] * d[1], N[2] * d[0] - N[0] * d[2], N[0] * d[1] - N[1] * d[0]};
    // Dividing by the squared length puts the chord's far end at u = 1. With d = (2, 0, 0), u is
    // (0.5, 0, 0) and the dot product with d gives 1.
    for (int q = 0; q < 3; q++) {
        ax.u[q] = d[q] / l2;
        ax.v[q] = c[q] / l2;
    }
    return ax;
}

void print_facet_loop(const ogl_point_store *build, const ogl_polygon &poly, const int32_t *ids, int n,
                      const facet_axes &ax)
{
    progress_error("Points ");
    for (int k = 0; k < n; k++) {
        progress_error(" %d ", ids[k]);
        if ((k + 1) % 11 == 0)
            progress_error("\n");
    }
    progress_error("\n");
    progress_error("points on this facet :-\n");
    for (int k = 0; k < n; k++) {
        const double *p = point_of(build, ids[k]);
        progress_error("x %f y %f z %f\n", p[0], p[1], p[2]);
    }
    progress_error(" uvector %f %f %f\n", ax.u[0], ax.u[1], ax.u[2]);
    progress_error(" vvector %f %f %f\n", ax.v[0], ax.v[1], ax.v[2]);
    progress_error(" normal  %f %f %f\n", poly.normal[0], poly.normal[1], poly.normal[2]);
}

// The normal is worked out again from the three points, and only its sign against the stored one
// is tested, so a tilted normal passes. With report 0 a fault returns -1 and nothing is changed;
// otherwise the normal is turned and the test goes on to its length, so a corrected triangle can
// still return 0.
int check_triangle(ogl_point_store *build, int i, int report)
{
    ogl_polygon &poly = build->polys[i];
    const int32_t *ids = poly.loops + 1;
    double n[3];
    catia_normal(build, ids[0], ids[1], ids[2], 1, n);
    if (dot(n, poly.normal) < 0.0) {
        if (!report)
            return -1;
        progress_error("Error on facet %d = normal for 3 pt facet incorrect\n", i);
        progress_error("Points %d %d %d\n", ids[0], ids[1], ids[2]);
        for (int k = 0; k < 3; k++) {
            const double *p = point_of(build, ids[k]);
            progress_error("x %f y %f z %f\n", p[0], p[1], p[2]);
        }
        progress_error("Warning only - normal corrected\n");
        for (double &c : poly.normal)
            c = -c;
    }
    const double L = std::sqrt(dot(poly.normal, poly.normal));
    if (std::fabs(L - 1.0) <= 1e-5)
        return 0;
    if (!report)
        return -1;
    progress_error("Error on facet %d = normal magnitude %f\n", i, L);
    progress_error("Points %d %d %d\n", ids[0], ids[1], ids[2]);
    // A normal this short has no usable direction to scale up. The negated test also stops a NaN
    // length, which fails every comparison.
    if (!(L > 1e-6))
        return -1;
    for (double &c : poly.normal)
        c /= L;
    progress_error("Magnitude correction performed\n");
    return 0;
}

}  // namespace

double fsol_planarity_tolerance(void)
{
    return units_are_inches(translator_options.units_factor, 0.1) ? 1e-5 : 5e-4;
}

void fsol_point_distance(const ogl_point_store *build, int a, int b, double *distance)
{
    const double *p = point_of(build, a), *q = point_of(build, b);
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    *distance = std::sqrt(dot(d, d));
}

int check_fsol_facet(ogl_point_store *build, int i, int report)
{
    ogl_polygon &poly = build->polys[i];
    if (!poly.loops || poly.nloops < 1)
        return -1;
    if (poly.nloops == 1 && poly.loops[0] <= 3)
        return poly.loops[0] == 3 ? check_triangle(build, i, report) : -1;
    const facet_axes ax = plane_axes(build, poly);
    const double tol = fsol_planarity_tolerance();
    bool failed = false;
    std::vector<double> xy;
    // The index steps over the packed loops. An outer loop of four points fills entries 0 to 4, so
    // the count of the next loop is at entry 5.
    for (int l = 0, at = 0; l < poly.nloops; l++) {
        const int n = poly.loops[at];
        const int32_t *ids = poly.loops + at + 1;
        at += n + 1;
        bool bad = false;
        xy.assign(2 * size_t(n), 0.0);
        for (int k = 0; k < n; k++) {
            const double *p = point_of(build, ids[k]);
            // Inner loops are measured from the outer loop's first point too, so a hole lying in a
            // parallel plane is reported as non planar.
            const double d[3] = {p[0] - ax.origin[0], p[1] - ax.origin[1], p[2] - ax.origin[2]};
            const double off = dot(poly.normal, d);
            if (std::fabs(off) > tol) {
                if (report)
                    progress_error("Error on facet %d = non planar point (%f) point %d\n", i, off, ids[k]);
                bad = true;
            }
            xy[2 * size_t(k)] = dot(ax.u, d);
            xy[2 * size_t(k) + 1] = dot(ax.v, d);
        }
        int s1 = 0, s2 = 0;
        // The indexes returned are the starts of the two segments; each segment ends at the next
        // point, wrapping round to the first.
        if (find_polygon_self_intersection(xy.data(), n, &s1, &s2) != 0) {
            // Segments that meet at a shared point (a loop that touches
            // itself at a repeated vertex) do not cross.
            const int a0 = ids[s1], a1 = ids[(s1 + 1) % n], b0 = ids[s2], b1 = ids[(s2 + 1) % n];
            if (a0 != b0 && a0 != b1 && a1 != b0 && a1 != b1) {
                bad = true;
                if (report) {
                    progress_error("Error on facet %d = boundary self intersection ", i);
                    if (poly.nloops == 1)
                        progress_error("\n");
                    else
                        progress_error("- loop %d\n", l);
                    progress_error("\n");
                    progress_error("Segments beginning at point %d & %d\n", a0, b0);
                    progress_error("uv data :-\n");
                    for (int k = 0; k < n; k++)
                        progress_error("u %f v %f\n", xy[2 * size_t(k)], xy[2 * size_t(k) + 1]);
                }
            }
        }
        // The sum is minus twice the signed area in u,v. A unit square run counterclockwise from
        // (0,0) through (1,0), (1,1) and (0,1) gets its only non-zero term from the last step, (1
        // + 1) * (0 - 1) = -2.
        double S = 0.0;
        for (int k = 0; k < n; k++) {
            const int j = k, p = (k + n - 1) % n;
            S += (xy[2 * size_t(j) + 1] + xy[2 * size_t(p) + 1]) * (xy[2 * size_t(j)] - xy[2 * size_t(p)]);
        }
        // The outer loop has to run counterclockwise and the inner loops clockwise. A sum of
        // exactly zero passes for either.
        if ((l == 0 && S > 0.0) || (l > 0 && S < 0.0)) {
            bad = true;
            if (report) {
                if (l == 0) {
                    progress_error("Error on facet %d ", i);
                    progress_error(" = clockwise circulation\n");
                } else {
                    progress_error("loop %d  = clockwise circulation\n", l);
                }
            }
        }
        // The flag is kept from loop to loop, so once one loop has failed, the later loops of the
        // facet are printed as well.
        failed = failed || bad;
        if (failed && report)
            print_facet_loop(build, poly, ids, n, ax);
    }
    return failed ? -1 : 0;
}

int check_fsol_facets(ogl_point_store *build)
{
    // The loop goes on after a bad facet, so that one run logs the faults of all facets and
    // corrects every triangle normal it can.
    int result = 0;
    for (int i = 0; i < build->npolys; i++)
        if (check_fsol_facet(build, i, 1) != 0)
            result = -1;
    return result;
}

int check_fsol_topology(ogl_point_store *build)
{
    // E counts directed edges, one for each loop entry. A closed solid uses each edge twice: a
    // tetrahedron's four triangles give E = 12 for 6 edges.
    long long E = 0;
    for (int i = 0; i < build->npolys; i++)
        for (int l = 0, at = 0; l < build->polys[i].nloops; l++) {
            E += build->polys[i].loops[at];
            at += build->polys[i].loops[at] + 1;
        }
    if ((build->npolys > 0 && E > 65536) || build->npolys > 32767 || build->npts > 32767) {
        progress_error("Solid is too big");
        progress_error("  -  %d points, %d facets, %d edges\n", build->npts, build->npolys, int(E / 2));
        // With E = 70000 and 30000 points, the count becomes 35001, which the conversion sees as
        // over its limit and retries. After this npts no longer tells how many points are stored,
        // so the build must not be read by it.
        if (build->npts < E / 2)
            build->npts = int(E / 2 + 1);
        return -1;
    }
    if (check_fsol_facets(build) != 0)
        return -1;
    const bool diags = translator_options.soldiags == 1;
    // Both lists store the lower id first, so the two uses of an edge become equal entries: 3 to 7
    // goes into forward as (3, 7), and the neighbour's 7 to 3 goes into backward as (3, 7).
    std::vector<std::pair<int32_t, int32_t>> forward, backward;
    forward.reserve(size_t(E / 2 + 1));
    backward.reserve(size_t(E / 2 + 1));
    std::vector<char> used(size_t(build->npts), 0);
    for (int i = 0; i < build->npolys; i++) {
        const ogl_polygon &poly = build->polys[i];
        for (int l = 0, at = 0; l < poly.nloops; l++) {
            const int n = poly.loops[at];
            const int32_t *ids = poly.loops + at + 1;
            at += n + 1;
            // The facet check has already failed single loops this short, so this catches those in
            // facets with several loops.
            if (n < 3) {
                progress_error("Facet %d error - npts %d, %d %d\n", i, n, n > 0 ? ids[0] : -1, n > 1 ? ids[1] : -1);
                return -1;
            }
            for (int k = 0; k < n; k++) {
                // Each edge runs from the previous point to this one; at k = 0 the previous point
                // is the last, which closes the loop.
                const int32_t A = ids[(k + n - 1) % n], B = ids[k];
                if (A >= 0 && A < build->npts)
                    used[size_t(A)] = 1;
                // An edge from a point to itself has no direction and would fit neither list.
                if (A == B) {
                    progress_error("Sorting error - facet %d uses point %d twice\n", i, A);
                    return -1;
                }
                if (A < B)
                    forward.emplace_back(A, B);
                else
                    backward.emplace_back(B, A);
                if (diags) {
                    progress_info("%d %d, ", A, B);
                    if ((k + 1) % 11 == 0)
                        progress_info(" +\n");
                }
            }
            if (diags)
                progress_info("\n");
        }
    }
    bool fault = false;
    if (diags)
        progress_info("Check solid %d  %d\n", int(2 * forward.size()), int(2 * backward.size()));
    // Unequal counts already make the solid faulty, but the comparison still runs so that the log
    // shows where the edges part.
    if (forward.size() != backward.size()) {
        progress_error("Error - topology edges mismatch %d,%d\n", int(2 * forward.size()), int(2 * backward.size()));
        fault = true;
    }
    // Sorting lines up equal edges at the same index, so one pass finds those without a partner.
    // It is the balance of directions that is compared: an edge used twice each way also matches.
    std::sort(forward.begin(), forward.end());
    std::sort(backward.begin(), backward.end());
    // Five mismatches are listed at most: once the lists are out of step
    // every later pair differs, and a chance match in between would only
    // lengthen the list.
    int run = 0;
    // Entries beyond the shorter list are not compared; the count test above has already set the
    // fault for them.
    const size_t reach = std::min(forward.size(), backward.size());
    auto print_pair = [](const std::vector<std::pair<int32_t, int32_t>> &a,
                         const std::vector<std::pair<int32_t, int32_t>> &b, size_t k) {
        if (k < a.size() && k < b.size())
            progress_error("%d %d - %d %d\n", a[k].first, a[k].second, b[k].first, b[k].second);
    };
    for (size_t k = 0; k < reach && run < 5; k++) {
        if (forward[k] != backward[k]) {
            progress_error("Warning - Error in solid topology \n");
            print_pair(forward, backward, k);
            progress_error("Previous and next pairs\n");
            if (k > 0)
                print_pair(forward, backward, k - 1);
            print_pair(forward, backward, k + 1);
            const double *p = point_of(build, forward[k].first);
            progress_error("  Coords %f, %f, %f\n", p[0], p[1], p[2]);
            fault = true;
            run++;
            continue;
        }
        double d = 0.0;
        fsol_point_distance(build, forward[k].first, forward[k].second, &d);
        // A very short edge is only logged and leaves the result alone. The test is reached only
        // for matched pairs, up to the fifth mismatch.
        if (d < 1e-5) {
            const double *a = point_of(build, forward[k].first), *b = point_of(build, forward[k].second);
            progress_error("Warning - facet edge length %f, points %d %d\n", d, forward[k].first, forward[k].second);
            progress_error("points - ");
            for (int q = 0; q < 3; q++)
                progress_error(" %f ", a[q]);
            progress_error(",  ");
            for (int q = 0; q < 3; q++)
                progress_error(" %f ", b[q]);
            progress_error("\n");
        }
    }
    // Unused points are noted for information and do not fail the solid.
    for (int p = 0; p < build->npts; p++)
        if (!used[size_t(p)])
            progress_info("Point reference check - %d not used\n", p);
    return fault ? -1 : 0;
}
