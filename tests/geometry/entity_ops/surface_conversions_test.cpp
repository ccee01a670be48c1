// Surface conversions: ruled surfaces, surfaces of revolution and
// tabulated cylinders as psurfaces equal to their sources; iso curves of
// psurfaces and of edges along iso lines; edge u,v curves at collapsed
// corners.
#include "geometry/entity_ops/iso_edge_curves.h"
#include "brep/split/edge_uv_curve.h"
#include "geometry/entity_ops/surface_conversions.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/segment_projection.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include "tests/geometry/curve_entries.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/random_curves.h"
#include "tests/geometry/surface_records.h"

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomFill.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A cubic pcurve generator over [0, 2] off the z axis, polynomial or not.
generator *conv_pcurve_generator(int rational, const std::vector<double> &inner = {0.7, 1.3})
{
    std::vector<double> knots = {0, 0, 0};
    knots.insert(knots.end(), inner.begin(), inner.end());
    knots.insert(knots.end(), {2, 2, 2});
    const int n = (int)knots.size() - 2;
    std::vector<double> poles;
    for (int i = 0; i < n; i++)
        poles.insert(poles.end(), {2.0 + 0.5 * std::sin(1.3 * i), 0.3 * i, 1.2 * i, rational ? 0.7 + 0.1 * i : 1.0});
    const double origin[3] = {0.5, 0.0, -1.0}, range[2] = {0, 2};
    pcurve *pc = create_pcurve(702, 3, n, poles.data(), knots.data(), origin, 0, range, 0, rational, 0, 0, 0);
    generator *g = make_generator(6, pc);
    free_pcurve(&pc);
    return g;
}

// The converted psurface against the source on a 20 x 20 grid of the
// source's box (the same parameters on both).
template <typename S>
void expect_same_points(int (*eval)(const S *, int, const double *, double *), const S *src, const double box[4],
                        const psurface *ps, const double ps_box[4], double tol)
{
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 20; j++) {
            const double a = i / 20.0, b = j / 20.0;
            const double uv[2] = {box[0] + a * (box[2] - box[0]), box[1] + b * (box[3] - box[1])};
            const double xy[2] = {ps_box[0] + a * (ps_box[2] - ps_box[0]), ps_box[1] + b * (ps_box[3] - ps_box[1])};
            double P[3], Q[3];
            ASSERT_EQ(eval(src, 1, uv, P), 0);
            ASSERT_EQ(eval_psurface(ps, 1, xy, Q), 0);
            for (int x = 0; x < 3; x++)
                ASSERT_NEAR(P[x], Q[x], tol) << "at " << a << " " << b;
        }
}

void conv_psurface_box(const psurface *s, double box[4])
{
    box[0] = s->uknots[0];
    box[1] = s->vknots[0];
    box[2] = s->uknots[s->ncols + s->degree_u - 2];
    box[3] = s->vknots[s->nrows + s->degree_v - 2];
}

}  // namespace

