// CSG primitives and CSG solids moved, scaled and mirrored: points,
// directions, values with their expressions, the exchanges of a mirror,
// features counted as not transformed, and the operands and surfaces of a
// CSG solid's operations.
#include "gco/transforms/primitive_transforms.h"
#include "gco/transforms/transform_entity.h"

#include "gco/records/rec_csol.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

namespace {

const double k_xf_p[3] = {1, 2, 3}, k_xf_dx[3] = {1, 0, 0}, k_xf_dy[3] = {0, 1, 0};
const double k_xf_place[9] = {1, 0, 0, 1, 0, 0, 0, 1, 0};

feature_info *xf_info()
{
    const int32_t none[1] = {0};
    return create_feature_info(PSOL_FULL, 1, 0, none, 0, none, none, k_xf_p, k_xf_dx, k_xf_dy, 0, none, 0, none);
}

// A psol entry of a kind around its record (the record's info and contour
// are copies; the ones made here are released).
int xf_add_psol(XfStore &s, int kind, void *prim)
{
    psol *p = create_psol(PSOL_FULL, kind);
    p->prim = prim;
    return s.add(PRIMSOL, p);
}

template <typename T>
T *xf_prim(XfStore &s, int id)
{
    return static_cast<T *>(s.rec<psol>(id)->prim);
}

int xf_add_cylinder_prim(XfStore &s, int kind)
{
    feature_info *fi = xf_info();
    const double p2[3] = {1, 2, 13};
    void *r = create_prot(PSOL_FULL, fi, k_xf_p, p2, 1.5, "r1", 2.5, "r2", 10.0, "h");
    free_feature_info(&fi);
    return xf_add_psol(s, kind, r);
}

int xf_add_prism(XfStore &s, int contour_curve)
{
    feature_info *fi = xf_info();
    const int32_t counts[1] = {1}, ids[1] = {contour_curve};
    cont_def *cd = build_cont_def(1, counts, ids, 1, k_xf_place);
    const double start[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, end[9] = {0, 0, 9, 1, 0, 0, 0, 1, 0};
    const double dir[3] = {0.6, 0, 0.8};
    void *r =
        create_plswp(PSOL_FULL, fi, cd, dir, 1, 1.0, "s", 9.0, "e", start, end, 0.5, "o1", 0.25, "o2", 3.0, "t", 0);
    free_feature_info(&fi);
    free_cont_def(&cd);
    return xf_add_psol(s, 8, r);
}

}  // namespace

// Values follow the points whatever the scale: s = 1.00005 scales them too;
// s = 2 doubles a cylinder's three values and rewrites their texts, a
// torus's two.
TEST(XfPrimitives, ValuesAndExpressionsFollowTheScale)
{
    struct Row {
        int kind;
        double s;
        double r1, r2, h;
        const char *t1, *th;
    } rows[] = {{3, 1.00005, 1.5 * 1.00005, 2.5 * 1.00005, 10.0 * 1.00005, "(r1)*1.00005", "(h)*1.00005"},
                {3, 2.0, 3.0, 5.0, 20.0, "(r1)*2", "(h)*2"},
                {5, 2.0, 3.0, 5.0, 10.0, "(r1)*2", "h"},
                {3, 1.0, 1.5, 2.5, 10.0, "r1", "h"}};
    for (const Row &r : rows) {
        XfStore st;
        int id = xf_add_cylinder_prim(st, r.kind);
        const double m[12] = {r.s, 0, 0, 0, r.s, 0, 0, 0, r.s, 0, 0, 4};
        ASSERT_EQ(transform_entity_by_matrix(st.e(), id, m), 0);
        const prot *p = xf_prim<prot>(st, id);
        EXPECT_NEAR(p->radius1, r.r1, 1e-12) << r.kind << " " << r.s;
        EXPECT_NEAR(p->radius2, r.r2, 1e-12);
        EXPECT_NEAR(p->height, r.h, 1e-12);
        EXPECT_STREQ(p->radius1_exp, r.t1);
        EXPECT_STREQ(p->height_exp, r.th);
        EXPECT_NEAR(p->point2[2], 13.0 * r.s + 4.0, 1e-12);
        EXPECT_NEAR(p->info->location[0], r.s, 1e-12);
    }
}

// A prism under the mirror x -> -x: its sweep direction is turned and then
// negated, its placements exchange and its two pairs of values exchange
// with their signs inverted and their texts negated.
TEST(XfPrimitives, PrismMirrorExchanges)
{
    XfStore st;
    int curve = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    st.e()[curve].header->usage = 'g';
    int id = xf_add_prism(st, curve);
    const double mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, mirror), 0);
    const plswp *p = xf_prim<plswp>(st, id);
    EXPECT_DOUBLE_EQ(p->direction[0], 0.6);
    EXPECT_DOUBLE_EQ(p->direction[2], -0.8);
    EXPECT_DOUBLE_EQ(p->start_limit, -9.0);
    EXPECT_DOUBLE_EQ(p->end_limit, -1.0);
    EXPECT_STREQ(p->start_limit_exp, "(e)*-1");
    EXPECT_STREQ(p->end_limit_exp, "(s)*-1");
    EXPECT_DOUBLE_EQ(p->start_plane[2], 9.0);
    EXPECT_DOUBLE_EQ(p->end_plane[2], 0.0);
    EXPECT_DOUBLE_EQ(p->start_plane[3], -1.0);
    EXPECT_DOUBLE_EQ(p->offset1, -0.25);
    EXPECT_DOUBLE_EQ(p->offset2, -0.5);
    EXPECT_DOUBLE_EQ(p->contour->plane[0], -1.0);
    // The contour curve, held by id, moved with the prism.
    EXPECT_DOUBLE_EQ(st.rec<string>(curve)->sections[0].points[3], -1.0);
}

