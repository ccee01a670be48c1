// Named B-rep models for tests and tools.
#include "tests/support/brep_fixtures.h"

#include "brep/check/block_primitives.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstring>

// Fills an empty store with one named model: a block as a full B-rep, or a single surface entry.
// make_brep_fixture looks the name up with brep_fixture_block_of; a block goes to make_block,
// which builds it in scratch stores and moves the entries over, and other names go to
// make_surface. Both paths put their source record into a store through add_entry. The name list
// ends in nullptr, so a loop over it needs no count.
const char *const brep_fixture_names[] = {
    "box",         "skew_box",  "skew_box_left", "box_perturbed", "plane_face", "cyl_face",
    "cone_face",   "sphere_face", "torus_face",  "psurf_face",    nullptr};

namespace {

// About 0.7071, so that (kS, kS, 0) has length 1. It must stay above the blocks that use it, as
// initialisation runs from top to bottom.
const double kS = 1.0 / std::sqrt(2.0);

const brep_fixture_block kBox = {{1, 2, 3}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {10, 20, 30}};
// a2 leans 45 degrees towards a1, a3 leans towards a2.
const brep_fixture_block kSkewBox = {
    {-5, 4, 2}, {{1, 0, 0}, {kS, kS, 0}, {0, 0.6, 0.8}}, {12, 7, 9}};
const brep_fixture_block kSkewBoxLeft = {
    {3, -1, 0}, {{1, 0, 0}, {kS, kS, 0}, {0, -0.6, -0.8}}, {5, 11, 4}};

int add_entry(gco_block *store, int type, void *record, char usage)
{
    // A null record from a failed create call comes out as -1, so callers can nest that call
    // without a check.
    if (!record)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    store->gco_data[id].entity = record;
    return id;
}

// The block primitive's B-rep moved into the store entry by entry.
int make_block(gco_block *store, const brep_fixture_block &b)
{
    gco_block scratch{};
    init_gco_block(&scratch, 1);
    const int prim = add_block_primitive(&scratch, b);
    gco_block made{};
    int count = 0;
    const int status = prim < 0 ? -1 : create_block_primitive_brep(&scratch.gco_data[prim], &made, &count);
    free_gco_block(&scratch);
    if (status != 0)
        return -1;
    if (reserve_gco_entries(store, count) != 0) {
        free_gco_block(&made);
        return -1;
    }
    // Each entry is copied whole, then its pointers in made are cleared, so that freeing made
    // leaves the moved records alone. Only he_id is rewritten; nothing inside the records is
    // renumbered.
    for (int i = 0; i < count; i++) {
        const int id = add_gco_entry(store);
        store->gco_data[id] = made.gco_data[i];
        store->gco_data[id].he_id = id;
        made.gco_data[i].header = nullptr;
        made.gco_data[i].entity = nullptr;
        made.gco_data[i].attributes = nullptr;
        made.gco_data[i].relations = nullptr;
    }
    free_gco_block(&made);
    return 0;
}

int make_surface(const char *name, gco_block *store)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    if (!std::strcmp(name, "plane_face"))
        return add_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
    if (!std::strcmp(name, "cyl_face"))
        return add_entry(store, CYLINDER, create_cylinder(3000, 5.0, o, x, z), 'n');
    if (!std::strcmp(name, "cone_face"))
        return add_entry(store, CONE, create_cone(3100, 0.0, 0.3, o, x, z), 'n');
    if (!std::strcmp(name, "sphere_face"))
        return add_entry(store, SPHERE, create_sphere(3200, 5.0, o, x, z), 'n');
    if (!std::strcmp(name, "torus_face"))
        return add_entry(store, TORUS, create_torus(3300, 10.0, 3.0, o, x, z), 'n');
    // Four numbers a pole: x, y, z and weight 1. The plane through the first three is z = x/10 +
    // y/4, which gives 3.35 at (11, 9), while the fourth pole has z = -1.
    if (!std::strcmp(name, "psurf_face")) {
        // A bilinear patch over a twisted quadrilateral.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 1, 1, 0, 8, 2, 1, 11, 9, -1, 1};
        return add_entry(store, PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0), 'n');
    }
    return -2;
}

}  // namespace

int add_block_primitive(gco_block *store, const brep_fixture_block &b)
{
    ppipd *pp = create_ppipd(0);
    psol *ps = create_psol(0);
    if (!pp || !ps) {
        free_ppipd(&pp);
        free_psol(&ps);
        return -1;
    }
    for (int k = 0; k < 3; k++) {
        pp->origin[k] = b.corner[k];
        pp->x_axis[k] = b.axes[0][k];
        pp->y_axis[k] = b.axes[1][k];
        pp->z_axis[k] = b.axes[2][k];
        pp->lengths[k] = b.lengths[k];
    }
    ps->psol_type = 2;
    ps->prim = pp;
    return add_entry(store, PRIMSOL, ps, 'n');
}

const brep_fixture_block *brep_fixture_block_of(const char *name)
{
    if (!name)
        return nullptr;
    // box_perturbed gets the exact box here; its vertex is moved only in make_brep_fixture.
    if (!std::strcmp(name, "box") || !std::strcmp(name, "box_perturbed"))
        return &kBox;
    if (!std::strcmp(name, "skew_box"))
        return &kSkewBox;
    if (!std::strcmp(name, "skew_box_left"))
        return &kSkewBoxLeft;
    return nullptr;
}

int make_brep_fixture(const char *name, gco_block *store)
{
    // The store must be empty because the entry number 44 below counts from its start.
    if (!name || !store || store->num_ents != 0)
        return -1;
    if (const brep_fixture_block *b = brep_fixture_block_of(name)) {
        if (make_block(store, *b) != 0)
            return -1;
        if (!std::strcmp(name, "box_perturbed")) {
            // P7 (entry 37 + 7) moved off its three planes x = 11, y = 22,
            // z = 33 by 0.001 each, outwards.
            vertex *v = static_cast<vertex *>(store->gco_data[44].entity);
            // Only this vertex record changes, to (11.001, 22.001, 33.001), about 0.0017 from the
            // exact corner.
            for (int k = 0; k < 3; k++)
                v->org[k] += 0.001;
        }
        return 0;
    }
    const int id = make_surface(name, store);
    return id >= 0 ? 0 : -1;
}
