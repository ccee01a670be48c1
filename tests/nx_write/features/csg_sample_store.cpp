// The sample store of CSG solids; see csg_sample_store.h.
#include "tests/nx_write/features/csg_sample_store.h"

#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Fills a store with small CSG solids, each built from the bottom up: the operands become entries
// first, and their ids then go into the history of a CSG record that carries a tag. The struct's
// helpers share one store and one failure flag, which is set on failure and not cleared, so
// building runs on past a failed entry and the caller learns of it from the final return value.
// Ids are positions in the store, so an operand must be added before the record that names it.
struct csg_sample {
    gco_block *store;
    bool failed = false;

    int add(int type, void *record, char usage) { return add_sample_entry(store, type, record, usage, &failed); }
    int brep(std::array<double, 3> lo, std::array<double, 3> hi)
    {
        // Zero-initialised, so setting only the diagonal of the axes gives the identity frame. The
        // lengths are differences: {45, 0, 0} to {46, 2, 1} gives 1, 2, 1.
        brep_fixture_block b{};
        for (int k = 0; k < 3; ++k) {
            b.corner[k] = lo[k];
            b.axes[k][k] = 1.0;
            b.lengths[k] = hi[k] - lo[k];
        }
        const int id = add_block_brep(store, b);
        if (id < 0)
            failed = true;
        else
            store->gco_data[id].header->usage = 'g';
        return id;
    }
    int volume(std::array<double, 3> lo, std::array<double, 3> hi)
    {
        const int solid = brep(lo, hi);
        psol *p = create_psol(PSOL_FULL, 14);
        // A null record needs no branch of its own, because add() turns it into the failure flag
        // and -1.
        if (p)
            p->prim_id = solid;
        return add(PRIMSOL, p, 'g');
    }
    int plane_z(double z)
    {
        const double org[3] = {0, 0, z}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        // The coefficients 0, 0, 1, -z vanish on the plane: for z = 5 they are 0, 0, 1, -5. The
        // normal agrees with u x v, which is +z.
        return add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -z, org, u, v), 'g');
    }
    // A flat bilinear sheet at height z over -5..15 in x and y.
    int sheet_z(double z)
    {
        const double poles[16] = {-5, -5, z, 1, 15, -5, z, 1, -5, 15, z, 1, 15, 15, z, 1};
        double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
        return add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 1), 'g');
    }
    // A straight reference edge from p to q as the CATIA V4 reader files
    // it: two vertices, the string between them, the edge.
    int line_edge(std::array<double, 3> p, std::array<double, 3> q)
    {
        const int a = add(VERTEX, create_vertex(2300, p.data(), 0, 0, nullptr), 'g');
        const int b = add(VERTEX, create_vertex(2300, q.data(), 0, 0, nullptr), 'g');
        const int curve = add(STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304), 'g');
        // The edge borders no face, hence -1 on both sides.
        const int32_t faces[2] = {-1, -1}, verts[2] = {a, b};
        return add(EDGE, create_edge(2200, curve, 0, faces, verts), 'g');
    }
    feature_info *edges_info(const std::vector<int> &edges)
    {
        feature_info *info = create_feature_info(0);
        if (!info)
            return nullptr;
        info->num_edges = static_cast<int>(edges.size());
        // The ids are copied to the heap because the record outlives the caller's vector.
        info->edge_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * edges.size()));
        for (size_t i = 0; info->edge_ids && i < edges.size(); ++i)
            info->edge_ids[i] = edges[i];
        return info;
    }
    // A constant-radius fillet (kind 23) or a single-offset chamfer (25).
    int edge_feature(int kind, const std::vector<int> &edges, double value)
    {
        psol *p = create_psol(0);
        // Passing null on to add() records the failure.
        if (!p)
            return add(PRIMSOL, nullptr, 'g');
        p->psol_type = kind;
        // Kind 23 takes the fillet record; any other kind falls into the chamfer branch.
        if (kind == 23) {
            pfill *f = create_pfill(0);
            f->info = edges_info(edges);
            f->radius = value;
            p->prim = f;
        } else {
            pchmf *c = create_pchmf(0);
            c->info = edges_info(edges);
            c->subtype = 1;
            c->offset1 = value;
            p->prim = c;
        }
        return add(PRIMSOL, p, 'g');
    }
    int csg(const char *tag, const std::vector<std::array<int32_t, 3>> &ops, std::vector<int32_t> backups = {})
    {
        // A step flattens to three numbers: code, first operand, second operand. A positive
        // operand is an entry id, 0 means none, and -n stands for the result of step n, counted
        // from 1. The status list is one longer than the steps.
        std::vector<int32_t> flat, status(ops.size() + 1, 0);
        for (const auto &o : ops)
            flat.insert(flat.end(), o.begin(), o.end());
        const int id = add(CSGSOL,
                           create_csol(CSOL_FULL, static_cast<int>(ops.size()), flat.data(), status.data(),
                                       static_cast<int>(backups.size()), backups.empty() ? nullptr : backups.data()),
                           'n');
        if (id >= 0 && add_tag_attribute(store->gco_data, id, tag) != 0)
            failed = true;
        return id;
    }
};

}  // namespace

