// Scratch faces of the feature readers: faces and surfaces read into store
// entries past the model's count with a copy of the id map, and released.
#include "catia4_read/csg/scratch_faces.h"

#include "catia4_read/file/element_id_map.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>

namespace {
enum {
    READER_SURFACE = 5,
    READER_FACE = 6,
    SCRATCH_ROOM = 500,
    SCRATCH_GROWTH = 2500,
};

// The face record at id when it is one.
face *face_at(gco_block *store, int id, int end)
{
    if (id < 0 || id >= end)
        return nullptr;
    gco_data &e = store->gco_data[id];
    if (!e.header || e.header->entity_type != FACE || !e.entity)
        return nullptr;
    return static_cast<face *>(e.entity);
}
}  // namespace

void drop_gco_entries_from(gco_block *store, int first, cat_id_map *ids)
{
    const int bound = ids ? cat_id_bound(ids) : 0;
    for (int id = first; id < store->num_ents; ++id) {
        gco_data &e = store->gco_data[id];
        if (e.he_id > 0 && e.he_id < bound && cat_id_of(ids, e.he_id) >= first)
            set_cat_id(ids, e.he_id, -1);
        if (e.header)
            delete_gco_entity(store->gco_data, id);
        e = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    }
    if (store->num_ents > first)
        store->num_ents = first;
}

int open_scratch_faces_cat(const gco_block *store, const cat_id_map *ids, scratch_faces *s)
{
    s->position = store->num_ents;
    s->ids = nullptr;
    if (!ids || cat_id_bound(ids) <= 0)
        return -1;
    s->ids = static_cast<cat_id_map *>(malloc(sizeof(cat_id_map)));
    if (!s->ids)
        return -1;
    if (copy_cat_id_map(s->ids, ids) != 0) {
        free(s->ids);
        s->ids = nullptr;
        return -1;
    }
    return 0;
}

void release_scratch_faces_cat(gco_block *store, scratch_faces *s)
{
    const int count = store->num_ents;
    if (s->position > count && s->position <= store->capacity) {
        store->num_ents = s->position;
        drop_gco_entries_from(store, count, s->ids);
    }
    store->num_ents = count;
    s->position = count;
    if (s->ids)
        free_cat_id_map(s->ids);
    free(s->ids);
    s->ids = nullptr;
}

face *read_scratch_face_cat(int model, int element, gco_block *store, cat_id_map *ids, int *position, int *surface_id,
                            int *status)
{
    *surface_id = 0;
    int type = 0, subtype = 0, size = 0, layer = 0, shown = 0, colour = 0, adjusted = 0;
    *status = entity_info(model, element, &type, &subtype, &size, &layer, &shown, &colour, &adjusted);
    if (*status != 0 || size <= 0)
        return nullptr;
    if (*position < store->num_ents)
        *position = store->num_ents;
    // A face read before, by the model or into this area, is the same face.
    if (type == READER_FACE && ids && element < cat_id_bound(ids)) {
        face *known = face_at(store, cat_id_of(ids, element), *position);
        if (known) {
            *surface_id = known->surfid;
            return known;
        }
    }
    if (type != READER_FACE && type != READER_SURFACE)
        return nullptr;
    if (*position + SCRATCH_ROOM > store->capacity) {
        const int rc = expand_gco_block(store, SCRATCH_GROWTH);
        if (rc != 0) {
            progress_error("ERROR  : unable to extend storage - no memory\n");
            *status = rc;
            return nullptr;
        }
    }
    // The readers append at the count: for the read the count is the
    // scratch position, and the model's count again after it.
    const int count = store->num_ents;
    store->num_ents = *position;
    face *f = nullptr;
    if (type == READER_FACE) {
        *status = RD_face_CATIA(model, element, size, layer, -1, ids, store, nullptr);
        if (*status == 0 && ids && element < cat_id_bound(ids)) {
            f = face_at(store, cat_id_of(ids, element), store->num_ents);
            if (f)
                *surface_id = f->surfid;
        }
    } else {
        int surface = element;
        *status = util_face_srf(model, &surface, layer, ids, store);
        if (*status == 0)
            *surface_id = store->num_ents - 1;
    }
    *position = store->num_ents;
    store->num_ents = count;
    return f;
}
