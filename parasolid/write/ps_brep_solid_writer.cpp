// The B-rep solid writer: one store solid into the kernel face by face.
#include "parasolid/write/ps_brep_solid_writer.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/check/planar_psurfaces.h"
#include "brep/check/pole_vertices.h"
#include "brep/check/solid_check.h"
#include "brep/facets/solid_topology_check.h"
#include "brep/prep/bow_tie_trim.h"
#include "brep/prep/brep_preparation.h"
#include "brep/prep/corner_snap.h"
#include "brep/prep/edge_refix.h"
#include "brep/prep/small_features.h"
#include "brep/prep/face_body_aids.h"
#include "brep/prep/face_merge.h"
#include "brep/prep/face_separation.h"
#include "brep/prep/log_capture.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_face_sheet_or_wire.h"
#include "parasolid/write/ps_sew_bodies.h"
#include "parasolid/write/ps_sheet_from_face.h"
#include "parasolid/write/ps_solid_sewing.h"
#include "parasolid/write/ps_vertex_fixing.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_session.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Gives 0 for a negative id or an entry without header, so ids can be compared with a type
// directly. The id must still be below the number of entries.
int writer_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// Anything but a B-rep or open solid gives nullptr, which writer_faces turns into an empty list.
const brep *writer_solid(const gco_data *entries, int id)
{
    int type = writer_type(entries, id);
    return type == BREPSOL || type == OPENSOL ? static_cast<const brep *>(entries[id].entity) : nullptr;
}

// The face ids of a solid in shell order.
std::vector<int> writer_faces(const gco_data *entries, int id)
{
    std::vector<int> faces;
    const brep *s = writer_solid(entries, id);
    if (s == nullptr)
        return faces;
    // faceid is one flat array over the shells, so the position runs on from shell to shell: with
    // shells of 2 and 3 faces the second reads positions 2 to 4.
    int position = 0;
    for (int sh = 0; sh < s->nshells; sh++)
        for (int n = 0; n < s->nfaces[sh]; n++)
            faces.push_back(s->faceid[position++]);
    return faces;
}

// One capture level: begun, then kept, dropped or emptied.
struct Capture {
    // There is no destructor, so every begin needs a commit or discard on each way out. Levels
    // nest, c1 outermost to c6 innermost, and must be closed from the inside out.
    FILE *saved = nullptr;
    char *path = nullptr;
    void begin() { begin_log_capture(&saved, &path); }
    void commit()
    {
        commit_log_capture(saved, path);
        path = nullptr;
    }
    void discard()
    {
        discard_log_capture(saved, path);
        path = nullptr;
    }
};

// The run's state of one solid.
struct SolidRun {
    gco_data *entries = nullptr;
    int gco_id = 0;
    // The tag array and the two counters belong to the caller of put_brep_solid_ps; the errors
    // block belongs to the run and is freed there at the end.
    int *tags = nullptr;
    int capacity = 0;
    int count = 0;
    int *nface_bodies = nullptr;
    int *nfailed = nullptr;
    bool map_usable = false;
    std::vector<int> map_faces, map_surfaces;
    gco_block errors{};
    int error_layer = 1;
};

// A body into the tag array; one beyond its room is reported and deleted.
bool writer_keep(SolidRun &r, int body)
{
    // False means the body is gone from the kernel, so the caller must not count or use its tag.
    if (r.count >= r.capacity) {
        progress_error("Error - no room for body tag %d of solid %d (%d tags)\n", body, r.gco_id, r.capacity);
        int ignored = 0;
        DELENT(&body, &ignored);
        ps_solid_error_flag = 1;
        return false;
    }
    r.tags[r.count++] = body;
    return true;
}

