// B-rep and facetted solids moved, scaled and mirrored: faces stay
// outward, loops counter-clockwise in (u, v), u,v curves on their edges,
// mass properties scaled; the mirrored cube's volume agrees with Open
// CASCADE's for the same transform.
#include "gco/transforms/brep_transformers.h"
#include "gco/transforms/fsol_transformers.h"
#include "gco/transforms/transform_entity.h"

#include "gco/transforms/face_loops.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/brep_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <gp_Trsf.hxx>
#endif

namespace {

struct XfSolidMove {
    const char *name;
    double m[12];
};

void PrintTo(const XfSolidMove &c, std::ostream *os)
{
    *os << c.name;
}

const XfSolidMove k_xf_solid_moves[] = {
    {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
    {"scale 2", {2, 0, 0, 0, 2, 0, 0, 0, 2, 3, -1, 5}},
    {"mirror", {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
    {"turned mirror", {0, -1, 0, -1, 0, 0, 0, 0, 1, 4, 0, 0}},
};

// Every face outward, every loop counter-clockwise in (u, v), every u,v
// curve on its edge.
void xf_expect_sound_solid(XfStore &s, int solid, const char *what)
{
    double centre[3];
    xf_solid_centre(s, centre);
    for (int f : xf_faces_of(s, solid)) {
        EXPECT_GT(xf_outwardness(s, f, centre), 0.0) << what << " face " << f;
        EXPECT_GT(xf_loop_area(s.rec<face>(f)), 0.0) << what << " face " << f;
        EXPECT_LT(xf_uv_off_edge(s, f), 1e-9) << what << " face " << f;
    }
}

// The volume of a solid of plane faces: a third of the sum over its faces
// of area times (outward normal . a point of the face).
double xf_plane_solid_volume(XfStore &s, int solid)
{
    double v = 0.0;
    for (int fid : xf_faces_of(s, solid)) {
        face *f = s.rec<face>(fid);
        const plane *p = s.rec<plane>(f->surfid);
        double n[3] = {p->uvec[1] * p->vvec[2] - p->uvec[2] * p->vvec[1],
                       p->uvec[2] * p->vvec[0] - p->uvec[0] * p->vvec[2],
                       p->uvec[0] * p->vvec[1] - p->uvec[1] * p->vvec[0]};
        double area = xf_loop_area(f);
        v += f->dirn * area * (n[0] * p->org[0] + n[1] * p->org[1] + n[2] * p->org[2]);
    }
    return v / 3.0;
}

class XfSolidMoves : public testing::TestWithParam<XfSolidMove> {};

TEST_P(XfSolidMoves, CubeStaysOutwardWithTheVolumeOfItsImage)
{
    const XfSolidMove &c = GetParam();
    XfStore s;
    int solid = xf_make_cube(s);
    const double mp[5] = {1.0, 6.0, 0.5, 0.5, 0.5};
    ASSERT_EQ(add_double_arr_attribute_k_u(s.e(), solid, ATTR_MPROPS, "MPROPS", 5, mp, 'k'), 0);
    std::vector<int> dirn_before;
    for (int f : xf_faces_of(s, solid))
        dirn_before.push_back(s.rec<face>(f)->dirn);
    ASSERT_EQ(transform_entity_by_matrix(s.e(), solid, c.m), 0) << c.name;
    xf_expect_sound_solid(s, solid, c.name);
    double sc = xf_scale_of(c.m), det = xf_det_of(c.m);
    // Faces on planes map point by point: only their sense follows a mirror.
    std::vector<int> faces = xf_faces_of(s, solid);
    for (size_t i = 0; i < faces.size(); i++)
        EXPECT_EQ(s.rec<face>(faces[i])->dirn, det < 0 ? -dirn_before[i] : dirn_before[i]);
    EXPECT_NEAR(xf_plane_solid_volume(s, solid), sc * sc * sc, 1e-12) << c.name;
    double got[5];
    ASSERT_EQ(get_solid_mprops_attribute(s.e(), solid, got), 0);
    EXPECT_DOUBLE_EQ(got[0], sc * sc * sc);
    EXPECT_DOUBLE_EQ(got[1], 6.0 * sc * sc);
#ifdef QX_HAVE_OCCT
    gp_Trsf t;
    const double *m = c.m;
    t.SetValues(m[0], m[3], m[6], m[9], m[1], m[4], m[7], m[10], m[2], m[5], m[8], m[11]);
    TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape();
    TopoDS_Shape moved = BRepBuilderAPI_Transform(box, t, true).Shape();
    GProp_GProps props, area;
    BRepGProp::VolumeProperties(moved, props);
    BRepGProp::SurfaceProperties(moved, area);
    EXPECT_NEAR(xf_plane_solid_volume(s, solid), props.Mass(), 1e-9) << c.name;
    EXPECT_NEAR(got[1], area.Mass(), 1e-9) << c.name;
#endif
}

// The side of the cylinder: under a mirror its sense stays and its loop
// is turned round with v negated, so its u,v curves lie on the mirrored
// edges again, within 0 .. 2 pi; under a scale its u (a length) follows.
TEST_P(XfSolidMoves, CylinderStaysOutwardWithItsCurvesOnItsEdges)
{
    const XfSolidMove &c = GetParam();
    XfStore s;
    int solid = xf_make_cylinder_solid(s);
    int side = xf_faces_of(s, solid)[0];
    std::vector<int> edges_before(s.rec<face>(side)->edgeptr, s.rec<face>(side)->edgeptr + 4);
    ASSERT_EQ(transform_entity_by_matrix(s.e(), solid, c.m), 0) << c.name;
    xf_expect_sound_solid(s, solid, c.name);
    face *f = s.rec<face>(side);
    EXPECT_EQ(f->dirn, -1) << c.name;
    bool mirror = xf_det_of(c.m) < 0;
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(f->edgeptr[k], edges_before[mirror ? 3 - k : k]) << c.name;
    for (int k = 0; k < 4; k++) {
        const pcurve *pc = f->edgecurve[k];
        for (double v : {pc->origin[1] + pc->points[1], pc->origin[1] + pc->points[5]})
            EXPECT_TRUE(v > -1e-9 && v < 6.3) << c.name << " v " << v;
    }
}

// The readers' walker moves the same solid the same way, scale included:
// the radius of a scaled cylinder follows its axes.
TEST_P(XfSolidMoves, RigidWalkerAgreesWithTheFullTransformer)
{
    const XfSolidMove &c = GetParam();
    XfStore a, b;
    int sa = xf_make_cylinder_solid(a), sb = xf_make_cylinder_solid(b);
    ASSERT_EQ(transform_entity_by_matrix(a.e(), sa, c.m), 0);
    ASSERT_EQ(transform_brep_solid(b.e(), 0, c.m, sb), 0);
    xf_expect_sound_solid(b, sb, c.name);
    for (int id = 0; id < a.block.num_ents; id++) {
        if (a.e()[id].header->entity_type == CYLINDER) {
            EXPECT_DOUBLE_EQ(b.rec<cylinder>(id)->radius, a.rec<cylinder>(id)->radius);
        }
        if (a.e()[id].header->entity_type == FACE) {
            EXPECT_EQ(b.rec<face>(id)->dirn, a.rec<face>(id)->dirn);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, XfSolidMoves, testing::ValuesIn(k_xf_solid_moves),
                         [](const testing::TestParamInfo<XfSolidMove> &i) { return xf_test_name(i.param.name); });

}  // namespace

TEST(XfBrepFaces, ScaleRewritesLengthParametersOnly)
{
    XfStore s;
    int solid = xf_make_cylinder_solid(s);
    std::vector<int> faces = xf_faces_of(s, solid);
    const double m[12] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_EQ(transform_entity_by_matrix(s.e(), solid, m), 0);
    // Side: u (along the axis) doubled, v (an angle) kept.
    const pcurve *seam = s.rec<face>(faces[0])->edgecurve[0];
    EXPECT_DOUBLE_EQ(seam->points[4], 4.0);
    EXPECT_DOUBLE_EQ(s.rec<face>(faces[0])->edgecurve[1]->points[5], 6.283185307179586);
    // Top: both doubled.
    const pcurve *rim = s.rec<face>(faces[1])->edgecurve[0];
    EXPECT_DOUBLE_EQ(rim->points[0], 2.0);
    EXPECT_DOUBLE_EQ(rim->points[5], 2.0);
    // Just above 1: nothing rescaled.
    XfStore t;
    int other = xf_make_cylinder_solid(t);
    const double near_one[12] = {1.0000005, 0, 0, 0, 1.0000005, 0, 0, 0, 1.0000005, 0, 0, 0};
    ASSERT_EQ(transform_entity_by_matrix(t.e(), other, near_one), 0);
    EXPECT_DOUBLE_EQ(t.rec<face>(xf_faces_of(t, other)[0])->edgecurve[0]->points[4], 2.0);
}

TEST(XfBrepFaces, ReverseFaceTurnsSlotsAndMapsCurves)
{
    XfStore s;
    int solid = xf_make_cube(s);
    int fid = xf_faces_of(s, solid)[0];
    face *f = s.rec<face>(fid);
    std::vector<int> before(f->edgeptr, f->edgeptr + 4), dirs(f->direction, f->direction + 4);
    reverse_face(s.e(), fid);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(f->edgeptr[k], before[3 - k]);
        EXPECT_EQ(f->direction[k], -dirs[3 - k]);
    }
    EXPECT_EQ(f->dirn, -1);
    // On a plane v is negated: the loop is counter-clockwise on the reversed
    // plane, and its curves still lie on their edges.
    EXPECT_GT(xf_loop_area(f), 0.0);
    EXPECT_LT(xf_uv_off_edge(s, fid), 1e-12);

    reverse_face_loops(&f);
    EXPECT_EQ(f->dirn, 1);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(f->edgeptr[k], before[k]);
}

TEST(XfBrepFaces, CollectsEachIdOnceAndKnowsTheHighest)
{
    XfStore s;
    int solid = xf_make_cube(s);
    int *ids = nullptr, count = 0;
    ASSERT_EQ(collect_brep_geometry_ids(s.e(), solid, &ids, &count), 0);
    // 6 planes, 12 edge curves, 8 vertices.
    EXPECT_EQ(count, 26);
    std::vector<int> sorted(ids, ids + count);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    free(ids);
    EXPECT_EQ(get_solid_max_gco_id(s.e(), s.block.num_ents, solid), solid);
    EXPECT_EQ(collect_brep_geometry_ids(s.e(), 0, &ids, &count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(get_solid_max_gco_id(s.e(), s.block.num_ents, 0), -1);
}

TEST(XfBrepFaces, HighestIdReadsOnlyTheEntriesOfTheStore)
{
    // Ids in a damaged solid that point past the entry array (a face, an
    // edge, a vertex of a vertex loop, a surface, an edge curve, a vertex)
    // are neither read nor counted.
    XfStore s;
    const int solid = xf_make_cube(s);
    const int n = s.block.num_ents, past = s.block.capacity;
    EXPECT_EQ(get_solid_max_gco_id(s.e(), n, n), -1);
    EXPECT_EQ(get_solid_max_gco_id(s.e(), solid, solid), -1);
    const int fid = xf_faces_of(s, solid)[0];
    face *f = s.rec<face>(fid);
    edge *e = s.rec<edge>(f->edgeptr[1]);
    struct damage {
        const char *name;
        int *slot;
        int value;
    };
    brep *b = s.rec<brep>(solid);
    const damage cases[] = {
        {"face id", &b->faceid[1], past},          {"edge id", &f->edgeptr[0], past},
        {"vertex loop id", &f->edgeptr[0], -past}, {"surface id", &f->surfid, past + 1},
        {"edge curve id", &e->curvid, past + 2},   {"vertex id", &e->vertid[1], past + 3},
    };
    for (const damage &c : cases) {
        const int kept = *c.slot;
        *c.slot = c.value;
        EXPECT_EQ(get_solid_max_gco_id(s.e(), n, solid), solid) << c.name;
        *c.slot = kept;
    }
}

TEST(XfBrepFaces, RigidWalkerReportsWhatItCannotMove)
{
    XfStore s;
    int solid = xf_make_cube(s);
    int fid = xf_faces_of(s, solid)[0];
    int e = s.rec<face>(fid)->edgeptr[0];
    int bad = s.add(TEXT, create_text(-1));
    s.rec<edge>(e)->curvid = bad;
    ProgressCapture log;
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1};
    EXPECT_EQ(transform_brep_solid(s.e(), 0, move, solid), -1);
    EXPECT_NE(log.text().find("Error - transform brep solid - unsupported entity\n"), std::string::npos);
    EXPECT_NE(log.text().find("Entity type 4 - gco id " + std::to_string(bad) + "\n"), std::string::npos);
    // The rest moved.
    EXPECT_DOUBLE_EQ(s.rec<vertex>(0)->org[2], 1.0);
}

// ---- facetted solids -----------------------------------------------------------------

namespace {

// The winding normal of facet k agrees with its stored normal and points
// away from the centre of the points.
void xf_expect_facets_agree(const fsol *f, int layout, const char *what)
{
    int n = fsol_point_count(f, layout);
    double c[3] = {0, 0, 0};
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            c[j] += f->points[i][j] / n;
    for (int k = 0; k < f->nfac; k++) {
        const int32_t *l = f->facets[k].loops;
        const double *a = f->points[l[1]], *b = f->points[l[2]], *d = f->points[l[3]];
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        double wn[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double *sn = f->facets[k].normal;
        EXPECT_GT(wn[0] * sn[0] + wn[1] * sn[1] + wn[2] * sn[2], 0.0) << what << " facet " << k;
        EXPECT_GT(wn[0] * (a[0] - c[0]) + wn[1] * (a[1] - c[1]) + wn[2] * (a[2] - c[2]), 0.0) << what << " facet " << k;
    }
}

}  // namespace

TEST(XfFacettedSolids, MirroredSolidsOfEveryLayoutStayOutward)
{
    const double mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0};
    for (int layout = 0; layout < 3; layout++) {
        for (int full = 0; full < 2; full++) {
            XfStore s;
            int id = s.add(FCETSOL, xf_tetra(layout));
            if (layout == 1)
                add_text_attribute(s.e(), id, 46238, "CGR_FLAG", "CGR");
            if (layout == 2)
                add_text_attribute(s.e(), id, 46239, "TEXTURE_UV", "UV");
            ASSERT_EQ(get_fsol_data_format(&s.e()[id]), layout);
            int r = full ? transform_entity_by_matrix(s.e(), id, mirror) : transform_entity(&s.e()[id], mirror);
            ASSERT_EQ(r, 0);
            std::string what = "layout " + std::to_string(layout) + (full ? " full" : " entity");
            xf_expect_facets_agree(s.rec<fsol>(id), layout, what.c_str());
            const fsol *f = s.rec<fsol>(id);
            EXPECT_DOUBLE_EQ(f->points[1][0], 1.0);  // (1, 0, 0) mirrored and moved
            if (layout > 0) {
                // A vertex normal turns with the solid and is not negated.
                EXPECT_DOUBLE_EQ(f->points[4][0], 0.25);
                EXPECT_DOUBLE_EQ(f->points[4][1], -0.25);
            }
            if (layout == 2) {
                EXPECT_DOUBLE_EQ(f->points[8][0], 0.5);
            }
        }
    }
}

// Layout 1 with 8 stored vectors: four points are scaled, turned and
// moved, four normals only turned; rescaling touches the points alone.
TEST(XfFacettedSolids, LayoutOneMovesPointsAndTurnsNormals)
{
    fsol *f = xf_tetra(1);
    const double m[12] = {0, 2, 0, -2, 0, 0, 0, 0, 2, 1, 1, 1};
    ASSERT_EQ(transform_fsol(1, m, &f), 0);
    EXPECT_DOUBLE_EQ(f->points[1][0], 1.0);  // (1, 0, 0) -> (0, 2, 0) + (1, 1, 1)
    EXPECT_DOUBLE_EQ(f->points[1][1], 3.0);
    EXPECT_DOUBLE_EQ(f->points[5][0], 0.25);  // (0.75, -0.25, -0.25) turned
    EXPECT_DOUBLE_EQ(f->points[5][1], 0.75);
    EXPECT_DOUBLE_EQ(f->points[5][2], -0.25);
    ASSERT_EQ(rescale_fsol_points(2.0, f, 1), 0);
    EXPECT_DOUBLE_EQ(f->points[1][1], 6.0);
    EXPECT_DOUBLE_EQ(f->points[5][1], 0.75);
    EXPECT_EQ(rescale_fsol_points(2.0, nullptr, 1), -1);
    const double zero[12] = {0};
    EXPECT_EQ(transform_fsol(1, zero, &f), -1);
    free_fsol(&f);
}

TEST(XfFacettedSolids, Fsol2PointsMoveNormalsTurnAndLoopsReverseUnderAMirror)
{
    XfStore s;
    fsol2 *f = create_fsol2(2861, 3, 1);
    for (int i = 0; i < 3; i++) {
        f->points[i] = {double(i == 1), double(i == 2), 0.0};
        f->normals[i] = {0.0, 0.0, 1.0};
    }
    f->facets[0].nloops = 1;
    f->facets[0].loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
    const int32_t loop[4] = {3, 0, 1, 2};
    memcpy(f->facets[0].loops, loop, sizeof loop);
    int id = s.add(FSOL2, f);
    const double m[12] = {-2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 5};
    ASSERT_EQ(transform_entity_by_matrix(s.e(), id, m), 0);
    EXPECT_DOUBLE_EQ(f->points[1].x, -2.0);
    EXPECT_DOUBLE_EQ(f->points[1].z, 5.0);
    EXPECT_DOUBLE_EQ(f->normals[0].z, 1.0);  // a unit normal stays one
    EXPECT_EQ(f->facets[0].loops[1], 2);
    EXPECT_EQ(f->facets[0].loops[3], 0);
}
