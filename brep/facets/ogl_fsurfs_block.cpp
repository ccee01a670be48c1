// Records of the facet block of the GCO dump file; see ogl_fsurfs_block.h.
#include "brep/facets/ogl_fsurfs_block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "brep/facets/brep_facets.h"
#include "brep/facets/face_facets.h"
#include "brep/facets/surface_facets.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// DETAIL_NUMBERED is a tg_id mark for a detail whose members have been given their numbers. It
// differs from the unset -1 and is still negative, so fill_ogl_fsurfs passes over details.
enum { PSOL_PIPE = 7, DETAIL_NUMBERED = -2 };

// Returns 0 for an id out of range or an entry without header or entity, so callers can pass ids
// from member lists and dittos unchecked.
int live_type(const gco_block *s, int id)
{
    if (id < 0 || id >= s->num_ents)
        return 0;
    const gco_data *e = &s->gco_data[id];
    return e->he_id >= 0 && e->header && e->entity ? e->header->entity_type : 0;
}

// Numbering and filling both take a solid's face count from here, so the range reserved and the
// range filled agree. A solid without a faceid list counts 0, and negative shell counts are
// ignored.
int solid_face_count(const brep *b)
{
    int n = 0;
    for (int s = 0; s < b->nshells && b->nfaces; s++)
        n += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
    return b->faceid ? n : 0;
}

// State of one numbering run; walking is indexed by entity id and needs a slot for every store
// entry.
struct block_numbering {
    gco_block *store;
    int next;                   // next pair index
    std::vector<char> walking;  // details on the walk now: a detail placing itself ends there
};

// Declared ahead because items and details call each other through dittos.
void number_detail(block_numbering &n, int detail_id, bool count);

// Gives the item its first pair index; dittos lead to their details.
void number_item(block_numbering &n, int id, bool in_detail, bool count)
{
    gco_data *e = &n.store->gco_data[id];
    const int type = live_type(n.store, id);
    if (count && e->tg_id >= 0)
        return;  // an entry met twice (a detail member also in the store order) is one item
    switch (type) {
    case BREPSOL:
    case OPENSOL:
        if (count) {
            e->tg_id = n.next;
            // A solid takes one pair per face in a row: with next at 5 and 3 faces it gets tg_id
            // 5, owns pairs 5, 6 and 7, and next becomes 8. A solid without faces shares its
            // number with the following item, which does no harm because its fill loop runs zero
            // times.
            n.next += solid_face_count(static_cast<const brep *>(e->entity));
        }
        break;
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case FCETSOL:
        if (count)
            e->tg_id = n.next++;
        break;
    case PRIMSOL:
        // Other primitive types keep tg_id -1 and so get no records.
        if (count && static_cast<const psol *>(e->entity)->psol_type == PSOL_PIPE)
            e->tg_id = n.next++;
        break;
    case DITTO: {
        const ditto *d = static_cast<const ditto *>(e->entity);
        // A scale off by more than 1e-7 is only reported; the detail is numbered all the same.
        if (std::fabs(d->scale - 1.0) > 1e-7) {
            screen_print("Error - non unit scale %f\n", d->scale);
            if (in_detail)
                progress_error("Error - non unit scale %f\n", d->scale);
        }
        if (live_type(n.store, d->detail_id) == DETAIL) {
            const int tg = n.store->gco_data[d->detail_id].tg_id;
            // The first ditto to reach a detail numbers its members. Later ones walk it with count
            // false, which gives out no numbers, so a detail placed ten times still has one set of
            // records.
            if (tg == -1 && count)
                number_detail(n, d->detail_id, true);
            else if (tg == DETAIL_NUMBERED)
                number_detail(n, d->detail_id, false);
        }
        break;
    }
    default:
        break;
    }
}

// Numbers the members of a detail once (count), or walks them again for
// the scale warnings of the dittos inside.
void number_detail(block_numbering &n, int detail_id, bool count)
{
    // Ends cycles: if detail A places B and B places A, the second arrival at A returns here.
    if (n.walking[size_t(detail_id)])
        return;
    n.walking[size_t(detail_id)] = 1;
    gco_data *e = &n.store->gco_data[detail_id];
    // Marked before the members are walked, so a ditto leading back here finds the detail numbered
    // and does not start counting it again.
    if (count)
        e->tg_id = DETAIL_NUMBERED;
    const detail *d = static_cast<const detail *>(e->entity);
    for (int k = 0; k < d->num_ents && d->ents; k++) {
        const int m = d->ents[k];
        if (live_type(n.store, m) == 0 || m == detail_id || n.store->gco_data[m].header->realm != 'm')
            continue;
        number_item(n, m, true, count);
    }
    // Cleared on the way out, so a later ditto can walk the detail again.
    n.walking[size_t(detail_id)] = 0;
}