TEST(RuledPsurfaces, EqualTheirSources)
{
    const double unit[4] = {0, 0, 1, 1};
    // A line and a cubic: the line raised to degree 3, rows on one knot
    // vector from 0 to 1.
    rsurface *r = make_rsurface(0, make_string_generator({0, 0, 0, 4, 0, 0}), conv_pcurve_generator(0));
    psurface *ps = nullptr;
    ASSERT_EQ(convert_rsurface_to_psurface(r, &ps), 0);
    EXPECT_EQ(ps->degree_u, 3);
    EXPECT_EQ(ps->degree_v, 1);
    EXPECT_EQ(ps->nrows, 2);
    double box[4];
    conv_psurface_box(ps, box);
    EXPECT_EQ(box[0], 0.0);
    EXPECT_EQ(box[2], 1.0);
    expect_same_points(eval_rsurface, (const rsurface *)r, unit, ps, box, 1e-12);
#ifdef QX_HAVE_OCCT
    // Open CASCADE's ruled surface between the same curves holds the same
    // points.
    pcurve *c2 = static_cast<pcurve *>(r->curves[1]->curve);
    std::vector<double> p2;
    for (int i = 0; i < c2->npoints; i++)
        for (int x = 0; x < 3; x++)
            p2.push_back(c2->points[4 * i + x] + c2->origin[x]);
    const double lp[6] = {0, 0, 0, 4, 0, 0}, lk[2] = {0, 2};
    Handle(Geom_Surface) ref = GeomFill::Surface(occt_curve_of(lp, nullptr, lk, 2, 1),
                                                 occt_curve_of(p2.data(), nullptr, c2->knots, c2->npoints, 3));
    for (int i = 0; i <= 10; i++)
        for (int j = 0; j <= 10; j++) {
            const double xy[2] = {i / 10.0, j / 10.0};
            double Q[3];
            ASSERT_EQ(eval_psurface(ps, 1, xy, Q), 0);
            GeomAPI_ProjectPointOnSurf proj(gp_Pnt(Q[0], Q[1], Q[2]), ref);
            ASSERT_TRUE(proj.IsDone());
            ASSERT_GT(proj.NbPoints(), 0);
            EXPECT_LT(proj.LowerDistance(), 1e-9);
        }
#endif
    free_psurface(&ps);
    free_rsurface(&r);

    // Start of curve 1 joined to the end of curve 2: two opposite lines
    // give a flat, untwisted strip.
    r = make_rsurface(1, make_string_generator({0, 0, 0, 1, 0, 0}), make_string_generator({1, 1, 0, 0, 1, 0}));
    ASSERT_EQ(convert_rsurface_to_psurface(r, &ps), 0);
    conv_psurface_box(ps, box);
    expect_same_points(eval_rsurface, (const rsurface *)r, unit, ps, box, 1e-12);
    for (int i = 0; i < 2 * ps->ncols; i++)
        EXPECT_EQ(ps->rows[0][4 * i + 2], 0.0);
    free_psurface(&ps);
    free_rsurface(&r);

    // A trimmed rational pcurve ruled to a line: rows of different weights
    // blend in homogeneous space, so the rows are exact and every ruling is
    // the source's, only the spacing along a ruling differs.
    generator *gp = conv_pcurve_generator(1, {0.4, 0.9, 1.5});
    pcurve *tp = static_cast<pcurve *>(gp->curve);
    tp->trim = 1;
    tp->trim_start = 0.3;
    tp->trim_end = 1.8;
    r = make_rsurface(0, make_string_generator({0, 0, 0, 4, 0, 0}), gp);
    ASSERT_EQ(convert_rsurface_to_psurface(r, &ps), 0);
    EXPECT_EQ(ps->rational, 1);
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 20; j++) {
            const double u = i / 20.0, w = j / 20.0;
            const double ends[4] = {u, 0.0, u, 1.0}, uv[2] = {u, w};
            double E[6], Q[3], foot[3], t, d;
            ASSERT_EQ(eval_rsurface(r, 2, ends, E), 0);
            ASSERT_EQ(eval_psurface(ps, 1, uv, Q), 0);
            project_point_to_segment(E, E + 3, Q, 3, foot, &t, &d);
            EXPECT_LT(d, 1e-11) << u << " " << w;
            if (j == 0 || j == 20) {
                EXPECT_NEAR(t, w, 1e-11);
            }
        }
    free_psurface(&ps);
    free_rsurface(&r);
    // An arc generator is carried exactly as a rational quadratic: its row
    // lies on the arc's circle (the rational parameter is not the angle).
    const double v[3] = {0, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    conic *arc = create_conic(200, v, 3.0, 0.2, 2.5, xz);
    generator *ga = make_generator(2, arc);
    free_conic(&arc);
    r = make_rsurface(0, ga, make_string_generator({0, 5, 0, 4, 5, 0}));
    ASSERT_EQ(convert_rsurface_to_psurface(r, &ps), 0);
    for (int i = 0; i <= 20; i++) {
        const double uv[2] = {i / 20.0, 0.0};
        double Q[3];
        ASSERT_EQ(eval_psurface(ps, 1, uv, Q), 0);
        EXPECT_NEAR(std::hypot(Q[0], Q[2]), 3.0, 1e-12);
        EXPECT_NEAR(Q[1], 0.0, 1e-12);
    }
    free_psurface(&ps);
    free_rsurface(&r);

    // Different inner knots: both rows take the union.
    const double lk2[2] = {0, 1}, l1[8] = {0, 0, 0, 1, 1, 0, 0, 1}, o[3] = {0, 0, 0};
    std::vector<double> ka = {0, 0, 0, 0.25, 1, 1, 1}, kb = {0, 0, 0, 0.6, 1, 1, 1};
    std::vector<double> pa, pb;
    for (int i = 0; i < 5; i++) {
        pa.insert(pa.end(), {(double)i, 0, 0, 1});
        pb.insert(pb.end(), {(double)i, 1, 0.1 * i * i, 1});
    }
    pcurve *a = create_pcurve(702, 3, 5, pa.data(), ka.data(), o, 0, lk2, 0, 0, 0, 0, 0);
    pcurve *b = create_pcurve(702, 3, 5, pb.data(), kb.data(), o, 0, lk2, 0, 0, 0, 0, 0);
    ASSERT_EQ(create_ruled_psurface(&a, &b, &ps), 0);
    EXPECT_EQ(ps->ncols, 6);
    EXPECT_DOUBLE_EQ(ps->uknots[3], 0.25);
    EXPECT_DOUBLE_EQ(ps->uknots[4], 0.6);
    free_psurface(&ps);
    free_pcurve(&a);
    free_pcurve(&b);
    (void)l1;
}

