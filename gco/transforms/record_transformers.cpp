// Transformers of texts, axis systems, constraint point sets, sketch
// constraints, sketches and 3D views, and of the facet points that
// surfaces and faces carry.
#include "gco/transforms/record_transformers.h"

#include <cmath>
#include <cstring>

#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_math.h"
#include "geometry/entity_ops/vector_matrix.h"

namespace {

// Attribute codes whose values are coordinates and so have to follow the geometry.
enum { ATTR_FACET_POINT = 241103, ATTR_VIEW_VALUES = 444445 };

// The 3x3 part of a matrix with a zero translation row.
void rotation_only(const double m[12], double out[12])
{
    // Elements 0 to 8 are the 3x3 part row by row; 9 to 11 are the translation.
    for (int i = 0; i < 9; i++)
        out[i] = m[i];
    out[9] = out[10] = out[11] = 0.0;
}

}  // namespace

// ---- texts ----------------------------------------------------------------------------

int transform_text(const double m[12], text **address)
{
    if (!address || !*address)
        return -1;
    // The origin is passed by the address of its x, so x, y and z must be consecutive doubles.
    return xf_move_framed((*address)->orient, &(*address)->origin.x, m);
}

// ---- axis systems ----------------------------------------------------------------

int rotate_espace(const double m[12], espace **address)
{
    if (!address || !*address)
        return -1;
    espace *a = *address;
    // The offset and the three axis rows turn alike; the scale field is left to transform_espace.
    xf_times_m(a->offset, m);
    for (int i = 0; i < 3; i++)
        xf_times_m(a->mapping[i], m);
    return 0;
}

int translate_espace(const double v[3], espace **address)
{
    if (!address || !*address)
        return -1;
    xf_add((*address)->offset, v);
    return 0;
}

// The rotation has to come first: translating before it would turn the translation along with the
// offset.
int transform_espace_frame(const double m[12], espace **address)
{
    return xf_rotate_then_translate(rotate_espace, translate_espace, m, address);
}

// Takes the turn from R, the translation from m and the scale from s, each applied once. The
// record type is checked too, so an entity of another type gives -1 unchanged.
int transform_espace(espace **address, const double m[12], const double R[12], double s, double det)
{
    if (!address || !*address || (*address)->ent_type != ESPACE)
        return -1;
    double rotation[12];
    // Without its translation row R can go through the frame helper, leaving the translation to
    // the last loop.
    rotation_only(R, rotation);
    int status = transform_espace_frame(rotation, address);
    espace *a = *address;
    if (det < 0.0) {
        // The mirrored axes are left-handed, which no target accepts as a
        // coordinate system: X and Y are kept and Z is made X x Y. The axes
        // are the rows of mapping.
        const double zero[3] = {0.0, 0.0, 0.0};
        double x[3], y[3], local[3], frame[9];
        for (int j = 0; j < 3; j++) {
            x[j] = a->mapping[0][j];
            y[j] = a->mapping[1][j];
        }
        // The frame holds the axes as columns, hence the exchanged indices. With a mirror in z, Z
        // arrives as (0, 0, -1) and ends as (0, 0, 1). If no frame can be made, the turned axes
        // stay as they are.
        if (util_make_orthonormal_axes(zero, x, y, local, frame) == 0)
            for (int k = 0; k < 3; k++)
                for (int j = 0; j < 3; j++)
                    a->mapping[k][j] = frame[3 * j + k];
    }
    for (int j = 0; j < 3; j++) {
        // The offset was turned above, so scale and then translation complete the move: (0, 1, 0)
        // with s = 2 and a shift of (5, 0, 0) gives (5, 2, 0).
        a->offset[j] = a->offset[j] * s + m[9 + j];
        a->scale[j] *= s;
    }
    return status;
}

// ---- constraint point sets and sketch constraints ---------------------------------

int transform_cst(const double m[12], cst **address)
{
    if (!address || !*address)
        return -1;
    cst *rd = *address;
    // The length of the first column of m is the scale, provided m scales evenly: a 3x3 part of
    // twice the identity gives 2. Dividing by it leaves a pure turn for the vectors, while points
    // take m whole. A zero length skips the division.
    double s = std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
    double R[12];
    rotation_only(m, R);
    if (s > 0.0)
        for (int i = 0; i < 9; i++)
            R[i] /= s;
    for (int i = 0; i < rd->num_points && rd->cst_pt_blk; i++) {
        cst_point_block &b = rd->cst_pt_blk[i];
        xf_move_point(b.cst_pt, m);
        // The constraint flags decide how many vectors a point has, so cst_vec must hold at least
        // that many.
        int nv = cst_vector_count(b.constraints);
        for (int k = 0; k < nv && b.cst_vec; k++)
            xf_times_m(&b.cst_vec[k].i, R);
    }
    return 0;
}

