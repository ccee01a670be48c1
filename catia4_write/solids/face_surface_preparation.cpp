// The face surface pass for CATIA V4: surfaces to planes or psurfaces in
// patch form, edge curves onto the patch numbers, small edges, slivers and
// small patches away, loops ordered.
#include "catia4_write/solids/face_surface_preparation.h"
#include "catia4_write/approx/surface_refit.h"
#include "catia4_write/solids/edge_patch_curves.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/face_domain_order.h"
#include "catia4_write/solids/small_patches.h"
#include "catia4_write/solids/surface_to_psurface.h"
#include "brep/check/face_corners.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/planar_psurfaces.h"
#include "brep/check/short_edges.h"
#include "brep/facets/surface_ranges.h"
#include "brep/prep/sliver_faces.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Each live face is taken once: its surface becomes a plane or a psurface in patch form, then its
// loop curves are rewritten in patch numbers. The order matters, because the edge step translates
// parameters through the breakpoint maps that the surface step produced, and loops are ordered
// only when the curves are final. This state carries the store, the tolerances and the number of
// faces on each surface. Maps of a shared surface are kept for its later faces and freed at the
// end. A face that cannot be prepared is marked out of use and counted, while a failed patch
// conversion ends the pass.
struct pass_state {
    gco_block *store;
    // The caller's counter. Erased faces and errors that end the pass both add to it.
    int *errors;
    double c;  // point tolerance
    double p;  // small-patch tolerance
    double m;  // minimum patch width, -1 without talven_min
    // Counted once before the first face. A count above 1 means that changing the surface's
    // parameters would strand the curves of another face.
    std::unordered_map<int, int> faces_on_surface;
};

// The breakpoints of one surface and its characteristic lengths.
struct surface_maps {
    // The maps hold heap arrays and copying this struct copies only the pointers, so just one copy
    // may free them.
    breakpoint_map u{0, nullptr, nullptr};
    breakpoint_map v{0, nullptr, nullptr};
    // Filled when a NURBS surface is scaled; for planes and the other psurface forms both stay 0.
    double L_u = 0, L_v = 0;
    int mode = 1;  // segmentation mode of the surface as it was first met
};

gco_data *ents(pass_state &s)
{
    return s.store->gco_data;
}

// Null is also how later steps learn that deleting an edge has taken the face with it.
face *face_of(pass_state &s, int id)
{
    gco_data &e = ents(s)[id];
    if (e.he_id < 0 || !e.header || e.header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(e.entity);
}

// Only the mark is set. The record stays in the store, but face_of no longer returns it.
void erase_face(pass_state &s, int id)
{
    ents(s)[id].he_id = -1;
    (*s.errors)++;
}

int face_total(const face *f)
{
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    return total;
}

// The small-patch tolerance for one surface: p, but never more than a
// thousandth of the diagonal of the surface's pole box. A patch is merged
// away as collapsed; with p alone (0.002 mm at most) every patch of a
// surface a few thousandths of a millimetre across (the wall of a 0.002 mm
// hole) was "collapsed", the surface lost its shape and the face its curves.
double small_patch_tolerance(const pass_state &s, const psurface *ps)
{
    // The first pole sets both corners, so the zeros here never enter the box.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (int r = 0; ps && ps->rows && r < ps->nrows; r++)
        for (int c = 0; ps->rows[r] && c < ps->ncols; c++) {
            const double *q = ps->rows[r] + 4 * c;
            for (int k = 0; k < 3; k++) {
                lo[k] = any ? std::fmin(lo[k], q[k]) : q[k];
                hi[k] = any ? std::fmax(hi[k], q[k]) : q[k];
            }
            any = true;
        }
    if (!any)
        return s.p;
    const double diagonal = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                      (hi[2] - lo[2]) * (hi[2] - lo[2]));
    // With p 0.002 a surface 0.5 across gets 0.0005, and one 10 across keeps 0.002. A diagonal of
    // 0 falls back to p.
    return diagonal > 0.0 ? std::fmin(s.p, 1e-3 * diagonal) : s.p;
}

