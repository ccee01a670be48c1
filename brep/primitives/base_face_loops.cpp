// The base face's loops prepared for the offset solid; see
// base_face_loops.h.
#include "brep/primitives/base_face_loops.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/knot_multiplicities.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Squared model-space length below which a segment has collapsed.
const double kCollapsed2 = 9e-6;

void snap_pole(pcurve *pc, int k, const double box[4], double du, double dv)
{
    double *P = pc->points + 4 * k;
    for (int x = 0; x < 2; x++) {
        const double lo = box[x], hi = box[x + 2], tol = x == 0 ? du : dv;
        const double value = P[x] + pc->origin[x];
        if (std::fabs(value - lo) < tol)
            P[x] = lo - pc->origin[x];
        else if (std::fabs(value - hi) < tol)
            P[x] = hi - pc->origin[x];
    }
}

// The curve's distinct knots and multiplicities (stored vector).
struct knot_runs {
    std::vector<double> value;
    std::vector<int> mult;
};

knot_runs runs_of(const pcurve *pc)
{
    knot_runs k;
    int n = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(pc->knots, pc->npoints + pc->degree - 1, &n, &values, &mults);
    k.value.assign(values, values + n);
    k.mult.assign(mults, mults + n);
    std::free(values);
    std::free(mults);
    return k;
}

// Removes `count` knots from position `at` and `count` poles from pole
// `from`.
void remove_span(pcurve *pc, int at, int from, int count)
{
    const int nk = pc->npoints + pc->degree - 1;
    std::memmove(pc->knots + at, pc->knots + at + count, sizeof(double) * (size_t)(nk - at - count));
    std::memmove(pc->points + 4 * from, pc->points + 4 * (from + count),
                 sizeof(double) * 4 * (size_t)(pc->npoints - from - count));
    pc->npoints = (int16_t)(pc->npoints - count);
}

// Drops the copy's segments that collapse in model space on the surface.
void drop_collapsed_segments(pcurve *pc, gco_data *entries, int surface)
{
    knot_runs k = runs_of(pc);
    const int d = pc->degree, K0 = (int)k.value.size();
    if (K0 < 3)
        return;
    std::vector<double> uv(3 * (size_t)K0), xyz(3 * (size_t)K0), pairs(2 * (size_t)K0);
    if (eval_pcurve_at_params(pc, K0, k.value.data(), 0, uv.data()) != 0)
        return;
    for (int i = 0; i < K0; i++)
        pairs[2 * i] = uv[3 * i], pairs[2 * i + 1] = uv[3 * i + 1];
    if (eval_gco_surface(entries, surface, K0, pairs.data(), xyz.data()) != 0)
        return;
    std::vector<std::array<double, 3>> pts((size_t)K0);
    for (int i = 0; i < K0; i++)
        pts[(size_t)i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
    for (int i = 0; i + 1 < (int)k.value.size();) {
        const double dx = pts[i][0] - pts[i + 1][0], dy = pts[i][1] - pts[i + 1][1], dz = pts[i][2] - pts[i + 1][2];
        // A single segment left is the whole curve: it stays.
        if (k.mult[i] != d || k.mult[i + 1] != d || dx * dx + dy * dy + dz * dz >= kCollapsed2 || k.value.size() < 3) {
            i++;
            continue;
        }
        if (i == 0) {
            remove_span(pc, d, 1, d);
            k.value.erase(k.value.begin() + 1);
            k.mult.erase(k.mult.begin() + 1);
            pts.erase(pts.begin() + 1);
        } else {
            int s = 0;
            for (int m = 0; m < i; m++)
                s += k.mult[m];
            remove_span(pc, s, s, d);
            k.value.erase(k.value.begin() + i);
            k.mult.erase(k.mult.begin() + i);
            pts.erase(pts.begin() + i);
        }
    }
}

// The piece of the copy from distinct knot a to b, both of full
// multiplicity (or ends), whose first poles are pa and pb (the sums of the
// multiplicities before them): the poles and knots between them, which make
// a clamped curve of their own, its knots from 0 as a trim would leave them.
// `knots` is scratch room.
pcurve *piece_between(const pcurve *pc, const knot_runs &k, int a, int pa, int pb, std::vector<double> *knots)
{
    const int d = pc->degree, n = pb - pa + 1;
    knots->assign(pc->knots + pa, pc->knots + pa + n + d - 1);
    for (double &x : *knots)
        x -= k.value[a];
    const double range[2] = {0, knots->back()};
    return create_pcurve(702, d, n, pc->points + 4 * pa, knots->data(), pc->origin, 0, range, (int)pc->uniform,
                         (int)pc->rational, 0, (int)pc->iges_type, (int)pc->planar);
}

// The copy cut at its inner knots of full multiplicity: one piece each,
// each made from its own poles only and found from the pole count so far,
// so that the cut stays linear in the segments.
int split_pieces(pcurve *pc, std::vector<pcurve *> *pieces)
{
    knot_runs k = runs_of(pc);
    const int K = (int)k.value.size();
    if (K < 3) {
        pcurve *whole = copy_pcurve(&pc);
        if (!whole)
            return -1;
        pieces->push_back(whole);
        return 0;
    }
    std::vector<double> knots;
    int a = 0, pa = 0, pb = 0;
    for (int b = 1; b < K; b++) {
        pb += k.mult[b - 1];
        if (b < K - 1 && k.mult[b] != pc->degree)
            continue;
        pcurve *piece = piece_between(pc, k, a, pa, pb, &knots);
        if (!piece)
            return -1;
        pieces->push_back(piece);
        a = b;
        pa = pb;
    }
    return 0;
}

}  // namespace

