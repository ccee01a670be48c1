// The evaluators of a body's edges answer in the units of the body's part,
// millimetre and inch parts alike, as NX does: every point an edge evaluates
// to, and every nearest point it finds, lies on the edge Open CASCADE reads
// from the kernel's B-rep file (metres) once turned into metres, after its
// checker passed the body.
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/nx_fixture.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class NxBodyEvalUnits : public NxKernelPartTest {
protected:
    // The edges of the body's B-rep file as Open CASCADE reads it (metres),
    // after its checker passed the body.
    bool occt_edges(tag_t body, TopoDS_Compound *edges, int *count)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string file = path("body.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, file.c_str()) != 0 || !BRepTools::Read(shape, file.c_str(), builder))
            return false;
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        builder.MakeCompound(*edges);
        *count = 0;
        for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next(), ++*count)
            builder.Add(*edges, x.Current());
        return true;
    }
};

// The distance (metres) of a point given in part units from the edges.
double off_edges(const TopoDS_Shape &edges, const double p[3], double unit)
{
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(p[0] * unit, p[1] * unit, p[2] * unit)), edges);
    return d.IsDone() ? d.Value() : 1e300;
}

}  // namespace

TEST_F(NxBodyEvalUnits, EdgePointsAndNearestPointsAreInPartUnits)
{
    struct {
        const char *name;
        int units;
        double unit;                           // metres per part unit
        const char *edge, *height, *diameter;  // part units
    } cases[] = {
        {"millimetre part", 1, 0.001, "10", "40", "25"},
        {"inch part", 2, 0.0254, "10", "40", "25"},
        {"tiny millimetre part", 1, 0.001, "0.05", "0.2", "0.125"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t part = NULL_TAG, f = NULL_TAG, block = NULL_TAG, cyl = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path(std::string(c.name) + ".prt").c_str(), c.units, &part));
        const double size = std::atof(c.edge);
        double corner[3] = {0, 0, 0}, centre[3] = {5 * size, 0, 0}, up[3] = {0, 0, 1};
        char *sizes[3] = {const_cast<char *>(c.edge), const_cast<char *>(c.edge), const_cast<char *>(c.edge)};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &f));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &block));
        ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, centre, const_cast<char *>(c.height),
                                         const_cast<char *>(c.diameter), up, &f));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &cyl));
        const double tol = 1e-9 * size * c.unit;  // metres
        for (tag_t body : {block, cyl}) {
            TopoDS_Compound edges;
            int occt_count = 0;
            ASSERT_TRUE(occt_edges(body, &edges, &occt_count));
            uf_list_p_t list = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_body_edges(body, &list));
            std::vector<tag_t> nx_edges = nx_list_objects(&list);
            // Open CASCADE's explorer meets each edge once per face and keeps the
            // cylinder's seam, which is no edge of the body.
            EXPECT_EQ(body == block ? 12u : 2u, nx_edges.size());
            EXPECT_EQ(body == block ? 24 : 6, occt_count);
            for (tag_t edge : nx_edges) {
                UF_EVAL_p_t e = nullptr;
                ASSERT_EQ(0, UF_EVAL_initialize(edge, &e));
                double lim[2], p[3];
                ASSERT_EQ(0, UF_EVAL_ask_limits(e, lim));
                for (double t : {lim[0], 0.5 * (lim[0] + lim[1]), lim[1]}) {
                    ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, t, p, nullptr));
                    EXPECT_LT(off_edges(edges, p, c.unit), tol) << p[0] << " " << p[1] << " " << p[2];
                }
                // A point beside the body in part units: the edge's nearest point
                // to it lies on the edge and no nearer than the edges' own.
                const double from[3] = {-size, -2 * size, 3 * size};
                double parm = 0, q[3];
                ASSERT_EQ(0, UF_EVAL_evaluate_closest_point(e, from, &parm, q));
                EXPECT_LT(off_edges(edges, q, c.unit), tol) << q[0] << " " << q[1] << " " << q[2];
                const double d = std::hypot(q[0] - from[0], q[1] - from[1], q[2] - from[2]) * c.unit;  // metres
                EXPECT_GT(d, off_edges(edges, from, c.unit) - tol);
                ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, parm, p, nullptr));
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(q[k], p[k], 1e-6 * size);  // part units
                UF_EVAL_free(e);
            }
        }
        // The block's corner edge from the origin ends a whole edge away.
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_edges(block, &list));
        double longest = 0;
        for (tag_t edge : nx_list_objects(&list)) {
            UF_EVAL_p_t e = nullptr;
            double lim[2], a[3], b[3];
            ASSERT_EQ(0, UF_EVAL_initialize(edge, &e));
            ASSERT_EQ(0, UF_EVAL_ask_limits(e, lim));
            ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, lim[0], a, nullptr));
            ASSERT_EQ(0, UF_EVAL_evaluate(e, 0, lim[1], b, nullptr));
            UF_EVAL_free(e);
            longest = std::max(longest, std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
        }
        EXPECT_NEAR(size, longest, 1e-9 * size);  // part units
    }
}
