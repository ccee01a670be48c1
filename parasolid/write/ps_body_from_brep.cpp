// One kernel solid from a store B-rep solid's whole topology.
#include "parasolid/write/ps_body_from_brep.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_validation.h"
#include "brep/split/partial_degeneracy.h"
#include "brep/check/pole_vertices.h"
#include "brep/check/solid_check.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "brep/facets/solid_topology_check.h"
#include "brep/prep/bow_tie_trim.h"
#include "brep/fix_passes/edge_vertex_tols.h"
#include "parasolid/write/ps_fixed_solid_check.h"
#include "brep/prep/corner_snap.h"
#include "brep/prep/small_features.h"
#include "brep/prep/brep_preparation.h"
#include "brep/prep/degenerate_edge_data.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "geometry/entity_ops/surface_trims.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/write/ps_body_check.h"
#include "parasolid/write/ps_body_geometry.h"
#include "parasolid/write/ps_edge_vertex_tolerances.h"
#include "parasolid/write/ps_repairs.h"
#include "parasolid/write/ps_short_edges_tolerant.h"
#include "parasolid/write/ps_topology_table.h"
#include "parasolid/write/ps_vertex_corner_gaps.h"
#include "parasolid/write/ps_vertex_fixing.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_session.h"

#include <cstdlib>
#include <vector>

namespace {

// Answers 0 for a negative id and for a slot without header or entity, so callers can compare the
// type and then cast the entity without a null test of their own. The upper end is not tested: the
// id must lie below the block's entry count.
int bb_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr ? entries[id].header->entity_type
                                                                                     : 0;
}

// Tolerant modelling is on for 1 to 99 inclusive; 0 and 100 both switch it off. The same number
// also serves as the tolerance factor in bb_apply_tolerances and in the retries of bb_check_body.
bool bb_tolerant()
{
    return translator_options.pstolmodel >= 1 && translator_options.pstolmodel <= 99;
}

// The build's state: the blocks it works on (freed at the end), the
// topology and what it made in the kernel, removed again unless the body
// is handed out.
struct BodyBuild {
    gco_block work{};  // the working copy
    // Says that work is owned and must be freed. It also gates the validation and splitting steps
    // in bb_prepare, which take the work block itself.
    bool copied = false;
    gco_block prepared{};  // the block prepare_brep made
    bool have_prepared = false;
    // Borrowed from the caller, so the destructor leaves it alone.
    gco_block view{};  // the caller's entries, when working in place
    // E and n are cached from the current block and go stale when a step grows or replaces it,
    // hence the refresh calls after such steps. S is the solid's index in that same block: 0 once
    // the solid has been copied or prepared, otherwise the caller's id.
    gco_data *E = nullptr;
    int n = 0, S = 0;
    ps_topology topo;
    ps_attach_record made;
    int mark = 0;       // the PK mark set before CRTOBY, 0 when none
    bool keep = false;  // the body goes to the caller
    ps_fault_lists faults;

    // The prepared block wins over the working copy, and the caller's entries are the last resort.
    // Both owned blocks can exist at once; the older one then stays allocated until the destructor
    // runs.
    gco_block *block() { return have_prepared ? &prepared : copied ? &work : &view; }
    void refresh()
    {
        gco_block *b = block();
        E = b->gco_data;
        n = b->num_ents;
    }
    // Runs on each return of create_ps_body_from_brep, so error paths there need no cleanup of
    // their own. An empty tag table means no topology was made, and the kernel is then left
    // untouched.
    ~BodyBuild()
    {
        if (!topo.tags.empty() && !keep)
            remove_attempt();
        free_ps_fault_lists(&faults, "Error in clean up for solid topology\n");
        if (have_prepared)
            free_gco_block(&prepared);
        if (copied)
            free_gco_block(&work);
    }
    // Back to the mark before CRTOBY; when that mark is gone, the body and
    // every geometry made for it are deleted.
    void remove_attempt()
    {
        // Going back to the mark also undoes the geometry made since, so nothing is left to
        // delete. A mark of 0 or a failed return leads to the deletions below.
        if (mark != 0 && PK_MARK_goto(mark) == 0)
            return;
        int ifail = 0, body = topo.tags[0];
        DELENT(&body, &ifail);
        // The body goes first, because geometry still attached to it could not be deleted on its
        // own; then the geometry goes, newest first.
        for (auto g = made.created.rbegin(); g != made.created.rend(); ++g) {
            int tag = *g;
            DELENT(&tag, &ifail);
        }
    }
    // The tag table holds the body at 0, then shells, faces, loops, edges and vertices in that
    // order. With 1 shell, 6 faces, 6 loops and 12 edges, faces start at 2, edges at 14 and
    // vertices at 26.
    int first_face() const { return 1 + topo.nshells; }
    int first_edge() const { return 1 + topo.nshells + topo.nfaces + topo.nloops; }
    int first_vertex() const { return first_edge() + static_cast<int>(topo.edge_ids.size()); }
};