// Takes the record into a new entry whose he_id equals its index. A null record adds no entry; it
// sets the flag and gives -1.
int add_sample_entry(gco_block *store, int type, void *record, char usage, bool *failed)
{
    const int id = record ? add_gco_entry(store) : -1;
    if (id < 0) {
        *failed = true;
        return -1;
    }
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    store->gco_data[id].entity = record;
    return id;
}

int make_csg_sample_store(gco_block *store)
{
    csg_sample s{store};
    // Must come first: in an empty store it takes id 0, which operands use for "none".
    s.add(DESIGN, create_design(-1), 'n');
    s.csg("UNION", {{1, s.volume({0, 0, 0}, {20, 10, 10}), s.volume({10, 0, 0}, {30, 10, 10})}});
    s.csg("SPLIT", {{4, s.plane_z(5), s.volume({0, 0, 0}, {10, 10, 10})}});
    s.csg("SHEET", {{5, s.sheet_z(5), s.volume({0, 0, 0}, {10, 10, 10})}});
    // The three blocks measure 1, 2 and 3 mm^3, so each can be told from the others by volume.
    const int b1 = s.volume({40, 0, 0}, {41, 1, 1}), b2 = s.volume({45, 0, 0}, {46, 2, 1});
    s.csg("BLOCK", {{0, b1, b2}, {0, -1, s.volume({50, 0, 0}, {53, 1, 1})}});
    const int a1 = s.volume({0, 20, 0}, {10, 30, 10}), a2 = s.volume({5, 20, 0}, {15, 30, 10});
    const int a3 = s.volume({12, 20, 0}, {20, 30, 10});
    // The third step unites with a plane, which is no solid. The back-up is the union of the three
    // boxes, 0 to 20 in x.
    s.csg("ABORT", {{1, a1, a2}, {1, -1, a3}, {1, -2, s.plane_z(5)}}, {s.brep({0, 20, 0}, {20, 30, 10})});
    s.csg("TOUCH", {{1, s.volume({0, 40, 0}, {10, 50, 10}), s.volume({10, 40, 0}, {20, 50, 10})}});
    const int t1 = s.volume({0, 60, 0}, {10, 70, 10}), t2 = s.volume({20, 60, 0}, {30, 70, 10});
    // The tool spans the gap between the targets and takes 5 x 10 x 2 = 100 mm^3 from each,
    // leaving 900 and 900.
    s.csg("TWOCUT", {{0, t1, t2}, {3, -1, s.volume({5, 60, 4}, {25, 70, 6})}});
    s.csg("HISTORY", {{0, s.volume({0, 80, 0}, {10, 90, 10}), 0}, {1, -2, 0}}, {s.brep({0, 80, 0}, {10, 90, 10})});
    // Two top edges of a 20 x 20 x 10 block rounded with 2 mm, one
    // bevelled by 2 mm.
    const int round_edges[2] = {s.line_edge({0, 120, 10}, {20, 120, 10}), s.line_edge({20, 140, 10}, {0, 140, 10})};
    s.csg("FILLET",
          {{11, s.volume({0, 120, 0}, {20, 140, 10}), s.edge_feature(23, {round_edges[0], round_edges[1]}, 2)}});
    // The edge must lie on the block's own top edge. The bevel removes 2 x 2 / 2 x 20 = 40 of 4000
    // mm^3.
    s.csg("CHAMFER", {{13, s.volume({30, 120, 0}, {50, 140, 10}),
                       s.edge_feature(25, {s.line_edge({30, 120, 10}, {50, 120, 10})}, 2)}});
    const int codes[] = {2, 3, 6, 11, 12, 13, 14, 18, 19, 20, 28, 30, 100, 101, 102, 103, 104, 105, 106, 107, 200};
    double x = 0;
    for (int code : codes) {
        const std::string tag = "CODE" + std::to_string(code);
        const int target = s.volume({x, 100, 0}, {x + 4, 104, 4});
        int tool = 0;
        // The tool overlaps half of the target, so subtraction (3) leaves 2 x 4 x 4 = 32 mm^3.
        // Codes without a tool keep operand 0.
        if (code == 2 || code == 3)
            tool = s.volume({x + 2, 100, 0}, {x + 6, 104, 4});
        else if (code == 18 || code == 19)
            tool = s.sheet_z(2);
        std::vector<int32_t> backups;
        if (code == 106)
            backups.push_back(s.brep({x, 100, 0}, {x + 4, 104, 4}));
        // The sheet goes first and the solid second, the same order as in SPLIT and SHEET above.
        if (code == 18 || code == 19)
            s.csg(tag.c_str(), {{code, tool, target}}, backups);
        else
            s.csg(tag.c_str(), {{code, target, tool}}, backups);
        // A step of 10 mm keeps the cases apart, as a tool reaches at most x + 6.
        x += 10;
    }
    return s.failed ? -1 : 0;
}
