// Shared steps of the decoders of CATIA V4 polynomial curves, edges,
// drafting curves and surfaces: the segment walk (bounded by the
// description), coefficients, the exact power-to-Bezier conversion, the
// used range, the joining of segments into one control polygon (by default
// or in continuity mode), and the B-spline block some elements carry.
#ifndef QX_CATIA4_READ_BSPLINE_DECODE_H
#define QX_CATIA4_READ_BSPLINE_DECODE_H

#include <vector>

enum {
    CAT_SEG_CURVE = 0,   // x, y and z coefficients behind a one-word header
    CAT_SEG_DRAFT = 1,   // x and y behind a one-word header
    CAT_SEG_EDGE = 2,    // u and v behind a two-word header with the patch numbers
    CAT_MAX_ORDER = 32,  // orders above this are refused
};

// The segments of a description, walked from word 4 (segment count H[12]).
struct cat_segments {
    int count = 0;
    int order = 0;        // the largest order k; degree k - 1
    std::vector<int> at;  // header word of each segment
    std::vector<int> orders;
    std::vector<int> patch_u;  // edges: the patch each segment lies in
    std::vector<int> patch_v;
};

// 0, or -1 after an error line when the count, a length or an order does
// not fit the description (no segment is read past lmat words).
int walk_cat_segments(const void *xmat, int lmat, int kind, cat_segments *s);

// Coefficients of segments 0 .. m - 1 (segment i >= count repeats segment
// i - count) into three arrays of m x order values, missing orders zero;
// z zero for drafting curves; for edges u and v shifted to their patch.
void get_cat_curve_coeffs(const void *xmat, const cat_segments &s, int kind, int m, double *cx, double *cy, double *cz);
void get_cat_dcurve_coeffs(const void *xmat, const cat_segments &s, int m, double *cx, double *cy, double *cz);

// The p + 1 Bezier points (x, y, z each) of the power-form segment of
// degree p, less the origin.
void power_to_bezier_segment(int p, const double *cx, const double *cy, const double *cz, const double origin[3],
                             double *points);
// Keeps the part of the Bezier segment between t0 and t1 (0 <= t0 < t1 <= 1).
void trim_bezier_segment(int p, double *points, double t0, double t1);

// The used range: *first and *last bound the segments used (first + 1 to
// last - 1, from 0), *q and *r the local start and end. 1 when trimmed.
int get_cat_curve_trim(const void *xmat, int lmat, const cat_segments &s, int kind, int *first, int *last, double *q,
                       double *r);

// A control polygon with its knots (store form: npoints + degree - 1).
struct cat_polygon {
    int degree = 0;
    std::vector<double> points;  // x, y, z each, relative to origin
    std::vector<double> knots;
    double origin[3] = {0, 0, 0};
    int npoints(void) const { return int(points.size() / 3); }
};

// Default joining of m segments of degree p (coefficients m x (p + 1)):
// Bezier segments sharing their end points, knots of full multiplicity,
// parameter lengths from the polygon. first and last are the segments used
// (from 0); q and r come back in knot parameters. 0, or -1.
int cat_curve_polygon(int m, int p, const double *cx, const double *cy, const double *cz, int first, int last,
                      double *q, double *r, bool tiny_rule, cat_polygon *out);
// Continuity mode: joints measured within tol, knot multiplicities lowered
// where they join smoothly, the polygon fitted. -1 (the caller joins by
// default) when the fit fails.
int cat_curve_cont_polygon(int m, int p, const double *cx, const double *cy, const double *cz, int first, int last,
                           double tol, double *q, double *r, cat_polygon *out);
struct pcurve;
// The NURBS pcurve of the polygon (weights 1), trimmed to q .. r when trim
// is 1; null after an error line when it cannot be made.
pcurve *cat_polygon_pcurve(const cat_polygon &pg, int trim, double q, double r);
// Removes the joint poles of full-multiplicity knots where the polygon runs
// straight through within tol (edges in continuity mode).
void remove_cat_knots(double tol, cat_polygon *pg);

// One direction of a B-spline block (sub-record 75).
struct cat_bspline_block {
    int len = 0;
    int npt = 0;
    int ndeg = 0;
    int irat = 0;
    int itype = 0;
    double vdeb = 0;
    double vfin = 0;
    std::vector<double> knots;  // npt + ndeg + 1 values when itype != 1
};
// The block of the element: u, and v for surfaces (null for curves). 0,
// or -1 when the element has none or it cannot be read.
int get_cat_nurbs_block(int model, int jent, cat_bspline_block *u, cat_bspline_block *v);

// The patches of a surface description (H[0] x H[1] patches from word 4,
// five header words each, the v index running fastest).
struct cat_patches {
    int nu = 0, nv = 0;
    int ku = 0, kv = 0;   // the largest orders
    std::vector<int> at;  // header word of patch (iu, iv) at iu * nv + iv
};
// 0, or -1 after an error line when the counts, a length or an order do
// not fit the description.
int walk_cat_patches(const void *xmat, int lmat, cat_patches *p);
// Coefficients padded to ku x kv (u index fastest), patch (iu, iv) at
// block iu + nu iv of each array.
void get_cat_surface_coeffs(const void *xmat, const cat_patches &p, double *cx, double *cy, double *cz);
// The (pv + 1) x (pu + 1) Bezier net (rows along v, x, y, z each) of one
// power-form patch, less the origin.
void power_to_bezier_patch(int pu, int pv, const double *cx, const double *cy, const double *cz, const double origin[3],
                           double *net);
// Default joining: every patch's Bezier net placed in the global net
// (pv nv + 1 rows of pu nu + 1 poles), knots pu zeros then pu copies of
// 1 .. nu (and likewise in v).
void cat_surface_polygon(const cat_patches &p, const double *cx, const double *cy, const double *cz,
                         const double origin[3], double *net, double *uknots, double *vknots);

struct psurface;
// Marks a corner of the pole net collapsed within tol (code 6) or whole
// boundary rows or columns collapsed there (5) in pdegen_code, with an
// error line; read_status is set unless the debug level is 200.
void check_psurface_partial_degen(psurface *s, double tol);

#endif
