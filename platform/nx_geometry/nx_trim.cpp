// Trimmed sheets of the stand-in: a B-surface cut to loops of curves. The
// trim is a feature (subtype UF_feature_trimmed_subtype, "TRIMMED_SHEET")
// whose parent is the B-surface and whose members are copies of the loop
// curves, so that the caller may delete the curves it trimmed with. Its one
// knot per curve is the curve's loop number and its one pole row per curve
// holds the loop's type and the curve's direction; its values are the
// tolerance and the loop count.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rules.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace nx;

namespace nx {

int check_trimmed_sheet(const Shape *o)
{
    if (o->nd != 2 || o->order != 0 || !(o->d[0] > 0) || !std::isfinite(o->d[0]))
        return NX_ERR_BAD_GEOMETRY;
    const double loops = o->d[1];
    const size_t curves = o->npole_values / 4;
    if (!(loops >= 1) || loops != std::floor(loops) || curves == 0 || o->nknots != curves ||
        o->npole_values != 4 * curves || loops > (double)curves)
        return NX_ERR_BAD_GEOMETRY;
    // Loop numbers run 1, 2, ... without a gap; the first loop alone is outer.
    double last = 0;
    for (size_t i = 0; i < curves; i++) {
        const double loop = o->knots[i], type = o->poles[4 * i], dir = o->poles[4 * i + 1];
        if (loop != last && loop != last + 1)
            return NX_ERR_BAD_GEOMETRY;
        if ((loop == 1) != (type == 1) || (type != 1 && type != 2))
            return NX_ERR_BAD_GEOMETRY;
        if ((dir != 1 && dir != -1) || o->poles[4 * i + 2] != 0 || o->poles[4 * i + 3] != 0)
            return NX_ERR_BAD_GEOMETRY;
        last = loop;
    }
    return last == loops ? 0 : NX_ERR_BAD_GEOMETRY;
}

}  // namespace nx

namespace {

bool is_trim_curve(const Object *o)
{
    return o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type ||
           o->type == UF_spline_type;
}

// Points of a curve at `count` + 1 even steps of its parameter range, in the
// curve's own direction.
int curve_points(tag_t curve, int count, std::vector<double> &out)
{
    UF_EVAL_p_t e = nullptr;
    int status = UF_EVAL_initialize(curve, &e);
    if (status != 0)
        return status;
    double limits[2];
    UF_EVAL_ask_limits(e, limits);
    out.resize(3 * (size_t)(count + 1));
    for (int i = 0; i <= count && status == 0; i++) {
        const double t = i == count ? limits[1] : limits[0] + (limits[1] - limits[0]) * i / count;
        status = UF_EVAL_evaluate(e, 0, t, &out[3 * (size_t)i], nullptr);
    }
    UF_EVAL_free(e);
    return status;
}

// The distance from p to the B-surface: the nearest point of a sampled grid,
// then Gauss-Newton steps in (u, v) kept inside the surface's range.
struct SurfaceGrid {
    const Object *s = nullptr;
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    int n = 16;
    std::vector<double> points;  // (n + 1)^2 points, v outer
};

void make_grid(const Object *s, SurfaceGrid &g)
{
    const int nu = (int)s->d[0], nv = (int)s->d[1], ku = (int)s->d[2], kv = (int)s->d[3];
    const double *k_u = knots_of(s), *k_v = k_u + nu + ku;
    g.s = s;
    g.u0 = k_u[ku - 1], g.u1 = k_u[nu], g.v0 = k_v[kv - 1], g.v1 = k_v[nv];
    g.points.resize(3 * (size_t)(g.n + 1) * (g.n + 1));
    for (int j = 0; j <= g.n; j++)
        for (int i = 0; i <= g.n; i++)
            eval_bsurf(s, g.u0 + (g.u1 - g.u0) * i / g.n, g.v0 + (g.v1 - g.v0) * j / g.n,
                       &g.points[3 * ((size_t)j * (g.n + 1) + i)]);
}

double surface_distance(const SurfaceGrid &g, const double p[3])
{
    size_t best = 0;
    double best_d = HUGE_VAL;
    for (size_t k = 0; k < g.points.size() / 3; k++) {
        const double d = dist(&g.points[3 * k], p);
        if (d < best_d)
            best_d = d, best = k;
    }
    double u = g.u0 + (g.u1 - g.u0) * (double)(best % (g.n + 1)) / g.n;
    double v = g.v0 + (g.v1 - g.v0) * (double)(best / (g.n + 1)) / g.n;
    const double hu = 1e-7 * (g.u1 - g.u0), hv = 1e-7 * (g.v1 - g.v0);
    for (int iter = 0; iter < 30; iter++) {
        double s[3], su[3], sv[3], a[3], b[3];
        const double ua = u + hu <= g.u1 ? u : u - hu, va = v + hv <= g.v1 ? v : v - hv;
        eval_bsurf(g.s, u, v, s);
        eval_bsurf(g.s, ua, va, a);
        eval_bsurf(g.s, ua + hu, va, su);
        eval_bsurf(g.s, ua, va + hv, sv);
        for (int c = 0; c < 3; c++) {
            b[c] = (sv[c] - a[c]) / hv;
            su[c] = (su[c] - a[c]) / hu;
        }
        double r[3];
        for (int c = 0; c < 3; c++)
            r[c] = s[c] - p[c];
        best_d = std::fmin(best_d, dist(s, p));
        const double guu = su[0] * su[0] + su[1] * su[1] + su[2] * su[2];
        const double guv = su[0] * b[0] + su[1] * b[1] + su[2] * b[2];
        const double gvv = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
        const double ru = r[0] * su[0] + r[1] * su[1] + r[2] * su[2];
        const double rv = r[0] * b[0] + r[1] * b[1] + r[2] * b[2];
        const double det = guu * gvv - guv * guv;
        if (!(std::fabs(det) > 1e-30))
            break;
        const double du = -(gvv * ru - guv * rv) / det, dv = -(guu * rv - guv * ru) / det;
        u = std::fmin(g.u1, std::fmax(g.u0, u + du));
        v = std::fmin(g.v1, std::fmax(g.v0, v + dv));
        if (std::fabs(du) < 1e-12 * (g.u1 - g.u0) && std::fabs(dv) < 1e-12 * (g.v1 - g.v0))
            break;
    }
    double s[3];
    eval_bsurf(g.s, u, v, s);
    return std::fmin(best_d, dist(s, p));
}

const int TRIM_SAMPLES = 8;  // steps along each curve for the on-surface test

}  // namespace

