// Readers of the basic CSG primitives (parallelepiped, sphere, cylinder,
// cone and torus), and what every primitive reader shares: the values of a
// kind-14 sub-record, a value's text, the solid's layer, the PRIMSOL filed.
#include "catia4_read/csg/basic_primitives.h"

#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"

#include <cmath>
#include <cstdio>

namespace {
struct found_14 {
    int record = -1;
    int header = -1;
    int bytes = 0;
};

int take_14(const cat_sub_header *h, void *context)
{
    if (h->number != 14)
        return 0;
    found_14 *f = static_cast<found_14 *>(context);
    f->record = h->record;
    f->header = h->header;
    f->bytes = h->l16 * 8;
    return 1;
}

using values_14 = csg_sub14_values;

int open_values(int primitive, values_14 *v, const char *what, int solid)
{
    int status = find_csg_prim_values(primitive, &v->header, &v->bytes);
    if (status != 0)
        progress_error("Error: reading %s data - solid %d\n", what, solid);
    return status;
}

int cut_short(const values_14 &v, const char *what, int solid)
{
    if (v.ok)
        return 0;
    progress_error("Error: reading %s data - solid %d\n", what, solid);
    return CSG_PRIM_CUT_SHORT;
}

void text_of(double value, char text[32])
{
    snprintf(text, 32, "%.16g", value);
}

int solid_layer(int model, int solid)
{
    int layer = 0, ier = 0;
    cirlay(model, solid, &layer, &ier);
    return layer;
}

// Files the PRIMSOL of the kind holding the record; the record goes with
// the entry, or is freed with it when the store cannot take it (-1). Only
// when no PRIMSOL could be made is the record still the caller's (-2).
int file_primsol(gco_block *store, int kind, void *record, int layer, int solid)
{
    psol *p = create_psol(PSOL_FULL, kind);
    if (!p)
        return -2;
    p->prim = record;
    if (append_cat_record(store, PRIMSOL, layer, 'y', 'n', p, solid) < 0) {
        free_psol(&p);
        return -1;
    }
    return 0;
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A sphere, cylinder, cone or torus record: two points and three values.
int file_prot(gco_block *store, int kind, const double p1[3], const double p2[3], const double values[3],
              const char *third_text, int layer, int solid)
{
    feature_info *info = create_feature_info(0);
    if (!info)
        return -1;
    char t1[32], t2[32], t3[32];
    text_of(values[0], t1);
    text_of(values[1], t2);
    text_of(values[2], t3);
    prot *r =
        create_prot(PSOL_FULL, info, p1, p2, values[0], t1, values[1], t2, values[2], third_text ? third_text : t3);
    free_feature_info(&info);
    if (!r)
        return -1;
    const int filed = file_primsol(store, kind, r, layer, solid);
    if (filed == -2)
        free_prot(&r);
    return filed == 0 ? 0 : -1;
}
}  // namespace

bool csg_sub14_values::take(int offset, int n, unsigned char *out)
{
    const bool got = offset >= 0 && offset + n <= bytes && read_cat_data(header + offset, n, out) == 0;
    if (!got)
        ok = false;
    return got;
}

double csg_sub14_values::at(int offset)
{
    unsigned char b[8];
    return take(offset, 8, b) ? util_read_model_double(b) : 0;
}

void csg_sub14_values::point(int offset, double p[3])
{
    for (int k = 0; k < 3; ++k)
        p[k] = at(offset + 8 * k);
}

int csg_sub14_values::half(int offset)
{
    unsigned char b[2];
    return take(offset, 2, b) ? util_get_be_short(b) : 0;
}

void csg_value_text(double value, char text[32])
{
    text_of(value, text);
}

int csg_solid_layer(int model, int solid)
{
    return solid_layer(model, solid);
}

int file_csg_primsol(gco_block *store, int kind, void *record, int layer, int solid)
{
    return file_primsol(store, kind, record, layer, solid) == 0 ? 0 : -1;
}

int find_csg_prim_values(int primitive, int *header, int *bytes, int *record)
{
    found_14 f;
    const int status = cat_record_walk(primitive, CAT_WALK_BELOW_MINUS_1, take_14, &f);
    *header = f.header;
    *bytes = f.bytes;
    if (record)
        *record = f.record;
    return f.header >= 0 ? 0 : status != 0 ? status : CAT_REL_NO_POINTER;
}

void read_cuboid_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status)
{
    values_14 v;
    if ((*status = open_values(primitive, &v, "cuboid", solid)) != 0)
        return;
    double c[3], e[3][3];
    v.point(32, c);
    for (int i = 0; i < 3; ++i)
        v.point(56 + 24 * i, e[i]);
    const double further = v.at(128);
    if ((*status = cut_short(v, "cuboid", solid)) != 0)
        return;
    double corner[3], dirs[3][3], lengths[3];
    for (int k = 0; k < 3; ++k)
        corner[k] = c[k] - (e[0][k] + e[1][k] + e[2][k]) / 2;
    for (int i = 0; i < 3; ++i) {
        lengths[i] = std::sqrt(e[i][0] * e[i][0] + e[i][1] * e[i][1] + e[i][2] * e[i][2]);
        if (!(lengths[i] > 0)) {
            // An edge without length gives the block no direction.
            progress_error("Error: reading cuboid data - solid %d\n", solid);
            *status = CSG_PRIM_BAD_VALUES;
            return;
        }
        for (int k = 0; k < 3; ++k)
            dirs[i][k] = e[i][k] / lengths[i];
    }
    place_point_4x3(trasfc, corner, corner);
    for (int i = 0; i < 3; ++i)
        place_direction_4x3(trasfc, dirs[i], dirs[i]);
    char texts[4][32];
    for (int i = 0; i < 3; ++i)
        text_of(lengths[i], texts[i]);
    text_of(further, texts[3]);
    feature_info *info = create_feature_info(0);
    ppipd *r = info ? create_ppipd(PSOL_FULL, info, corner, dirs[0], dirs[1], dirs[2], lengths, texts[0], texts[1],
                                   texts[2], further, texts[3])
                    : nullptr;
    free_feature_info(&info);
    const int filed = r ? file_primsol(store, PSOL_PPIPED, r, solid_layer(model, solid), solid) : -2;
    if (filed != 0) {
        if (filed == -2)
            free_ppipd(&r);
        *status = -1;
    }
}

