// Transforms of CSG primitives and CSG solids.
#include "gco/transforms/primitive_transforms.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "gco/transforms/expression_scaling.h"
#include "gco/transforms/surface_transformers.h"
#include "gco/transforms/transform_entity.h"
#include "gco/transforms/transform_math.h"
#include "geometry/entity_ops/vector_matrix.h"

namespace {

// What one call does to the values of a primitive.
struct PrimMove {
    // The 3x3 part must already hold the factor s: points go through m alone while lengths are
    // multiplied by s. With s = 2, points 10 apart end 20 apart and a radius of 3 becomes 6.
    const double *m;
    // The turn without the scale, with the reflection still in it when det R is negative, so
    // directions keep their length whatever s is.
    const double *R;
    double s;
    // R and m reflect directions and points by themselves; this flag only adds the sign changes
    // and exchanges that go with the change of handedness.
    bool mirror;
};

void move_point(const PrimMove &x, double p[3])
{
    xf_move_point(p, x.m);
}

void turn(const PrimMove &x, double d[3])
{
    xf_times_m(d, x.R);
}

// A placement of nine doubles: a point and two directions.
void move_placement(const PrimMove &x, double plane[9])
{
    // The point in elements 0 to 2 takes scale and translation through m; the directions at 3 and
    // 6 are only turned.
    move_point(x, plane);
    turn(x, plane + 3);
    turn(x, plane + 6);
}

// A length and the expression it came from, both times s. Values are
// scaled whenever the points are, however close s is to 1; only s = 1
// exactly leaves them (and their texts) as they are.
void scale_value(const PrimMove &x, double *value, char **text)
{
    if (x.s == 1.0)
        return;
    if (text) {
        // The text is rebuilt from the value as it was before scaling, so this has to come ahead
        // of the multiplication below. The record owns the new text; the old one is freed only
        // after it has been read.
        char *scaled = scale_expression_string(*text, *value, x.s);
        free(*text);
        *text = scaled;
    }
    *value *= x.s;
}

// Under a mirror two values exchange with their signs inverted, each
// taking the other's expression negated. The factor is -1 whatever the
// scale: the lengths have been scaled already.
void exchange_values(double *a, char **ta, double *b, char **tb)
{
    // Numbers and new texts are all taken before anything is overwritten or freed, since each side
    // is built from the other. A range from 10 to 30 becomes -30 to -10, so the lower end stays
    // the lower one.
    double old_a = *a, old_b = *b;
    char *new_a = scale_expression_string(tb ? *tb : nullptr, old_b, -1.0);
    char *new_b = scale_expression_string(ta ? *ta : nullptr, old_a, -1.0);
    *a = -old_b;
    *b = -old_a;
    // A side without a place for an expression still gets its value; the text built for it then
    // has no owner and is freed.
    if (ta) {
        free(*ta);
        *ta = new_a;
    } else {
        free(new_a);
    }
    if (tb) {
        free(*tb);
        *tb = new_b;
    } else {
        free(new_b);
    }
}

// Moves the plane of the contour only. Its curves are entities of their own, which
// primitive_dependant_ids lists for the caller.
void move_contour_placement(const PrimMove &x, cont_def *c)
{
    if (c)
        move_placement(x, c->plane);
}

void move_feature_info(const PrimMove &x, feature_info *info)
{
    if (!info)
        return;
    move_point(x, info->location);
    turn(x, info->x_direction);
    turn(x, info->y_direction);
}

// Serves kinds 1, 3, 4 and 5. Kind 1 uses point1 and the two radii and leaves point2 and height
// untouched.
int move_prot(const PrimMove &x, int kind, prot *r)
{
    if (kind == 1) {
        move_point(x, r->point1);
        scale_value(x, &r->radius1, &r->radius1_exp);
        scale_value(x, &r->radius2, &r->radius2_exp);
        return 0;
    }
    move_point(x, r->point2);
    move_point(x, r->point1);
    // Kind 5 keeps its height and the expression of it whatever s is; for kinds 3 and 4 it is
    // scaled like the radii.
    if (kind != 5)
        scale_value(x, &r->height, &r->height_exp);
    scale_value(x, &r->radius1, &r->radius1_exp);
    scale_value(x, &r->radius2, &r->radius2_exp);
    return 0;
}

// The axes are turned but not stretched, because the size lies in lengths: an axis (1, 0, 0) with
// length 4 and s = 2 gives length 8 on an axis still of unit length.
int move_ppipd(const PrimMove &x, ppipd *r)
{
    move_point(x, r->origin);
    turn(x, r->x_axis);
    turn(x, r->y_axis);
    turn(x, r->z_axis);
    for (int i = 0; i < 3; i++)
        scale_value(x, &r->lengths[i], &r->length_exps[i]);
    scale_value(x, &r->extra, &r->extra_exp);
    return 0;
}

int move_prswp(const PrimMove &x, prswp *r)
{
    move_contour_placement(x, r->contour);
    move_point(x, r->axis_point);
    turn(x, r->axis_dir);
    scale_value(x, &r->offset1, &r->offset1_exp);
    scale_value(x, &r->offset2, &r->offset2_exp);
    // An angle about an axis changes sign when the axis is reflected, so start 0 and end 90 become
    // -90 and 0. Angles are never scaled. The offsets have been scaled above: 1 and 3 with s = 2
    // are 2 and 6 here and end as -6 and -2.
    if (x.mirror) {
        exchange_values(&r->start_angle, &r->start_angle_exp, &r->end_angle, &r->end_angle_exp);
        exchange_values(&r->offset1, &r->offset1_exp, &r->offset2, &r->offset2_exp);
    }
    return 0;
}

// No point or direction is moved here, since the centre line consists of separate curve entities.
// The field extra has no expression, hence the null text.
int move_ppipe(const PrimMove &x, ppipe *r)
{
    scale_value(x, &r->outer_radius, &r->outer_radius_exp);
    scale_value(x, &r->inner_radius, &r->inner_radius_exp);
    scale_value(x, &r->extra, nullptr);
    return 0;
}

int move_plswp(const PrimMove &x, plswp *r)
{
    move_contour_placement(x, r->contour);
    turn(x, r->direction);
    move_placement(x, r->start_plane);
    move_placement(x, r->end_plane);
    scale_value(x, &r->start_limit, &r->start_limit_exp);
    scale_value(x, &r->end_limit, &r->end_limit_exp);
    scale_value(x, &r->offset1, &r->offset1_exp);
    scale_value(x, &r->offset2, &r->offset2_exp);
    if (x.mirror) {
        // Reversing the direction and exchanging the limits belong together: 0 to 10 along d
        // covers the same stretch as -10 to 0 along -d. Doing one without the other would put the
        // sweep on the wrong side of its contour.
        for (int j = 0; j < 3; j++)
            r->direction[j] = -r->direction[j];
        exchange_values(&r->start_limit, &r->start_limit_exp, &r->end_limit, &r->end_limit_exp);
        double keep[9];
        // The planes, already moved above, change places whole so that each stays with the limit
        // it belonged to.
        memcpy(keep, r->start_plane, sizeof keep);
        memcpy(r->start_plane, r->end_plane, sizeof keep);
        memcpy(r->end_plane, keep, sizeof keep);
        exchange_values(&r->offset1, &r->offset1_exp, &r->offset2, &r->offset2_exp);
    }
    return 0;
}

int move_prmd(const PrimMove &x, prmd *r)
{
    move_placement(x, r->base_plane);
    move_point(x, r->top_point);
    // A reflection reverses the cross product of two directions relative to the reflected normal.
    // Negating the first direction alone brings the plane's normal back to the reflected one.
    if (x.mirror)
        for (int j = 3; j < 6; j++)
            r->base_plane[j] = -r->base_plane[j];
    return 0;
}

int move_pofst(const PrimMove &x, pofst *r)
{
    scale_value(x, &r->offset1, &r->offset1_exp);
    scale_value(x, &r->offset2, &r->offset2_exp);
    if (x.mirror)
        exchange_values(&r->offset1, &r->offset1_exp, &r->offset2, &r->offset2_exp);
    return 0;
}

int move_pproj(const PrimMove &x, pproj *r)
{
    turn(x, r->direction);
    move_placement(x, r->plane);
    return 0;
}

// Appends the curve ids in stored order, duplicates included. A null contour, loop list or curve
// list contributes nothing.
void add_contour_curves(const cont_def *c, std::vector<int> *ids)
{
    for (int i = 0; c && i < c->num_sols && c->sols; i++) {
        const cont_sol *sol = c->sols[i];
        for (int j = 0; sol && j < sol->num_doms && sol->doms; j++) {
            const cont_dom *dom = sol->doms[j];
            for (int k = 0; dom && k < dom->num_curves && dom->curve_ids; k++)
                ids->push_back(dom->curve_ids[k]);
        }
    }
}

int report_unsupported(int kind)
{
    progress_error("Unsupported primitive type for transformation\n");
    progress_error(" type %d\n", kind);
    return -1;
}

}  // namespace

