// Associative dimensions on the edges of bodies: a straight edge measures
// as the line between its ends, a circular one as its arc, checked against
// the lines and circles Open CASCADE finds in the body's B-rep after its
// checker passed the body. Lengths in part units (millimetres or inches as
// each case says); the B-rep file is in metres.
#include "tests/platform/nx_local_fixture.h"

#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Face.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const double kEdgePi = 3.141592653589793;

class DimensionEdges : public NxLocalFeatures {
protected:
    // What Open CASCADE finds in the body: the lengths of its straight
    // edges and the radii and sweeps (radians) of its circular ones, in
    // part units, sorted. False when the checker refuses the body.
    // Straight edges square to the plane count in `upright`.
    bool occt_edges(tag_t body, std::vector<double> &lines, std::vector<double> &radii, std::vector<double> &sweeps,
                    size_t &upright)
    {
        upright = 0;
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string brep = path("edges.brep");
        if (kernel_export_brep((int)ps, brep.c_str()) != 0)
            return false;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, brep.c_str(), builder) || !BRepCheck_Analyzer(shape).IsValid())
            return false;
        double unit = units == 2 ? 0.0254 : 0.001;  // metres per part unit
        // The seams Open CASCADE gives a periodic face are no edges of the
        // body the stand-in lists.
        TopTools_IndexedMapOfShape edges, seams;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
                if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), TopoDS::Face(f.Current())))
                    seams.Add(e.Current());
        for (int i = 1; i <= edges.Extent(); i++) {
            const TopoDS_Edge &e = TopoDS::Edge(edges(i));
            if (BRep_Tool::Degenerated(e) || seams.Contains(e))
                continue;
            BRepAdaptor_Curve c(e);
            if (c.GetType() == GeomAbs_Line) {
                // As a dimension in the WCS XY plane sees it.
                gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
                double seen = std::hypot(b.X() - a.X(), b.Y() - a.Y()) / unit;
                if (seen > 1e-9 * a.Distance(b) / unit)
                    lines.push_back(seen);
                else
                    upright++;
            } else if (c.GetType() == GeomAbs_Circle) {
                radii.push_back(c.Circle().Radius() / unit);
                sweeps.push_back(c.LastParameter() - c.FirstParameter());
            }
        }
        std::sort(lines.begin(), lines.end());
        std::sort(radii.begin(), radii.end());
        std::sort(sweeps.begin(), sweeps.end());
        return true;
    }
    static UF_DRF_object_t end_of(tag_t edge, int modifier)
    {
        UF_DRF_object_t o;
        UF_DRF_init_object_structure(&o);
        o.object_tag = edge;
        o.object_assoc_type = UF_DRF_end_point;
        o.object_assoc_modifier = modifier;
        return o;
    }
    std::vector<tag_t> edges_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &list));
        return nx_list_objects(&list);
    }
    double value_of(tag_t dim)
    {
        UF_DRF_dim_info_t info;
        EXPECT_EQ(0, UF_DRF_ask_dim_info(dim, &info));
        return info.value;
    }
    // Every edge dimensioned: a circular one by its radius, and its arc
    // length over its radius; a straight one by the distance of its ends in
    // the WCS XY plane, refused (counted in `upright`) when they meet there.
    void measure_edges(tag_t body, std::vector<double> &lines, std::vector<double> &radii, std::vector<double> &sweeps,
                       size_t &upright)
    {
        const double o[3] = {100, 100, 0};
        upright = 0;
        for (tag_t e : edges_of(body)) {
            UF_DRF_object_t a = end_of(e, 1), b = end_of(e, 2);
            tag_t dim = NULL_TAG;
            if (UF_DRF_create_radius_dim(&a, nullptr, o, &dim) == 0) {
                double r = value_of(dim);
                radii.push_back(r);
                ASSERT_EQ(0, UF_DRF_create_arclength_dim(&a, nullptr, o, &dim));
                sweeps.push_back(value_of(dim) / r);
                continue;
            }
            int status = UF_DRF_create_parallel_dim(&a, &b, nullptr, o, &dim);
            if (status == NX_ERR_BAD_ARGUMENT)
                upright++;
            else if (status == 0)
                lines.push_back(value_of(dim));
            else
                ADD_FAILURE() << "status " << status;
        }
        std::sort(lines.begin(), lines.end());
        std::sort(radii.begin(), radii.end());
        std::sort(sweeps.begin(), sweeps.end());
    }
};

