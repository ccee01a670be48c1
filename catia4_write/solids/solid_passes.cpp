// The short passes of the CATIA V4 solid preparation.
#include "catia4_write/solids/solid_passes.h"

#include "brep/check/face_curvelist.h"
#include "brep/check/face_orientation.h"
#include "brep/check/surface_simplification.h"
#include "catia4_write/solids/fsol_conversion.h"
#include "catia4_write/solids/surface_to_psurface.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <vector>

namespace {

// Runs separate passes over the entry array of a store: surfaces simplified or turned into
// psurfaces, solids facetted, faces marked and their loops turned. Each pass walks the entries by
// id and uses live or live_of to step over those without a header or with he_id -1, the value by
// which some passes here retire an entry. Passes that rework a solid first copy its face ids, so
// the list stays valid while the solid changes. Failures are counted in errors where the caller
// passes a counter, and the walk goes on to the next entry.
bool live(const gco_data *entries, int count, int id)
{
    return id >= 0 && id < count && entries[id].he_id != -1 && entries[id].header;
}

bool live_of(const gco_data *entries, int count, int id, int type)
{
    return live(entries, count, id) && entries[id].header->entity_type == type && entries[id].entity;
}

// The text of the first of the variables that is set; null when none is.
const char *first_set(std::initializer_list<const char *> names)
{
    // The first variable that is set decides, whatever its text: with the first name set to OFF,
    // an ON under a later name is not looked at.
    for (const char *n : names)
        if (const char *v = getenv(n))
            return v;
    return nullptr;
}

bool switched_on(std::initializer_list<const char *> names)
{
    const char *v = first_set(names);
    // The comparison is exact, so "on" or "1" leaves the switch off.
    return v && strcmp(v, "ON") == 0;
}

std::vector<int> solid_face_ids(const brep *b)
{
    // faceid holds the faces of all shells in one run, shell after shell.
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    return std::vector<int>(b->faceid, b->faceid + total);
}

// The psurface of entry s (used by face f when f >= 0) as a surface of
// revolution within tol, then as the analytic surface where it is one.
void simplify_one_psurface(gco_data *entries, int count, int s, int f, double tol)
{
    srevolution *rev = nullptr;
    if (simplify_psurface(static_cast<const psurface *>(entries[s].entity), &rev, tol) != 0 || !rev)
        return;
    void *analytic = nullptr;
    int type = 0, sense = 1;
    // Only the record is released; the header stays and gets the new type below. From here on the
    // entry must be given either rev or the analytic surface.
    free_gco_entity(entries, s);
    if (simplify_srevolution(rev, tol, &analytic, &type, &sense) != 0 || type <= 0 || !analytic) {
        // Where no analytic form is found the surface of revolution itself becomes the entry's
        // record, which is why rev is freed only in the other branch.
        entries[s].entity = rev;
        entries[s].header->entity_type = SREVOLUTION;
    } else {
        entries[s].entity = analytic;
        entries[s].header->entity_type = static_cast<uint8_t>(type);
        free_srevolution(&rev);
        // A negative sense means the analytic surface faces the other way, so the face's loops are
        // turned with it. The function takes the address of the pointer, and the result is stored
        // back in the entry.
        if (sense < 0 && f >= 0) {
            face *fr = static_cast<face *>(entries[f].entity);
            reverse_face_loops(&fr);
            entries[f].entity = fr;
        }
    }
    // The surface under the face is now another one, so the face's u,v curves are made anew. A
    // failure is reported, but the new surface stays.
    if (f >= 0 && make_face_curvelist(entries, count, f) != 0)
        progress_error("ERROR : Failure to create uv edges for simplified face %d \n", f);
}

}  // namespace

void reset_edge_work_fields_catia(gco_data *entries, int count)
{
    // sizeof is taken of the member itself, so the whole of spare is cleared. A null entries makes
    // the loop end at once, as in the other passes.
    for (int id = 0; entries && id < count; id++)
        if (live_of(entries, count, id, EDGE))
            memset(static_cast<edge *>(entries[id].entity)->spare, 0, sizeof(edge::spare));
}