int translate_points(double *points, int count, const double v[3])
{
    for (int i = 0; i < count && points; i++)
        xf_add(points + 3 * i, v);
    return 0;
}

// Changes the record in place: the common feature placement first, then the values of its kind. A
// second call would move it again, so callers must see to it that a shared primitive comes here
// once.
int transform_primitive(const double m[12], const double R[12], double s, psol **address)
{
    if (!address || !*address)
        return -1;
    psol *p = *address;
    double det = 0.0;
    util_matrix3_determinant(R, &det);
    PrimMove x = {m, R, s, det < 0.0};
    int kind = p->psol_type;
    // Tested ahead of the check on prim: these kinds refer to another entity through prim_id and
    // have nothing to move in the record itself.
    if (kind == 14 || kind == 15)
        return 0;
    if (kind == 10 || kind < 1 || kind > 31 || !p->prim)
        return report_unsupported(kind);
    // Relies on the record of each accepted kind beginning with a pointer to its feature_info. A
    // new kind laid out differently must be turned away before this line.
    move_feature_info(x, *static_cast<feature_info **>(p->prim));
    switch (kind) {
    case 1:
    case 3:
    case 4:
    case 5:
        return move_prot(x, kind, static_cast<prot *>(p->prim));
    case 2:
        return move_ppipd(x, static_cast<ppipd *>(p->prim));
    case 6:
        return move_prswp(x, static_cast<prswp *>(p->prim));
    case 7:
        return move_ppipe(x, static_cast<ppipe *>(p->prim));
    case 8:
        return move_plswp(x, static_cast<plswp *>(p->prim));
    case 9:
        return move_prmd(x, static_cast<prmd *>(p->prim));
    case 11:
        return 0;
    case 12:
        return move_pofst(x, static_cast<pofst *>(p->prim));
    case 13:
        return move_pproj(x, static_cast<pproj *>(p->prim));
    default:
        break;
    }
    if (kind >= 16 && kind <= 30) {
        // Only the placement of a machining or dressing feature moves; its
        // own values are not known here, so it is not counted as moved.
        progress_warning("WARNING : Transformation of Feature Primitives not supported\n");
        progress_warning(" type %d\n", kind);
        return -1;
    }
    return report_unsupported(kind);
}

