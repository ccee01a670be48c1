// A psurface into kernel patches.
#include "parasolid/geometry/ps_patches.h"

#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/knot_multiplicities.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_surfaces.h"
#include "platform/kernel_ki/ki_codes.h"

#include <cstdlib>
#include <vector>

namespace {

// The break values of one direction.
std::vector<double> break_values(const double *stored, int n, int degree, char form)
{
    // The stored form has n + degree - 1 knots, for example 9 for degree 3 and 7 poles. Uniform
    // knots stand in when the form is not 'n' or no knots are stored.
    std::vector<double> knots(static_cast<size_t>(n + degree - 1));
    if (form == 'n' && stored != nullptr)
        knots.assign(stored, stored + n + degree - 1);
    else
        make_uniform_knots(degree, n + degree - 1, knots.data());
    int count = 0;
    double *values = nullptr;
    int *mults = nullptr;
    // Only the first n knots are counted, so the last value usually shows less than its full
    // multiplicity. For degree 3, 7 poles and knots 0 0 0 1 1 1 2 2 2, the counts of 0, 1 and 2
    // are 3, 3 and 1. That is why the loop below takes both end values whatever their count; here
    // it gives breaks 0, 1, 2 and two patches.
    get_knot_multiplicities(knots.data(), n, &count, &values, &mults);
    std::vector<double> breaks;
    for (int i = 0; i < count; i++)
        if (i == 0 || i == count - 1 || mults[i] == degree)
            breaks.push_back(values[i]);
    std::free(values);
    std::free(mults);
    // One break alone would mean no patch at all; adding the last knot gives one interval.
    if (breaks.size() == 1)
        breaks.push_back(knots.back());
    return breaks;
}

// The boundary curve of a patch at normalised value 0 or 1 of the fixed
// direction (dir 1 fixes u), its tag in *edge; its first and last point
// as kernel points in *start and *end when asked for.
int patch_edge(const psurface *patch, int dir, double value, int *edge, int *start, int *end)
{
    pcurve *iso = nullptr;
    // From here on this function owns iso, and each way out has to free it.
    if (extract_psurface_iso_curve(patch, dir, value, 1, &iso) != 0 || iso == nullptr) {
        free_pcurve(&iso);
        return progress_error_ret("Error in Parasolid surface edge definition\n");
    }
    int result = create_ps_bcurve(iso, 1, edge);
    if (result != 0) {
        free_pcurve(&iso);
        return progress_error_ret("Error in Parasolid surface edge creation\n");
    }
    for (int which = 0; which < 2; which++) {
        int *out = which == 0 ? start : end;
        if (out == nullptr)
            continue;
        // Poles lie four doubles apart and are relative to the curve's origin, so with 5 poles the
        // last starts at offset 16 and the origin is added. No scaling is done here because
        // create_ps_point takes store coordinates.
        const double *pole = iso->points + 4 * (which == 0 ? 0 : iso->npoints - 1);
        double xyz[3] = {pole[0] + iso->origin[0], pole[1] + iso->origin[1], pole[2] + iso->origin[2]};
        if (create_ps_point(xyz, out) != 0) {
            free_pcurve(&iso);
            return progress_error_ret("Error in Parasolid surface vertex creation\n");
        }
    }
    free_pcurve(&iso);
    return 0;
}

}  // namespace

