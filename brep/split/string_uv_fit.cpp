// String-edge uv fitting; see string_uv_fit.h.
#include "brep/split/string_uv_fit.h"

#include "brep/split/uv_hermite_fit.h"

#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/curve_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns a polyline of uv samples into one cubic pcurve, taking a straight line instead whenever
// the samples allow it. Otherwise the samples are cut into runs of equal length that share their
// end samples, and each run goes through fit_piece, which hands back knots on [0, 1] with the
// chord length that goes with them. The pieces are appended in sample order, and each join reads
// the last leg and last span that the piece before it left in Lp and Sp. The repair of end samples
// on collapsed sides stands apart from the fit and edits the uv array in place.
const double kStringFitTol = 1e-4;
// The highest degree that the 2D Bezier evaluator accepts.
const int kStringMaxBezierDegree = 20;

double sf_len(const double *a, const double *b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

bool sf_on_side(const double *p, double tol, int ucode, int vcode, const double box[4])
{
    return ((ucode == 1 || ucode == 3) && std::fabs(p[0] - box[0]) < tol) ||
           ((ucode == 2 || ucode == 3) && std::fabs(p[0] - box[2]) < tol) ||
           ((vcode == 1 || vcode == 3) && std::fabs(p[1] - box[1]) < tol) ||
           ((vcode == 2 || vcode == 3) && std::fabs(p[1] - box[3]) < tol);
}

// The cubic B-spline of one piece on [0, 1] (knots) and its chord length.
struct string_piece {
    std::vector<double> knots, poles;
    double L = 0.0;
};

int fit_piece(const double *uv, int a, string_piece *pc)
{
    const int np = a + 1;
    std::vector<double> par(np);
    calc_chord_parameters(np, uv, 2, par.data());
    pc->L = par[np - 1];
    // The negated test refuses a NaN length as well as zero; the division below needs a positive
    // one.
    if (!(pc->L > 0.0))
        return -1;
    for (double &p : par)
        p /= pc->L;
    // Up to 12 intervals the degree is two below the interval count, and beyond that it stays at
    // 10: 3 intervals give 1, 11 give 9.
    const int degree = std::min(a > 11 ? 10 : a - 2, kStringMaxBezierDegree);
    if (degree < 1)
        return -1;
    std::vector<double> bez(2 * (size_t)(degree + 1));
    for (int round = 0; round < 3; round++) {
        if (fit_bezier_fixed_ends(uv, np, par.data(), 2, degree + 1, bez.data()) != 0)
            return -1;
        double step = 0.0, err2 = 0.0;
        correct_fit_parameters(bez.data(), degree + 1, np, uv, 2, par.data(), &step, &err2);
        if (!(err2 > kStringFitTol * kStringFitTol))
            break;
    }
    int ns = 0;
    double splits[101];
    find_bezier_split_params(bez.data(), degree + 1, kStringFitTol, 2, &ns, splits);
    // A cubic with ns single interior knots has ns + 4 poles, so this limit keeps the poles within
    // the a + 1 samples: a = 8 admits 5 splits, hence 9 poles for 9 samples.
    if (ns > a - 3)
        return -1;
    remove_empty_knot_spans(&ns, splits, np, par.data());
    int nk = 0;
    double *knots = nullptr;
    make_knot_vector_with_multiplicity(ns, splits, 3, 1, &nk, &knots);
    if (!knots)
        return -1;
    pc->knots.assign(knots, knots + nk);
    std::free(knots);
    // Knot vectors here leave out the outermost knot at each end, so a cubic has two more knots
    // than poles.
    const int npoles = nk - 2;
    pc->poles.assign(2 * (size_t)npoles, 0.0);
    return fit_bspline_least_squares(np, uv, par.data(), 3, 2, nk, pc->knots.data(), npoles, pc->poles.data()) == 0
               ? 0
               : -1;
}

}  // namespace

