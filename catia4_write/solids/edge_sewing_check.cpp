// The edge sewing check and the re-sewing of a solid; see
// edge_sewing_check.h.
#include "catia4_write/solids/edge_sewing_check.h"

#include "brep/split/topology_edits.h"
#include "brep/prep/uv_curve_joins.h"
#include "brep/split/point_list_normals.h"
#include "catia4_write/solids/face_body_split.h"
#include "catia4_write/solids/sew_driver.h"
#include "catia4_write/solids/sew_edge_merge.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/brep_extraction.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_intersections.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

bool is_solid_entry(gco_data *entries, int num_ents, int id)
{
    const int t = topology_entry_type(entries, num_ents, id);
    return t == BREPSOL || t == OPENSOL;
}

// Tests the entry's type before the cast, so a null result means the id does not hold a record of
// the type asked for. Callers can chain lookups and test one pointer instead of checking the type
// first.
template <class T>
T *record_of(gco_data *entries, int num_ents, int id, int type)
{
    return topology_entry_type(entries, num_ents, id) == type ? static_cast<T *>(entries[id].entity) : nullptr;
}

// Accepts the three curve kinds the check can intersect and hands back the record with its type,
// since the intersection call needs both. On false the outputs are left untouched, so callers must
// not read them.
bool curve_of(gco_data *entries, int num_ents, int id, void **record, int *type)
{
    const int t = topology_entry_type(entries, num_ents, id);
    if (t != CONIC && t != STRING && t != PCURVE)
        return false;
    *record = entries[id].entity;
    *type = t;
    return true;
}

// The sample parameters of the check along a curve.
int sample_parameters(gco_data *entries, int curve, std::vector<double> *out)
{
    std::vector<double> k;
    int m = curve_sample_knots(entries, curve, &k);
    if (m < 0)
        return -1;
    // Zero from the knot query is no failure: it selects ten steps a span. A negative value has
    // already ended the call.
    if (m == 0)
        m = 10;
    const size_t n = k.size();
    if (n < 2)
        return -1;
    std::vector<double> &p = *out;
    p.clear();
    // The first and last samples are pulled in by 0.01% of their span, and one extra sample is put
    // near each end. With knots 0 and 1 and m = 10 the list is 0.0001, about 0.0334, then 0.1 to
    // 0.9 in steps of 0.1, about 0.9666 and 0.9999: 13 values.
    p.push_back(0.9999 * k[0] + 0.0001 * k[1]);
    p.push_back(p[0] + (k[1] - p[0]) / (3.0 * m));
    for (size_t j = 0; j + 1 < n; j++) {
        const double h = (k[j + 1] - k[j]) / m;
        for (int i = 1; i < m; i++)
            p.push_back(k[j] + i * h);
        // An inner knot is itself a sample. In the last span the knot is replaced by a point two
        // thirds of a step past the last inner sample, because the end sample follows after the
        // loop.
        p.push_back(j + 2 == n ? p.back() + 0.666 * h : k[j + 1]);
    }
    p.push_back(0.9999 * k[n - 1] + 0.0001 * k[n - 2]);
    return 0;
}

}  // namespace

int check_edge_surfaces_meet(gco_data *entries, int num_ents, int curve, int surface_a, int surface_b,
                             const double range[2], double t)
{
    std::vector<double> params;
    void *record = nullptr;
    int type = 0;
    if (!curve_of(entries, num_ents, curve, &record, &type) || sample_parameters(entries, curve, &params) != 0)
        return -1;
    // The range ends are added exactly and samples on or outside them are dropped, so even a range
    // shorter than the sample spacing keeps two samples. For the knots 0 and 1 above, the range
    // 0.25 to 0.52 gives 0.25, 0.3, 0.4, 0.5 and 0.52. A range with its end not above its start
    // leaves the full list.
    if (range[1] > range[0]) {
        std::vector<double> clipped{range[0]};
        for (double x : params)
            if (x > range[0] && x < range[1])
                clipped.push_back(x);
        clipped.push_back(range[1]);
        params.swap(clipped);
    }
    const int n = int(params.size());
    std::vector<double> pts, sa, sb, uva, uvb;
    try {
        pts.resize(size_t(3 * n));
        // The normals routine is given nine doubles a sample. The comparison below uses the first
        // three, the foot on the surface; the parameter pairs in uva and uvb are filled but not
        // compared.
        sa.resize(size_t(9 * n));
        sb.resize(size_t(9 * n));
        uva.resize(size_t(2 * n));
        uvb.resize(size_t(2 * n));
    } catch (const std::bad_alloc &) {
        return 10;
    }
    if (eval_gco_curve(entries, curve, n, params.data(), 0, pts.data()) != 0 ||
        define_point_list_normals_mid(pts.data(), n, entries, surface_a, 1e-8, sa.data(), uva.data()) != 0 ||
        define_point_list_normals_mid(pts.data(), n, entries, surface_b, 1e-8, sb.data(), uvb.data()) != 0)
        return -1;
    for (int i = 0; i < n; i++) {
        const double *a = &sa[size_t(9 * i)], *b = &sb[size_t(9 * i)];
        const double d =
            std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        // A distance compared with a distance: the squares would let surfaces
        // part by up to the square root of t unseen.
        if (d > t)
            return -2;
    }
    return 0;
}