// Cuts the surface at its breaks and walks the patches row by row. Each patch supplies its own
// bottom and left edge and the start point of the bottom edge; only the last patch of an open
// direction adds the far edge. Neighbours therefore share one curve and one point instead of each
// making their own.
int split_psurface_patches_ps(const psurface *rd, int closed_u, int closed_v, int *nu_out, int *nv_out, int **surfaces,
                              int **edges, int **vertices)
{
    *surfaces = *edges = *vertices = nullptr;
    *nu_out = *nv_out = 0;
    std::vector<double> ub = break_values(rd->uknots, rd->ncols, rd->degree_u, rd->form);
    std::vector<double> vb = break_values(rd->vknots, rd->nrows, rd->degree_v, rd->form);
    int nu = static_cast<int>(ub.size()) - 1, nv = static_cast<int>(vb.size()) - 1;
    int cu = closed_u ? 1 : 0, cv = closed_v ? 1 : 0;
    // In a closed direction with one patch, the two opposite edges of that patch would be the same
    // curve. Halving the interval, for example 0, 1 into 0, 0.5, 1, gives each patch two different
    // edges. A surface with one patch in both directions is not cut.
    if (cv && nv == 1 && nu > 1) {
        vb.insert(vb.begin() + 1, 0.5 * (vb[0] + vb[1]));
        nv = 2;
    } else if (cu && nu == 1 && nv > 1) {
        ub.insert(ub.begin() + 1, 0.5 * (ub[0] + ub[1]));
        nu = 2;
    }
    if (nu == 1 && nv == 1) {
        int surface = 0, body = 0;
        // If either call fails, control goes on to the general path, which also handles one patch
        // by one and skips the trims.
        if (create_ps_bsurface(rd, &surface) == 0 && create_ps_surface_sheet(surface, &body) == 0) {
            *surfaces = static_cast<int *>(std::malloc(sizeof(int)));
            *edges = static_cast<int *>(std::malloc(sizeof(int)));
            if (*surfaces == nullptr || *edges == nullptr) {
                std::free(*surfaces);
                std::free(*edges);
                *surfaces = *edges = nullptr;
                return progress_error_ret("Error in Parasolid surface patch creation\n");
            }
            (*surfaces)[0] = body;
            (*edges)[0] = KI_crtoby_ok;
            *nu_out = *nv_out = 1;
            return 0;
        }
    }
    int *s = static_cast<int *>(std::calloc(static_cast<size_t>(nu) * nv, sizeof(int)));
    // Sized for the open case and zeroed, so slots that a closed direction does not use read as 0.
    // With nu 2 and nv 3 there are 17 edges: 8 along u and 9 along v.
    int *e = static_cast<int *>(std::calloc(static_cast<size_t>(nu + nv * (2 * nu + 1)), sizeof(int)));
    int *v = static_cast<int *>(std::calloc(static_cast<size_t>(nu + 1) * (nv + 1), sizeof(int)));
    int result = s != nullptr && e != nullptr && v != nullptr ? 0 : -1;
    if (result != 0)
        progress_error("Error in Parasolid surface patch creation\n");
    // Index of the first edge along v. An open v direction has nv + 1 rows of edges before it, a
    // closed one nv, since its top row is the first row again.
    int B = nu * (nv - cv + 1);
    for (int r = 0; r < nv && result == 0; r++)
        for (int k = 0; k < nu && result == 0; k++) {
            psurface *source = const_cast<psurface *>(rd);
            // Trimming changes the psurface it is given, so every patch starts from a fresh copy
            // and rd stays whole. The cast only satisfies the parameter type of copy_psurface.
            psurface *patch = copy_psurface(&source);
            if (patch == nullptr) {
                result = progress_error_ret("Error in Parasolid surface patch creation\n");
                break;
            }
            if (nv > 1 && trim_psurface_v(patch, vb[r], vb[r + 1]) != 0)
                result = progress_error_ret("Error in surface vtrim for patch creation\n");
            else if (nu > 1 && trim_psurface_u(patch, ub[k], ub[k + 1]) != 0)
                result = progress_error_ret("Error in surface utrim for patch creation\n");
            else if (create_ps_bsurface(patch, &s[r * nu + k]) != 0)
                result = progress_error_ret("Error in Parasolid surface patch creation\n");
            // In a closed direction the far side of the last patch is the near side of the first,
            // so it is not made again.
            bool last_u = k == nu - 1 && !cu, last_v = r == nv - 1 && !cv;
            // A row of points holds nu + 1 entries when u is open and nu when it is closed. The
            // end point is asked for only when u is open, so its plain nu + 1 stride agrees: with
            // nu 2, patch r 1, k 1 runs from point 4 to point 5.
            if (result == 0)
                result = patch_edge(patch, 2, 0, &e[r * nu + k], &v[r * (nu - cu + 1) + k],
                                    last_u ? &v[r * (nu + 1) + k + 1] : nullptr);
            if (result == 0 && last_v)
                result = patch_edge(patch, 2, 1, &e[(r + 1) * nu + k], &v[(r + 1) * (nu - cu + 1) + k],
                                    last_u ? &v[(r + 1) * (nu + 1) + k + 1] : nullptr);
            // The edges along u have already made the corner points, so the side edges ask for
            // none.
            if (result == 0)
                result = patch_edge(patch, 1, 0, &e[B + r * (nu - cu + 1) + k], nullptr, nullptr);
            if (result == 0 && last_u)
                result = patch_edge(patch, 1, 1, &e[B + r * (nu + 1) + k + 1], nullptr, nullptr);
            // Failures above only set result, so the patch is freed here in those cases too.
            free_psurface(&patch);
        }
    // The outputs are filled only after every patch has worked; until then they hold null and 0.
    if (result != 0) {
        std::free(s);
        std::free(e);
        std::free(v);
        return -1;
    }
    *surfaces = s;
    *edges = e;
    *vertices = v;
    *nu_out = nu;
    *nv_out = nv;
    return 0;
}
