// The small-feature fix loop; see small_features.h.
#include "brep/prep/small_features.h"

#include "brep/check/short_edges.h"
#include "brep/check/solid_check.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/facets/solid_topology_check.h"
#include "brep/prep/pinched_faces.h"
#include "brep/prep/sliver_faces.h"
#include "brep/prep/small_feature_topology.h"
#include "brep/prep/spike_edges.h"
#include "frame/log/run_log.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

// Repairs one solid by walking its face list for each kind of fix and choosing targets from the
// check attributes that read_values reads. A fix can clear records and shorten the list in the
// middle of a walk, so the walks go by entry id and list position and look the records up again. A
// walk hands back two results: the attempts, which make fix_small_features rerun the check so that
// the next walk reads fresh attributes, and the changed flag, which earns another pass. A solid
// that ends without faces is replaced in its entry by an empty one.
int remove_empty_face(gco_data *entries, int num_ents, int face_id)
{
    face *F = sf_face(entries, num_ents, face_id);
    if (!F || (F->ndom > 0 && F->nedges[0] > 0))
        return -1;
    const int solid = F->solid;
    if (F->ndom == 0)
        progress_info("INFO  : deleting face %d from solid %d\n", face_id, solid);
    // The solid may be stored under either type; when the id is neither, S stays null and the face
    // and its surface are cleared all the same.
    brep *S = static_cast<brep *>(sf_record(entries, num_ents, solid, BREPSOL));
    if (!S)
        S = static_cast<brep *>(sf_record(entries, num_ents, solid, OPENSOL));
    // Has to come before the test on nfaces[0] below, since this call lowers the count that
    // decides whether the solid goes too.
    if (S)
        sf_remove_solid_face(S, face_id);
    // The surface goes first because its id is read from the face's own record.
    clear_gco_entity(entries, F->surfid);
    clear_gco_entity(entries, face_id);
    if (S && S->nshells == 1 && S->nfaces[0] == 0)
        clear_gco_entity(entries, solid);
    return 0;
}