void expect_near_all(const std::vector<double> &want, const std::vector<double> &got, double tol)
{
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_NEAR(want[i], got[i], tol) << i;
}

// Blocks, cylinders and cones, in millimetres and inches, tiny and
// huge: each edge measures what Open CASCADE finds it to be.
TEST_F(DimensionEdges, EdgesMeasureAsTheirLinesAndArcs)
{
    using Make = std::function<tag_t()>;
    auto feature_body = [](const std::function<int(tag_t *)> &make) {
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, make(&feature));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body;
    };
    double origin[3] = {5, -3, 2}, up[3] = {0, 0, 1}, slant[3] = {0.6, 0, 0.8};
    auto block = [&](const char *x, const char *y, const char *z) {
        char a[16], b[16], c[16];
        std::snprintf(a, sizeof a, "%s", x), std::snprintf(b, sizeof b, "%s", y), std::snprintf(c, sizeof c, "%s", z);
        char *sizes[3] = {a, b, c};
        return feature_body([&](tag_t *f) { return UF_MODL_create_block1(UF_NULLSIGN, origin, sizes, f); });
    };
    auto cylinder = [&](const char *h, const char *d, double *dir) {
        char hh[16], dd[16];
        std::snprintf(hh, sizeof hh, "%s", h), std::snprintf(dd, sizeof dd, "%s", d);
        return feature_body([&](tag_t *f) { return UF_MODL_create_cyl1(UF_NULLSIGN, origin, hh, dd, dir, f); });
    };
    struct Case {
        const char *name;
        int units;
        Make make;
        size_t lines, circles;
    } cases[] = {
        {"block 30 x 40 x 50 mm", 1, [&] { return block("30", "40", "50"); }, 12, 0},
        {"tiny block in mm", 1, [&] { return block("0.02", "0.03", "0.05"); }, 12, 0},
        {"cylinder d 25 h 40 mm", 1, [&] { return cylinder("40", "25", up); }, 0, 2},
        {"slanted cylinder in inches", 2, [&] { return cylinder("2", "1.5", slant); }, 0, 2},
        {"huge cylinder in mm", 1, [&] { return cylinder("20000", "8000", up); }, 0, 2},
        {"cone mm", 1,
         [&] {
             char h[] = "30", d0[] = "20", d1[] = "8";
             char *diams[2] = {d0, d1};
             return feature_body([&](tag_t *f) { return UF_MODL_create_cone1(UF_NULLSIGN, origin, h, diams, up, f); });
         },
         0, 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        units = k.units;
        ASSERT_EQ(0, UF_PART_close_all());  // one part and its kernel at a time
        new_part(k.units);
        tag_t body = k.make();
        ASSERT_NE(NULL_TAG, body);
        std::vector<double> want_lines, want_radii, want_sweeps, lines, radii, sweeps;
        size_t want_upright = 0, upright = 0;
        ASSERT_TRUE(occt_edges(body, want_lines, want_radii, want_sweeps, want_upright));
        EXPECT_EQ(k.lines, want_lines.size() + want_upright);
        EXPECT_EQ(k.circles, want_radii.size());
        measure_edges(body, lines, radii, sweeps, upright);
        EXPECT_EQ(want_upright, upright);
        double size = want_lines.empty() ? want_radii.back() : want_lines.back();
        expect_near_all(want_lines, lines, 1e-9 * size);  // part units
        expect_near_all(want_radii, radii, 1e-9 * size);
        expect_near_all(want_sweeps, sweeps, 1e-9);  // radians
    }
}

