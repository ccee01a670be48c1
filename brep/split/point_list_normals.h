// A list of points (3 doubles each, in the order of an edge) inverted onto
// one surface: per point its surface sample (9 doubles: foot, dP/du,
// dP/dv) and its (u, v). Each point starts from a (u, v) predicted from the
// two before it; a point whose distance jumps, or whose surface normal
// turns over against its neighbour's, is retried without a start and the
// nearer result kept. tol is the 3D tolerance of every projection. Results
// 0, or -1 (samples written so far stay; the caller gives the list up).
#ifndef QX_BREP_SPLIT_POINT_LIST_NORMALS_H
#define QX_BREP_SPLIT_POINT_LIST_NORMALS_H

struct gco_data;

// From the start of the list: the second point without a start, the first
// from it, then in order. Failures write two lines to the progress file.
int define_point_list_normals(const double *points, int n, gco_data *entries, int s, double tol, double *out9,
                              double *uv);

// From the start value in uv[0..1] with the reference normal Ng of the
// sample before the list: a first point that lands far off or outside the
// box (widened by 5 %) is projected again without a start.
int define_point_list_normals_from(const double *points, int n, gco_data *entries, int s, double tol,
                                   const double Ng[3], double *out9, double *uv);

// The fast path of an unclosed NURBS psurface without a collapsed side:
// an end point is inverted from the corners of the box, the rest from it.
// -1 when it does not apply or fails (nothing to report).
int invert_point_list_psurface(const double *points, int n, gco_data *entries, int s, double tol, double *out9,
                               double *uv);

// The entry of the edge fitters: the fast path, else from the middle of
// the list outwards in both directions. n >= 2.
int define_point_list_normals_mid(const double *points, int n, gco_data *entries, int s, double tol, double *out9,
                                  double *uv);

// How many projections the list inversions made, and how many of them were
// global retries, since the start of the process or the last reset.
struct point_list_counts {
    long projections;
    long retries;
};
point_list_counts get_point_list_counts();
void reset_point_list_counts();

#endif
