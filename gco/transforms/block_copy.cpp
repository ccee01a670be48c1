// Appending the live entries of one store to another. Every reference
// between entries is a GCO id, an index in its own store, so the copies are
// numbered through one flat map and the references they hold translated.
#include "gco/transforms/block_copy.h"

#include "frame/run/run_log.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/transforms/block_copy_ids.h"

#include <vector>

namespace {
// Kinds that no store copy exists for, and kinds whose references to other
// entries are not renumbered yet: copying those would leave ids pointing
// into the source store.
bool refused_in_block_copy(int type)
{
    if (type < 1 || type > 48)
        return true;
    switch (type) {
    case 5: case 11: case 12: case 17: case 18: case 19: case 20: case 21: case 43:
    case 23: case 24: case 25: case 26: case 27: case 29: case 30: case 37: case 40: case 41: case 46:
        return true;
    default:
        break;
    }
    const gco_kind_ops *ops = gco_kind(type);
    return !ops || !ops->copy;
}

int32_t translated(const block_id_map &map, int32_t id)
{
    if (id < map.low || id >= map.low + (int32_t)map.cells.size())
        return -1;
    return map.cells[size_t(id - map.low)];
}

void translate_references(gco_data &e, const block_id_map &map)
{
    if (!e.entity)
        return;
    switch (e.header->entity_type) {
    case DETAIL:
    case GROUP: {
        detail *rd = static_cast<detail *>(e.entity);
        for (int i = 0; i < rd->num_ents; ++i)
            rd->ents[i] = translated(map, rd->ents[i]);
        break;
    }
    case DITTO: {
        ditto *rd = static_cast<ditto *>(e.entity);
        rd->detail_id = translated(map, rd->detail_id);
        break;
    }
    case COMP_CRV: {
        comp_crv *rd = static_cast<comp_crv *>(e.entity);
        for (int i = 0; i < rd->ncurves; ++i)
            rd->curve_ids[i] = translated(map, rd->curve_ids[i]);
        break;
    }
    default:
        break;
    }
}
}  // namespace

int append_gco_entries(gco_block *source, const std::vector<int32_t> &ids, gco_block *target,
                       const char *refusal)
{
    if (!source || !target)
        return -1;
    // Refuse before anything is copied, so a refusal leaves the target whole.
    for (int32_t id : ids) {
        const gco_data &e = source->gco_data[id];
        if (e.header && refused_in_block_copy(e.header->entity_type)) {
            progress_error(refusal, (int)e.header->entity_type);
            return -1;
        }
    }
    if (ids.empty())
        return 0;
    block_id_map map;
    map.low = ids.front();
    map.cells.assign(size_t(ids.back() - ids.front() + 1), -1);
    int32_t next = target->num_ents;
    for (int32_t id : ids)
        map.cells[size_t(id - map.low)] = next++;
    if (reserve_gco_entries(target, (int32_t)ids.size()) != 0) {
        progress_error("Error - Out of Memory for gco block processing\n");
        return -1;
    }
    // The source may be the target: take its entries after the growth.
    gco_data *from = source->gco_data;
    for (int32_t id : ids) {
        gco_data &src = from[id];
        gco_data &dst = target->gco_data[target->num_ents];
        dst = gco_data{src.he_id, src.tg_id, nullptr, nullptr, nullptr, nullptr};
        dst.header = copy_entity_header(&src.header);
        if (src.relations)
            dst.relations = copy_relations(&src.relations);
        if (src.attributes)
            dst.attributes = copy_attributes(&src.attributes);
        if (src.entity)
            dst.entity = gco_kind(src.header->entity_type)->copy(&src.entity);
        translate_references(dst, map);
        target->num_ents++;
    }
    return 0;
}

int copy_gco_block(gco_block *source, gco_block *target)
{
    if (!source || !target)
        return -1;
    std::vector<int32_t> live;
    for (int32_t i = 0; i < source->num_ents; ++i)
        if (source->gco_data[i].he_id >= 0 && source->gco_data[i].header)
            live.push_back(i);
    return append_gco_entries(source, live, target, "Error in copy block - unsupported type %d\n");
}