int fix_string_uv_pole_ends(int n, double tol, double *uv, int ucode, int vcode, const double box[4])
{
    if (n < 2)
        return 0;
    for (int end = 0; end < 2; end++) {
        double *p = uv + 2 * (end ? n - 1 : 0);
        if (!sf_on_side(p, tol, ucode, vcode, box))
            continue;
        const double *q1 = uv + 2 * (end ? n - 2 : 1);
        const double *q2 = n >= 3 ? uv + 2 * (end ? n - 3 : 2) : q1;
        // The free coordinate f follows the other one, g, along the line of
        // the two neighbours.
        const int g = ucode ? 0 : (vcode ? 1 : -1);
        if (g < 0)
            continue;
        const int f = 1 - g;
        // Neighbours with equal g would divide by zero, so the nearer one's f is copied. Otherwise
        // q1 = (0.1, 0.5), q2 = (0.2, 0.6) and p at u = 0 give v = 0.4.
        if (n < 4 || !(std::fabs(q1[g] - q2[g]) > 1e-7))
            p[f] = q1[f];
        else
            p[f] = q1[f] + (q1[f] - q2[f]) / (q1[g] - q2[g]) * (p[g] - q1[g]);
    }
    return 0;
}

int fit_string_uv_bspline(const double *uv, int n, int a, pcurve **out)
{
    *out = nullptr;
    if (make_straight_uv_pcurve(uv, n, out) == 0)
        return 0;
    if (a < 3 || n < a + 1 || (n - 1) % a != 0)
        return -1;
    // With n = 25 and a = 8 the three pieces start at samples 0, 8 and 16, so samples 8 and 16
    // belong to two pieces each.
    const int p = (n - 1) / a;
    std::vector<double> knots, poles;  // stored knots, poles (u, v)
    double Lp = 0.0, Sp = 0.0;
    for (int i = 0; i < p; i++) {
        string_piece pc;
        if (fit_piece(uv + 2 * (size_t)i * a, a, &pc) != 0)
            return -1;
        const int nk = (int)pc.knots.size(), np = (int)pc.poles.size() / 2;
        if (i == 0) {
            for (double k : pc.knots)
                knots.push_back(k * pc.L);
            poles = pc.poles;
        } else {
            const double *P0 = pc.poles.data(), *P1 = P0 + 2;
            const double c = sf_len(P0, P1);
            const double s_new = (pc.knots[3] - pc.knots[0]) * pc.L;
            const size_t last = poles.size() / 2 - 1;
            const double *Pp = &poles[2 * (last - 1)];
            const double lam = Lp / (c + Lp);
            const double J[2] = {Pp[0] + lam * (P1[0] - Pp[0]), Pp[1] + lam * (P1[1] - Pp[1])};
            if (sf_len(P0, J) < kStringFitTol) {
                // Tangent join: the junction knot stays twice and its pole goes.
                poles.resize(poles.size() - 2);
                // One knot leaves with one pole, which keeps two more knots than poles. Two pieces
                // of 6 knots and 4 poles join to 9 and 7, or to 8 and 6 here.
                knots.pop_back();
            }
            const double scale = (Lp > 0.0 && s_new > 0.0) ? c * Sp * pc.L / (Lp * s_new) : pc.L;
            const double base = knots.back();
            // The three leading zero knots of the piece are skipped because the junction knots
            // already stored stand in for them.
            for (int k = 3; k < nk; k++)
                knots.push_back(base + scale * pc.knots[k]);
            poles.insert(poles.end(), pc.poles.begin() + 2, pc.poles.end());
        }
        const size_t last = poles.size() / 2 - 1;
        Lp = sf_len(&poles[2 * last], &poles[2 * (last - 1)]);
        Sp = (pc.knots[nk - 1] - pc.knots[nk - 4]) * pc.L;
        (void)np;
    }
    const int npoles = (int)poles.size() / 2;
    std::vector<double> P4(4 * (size_t)npoles);
    for (int j = 0; j < npoles; j++) {
        P4[4 * j] = poles[2 * j];
        P4[4 * j + 1] = poles[2 * j + 1];
        P4[4 * j + 2] = 0.0;
        P4[4 * j + 3] = 1.0;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {knots.front(), knots.back()};
    *out = create_pcurve(702, 3, npoles, P4.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}
