// The face curve list builders; see face_curvelist.h.
#include "brep/check/face_curvelist.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/vertex_loop_curves.h"
#include "brep/split/edge_fitters.h"
#include "brep/split/edge_uv_curve.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

namespace {

// Read only by the create_edge_uv_curve fallback of the default build: create_edge_curve_by_type
// takes no tolerance, and the fit methods return before it is used.
const double kFaceCurvelistTol = 5e-5;

// The range test must come first, since the id is then used as an index. Callers cast the entity
// to the record type right after a true answer.
bool entry_of(const gco_data *entries, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

// The 0.01 is scaled by the units factor: a factor of 10 gives 0.001. A factor of 0 or less, or of
// 1000 and more, leaves 0.01 as it is.
double degenerate_point_tol()
{
    const double uf = translator_options.units_factor;
    return uf > 0 && uf < 1000 ? 0.01 / uf : 0.01;
}

// The slot takes over the curve c and frees the one it held, so the caller must not free c
// afterwards.
void set_curve(face *f, int k, pcurve *c)
{
    if (f->edgecurve[k])
        free_pcurve(&f->edgecurve[k]);
    f->edgecurve[k] = c;
}

// The 3D curve of an edge entry, or -1 when the id names no edge whose
// curve is in the store.
int edge_curve_id(const gco_data *entries, int num_ents, int edge_id)
{
    if (!entry_of(entries, num_ents, edge_id, EDGE))
        return -1;
    const int c = static_cast<const edge *>(entries[edge_id].entity)->curvid;
    // The kind of curve is not tested here; create_edge_curve_by_type refuses what it cannot
    // handle.
    return c >= 0 && c < num_ents && entries[c].header && entries[c].entity ? c : -1;
}

// The uv curve of one edge use by the build's method: 0 with *out or -1.
int make_edge_use_curve(gco_data *entries, int surface, int curve, int direction, const face_curvelist_how &how,
                        pcurve **out)
{
    // The fitters write the 3D ends of the use here; nothing in this function reads them.
    double ends[6];
    *out = nullptr;
    // The fit methods have a single attempt: neither the collapsed-corner fallback nor the forced
    // retry below applies to them.
    if (how.method == FCL_FIT || how.method == FCL_COMPLETE)
        return fit_edge_curve_uv_alt(entries, surface, curve, direction, ends, out) == 0 ? 0 : -1;
    const bool tol = how.method == FCL_TOL;
    const double fit_tol = tol ? how.tol : kFaceCurvelistTol;
    if ((tol ? create_edge_curve_by_type_tol(entries, surface, curve, direction, fit_tol, ends, out)
             : create_edge_curve_by_type(entries, surface, curve, direction, ends, out)) == 0)
        return 0;
    *out = nullptr;
    // An edge that ends at a collapsed corner fits once its ends sit on it.
    if (create_edge_uv_curve(entries, surface, curve, direction < 1 ? -1 : 1, degenerate_point_tol(), fit_tol, ends,
                             out) == 0)
        return 0;
    *out = nullptr;
    if (translator_options.make_face_force <= 0)
        return -1;
    // This is a global switch, so it is set around one call only and cleared before the result is
    // looked at; no return path leaves it on for later edges.
    translator_options.make_face_force_pass = 1;
    const int forced = tol ? create_edge_curve_by_type_tol(entries, surface, curve, direction, fit_tol, ends, out)
                           : create_edge_curve_by_type(entries, surface, curve, direction, ends, out);
    translator_options.make_face_force_pass = 0;
    if (forced != 0)
        *out = nullptr;
    return forced == 0 ? 0 : -1;
}

// Carried through one build so that every failure is reported alike. The label is a copy because
// entry_failed overwrites he_id at the first failure, and later error lines must still name the
// face.
struct build_state {
    gco_data *entries;
    int face_id;
    int label;  // the face's he_id (or id) as it was when the build began
    const face_curvelist_how *how;
    int result;
};

// Reports one failed entry and marks the face.
void entry_failed(build_state &b, const char *text)
{
    // Only FCL_TOL can be silenced; the other methods print whatever report holds. Silence affects
    // the text alone, the mark and the result are set either way.
    const bool quiet = b.how->method == FCL_TOL && b.how->report != 1;
    if (!quiet)
        progress_error(text, b.label);
    b.entries[b.face_id].he_id = FACE_CURVELIST_FAILED;
    b.result = -1;
}

}  // namespace

// Works in two passes over the slots: real edges and vertex loops first, then the degenerate
// entries, which need their neighbours' curves. Period alignment comes last, when the face is not
// marked failed.
int build_face_curvelist(gco_data *entries, int num_ents, int face_id, const face_curvelist_how &how)
{
    if (!entries || !entry_of(entries, num_ents, face_id, FACE))
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    const int surface = f->surfid;
    // The upper bound has to be tested here: create_edge_curve_by_type checks the surface id only
    // for being negative.
    if (surface < 0 || surface >= num_ents || !entries[surface].header || !entries[surface].entity)
        return -1;
    // A face without loops may have null arrays; with loops, all four are needed by the passes
    // below.
    if (f->ndom < 0 || (f->ndom > 0 && (!f->nedges || !f->edgeptr || !f->direction || !f->edgecurve)))
        return -1;
    // A reference, so that the test after both passes sees a mark written by entry_failed.
    gco_data &fe = entries[face_id];
    const bool fit = how.method == FCL_FIT || how.method == FCL_COMPLETE;
    // Without this an old mark would make the test at the end report failure even after every
    // curve was made.
    if (fit && fe.he_id == FACE_CURVELIST_FAILED)
        fe.he_id = FACE_CURVELIST_FAILED_BEFORE;
    // A negative he_id, such as either failure mark, is no use as a name, so the entry id stands
    // in: face 42 with he_id -9998 is reported as 42.
    build_state b{entries, face_id, fe.he_id >= 0 ? fe.he_id : face_id, &how, 0};
    const bool complete = how.method == FCL_COMPLETE;

    for (int k = 0, n = face_entry_count(f); k < n; k++) {
        const int id = f->edgeptr[k];
        if (id == 0 || (complete && f->edgecurve[k]))
            continue;
        pcurve *c = nullptr;
        // A negative entry stands for a vertex loop and holds the negated vertex id: -17 means
        // entry 17.
        if (id < 0) {
            if (-id < num_ents && make_vertex_loop_curve(entries, surface, -id, &c) == 0)
                set_curve(f, k, c);
            else
                entry_failed(b, "Error in generation of face %d vertex loop data\n");
            continue;
        }
        const int curve = edge_curve_id(entries, num_ents, id);
        if (curve >= 0 && make_edge_use_curve(entries, surface, curve, f->direction[k], how, &c) == 0) {
            set_curve(f, k, c);
        } else if (complete) {
            // Completion visits empty slots only, so a failure here always leaves a gap and always
            // marks the face.
            entry_failed(b, "Error in generation of face %d simple edge data\n");
        } else if (!f->edgecurve[k]) {
            entry_failed(b, "Error in generation of face %d edge data\n");
        } else {
            // The older curve still fills the slot, so the face stays unmarked and goes on to the
            // alignment, though the result tells of the failure.
            b.result = -1;
        }
    }
    // The degenerate entries join their neighbours, whose curves are made.
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++)
        for (int j = 0; j < f->nedges[d]; j++) {
            // k counts over all loops. The step of the outer loop adds nedges[d] after the body,
            // so it uses the shortened count: a first loop of 4 entries that loses one makes the
            // second start at 3.
            const int k = first + j;
            if (f->edgeptr[k] != 0 || (complete && f->edgecurve[k]))
                continue;
            // The call may take the entry out of its loop. With 5 entries and j = 2, a drop to 4
            // sets j back to 1, and the loop step brings it to 2 again for the entry that moved
            // up.
            const int before = f->nedges[d];
            if (make_degenerate_edge_curve(entries, num_ents, face_id, d, j, k) != 0)
                entry_failed(b, "Error in generation of face %d degenerate edge data\n");
            else if (f->nedges[d] < before)
                j--;  // the entry that moved into its place is next
        }
    // A face with a missing curve is not aligned. For FCL_DEFAULT and FCL_TOL a mark from before
    // the build ends here too.
    if (fe.he_id == FACE_CURVELIST_FAILED)
        return -1;
    align_face_curvelist_periods(f, entries);
    return b.result;
}

int make_face_curvelist(gco_data *entries, int num_ents, int face_id)
{
    const face_curvelist_how how{FCL_DEFAULT, kFaceCurvelistTol, 1};
    return build_face_curvelist(entries, num_ents, face_id, how);
}

int make_face_curvelist_fit(gco_data *entries, int num_ents, int face_id)
{
    const face_curvelist_how how{FCL_FIT, kFaceCurvelistTol, 1};
    return build_face_curvelist(entries, num_ents, face_id, how);
}

int complete_face_curvelist(gco_data *entries, int num_ents, int face_id)
{
    const face_curvelist_how how{FCL_COMPLETE, kFaceCurvelistTol, 1};
    return build_face_curvelist(entries, num_ents, face_id, how);
}

int count_failed_curvelist_faces(const gco_data *entries, int num_ents)
{
    // Faces at FACE_CURVELIST_FAILED_BEFORE are not counted, so one repaired by a fit build drops
    // out. A null store gives 0.
    int count = 0;
    for (int id = 0; entries && id < num_ents; id++)
        count += entry_of(entries, num_ents, id, FACE) && entries[id].he_id == FACE_CURVELIST_FAILED;
    return count;
}