// The face map: kept only when the separation gave one open solid per face
// of the solid, each led by the face of the same position.
void writer_face_map(SolidRun &r, const gco_data *sep, int nsep)
{
    std::vector<int> faces = writer_faces(r.entries, r.gco_id);
    std::vector<int> firsts;
    for (int id = 0; id < nsep; id++)
        if (writer_type(sep, id) == OPENSOL) {
            std::vector<int> f = writer_faces(sep, id);
            // An open solid without faces is entered as -1, which makes the map unusable below.
            firsts.push_back(f.empty() ? -1 : f[0]);
        }
    // The sizes are compared first, which keeps firsts[k] in range in the loop. The pairs are
    // matched by he_id, because entry ids in the two stores are not the same numbering.
    r.map_usable = firsts.size() == faces.size();
    for (size_t k = 0; r.map_usable && k < faces.size(); k++)
        r.map_usable = firsts[k] >= 0 && sep[firsts[k]].he_id == r.entries[faces[k]].he_id;
    if (!r.map_usable)
        return;
    r.map_faces = faces;
    for (int f : faces) {
        const face *rec = static_cast<const face *>(r.entries[f].entity);
        r.map_surfaces.push_back(rec != nullptr ? rec->surfid : 0);
    }
}

// Psurfaces that are planes become planes (1e-5 in model units).
void writer_flatten_psurfaces(gco_data *entries, int solid)
{
    double tol = 1e-5 / translator_options.units_factor;
    for (int f : writer_faces(entries, solid)) {
        const face *rec = static_cast<const face *>(entries[f].entity);
        if (rec == nullptr || writer_type(entries, rec->surfid) != PSURFACE)
            continue;
        psurface *ps = static_cast<psurface *>(entries[rec->surfid].entity);
        plane *flat = nullptr;
        // A psurface that is not flat within the tolerance, or cannot be converted, stays as it
        // is.
        if (convert_psurface_to_plane(ps, &flat, tol) != 0 || flat == nullptr)
            continue;
        // The old record is freed before its pointer is overwritten, and the header type changes
        // with it so that the entry stays consistent.
        free_psurface(&ps);
        entries[rec->surfid].entity = flat;
        entries[rec->surfid].header->entity_type = PLANE;
    }
}

// One face of a working solid made a sheet (or sheet and wires). 1 made, 0
// failed, -1 failed with a retry of the whole try asked (csgfix).
int writer_face(SolidRun &r, gco_block &work, int face_id, int k, int patch, bool many, bool *forced,
                int *saved_nocheck, bool retry_left)
{
    gco_data *w = work.gco_data;
    const face *rec = static_cast<const face *>(w[face_id].entity);
    // Ties the working surface to the surface id of the source solid. k is the position of the
    // face's open solid in the first separation; without a usable map the value is 0.
    if (rec != nullptr && rec->surfid >= 0)
        w[rec->surfid].tg_id = r.map_usable && k < static_cast<int>(r.map_surfaces.size()) ? r.map_surfaces[k] : 0;
    Capture c5;
    c5.begin();
    int body = 0, code = 0, state = 0;
    int made = create_ps_sheet_from_face(w, face_id, &body, &code, &state);
    if (made != 0 && !translator_options.nocheck) {
        // Again without the kernel's checks (a failed face leaves nothing in
        // the kernel to go back over).
        *saved_nocheck = translator_options.nocheck;
        // After a successful unchecked try the option stays on for the remaining faces of this
        // open solid, and forced tells put_brep_solid_ps to restore it. After a failure it returns
        // to 0, the value it must have had to enter this branch.
        translator_options.nocheck = 1;
        *forced = true;
        Capture c6;
        c6.begin();
        made = create_ps_sheet_from_face(w, face_id, &body, &code, &state);
        if (made != 0) {
            translator_options.nocheck = 0;
            *forced = false;
            c6.discard();
        } else {
            // The outer capture is emptied before the inner one is committed, so the log keeps the
            // lines of the try that worked rather than those of the refused one.
            restart_log_capture(&c6.saved, c5.path);
            c6.commit();
        }
    }
    c5.commit();
    int he = w[face_id].he_id;
    if (made == 0) {
        // A body made with the checks forced off is split where closed before it is accepted. If
        // that fails the face counts as failed and its tag is not kept.
        if (*forced) {
            if (split_closed_ps_body(body) != 0) {
                progress_error("Error in preparation of open solid for Parasolid\n");
                ps_solid_error_flag = 1;
                (*r.nfailed)++;
                return 0;
            }
        }
        if (!writer_keep(r, body))
            return 0;
        // With a usable map the line names the source face by its store id, plus a patch number
        // from 1 when the face became several; otherwise it names the source id.
        if (!r.map_usable)
            progress_info("gco %s %d PS id %d ent type face body\n", source_id_label, he, body);
        else if (many)
            progress_info("gco %d patch %d PS id %d ent type face body\n", r.map_faces[k], patch, body);
        else
            progress_info("gco %d PS id %d ent type face body\n", r.map_faces[k], body);
        if (translator_options.pssimp)
            simplify_ps_body(body);
        (*r.nface_bodies)++;
        return 1;
    }
    // Left before anything is counted or flagged, because the whole try will be rolled back and
    // repeated. On the last try this is skipped and the failure is recorded.
    if (translator_options.csgfix && retry_left)
        return -1;
    if (*forced)
        progress_error("Error in preparation of open solid for Parasolid\n");
    progress_error("Failure to create face for solid face %s %d\n", source_id_label, he);
    // Names the exact face when the working solid has several. put_brep_solid_ps separately adds
    // the leading face of an open solid that failed.
    if (writer_faces(w, 0).size() > 1)
        add_failed_face_to_error_block(&r.errors, &r.error_layer, w, face_id);
    ps_solid_error_flag = 1;
    (*r.nfailed)++;
    // The substitute body is kept and counted, but the face remains a failure: the flag, nfailed
    // and the result 0 stand.
    if (translator_options.create_wire) {
        progress_write_ents("Attempting to transfer face geometry as surface and wire body\n");
        int assembly = 0;
        if (create_ps_face_sheet_or_wire(w, face_id, &assembly) == 0 && writer_keep(r, assembly)) {
            (*r.nface_bodies)++;
            progress_info("gco %s %d PS id %d ent type wire body\n", source_id_label, he, assembly);
        } else {
            progress_error("Failure to create wire for face  face %s %d\n", source_id_label, he);
        }
    }
    return 0;
}