// Gives the ids in the order met and may repeat one. For an offset, entries is indexed by the
// stored id, which must lie within the array.
std::vector<int> primitive_dependant_ids(gco_data *entries, const psol *p)
{
    std::vector<int> ids;
    if (!p)
        return ids;
    switch (p->psol_type) {
    case 6:
        if (p->prim)
            add_contour_curves(static_cast<const prswp *>(p->prim)->contour, &ids);
        break;
    case 7:
        if (const ppipe *r = static_cast<const ppipe *>(p->prim))
            for (int i = 0; i < r->num_curves && r->curve_ids; i++)
                ids.push_back(r->curve_ids[i]);
        break;
    case 8:
        if (p->prim)
            add_contour_curves(static_cast<const plswp *>(p->prim)->contour, &ids);
        break;
    case 9:
        if (const prmd *r = static_cast<const prmd *>(p->prim))
            for (int i = 0; i < r->num_curves && r->curve_ids; i++)
                ids.push_back(r->curve_ids[i]);
        break;
    case 11:
        if (p->prim)
            ids.push_back(static_cast<const pclos *>(p->prim)->surface_id);
        break;
    case 12:
        if (p->prim) {
            // An offset may name the face: its surface is what moves.
            int id = static_cast<const pofst *>(p->prim)->surface_id;
            // If the face has no record, the id of the face itself is returned instead of its
            // surface.
            if (id >= 0 && entries[id].header && entries[id].header->entity_type == FACE && entries[id].entity)
                id = static_cast<const face *>(entries[id].entity)->surfid;
            ids.push_back(id);
        }
        break;
    case 13:
        if (p->prim)
            ids.push_back(static_cast<const pproj *>(p->prim)->surface_id);
        break;
    case 14:
    case 15:
        ids.push_back(p->prim_id);
        break;
    default:
        break;
    }
    std::vector<int> kept;
    for (int id : ids)
        if (id >= 0)
            kept.push_back(id);
    return kept;
}

