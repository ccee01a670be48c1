// A store holding one project primitive over a square face
// (tests/support/store/project_fixtures.h), with access to its records, for the
// projection tests.
#ifndef QX_TESTS_BREP_PRIMITIVES_PROJECT_STORE_H
#define QX_TESTS_BREP_PRIMITIVES_PROJECT_STORE_H

#include <gtest/gtest.h>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/project_fixtures.h"

#include <vector>

struct project_store {
    gco_block store{};
    int prim = -1, face_id = -1;
    explicit project_store(const project_fixture_spec &spec = project_fixture_spec())
    {
        init_gco_block(&store, 1);
        prim = add_project_fixture(&store, spec);
        EXPECT_GE(prim, 0);
        if (prim >= 0)
            face_id = project_fixture_face(&store, prim);
    }
    ~project_store() { free_gco_block(&store); }
    project_store(const project_store &) = delete;
    project_store &operator=(const project_store &) = delete;

    gco_data *entries() { return store.gco_data; }
    pproj *proj() { return static_cast<pproj *>(static_cast<psol *>(store.gco_data[prim].entity)->prim); }
    face *base() { return static_cast<face *>(store.gco_data[face_id].entity); }
    edge *edge_of(int k) { return static_cast<edge *>(store.gco_data[base()->edgeptr[k]].entity); }
    int curve_id(int k) { return edge_of(k)->curvid; }
    pcurve *pcurve_of(int k) { return static_cast<pcurve *>(store.gco_data[curve_id(k)].entity); }
    // Replaces the curve of use k's edge.
    void set_curve(int k, int type, void *record)
    {
        const int id = curve_id(k);
        free_gco_entity(store.gco_data, id);
        store.gco_data[id].header->entity_type = static_cast<uint8_t>(type);
        store.gco_data[id].entity = record;
    }
};

// The square of the shape pushed along d (made unit) onto the plane z.
inline project_fixture_spec project_test_spec(const char *shape, std::vector<double> d, double z, bool strings = false,
                                              bool reversed = false)
{
    project_fixture_spec spec;
    spec.shape = shape;
    spec.strings = strings;
    spec.reversed = reversed;
    util_normalise_vector(d.data());
    for (int i = 0; i < 3; i++)
        spec.direction[i] = d[i];
    spec.plane[2] = z;
    return spec;
}

// A pcurve of the poles (x, y, z, w each), origin 0, untrimmed.
inline pcurve *project_test_pcurve(int degree, const std::vector<double> &poles, const std::vector<double> &knots,
                                   int rational = 0)
{
    const double origin[3] = {0, 0, 0}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, static_cast<int>(poles.size() / 4), poles.data(), knots.data(), origin, 0, range,
                         0, rational, 0, 0, 0);
}

#endif
