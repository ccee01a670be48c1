// NX planes read into PLANE records: the square unit vector of a normal,
// the record of a point and a normal, and planes of a part read in the
// output's units with their normals left alone. NX b-surfaces read into
// PSURFACE records that evaluate as NX evaluates them.
#include "nx_read/core/reader_state.h"
#include "nx_read/core/surface_readers.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/nx_ugopen/uf_modl_surf.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The tolerance is absolute and made for unit vectors. From 8 upwards neighbouring doubles lie
// more than 1e-15 apart, so an origin such as 25.4 has to match exactly.
void expect_vector(const double *got, const double want[3], const char *what)
{
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(want[k], got[k], 1e-15) << what << " [" << k << "]";
}

// The readers take their scale from the globals component_units_factor and
// translator_options.units_factor, which the tests set before each read.
class NxSurfaceReaders : public NxReadTest {
protected:
    void TearDown() override
    {
        // A factor left over from the last case would scale what a later test reads. At 0.0 the
        // reader applies no scale, as the last row of the plane cases shows.
        component_units_factor = 0.0;
        NxReadTest::TearDown();
    }
};

// The smallest component becomes 0, the other two change places and one of them changes sign: (1,
// 2, 3) drops x and gives (0, -3, 2) / sqrt(13). On a tie the later axis is dropped: (0, 0, 1)
// drops y and gives (-1, 0, 0), while (1, 0, 0) drops z and gives (0, 1, 0). The choice fixes the
// u direction of a plane record, so a change here turns the uvec and vvec expected further down.
TEST(NxPlaneRecord, TheSquareVectorLeavesOutTheSmallestComponent)
{
    struct perp_case {
        double v[3];
        double want[3];
    } cases[] = {
        {{0, 0, 1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {-1, 0, 0}},
        {{0, 0, 2}, {-1, 0, 0}},  // (-2, 0, 0) made unit
        {{1, 2, 3}, {0, -3 / std::sqrt(13.0), 2 / std::sqrt(13.0)}},
        {{3, 1, 2}, {-2 / std::sqrt(13.0), 0, 3 / std::sqrt(13.0)}},
    };
    for (const perp_case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << " " << c.v[1] << " " << c.v[2]);
        // The nines are no component of a unit vector, so one that is left unwritten shows up.
        double out[3] = {9, 9, 9};
        ASSERT_EQ(0, perp_unit_vector(c.v, out));
        expect_vector(out, c.want, "square vector");
        EXPECT_NEAR(0.0, out[0] * c.v[0] + out[1] * c.v[1] + out[2] * c.v[2], 1e-15);
    }
    // No direction can be had from a zero vector, one of length 1e-11 or one with a NaN. The call
    // returns -1 and leaves the caller's output as it was.
    const double zero[3] = {0, 0, 0}, tiny[3] = {0, 0, 1e-11}, nan[3] = {NAN, 1, 0};
    for (const double *v : {zero, tiny, nan}) {
        double out[3] = {9, 9, 9};
        EXPECT_EQ(-1, perp_unit_vector(v, out));
        EXPECT_EQ(9, out[0]);
    }
}

TEST(NxPlaneRecord, ARecordOfAPointAndANormal)
{
    const double p[3] = {1, 2, 3}, n[3] = {0, 0, 1};
    plane *pl = nullptr;
    ASSERT_EQ(0, make_plane_record(p, n, &pl));
    ASSERT_NE(nullptr, pl);
    EXPECT_EQ(0, pl->a);
    EXPECT_EQ(0, pl->b);
    EXPECT_EQ(1, pl->c);
    // The plane is a*x + b*y + c*z + d = 0, so d is minus the product of normal and point: -(0*1 +
    // 0*2 + 1*3) = -3.
    EXPECT_EQ(-3, pl->d);
    // uvec is the square vector of the normal, and vvec is normal x uvec: (0, 0, 1) x (-1, 0, 0) =
    // (0, -1, 0).
    const double u[3] = {-1, 0, 0}, v[3] = {0, -1, 0};
    expect_vector(pl->org, p, "org");
    expect_vector(pl->uvec, u, "uvec");
    expect_vector(pl->vvec, v, "vvec");
    free_plane(&pl);

    const double zero[3] = {0, 0, 0};
    // A zero normal has a code of its own, -2 where perp_unit_vector gives -1, and no record is
    // handed out.
    EXPECT_EQ(-2, make_plane_record(p, zero, &pl));
    EXPECT_EQ(nullptr, pl);
}

