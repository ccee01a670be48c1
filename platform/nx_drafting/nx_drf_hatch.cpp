// Crosshatches of the NX stand-in: boundaries of lines and arcs taken into
// the crosshatch's plane and checked for closure, and the hatch lines
// clipped by them.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace nx;

namespace {

const size_t HATCH_MEMBERS_MAX = 1000000;
const long long HATCH_LINES_MAX = 1000000;
const int LINE_KIND = 1, ARC_KIND = 2;

// A crossing of a hatch line with the boundary, along the line.
struct Hit {
    double s;
};

// The end points of member i of the kinds and values (five values each).
void member_ends(const int *kinds, const double *v, double a[2], double b[2])
{
    if (kinds[0] == LINE_KIND) {
        a[0] = v[0], a[1] = v[1], b[0] = v[2], b[1] = v[3];
        return;
    }
    a[0] = v[0] + v[2] * std::cos(v[3]), a[1] = v[1] + v[2] * std::sin(v[3]);
    b[0] = v[0] + v[2] * std::cos(v[4]), b[1] = v[1] + v[2] * std::sin(v[4]);
}

bool near(const double a[2], const double b[2], double tol)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]) <= tol;
}

// Whether the n members from `kinds`/`v` form a closed chain in their
// order, each one taken either way round.
bool closed_chain(const int *kinds, const double *v, size_t n, double tol)
{
    double a[2], b[2];
    if (n == 1) {
        member_ends(kinds, v, a, b);
        return kinds[0] == ARC_KIND && (v[4] - v[3] >= QX_TWO_PI - ANGLE_SLACK || near(a, b, tol));
    }
    for (int way = 0; way < 2; way++) {
        double first[2], at[2];
        member_ends(kinds, v, a, b);
        std::memcpy(first, way == 0 ? a : b, sizeof first);
        std::memcpy(at, way == 0 ? b : a, sizeof at);
        bool ok = true;
        for (size_t i = 1; ok && i < n; i++) {
            member_ends(kinds + i, v + 5 * i, a, b);
            if (near(a, at, tol))
                std::memcpy(at, b, sizeof at);
            else if (near(b, at, tol))
                std::memcpy(at, a, sizeof at);
            else
                ok = false;
        }
        if (ok && near(at, first, tol))
            return true;
    }
    return false;
}

// The crossings of the line t = c (in the hatch's frame: s along the hatch
// lines, t across them) with a segment and with an arc. A piece counts
// when one end lies above c + lift and the other not: every end is judged
// once by that one rule, so a line through a corner, along an edge or
// touching a circle meets each loop an even number of times, even where
// the two members at a corner give its point a few units of the last place
// apart. `lift` is far below any drawing's precision.
void cross_segment(double s1, double t1, double s2, double t2, double c, double lift, std::vector<Hit> &hits)
{
    if ((t1 > c + lift) != (t2 > c + lift)) {
        double s = s1 + (c - t1) * (s2 - s1) / (t2 - t1);
        hits.push_back({std::min(std::max(s, std::min(s1, s2)), std::max(s1, s2))});
    }
}

// An arc about (cs, ct) of radius r from angle p to q (q > p, at most one
// turn, in the hatch's frame), cut into pieces on which t only rises or
// only falls.
void cross_arc(double cs, double ct, double r, double p, double q, double c, double lift, std::vector<Hit> &hits)
{
    // The turning angles of t are pi/2 + k pi.
    double k0 = std::ceil((p - QX_HALF_PI) / QX_PI);
    double from = p;
    for (double k = k0;; k++) {
        double turn = QX_HALF_PI + k * QX_PI;
        double to = turn < q ? turn : q;
        if (to > from) {
            double tf = ct + r * std::sin(from), tt = ct + r * std::sin(to);
            if ((tf > c + lift) != (tt > c + lift)) {
                double w = std::min(1.0, std::max(-1.0, (c - ct) / r));
                double root = std::sqrt(1 - w * w);
                // cos keeps its sign on a piece: it is positive where t rises.
                double side = std::cos(0.5 * (from + to)) >= 0 ? 1.0 : -1.0;
                hits.push_back({cs + side * r * root});
            }
        }
        if (turn >= q)
            break;
        from = turn;
    }
}

// The plane of a new crosshatch: the current drawing in the drawing
// display (origin 0, identity), else the WCS.
int hatch_plane(Part *p, double origin[3], double m[9])
{
    if (session().display_state == 2) {
        if (p->current_drawing == nullptr)
            return NX_ERR_NO_DRAWING;
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memset(origin, 0, 3 * sizeof(double));
        std::memcpy(m, identity, sizeof identity);
        return 0;
    }
    std::memcpy(origin, p->wcs->d, 3 * sizeof(double));
    std::memcpy(m, p->wcs->matrix->d, 9 * sizeof(double));
    return 0;
}

// A point in the plane (origin o, rows m): its coordinates along the rows.
void to_plane(const double o[3], const double m[9], const double *x, double out[3])
{
    double d[3] = {x[0] - o[0], x[1] - o[1], x[2] - o[2]};
    for (int k = 0; k < 3; k++)
        out[k] = m[3 * k] * d[0] + m[3 * k + 1] * d[1] + m[3 * k + 2] * d[2];
}

