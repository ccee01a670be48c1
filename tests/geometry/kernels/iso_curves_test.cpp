// Iso curves of every surface kind: exact pcurves of psurfaces in all
// forms, circles, rulings and moved or turned generators of the swept and
// analytic surfaces; the iso test of u,v curves and straight u,v lines.
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_inversion_steps.h"
#include "geometry/kernels/surface_iso_curves.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/surface_records.h"

#ifdef QX_HAVE_OCCT
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A psurface of 6 x 5 poles, degrees 3 and 2, in the given form; rational
// weights from the pole grid when rational.
psurface *iso_test_surface(char form, int rational)
{
    const int du = 3, dv = 2;
    int nc = 6, nr = 5;
    // A 'z' surface is a single Bezier patch, so each direction has exactly degree + 1 poles: 4
    // columns and 3 rows here, whatever the defaults above say.
    if (form == 'z') {
        nc = du + 1;
        nr = dv + 1;
    }
    std::vector<double> poles = make_pole_grid(nc, nr, 17u + (unsigned)form);
    // Poles are packed x, y, z, w, so the weights sit at indices 3, 7, 11 and so on. A
    // non-rational surface needs them all at 1, or the grid's own weights would contradict its
    // rational flag.
    if (!rational)
        for (size_t i = 3; i < poles.size(); i += 4)
            poles[i] = 1.0;
    // A non-zero origin makes surface points differ from the bare pole coordinates, so an iso
    // curve that dropped the origin would miss the surface by more than two units.
    const double origin[3] = {1.5, -2.0, 0.25};
    psurface *s = nullptr;
    if (form == 'n') {
        s = make_nurbs_surface(du, dv, nc, nr, poles, make_stored_knots(du, nc, 2.0, 0), make_stored_knots(dv, nr, 3.0),
                               rational, origin);
    } else {
        s = create_psurface(form == 's' ? 800 : 801, du, dv, nc, nr, poles.data(), 0.0);
        // This create call is given neither a rational flag nor an origin, so both are set on the
        // finished record, before anything evaluates it.
        s->rational = (int16_t)rational;
        for (int x = 0; x < 3; x++)
            s->origin[x] = origin[x];
    }
    return s;
}

// Picks the extractor that serves the surface's form: stored knots for 'n', uniform or Bezier for
// the rest. dir 1 fixes u and dir 2 fixes v; normalised tells whether value is a fraction of that
// range or a raw parameter. The caller frees the curve.
int iso_extract(const psurface *s, int dir, double value, int normalised, pcurve **out)
{
    if (s->form == 'n')
        return extract_nurbs_psurface_iso_curve(s, dir, value, normalised, out);
    return extract_bsurface_iso_curve(s, dir, value, normalised, out);
}

struct iso_psurface_case {
    char form;
    int rational;
    int dir;
    double fraction;  // of the fixed direction's range
};

}  // namespace

