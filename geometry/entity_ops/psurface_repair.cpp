// Psurface closure, collapsed boundaries and pole repair; collapse codes of
// surfaces of revolution and ruled surfaces.
#include "geometry/entity_ops/psurface_repair.h"

#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_lengths.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include <cmath>
#include <vector>

namespace {

// Decides whether a psurface's pole net closes on itself or has a boundary shrunk to a point, and
// can move poles to make such joins and points exact. Collapse is a code per direction: 1 for the
// low end, 2 for the high end, 3 for both. The checks keep their last answer and its tolerance in
// the surface's cache, so routines that move poles drop that cache afterwards. Poles lie four
// doubles apart; the first three are compared and moved, the fourth is left alone. Surfaces of
// revolution and ruled surfaces get the same codes from their generators.
double *pole(psurface *s, int r, int c)
{
    return s->rows[r] + 4 * c;
}
const double *pole(const psurface *s, int r, int c)
{
    return s->rows[r] + 4 * c;
}

int near3(const double *a, const double *b, double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}

double gap(const double *a, const double *b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

// Closure along one direction: `lines` lines of `count` poles, at(line, i).
template <typename At>
int closed_along(int lines, int count, double tol, At at)
{
    if (count < 3)
        return 0;
    for (int l = 0; l < lines; l++)
        if (!near3(at(l, 0), at(l, count - 1), tol))
            return 0;
    // Ends together is not enough: the line must go round between them.
    for (int l = 0; l < lines; l++) {
        // An inner pole must stand off by more than ten times the remaining end gap: with a gap of
        // 0.001, by more than 0.01. One such line is enough, so a row shrunk to a point does not
        // prevent closure, but a net whose lines are all shrunk is not closed.
        const double end_gap = gap(at(l, 0), at(l, count - 1));
        for (int i = 1; i <= count - 2; i++)
            if (gap(at(l, i), at(l, 0)) > 10.0 * end_gap)
                return 1;
    }
    return 0;
}

template <typename At>
int line_collapsed(int count, double tol, At at)
{
    // Measured against the first pole, not the previous one, so a chain of small steps cannot
    // drift away unnoticed.
    for (int i = 1; i < count; i++)
        if (!near3(at(i), at(0), tol))
            return 0;
    return 1;
}

void drop_cache(psurface *s)
{
    free_psurface_cache(&s->cache);
}

}  // namespace

void check_psurface_closed_tol(psurface *s, double tol, int *uclosed, int *vclosed, double box[4])
{
    get_psurface_extents(s, box);
    psurface_cache *c = psurface_cache_of(&s->cache);
    // The stored answer serves only the exact tolerance it was made with. The box is filled before
    // this, so both paths return it.
    if (c && c->answers.closure_known && c->answers.closure_tol == tol) {
        *uclosed = c->answers.uclosed;
        *vclosed = c->answers.vclosed;
        return;
    }
    const int C = s->ncols, R = s->nrows;
    *uclosed = closed_along(R, C, tol, [s](int l, int i) { return pole((const psurface *)s, l, i); });
    *vclosed = closed_along(C, R, tol, [s](int l, int i) { return pole((const psurface *)s, i, l); });
    s->uclosed = (int16_t)*uclosed;
    s->vclosed = (int16_t)*vclosed;
    if (c) {
        c->answers.closure_known = 1;
        c->answers.closure_tol = tol;
        c->answers.uclosed = *uclosed;
        c->answers.vclosed = *vclosed;
    }
}

void close_psurface_poles(psurface *s, int uflag, int vflag)
{
    const int C = s->ncols - 1, R = s->nrows - 1;
    // Rows copy from column 0 first, then columns from row 0. With both flags the far corner ends
    // up equal to pole (0, 0), like the other corners.
    if (uflag == 1)
        for (int r = 0; r <= R; r++)
            for (int x = 0; x < 3; x++)
                pole(s, r, C)[x] = pole(s, r, 0)[x];
    if (vflag == 1)
        for (int c = 0; c <= C; c++)
            for (int x = 0; x < 3; x++)
                pole(s, R, c)[x] = pole(s, 0, c)[x];
    drop_cache(s);
}

void check_psurface_degenerate(psurface *s, double tol, int *ucode, int *vcode, double box[4])
{
    get_psurface_extents(s, box);
    psurface_cache *cache = psurface_cache_of(&s->cache);
    if (cache && cache->answers.degen_known && cache->answers.degen_tol == tol) {
        *ucode = cache->answers.ucode;
        *vcode = cache->answers.vcode;
        return;
    }
    const psurface *cs = s;
    const int C = s->ncols - 1, R = s->nrows - 1;
    auto column = [cs, R](int c, double t) {
        return line_collapsed(R + 1, t, [cs, c](int i) { return pole(cs, i, c); });
    };
    auto row = [cs, C](int r, double t) { return line_collapsed(C + 1, t, [cs, r](int i) { return pole(cs, r, i); }); };
    int umin = column(0, tol), umax = column(C, tol), vmin = row(0, tol), vmax = row(R, tol);
    if (umin || umax) {
        // Every other column collapsed too: the surface is a curve or a
        // point in u, not a surface with a pole.
        int all = 1;
        // End columns already found collapsed are skipped and the others get five times the
        // tolerance. With just two columns, both collapsed, nothing is left to object and both
        // flags are cleared.
        for (int c = 0; c <= C && all; c++)
            if (!((c == 0 && umin) || (c == C && umax)) && !column(c, 5.0 * tol))
                all = 0;
        if (all)
            umin = umax = 0;
    }
    if (vmin || vmax) {
        int all = 1;
        for (int r = 0; r <= R && all; r++)
            if (!((r == 0 && vmin) || (r == R && vmax)) && !row(r, 5.0 * tol))
                all = 0;
        if (all)
            vmin = vmax = 0;
    }
    *ucode = (umin ? 1 : 0) + (umax ? 2 : 0);
    *vcode = (vmin ? 1 : 0) + (vmax ? 2 : 0);
    // Stored after the whole-surface test, so a later call gets the final codes.
    if (cache) {
        cache->answers.degen_known = 1;
        cache->answers.degen_tol = tol;
        cache->answers.ucode = *ucode;
        cache->answers.vcode = *vcode;
    }
}

void check_psurface_degenerate_default(psurface *s, int *ucode, int *vcode, double box[4])
{
    check_psurface_degenerate(s, 1e-6, ucode, vcode, box);
}

// Takes a code back when the boundary is merely short and not a point. A genuine short edge runs
// the same way as its neighbour and never doubles back; poles that scatter to and fro, or coincide
// and so give a zero chord, fail this and keep the code.
void confirm_psurface_degenerate_edges(const psurface *s, int *ucode, int *vcode)
{
    const int C = s->ncols - 1, R = s->nrows - 1;
    // The chord of a column (row 0 to row R) or of a row (column 0 to C).
    auto chord = [s, C, R](int along_v, int index, double *d) {
        const double *a = along_v ? pole(s, 0, index) : pole(s, index, 0);
        const double *b = along_v ? pole(s, R, index) : pole(s, index, C);
        for (int x = 0; x < 3; x++)
            d[x] = b[x] - a[x];
    };
    auto genuine = [&](int along_v, int index, int neighbour) {
        double c1[3], c2[3];
        chord(along_v, index, c1);
        chord(along_v, neighbour, c2);
        if (c1[0] * c2[0] + c1[1] * c2[1] + c1[2] * c2[2] <= 0.0)
            return 0;
        const int count = along_v ? R + 1 : C + 1;
        auto at = [&](int i) { return along_v ? pole(s, i, index) : pole(s, index, i); };
        for (int i = 2; i < count; i++) {
            double s1[3], s2[3];
            for (int x = 0; x < 3; x++) {
                s1[x] = at(i - 1)[x] - at(i - 2)[x];
                s2[x] = at(i)[x] - at(i - 1)[x];
            }
            if (s1[0] * s2[0] + s1[1] * s2[1] + s1[2] * s2[2] < 0.0)
                return 0;
        }
        return 1;
    };
    if ((*ucode & 1) && C >= 1 && genuine(1, 0, 1))
        *ucode -= 1;
    if ((*ucode & 2) && C >= 1 && genuine(1, C, C - 1))
        *ucode -= 2;
    if ((*vcode & 1) && R >= 1 && genuine(0, 0, 1))
        *vcode -= 1;
    if ((*vcode & 2) && R >= 1 && genuine(0, R, R - 1))
        *vcode -= 2;
}

void collapse_psurface_degenerate_edges(psurface *s, int ucode, int vcode)
{
    const int C = s->ncols - 1, R = s->nrows - 1;
    // Both ends collapsed with a single linear span between them leave just a line, so no pole is
    // moved and the cache stays valid.
    if ((ucode == 3 && s->degree_u == 1 && s->ncols == 2) || (vcode == 3 && s->degree_v == 1 && s->nrows == 2))
        return;
    // The poles of a set of boundaries (columns and rows) to their average.
    auto average = [s, C, R](const std::vector<int> &cols, const std::vector<int> &rows) {
        // One mean serves everything passed in, so a column and a row given together end at one
        // point; the pole they share counts twice.
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int c : cols)
            for (int r = 0; r <= R; r++, n++)
                for (int x = 0; x < 3; x++)
                    sum[x] += pole(s, r, c)[x];
        for (int r : rows)
            for (int c = 0; c <= C; c++, n++)
                for (int x = 0; x < 3; x++)
                    sum[x] += pole(s, r, c)[x];
        if (n == 0)
            return;
        for (int x = 0; x < 3; x++)
            sum[x] /= n;
        for (int c : cols)
            for (int r = 0; r <= R; r++)
                for (int x = 0; x < 3; x++)
                    pole(s, r, c)[x] = sum[x];
        for (int r : rows)
            for (int c = 0; c <= C; c++)
                for (int x = 0; x < 3; x++)
                    pole(s, r, c)[x] = sum[x];
    };
    // With one direction collapsed, its ends are averaged separately. With both, one column and
    // one row go to a single point: ucode 1 and vcode 2 join column 0 and row R. A 3 beside
    // another nonzero code moves no pole.
    if (ucode == 0 || vcode == 0) {
        if (ucode & 1)
            average({0}, {});
        if (ucode & 2)
            average({C}, {});
        if (vcode & 1)
            average({}, {0});
        if (vcode & 2)
            average({}, {R});
    } else if (ucode != 3 && vcode != 3) {
        // One collapsed corner: the column and the row together.
        average({ucode == 1 ? 0 : C}, {vcode == 1 ? 0 : R});
    }
    drop_cache(s);
}

