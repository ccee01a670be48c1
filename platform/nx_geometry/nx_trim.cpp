// Trimmed sheets of the stand-in: a B-surface cut to loops of curves. As in
// NX the trim makes a sheet body of one face that lies on the B-surface (a
// kernel copy of it is the face's geometry) and is bounded by the loops.
// The trim is a feature (subtype UF_feature_trimmed_subtype,
// "TRIMMED_SHEET") whose body is that sheet, whose parent is the B-surface
// and whose members are copies of the loop curves, so that the caller may
// delete the curves it trimmed with. Its one knot per curve is the curve's
// loop number and its one pole row per curve holds the loop's type and the
// curve's direction; its values are the tolerance and the loop count.
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/vec3.h"

#include "platform/kernel_ki/ki_faces.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"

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

// Poles of four values (x w, y w, z w, w) as the kernel takes them: x, y,
// z scaled by k, then the weight when any weight differs from the first.
// Out: the kernel's dimension, 3 or 4.
int kernel_poles(const double *poles, size_t n, double k, std::vector<double> *out)
{
    bool rational = false;
    for (size_t i = 1; i < n; i++)
        rational = rational || poles[4 * i + 3] != poles[3];
    const int dim = rational ? 4 : 3;
    out->clear();
    for (size_t i = 0; i < n; i++) {
        const double *q = poles + 4 * i;
        for (int c = 0; c < 3; c++)
            out->push_back(q[c] / q[3] * k);
        if (rational)
            out->push_back(q[3]);
    }
    return dim;
}