void fill_face_pair(gco_data *entries, int solid, int face_id, ogl_fsurf *fine, ogl_fsurf *coarse)
{
    // A face facetted in part is counted and keeps its part.
    const int status = create_ogl_face_facets2(entries, face_id, fine, coarse);
    if (status != 0) {
        progress_error("Error in processing face %d of solid %d\n", face_id, solid);
        translator_options.write_status = 1;
        // Status -2 is the partly facetted case and goes on to the tagging; after any other error
        // the pair is left untagged. Neither stops the rest of the block.
        if (status != -2)
            return;
    }
    set_ogl_fsurf_face(fine, face_id);
    set_ogl_fsurf_face(coarse, face_id);
}

void fill_surface_pair(gco_data *entries, int id, ogl_fsurf *fine, ogl_fsurf *coarse)
{
    if (create_ogl_surface_facets(entries, id, fine) != 0) {
        progress_error("Error in getting facet data for surface id %d\n", id);
        translator_options.write_status = 1;
    }
    const double tol = translator_options.surf_facet_tol;
    // The coarse record is made by the same call with ten times the tolerance, 0.1 where the fine
    // one used 0.01. The option is global, so each path must reach the restoring line below, or
    // all later facetting would be coarse too.
    translator_options.surf_facet_tol = tol * 10;
    if (create_ogl_surface_facets(entries, id, coarse) != 0) {
        progress_error("Error in getting facet data for surface id %d\n", id);
        translator_options.write_status = 1;
    }
    translator_options.surf_facet_tol = tol;
}

// Slots may be null, as when build_ogl_fsurfs_block runs out of memory partway through filling the
// array.
void free_block_records(ogl_fsurf **records, int n)
{
    for (int i = 0; i < n; i++) {
        if (records[i])
            free_ogl_fsurf(records[i]);
        free(records[i]);
    }
    free(records);
}

// Moves the facets [from, to) of source into one new record holding the
// points they use; `map` is npts long, all -1, and is left so.
ogl_fsurf *take_facets(ogl_fsurf *src, int from, int to, std::vector<int32_t> &map)
{
    // New indexes are given in order of first use: corners 7, 3, 7, 9 make used {7, 3, 9} and map
    // 7 to 0, 3 to 1 and 9 to 2.
    std::vector<int32_t> used;
    for (int f = from; f < to; f++) {
        const ogl_facet *facet = &src->facets[f];
        int at = 0;
        for (int l = 0; l < facet->nloops && facet->loops; l++) {
            // loops is one flat array, each loop a corner count followed by that many point
            // indexes, so at steps over the count first.
            const int k = facet->loops[at++];
            for (int j = 0; j < k; j++, at++) {
                const int p = facet->loops[at];
                if (p >= 0 && p < src->npts && map[size_t(p)] < 0) {
                    map[size_t(p)] = int32_t(used.size());
                    used.push_back(p);
                }
            }
        }
    }
    ogl_fsurf *out = static_cast<ogl_fsurf *>(calloc(1, sizeof(ogl_fsurf)));
    // The record is initialised before it is grown, by the comma expression. All that can fail
    // happens here, before a source facet is changed, so on null the source is as it was and map
    // is all -1 again.
    if (!out || (init_ogl_fsurf(out), grow_ogl_fsurf_points(out, int(used.size()), to - from)) != 0) {
        free(out);
        for (int p : used)
            map[size_t(p)] = -1;
        return nullptr;
    }
    for (size_t i = 0; i < used.size(); i++) {
        memcpy(out->points + 3 * i, src->points + 3 * used[i], 3 * sizeof(double));
        if (src->uvpts)
            memcpy(out->uvpts + 2 * i, src->uvpts + 2 * used[i], 2 * sizeof(double));
        else
            out->uvpts[2 * i] = out->uvpts[2 * i + 1] = 0;
    }
    out->npts = int32_t(used.size());
    for (int f = from; f < to; f++) {
        ogl_facet *facet = &src->facets[f];
        int at = 0;
        for (int l = 0; l < facet->nloops && facet->loops; l++) {
            const int k = facet->loops[at++];
            for (int j = 0; j < k; j++, at++) {
                const int p = facet->loops[at];
                // The indexes are rewritten in the source's own array, which then passes to the
                // new record. An index outside the source's points becomes -1.
                facet->loops[at] = p >= 0 && p < src->npts ? map[size_t(p)] : -1;
            }
        }
        out->facets[out->nfacets++] = *facet;  // the loops and normals move over
        facet->loops = nullptr;
        facet->normals = nullptr;
    }
    // Only the entries used are reset, which keeps the work per record to its own points instead
    // of all npts.
    for (int p : used)
        map[size_t(p)] = -1;
    return out;
}

}  // namespace

