// Triangulation of the polygon facets of a facetted solid: each facet is
// projected into its own plane, its holes bridged into its outer loop and
// the polygon cut by the facet triangulation. All or nothing: the new
// facets replace the old ones only when every facet could be cut.
#include "brep/facets/fsol_triangulation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "brep/facets/polygon_triangulation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "platform/os/vec3.h"

namespace {

// A facet of the NX reader's making marks one loop of more than three
// points with -2.
int fsol_loop_count(const Facet &f)
{
    return f.nloops == -2 ? 1 : f.nloops;
}

bool fsol_is_triangle(const Facet &f)
{
    return f.nloops == 1 && f.loops && f.loops[0] == 3;
}

void fsol_free_made(std::vector<Facet> &facets)
{
    for (Facet &f : facets)
        free(f.loops);
    facets.clear();
}

// Points of all loops, or -1 when a count is negative or an id lies outside
// the record.
int fsol_facet_points(const fsol *rd, const Facet &f, int loops)
{
    int total = 0;
    const int32_t *at = f.loops;
    for (int l = 0; l < loops; l++) {
        int n = *at++;
        if (n < 0)
            return -1;
        for (int k = 0; k < n; k++)
            if (at[k] < 0 || at[k] >= rd->npts)
                return -1;
        at += n;
        total += n;
    }
    return total;
}

}  // namespace

int project_fsol_facet(const fsol *rd, int facet, double *uv, int *count)
{
    const Facet &f = rd->facets[facet];
    int loops = fsol_loop_count(f);
    const int32_t *first = f.loops + 1;
    int n0 = f.loops[0];
    // A facet without a normal takes its outer loop's (Newell's) normal.
    double N[3] = {f.normal[0], f.normal[1], f.normal[2]};
    if (!(dot(N, N) > 1e-24)) {
        N[0] = N[1] = N[2] = 0.0;
        for (int k = 0; k < n0; k++) {
            const double *p = rd->points[first[k]], *q = rd->points[first[(k + 1) % n0]];
            N[0] += (p[1] - q[1]) * (p[2] + q[2]);
            N[1] += (p[2] - q[2]) * (p[0] + q[0]);
            N[2] += (p[0] - q[0]) * (p[1] + q[1]);
        }
        double length = std::sqrt(dot(N, N));
        if (!(length > 1e-300))
            return -1;
        for (double &c : N)
            c /= length;
    }
    int a = first[0], b;
    if (loops <= 1 && n0 <= 3) {
        b = n0 > 1 ? first[1] : a;
        if (b == a && n0 > 2)
            b = first[2];
    } else {
        b = first[(n0 + 2) / 2 - 1 < n0 ? (n0 + 2) / 2 - 1 : n0 - 1];
        for (int k = 1; k < n0 && b == a; k++)
            b = first[k];
    }
    const double *A = rd->points[a];
    double D[3] = {rd->points[b][0] - A[0], rd->points[b][1] - A[1], rd->points[b][2] - A[2]};
    double m = dot(D, D);
    if (m < 1e-9) {
        int old = b;
        for (int k = 1; k < n0; k++)
            if (first[k] != a && first[k] != old) {
                b = first[k];
                break;
            }
        for (int c = 0; c < 3; c++)
            D[c] = rd->points[b][c] - A[c];
        m = dot(D, D);
        if (m < 1e-9)
            return -1;
    }
    double E[3] = {N[1] * D[2] - N[2] * D[1], N[2] * D[0] - N[0] * D[2], N[0] * D[1] - N[1] * D[0]};
    int k = 0;
    const int32_t *at = f.loops;
    for (int l = 0; l < loops; l++) {
        int n = *at++;
        for (int j = 0; j < n; j++, k++) {
            const double *P = rd->points[at[j]];
            double W[3] = {P[0] - A[0], P[1] - A[1], P[2] - A[2]};
            uv[2 * k] = dot(W, D) / m;
            uv[2 * k + 1] = dot(W, E) / m;
        }
        at += n;
    }
    *count = k;
    return 0;
}

int bridge_fsol_facet_holes(const fsol *rd, int facet, double *uv, int32_t *ids, int *count)
{
    const Facet &f = rd->facets[facet];
    return bridge_facet_holes(fsol_loop_count(f), f.loops, uv, ids, count);
}

int triangulate_fsol_facets(fsol *rd)
{
    if (!rd || rd->nfac < 0 || (rd->nfac > 0 && !rd->facets))
        return -1;
    bool work = false;
    for (int i = 0; i < rd->nfac && !work; i++)
        work = !fsol_is_triangle(rd->facets[i]);
    if (!work)
        return 0;

    int result = 0;
    std::vector<Facet> made;
    std::vector<double> uv;
    std::vector<int32_t> ids, tri;
    for (int i = 0; i < rd->nfac; i++) {
        const Facet &f = rd->facets[i];
        int loops = fsol_loop_count(f);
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
                    fsol_free_made(made);
                    return -1;
                }
                for (int k = 0; k < length; k++)
                    same.loops[k] = f.loops[k];
            }
            made.push_back(same);
            continue;
        }
        if (!f.loops)
            continue;
        int n = fsol_facet_points(rd, f, loops);
        if (n < 0) {
            progress_error(
                "Error - facet %d of the facetted solid names a point outside its %d "
                "points - facet left out\n",
                i, rd->npts);
            translator_options.write_status = 1;
            continue;
        }
        int slots = n + 2 * loops - 4;
        if (f.loops[0] < 3 || slots < 1)
            continue;  // no area: nothing to carry over
        uv.assign(2 * ((size_t)n + 2 * (size_t)loops), 0.0);
        ids.assign((size_t)n + 2 * (size_t)loops, 0);
        if (project_fsol_facet(rd, i, uv.data(), &n) != 0)
            continue;  // the points do not span a plane
        // An outer loop that runs clockwise about the facet's normal is cut
        // in the mirror image, so that its triangles keep the loop's winding.
        double area = 0.0;
        for (int k = 0, n0 = f.loops[0]; k < n0; k++) {
            int j = (k + 1) % n0;
            area += uv[2 * k] * uv[2 * j + 1] - uv[2 * j] * uv[2 * k + 1];
        }
        if (area < 0)
            for (int k = 0; k < n; k++)
                uv[2 * k + 1] = -uv[2 * k + 1];
        bridge_fsol_facet_holes(rd, i, uv.data(), ids.data(), &n);
        tri.assign(3 * (size_t)slots, 0);
        int count = 0;
        if (triangulate_polygon(tri.data(), &count, slots, n, uv.data(), ids.data()) != 0) {
            translator_options.write_status = 1;
            result = -1;
            continue;
        }
        for (int t = 0; t < count; t++) {
            Facet out = {};
            out.loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
            if (!out.loops) {
                fsol_free_made(made);
                return -1;
            }
            out.loops[0] = 3;
            for (int c = 0; c < 3; c++) {
                out.loops[1 + c] = tri[3 * (size_t)t + c];
                out.normal[c] = f.normal[c];
            }
            out.nloops = 1;
            out.colour = f.colour;
            made.push_back(out);
        }
    }
    if (result != 0 || made.size() > (size_t)INT32_MAX) {
        fsol_free_made(made);
        return -1;
    }
    Facet *facets = static_cast<Facet *>(malloc((made.empty() ? 1 : made.size()) * sizeof(Facet)));
    if (!facets) {
        fsol_free_made(made);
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
