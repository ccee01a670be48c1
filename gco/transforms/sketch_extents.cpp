// Sketch boxes from the boxes of their member curves.
#include "gco/transforms/sketch_extents.h"

#include "gco/records/rec_sketch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/placed_extents.h"
#include "geometry/entity_ops/edge_face_boxes.h"

namespace {
// Serves as lookup and type test in one: the entry comes back when its id is in range, its header
// and record exist, it is not marked deleted and its type matches, otherwise nullptr.
const gco_data *record_of(const gco_data *entries, int count, int id, int type)
{
    if (id < 0 || id >= count)
        return nullptr;
    const gco_data *e = &entries[id];
    if (!e->header || !e->entity || e->he_id == GCO_ID_DELETED || e->header->entity_type != type)
        return nullptr;
    return e;
}

void widen_by_curve(gco_data *entries, int count, int id, double box[6])
{
    if (id < 0 || id >= count || !entries[id].header || !entries[id].entity || entries[id].he_id == GCO_ID_DELETED)
        return;
    // Curves only: points and surfaces a sketch may list add nothing.
    const int type = entries[id].header->entity_type;
    if (type == CONIC || type == STRING || type == PCURVE)
        calc_simple_entity_extents(&entries[id], box);
}
}  // namespace

int calc_sketch_extents(gco_data *entries, int count, int index, double box[6])
{
    // A null entries or box ends in the same -1 as an index that is not a sketch. The box is not
    // initialised here, so the caller sets its start values.
    const gco_data *s = entries && box ? record_of(entries, count, index, SKETCH) : nullptr;
    if (!s)
        return -1;
    const sketch *k = static_cast<const sketch *>(s->entity);
    for (int i = 0; i < k->no_of_geoms && k->geom_ids; i++) {
        int id = k->geom_ids[i];
        // Edges go first because their box needs the whole store, to follow the edge to its curve
        // and vertices; a plain curve is boxed from its own entry.
        if (record_of(entries, count, id, EDGE))
            calc_edge_extents(entries, count, id, box);
        else
            widen_by_curve(entries, count, id, box);
    }
    return 0;
}
