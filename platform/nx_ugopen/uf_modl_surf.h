// Surfaces of the NX stand-in: B-surfaces, planes through three points,
// revolved features and tabulated sheets, with the enquiries the reader
// and the tests use. A revolved feature or tabulated sheet keeps a copy of
// its generator curve as its output, so that the writer may delete the
// curve it made the feature from.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_SURF_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_SURF_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_bsurface_type 43             // the stand-in's number for B-surfaces
#define UF_feature_revolved_subtype 2   // of UF_feature_type
#define UF_feature_tabulated_subtype 3  // of UF_feature_type
#define UF_feature_trimmed_subtype 4    // of UF_feature_type: a trimmed sheet

typedef struct UF_MODL_bsurface_s {
    int num_poles_u;
    int num_poles_v;
    int order_u;
    int order_v;
    int is_rational;
    double *knots_u;     // num_poles_u + order_u
    double *knots_v;     // num_poles_v + order_v
    double (*poles)[4];  // v outer, u inner: x w, y w, z w, w
} UF_MODL_bsurface_t;

// A B-surface: orders 2 to 25, at least as many poles as the order in each
// direction, knots non-decreasing with a span that is not empty, every
// weight above 0. NX_ERR_BAD_GEOMETRY for counts, orders or values that are
// not finite, NX_ERR_KNOTS_DECREASE, NX_ERR_BAD_WEIGHT; nothing is made on
// failure. The fix-up outputs are set to 0: the data is never changed.
int UF_MODL_create_bsurf(int num_poles_u, int num_poles_v, int order_u, int order_v, const double knots_u[],
                         const double knots_v[], const double poles[], tag_t *bsurf, int *knot_fixup, int *pole_fixup);
// The data of a B-surface, in heap arrays released by UF_MODL_free_bsurf_data.
int UF_MODL_ask_bsurf(tag_t bsurf, UF_MODL_bsurface_t *data);
int UF_MODL_free_bsurf_data(UF_MODL_bsurface_t *data);
// The point of a B-surface at (u, v) within its knot range.
int UF_MODL_evaluate_bsurf(tag_t bsurf, double u, double v, double point[3]);

// A revolved feature: the single curve of `objects` turned about the axis
// through `point` along `direction` from limit[0] to limit[1] degrees (texts
// of numbers). The feature list holds the new feature. NX_ERR_BAD_ARGUMENT
// for limits that are not finite numbers, an end not above the start, a
// sweep beyond 360 + 1e-6 or a direction of zero length; NX_ERR_WRONG_TYPE
// when the object is not a curve.
int UF_MODL_create_revolved(uf_list_p_t objects, char *limit[2], double point[3], double direction[3], int sign,
                            uf_list_p_t *features);
// Axis point, unit direction, start and end angle (degrees) of a revolved
// feature; along its unit direction, the two limits of a tabulated sheet.
int UF_MODL_ask_revolved(tag_t feature, double point[3], double direction[3], double limits[2]);
int UF_MODL_ask_tabulated(tag_t feature, double direction[3], double limits[2]);

// A plane (type UF_plane_type) through three points: origin the first,
// normal unit((p2 - p1) x (p3 - p1)). *plane stays NULL_TAG when the points
// are collinear or not finite.
void uf5374(const double p1[3], const double p2[3], const double p3[3], tag_t *plane);
int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3]);
// The origin and unit normal of a plane, every argument by address; *status
// is 0 or the failure status of UF_MODL_ask_plane (the outputs are then
// left alone).
void uf5375(const tag_t *plane, double origin[3], double normal[3], int *status);
// The sizes of a B-surface, every argument by address: its pole counts and
// orders in u and v; *status 0 or the failure status of UF_MODL_ask_bsurf
// (the outputs are then left alone).
void uf5464(const tag_t *bsurface, int *num_poles_u, int *num_poles_v, int *order_u, int *order_v, int *status);
// The data of a B-surface into the caller's arrays, sized by uf5464: the
// u and v knots (pole count + order each), the poles v outer, u inner, four
// values each (x w, y w, z w, w), and whether it closes in u and in v (1
// where its knots are clamped at both ends and its first and last rows of
// poles in that direction coincide, else 0). *status as uf5464's.
void uf5441(const tag_t *bsurface, int *u_closed, int *v_closed, double knots_u[], double knots_v[], double poles[],
            int *status);
// A tabulated sheet: the curve *curve swept along the unit direction from
// lim1 to lim2 (distances along it). *sheet stays NULL_TAG when the curve is
// missing, the direction is not of unit length or lim2 does not exceed lim1.
void uf5340(const tag_t *curve, const double *lim1, const double *lim2, const double direction[3], tag_t *sheet);

// Trims the B-surface *surface to loops of curves, every argument by
// address: *num_loops loops, loop l of curves_per_loop[l] curves and of type
// loop_types[l] (1 for the first, the outer loop; 2 for every other), the
// curves one after the other in `curves` with their directions (1 along the
// curve, -1 against it). *trim_flag must be 1. As in NX the trim makes a
// sheet body of one face that lies on the B-surface (a kernel copy of it
// is the face's geometry), bounded by the loops; the B-surface keeps its
// tag. The trim is a feature ("TRIMMED_SHEET", subtype
// UF_feature_trimmed_subtype) whose body is that sheet
// (UF_MODL_ask_feat_body), whose parent is the B-surface and whose objects
// are copies of the curves, so that the curves may be deleted. Loops the
// kernel cannot bound a face with (loops that cross, a parabola or
// hyperbola among the curves) leave the feature without a body and the
// status as it is. *status: 0; 13 when made although a
// curve leaves the sheet by more than the tolerance; nothing is made for
// 1 a surface that is no B-surface of the work part, 2 a tolerance that is
// not above 0, 3 another trim flag, 4 no loop, 5 a loop without curves, 6 a
// wrong loop type, 7 a tag that is no curve of the work part, 8 a direction
// other than 1 or -1, 9 a loop whose curves do not end where the next one
// starts (the last where the first starts) within the tolerance.
void uf5409(const tag_t *surface, const double *tolerance, const int *trim_flag, const int *num_loops,
            const int curves_per_loop[], const int loop_types[], const tag_t curves[], const int directions[],
            int *status);
// The stand-in's own enquiry of a trimmed sheet feature: the sheet (0 when
// it is gone), the tolerance, and per loop its curve count and type, per
// curve its direction, in heap arrays for UF_free.
int nx_ask_trimmed_sheet(tag_t feature, tag_t *sheet, double *tolerance, int *num_loops, int **curves_per_loop,
                         int **loop_types, int **directions);

#ifdef __cplusplus
}
#endif

#endif