namespace {

// Checks the id's range but not the entry's type, so the id must be a solid's. A cleared entry
// gives null.
brep *solid_record(gco_block *store, int solid)
{
    if (solid < 0 || solid >= store->num_ents)
        return nullptr;
    return static_cast<brep *>(store->gco_data[solid].entity);
}

int face_count(gco_block *store, int solid)
{
    const brep *S = solid_record(store, solid);
    return S ? brep_face_total(S) : 0;
}

// Here p counts through the faces of all shells as one list and must not be negative; past the
// end, or with the solid gone, the result is -1.
int face_at(gco_block *store, int solid, int p)
{
    const brep *S = solid_record(store, solid);
    return S && p < brep_face_total(S) ? S->faceid[p] : -1;
}

bool has_record(gco_block *store, int id)
{
    return id >= 0 && id < store->num_ents && store->gco_data[id].entity != nullptr;
}

// The first `want` values of the entry's attribute of the code (fewer when
// it holds fewer): its row, or -1 when it cannot be read.
int read_values(gco_block *store, int id, int code, int want, double *values, int *count)
{
    int row = -1;
    if (get_attribute_index(store->gco_data, id, code, &row) != 0 || row < 0)
        return -1;
    // On the way in n is the room in values, on the way out the number read, so callers have to
    // test count before using a value.
    int n = want;
    if (get_attribute_double_values(store->gco_data, id, row, &n, values) != 0)
        return -1;
    *count = n;
    return row;
}

// An index moves on only past what is still in its slot. After a removal the next entry slides
// into the same place: with entries 7, 8, 9 and edge 8 removed at i = 1, edge 9 is met at i = 1
// again.
int fix_short_edges(gco_block *store, int solid, double tol, bool *changed)
{
    int attempts = 0;
    for (int p = 0; p < face_count(store, solid);) {
        const int F = face_at(store, solid, p);
        bool face_went = false;
        for (int i = 0;;) {
            const face *f = sf_face(store->gco_data, store->num_ents, F);
            if (!f || i >= face_entry_count(f))
                break;
            const int e = f->edgeptr[i];
            const edge *E = e > 0 ? sf_edge(store->gco_data, store->num_ents, e) : nullptr;
            double length = 0;
            int count = 0;
            // A shared edge is handled only from the face in its faceid[0]; its other face passes
            // over it. The negated comparison also skips a length that is not a number.
            if (!E || E->faceid[0] != F || read_values(store, e, CHECK_EDGE_CURVE_LENGTH, 1, &length, &count) < 0 ||
                count != 1 || !(length < tol)) {
                i++;
                continue;
            }
            attempts++;
            const int status = delete_short_edge(store->gco_data, store->num_ents, e, tol);
            if (status != 0) {
                progress_info("#AMSG00 Solid %d Face %d Small Edge remove FAILED (Error=%d)\n", solid, F, status);
                i++;
                continue;
            }
            progress_info("#AMSG00 Solid %d Face %d Small Edge REMOVED\n", solid, F);
            *changed = true;
            if (!has_record(store, F)) {
                progress_info("#AMSG00 Removal of small edge has led to removal of face\n");
                face_went = true;
                break;
            }
            f = sf_face(store->gco_data, store->num_ents, F);
            // An edge still in its slot after a reported removal is stepped over, as staying on it
            // could repeat the same removal without end.
            if (!(i < face_entry_count(f) && f->edgeptr[i] == e))
                continue;
            i++;
        }
        if (!has_record(store, solid))
            break;
        // With the face gone, the next one has moved into slot p, so p stays. Should the list
        // still name F there, p moves on so that the loop ends.
        if (!face_went || face_at(store, solid, p) == F)
            p++;
    }
    return attempts;
}

// The width must lie from 0 up to 1.001 * tol: with tol 0.01, 0.010005 qualifies and 0.0101 does
// not. A face without a width, or with a negative one, is passed over.
int fix_sliver_faces(gco_block *store, int solid, double tol, bool *changed)
{
    int attempts = 0;
    for (int p = 0; p < face_count(store, solid);) {
        const int F = face_at(store, solid, p);
        double width = -1;
        int count = 0;
        const int row = read_values(store, F, CHECK_FACE_SLIVER_WIDTH, 1, &width, &count);
        if (row < 0 || count != 1 || !(width >= 0 && width < 1.001 * tol)) {
            p++;
            continue;
        }
        attempts++;
        const int status = remove_sliver_face(store, solid, F, tol);
        if (status != 0) {
            progress_info("#AMSG00 Error - Solid %d Sliver Face %d  NOT removed (Error=%d)\n", solid, F, status);
            // A failed removal may still have changed the list, so p moves on only when F is in
            // its old place.
            if (has_record(store, F) && face_at(store, solid, p) == F)
                p++;
            continue;
        }
        *changed = true;
        if (!has_record(store, F)) {
            progress_info("#AMSG00 Solid %d Sliver Face %d REMOVED\n", solid, F);
            if (!has_record(store, solid))
                break;
            continue;
        }
        int again = -1;
        // The face outlived a removal that reported success, so its measured width is dropped, but
        // only if it still sits in the row read above.
        if (get_attribute_index(store->gco_data, F, CHECK_FACE_SLIVER_WIDTH, &again) == 0 && again == row)
            delete_attribute(store->gco_data, F, row);
        progress_info("#AMSG00 Solid %d Sliver Face %d DELETION FAILED\n", solid, F);
        p++;
    }
    return attempts;
}

int fix_spike_edges(gco_block *store, int solid, double tol, bool *changed)
{
    int attempts = 0;
    std::vector<double> widths;
    for (int p = 0; p < face_count(store, solid);) {
        const int F = face_at(store, solid, p);
        const face *f = sf_face(store->gco_data, store->num_ents, F);
        const int m = f ? face_entry_count(f) : 0;
        int count = 0;
        widths.assign(size_t(m > 0 ? m : 1), 0.0);
        int row = -1;
        // The attribute is read as one width per loop entry, in entry order, so widths[i] belongs
        // to f->edgeptr[i].
        if (!f || get_attribute_index(store->gco_data, F, CHECK_FACE_EDGE_EDGE_WIDTH, &row) != 0 || m <= 0 ||
            read_values(store, F, CHECK_FACE_EDGE_EDGE_WIDTH, m, widths.data(), &count) < 0) {
            p++;
            continue;
        }
        int narrow = -1;
        for (int i = 0; i < count && narrow < 0; i++)
            if (f->edgeptr[i] > 0 && widths[size_t(i)] >= 0 && widths[size_t(i)] < 1.01 * tol)
                narrow = i;
        if (narrow < 0) {
            p++;
            continue;
        }
        attempts++;
        fix_face_all_edge_edge_width(store->gco_data, store->num_ents, F, m, widths.data(), tol);
        *changed = true;
        f = sf_face(store->gco_data, store->num_ents, F);
        // Only a face left with no loop entries goes on to be deleted. One that is already gone
        // leaves p in place, unless the list still names it.
        if (!f || face_entry_count(f) != 0) {
            if (f || face_at(store, solid, p) == F)
                p++;
            continue;
        }
        const bool gone = remove_empty_face(store->gco_data, store->num_ents, F) == 0;
        if (!gone)
            progress_error("#AMSG00 Error deleting face %d from solid %d\n", F, solid);
        else
            progress_info("#AMSG00 Removal of spike edge has led to removal of face\n");
        if (has_record(store, solid) && check_solid_topology(store->gco_data, solid) != 0)
            progress_error("#AMSG00 Error with solid toplology after deleting face %d from solid %d\n", F, solid);
        if (!has_record(store, solid))
            break;
        if (!gone)
            p++;
    }
    return attempts;
}

// The two codes flag a face differently. For CHECK_FACE_SELF_INTERSECT a readable attribute is
// enough; otherwise the third value must be below tol, and a row of two values is passed over.
int pinch_sweep_solid(gco_block *store, int solid, double tol, int code, bool *changed, int *fixed)
{
    int attempts = 0;
    const bool crossing = code == CHECK_FACE_SELF_INTERSECT;
    const int n = face_count(store, solid);
    // Since n is taken before the first fix, faces that a fix adds cannot lengthen the sweep; the
    // second test ends it when the list gets shorter.
    for (int p = 0; p < n && p < face_count(store, solid); p++) {
        const int F = face_at(store, solid, p);
        double v[9] = {0};
        int count = 0;
        if (read_values(store, F, code, crossing ? 5 : 9, v, &count) < 0)
            continue;
        if (!crossing && !(count >= 3 && v[2] < tol))
            continue;
        attempts++;
        const int status = fix_pinched_face(store, F, tol);
        if (status == 0) {
            progress_info("#AMSG00 Solid %d Pinched Face %d FIXED\n", solid, F);
            *changed = true;
            (*fixed)++;
        } else {
            progress_info(crossing ? "#AMSG00 Solid %d Pinched Face %d NOT fixed (err=%d)\n"
                                   : "#AMSG00 Solid %d Pinched Face %d NOT fixed (Error=%d)\n",
                          solid, F, status);
        }
        if (!has_record(store, solid))
            break;
    }
    return attempts;
}

}  // namespace

