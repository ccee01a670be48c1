// Merging of coplanar neighbouring faces: a split box top, an L of three
// squares walked in either order, a neighbour turned the other way, and
// neighbours that must stay apart. The merged box, rebuilt through Open
// CASCADE, passes its checker with as many faces as Open CASCADE's own
// same-domain unification leaves.
#include "brep/prep/face_merge.h"

#include "brep/prep/face_separation.h"
#include "gco/transforms/brep_transformers.h"
#include "tests/brep/prep/merge_fixtures.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <string>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#endif

namespace {

int merge_test_face_count(mf_polyhedron &p)
{
    const brep *s = p.at<brep>(p.solid);
    int n = 0;
    for (int sh = 0; sh < s->nshells; sh++)
        n += s->nfaces[sh];
    return n;
}

// Every live face of the solid passes the loop link check.
void merge_test_expect_linked(mf_polyhedron &p)
{
    const brep *s = p.at<brep>(p.solid);
    for (int k = 0; k < s->nfaces[0]; k++) {
        int links = 0;
        const std::string log = prep_run_logged([&] { links = check_face_edge_links(p.store.gco_data, s->faceid[k]); });
        EXPECT_EQ(0, links) << "face " << s->faceid[k] << ": " << log;
    }
}

TEST(FaceMerge, SplitBoxTopBecomesOneFace)
{
    mf_polyhedron p;
    mf_split_top_box(p);
    ASSERT_EQ(7, merge_test_face_count(p));
    const int left = p.faces[1], right = p.faces[2];
    EXPECT_EQ(0, merge_adjacent_faces(p.store.gco_data, p.solid));
    EXPECT_EQ(6, merge_test_face_count(p));
    EXPECT_EQ(FACE, p.type(left));
    EXPECT_NE(FACE, p.type(right));
    // The two halves' outer sides joined: six sides, two pairs of them in
    // line through the middle corners.
    EXPECT_EQ(6, p.at<face>(left)->nedges[0]);
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&p.store, p.solid, 0, &why)) << why;
    merge_test_expect_linked(p);
}

// Squares (0..1)^2, (1..2) x (0..1) and (0..1) x (1..2) in z = 0, in the
// face orders given: the region comes out as one face of 8 sides whether
// the corner square is walked first or merged into a neighbour.
TEST(FaceMerge, LOfThreeSquaresBecomesOneFaceInAnyOrder)
{
    const std::vector<std::array<double, 3>> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                                    {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};
    const std::vector<int> corner = {0, 1, 4, 7}, arm_x = {1, 2, 3, 4}, arm_y = {7, 4, 5, 6};
    const std::vector<std::vector<std::vector<int>>> orders = {
        {corner, arm_x, arm_y}, {arm_x, corner, arm_y}, {arm_y, arm_x, corner}};
    for (size_t k = 0; k < orders.size(); k++) {
        mf_polyhedron p;
        mf_build(p, pts, orders[k]);
        ASSERT_EQ(OPENSOL, p.type(p.solid));
        EXPECT_EQ(0, merge_adjacent_faces(p.store.gco_data, p.solid));
        ASSERT_EQ(1, merge_test_face_count(p)) << "order " << k;
        const face *f = p.at<face>(p.at<brep>(p.solid)->faceid[0]);
        EXPECT_EQ(1, f->ndom);
        EXPECT_EQ(8, f->nedges[0]) << "order " << k;
        merge_test_expect_linked(p);
    }
}

TEST(FaceMerge, NeighbourFacingTheOtherWayIsTurnedAndMerged)
{
    mf_polyhedron p;
    mf_build(p, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 4, 5}, {1, 2, 3, 4}});
    // The second square on the plane's other side, its loops turned with it.
    reverse_face(p.store.gco_data, p.faces[1]);
    ASSERT_LT(p.at<plane>(p.at<face>(p.faces[1])->surfid)->c, 0);
    EXPECT_EQ(0, merge_adjacent_faces(p.store.gco_data, p.solid));
    ASSERT_EQ(1, merge_test_face_count(p));
    EXPECT_EQ(6, p.at<face>(p.faces[0])->nedges[0]);
    merge_test_expect_linked(p);
}

