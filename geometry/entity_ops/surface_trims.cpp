// Psurface trims in one direction by knot insertion: the range's ends are
// inserted to full multiplicity in every row (or column) and the poles and
// knots outside them are dropped.
#include "geometry/entity_ops/surface_trims.h"

#include "frame/run/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/surface_caches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The direction's stored knots: the surface's own for form 'n', else the
// uniform vector of the convention.
std::vector<double> stored_knots(const psurface *s, bool along_u)
{
    int n = along_u ? s->ncols : s->nrows;
    int p = along_u ? s->degree_u : s->degree_v;
    int count = gco_knot_count(n, p);
    std::vector<double> k(static_cast<size_t>(count > 0 ? count : 0));
    const double *own = along_u ? s->uknots : s->vknots;
    if (s->form == 'n' && own)
        std::copy(own, own + count, k.begin());
    else if (count > 0)
        make_uniform_knots(p, count, k.data());
    return k;
}

int trim_direction(psurface *s, double a, double b, bool along_u)
{
    if (!s || !s->rows || s->ncols < 1 || s->nrows < 1)
        return -1;
    std::vector<double> stored = stored_knots(s, along_u);
    if (stored.size() < 2)
        return -1;
    const double f = stored.front(), l = stored.back();
    const double h = 1e-7 * (l - f);
    if (a < f)
        a = f;
    if (b > l)
        b = l;
    if (b < a + 1000.0 * h)
        return -1;
    if (std::fabs(a - f) < 0.1 * h && std::fabs(b - l) < 0.1 * h)
        return 0;

    spline_lines lines;
    lines.degree = along_u ? s->degree_u : s->degree_v;
    lines.n = along_u ? s->ncols : s->nrows;
    lines.lines = along_u ? s->nrows : s->ncols;
    lines.full_knots.reserve(stored.size() + 2);
    lines.full_knots.push_back(f);
    lines.full_knots.insert(lines.full_knots.end(), stored.begin(), stored.end());
    lines.full_knots.push_back(l);
    lines.poles.resize(static_cast<size_t>(lines.lines) * lines.n * GCO_POLE_SIZE);
    for (int line = 0; line < lines.lines; line++) {
        for (int i = 0; i < lines.n; i++) {
            const double *src = along_u ? s->rows[line] + i * GCO_POLE_SIZE : s->rows[i] + line * GCO_POLE_SIZE;
            double *dst = spline_pole_at(lines, line, i);
            double w = s->rational > 0 ? src[3] : 1.0;
            for (int c = 0; c < 3; c++)
                dst[c] = src[c] * w;
            dst[3] = w;
            if (s->rational <= 0)
                dst[3] = src[3];
        }
    }
    if (s->rational > 0) {
        for (int line = 0; line < lines.lines; line++)
            for (int i = 0; i < lines.n; i++)
                if (spline_pole_at(lines, line, i)[3] == 0.0) {
                    progress_error("Error in parametric trimming of surface\n");
                    return -1;
                }
    }
    if (std::fabs(a - f) > h)
        cut_spline_lines(lines, a, h, false);
    if (std::fabs(b - l) > h)
        cut_spline_lines(lines, b, h, true);
    if (lines.n > INT16_MAX || lines.n < lines.degree + 1) {
        progress_error("Error in parametric trimming of surface\n");
        return -1;
    }

    // Write the cut back: new rows, pole block and (form 'n') knots.
    int ncols = along_u ? lines.n : s->ncols;
    int nrows = along_u ? s->nrows : lines.n;
    double **rows = static_cast<double **>(calloc(static_cast<size_t>(nrows), sizeof(double *)));
    double *block = static_cast<double *>(malloc(static_cast<size_t>(nrows) * ncols * GCO_POLE_SIZE * sizeof(double)));
    double *knots = nullptr;
    size_t knot_count = lines.full_knots.size() - 2;
    if (s->form == 'n')
        knots = static_cast<double *>(malloc(knot_count * sizeof(double)));
    if (!rows || !block || (s->form == 'n' && !knots)) {
        free(rows);
        free(block);
        free(knots);
        progress_error("Error in parametric trimming of surface\n");
        return -1;
    }
    for (int r = 0; r < nrows; r++)
        rows[r] = block + static_cast<size_t>(r) * ncols * GCO_POLE_SIZE;
    for (int line = 0; line < lines.lines; line++) {
        for (int i = 0; i < lines.n; i++) {
            const double *src = spline_pole_at(lines, line, i);
            double *dst = along_u ? rows[line] + i * GCO_POLE_SIZE : rows[i] + line * GCO_POLE_SIZE;
            double w = s->rational > 0 ? src[3] : 1.0;
            for (int c = 0; c < 3; c++)
                dst[c] = src[c] / w;
            dst[3] = src[3];
        }
    }
    free(s->rows[0]);
    free(s->rows);
    s->rows = rows;
    if (knots) {
        memcpy(knots, lines.full_knots.data() + 1, knot_count * sizeof(double));
        double **own = along_u ? &s->uknots : &s->vknots;
        free(*own);
        *own = knots;
    }
    if (along_u) {
        s->ncols = static_cast<int16_t>(ncols);
        s->uclosed = 0;
    } else {
        s->nrows = static_cast<int16_t>(nrows);
        s->vclosed = 0;
    }
    s->degen_code = 0;
    if (s->cache)
        free_psurface_cache(&s->cache);
    return 0;
}

}  // namespace

int trim_psurface_u_in_domain(psurface *s, double a, double b)
{
    return trim_direction(s, a, b, true);
}

int trim_psurface_v_in_domain(psurface *s, double a, double b)
{
    return trim_direction(s, a, b, false);
}
