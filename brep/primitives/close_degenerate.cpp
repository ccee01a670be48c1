// Spreading collapsed boundary segments.
#include "brep/primitives/close_degenerate.h"

#include "brep/primitives/close_surface.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>

namespace {

double *line_pole(const psurface *s, int direction, int line, int k)
{
    return direction == 1 ? close_surface_pole(s, line, k) : close_surface_pole(s, k, line);
}

bool within(const double *a, const double *b, double tol)
{
    for (int x = 0; x < 3; x++)
        if (std::fabs(a[x] - b[x]) > tol)
            return false;
    return true;
}

// Moves poles pivot + sign * j (j = 1 .. count) by step * j along d.
void spread(const psurface *s, int direction, int line, int pivot, int sign, int count, const double d[3], double tol)
{
    const double len = norm(d);
    const double step = len > (2 * count + 2) * tol ? 2 * tol : len / (count + 1);
    for (int j = 1; j <= count; j++) {
        double *p = line_pole(s, direction, line, pivot + sign * j);
        for (int x = 0; x < 3; x++)
            p[x] += step * j * d[x] / len;
    }
}

}  // namespace

namespace {

// From pole `from`, stepping by `step` within the line, the first pole
// farther than tol from pole `anchor`: 0 with d the way to it, the poles
// passed on the way added to *count; -1 when the line ends first.
int find_distinct_pole(const psurface *s, int direction, int line, int anchor, int from, int step, double tol,
                       int *count, double d[3])
{
    const int n = direction == 1 ? s->ncols : s->nrows;
    if (anchor < 0 || anchor >= n)
        return -1;
    const double *pa = line_pole(s, direction, line, anchor);
    for (int j = from; j >= 0 && j < n; j += step) {
        const double *q = line_pole(s, direction, line, j);
        for (int x = 0; x < 3; x++)
            d[x] = q[x] - pa[x];
        if (norm(d) > tol)
            return 0;
        (*count)++;
    }
    return -1;
}

}  // namespace

int spread_collapsed_segment(psurface *s, double tol, int direction, int line, int c)
{
    const int h = direction == 1 ? s->degree_u : s->degree_v;
    const int h2 = h / 2;
    const int pivot = c + h2 - 1;
    double d[3];
    // Backwards, as far as the line's first pole.
    int i = h2 - 1;
    if (find_distinct_pole(s, direction, line, c, c - 1, -1, tol, &i, d) != 0)
        return -1;
    spread(s, direction, line, pivot, -1, i, d, tol);
    // Forwards, as far as the line's last pole.
    i = h - h2;
    const int r = pivot + i;
    if (find_distinct_pole(s, direction, line, r, r + 1, 1, tol, &i, d) != 0)
        return -1;
    spread(s, direction, line, pivot, 1, i, d, tol);
    return 0;
}

int fix_close_surface_degenerate(psurface *s, double tol)
{
    if (!s || s->form != 'n' || !s->uknots || !s->vknots)
        return 0;
    bool fixed = false;
    for (int direction = 1; direction <= 2; direction++) {
        const int h = direction == 1 ? s->degree_u : s->degree_v;
        const int n = direction == 1 ? s->ncols : s->nrows;
        const int lines = direction == 1 ? s->nrows : s->ncols;
        const double *knots = direction == 1 ? s->uknots : s->vknots;
        int count = 0;
        double *values = nullptr;
        int *mults = nullptr;
        get_knot_multiplicities(knots, n + h - 1, &count, &values, &mults);
        const int last_line = lines - 1;
        for (int line = 0; line <= last_line; line += last_line > 0 ? last_line : 1) {
            int c = 0;
            for (int j = 0; j < count; j++) {
                if (j > 0 && j < count - 1 && mults[j] == h && c + h < n) {
                    const double *pc = line_pole(s, direction, line, c);
                    bool collapsed = true;
                    for (int k = 1; k <= h && collapsed; k++)
                        collapsed = within(line_pole(s, direction, line, c + k), pc, tol);
                    if (collapsed) {
                        // An evaluation cache built on the old poles would
                        // no longer match them.
                        free_psurface_cache(&s->cache);
                        if (spread_collapsed_segment(s, tol, direction, line, c) != 0) {
                            std::free(values);
                            std::free(mults);
                            return -1;
                        }
                        fixed = true;
                    }
                }
                c += mults[j];
            }
        }
        std::free(values);
        std::free(mults);
    }
    return fixed ? 1 : 0;
}
