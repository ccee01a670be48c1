// Allocating, filling and releasing B-rep entity tables.
#include "brep/primitives/brep_table.h"

#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"

#include <cstdlib>
#include <vector>

// Builds a B-rep entity table in stages and takes it down again. alloc_brep_table has to come
// first, because set_brep_entry refuses an entry that has no header; the edge and solid setters
// build a record and pass it through set_brep_entry. A stored record belongs to the table from
// then on, and free_brep_table releases it.
int alloc_brep_table(prim_brep_context context, int32_t count, gco_block *table)
{
    if (!table || count < 0 || !context.header)
        return -1;
    if (reserve_gco_entries(table, count) != 0)
        return -1;
    const entity_header *h = context.header;
    for (int32_t k = 0; k < count; k++) {
        const int32_t id = add_gco_entry(table);
        if (id < 0)
            return -1;
        gco_data &e = table->gco_data[id];
        e.he_id = 0;
        e.tg_id = 0;
        e.header = create_entity_header(HEADER_FIELDS, UNKNOWN, h->layer_number, h->realm, h->status, h->visible, 'g');
        if (!e.header)
            return -1;
        e.header->realm_id = 0;
    }
    return 0;
}

int set_brep_entry(gco_block *table, int32_t id, int type, void *record)
{
    if (!record || !table || id < 0 || id >= table->num_ents || !table->gco_data[id].header)
        return -1;
    // The old record pointer is overwritten without being released, so the entry should still be
    // empty.
    table->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
    table->gco_data[id].entity = record;
    return 0;
}

int set_brep_edge_entry(gco_block *table, int32_t id, int32_t curve, const int32_t faces[2], const int32_t verts[2])
{
    edge *e = create_edge(2200, curve, 2, faces, verts);
    if (set_brep_entry(table, id, EDGE, e) == 0)
        return 0;
    // The table did not take the edge, so it is still owned here.
    free_edge(&e);
    return -1;
}

int set_brep_solid_entry(gco_block *table, int32_t start, int32_t nfaces)
{
    if (!table || nfaces < 0 || start < 0 || start >= table->num_ents)
        return -1;
    // One slot more than needed keeps the array from being empty when nfaces is 0.
    std::vector<int32_t> faceid(static_cast<size_t>(nfaces) + 1);
    // Each face follows its surface, hence the step of 2: start 10 with 3 faces gives 12, 14 and
    // 16.
    for (int32_t k = 0; k < nfaces; k++)
        faceid[k] = start + 2 * k + 2;
    const int32_t counts[1] = {nfaces};
    brep *solid = create_bsolid(2400, 0, 1, counts, faceid.data());
    if (set_brep_entry(table, start, BREPSOL, solid) != 0) {
        free_bsolid(&solid);
        return -1;
    }
    table->gco_data[start].header->usage = 'n';
    return 0;
}

void free_brep_table(gco_block *table)
{
    if (!table)
        return;
    // Testing gco_data as well lets a block without an array through, whatever its count.
    for (int32_t i = 0; table->gco_data && i < table->num_ents; i++) {
        gco_data &e = table->gco_data[i];
        if (e.header && e.entity)
            free_gco_entity(table->gco_data, i);
        if (e.attributes)
            free_attributes(&e.attributes);
        if (e.relations)
            free_relations(&e.relations);
        if (e.header)
            free_entity_header(&e.header);
    }
    free(table->gco_data);
    table->gco_data = nullptr;
    table->num_ents = 0;
    table->capacity = 0;
}