int check_solid_edge_sewing(gco_data *entries, int num_ents, int solid, double t)
{
    if (!is_solid_entry(entries, num_ents, solid))
        return -1;
    const brep *S = static_cast<const brep *>(entries[solid].entity);
    const int total = brep_face_total(S);
    for (int k = 0; k < total; k++) {
        const int A = S->faceid[k];
        const face *fa = record_of<face>(entries, num_ents, A, FACE);
        if (!fa)
            continue;
        for (int i = 0, n = face_entry_count(fa); i < n; i++) {
            const int e = fa->edgeptr[i];
            const edge *E = e > 0 ? record_of<edge>(entries, num_ents, e, EDGE) : nullptr;
            // An edge is examined from the face in its first slot, so the walk over its second
            // face does not repeat the work. Edges with one face or more than two have no single
            // pair to compare and are passed over.
            if (!E || E->nface != 2 || E->faceid[0] != A)
                continue;
            const int B = E->faceid[1];
            const face *fb = record_of<face>(entries, num_ents, B, FACE);
            void *rc = nullptr;
            int tc = 0;
            if (!fb || !curve_of(entries, num_ents, E->curvid, &rc, &tc))
                return -1;
            for (int end = 0; end < 2; end++) {
                const int V = E->vertid[end];
                const vertex *vx = record_of<vertex>(entries, num_ents, V, VERTEX);
                // ea and eb are the edges next to e at V, one in each face. If either is not found
                // the whole check ends, as nothing can be said about how the faces meet there.
                int ea = -1, eb = -1;
                if (!vx || find_adjacent_face_edge(entries, num_ents, A, e, V, &ea) != 0 ||
                    find_adjacent_face_edge(entries, num_ents, B, e, V, &eb) != 0)
                    return -1;
                const edge *Ea = record_of<edge>(entries, num_ents, ea, EDGE);
                const edge *Eb = record_of<edge>(entries, num_ents, eb, EDGE);
                void *ra = nullptr, *rb = nullptr;
                int ta = 0, tb = 0;
                if (!Ea || !Eb || !curve_of(entries, num_ents, Ea->curvid, &ra, &ta) ||
                    !curve_of(entries, num_ents, Eb->curvid, &rb, &tb))
                    return -1;
                // Both points start at the vertex, and the two calls work on separate copies so
                // that the second does not start from the first one's result. The tolerance is a
                // hundredth of t, which keeps intersection error small beside the gap measured
                // next.
                double X1[3] = {vx->org[0], vx->org[1], vx->org[2]}, X2[3] = {vx->org[0], vx->org[1], vx->org[2]};
                double p1 = 0, p2 = 0;
                const int s1 = intersect_gco_curve_and_curve(rc, tc, ra, ta, X1, 0.01 * t, &p1);
                const int s2 = intersect_gco_curve_and_curve(rc, tc, rb, tb, X2, 0.01 * t, &p2);
                if (s1 != -s2)
                    continue;
                const double gap = std::sqrt((X1[0] - X2[0]) * (X1[0] - X2[0]) + (X1[1] - X2[1]) * (X1[1] - X2[1]) +
                                             (X1[2] - X2[2]) * (X1[2] - X2[2]));
                if (gap <= t)
                    continue;
                // A gap alone is no proof of a defect: where two curves run nearly parallel, their
                // intersection can slide far along them for a tiny offset. Angles are therefore
                // needed once the gap exceeds t, and failing to get one counts as a defect.
                double angle_a = 0, angle_b = 0;
                if (edge_tangent_angle(entries, num_ents, V, e, ea, &angle_a) != 0 ||
                    edge_tangent_angle(entries, num_ents, V, e, eb, &angle_b) != 0)
                    return -2;
                // Both neighbours must leave at a clear angle; 3.04 is about pi less 0.1, so
                // running on and doubling back are treated alike. With t = 0.001 and a gap of
                // 0.002, angles 1.5 and 1.6 are a defect, while 1.5 and 0.05 are let through.
                if (angle_a >= 0.1 && angle_a <= 3.04 && angle_b >= 0.1 && angle_b <= 3.04)
                    return -2;
            }
            // An end below the start tells the surface check not to clip. It is set again after a
            // failed query, which may have written part of the range.
            double range[2] = {0, -1};
            if (get_edge_param_range(entries, e, range) != 0) {
                range[0] = 0;
                range[1] = -1;
            }
            // A result of -1 or 10 does not stop the walk; the remaining edges are still examined.
            if (check_edge_surfaces_meet(entries, num_ents, E->curvid, fa->surfid, fb->surfid, range, t) == -2)
                return -2;
        }
    }
    return 0;
}

