// The profile of a swept feature in the store: NX curves placed once,
// their plane, their loops, their end-to-end order, limit points and
// limit planes.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/profile_utilities.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ProfileCurves : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        translator_options.units_factor = 1.0;  // millimetres out
        component_units_factor = 1.0;           // of millimetre parts
    }
    void TearDown() override
    {
        component_units_factor = 0.0;
        NxReadTest::TearDown();
    }
    // A new millimetre part holding the rows; their tags.
    std::vector<tag_t> part_of(const std::vector<nxb_object> &rows, int units = 1)
    {
        std::vector<tag_t> tags;
        EXPECT_EQ(0, nxb_build_part(path("p" + std::to_string(++parts_) + ".prt"), units, rows, &tags, false));
        return tags;
    }
    // The rows read into the store: their curve ids.
    std::vector<int> read(std::vector<tag_t> tags)
    {
        std::vector<int> ids;
        EXPECT_EQ(0, read_profile_curves_ug(&store_, &next_, (int)tags.size(), tags.data(), &ids));
        return ids;
    }
    int next_ = 0;
    int parts_ = 0;
};

nxb_object line(double x0, double y0, double x1, double y1, double z = 0)
{
    return nxr_line({x0, y0, z, x1, y1, z});
}

// The four sides of the 10 mm square at the origin, each running
// counter-clockwise: bottom, right, top, left.
std::vector<nxb_object> square(double side = 10)
{
    return {line(0, 0, side, 0), line(side, 0, side, side), line(side, side, 0, side), line(0, side, 0, 0)};
}

}  // namespace

TEST_F(ProfileCurves, CurvesAlreadyInTheStoreAreReusedAndNewOnesReadOnce)
{
    std::vector<tag_t> tags = part_of(square());
    std::vector<int> first = read(tags);
    ASSERT_EQ(4u, first.size());
    const int made = store_.num_ents;
    EXPECT_EQ(4, made);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(STRING, store_.gco_data[first[i]].header->entity_type);
        EXPECT_EQ((int32_t)tags[i], store_.gco_data[first[i]].he_id);
        EXPECT_EQ('g', store_.gco_data[first[i]].header->usage);
    }
    // The same profile again: the same entries, nothing new.
    EXPECT_EQ(first, read(tags));
    EXPECT_EQ(made, store_.num_ents);
    std::vector<int> counts;
    EXPECT_EQ(1, count_profile_domains(store_.gco_data, first.data(), 4, &counts));
    EXPECT_EQ(std::vector<int>({4}), counts);
}