int transform_csg_operand(const double m[12], const double R[12], double s, int id, gco_data *entries)
{
    if (id < 0 || !entries[id].header || entries[id].header->entity_type != PRIMSOL) {
        progress_error("Unsupported primitive type for transformation\n");
        progress_error(" CSG operand gco id %d is not a primitive\n", id);
        return -1;
    }
    double det = 0.0;
    // Taken from m, so its size includes the cube of the scale: s = 2 without a mirror gives 8.
    // For positive s its sign agrees with det R.
    util_matrix3_determinant(m, &det);
    return transform_gco_entity(entries, id, m, R, s, det);
}

int transform_csg_solid(const double m[12], const double R[12], double s, csol *rd, gco_data *entries)
{
    if (!rd)
        return -1;
    // An entity named by several operations is still one entity: it moves
    // once.
    std::vector<int> moved;
    // Records the id as a side effect, so it must be the last test in a condition; otherwise an
    // entity that fails a later test would count as moved.
    auto first_time = [&moved](int id) {
        for (int done : moved)
            if (done == id)
                return false;
        moved.push_back(id);
        return true;
    };
    // Ids of 0 and below mean no operand here and add 0 to the sum, as does an operand already
    // moved.
    auto operand = [&](int id) { return (id > 0 && first_time(id)) ? transform_csg_operand(m, R, s, id, entries) : 0; };
    int sum = 0;
    for (int i = 0; i < rd->num_operations && rd->operations; i++) {
        int code = rd->operations[i][0], first = rd->operations[i][1];
        int second = rd->operations[i][2];
        // For codes 4 and 5 the first id is the splitting entity, which may be a surface, a plane
        // or something else, and the second is an ordinary operand.
        if (code == 4 || code == 5) {
            if (first > 0 && entries[first].header && entries[first].entity && first_time(first)) {
                gco_data *e = &entries[first];
                if (e->header->entity_type == PSURFACE) {
                    sum += transform_psurface(m, reinterpret_cast<psurface **>(&e->entity));
                } else if (e->header->entity_type == PLANE) {
                    // The split keeps its side by the exchange of codes 4 and
                    // 5 under a mirror, so the normal itself is only turned.
                    plane **pl = reinterpret_cast<plane **>(&e->entity);
                    sum += transform_plane(R, pl);
                    // The origin, already turned, gets scale and translation, and d then follows
                    // from a x + b y + c z + d = 0. An org z of 5 with s = 2 and a shift of 3
                    // becomes 13; with normal (0, 0, 1), d is -13.
                    for (int j = 0; j < 3; j++)
                        (*pl)->org[j] = (*pl)->org[j] * s + m[9 + j];
                    (*pl)->d = -((*pl)->a * (*pl)->org[0] + (*pl)->b * (*pl)->org[1] + (*pl)->c * (*pl)->org[2]);
                } else {
                    double det = 0.0;
                    util_matrix3_determinant(m, &det);
                    sum += transform_gco_entity(entries, first, m, R, s, det);
                }
            }
            sum += operand(second);
            continue;
        }
        if (code < 4) {
            sum += operand(first);
            sum += operand(second);
            continue;
        }
        // Feature operations: the primitive that describes the feature
        // moves (and says what it cannot carry); results and bodies are not
        // entities of their own.
        for (int id : {first, second})
            if (id > 0 && entries[id].header && entries[id].header->entity_type == PRIMSOL)
                sum += operand(id);
    }
    // A failure does not stop the loop, so the remaining operands are still moved.
    return sum;
}
