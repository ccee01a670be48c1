// A store that the B-rep tests fill entry by entry: each entry's he_id is
// its id and its header says it is used by another entity; edges get two
// vertices at the origin and no faces, faces one loop.
#ifndef QX_TESTS_BREP_TEST_STORE_H
#define QX_TESTS_BREP_TEST_STORE_H

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

struct brep_test_store {
    gco_block block{};
    brep_test_store() { init_gco_block(&block, 1); }
    ~brep_test_store() { free_gco_block(&block); }
    brep_test_store(const brep_test_store &) = delete;
    brep_test_store &operator=(const brep_test_store &) = delete;
    int add(int type, void *record)
    {
        const int id = add_gco_entry(&block);
        block.gco_data[id].he_id = id;
        block.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
        block.gco_data[id].entity = record;
        return id;
    }
    int add_edge(int curve)
    {
        const double o[3] = {0, 0, 0};
        int32_t v[2] = {add(VERTEX, create_vertex(2300, o, 0, 0, nullptr)),
                        add(VERTEX, create_vertex(2300, o, 0, 0, nullptr))};
        int32_t faces[2] = {-1, -1};
        return add(EDGE, create_edge(2200, curve, 0, faces, v));
    }
    // A one-loop face on the surface over the edges with their senses.
    int add_face(int surface, const std::vector<int> &edges, const std::vector<int> &senses)
    {
        face *f = create_face(2100, 0, surface, 1, (int)edges.size(), 1);
        f->nedges[0] = (int)edges.size();
        for (size_t k = 0; k < edges.size(); k++)
            f->edgeptr[k] = edges[k], f->direction[k] = senses[k];
        return add(FACE, f);
    }
    face *face_at(int id) { return static_cast<face *>(block.gco_data[id].entity); }
};

#endif
