// Face enquiries of the NX stand-in, by which the writer finds faces and
// limits: a face's surface type and data, its parameters at a point and
// its properties there, the intersection of a line with a plane, a datum
// plane or a face, and the planes and datum planes it cuts with. Lengths
// are part units; a face's (u, v) are its kernel surface's parameters
// (lengths in metres on planes, angles in radians round an axis).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_FACE_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_FACE_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Face types (UF_MODL_ask_face_type, _face_data).
#define UF_MODL_CYLINDRICAL_FACE 16
#define UF_MODL_CONICAL_FACE 17
#define UF_MODL_SPHERICAL_FACE 18
#define UF_MODL_TOROIDAL_FACE 19  // a torus, as every surface of revolution
#define UF_MODL_SWEPT_FACE 20     // a curve swept along a vector
#define UF_MODL_PLANAR_FACE 22
#define UF_MODL_REVOLVED_FACE 19    // a curve swung about an axis, a torus among them
#define UF_MODL_PARAMETRIC_FACE 43  // a B-surface
#define UF_MODL_OFFSET_FACE 65
#define UF_MODL_FOREIGN_FACE 66  // any other surface

// A plane (UF_plane_type) through a point with a normal (not of zero
// length; it is kept as a unit vector).
int UF_MODL_create_plane(double origin_point[3], double plane_normal[3], tag_t *plane_tag);
// A datum plane (UF_datum_plane_type) through a point with a normal, made by
// a new "DATUM_PLANE" feature; UF_MODL_ask_plane answers it as a plane.
int UF_MODL_create_fixed_dplane(const double point[3], const double direction[3], tag_t *dplane_tag);

// The type of a face (UF_MODL_..._FACE).
int UF_MODL_ask_face_type(tag_t face, int *type);
// A face's type, a point and a unit direction of its surface (a plane's
// point and normal; the axis point and axis of a cylinder, cone or torus;
// a sphere's centre and its pole axis; a swept surface's direction), the
// face's box (minimum x y z, maximum x y z), its radius (a cylinder's, a
// cone's at the point, a sphere's, a torus' major) and rad_data (a cone's
// half angle in radians, a torus' minor radius), and norm_dir 1 when the
// face's normal runs with the surface's, -1 against it.
int UF_MODL_ask_face_data(tag_t face, int *type, double point[3], double dir[3], double box[6], double *radius,
                          double *rad_data, int *norm_dir);
// The parameters (u, v) of the face's point nearest to ref_pnt, and that
// point.
int UF_MODL_ask_face_parm(tag_t face, double ref_pnt[3], double parm[2], double face_pnt[3]);
// At (u, v) of a face: the point, the first derivatives u1 and v1 (part
// units per parameter), the second derivatives u2 and v2 (0: not served),
// the unit normal of the face (out of the material of a solid), and the
// principal radii (0: not served).
int UF_MODL_ask_face_props(tag_t face, double param[2], double point[3], double u1[3], double v1[3], double u2[3],
                           double v2[3], double unit_norm[3], double radii[2]);

// Intersections of two objects: a line (UF_line_type) with a plane, a
// datum plane or a face, in either order. A point of the face's surface
// outside its boundary is no intersection; a line within `tolerance` (part
// units) of lying in the plane or surface answers NX_ERR_NOT_SUPPORTED, as
// does any other pair. Planes, cylinders and spheres are met in closed
// form, other surfaces by the modelling library's intersection. The line is its segment: its parameter runs from 0 at its start to
// 1 at its end; a face's are its (u, v), a plane has none (0). A point
// (UF_point_type) with a face, in either order, meets it once at the face's
// nearest point when that lies within `tolerance`, else nowhere. Out: the
// points, a heap array of records each on the heap (every record and then
// the array for UF_free; null when none).
#define UF_MODL_INTERSECT_POINT 1
typedef struct UF_MODL_intersect_info_s {
    int intersect_type;  // UF_MODL_INTERSECT_POINT
    struct {
        double coords[3];
        double object_1_u_parm, object_1_v_parm;
        double object_2_u_parm, object_2_v_parm;
    } intersect_point;
} UF_MODL_intersect_info_t, *UF_MODL_intersect_info_p_t;
int UF_MODL_intersect_objects(tag_t object1, tag_t object2, double tolerance, int *num_intersections,
                              UF_MODL_intersect_info_p_t **intersections);

// The box of a face's parameters: u minimum, u maximum, v minimum, v
// maximum, in its kernel surface's parameters (as UF_MODL_ask_face_props
// takes them).
int UF_MODL_ask_face_uv_minmax(tag_t face, double uv_min_max[4]);

#ifdef __cplusplus
}
#endif

#endif