// The kernel curve of a loop curve from `start` to `end` (the loop's way,
// part units), made of its own geometry: a line, an arc or an ellipse about
// its axis (turned for a curve used against its direction) or a B-spline
// (reversed so). 0 and the kernel tag; -1 for a curve the kernel cannot take
// exactly (a parabola or a hyperbola) or a kernel refusal.
int kernel_loop_curve(const Object *c, double k, int direction, const double *start, const double *end, int *out)
{
    *out = 0;
    double a[6];
    for (int i = 0; i < 3; i++)
        a[i] = start[i] * k, a[3 + i] = end[i] * k;
    int base = 0, ifail = 0;
    bool bound = true;
    if (c->type == UF_line_type) {
        const double d[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
        CRLICU(a, d, &base, &ifail);
    } else if (c->type == UF_circle_type && c->matrix != nullptr) {
        const double *z = c->matrix->d + 6;
        const double axis[3] = {direction * z[0], direction * z[1], direction * z[2]};
        const double centre[3] = {c->d[2] * k, c->d[3] * k, c->d[4] * k}, r = c->d[5] * k;
        CRCICU(centre, axis, &r, &base, &ifail);
    } else if (c->type == UF_conic_type && c->kind == UF_conic_ellipse_subtype && c->matrix != nullptr) {
        // Its axes turned by its rotation angle in the matrix's plane; the
        // kernel's major axis is the longer one.
        const double *x = c->matrix->d, *y = x + 3, *z = x + 6, cr = std::cos(c->d[0]), sr = std::sin(c->d[0]);
        const bool along_x = c->d[6] >= c->d[7];
        double major[3];
        for (int i = 0; i < 3; i++)
            major[i] = along_x ? cr * x[i] + sr * y[i] : -sr * x[i] + cr * y[i];
        const double axis[3] = {direction * z[0], direction * z[1], direction * z[2]};
        const double centre[3] = {c->d[3] * k, c->d[4] * k, c->d[5] * k};
        const double a = std::fmax(c->d[6], c->d[7]) * k, b = std::fmin(c->d[6], c->d[7]) * k;
        CRELCU(centre, axis, major, &a, &b, &base, &ifail);
    } else if (c->type == UF_spline_type) {
        const int n = (int)c->npoles, order = c->order;
        const double *knots = knots_of(c), *poles = poles_of(c);
        std::vector<double> kn(knots, knots + n + order), pl(poles, poles + 4 * (size_t)n);
        if (direction < 0) {
            for (size_t i = 0; i < kn.size(); i++)
                kn[i] = -knots[kn.size() - 1 - i];
            for (int i = 0; i < n; i++)
                std::memcpy(&pl[4 * (size_t)i], poles + 4 * (size_t)(n - 1 - i), 4 * sizeof(double));
        }
        std::vector<double> kp;
        const int dim = kernel_poles(pl.data(), (size_t)n, k, &kp);
        CRBSPC(&dim, &order, &n, kp.data(), kn.data(), &base, &ifail);
        // A spline used over its whole range is bounded already.
        bound = c->d[0] != knots[order - 1] || c->d[1] != knots[n];
    } else {
        return -1;
    }
    if (ifail != 0)
        return -1;
    if (!bound) {
        *out = base;
        return 0;
    }
    const int two = 2;
    CRCUPC(&base, a, &two, out, &ifail);
    int drop = 0;
    DELENT(&base, &drop);
    return ifail == 0 ? 0 : -1;
}

// The sheet body of a trim: one face on a kernel copy of the B-surface,
// bounded by the loops, the curves taken the loops' way. `points` holds
// each curve's samples (part units); `ftol` (part units) covers how far
// they lie off the sheet. 0 and the kernel body, or -1 when the kernel
// cannot bound a face so (nothing is left made).
int trimmed_sheet_body(const Part *p, const Object *sheet, const std::vector<const Object *> &curves,
                       const int curves_per_loop[], int num_loops, const int directions[],
                       const std::vector<std::vector<double>> &points, double tol, double ftol, int *body)
{
    *body = 0;
    const double k = kernel_per_unit(p);
    std::vector<int> made;  // every kernel entity to drop at the end
    int surface = 0, ifail = 0;
    {
        const int nu = (int)sheet->d[0], nv = (int)sheet->d[1], ku = (int)sheet->d[2], kv = (int)sheet->d[3];
        const double *k_u = knots_of(sheet), *k_v = k_u + nu + ku;
        std::vector<double> kp;
        const int dim = kernel_poles(poles_of(sheet), (size_t)nu * nv, k, &kp);
        CRBSPS(&dim, &ku, &kv, &nu, &nv, kp.data(), k_u, k_v, &surface, &ifail);
    }
    int status = ifail == 0 ? 0 : -1;
    if (status == 0)
        made.push_back(surface);
    std::vector<int> loops;
    size_t first = 0;
    for (int l = 0; l < num_loops && status == 0; l++) {
        std::vector<int> loop;
        for (int i = 0; i < curves_per_loop[l] && status == 0; i++) {
            const size_t at = first + (size_t)i;
            const std::vector<double> &q = points[at];
            const double *a = &q[0], *b = &q[3 * TRIM_SAMPLES];
            int curve = 0;
            status = kernel_loop_curve(curves[at], k, directions[at], directions[at] > 0 ? a : b,
                                       directions[at] > 0 ? b : a, &curve);
            if (status == 0) {
                made.push_back(curve);
                loop.push_back(curve);
            }
        }
        int list = 0;
        if (status == 0 && (status = kernel_tag_list(loop, &list) == 0 ? 0 : -1) == 0) {
            made.push_back(list);
            loops.push_back(list);
        }
        first += (size_t)curves_per_loop[l];
    }
    int all = 0;
    if (status == 0 && (status = kernel_tag_list(loops, &all) == 0 ? 0 : -1) == 0)
        made.push_back(all);
    if (status == 0) {
        const int orientation = 1, option = 1, token = KI_crtsfa_token;
        const double etol = std::fmax(1e-8, tol * k), face_tol = std::fmax(etol, ftol * k);
        int face = 0, state = 0;
        CRTSFA(&surface, &orientation, &all, &etol, &face_tol, &option, &token, body, &face, &state, &ifail);
        if (ifail != 0 || state != KI_face_valid || *body == 0) {
            if (*body != 0)
                DELENT(body, &ifail);
            *body = 0;
            status = -1;
        }
    }
    for (int e : made) {
        int drop = 0;
        DELENT(&e, &drop);
    }
    return status;
}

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
    double off = 0;  // the farthest sample from the sheet (part units)
    for (long long i = 0; i < total; i++)
        for (int k = 0; k <= TRIM_SAMPLES; k++)
            off = std::fmax(off, surface_distance(grid, &points[(size_t)i][3 * (size_t)k]));
    if (!(off <= tol))
        result = 13;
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
    // The sheet body first: the feature names it, and a part file names
    // only objects before the one naming them. Loops the kernel cannot
    // bound a face with (a conic among the curves, loops that cross) leave
    // the feature without a body.
    std::vector<const Object *> loop_curves;
    for (long long i = 0; i < total; i++)
        loop_curves.push_back(find_object(curves[i]));
    int ps_body = 0;
    Object *body = nullptr;
    int made = check_object_data(&shape);
    if (made == 0 && trimmed_sheet_body(p, sheet, loop_curves, curves_per_loop, *num_loops, directions, points, tol,
                                        std::fmax(10 * tol, 2 * off), &ps_body) == 0) {
        made = add_body_object(p, ps_body, &body);
        if (made != 0) {
            int ifail = 0;
            DELENT(&ps_body, &ifail);
            body = nullptr;
        }
    }
    std::vector<tag_t> copies;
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
        if (body != nullptr)
            delete_object(body);
        *status = made;
        return;
    }
    Object *f = find_object(feature);
    add_feature(p, f);
    p->features[f->index].type = "TRIMMED_SHEET";
    if (body != nullptr)
        p->features[f->index].body = body->index;
    ObjectList &list = p->object_lists[f->index];
    for (tag_t c : copies) {
        list.members.push_back(find_object(c)->index);
        add_list_member(p, f->index, list, find_object(c)->index);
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
