// CSG preparation offsets; see csg_prep_offsets.h.
#include "parasolid/csg/csg_prep_offsets.h"

#include "brep/primitives/sweep_frame.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// CSG_SPLIT_FIRST and CSG_SPLIT_SECOND must stay consecutive: prepare_operand passes code -
// CSG_SPLIT_FIRST to offset_csg_plane as the side, 0 for code 4 and 1 for code 5.
enum { CSG_SUBTRACT = 3, CSG_SPLIT_FIRST = 4, CSG_SPLIT_SECOND = 5 };

// The id is not range-checked here, so it must already be an index into entries. An entry lacking
// its header or its entity answers -1 and so matches no type.
int entry_type(const gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    return e.header != nullptr && e.entity != nullptr ? e.header->entity_type : -1;
}

int psol_kind(const gco_data *entries, int id)
{
    return entry_type(entries, id) == PRIMSOL ? static_cast<const psol *>(entries[id].entity)->psol_type : -1;
}

// p moves away from q by dist along q -> p, when the two lie more than dist
// apart.
void push_away(double *p, const double *q, double dist)
{
    double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Points no farther apart than dist stay put. With dist not negative this also keeps len above
    // zero for the division below. For p at 10, q at 7 and dist 0.5, p goes to 10.5.
    if (len <= dist)
        return;
    for (int i = 0; i < 3; i++)
        p[i] += dist * d[i] / len;
}

// The profile curve ids of a vase's contour, all element lists in order.
std::vector<int> profile_ids(const cont_def *contour)
{
    std::vector<int> ids;
    for (int s = 0; contour != nullptr && s < contour->num_sols; s++) {
        const cont_sol *sol = contour->sols[s];
        for (int d = 0; sol != nullptr && d < sol->num_doms; d++) {
            const cont_dom *dom = sol->doms[d];
            if (dom != nullptr)
                ids.insert(ids.end(), dom->curve_ids, dom->curve_ids + dom->num_curves);
        }
    }
    return ids;
}

// An appended copy of entry id (usage 'g': it serves the prepared solid
// alone); -1 when the store cannot grow or the kind has no copy.
int append_copy(gco_block *store, int id)
{
    int type = entry_type(store->gco_data, id);
    if (type != PRIMSOL && type != CSGSOL) {
        // The entry count before the call is the index of the first appended entry. If the count
        // has not moved afterwards, nothing was copied, even when the call reports success.
        int first = store->num_ents;
        int32_t one = id;
        if (copy_gco_entity_list(store->gco_data, &one, 1, store, store->num_ents) != 0 || store->num_ents == first)
            return -1;
        store->gco_data[first].header->usage = 'g';
        return first;
    }
    // Primitive and CSG solids get an entry of their own here, filled by hand with ids, header and
    // entity.
    int copy = add_gco_entry(store);
    if (copy < 0)
        return -1;
    // These references are taken only after add_gco_entry, because growing the store may move the
    // entry array.
    gco_data &src = store->gco_data[id];
    gco_data &dst = store->gco_data[copy];
    dst.he_id = src.he_id;
    dst.tg_id = src.tg_id;
    dst.header = copy_entity_header(&src.header);
    if (type == PRIMSOL) {
        psol *p = static_cast<psol *>(src.entity);
        dst.entity = copy_psol(&p);
    } else {
        csol *c = static_cast<csol *>(src.entity);
        dst.entity = copy_csol(&c);
    }
    // The new entry stays in the store even when half filled; entry_type reads it as -1.
    if (dst.header == nullptr || dst.entity == nullptr)
        return -1;
    dst.header->usage = 'g';
    return copy;
}

// The copies of one preparation: each entity copied once, changed once.
struct prep_copies {
    gco_block *store;
    // Original id to copy id. An entity used by several operations is found here the second time,
    // so it is not grown twice and its uses share one copy. copy() does not look here itself, so
    // callers search first.
    std::map<int, int> copy_of;

    // A new copy of id, recorded; -1 when it cannot be made.
    int copy(int id)
    {
        int c = append_copy(store, id);
        if (c < 0) {
            progress_error("Error - entity %d could not be copied for CSG preparation\n", id);
            return -1;
        }
        copy_of[id] = c;
        return c;
    }
};

