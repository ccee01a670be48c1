/*
 * Fills a store with hand-made records whose values are constants, so that what is written from it
 * can be compared byte for byte. Each record goes straight from its create function into
 * add_sample_entry, which gives it an entry, a header and an id. The order of the calls fixes the
 * ids, so a new kind belongs at the end unless the expected output changes with it.
 */
#include "tests/gco/dump_sample_store.h"

#include "gco/entity_header.h"
#include "gco/rec_composite.h"
#include "gco/rec_conic.h"
#include "gco/rec_pcurve.h"
#include "gco/rec_point.h"
#include "gco/rec_quadric.h"
#include "gco/rec_string.h"
#include "gco/rec_topology.h"

// The entry keeps the pointer itself, so the record must be on the heap and the caller must not
// free it after a success.
int add_sample_entry(gco_block *store, int type, void *record)
{
    // Lets callers pass a create function's result without checking it first.
    if (!record)
        return -1;
    int32_t id = add_gco_entry(store);
    if (id < 0)
        return -1;
    gco_data *e = &store->gco_data[id];
    // Derived from the position in the store: id 0 gets 100, id 12 gets 112.
    e->he_id = id + 100;
    e->header = create_entity_header(HEADER_TYPE, type);
    e->entity = record;
    return e->header ? 0 : -1;
}

int make_geometry_sample_store(gco_block *store)
{
    static const double origin[3] = {0, 0, 0};
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double line[6] = {0, 0, 0, 10, 0, 0};
    // Quarter circle of radius 2 as a rational quadratic.
    static const double poles[12] = {2, 0, 0, 1, 2, 2, 0, 0.7071067811865476, 0, 2, 0, 1};
    // Three poles of degree 2 need six knots, 0 0 0 1 1 1; without the outer two, 0 0 1 1 remain.
    // The poles are not multiplied by their weights: the middle one is (2, 2, 0) with 0.7071
    // beside it, which puts the curve's midpoint at (1.414, 1.414), on radius 2.
    static const double knots[4] = {0, 0, 1, 1};  // the stored knots drop the outer two
    static const double range[2] = {0, 1};
    static const double centre[3] = {1, 2, 3};
    static const double x_axis[3] = {1, 0, 0};
    static const double y_axis[3] = {0, 1, 0};
    static const double z_axis[3] = {0, 0, 1};
    static const int32_t members[2] = {2, 3};
    static const int32_t senses[2] = {1, -1};
    static const int32_t smooth[2] = {0, 1};
    static const int32_t faces[2] = {9, -1};
    static const int32_t ends[2] = {10, 11};
    static const int32_t edges[1] = {8};
    static const int32_t shell[1] = {1};
    static const int32_t face_ids[1] = {9};

    // Results are gathered with OR, so a failed entry does not stop the later ones and still makes
    // the final result -1.
    int failed = 0;
    failed |= add_sample_entry(store, POINT, create_point(100, 1.0, 2.0, 3.0));
    failed |= add_sample_entry(store, CONIC,
                               create_conic(200, origin, 5.0, 0.0, 1.5707963267948966, identity));
    failed |= add_sample_entry(store, STRING, create_string(303, line, 304));
    failed |= add_sample_entry(store, PCURVE,
                               create_pcurve(702, 2, 3, poles, knots, origin, 1, range, 0, 1, 0,
                                             2, 1));
    failed |= add_sample_entry(store, COMP_CRV,
                               create_comp_crv(3700, 2, members, senses, smooth, 0, 0.001));
    failed |= add_sample_entry(store, PLANE,
                               create_plane(2500, 0.0, 0.0, 1.0, 0.0, origin, x_axis, y_axis));
    failed |= add_sample_entry(store, CYLINDER, create_cylinder(3000, 2.5, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, CONE,
                               create_cone(3100, 1.0, 0.5, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, VERTEX, create_vertex(2300, line, 7, 1, edges));
    failed |= add_sample_entry(store, EDGE, create_edge(2200, 2, 1, faces, ends));
    failed |= add_sample_entry(store, SPHERE, create_sphere(3200, 4.0, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, TORUS,
                               create_torus(3300, 5.0, 1.0, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, BREPSOL, create_bsolid(2400, 1, 1, shell, face_ids));
    return failed ? -1 : 0;
}