int simplify_solid_surfaces_catia(gco_data *entries, int count, double tol)
{
    for (int id = 0; entries && id < count; id++) {
        const gco_data &e = entries[id];
        if (!e.header || !e.entity || (e.header->entity_type != BREPSOL && e.header->entity_type != OPENSOL))
            continue;
        // Surfaces are reached through their faces first, because only then can loops and u,v
        // curves be adjusted with the surface.
        for (int f : solid_face_ids(static_cast<const brep *>(e.entity))) {
            if (!live_of(entries, count, f, FACE))
                continue;
            int s = static_cast<const face *>(entries[f].entity)->surfid;
            if (live_of(entries, count, s, PSURFACE))
                simplify_one_psurface(entries, count, s, f, tol);
        }
    }
    // What was simplified above is no longer a PSURFACE and is not met again. The entries left
    // with usage 'n' are treated without a face, so no loops are turned and no curves made.
    for (int id = 0; entries && id < count; id++)
        if (live_of(entries, count, id, PSURFACE) && entries[id].header->usage == 'n')
            simplify_one_psurface(entries, count, id, -1, tol);
    return 0;
}

int facet_solids_catia(gco_data *entries, int count, int *errors)
{
    const char *keep = first_set({"QXC_SOLID_FACE", "QXC_SOLID_FACES", "QX_SOLID_FACE", "QX_SOLID_FACES"});
    const bool faces_stay = keep && strcmp(keep, "ON") == 0;
    const translator_option_state &o = translator_options;
    // A tolerance of -1 is passed on when the option was not given.
    const double max_tol = o.maxtol_given ? o.maxtol : -1.0;
    for (int id = 0; entries && id < count; id++) {
        if (!live_of(entries, count, id, BREPSOL))
            continue;
        // The ids are needed after the conversion, so they are copied while the entry still is a
        // BREPSOL.
        std::vector<int> faces = solid_face_ids(static_cast<const brep *>(entries[id].entity));
        // A solid that fails keeps its faces, as the loop that retires them is skipped.
        if (brep_to_fsol_catia(entries, count, id, o.surf_facet_tol, max_tol) == -1) {
            if (errors)
                (*errors)++;
            continue;
        }
        // With he_id -1 the faces count as gone for live, and so for the later passes, unless the
        // variable asks for them to stay.
        if (!faces_stay)
            for (int f : faces)
                if (f >= 0 && f < count)
                    entries[f].he_id = -1;
    }
    return 0;
}

int fix_planar_solids_catia(gco_data *entries, int count, int *errors)
{
    // This pass does nothing unless it is switched on.
    if (!switched_on({"QXC_PLANAR_SOLID_FIX", "QXC_FIX_PLANAR_SOLID", "QX_PLANAR_SOLID_FIX", "QX_FIX_PLANAR_SOLID"}))
        return 0;
    for (int id = 0; entries && id < count; id++) {
        if (!live_of(entries, count, id, BREPSOL))
            continue;
        std::vector<int> faces = solid_face_ids(static_cast<const brep *>(entries[id].entity));
        // A solid without faces does not count as planar, and one face that is dead or not on a
        // PLANE rules out the whole solid.
        bool planar = !faces.empty();
        for (int f : faces) {
            if (!live_of(entries, count, f, FACE)) {
                planar = false;
                break;
            }
            int s = static_cast<const face *>(entries[f].entity)->surfid;
            if (!live(entries, count, s) || entries[s].header->entity_type != PLANE) {
                planar = false;
                break;
            }
        }
        if (!planar)
            continue;
        if (brep_to_fsol_catia(entries, count, id, translator_options.surf_facet_tol, -1.0) == -1) {
            if (errors)
                (*errors)++;
            continue;
        }
        // Here the faces remain as entries and only their usage changes, unlike in
        // facet_solids_catia. Every id passed live_of above, so the index is within the array.
        for (int f : faces)
            entries[f].header->usage = 'g';
    }
    return 0;
}

int orient_solid_face_loops_catia(gco_block *store, int solid_id)
{
    gco_data *entries = store ? store->gco_data : nullptr;
    const int count = store ? store->num_ents : 0;
    if (!entries || solid_id < 0 || solid_id >= count || !entries[solid_id].entity || !entries[solid_id].header ||
        (entries[solid_id].header->entity_type != BREPSOL && entries[solid_id].header->entity_type != OPENSOL))
        return 0;
    int turned = 0;
    for (int f : solid_face_ids(static_cast<const brep *>(entries[solid_id].entity))) {
        if (!live(entries, count, f) || entries[f].header->entity_type != FACE)
            continue;
        face *fr = static_cast<face *>(entries[f].entity);
        // Only the first loop is measured, and its direction decides for all loops of the face.
        if (fr->ndom < 1 || fr->nedges[0] < 1 || !fr->edgecurve)
            continue;
        bool curves = true;
        // Each curve of that loop must have poles before the area is calculated.
        for (int k = 0; k < fr->nedges[0] && curves; k++)
            curves = fr->edgecurve[k] && fr->edgecurve[k]->points && fr->edgecurve[k]->npoints > 0;
        // The sum runs 2 v du round the closed loop: below 0 anticlockwise.
        double a = 0.0;
        // Round the unit square (0,0), (1,0), (1,1), (0,1) only the top side adds to the sum, 2 *
        // 1 * -1 = -2, so this anticlockwise loop stays; run the other way it gives 2 and is
        // turned. An area that is not a number also leaves the face alone.
        if (!curves || calc_face_domain_area(fr, 0, 1, 1, &a) != 0 || !(a > 0.0))
            continue;
        // The loops keep the side of the face they bound; only the way
        // round changes, and the face's sense in its solid takes the turn.
        reverse_face_loops(reinterpret_cast<face **>(&entries[f].entity));
        // Read again from the entry, because the call was given the address of that pointer and
        // may have put another record there.
        fr = static_cast<face *>(entries[f].entity);
        fr->dirn = -1;
        turned++;
    }
    return turned;
}