void free_base_face_loops(base_face_loops *loops)
{
    for (int k = 0; k < loops->nuses; k++)
        free_pcurve(&loops->edgecurve[k]);
    std::free(loops->nedges);
    std::free(loops->edgeptr);
    std::free(loops->direction);
    std::free(loops->edgecurve);
    *loops = base_face_loops{};
}

int prepare_base_face_loops(const face *f, int face_id, gco_data *entries, base_face_loops *out)
{
    *out = base_face_loops{};
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++)
        if (!f->edgecurve[k]) {
            progress_error("Error - offset base face gco id %d: edge use %d has no u,v curve\n", face_id, k);
            return -1;
        }
    double box[4];
    get_gco_surface_extents(entries, f->surfid, box);
    const double du = 1e-4 * (box[2] - box[0]), dv = 1e-4 * (box[3] - box[1]);
    std::vector<int32_t> nedges, edgeptr, direction;
    std::vector<pcurve *> curves;
    int status = 0, use = 0;
    for (int d = 0; d < f->ndom && status == 0; d++) {
        int pieces_in_loop = 0;
        for (int e = 0; e < f->nedges[d] && status == 0; e++, use++) {
            pcurve *src = f->edgecurve[use];
            pcurve *copy = copy_pcurve(&src);
            if (!copy) {
                status = -1;
                break;
            }
            snap_pole(copy, 0, box, du, dv);
            snap_pole(copy, copy->npoints - 1, box, du, dv);
            drop_collapsed_segments(copy, entries, f->surfid);
            std::vector<pcurve *> pieces;
            status = split_pieces(copy, &pieces);
            free_pcurve(&copy);
            for (pcurve *piece : pieces) {
                curves.push_back(piece);
                edgeptr.push_back(f->edgeptr[use]);
                direction.push_back(f->direction[use]);
                pieces_in_loop++;
            }
        }
        nedges.push_back(pieces_in_loop);
    }
    const size_t n = curves.size();
    out->nedges = static_cast<int32_t *>(std::calloc((size_t)f->ndom + 1, sizeof(int32_t)));
    out->edgeptr = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
    out->direction = static_cast<int32_t *>(std::calloc(n + 1, sizeof(int32_t)));
    out->edgecurve = static_cast<pcurve **>(std::calloc(n + 1, sizeof(pcurve *)));
    out->nuses = (int32_t)n;
    for (size_t k = 0; k < n && out->edgecurve; k++)
        out->edgecurve[k] = curves[k];
    if (status != 0 || !out->nedges || !out->edgeptr || !out->direction || !out->edgecurve) {
        if (!out->edgecurve)
            for (pcurve *pc : curves)
                free_pcurve(&pc);
        free_base_face_loops(out);
        return -1;
    }
    out->ndom = f->ndom;
    for (int d = 0; d < f->ndom; d++)
        out->nedges[d] = nedges[d];
    for (size_t k = 0; k < n; k++) {
        out->edgeptr[k] = edgeptr[k];
        out->direction[k] = direction[k];
    }
    return 0;
}
