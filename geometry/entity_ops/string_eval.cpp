// Strings (polylines) as curves: the first section, parameterised by point
// index, and the line that a two-point string stands for.
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_string.h"

namespace {

// The first section's points and count, or null when it has fewer than two
// points (no segment to evaluate).
const double *first_section(const string *s, int *n)
{
    if (!s || s->nsections < 1 || !s->sections)
        return nullptr;
    const section &sec = s->sections[0];
    if (sec.npoints < 2 || !sec.points)
        return nullptr;
    *n = sec.npoints;
    return sec.points;
}

// Point (and with `deriv` the segment difference) of a polyline at the
// point-index parameter h; beyond either end the end segment goes on.
void polyline_at(const double *P, int n, double h, int deriv, double *out)
{
    int i;
    if (h < 1.0)
        i = 0;
    else if (h < n - 1)
        i = (int)h;
    else
        i = n - 2;
    double f = h - i;
    const double *a = P + 3 * i, *b = a + 3;
    for (int c = 0; c < 3; c++) {
        out[c] = (1.0 - f) * a[c] + f * b[c];
        if (deriv)
            out[3 + c] = b[c] - a[c];
    }
}

int eval_polyline(const string *s, int nparams, const double *params, int mode, int deriv, double *out)
{
    int n = 0;
    const double *P = first_section(s, &n);
    if (!P)
        return -1;
    const int step = deriv ? 6 : 3;
    for (int k = 0; k < nparams; k++) {
        double h = (mode == 1) ? params[k] * (n - 1) : params[k];
        polyline_at(P, n, h, deriv, out + step * k);
    }
    return 0;
}

}  // namespace

int eval_string(const string *s, int nparams, const double *params, int mode, double *out)
{
    return eval_polyline(s, nparams, params, mode, 0, out);
}

int eval_string_deriv(const string *s, int nparams, const double *params, int mode, double *out)
{
    return eval_polyline(s, nparams, params, mode, 1, out);
}

int get_line_from_string(const string *s, double ends[6], double direction[3])
{
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npoints != 2 || !s->sections[0].points)
        return -1;
    const double *P = s->sections[0].points;
    for (int c = 0; c < 6; c++)
        ends[c] = P[c];
    util_subtract_vectors(P + 3, P, direction);
    if (util_normalise_vector(direction) != 0) {
        progress_error("ERROR: string length too small (< 0. 0000000001) - not processed\n");
        return -1;
    }
    return 0;
}
