// Triangulation of a facetted surface: one polygon per facet from its uv
// points, bridged and cut; the triangles of all facets replace the facets.
#include "brep/facets/fsurf_triangulation.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/facets/polygon_triangulation.h"
#include "frame/log/run_log.h"
#include "gco/dump/dump_facets.h"

namespace {

// Loop count and point total of a facet's loops; false when the loops name
// a point outside the surface or are not there.
bool fsurf_facet_size(const ogl_fsurf *fs, const ogl_facet &f, int *points)
{
    *points = 0;
    if (f.nloops < 1 || !f.loops)
        return false;
    // Loops lie end to end, each a count followed by its ids: 4, 0 1 2 3, 3, 4 5 6 is a square
    // with a triangular hole and gives 7 points.
    const int32_t *at = f.loops;
    for (int l = 0; l < f.nloops; l++) {
        int n = *at++;
        if (n < 0)
            return false;
        for (int k = 0; k < n; k++)
            if (at[k] < 0 || at[k] >= fs->npts)
                return false;
        at += n;
        *points += n;
    }
    return true;
}

}  // namespace

int triangulate_fsurf_facets(ogl_fsurf *fsurf)
{
    if (!fsurf || fsurf->nfacets < 0 || (fsurf->nfacets > 0 && (!fsurf->facets || !fsurf->uvpts)))
        return -1;
    std::vector<int32_t> tri;  // 3 ids per triangle
    std::vector<int> owner;    // the facet each triangle came from
    std::vector<double> uv;
    std::vector<int32_t> ids;
    int errors = 0, failed = 0;
    for (int i = 0; i < fsurf->nfacets; i++) {
        const ogl_facet &f = fsurf->facets[i];
        int n = 0;
        if (!fsurf_facet_size(fsurf, f, &n)) {
            progress_error("Error in triangulation - facet %d has no valid loops\n", i);
            errors += 5;
            failed++;
            continue;
        }
        // Each inner loop adds two points when bridged in, and a polygon of m points gives m - 2
        // triangles: n + 2 (nloops - 1) - 2. A square gives 2, with a triangular hole 7.
        int slots = n + 2 * f.nloops - 4;
        // With one loop this means fewer than three points; such a facet vanishes from the result
        // without being counted as an error.
        if (slots < 1)
            continue;
        uv.assign(2 * ((size_t)n + 2 * (size_t)f.nloops), 0.0);
        ids.assign((size_t)n + 2 * (size_t)f.nloops, 0);
        const int32_t *at = f.loops;
        int k = 0;
        for (int l = 0; l < f.nloops; l++) {
            int c = *at++;
            for (int j = 0; j < c; j++, k++) {
                uv[2 * k] = fsurf->uvpts[2 * at[j]];
                uv[2 * k + 1] = fsurf->uvpts[2 * at[j] + 1];
            }
            at += c;
        }
        // n goes in as the points of all loops and comes out as the points of the joined polygon,
        // so slots has to be worked out before this call.
        bridge_facet_holes(f.nloops, f.loops, uv.data(), ids.data(), &n);
        // An offset, not a pointer, because growing tri may move its data. Room is made for all
        // slots, then cut back to the triangles really made.
        size_t first = tri.size();
        tri.resize(first + 3 * (size_t)slots);
        int made = 0;
        int status = triangulate_polygon(tri.data() + first, &made, slots, n, uv.data(), ids.data());
        tri.resize(first + 3 * (size_t)made);
        owner.insert(owner.end(), made, i);
        if (status != 0) {
            errors += made == 0 ? 5 : 1;
            failed++;
            progress_error("Error in triangulation - facet %d could not be triangulated (%d triangles made)\n", i,
                           made);
        }
    }
    size_t count = owner.size();
    // At least one element is asked for, since calloc of nothing may return null and would pass
    // for a failure. The zeroing leaves face_id 0 and normals null.
    ogl_facet *out = static_cast<ogl_facet *>(calloc(count ? count : 1, sizeof(ogl_facet)));
    if (!out)
        return -1;
    for (size_t t = 0; t < count; t++) {
        out[t].loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
        if (!out[t].loops) {
            for (size_t s = 0; s < t; s++)
                free(out[s].loops);
            free(out);
            return -1;
        }
        out[t].loops[0] = 3;
        for (int c = 0; c < 3; c++) {
            out[t].loops[1 + c] = tri[3 * t + c];
            out[t].normal[c] = fsurf->facets[owner[t]].normal[c];
        }
        out[t].nloops = 1;
    }
    // The old facets are released only now that their normals have been copied and no allocation
    // can fail any more.
    for (int i = 0; i < fsurf->nfacets; i++) {
        free(fsurf->facets[i].loops);
        free(fsurf->facets[i].normals);
    }
    free(fsurf->facets);
    fsurf->facets = out;
    fsurf->nfacets = fsurf->max_facets = (int32_t)count;
    if (failed > 0)
        progress_error("Error in triangulation - %d facets could not be triangulated (%d error points)\n", failed,
                       errors);
    // Ten facets without a triangle reach 50 and give -1; nine of them and four partly cut ones
    // make 49 and give 0. The new facets are in place either way.
    return errors < 50 ? 0 : -1;
}

void fsurf_xyz_box(ogl_fsurf *fsurf)
{
    if (!fsurf || fsurf->npts < 1 || !fsurf->points)
        return;
    for (int c = 0; c < 3; c++)
        fsurf->box[c] = fsurf->box[c + 3] = fsurf->points[c];
    for (int i = 1; i < fsurf->npts; i++)
        for (int c = 0; c < 3; c++) {
            fsurf->box[c] = std::fmin(fsurf->box[c], fsurf->points[3 * i + c]);
            fsurf->box[c + 3] = std::fmax(fsurf->box[c + 3], fsurf->points[3 * i + c]);
        }
}