// A tenth of the point tolerance leaves room for the error that the later curve conversion adds.
bool rebuild_curves(pass_state &s, int face_id)
{
    return make_face_curvelist_tol(ents(s), s.store->num_ents, face_id, 0.1 * s.c, 1) == 0;
}

void not_fully_defined(pass_state &s, int face_id)
{
    progress_error("Error - face %d is not fully defined\n", face_id);
    erase_face(s, face_id);
}

// A NURBS psurface with an interior knot repeated to its degree: patches
// that join with positional continuity only.
bool has_c0_knot(const double *k, int n, int degree)
{
    // The stored end knots are repeated to the degree as well, so a full run counts only away from
    // both ends. For cubic knots 0,0,0,1,1,1,2,2,2 the run at 1 reaches 3 and gives true.
    const double eps = 1e-7 * std::fabs(k[n - 1] - k[0]);
    int run = 1;
    for (int i = 1; i < n; i++) {
        run = k[i] - k[i - 1] <= eps ? run + 1 : 1;
        if (run >= degree && std::fabs(k[i] - k[0]) > eps && std::fabs(k[n - 1] - k[i]) > eps)
            return true;
    }
    return false;
}

// 0 (edges by their 3D curves) on a surface that is not smooth, else 1.
int segmentation_mode(pass_state &s, int surf)
{
    // Without the nsmooth option every surface takes mode 1, in which the edges are converted from
    // their u,v curves.
    if (!translator_options.nsmooth)
        return 1;
    gco_data &e = ents(s)[surf];
    if (!e.header || e.header->entity_type != PSURFACE || !e.entity)
        return 1;
    const psurface *ps = static_cast<const psurface *>(e.entity);
    if (ps->form != 'n' || !ps->uknots || !ps->vknots)
        return 1;
    if (has_c0_knot(ps->uknots, ps->ncols + ps->degree_u - 1, ps->degree_u) ||
        has_c0_knot(ps->vknots, ps->nrows + ps->degree_v - 1, ps->degree_v))
        return 0;
    return 1;
}

// Only the first entry is looked at, as a sign of whether the face has a curve list at all.
bool first_loop_lacks_curve(const face *f)
{
    return f->ndom > 0 && f->nedges[0] > 0 && (!f->edgecurve || !f->edgecurve[0]);
}

// Step 4: a curve list where needed, surfaces extended to the face, a
// plane far outside the model moved onto its face. false when the face was
// erased.
bool prepare_curve_list(pass_state &s, int face_id, int kind, bool converted)
{
    // kind is the type read before the surface was converted. A face that came with an RSURFACE
    // therefore gets new curves even if it already had some.
    face *f = face_of(s, face_id);
    if (kind == RSURFACE || first_loop_lacks_curve(f)) {
        if (!rebuild_curves(s, face_id)) {
            not_fully_defined(s, face_id);
            return false;
        }
        // The extension works from the face's box, so it has to follow the rebuild of the curves.
        if (kind == RSURFACE && !converted)
            extend_surface_to_face_box(ents(s), face_id);
        return true;
    }
    // A surface already in patch form for another face keeps its range.
    if (kind == PSURFACE && !converted) {
        extend_surface_to_face_box(ents(s), face_id);
    } else if (kind == PLANE) {
        const plane *pl = static_cast<const plane *>(ents(s)[f->surfid].entity);
        const double D = catia_prep_model_dim;
        // One coordinate beyond the model dimension is enough. Moving the origin shifts the curves
        // by the same amount, so the face stays where it is in space.
        if (std::fabs(pl->org[0]) > D || std::fabs(pl->org[1]) > D || std::fabs(pl->org[2]) > D) {
            progress_warning("Warn: Found face gco id %d on invalid plane gco id %d\n", face_id, f->surfid);
            progress_warning("      Moving plane to face\n");
            move_plane_origin_to_face(ents(s), s.store->num_ents, face_id);
        }
    }
    return true;
}