int rotate_constraint(const double m[12], gco_constraint **address)
{
    if (!address || !*address)
        return -1;
    gco_constraint *rd = *address;
    for (int i = 0; i < rd->no_of_geoms && rd->con_geoms; i++)
        if (rd->con_geoms[i] && rd->con_geoms[i]->use_help == 1)
            xf_times_m(rd->con_geoms[i]->help_point, m);
    return 0;
}

int translate_constraint(const double v[3], gco_constraint **address)
{
    if (!address || !*address)
        return -1;
    gco_constraint *rd = *address;
    for (int i = 0; i < rd->no_of_geoms && rd->con_geoms; i++)
        if (rd->con_geoms[i] && rd->con_geoms[i]->use_help == 1)
            xf_add(rd->con_geoms[i]->help_point, v);
    return 0;
}

int transform_constraint(const double m[12], gco_constraint **address)
{
    return xf_rotate_then_translate(rotate_constraint, translate_constraint, m, address);
}

// ---- sketches ----------------------------------------------------------------------------

int rotate_sketch(const double m[12], sketch **address)
{
    if (!address || !*address)
        return -1;
    // cpln holds a point and two directions; all three are turned, while translate_sketch shifts
    // the point alone.
    for (int k = 0; k < 3; k++)
        xf_times_m((*address)->cpln + 3 * k, m);
    return 0;
}

int translate_sketch(const double v[3], sketch **address)
{
    if (!address || !*address)
        return -1;
    xf_add((*address)->cpln, v);
    return 0;
}

int transform_sketch(const double m[12], sketch **address)
{
    return xf_rotate_then_translate(rotate_sketch, translate_sketch, m, address);
}

// ---- 3D views -------------------------------------------------------------------------------

int rotate_view_3d(const double m[12], const double R[12], view_3d **address)
{
    if (!address || !*address)
        return -1;
    view_3d *v = *address;
    // The origin takes the scale in m, but the axis vectors go through R to keep their length.
    xf_times_m(v->origin, m);
    xf_times_m(v->xvec, R);
    xf_times_m(v->yvec, R);
    return 0;
}

int translate_view_3d(const double vector[3], view_3d **address)
{
    if (!address || !*address)
        return -1;
    xf_add((*address)->origin, vector);
    return 0;
}

int transform_view_3d(const double m[12], const double R[12], double s, gco_data *entries, int index)
{
    if (!entries || index < 0)
        return -1;
    view_3d **address = reinterpret_cast<view_3d **>(&entries[index].entity);
    if (!*address)
        return -1;
    view_3d *v = *address;
    // These fields are multiplied by s in place; the position and axes are handled by the two
    // calls that follow.
    double *lengths[] = {&v->scale, &v->zmin, &v->zmax, &v->pdist, &v->xmin, &v->xmax, &v->ymin, &v->ymax};
    for (double *l : lengths)
        *l *= s;
    int status = rotate_view_3d(m, R, address);
    if (status == 0)
        status = translate_view_3d(m + 9, address);
    attributes *list = entries[index].attributes;
    // Attributes of the view hold further geometry, told apart by name: points take the full move,
    // the clip normal only the turn. With s = 2, no rotation and a shift of 3 along z, a target at
    // z = 5 goes to 13 while the normal (0, 0, 1) is unchanged.
    for (int i = 0; list && list->items && i < list->count; i++) {
        Gco_attribute &a = list->items[i];
        if (a.code != ATTR_VIEW_VALUES || a.type != 'd' || a.count != 3 || !a.values)
            continue;
        double p[3] = {a.values[0].d, a.values[1].d, a.values[2].d};
        if (strcmp(a.name, "CAMERA_TARGET") == 0 || strcmp(a.name, "CLIP_PLANE_ORG") == 0)
            xf_move_point(p, m);
        else if (strcmp(a.name, "CLIP_PLANE_NORM") == 0)
            xf_times_m(p, R);
        else
            continue;
        for (int j = 0; j < 3; j++)
            a.values[j].d = p[j];
    }
    return status;
}

// ---- facet points --------------------------------------------------------------------------

void transform_facet_point_attrs(gco_data *entries, int index, const double m[12])
{
    if (!entries || index < 0 || !entries[index].attributes)
        return;
    attributes *list = entries[index].attributes;
    int row = -1;
    // The row is both the result and the place to resume from, so -1 starts the search and each
    // further call continues after the last hit, including one passed over below.
    while (find_entity_attribute(entries, index, ATTR_FACET_POINT, &row) == 0) {
        Gco_attribute &a = list->items[row];
        // More than three values are accepted, but only the first three are taken as the point;
        // the rest stay as stored.
        if (a.type != 'd' || a.count < 3 || !a.values)
            continue;
        double p[3] = {a.values[0].d, a.values[1].d, a.values[2].d};
        xf_move_point(p, m);
        for (int j = 0; j < 3; j++)
            a.values[j].d = p[j];
    }
}
