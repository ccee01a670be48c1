// What a reader asks of a sketch: its information, the features made from
// it, its dimensions and its geometric constraints with the data each was
// made with (kept in the constraint's values, so they survive a save).
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

int sketch_object(tag_t tag, Object **sketch)
{
    return typed_object(tag, UF_sketch_type, sketch);
}

// The constraints of the sketch's part of one subtype whose objects are
// all the sketch's geometry, in creation order.
int constraints_of(tag_t sketch, int subtype, int *count, tag_t **tags)
{
    if (count == nullptr || tags == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    *tags = nullptr;
    Object *k;
    int status = sketch_object(sketch, &k);
    if (status != 0)
        return status;
    Part *p = k->part;
    const ObjectList *geometry = list_of(k);
    // Membership is worked out from geometry: nothing here reads a link from constraint to sketch.
    // The whole part is walked, so the cost grows with the part's constraints and not with the
    // sketch's own.
    std::vector<Object *> found;
    for (Object *c = nullptr; (c = next_of_type(p, UF_sketch_constraint_type, c));) {
        if (!c->alive || c->subtype != subtype)
            continue;
        std::vector<Object *> members = live_members(p, list_of(c)->members);
        // Starting from false for an empty list matters: a constraint whose geometry has all been
        // deleted would otherwise pass the loop below and count as belonging to every sketch.
        bool mine = !members.empty();
        // One object outside the sketch is enough to rule the constraint out, so a constraint
        // between this sketch's line and a foreign edge is not listed.
        for (Object *m : members)
            mine = mine && geometry->member_set.count(m->index) != 0;
        if (mine)
            found.push_back(c);
    }
    return tags_of(found, tags, count);
}

}  // namespace