// Cuts each surface twice, once by raw parameter and once by fraction, and compares both curves
// with the surface evaluator point by point. The table covers both directions and both weight
// kinds for each form, with some cuts exactly at the ends of the range.
TEST(PsurfaceIsoCurves, EvaluateToSurfacePointsInEveryForm)
{
    const iso_psurface_case cases[] = {
        {'n', 0, 1, 0.37}, {'n', 0, 2, 0.81}, {'n', 1, 1, 0.5},  {'n', 1, 2, 0.13}, {'n', 1, 1, 0.0},
        {'n', 0, 2, 1.0},  {'s', 0, 1, 0.42}, {'s', 0, 2, 0.66}, {'s', 1, 1, 0.29}, {'s', 1, 2, 1.0},
        {'z', 0, 1, 0.5},  {'z', 0, 2, 0.25}, {'z', 1, 1, 0.77}, {'z', 1, 2, 0.0},
    };
    for (const iso_psurface_case &c : cases) {
        psurface *s = iso_test_surface(c.form, c.rational);
        double box[4];
        get_psurface_extents(s, box);
        // The extents come as u start, v start, u end, v end. For the uniform case with fraction
        // 0.42, u runs from 0 to 3, so the raw value is 0 + 0.42 * 3 = 1.26.
        const double lo = c.dir == 1 ? box[0] : box[1], hi = c.dir == 1 ? box[2] : box[3];
        const double value = lo + c.fraction * (hi - lo);
        // Both the raw parameter and the fraction reach the same curve.
        pcurve *pc = nullptr, *pn = nullptr;
        ASSERT_EQ(iso_extract(s, c.dir, value, 0, &pc), 0) << c.form << c.dir;
        ASSERT_EQ(iso_extract(s, c.dir, c.fraction, 1, &pn), 0);
        EXPECT_EQ(pc->rational, c.rational);
        // A cut at fixed u runs along v, so it takes one pole from each row and inherits the v
        // degree; a cut at fixed v does the same with columns and u.
        EXPECT_EQ(pc->npoints, c.dir == 1 ? s->nrows : s->ncols);
        EXPECT_EQ(pc->degree, c.dir == 1 ? s->degree_v : s->degree_u);
        // Stored knots number npoints + degree - 1, without the extra knot at each end that some
        // libraries keep. Five poles of degree 2 give 6 knots, so the last one is at index 5 + 2 -
        // 2 = 5.
        const double t0 = pc->knots[0], t1 = pc->knots[pc->npoints + pc->degree - 2];
        EXPECT_DOUBLE_EQ(t0, c.dir == 1 ? box[1] : box[0]);
        EXPECT_DOUBLE_EQ(t1, c.dir == 1 ? box[3] : box[2]);
#ifdef QX_HAVE_OCCT
        // For psurfaces our u and v are also Open CASCADE's U and V, so fixed u is UIso here; the
        // analytic surfaces further down need the two swapped.
        Handle(Geom_BSplineSurface) ref = occt_surface_of(s);
        Handle(Geom_Curve) iso = c.dir == 1 ? ref->UIso(value) : ref->VIso(value);
#endif
        // Dividing by 49 puts the first and last of the 50 samples on the two ends of the curve,
        // where the knot span search has its edge cases.
        for (int i = 0; i < 50; i++) {
            const double t = t0 + (t1 - t0) * i / 49.0;
            // The curve's own parameter doubles as the surface's free parameter, so the check
            // covers the parametrisation as well as the shape.
            const double uv[2] = {c.dir == 1 ? value : t, c.dir == 1 ? t : value};
            double S[3], C[3], N[3];
            ASSERT_EQ(eval_psurface(s, 1, uv, S), 0);
            ASSERT_EQ(eval_pcurve_at_params(pc, 1, &t, 0, C), 0);
            ASSERT_EQ(eval_pcurve_at_params(pn, 1, &t, 0, N), 0);
#ifdef QX_HAVE_OCCT
            const gp_Pnt O = iso->Value(t);
            const double R[3] = {O.X(), O.Y(), O.Z()};
#endif
            for (int x = 0; x < 3; x++) {
                // The surface evaluator and the extractor are separate routes to the same point,
                // so agreement to 1e-12 tests the cut itself.
                EXPECT_NEAR(C[x], S[x], 1e-12) << c.form << " dir " << c.dir << " t " << t;
                EXPECT_NEAR(N[x], C[x], 1e-12);
#ifdef QX_HAVE_OCCT
                EXPECT_NEAR(C[x], R[x], 1e-12);
#endif
            }
        }
        free_pcurve(&pc);
        free_pcurve(&pn);
        free_psurface(&s);
    }
}

