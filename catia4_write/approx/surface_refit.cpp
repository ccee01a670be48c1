// NURBS face surfaces in Bezier form for CATIA V4: Bezier patches taken in
// one pass per direction, breaks in the surface kept, breakpoints
// renumbered, and runs of narrow patches of ruled surfaces merged.
#include "catia4_write/approx/surface_refit.h"

#include "catia4_write/approx/bezier_extraction.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/curve_fitting.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// A surface in Bezier form: homogeneous poles (x w, y w, z w, w), rows
// along v; per direction the breakpoints and, per interior breakpoint,
// whether it keeps a second pole column (a break in the surface).
struct bezier_grid {
    // u runs along a row and v from row to row, so pole (r, c) starts at hp[(r * ncols + c) * 4].
    // The poles stay homogeneous until build_surface divides the weight out.
    int du, dv, ncols, nrows, rational;
    std::vector<double> hp;
    std::vector<double> ubreaks, vbreaks;
    // Same length as the breaks of its direction. The two end entries stay 0, because only
    // interior breakpoints can keep a second column.
    std::vector<int> ukeep, vkeep;
};

double removal_tolerance()
{
    // The tolerance is divided by the units factor to bring it into model units: a factor of 25.4
    // gives about 0.000079. Factors of 1e-4 or less, zero and negative ones included, leave it at
    // 0.002.
    double f = translator_options.units_factor;
    return f > 1e-4 ? 0.002 / f : 0.002;
}

// Arrays kept from call to call (every face surface of a part goes through
// here twice): fresh ones each time left the allocator thousands of small
// freed blocks to merge, a cost that grew with the part.
struct refit_scratch {
    // Each function works in its own members: bezier_form_rows in the first two lines,
    // make_bezier_grid in uk, vk and t, build_surface in poles, grid_uk and grid_vk. Nested calls
    // therefore do not overwrite each other, and a new user needs members of its own.
    std::vector<double> U, stage, work, out;
    std::vector<int> first;
    std::vector<double> uk, vk, t;
    std::vector<double> poles, grid_uk, grid_vk;
    bezier_grid grid;
};

refit_scratch &scratch()
{
    // One set per thread, so threads do not share buffers. Within a thread the contents, the grid
    // included, last only until the next surface is handled.
    thread_local refit_scratch s;
    return s;
}

void transpose(const std::vector<double> &g, int nrows, int ncols, std::vector<double> *t)
{
    // The target must be a different vector from g. In a grid of 2 rows and 3 columns, the pole at
    // row 0, column 2 moves from index 2 to index 2 * 2 + 0 = 4.
    t->resize(g.size());
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c)
            memcpy(&(*t)[(size_t(c) * nrows + r) * 4], &g[(size_t(r) * ncols + c) * 4], sizeof(double) * 4);
}

bool poles_coincide(const double *a, const double *b, double tol)
{
    // The weights must agree almost exactly, and a vanishing weight counts as no match because the
    // coordinates are divided by it below.
    if (std::fabs(a[3] - b[3]) > 1e-12 * (std::fabs(a[3]) + std::fabs(b[3])) || std::fabs(a[3]) < 1e-300)
        return false;
    // The points are compared after division by the weight, coordinate by coordinate, so tol is a
    // length per axis and not a distance in homogeneous space.
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] / a[3] - b[c] / b[3]) > tol)
            return false;
    return true;
}

