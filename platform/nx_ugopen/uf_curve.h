// Curves of the NX stand-in: points, lines, arcs, conics and splines in the
// work part, made on the work layer with the default creation settings.
// Coordinates are in the part's units, angles in radians.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_CURVE_H
#define QX_PLATFORM_NX_UGOPEN_UF_CURVE_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UF_CURVE_line_s {
    double start_point[3];
    double end_point[3];
} UF_CURVE_line_t, *UF_CURVE_line_p_t;

// An arc in the plane of its matrix: centre in the matrix's own coordinates
// (the absolute point mapped by the matrix rows: x.P, y.P, z.P), the angles
// measured from the matrix's X axis towards its Y axis.
typedef struct UF_CURVE_arc_s {
    tag_t matrix_tag;
    double start_angle;
    double end_angle;
    double arc_center[3];
    double radius;
} UF_CURVE_arc_t, *UF_CURVE_arc_p_t;

// conic_type 2 ellipse (k1, k2 the semi-axes, parameters are angles),
// 3 parabola (k1 the focal length), 4 hyperbola (k1, k2 the semi-axes).
typedef struct UF_CURVE_conic_s {
    int conic_type;
    tag_t matrix_tag;
    double rotation_angle;
    double start_param;
    double end_param;
    double center[3];
    double k1;
    double k2;
} UF_CURVE_conic_t, *UF_CURVE_conic_p_t;

// Spline data handed out: knots (num_poles + order) and poles (x w, y w,
// z w, w) are heap arrays for UF_free.
typedef struct UF_CURVE_spline_s {
    int num_poles;
    int order;
    logical is_rational;
    double *knots;
    double (*poles)[4];
    double start_param;
    double end_param;
} UF_CURVE_spline_t, *UF_CURVE_spline_p_t;

int UF_CURVE_create_point(const double point_coords[3], tag_t *point);
// A line of zero length is refused (NX_ERR_BAD_GEOMETRY).
int UF_CURVE_create_line(const UF_CURVE_line_t *line_coords, tag_t *line);
// Radius above zero, end angle above the start angle by at most 2 pi.
int UF_CURVE_create_arc(const UF_CURVE_arc_t *arc_coords, tag_t *arc);
int UF_CURVE_create_conic(const UF_CURVE_conic_t *conic_data, tag_t *conic);
int UF_CURVE_ask_point_data(tag_t point, double point_coords[3]);
int UF_CURVE_ask_line_data(tag_t line, UF_CURVE_line_t *line_coords);
int UF_CURVE_ask_arc_data(tag_t arc, UF_CURVE_arc_t *arc_coords);
int UF_CURVE_ask_conic_data(tag_t conic, UF_CURVE_conic_t *conic_data);
int UF_CURVE_ask_spline_data(tag_t spline, UF_CURVE_spline_t *spline_data);
// Trims the end of a spline nearest to ref_point at the point object
// `bounding_object`, which must lie on the curve within the part's distance
// tolerance. int_point and help_type are accepted and not used. Other
// curve kinds: NX_ERR_NOT_SUPPORTED.
int UF_CURVE_edit_trim_curve(tag_t curve, tag_t bounding_object, const double ref_point[3], const double int_point[3],
                             int help_type);

#ifdef __cplusplus
}
#endif

#endif