// Step 5: a flat 2 x 2 psurface becomes a plane.
void make_plane(pass_state &s, int face_id)
{
    face *f = face_of(s, face_id);
    const int surf = f->surfid;
    gco_data &e = ents(s)[surf];
    psurface *ps = static_cast<psurface *>(e.entity);
    // Four corner poles are the one net accepted here; a larger flat surface stays a psurface.
    if (ps->ncols != 2 || ps->nrows != 2)
        return;
    plane *pl = nullptr;
    // Nothing has been changed up to this point, so a surface that is not flat enough needs no
    // undoing.
    if (convert_psurface_to_plane(ps, &pl, 0.1 * s.c) != 0 || !pl)
        return;
    int ucode = 0, vcode = 0;
    double box[4];
    // Where a side is collapsed, the loop may have an entry with edge id 0 running along it. A
    // plane has no such side, so these entries have to go.
    check_psurface_degenerate(ps, s.c, &ucode, &vcode, box);
    // The face as it is, for when the plane cannot take its curves: the
    // rebuild may have replaced some of them and marked the face failed.
    const int face_he = ents(s)[face_id].he_id;
    // These must be real copies, since the rebuild on the plane may free the originals.
    std::vector<pcurve *> kept_curves;
    if (f->edgecurve)
        for (int k = 0, total = face_total(f); k < total; k++)
            kept_curves.push_back(f->edgecurve[k] ? copy_pcurve(&f->edgecurve[k]) : nullptr);
    // Both lists stay empty when no side is collapsed, and the undo below uses that to tell
    // whether the loop was shortened.
    std::vector<int> saved_edges, saved_dirs;
    if ((ucode || vcode) && f->ndom > 0) {
        saved_edges.assign(f->edgeptr, f->edgeptr + f->nedges[0]);
        saved_dirs.assign(f->direction, f->direction + f->nedges[0]);
        int kept = 0;
        const int total = face_total(f);
        // Only the first loop is closed up. With edges 12, 0, 15, 17 and a second loop 20, 21,
        // three entries stay and removed is 1.
        for (int k = 0; k < f->nedges[0]; k++)
            if (f->edgeptr[k] != 0) {
                f->edgeptr[kept] = f->edgeptr[k];
                f->direction[kept] = f->direction[k];
                if (f->edgecurve)
                    f->edgecurve[kept] = f->edgecurve[k];
                kept++;
            } else if (f->edgecurve) {
                free_pcurve(&f->edgecurve[k]);
            }
        const int removed = f->nedges[0] - kept;
        // Later loops slide down by the same number, because their start is found by summing the
        // edge counts. In the example 20 and 21 move from places 4 and 5 to 3 and 4.
        for (int k = f->nedges[0]; k < total; k++) {
            f->edgeptr[k - removed] = f->edgeptr[k];
            f->direction[k - removed] = f->direction[k];
            if (f->edgecurve)
                f->edgecurve[k - removed] = f->edgecurve[k];
        }
        // The last places still point to curves that now also sit further down. Clearing them
        // keeps a curve from being freed twice.
        if (f->edgecurve)
            for (int k = total - removed; k < total; k++)
                f->edgecurve[k] = nullptr;
        // The count changes last, as both loops above rely on the old one.
        f->nedges[0] = kept;
    }
    // The entry keeps its id, so the face's reference stays valid. Record and type must change
    // together, since later casts go by the type.
    e.entity = pl;
    e.header->entity_type = PLANE;
    // This decides whether the plane stays. On success the former surface and the saved curves
    // have no further use.
    if (rebuild_curves(s, face_id)) {
        free_psurface(&ps);
        for (pcurve *&c : kept_curves)
            if (c)
                free_pcurve(&c);
        return;
    }
    // The undo puts back surface, type and mark first, so that face_of finds the face again if the
    // failed rebuild had marked it.
    e.entity = ps;
    e.header->entity_type = PSURFACE;
    free_plane(&pl);
    ents(s)[face_id].he_id = face_he;
    if (!saved_edges.empty()) {
        f = face_of(s, face_id);
        const int total = face_total(f);
        const int extra = (int)saved_edges.size() - f->nedges[0];
        // The loop entries that were dropped come back; the arrays hold
        // room for them since they never shrank.
        for (int k = total - 1; k >= f->nedges[0]; k--) {
            // Going from the top down keeps each entry from being overwritten before it has moved.
            // With 4 saved and 3 left, extra is 1 and the second loop returns to places 4 and 5.
            f->edgeptr[k + extra] = f->edgeptr[k];
            f->direction[k + extra] = f->direction[k];
            if (f->edgecurve)
                f->edgecurve[k + extra] = f->edgecurve[k];
        }
        for (int k = 0; k < (int)saved_edges.size(); k++) {
            f->edgeptr[k] = saved_edges[(size_t)k];
            f->direction[k] = saved_dirs[(size_t)k];
            // This place still points to a curve that has moved up, so it is cleared without
            // freeing.
            if (f->edgecurve && k >= f->nedges[0])
                f->edgecurve[k] = nullptr;
        }
        f->nedges[0] = (int)saved_edges.size();
    }
    f = face_of(s, face_id);
    // Positions match the copies again now that the loop has its old length. Each copy passes to
    // the face and the curve it replaces is freed.
    for (size_t k = 0; k < kept_curves.size(); k++) {
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
        f->edgecurve[k] = kept_curves[k];
    }
}