extern "C" void uf5409(const tag_t *surface, const double *tolerance, const int *trim_flag, const int *num_loops,
                       const int curves_per_loop[], const int loop_types[], const tag_t curves[],
                       const int directions[], int *status)
{
    if (status == nullptr)
        return;
    *status = take_failure("uf5409");
    if (*status != 0)
        return;
    Part *p = session().initialized ? work_part() : nullptr;
    Object *sheet = nullptr;
    if (p == nullptr || surface == nullptr || typed_object(*surface, BSURF_TYPE, &sheet) != 0 || sheet->part != p) {
        *status = 1;
        return;
    }
    if (tolerance == nullptr || !(*tolerance > 0) || !std::isfinite(*tolerance)) {
        *status = 2;
        return;
    }
    if (trim_flag == nullptr || *trim_flag != 1) {
        *status = 3;
        return;
    }
    if (num_loops == nullptr || *num_loops < 1 || curves_per_loop == nullptr) {
        *status = 4;
        return;
    }
    long long total = 0;
    for (int l = 0; l < *num_loops; l++) {
        if (curves_per_loop[l] < 1 || curves_per_loop[l] > SPLINE_POLES_MAX) {
            *status = 5;
            return;
        }
        total += curves_per_loop[l];
    }
    if (total > SPLINE_POLES_MAX) {
        *status = 5;
        return;
    }
    if (loop_types == nullptr) {
        *status = 6;
        return;
    }
    for (int l = 0; l < *num_loops; l++)
        if (loop_types[l] != (l == 0 ? 1 : 2)) {
            *status = 6;
            return;
        }
    if (curves == nullptr) {
        *status = 7;
        return;
    }
    for (long long i = 0; i < total; i++) {
        Object *c = nullptr;
        if (live_object(curves[i], &c) != 0 || !is_trim_curve(c) || c->part != p) {
            *status = 7;
            return;
        }
    }
    if (directions == nullptr) {
        *status = 8;
        return;
    }
    for (long long i = 0; i < total; i++)
        if (directions[i] != 1 && directions[i] != -1) {
            *status = 8;
            return;
        }
    // Every curve sampled once; each loop's ends must chain, every point lie
    // on the sheet within the tolerance (else the trim is made with 13).
    std::vector<std::vector<double>> points((size_t)total);
    for (long long i = 0; i < total; i++)
        if (curve_points(curves[i], TRIM_SAMPLES, points[(size_t)i]) != 0) {
            *status = 7;
            return;
        }
    const double tol = *tolerance;
    long long first = 0;
    for (int l = 0; l < *num_loops; l++) {
        const int n = curves_per_loop[l];
        for (int k = 0; k < n; k++) {
            const long long a = first + k, b = first + (k + 1) % n;
            const std::vector<double> &pa = points[(size_t)a], &pb = points[(size_t)b];
            const double *end = directions[a] > 0 ? &pa[3 * TRIM_SAMPLES] : &pa[0];
            const double *start = directions[b] > 0 ? &pb[0] : &pb[3 * TRIM_SAMPLES];
            if (!(dist(end, start) <= tol)) {
                *status = 9;
                return;
            }
        }
        first += n;
    }
    SurfaceGrid grid;
    make_grid(sheet, grid);
    int result = 0;
    for (long long i = 0; i < total && result == 0; i++)
        for (int k = 0; k <= TRIM_SAMPLES; k++)
            if (!(surface_distance(grid, &points[(size_t)i][3 * (size_t)k]) <= tol)) {
                result = 13;
                break;
            }
    // The feature: copies of the curves, the loop of each and its direction.
    std::vector<double> loop_of((size_t)total), rows(4 * (size_t)total, 0.0);
    first = 0;
    for (int l = 0; l < *num_loops; l++) {
        for (int k = 0; k < curves_per_loop[l]; k++) {
            loop_of[(size_t)(first + k)] = l + 1;
            rows[4 * (size_t)(first + k)] = loop_types[l];
            rows[4 * (size_t)(first + k) + 1] = directions[first + k];
        }
        first += curves_per_loop[l];
    }
    Shape shape;
    shape.type = UF_feature_type;
    shape.subtype = UF_feature_trimmed_subtype;
    const double values[2] = {tol, (double)*num_loops};
    set_values(shape, values, 2);
    shape.knots = loop_of.data();
    shape.nknots = loop_of.size();
    shape.poles = rows.data();
    shape.npole_values = rows.size();
    std::vector<tag_t> copies;
    int made = check_object_data(&shape);
    for (long long i = 0; i < total && made == 0; i++) {
        tag_t copy = NULL_TAG;
        made = copy_object_data(find_object(curves[i]), &copy);
        if (made == 0)
            copies.push_back(copy);
    }
    tag_t feature = NULL_TAG;
    if (made == 0)
        made = create_checked(p, shape, &feature);
    if (made != 0) {
        for (tag_t c : copies)
            delete_object(find_object(c));
        *status = made;
        return;
    }
    Object *f = find_object(feature);
    add_feature(p, f);
    p->features[f->index].type = "TRIMMED_SHEET";
    ObjectList &list = p->object_lists[f->index];
    for (tag_t c : copies) {
        list.members.push_back(find_object(c)->index);
        list.member_set.insert(find_object(c)->index);
    }
    list.parents.push_back(sheet->index);
    *status = result;
}

