// The curves of a B-rep solid prepared for the solid kernel: a straight
// pcurve edge becomes a line, B-spline forms become NURBS with their knots,
// a negative weight is refined away, and a generator is put in NURBS form;
// entries outside solids stay as they are.
#include "gco/services/brep_curve_preparation.h"

#include "geometry/entity_ops/curve_eval.h"

#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

namespace {

pcurve *bp_bspline(const double *poles, int n)
{
    return create_pcurve(700, 2, n, poles);
}

int bp_edge(XfStore &s, void *curve, int type)
{
    int c = s.add(type, curve);
    const int32_t faces[2] = {-1, -1}, ends[2] = {0, 0};
    return s.add(EDGE, create_edge(2200, c, 0, faces, ends));
}

}  // namespace

TEST(BrepCurvePreparation, SolidCurvesInKernelForms)
{
    XfStore s;
    s.add(POINT, create_point(100, 0.0, 0.0, 0.0));  // id 0: no edge refers to it
    const double straight[12] = {0, 0, 0, 1, 1, 1, 0, 1, 3, 3, 0, 1};
    const double bent[12] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1};
    const double negative[16] = {0, 0, 0, 1, 1, 1, 0, -0.5, 2, 1, 0, 1, 3, 0, 0, 1};
    const double knots[5] = {0, 0, 1, 2, 2};
    const double origin[3] = {0, 0, 0}, range[2] = {0, 2};
    int e_line = bp_edge(s, bp_bspline(straight, 3), PCURVE);
    int e_bent = bp_edge(s, bp_bspline(bent, 3), PCURVE);
    pcurve *neg = create_pcurve(702, 2, 4, negative, knots, origin, 0, range, 0, 1, 0, 0, 0);
    int e_neg = bp_edge(s, neg, PCURVE);
    // A free pcurve of the same kind outside any solid.
    int loose = s.add(PCURVE, bp_bspline(straight, 3));

    const double axis_pts[6] = {0, 0, 0, 0, 0, 1};
    string *axis = create_string(303, axis_pts, 304);
    pcurve *gen_curve = bp_bspline(bent, 3);
    generator *gen = create_generator(1200, (int)PCURVE, (void **)&gen_curve);
    int surf = s.add(SREVOLUTION, create_srevolution(1300, 0.0, M_PI, &axis, &gen));
    free_pcurve(&gen_curve);
    free_string(&axis);
    free_generator(&gen);

    int f = s.add(FACE, create_face(2100, 0, surf, 1, 3, 1));
    face *fc = s.rec<face>(f);
    fc->nedges[0] = 3;
    fc->edgeptr[0] = e_line;
    fc->edgeptr[1] = e_bent;
    fc->edgeptr[2] = e_neg;
    const int32_t nfaces[1] = {1}, faceid[1] = {f};
    s.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, faceid));

    // Points along the negative-weight curve before the change.
    const double ts[5] = {0, 0.3, 1.0, 1.7, 2.0};
    double before[15];
    ASSERT_EQ(eval_pcurve(neg, 5, ts, 0, before), 0);

    int count = s.block.num_ents;
    EXPECT_EQ(prepare_brep_curves_for_ps(s.e(), &count), 0);
    EXPECT_EQ(count, s.block.num_ents);

    auto curve_of = [&](int e) { return s.rec<edge>(e)->curvid; };
    ASSERT_EQ(s.e()[curve_of(e_line)].header->entity_type, STRING);
    const section &sec = s.rec<string>(curve_of(e_line))->sections[0];
    ASSERT_EQ(sec.npoints, 2);
    EXPECT_DOUBLE_EQ(sec.points[3], 3.0);

    const pcurve *b = s.rec<pcurve>(curve_of(e_bent));
    EXPECT_EQ(b->form, 'n');
    ASSERT_NE(b->knots, nullptr);
    EXPECT_DOUBLE_EQ(b->trim_end, b->knots[b->npoints + b->degree - 2]);

    pcurve *r = s.rec<pcurve>(curve_of(e_neg));
    EXPECT_GT(r->npoints, 4);
    double after[15];
    ASSERT_EQ(eval_pcurve(r, 5, ts, 0, after), 0);
    for (int i = 0; i < 15; i++)
        EXPECT_NEAR(after[i], before[i], 1e-12) << i;

    const generator *g = s.rec<srevolution>(surf)->generator;
    EXPECT_EQ(static_cast<const pcurve *>(g->curve)->form, 'n');
    EXPECT_EQ(s.e()[loose].header->entity_type, PCURVE);
    EXPECT_EQ(s.rec<pcurve>(loose)->form, 's');
}
