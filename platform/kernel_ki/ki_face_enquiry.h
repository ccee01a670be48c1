// Enquiries of faces and surfaces that the face readers make
// (`rd_face_surf_ps`, `rd_face_surface`, `rd_plane_ps` and the surface
// readers): a face's surface and sense, parameter boxes of surfaces and
// faces, and B-spline forms of surfaces, of a face's stretch of its surface
// or of a box of parameters. Lengths in metres. Lists handed out are the
// caller's to delete.
#ifndef QX_PLATFORM_KERNEL_KI_KI_FACE_ENQUIRY_H
#define QX_PLATFORM_KERNEL_KI_KI_FACE_ENQUIRY_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The surface of a face and the face's sense (1: the face's normal runs
// along the surface's, 0: against it, as ATTGEO took it). A face without
// surface (a wire or minimum body's face, a face laid down by CRTOBY and
// not given one) answers KI_missing_geom (96) with both outputs 0.
void IDSOFF(const int *face, int *surface, int *sense, int *ifail);
// The parameter ranges of a surface: u low, u high, v low, v high. A
// periodic direction gives one period from its start; a direction without
// bounds (a plane, a cylinder's or a swept surface's length, a cone's
// length on its open side) the stretch whose points can lie in the
// modelling space (the cube from -500 to 500 metres), a cone stopping at
// its apex.
void ENSUPA(const int *surface, double range[4], int *ifail);

// A B-surface's own data (4006 only; another surface answers
// KI_bad_parameter): a real list of the poles (`dimension` 3, or 4 with
// the weight after x, y, z, the coordinates not multiplied by it) row by
// row (one row per v index, u varying fastest, as CRBSPS takes them), the
// orders and pole counts per direction, real lists of the u and v knots
// and an integer list of properties. A direction that is not periodic has
// n_poles + order knots; a periodic one (KI_property_u_periodic 13717 or
// KI_property_v_periodic 13718 in the properties) n_poles knots over one
// period and one more, the first plus the period.
void OUBSPS(const int *surface, int *poles, int *dimension, int *u_order, int *v_order, int *n_u_poles, int *n_v_poles,
            int *u_knots, int *v_knots, int *properties, int *n_properties, int *ifail);
// Any surface over a box of its parameters (u low, v low, u high, v high,
// the layout of PK_SURF_ask_uvbox) as a B-surface in the layout of OUBSPS:
// planes and analytic surfaces exactly (rational where they curve), swept
// and swung surfaces exactly over a B-spline form of their curve. The box
// must lie in the surface's parameter box (a periodic direction may start
// anywhere and span at most one period; a box beyond a bounded direction by
// no more than the parameter distance of the linear tolerance 1e-7 m is
// clamped to it, as Open CASCADE takes a face's parameter tolerance), else
// KI_bad_parameter; the
// tolerance must be positive. A surface the stand-in cannot convert
// answers KI_cant_make_bspline (993).
void OUBSSU(const int *surface, const double box[4], const double *tolerance, int *poles, int *dimension, int *u_order,
            int *v_order, int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots, int *properties,
            int *n_properties, int *ifail);
// The surface of a face over the face's parameter box (PK_FACE_find_uvbox),
// as OUBSSU gives it. A face without surface answers KI_missing_geom.
void OUBSFA(const int *face, const double *tolerance, int *poles, int *dimension, int *u_order, int *v_order,
            int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots, int *properties, int *n_properties, int *ifail);

// The box of the parameters a face covers on its surface: u low, v low,
// u high, v high, in the surface's own parameters (whatever the face's
// sense). A face on a periodic surface that goes round it whole spans one
// period. A face without surface answers KI_missing_geom.
int PK_FACE_find_uvbox(int face, double uvbox[4]);
// The parameter box of a surface (ENSUPA's ranges) in the layout of
// PK_FACE_find_uvbox.
int PK_SURF_ask_uvbox(int surface, double uvbox[4]);

#ifdef __cplusplus
}
#endif

#endif
