// The open solid writer: one store open solid into the kernel as sheets,
// sewn, with the superfluous bodies deleted and the solid's attributes on
// the rest.
#include "parasolid/write/ps_open_solid_writer.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/check/pole_vertices.h"
#include "brep/prep/brep_preparation.h"
#include "brep/prep/corner_snap.h"
#include "brep/prep/edge_refix.h"
#include "brep/prep/face_body_aids.h"
#include "brep/prep/face_separation.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_brep_solid_writer.h"
#include "parasolid/write/ps_face_sheet_or_wire.h"
#include "parasolid/write/ps_open_solid_tolerant.h"
#include "parasolid/write/ps_sew_bodies.h"
#include "parasolid/write/ps_sheet_from_face.h"
#include "parasolid/write/ps_vertex_fixing.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdlib>
#include <vector>

namespace {

// Turns one store solid into kernel sheet bodies and leaves their tags in the caller's array. The
// solid is first separated into a block of open solids; each of these is prepared, fixed and made
// either as one body or face by face, and the bodies are then sewn and given the solid's
// attributes. One OpenRun carries the tag list, the counters and the restart request through all
// the steps, while an OpenWork says which block and entry a step must read. Several steps act
// through the global translator_options, so ps_use2d and nocheck are changed for a while and put
// back before the run ends. A restart request throws away the bodies made so far and repeats the
// making once with ps_use2d off.
int open_writer_type(const gco_data *entries, int id)
{
    // The size of the block is not known here, so an id that is not negative must already lie
    // inside it. A negative id or an entry without a header gives 0, which the callers take as a
    // type that matches nothing.
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// The face ids of a solid in shell order.
std::vector<int> open_writer_faces(const gco_data *entries, int id)
{
    // An entry of another type, or one without a record, gives an empty list, so callers can loop
    // over the result without a check of their own.
    std::vector<int> faces;
    int type = open_writer_type(entries, id);
    if (type != BREPSOL && type != OPENSOL)
        return faces;
    const brep *s = static_cast<const brep *>(entries[id].entity);
    // faceid is one flat array over all shells, so the position runs on and is not reset for a new
    // shell. With nfaces {2, 3}, shell 0 takes positions 0 and 1 and shell 1 takes positions 2 to
    // 4.
    int position = 0;
    for (int sh = 0; s != nullptr && sh < s->nshells; sh++)
        for (int n = 0; n < s->nfaces[sh]; n++)
            faces.push_back(s->faceid[position++]);
    return faces;
}

void open_writer_delete(int body)
{
    // A failed deletion is logged and not returned: callers drop the tag from their books in
    // either case.
    int ifail = 0;
    DELENT(&body, &ifail);
    if (ifail != 0)
        progress_error("Error %d deleting body tag %d\n", ifail, body);
}

// The run's state of one solid.
struct OpenRun {
    gco_data *entries = nullptr;
    int gco_id = 0;
    // The caller's array. Its first `count` slots are in use, and count stays at or below capacity
    // because open_writer_keep is the place that adds to it.
    int *tags = nullptr;
    int capacity = 0;
    int count = 0;
    // This and nfailed point at the caller's running totals, which may already be above zero when
    // the solid starts. They are added to, and a restart sets them back to their values at entry,
    // not to 0.
    int *nface_bodies = nullptr;
    int *nfailed = nullptr;
    bool debug = false;    // QXL_DEBUG
    bool restart = false;  // a face failed with the native 2D curves
};

// A body into the tag array; one beyond its room is reported and deleted.
bool open_writer_keep(OpenRun &r, int body)
{
    // With a capacity of 3, the bodies go into slots 0 to 2 and a fourth is refused. The refused
    // body is deleted here, so after a false return the caller must neither use nor delete its
    // tag.
    if (r.count >= r.capacity) {
        progress_error("Error - no room for body tag %d of solid %d (%d tags)\n", body, r.gco_id, r.capacity);
        open_writer_delete(body);
        ps_solid_error_flag = 1;
        return false;
    }
    r.tags[r.count++] = body;
    return true;
}

// One working open solid (the separated one, or its prepared copy).
struct OpenWork {
    gco_data *entries = nullptr;
    int count = 0;
    int id = 0;
    bool forced = false;  // made without the kernel's checks after a failed preparation
};

// The whole open solid as one sheet by tolerant modelling, once each of
// its faces is known to be makeable alone. True when its body was kept.
bool open_writer_whole(OpenRun &r, const OpenWork &w)
{
    // A trial run: each face is made as a sheet and deleted at once, just to learn whether it can
    // be made. The first failure ends the attempt with nothing left in the kernel, and the caller
    // goes on face by face, where the failure is reported and counted.
    for (int f : open_writer_faces(w.entries, w.id)) {
        int body = 0, code = 0, state = 0;
        if (create_ps_sheet_from_face(w.entries, f, &body, &code, &state) != 0) {
            progress_info("No osol topology attempt on face %d\n", w.entries[f].he_id);
            if (r.debug)
                print_face(static_cast<const face *>(w.entries[f].entity));
            return false;
        }
        open_writer_delete(body);
    }
    int body = 0;
    // A zero return without a body counts as a failure too, since tag 0 names nothing that could
    // be kept.
    if (create_open_solid_tolerant(w.entries, w.count, w.id, &body) != 0 || body == 0) {
        progress_info("INFO : Error creating (separated face) opensolid with topology - trying tol modeling\n");
        return false;
    }
    // One body stands for many faces here, so the kernel is asked for the number that goes into
    // the face count. The answer comes with a kernel list, which is an entity of its own and has
    // to be deleted.
    int klass = KI_class_face, list = 0, n = 0, ifail = 0;
    IDCOEN(&body, &klass, &list, &n, &ifail);
    int ignored = 0;
    // Done before ifail is looked at, so that the list goes on the error path as well.
    if (list != 0)
        DELENT(&list, &ignored);
    if (ifail != 0) {
        // Face by face instead: the whole body goes.
        progress_error("Error %d counting the faces of sheet body tag %d\n", ifail, body);
        open_writer_delete(body);
        return false;
    }
    if (r.debug)
        progress_info("INFO : Sheet body tag %d has %d faces\n", body, n);
    // The face count grows by the kernel's number and not by 1: a sheet of 12 faces adds 12, the
    // same as 12 single sheets would.
    if (open_writer_keep(r, body))
        *r.nface_bodies += n;
    return true;
}

// A face made: split when forced, kept, simplified when asked.
void open_writer_face_made(OpenRun &r, const OpenWork &w, int face_id, int k, int body)
{
    // A forced solid missed its preparation, so closed geometry is split on the finished body
    // instead. When that fails the face counts as failed, and its body is deleted before it ever
    // reaches the tag list.
    if (w.forced && split_closed_ps_body(body) != 0) {
        progress_error("Error in preparation of open solid for Parasolid\n");
        ps_solid_error_flag = 1;
        (*r.nfailed)++;
        open_writer_delete(body);
        return;
    }
    // Without room the body is already gone, so it must not be simplified or counted below.
    if (!open_writer_keep(r, body))
        return;
    progress_write_ents("INFO : gco %d %s %d PS id %d ent type face body created OK\n", k, source_id_label,
                        w.entries[face_id].he_id, body);
    if (translator_options.pssimp)
        simplify_ps_body(body);
    (*r.nface_bodies)++;
}

// A face that could not be made: reported, counted, and carried as a
// surface and wires when asked.
void open_writer_face_failed(OpenRun &r, const OpenWork &w, int face_id, int code, int state)
{
    int he = w.entries[face_id].he_id;
    report_single_face_fault(code, state);
    if (w.forced)
        progress_error("Error in preparation of open solid for Parasolid\n");
    progress_error("INFO : Failure to create face for solid face %s %d\n", source_id_label, he);
    ps_solid_error_flag = 1;
    (*r.nfailed)++;
    // The face stays counted as failed whether or not the wires succeed; they only carry its
    // geometry along.
    if (!translator_options.create_wire)
        return;
    progress_write_ents("Attempting to transfer face geometry as surface and wire body\n");
    int assembly = 0;
    // The assembly takes a slot in the same tag array as the sheets. sew_ps_bodies later tells the
    // two apart by their class and passes assemblies by.
    if (create_ps_face_sheet_or_wire(w.entries, face_id, &assembly) == 0 && assembly > 0) {
        if (open_writer_keep(r, assembly))
            progress_info("gco %s %d PS id %d ent type wire body\n", source_id_label, he, assembly);
    } else {
        progress_error("Failure to create wire for face");
        progress_continue(" face %s %d\n", source_id_label, he);
    }
}

// Each face of the working open solid as a sheet of its own. Stops early
// (r.restart) when a face fails while the native 2D curves are in use.
void open_writer_faces_one_by_one(OpenRun &r, const OpenWork &w)
{
    std::vector<int> faces = open_writer_faces(w.entries, w.id);
    // The edge refix below is tried for single-face solids only.
    bool one_face = faces.size() == 1;
    double uf = translator_options.units_factor;
    for (size_t k = 0; k < faces.size(); k++) {
        int f = faces[k], he = w.entries[f].he_id;
        int body = 0, code = 0, state = 0;
        int made = create_ps_sheet_from_face(w.entries, f, &body, &code, &state);
        bool retried = false;
        // The loop ends in each case: a redundant face, a restart or a reported failure leaves it,
        // and the one `continue` can be reached once per face because of `retried`.
        while (made != 0) {
            // Tested first, so a redundant face neither asks for a restart nor counts as failed,
            // also when the state comes from the retry after the edge refix.
            if (state == KI_face_redundant) {
                // Only this face goes: the others of the solid are still made.
                report_single_face_fault(code, state);
                progress_warning("Warning - redundant face %s %d of open solid %d dropped\n", source_id_label, he,
                                 r.gco_id);
                break;
            }
            // Only a request is made here. put_open_solid_ps sees r.restart, deletes the bodies
            // made so far and switches ps_use2d off, so this branch cannot be taken in the second
            // pass.
            if (translator_options.ps_use2d) {
                progress_info("INFO : face create failed using native 2D curves and no data preparation\n");
                progress_info("INFO : re-trying with full data preparation and refitting 2D curves for this face\n");
                r.restart = true;
                return;
            }
            if (one_face && translator_options.fix_degen && !retried) {
                // Set before the refix is tried, so a refix that fails falls through to the
                // failure report and is not tried again.
                retried = true;
                if (refix_edges_on_surfaces(w.entries, f, 0.001 / uf) == 0) {
                    progress_debug("INFO : Re-try of face id %d after face_edge fix\n", he);
                    made = create_ps_sheet_from_face(w.entries, f, &body, &code, &state);
                    if (made == 0)
                        progress_info("INFO : Re-try of face gco id %d, he_id = %d successful\n", f, he);
                    else if (state != KI_face_redundant)
                        progress_info("INFO : Re-try of face gco id %d, he_id = %d failed\n", f, he);
                    // Back to the loop condition with the new result: success leaves the loop, and
                    // a second failure is judged by its own code and state.
                    continue;
                }
            }
            open_writer_face_failed(r, w, f, code, state);
            break;
        }
        // `made` is still non-zero after a redundant or failed face, so just the faces with a body
        // get here.
        if (made == 0)
            open_writer_face_made(r, w, f, static_cast<int>(k), body);
    }
}

// A face on a closed psurface, whose surface is to be trimmed before the
// kernel gets it.
bool open_writer_closed_psurface(const gco_data *entries, int face_id)
{
    // A face without a record, or on a surface of another type, is left alone.
    const face *rec = static_cast<const face *>(entries[face_id].entity);
    if (rec == nullptr || open_writer_type(entries, rec->surfid) != PSURFACE)
        return false;
    const psurface *s = static_cast<const psurface *>(entries[rec->surfid].entity);
    // Closed in one direction is enough.
    return s != nullptr && (s->uclosed || s->vclosed);
}

// One separated open solid: prepared, fixed, made whole or face by face.
void open_writer_open_solid(OpenRun &r, gco_data *sep, int nsep, int entry, int n)
{
    if (r.debug)
        progress_info("INFO : processing osol %d nct = %d (he_id = %d)\n", n, r.count, sep[entry].he_id);
    double uf = translator_options.units_factor;
    bool use2d = translator_options.ps_use2d != 0;
    // Skipped with native 2D curves, as is the preparation below: that pass takes the data as it
    // was separated. An error here is logged and the solid goes on.
    if (!use2d && process_solid_degenerate_surfaces(sep, nsep, entry, 0.05 / uf) < 0)
        progress_error("Error in processing of degenerate surface vertices\n");
    bool whole = translator_options.create_osol_topol != 0;
    // Starts on the separated block itself. If no copy is made below, the vertex fixing and the
    // trimming change that block in place, which is why a second pass wants the untouched spare.
    OpenWork w;
    w.entries = sep;
    w.count = nsep;
    w.id = entry;
    // nocheck is a global option, so its value is kept for the end of this solid.
    int saved_nocheck = translator_options.nocheck;
    gco_data *prepared = nullptr;
    int prepared_count = nsep, prepared_capacity = 0;
    // 1111 is what "no_brep_prep" stores; every other value prepares.
    if (translator_options.brep_prep != 1111 && !use2d) {
        std::vector<int> faces = open_writer_faces(sep, entry);
        // The corner snap runs only when the tolerance step returned 0. A non-zero result from
        // either rules out the whole-solid attempt, and the face is made on its own.
        if (faces.size() == 1 && (make_face_curvelist_tol(sep, nsep, faces[0], 1e-4 / uf, 0) != 0 ||
                                  snap_face_corners_to_knot_lines(sep, faces[0], 0.0025 / uf) != 0))
            whole = false;
        int new_block = 0;
        if (prepare_brep(sep, entry, &new_block, &prepared, &prepared_count, &prepared_capacity) != 0) {
            progress_error("Error in preparation of open solid for Parasolid\n");
            ps_solid_error_flag = 1;
            // The solid is still tried after a failed preparation, but with the kernel's checks
            // off. `forced` makes the later steps split closed bodies and restores the option at
            // the end.
            translator_options.nocheck = 1;
            w.forced = true;
        } else if (new_block && prepared != nullptr) {
            progress_debug("prepare_brep successful\n");
            w.entries = prepared;
            w.count = prepared_count;
            // The solid is entry 0 of the prepared block, so from here on w.entries and w.id must
            // be used together; `sep` with `entry` would name the unprepared solid.
            w.id = 0;
        }
    }
    // Runs after the preparation, on whichever block was chosen, and before any body is made, so
    // that the kernel gets the fixed vertices.
    if (fix_brep_vertices(w.entries, w.id) != 0)
        progress_error("Error in vertex fixing \n");
    for (int f : open_writer_faces(w.entries, w.id))
        if (open_writer_closed_psurface(w.entries, f))
            trim_closed_face_surface(w.entries, f);
    // The face-by-face way is also the fallback when the whole solid could not be made.
    if (!whole || !open_writer_whole(r, w))
        open_writer_faces_one_by_one(r, w);
    // Reached after a restart request too, since that returns through here. Without it the next
    // open solid would also be made without checks.
    if (w.forced)
        translator_options.nocheck = saved_nocheck;
    if (prepared != nullptr) {
        if (r.debug)
            progress_info("DEBUG : freeing off newgco_data\n");
        // The loose pointer and sizes are wrapped into a block so that free_gco_block can release
        // the entries along with what they own. The bodies are already in the kernel, so the copy
        // is no longer needed.
        gco_block block{prepared, prepared_count, prepared_capacity, -1};
        free_gco_block(&block);
    }
}

void open_writer_free_block(gco_data **entries, int count, const char *debug_line, bool debug)
{
    // A block that was never made, or that was handed over, is null and is passed by.
    if (*entries == nullptr)
        return;
    if (debug)
        progress_info("%s", debug_line);
    gco_block block{*entries, count, count, -1};
    free_gco_block(&block);
    *entries = nullptr;
}

// Sewing: once, then in batches when that left nothing, then once more
// over the batches' result.
void open_writer_sew(OpenRun &r, int is_brep, int *ntags)
{
    // A failed first sew sets *ntags to 0 but leaves the tags themselves in the array, so putting
    // the count back is enough to try again.
    int before = *ntags, state = PS_SEW_FIRST;
    if (sew_ps_bodies(is_brep, *r.nfailed, r.tags, r.capacity, ntags, &state) == 0 && *ntags > 0)
        return;
    *ntags = before;
    state = PS_SEW_BATCHES;
    // The last sew is for bodies that fell into different batches and so never met. It is left out
    // when the retry used a single batch (state still PS_SEW_BATCHES) or was rolled back (state
    // PS_SEW_FIRST).
    if (sew_ps_bodies(is_brep, *r.nfailed, r.tags, r.capacity, ntags, &state) == 0 && *ntags > 0 &&
        state == PS_SEW_BATCHES_SEWN) {
        state = PS_SEW_SINGLE;
        sew_ps_bodies(is_brep, *r.nfailed, r.tags, r.capacity, ntags, &state);
    }
}

// The bodies the summary drops are deleted from the kernel and the list.
void open_writer_drop_superfluous(int *tags, int *ntags)
{
    ps_body_record *records = nullptr;
    // Without a summary nothing is judged, and all bodies stay.
    if (summarize_ps_bodies(*ntags, tags, &records) != 0)
        return;
    int kept = 0;
    for (int i = 0; i < *ntags; i++) {
        // Any value but 0 keeps the body, including the -1 of a body that was not classified. With
        // keep values 1, 0, -1 the first and third tags move to slots 0 and 1 and the count
        // becomes 2. Writing in place works because `kept` never passes `i`.
        if (records[i].keep != 0) {
            tags[kept++] = tags[i];
            continue;
        }
        open_writer_delete(tags[i]);
        progress_warning(records[i].type == KI_body_solid
                             ? "Warning - Deleted (tiny + superfluous) solid body (tag %d)\n"
                             : "Warning - Deleted (tiny + superfluous) sheet body (tag %d)\n",
                         tags[i]);
    }
    *ntags = kept;
    std::free(records);
}

}  // namespace

int report_single_face_fault(int kernel_code, int state)
{
    // A kernel code goes before the state: the state is explained only when the call itself gave
    // no error.
    if (kernel_code != 0) {
        progress_info("INFO : A problem (%d) has been encountered when creating a single face\n", kernel_code);
        return 0;
    }
    progress_info("INFO : A fault (%d) has been encountered when creating a single face :-\n", state);
    switch (state) {
    case KI_face_valid:
        progress_info(
            "INFO : ... Indicates that either all selected checks passed, and any attempted corrections were "
            "successful, or no checks were requested.\n");
        break;
    case KI_face_redundant:
        progress_info("INFO : ... Face is redundant with respect to the supplied tolerances. \n");
        progress_info(
            "INFO : ... This is because all the supplied curves were too short with respect to 'etol' for the "
            "production of a valid face.\n");
        break;
    case KI_face_loops_senseless:
        progress_info("INFO : ... Indicates that no sense could be made of the input loops of curves. \n");
        progress_info(
            "INFO : ... This means that they did not follow round in the loop direction as indicated earlier, \n");
        progress_info(
            "INFO : ... and there may be vertex tolerances computed as a result which exceed 10 times 'etol'.\n");
        break;
    case KI_face_self_intersecting:
        progress_info(
            "INFO : ... Indicates that the resultant sheet is self-intersecting because edges meet at a place "
            "other than a model vertex.\n");
        break;
    case KI_face_loops_invalid:
        progress_info("INFO : ... Indicates that the loop structure of the resulting sheet is in some way invalid \n");
        progress_info(
            "INFO : ... (e.g. there is no peripheral loop on a planar surface), and attempts to correct the "
            "problem failed.\n");
        break;
    case KI_face_edges_misordered:
        progress_info(
            "INFO : ... Indicates that the edges of the resulting sheet are incorrectly ordered at at least one "
            "of its vertices.\n");
        break;
    default:
        progress_info("INFO : ... unexpected state code\n");
        break;
    }
    return 0;
}

int put_open_solid_ps(gco_data *entries, int gco_id, int *tags, int capacity, int *ntags, int *nface_bodies,
                      int *nfailed)
{
    *ntags = 0;
    // Everything is checked before the options, the kernel or the tags are touched, so this return
    // leaves no cleanup behind.
    int type = entries != nullptr ? open_writer_type(entries, gco_id) : 0;
    if ((type != BREPSOL && type != OPENSOL) || entries[gco_id].entity == nullptr || tags == nullptr) {
        progress_error("Error in write of solid - entry %d is not a B-rep or open solid\n", gco_id);
        return -1;
    }
    OpenRun r;
    r.entries = entries;
    r.gco_id = gco_id;
    r.tags = tags;
    r.capacity = capacity;
    r.nface_bodies = nface_bodies;
    r.nfailed = nfailed;
    r.debug = std::getenv("QXL_DEBUG") != nullptr;
    // Read from the solid as it came in, and used after the bodies are made to leave the sewing
    // out.
    bool grouped = solid_has_grouped_faces(entries, gco_id) == 1;
    int is_brep = type == BREPSOL;
    // The definitions are made once and shared by later solids. They have to exist before
    // attach_ps_attributes runs at the end.
    if (ps_attribute_definitions.colour == 0)
        define_ps_attribute_tags();
    // The second pass switches the option off, so the value at entry is needed to restore it.
    int use2d_at_entry = translator_options.ps_use2d;
    double sew_tolerance = 0;
    if (get_sewing_tolerance_attribute(entries, gco_id, &sew_tolerance) == 1)
        progress_debug("INFO : Opensolid %d has a sewing tolerance %f\n", gco_id, sew_tolerance / 1000);
    if (r.debug)
        progress_info("INFO : Opensolid %d has %d faces\n", gco_id,
                      static_cast<int>(open_writer_faces(entries, gco_id).size()));

    gco_data *sep = nullptr, *spare = nullptr;
    int nsep = 0, nspare = 0;
    if (separate_brep_faces(entries, gco_id, &sep, &nsep) != 0) {
        // A failed separation is fatal only when it gave no entries; with some, the solid goes on
        // with the faces that were extracted.
        if (nsep <= 0) {
            progress_error("Error in separation of brep solid faces for Parasolid\n");
            std::free(sep);
            return -1;
        }
        progress_error("Error detected in separation of brep solid faces\n");
        progress_error("...continuing with successfully extracted faces\n");
    }
    // The spare stays as separated, for a second pass with full preparation.
    if (use2d_at_entry && separate_brep_faces(entries, gco_id, &spare, &nspare) != 0 && nspare <= 0) {
        std::free(spare);
        spare = nullptr;
    }
    int bodies_at_entry = *nface_bodies, failed_at_entry = *nfailed;
    // Runs at most twice: the second pass has ps_use2d off, and without it no face asks for a
    // restart.
    for (bool pass = true; pass;) {
        pass = false;
        int n = 0;
        // The restart flag is tested for each entry, so the open solids after the failing one are
        // not begun in vain.
        for (int entry = 0; entry < nsep && !r.restart; entry++)
            if (open_writer_type(sep, entry) == OPENSOL)
                open_writer_open_solid(r, sep, nsep, entry, n++);
        if (!r.restart)
            break;
        // What the native 2D curves made goes: every open solid is made again
        // from the spare block with full preparation.
        for (int k = 0; k < r.count; k++)
            open_writer_delete(tags[k]);
        r.count = 0;
        r.restart = false;
        *nface_bodies = bodies_at_entry;
        *nfailed = failed_at_entry;
        translator_options.ps_use2d = 0;
        if (spare != nullptr) {
            // The used block is freed before the spare takes its place, and `spare` is set to null
            // so that the cleanup after the loop does not free the same block twice.
            open_writer_free_block(&sep, nsep, "", false);
            sep = spare;
            nsep = nspare;
            spare = nullptr;
        }
        pass = true;
    }
    // Also right when no restart took place, as the value is then unchanged.
    translator_options.ps_use2d = use2d_at_entry;
    open_writer_free_block(&spare, nspare, "DEBUG : freeing off sepgco_data2 at end\n", r.debug);
    open_writer_free_block(&sep, nsep, "DEBUG : freeing off sepgco_data at end\n", r.debug);
    *ntags = r.count;

    if (grouped) {
        progress_info("PS write - Auto Skipping Sew - grouped faces\n");
    } else {
        // Superfluous bodies are looked for only when sewing changed the number of bodies and left
        // more than one: 10 sheets sewn into 3 are summarised, 10 that stay 10 or become 1 are
        // not.
        int before = *ntags;
        open_writer_sew(r, is_brep, ntags);
        if (translator_options.pssew != 0 && !translator_options.split_brep && !translator_options.keep_bodies &&
            *ntags > 1 && *ntags != before)
            open_writer_drop_superfluous(tags, ntags);
    }
    // Comes last because sewing and the summary rewrite the tag list; earlier tags may no longer
    // name a body.
    for (int k = 0; k < *ntags; k++)
        attach_ps_attributes(entries, gco_id, tags[k]);
    // Failed faces do not make the call fail. They show in *nfailed, while the result only says
    // whether any body came out.
    return *ntags > 0 ? 0 : -1;
}
