// Member boxes of details and groups through placements, ditto boxes and
// the orthogonality check of placement matrices.
#include "gco/transforms/placed_extents.h"

#include <cfloat>
#include <climits>
#include <cstring>
#include <map>
#include <cmath>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/conic_box.h"
#include "geometry/kernels/compound_extents.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/matrix_tolerance.h"

namespace {

const int k_skip_member_code = 30318;

void empty_box(double b[6])
{
    for (int k = 0; k < 3; k++) {
        b[k] = DBL_MAX;
        b[k + 3] = -DBL_MAX;
    }
}

bool box_is_empty(const double b[6])
{
    return b[0] > b[3] || b[1] > b[4] || b[2] > b[5];
}

void widen_by_box(const double b[6], double out[6])
{
    for (int k = 0; k < 3; k++) {
        if (b[k] < out[k])
            out[k] = b[k];
        if (b[k + 3] > out[k + 3])
            out[k + 3] = b[k + 3];
    }
}

int type_at(gco_data *entries, int count, int id)
{
    if (id < 0 || id >= count || !entries[id].header)
        return -1;
    return entries[id].header->entity_type;
}

bool skipped(gco_data *entries, int id, int skip)
{
    if (!skip || !entries[id].attributes)
        return false;
    const attributes *a = entries[id].attributes;
    for (int k = 0; k < a->count && a->items; k++)
        if (a->items[k].code == k_skip_member_code && a->items[k].type == 'i')
            return true;
    return false;
}

// One walk over details, groups and dittos: the containers being walked,
// so that one holding itself, directly or through others, ends the walk
// there with a message instead of recursing without end.
// A detail's box placed by a rotation and scale, kept for the walk: every
// ditto of the detail with the same rotation and scale (one transform
// class) takes it moved by its own translation, so a store of many dittos
// of few details is measured in time linear in the dittos.
struct PlacedBoxKey {
    int detail;
    double m[9];
    bool operator<(const PlacedBoxKey &o) const
    {
        if (detail != o.detail)
            return detail < o.detail;
        return std::memcmp(m, o.m, sizeof m) < 0;
    }
};
struct PlacedBox {
    double b[6];
    int added;
};

struct BoxWalk {
    gco_data *entries;
    int count;
    int skip;
    std::vector<int> open;
    std::map<PlacedBoxKey, PlacedBox> placed_boxes;

    bool enter(int id)
    {
        for (int o : open)
            if (o == id) {
                progress_error("Error: gco id %d holds itself - its extents are taken once\n", id);
                return false;
            }
        open.push_back(id);
        return true;
    }
    void leave() { open.pop_back(); }

    const detail *container(int id)
    {
        int t = type_at(entries, count, id);
        if ((t != DETAIL && t != GROUP) || !entries[id].entity)
            return nullptr;
        return static_cast<const detail *>(entries[id].entity);
    }

    const ditto *placement(int id)
    {
        if (type_at(entries, count, id) != DITTO || !entries[id].entity)
            return nullptr;
        return static_cast<const ditto *>(entries[id].entity);
    }

    // The untransformed box of one member (a group or detail by its own
    // members); 1 when it added anything.
    int member_box(int id, double b[6])
    {
        switch (type_at(entries, count, id)) {
        case DETAIL:
        case GROUP:
            members(id, nullptr, false, b);
            break;
        default:
            calc_member_entity_extents(entries, count, id, b);
            break;
        }
        return box_is_empty(b) ? 0 : 1;
    }

    // Every live member of the container: through `t` when `placed`, as
    // it stands otherwise; dittos always by their placement within `t`
    // (the identity when t is null). 1 when a member added to `out`.
    int members(int id, const double *t, bool placed, double out[6]);

