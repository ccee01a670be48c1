// Small services of the CATIA V4 face reader.
#include "catia4_read/solids/face_read_services.h"

#include "gco/records/distinct_knots.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>

namespace {

// Patch parameter p (span index plus fraction) into the knot value.
double to_knot(double p, const double *distinct, int count)
{
    int i = static_cast<int>(std::floor(p));
    // Holding the span inside the table lets p = count - 1 reach the last knot and carries values
    // outside on along the end spans. With knots 0, 2, 6, p = 1.25 gives 2 + 0.25 * 4 = 3, and p =
    // 2 gives span 1 with fraction 1, which is 6.
    if (i > count - 2)
        i = count - 2;
    if (i < 0)
        i = 0;
    return distinct[i] + (p - i) * (distinct[i + 1] - distinct[i]);
}

}  // namespace

void map_uv_curve_to_knots(gco_data *entries, int surface_id, int edge_id)
{
    if (!entries || !entries[surface_id].header || entries[surface_id].header->entity_type != PSURFACE ||
        !entries[edge_id].entity)
        return;
    const psurface *s = static_cast<const psurface *>(entries[surface_id].entity);
    // At this stage of the read an edge entry holds its u,v curve as its record; the type test
    // turns away an entry that already has a real edge.
    pcurve *uv = static_cast<pcurve *>(entries[edge_id].entity);
    if (!s || !s->uknots || !s->vknots || uv->ent_type != PCURVE || !uv->points)
        return;
    int nu = 0, nv = 0;
    double *U = nullptr, *V = nullptr;
    // Either table may exist when the other fails, so both are freed; two distinct knots are the
    // least that make a span.
    if (get_distinct_knots(s->uknots, gco_knot_count(s->ncols, s->degree_u), s->degree_u, &nu, &U) != 0 ||
        get_distinct_knots(s->vknots, gco_knot_count(s->nrows, s->degree_v), s->degree_v, &nv, &V) != 0 || nu < 2 ||
        nv < 2) {
        free(U);
        free(V);
        return;
    }
    for (int i = 0; i < uv->npoints; i++) {
        double *p = uv->points + GCO_POLE_SIZE * i;
        // The origin belongs to the patch number and is added before the mapping. It is set to
        // zero after the loop, or it would count twice.
        p[0] = to_knot(p[0] + uv->origin[0], U, nu);
        p[1] = to_knot(p[1] + uv->origin[1], V, nv);
    }
    uv->origin[0] = 0.0;
    uv->origin[1] = 0.0;
    // The cache was built for the old poles and must go with them.
    if (uv->cache)
        free_pcurve_cache(&uv->cache);
    free(U);
    free(V);
}

int add_face_material_attribute(gco_data *entries, int id, int value, int second_value, int kind)
{
    static const struct {
        const char *name;
        int code;
    } kinds[6] = {{"AMBIENT_COLOUR", 99991001},  {"DIFFUSE_COLOUR", 99991002}, {"SPECULAR_COLOUR", 99991003},
                  {"EMISSIVE_COLOUR", 99991004}, {"SHININESS", 99991005},      {"OPACITY", 99991006}};
    // Also keeps the index kind - 1 inside the table.
    if (kind < FACE_MATERIAL_AMBIENT || kind > FACE_MATERIAL_OPACITY)
        return -1;
    const int code = kinds[kind - 1].code;
    if (check_attribute_code(entries, id, code) != 0)
        return -2;
    const char *name = kinds[kind - 1].name;
    if (kind <= FACE_MATERIAL_EMISSIVE) {
        const int ints[2] = {value, second_value};
        return append_attribute(&entries[id].attributes, code, 'u', name, 'i', 2, ints) == 0 ? 0 : -1;
    }
    // An opacity with second value 51 is stored as 0.2.
    const double doubles[2] = {static_cast<double>(value), kind == FACE_MATERIAL_OPACITY ? second_value / 255.0 : 0.0};
    return append_attribute(&entries[id].attributes, code, 'u', name, 'd', 2, doubles) == 0 ? 0 : -1;
}