void snap_psurface_poles(psurface *s, double tol)
{
    const int C = s->ncols - 1, R = s->nrows - 1;
    auto P = [s](int r, int c, int x) -> double & { return pole(s, r, c)[x]; };
    auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
    for (int x = 0; x < 3; x++) {
        // Corners come first because the border and inner runs below copy from them, and this one
        // leads because the other corners refer to it. Each coordinate is snapped independently.
        if (near(P(0, 0, x), 0.0))
            P(0, 0, x) = 0.0;
        auto snap_corner = [&](double &v, std::initializer_list<double> refs) {
            for (double ref : refs)
                if (near(v, ref)) {
                    v = ref;
                    return;
                }
            if (near(v, 0.0))
                v = 0.0;
        };
        snap_corner(P(R, 0, x), {P(0, 0, x)});
        snap_corner(P(0, C, x), {P(0, 0, x)});
        snap_corner(P(R, C, x), {P(0, C, x), P(R, 0, x), P(0, 0, x)});
    }
    for (int x = 0; x < 3; x++) {
        // Works inwards from the first corner until a pole is out of tolerance, then from the far
        // corner. If the first run took every inner pole, the second is skipped, or it could pull
        // them to the other end's value.
        int c = 1;
        for (; c < C && near(P(0, c, x), P(0, 0, x)); c++)
            P(0, c, x) = P(0, 0, x);
        if (c < C)
            for (int b = C - 1; b >= 1 && near(P(0, b, x), P(0, C, x)); b--)
                P(0, b, x) = P(0, C, x);
    }
    for (int x = 0; x < 3; x++) {
        int r = 1;
        for (; r < R && near(P(r, 0, x), P(0, 0, x)); r++)
            P(r, 0, x) = P(0, 0, x);
        if (r < R)
            for (int b = R - 1; b >= 1 && near(P(b, 0, x), P(R, 0, x)); b--)
                P(b, 0, x) = P(R, 0, x);
    }
    // A run ends at the first pole that differs: with tol 0.001, the values 2, 2.0004, 7, 2.0002
    // become 2, 2, 7, 2.0002. The column pass comes afterwards, so its value from row 0 is the one
    // that stays.
    for (int x = 0; x < 3; x++)
        for (int r = 1; r <= R; r++)
            for (int c = 1; c <= C && near(P(r, c, x), P(r, 0, x)); c++)
                P(r, c, x) = P(r, 0, x);
    for (int x = 0; x < 3; x++)
        for (int c = 1; c <= C; c++)
            for (int r = 1; r <= R && near(P(r, c, x), P(0, c, x)); r++)
                P(r, c, x) = P(0, c, x);
    drop_cache(s);
}

