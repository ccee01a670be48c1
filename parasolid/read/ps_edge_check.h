// The edge point check of faces read back from the kernel: samples of a
// store edge's curve moved onto the kernel's edge and kept, where the edge
// is sharp, as one FACET_POINT attribute of the edge (x, y, z per point).
#ifndef QX_PARASOLID_READ_PS_EDGE_CHECK_H
#define QX_PARASOLID_READ_PS_EDGE_CHECK_H

struct gco_data;

// Checks one edge entry (he_id its kernel tag) with chord tolerance
// surf_facet_tol, angle 0.51 and length 10 mm: 0 or the last kernel code;
// -1 when its curve cannot be sampled (nothing written then).
int surf_check_edge_ps(gco_data *entries, int edge_id);

// Samples of a curve record by its entity type (2 conic of kind a, e, h or
// p; 3 string; 6 pcurve) in a new array (free()). 0, or -1 for another
// kind or a failed sampling.
int sample_edge_curve_for_check(void *curve, int curve_type, double chord_tol, double angle_tol, double max_length,
                                int *count, double **points);

// The angle (radians, 0 to pi) between the normals of the surfaces of the
// edge's two faces at the point, whatever the faces' directions. 0, or -1
// for an edge without two faces or where a projection or normal fails.
int calc_edge_face_angle(gco_data *entries, int edge_id, const double point[3], double *angle);

// The most points one edge keeps: its FACET_POINT item holds 3 values a
// point in a 16-bit count.
enum { SURF_CHECK_MAX_EDGE_POINTS = 32767 / 3 };

#endif