// A member in the plane: kind and five values. NX_ERR_WRONG_TYPE for a
// member that is no line or arc, NX_ERR_BAD_GEOMETRY for one off the plane.
int member_in_plane(Part *part, tag_t tag, const double o[3], const double m[9], double tol, int *kind, double v[5])
{
    Object *obj;
    int status = live_object(tag, &obj);
    if (status != 0)
        return status;
    if (obj->part != part)
        return NX_ERR_BAD_ARGUMENT;
    double a[3], b[3];
    if (obj->type == UF_line_type) {
        to_plane(o, m, obj->d, a);
        to_plane(o, m, obj->d + 3, b);
        if (std::fabs(a[2]) > tol || std::fabs(b[2]) > tol)
            return NX_ERR_BAD_GEOMETRY;
        *kind = LINE_KIND;
        v[0] = a[0], v[1] = a[1], v[2] = b[0], v[3] = b[1], v[4] = 0;
        return 0;
    }
    if (obj->type != UF_circle_type)
        return NX_ERR_WRONG_TYPE;
    // Arc values: start and end angle, absolute centre, radius; its
    // matrix's rows X, Y, Z.
    const double *am = obj->matrix->d;
    to_plane(o, m, obj->d + 2, a);
    double x[3], z[3];
    for (int k = 0; k < 3; k++) {
        x[k] = m[3 * k] * am[0] + m[3 * k + 1] * am[1] + m[3 * k + 2] * am[2];
        z[k] = m[3 * k] * am[6] + m[3 * k + 1] * am[7] + m[3 * k + 2] * am[8];
    }
    if (std::fabs(a[2]) > tol || std::fabs(std::fabs(z[2]) - 1) > MATRIX_TOLERANCE)
        return NX_ERR_BAD_GEOMETRY;
    double alpha = std::atan2(x[1], x[0]);
    double s = obj->d[0], e = obj->d[1];
    *kind = ARC_KIND;
    v[0] = a[0], v[1] = a[1], v[2] = obj->d[5];
    if (z[2] > 0) {
        v[3] = alpha + s, v[4] = alpha + e;
    } else {  // turned over: it runs the other way round in the plane
        v[3] = alpha - e, v[4] = alpha - s;
    }
    return 0;
}

}  // namespace

int nx::hatch_lines(const Note &n, const DraftPrefs &prefs, std::vector<double> &lines)
{
    lines.clear();
    double angle = prefs.reals[11] * QX_PI / 180;  // MPR[12], degrees
    double dist = prefs.reals[12];                 // MPR[13]
    if (!(dist > 0) || !std::isfinite(angle))
        return NX_ERR_BAD_ARGUMENT;
    double u[2] = {std::cos(angle), std::sin(angle)}, w[2] = {-u[1], u[0]};
    size_t count = n.hatch_kinds.size();
    double tmin = HUGE_VAL, tmax = -HUGE_VAL;
    for (size_t i = 0; i < count; i++) {
        const double *v = &n.hatch_curves[5 * i];
        if (n.hatch_kinds[i] == LINE_KIND) {
            for (int e = 0; e < 4; e += 2) {
                double t = w[0] * v[e] + w[1] * v[e + 1];
                tmin = std::min(tmin, t), tmax = std::max(tmax, t);
            }
        } else {
            double t = w[0] * v[0] + w[1] * v[1];
            tmin = std::min(tmin, t - v[2]), tmax = std::max(tmax, t + v[2]);
        }
    }
    if (count == 0)
        return 0;
    double k0 = std::ceil(tmin / dist), k1 = std::floor(tmax / dist);
    if (k1 - k0 + 1 > (double)HATCH_LINES_MAX)
        return NX_ERR_BAD_ARGUMENT;
    double extent = std::max(1.0, tmax - tmin);
    double lift = 1e-10 * extent;
    std::vector<Hit> hits;
    for (double k = k0; k <= k1; k++) {
        double c = k * dist;
        hits.clear();
        for (size_t i = 0; i < count; i++) {
            const double *v = &n.hatch_curves[5 * i];
            if (n.hatch_kinds[i] == LINE_KIND) {
                cross_segment(u[0] * v[0] + u[1] * v[1], w[0] * v[0] + w[1] * v[1], u[0] * v[2] + u[1] * v[3],
                              w[0] * v[2] + w[1] * v[3], c, lift, hits);
            } else {
                cross_arc(u[0] * v[0] + u[1] * v[1], w[0] * v[0] + w[1] * v[1], v[2], v[3] - angle, v[4] - angle, c,
                          lift, hits);
            }
        }
        std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.s < b.s; });
        for (size_t i = 0; i + 1 < hits.size(); i += 2) {
            double s0 = hits[i].s, s1 = hits[i + 1].s;
            if (s1 - s0 <= 1e-12 * extent)
                continue;  // a corner or a tangent point
            lines.insert(lines.end(),
                         {s0 * u[0] + c * w[0], s0 * u[1] + c * w[1], s1 * u[0] + c * w[0], s1 * u[1] + c * w[1]});
        }
    }
    return 0;
}

