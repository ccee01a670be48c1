// Creating, growing, merging and releasing facetted surfaces (ogl_fsurf),
// the records of the dump's facet block.
#include "gco/dump/ogl_fsurf_ops.h"

#include "frame/log/run_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps facetted surfaces in malloc'ed arrays: three doubles for each point, two for each u,v
// point, and facets that own their loops and normals. A record must start with init_ogl_fsurf,
// because growing and freeing rely on its null pointers and zero counts. merge_ogl_fsurf works out
// the room it needs, has grow_ogl_fsurf_points provide it, then copies the points and takes over
// the facets' arrays.
void init_ogl_fsurf(ogl_fsurf *fsurf)
{
    fsurf->npts = 0;
    fsurf->nfacets = 0;
    fsurf->max_pts = 0;
    fsurf->max_facets = 0;
    fsurf->points = nullptr;
    fsurf->uvpts = nullptr;
    fsurf->facets = nullptr;
}

void free_ogl_fsurf(ogl_fsurf *fsurf)
{
    if (!fsurf)
        return;
    if (fsurf->facets)
        for (int i = 0; i < fsurf->nfacets; i++) {
            free(fsurf->facets[i].loops);
            free(fsurf->facets[i].normals);
            fsurf->facets[i].loops = nullptr;
            fsurf->facets[i].normals = nullptr;
        }
    free(fsurf->facets);
    free(fsurf->points);
    free(fsurf->uvpts);
    // With the pointers null a second release does nothing, as free ignores null. The counts stay,
    // so a record to be filled again needs init_ogl_fsurf first.
    fsurf->facets = nullptr;
    fsurf->points = nullptr;
    fsurf->uvpts = nullptr;
}

void free_ogl_fsurf_arrays(ogl_fsurf **fsurf)
{
    if (fsurf)
        free_ogl_fsurf(*fsurf);
}

int grow_ogl_fsurf_points(ogl_fsurf *fsurf, int add_pts, int add_facets)
{
    const long new_pts = long(fsurf->max_pts) + (add_pts > 0 ? add_pts : 0);
    const long new_facets = long(fsurf->max_facets) + (add_facets > 0 ? add_facets : 0);
    bool failed = new_pts > 0x7fffffffL || new_facets > 0x7fffffffL;
    // Each array is replaced only once all of them could be had, so a failure
    // leaves the record exactly as it was.
    double *points = fsurf->points, *uvpts = fsurf->uvpts;
    ogl_facet *facets = fsurf->facets;
    if (!failed && add_pts > 0) {
        double *p = static_cast<double *>(realloc(fsurf->points, size_t(new_pts) * 3 * sizeof(double)));
        // A realloc that succeeds has already given up the old block, so the new pointer is stored
        // at once, even if a later step fails. The old contents move with it, and max_pts is
        // raised only at the end.
        if (p)
            points = fsurf->points = p;
        double *q = p ? static_cast<double *>(realloc(fsurf->uvpts, size_t(new_pts) * 2 * sizeof(double))) : nullptr;
        if (q)
            uvpts = fsurf->uvpts = q;
        failed = !p || !q;
    }
    if (!failed && add_facets > 0) {
        ogl_facet *f = static_cast<ogl_facet *>(realloc(fsurf->facets, size_t(new_facets) * sizeof(ogl_facet)));
        if (f)
            facets = fsurf->facets = f;
        failed = !f;
    }
    // A missing array fails too, even when no growth of it was asked for, so the first growth of
    // an empty record must ask for both points and facets.
    if (failed || !points || !uvpts || !facets) {
        progress_error("Memory allocation error - cannot allocate additional memory");
        progress_error(" for ogl facetted surface points update\n");
        return -1;
    }
    fsurf->max_pts = int32_t(new_pts);
    fsurf->max_facets = int32_t(new_facets);
    return 0;
}

int merge_ogl_fsurf(ogl_fsurf *source, ogl_fsurf *target)
{
    if (source->nfacets <= 0)
        return 0;
    const long need_pts = long(target->npts) + source->npts;
    const long need_facets = long(target->nfacets) + source->nfacets;
    int add_pts = 0, add_facets = 0;
    // The capacity at least doubles: with max_pts 100, 90 points in use and 20 to add, need_pts is
    // 110 and add_pts becomes max(110, 200) - 100 = 100.
    if (need_pts > target->max_pts || !target->points)
        add_pts = int(std::max(need_pts, 2L * target->max_pts) - target->max_pts);
    if (need_facets > target->max_facets || !target->facets)
        add_facets = int(std::max(need_facets, 2L * target->max_facets) - target->max_facets);
    if (add_pts > 0 || add_facets > 0) {
        // A record that has points but no facet array (or the reverse) is
        // given the missing one as well.
        if (add_pts == 0 && !target->points)
            add_pts = int(need_pts);
        if (add_facets == 0 && !target->facets)
            add_facets = int(need_facets);
        if (grow_ogl_fsurf_points(target, add_pts, add_facets) != 0)
            return -1;
    }
    if (source->npts > 0) {
        memcpy(target->points + size_t(target->npts) * 3, source->points, size_t(source->npts) * 3 * sizeof(double));
        if (source->uvpts)
            memcpy(target->uvpts + size_t(target->npts) * 2, source->uvpts, size_t(source->npts) * 2 * sizeof(double));
        else
            memset(target->uvpts + size_t(target->npts) * 2, 0, size_t(source->npts) * 2 * sizeof(double));
    }
    for (int i = 0; i < source->nfacets; i++) {
        ogl_facet &from = source->facets[i];
        ogl_facet &to = target->facets[target->nfacets + i];
        memcpy(to.normal, from.normal, sizeof to.normal);
        to.nloops = from.nloops;
        to.face_id = from.face_id;
        to.loops = from.loops;
        to.normals = from.normals;
        // The arrays now belong to target; without the nulls, releasing both records would free
        // them twice.
        from.loops = nullptr;
        from.normals = nullptr;
        int32_t *at = to.loops;
        // loops holds a count followed by that many point indexes, loop after loop. With 10 points
        // already in target, {3, 0, 1, 2} becomes {3, 10, 11, 12}; the count itself is not
        // shifted.
        for (int l = 0; at && l < to.nloops; l++) {
            const int32_t n = *at++;
            for (int k = 0; k < n; k++)
                at[k] += target->npts;
            at += n;
        }
    }
    // Raised last, since the copies and index shifts above need the former counts.
    target->npts += source->npts;
    target->nfacets += source->nfacets;
    return 0;
}