// A plane of a part read in each pairing of part and output units: the
// origin is scaled, the normal never.
TEST_F(NxSurfaceReaders, APlaneOfThePartIsReadInTheOutputsUnits)
{
    ASSERT_EQ(0, nxb_build_part(path("planes.prt"), 1, {}, nullptr, false));
    // p2 lies 1 along y from p1 and p3 lies 1 along z, so the normal is y x z = (1, 0, 0) and the
    // origin is p1.
    const double p1[3] = {25.4, 50.8, -76.2}, p2[3] = {25.4, 51.8, -76.2}, p3[3] = {25.4, 50.8, -75.2};
    tag_t tag = NULL_TAG;
    uf5374(p1, p2, p3, &tag);
    ASSERT_NE(NULL_TAG, tag);
    // The factor is component over output: 1 into 25.4 gives 1 / 25.4, and equal units give 1. A
    // component factor of 0 means no scaling, whatever the output is.
    struct units_case {
        double component, output, factor;
    } cases[] = {
        {1.0, 1.0, 1.0}, {1.0, 25.4, 1.0 / 25.4}, {25.4, 1.0, 25.4}, {25.4, 25.4, 1.0}, {0.0, 25.4, 1.0},
    };
    for (const units_case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.component << " into " << c.output);
        component_units_factor = c.component;
        translator_options.units_factor = c.output;
        gco_data entry{};
        ASSERT_EQ(0, RD_plane_UG(tag, &entry));
        plane *pl = static_cast<plane *>(entry.entity);
        ASSERT_NE(nullptr, pl);
        const double org[3] = {p1[0] * c.factor, p1[1] * c.factor, p1[2] * c.factor};
        const double normal[3] = {1, 0, 0};
        expect_vector(pl->org, org, "org");
        EXPECT_EQ(1, pl->a);
        EXPECT_EQ(0, pl->b);
        EXPECT_EQ(0, pl->c);
        // d has to follow the scaled origin: for 25.4 into 1 the origin's x is 25.4 * 25.4 =
        // 645.16 and d is -645.16. A d taken from the unscaled point would put the plane elsewhere
        // than its origin.
        EXPECT_NEAR(-org[0], pl->d, 1e-12);
        const double abc[3] = {pl->a, pl->b, pl->c};
        expect_vector(abc, normal, "normal");
        const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
        expect_vector(pl->uvec, u, "uvec");
        expect_vector(pl->vvec, v, "vvec");
        free_plane(&pl);
    }
}

TEST_F(NxSurfaceReaders, AnObjectThatIsNoPlaneLeavesTheEntryAlone)
{
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("point.prt"), 1, {nxr_point(1, 2, 3)}, &tags, false));
    gco_data entry{};
    EXPECT_EQ(-1, RD_plane_UG(tags[0], &entry));
    EXPECT_EQ(nullptr, entry.entity);
    EXPECT_TRUE(logged("ERROR : uf5375 - ")) << progress();

    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 0};
    tag_t tag = NULL_TAG;
    // This tag is a real plane, so only the failure forced on the next uf5375 call can make the
    // read return -1.
    uf5374(p1, p2, p3, &tag);
    nx_test_fail_next("uf5375", NX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(-1, RD_plane_UG(tag, &entry));
    EXPECT_EQ(nullptr, entry.entity);
}

