// A B-rep solid copied into a store of its own, with the id ranges and
// marks of solid and face topology.
#include "gco/transforms/brep_extraction.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/transforms/id_translation.h"

namespace {

// Only negative ids are caught here: there is no entry count to check against, so the caller must
// pass ids that lie within the array.
const face *face_record(gco_data *entries, int id)
{
    if (id < 0 || !entries[id].header || entries[id].header->entity_type != FACE)
        return nullptr;
    return static_cast<const face *>(entries[id].entity);
}

const brep *solid_record(gco_data *entries, int id)
{
    if (id < 0 || !entries[id].header || !entries[id].entity)
        return nullptr;
    int type = entries[id].header->entity_type;
    return (type == BREPSOL || type == OPENSOL) ? static_cast<const brep *>(entries[id].entity) : nullptr;
}

// The face's own ids widened into the range: a negative surface, curve or
// vertex id (one that is missing) takes the range below 0.
void widen_face(gco_data *entries, const face *f, int fid, int *lo, int *hi)
{
    widen_id_range(fid, lo, hi);
    widen_id_range(f->surfid, lo, hi);
    int slots = face_entry_count(f);
    // A slot of 0 names no edge. A negative slot widens the range by its positive id alone: -12
    // counts as 12, and the edge's curve and vertices are left to the slot that uses it
    // positively.
    for (int k = 0; k < slots && f->edgeptr; k++) {
        int e = f->edgeptr[k];
        if (e == 0)
            continue;
        widen_id_range(e < 0 ? -e : e, lo, hi);
        if (e < 0 || !entries[e].header || entries[e].header->entity_type != EDGE || !entries[e].entity)
            continue;
        const edge *ed = static_cast<const edge *>(entries[e].entity);
        widen_id_range(ed->curvid, lo, hi);
        widen_id_range(ed->vertid[0], lo, hi);
        widen_id_range(ed->vertid[1], lo, hi);
    }
}

// Solids are not in this list, since copy_brep_block copies the solid itself apart from its
// topology; any other type missing here makes the extraction fail.
bool extractable(int type)
{
    switch (type) {
    case CONIC:
    case STRING:
    case PCURVE:
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case PLANE:
    case VERTEX:
    case EDGE:
    case FACE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        return true;
    default:
        return false;
    }
}

void copy_entry_lists(gco_data *s, gco_data *d)
{
    d->header = copy_entity_header(&s->header);
    if (s->relations)
        d->relations = copy_relations(&s->relations);
    if (s->attributes)
        d->attributes = copy_attributes(&s->attributes);
}

}  // namespace

void widen_id_range(int id, int *lowest, int *highest)
{
    // One id never has to move both ends as long as lowest is not above highest, so callers start
    // both at the same id.
    if (id < *lowest)
        *lowest = id;
    else if (id > *highest)
        *highest = id;
}

void get_face_id_range(gco_data *entries, int face_id, int *lowest, int *highest)
{
    *lowest = *highest = face_id;
    // An id that is not a face leaves the range at that single id.
    if (const face *f = face_record(entries, face_id))
        widen_face(entries, f, face_id, lowest, highest);
}

int get_brep_id_range(gco_data *entries, int solid, int *lowest, int *highest)
{
    *lowest = *highest = solid;
    const brep *b = solid_record(entries, solid);
    int n = 0;
    // The face ids of all shells lie in one array, so the counts are added up: shells of 6 and 4
    // faces give 10 ids to visit. Without a solid record n stays 0 and the loop below never reads
    // b.
    for (int sh = 0; b && sh < b->nshells && b->nfaces; sh++)
        n += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
    for (int i = 0; i < n && b->faceid; i++)
        if (const face *f = face_record(entries, b->faceid[i]))
            widen_face(entries, f, b->faceid[i], lowest, highest);
    return *lowest < 0 ? -1 : 0;
}

int mark_brep_ids(gco_data *entries, int solid, int base, int32_t *flags, int nflags)
{
    int outside = 0;
    // No entry count is passed in, so the walk gets INT_MAX as its bound. Flags are relative to
    // base: with base 20, id 27 sets flags[7].
    walk_brep_topology(entries, INT_MAX, solid, "mark brep ids", [&](int id) {
        if (id - base >= 0 && id - base < nflags)
            flags[id - base] = 1;
        else
            outside++;
    });
    return outside;
}