// Step 6 for a NURBS psurface: Bezier form, small patches, patch form and
// scaled breakpoints. -1 ends the pass.
int convert_to_patches(pass_state &s, int face_id, bool shared, surface_maps *maps)
{
    face *f = face_of(s, face_id);
    const int surf = f->surfid;
    gco_data &e = ents(s)[surf];
    psurface *ps = static_cast<psurface *>(e.entity);
    psurface *bez = nullptr;
    // If no Bezier form can be had, the surface goes on in the form it has.
    if (copy_psurface_bezier_form(ps, &bez) == 0 && bez) {
        free_psurface(&ps);
        e.entity = ps = bez;
    }
    // The size is taken after the Bezier step, so a difference further down can only come from
    // removed patches.
    const int nc = ps->ncols, nr = ps->nrows;
    // A removal adjusts the curves of this one face; other faces on the surface would be left with
    // curves that no longer fit.
    if (!shared)
        remove_small_patches(ps, f, small_patch_tolerance(s, ps));
    if (ps->ncols != nc || ps->nrows != nr) {
        progress_info("Surface %s %d has been modified to avoid small patches\n", source_id_label, e.he_id);
        // The curves must match the reduced surface before its breakpoints are taken.
        if (!rebuild_curves(s, face_id)) {
            not_fully_defined(s, face_id);
            // The face is erased but the pass goes on, and the maps are still empty.
            return 1;
        }
    }
    if (s.m > 0 && ((ps->ncols == 2 && ps->nrows > 2) || (ps->nrows == 2 && ps->ncols > 2)))
        progress_info("Talven surface approximation may take place on surface with gco id %d\n", surf);
    psurface *patched = nullptr;
    // The maps are filled here: old values are the surface's own parameters, new values belong to
    // the patches. A minimum width of -1 asks for no limit.
    if (refit_psurface_min_patch(ps, s.m, &maps->u, &maps->v, &patched) != 0 || !patched) {
        progress_error("Error in Psurface conversion - original ent id : %d\n", e.he_id);
        (*s.errors)++;
        return -1;
    }
    // The Bezier form is released only after the refit has read it.
    free_psurface(&ps);
    e.entity = patched;
    f = face_of(s, face_id);
    if (!shared) {
        // Curves and old breakpoints are scaled along with the surface, so that the edge step
        // still finds each curve between the right breakpoints.
        scale_patch_parameters(patched, f, maps->u.count, maps->u.old_values, maps->v.count, maps->v.old_values,
                               &maps->L_u, &maps->L_v);
    } else {
        // The other faces' curves stay in the old parameters: the lengths
        // are measured, the breakpoints left as they are.
        std::vector<double> ub(maps->u.old_values, maps->u.old_values + maps->u.count);
        std::vector<double> vb(maps->v.old_values, maps->v.old_values + maps->v.count);
        scale_patch_parameters(patched, nullptr, maps->u.count, ub.data(), maps->v.count, vb.data(), &maps->L_u,
                               &maps->L_v);
    }
    return 0;
}