void read_sphere_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status)
{
    values_14 v;
    if ((*status = open_values(primitive, &v, "sphere", solid)) != 0)
        return;
    double centre[3];
    const double values[3] = {v.at(48), v.at(40), 0};
    v.point(56, centre);
    if ((*status = cut_short(v, "sphere", solid)) != 0)
        return;
    place_point_4x3(trasfc, centre, centre);
    *status = file_prot(store, PSOL_SPHERE, centre, centre, values, "0.0", solid_layer(model, solid), solid);
}

void read_cylinder_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status)
{
    values_14 v;
    if ((*status = open_values(primitive, &v, "cylinder", solid)) != 0)
        return;
    double a[3], b[3];
    double values[3] = {v.at(48), v.at(40), 0};
    v.point(56, a);
    v.point(80, b);
    if ((*status = cut_short(v, "cylinder", solid)) != 0)
        return;
    place_point_4x3(trasfc, a, a);
    place_point_4x3(trasfc, b, b);
    values[2] = distance(a, b);
    *status = file_prot(store, PSOL_CYLINDER, a, b, values, nullptr, solid_layer(model, solid), solid);
}

void read_cone_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status)
{
    values_14 v;
    if ((*status = open_values(primitive, &v, "cone", solid)) != 0)
        return;
    double a[3], b[3];
    double values[3] = {v.at(40), v.at(32), 0};
    v.point(72, a);
    v.point(48, b);
    if ((*status = cut_short(v, "cone", solid)) != 0)
        return;
    place_point_4x3(trasfc, a, a);
    place_point_4x3(trasfc, b, b);
    if (values[0] < 0.001) {
        // The apex end first: values and ends exchanged.
        const double t = values[0];
        values[0] = values[1];
        values[1] = t;
        for (int k = 0; k < 3; ++k) {
            const double s = a[k];
            a[k] = b[k];
            b[k] = s;
        }
    }
    values[2] = distance(a, b);
    *status = file_prot(store, PSOL_CONE, a, b, values, nullptr, solid_layer(model, solid), solid);
}

void read_torus_catia(int model, int solid, int primitive, const double trasfc[12], gco_block *store, int *status)
{
    values_14 v;
    if ((*status = open_values(primitive, &v, "torus", solid)) != 0)
        return;
    double centre[3], axis[3];
    const double values[3] = {v.at(32), v.at(40), 0};
    v.point(48, centre);
    v.point(72, axis);
    if ((*status = cut_short(v, "torus", solid)) != 0)
        return;
    double tip[3] = {centre[0] + axis[0], centre[1] + axis[1], centre[2] + axis[2]};
    place_point_4x3(trasfc, centre, centre);
    place_point_4x3(trasfc, tip, tip);
    *status = file_prot(store, PSOL_TORUS, centre, tip, values, "0.0", solid_layer(model, solid), solid);
}