TEST_F(ProfileCurves, AnEdgeOfTheStoreGivesACopyOfItsCurveAndOtherTagsAreCounted)
{
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {0, 0, 0};
    block.texts = {"10", "20", "30"};
    std::vector<tag_t> tags = part_of({block, nxr_point(1, 2, 3)});
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(tags[0], &body));
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_edges(body, &edges));
    tag_t edge = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(edges, 0, &edge));
    UF_MODL_delete_list(&edges);
    // First read through the kernel: an EDGE entry named by the edge.
    std::vector<tag_t> profile = {edge};
    std::vector<int> ids = read(profile);
    ASSERT_EQ(1u, ids.size());
    int edge_id = -1;
    for (int i = 0; i < store_.num_ents; i++)
        if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == EDGE)
            edge_id = i;
    ASSERT_GE(edge_id, 0);
    EXPECT_EQ((int32_t)edge, store_.gco_data[edge_id].he_id);
    EXPECT_EQ(static_cast<const struct edge *>(store_.gco_data[edge_id].entity)->curvid, ids[0]);
    // Again: the stored edge is found, and its curve copied, not shared.
    std::vector<int> again = read(profile);
    ASSERT_EQ(1u, again.size());
    EXPECT_NE(ids[0], again[0]);
    EXPECT_EQ(store_.num_ents - 1, again[0]);
    double a[6], b[6];
    ASSERT_EQ(0, get_curve_end_points(store_.gco_data, ids[0], a));
    ASSERT_EQ(0, get_curve_end_points(store_.gco_data, again[0], b));
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(a[k], b[k], 1e-9);  // mm
    // A point is no profile curve: not placed, and counted.
    std::vector<int> none;
    tag_t point = tags[1];
    EXPECT_EQ(-1, read_profile_curves_ug(&store_, &next_, 1, &point, &none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ProfileCurves, LoopsSplitWhereConsecutiveEndsMiss)
{
    struct Case {
        const char *what;
        double gap;  // between the third side's end and the fourth's start, part units
        int units;   // 1 mm part, 2 inch part
        int loops;
    };
    const Case cases[] = {
        {"0.009 mm apart connect", 0.009, 1, 1},
        {"0.011 mm apart start a new loop", 0.011, 1, 2},
        {"an inch part's loops split at 0.01 mm too", 0.011 / 25.4, 2, 2},
        {"and join below it", 0.009 / 25.4, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        translator_options.units_factor = c.units == 2 ? 25.4 : 1.0;  // inch parts read in inches
        component_units_factor = translator_options.units_factor;
        // Three sides of a square, the third ending `gap` short of the
        // fourth's start in every coordinate, then the fourth.
        const double g = c.gap;
        std::vector<int> ids = read(
            part_of({line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, g, 10 + g), line(0, 10, 0, 0)}, c.units));
        std::vector<int> counts;
        EXPECT_EQ(c.loops, count_profile_domains(store_.gco_data, ids.data(), 4, &counts));
        EXPECT_EQ((size_t)c.loops, counts.size());
    }
}

TEST_F(ProfileCurves, ASquareIsChainedEndToEnd)
{
    std::vector<tag_t> t = part_of(square());
    std::vector<int> s = read(t);  // bottom, right, top, left
    struct Case {
        const char *what;
        std::vector<int> given, expected;
        int result;
    };
    const Case cases[] = {
        {"bottom, top, right, left", {s[0], s[2], s[1], s[3]}, {s[0], s[1], s[2], s[3]}, 0},
        {"already chained", {s[0], s[1], s[2], s[3]}, {s[0], s[1], s[2], s[3]}, 0},
        {"two curves stay", {s[2], s[0]}, {s[2], s[0]}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> ids = c.given;
        EXPECT_EQ(c.result, order_profile_curves(store_.gco_data, ids.data(), (int)ids.size()));
        EXPECT_EQ(c.expected, ids);
    }
    EXPECT_EQ(-1, order_profile_curves(store_.gco_data, nullptr, 0));
    EXPECT_TRUE(logged("<DIM_INFO> - Error - No curves in xhatch boundary\n"));
}

TEST_F(ProfileCurves, CurvesFormingNoChainComeBackInTheirOrder)
{
    std::vector<int> ids = read(part_of({line(0, 0, 1, 0), line(0, 10, 1, 10), line(0, 20, 1, 20)}));
    const std::vector<int> given = ids;
    EXPECT_EQ(0, order_profile_curves(store_.gco_data, ids.data(), 3));
    EXPECT_EQ(given, ids);
}

TEST_F(ProfileCurves, LimitPointsAndLimitPlanes)
{
    std::vector<int> ids = read(part_of({line(0, 0, 10, 0)}));
    const double z[3] = {0, 0, 1};
    double p[3], v[3];
    profile_point_at_limit(store_.gco_data, ids[0], z, 3, p, v);
    EXPECT_NEAR(5, p[0], 1e-12);  // mm
    EXPECT_NEAR(0, p[1], 1e-12);
    EXPECT_NEAR(3, p[2], 1e-12);
    EXPECT_NEAR(5, v[0], 1e-12);
    EXPECT_NEAR(0, v[1], 1e-12);
    EXPECT_NEAR(0, v[2], 1e-12);

    const double plane[9] = {1, 2, 3, 1, 0, 0, 0, 1, 0};
    struct Case {
        double distance, dir[3], origin[3];
    };
    const Case cases[] = {{0, {0, 0, 1}, {1, 2, 3}}, {5, {0, 0, 2}, {1, 2, 13}}, {-20, {1, 0, 0}, {-19, 2, 3}}};
    for (const Case &c : cases) {
        double moved[9];
        EXPECT_EQ(0, move_plane_origin(plane, c.distance, c.dir, moved));
        for (int k = 0; k < 3; k++)
            EXPECT_DOUBLE_EQ(c.origin[k], moved[k]);
        for (int k = 3; k < 9; k++)
            EXPECT_DOUBLE_EQ(plane[k], moved[k]);
    }
}

TEST_F(ProfileCurves, ThePlaneOfAProfile)
{
    // A full circle of radius 5 about (1, 2, 3) in a plane tilted about x
    // by 30 degrees, and the square in z = 7.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    nxb_object circle;
    circle.type = UF_circle_type;
    circle.values = {0, 2 * M_PI, 1, 2, 3, 5};
    circle.matrix = {1, 0, 0, 0, c30, s30, 0, -s30, c30};
    std::vector<int> ids = read(part_of({circle}));
    ASSERT_EQ(1u, ids.size());
    double plane[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(0, find_profile_plane(store_.gco_data, ids.data(), 1, plane));
    // The circle as stored: its centre midway between opposite points.
    const double t[2] = {0, 0.5};
    double pts[6];
    ASSERT_EQ(0, eval_gco_curve(store_.gco_data, ids[0], 2, t, 1, pts));
    gp_Pnt centre((pts[0] + pts[3]) / 2, (pts[1] + pts[4]) / 2, (pts[2] + pts[5]) / 2);
    // Its normal against Open CASCADE's circle of the same frame.
    gp_Ax2 frame(centre, gp_Dir(0, -s30, c30), gp_Dir(1, 0, 0));
    TopoDS_Face disc = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(frame, 5))));
    gp_Vec u(plane[3], plane[4], plane[5]), v(plane[6], plane[7], plane[8]);
    gp_Vec n = u.Crossed(v).Normalized();
    EXPECT_NEAR(1.0, std::fabs(n.Dot(gp_Vec(frame.Direction()))), 1e-9);
    // Its origin is the circle's point at parameter 0, on the circle.
    GProp_GProps g;
    BRepGProp::SurfaceProperties(disc, g);
    EXPECT_NEAR(M_PI * 25, g.Mass(), 1e-6 * g.Mass());  // mm^2
    EXPECT_NEAR(5.0, gp_Pnt(plane[0], plane[1], plane[2]).Distance(g.CentreOfMass()), 1e-9);
    EXPECT_NEAR(0.0, gp_Pnt(plane[0], plane[1], plane[2]).Distance(gp_Pnt(pts[0], pts[1], pts[2])), 1e-9);

    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    next_ = 0;
    std::vector<nxb_object> rows = {line(0, 0, 10, 0, 7), line(10, 0, 10, 10, 7), line(10, 10, 0, 10, 7),
                                    line(0, 10, 0, 0, 7)};
    ids = read(part_of(rows));
    ASSERT_EQ(0, find_profile_plane(store_.gco_data, ids.data(), 4, plane));
    EXPECT_NEAR(7, plane[2], 1e-12);  // mm
    n = gp_Vec(plane[3], plane[4], plane[5]).Crossed(gp_Vec(plane[6], plane[7], plane[8]));
    EXPECT_NEAR(1.0, std::fabs(n.Z()), 1e-12);
    // Collinear curves give no plane, and the plane stays as it was.
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    next_ = 0;
    ids = read(part_of({line(0, 0, 1, 0), line(1, 0, 2, 0)}));
    double kept[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_NE(0, find_profile_plane(store_.gco_data, ids.data(), 2, kept));
    EXPECT_EQ(9, kept[0]);
}

// An edge of a block in the profile, then a blend of radius r on it: the
// profile's tag is a condemned edge, and the reader takes the edge the
// blend made of it instead (written back into the tags). The curve read
// lies on an edge of the blended body as Open CASCADE reads the body, r
// from the blend's axis and off the consumed edge's line; the body's
// volume by Open CASCADE is the block's less the blend's corner.
TEST_F(ProfileCurves, AConsumedProfileEdgeIsReplacedByItsAliveSuccessor)
{
    struct Case {
        const char *what;
        int units;  // NX: 1 mm, 2 inch
        double factor;
        double a, b, c, r;  // the block's sides and the blend's radius, part units
        const char *texts[4];
    };
    const Case cases[] = {
        {"a 10 x 20 x 30 block, radius 2, millimetres", 1, 1.0, 10, 20, 30, 2, {"10", "20", "30", "2"}},
        {"a 1 x 2 x 3 block, radius 0.25, inch", 2, 25.4, 1, 2, 3, 0.25, {"1", "2", "3", "0.25"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.units_factor = c.factor;  // the store in the part's units
        component_units_factor = c.factor;
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        nxb_object block;
        block.type = NXB_FEATURE;
        block.feature = "BLOCK";
        block.values = {0, 0, 0};
        block.texts = {c.texts[0], c.texts[1], c.texts[2]};
        std::vector<tag_t> rows = part_of({block}, c.units);
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(rows[0], &body));
        // The top edge along x at y = 0, z = c.
        uf_list_p_t edges = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_edges(body, &edges));
        tag_t edge = NULL_TAG;
        int count = 0;
        ASSERT_EQ(0, UF_MODL_ask_list_count(edges, &count));
        for (int i = 0; i < count && edge == NULL_TAG; i++) {
            tag_t e = NULL_TAG;
            double box[6];
            ASSERT_EQ(0, UF_MODL_ask_list_item(edges, i, &e));
            ASSERT_EQ(0, UF_MODL_ask_bounding_box(e, box));
            if (std::fabs(box[3] - box[0] - c.a) < 1e-9 && std::fabs(box[1]) < 1e-9 && std::fabs(box[4]) < 1e-9 &&
                std::fabs(box[2] - c.c) < 1e-9)
                edge = e;
        }
        UF_MODL_delete_list(&edges);
        ASSERT_NE(NULL_TAG, edge);
        uf_list_p_t one = nullptr;
        ASSERT_EQ(0, UF_MODL_create_list(&one));
        ASSERT_EQ(0, UF_MODL_put_list_item(one, edge));
        tag_t blend = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>(c.texts[3]), one, 0, 0, 0, 0.0, &blend));
        UF_MODL_delete_list(&one);
        ASSERT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(edge));

        std::vector<tag_t> profile = {edge};
        std::vector<int> ids;
        ASSERT_EQ(0, read_profile_curves_ug(&store_, &next_, 1, profile.data(), &ids));
        ASSERT_EQ(1u, ids.size());
        EXPECT_NE(edge, profile[0]);
        EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(profile[0]));
        tag_t of = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_edge_body(profile[0], &of));
        EXPECT_EQ(body, of);

        // The body as Open CASCADE reads it, in part units.
        const double unit = c.units == 2 ? 0.0254 : 0.001;  // metres per part unit
        tag_t ps = NULL_TAG;
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        const std::string brep = path("blended" + std::to_string(c.units) + ".brep");
        ASSERT_EQ(0, kernel_export_brep((int)ps, brep.c_str()));
        TopoDS_Shape shape;
        BRep_Builder builder;
        ASSERT_TRUE(BRepTools::Read(shape, brep.c_str(), builder));
        ASSERT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(shape, g);
        const double volume = c.a * c.b * c.c - c.a * c.r * c.r * (1 - M_PI / 4);  // part units cubed
        EXPECT_NEAR(volume, g.Mass() / (unit * unit * unit), 1e-6 * volume);

        // Points of the curve read: on one edge of that body.
        const double params[3] = {0.0, 0.5, 1.0};
        double p[9];
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, ids[0], 3, params, 1, p));
        double best = 1e30;
        for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
            double first = 0, last = 0;
            Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(x.Current()), first, last);
            if (curve.IsNull())
                continue;
            double worst = 0;
            for (int k = 0; k < 3; k++) {
                GeomAPI_ProjectPointOnCurve on(gp_Pnt(p[3 * k] * unit, p[3 * k + 1] * unit, p[3 * k + 2] * unit), curve,
                                               first, last);
                worst = std::max(worst, on.NbPoints() > 0 ? on.LowerDistance() / unit : 1e30);
            }
            best = std::min(best, worst);
        }
        const double tol = 1e-9 / (c.units == 2 ? 25.4 : 1.0);  // 1e-9 mm in part units
        EXPECT_NEAR(0, best, tol);
        // Every edge of the blend's face lies r from the blend's axis (along
        // x through y = r, z = c - r); the points are off the consumed line.
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(c.r, std::hypot(p[3 * k + 1] - c.r, p[3 * k + 2] - (c.c - c.r)), tol) << k;
            EXPECT_GT(std::hypot(p[3 * k + 1], p[3 * k + 2] - c.c), 0.25 * c.r) << k;
        }
    }
}
