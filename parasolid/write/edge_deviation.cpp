/*
 * Measures the largest distance between a face edge's 3D curve and the face, in two ways. Both
 * functions first turn the edge's curve into a pcurve, borrowed from the store or converted for
 * the occasion, and choose normalised sample parameters from its knots. One then evaluates the u,v
 * curve through the surface and finds the nearest point on the 3D curve; the other projects
 * samples of the 3D curve onto the surface. Guard members restore rational flags and free a
 * converted curve on every return path.
 */
#include "parasolid/write/edge_deviation.h"

#include "gco/records/distinct_knots.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "parasolid/write/diagnostic_support.h"

#include <cstdlib>
#include <vector>

namespace {

// Distances below this (model units) are rounding of the inversions and
// count as 0, so that a curve lying on the surface reports its first sample.
const double kNoise = 1e-10;

double measured(double d)
{
    return d < kNoise ? 0.0 : d;
}

const void *record_of(gco_data *entries, int id, int type)
{
    if (!entries || id < 0 || !entries[id].header || entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

// The edge's 3D curve as a pcurve; owned is set when it is a temporary one
// that the caller frees.
int edge_pcurve(gco_data *entries, const face *f, int index, pcurve **pc, bool *owned)
{
    *pc = nullptr;
    *owned = false;
    // The index is face-wide, not counted within a loop.
    const int eid = f->edgeptr[index];
    const edge *e = static_cast<const edge *>(record_of(entries, eid, EDGE));
    if (!e || e->curvid < 0 || !entries[e->curvid].header || !entries[e->curvid].entity)
        return -1;
    void *rec = entries[e->curvid].entity;
    switch (entries[e->curvid].header->entity_type) {
    case PCURVE:
        *pc = static_cast<pcurve *>(rec);
        // The store's own record is lent out here, so owned stays false and the caller must not
        // free it.
        return 0;
    case CONIC:
        *owned = true;
        return convert_conic_to_rational_pcurve(static_cast<const conic *>(rec), pc) == 0 && *pc ? 0 : -1;
    case STRING:
        *owned = true;
        return string_to_pcurve(static_cast<const string *>(rec), pc) == 0 && *pc ? 0 : -1;
    default:
        return -1;
    }
}

// Ten samples a knot span with both ends for more than three distinct knots,
// else the 41 fixed samples that keep clear of the ends.
std::vector<double> sample_params(const pcurve *pc)
{
    std::vector<double> s;
    const std::vector<double> knots = pcurve_knots(pc);
    int n = 0;
    double *k = nullptr;
    if (!knots.empty())
        get_distinct_knots(knots.data(), int(knots.size()), pc->degree, &n, &k);
    if (n > 3) {
        double t = 0.0;
        const double range = k[n - 1] - k[0];
        for (int j = 1; j < n; j++) {
            // One tenth of the span, scaled so that the whole knot range becomes 0 to 1. Distinct
            // knots 0, 1, 2, 4 give steps 0.025, 0.025 and 0.05, and 31 samples in total. More
            // than three distinct knots also means that range is not zero.
            const double h = 0.1 * (k[j] - k[j - 1]) / range;
            for (int i = 0; i < 10; i++)
                s.push_back(t + i * h);
            t += 10 * h;
        }
        // The spans add their first ten points but not their end, so the end of the curve is added
        // once here.
        s.push_back(t);
    } else {
        s.push_back(0.005);
        for (int i = 1; i <= 39; i++)
            s.push_back(i * 0.025);
        s.push_back(0.995);
    }
    std::free(k);
    return s;
}

struct owned_pcurve {
    pcurve *pc = nullptr;
    bool owned = false;
    ~owned_pcurve()
    {
        if (owned)
            free_pcurve(&pc);
    }
};

// The edge's 3D curve as a pcurve with its samples; the curve's rational
// flag is put back before a temporary curve is freed.
struct measured_curve {
    // The order of these members matters: C++ destroys them in reverse, so flags writes back into
    // the curve before c frees it. Swapping them would write to freed memory.
    owned_pcurve c;
    rational_flags_kept flags;
    std::vector<double> t;
};

int measure_edge_curve(gco_data *entries, const face *f, int index, measured_curve *m)
{
    if (edge_pcurve(entries, f, index, &m->c.pc, &m->c.owned) != 0)
        return -1;
    // Kept before the first evaluation, since an evaluator may change the flag.
    m->flags.keep(m->c.pc);
    m->t = sample_params(m->c.pc);
    return 0;
}

}  // namespace

int edge_deviation_from_surface_curve(gco_data *entries, const face *f, int edge_index, double tolerance,
                                      edge_deviation *out)
{
    if (!f || !f->edgecurve || !f->edgecurve[edge_index])
        return -2;
    measured_curve m;
    if (measure_edge_curve(entries, f, edge_index, &m) != 0)
        return -1;
    // The u,v curve is evaluated too, so its flag needs the same protection.
    m.flags.keep(f->edgecurve[edge_index]);
    const owned_pcurve &c = m.c;
    const std::vector<double> &t = m.t;
    const int n = int(t.size());
    std::vector<double> uv3(size_t(3 * n)), uv(size_t(2 * n)), p(size_t(3 * n));
    if (eval_pcurve(f->edgecurve[edge_index], n, t.data(), 1, uv3.data()) != 0)
        return -1;
    // The evaluator returns three values a point; the surface wants packed (u, v) pairs, so the
    // third is dropped.
    for (int i = 0; i < n; i++) {
        uv[size_t(2 * i)] = uv3[size_t(3 * i)];
        uv[size_t(2 * i + 1)] = uv3[size_t(3 * i + 1)];
    }
    if (eval_gco_surface(entries, f->surfid, n, uv.data(), p.data()) != 0)
        return -1;
    const double wtol = tolerance * 0.01;
    // Measured distances are 0 or more, so starting at -1 makes the first sample fill the result
    // even when the curves coincide.
    out->deviation = -1.0;
    for (int i = 0; i < n; i++) {
        double foot[3], param = 0.0, dist = 0.0;
        // The surface point is compared with the nearest point of the 3D curve, not the point at
        // the same parameter, so a difference in parametrisation alone adds no deviation.
        if (invert_point_on_pcurve(c.pc, p.data() + 3 * i, wtol, foot, &param, &dist) != 0)
            return -1;
        dist = measured(dist);
        if (dist > out->deviation) {
            out->deviation = dist;
            util_copy_vector(foot, out->edge_point);
            out->edge_param = param;
            out->sample_param = t[size_t(i)];
        }
    }
    double r9[9], suv[2] = {0.0, 0.0};
    // The worst 3D point is projected back onto the surface. This separates a 3D curve that leaves
    // the surface from one that lies on it but away from the u,v curve.
    if (project_point_to_gco_surface(out->edge_point, entries, f->surfid, wtol, 0, 1, r9, suv) != 0)
        return -1;
    util_copy_vector(r9, out->surface_point);
    out->surface_uv[0] = suv[0];
    out->surface_uv[1] = suv[1];
    util_distance_3d(out->edge_point, out->surface_point, &out->surface_distance);
    out->surface_distance = measured(out->surface_distance);
    return 0;
}

int edge_deviation_from_surface(gco_data *entries, const face *f, int edge_index, double tolerance, edge_deviation *out)
{
    if (!f || !f->edgeptr || f->edgeptr[edge_index] < 1)
        return -2;
    measured_curve m;
    if (measure_edge_curve(entries, f, edge_index, &m) != 0)
        return -1;
    const owned_pcurve &c = m.c;
    const std::vector<double> &t = m.t;
    const int n = int(t.size());
    std::vector<double> p(size_t(3 * n));
    if (eval_pcurve(c.pc, n, t.data(), 1, p.data()) != 0)
        return -1;
    const double wtol = tolerance * 0.01;
    // -1 marks what has not been measured. edge_param and surface_distance keep it in this
    // function, because deviation is already the distance from the surface and the sample
    // parameter locates the point.
    out->deviation = -1.0;
    out->sample_param = -1.0;
    out->surface_uv[0] = out->surface_uv[1] = -1.0;
    out->edge_param = -1.0;
    out->surface_distance = -1.0;
    for (int i = 0; i < n; i++) {
        double r9[9], suv[2] = {0.0, 0.0}, dist = 0.0;
        if (project_point_to_gco_surface(p.data() + 3 * i, entries, f->surfid, wtol, 0, 1, r9, suv) != 0)
            return -1;
        util_distance_3d(p.data() + 3 * i, r9, &dist);
        dist = measured(dist);
        // The strict comparison keeps the first of several equal distances.
        if (dist > out->deviation) {
            out->deviation = dist;
            util_copy_vector(p.data() + 3 * i, out->edge_point);
            out->sample_param = t[size_t(i)];
            util_copy_vector(r9, out->surface_point);
            out->surface_uv[0] = suv[0];
            out->surface_uv[1] = suv[1];
        }
    }
    return 0;
}
