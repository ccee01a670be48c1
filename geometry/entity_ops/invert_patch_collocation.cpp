// The inverted collocation matrices of a continuity fit, patch by patch.
#include "geometry/entity_ops/continuity_fit.h"

#include "frame/run/run_log.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"

#include <vector>

namespace {
// Fills, for each patch, a square matrix of basis values at its degree + 1 samples, a row per
// sample and a column per pole, and stores its column sums, first pole and inverse. The first
// failing evaluation or inversion ends the run through downgraded, which warns and gives -1.
// Results of earlier patches are already written by then, so the outputs count only when 0 is
// returned.
int downgraded(void)
{
    progress_warning("Warning: continuity calculation matrix inversion failed\n");
    progress_warning("Continuity optimisation downgraded for this data\n");
    return -1;
}
}  // namespace

int invert_patch_collocation(int npatches, int degree, int nknots, const double *knots,
                             const double *samples_knot, double *inverses, double *weights, int *first_pole)
{
    const int n = degree + 1;
    std::vector<double> matrix(size_t(n) * size_t(n)), basis(n);
    for (int patch = 0; patch < npatches; ++patch) {
        const double *samples = samples_knot + size_t(patch) * size_t(n);
        int first0 = 0;
        for (double &m : matrix)
            m = 0.0;
        for (int k = 0; k < n; ++k) {
            int first = 0;
            if (eval_bspline_basis(nknots, degree, knots, samples[k], 0, basis.data(), &first) != 0)
                return downgraded();
            if (k == 0)
                first0 = first;
            // Columns are counted from the first pole of the patch's first sample. In degree 3, if
            // that is 4 and a later sample starts at 5, its values go to columns 1 to 3 and the
            // fourth is left out.
            const int shift = first - first0;
            for (int j = 0; j + shift < n && j < n; ++j)
                if (j + shift >= 0)
                    matrix[size_t(k) * size_t(n) + size_t(j + shift)] = basis[size_t(j)];
        }
        double *w = weights + size_t(patch) * size_t(n);
        for (int l = 0; l < n; ++l) {
            w[l] = 0.0;
            for (int k = 0; k < n; ++k)
                w[l] += matrix[size_t(k) * size_t(n) + size_t(l)];
        }
        first_pole[patch] = first0;
        if (util_invert_matrix(matrix.data(), n, inverses + size_t(patch) * size_t(n) * size_t(n)) != 0)
            return downgraded();
    }
    return 0;
}