// Null for anything but a closed or open solid. The steps below may empty the solid's slot, so
// this doubles as the test whether the solid still exists.
const brep *bb_solid(gco_data *E, int S)
{
    int t = bb_type(E, S);
    return t == BREPSOL || t == OPENSOL ? static_cast<const brep *>(E[S].entity) : nullptr;
}

// Returns a copy of the ids, so a loop over it is not disturbed when a step edits the solid's own
// list. The faces of the shells lie one after another in faceid: shells of 6 and 4 faces give 10
// ids.
std::vector<int> bb_faces(gco_data *E, int S)
{
    std::vector<int> out;
    const brep *s = bb_solid(E, S);
    if (s == nullptr)
        return out;
    int total = 0;
    for (int sh = 0; sh < s->nshells; sh++)
        total += s->nfaces[sh];
    out.assign(s->faceid, s->faceid + total);
    return out;
}

bool bb_has_psurface_face(gco_data *E, int S)
{
    for (int fid : bb_faces(E, S))
        if (bb_type(E, fid) == FACE && bb_type(E, static_cast<const face *>(E[fid].entity)->surfid) == PSURFACE)
            return true;
    return false;
}

// Steps before the topology: heal, degenerate surfaces, curve lists,
// validation, partial degeneracy, vertices, preparation and the
// tolerant-modelling checks. 0 to go on, -1 to fail, PS_BODY_NONE when
// the solid is gone.
int bb_prepare(BodyBuild &b, int solid_id)
{
    const translator_option_state &o = translator_options;
    if (o.heal) {
        // A negative heal_tol asks for the default, which is scaled to the model's units: a
        // units_factor of 0.001 gives 1.
        double tol = o.heal_tol >= 0 ? o.heal_tol : 0.001 / o.units_factor;
        // A failed heal is only reported. The entries are refreshed either way, since the block
        // may have changed.
        if (fix_brep_solid_kernel_checked(b.block(), b.S, b.copied ? 1 : 0, tol, 2.5e-10 * o.scale_factor) != 0)
            progress_info("Unsuccessful result for healing process\n");
        b.refresh();
    }
    // Only psurface faces can be bow-tie degenerate.
    if (bb_has_psurface_face(b.E, b.S))
        trim_bow_tie_surfaces(b.E, b.S);
    if (process_solid_degenerate_surfaces(b.E, b.n, b.S, 0.05 / o.units_factor) < 0)
        progress_error("Error in processing of degenerate surface vertices\n");
    if (bb_solid(b.E, b.S) == nullptr)
        return PS_BODY_NONE;
    std::vector<int> faces = bb_faces(b.E, b.S);
    for (size_t k = 0; k < faces.size(); k++) {
        int fid = faces[k];
        if (bb_type(b.E, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(b.E[fid].entity);
        int uc = 0, vc = 0;
        double box[4];
        // Only faces on a surface closed in at least one direction go on; a failed closure test
        // skips the face too.
        if (check_gco_surface_closed(b.E, f->surfid, &uc, &vc, box) != 0 || (uc != 1 && vc != 1))
            continue;
        // An existing curve list is kept; only a missing one is built.
        if (f->edgecurve != nullptr && f->edgecurve[0] != nullptr)
            continue;
        // When the curve list cannot be made, degenerate edge data is built for the face instead
        // and the build goes on.
        if (make_face_curvelist(b.E, b.n, fid) != 0) {
            progress_debug("INFO : failure to make_face_curvelist (sol=%d, face=%d)\n", b.S, static_cast<int>(k));
            make_degenerate_edge_data(b.E, b.n, fid);
        }
    }
    if (o.validate_solid && b.copied) {
        validate_solid_faces_block(&b.work, b.S);
        b.refresh();
    }
    if (o.fix_pdegen && b.copied) {
        const int before = b.n;
        // The ids are gathered before the first split, so faces added by splitting are not
        // visited. The refresh inside the loop is needed because a split can add entries, and the
        // next type test must read the current array.
        for (int fid : bb_faces(b.E, b.S)) {
            if (bb_type(b.E, fid) != FACE ||
                bb_type(b.E, static_cast<const face *>(b.E[fid].entity)->surfid) != PSURFACE)
                continue;
            if (split_partially_degenerate_face(&b.work, fid, 1e-5 / o.units_factor) != 0)
                progress_error("Error in processing of partially degenerate surface\n");
            b.refresh();
        }
        if (b.n > before)
            progress_info("Partial Degen Fix has increased num_ents from %d to %d\n", before, b.n);
    }
    if (fix_brep_vertices(b.E, b.S) != 0)
        progress_error("Error in initial vertex fixing \n");
    // The value 1111 skips the preparation. Unlike the steps before it, a failure here ends the
    // build.
    if (o.brep_prep != 1111) {
        int fresh = 0, count = b.n, capacity = 0;
        gco_data *entries = nullptr;
        if (prepare_brep(b.E, b.S, &fresh, &entries, &count, &capacity) != 0) {
            progress_error("Error in preparation of brep solid id %d for Parasolid\n", solid_id);
            return -1;
        }
        // With fresh at 1 the result is a separate block, which b takes over and frees at the end.
        // The solid is entry 0 there, so S must change together with the block.
        if (fresh == 1 && entries != nullptr) {
            b.prepared.gco_data = entries;
            b.prepared.num_ents = count;
            b.prepared.capacity = capacity;
            b.prepared.source_system = -1;
            b.have_prepared = true;
            b.S = 0;
        }
        b.refresh();
    }
    if (bb_tolerant()) {
        // A second pass, because the preparation may have changed or replaced the entries since
        // the first.
        if (fix_brep_vertices(b.E, b.S) != 0)
            progress_error("Error in vertex fixing \n");
        if (o.ps_fix_small) {
            // One length, scaled to the model's units, serves for the three analysis tolerances
            // and for the fix.
            const double t = 0.0025 / o.units_factor;
            if (check_viewer_tols(b.E, b.n, b.S, t, t, t) != 0) {
                progress_error("Error in analysis for solid\n");
            } else {
                if (fix_small_features(b.block(), t, b.S) != 0)
                    progress_error("Error in fix analysis for solid\n");
                b.refresh();
                clear_solid_check_attributes(b.E, b.n, b.S);
            }
        }
        if (o.isolate_face <= 0) {
            double gap = 0;
            if (calc_ps_edge_vertex_tols(b.block(), b.S, &gap) != 0)
                progress_error("Error in edge and vertex tolerance calcs for tolerant modelling\n");
            if (o.vertex_check && check_vertex_edge_curve_tols(b.E, b.S) != 0)
                progress_error("Error in checks for vertex edge curve tolerance\n");
            // A nonzero answer means the solid was too small to survive, so the result is "no
            // body" rather than a failure.
            if (remove_short_edges_tolerant(b.E, b.n, b.S, o.pstolmodel) != 0) {
                progress_info("Edge Length checks have removed tiny body\n");
                return PS_BODY_NONE;
            }
        }
    }
    // Faces on closed psurfaces trimmed; faces left without an edge go.
    const brep *s = bb_solid(b.E, b.S);
    // The bound is read again on each round and a null solid ends the loop, because deleting a
    // face can shrink the list or remove the solid.
    for (int slot = 0; s != nullptr && slot < brep_face_total(s); slot++) {
        int fid = s->faceid[slot];
        if (bb_type(b.E, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(b.E[fid].entity);
        int uc = 0, vc = 0;
        double box[4];
        if (bb_type(b.E, f->surfid) == PSURFACE && check_gco_surface_closed(b.E, f->surfid, &uc, &vc, box) == 0 &&
            (uc == 1 || vc == 1))
            trim_closed_face_surface(b.E, fid);
        bool any = false;
        int total = 0;
        for (int d = 0; d < f->ndom; d++)
            total += f->nedges[d];
        // Only positive entries count as edges. A face without loops has a total of 0 and is
        // treated as having none.
        for (int k = 0; k < total && !any; k++)
            any = f->edgeptr[k] > 0;
        if (!any && delete_face_from_solid(b.E, b.n, fid) == 0) {
            // The next face has moved into this slot. After deleting slot 2 of 5, the step back
            // and the loop's increment land on 2 again, now with 4 faces. If the deletion fails,
            // the loop moves on and the face stays.
            slot--;
            s = bb_solid(b.E, b.S);
        }
    }
    return 0;
}

// Geometry onto every face, edge and vertex, with the interface parameters
// switched while it is attached. 0 or -1.
int bb_attach(BodyBuild &b, int solid_id)
{
    // Holds the changed interface parameters until the function returns, early returns included.
    ps_nocheck_guard guard("Errors in applying nocheck requirements for ATTGEO %d %d\n",
                           "Errors in resetting nocheck requirements for ATTGEO %d %d\n");
    const ps_attach_style style = {"Error in creation of curve id %d he-id [%d] for original solid %d \n",
                                   "Error %d in attachment of vertex to solid topology\n", true, true};
    // Face k of this list is paired with face tag k, so the store's face order must not change
    // between make_ps_topology and this call. Edges and vertices use the id lists kept in the
    // topology instead.
    std::vector<int> faces = bb_faces(b.E, b.S);
    // Geometry created here is recorded in b.made, which lets remove_attempt delete it if a later
    // step fails.
    for (int k = 0; k < b.topo.nfaces; k++)
        if (attach_ps_face_surface(b.E, faces[k], b.topo.tags[b.first_face() + k], solid_id, style, &b.made) != 0)
            return -1;
    for (size_t k = 0; k < b.topo.edge_ids.size(); k++)
        if (attach_ps_edge_curve(b.E, b.topo.edge_ids[k], b.topo.tags[b.first_edge() + k], solid_id, style, &b.made) !=
            0)
            return -1;
    for (size_t k = 0; k < b.topo.vertex_ids.size(); k++)
        if (attach_ps_vertex_point(b.E, b.topo.vertex_ids[k], b.topo.tags[b.first_vertex() + k], solid_id, style,
                                   &b.made) != 0)
            return -1;
    return 0;
}

void bb_apply_tolerances(BodyBuild &b, double factor)
{
    // Only edges take the factor. Tags are passed by address into the table, so later steps should
    // read them from there and not from an earlier copy.
    for (size_t k = 0; k < b.topo.edge_ids.size(); k++)
        apply_ps_edge_tolerance(b.E, b.topo.edge_ids[k], &b.topo.tags[b.first_edge() + k], factor);
    for (size_t k = 0; k < b.topo.vertex_ids.size(); k++)
        apply_ps_vertex_tolerance(b.E, b.topo.vertex_ids[k], &b.topo.tags[b.first_vertex() + k]);
}

// The check with its tolerant retries and the store's explanation: the
// running error word (10 for a body the explanation kept), or -1.
int bb_check_body(BodyBuild &b, bool tolerance_mark, int mark_error)
{
    // The body passes only when the call succeeds and lists no faults.
    int ifail = check_ps_body(b.topo.tags[0], &b.faults, "Error in clean up for solid topology\n");
    if (ifail == 0 && b.faults.n_faults == 0)
        return 0;
    // E is the number of edges here, while b.E is the entry array.
    const int E = static_cast<int>(b.topo.edge_ids.size()), V = static_cast<int>(b.topo.vertex_ids.size());
    if (bb_tolerant() && b.faults.n_faults > 0) {
        if (!tolerance_mark) {
            progress_error("Error %d in roll mark setting for tolerant modelling\n", mark_error);
        } else {
            // Each retry loosens the tolerance further: with pstolmodel 10 the first attempt used
            // 10 and the retries use 20, 30 and 40. A nonzero answer from the retry ends the
            // series, leaving the last faults for the explanation below.
            for (int i = 0; i < 3; i++) {
                if (retry_tolerant_model(b.faults.tokens, b.faults.entities, b.faults.n_faults,
                                         (i + 2) * translator_options.pstolmodel, b.E, E, V, b.first_edge(),
                                         b.first_vertex(), b.topo.edge_ids.data(), b.topo.vertex_ids.data(),
                                         b.topo.tags.data()) != 0)
                    break;
                // Refills the fault lists, so the next retry works on the faults that remain.
                ifail = check_ps_body(b.topo.tags[0], &b.faults, "Error in clean up for solid topology\n");
                if (ifail == 0 && b.faults.n_faults == 0)
                    return 0;
            }
        }
    }
    if (b.faults.n_faults == 0)
        return 0;
    // Reached only with faults left over. An answer other than 10 becomes -1, after which the
    // destructor removes the body.
    int answer = check_ps_body_against_store(b.topo.tags[0], b.faults.tokens, b.faults.entities, b.faults.positions,
                                             b.faults.n_faults, b.E, b.S, b.topo.tags.data(), b.first_face(),
                                             b.topo.nfaces, b.first_edge(), E, b.topo.edge_ids.data());
    if (answer != 10) {
        progress_error("CHCKEN gives %d errors - MENDEN returns %d\n", b.faults.n_faults, answer);
        progress_error("Solid mend unsuccessful\n");
        return -1;
    }
    return answer;
}

}  // namespace

// Answers -1 on bad arguments or a failed build and PS_BODY_NONE when there is no solid to build;
// otherwise it passes on the result of attaching the attributes. The caller's body stays 0 until
// the checks have passed.
int create_ps_body_from_brep(gco_data *entries, int num_ents, int solid_id, int *body)
{
    if (body != nullptr)
        *body = 0;
    if (entries == nullptr || body == nullptr || solid_id < 0 || solid_id >= num_ents)
        return -1;
    const translator_option_state &o = translator_options;
    // A colour tag of 0 means the attribute definitions have not been set up yet.
    if (ps_attribute_definitions.colour == 0)
        define_ps_attribute_tags();
    BodyBuild b;
    if (bb_solid(entries, solid_id) == nullptr)
        return PS_BODY_NONE;
    if (g_run_log.progress_debug_enabled) {
        progress_debug("INFO : Eval brep topology (sol %d)\n", solid_id);
        check_solid_topology(entries, solid_id);
    }
    // The copy places the solid at entry 0 and keeps the edits of bb_prepare away from the caller.
    // If copying fails, the build works directly on the caller's entries, and validation and
    // splitting are skipped.
    if (copy_brep_block(entries, solid_id, &b.work) == 0) {
        b.copied = true;
        b.S = 0;
    } else {
        progress_info("Failed to copy brep to block\n");
        b.view.gco_data = entries;
        b.view.num_ents = b.view.capacity = num_ents;
        b.view.source_system = -1;
        b.S = solid_id;
    }
    b.refresh();
    int r = bb_prepare(b, solid_id);
    // Nothing has been made in the kernel yet, so leaving here frees only memory.
    if (r != 0)
        return r;
    if (bb_solid(b.E, b.S) == nullptr)
        return PS_BODY_NONE;

    // A partial body is removed by going back to this mark.
    if (PK_MARK_create(&b.mark) != 0)
        b.mark = 0;
    // Once the tag table is filled, each return that leaves keep false takes the body out of the
    // kernel again.
    if (make_ps_topology(b.E, b.S, KI_crtoby_solid, 0, &b.topo) != 0)
        return -1;
    if (bb_attach(b, solid_id) != 0)
        return -1;

    int mark_error = 0;
    bool tolerance_mark = false;
    if (bb_tolerant()) {
        // Set after the geometry is attached and before tolerances are applied. If it fails the
        // tolerances are still applied, but bb_check_body reports the error and makes no retries.
        ROLSMK(&mark_error);
        tolerance_mark = mark_error == 0;
        bb_apply_tolerances(b, o.pstolmodel);
    }
    if (o.gco_tag_map) {
        // Progress info is forced on so the map is printed even in a quiet run, then put back as
        // it was.
        const int kept = g_run_log.progress_info_enabled;
        g_run_log.progress_info_enabled = 1;
        for (size_t k = 0; k < b.topo.edge_ids.size(); k++)
            progress_info("GCO_TAG_MAP : [Edge  ] GCO Id [%d] HeId [%d] PS Tag [%d]\n", b.topo.edge_ids[k],
                          b.E[b.topo.edge_ids[k]].he_id, b.topo.tags[b.first_edge() + k]);
        for (size_t k = 0; k < b.topo.vertex_ids.size(); k++)
            progress_info("GCO_TAG_MAP : [Vert  ] GCO Id [%d] HeId [%d] PS Tag [%d]\n", b.topo.vertex_ids[k],
                          b.E[b.topo.vertex_ids[k]].he_id, b.topo.tags[b.first_vertex() + k]);
        g_run_log.progress_info_enabled = kept;
    }
    const int made = b.topo.tags[0];
    // Repairs come before the check, so the faults found are those of the repaired body.
    if (o.repair_bodies) {
        repair_ps_edges(static_cast<int>(b.topo.edge_ids.size()), &b.topo.tags[b.first_edge()]);
        repair_ps_faces(b.topo.nfaces, &b.topo.tags[b.first_face()]);
        repair_ps_shells(made);
    }
    // Stays 0 when checking is switched off, which also leaves out the tolerant retries. It
    // becomes 10 for a body kept in spite of its faults.
    int word = 0;
    if (!o.nocheck) {
        word = bb_check_body(b, tolerance_mark, mark_error);
        if (word < 0)
            return -1;
    }
    if (o.pssimp == 140598)
        word = simplify_ps_body(made, word);
    // The word goes into the log but not into the return value, so a body kept with faults is
    // handed out like a faultless one.
    print_gco_tag_map(b.S, b.E[b.S].he_id, made, word, "solid body");
    print_ps_body_mass(made);
    // From here the destructor leaves the body in the kernel. This precedes the attributes, so a
    // nonzero answer from that last step still comes with a body the caller owns.
    b.keep = true;
    *body = made;
    return attach_ps_attributes(b.E, b.S, made);
}