TEST(RevolvedPsurfaces, EqualTheirSources)
{
    const double a0[3] = {0, 0, -1}, a1[3] = {0, 0, 3};
    // A polynomial pcurve generator: exact in u, the turn within tol.
    for (double tol : {1e-3, 1e-6}) {
        srevolution *s = make_srevolution(a0, a1, conv_pcurve_generator(0), 0.5, 5.5);
        psurface *ps = nullptr;
        ASSERT_EQ(convert_srevolution_to_psurface(s, tol, &ps), 0);
        EXPECT_EQ(ps->rational, 0);
        double box[4], pbox[4];
        get_srevolution_extents(s, box);
        conv_psurface_box(ps, pbox);
        EXPECT_NEAR(pbox[1], 0.5, 1e-15);
        EXPECT_NEAR(pbox[3], 5.5, 1e-15);
        expect_same_points(eval_srevolution, (const srevolution *)s, box, ps, pbox, tol);
        free_psurface(&ps);
        free_srevolution(&s);
    }
    // An arc generator, and a line whose start lies on the axis: that
    // column is the axis point in every row.
    const double v[3] = {5, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    conic *arc = create_conic(200, v, 1.0, 0.0, kPi, xz);
    generator *ga = make_generator(2, arc);
    free_conic(&arc);
    srevolution *s = make_srevolution(a0, a1, ga);
    psurface *ps = nullptr;
    ASSERT_EQ(convert_srevolution_to_psurface(s, 1e-4, &ps), 0);
    double box[4], pbox[4];
    get_srevolution_extents(s, box);
    conv_psurface_box(ps, pbox);
    expect_same_points(eval_srevolution, (const srevolution *)s, box, ps, pbox, 1e-4);
    free_psurface(&ps);
    free_srevolution(&s);
    // Generators far from the axis and far out of proportion, turned a full
    // or a part turn: measured, the result keeps within the tolerance.
    struct far_case {
        double radius, distance, height, turn, tol;
    } far_cases[] = {
        {200.0, 300.0, 0.0, 2 * kPi, 1e-4}, {3.0, 2000.0, 50.0, 4.0, 1e-4}, {40.0, 60.0, -7.0, 2 * kPi, 1e-6}};
    for (const far_case &f : far_cases) {
        SCOPED_TRACE(testing::Message() << f.radius << " at " << f.distance);
        const double fv[3] = {f.distance, f.height, 0};
        conic *far_arc = create_conic(200, fv, f.radius, -1.0, 2.0, xz);
        generator *gf = make_generator(2, far_arc);
        free_conic(&far_arc);
        srevolution *sf = make_srevolution(a0, a1, gf, 0.0, f.turn);
        translator_options.write_status = 0;
        ASSERT_EQ(convert_srevolution_to_psurface(sf, f.tol, &ps), 0);
        get_srevolution_extents(sf, box);
        conv_psurface_box(ps, pbox);
        expect_same_points(eval_srevolution, (const srevolution *)sf, box, ps, pbox, f.tol);
        EXPECT_EQ(translator_options.write_status, 0);
        free_psurface(&ps);
        free_srevolution(&sf);
    }
    s = make_srevolution(a0, a1, make_string_generator({0, 0, 0.5, 2, 0, 2}));
    ASSERT_EQ(convert_srevolution_to_psurface(s, 1e-4, &ps), 0);
    for (int j = 0; j < ps->nrows; j++)
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(ps->rows[j][x], x == 2 ? 0.5 : 0.0, 1e-15);
    free_psurface(&ps);
    free_srevolution(&s);
    // A generator on the axis throughout has no radius to turn.
    s = make_srevolution(a0, a1, make_string_generator({0, 0, 0.5, 0, 0, 2}));
    ps = nullptr;
    EXPECT_EQ(convert_srevolution_to_psurface(s, 1e-4, &ps), -1);
    EXPECT_EQ(ps, nullptr);
    free_srevolution(&s);
}

TEST(TabulatedPsurfaces, EqualTheirSources)
{
    const double d0[3] = {0, 0, 0}, d1[3] = {1, -2, 6};
    tcylinder *t = make_tcylinder(10.0, 30.0, d0, d1, conv_pcurve_generator(1));
    psurface *ps = nullptr;
    double box[4], pbox[4];
    get_tcylinder_extents(t, box);
    ASSERT_EQ(convert_tcylinder_to_psurface(t, 1e-4, &ps), 0);
    conv_psurface_box(ps, pbox);
    EXPECT_EQ(pbox[1], 10.0);
    EXPECT_EQ(pbox[3], 30.0);
    expect_same_points(eval_tcylinder, (const tcylinder *)t, box, ps, pbox, 2e-4);
    free_psurface(&ps);
    free_tcylinder(&t);
    // A polynomial generator is carried exactly, also at degree 11.
    t = make_tcylinder(0.0, 1.0, d0, d1, conv_pcurve_generator(0));
    get_tcylinder_extents(t, box);
    for (int npts = 0; npts < 2; npts++) {
        ASSERT_EQ(npts ? convert_tcylinder_to_psurface_npts(t, &ps) : convert_tcylinder_to_psurface(t, 1e-4, &ps), 0);
        conv_psurface_box(ps, pbox);
        expect_same_points(eval_tcylinder, (const tcylinder *)t, box, ps, pbox, 1e-12);
        free_psurface(&ps);
    }
    // A directrix of three points is refused.
    string *three = create_string(300, 3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0, 304);
    string *old = static_cast<string *>(t->directrix->curve);
    t->directrix->curve = three;
    EXPECT_EQ(convert_tcylinder_to_psurface(t, 1e-4, &ps), -1);
    t->directrix->curve = old;
    free_string(&three);
    free_tcylinder(&t);
}

namespace {

// A bicubic NURBS patch whose u = 0 boundary collapses to one point.
psurface *collapsed_patch()
{
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            const double rr = c;  // distance from the apex
            poles.insert(poles.end(), {rr * std::cos(0.4 * r), rr * std::sin(0.4 * r), 0.5 * c + 0.1 * r * c, 1.0});
        }
    const std::vector<double> k = {0, 0, 0, 1, 1, 1};
    return make_nurbs_surface(3, 3, 4, 4, poles, k, k, 0);
}

pcurve *uv_line(double u0, double v0, double u1, double v1)
{
    pcurve *pc = nullptr;
    create_uv_line_pcurve(u0, v0, u1, v1, &pc);
    return pc;
}

}  // namespace