void check_srevolution_poles(const srevolution *s, double tol, int *ucode, int *vcode, double box[4])
{
    *ucode = 0;
    *vcode = 0;
    get_srevolution_extents(s, box);
    double A[6];
    if (get_first_two_points(s->axis, A) != 0)
        return;
    const double params[2] = {box[0], box[2]};
    double G[6];
    if (eval_generator(s->generator, 2, params, 0, G) != 0)
        return;
    // A generator end on the axis sweeps out a single point. A half circle with both ends on the
    // axis gives 1 + 2 = 3, a cone with its apex at the start gives 1; vcode stays 0.
    for (int e = 0; e < 2; e++) {
        double foot[3], t, d;
        util_project_point_to_line(A, A + 3, G + 3 * e, 3, foot, &t, &d);
        if (d < tol)
            *ucode += e == 0 ? 1 : 2;
    }
}

void check_rsurface_degenerate_tol(const rsurface *r, double tol, int *ucode, int *vcode, double box[4])
{
    *ucode = 0;
    *vcode = 0;
    box[0] = box[1] = 0.0;
    box[2] = box[3] = 1.0;
    for (int g = 0; g < 2 && r->curves; g++) {
        const generator *gen = r->curves[g];
        // Stays 1 for a missing generator or a type not measured below, which therefore does not
        // count as collapsed at tolerances up to 1.
        double length = 1.0;
        if (gen && gen->curve) {
            if (gen->type == 2)
                calc_conic_length(static_cast<const conic *>(gen->curve), &length);
            else if (gen->type == 3)
                calc_string_length(static_cast<const string *>(gen->curve), &length);
            else if (gen->type == 6 && calc_pcurve_length(static_cast<pcurve *>(gen->curve), &length) != 0)
                length = 1.0;
        }
        if (std::fabs(length) < tol)
            *vcode += g == 0 ? 1 : 2;
    }
    // The corners are (0,0), (1,0), (0,1), (1,1), three doubles each, so P and P + 6 are the ends
    // of the ruling at u = 0. A ruling is straight, so comparing its ends is enough: two curves
    // with a common start give ucode 1.
    const double uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    double P[12];
    if (eval_rsurface(r, 4, uv, P) != 0)
        return;
    double d;
    util_distance_3d(P, P + 6, &d);
    if (d < tol)
        *ucode += 1;
    util_distance_3d(P + 3, P + 9, &d);
    if (d < tol)
        *ucode += 2;
}
