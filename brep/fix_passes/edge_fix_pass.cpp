// The edge fix pass: edges fixed by type in dependency order.
#include "brep/fix_passes/edge_fix_pass.h"

#include "brep/fix_passes/edge_curve_ends.h"
#include "brep/fix_passes/edge_fix_type0.h"
#include "brep/fix_passes/edge_fix_type2.h"
#include "brep/fix_passes/edge_fix_type3.h"
#include "brep/fix_passes/edge_fix_type5.h"
#include "brep/fix_passes/psurf_boundary_edges.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <unordered_map>
#include <vector>

namespace {

int efp_type(gco_block *store, int id)
{
    return vfix_entity_type(store->gco_data, store->num_ents, id);
}

// The psurface of a side when the edge lies on one of its boundaries.
int efp_boundary_psurf(gco_block *store, int s, int form)
{
    return form >= 1 && form <= 4 && efp_type(store, s) == PSURFACE ? s : -1;
}

// One level of the dependency walk: the edge, its depth, the used surface
// being walked (0, 1), the position in that surface's list, and the sum of
// the dependencies' results so far.
struct efp_frame {
    int k, depth, which, pos, dep;
};

}  // namespace

int build_edge_fix_deps(gco_block *store, int nedges, const edge_data *edges, edge_fix_deps *deps)
{
    for (int k = 0; k < nedges; k++) {
        const edge_data &e = edges[k];
        edge_fix_deps &d = deps[k];
        d.changed_surf = d.used_surf1 = d.used_surf2 = -1;
        const int p1 = efp_boundary_psurf(store, e.surf1, e.bnd1), p2 = efp_boundary_psurf(store, e.surf2, e.bnd2);
        switch (e.form) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (e.form == 2 && p1 >= 0 && p2 >= 0) {
                int first = p1, second = p2;
                choose_psurf_to_move(store, &e, &first, &second);
                d.changed_surf = first;
                d.used_surf1 = second;
            } else if (p1 >= 0) {
                d.changed_surf = p1;
                d.used_surf1 = e.surf2;
            } else if (p2 >= 0) {
                d.changed_surf = p2;
                d.used_surf1 = e.surf1;
            } else {
                d.used_surf1 = e.surf1;
                d.used_surf2 = e.surf2;
            }
            break;
        case 5:
            d.used_surf1 = e.surf1;
            break;
        default:
            break;
        }
    }
    return 0;
}

void choose_psurf_to_move(gco_block *store, const edge_data *e, int *first, int *second)
{
    const int f1 = *first == e->surf1 ? e->bnd1 : e->bnd2, f2 = *second == e->surf1 ? e->bnd1 : e->bnd2;
    if (efp_boundary_psurf(store, *first, f1) < 0 || efp_boundary_psurf(store, *second, f2) < 0)
        return;
    // The vertices' feet on the boundaries to 1e-8 mm, in model units.
    const double c1 = psurf_boundary_coverage(store, *first, f1, e->id, vfix_mm(1e-8));
    const double c2 = psurf_boundary_coverage(store, *second, f2, e->id, vfix_mm(1e-8));
    if (c2 > c1) {
        const int t = *first;
        *first = *second;
        *second = t;
    }
}