TEST(IsoEdgeCurves, PsurfacesAndEdges)
{
    // The psurface extractor by form: 's' keeps the surface's origin.
    std::vector<double> grid = make_pole_grid(5, 4, 3u);
    psurface *s = create_psurface(800, 3, 2, 5, 4, grid.data(), 0.0);
    s->origin[0] = 9.0;
    pcurve *pc = nullptr;
    ASSERT_EQ(extract_psurface_iso_curve(s, 1, 0.5, 1, &pc), 0);
    EXPECT_EQ(pc->origin[0], 9.0);
    free_pcurve(&pc);
    s->form = 'q';
    EXPECT_EQ(extract_psurface_iso_curve(s, 1, 0.5, 1, &pc), -1);
    free_psurface(&s);

    // On the collapsed boundary: no curve. Running down from v 0.8 to 0.2:
    // cut and turned to run the same way.
    psurface *p = collapsed_patch();
    pcurve *edge = uv_line(0.0, 0.1, 0.0, 0.9);
    EXPECT_EQ(uv_iso_curve_to_pcurve(edge, p, &pc), 1);
    free_pcurve(&edge);
    edge = uv_line(0.4, 0.8, 0.4, 0.2);
    ASSERT_EQ(uv_iso_curve_to_pcurve(edge, p, &pc), 0);
    double ends[6], S[6];
    const double uv[4] = {0.4, 0.8, 0.4, 0.2};
    ASSERT_EQ(get_pcurve_end_points(pc, ends), 0);
    ASSERT_EQ(eval_psurface(p, 2, uv, S), 0);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(ends[i], S[i], 1e-12);
    free_pcurve(&pc);
    free_pcurve(&edge);
    edge = uv_line(0.1, 0.2, 0.7, 0.9);
    EXPECT_EQ(uv_iso_curve_to_pcurve(edge, p, &pc), -1);
    free_pcurve(&edge);

    // Edges by store entry, in the surface's own curve kind.
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 4};
    tcylinder *t = make_tcylinder(10.0, 30.0, d0, d1, conv_pcurve_generator(0));
    const double C[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
    sphere *sp = create_sphere(3200, 2.0, C, X, Z);
    test_entries store(3);
    store.set(0, TCYLINDER, t);
    store.set(1, SPHERE, sp);
    store.set(2, PSURFACE, p);
    edge = uv_line(1.2, 15.0, 1.2, 25.0);
    void *curve = nullptr;
    int type = 0;
    ASSERT_EQ(create_iso_edge_curve(store.entries(), 0, edge, &curve, &type), 0);
    ASSERT_EQ(type, STRING);
    const double tv[4] = {1.2, 15.0, 1.2, 25.0};
    ASSERT_EQ(eval_tcylinder(t, 2, tv, S), 0);
    const string *ruling = static_cast<string *>(curve);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(ruling->sections[0].points[i], S[i], 1e-12);
    free_string(reinterpret_cast<string **>(&curve));
    free_pcurve(&edge);
    // The sphere's south pole is a collapsed boundary; a parallel is an arc
    // turned to run the edge's way.
    edge = uv_line(-kPi / 2, 0.0, -kPi / 2, 1.0);
    EXPECT_EQ(create_iso_edge_curve(store.entries(), 1, edge, &curve, &type), 1);
    free_pcurve(&edge);
    edge = uv_line(0.5, 2.0, 0.5, 1.0);
    ASSERT_EQ(create_iso_edge_curve(store.entries(), 1, edge, &curve, &type), 0);
    ASSERT_EQ(type, CONIC);
    const double two[2] = {0.0, 1.0}, sv[4] = {0.5, 2.0, 0.5, 1.0};
    double A[6];
    ASSERT_EQ(eval_conic(static_cast<conic *>(curve), 2, two, 1, A), 0);
    ASSERT_EQ(eval_sphere(sp, 2, sv, S), 0);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(A[i], S[i], 1e-12);
    free_conic(reinterpret_cast<conic **>(&curve));
    free_pcurve(&edge);
    // A psurface entry gives a pcurve.
    edge = uv_line(0.2, 0.6, 0.9, 0.6);
    ASSERT_EQ(create_iso_edge_curve(store.entries(), 2, edge, &curve, &type), 0);
    EXPECT_EQ(type, PCURVE);
    free_pcurve(reinterpret_cast<pcurve **>(&curve));
    free_pcurve(&edge);

    free_tcylinder(&t);
    free_sphere(&sp);
    free_psurface(&p);
}

