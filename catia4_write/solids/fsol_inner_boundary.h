// The inner side of the strip of facets that joins a grid-facetted face's
// exact boundary (its edge points) to its grid: for every boundary point an
// inner point offset a little into the face in u,v, shortened wherever it
// would reach the boundary, its own loop or another loop's strip; and the
// u,v snapping tolerances with which the inner points later meet the grid.
// A boundary polygon holds the face's loops one after the other; the
// vertex list holds the boundary index of every edge's first point,
// negated for the first edge of every loop after the first.
#ifndef QX_CATIA4_WRITE_SOLIDS_FSOL_INNER_BOUNDARY_H
#define QX_CATIA4_WRITE_SOLIDS_FSOL_INNER_BOUNDARY_H

#include <cstdint>

struct gco_data;

// inner receives g u,v points; du and dv come in as the first snapping
// tolerances and leave lowered where the strip needs it. ids (may be null)
// are the boundary points' ids: two neighbours of one id at other u,v make
// a pole segment, whose ends take their scales from their neighbours off
// it, so that the inner points there keep to the strip's width. 0, or -1
// after the message (scales that cannot be found, a boundary loop that
// crosses itself, an inner loop that cannot be untangled).
int build_inner_boundary(gco_data *entries, int surfid, const double *boundary, int g, const int32_t *vertices,
                         int nvertices, const int32_t *ids, double *du, double *dv, double *inner);

// The surface's length per unit u and per unit v at the point, by steps
// within the box. 0 or -1 (after the message when the surface cannot be
// evaluated).
int calc_uv_ratio(gco_data *entries, int surfid, const double point[2], double umin, double umax, double vmin,
                  double vmax, double *su, double *sv);

// The scales at every vertex and their extremes. 0, or -1 after the
// message.
int calc_uv_ratio_range(gco_data *entries, int surfid, const double *boundary, int g, const int32_t *vertices,
                        int nvertices, double *su, double *sv, double *su_min, double *su_max, double *sv_min,
                        double *sv_max);

void uv_box_2d(const double *points, int count, double *umin, double *umax, double *vmin, double *vmax);

// The inner point of point p (between prev and next) at distance d on its
// left, the u,v directions weighted by the scales.
void offset_boundary_point(const double prev[2], const double p[2], const double next[2], double su, double sv,
                           double d, double inner[2]);

// One loop's inner points kept off the loop's boundary, off the adjacent
// offsets and free of self-crossings (25 rounds at most); ratio holds
// each point's kept fraction of its first offset. 0 or -1 after the
// message.
int fix_inner_loop(const double *boundary, double *inner, int count, double *ratio);
void limit_offsets_by_loop(const double *boundary, double *inner, int count, double *ratio);
void limit_adjacent_offsets(const double *boundary, double *inner, int count, double *ratio);
int untangle_inner_loop(const double *boundary, double *inner, int count, double *ratio);

// The loops' strips held apart, every loop against every later one both
// ways.
void separate_inner_loops(const double *boundary, double *inner, int g, const int32_t *vertices, int nvertices,
                          double *ratio);

#endif
