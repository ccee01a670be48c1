// Faces on closed surfaces split into halves and quarters by the solid's
// face validation: a whole torus face gives four quarters (with its empty
// loop or with none), a torus face with a hole four quarters round it, a
// cylinder band two halves; every
// boundary edge is used twice with opposite senses, the pieces' areas add
// up to the face's (Open CASCADE the reference) and their number is Open
// CASCADE's; the uses are sorted to their pieces and linked; a split
// forced to fail leaves the store as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/check/face_validation.h"
#include "brep/split/seam_boundary_edges.h"
#include "brep/check/seam_split_links.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/split/seam_split_fixtures.h"
#include "tests/gco/capture.h"
#include "tests/support/store/topology_checker.h"

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#endif

namespace {

const double kSplitPi = 3.14159265358979323846;

// Every edge of the solid used twice, once each way.
void expect_edges_used_twice(SeamFixture &s)
{
    for (const auto &u : s.edge_uses()) {
        ASSERT_EQ(2u, u.second.size()) << "edge " << u.first;
        EXPECT_EQ(0, u.second[0] + u.second[1]) << "edge " << u.first;
    }
}

#ifdef QX_HAVE_OCCT
double occt_area(const TopoDS_Shape &face)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

int occt_closed_pieces(const TopoDS_Face &face)
{
    ShapeUpgrade_ShapeDivideClosed divide(face);
    divide.SetNbSplitPoints(1);
    divide.Perform();
    int n = 0;
    for (TopExp_Explorer x(divide.Result(), TopAbs_FACE); x.More(); x.Next())
        n++;
    return n;
}

// The torus of the fixtures in Open CASCADE's parameters: u about the
// axis, v round the tube.
Handle(Geom_ToroidalSurface) occt_torus()
{
    return new Geom_ToroidalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 10.0, 3.0);
}
#endif

}  // namespace

TEST(SeamSplitFaces, WholeTorusFaceGivesFourQuarters)
{
    SeamFixture s("torus_whole");
    ProgressCapture log;
    ASSERT_EQ(0, validate_solid_faces_block(&s.block, s.solid)) << log.text();
    const std::vector<int> faces = s.faces();
    ASSERT_EQ(4u, faces.size());
    EXPECT_EQ(s.face_id, faces[0]);
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << why;
    expect_edges_used_twice(s);
    EXPECT_EQ(8u, s.edge_uses().size());
    double total = 0.0;
    for (int id : faces) {
        EXPECT_EQ(4, face_entry_count(s.face_of(id)));
        const double a = s.area(id);
        EXPECT_NEAR(kSplitPi * kSplitPi * 30.0, a, 1e-6 * a) << id;  // a quarter of 4 pi^2 R r
        total += a;
    }
#ifdef QX_HAVE_OCCT
    const TopoDS_Face whole = BRepBuilderAPI_MakeFace(occt_torus(), 0, 2 * kSplitPi, 0, 2 * kSplitPi, 1e-7);
    EXPECT_NEAR(occt_area(whole), total, 1e-6 * total);
    EXPECT_EQ(int(faces.size()), occt_closed_pieces(whole));
#endif
}

// The kernel's whole torus face once its seam edges are taken out has no
// loop at all, not even an empty one: it covers the surface the same way and
// gives the same four quarters (measured as a face with an outer loop it
// was invalidated, and a lone torus lost its solid).
TEST(SeamSplitFaces, WholeTorusFaceWithoutAnyLoopGivesFourQuarters)
{
    SeamFixture s("torus_whole");
    face *f = s.face_of(s.face_id);
    ASSERT_EQ(1, f->ndom);
    ASSERT_EQ(0, f->nedges[0]);
    f->ndom = 0;
    ProgressCapture log;
    ASSERT_EQ(0, validate_solid_faces_block(&s.block, s.solid)) << log.text();
    const std::vector<int> faces = s.faces();
    ASSERT_EQ(4u, faces.size());
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << why;
    expect_edges_used_twice(s);
    double total = 0.0;
    for (int id : faces)
        total += s.area(id);
    EXPECT_NEAR(4 * kSplitPi * kSplitPi * 30.0, total, 1e-6 * total);  // 4 pi^2 R r, R 10, r 3 (mm^2)
}

TEST(SeamSplitFaces, TorusFaceWithAHoleGivesFourQuartersRoundIt)
{
    SeamFixture s("torus_hole");
    ProgressCapture log;
    ASSERT_EQ(0, validate_solid_faces_block(&s.block, s.solid)) << log.text();
    const std::vector<int> faces = s.faces();
    ASSERT_EQ(4u, faces.size());
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << why;
    // The hole's eight pieces once each, the boundary edges twice.
    int once = 0;
    for (const auto &u : s.edge_uses())
        if (u.second.size() == 1)
            once++;
        else
            EXPECT_EQ(0, u.second[0] + u.second[1]) << u.first;
    EXPECT_EQ(8, once);
    double total = 0.0;
    for (int id : faces) {
        const face *f = s.face_of(id);
        EXPECT_EQ(1, f->ndom);
        EXPECT_EQ(6, face_entry_count(f));  // two hole pieces and four boundary edges
        const double a = s.area(id);
        EXPECT_GT(a, 0.0) << id;
        total += a;
    }
#ifdef QX_HAVE_OCCT
    const double whole = occt_area(BRepBuilderAPI_MakeFace(occt_torus(), 0, 2 * kSplitPi, 0, 2 * kSplitPi, 1e-7));
    const double hole = occt_area(
        BRepBuilderAPI_MakeFace(occt_torus(), kSplitPi - 0.5, kSplitPi + 0.5, kSplitPi - 0.4, kSplitPi + 0.4, 1e-7));
    EXPECT_NEAR(whole - hole, total, 1e-6 * total);
#endif
}

