// The datum class of a DIMENSION2 record and the drafting objects of its
// datums.
#include "nx_write/dimensions/datum_objects.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// The first live entry of each he_id, made once per store, so that finding
// the datums of every dimension of a large model stays linear.
struct he_id_index {
    const gco_data *entries = nullptr;
    int count = -1;
    std::unordered_map<int32_t, int> first;

    void build(const gco_data *e, int n)
    {
        entries = e, count = n;
        first.clear();
        first.reserve((size_t)n);
        for (int id = 0; id < n; id++)
            if (e[id].he_id >= 0 && e[id].header)
                first.emplace(e[id].he_id, id);
    }
    int find(int32_t he_id) const
    {
        auto it = first.find(he_id);
        return it == first.end() ? -1 : it->second;
    }
};
he_id_index g_he_ids;

int entity_type(const gco_data *entries, int id)
{
    if (id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// A variable-axis dimension of two datums: an edge end that lies the
// dimension's value from a face. 3 with the face first, 5 with the edge
// first, else 1.
int edge_face_class(gco_data *entries, int count, const dimension2 *d)
{
    const dim2_datum *first = d->datum[0], *second = d->datum[1];
    if (!first || !second)
        return 1;
    int a = find_datum_entity(entries, count, first->he_id);
    int b = find_datum_entity(entries, count, second->he_id);
    int edge_id = b, face_id = a, offset = 0;
    const dim2_datum *edge_datum = second;
    if (entity_type(entries, a) == EDGE && first->dim_point > 0 && entity_type(entries, b) == FACE) {
        edge_id = a;
        face_id = b;
        edge_datum = first;
        offset = 2;
    }
    if (entity_type(entries, edge_id) != EDGE || edge_datum->dim_point <= 0 || entity_type(entries, face_id) != FACE)
        return 1;
    double ends[6];
    if (get_curve_end_points(entries, static_cast<const edge *>(entries[edge_id].entity)->curvid, ends) != 0)
        return 1;
    const double *end = edge_datum->dim_point == 1 ? ends : ends + 3;
    double foot[9], uv[2] = {0, 0};
    int surface = static_cast<const face *>(entries[face_id].entity)->surfid;
    if (surface < 0 || surface >= count ||
        project_point_to_gco_surface(end, entries, surface, 0.01, 0, 1, foot, uv) != 0)
        return 1;
    if (d->nvals < 1 || !d->value)
        return 1;
    double distance = 0;
    util_distance_3d(end, foot, &distance);
    return std::fabs(distance - d->value[0]) < 0.001 ? 3 + offset : 1;
}

// Three datums: the third a line that is one of the first two and at right
// angles to the dimension gives 3, anything else 4.
int third_line_class(gco_data *entries, int count, int dimension_id, const dimension2 *d)
{
    const dim2_datum *line = d->datum[2];
    if (!line || line->type != 3 || !d->datum[0] || !d->datum[1] ||
        (line->he_id != d->datum[0]->he_id && line->he_id != d->datum[1]->he_id))
        return 4;
    int id = find_datum_entity(entries, count, line->he_id);
    if (id < 0)
        return 4;
    if (entity_type(entries, id) != STRING) {
        progress_debug("<DIM_INFO> - Line datum (gco id %d) is type '%d', not a string\n", id,
                       entity_type(entries, id));
        return 4;
    }
    return check_line_datum_direction(entries, count, dimension_id, id) == 1 ? 3 : 4;
}

}  // namespace

int find_datum_entity(const gco_data *entries, int count, int he_id)
{
    if (!entries || he_id < 0 || count <= 0)
        return -1;
    if (entries != g_he_ids.entries || count != g_he_ids.count)
        g_he_ids.build(entries, count);
    int id = g_he_ids.find(he_id);
    if (id >= 0 && id < count && entries[id].he_id == he_id && entries[id].header)
        return id;
    // Stale or missing: the store changed under the same address.
    g_he_ids.build(entries, count);
    return g_he_ids.find(he_id);
}

int ask_dim2_datum_type(gco_data *entries, int count, int dimension_id)
{
    if (entity_type(entries, dimension_id) != DIMENSION2)
        return 0;
    const dimension2 *d = static_cast<const dimension2 *>(entries[dimension_id].entity);
    int kind = 0;
    if (d->dim_type == DIM2_KIND_LINEAR && d->sub_type >= 0 && d->sub_type <= 5)
        kind = 1;
    else if (d->dim_type == DIM2_KIND_ANGULAR)
        kind = 2;
    else if (d->dim_type == DIM2_KIND_ORDINATE)
        kind = 5;
    if (kind == 1 && d->sub_type == 3 && d->datum) {
        if (d->ndatum == 3)
            kind = third_line_class(entries, count, dimension_id, d);
        else if (d->ndatum == 2)
            kind = edge_face_class(entries, count, d);
    }
    progress_debug("<DIM_INFO> - Datum type '%d' returned\n", kind);
    return kind;
}

int check_line_datum_direction(gco_data *entries, int count, int dimension_id, int line_id)
{
    if (entity_type(entries, line_id) != STRING || entity_type(entries, dimension_id) != DIMENSION2)
        return 0;
    const string *s = static_cast<const string *>(entries[line_id].entity);
    if (s->nsections != 1 || !s->sections || s->sections[0].npoints != 2)
        return 0;
    const dimension2 *d = static_cast<const dimension2 *>(entries[dimension_id].entity);
    double ends[6], direction[3];
    if (entries[line_id].header->realm == 'd') {
        if (get_line_from_string(s, ends, direction) != 0)
            return -1;
    } else {
        double p[3], q[3];
        for (int k = 0; k < 3; k++) {
            p[k] = s->sections[0].points[k];
            q[k] = s->sections[0].points[3 + k];
        }
        map_model_point_to_drawing(entries, count, d->picture_number, p);
        map_model_point_to_drawing(entries, count, d->picture_number, q);
        string *seen = create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304);
        if (!seen)
            return -1;
        int status = get_line_from_string(seen, ends, direction);
        free_string(&seen);
        if (status != 0)
            return -1;
    }
    double a = d->dim_angle * QX_PI / 180.0;
    return std::fabs(direction[0] * std::cos(a) + direction[1] * std::sin(a)) < 0.0001 ? 1 : 0;
}

