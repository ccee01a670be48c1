// The face curve list: the u,v curve of every entry of every loop of a
// face (x = u, y = v), each running the way its loop runs, kept in the
// face's edgecurve slots. An edge gets its 3D curve fitted onto the
// surface, a vertex loop the line along the collapsed side of the surface
// where its vertex lies, a degenerate entry the line joining its
// neighbours (or it leaves its loop); on a closed surface the curves are
// then moved by whole periods so that each loop joins.
//
// Every builder checks each id of the face against the store's entry count
// num_ents and refuses one that names nothing of its kind. A curve that
// cannot be made is reported and the builder goes on with the others; when
// the slot has no older curve, the face is marked failed (its he_id
// becomes FACE_CURVELIST_FAILED) after the error line has named the face
// by its he_id. A failed edge whose slot holds an older curve keeps it,
// unmarked; the result is still -1.
#ifndef QX_BREP_CHECK_FACE_CURVELIST_H
#define QX_BREP_CHECK_FACE_CURVELIST_H

struct gco_data;

// The he_id of a face whose curve list failed, and the one that the fit
// builders turn an earlier failure into before they start.
const int FACE_CURVELIST_FAILED = -9999;
const int FACE_CURVELIST_FAILED_BEFORE = -9998;

// How a build makes its curves.
enum face_curvelist_method {
    FCL_DEFAULT,   // create_edge_curve_by_type, fallback, forced retry
    FCL_TOL,       // the same within a caller's tolerance
    FCL_FIT,       // every edge by fit_edge_curve_uv_alt
    FCL_COMPLETE,  // as FCL_FIT, only the slots that are empty
};

struct face_curvelist_how {
    face_curvelist_method method;
    double tol;  // FCL_TOL
    int report;  // 1: the error lines of the entries are written
};

// The common build. 0, or -1 when a curve failed, the face carries the
// failure mark at the end (FCL_DEFAULT and FCL_TOL keep an earlier mark),
// or face_id is no face whose surface is in the store.
int build_face_curvelist(gco_data *entries, int num_ents, int face_id, const face_curvelist_how &how);

// The default build: tolerance 5e-5, error lines written. An edge whose
// fit fails gets create_edge_uv_curve (for an edge ending at a collapsed
// corner), then, with the option make_face_force, one more fit with
// make_face_force_pass set.
int make_face_curvelist(gco_data *entries, int num_ents, int face_id);

// Every edge by the general method (fit_edge_curve_uv_alt). An earlier
// failure mark is taken back to FACE_CURVELIST_FAILED_BEFORE first.
int make_face_curvelist_fit(gco_data *entries, int num_ents, int face_id);

// As make_face_curvelist_fit, for the slots that have no curve yet; a
// failed edge: "Error in generation of face %d simple edge data".
int complete_face_curvelist(gco_data *entries, int num_ents, int face_id);

// How many FACE entries of the store carry the failure mark: a caller that
// built many faces reports the count.
int count_failed_curvelist_faces(const gco_data *entries, int num_ents);

#endif