// The band on z = 0 to 4 and the same band on z = 1 to 5, whose first
// circle alone would say that the loops run with the surface.
class SeamSplitBand : public ::testing::TestWithParam<const char *> {};

TEST_P(SeamSplitBand, CylinderBandGivesTwoHalves)
{
    SeamFixture s(GetParam());
    ProgressCapture log;
    ASSERT_EQ(0, validate_solid_faces_block(&s.block, s.solid)) << log.text();
    EXPECT_EQ(std::string::npos, log.text().find("Error")) << log.text();
    const std::vector<int> faces = s.faces();
    ASSERT_EQ(2u, faces.size());
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << why;
    int twice = 0;
    for (const auto &u : s.edge_uses())
        if (u.second.size() == 2) {
            EXPECT_EQ(0, u.second[0] + u.second[1]) << u.first;
            twice++;
        }
    EXPECT_EQ(2, twice);  // along the seam and along the mid line
    for (int id : faces) {
        // The fixture's loops come in turned against the surface: each
        // half's area by its loops is minus half the band's.
        const double a = std::fabs(s.area(id));
        EXPECT_NEAR(kSplitPi * 5.0 * 4.0, a, 1e-6 * a) << id;
    }
#ifdef QX_HAVE_OCCT
    Handle(Geom_CylindricalSurface) cyl =
        new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 5.0);
    const TopoDS_Face band = BRepBuilderAPI_MakeFace(cyl, 0, 2 * kSplitPi, 0, 4, 1e-7);
    EXPECT_NEAR(occt_area(band), 2 * kSplitPi * 5.0 * 4.0, 1e-9);
    EXPECT_EQ(int(faces.size()), occt_closed_pieces(band));
#endif
}

INSTANTIATE_TEST_SUITE_P(SeamSplitFaces, SeamSplitBand, ::testing::Values("cyl_two_circles", "cyl_band_raised"));

// A sphere is closed round its axis only: a zone between two latitudes and
// a cap over the pole each give two halves (the cap's halves meet at the
// pole in a degenerate use).
TEST(SeamSplitFaces, SphereFacesGiveTwoHalves)
{
    const double r2 = 25.0, s45 = std::sqrt(0.5);
    struct Case {
        const char *fixture;
        double area;  // 2 pi r^2 times the height in sines of latitude
    } cases[] = {{"sphere_zone", 2 * kSplitPi * r2 * (s45 + 0.5)}, {"sphere_cap", 2 * kSplitPi * r2 * (1 - s45)}};
    for (const Case &c : cases) {
        SeamFixture s(c.fixture);
        ASSERT_EQ(1, s.cu + s.cv) << c.fixture;
        ProgressCapture log;
        ASSERT_EQ(0, validate_solid_faces_block(&s.block, s.solid)) << c.fixture << log.text();
        const std::vector<int> faces = s.faces();
        ASSERT_EQ(2u, faces.size()) << c.fixture;
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&s.block, s.solid, 0, &why)) << c.fixture << why;
        double total = 0.0;
        for (int id : faces)
            total += s.area(id);
        EXPECT_NEAR(c.area, std::fabs(total), 1e-6 * c.area) << c.fixture;
        EXPECT_NEAR(std::fabs(s.area(faces[0])), std::fabs(s.area(faces[1])), 1e-6 * c.area) << c.fixture;
    }
}

TEST(SeamSplitFaces, ASplitForcedToFailLeavesTheStoreAsItWas)
{
    SeamFixture s("torus_hole");
    ASSERT_EQ(0, s.cut());
    const std::string was = topo_snapshot(&s.block);
    const int before = s.block.num_ents;
    std::vector<pcurve *> curves;
    const face *f = s.record();
    for (int k = 0, n = face_entry_count(f); k < n; k++)
        curves.push_back(copy_pcurve(&f->edgecurve[k]));
    int count = 0, ids[8];
    ProgressCapture log;
    // Room for no face but the first: the split is built and then refused.
    EXPECT_EQ(-1, assemble_seam_split_faces(&s.block, s.face_id, 0, 1, 1, s.box, &count, ids, 0));
    EXPECT_NE(std::string::npos, log.text().find("room")) << log.text();
    EXPECT_EQ(0, count);
    EXPECT_EQ(before, s.block.num_ents);
    EXPECT_EQ(was, topo_snapshot(&s.block));
    f = s.record();
    for (int k = 0, n = face_entry_count(f); k < n; k++) {
        EXPECT_EQ(1, check_pcurves_equal(curves[size_t(k)], f->edgecurve[k], 0.0)) << k;
        free_pcurve(&curves[size_t(k)]);
    }
    for (int id = before; id < s.block.capacity; id++)
        EXPECT_TRUE(gco_entry_is_free(s.block.gco_data, id)) << id;
}

