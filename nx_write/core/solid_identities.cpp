// When written solids are matched to the store; see solid_identities.h.
#include "nx_write/core/solid_identities.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

namespace {

// Returns -1 for an index outside the store or an entry without a header, so callers can pass a
// relation's value without checking it first.
int entry_type(const gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || entries[id].header == nullptr)
        return -1;
    return entries[id].header->entity_type;
}

}  // namespace

// Scans the store and stops at the first matching relation, so a full pass is the cost of a
// negative answer. A null store gives false.
bool store_has_gdt_on_topology(const gco_data *entries, int num_ents)
{
    if (entries == nullptr)
        return false;
    for (int id = 0; id < num_ents; id++) {
        const gco_data &e = entries[id];
        // The entity and its relation list are both dereferenced below, so an entry lacking either
        // is passed over here.
        if (e.he_id < 0 || entry_type(entries, num_ents, id) != DIMENSION2 || e.entity == nullptr ||
            e.relations == nullptr || e.relations->items == nullptr)
            continue;
        if (static_cast<const dimension2 *>(e.entity)->sub_type == DIM2_RENDERED_SUB_TYPE)
            continue;
        for (int k = 0; k < e.relations->count; k++) {
            const Gco_relation &r = e.relations->items[k];
            if (r.code != REL_APPLIES_TO && r.code != REL_SIZE_DIMENSION)
                continue;
            int type = entry_type(entries, num_ents, r.value);
            if (type == FACE || type == EDGE)
                return true;
        }
    }
    return false;
}

bool solid_identities_wanted(void)
{
    const translator_option_state &o = translator_options;
    // dim_assoc counts when it is zero, the other three when they are set. gdt_on_faces is only
    // read here, so it must be set before this is asked.
    return o.surf_check || o.dim_assoc == 0 || o.write_names || nx_writer.gdt_on_faces != 0;
}
