// The surface check of faces read back from the kernel (option
// surf_check): for every face, check points made on the store's surface
// inside its loops are moved onto the nearest point of the kernel face and
// kept on the face as FACET_POINT attributes (x, y, z, u, v each); then the
// face's edges get theirs (ps_edge_check.h).
#ifndef QX_PARASOLID_READ_PS_SURFACE_CHECK_H
#define QX_PARASOLID_READ_PS_SURFACE_CHECK_H

struct gco_data;
struct ogl_fsurf;

// Checks one face entry (he_id its kernel tag). The status of the point
// comparison: 0 (also when the face gave no point), a kernel code or -1.
int surf_check_face_ps(gco_data *entries, int face_id);

// Compares the set's points with the kernel face and appends the face's
// FACET_POINT items: 0, the last kernel code, or -1 when the items cannot
// be stored (those appended before stay).
int surf_check_face_points_ps(gco_data *entries, int face_id, const ogl_fsurf *point_set);

// The nearest point of a kernel face to a point (model units in and out)
// and its distance; uv (two doubles) serves only the failure lines. 0 or -1.
int min_dist_to_face_ps(int face_tag, const double point[3], double *distance, double nearest[3], const double uv[2]);

// The facet tolerance of the check, settled at the first face of a run
// while surf_facet_tol is negative: QXL_SURF_FACET_TOL when at least 1e-5
// (model units), else 0.01 / units_factor. Returns it.
double settle_surf_check_facet_tol(void);

// The most FACET_POINT items a face takes beside what its attribute list
// holds: the list counts its items in 16 bits.
enum { SURF_CHECK_MAX_ITEMS = 32767 };

#endif