TEST(SeamSplitLinks, CurvesAlongASeamGoToTheHalfTheyBound)
{
    const double box[6] = {0.0, 0.0, 1.0, 2.0, 2.0, 4.0};
    struct Case {
        const char *what;
        double u0, v0, u1, v1;
        int direction, side;
        double moved_u, moved_v;  // the start after sorting
    } cases[] = {
        {"inside half 1", 0.2, 1.0, 0.8, 1.5, 1, 1, 0.2, 1.0},
        {"inside half 2", 1.2, 1.0, 1.8, 1.5, 1, 2, 1.2, 1.0},
        {"leaves the mid line to the left", 1.0, 1.0, 0.5, 1.5, 1, 1, 1.0, 1.0},
        {"low seam running down", 0.0, 3.0, 0.0, 1.0, 1, 1, 0.0, 3.0},
        {"low seam running up moves onto the high seam", 0.0, 1.0, 0.0, 3.0, 1, 2, 2.0, 1.0},
        {"high seam running down moves onto the low seam", 2.0, 3.0, 2.0, 1.0, 1, 1, 0.0, 3.0},
        {"mid line running up", 1.0, 1.0, 1.0, 3.0, 1, 1, 1.0, 1.0},
        {"mid line running down", 1.0, 3.0, 1.0, 1.0, 1, 2, 1.0, 3.0},
        {"v: low seam forward", 0.5, 0.0, 1.5, 0.0, 2, 1, 0.5, 0.0},
        {"v: low seam backward moves up", 1.5, 0.0, 0.5, 0.0, 2, 2, 1.5, 4.0},
        {"v: mid line falling u", 1.5, 2.0, 0.5, 2.0, 2, 1, 1.5, 2.0},
        {"v: high seam forward moves down", 0.5, 4.0, 1.5, 4.0, 2, 1, 0.5, 0.0},
    };
    for (const Case &c : cases) {
        pcurve *p = nullptr;
        create_uv_line_pcurve(c.u0, c.v0, c.u1, c.v1, &p);
        int side = 0;
        ASSERT_EQ(0, classify_seam_edge_side(p, box, c.direction, &side)) << c.what;
        EXPECT_EQ(c.side, side) << c.what;
        EXPECT_NEAR(c.moved_u, p->points[0] + p->origin[0], 1e-12) << c.what;
        EXPECT_NEAR(c.moved_v, p->points[1] + p->origin[1], 1e-12) << c.what;
        free_pcurve(&p);
    }
}

TEST(SeamSplitLinks, EndsOnSplitLinesAndTurnsAtJoints)
{
    const double box[6] = {0.0, 0.0, 1.0, 2.0, 2.0, 4.0};
    struct Case {
        double u, v;
        int piece, at_end, result, link;
        double param;
    } cases[] = {
        {1.0, 1.0, 1, 0, 0, 3, 1.0},   // on umid
        {0.5, 2.0, 1, 1, 0, 4, 0.5},   // on vmid
        {0.0, 0.0, 1, 0, 0, 1, 0.0},   // corner (umin, vmin), a start
        {0.0, 0.0, 1, 1, 0, 2, 0.0},   // the same corner, an end
        {1.0, 2.0, 2, 0, 0, 4, 1.0},   // the middle corner for quarter 2
        {1.0, 2.0, 1, 0, 0, 3, 2.0},   // and for quarter 1
        {0.0, 2.0, 2, 0, -1, 0, 0.0},  // (umin, vmid) bounds no quarter 2
        {0.5, 1.0, 1, 0, -1, 0, 0.0},  // on no line
    };
    for (const Case &c : cases) {
        const double uv[2] = {c.u, c.v};
        int link = 0;
        double param = 0.0;
        EXPECT_EQ(c.result, link_seam_edge_end(box, 1, 1, uv, c.piece, c.at_end, &link, &param)) << c.u << " " << c.v;
        if (c.result == 0) {
            EXPECT_EQ(c.link, link) << c.u << " " << c.v;
            EXPECT_DOUBLE_EQ(c.param, param) << c.u << " " << c.v;
        }
    }
    pcurve *in = nullptr, *left = nullptr, *right = nullptr;
    create_uv_line_pcurve(0.5, 0.5, 1.0, 1.0, &in);
    create_uv_line_pcurve(1.0, 1.0, 0.5, 1.5, &left);
    create_uv_line_pcurve(1.0, 1.0, 0.5, 0.2, &right);
    EXPECT_EQ(0, is_right_turn_at_joint(in, left));
    EXPECT_EQ(1, is_right_turn_at_joint(in, right));
    free_pcurve(&in);
    free_pcurve(&left);
    free_pcurve(&right);
}