// One open solid of the second separation, tried up to five times with
// csgfix.
void writer_open_solid(SolidRun &r, gco_data *sep2, int entry, int k, bool many_solids, bool *forced,
                       int *saved_nocheck)
{
    Capture c3;
    c3.begin();
    // With csgfix the five tolerances are 0.0025, 0.0125, 0.025, 0.125 and 0.25, each divided by
    // units_factor. Without it there is one try at 1e-4.
    int tries = translator_options.csgfix ? 5 : 1;
    double uf = translator_options.units_factor;
    double tol = (translator_options.csgfix ? 0.0025 : 1e-4) / uf;
    // Done on sep2 before the loop, so every try copies the edges already refixed.
    if (translator_options.csgfix)
        for (int f : writer_faces(sep2, entry))
            if (refix_edges_on_surfaces(sep2, f, 0.001 / uf) != 0)
                progress_error("Refix edges error\n");
    if (fix_brep_vertices(sep2, entry) != 0)
        progress_error("Error in vertex fixing \n");
    for (int w = 0; w < tries; w++) {
        // Each try works on a fresh copy, since the fixing below alters it. The copied solid is
        // entry 0 of the block. A failed copy uses up a try without raising the tolerance.
        gco_block work{};
        if (copy_brep_block(sep2, entry, &work) != 0) {
            free_gco_block(&work);
            continue;
        }
        Capture c4;
        c4.begin();
        // A PK mark: the face creator sets marks of its own, so going back to
        // the last mark would not reach this one.
        int mark = 0, mark_code = PK_MARK_create(&mark);
        // The face measures (corner angles, slivers, strips, crossings) serve
        // the small-feature fixer alone; without it each face's loops are
        // checked by the kernel as its sheet is made.
        const int analysed = translator_options.ps_fix_small
                                 ? check_viewer_tols(work.gco_data, work.num_ents, 0, tol, tol, tol)
                                 : check_viewer_edge_vertex_tols(work.gco_data, work.num_ents, 0);
        // Each step runs only if the one before succeeded. A failure is logged and ends the chain,
        // but the faces are still attempted.
        if (analysed != 0)
            progress_error("Error in analysis for solid\n");
        else if (translator_options.ps_fix_small && fix_small_features(&work, tol, 0) != 0)
            progress_error("Error in fix analysis for solid\n");
        else if (split_multi_edge_vertices(&work, 0) != 0)
            progress_error("Error in vertex splitting\n");
        else if (fix_brep_vertices(work.gco_data, 0) != 0)
            progress_error("Error in vertex fixing \n");
        // Read after the fixes, which may have changed the solid's faces.
        std::vector<int> faces = writer_faces(work.gco_data, 0);
        bool many = many_solids || faces.size() > 1;
        // Taken before the first face so that a repeated try can return to them.
        int count_before = r.count, bodies_before = *r.nface_bodies;
        bool retry = false;
        // Stops at the first face that asks for a repeat. On the last try no face can ask, so the
        // loop runs to the end and failures are counted.
        for (size_t p = 0; p < faces.size() && !retry; p++)
            retry = writer_face(r, work, faces[p], k, static_cast<int>(p) + 1, many, forced, saved_nocheck,
                                w < tries - 1) < 0;
        if (retry) {
            // The try's bodies go with the roll-back, and their tags with them.
            int back = mark_code == 0 ? PK_MARK_goto(mark) : -1;
            r.count = count_before;
            *r.nface_bodies = bodies_before;
            progress_info(back == 0 ? "Roll back for next try successful\n"
                                    : "Roll back for next try not successful\n");
            free_gco_block(&work);
            // The lines of the abandoned try are dropped, so its failures do not appear in the
            // log.
            c4.discard();
            // Grows by 5 after the first and third tries and by 2 after the others.
            tol *= (w == 0 || w == 2) ? 5 : 2;
            continue;
        }
        if (w > 0 && !faces.empty())
            progress_info("Face creation successful for try %d with tolerance %f\n", w, tol);
        if (faces.empty() && c4.path != nullptr)
            restart_log_capture(&g_run_log.progress_file, c4.path);
        free_gco_block(&work);
        c4.commit();
        break;
    }
    c3.commit();
}

}  // namespace

