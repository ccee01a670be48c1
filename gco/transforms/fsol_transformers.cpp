// Transformers of facetted solids (FCETSOL and FSOL2).
#include "gco/transforms/fsol_transformers.h"

#include <algorithm>
#include <cmath>

#include "gco/records/rec_fsol.h"
#include "gco/transforms/transform_entity.h"
#include "gco/transforms/transform_math.h"

namespace {

// Counts the vectors that turn with the solid. In layout 2 these are the first two thirds of the
// points array: with npts = 12, entries 0 to 7 are rotated and 8 to 11 stay as they are.
int vector_count(const fsol *rd, int layout)
{
    if (!rd->points || rd->npts <= 0)
        return 0;
    return layout == 2 ? 2 * (rd->npts / 3) : rd->npts;
}

// Reverses each loop of a facet's loop list in place: per loop its length
// n, then n point indexes.
void reverse_loop_runs(int32_t *loops, int nloops)
{
    if (!loops)
        return;
    int at = 0;
    for (int l = 0; l < nloops; l++) {
        // The length has to be read before stepping on, as it tells where the next loop starts.
        // {3, 5, 6, 7, 2, 8, 9} becomes {3, 7, 6, 5, 2, 9, 8}; a length of 0 or less moves on by
        // its own slot only.
        int n = loops[at];
        int32_t *run = loops + at + 1;
        if (n > 1)
            std::reverse(run, run + n);
        at += (n > 0 ? n : 0) + 1;
    }
}

void turn_facet_normals(fsol *rd, const double R[12])
{
    for (int f = 0; f < rd->nfac && rd->facets; f++)
        xf_times_m(rd->facets[f].normal, R);
}

}  // namespace

// Counts only the positions at the front of the array, the part that is scaled and translated:
// npts = 12 gives 6 in layout 1, 4 in layout 2 and 12 otherwise.
int fsol_point_count(const fsol *rd, int layout)
{
    if (!rd || rd->npts <= 0)
        return 0;
    return layout == 1 ? rd->npts / 2 : layout == 2 ? rd->npts / 3 : rd->npts;
}

int rotate_fsol(const double R[12], fsol **address)
{
    if (!address || !*address)
        return -1;
    fsol *rd = *address;
    for (int i = 0; i < rd->npts && rd->points; i++)
        xf_times_m(rd->points[i], R);
    turn_facet_normals(rd, R);
    return 0;
}

int rotate_fsol_texture_layout(const double R[12], fsol **address)
{
    if (!address || !*address)
        return -1;
    fsol *rd = *address;
    int n = vector_count(rd, 2);
    for (int i = 0; i < n; i++)
        xf_times_m(rd->points[i], R);
    turn_facet_normals(rd, R);
    return 0;
}

// Only the leading positions are moved; adding v to the vectors stored behind them would change
// their directions.
int translate_fsol(int layout, const double v[3], fsol **address)
{
    if (!address || !*address)
        return -1;
    fsol *rd = *address;
    int n = rd->points ? fsol_point_count(rd, layout) : 0;
    for (int i = 0; i < n; i++)
        xf_add(rd->points[i], v);
    return 0;
}

int transform_fsol(int layout, const double m[12], fsol **address)
{
    double R[12], s, det;
    if (!address || !*address || derive_transform_values(m, R, &s, &det) != 0)
        return -1;
    // Scaling and rotation come before the translation, so the offset in m + 9 is not scaled. With
    // s = 2, no rotation and offset (10, 0, 0), the point (1, 0, 0) goes to 12 in x; translated
    // first, it would go to 22.
    if (rescale_fsol_points(s, *address, layout) != 0)
        return -1;
    int status = layout == 2 ? rotate_fsol_texture_layout(R, address) : rotate_fsol(R, address);
    if (status != 0)
        return -1;
    return translate_fsol(layout, m + 9, address);
}

// The second argument is ignored. Loops hold point indexes, so their order is reversed without
// touching the points or the facet normals.
void reverse_fsol_facets(fsol *rd, int)
{
    if (!rd)
        return;
    for (int f = 0; f < rd->nfac && rd->facets; f++) {
        Facet &facet = rd->facets[f];
        // A negative count marks one loop of more than three vertices.
        reverse_loop_runs(facet.loops, facet.nloops < 0 ? 1 : facet.nloops);
    }
}

int rescale_fsol_points(double factor, fsol *rd, int layout)
{
    if (!rd)
        return -1;
    int n = rd->points ? fsol_point_count(rd, layout) : 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            rd->points[i][j] *= factor;
    return 0;
}

int rotate_fsol2(const double m[12], fsol2 **address)
{
    double R[12], s, det;
    if (!address || !*address || derive_transform_values(m, R, &s, &det) != 0)
        return -1;
    fsol2 *rd = *address;
    for (int i = 0; i < rd->npts; i++) {
        // Points take m itself, so a scale in it reaches them here, while normals take R, from
        // which the scale has been separated, and keep their length.
        if (rd->points)
            xf_times_m(&rd->points[i].x, m);
        if (rd->normals)
            xf_times_m(&rd->normals[i].x, R);
    }
    return 0;
}

int translate_fsol2(const double v[3], fsol2 **address)
{
    if (!address || !*address)
        return -1;
    fsol2 *rd = *address;
    for (int i = 0; i < rd->npts && rd->points; i++)
        xf_add(&rd->points[i].x, v);
    return 0;
}

// No separate scaling step is needed as in transform_fsol, because rotate_fsol2 already applies m
// to the points.
int transform_fsol2(const double m[12], fsol2 **address)
{
    return xf_rotate_then_translate(rotate_fsol2, translate_fsol2, m, address);
}

void reverse_fsol2_facets(fsol2 *rd)
{
    if (!rd)
        return;
    for (int f = 0; f < rd->nfac && rd->facets; f++)
        reverse_loop_runs(rd->facets[f].loops, rd->facets[f].nloops);
}

// Only the points are scaled; the normals are directions and stay unchanged.
int rescale_fsol2_points(double factor, fsol2 *rd)
{
    if (!rd)
        return -1;
    for (int i = 0; i < rd->npts && rd->points; i++) {
        rd->points[i].x *= factor;
        rd->points[i].y *= factor;
        rd->points[i].z *= factor;
    }
    return 0;
}