namespace {

// The old solid's faces, their surfaces (unless a face outside the solid
// still uses one) and their edges with their curves erased, and the solid's
// entry cleared. Vertices stay.
void erase_examined_solid(gco_block *store, int solid)
{
    // The entries and their count are read from the store at this point, after the sewn bodies
    // were moved in, so the scan for surfaces still in use covers those as well.
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    const brep *S = static_cast<const brep *>(entries[solid].entity);
    // The face ids are copied into a set, which gives a quick membership test and drops
    // duplicates.
    std::set<int> faces(S->faceid, S->faceid + brep_face_total(S)), surfaces_in_use;
    for (int id = 0; id < n; id++) {
        const face *f = faces.count(id) ? nullptr : record_of<face>(entries, n, id, FACE);
        if (f)
            surfaces_in_use.insert(f->surfid);
    }
    for (int fid : faces) {
        const face *f = record_of<face>(entries, n, fid, FACE);
        if (!f)
            continue;
        for (int i = 0, m = face_entry_count(f); i < m; i++) {
            const edge *e = f->edgeptr[i] > 0 ? record_of<edge>(entries, n, f->edgeptr[i], EDGE) : nullptr;
            if (!e)
                continue;
            // The curve id is used directly as an index, so it is range-checked first. An edge
            // shared by two faces can come up twice, and setting the same mark again changes
            // nothing.
            if (e->curvid >= 0 && e->curvid < n)
                entries[e->curvid].he_id = GCO_ID_FREE;
            entries[f->edgeptr[i]].he_id = GCO_ID_FREE;
        }
        // If face 7 of this solid and face 90 outside it both use surface 40, that surface stays.
        if (f->surfid >= 0 && f->surfid < n && !surfaces_in_use.count(f->surfid))
            entries[f->surfid].he_id = GCO_ID_FREE;
        entries[fid].he_id = GCO_ID_FREE;
    }
    clear_gco_entity(entries, solid);
}

}  // namespace

int sew_check_solid_catia(gco_block *store, int solid, double t)
{
    if (!store)
        return -1;
    const int r = check_solid_edge_sewing(store->gco_data, store->num_ents, solid, t);
    // Re-sewing is for a defect alone; a sound solid returns 0 and one that cannot be examined
    // returns -1, both with the store unchanged.
    if (r != -2)
        return r == 0 ? 0 : -1;
    // Cutting and sewing work on a copy, so the solid in the store is not touched while they can
    // still fail.
    gco_block scratch;
    init_gco_block(&scratch, -1);
    if (copy_brep_block(store->gco_data, solid, &scratch) != 0) {
        free_gco_block(&scratch);
        return -1;
    }
    if (split_solid_for_sew(&scratch, 0) != 0) {
        free_gco_block(&scratch);
        return -1;
    }
    std::vector<int> bodies;
    for (int id = 0; id < scratch.num_ents; id++)
        if (topology_entry_type(scratch.gco_data, scratch.num_ents, id) == OPENSOL)
            bodies.push_back(id);
    // The count is passed by address and the copy loop below uses the value it holds after sewing,
    // which need not be the number of bodies that went in.
    int count = int(bodies.size());
    if (count == 0 || sew_solid_bodies(&scratch, bodies.data(), &count, 0.9 * t) != 0) {
        free_gco_block(&scratch);
        return 0;
    }
    // The sewn bodies are staged in a store of their own first: a failed
    // copy leaves the examined solid as it was.
    gco_block staged;
    init_gco_block(&staged, -1);
    int result = 0;
    for (int b = 0; b < count && result == 0; b++) {
        // Each body passes through a block of its own, freed on success and failure alike; the
        // first failure ends the loop.
        gco_block one;
        init_gco_block(&one, -1);
        if (copy_brep_block(scratch.gco_data, bodies[size_t(b)], &one) != 0 || copy_gco_block(&one, &staged) != 0)
            result = -1;
        free_gco_block(&one);
    }
    free_gco_block(&scratch);
    if (result != 0) {
        free_gco_block(&staged);
        return -1;
    }
    if (move_gco_block(&staged, store) != 0) {
        free_gco_block(&staged);
        return -1;
    }
    free_gco_block(&staged);
    // Erasing must come after the move has succeeded; done earlier, a failed move would leave the
    // store with neither the old solid nor its replacement.
    erase_examined_solid(store, solid);
    return 0;
}