// A vase copy's profile pcurves copied as well (for this vase alone), so
// that moving them leaves the original profile where it was.
void copy_vase_profile(prep_copies &copies, int vase)
{
    // The entry must be a primitive solid whose prim is a prswp, which prepare_operand ensures by
    // calling this for kind 6 only.
    prswp *v = static_cast<prswp *>(static_cast<psol *>(copies.store->gco_data[vase].entity)->prim);
    for (int s = 0; v->contour != nullptr && s < v->contour->num_sols; s++) {
        cont_sol *sol = v->contour->sols[s];
        for (int d = 0; sol != nullptr && d < sol->num_doms; d++) {
            cont_dom *dom = sol->doms[d];
            for (int k = 0; dom != nullptr && k < dom->num_curves; k++) {
                int id = dom->curve_ids[k];
                if (id < 0 || id >= copies.store->num_ents || entry_type(copies.store->gco_data, id) != PCURVE)
                    continue;
                // append_copy is called directly, so profile curves do not enter copy_of. A curve
                // listed twice in the contour gets two copies, and grow_csg_vase then shifts each
                // of them once.
                int c = append_copy(copies.store, id);
                if (c >= 0)
                    dom->curve_ids[k] = c;
                else
                    progress_error("Error - profile curve %d could not be copied for CSG preparation\n", id);
            }
        }
    }
}

// Grows or moves a marked entity operand of an operation; its new id.
int prepare_operand(prep_copies &copies, int id, int code, double tol)
{
    gco_data *entries = copies.store->gco_data;
    int type = entry_type(entries, id), kind = psol_kind(entries, id);
    // The kinds that can grow: 3 goes to grow_csg_cylinder, 6 to grow_csg_vase and 8 to
    // grow_csg_prism. Any other primitive keeps its id and gets no copy.
    bool grows = kind == 3 || kind == 6 || kind == 8;
    // A plane moves only where the operation says which side it cuts from.
    bool moves = type == PLANE && (code == CSG_SPLIT_FIRST || code == CSG_SPLIT_SECOND);
    if (!grows && !moves)
        return id;
    int c = copies.copy(id);
    if (c < 0)
        return id;
    // Read again because making the copy may have moved the entry array. The vase case below reads
    // it once more, since copying its profile appends further entries.
    entries = copies.store->gco_data;
    if (kind == 3)
        grow_csg_cylinder(static_cast<prot *>(static_cast<psol *>(entries[c].entity)->prim), tol);
    else if (kind == 8)
        grow_csg_prism(entries, c, tol);
    else if (kind == 6) {
        copy_vase_profile(copies, c);
        grow_csg_vase(copies.store->gco_data, c, tol);
    } else
        offset_csg_plane(entries, c, code - CSG_SPLIT_FIRST, tol);
    return c;
}

}  // namespace

// Marks both operands of one operation, following operands that are themselves operations down to
// the entities. The marks hold two chars per operation, at 2 * (operation - 1) + j. A positive
// operand is an entity id, a negative one the negated number of an operation, and 0 is none.
void mark_subtracted_operands(char *marks, const int32_t (*operations)[3], int num_operations, int operation)
{
    if (operation < 1 || operation > num_operations)
        return;
    for (int j = 0; j < 2; j++) {
        int operand = operations[operation - 1][1 + j];
        // Only a reference to an earlier operation is followed, so the recursion always ends, even
        // on a table whose operations refer to each other in a ring.
        if (operand > 0)
            marks[2 * (operation - 1) + j] = 1;
        else if (operand < 0 && -operand < operation)
            mark_subtracted_operands(marks, operations, num_operations, -operand);
        else if (operand < 0)
            progress_error("Error - CSG operation %d refers to operation %d, not an earlier one\n", operation,
                           -operand);
    }
}

int grow_csg_cylinder(prot *cylinder, double tol)
{
    double a[3] = {cylinder->point2[0] - cylinder->point1[0], cylinder->point2[1] - cylinder->point1[1],
                   cylinder->point2[2] - cylinder->point1[2]};
    double squared = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    // An axis shorter than about 3.2e-5 gives no usable direction, so the cylinder is left wholly
    // unchanged, radius included.
    if (squared < 1e-9)
        return 0;
    double len = std::sqrt(squared);
    for (int i = 0; i < 3; i++) {
        // Each end moves outwards by tol: ends at 0 and 10 with tol 0.01 become -0.01 and 10.01.
        // The vector a was taken beforehand, so moving point1 does not disturb the step of point2.
        cylinder->point1[i] -= tol * a[i] / len;
        cylinder->point2[i] += tol * a[i] / len;
    }
    cylinder->radius2 += tol;
    // Grown, the cylinder is no longer of its parameters' sizes: a feature
    // made from their expressions would keep the size as read.
    for (char **exp : {&cylinder->radius2_exp, &cylinder->height_exp}) {
        free(*exp);
        *exp = nullptr;
    }
    return 0;
}

