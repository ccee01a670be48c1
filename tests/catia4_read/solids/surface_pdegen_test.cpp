// Base surfaces of CATIA V4 faces with collapsing pole rows: whole bands cut
// away, partial collapses marked PDEGEN; edge u,v curves put into knot
// values; the material attributes of a face.
#include "catia4_read/solids/face_read_services.h"
#include "catia4_read/solids/surface_pdegen.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "tests/catia4_read/solids/face_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A biquadratic NURBS surface of 5 x 5 poles over u, v in 0..3, gently
// curved; `edit` may move poles before it is made.
psurface *make_quad_surface(void (*edit)(std::vector<double> &) = nullptr)
{
    std::vector<double> p;
    // Rows follow one another and a pole takes four numbers, x = c, y = r, z = 0.1 * c * r and the
    // weight 1, so pole (2, 3) starts at index 20 * 2 + 4 * 3 = 52. copy_pole counts on this
    // layout.
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 5; c++) {
            p.push_back(c);
            p.push_back(r);
            p.push_back(0.1 * c * r);
            p.push_back(1.0);
        }
    if (edit)
        edit(p);
    // Five poles of degree 2 take 5 + 2 - 1 = 6 knots here, the end knots standing twice. That
    // leaves the spans 0..1, 1..2 and 2..3, and the first of them depends on poles 0 to 2 alone.
    const double knots[6] = {0, 0, 1, 2, 3, 3}, origin[3] = {0, 0, 0};
    return create_psurface(802, 2, 2, 5, 5, p.data(), 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
}

// Pole (r, c) takes the place of pole (r0, c0).
void copy_pole(std::vector<double> &p, int r, int c, int r0, int c0)
{
    // Three numbers are copied and the weight stays, which makes no difference while the weights
    // are all 1.
    for (int k = 0; k < 3; k++)
        p[20 * r + 4 * c + k] = p[20 * r0 + 4 * c0 + k];
}

// The options are global, so the two values the tests depend on are saved and put back. Both start
// at 0, so a read status of 1 afterwards comes from the call under test.
struct PartialDegeneracy : ::testing::Test {
    int status = 0, debug = 0;
    void SetUp() override
    {
        status = translator_options.read_status;
        debug = translator_options.debug_level;
        translator_options.read_status = 0;
        translator_options.debug_level = 0;
    }
    void TearDown() override
    {
        translator_options.read_status = status;
        translator_options.debug_level = debug;
    }
};

TEST_F(PartialDegeneracy, WholeCollapsedBandIsCutAwayAndNotMarked)
{
    // Rows 1 and 2 fall onto row 0 in all five columns. The first span between rows is built from
    // these three rows, so it has no width anywhere and can go without changing the shape.
    psurface *s = make_quad_surface([](std::vector<double> &p) {
        for (int c = 0; c < 5; c++) {
            copy_pole(p, 1, c, 0, c);
            copy_pole(p, 2, c, 0, c);
        }
    });
    remove_psurface_partial_degeneracy(s, 0.001);
    EXPECT_LT(s->nrows, 5);
    EXPECT_EQ(s->ncols, 5);
    EXPECT_EQ(s->pdegen_code, 0);
    EXPECT_EQ(translator_options.read_status, 0);
    free_psurface(&s);
}

TEST_F(PartialDegeneracy, SideCollapsingOnlyAtOneCornerIsMarkedAndFailsTheRead)
{
    // Here column 0 alone collapses; in columns 1 to 4 the three rows stay apart. The span still
    // has area, so no row may be cut and the surface gets the mark instead.
    psurface *s = make_quad_surface([](std::vector<double> &p) {
        copy_pole(p, 1, 0, 0, 0);
        copy_pole(p, 2, 0, 0, 0);
    });
    remove_psurface_partial_degeneracy(s, 0.001);
    EXPECT_EQ(s->nrows, 5);
    EXPECT_EQ(s->pdegen_code, PDEGEN_PARTIAL);
    EXPECT_EQ(translator_options.read_status, 1);
    free_psurface(&s);
}

TEST_F(PartialDegeneracy, AtDebugLevel200TheReadStatusStays)
{
    translator_options.debug_level = 200;
    // The same kind of collapse in the other direction and at the far end: in row 0, columns 2 and
    // 3 fall onto column 4, the three poles behind the last span.
    psurface *s = make_quad_surface([](std::vector<double> &p) {
        copy_pole(p, 0, 3, 0, 4);
        copy_pole(p, 0, 2, 0, 4);
    });
    remove_psurface_partial_degeneracy(s, 0.001);
    EXPECT_EQ(s->pdegen_code, PDEGEN_PARTIAL);
    EXPECT_EQ(translator_options.read_status, 0);
    free_psurface(&s);
}