// A b-surface of 4 x 3 poles of orders 3 x 2 as the record keeps it:
// degrees 2 x 1, the knots without their ends, poles relative to the first
// one, weights divided by its weight; rational only when a weight differs.
TEST(NxBsurfaceRecord, PolesKnotsAndWeightsAsTheRecordKeepsThem)
{
    // A direction has poles + order knots: 4 + 3 = 7 in u and 3 + 2 = 5 in v. The record drops the
    // first and last of each, which leaves 5 and 3.
    const double uk[7] = {0, 0, 0, 0.5, 1, 1, 1}, vk[5] = {0, 0, 1, 2, 2};
    struct weights_case {
        const char *what;
        double w0, w5;
        int rational;
    } cases[] = {{"all weights 1", 1, 1, 0}, {"all weights 2", 2, 2, 0}, {"one weight apart", 2, 3, 1}};
    for (const weights_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> poles;
        for (int r = 0; r < 3; r++)
            for (int i = 0; i < 4; i++) {
                // The column index i runs fastest, so pole 5 is row 1, column 1, the pole that
                // gets its own weight.
                const int k = r * 4 + i;
                const double w = k == 5 ? c.w5 : c.w0;
                // Poles go in as (x*w, y*w, z*w, w); the maker has to divide by w to get the point
                // back.
                poles.insert(poles.end(), {(10.0 + i) * w, (20.0 + r) * w, (i * r) * w, w});
            }
        psurface *s = nullptr;
        ASSERT_EQ(0, make_bsurface_psurface(4, 3, 3, 2, 0, 0, uk, vk, poles.data(), &s));
        ASSERT_NE(nullptr, s);
        EXPECT_EQ('n', s->form);
        EXPECT_EQ(2, s->degree_u);
        EXPECT_EQ(1, s->degree_v);
        EXPECT_EQ(4, s->ncols);
        EXPECT_EQ(3, s->nrows);
        EXPECT_EQ(c.rational, s->rational);
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(uk[k + 1], s->uknots[k]);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(vk[k + 1], s->vknots[k]);
        // The first pole with its weight divided out: at weight 2 it goes in as (20, 40, 0, 2) and
        // still gives (10, 20, 0).
        const double origin[3] = {10, 20, 0};
        expect_vector(s->origin, origin, "origin");
        // A pole takes four doubles in a row, so column 1 starts at 4. The point (11, 21, 1) less
        // the origin (10, 20, 0) is (1, 1, 1) for each weight, so the record's x, y and z are not
        // multiplied by w.
        const double *p5 = s->rows[1] + 4;  // row 1, column 1
        const double rel[3] = {1, 1, 1};
        expect_vector(p5, rel, "pole 5");
        EXPECT_DOUBLE_EQ(c.w5 / c.w0, p5[3]);
        free_psurface(&s);
    }
    psurface *s = nullptr;
    std::vector<double> bad(48, 1.0);
    // The weight of the first pole, which all the others are divided by; at 0 no record can be
    // made.
    bad[3] = 0.0;
    EXPECT_EQ(-1, make_bsurface_psurface(4, 3, 3, 2, 0, 0, uk, vk, bad.data(), &s));
    EXPECT_EQ(nullptr, s);
}

// B-surfaces of a part, polynomial and rational, read in each pairing of
// part and output units: the record evaluates where NX evaluates the
// surface, scaled to the output's units.
TEST_F(NxSurfaceReaders, ABsurfaceOfThePartEvaluatesAsNxEvaluatesIt)
{
    ASSERT_EQ(0, nxb_build_part(path("bsurfaces.prt"), 1, {}, nullptr, false));
    const double uk[7] = {0, 0, 0, 0.5, 1, 1, 1}, vk[4] = {-1, -1, 2, 2};
    std::vector<tag_t> made;
    for (bool rational : {false, true}) {
        std::vector<double> poles;
        for (int r = 0; r < 2; r++)
            for (int i = 0; i < 4; i++) {
                // Only the two middle columns get a weight other than 1: 0.75 in row 0 and 0.85 in
                // row 1.
                const double w = rational && (i == 1 || i == 2) ? 0.75 + 0.1 * r : 1.0;
                poles.insert(poles.end(), {(100.0 + 3 * i) * w, (-40.0 + 5 * r + i * i) * w, (i * r - 2.0) * w, w});
            }
        tag_t tag = NULL_TAG;
        int knot_fix = 0, pole_fix = 0;
        ASSERT_EQ(0, UF_MODL_create_bsurf(4, 2, 3, 2, uk, vk, poles.data(), &tag, &knot_fix, &pole_fix));
        made.push_back(tag);
    }
    struct units_case {
        double component, output, factor;
    } cases[] = {{1.0, 1.0, 1.0}, {1.0, 25.4, 1.0 / 25.4}, {25.4, 1.0, 25.4}};
    for (tag_t tag : made)
        for (const units_case &c : cases) {
            SCOPED_TRACE(testing::Message() << "tag " << tag << ", " << c.component << " into " << c.output);
            component_units_factor = c.component;
            translator_options.units_factor = c.output;
            gco_data entry{};
            ASSERT_EQ(0, RD_bsurface_UG(tag, &entry));
            psurface *s = static_cast<psurface *>(entry.entity);
            ASSERT_NE(nullptr, s);
            for (int a = 0; a <= 9; a++)
                for (int b = 0; b <= 9; b++) {
                    // The grid takes in both ends of each range, u from 0 to 1 and v from -1 to 2.
                    // The same pair goes to NX and to the record, because units scale lengths and
                    // not parameters.
                    const double uv[2] = {a / 9.0, -1.0 + 3.0 * b / 9.0};
                    double want[3], got[3];
                    ASSERT_EQ(0, UF_MODL_evaluate_bsurf(tag, uv[0], uv[1], want));
                    ASSERT_EQ(0, eval_psurface(s, 1, uv, got));
                    for (int k = 0; k < 3; k++)
                        EXPECT_NEAR(want[k] * c.factor, got[k], 1e-12 * 200);
                }
            free_psurface(&s);
        }
    // An object that is no b-surface leaves the entry alone.
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("point.prt"), 1, {nxr_point(1, 2, 3)}, &tags, false));
    gco_data entry{};
    EXPECT_EQ(-1, RD_bsurface_UG(tags[0], &entry));
    EXPECT_EQ(nullptr, entry.entity);
}