void set_ogl_fsurf_face(ogl_fsurf *fsurf, int face_id)
{
    for (int f = 0; f < fsurf->nfacets && fsurf->facets; f++)
        fsurf->facets[f].face_id = face_id;
}

// Cuts the facets in their order into runs of at most limit distinct points. With limit 4,
// triangles (0,1,2), (1,2,3), (3,4,5) give a record of the first two with 4 points and one of the
// third with 3; point 3 is copied into both. New records are appended to out and belong to the
// caller. On success src is left empty, on failure it keeps the facets not moved.
int split_ogl_fsurf(ogl_fsurf *src, int limit, std::vector<ogl_fsurf *> &out)
{
    std::vector<int32_t> map(size_t(src->npts > 0 ? src->npts : 0), -1);
    std::vector<char> seen(map.size(), 0);
    int status = 0;
    int start = 0;
    int points = 0;
    std::vector<int32_t> chunk_points;
    auto close_chunk = [&](int end) {
        for (int p : chunk_points)
            seen[size_t(p)] = 0;
        chunk_points.clear();
        points = 0;
        // An empty run counts as success and makes no record, so a source without facets adds
        // nothing to out.
        if (end == start)
            return true;
        ogl_fsurf *r = take_facets(src, start, end, map);
        if (!r)
            return false;
        out.push_back(r);
        start = end;
        return true;
    };
    for (int f = 0; f < src->nfacets && status == 0; f++) {
        const ogl_facet *facet = &src->facets[f];
        std::vector<int32_t> fresh;
        int at = 0;
        for (int l = 0; l < facet->nloops && facet->loops; l++) {
            const int k = facet->loops[at++];
            for (int j = 0; j < k; j++, at++) {
                const int p = facet->loops[at];
                if (p >= 0 && p < src->npts && !seen[size_t(p)]) {
                    seen[size_t(p)] = 1;
                    fresh.push_back(p);
                }
            }
        }
        // The test on start lets a facet that alone exceeds the limit open a record of its own.
        // Without it the run would be empty, nothing would be closed, and the same facet would be
        // tried forever.
        if (points + int(fresh.size()) > limit && f > start) {
            // These points are not in chunk_points yet, so close_chunk would not clear them. Left
            // marked, they would not be counted when the facet is tried again in the next record.
            for (int p : fresh)
                seen[size_t(p)] = 0;
            if (!close_chunk(f)) {
                status = -1;
                break;
            }
            f--;  // this facet opens the next record
            continue;
        }
        points += int(fresh.size());
        chunk_points.insert(chunk_points.end(), fresh.begin(), fresh.end());
    }
    if (status == 0 && !close_chunk(src->nfacets))
        status = -1;
    if (status != 0) {
        // Keep the facets not moved in the source, in front.
        int kept = 0;
        // Facets before start have given their loops and normals away; moving the rest to the
        // front and cutting nfacets drops those emptied entries.
        for (int f = start; f < src->nfacets; f++)
            src->facets[kept++] = src->facets[f];
        src->nfacets = kept;
        return -1;
    }
    // The facets now belong to the new records, so the source is freed as one without facets.
    // Initialising it again lets the caller call free_ogl_fsurf on it once more.
    src->nfacets = 0;
    free_ogl_fsurf(src);
    init_ogl_fsurf(src);
    return 0;
}

int count_ogl_fsurfs(gco_block *store)
{
    // All numbers are cleared before any walk, since number_item takes a tg_id of 0 or more as
    // already counted.
    for (int id = 0; id < store->num_ents; id++)
        store->gco_data[id].tg_id = -1;
    block_numbering n{store, 0, std::vector<char>(size_t(store->num_ents), 0)};
    for (int id = 0; id < store->num_ents; id++) {
        if (live_type(store, id) == 0)
            continue;
        const entity_header *h = store->gco_data[id].header;
        // Only entries passing this test start a walk; other members of details get a number only
        // when a ditto leads to them.
        if (h->realm == 'm' && h->usage == 'n')
            number_item(n, id, false, true);
    }
    return n.next;
}