extern "C" int UF_SKET_ask_sketch_info(tag_t sketch, UF_SKET_info_t *info)
{
    NX_ENTER_INIT("UF_SKET_ask_sketch_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *k;
    int status = sketch_object(sketch, &k);
    if (status != 0)
        return status;
    // Clearing the structure first also supplies the terminating zero of the name, since strncpy
    // adds none when the name fills the space it is given.
    std::memset(info, 0, sizeof *info);
    std::string name = name_of(k);
    std::strncpy(info->name, name.c_str(), UF_OBJ_NAME_BUFSIZE - 1);
    info->subtype = k->subtype;
    info->csys_tag = NULL_TAG;
    // The sketch's values hold the x axis in 0 to 2, the y axis in 3 to 5 and the origin in 6 to
    // 8. The z axis is not stored but derived as x cross y: x (1,0,0) and y (0,1,0) give (0,0,1).
    const double *x = k->d, *y = k->d + 3, *o = k->d + 6;
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    for (int i = 0; i < 3; i++) {
        info->csys[i] = x[i];
        info->csys[3 + i] = y[i];
        info->csys[6 + i] = z[i];
        info->csys[9 + i] = o[i];
    }
    return 0;
}

extern "C" int UF_SKET_ask_sketch_features(tag_t sketch, int *count, tag_t **features)
{
    NX_ENTER_INIT("UF_SKET_ask_sketch_features");
    if (count == nullptr || features == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    *features = nullptr;
    Object *k;
    int status = sketch_object(sketch, &k);
    if (status != 0)
        return status;
    Part *p = k->part;
    // The first live feature in creation order that lists the sketch as a member is taken as its
    // own, and the search ends there.
    for (Object *f : live_members(p, p->feature_order)) {
        if (!list_of(f)->member_set.count(k->index))
            continue;
        // The sketch's own feature: what names it or its geometry as parent.
        int np = 0, nc = 0;
        tag_t *parents = nullptr, *children = nullptr;
        // The call hands back two arrays. The parents are not wanted and are freed at once, before
        // the status is looked at; the children go to the caller, who then has to free them.
        status = UF_MODL_ask_feat_relatives(f->tag, &np, &parents, &nc, &children);
        UF_free(parents);
        if (status != 0)
            return status;
        *count = nc;
        *features = children;
        return 0;
    }
    // A sketch that no feature holds is no error: the caller gets success, a count of 0 and a null
    // array.
    return 0;
}

extern "C" int UF_SKET_ask_dimensions_of_sketch(tag_t sketch, int *count, tag_t **dimensions)
{
    NX_ENTER_INIT("UF_SKET_ask_dimensions_of_sketch");
    // Subtype 1 marks a dimension and subtype 2 a geometric constraint; the two read functions
    // below test for the same numbers.
    return constraints_of(sketch, 1, count, dimensions);
}

extern "C" int UF_SKET_ask_geo_cons_of_sketch(tag_t sketch, int *count, tag_t **constraints)
{
    NX_ENTER_INIT("UF_SKET_ask_geo_cons_of_sketch");
    return constraints_of(sketch, 2, count, constraints);
}

extern "C" int UF_SKET_read_dimension(tag_t sketch, tag_t dimension, int *dim_type, UF_SKET_dim_object_t *object1,
                                      UF_SKET_dim_object_t *object2, double origin[3], tag_t *expression)
{
    NX_ENTER_INIT("UF_SKET_read_dimension");
    if (dim_type == nullptr || object1 == nullptr || object2 == nullptr || origin == nullptr || expression == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *k, *c;
    int status = sketch_object(sketch, &k);
    if (status == 0)
        status = typed_object(dimension, UF_sketch_constraint_type, &c);
    if (status != 0)
        return status;
    if (c->subtype != 1)
        return NX_ERR_WRONG_TYPE;
    // Both objects are cleared so that a dimension on a single object leaves the second one all
    // zero.
    std::memset(object1, 0, sizeof *object1);
    std::memset(object2, 0, sizeof *object2);
    *dim_type = (int)c->d[0];
    // Value 0 is the dimension type, 1 to 3 its origin, then come two values per object: 4 and 5
    // for the first, 6 and 7 for the second.
    for (int i = 0; i < 3; i++)
        origin[i] = c->d[1 + i];
    std::vector<Object *> objs = live_members(c->part, list_of(c)->members);
    UF_SKET_dim_object_t *out[2] = {object1, object2};
    for (size_t i = 0; i < objs.size() && i < 2; i++) {
        out[i]->object_tag = objs[i]->tag;
        // The association pair is read only if the constraint has it: the first object needs 6
        // values, the second 8. With fewer, the tag is still given and the pair stays zero.
        if (c->nd >= 6 + 2 * i) {
            out[i]->object_assoc_type = (int)c->d[4 + 2 * i];
            out[i]->object_assoc_modifier = (int)c->d[5 + 2 * i];
        }
    }
    *expression = NULL_TAG;
    std::vector<Object *> exp = live_members(c->part, list_of(c)->parents);
    if (!exp.empty())
        *expression = exp[0]->tag;
    return 0;
}

extern "C" int UF_SKET_read_geometric_constraint(tag_t sketch, tag_t constraint, int *con_type, int *num_geoms,
                                                 UF_SKET_con_geom_t **geoms)
{
    NX_ENTER_INIT("UF_SKET_read_geometric_constraint");
    if (con_type == nullptr || num_geoms == nullptr || geoms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_geoms = 0;
    *geoms = nullptr;
    Object *k, *c;
    int status = sketch_object(sketch, &k);
    if (status == 0)
        status = typed_object(constraint, UF_sketch_constraint_type, &c);
    if (status != 0)
        return status;
    if (c->subtype != 2)
        return NX_ERR_WRONG_TYPE;
    *con_type = (int)c->d[0];
    std::vector<Object *> objs = live_members(c->part, list_of(c)->members);
    // With no live geometry left the type is still reported, with a count of 0 and no array to
    // free.
    if (objs.empty())
        return 0;
    *geoms = static_cast<UF_SKET_con_geom_t *>(std::calloc(objs.size(), sizeof(UF_SKET_con_geom_t)));
    if (*geoms == nullptr)
        return NX_ERR_NO_MEMORY;
    for (size_t i = 0; i < objs.size(); i++) {
        UF_SKET_con_geom_t &g = (*geoms)[i];
        g.geom_tag = objs[i]->tag;
        // After the type in value 0 each object has a row of four values, so object 0 needs 5
        // values in all and object 1 needs 9. An object without its row keeps the zeros from
        // calloc.
        if (c->nd >= 1 + 4 * (i + 1)) {
            const double *row = c->d + 1 + 4 * i;
            // Three small numbers share one value: vertex type + 8 * help kind + 64 * vertex
            // index. For example 139 gives type 3, kind 1 and index 2.
            const int packed = (int)row[0];
            g.vertex_type = packed % 8;
            g.help_kind = (packed / 8) % 8;
            g.vertex_index = packed / 64;
            // The other three values of the row depend on the help kind: kind 2 uses just the
            // first as a curve parameter, the other kinds are read as a point.
            if (g.help_kind == 2)
                g.help_parameter = row[1];
            else
                std::memcpy(g.help_point, row + 1, sizeof g.help_point);
        }
    }
    *num_geoms = (int)objs.size();
    return 0;
}

extern "C" int nx_test_set_sketch_subtype(tag_t sketch, int subtype)
{
    NX_ENTER_INIT("nx_test_set_sketch_subtype");
    Object *k;
    int status = sketch_object(sketch, &k);
    if (status != 0)
        return status;
    // The range test also makes the narrowing to int16_t below lossless.
    if (subtype < 0 || subtype > 2)
        return NX_ERR_BAD_ARGUMENT;
    k->subtype = (int16_t)subtype;
    part_changed(k->part);
    return 0;
}
