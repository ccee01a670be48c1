// The `gdt` store of write_gco_dump: a 2 x 3 x 4 box and a cylinder of
// radius 1.5 (two half faces) as B-rep solids, with the GD&T of a drawing
// on them: datum features "A" (the box's top) and "B" (its bottom), the
// multiple datum "A-B", the point target "A12" of A, the rectangular
// target "B1" (10 x 5) of B, a position frame of
// three rows (datums A, B, A-B) and a circularity frame on the first half
// face, a position frame of the bottom relative to A (so that A serves two
// frames), a diameter over both half faces and one over the first.
// Lengths are millimetres.
#include "tools/write_gco_dump_gdt.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/gdt_frames.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"
#include "tests/parasolid/convert/converter_sample_store.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

int add_entry(gco_block *store, int type, void *record, const char *tag = nullptr)
{
    if (record == nullptr)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = 1000 + id;
    store->gco_data[id].tg_id = -1;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
    store->gco_data[id].entity = record;
    if (tag != nullptr)
        add_tag_attribute(store->gco_data, id, tag);
    return id;
}

void relate(gco_block *store, int id, const std::vector<std::pair<int, int>> &rels)
{
    for (const auto &r : rels) {
        if (store->gco_data[id].relations == nullptr)
            store->gco_data[id].relations = create_relations(RELATIONS_EMPTY);
        Gco_relation item = {'k', r.first, r.second};
        modify_relations(&store->gco_data[id].relations, RELATIONS_ADD, &item);
    }
}

// A DIMENSION2 of dim_type whose blocks hold one sub text each (their
// characters), 6 apart down the drawing, with values and datums.
int add_dim2(gco_block *store, int dim_type, int sub_type, const std::vector<std::string> &blocks,
             const std::vector<double> &values, const std::vector<int> &datums, const char *tag)
{
    dimension2 *d = create_dimension2(0);
    d->dim_type = dim_type;
    d->sub_type = sub_type;
    for (size_t k = 0; k < blocks.size(); k++) {
        Gco_char_block2 *b = make_block(0, 10, 20 - 6.0 * k, 0);
        add_subtext(b, make_subtext(blocks[k]));
        add_block(d, b);
    }
    d->nvals = (int)values.size();
    if (!values.empty()) {
        d->value = static_cast<double *>(calloc(values.size(), sizeof(double)));
        d->upper_tol_value = static_cast<double *>(calloc(values.size(), sizeof(double)));
        d->lower_tol_value = static_cast<double *>(calloc(values.size(), sizeof(double)));
        for (size_t i = 0; i < values.size(); i++)
            d->value[i] = values[i], d->upper_tol_value[i] = 0.1, d->lower_tol_value[i] = 0.1;
    }
    d->ndatum = (int)datums.size();
    d->datum = static_cast<dim2_datum **>(calloc(datums.size() + 1, sizeof(dim2_datum *)));
    for (size_t i = 0; i < datums.size(); i++) {
        d->datum[i] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        d->datum[i]->he_id = datums[i];
        d->datum[i]->type = 2;
    }
    return add_entry(store, DIMENSION2, d, tag);
}

// The face of a B-rep solid whose plane lies at height z (mm).
int plane_face_at(gco_block *store, int solid, double z)
{
    const brep *b = static_cast<const brep *>(store->gco_data[solid].entity);
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    for (int k = 0; k < total; k++) {
        const int f = b->faceid[k];
        const face *rec = static_cast<const face *>(store->gco_data[f].entity);
        const gco_data &surface = store->gco_data[rec->surfid];
        if (surface.header->entity_type != PLANE)
            continue;
        const plane *pl = static_cast<const plane *>(surface.entity);
        if (std::fabs(std::fabs(pl->c) - 1) < 1e-9 && std::fabs(pl->org[2] - z) < 1e-9)
            return f;
    }
    return -1;
}

std::string ch(int code)
{
    return std::string(1, (char)get_gdt_characteristic_char(code));
}

}  // namespace

int make_gdt_sample_store(gco_block *store)
{
    const double corner[3] = {0, 0, 0}, lengths[3] = {2, 3, 4}, centre[3] = {10, 0, 0};
    const int box = add_sample_box(store, corner, lengths, false);
    const int cylinder = add_sample_cylinder(store, centre, 1.5, 2);
    if (box < 0 || cylinder < 0)
        return -1;
    const int top = plane_face_at(store, box, 4), bottom = plane_face_at(store, box, 0);
    const int half1 = cylinder + 1, half2 = cylinder + 3;
    if (top < 0 || bottom < 0)
        return -1;
    const int a = add_dim2(store, 11, 0, {"A"}, {}, {}, "A");
    const int b = add_dim2(store, 11, 0, {"B"}, {}, {}, "B");
    relate(store, a, {{1022, top}});
    relate(store, b, {{1022, bottom}});
    detail *g = static_cast<detail *>(calloc(1, sizeof(detail)));
    g->ent_type = GROUP;
    g->num_ents = 2;
    g->ents = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
    g->ents[0] = a, g->ents[1] = b;
    const int ab = add_entry(store, GROUP, g, "A-B");
    // The group of datum features is the multiple datum's, not a group of
    // the model: the GD&T writer writes it.
    if (ab >= 0)
        store->gco_data[ab].header->usage = 'g';
    const int at = add_entry(store, POINT, create_point(100, 1.0, 1.5, 4.0));
    const int target = add_dim2(store, 12, GDT_TARGET_POINT, {"A12"}, {}, {at}, "A12");
    relate(store, a, {{1027, target}});
    // A rectangular area of 10 x 5 about a point of the bottom.
    const int bt = add_entry(store, POINT, create_point(100, 1.0, 1.5, 0.0));
    const int area = add_dim2(store, 12, GDT_TARGET_RECTANGLE, {"B1"}, {10, 5}, {bt}, "B1");
    relate(store, b, {{1027, area}});
    const std::string pos = ch(5009);
    const int frame = add_dim2(store, 10, 0, {pos, pos, pos}, {0.1, 0.2, 0.3}, {}, nullptr);
    relate(store, frame, {{1022, half1}, {1023, a}, {1024, 1}, {1023, b}, {1024, 1}, {1023, ab}, {1024, 1}});
    // Datum A serves a second frame: the bottom's position relative to it.
    const int second = add_dim2(store, 10, 0, {pos}, {0.05}, {}, nullptr);
    relate(store, second, {{1022, bottom}, {1023, a}, {1024, 1}});
    const int round = add_dim2(store, 10, 0, {ch(5003)}, {0.02}, {}, nullptr);
    relate(store, round, {{1022, half1}});
    const int both = add_dim2(store, 1, 0, {ch(5020)}, {3}, {}, nullptr);
    relate(store, both, {{1022, half1}, {1022, half2}});
    const int one = add_dim2(store, 1, 0, {ch(5020)}, {3}, {}, nullptr);
    relate(store, one, {{1022, half2}});
    for (int id : {a, b, ab, at, target, bt, area, frame, second, round, both, one})
        if (id < 0)
            return -1;
    return 0;
}