// Relies on the tg_id values count_ogl_fsurfs has just set, with the store unchanged since, and on
// 2 * pairs initialised records. Pair p is records 2p (fine) and 2p + 1 (coarse).
void fill_ogl_fsurfs(gco_block *store, ogl_fsurf **records, int pairs)
{
    gco_data *entries = store->gco_data;
    for (int id = 0; id < store->num_ents; id++) {
        const int p = entries[id].tg_id;
        if (p < 0 || p >= pairs)
            continue;
        switch (live_type(store, id)) {
        case PSURFACE:
        case TCYLINDER:
        case SREVOLUTION:
        case RSURFACE:
            fill_surface_pair(entries, id, records[2 * p], records[2 * p + 1]);
            break;
        case BREPSOL:
        case OPENSOL: {
            const brep *b = static_cast<const brep *>(entries[id].entity);
            const int nf = solid_face_count(b);
            // Face k of a solid goes to pair p + k: with p 5 and k 2, records 14 and 15.
            for (int k = 0; k < nf && p + k < pairs; k++)
                fill_face_pair(entries, id, b->faceid[k], records[2 * (p + k)], records[2 * (p + k) + 1]);
            break;
        }
        case FCETSOL:
            // Only the fine record is filled; the coarse one stays as init_ogl_fsurf left it.
            if (add_fsol_to_ogl_fsurf(static_cast<fsol *>(entries[id].entity), records[2 * p]) != 0) {
                progress_error("Error in getting facet data for fsol id %d\n", id);
                translator_options.write_status = 1;
            }
            break;
        case PRIMSOL: {
            // Only pipes arrive here, as number_item numbers no other primitive. The coarse record
            // again uses ten times the tolerance, restored afterwards.
            create_ogl_pipe_facets(store, id, records[2 * p]);
            const double tol = translator_options.surf_facet_tol;
            translator_options.surf_facet_tol = tol * 10;
            create_ogl_pipe_facets(store, id, records[2 * p + 1]);
            translator_options.surf_facet_tol = tol;
            break;
        }
        default:
            break;
        }
    }
}

// On success the caller owns the array and its records; on -1 the outputs stay null and 0 and
// everything built is released.
int build_ogl_fsurfs_block(gco_block *store, ogl_fsurf ***surfaces, int *length)
{
    *surfaces = nullptr;
    *length = 0;
    const int pairs = count_ogl_fsurfs(store);
    const int n = 2 * pairs;
    // One slot is allocated even for no pairs, so an empty store still gives a valid array with
    // length 0.
    ogl_fsurf **records = static_cast<ogl_fsurf **>(calloc(size_t(n > 0 ? n : 1), sizeof(ogl_fsurf *)));
    if (!records) {
        progress_error("Error - cannot allocate ogl_fsurfs array\n");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        records[i] = static_cast<ogl_fsurf *>(calloc(1, sizeof(ogl_fsurf)));
        if (!records[i]) {
            progress_error("Error - cannot allocate ogl_fsurfs block\n");
            free_block_records(records, n);
            return -1;
        }
        init_ogl_fsurf(records[i]);
    }
    fill_ogl_fsurfs(store, records, pairs);

    // Records beyond the 16-bit point indexes become several records.
    bool too_large = false;
    for (int i = 0; i < n; i++)
        too_large = too_large || records[i]->npts > OGL_BLOCK_MAX_POINTS;
    if (!too_large) {
        *surfaces = records;
        *length = n;
        return 0;
    }
    std::vector<ogl_fsurf *> all;
    for (int i = 0; i < n; i++) {
        // Order is kept, but a split shifts what follows: if record 1 becomes three, old record 2
        // moves to index 4. The 2p and 2p + 1 positions therefore hold only up to here.
        if (records[i]->npts <= OGL_BLOCK_MAX_POINTS) {
            all.push_back(records[i]);
            continue;
        }
        if (split_ogl_fsurf(records[i], OGL_BLOCK_MAX_POINTS, all) != 0) {
            // Out of memory: what could not be moved is left out, reported.
            progress_error("Error - cannot split facetted surface %d of %d points\n", i, records[i]->npts);
            translator_options.write_status = 1;
        }
        // After a split this frees an empty record, after a failed one the facets that stayed
        // behind. The pieces already moved are in all.
        free_ogl_fsurf(records[i]);
        free(records[i]);
    }
    free(records);
    records = static_cast<ogl_fsurf **>(malloc(sizeof(ogl_fsurf *) * (all.empty() ? 1 : all.size())));
    if (!records) {
        progress_error("Error - cannot allocate ogl_fsurfs array\n");
        // The old pointer array is gone by now, so the records can only be reached through all.
        for (ogl_fsurf *r : all) {
            free_ogl_fsurf(r);
            free(r);
        }
        return -1;
    }
    std::copy(all.begin(), all.end(), records);
    *surfaces = records;
    *length = int(all.size());
    return 0;
}

void use_ogl_fsurfs_block_in_dumps(void)
{
    // Only the function pointer is stored; no facets are made until the builder is called through
    // it.
    gco_dump_facet_builder = build_ogl_fsurfs_block;
}