// Two edges meeting at a block's corner stand at 90 degrees; a circular
// edge gives its diameter, hole and centre; an edge whose body is gone
// gives its status and nothing while a dimension made on it keeps its last
// measure.
TEST_F(DimensionEdges, EdgesTakePartInEveryKind)
{
    units = 1;
    new_part(1);
    double corner[3] = {0, 0, 0}, centre[3] = {50, 0, 0}, up[3] = {0, 0, 1};
    char ten[] = "10", d25[] = "25", h40[] = "40";
    char *sizes[3] = {ten, ten, ten};
    tag_t f = NULL_TAG, block = NULL_TAG, cyl = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &f));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &block));
    ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, centre, h40, d25, up, &f));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &cyl));
    std::vector<double> lines, radii, sweeps;
    size_t upright = 0;
    ASSERT_TRUE(occt_edges(cyl, lines, radii, sweeps, upright));
    ASSERT_EQ(2u, radii.size());
    const double o[3] = {20, 20, 0};

    // The block's edges from the origin along x and y, by their ends.
    tag_t x_edge = NULL_TAG, y_edge = NULL_TAG;
    int x_origin_end = 0;
    for (tag_t e : edges_of(block)) {
        UF_EVAL_p_t ev = nullptr;
        double lim[2], a[3], b[3], d[3];
        ASSERT_EQ(0, UF_EVAL_initialize(e, &ev));
        ASSERT_EQ(0, UF_EVAL_ask_limits(ev, lim));
        ASSERT_EQ(0, UF_EVAL_evaluate(ev, 0, lim[0], a, d));
        ASSERT_EQ(0, UF_EVAL_evaluate(ev, 0, lim[1], b, d));
        UF_EVAL_free(ev);
        double sx = std::fabs(a[0] + b[0]), sy = std::fabs(a[1] + b[1]), sz = std::fabs(a[2] + b[2]);
        if (sx > 9.999 && sy < 1e-9 && sz < 1e-9) {  // mm
            x_edge = e;
            x_origin_end = std::fabs(a[0]) < 1e-9 ? 1 : 2;
        }
        if (sy > 9.999 && sx < 1e-9 && sz < 1e-9)
            y_edge = e;
    }
    ASSERT_NE(NULL_TAG, x_edge);
    ASSERT_NE(NULL_TAG, y_edge);

    tag_t circle = NULL_TAG;
    for (tag_t e : edges_of(cyl)) {
        UF_DRF_object_t a = end_of(e, 1);
        tag_t dim = NULL_TAG;
        if (UF_DRF_create_radius_dim(&a, nullptr, o, &dim) == 0) {
            circle = e;
            break;
        }
    }
    ASSERT_NE(NULL_TAG, circle);
    UF_DRF_object_t c = end_of(circle, 0), centre_of = end_of(circle, 0);
    centre_of.object_assoc_type = UF_DRF_arc_center;
    UF_DRF_object_t x1 = end_of(x_edge, 1), y1 = end_of(y_edge, 1), at_origin = end_of(x_edge, x_origin_end);
    struct Case {
        const char *name;
        std::function<int(tag_t *)> make;
        double value;
    } cases[] = {
        {"corner angle", [&](tag_t *t) { return UF_DRF_create_angular_dim(1, &x1, &y1, nullptr, o, t); }, 90},
        {"diameter", [&](tag_t *t) { return UF_DRF_create_diameter_dim(&c, nullptr, o, t); }, 2 * radii[0]},
        {"hole", [&](tag_t *t) { return UF_DRF_create_hole_dim(&c, nullptr, o, t); }, 25},
        {"centre to centre",
         [&](tag_t *t) { return UF_DRF_create_horizontal_dim(&centre_of, &at_origin, nullptr, o, t); }, 50},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, k.make(&dim));
        EXPECT_NEAR(k.value, value_of(dim), 1e-9);  // mm, or degrees
    }
    EXPECT_NEAR(12.5, radii[0], 1e-9);  // mm
    EXPECT_NEAR(2 * kEdgePi, sweeps[0], 1e-9);

    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_diameter_dim(&c, nullptr, o, &dim));
    ASSERT_EQ(0, UF_OBJ_delete_object(cyl));
    tag_t refused = 99;
    EXPECT_NE(0, UF_DRF_create_radius_dim(&c, nullptr, o, &refused));
    EXPECT_EQ(NULL_TAG, refused);
    EXPECT_NEAR(25, value_of(dim), 1e-12);  // the last measure stays
}

}  // namespace
