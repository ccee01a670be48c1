// The face curve list at a caller's tolerance: every entry of every loop
// of a face gets its curve in the surface's parameters (x = u, y = v),
// running the way its loop runs.
#ifndef QX_BREP_CHECK_FACE_CURVELIST_TOL_H
#define QX_BREP_CHECK_FACE_CURVELIST_TOL_H

struct gco_data;
struct face;
struct pcurve;
struct plane;

// Rebuilds the u,v curves of the face. On a PLANE each edge's 3D curve
// (conic, string or pcurve) is mapped onto the plane's axes, exactly, when
// its control points lie within tol of the plane; other edges, and edges on
// other surfaces, are fitted within tol (fit_edge_curve_uv_tol); an entry without
// geometry gets the straight line from the curve before it to the curve
// after it, and leaves its loop when that line is shorter than the
// degenerate-point tolerance (0.01 / units_factor). On a closed surface the
// curves are then moved by whole periods (align_face_curvelist_periods).
// A vertex loop gets the line along the collapsed side of the surface's
// box where its vertex lies (make_vertex_loop_curve). Error lines only when report
// is 1; any failure marks the face (he_id -9999). 0, or -1 when a curve
// failed, the face was marked already, or the ids of the face name nothing
// of their kind among the num_ents entries.
int make_face_curvelist_tol(gco_data *entries, int num_ents, int face_id, double tol, int report);

// The u,v curve of one edge use on the surface: exact on a plane (pl not
// null) when the edge's curve lies within tol of it, else fitted. An edge
// curve other than a conic, string or pcurve: "Error in creation of edge
// curve - unsupported curve type %d" and -1.
int create_edge_curve_by_type_tol(gco_data *entries, int num_ents, int surface_id, int edge_id,
                                  int sense, double tol, const plane *pl, pcurve **out);

// Takes entry k (counted over all loops) out of loop `domain` of the face:
// its u,v curve freed, the later entries moved up, the loop one shorter.
void remove_face_entry(face *f, int domain, int k);

#endif