TEST(PsurfaceIsoCurves, PolesOriginsAndKnots)
{
    // The NURBS extractor starts its curve at (0, 0, 0) with the origin at
    // the surface point; at the range start it takes column 0 exactly.
    psurface *s = iso_test_surface('n', 1);
    pcurve *pc = nullptr;
    ASSERT_EQ(extract_nurbs_psurface_iso_curve(s, 1, 0.0, 1, &pc), 0);
    for (int x = 0; x < 3; x++) {
        EXPECT_EQ(pc->points[x], 0.0);
        // The whole shift goes into the origin: surface origin plus the first pole of row 0. That
        // is what lets the curve's first pole be exactly zero.
        EXPECT_DOUBLE_EQ(pc->origin[x], s->origin[x] + s->rows[0][x]);
    }
    for (int r = 0; r < s->nrows; r++) {
        // Subtracting the first pole and adding it back can round, hence the small tolerance. The
        // weight takes no part in the shift and must match exactly.
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(pc->points[4 * r + x] + pc->origin[x], s->rows[r][x] + s->origin[x], 1e-13);
        EXPECT_EQ(pc->points[4 * r + 3], s->rows[r][3]);
    }
    free_pcurve(&pc);
    // A normalised 1 is the last column.
    ASSERT_EQ(extract_nurbs_psurface_iso_curve(s, 1, 1.0, 1, &pc), 0);
    // Row 2 is taken as a sample. With 6 columns its last pole starts at 4 * 5 = 20 doubles, and
    // it has to match the curve's pole 2, which starts at double 8.
    const double *last = s->rows[2] + 4 * (s->ncols - 1);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(pc->points[8 + x] + pc->origin[x], last[x] + s->origin[x], 1e-13);
    free_pcurve(&pc);
    free_psurface(&s);

    // A bicubic Bezier cut at u = 0.5: a cubic of 4 poles on (0 0 0 1 1 1),
    // its poles relative to the surface's origin.
    std::vector<double> grid = make_pole_grid(4, 4, 5u);
    psurface *z = create_psurface(801, 3, 3, 4, 4, grid.data(), 0.0);
    // Only x is moved, which is enough to tell this extractor's habit from the NURBS one: the
    // surface's origin is passed on unchanged instead of being moved to the first pole.
    z->origin[0] = 7.0;
    ASSERT_EQ(extract_bsurface_iso_curve(z, 1, 0.5, 1, &pc), 0);
    // Asserted rather than expected because the loop below reads 4 + 3 - 1 = 6 knots and would run
    // past a shorter array.
    ASSERT_EQ(pc->npoints, 4);
    const double bezier_knots[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(pc->knots[i], bezier_knots[i]);
    EXPECT_EQ(pc->origin[0], 7.0);
    EXPECT_EQ(pc->trim, 0);
    free_pcurve(&pc);
    free_psurface(&z);

    // A uniform B-spline of 6 columns of degree 3: normalised 1 is u = 3,
    // the last column; 0 is column 0 exactly.
    std::vector<double> g6 = make_pole_grid(6, 4, 9u);
    psurface *u = create_psurface(800, 3, 2, 6, 4, g6.data(), 0.0);
    pcurve *raw = nullptr;
    ASSERT_EQ(extract_bsurface_iso_curve(u, 1, 1.0, 1, &pc), 0);
    ASSERT_EQ(extract_bsurface_iso_curve(u, 1, 3.0, 0, &raw), 0);
    // Four poles of four doubles each. The comparison is exact because fraction 1 of the range 0
    // to 3 must become the very same parameter as raw 3.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(pc->points[i], raw->points[i]);
    // At the far end the column is matched within rounding only, while the cut at 0 below has to
    // reproduce column 0 bit for bit.
    for (int r = 0; r < 4; r++)
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(pc->points[4 * r + x], u->rows[r][4 * 5 + x], 1e-13);
    free_pcurve(&pc);
    free_pcurve(&raw);
    ASSERT_EQ(extract_bsurface_iso_curve(u, 1, 0.0, 0, &pc), 0);
    for (int r = 0; r < 4; r++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(pc->points[4 * r + x], u->rows[r][x]);
    free_pcurve(&pc);

    // A value the basis refuses (beyond twice the range) makes nothing.
    pc = nullptr;
    // The u range is 0 to 3, so 50 is far past the limit of 6. The next call tries the other side,
    // with a negative v.
    EXPECT_EQ(extract_bsurface_iso_curve(u, 1, 50.0, 0, &pc), -1);
    EXPECT_EQ(extract_bsurface_iso_curve(u, 2, -9.0, 0, &pc), -1);
    EXPECT_EQ(extract_nurbs_psurface_iso_curve(u, 1, 50.0, 0, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    free_psurface(&u);
}

// A refused record must give -1 and leave the output pointer as it was; pc starts null and is
// checked once, after all the refusals.
TEST(PsurfaceIsoCurves, RecordsThatCannotBeCutMakeNothing)
{
    psurface *empty = create_psurface(0);
    pcurve *pc = nullptr;
    EXPECT_EQ(extract_nurbs_psurface_iso_curve(empty, 1, 0.5, 1, &pc), -1);
    EXPECT_EQ(extract_bsurface_iso_curve(empty, 2, 0.5, 1, &pc), -1);
    free_psurface(&empty);
    // Form 'n' without its knots.
    psurface *s = iso_test_surface('n', 0);
    // The knots are only set aside. Putting them back gives the record its array again before it
    // is freed, and makes the refusal that follows depend on the form and not on missing knots.
    double *keep = s->uknots;
    s->uknots = nullptr;
    // A cut at fixed v runs along u, so the missing u knots are the ones the curve itself would
    // need.
    EXPECT_EQ(extract_nurbs_psurface_iso_curve(s, 2, 0.5, 1, &pc), -1);
    s->uknots = keep;
    // The uniform extractor serves only the uniform forms.
    EXPECT_EQ(extract_bsurface_iso_curve(s, 1, 0.5, 1, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    free_psurface(&s);
}

namespace {

// One u,v curve with the answer expected for it. kind is 1 for constant u, 2 for constant v and 0
// for neither; start and end belong to the parameter that varies, in the curve's own direction.
// For kind 0 the three numbers are not compared.
struct uv_iso_case {
    const char *name;
    std::vector<double> xy;  // poles (x, y)
    int kind;
    double constant, start, end;  // without the origin
};

// Builds a non-rational clamped curve over 0 to 1 from flat (x, y) pairs, with z = 0 and the given
// origin. The caller frees it.
pcurve *uv_curve_of(const std::vector<double> &xy, const double origin[3])
{
    const int n = (int)xy.size() / 2;
    std::vector<double> poles, knots;
    for (int i = 0; i < n; i++)
        poles.insert(poles.end(), {xy[2 * i], xy[2 * i + 1], 0.0, 1.0});
    // The degree is 3 where the poles allow it, otherwise one less than their count, so three
    // poles make a parabola.
    const int p = n > 3 ? 3 : n - 1;
    for (int i = 0; i < n + p - 1; i++)
        knots.push_back(i < p ? 0.0 : (i >= n - 1 ? 1.0 : double(i - p + 1) / (n - p)));
    const double range[2] = {0, 1};
    return create_pcurve(702, p, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

}  // namespace

TEST(UvCurves, IsoTestAndStraightLines)
{
    // The wobbles lie on either side of 1e-5: 1e-6 still counts as constant, 2e-5 does not. The
    // short curves are below that size in both directions, so the spreads must be weighed against
    // each other: 8e-6 in u against 1e-8 in v is constant v, while 1e-6 in both is neither.
    const uv_iso_case cases[] = {
        {"constant u", {0.25, 0.0, 0.25 + 1e-6, 0.3, 0.25 - 1e-6, 0.7, 0.25, 1.0}, 1, 0.25, 0.0, 1.0},
        {"constant v, running back", {2.0, 0.5, 1.2, 0.5 + 4e-6, 0.4, 0.5}, 2, 0.5, 2.0, 0.4},
        {"slanted", {0.0, 0.0, 0.5, 0.5, 1.0, 1.0}, 0, 0, 0, 0},
        {"nearly constant u beyond 1e-5", {0.25, 0.0, 0.25 + 2e-5, 0.5, 0.25, 1.0}, 0, 0, 0, 0},
        {"short diagonal", {0.5, 0.5, 0.5 + 4e-7, 0.5 + 5e-7, 0.5 + 1e-6, 0.5 + 1e-6}, 0, 0, 0, 0},
        {"short run in u", {0.5, 0.5, 0.5 + 3e-6, 0.5, 0.5 + 8e-6, 0.5 + 1e-8}, 2, 0.5, 0.5, 0.5 + 8e-6},
        {"short run in v", {0.5, 0.5, 0.5, 0.5 - 3e-6, 0.5 + 1e-8, 0.5 - 9e-6}, 1, 0.5, 0.5, 0.5 - 9e-6},
    };
    // The two offsets differ, so a result that took the origin of the wrong axis would be off by
    // 10.
    const double origin[3] = {10.0, 20.0, 0.0};
    for (const uv_iso_case &c : cases) {
        pcurve *pc = uv_curve_of(c.xy, origin);
        int kind = -1;
        // Values no case can produce, so an output that was not written can be recognised.
        double constant = -7, start = -7, end = -7;
        check_uv_curve_iso(pc, &kind, &constant, &start, &end);
        EXPECT_EQ(kind, c.kind) << c.name;
        // Results include the origin. The curve running back gives constant 20.5, start 12 and end
        // 10.4, keeping its direction. The constant is the first pole's coordinate and not a mean:
        // in "short run in v" u goes 0.5, 0.5, 0.5 + 1e-8 and 0.5 is expected.
        if (c.kind == 1) {
            EXPECT_DOUBLE_EQ(constant, 10.0 + c.constant) << c.name;
            EXPECT_DOUBLE_EQ(start, 20.0 + c.start) << c.name;
            EXPECT_DOUBLE_EQ(end, 20.0 + c.end) << c.name;
        } else if (c.kind == 2) {
            EXPECT_DOUBLE_EQ(constant, 20.0 + c.constant) << c.name;
            EXPECT_DOUBLE_EQ(start, 10.0 + c.start) << c.name;
            EXPECT_DOUBLE_EQ(end, 10.0 + c.end) << c.name;
        } else {
            // A curve that is not iso must leave the caller's value alone.
            EXPECT_EQ(constant, -7) << c.name;
        }
        free_pcurve(&pc);
    }

    pcurve *line = nullptr;
    // The arguments are start u, start v, end u, end v. With the parameter running from 0 to 1,
    // the middle one, 0.5, must give (0.5, 1).
    create_uv_line_pcurve(0.0, 0.0, 1.0, 2.0, &line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->degree, 1);
    EXPECT_EQ(line->iges_type, 1);
    const double t[3] = {0.0, 0.5, 1.0};
    double P[9];
    ASSERT_EQ(eval_pcurve(line, 3, t, 0, P), 0);
    const double expect[9] = {0, 0, 0, 0.5, 1, 0, 1, 2, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(P[i], expect[i]);
    free_pcurve(&line);
}

namespace {

// Points of a store curve record at its own parameters (mode 0).
void iso_curve_points(int type, void *curve, int n, const double *t, double *out)
{
    // Starting from failure means that a type without a branch here is reported instead of leaving
    // out unset unnoticed.
    int status = -1;
    if (type == 2)
        status = eval_conic(static_cast<conic *>(curve), n, t, 0, out);
    else if (type == 3)
        status = eval_string(static_cast<string *>(curve), n, t, 0, out);
    else if (type == 6)
        status = eval_pcurve_at_params(static_cast<pcurve *>(curve), n, t, 0, out);
    // A failed ASSERT returns from this helper only; the caller carries on with whatever out
    // holds, so the first reported failure is the one to read.
    ASSERT_EQ(status, 0);
}

// The iso curve's points at n parameters over [a, b] against the surface
// at (fixed, t) (dir 1) or (t, fixed).
template <typename S>
void expect_iso_on_surface(int (*eval)(const S *, int, const double *, double *), const S *s, int dir, double fixed,
                           int type, void *curve, double a, double b, double tol)
{
    for (int i = 0; i < 50; i++) {
        // The same t goes to the curve and to the surface's free parameter. This helper therefore
        // suits only iso curves that keep the surface's parameter, not ones rescaled to 0 to 1.
        const double t = a + (b - a) * i / 49.0;
        const double uv[2] = {dir == 1 ? fixed : t, dir == 1 ? t : fixed};
        double S3[3], C[3];
        ASSERT_EQ(eval(s, 1, uv, S3), 0);
        iso_curve_points(type, curve, 1, &t, C);
        for (int x = 0; x < 3; x++)
            ASSERT_NEAR(C[x], S3[x], tol) << "dir " << dir << " at " << t;
    }
}

}  // namespace

// On these four kinds v is the angle about the axis and u runs along the profile, so fixed u gives
// a circle and fixed v gives a ruling, a meridian or a tube circle.
TEST(AnalyticIsoCurves, CirclesAndRulingsLieOnTheSurface)
{
    // X and Z are unit vectors at right angles (0.6 * -0.8 + 0.8 * 0.6 = 0) and tilted from the
    // world axes, so a curve built without the frame would not fit.
    const double C[3] = {1, -2, 3}, X[3] = {0, 0.6, 0.8}, Z[3] = {0, -0.8, 0.6};
    cylinder *cy = create_cylinder(3000, 2.5, C, X, Z);
    cone *co = create_cone(3100, 1.5, kPi / 6, C, X, Z);
    sphere *sp = create_sphere(3200, 4.0, C, X, Z);
    torus *ring = create_torus(3300, 5.0, 2.0, C, X, Z);
    torus *spindle = create_torus(3300, 0.5, 1.0, C, X, Z);
    int type = 0;
    void *curve = nullptr;
    // Fixed u: circles over the angle (v) 0 .. 2 pi.
    ASSERT_EQ(extract_cylinder_iso_curve(cy, 1, 1.7, 0, &type, &curve), 0);
    ASSERT_EQ(type, 2);
    expect_iso_on_surface(eval_cylinder, cy, 1, 1.7, type, curve, 0.0, 2 * kPi, 1e-12);
    // The curve is held as a void pointer, so the type returned with it must be passed along to
    // free it as the right record.
    free_generator_curve(curve, type);
    ASSERT_EQ(extract_cone_iso_curve(co, 1, -0.8, 0, &type, &curve), 0);
    expect_iso_on_surface(eval_cone, co, 1, -0.8, type, curve, 0.0, 2 * kPi, 1e-12);
    free_generator_curve(curve, type);
    // Latitude runs from -pi/2 to pi/2, so fraction 0.3 is -0.5 pi + 0.3 pi = -0.2 pi, the raw
    // value given to the check.
    ASSERT_EQ(extract_sphere_iso_curve(sp, 1, 0.3, 1, &type, &curve), 0);
    expect_iso_on_surface(eval_sphere, sp, 1, -0.2 * kPi, type, curve, 0.0, 2 * kPi, 1e-12);
    free_generator_curve(curve, type);
    ASSERT_EQ(extract_torus_iso_curve(ring, 1, 2.2, 0, &type, &curve), 0);
    expect_iso_on_surface(eval_torus, ring, 1, 2.2, type, curve, 0.0, 2 * kPi, 1e-12);
    free_generator_curve(curve, type);
    // Fixed v: rulings from u = 0 to 1, the meridian, the tube circle.
    ASSERT_EQ(extract_cylinder_iso_curve(cy, 2, 0.25, 1, &type, &curve), 0);
    ASSERT_EQ(type, 3);
    expect_iso_on_surface(eval_cylinder, cy, 2, kPi / 2, type, curve, 0.0, 1.0, 1e-12);
    free_generator_curve(curve, type);
    ASSERT_EQ(extract_cone_iso_curve(co, 2, 4.0, 0, &type, &curve), 0);
    expect_iso_on_surface(eval_cone, co, 2, 4.0, type, curve, 0.0, 1.0, 1e-12);
    free_generator_curve(curve, type);
    ASSERT_EQ(extract_sphere_iso_curve(sp, 2, 1.1, 0, &type, &curve), 0);
    expect_iso_on_surface(eval_sphere, sp, 2, 1.1, type, curve, -kPi / 2, kPi / 2, 1e-12);
    free_generator_curve(curve, type);
    ASSERT_EQ(extract_torus_iso_curve(ring, 2, 0.5, 1, &type, &curve), 0);
    expect_iso_on_surface(eval_torus, ring, 2, kPi, type, curve, 0.0, 2 * kPi, 1e-12);
    free_generator_curve(curve, type);

    // The sphere's equator is an arc of its radius about its centre.
    ASSERT_EQ(extract_sphere_iso_curve(sp, 1, 0.5, 1, &type, &curve), 0);
    conic *eq = static_cast<conic *>(curve);
    EXPECT_DOUBLE_EQ(eq->hmajor, 4.0);
    double centre[3];
    const double local[3] = {eq->vertex.x, eq->vertex.y, eq->vertex.z};
    // The conic stores its centre in its own rotated frame. Multiplying by the orientation matrix
    // brings it to world space, where it can be compared with the sphere's centre.
    for (int i = 0; i < 3; i++)
        centre[i] = eq->orient[i][0] * local[0] + eq->orient[i][1] * local[1] + eq->orient[i][2] * local[2];
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(centre[i], C[i], 1e-14);
    EXPECT_EQ(eq->start_angle, 0.0);
    EXPECT_DOUBLE_EQ(eq->end_angle, 2 * kPi);
    free_generator_curve(curve, type);

    // The torus's tube angle: a ring torus uses the whole turn, a spindle
    // torus (R 0.5, r 1) only the part outside the axis.
    ASSERT_EQ(extract_torus_iso_curve(ring, 2, 0.0, 1, &type, &curve), 0);
    EXPECT_EQ(static_cast<conic *>(curve)->start_angle, 0.0);
    EXPECT_DOUBLE_EQ(static_cast<conic *>(curve)->end_angle, 2 * kPi);
    free_generator_curve(curve, type);
    // The tube meets the axis where R + r cos(angle) = 0, so cos(angle) = -0.5 and the angle is 2
    // pi / 3, about 2.094. The used part runs from -e to e.
    const double e = kPi - std::acos(0.5);
    ASSERT_EQ(extract_torus_iso_curve(spindle, 2, 0.1, 1, &type, &curve), 0);
    EXPECT_DOUBLE_EQ(static_cast<conic *>(curve)->start_angle, -e);
    EXPECT_DOUBLE_EQ(static_cast<conic *>(curve)->end_angle, e);
    expect_iso_on_surface(eval_torus, spindle, 2, 0.2 * kPi, type, curve, -e, e, 1e-12);
    free_generator_curve(curve, type);
    // Fraction 0 is now u = -e, where the circle's radius is 0.5 - 0.5 = 0 up to rounding. The
    // torus extractor still has to return a curve here, unlike the surface of revolution for a
    // point on its axis.
    ASSERT_EQ(extract_torus_iso_curve(spindle, 1, 0.0, 1, &type, &curve), 0);
    expect_iso_on_surface(eval_torus, spindle, 1, -e, type, curve, 0.0, 2 * kPi, 1e-12);
    free_generator_curve(curve, type);
    double m = 0, h = 0;
    torus_minor_angle_range(-5.0, 2.0, &m, &h);  // never reaches the axis
    EXPECT_EQ(m, 0.0);
    EXPECT_DOUBLE_EQ(h, 2 * kPi);
    // With a negative major radius only the part with -0.5 + cos(angle) >= 0 is left, which ends
    // at acos(0.5) = pi/3.
    torus_minor_angle_range(-0.5, 1.0, &m, &h);
    EXPECT_DOUBLE_EQ(h, std::acos(0.5));

    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&ring);
    free_torus(&spindle);
}

#ifdef QX_HAVE_OCCT
TEST(AnalyticIsoCurves, AgreeWithOpenCascadeIsoCurves)
{
    // Our u,v are Open CASCADE's V,U on all four kinds: our fixed u is its
    // VIso, our fixed v its UIso, and the curve parameters agree.
    const double C[3] = {-1, 2, 0.5}, X[3] = {0.6, 0, -0.8}, Z[3] = {0.8, 0, 0.6};
    const gp_Ax3 frame(gp_Pnt(C[0], C[1], C[2]), gp_Dir(Z[0], Z[1], Z[2]), gp_Dir(X[0], X[1], X[2]));
    cylinder *cy = create_cylinder(3000, 2.5, C, X, Z);
    cone *co = create_cone(3100, 1.5, 0.4, C, X, Z);
    sphere *sp = create_sphere(3200, 4.0, C, X, Z);
    torus *to = create_torus(3300, 5.0, 2.0, C, X, Z);
    // Open CASCADE's cone takes the half angle before the radius, the reverse of create_cone, so
    // the 0.4 and 1.5 change places.
    Handle(Geom_Surface) refs[4] = {new Geom_CylindricalSurface(frame, 2.5), new Geom_ConicalSurface(frame, 0.4, 1.5),
                                    new Geom_SphericalSurface(frame, 4.0), new Geom_ToroidalSurface(frame, 5.0, 2.0)};
    const double values[2] = {0.7, -1.2};  // inside the sphere's latitudes
    for (int kind = 0; kind < 4; kind++)
        for (int dir = 1; dir <= 2; dir++)
            for (double value : values) {
                int type = 0;
                void *curve = nullptr;
                int status = -1;
                if (kind == 0)
                    status = extract_cylinder_iso_curve(cy, dir, value, 0, &type, &curve);
                else if (kind == 1)
                    status = extract_cone_iso_curve(co, dir, value, 0, &type, &curve);
                else if (kind == 2)
                    status = extract_sphere_iso_curve(sp, dir, value, 0, &type, &curve);
                else
                    status = extract_torus_iso_curve(to, dir, value, 0, &type, &curve);
                ASSERT_EQ(status, 0);
                Handle(Geom_Curve) iso = dir == 1 ? refs[kind]->VIso(value) : refs[kind]->UIso(value);
                for (int i = 0; i < 20; i++) {
                    // Rulings are compared over 0 to 1. Circles are sampled from -1 to 4.7, which
                    // for the sphere's meridian goes beyond its arc and so also compares the
                    // conic's continuation with the reference.
                    const double t = (type == 3) ? i / 19.0 : -1.0 + 0.3 * i;
                    double P[3];
                    iso_curve_points(type, curve, 1, &t, P);
                    const gp_Pnt O = iso->Value(t);
                    EXPECT_NEAR(P[0], O.X(), 1e-12) << kind << dir << value << t;
                    EXPECT_NEAR(P[1], O.Y(), 1e-12);
                    EXPECT_NEAR(P[2], O.Z(), 1e-12);
                }
                free_generator_curve(curve, type);
            }
    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&to);
}
#endif

namespace {

// A generator curve of the kind, off the z axis in the x z plane.
generator *iso_generator(int type)
{
    if (type == 3)
        return make_string_generator({2.0, 0.0, -1.0, 3.0, 0.5, 2.0});
    if (type == 2) {
        const double v[3] = {4.0, 0.0, 1.0}, o[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
        conic *c = create_conic(200, v, 1.5, -1.0, 1.0, o);
        generator *g = make_generator(2, c);
        // The generator is returned and used after this release, so it must not depend on c; the
        // pcurve branch below relies on the same.
        free_conic(&c);
        return g;
    }
    const double pts[16] = {2, 0, 0, 1, 3, 0.5, 1, 0.5, 2.5, -0.5, 2, 2, 3.5, 0, 3, 1};
    // One cubic span over 0 to 2 instead of 0 to 1, so a fraction and a raw parameter are
    // different numbers for this generator. The poles above carry unequal weights.
    const double knots[6] = {0, 0, 0, 2, 2, 2};
    const double origin[3] = {0.1, 0.2, 0.3}, range[2] = {0, 2};
    pcurve *p = create_pcurve(702, 3, 4, pts, knots, origin, 0, range, 0, 1, 0, 0, 0);
    generator *g = make_generator(6, p);
    free_pcurve(&p);
    return g;
}

}  // namespace

// Fixed u gives a parallel circle and fixed v the turned generator; both are tried for a conic, a
// string and a pcurve generator, on a sweep from 0.3 to 4.0 radians about the z axis.
TEST(SweptIsoCurves, SurfaceOfRevolution)
{
    const double a0[3] = {0, 0, -1}, a1[3] = {0, 0, 4};
    for (int gen_type : {2, 3, 6}) {
        srevolution *s = make_srevolution(a0, a1, iso_generator(gen_type), 0.3, 4.0);
        double box[4];
        get_srevolution_extents(s, box);
        int type = 0;
        void *curve = nullptr;
        // The parallel circle: radius the generator point's distance from
        // the axis, over exactly the surface's angles.
        const double u = box[0] + 0.3 * (box[2] - box[0]);
        ASSERT_EQ(extract_srevolution_iso_curve(s, 1, 0.3, 1, &type, &curve), 0);
        ASSERT_EQ(type, 2);
        conic *circle = static_cast<conic *>(curve);
        double G[3];
        ASSERT_EQ(eval_generator(s->generator, 1, &u, 0, G), 0);
        // The axis is the z axis, so the distance to it is the length of the point's x and y
        // parts.
        EXPECT_NEAR(circle->hmajor, std::hypot(G[0], G[1]), 1e-13);
        EXPECT_EQ(circle->start_angle, 0.3);
        EXPECT_EQ(circle->end_angle, 4.0);
        expect_iso_on_surface(eval_srevolution, (const srevolution *)s, 1, u, type, curve, 0.3, 4.0, 1e-12);
        free_generator_curve(curve, type);
        // The generator turned by v, of the generator's kind.
        for (double v : {0.0, 1.3, 3.9}) {
            ASSERT_EQ(extract_srevolution_iso_curve(s, 2, v, 0, &type, &curve), 0);
            EXPECT_EQ(type, gen_type);
            expect_iso_on_surface(eval_srevolution, (const srevolution *)s, 2, v, type, curve, box[0], box[2], 1e-12);
            free_generator_curve(curve, type);
        }
        free_srevolution(&s);
    }

    // A line through the axis at its middle turns as well as any other.
    srevolution *disc = make_srevolution(a0, a1, make_string_generator({-2.0, 0.0, 1.0, 2.0, 0.0, 1.0}));
    int type = 0;
    void *curve = nullptr;
    ASSERT_EQ(extract_srevolution_iso_curve(disc, 2, kPi / 2, 0, &type, &curve), 0);
    expect_iso_on_surface(eval_srevolution, (const srevolution *)disc, 2, kPi / 2, type, curve, 0.0, 1.0, 1e-12);
    free_generator_curve(curve, type);
    // The circle through a generator point on the axis is no circle.
    EXPECT_EQ(extract_srevolution_iso_curve(disc, 1, 0.5, 0, &type, &curve), -1);
    free_srevolution(&disc);
}

// Fixed u gives a straight ruling and fixed v a shifted generator, for the same three generator
// kinds. The sweep direction is oblique and v starts at -1, so neither a pure z shift nor a v
// range starting at 0 would pass.
TEST(SweptIsoCurves, TabulatedCylinder)
{
    const double d0[3] = {0, 0, 0}, d1[3] = {1, -2, 6};
    for (int gen_type : {2, 3, 6}) {
        tcylinder *t = make_tcylinder(-1.0, 3.0, d0, d1, iso_generator(gen_type));
        double box[4];
        get_tcylinder_extents(t, box);
        int type = 0;
        void *curve = nullptr;
        // Fixed u: the ruling over the whole v range.
        const double u = box[0] + 0.6 * (box[2] - box[0]);
        ASSERT_EQ(extract_tcylinder_iso_curve(t, 1, 0.6, 1, &type, &curve), 0);
        ASSERT_EQ(type, 3);
        for (int i = 0; i < 10; i++) {
            // The ruling has its own parameter from 0 to 1 while v runs from -1 to 3, so s = 0.5
            // has to match v = 1. The shared helper assumes equal parameters, hence the separate
            // loop.
            const double s = i / 9.0, uv[2] = {u, -1.0 + 4.0 * s};
            double S[3], P[3];
            ASSERT_EQ(eval_tcylinder(t, 1, uv, S), 0);
            iso_curve_points(3, curve, 1, &s, P);
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(P[x], S[x], 1e-12);
        }
        free_generator_curve(curve, type);
        // Fixed v: the generator moved to v.
        ASSERT_EQ(extract_tcylinder_iso_curve(t, 2, 2.2, 0, &type, &curve), 0);
        EXPECT_EQ(type, gen_type);
        // The shifted generator keeps the generator's parameter range, so the curve and the
        // surface can be compared at the same u.
        expect_iso_on_surface(eval_tcylinder, (const tcylinder *)t, 2, 2.2, type, curve, box[0], box[2], 1e-12);
        free_generator_curve(curve, type);
        free_tcylinder(&t);
    }

    // A generator that cannot be copied (a NURBS pcurve without its knots)
    // gives a failure and no curve, on both swept kinds.
    tcylinder *t = make_tcylinder(-1.0, 3.0, d0, d1, iso_generator(6));
    const double a0[3] = {0, 0, -1}, a1[3] = {0, 0, 4};
    srevolution *s = make_srevolution(a0, a1, iso_generator(6));
    pcurve *tg = static_cast<pcurve *>(t->generator->curve);
    pcurve *sg = static_cast<pcurve *>(s->generator->curve);
    // Both arrays are remembered so that they can be put back before the surfaces are freed;
    // otherwise the records would no longer reach them.
    double *tk = tg->knots, *sk = sg->knots;
    tg->knots = sg->knots = nullptr;
    int type = 0;
    void *curve = nullptr;
    EXPECT_EQ(extract_tcylinder_iso_curve(t, 2, 0.5, 1, &type, &curve), -1);
    EXPECT_EQ(extract_srevolution_iso_curve(s, 2, 0.5, 1, &type, &curve), -1);
    // One pointer serves both calls, so a curve stored by either failing extractor would show
    // here.
    EXPECT_EQ(curve, nullptr);
    tg->knots = tk;
    sg->knots = sk;
    free_tcylinder(&t);
    free_srevolution(&s);
}