int check_datum_object_type(int datum_class, tag_t object, int *nx_type)
{
    if (object == NULL_TAG) {
        progress_info("Error - datum object tag is NULL_TAG\n");
        return 0;
    }
    int type = 0, subtype = 0;
    int status = UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (status != 0) {
        check_uf_status("UF_OBJ_ask_type_and_subtype", status);
        return 0;
    }
    if (nx_type)
        *nx_type = type;
    progress_debug("<DIM_INFO> - datum is object type is %d, %d\n", type, subtype);
    return datum_class == 3 && type != UF_point_type && type != UF_circle_type ? 1 : 0;
}

void apply_datum_object_cycle(int k, const dim_datum_candidate *candidates, UF_DRF_object_t *object1,
                              UF_DRF_object_t *object2)
{
    const dim_datum_candidate &c = candidates[k];
    object1->object_tag = (tag_t)c.tag1;
    object1->object_assoc_modifier = c.modifier1;
    object2->object_tag = (tag_t)c.tag2;
    object2->object_assoc_modifier = c.modifier2;
    progress_debug("<DIM_INFO> - Datum tag1 %d, Mod %d\n", (int)c.tag1, (int)c.modifier1);
    progress_debug("<DIM_INFO> - Datum tag2 %d, Mod %d\n", (int)c.tag2, (int)c.modifier2);
}

int check_datum_views(gco_data *entries, int count, int drawing_id, const int *datum_ids, int ndatums,
                      UF_DRF_object_t *objects)
{
    (void)drawing_id;
    int a = -1;
    bool have_b = false;
    tag_t b = NULL_TAG, c = NULL_TAG;
    for (int i = 0; i < ndatums; i++) {
        int id = datum_ids ? datum_ids[i] : -1;
        if (id < 0 || id >= count || !entries[id].header)
            continue;
        if (entries[id].header->realm != 'd') {
            b = objects[i].object_view_tag;
            have_b = true;
        } else if (a < 0) {
            a = i;
            c = objects[i].object_view_tag;
        }
    }
    if (a >= 0 && have_b) {
        if (b == c)
            return 2;
        objects[a].object_view_tag = b;
        return 1;
    }
    if (ndatums < 2 || std::getenv("QX_ALLOW_ALL_DATUM_VIEWS") ||
        objects[0].object_view_tag == objects[1].object_view_tag)
        return 0;
    progress_debug("<DIAGS> - datum[0] and datum[1] view tags different\n");
    return -99;
}
