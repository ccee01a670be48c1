// A vertex's parameter on its edge's curve where the vertex is an end of
// the curve to the bit: parameter_on answers a straight piece on the unit
// range (a degree-1 B-spline of two poles, knots 0 and 1) without the
// library's projection, and the answer must be the bits the projection and
// its rules for the ends give (on other ranges the projection's foot of the
// last end may lie an ulp or two inside it, and the search is kept). Each
// case is held against that search, done here as parameter_on does it
// (Open CASCADE's projection over the curve's range, an end taken where it
// lies nearer than half the foot's distance, the nearer end where no foot
// is found). Lengths in metres.
#include "platform/kernel_store/kernel_occt.h"
#include "tests/platform/polyline_fixture.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The foot as the library's search and parameter_on's end rules find it.
bool ends_searched(const Handle(Geom_Curve) & c, const gp_Pnt &p, double *t)
{
    const double first = c->FirstParameter(), last = c->LastParameter();
    GeomAPI_ProjectPointOnCurve project;
    project.Init(c, first, last);
    project.Perform(p);
    if (project.NbPoints() == 0) {
        *t = c->Value(first).Distance(p) <= c->Value(last).Distance(p) ? first : last;
        return true;
    }
    double nearest = project.LowerDistance();
    *t = project.LowerDistanceParameter();
    if (nearest > 0)
        for (double end : {first, last}) {
            const double d = c->Value(end).Distance(p);
            if (d < 0.5 * nearest) {
                nearest = d;
                *t = end;
            }
        }
    return true;
}

bool ends_same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct EndsCase {
    std::string name;
    std::function<Handle(Geom_Curve)()> curve;
    int end;  // 0 the first end, 1 the last, 2 a point near the first
};

class CurveEnds : public ::testing::TestWithParam<EndsCase> {};

TEST_P(CurveEnds, TheFootOfAnEndIsTheSearchedOne)
{
    const Handle(Geom_Curve) c = GetParam().curve();
    gp_Pnt p = c->Value(GetParam().end == 1 ? c->LastParameter() : c->FirstParameter());
    if (GetParam().end == 2)
        p.SetX(p.X() + 1e-9);
    double searched = 0, ours = 0;
    ASSERT_TRUE(ends_searched(c, p, &searched));
    ASSERT_TRUE(kernel::parameter_on(c, p, &ours));
    EXPECT_TRUE(ends_same_bits(ours, searched)) << ours << " against " << searched;
}

Handle(Geom_Curve) ends_trimmed(const Handle(Geom_Curve) & c, double from, double to)
{
    return new Geom_TrimmedCurve(c, from, to);
}

const gp_Pnt ENDS_A(0.0123456789, -0.0456, 0.5), ENDS_B(-0.37, 0.0078125, 0.1 / 3);

std::vector<EndsCase> ends_cases()
{
    std::vector<EndsCase> out;
    for (int end : {0, 1, 2}) {
        const std::string at = end == 0 ? "_first" : end == 1 ? "_last" : "_near_first";
        out.push_back({"box_edge" + at,
                       [] {
                           return polyline_curve({gp_Pnt(0, 0, 0), gp_Pnt(0.1, 0, 0)}, 0, 1);
                       },
                       end});
        out.push_back({"slanted" + at, [] { return polyline_curve({ENDS_A, ENDS_B}, 0, 1); }, end});
        out.push_back({"micron" + at,
                       [] {
                           return polyline_curve({ENDS_A, ENDS_A.Translated(gp_Vec(1e-6, 3e-7, -2e-7))}, 0, 1);
                       },
                       end});
        out.push_back({"kilometre" + at,
                       [] {
                           return polyline_curve({gp_Pnt(-500, 250, 3), gp_Pnt(480.5, -17, 1e-3)}, 0, 1);
                       },
                       end});
        out.push_back({"trimmed" + at, [] { return ends_trimmed(polyline_curve({ENDS_A, ENDS_B}, 0, 1), 0, 1); }, end});
        out.push_back({"turned_round" + at, [] { return polyline_curve({ENDS_A, ENDS_B}, 0, 1)->Reversed(); }, end});
        // Other ranges, and curves that are not straight pieces: the
        // library's search answers them.
        out.push_back({"inch_knots" + at, [] { return polyline_curve({ENDS_B, ENDS_A}, 2.54, 0.0254 / 7); }, end});
        out.push_back({"unit_range_from_minus_a_half" + at,
                       [] {
                           return polyline_curve({ENDS_A, ENDS_B}, -0.5, 1.5);
                       },
                       end});
        out.push_back({"trimmed_inside" + at,
                       [] {
                           return ends_trimmed(polyline_curve({ENDS_A, ENDS_B}, 0, 1), 0.125, 0.8);
                       },
                       end});
        out.push_back({"bent" + at, [] { return polyline_curve({ENDS_A, gp_Pnt(0.2, 0.2, 0.2), ENDS_B}, 0, 1); }, end});
        out.push_back({"closed" + at,
                       [] {
                           return polyline_curve({ENDS_A, ENDS_B, gp_Pnt(0.3, 0, 0), ENDS_A}, 0, 1);
                       },
                       end});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, CurveEnds, ::testing::ValuesIn(ends_cases()),
                         [](const ::testing::TestParamInfo<EndsCase> &i) { return i.param.name; });

// Many straight pieces of any direction and length on the unit range,
// trimmed and turned round, far from the origin and near: each end's foot
// is the searched one to the bit, and is the end; on other ranges the
// search is kept, so the feet are the searched ones there too.
TEST(CurveEnds, AnyStraightPiecesEndsAreTheSearchedFeet)
{
    uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 400; i++) {
        const double scale = i % 3 == 0 ? 1e-3 : i % 3 == 1 ? 0.0254 : 250.0;
        const double off = i % 4 == 0 ? 0 : i % 4 == 1 ? 1 : i % 4 == 2 ? -37.5 : 1000;
        const gp_Pnt a(off + scale * (next() - 0.5), scale * (next() - 0.5), off + scale * (next() - 0.5));
        const gp_Pnt b(off + scale * (next() - 0.5), scale * (next() - 0.5), off + scale * (next() - 0.5));
        const bool unit = i % 5 != 0;
        Handle(Geom_Curve) c =
            unit ? polyline_curve({a, b}, 0, 1) : polyline_curve({a, b}, next() - 0.5, 0.01 + next());
        if (i % 2 == 1)
            c = ends_trimmed(c, c->FirstParameter(), c->LastParameter());
        if (i % 7 == 3)
            c = c->Reversed();
        for (double at : {c->FirstParameter(), c->LastParameter()}) {
            const gp_Pnt p = c->Value(at);
            double searched = 0, ours = 0;
            ASSERT_TRUE(ends_searched(c, p, &searched));
            ASSERT_TRUE(kernel::parameter_on(c, p, &ours));
            EXPECT_TRUE(ends_same_bits(ours, searched)) << "piece " << i << ": " << ours << " against " << searched;
            if (unit) {
                EXPECT_TRUE(ends_same_bits(ours, at)) << "piece " << i;
            }
        }
    }
}

}  // namespace