int grow_csg_prism(gco_data *entries, int id, double tol)
{
    plswp *p = static_cast<plswp *>(static_cast<psol *>(entries[id].entity)->prim);
    p->start_limit -= tol;
    p->end_limit += tol;
    // The limits have changed, so their expressions are dropped, as for the cylinder.
    for (char **exp : {&p->start_limit_exp, &p->end_limit_exp}) {
        free(*exp);
        *exp = nullptr;
    }
    for (int i = 0; i < 3; i++) {
        // The planes follow the limits. The direction is used as it stands, so the planes move by
        // exactly tol only when it has unit length.
        p->start_plane[i] -= tol * p->direction[i];
        p->end_plane[i] += tol * p->direction[i];
    }
    return 0;
}

int grow_csg_vase(gco_data *entries, int id, double tol)
{
    prswp *v = static_cast<prswp *>(static_cast<psol *>(entries[id].entity)->prim);
    std::vector<int> ids = profile_ids(v->contour);
    double e1[3], e2[3];
    if (set_sweep_frame(v, e2, e1) != 0)
        return 0;
    // Angles are in radians. The span decides whether the two side faces of the sweep need moving
    // and how far.
    double span = v->end_angle - v->start_angle;
    // A span of 3 radians or more needs no growth; none at all has no sides.
    if (span >= 3 || span <= 0)
        return 0;
    // The frame turns round when the profile lies on the negative side of e2.
    bool decided = false;
    for (int cid : ids) {
        if (decided)
            break;
        if (entry_type(entries, cid) != PCURVE)
            continue;
        const pcurve *c = static_cast<const pcurve *>(entries[cid].entity);
        for (int k = 0; k < c->npoints && !decided; k++) {
            double along = 0;
            // The curve points are relative to the curve's origin, so the origin is added before
            // measuring from the axis. Points within 0.001 of the axis along e2 cannot tell the
            // side; the first one farther off decides for the whole profile.
            for (int i = 0; i < 3; i++)
                along += (c->points[4 * k + i] + c->origin[i] - v->axis_point[i]) * e2[i];
            if (std::fabs(along) <= 0.001)
                continue;
            decided = true;
            if (along < 0)
                for (int i = 0; i < 3; i++)
                    e1[i] = -e1[i], e2[i] = -e2[i];
        }
    }
    double m = 0.5 * (v->start_angle + v->end_angle);
    // Moving the axis back by delta along the bisector moves each side face by delta * sin(span /
    // 2), which is tol unless capped. A span of 1 gives about 2.09 * tol. A span of 0.2 would need
    // about 10 * tol and is held at 5 * tol, so thin wedges grow by less than tol.
    double delta = std::min(5 * tol, tol / std::sin(0.5 * span));
    double shift[3];
    for (int i = 0; i < 3; i++) {
        // The contour plane and the curves take only the e1 part of the move; the axis takes the
        // e2 part too. With angles -0.5 and 0.5, m is 0, so the profile stays and the axis alone
        // moves back along e2.
        shift[i] = delta * std::sin(m) * e1[i];
        v->axis_point[i] += shift[i] - delta * std::cos(m) * e2[i];
        v->contour->plane[i] += shift[i];
    }
    for (int cid : ids) {
        if (entry_type(entries, cid) != PCURVE) {
            progress_error("Error in prepare for rotational sweep curve\n");
            continue;
        }
        pcurve *c = static_cast<pcurve *>(entries[cid].entity);
        for (int i = 0; i < 3; i++)
            c->origin[i] += shift[i];
    }
    return 0;
}

// Side 0 moves the plane against the normal uvec x vvec by tol, side 1 moves it along the normal.
// If no unit normal can be formed, the plane is left as it was and the answer is -1.
int offset_csg_plane(gco_data *entries, int id, int side, double tol)
{
    plane *p = static_cast<plane *>(entries[id].entity);
    double n[3];
    if (util_unit_cross_product(p->uvec, p->vvec, n, 1e-11) != 0)
        return -1;
    double s = (1 - 2 * side) * tol;
    for (int i = 0; i < 3; i++)
        p->org[i] -= s * n[i];
    // The equation must describe the same plane as org, and its normal may point against n. With n
    // and (a, b, c) both (0, 0, 1), org at height 5 and d = -5, side 0 and tol 0.01 give height
    // 4.99 and d = -4.99.
    if (p->a * n[0] + p->b * n[1] + p->c * n[2] > 0)
        p->d += s;
    else
        p->d -= s;
    return 0;
}