// The label of a loop entry for the small-edge messages.
std::string edge_label(pass_state &s, int position, int face_he, int curve_id)
{
    // snprintf cuts longer text to fit. Positions are printed from 1 although the array counts
    // from 0.
    char text[160];
    const int curve_he = curve_id > 0 ? ents(s)[curve_id].he_id : 0;
    if (curve_he >= 1)
        snprintf(text, sizeof text, "edge %d of face %s %d, curve %s %d", position + 1, source_id_label, face_he,
                 source_id_label, curve_he);
    else
        snprintf(text, sizeof text, "edge %d of face %s %d", position + 1, source_id_label, face_he);
    return text;
}

// The caller has to tell these apart: a removed edge shortens the loop arrays it is walking, and a
// removed face ends the walk.
enum { EDGE_KEPT, EDGE_REMOVED, FACE_REMOVED };

// A real edge whose curve is one segment shorter than c: deleted, merged
// into a neighbour, or its face removed as a sliver; else reported.
int remove_small_edge(pass_state &s, int face_id, int e_index, int edge_id)
{
    // Label, face number and end points are gathered before any deletion, because the records they
    // come from may be gone when the warning is printed.
    const face *f = face_of(s, face_id);
    const int face_he = ents(s)[face_id].he_id;
    const edge *ed = static_cast<const edge *>(ents(s)[edge_id].entity);
    const std::string label = edge_label(s, e_index, face_he, ed->curvid);
    double ends[2][3] = {{0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 2; i++) {
        const int v = ed->vertid[i];
        // An end without a usable vertex keeps 0, 0, 0 in the message.
        if (v > 0 && ents(s)[v].entity && ents(s)[v].header && ents(s)[v].header->entity_type == VERTEX)
            for (int q = 0; q < 3; q++)
                ends[i][q] = static_cast<const vertex *>(ents(s)[v].entity)->org[q];
    }
    const int count = s.store->num_ents;
    // The attempts go from mild to drastic. With c 0.001, a plain deletion is tried at 0.002, and
    // merging or removing the face only for edges tiny at 0.05.
    if (delete_short_edge(ents(s), count, edge_id, 2 * s.c) == 0)
        return EDGE_REMOVED;
    if (is_tiny_edge(ents(s), edge_id, 50 * s.c) == -1) {
        // The edge may be up to 50 c long, but the neighbour's curve must still pass within c of
        // the far vertex.
        if (delete_short_edge_on_neighbour(ents(s), count, edge_id, 50 * s.c, s.c) == 1)
            return EDGE_REMOVED;
        f = face_of(s, face_id);
        double width = 0;
        // A face at least 50 c wide is no sliver and is kept. Its entry loses the edge id, so the
        // loop still has the u,v curve without a link to the edge.
        if (calc_face_sliver_width(ents(s), count, face_id, -1, 50 * s.c, &width) != 0 || width >= 50 * s.c) {
            f->edgeptr[e_index] = 0;
        } else if (remove_sliver_face(s.store, f->solid, face_id, 50 * s.c) != 0) {
            // The failed attempt may have changed the face, so it is looked up again before it is
            // written to.
            f = face_of(s, face_id);
            if (f)
                f->edgeptr[e_index] = 0;
        } else {
            progress_info("Sliver face gco id %d %s %d removed\n", face_id, source_id_label, face_he);
            return FACE_REMOVED;
        }
    }
    progress_warning("Warning cannot remove small %s\n", label.c_str());
    progress_warning("Edge curve start location %f %f %f\n", ends[0][0], ends[0][1], ends[0][2]);
    progress_warning("Edge curve end location %f %f %f\n", ends[1][0], ends[1][1], ends[1][2]);
    // The warning is reached both with the entry set to 0 and, for an edge not tiny at 50 c, with
    // the edge still linked.
    return EDGE_KEPT;
}

// The face takes over the new curve. When the conversion gave none, the old curve stays in place.
void install_curve(face *f, int k, pcurve *fresh)
{
    if (!fresh)
        return;
    if (f->edgecurve[k])
        free_pcurve(&f->edgecurve[k]);
    f->edgecurve[k] = fresh;
}

// Step 7: every loop edge rebuilt on the patch numbers.
void convert_face_edges(pass_state &s, int face_id, int mode, const surface_maps &maps)
{
    const double c = s.c;
    face *f = face_of(s, face_id);
    int total = face_total(f);
    for (int e = 0; f && e < total; e++) {
        // An entry without a curve has nothing to convert and does not count as an error.
        if (!f->edgecurve || !f->edgecurve[e])
            continue;
        // An edge shorter than the point tolerance loses its link first, so it is converted from
        // its u,v curve alone.
        if (is_tiny_edge(ents(s), f->edgeptr[e], c) == -1)
            f->edgeptr[e] = 0;
        const int id = f->edgeptr[e];
        const int surf = f->surfid;
        pcurve *fresh = nullptr;
        int status;
        const int edge_curve = id > 0 ? static_cast<const edge *>(ents(s)[id].entity)->curvid : 0;
        // Mode 0 needs a 3D curve to work from. An entry without an edge or an edge without a
        // curve uses the u,v route in either mode.
        if (mode == 1 || id <= 0 || edge_curve <= 0) {
            // A shallow copy: the entry is a local one, but its record pointer still leads to the
            // surface in the store.
            gco_data surface_copy = ents(s)[surf];
            status = fix_edge_catia(f->edgecurve[e], maps.u.count, maps.u.old_values, maps.u.new_values, maps.v.count,
                                    maps.v.old_values, maps.v.new_values, id >= 1, &surface_copy, c, maps.L_u, maps.L_v,
                                    &fresh);
        } else {
            status = fix_edge_nsmooth_catia(ents(s), surf, edge_curve, id, face_id, f->edgecurve[e], maps.u.count,
                                            maps.u.old_values, maps.u.new_values, maps.v.count, maps.v.old_values,
                                            maps.v.new_values, 1, c, maps.L_u, maps.L_v, &fresh);
        }
        // The curve is installed whatever the status, since a warning can come with a usable
        // result.
        install_curve(f, e, fresh);
        // This status marks a curve shorter than c. Without an edge behind it there is nothing to
        // delete, and the entry stays.
        if (status == -2) {
            if (id < 1)
                continue;
            const int outcome = remove_small_edge(s, face_id, e, id);
            // The deletions may have altered or ended the face, so the pointer is fetched again
            // before the loop goes on.
            f = face_of(s, face_id);
            if (outcome == FACE_REMOVED)
                return;
            if (!f) {
                progress_warning("Small edge deletion leads to removal of face %s %d\n", source_id_label,
                                 ents(s)[face_id].he_id);
                return;
            }
            if (outcome == EDGE_REMOVED) {
                // The next entry has moved into this place: after removing entry 2 of 5, the
                // former entry 3 is at 2. Stepping back makes the loop visit it.
                total = face_total(f);
                e--;
            }
        } else if (status != 0) {
            // Other failures are only reported. The face stays and the error count does not
            // change.
            const int curve = id >= 1 ? static_cast<const edge *>(ents(s)[id].entity)->curvid : 0;
            if (id >= 1)
                progress_warning("Warning for edge %d of face %s %d, curve %s %d - warning only\n", e + 1,
                                 source_id_label, ents(s)[face_id].he_id, source_id_label,
                                 curve > 0 ? ents(s)[curve].he_id : 0);
            else
                progress_warning("Warning for edge %d of face %s %d,  - warning only\n", e + 1, source_id_label,
                                 ents(s)[face_id].he_id);
        }
    }
}

// One face; -1 ends the pass.
int prepare_face(pass_state &s, int face_id, std::unordered_map<int, surface_maps> &converted)
{
    face *f = face_of(s, face_id);
    // Every face starts as 'n'; those listed in an open solid are set to 'g' after the pass.
    ents(s)[face_id].header->usage = 'n';
    const int surf = f->surfid;
    if (surf < 0 || surf >= s.store->num_ents || !ents(s)[surf].header || !ents(s)[surf].entity) {
        progress_error("Error - face %d has no surface\n", face_id);
        erase_face(s, face_id);
        return 0;
    }
    // Read before the conversion, which can change the type; the curve list step depends on the
    // original kind.
    const int kind = ents(s)[surf].header->entity_type;
    const auto earlier = converted.find(surf);
    // For a shared surface the mode comes from its first face, because by now the stored surface
    // is in patch form and no longer shows the knots it was judged by.
    const int mode = earlier != converted.end() ? earlier->second.mode : segmentation_mode(s, surf);
    const bool shared = s.faces_on_surface[surf] > 1;
    bool usable = true;
    if (convert_surface_to_psurface_catia(ents(s), surf, 0) != 0) {
        erase_face(s, face_id);
        usable = false;
    }
    if (usable && !prepare_curve_list(s, face_id, kind, converted.count(surf) > 0))
        usable = false;
    if (usable) {
        const int now = ents(s)[surf].header->entity_type;
        // The flattening is limited to a surface under one face, since only that face's curves are
        // rebuilt on the plane.
        if (translator_options.plane_create && now == PSURFACE && !shared && converted.count(surf) == 0)
            make_plane(s, face_id);
        surface_maps own;
        own.mode = mode;
        // maps leads to this face's own maps or to the stored ones of the shared surface. The
        // later cleanup relies on this pointer to know which it is.
        surface_maps *maps = &own;
        const auto seen = converted.find(surf);
        // The type is read again because the flattening may just have turned the psurface into a
        // plane.
        const int type = ents(s)[surf].header->entity_type;
        if (seen != converted.end()) {
            // The surface is already in patch form, so only the edges of this face remain to be
            // converted.
            maps = &seen->second;
        } else if (type == PSURFACE) {
            psurface *ps = static_cast<psurface *>(ents(s)[surf].entity);
            if (ps->form == 'n') {
                const int status = convert_to_patches(s, face_id, shared, maps);
                if (status < 0) {
                    // The maps may be partly filled and are not stored yet, so nothing else would
                    // free them.
                    free_breakpoint_map(&own.u);
                    free_breakpoint_map(&own.v);
                    return -1;
                }
                // Status 1 means that the face was erased: the edges are skipped but the pass
                // continues.
                usable = status == 0;
            } else if (get_psurface_breakpoints(ps, &own.u, &own.v) != 0) {
                progress_error("Error in Psurface conversion - original ent id : %d\n", ents(s)[surf].he_id);
                (*s.errors)++;
                return -1;
            }
        } else if (type == PLANE) {
            if (get_plane_breakpoints(static_cast<const plane *>(ents(s)[surf].entity), &own.u, &own.v) != 0) {
                progress_error("Error - plane %d has no axes\n", surf);
                (*s.errors)++;
                return -1;
            }
        } else {
            progress_error("Error: surface type %d of face %d cannot be written to CATIA V4\n", type, face_id);
            (*s.errors)++;
            return -1;
        }
        if (usable) {
            convert_face_edges(s, face_id, mode, *maps);
            // Deleting edges can remove the face, so it is looked up again before patches are
            // removed from its surface.
            if (face_of(s, face_id) && ents(s)[surf].header->entity_type == PSURFACE && !shared) {
                psurface *ps = static_cast<psurface *>(ents(s)[surf].entity);
                // A second removal, now that the curves are in patch numbers. It is again limited
                // to a surface that no other face uses.
                remove_small_patches(ps, face_of(s, face_id), small_patch_tolerance(s, ps));
            }
        }
        // The copy in the table takes over the arrays, so own must not free them. Maps without
        // values are not stored, and a later face on that surface would build its own.
        if (shared && maps == &own && own.u.count > 0) {
            converted[surf] = own;
        } else if (maps == &own) {
            free_breakpoint_map(&own.u);
            free_breakpoint_map(&own.v);
        }
    }
    // Erased faces give null here and are passed over. A failed ordering is reported but neither
    // counts as an error nor stops the pass.
    if (face_of(s, face_id) && translator_options.order_domain &&
        order_face_domains(ents(s), s.store->num_ents, face_id) != 0)
        progress_error("Error in domain ordering process for face id %d\n", ents(s)[face_id].he_id);
    return 0;
}

}  // namespace

