// A small store for the geometry tests: entries appended with a header of
// their type and he_id equal to their id, released whole at the end.
#ifndef QX_TESTS_GEOMETRY_TEST_STORE_H
#define QX_TESTS_GEOMETRY_TEST_STORE_H

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

struct GeoTestStore {
    gco_block block;
    GeoTestStore() { init_gco_block(&block, 1); }
    ~GeoTestStore() { free_gco_block(&block); }
    GeoTestStore(const GeoTestStore &) = delete;
    GeoTestStore &operator=(const GeoTestStore &) = delete;
    int add(int type, void *record)
    {
        int id = add_gco_entry(&block);
        block.gco_data[id].he_id = id;
        block.gco_data[id].header = create_entity_header(HEADER_TYPE, type);
        block.gco_data[id].entity = record;
        return id;
    }
    int vertex_at(const double p[3]) { return add(VERTEX, create_vertex(2300, p, 0, 0, nullptr)); }
    int edge_on(int curve, int v0, int v1)
    {
        const int32_t faces[2] = {-1, -1}, ends[2] = {v0, v1};
        return add(EDGE, create_edge(2200, curve, 0, faces, ends));
    }
    gco_data *e() { return block.gco_data; }
    int n() const { return block.num_ents; }
};

#endif