// Unlike the overload that takes a code, this one tests no option, so the caller decides whether
// to simplify. A failure is logged and the body is used as it is.
void simplify_ps_body(int body)
{
    int token = 13681, n = 0, ifail = 0;
    SIMPEN(&body, &token, &n, &ifail);
    if (ifail != 0)
        progress_error("Error %d trying to Simplify Body Tag %d\n", ifail, body);
    else if (n > 0)
        progress_info("%d Geometry Items Simplified in Body tag %d\n", n, body);
}

int split_closed_ps_body(int body)
{
    int list = 0, n = 0, ifail = 0;
    SPLTEN(&body, &list, &n, &ifail);
    // The list's deletion has its own code, so the result is SPLTEN's alone.
    int ignored = 0;
    if (list != 0)
        DELENT(&list, &ignored);
    return ifail;
}

// Faces are merged, separated into open solids, prepared, separated again and made into sheets,
// which may then be sewn. ntags starts at 0, while nface_bodies and nfailed are added to and must
// be set by the caller. The result is 0 if at least one tag remains, even when some faces failed.
int put_brep_solid_ps(gco_data *entries, int gco_id, int *tags, int capacity, int *ntags, int *nface_bodies,
                      int *nfailed)
{
    *ntags = 0;
    if (entries == nullptr || writer_solid(entries, gco_id) == nullptr || tags == nullptr) {
        progress_error("Error in write of solid - entry %d is not a B-rep or open solid\n", gco_id);
        return -1;
    }
    SolidRun r;
    r.entries = entries;
    r.gco_id = gco_id;
    r.tags = tags;
    r.capacity = capacity;
    r.nface_bodies = nface_bodies;
    r.nfailed = nfailed;
    init_gco_block(&r.errors, -1);
    // Lets the sewing step tell this solid's failures from those already counted.
    int nfailed_before = *nfailed;
    // Read before merge_adjacent_faces, which works on the caller's own entries and may change
    // them.
    bool grouped = solid_has_grouped_faces(entries, gco_id) == 1;
    int is_brep = writer_type(entries, gco_id) == BREPSOL;
    if (g_run_log.progress_debug_enabled) {
        progress_debug("INFO : Eval brep topology (before adjacent face merge)\n");
        check_solid_topology(entries, gco_id);
    }
    merge_adjacent_faces(entries, gco_id);
    if (g_run_log.progress_debug_enabled) {
        progress_debug("INFO : Eval brep topology (after adjacent face merge)\n");
        check_solid_topology(entries, gco_id);
    }

    gco_data *sep = nullptr;
    int nsep = 0;
    // A partial failure is accepted: only when no entry at all came out does the solid end here.
    if (separate_brep_faces(entries, gco_id, &sep, &nsep) != 0) {
        if (nsep <= 0) {
            progress_error("Error in separation of brep solid faces for Parasolid\n");
            std::free(sep);
            free_gco_block(&r.errors);
            return -1;
        }
        progress_error("Error detected in separation of brep solid faces\n");
        progress_error("...continuing with successfully extracted faces\n");
    }
    gco_block separated{sep, nsep, nsep, -1};
    // Compared while the separated entries are still as extracted, before the loop starts altering
    // them.
    writer_face_map(r, sep, nsep);
    double uf = translator_options.units_factor;
    int k = -1;
    for (int entry = 0; entry < nsep; entry++) {
        if (writer_type(sep, entry) != OPENSOL)
            continue;
        // Counts open solids, not entries: if entries 0 and 7 are open solids, they get 0 and 1.
        // The face map is indexed by this number.
        k++;
        Capture c1;
        c1.begin();
        // The flag is cleared so that afterwards it speaks for this open solid alone. An earlier
        // failure is put back below if this one succeeds.
        int saved_flag = ps_solid_error_flag;
        ps_solid_error_flag = 0;
        trim_bow_tie_surfaces(sep, entry);
        if (process_solid_degenerate_surfaces(sep, nsep, entry, 0.05 / uf) < 0)
            progress_error("Error in processing of degenerate surface vertices\n");
        writer_flatten_psurfaces(sep, entry);
        if (fix_brep_vertices(sep, entry) != 0)
            progress_error("Error in initial vertex fixing \n");
        bool forced = false;
        int saved_nocheck = translator_options.nocheck;
        gco_data *work_entries = sep;
        int work_id = entry, new_block = 0, prepared_count = nsep, prepared_capacity = 0;
        gco_data *prepared = nullptr;
        // 1111 is what "no_brep_prep" stores; every other value prepares.
        if (translator_options.brep_prep != 1111) {
            std::vector<int> faces = writer_faces(sep, entry);
            // Corners are snapped only for a single face, and only once its curve list tolerances
            // were made.
            if (faces.size() == 1 && make_face_curvelist_tol(sep, nsep, faces[0], 1e-4 / uf, 0) == 0)
                snap_face_corners_to_knot_lines(sep, faces[0], 0.0025 / uf);
            if (prepare_brep(sep, entry, &new_block, &prepared, &prepared_count, &prepared_capacity) != 0) {
                // If preparation fails, the unprepared open solid is used instead with the
                // kernel's checks off. forced makes writer_face split the bodies and the option is
                // restored later.
                translator_options.nocheck = 1;
                forced = true;
            } else if (new_block && prepared != nullptr) {
                // The prepared solid is entry 0 of its own block, so both the store and the id
                // change.
                work_entries = prepared;
                work_id = 0;
            }
        }
        gco_data *sep2 = nullptr;
        int n2 = 0;
        gco_block prepared_block{prepared, prepared_count, prepared_capacity, -1};
        // Preparation may leave more than one face, so the result is separated again. Only an
        // empty result gives up on this open solid.
        if (separate_brep_faces(work_entries, work_id, &sep2, &n2) != 0 && n2 <= 0) {
            // This early way out has to do the same clearing up as the normal one: the option
            // restored, the prepared block freed and the capture closed.
            if (forced)
                translator_options.nocheck = saved_nocheck;
            if (prepared != nullptr)
                free_gco_block(&prepared_block);
            std::free(sep2);
            c1.commit();
            // The flag tells the caller of this failure; otherwise it is as before.
            if (!ps_solid_error_flag)
                ps_solid_error_flag = saved_flag;
            continue;
        }
        gco_block second{sep2, n2, n2, -1};
        Capture c2;
        c2.begin();
        int opens = 0;
        // Counted ahead of the loop because the first patch must already know whether there are
        // others.
        for (int e = 0; e < n2; e++)
            opens += writer_type(sep2, e) == OPENSOL;
        for (int e = 0; e < n2; e++)
            if (writer_type(sep2, e) == OPENSOL)
                writer_open_solid(r, sep2, e, k, opens > 1, &forced, &saved_nocheck);
        // Restored only after the last open solid of this group, since any of them may have forced
        // the option on.
        if (forced)
            translator_options.nocheck = saved_nocheck;
        if (prepared != nullptr)
            free_gco_block(&prepared_block);
        free_gco_block(&second);
        if (ps_solid_error_flag) {
            // After a failure both captures are kept, so the preparation lines stay in the log
            // beside those of the face.
            c2.commit();
            c1.commit();
            std::vector<int> faces = writer_faces(sep, entry);
            if (!faces.empty())
                add_failed_face_to_error_block(&r.errors, &r.error_layer, sep, faces[0]);
        } else {
            // Without a failure the outer capture is emptied first, leaving the lines of the face
            // creation.
            if (c1.path != nullptr)
                restart_log_capture(&c2.saved, c1.path);
            c2.commit();
            c1.commit();
            ps_solid_error_flag = saved_flag;
        }
    }
    free_gco_block(&separated);
    *ntags = r.count;

    int bodies = 0, assemblies = 0;
    for (int t = 0; t < r.count; t++) {
        int types[20] = {0}, room = 20, n = 0, ifail = 0;
        ENENTY(&tags[t], &room, types, &n, &ifail);
        // The second type code is the class, so at least two codes must have come back before it
        // is read.
        if (ifail == 0 && n >= 2 && types[1] == KI_class_body)
            bodies++;
        if (ifail == 0 && n >= 2 && types[1] == KI_class_assembly)
            assemblies++;
    }
    report_ps_entities_created(bodies, assemblies);

    if (grouped) {
        progress_info("PS write - Auto Skipping Sew - grouped faces\n");
    } else if (translator_options.pssew != 0 && bodies >= 2 && !translator_options.split_brep) {
        sew_brep_solid_bodies(is_brep, nfailed_before, tags, capacity, ntags);
    }
#ifndef NDEBUG
    // A development aid: the first body offset, to see the kernel's offset.
    if (const char *offset = std::getenv("QX_OFFSET_BODY")) {
        double d = std::atof(offset);
        // Text that is not a number reads as 0 and so becomes 5, as does any value outside 0.001
        // to 10000.
        if (d < 0.001 || d > 10000)
            d = 5;
        if (*ntags > 0) {
            int o1 = 1, o0 = 0, limit = 20, state = 0, ifail = 0;
            double step = 0.1;
            OFFABY(&tags[0], &d, &o1, &o0, &o0, &o0, &step, &limit, &state, &ifail);
            progress_info("OFFABY returns ifail = %d, state = %d\n", ifail, state);
        }
    }
#endif
    if (r.errors.num_ents > 0 && std::getenv("DEBUG_FIX_SOLID") != nullptr) {
        char name[32];
        std::snprintf(name, sizeof name, "gco_errs%d", gco_id);
        char *path = put_gco_diagnostic_file(name, ".zym", 1, r.errors.gco_data, r.errors.num_ents);
        if (path != nullptr) {
            progress_info("Error data created in %s\n", path);
            // The path is handed over by put_gco_diagnostic_file and must be freed here.
            std::free(path);
        }
    }
    free_gco_block(&r.errors);
    // Read after sewing, so it reflects the bodies that are left rather than r.count.
    return *ntags > 0 ? 0 : -1;
}