    // The ditto's detail placed by the ditto within `outer`.
    int ditto_box(int id, const double *outer, bool by_levels, double out[6]);
};

const double k_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

int BoxWalk::members(int id, const double *t, bool placed, double out[6])
{
    const detail *d = container(id);
    if (!d || !enter(id))
        return 0;
    const double *m = t ? t : k_identity;
    int added = 0;
    for (int k = 0; k < d->num_ents && d->ents; k++) {
        int member = d->ents[k];
        if (member < 0 || member >= count) {
            if (member >= count)
                progress_error(
                    "Error: gco id %d lists member %d beyond the store - left out "
                    "of the extents\n",
                    id, member);
            continue;
        }
        gco_data *e = &entries[member];
        if (!e->header || e->he_id < 0 || skipped(entries, member, skip))
            continue;
        if (e->header->entity_type == DITTO) {
            added |= ditto_box(member, m, !placed, out);
            continue;
        }
        double b[6];
        empty_box(b);
        if (!member_box(member, b))
            continue;
        if (placed)
            add_transformed_box(b, m, out);
        else
            widen_by_box(b, out);
        added = 1;
    }
    leave();
    return added;
}

int BoxWalk::ditto_box(int id, const double *outer, bool by_levels, double out[6])
{
    const ditto *p = placement(id);
    if (!p)
        return 0;
    double c[12];
    compose_ditto_placement(p, outer ? outer : k_identity, c);
    if (!by_levels) {
        PlacedBoxKey key;
        key.detail = p->detail_id;
        std::memcpy(key.m, c, sizeof key.m);
        auto it = placed_boxes.find(key);
        if (it == placed_boxes.end()) {
            PlacedBox pb;
            empty_box(pb.b);
            double rotation[12];
            std::memcpy(rotation, c, 9 * sizeof(double));
            rotation[9] = rotation[10] = rotation[11] = 0.0;
            pb.added = members(p->detail_id, rotation, true, pb.b);
            // A detail met again inside itself was measured (and refused)
            // on the way: the outer measure is the one kept.
            placed_boxes[key] = pb;
            it = placed_boxes.find(key);
        }
        if (!it->second.added || box_is_empty(it->second.b))
            return it->second.added;
        for (int k = 0; k < 3; k++) {
            const double lo = it->second.b[k] + c[9 + k], hi = it->second.b[k + 3] + c[9 + k];
            if (lo < out[k])
                out[k] = lo;
            if (hi > out[k + 3])
                out[k + 3] = hi;
        }
        return 1;
    }
    // By levels: the detail's box in its own frame, then that box placed.
    double local[6];
    empty_box(local);
    if (!members(p->detail_id, nullptr, false, local))
        return 0;
    add_transformed_box(local, c, out);
    return 1;
}

}  // namespace

void add_transformed_box(const double box[6], const double t[12], double out[6])
{
    if (box_is_empty(box))
        return;
    for (int corner = 0; corner < 8; corner++) {
        const double p[3] = {box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1], box[(corner & 4) ? 5 : 2]};
        for (int c = 0; c < 3; c++) {
            double v = p[0] * t[c] + p[1] * t[3 + c] + p[2] * t[6 + c] + t[9 + c];
            if (v < out[c])
                out[c] = v;
            if (v > out[c + 3])
                out[c + 3] = v;
        }
    }
}

void compose_ditto_placement(const ditto *d, const double outer[12], double combined[12])
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            double rot = 0.0;
            for (int j = 0; j < 3; j++)
                rot += d->matrix[r][j] * outer[3 * j + c];
            combined[3 * r + c] = d->scale * rot;
        }
    for (int c = 0; c < 3; c++) {
        double t = outer[9 + c];
        for (int j = 0; j < 3; j++)
            t += d->matrix[3][j] * outer[3 * j + c];
        combined[9 + c] = t;
    }
}

void calc_entity_extents(gco_data *entries, int count, int index, const double transform[12], int skip, double box[6])
{
    if (!entries || !box)
        return;
    BoxWalk w{entries, count, skip, {}, {}};
    w.members(index, transform, true, box);
}

void calc_entity_extents_all(gco_data *entries, int count, int index, const double transform[12], double box[6])
{
    calc_entity_extents(entries, count, index, transform, 0, box);
}

int calc_entity_extents_nested(gco_data *entries, int count, int index, const double transform[12], int skip,
                               double box[6])
{
    if (!entries || !box)
        return 0;
    BoxWalk w{entries, count, skip, {}, {}};
    return w.members(index, transform, false, box);
}

int calc_entity_extents_nested_all(gco_data *entries, int count, int index, const double transform[12], double box[6])
{
    return calc_entity_extents_nested(entries, count, index, transform, 0, box);
}