// The rows of a grid (nrows x ncols poles) in Bezier form along the rows.
int bezier_form_rows(std::vector<double> &grid, int nrows, int *ncols, int p, const double *knots, double tol,
                     std::vector<double> *breaks, std::vector<int> *keep)
{
    // On entry *ncols is the pole count of the input rows. Both it and the grid are replaced only
    // at the end, so a return of -1 leaves them as they were.
    int n = *ncols;
    refit_scratch &sc = scratch();
    std::vector<double> &U = sc.U;
    U.resize(size_t(n + p + 1));
    if (make_bezier_knot_vector(knots, n, p, U.data()) != 0)
        return -1;
    int nspan = count_bezier_spans(U.data(), n, p, nullptr);
    if (nspan < 1)
        return -1;
    breaks->assign(size_t(nspan + 1), 0.0);
    count_bezier_spans(U.data(), n, p, breaks->data());
    std::vector<int> &first = sc.first;  // knot index of each span
    first.clear();
    // Records the last knot index before each non-empty span. The difference between two
    // neighbours is then the multiplicity of the breakpoint between them.
    for (int k = p; k < n; ++k)
        if (U[size_t(k + 1)] > U[size_t(k)])
            first.push_back(k);
    // In stage every span has its own p + 1 poles, so a joint is held twice, as the end of one
    // span and the start of the next. That is what lets the two sides be compared.
    size_t span_size = size_t(p + 1) * 4, row_size = span_size * nspan;
    std::vector<double> &stage = sc.stage, &work = sc.work;
    stage.resize(row_size * nrows);
    work.resize(span_size);
    for (int r = 0; r < nrows; ++r)
        extract_bezier_spans(&grid[size_t(r) * n * 4], n, 4, 4, p, U.data(), &stage[row_size * r], work.data());
    keep->assign(size_t(nspan + 1), 0);
    int extra = 0;
    for (int j = 1; j < nspan; ++j) {
        // A joint within the degree is continuous; beyond it, the two pole
        // columns meet only where they coincide in every row.
        if (first[size_t(j)] - first[size_t(j - 1)] <= p)
            continue;
        // The grid has to stay rectangular, so a gap in a single row is enough to keep the second
        // column for all rows.
        bool same = true;
        for (int r = 0; r < nrows && same; ++r) {
            const double *row = &stage[row_size * r];
            same = poles_coincide(row + span_size * (j - 1) + size_t(p) * 4, row + span_size * j, tol);
        }
        if (!same) {
            (*keep)[size_t(j)] = 1;
            ++extra;
        }
    }
    // Each span adds p poles, plus one for the very first pole and one per kept break. A cubic
    // with 3 spans and one kept break gives 3 * 3 + 1 + 1 = 11.
    int m = p * nspan + 1 + extra;
    std::vector<double> &out = sc.out;
    out.resize(size_t(m) * nrows * 4);
    for (int r = 0; r < nrows; ++r) {
        double *to = &out[size_t(r) * m * 4];
        const double *row = &stage[row_size * r];
        for (int j = 0; j < nspan; ++j) {
            // At a joint that is not kept, the first pole of the right span is dropped and the end
            // pole of the left span serves both. The copied poles must add up to exactly m per
            // row.
            int from = (j == 0 || (*keep)[size_t(j)]) ? 0 : 1;
            size_t count = size_t(p + 1 - from) * 4;
            memcpy(to, row + span_size * j + size_t(from) * 4, sizeof(double) * count);
            to += count;
        }
    }
    // Swapping hands the old buffer to the scratch set for the next call instead of freeing it.
    grid.swap(out);
    *ncols = m;
    return 0;
}

void stored_knots(const psurface *s, int dir, std::vector<double> *knots)
{
    const int p = dir == 0 ? s->degree_u : s->degree_v, n = dir == 0 ? s->ncols : s->nrows;
    knots->resize(size_t(n + p - 1));
    psurface_stored_knots(s, dir, knots->data());
}

int make_bezier_grid(const psurface *s, bezier_grid *g)
{
    // The degree and pole count limits ensure at least one full span per direction. Knot arrays
    // are required only for form 'n', since psurface_stored_knots makes them up for other forms.
    if (!s || !s->rows || s->degree_u < 1 || s->degree_v < 1 || s->ncols < s->degree_u + 1 ||
        s->nrows < s->degree_v + 1 || (s->form == 'n' && (!s->uknots || !s->vknots)))
        return -1;
    g->du = s->degree_u;
    g->dv = s->degree_v;
    g->ncols = s->ncols;
    g->nrows = s->nrows;
    g->rational = s->rational > 0;
    g->hp.resize(size_t(s->ncols) * s->nrows * 4);
    // The poles are read as one contiguous block of four doubles each, starting at the first row.
    const double *all = s->rows[0];
    for (int i = 0; i < s->ncols * s->nrows; ++i) {
        // The weight is multiplied in because splitting a rational surface into Bezier spans is
        // linear only in homogeneous coordinates. For a polynomial surface the fourth double is
        // ignored and 1 is used.
        double w = g->rational ? all[4 * i + 3] : 1.0;
        for (int c = 0; c < 3; ++c)
            g->hp[size_t(4 * i + c)] = w * all[4 * i + c];
        g->hp[size_t(4 * i + 3)] = w;
    }
    double tol = removal_tolerance();
    refit_scratch &sc = scratch();
    stored_knots(s, 0, &sc.uk);
    stored_knots(s, 1, &sc.vk);
    // The u pass updates g->ncols, and the transposes and the v pass depend on that new count. The
    // v pass treats columns as rows, so the same routine serves both directions.
    if (bezier_form_rows(g->hp, g->nrows, &g->ncols, g->du, sc.uk.data(), tol, &g->ubreaks, &g->ukeep) != 0)
        return -1;
    transpose(g->hp, g->nrows, g->ncols, &sc.t);
    if (bezier_form_rows(sc.t, g->ncols, &g->nrows, g->dv, sc.vk.data(), tol, &g->vbreaks, &g->vkeep) != 0)
        return -1;
    transpose(sc.t, g->ncols, g->nrows, &g->hp);
    return 0;
}