TEST(FaceMerge, NeighboursThatDoNotQualifyStayApart)
{
    // A roof 1e-4 out of the plane: the normals' dot product is off by far
    // more than the merge allows.
    mf_polyhedron tilted;
    mf_build(tilted, {{0, 0, 0}, {1, 0, 0}, {2, 0, 1e-4}, {2, 1, 1e-4}, {1, 1, 0}, {0, 1, 0}},
             {{0, 1, 4, 5}, {1, 2, 3, 4}});
    EXPECT_EQ(0, merge_adjacent_faces(tilted.store.gco_data, tilted.solid));
    EXPECT_EQ(2, merge_test_face_count(tilted));

    // An edge of one face only, and no edge at all.
    mf_polyhedron one;
    mf_build(one, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    const int e = one.at<face>(one.faces[0])->edgeptr[0];
    EXPECT_EQ(-1, merge_faces_across_edge(one.store.gco_data, e));
    EXPECT_EQ(-1, merge_faces_across_edge(one.store.gco_data, one.faces[0]));
    // Entries that are no solid are left alone.
    EXPECT_EQ(0, merge_adjacent_faces(one.store.gco_data, one.faces[0]));
    EXPECT_EQ(1, merge_test_face_count(one));
}

#ifdef QX_HAVE_OCCT
// The solid's faces as Open CASCADE polygons (each loop through the start
// corners of its edges), sewn into a solid.
TopoDS_Shape merge_test_occt_solid(mf_polyhedron &p)
{
    BRepBuilderAPI_Sewing sewing(1e-7);
    const brep *s = p.at<brep>(p.solid);
    for (int k = 0; k < s->nfaces[0]; k++) {
        const face *f = p.at<face>(s->faceid[k]);
        BRepBuilderAPI_MakePolygon poly;
        for (int j = 0; j < f->nedges[0]; j++) {
            const edge *e = p.at<edge>(f->edgeptr[j]);
            const vertex *v = p.at<vertex>(e->vertid[f->direction[j] < 0 ? 1 : 0]);
            poly.Add(gp_Pnt(v->org[0], v->org[1], v->org[2]));
        }
        poly.Close();
        sewing.Add(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face());
    }
    sewing.Perform();
    TopTools_IndexedMapOfShape shells;
    TopExp::MapShapes(sewing.SewedShape(), TopAbs_SHELL, shells);
    if (shells.Extent() != 1)
        return TopoDS_Shape();
    return BRepBuilderAPI_MakeSolid(TopoDS::Shell(shells(1))).Solid();
}

int merge_test_occt_faces(const TopoDS_Shape &shape)
{
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

TEST(FaceMerge, MergedBoxMatchesOpenCascadeUnification)
{
    mf_polyhedron before;
    mf_split_top_box(before);
    const TopoDS_Shape unmerged = merge_test_occt_solid(before);
    ASSERT_FALSE(unmerged.IsNull());
    ShapeUpgrade_UnifySameDomain unify(unmerged, Standard_False, Standard_True, Standard_False);
    unify.Build();

    mf_polyhedron p;
    mf_split_top_box(p);
    ASSERT_EQ(0, merge_adjacent_faces(p.store.gco_data, p.solid));
    const TopoDS_Shape merged = merge_test_occt_solid(p);
    ASSERT_FALSE(merged.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(merged).IsValid());
    EXPECT_EQ(merge_test_occt_faces(unify.Shape()), merge_test_face_count(p));
    EXPECT_EQ(merge_test_occt_faces(merged), merge_test_face_count(p));
}
#endif

}  // namespace