TEST(IsoEdgeCurves, EdgeUvCurvesAtCollapsedCorners)
{
    // Until the u,v fit lands, the edge counts as a failure, and its own
    // record is back in its entry whatever the path.
    psurface *p = collapsed_patch();
    double corner[3];
    const double c0[2] = {0.0, 0.0};
    ASSERT_EQ(eval_psurface(p, 1, c0, corner), 0);
    const double poles[12] = {corner[0] + 1e-4, corner[1], corner[2], 1, 1, 1, 1, 1, 3, 0, 2, 1};
    const double k[4] = {0, 0, 1, 1}, o[3] = {0, 0, 0}, range[2] = {0, 1};
    pcurve *edge = create_pcurve(702, 2, 3, poles, k, o, 0, range, 0, 0, 0, 0, 0);
    std::vector<double> flat_grid = make_pole_grid(4, 4, 1u);
    const std::vector<double> kk = {0, 0, 0, 1, 1, 1};
    psurface *flat = make_nurbs_surface(3, 3, 4, 4, flat_grid, kk, kk, 0);
    test_entries store(3);
    store.set(0, PSURFACE, p);
    store.set(1, PCURVE, edge);
    store.set(2, PSURFACE, flat);
    pcurve *uv = nullptr;
    EXPECT_EQ(create_edge_uv_curve(store.entries(), 0, 1, 1, 1e-3, 5e-5, nullptr, &uv), -1);
    EXPECT_EQ(store.data[1].entity, edge);
    EXPECT_EQ(edge->points[0], corner[0] + 1e-4);
    EXPECT_EQ(uv, nullptr);
    // No collapsed boundary, no end near a corner: refused at once.
    EXPECT_EQ(create_edge_uv_curve(store.entries(), 2, 1, 1, 1e-3, 5e-5, nullptr, &uv), -1);
    EXPECT_EQ(create_edge_uv_curve(store.entries(), 0, 1, 1, 1e-9, 5e-5, nullptr, &uv), -1);
    EXPECT_EQ(store.data[1].entity, edge);
    free_pcurve(&edge);
    free_psurface(&p);
    free_psurface(&flat);
}