int copy_brep_block(gco_data *entries, int solid, gco_block *out)
{
    if (!entries || !out)
        return -1;
    // The store is initialised before the solid is examined, so out is in a defined state even
    // when the solid is refused.
    init_gco_block(out, -1);
    int lo = 0, hi = 0;
    // The range call also returns 0 for an id that is no solid, hence the separate test of the
    // record.
    if (get_brep_id_range(entries, solid, &lo, &hi) != 0 || !solid_record(entries, solid))
        return -1;
    const int size = hi - lo + 1;
    std::vector<int32_t> map((size_t)size, 0);
    mark_brep_ids(entries, solid, lo, map.data(), size);
    // The solid is taken out of the count so that its topology is numbered from 1, and gets id 0
    // afterwards. With range 41 to 45, solid 45 and marks on 41 and 43, the map becomes 1, -1, 2,
    // -1, 0.
    map[solid - lo] = 0;
    int n = 0;
    for (int i = 0; i < size; i++)
        map[i] = map[i] ? ++n : -1;
    map[solid - lo] = 0;
    if (expand_gco_block(out, n + 1) != 0) {
        progress_error("Error in copy brep block - out of memory for %d entities\n", n + 1);
        return -1;
    }
    // All n + 1 entries are added before dst is taken, so the array is not grown while pointers
    // into it are in use.
    for (int k = 0; k <= n; k++) {
        int id = add_gco_entry(out);
        out->gco_data[id].he_id = 0;
        out->gco_data[id].tg_id = 0;
    }
    gco_data *dst = out->gco_data;
    IdMap m = {map.data(), lo, hi, dst, false, "copy brep block", solid, 0};
    for (int r = lo; r <= hi; r++) {
        // This passes over the ids not taken (-1) and the solid (0), which is filled in after the
        // loop.
        int k = map[r - lo];
        if (k <= 0)
            continue;
        gco_data *s = &entries[r], *d = &dst[k];
        int type = s->header->entity_type;
        // The type is only known here, when earlier entries may already be copied, so the partly
        // filled store is released before the return.
        if (!extractable(type)) {
            progress_error("Error in copy brep block - unsupported type %d\n", type);
            free_gco_block(out);
            return -1;
        }
        // A source he_id of 0 or less is not carried over; the new entry keeps the 0 set above.
        if (s->he_id > 0)
            d->he_id = s->he_id;
        d->tg_id = s->tg_id;
        copy_entry_lists(s, d);
        m.source_id = r;
        if (type == VERTEX && s->entity) {
            // Only the edges within the solid's range come along.
            const vertex *v = static_cast<const vertex *>(s->entity);
            std::vector<int32_t> kept;
            for (int i = 0; i < v->ncurves && v->edgelist; i++)
                if (v->edgelist[i] >= lo && v->edgelist[i] <= hi)
                    kept.push_back(map[v->edgelist[i] - lo]);
            // The vertex is built anew from its point and the kept list, whose ids are already new
            // ones, so it must skip the translation below.
            d->entity = create_vertex(2300, v->org, 0, (int)kept.size(), kept.data());
            continue;
        }
        d->entity = copy_block_record(s);
        if (type == FACE && d->entity) {
            translate_record_references(&m, FACE, d->entity, nullptr, nullptr);
            // The owning solid sits at id 0 of the new store, whatever its old id was.
            static_cast<face *>(d->entity)->solid = 0;
        } else if (type == EDGE) {
            translate_record_references(&m, EDGE, d->entity, nullptr, nullptr);
        }
    }
    gco_data *s = &entries[solid];
    dst[0].he_id = s->he_id;
    dst[0].tg_id = s->tg_id;
    copy_entry_lists(s, &dst[0]);
    dst[0].entity = copy_block_record(s);
    m.source_id = solid;
    translate_record_references(&m, s->header->entity_type, dst[0].entity, nullptr, nullptr);
    // With failed references the store is still filled and not released, unlike after an
    // unsupported type, so the caller has to free it.
    return m.failures > 0 ? -1 : 0;
}