int prep_face_surfaces_catia(gco_block *store, int *errors)
{
    const double D = catia_prep_model_dim;
    const double U = effective_units_factor(translator_options.units_factor);
    pass_state s;
    s.store = store;
    s.errors = errors;
    // A model dimension of 10000 gives c 0.001. With U 1, p is then the smaller of 0.01 and 0.002,
    // which is 0.002.
    s.c = 1e-7 * D;
    s.p = std::fmin(10 * s.c, 0.002 / U);
    // The option and a positive width are both needed; otherwise -1 switches the limit off.
    s.m = translator_options.talven_min && translator_options.min_patch_width > 0 ? translator_options.min_patch_width
                                                                                  : -1;
    // One count per surface, so that the shared-surface test costs the
    // same for every face.
    for (int id = 0; id < store->num_ents; id++)
        if (const face *f = face_of(s, id))
            s.faces_on_surface[f->surfid]++;
    std::unordered_map<int, surface_maps> converted;
    int result = 0;
    // The count is fixed before the loop, so entries appended during the pass are not visited as
    // faces.
    const int count = store->num_ents;
    for (int id = 0; id < count && result == 0; id++)
        if (face_of(s, id) && ents(s)[id].entity)
            result = prepare_face(s, id, converted);
    // The stored maps are freed before the result is looked at, so a pass that ended early
    // releases them too.
    for (auto &kv : converted) {
        free_breakpoint_map(&kv.second.u);
        free_breakpoint_map(&kv.second.v);
    }
    if (result != 0)
        return result;
    for (int id = 0; id < store->num_ents; id++) {
        gco_data &e = ents(s)[id];
        if (e.he_id < 0 || !e.header || e.header->entity_type != OPENSOL || !e.entity)
            continue;
        const brep *b = static_cast<const brep *>(e.entity);
        // The faces of all shells stand in one array, one shell after another: shells of 6 and 2
        // faces fill places 0 to 7.
        int total = 0;
        for (int sh = 0; sh < b->nshells; sh++)
            total += b->nfaces[sh];
        for (int k = 0; k < total; k++) {
            const int fid = b->faceid[k];
            // Face id 0 and ids beyond the store are skipped. A face that no open solid lists
            // keeps its 'n'.
            if (fid > 0 && fid < store->num_ents && ents(s)[fid].header)
                ents(s)[fid].header->usage = 'g';
        }
    }
    return 0;
}