extern "C" int UF_DRF_create_crosshatch(int num_boundaries, const int num_members[], const tag_t members[], tag_t view,
                                        tag_t *crosshatch)
{
    NX_ENTER_PART("UF_DRF_create_crosshatch", p);
    if (crosshatch == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *crosshatch = NULL_TAG;
    if (num_boundaries < 1 || num_members == nullptr || members == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    size_t total = 0;
    for (int i = 0; i < num_boundaries; i++) {
        if (num_members[i] < 1 || (size_t)num_members[i] > HATCH_MEMBERS_MAX - total)
            return NX_ERR_BAD_ARGUMENT;
        total += (size_t)num_members[i];
    }
    std::string depends;
    if (view != NULL_TAG) {
        Object *v;
        int status = live_object(view, &v);
        if (status != 0)
            return status;
        if (v->type != UF_view_type)
            return NX_ERR_WRONG_TYPE;
        depends = name_of(v);
    }
    double origin[3], m[9];
    int status = hatch_plane(p, origin, m);
    if (status != 0)
        return status;
    DraftPrefs prefs = part_prefs(p);
    double tol = prefs.reals[13] > 0 ? prefs.reals[13] : p->distance_tolerance;  // MPR[14]
    Note n;
    n.hatch = true;
    n.hatch_kinds.resize(total);
    n.hatch_curves.resize(5 * total);
    size_t at = 0;
    for (int b = 0; b < num_boundaries; b++) {
        size_t first = at;
        for (int i = 0; i < num_members[b]; i++, at++) {
            status = member_in_plane(p, members[at], origin, m, tol, &n.hatch_kinds[at], &n.hatch_curves[5 * at]);
            if (status != 0)
                return status;
        }
        if (!closed_chain(&n.hatch_kinds[first], &n.hatch_curves[5 * first], at - first, tol))
            return NX_ERR_OPEN_BOUNDARY;
        n.hatch_bounds.push_back(num_members[b]);
    }
    if (!finite_values(n.hatch_curves.data(), (int)n.hatch_curves.size()))
        return NX_ERR_BAD_GEOMETRY;
    std::vector<double> lines;
    status = hatch_lines(n, prefs, lines);
    if (status != 0)
        return status;
    // The note lies at the plane's origin: in WCS coordinates that is 0.
    const double zero[3] = {0, 0, 0};
    status = make_note(p, zero, {}, {}, &prefs, crosshatch, CROSSHATCH_SUBTYPE);
    if (status != 0)
        return status;
    Object *o = nullptr;
    live_object(*crosshatch, &o);
    Note *kept = note_of(o);
    std::swap(kept->hatch_bounds, n.hatch_bounds);
    std::swap(kept->hatch_kinds, n.hatch_kinds);
    std::swap(kept->hatch_curves, n.hatch_curves);
    kept->hatch = true;
    if (!depends.empty())
        kept->view = depends;
    int colour = prefs.ints[67];  // MPI[68] "Crosshatching Colour"
    if (colour >= 1 && colour < NUM_COLORS)
        o->color = (int16_t)colour;
    int density = prefs.ints[68];  // MPI[69]: 1 normal, 2 thick, 3 thin
    o->width = density == 2 ? UF_OBJ_WIDTH_THICK : density == 3 ? UF_OBJ_WIDTH_THIN : UF_OBJ_WIDTH_NORMAL;
    return build_runs(o, *kept);
}

extern "C" int UF_DRF_ask_crosshatch_boundaries(tag_t crosshatch, int *num_boundaries, int **num_members, int **kinds,
                                                double **values)
{
    NX_ENTER_INIT("UF_DRF_ask_crosshatch_boundaries");
    if (num_boundaries == nullptr || num_members == nullptr || kinds == nullptr || values == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_boundaries = 0;
    *num_members = *kinds = nullptr;
    *values = nullptr;
    Object *o;
    int status = live_object(crosshatch, &o);
    if (status != 0)
        return status;
    const Note *n = note_of(o);
    if (n == nullptr || !n->hatch)
        return NX_ERR_WRONG_TYPE;
    size_t nb = n->hatch_bounds.size(), nm = n->hatch_kinds.size();
    int *counts = static_cast<int *>(std::malloc(nb * sizeof(int)));
    int *k = static_cast<int *>(std::malloc(nm * sizeof(int)));
    double *v = static_cast<double *>(std::malloc(5 * nm * sizeof(double)));
    if (counts == nullptr || k == nullptr || v == nullptr) {
        std::free(counts), std::free(k), std::free(v);
        return NX_ERR_NO_MEMORY;
    }
    std::memcpy(counts, n->hatch_bounds.data(), nb * sizeof(int));
    std::memcpy(k, n->hatch_kinds.data(), nm * sizeof(int));
    std::memcpy(v, n->hatch_curves.data(), 5 * nm * sizeof(double));
    *num_boundaries = (int)nb;
    *num_members = counts;
    *kinds = k;
    *values = v;
    return 0;
}