// A b-surface whose weights or poles no model holds is refused by name
// before its weights are normalised (the writer judges no surface by its
// values): one weight 1e300 times the others, one pole 1e16 mm out.
TEST_F(NxSurfaceReaders, ABsurfacePastAnyModelIsRefusedByField)
{
    ASSERT_EQ(0, nxb_build_part(path("far.prt"), 1, {}, nullptr, false));
    const double uk[4] = {0, 0, 1, 1}, vk[4] = {0, 0, 1, 1};
    // One pole of a unit square gets the case's weight and x. The text is a format that takes the
    // surface's tag, and an empty one marks a surface that has to be read.
    struct far_case {
        int pole;
        double weight, x;
        const char *said;
    } cases[] = {
        {3, 1e300, 1, "b-surface value 1e+300 is not finite or lies past any model: NX id %d field weight ratio"},
        {2, 1, 1e16, "b-surface value 1e+16 is not finite or lies past any model: NX id %d field poles"},
        {1, 1e14, 1, ""},  // 1e14 apart: within the bound
    };
    for (const far_case &c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<double> poles;
        for (int i = 0; i < 4; i++) {
            const double w = i == c.pole ? c.weight : 1.0;
            const double x = i == c.pole ? c.x : i % 2;
            // x and y are multiplied by the weight, so the pole of weight 1e300 still lies at (1,
            // 1, 0) and only the weight ratio can be refused.
            poles.insert(poles.end(), {x * w, (i / 2) * w, 0, w});
        }
        tag_t tag = NULL_TAG;
        int knot_fix = 0, pole_fix = 0;
        ASSERT_EQ(0, UF_MODL_create_bsurf(2, 2, 2, 2, uk, vk, poles.data(), &tag, &knot_fix, &pole_fix));
        // Cleared for each case, so that the 1 checked below was set by this read and not by an
        // earlier one.
        translator_options.read_status = 0;
        // The progress file keeps growing over the cases; its length before the read marks where
        // this case's message starts.
        const std::string before = progress();
        gco_data entry{};
        const int read = RD_bsurface_UG(tag, &entry);
        if (!*c.said) {
            EXPECT_EQ(0, read);
            psurface *s = static_cast<psurface *>(entry.entity);
            EXPECT_NE(nullptr, s);
            free_psurface(&s);
            continue;
        }
        char line[200];
        std::snprintf(line, sizeof line, c.said, (int)tag);
        EXPECT_EQ(-1, read);
        EXPECT_EQ(nullptr, entry.entity);
        EXPECT_EQ(1, translator_options.read_status);
        EXPECT_EQ("Error - " + std::string(line) + ", not read\n", progress().substr(before.size()));
    }
    // The refused cases leave the status at 1, which the next test would otherwise start with.
    translator_options.read_status = 0;
}

}  // namespace