TEST_F(PartialDegeneracy, NoToleranceOrNoNurbsFindsNothing)
{
    psurface *s = make_quad_surface([](std::vector<double> &p) {
        copy_pole(p, 1, 0, 0, 0);
        copy_pole(p, 2, 0, 0, 0);
    });
    // The poles would be marked at 0.001, so the 0 comes from the negative tolerance. The surface
    // is left unmarked and can serve for the second check.
    remove_psurface_partial_degeneracy(s, -1.0);
    EXPECT_EQ(s->pdegen_code, 0);
    s->form = 's';
    remove_psurface_partial_degeneracy(s, 0.001);
    EXPECT_EQ(s->pdegen_code, 0);
    // The form goes back to 'n' before the surface is freed, so that it is released as the kind it
    // was made as.
    s->form = 'n';
    free_psurface(&s);
}

TEST_F(PartialDegeneracy, FaceSurfaceGetsPdegenOnce)
{
    FaceFixture fx;
    int sid = fx.add(PSURFACE, make_quad_surface([](std::vector<double> &p) {
                         copy_pole(p, 1, 0, 0, 0);
                         copy_pole(p, 2, 0, 0, 0);
                     }));
    face *f = create_face(2100, 0, sid, 1, 2, 1);
    int fid = fx.add(FACE, f);
    // The second call meets a surface that already has the attribute; the lookup below must still
    // return 1.
    fix_face_surface_pdegen(fx.e(), fx.ngco(), fid, 0.001);
    fix_face_surface_pdegen(fx.e(), fx.ngco(), fid, 0.001);
    int32_t *values = nullptr;
    ASSERT_EQ(get_int_attribute_by_code(fx.e(), sid, PDEGEN_ATTRIBUTE_CODE, &values), 1);
    EXPECT_EQ(values[0], PDEGEN_PARTIAL);
    free(values);
    // On this path the mark lives in the attribute, and the surface's own field reads 0.
    EXPECT_EQ(static_cast<psurface *>(fx.e()[sid].entity)->pdegen_code, 0);
}

TEST(FaceReadServices, UvCurveInPatchNumbersGoesToKnotValues)
{
    FaceFixture fx;
    // u knots 0, 1, 3.5, 4; v knots 0, 2.
    // A bilinear grid of 4 x 2 poles: u knots 0, 1, 3.5, 4 (three spans),
    // v knots 0, 2 (one span).
    std::vector<double> p(4 * 4 * 2, 1.0);
    // The u knots are unevenly spaced so that a patch number and its knot value differ: patch
    // position 2 is the knot 3.5. In v the one span 0..2 turns 0.25 into 0.5.
    const double uknots[4] = {0, 1, 3.5, 4}, vknots[2] = {0, 2}, origin[3] = {0, 0, 0};
    int sid =
        fx.add(PSURFACE, create_psurface(802, 1, 1, 4, 2, p.data(), 0.0, uknots, vknots, origin, 0, 0, 0, 0, 0, 0, 0));
    int edge = fx.uv_edge(sid, 0, {0.5, 0.25}, {2.5, 1.0});
    static_cast<pcurve *>(fx.e()[edge].entity)->origin[0] = -0.5;  // poles at u = 0 and 2
    map_uv_curve_to_knots(fx.e(), sid, edge);
    const pcurve *uv = static_cast<const pcurve *>(fx.e()[edge].entity);
    // Poles take four numbers, so index 4 is the second pole's u. The shift of -0.5 has to be
    // added before the mapping, 2.5 - 0.5 = 2 giving 3.5, and is then cleared so that it does not
    // count twice.
    EXPECT_DOUBLE_EQ(uv->points[0], 0.0);
    EXPECT_DOUBLE_EQ(uv->points[1], 0.5);
    EXPECT_DOUBLE_EQ(uv->points[4], 3.5);
    EXPECT_DOUBLE_EQ(uv->points[5], 2.0);
    EXPECT_EQ(uv->origin[0], 0.0);
}

TEST(FaceReadServices, OpacityOfATranslucentFaceIsAddedOnce)
{
    FaceFixture fx;
    int fid = fx.add(FACE, create_face(0));
    ASSERT_EQ(add_face_material_attribute(fx.e(), fid, 100, 100, FACE_MATERIAL_OPACITY), 0);
    // The refused call brings 50, so the 100 read below also shows that the first value was not
    // overwritten.
    EXPECT_EQ(add_face_material_attribute(fx.e(), fid, 50, 50, FACE_MATERIAL_OPACITY), -2);
    Gco_attribute *item = find_attribute_item(fx.e(), fid, 99991006, 'd', 2);
    ASSERT_TRUE(item);
    EXPECT_EQ(std::string(item->name), "OPACITY");
    EXPECT_EQ(item->flag, 'u');
    EXPECT_DOUBLE_EQ(item->values[0].d, 100.0);
    EXPECT_DOUBLE_EQ(item->values[1].d, 100.0 / 255);
    ASSERT_EQ(add_face_material_attribute(fx.e(), fid, 3, 4, FACE_MATERIAL_DIFFUSE), 0);
    EXPECT_TRUE(find_attribute_item(fx.e(), fid, 99991002, 'i', 2));
    EXPECT_EQ(add_face_material_attribute(fx.e(), fid, 3, 4, 9), -1);
}

}  // namespace
