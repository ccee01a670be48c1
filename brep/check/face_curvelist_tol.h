// The face curve list at a caller's tolerance, and the uv curve of one edge
// use chosen by the kind of its 3D curve.
#ifndef QX_BREP_CHECK_FACE_CURVELIST_TOL_H
#define QX_BREP_CHECK_FACE_CURVELIST_TOL_H

struct gco_data;
struct face;
struct pcurve;

// make_face_curvelist with the caller's 3D tolerance tol (the edge curves by
// create_edge_curve_by_type_tol, the fallback create_edge_uv_curve at the
// degenerate-point tolerance and tol); the error lines only when report is
// 1, the failure mark either way. With the option mfclt_check, a face
// built without the mark whose uv curves reach beyond the surface's box by
// more than 1 % of its u or v range loses all its uv curves: "WARNING:
// Special mfclt check failure for Face gco %d" and -1.
int make_face_curvelist_tol(gco_data *entries, int num_ents, int face_id, double tol, int report);

// The uv curve of one edge use on surface entry `surface` from curve entry
// `curve`, running the way the loop runs (reversed for a direction below
// 1); ends (6 doubles, may be null) gets the use's 3D start and end. On a
// plane a curve that lies on it is mapped exactly onto its axes; otherwise
// a conic by fit_edge_curve_uv, a string by map_string_edge_uv and, when
// that cannot map it, fit_edge_curve_uv, a pcurve by fit_pcurve_edge_uv and
// then fit_edge_curve_uv_alt. Another kind: "Error in creation of edge
// curve - unsupported curve type %d" and -1. 0 made, non-zero not.
int create_edge_curve_by_type(gco_data *entries, int surface, int curve, int direction, double *ends, pcurve **out);

// The same within tol: a conic by fit_edge_curve_uv_tol, a string by
// map_string_edge_uv and then fit_edge_curve_uv_tol, a pcurve by
// fit_pcurve_edge_uv_tol alone.
int create_edge_curve_by_type_tol(gco_data *entries, int surface, int curve, int direction, double tol, double *ends,
                                  pcurve **out);

// Takes entry k (counted over all loops) out of loop `domain` of the face:
// its u,v curve freed, the later entries moved up, the loop one shorter.
void remove_face_entry(face *f, int domain, int k);

#endif