// Stored knots of one direction of the grid: blocks of degree copies (one
// more where a break keeps its column), breakpoint values or their numbers.
void grid_knots(const std::vector<double> &breaks, const std::vector<int> &keep, int p, bool numbered,
                std::vector<double> *knots)
{
    // The length comes out as the pole count plus p - 1, which the stored knot form needs. With p
    // = 3, four breakpoints and one kept break it is 3 * 4 + 1 = 13, matching 11 poles.
    std::vector<double> &k = *knots;
    k.clear();
    int last = int(breaks.size()) - 1;
    for (int j = 0; j <= last; ++j) {
        double v = numbered ? double(j) : breaks[size_t(j)];
        int copies = p + (j > 0 && j < last && keep[size_t(j)] ? 1 : 0);
        k.insert(k.end(), size_t(copies), v);
    }
}

int build_surface(const psurface *s, const bezier_grid &g, bool numbered, psurface **out)
{
    // Only poles, knots and sizes come from the grid; origin, closure and the other flags are
    // taken from s. The poles go back to Cartesian form with the weight beside them, the reverse
    // of make_bezier_grid.
    refit_scratch &sc = scratch();
    std::vector<double> &poles = sc.poles;
    poles.resize(g.hp.size());
    for (size_t i = 0; i < g.hp.size(); i += 4) {
        double w = g.hp[i + 3];
        for (int c = 0; c < 3; ++c)
            poles[i + size_t(c)] = g.hp[i + size_t(c)] / w;
        poles[i + 3] = g.rational ? w : 1.0;
    }
    std::vector<double> &uk = sc.grid_uk, &vk = sc.grid_vk;
    grid_knots(g.ubreaks, g.ukeep, g.du, numbered, &uk);
    grid_knots(g.vbreaks, g.vkeep, g.dv, numbered, &vk);
    *out = create_psurface(802, g.du, g.dv, g.ncols, g.nrows, poles.data(), s->extra, uk.data(), vk.data(), s->origin,
                           int(s->uniform_u), int(s->uniform_v), int(s->rational), int(s->uclosed), int(s->vclosed),
                           int(s->iges_type), int(s->planar));
    if (!*out) {
        progress_error("Error - Not enough memory to hold surface\n");
        return -1;
    }
    return 0;
}

// Breakpoints 0, 0.25, 1 are paired with 0, 1, 2. The arrays come from malloc and must be released
// with free_breakpoint_map, which also cleans up here if only one of the two allocations
// succeeded.
int fill_map(const std::vector<double> &breaks, breakpoint_map *map)
{
    map->count = int(breaks.size());
    map->old_values = static_cast<double *>(malloc(sizeof(double) * breaks.size()));
    map->new_values = static_cast<double *>(malloc(sizeof(double) * breaks.size()));
    if (!map->old_values || !map->new_values) {
        free_breakpoint_map(map);
        progress_error("Error - memory allocation failure\n");
        return -1;
    }
    for (size_t j = 0; j < breaks.size(); ++j) {
        map->old_values[j] = breaks[j];
        map->new_values[j] = double(j);
    }
    return 0;
}