// A scaled mirror negates the texts (factor -1), the lengths being scaled
// already.
TEST(XfPrimitives, ScaledMirrorNegatesTextsOnce)
{
    XfStore st;
    feature_info *fi = xf_info();
    int id = xf_add_psol(st, 12, create_pofst(PSOL_FULL, fi, -1, 1.0, "a", 2.0, "b"));
    free_feature_info(&fi);
    const double m[12] = {-2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, m), 0);
    const pofst *p = xf_prim<pofst>(st, id);
    EXPECT_DOUBLE_EQ(p->offset1, -4.0);
    EXPECT_DOUBLE_EQ(p->offset2, -2.0);
    EXPECT_STREQ(p->offset1_exp, "((b)*2)*-1");
    EXPECT_STREQ(p->offset2_exp, "((a)*2)*-1");
}

TEST(XfPrimitives, FeaturesAndUnknownKindsCountAsNotTransformed)
{
    XfStore st;
    feature_info *fi = xf_info();
    int hole = xf_add_psol(st, 16,
                           create_phole(PSOL_FULL, fi, 1, 5.0, "d", 8.0, "dp", 118.0, "tip", 0, 0.0, "0.0", 9.0, "cb",
                                        2.0, "cbd", 0.0, "0.0"));
    const double t[1] = {1.0};
    const char *te[1] = {"t"};
    int thick = xf_add_psol(st, 31, create_pthck(PSOL_FULL, fi, t, te));
    free_feature_info(&fi);
    int plane_kind = xf_add_psol(st, 10, create_plane(-1));
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
    ProgressCapture log;
    EXPECT_EQ(transform_entity_by_matrix(st.e(), hole, move), -1);
    EXPECT_DOUBLE_EQ(xf_prim<phole>(st, hole)->info->location[2], 8.0);
    EXPECT_EQ(transform_entity_by_matrix(st.e(), thick, move), -1);
    EXPECT_DOUBLE_EQ(xf_prim<pthck>(st, thick)->info->location[2], 8.0);
    EXPECT_EQ(transform_entity_by_matrix(st.e(), plane_kind, move), -1);
    std::string out = log.text();
    EXPECT_NE(out.find("WARNING : Transformation of Feature Primitives not supported\n"), std::string::npos);
    EXPECT_NE(out.find(" type 16\n"), std::string::npos);
    EXPECT_NE(out.find("Unsupported primitive type for transformation\n type 31\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" type 10\n"), std::string::npos);
}

// A CSG solid: operands moved with what they stand on, a splitting plane
// turned and moved (its normal kept: the split codes exchange instead), a
// facetted operand in its own point layout.
TEST(XfCsgSolids, OperandsSplitPlaneAndSplitCodes)
{
    XfStore st;
    st.add(DESIGN, create_design(-1));  // id 0: operands are above it
    int cyl = xf_add_cylinder_prim(st, 3);
    const double org[3] = {0, 0, 1}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int split = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -1.0, org, u, v));
    fsol *f = create_fsol(2851, 2, 0);
    f->points[0][0] = 1.0;  // a point
    f->points[1][0] = 1.0;  // its normal
    int fs = st.add(FCETSOL, f);
    add_text_attribute(st.e(), fs, 46238, "CGR_FLAG", "CGR");
    psol *facetted = create_psol(PSOL_FULL, 15);
    facetted->prim_id = fs;
    int fprim = st.add(PRIMSOL, facetted);
    const int32_t ops[3][3] = {{1, cyl, fprim}, {4, split, cyl}, {5, split, -1}};
    const int32_t status[3] = {0, 0, 0};
    int csg = st.add(CSGSOL, create_csol(2800, 3, &ops[0][0], status, 0, nullptr));

    const double up[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 10};
    ASSERT_EQ(transform_entity_by_matrix(st.e(), csg, up), 0);
    // Named by two operations, the plane and the cylinder still move once.
    const plane *p = st.rec<plane>(split);
    EXPECT_DOUBLE_EQ(p->org[2], 11.0);
    EXPECT_DOUBLE_EQ(p->d, -11.0);
    EXPECT_DOUBLE_EQ(xf_prim<prot>(st, cyl)->point1[2], 13.0);
    EXPECT_DOUBLE_EQ(f->points[0][2], 10.0);

    const double mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(transform_entity_by_matrix(st.e(), csg, mirror), 0);
    const csol *c = st.rec<csol>(csg);
    EXPECT_EQ(c->operations[1][0], 5);
    EXPECT_EQ(c->operations[2][0], 4);
    EXPECT_DOUBLE_EQ(p->c, 1.0);
    // The facetted operand in its layout: its point mirrored, its normal
    // turned (not scaled, not moved).
    EXPECT_DOUBLE_EQ(f->points[0][0], -1.0);
    EXPECT_DOUBLE_EQ(f->points[1][0], -1.0);
    EXPECT_DOUBLE_EQ(f->points[1][2], 0.0);
}