int fix_small_features(gco_block *store, double tol, int solid)
{
    if (!store || !has_record(store, solid))
        return -1;
    // Saved now because the entry may be cleared with its last face, and the empty solid put in
    // its place must carry the same ids.
    const int32_t he_id = store->gco_data[solid].he_id, tg_id = store->gco_data[solid].tg_id;
    int result = 0;
    for (int pass = 0; pass < 3; pass++) {
        bool changed = false;
        for (int fix_opt = 1; fix_opt <= 4; fix_opt++) {
            progress_debug("INFO : Processing fix_opt=%d loop\n", fix_opt);
            int attempts = 0;
            // Remembered from before the fix so that a solid whose record is present but had no
            // faces to begin with is not replaced.
            const bool had_faces = face_count(store, solid) > 0;
            if (had_faces) {
                switch (fix_opt) {
                case 1:
                    attempts = fix_short_edges(store, solid, tol, &changed);
                    break;
                case 2:
                    attempts = fix_sliver_faces(store, solid, tol, &changed);
                    break;
                case 3:
                    attempts = fix_spike_edges(store, solid, tol, &changed);
                    break;
                default: {
                    int fixed = 0;
                    attempts = pinch_sweep_solid(store, solid, tol, CHECK_FACE_SELF_INTERSECT, &changed, &fixed);
                    if (has_record(store, solid))
                        attempts += pinch_sweep_solid(store, solid, tol, CHECK_FACE_MIN_WIDTH, &changed, &fixed);
                    break;
                }
                }
            }
            // A solid whose last face went, whether its entry went with it
            // or not, is left as an empty open solid.
            if (!has_record(store, solid) || (had_faces && face_count(store, solid) == 0)) {
                progress_info("#AMSG00 Removal of small features has led to deletion of solid\n");
                const int32_t none = 0;
                brep *empty = create_bsolid(2400, 1, 1, &none, &none);
                if (store->gco_data[solid].entity) {
                    brep *old = static_cast<brep *>(store->gco_data[solid].entity);
                    free_bsolid(&old);
                }
                store->gco_data[solid].entity = empty;
                // A cleared entry may have no header and then gets a new one; otherwise the header
                // stays and only its type changes to match the new record.
                if (!store->gco_data[solid].header)
                    store->gco_data[solid].header = create_entity_header(HEADER_FIELDS, OPENSOL, 0, 'm', 'y', 'y', 'n');
                else
                    store->gco_data[solid].header->entity_type = OPENSOL;
                store->gco_data[solid].he_id = he_id;
                store->gco_data[solid].tg_id = tg_id;
                return result;
            }
            // Attempts are tested rather than changed, so a round of failed fixes is followed by a
            // new check too.
            if (attempts > 0 && face_count(store, solid) > 0 &&
                check_viewer_tols(store->gco_data, store->num_ents, solid, tol, tol, tol) != 0) {
                progress_error("Error in analysis for solid id %d\n", solid);
                result = -1;
                // Leaves only the loop over the kinds of fix: if this pass changed something, the
                // next one still starts, and the result stays -1.
                break;
            }
        }
        if (!changed)
            break;
    }
    return result;
}