// Two boundary curves in Bezier form (degree a, Cartesian poles) and their
// breakpoints; runs of narrow patches merged into one patch each.
// *max_error = the largest deviation of a merged boundary curve (-1 when
// nothing was merged). 0, or -1 when a run cannot be fitted.
int merge_narrow_patches(std::vector<double> curve[2], int a, std::vector<double> &breaks, double width,
                         double *max_error)
{
    // Each curve holds a * np + 1 poles of three doubles, neighbouring patches sharing their end
    // pole, so patch i starts at double 3 * a * i. A single patch has nothing to merge with.
    int np = int(breaks.size()) - 1;
    *max_error = -1.0;
    if (np < 2)
        return 0;
    std::vector<double> chord[2];
    std::vector<int> narrow(static_cast<size_t>(np));
    for (int i = 0; i < np; ++i) {
        for (int b = 0; b < 2; ++b)
            chord[b].push_back(dist(&curve[b][size_t(3 * a * i)], &curve[b][size_t(3 * a * (i + 1))]));
        // The patch is narrow if either boundary is short, even where the other one is long. Width
        // is measured on the chord between the end poles, not along the curve.
        narrow[size_t(i)] = chord[0][size_t(i)] < width || chord[1][size_t(i)] < width;
    }
    std::vector<double> out[2], out_breaks;
    // The output starts with the first pole alone. From here on every output patch appends exactly
    // a poles, its start being the end of the patch before.
    for (int b = 0; b < 2; ++b)
        out[b].assign(curve[b].begin(), curve[b].begin() + 3);
    out_breaks.push_back(breaks[0]);
    std::vector<int> out_start;  // first input patch of each output patch
    int i = 0;
    while (i < np) {
        if (!narrow[size_t(i)]) {
            for (int b = 0; b < 2; ++b)
                out[b].insert(out[b].end(), curve[b].begin() + 3 * (a * i + 1),
                              curve[b].begin() + 3 * (a * (i + 1) + 1));
            out_breaks.push_back(breaks[size_t(i + 1)]);
            out_start.push_back(i);
            ++i;
            continue;
        }
        // n counts the narrow patches after p, so the run covers n + 1 patches. t0 and t1 are its
        // summed chords on the two boundaries.
        int p = i, n = 0;
        double t0 = chord[0][size_t(p)], t1 = chord[1][size_t(p)];
        for (int q = p + 1; q < np && narrow[size_t(q)]; ++q) {
            t0 += chord[0][size_t(q)];
            t1 += chord[1][size_t(q)];
            ++n;
            // A long run is split so that one fit does not have to cover too much. With width 1
            // and chords of 0.95 the test first holds at n = 11; n drops to 9, so ten patches are
            // merged and the last two are left to begin the next run.
            if (t0 > 10 * width && t1 > 10 * width && n > 10) {
                n -= 2;
                break;
            }
        }
        int first = p, last = p, samples_narrow = 1;
        // A run wide enough on both boundaries is merged by itself. Its sample count per patch
        // falls with its length but never below 1: for a = 3, n = 2 gives 3 samples and n = 4
        // gives 1.
        if (n > 0 && t0 > width && t1 > width) {
            last = p + n;
            samples_narrow = (2 * a) / n > 1 ? (2 * a) / n : 1;
        } else if (p + 1 < np) {
            // A run that is too short alone takes in the next patch, wide or narrow, and any
            // narrow ones directly after it, so no narrow patch is left stranded behind it.
            last = p + 1;
            while (last + 1 < np && narrow[size_t(last + 1)])
                ++last;
        } else {
            // A narrow last patch joins the patch written out before it
            // (itself perhaps a merged run): that one is taken back and the
            // new run covers it whole.
            first = out_start.back();
            // out_start cannot be empty here: np is at least 2 and p is the last patch, so an
            // earlier one was written. Dropping a poles and one breakpoint undoes exactly that
            // patch.
            for (int b = 0; b < 2; ++b)
                out[b].resize(out[b].size() - size_t(3 * a));
            out_breaks.pop_back();
            out_start.pop_back();
        }
        double lo = breaks[size_t(first)], hi = breaks[size_t(last + 1)];
        for (int b = 0; b < 2; ++b) {
            // The samples begin and end with the exact end poles of the run at parameters 0 and 1,
            // which the fit holds fixed so that the merged patch still meets its neighbours.
            std::vector<double> samples(curve[b].begin() + 3 * a * first, curve[b].begin() + 3 * a * first + 3),
                params(1, 0.0);
            std::vector<double> deriv(6);
            for (int q = first; q <= last; ++q) {
                // Wide patches get more samples than narrow ones, as they carry more of the shape.
                // The values of t leave out both patch ends: k = 3 gives 0.25, 0.5 and 0.75.
                int k = narrow[size_t(q)] ? samples_narrow : chord[b][size_t(q)] < 5 * width ? a + 1 : 2 * a;
                for (int j = 1; j <= k; ++j) {
                    double t = double(j) / (k + 1);
                    eval_bezier_deriv(&curve[b][size_t(3 * a * q)], a, 3, t, deriv.data());
                    samples.insert(samples.end(), deriv.begin(), deriv.begin() + 3);
                    double bq = breaks[size_t(q)], eq = breaks[size_t(q + 1)];
                    // The parameter follows the original breakpoints, not arc length, so both
                    // boundaries stay in step across the ruling. In a run from 2 to 4, the middle
                    // of patch 3 to 4 gets (3 + 0.5 - 2) / 2 = 0.75.
                    params.push_back((bq + t * (eq - bq) - lo) / (hi - lo));
                }
            }
            samples.insert(samples.end(), curve[b].begin() + 3 * a * (last + 1),
                           curve[b].begin() + 3 * a * (last + 1) + 3);
            params.push_back(1.0);
            std::vector<double> poles(size_t(3 * (a + 1)));
            int count = int(params.size());
            if (fit_bezier_fixed_ends(samples.data(), count, params.data(), 3, a + 1, poles.data()) != 0)
                return -1;
            // Both boundary curves are measured: either may stray most.
            double dev = 0.0, tol = *max_error < 0.0 ? 0.001 * width : *max_error;
            // Once a deviation is known it becomes the tolerance, since samples closer than that
            // cannot raise the maximum and need no re-projection.
            calc_fit_deviation_reproject2(samples.data(), count, params.data(), 3, a + 1, poles.data(), tol, &dev);
            if (dev > *max_error)
                *max_error = dev;
            // The first fitted pole is skipped because the output already ends with it.
            out[b].insert(out[b].end(), poles.begin() + 3, poles.end());
        }
        out_breaks.push_back(hi);
        out_start.push_back(first);
        i = last + 1;
    }
    // Every merge covers at least two patches, so an equal count means that none took place. The
    // inputs are swapped only here, which leaves them unchanged when a fit fails.
    if (int(out_breaks.size()) - 1 < np) {
        curve[0].swap(out[0]);
        curve[1].swap(out[1]);
        breaks.swap(out_breaks);
    } else {
        *max_error = -1.0;
    }
    return 0;
}