void fix_solide_catia(gco_block *store)
{
    gco_data *entries = store->gco_data;
    const int count = store->num_ents;
    const bool trace = translator_options.debug_level == 11;
    if (trace)
        progress_debug("DEBUG in fix_solide_catia\n");
    for (int id = 0; entries && id < count; id++) {
        if (!live_of(entries, count, id, BREPSOL))
            continue;
        brep *b = static_cast<brep *>(entries[id].entity);
        if (trace) {
            progress_debug("DEBUG in fix_solide_catia gco id %d BREP\n", id);
            print_gco_data(&entries[id]);
        }
        // Runs over a copy of the ids and before any face is taken out, so faces that leave the
        // solid below are marked as well.
        for (int f : solid_face_ids(b)) {
            if (!live(entries, count, f))
                continue;
            if (trace)
                progress_debug("DEBUG in fix_solide_catia fixing gco face %d\n", f);
            entries[f].header->usage = 'g';
        }
        // A face without any real edge has nothing CATIA can bound: it
        // leaves the solid (edge entries below 0 are vertices, not edges,
        // so a sum could cancel a real edge out; only a positive entry counts).
        int start = 0;
        for (int s = 0; s < b->nshells; s++) {
            // k moves on only when a face stays; after a removal the next face has slid into place
            // k.
            for (int k = start; k < start + b->nfaces[s];) {
                int f = b->faceid[k];
                bool has_edge = false;
                if (f >= 0 && f < count && entries[f].header && entries[f].header->entity_type == FACE &&
                    entries[f].entity) {
                    const face *fr = static_cast<const face *>(entries[f].entity);
                    int uses = 0;
                    for (int d = 0; d < fr->ndom; d++)
                        uses += fr->nedges[d];
                    for (int u = 0; u < uses && !has_edge; u++)
                        has_edge = fr->edgeptr[u] > 0;
                } else {
                    has_edge = true;  // not a face record: left for the writer to judge
                }
                if (has_edge) {
                    k++;
                    continue;
                }
                // With faceid {4, 5, 6, 7} and nfaces {2, 2}, removing k = 1 moves total - k - 1 =
                // 2 ids, giving {4, 6, 7} and {1, 2}. The total must be taken before the shell's
                // count drops.
                int total = 0;
                for (int t = 0; t < b->nshells; t++)
                    total += b->nfaces[t];
                memmove(&b->faceid[k], &b->faceid[k + 1], sizeof(int32_t) * static_cast<size_t>(total - k - 1));
                b->nfaces[s]--;
            }
            // Uses the reduced count, since the next shell's faces have moved down too; in that
            // example the second shell now starts at 1.
            start += b->nfaces[s];
        }
        // Comes after the removal, so only the faces that remain in the solid are measured and
        // turned.
        orient_solid_face_loops_catia(store, id);
    }
}

int convert_analytic_surfs_catia(gco_data *entries, int count, int *errors)
{
    for (int id = 0; entries && id < count; id++) {
        if (!live(entries, count, id))
            continue;
        if (convert_surface_to_psurface_catia(entries, id, 1) != 0) {
            // An entry that cannot be converted is retired, so later passes that test with live
            // step over it.
            entries[id].he_id = -1;
            if (errors)
                (*errors)++;
        }
    }
    const int limit = translator_options.max_nerr;
    // The counter may already hold errors from earlier passes: with a limit of 5 and 4 on arrival,
    // one failure here gives -1. The test follows the loop, so every live entry has been tried by
    // then. A limit of 0 or a null errors never stops the run.
    return errors && limit > 0 && *errors >= limit ? -1 : 0;
}
