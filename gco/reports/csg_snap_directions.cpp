// The csgfix pass over one CSG solid: the directions of its operands
// (plane normals, axes, sweep and project vectors) gathered into operand
// records, clustered and squared up across the whole solid, and written back
// into the operands' records. The kind-by-kind halves live with the
// primitives (brep/primitives/csg_snap.h).
#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/primitives/csg_snap.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/record_vectors.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

const double near_zero = 1e-10;
const double parallel_tol = 1e-7;
const double perpendicular_tol = 1e-4;

bool axis_aligned(const double *v)
{
    int zeros = 0;
    for (int i = 0; i < 3; i++)
        zeros += std::fabs(v[i]) < near_zero;
    return zeros >= 2;
}

// Each component +1 or -1 by its sign where not near zero, else 0.
void exact_axis(const double *v, double *out)
{
    for (int i = 0; i < 3; i++)
        out[i] = std::fabs(v[i]) < near_zero ? 0.0 : (v[i] > 0.0 ? 1.0 : -1.0);
}

void normalise(double *v)
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.0)
        for (int i = 0; i < 3; i++)
            v[i] /= len;
}

double dot(const double *a, const double *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct snap_direction {
    double *target;  // the three values in the operand record
    double v[3];
    int state;  // -1 unvisited, >0 cluster size, -100 - r member of r
    double sign;
    bool done;
};

int entity_type(const gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

typedef int (*snap_half)(gco_block *, int, snap_operand *, int);

// The half for a primitive kind: collect (apply = false) or apply.
snap_half primitive_half(int kind, bool apply)
{
    switch (kind) {
    case 1:
        return apply ? nullptr : snap_collect_sphere;
    case 2:
        return apply ? nullptr : snap_collect_ppipd;
    case 3:
        return apply ? snap_apply_cylinder : snap_collect_cylinder;
    case 4:
        return apply ? snap_apply_cone : snap_collect_cone;
    case 5:
        return apply ? nullptr : snap_collect_torus;
    case 6:
        return apply ? snap_apply_vase : snap_collect_vase;
    case 8:
        return apply ? snap_apply_prism : snap_collect_prism;
    case 9:
        return apply ? snap_apply_pyramid : snap_collect_pyramid;
    case 10:
        return apply ? snap_apply_plane_primitive : snap_collect_plane_primitive;
    case 12:
        return apply ? snap_apply_offset : nullptr;
    case 13:
        return apply ? snap_apply_project : snap_collect_project;
    case 14:
        return apply ? snap_apply_brep : snap_collect_brep;
    default:
        return nullptr;
    }
}

int dispatch_operand(gco_block *store, int id, snap_operand *records, int index, bool apply)
{
    const int type = entity_type(store->gco_data, store->num_ents, id);
    if (type == PLANE)
        return apply ? snap_apply_plane(store, id, records, index) : snap_collect_plane(store, id, records, index);
    if (type == BREPSOL)
        return apply ? snap_apply_brep(store, id, records, index) : snap_collect_brep(store, id, records, index);
    if (type != PRIMSOL)
        return 0;
    const psol *ps = static_cast<const psol *>(store->gco_data[id].entity);
    const int kind = ps->psol_type;
    if (apply && (kind < 1 || kind > 15))
        progress_error("unknown type %d  %d\n", kind, id);
    snap_half half = primitive_half(kind, apply);
    return half ? half(store, id, records, index) : 0;
}

// The operand slots of the solid in walk order: first operand, then second,
// each when 0 or more (a negative operand is an earlier result).
std::vector<int> operand_slots(const csol *c)
{
    std::vector<int> slots;
    if (!c || !c->operations)
        return slots;
    for (int i = 0; i < c->num_operations; i++)
        for (int k = 1; k <= 2; k++)
            if (c->operations[i][k] >= 0)
                slots.push_back(c->operations[i][k]);
    return slots;
}

// The running direction of a new cluster, tidied: an axis-aligned one made
// exact, one with a single near-zero component flattened onto the other two.
void tidy_direction(double *c)
{
    if (axis_aligned(c)) {
        exact_axis(c, c);
        return;
    }
    for (int i = 0; i < 3; i++)
        if (std::fabs(c[i]) < near_zero) {
            c[i] = 0.0;
            normalise(c);
            return;
        }
}

void cluster_directions(std::vector<snap_direction> &list)
{
    const size_t n = list.size();
    for (size_t j = 0; j < n; j++) {
        if (list[j].state != -1)
            continue;
        list[j].state = 1;
        list[j].sign = 1.0;
        double c[3] = {list[j].v[0], list[j].v[1], list[j].v[2]};
        tidy_direction(c);
        for (int pass = 0; pass < 2; pass++)
            for (size_t k = j + 1; k < n; k++) {
                double *dk = list[k].v;
                const double d = dot(c, dk);
                double g;
                if (std::fabs(d - 1.0) < parallel_tol)
                    g = 1.0;
                else if (std::fabs(d + 1.0) < parallel_tol)
                    g = -1.0;
                else
                    continue;
                const bool c_axis = axis_aligned(c);
                if (!c_axis && axis_aligned(dk)) {
                    if (std::fabs(d * g - 1.0) >= parallel_tol)
                        continue;
                    exact_axis(dk, dk);
                    for (int i = 0; i < 3; i++)
                        c[i] = g * dk[i];
                } else if (!c_axis) {
                    const double s = list[j].state;
                    for (int i = 0; i < 3; i++)
                        c[i] = (s * c[i] + g * dk[i]) / (s + 1.0);
                    normalise(c);
                }
                list[j].state++;
                list[k].state = -100 - static_cast<int>(j);
                list[k].sign = g;
            }
        for (int i = 0; i < 3; i++)
            if (std::fabs(c[i]) < near_zero)
                c[i] = 0.0;
        normalise(c);
        for (int i = 0; i < 3; i++)
            list[j].v[i] = c[i];
    }
}

void square_directions(std::vector<snap_direction> &list)
{
    const size_t n = list.size();
    for (auto &d : list)
        d.done = false;
    std::vector<size_t> near;
    for (size_t j = 0; j < n; j++) {
        if (list[j].state <= 0)
            continue;
        list[j].done = true;
        near.clear();
        for (size_t h = j + 1; h < n; h++)
            if (list[h].state > 0 && !list[h].done && std::fabs(dot(list[j].v, list[h].v)) < perpendicular_tol)
                near.push_back(h);
        for (size_t h : near) {
            if (list[h].done)
                continue;
            list[h].done = true;
            double *dj = list[j].v, *dh = list[h].v, o[3], out[3];
            if (!axis_aligned(dh)) {
                if (util_unit_cross_product(dj, dh, o, perpendicular_tol) == 0 &&
                    util_unit_cross_product(o, dj, out, perpendicular_tol) == 0)
                    for (int i = 0; i < 3; i++)
                        dh[i] = out[i];
            } else if (!axis_aligned(dj)) {
                if (util_unit_cross_product(dh, dj, o, perpendicular_tol) == 0 &&
                    util_unit_cross_product(o, dh, out, perpendicular_tol) == 0)
                    for (int i = 0; i < 3; i++)
                        dj[i] = out[i];
            }
        }
    }
}

}  // namespace

int snap_directions(snap_operand *records, int count)
{
    std::vector<snap_direction> list;
    for (int r = 0; r < count; r++) {
        snap_operand &op = records[r];
        for (int i = 0; i < op.nplanes; i++)
            list.push_back({op.planes[i].normal, {}, -1, 1.0, false});
        for (int i = 0; i < op.naxes; i++)
            list.push_back({op.axes[i].direction, {}, -1, 1.0, false});
        for (int i = 0; i < op.nvectors; i++)
            list.push_back({op.vectors + 3 * i, {}, -1, 1.0, false});
    }
    for (auto &d : list)
        for (int i = 0; i < 3; i++)
            d.v[i] = d.target[i];
    cluster_directions(list);
    square_directions(list);
    for (auto &d : list) {
        const snap_direction &from = d.state > 0 ? d : list[-100 - d.state];
        for (int i = 0; i < 3; i++)
            d.target[i] = from.v[i] * d.sign;
    }
    return 0;
}

int collect_operand_directions(gco_block *store, int operand_id, snap_operand *records, int index)
{
    return dispatch_operand(store, operand_id, records, index, false);
}

int apply_operand_directions(gco_block *store, int operand_id, snap_operand *records, int index)
{
    return dispatch_operand(store, operand_id, records, index, true);
}

int snap_csg_directions(int gco_id, gco_data *entries, int num_ents)
{
    if (entity_type(entries, num_ents, gco_id) != CSGSOL)
        return -1;
    gco_block store{entries, num_ents, num_ents, 0};
    const std::vector<int> slots = operand_slots(static_cast<const csol *>(entries[gco_id].entity));
    std::vector<snap_operand> records(slots.size(), snap_operand{});
    for (size_t i = 0; i < slots.size(); i++)
        collect_operand_directions(&store, slots[i], records.data(), static_cast<int>(i));
    progress_info("**********************************************************\n");
    progress_info("Second print\n");
    progress_info("**********************************************************\n");
    snap_directions(records.data(), static_cast<int>(records.size()));
    int result = 0;
    for (size_t i = 0; i < slots.size(); i++)
        result = apply_operand_directions(&store, slots[i], records.data(), static_cast<int>(i));
    for (auto &r : records)
        free_snap_operand(&r);
    return result;
}