int extend_psurface_boundary(gco_data *entries, int id, double dist)
{
    psurface *s = static_cast<psurface *>(entries[id].entity);
    int uclosed = 0, vclosed = 0;
    double box[4];
    // A direction closed within dist is not extended, since pushing its two edges apart would open
    // the seam.
    check_psurface_closed_tol(s, dist, &uclosed, &vclosed, box);
    const int nc = s->ncols, nr = s->nrows;
    if (!vclosed && nr > 1)
        for (int j = 0; j < nc; j++) {
            // Each boundary row moves away from the row next to it, point by point in steps of
            // four doubles, of which the fourth is not touched. Corner points move again in the
            // column pass when both directions are open.
            push_away(s->rows[0] + 4 * j, s->rows[1] + 4 * j, dist);
            push_away(s->rows[nr - 1] + 4 * j, s->rows[nr - 2] + 4 * j, dist);
        }
    if (!uclosed && nc > 1)
        for (int r = 0; r < nr; r++) {
            push_away(s->rows[r], s->rows[r] + 4, dist);
            push_away(s->rows[r] + 4 * (nc - 1), s->rows[r] + 4 * (nc - 2), dist);
        }
    return 0;
}

int apply_csg_prep_offsets(gco_block *store, int csg_id, double tol, int *prepared_id)
{
    *prepared_id = csg_id;
    // A negative tolerance asks for the default, which follows the model's scale factor.
    if (tol < 0)
        tol = translator_options.scale_factor * 1e-6;
    if (entry_type(store->gco_data, csg_id) != CSGSOL)
        return 0;
    const csol *solid = static_cast<const csol *>(store->gco_data[csg_id].entity);
    const int n = solid->num_operations;
    if (n <= 0 || solid->operations == nullptr)
        return 0;
    // The operations are read from a copy: the store may grow under them.
    std::vector<int32_t> ops(solid->operations[0], solid->operations[0] + 3 * n);
    const int32_t(*operations)[3] = reinterpret_cast<const int32_t(*)[3]>(ops.data());
    // For operation 1 with operands 10 and 11 and operation 2 {3, 12, -1}, marks 0 and 1 are set
    // through the tool -1, while 12, the body cut from, stays unmarked.
    std::vector<char> marks(2 * n, 0);
    for (int i = 1; i <= n; i++) {
        if (operations[i - 1][0] != CSG_SUBTRACT)
            continue;
        int tool = operations[i - 1][2];
        if (tool > 0)
            marks[2 * (i - 1) + 1] = 1;
        else if (tool < 0 && -tool < i)
            mark_subtracted_operands(marks.data(), operations, n, -tool);
        else if (tool < 0)
            progress_error("Error - CSG operation %d refers to operation %d, not an earlier one\n", i, -tool);
    }
    prep_copies copies{store, {}};
    // Starts as the operations read, so an operand that needs no change keeps its id.
    std::vector<int32_t> prepared = ops;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 2; j++) {
            int id = operations[i][1 + j];
            if (!marks[2 * i + j] || id <= 0 || id >= store->num_ents)
                continue;
            int code = operations[i][0];
            auto done = copies.copy_of.find(id);
            prepared[3 * i + 1 + j] =
                done != copies.copy_of.end() ? done->second : prepare_operand(copies, id, code, tol);
        }
    // A second pass for surfaces that are the first operand of a split. prepare_operand does not
    // copy surfaces, so they are handled here, whether marked or not.
    for (int i = 0; i < n; i++) {
        int code = operations[i][0], id = operations[i][1];
        if ((code != CSG_SPLIT_FIRST && code != CSG_SPLIT_SECOND) || id <= 0 || id >= store->num_ents ||
            entry_type(store->gco_data, id) != PSURFACE)
            continue;
        auto done = copies.copy_of.find(id);
        int c = done != copies.copy_of.end() ? done->second : copies.copy(id);
        if (c < 0)
            continue;
        // Extended only when the copy was made just now; a surface met in an earlier split has
        // already been extended.
        if (done == copies.copy_of.end())
            extend_psurface_boundary(store->gco_data, c, tol);
        prepared[3 * i + 1] = c;
    }
    // With no entity copied, no operand changed and the caller keeps the original solid.
    if (copies.copy_of.empty())
        return 0;
    // The solid is copied last, so that its operands can be pointed at the finished copies. If
    // this fails, *prepared_id still names the original solid.
    int copy = append_copy(store, csg_id);
    if (copy < 0) {
        progress_error("Error - CSG solid %d could not be copied for CSG preparation\n", csg_id);
        return 0;
    }
    csol *out = static_cast<csol *>(store->gco_data[copy].entity);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 2; j++)
            out->operations[i][1 + j] = prepared[3 * i + 1 + j];
    *prepared_id = copy;
    return 0;
}