extern "C" int nx_ask_trimmed_sheet(tag_t feature, tag_t *sheet, double *tolerance, int *num_loops,
                                    int **curves_per_loop, int **loop_types, int **directions)
{
    NX_ENTER_INIT("nx_ask_trimmed_sheet");
    if (sheet == nullptr || tolerance == nullptr || num_loops == nullptr || curves_per_loop == nullptr ||
        loop_types == nullptr || directions == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *curves_per_loop = *loop_types = *directions = nullptr;
    Object *f;
    int status = typed_object(feature, UF_feature_type, &f);
    if (status != 0)
        return status;
    if (f->subtype != UF_feature_trimmed_subtype)
        return NX_ERR_WRONG_TYPE;
    const ObjectList *list = list_of(f);
    Object *parent = list && !list->parents.empty() ? object_at(f->part, list->parents[0]) : nullptr;
    *sheet = parent != nullptr && parent->alive ? parent->tag : NULL_TAG;
    *tolerance = f->d[0];
    const int loops = (int)f->d[1], curves = (int)f->npoles;
    int *counts = static_cast<int *>(std::calloc((size_t)loops, sizeof(int)));
    int *types = static_cast<int *>(std::calloc((size_t)loops, sizeof(int)));
    int *dirs = static_cast<int *>(std::calloc((size_t)curves, sizeof(int)));
    if (counts == nullptr || types == nullptr || dirs == nullptr) {
        std::free(counts);
        std::free(types);
        std::free(dirs);
        return NX_ERR_NO_MEMORY;
    }
    const double *loop_of = knots_of(f), *rows = poles_of(f);
    for (int i = 0; i < curves; i++) {
        const int l = (int)loop_of[i] - 1;
        counts[l]++;
        types[l] = (int)rows[4 * i];
        dirs[i] = (int)rows[4 * i + 1];
    }
    *num_loops = loops;
    *curves_per_loop = counts;
    *loop_types = types;
    *directions = dirs;
    return 0;
}