// The merge on a polynomial grid with two poles across: patches along v
// when there are two columns, along u when there are two rows. -1 when the
// surface is not of that kind or a run cannot be fitted.
int refit_min_patch_dispatch(bezier_grid *g, double width)
{
    bool along_v = g->ncols == 2 && g->nrows > 2, along_u = g->nrows == 2 && g->ncols > 2;
    // The boundary poles are used below as plain Cartesian points, which holds only when all
    // weights are 1.
    if (g->rational || !(along_v || along_u))
        return -1;
    const std::vector<int> &keep = along_v ? g->vkeep : g->ukeep;
    // A kept break adds a pole, and patch i would no longer start at pole a * i as the merge
    // assumes.
    for (int k : keep)
        if (k)
            return -1;
    int a = along_v ? g->dv : g->du, n = along_v ? g->nrows : g->ncols;
    std::vector<double> curve[2];
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < n; ++i) {
            // Along v, boundary b is column b of a grid two poles wide; along u, it is row b.
            const double *h = &g->hp[size_t(4 * (along_v ? i * 2 + b : b * g->ncols + i))];
            curve[b].insert(curve[b].end(), {h[0], h[1], h[2]});
        }
    std::vector<double> &breaks = along_v ? g->vbreaks : g->ubreaks;
    int before = int(breaks.size());
    double error = -1.0;
    if (merge_narrow_patches(curve, a, breaks, width, &error) != 0)
        return -1;
    // No run was merged, so the grid is still consistent and the call succeeds without a message.
    if (int(breaks.size()) == before)
        return 0;
    int m = int(curve[0].size() / 3);
    std::vector<double> hp(size_t(2 * m * 4));
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < m; ++i) {
            double *h = &hp[size_t(4 * (along_v ? i * 2 + b : b * m + i))];
            memcpy(h, &curve[b][size_t(3 * i)], sizeof(double) * 3);
            h[3] = 1.0;
        }
    g->hp.swap(hp);
    // The keep flags must match the new breakpoint count because grid_knots reads them by
    // breakpoint index.
    if (along_v) {
        g->nrows = m;
        g->vkeep.assign(breaks.size(), 0);
    } else {
        g->ncols = m;
        g->ukeep.assign(breaks.size(), 0);
    }
    progress_info("Talven surface approximation has taken place - max error %f\n", error);
    return 0;
}