TEST(XfCsgSolids, FeatureOperandsAreReportedAndOperandsMustBePrimitives)
{
    XfStore st;
    st.add(DESIGN, create_design(-1));
    feature_info *fi = xf_info();
    int fillet = xf_add_psol(st, 23, create_pfill(PSOL_FULL, fi, 2.0, "r"));
    free_feature_info(&fi);
    int point = st.add(POINT, create_point(100, 0.0, 0.0, 0.0));
    const int32_t ops[2][3] = {{11, -1, fillet}, {1, point, -1}};
    const int32_t status[2] = {0, 0};
    int csg = st.add(CSGSOL, create_csol(2800, 2, &ops[0][0], status, 0, nullptr));
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1};
    ProgressCapture log;
    EXPECT_EQ(transform_entity_by_matrix(st.e(), csg, move), -2);
    EXPECT_DOUBLE_EQ(xf_prim<pfill>(st, fillet)->info->location[2], 4.0);
    EXPECT_NE(log.text().find("CSG operand gco id 2 is not a primitive"), std::string::npos) << log.text();
}

TEST(XfCsgSolids, TranslatePoints)
{
    double p[6] = {0, 0, 0, 1, 1, 1};
    const double v[3] = {1, 2, 3};
    EXPECT_EQ(translate_points(p, 2, v), 0);
    EXPECT_DOUBLE_EQ(p[3], 2.0);
    EXPECT_DOUBLE_EQ(p[5], 4.0);
}