void calc_ditto_transformed_extents(gco_data *entries, int count, int index, const double outer[12], int skip,
                                    double box[6])
{
    if (!entries || !box)
        return;
    BoxWalk w{entries, count, skip, {}, {}};
    w.ditto_box(index, outer, false, box);
}

int calc_detail_transformed_extents(gco_data *entries, int count, int index, const double outer[12], int skip,
                                    double box[6])
{
    if (!entries || !box)
        return 0;
    BoxWalk w{entries, count, skip, {}, {}};
    return w.ditto_box(index, outer, true, box);
}

void calc_placed_ditto_extents(gco_data *entries, int count, int index, const double transform[12], double box[6])
{
    calc_ditto_transformed_extents(entries, count, index, transform, 0, box);
}

int calc_placed_detail_extents(gco_data *entries, int count, int index, const double transform[12], double box[6])
{
    return calc_detail_transformed_extents(entries, count, index, transform, 0, box);
}

int check_matrix_orthogonal(const double R[9], double tol)
{
    double Rt[9], Q[9], I[9];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            Rt[3 * c + r] = R[3 * r + c];
    util_multiply_matrix3(R, Rt, Q);
    util_identity_matrix3(I);
    return util_matrix3_equal_tol(Q, I, tol) ? 0 : 1;
}

int calc_simple_entity_extents(const gco_data *entry, double box[6])
{
    if (!entry || !entry->header || !entry->entity)
        return 0;
    switch (entry->header->entity_type) {
    case POINT:
        calc_point_extents(entry, box);
        return 1;
    case CONIC:
        calc_conic_extents(entry, box);
        return 1;
    case STRING:
        calc_string_extents(entry, box);
        return 1;
    case PCURVE:
        calc_pcurve_extents(entry, box);
        return 1;
    case PSURFACE:
        calc_psurface_extents(entry, box);
        return 1;
    case FCETSOL:
        calc_fsol_extents(entry, box);
        return 1;
    default:
        return 0;
    }
}

int calc_member_entity_extents(gco_data *entries, int count, int id, double box[6])
{
    if (!entries || id < 0 || id >= count || !entries[id].header || !entries[id].entity)
        return 0;
    const gco_data *e = &entries[id];
    if (calc_simple_entity_extents(e, box))
        return 1;
    switch (e->header->entity_type) {
    case TEXT:
        calc_text_extents(e, box);
        return 1;
    case BREPSOL:
    case OPENSOL:
        calc_brep_extents_in(entries, count, id, box);
        return 1;
    case DIMENSION:
        calc_dimension_extents(e, box);
        return 1;
    case DIMENSION2:
        calc_text_block_extents(static_cast<const dimension2 *>(e->entity), box);
        return 1;
    case X_HATCH:
        calc_xhatch_extents(e, box);
        return 1;
    case CST:
        calc_cst_extents(e, box);
        return 1;
    case COMP_CRV:
        calc_comp_crv_extents(entries, count, id, box);
        return 1;
    case FSOL2:
        calc_fsol2_extents(e, box);
        return 1;
    default:
        return 0;
    }
}

void calc_detail_extents(gco_data *entries, int count, int id, int skip, double box[6])
{
    calc_entity_extents(entries, count, id, k_identity, skip, box);
}

void calc_detail_extents_all(gco_data *entries, int count, int id, double box[6])
{
    calc_detail_extents(entries, count, id, 0, box);
}

void calc_ditto_extents_skip(gco_data *entries, int count, int id, int skip, double box[6])
{
    calc_ditto_transformed_extents(entries, count, id, k_identity, skip, box);
}

void calc_ditto_extents(gco_data *entries, int id, double box[6])
{
    calc_ditto_extents_skip(entries, INT_MAX, id, 0, box);
}

void calc_ditto_list_extents(gco_data *entries, int count, const int *ids, int n, int skip, double box[6])
{
    if (!entries || !box || !ids)
        return;
    BoxWalk w{entries, count, skip, {}, {}};
    for (int i = 0; i < n; i++)
        w.ditto_box(ids[i], k_identity, false, box);
}