int renumber(const psurface *s, double width, breakpoint_map *umap, breakpoint_map *vmap, psurface **out)
{
    *out = nullptr;
    // The maps are cleared first so that they can be freed on any failure path, even before they
    // are filled.
    umap->count = vmap->count = 0;
    umap->old_values = umap->new_values = vmap->old_values = vmap->new_values = nullptr;
    bezier_grid &g = scratch().grid;
    if (make_bezier_grid(s, &g) != 0) {
        progress_error("Error in conversion of surface to Bezier form\n");
        return -1;
    }
    if (width > 0.0) {
        // The merge works on a copy, so if it is refused the grid in Bezier form is still whole
        // and only the renumbering is done.
        bezier_grid trial = g;
        if (refit_min_patch_dispatch(&trial, width) == 0)
            g = trial;
        else
            progress_info("Error in talven refit option\n");
    }
    // The maps are filled after the merge, so their old values are the surviving breakpoints only.
    // If the v map fails it has already freed itself and the u map is released here; freeing an
    // emptied map again is harmless.
    if (fill_map(g.ubreaks, umap) != 0 || fill_map(g.vbreaks, vmap) != 0) {
        free_breakpoint_map(umap);
        return -1;
    }
    // After any return of -1 both maps are empty and *out is null, so the caller has nothing to
    // release.
    if (build_surface(s, g, true, out) != 0) {
        free_breakpoint_map(umap);
        free_breakpoint_map(vmap);
        return -1;
    }
    return 0;
}
}  // namespace

void free_breakpoint_map(breakpoint_map *map)
{
    free(map->old_values);
    free(map->new_values);
    // Null pointers make a second call on the same map harmless. The map structure itself belongs
    // to the caller.
    map->old_values = map->new_values = nullptr;
    map->count = 0;
}

int copy_psurface_bezier_form(const psurface *s, psurface **out)
{
    *out = nullptr;
    bezier_grid &g = scratch().grid;
    if (make_bezier_grid(s, &g) != 0) {
        progress_error("Error in conversion of surface to Bezier form\n");
        return -1;
    }
    return build_surface(s, g, false, out);
}

int renumber_psurface_bezier_form(const psurface *s, breakpoint_map *umap, breakpoint_map *vmap, psurface **out)
{
    // A width of 0 skips the merge.
    return renumber(s, 0.0, umap, vmap, out);
}

int refit_psurface_min_patch(const psurface *s, double width, breakpoint_map *umap, breakpoint_map *vmap,
                             psurface **out)
{
    return renumber(s, width, umap, vmap, out);
}

int calc_fit_deviation_reproject2(const double *samples, int count, const double *params, int dim, int order,
                                  const double *poles, double tolerance, double *deviation)
{
    // out receives the point followed by the first derivative, dim values each, so dim may be at
    // most 3.
    double worst = 0.0, out[6];
    for (int i = 0; i < count; ++i) {
        const double *q = samples + size_t(i) * dim;
        double t = params[i], d2 = 0.0;
        for (int step = 0; step <= 2; ++step) {
            eval_bezier_deriv(poles, order - 1, dim, t, out);
            double e2 = 0.0, rd = 0.0, dd = 0.0;
            for (int c = 0; c < dim; ++c) {
                e2 += (q[c] - out[c]) * (q[c] - out[c]);
                rd += (q[c] - out[c]) * out[dim + c];
                dd += out[dim + c] * out[dim + c];
            }
            // The smallest distance found over the evaluations counts, so a step that moves away
            // from the sample does not worsen the result.
            if (step == 0 || e2 < d2)
                d2 = e2;
            // Stops when the sample is within tolerance, can no longer raise the maximum, or the
            // derivative is zero and gives no direction to move in.
            if (d2 <= tolerance * tolerance || d2 <= worst || !(dd > 0.0))
                break;
            // Moves the parameter by the offset projected on the tangent. An offset of (0.3, 0, 0)
            // with derivative (3, 0, 0) gives 0.9 / 9 = 0.1.
            t += rd / dd;
        }
        if (d2 > worst)
            worst = d2;
    }
    *deviation = std::sqrt(worst);
    return 0;
}

void psurface_stored_knots(const psurface *s, int v_direction, double *knots)
{
    const int p = v_direction ? s->degree_v : s->degree_u, n = v_direction ? s->nrows : s->ncols;
    const double *k = v_direction ? s->vknots : s->uknots;
    // Form 'n' without knots falls through to the last branch. There a cubic with 4 poles gets 0,
    // 0, 0, 1, 1, 1, the outermost knot at each end not being stored.
    if (s->form == 'n' && k)
        memcpy(knots, k, sizeof(double) * size_t(n + p - 1));
    else if (s->form == 's')
        make_uniform_knots(p, n + p - 1, knots);
    else
        for (int i = 0; i < n + p - 1; ++i)
            knots[i] = i < p ? 0.0 : 1.0;
}