int fix_one_edge(gco_block *store, double tol, const vertex_data *verts, const edge_data *row, int dep)
{
    // A gap measured too large to be trusted counts as none.
    edge_data e = *row;
    if (e.large & GAP_LARGE_GAP1)
        e.gap1 = 0.0;
    if (e.large & GAP_LARGE_GAP2)
        e.gap2 = 0.0;
    if (e.large & GAP_LARGE_TOL)
        e.tol = 0.0;
    int vcheck = 0;
    if (tol > e.gap1 && tol > e.gap2)
        vcheck = check_edge_vertex_dists(store, &e, verts, tol);
    const bool needed = e.gap1 > tol || e.gap2 > tol || (e.tol > tol && e.form != 2) || vcheck == -1;
    if (!needed)
        return dep;
    int result = dep;
    switch (e.form) {
    case 2:
        result += fix_edge_type2(store, tol, &e, verts);
        break;
    case 3:
        result += fix_edge_type3(store, tol, &e, verts);
        break;
    case 5:
        if (vfix_debug())
            progress_debug("fix_edge_type5 edge gco_id %d surf %d form %d\n", e.id, e.surf1, e.bnd1);
        result += fix_edge_type5(store, tol, &e, verts);
        break;
    case 0:
    case 1:
        result += fix_edge_type0(store, tol, &e, verts);
        break;
    default:
        progress_error("fix edge type %d required\n", e.form);
        break;
    }
    // The curve's ends onto the vertices, by the curve's kind after the fix.
    const int curve =
        efp_type(store, e.id) == EDGE ? static_cast<const edge *>(store->gco_data[e.id].entity)->curvid : -1;
    int after = -1;
    switch (efp_type(store, curve)) {
    case CONIC:
        after = snap_conic_ends_to_vertices(store, curve, &e, verts);
        break;
    case STRING:
        after = snap_string_ends_to_vertices(store, curve, &e, verts);
        break;
    case PCURVE:
        after = snap_pcurve_ends_to_vertices(store, curve, &e, verts);
        break;
    default:
        break;
    }
    return after != 0 ? -1 : result;
}

int fix_edges_pass(gco_block *store, double tol, int nedges, const vertex_data *verts, const edge_data *edges)
{
    if (nedges <= 0)
        return 0;
    const double work = 0.95 * tol;
    std::vector<edge_fix_deps> deps((size_t)nedges);
    build_edge_fix_deps(store, nedges, edges, deps.data());
    // The edges that move each surface, in table order, found once.
    std::unordered_map<int, std::vector<int>> movers;
    for (int k = 0; k < nedges; k++)
        if (deps[k].changed_surf >= 0)
            movers[deps[k].changed_surf].push_back(k);
    static const std::vector<int> none;
    auto movers_of = [&](int s) -> const std::vector<int> & {
        auto it = s >= 0 ? movers.find(s) : movers.end();
        return it == movers.end() ? none : it->second;
    };
    std::vector<char> done((size_t)nedges, 0), on_path((size_t)nedges, 0);
    std::vector<efp_frame> stack;
    int result = 0;
    for (int k0 = 0; k0 < nedges; k0++) {
        if (done[k0])
            continue;
        // Depth first along the dependencies, on a stack of our own: the
        // edges that move a surface this edge relies on come first; an
        // edge already on the path is not entered again.
        stack.push_back({k0, 0, 0, 0, 0});
        on_path[k0] = 1;
        int top_result = 0;
        while (!stack.empty()) {
            efp_frame &f = stack.back();
            int next = -1;
            while (f.which < 2 && next < 0) {
                const int s = f.which == 0 ? deps[f.k].used_surf1 : deps[f.k].used_surf2;
                const std::vector<int> &list = movers_of(s);
                while (f.pos < (int)list.size()) {
                    const int i = list[f.pos++];
                    if (!done[i] && !on_path[i]) {
                        next = i;
                        break;
                    }
                }
                if (next < 0)
                    f.which++, f.pos = 0;
            }
            if (next >= 0) {
                if (f.depth + 1 < nedges) {
                    const int depth = f.depth + 1;
                    on_path[next] = 1;
                    stack.push_back({next, depth, 0, 0, 0});
                }
                continue;
            }
            const int r = fix_one_edge(store, work, verts, &edges[f.k], f.dep);
            done[f.k] = 1;
            on_path[f.k] = 0;
            stack.pop_back();
            if (stack.empty())
                top_result = r;
            else
                stack.back().dep += r;
        }
        if (top_result != 0)
            result = -1;
    }
    return result;
}
