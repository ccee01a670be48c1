// Open CASCADE forms of our curves, as a reference in tests only (present
// when the build found Open CASCADE: QX_HAVE_OCCT).
#ifndef QX_TESTS_GEOMETRY_OCCT_REFERENCE_H
#define QX_TESTS_GEOMETRY_OCCT_REFERENCE_H

#ifdef QX_HAVE_OCCT

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "gco/records/rec_psurface.h"
#include "geometry/kernels/bspline_eval.h"

#include <vector>

// Our stored knots (npoles + degree - 1 values) as Open CASCADE's distinct
// knots and multiplicities: the stored vector with its first and last value
// put back.
inline void occt_knots_of(const double *stored, int npoles, int degree, std::vector<double> *knots,
                          std::vector<int> *mults)
{
    const int n = npoles + degree - 1;
    std::vector<double> full;
    full.push_back(stored[0]);
    full.insert(full.end(), stored, stored + n);
    full.push_back(stored[n - 1]);
    knots->clear();
    mults->clear();
    for (double k : full) {
        if (!knots->empty() && k == knots->back())
            mults->back()++;
        else {
            knots->push_back(k);
            mults->push_back(1);
        }
    }
}

// poles: npoles x 3; weights null for a polynomial curve.
inline Handle(Geom_BSplineCurve)
    occt_curve_of(const double *poles, const double *weights, const double *stored, int npoles, int degree)
{
    std::vector<double> k;
    std::vector<int> m;
    occt_knots_of(stored, npoles, degree, &k, &m);
    TColgp_Array1OfPnt P(1, npoles);
    TColStd_Array1OfReal W(1, npoles);
    for (int i = 0; i < npoles; i++) {
        P.SetValue(i + 1, gp_Pnt(poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]));
        W.SetValue(i + 1, weights ? weights[i] : 1.0);
    }
    TColStd_Array1OfReal K(1, (int)k.size());
    TColStd_Array1OfInteger M(1, (int)k.size());
    for (size_t i = 0; i < k.size(); i++) {
        K.SetValue((int)i + 1, k[i]);
        M.SetValue((int)i + 1, m[i]);
    }
    if (weights)
        return new Geom_BSplineCurve(P, W, K, M, degree);
    return new Geom_BSplineCurve(P, K, M, degree);
}

// A psurface of any form (uniform knots for 's' and 'z') with its origin
// added to the poles; weights only when the record is rational.
inline Handle(Geom_BSplineSurface) occt_surface_of(const psurface *s)
{
    const int nc = s->ncols, nr = s->nrows, pu = s->degree_u, pv = s->degree_v;
    std::vector<double> U(nc + pu - 1), V(nr + pv - 1);
    if (s->form == 'n') {
        U.assign(s->uknots, s->uknots + U.size());
        V.assign(s->vknots, s->vknots + V.size());
    } else {
        make_uniform_knots(pu, (int)U.size(), U.data());
        make_uniform_knots(pv, (int)V.size(), V.data());
    }
    TColgp_Array2OfPnt P(1, nc, 1, nr);
    TColStd_Array2OfReal W(1, nc, 1, nr);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const double *q = s->rows[r] + 4 * c;
            P.SetValue(c + 1, r + 1, gp_Pnt(q[0] + s->origin[0], q[1] + s->origin[1], q[2] + s->origin[2]));
            W.SetValue(c + 1, r + 1, s->rational > 0 ? q[3] : 1.0);
        }
    std::vector<double> ku, kv;
    std::vector<int> mu, mv;
    occt_knots_of(U.data(), nc, pu, &ku, &mu);
    occt_knots_of(V.data(), nr, pv, &kv, &mv);
    TColStd_Array1OfReal KU(1, (int)ku.size()), KV(1, (int)kv.size());
    TColStd_Array1OfInteger MU(1, (int)ku.size()), MV(1, (int)kv.size());
    for (size_t i = 0; i < ku.size(); i++) {
        KU.SetValue((int)i + 1, ku[i]);
        MU.SetValue((int)i + 1, mu[i]);
    }
    for (size_t i = 0; i < kv.size(); i++) {
        KV.SetValue((int)i + 1, kv[i]);
        MV.SetValue((int)i + 1, mv[i]);
    }
    if (s->rational > 0)
        return new Geom_BSplineSurface(P, W, KU, KV, MU, MV, pu, pv);
    return new Geom_BSplineSurface(P, KU, KV, MU, MV, pu, pv);
}

#endif
#endif
