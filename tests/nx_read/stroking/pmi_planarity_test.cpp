// Whether a PMI annotation's association points lie in its plane, and the
// report of a cutting-plane symbol, which touches neither record nor store.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/pmi_planarity.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "tests/support/nx/nx_sections_example.h"

#include <vector>

namespace {

// SetUp turns dev_debug on, since the tests look for DEBG lines in the log, and makes no part,
// because one test opens a built example instead.
class PmiPlanarityTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        translator_options.dev_debug = 1;
        ASSERT_EQ(0, UF_initialize());
    }
    void new_part() { ASSERT_EQ(0, UF_PART_new(path("planar.prt").c_str(), 1, &part_)); }
    // A note on the plane z = 5 associated at the pick points.
    tag_t note(const std::vector<std::vector<double>> &picks)
    {
        // Every pick refers to this one point object at (1, 1, 1), which is 4 off the plane z = 5.
        // Picks near the plane still pass, so the check goes by the pick coordinates and not by
        // the object.
        const double at[3] = {1, 1, 1};
        tag_t point = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(at, &point));
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_NOTE, NULL_TAG);
        // Origin (0, 0, 5), then the X and Y directions. The normal is Z, so a pick's distance
        // from the plane is |z - 5|.
        const double plane[9] = {0, 0, 5, 1, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; i++)
            b.data.plane[i] = plane[i];
        b.data.origin[0] = 3, b.data.origin[1] = 4, b.data.origin[2] = 5;
        b.data.texts = {"N"};
        for (const std::vector<double> &p : picks)
            b.data.associativities.push_back({point, NULL_TAG, {p[0], p[1], p[2]}});
        const tag_t n = nx_open::commit(b);
        nx_open::destroy(b);
        return n;
    }
    // Counts over the whole log of the test so far, so calls made in a loop add up.
    int count(const std::string &text)
    {
        const std::string log = progress();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            n++;
        return n;
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(PmiPlanarityTest, PickPointsWithinATenthOfThePlaneAreInIt)
{
    new_part();
    struct row {
        const char *what;
        std::vector<std::vector<double>> picks;
        int result;
    };
    // 4.8 fails just as 5.2 does, so the side of the plane does not matter. (0, 0, 0) is 5 away
    // and yet passes, because it counts as a pick that was never set.
    const std::vector<row> rows = {
        {"no associativity", {}, 1},
        {"0.05 off", {{10, 2, 5.05}}, 1},
        {"0.2 below", {{10, 2, 4.8}}, 0},
        {"at the model origin: unset", {{0, 0, 0}}, 1},
        {"second of three off", {{1, 1, 5}, {2, 2, 5.2}, {3, 3, 5}}, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.result, check_pmi_planar_assoc_objects(note(r.picks))) << r.what;
    // This is the third pick of the last row. It is logged although the second pick was already
    // off, so the check does not stop at the first miss.
    EXPECT_EQ(1, count("INFO : assocPt = (3.000000 3.000000 5.000000)")) << progress();
    // One from the pick at 4.8 and one from the pick at 5.2.
    EXPECT_EQ(2, count("INFO : Arrow point is not in plane of PMI (dist = 0.200000)")) << progress();
    EXPECT_EQ(5, count("DEBG : End check_pmi_planar_assoc_objects"));
}

TEST_F(PmiPlanarityTest, ObjectWithoutPlaneGivesMinusOne)
{
    new_part();
    char line[] = "D";
    char *text[] = {line};
    double at[3] = {0, 0, 0};
    tag_t drafting_note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &drafting_note));
    // -1 keeps "has no plane" apart from 0, "a point is off the plane". No point is looked at on
    // this path.
    EXPECT_EQ(-1, check_pmi_planar_assoc_objects(drafting_note));
    EXPECT_EQ(0, count("assocPt"));
    EXPECT_TRUE(logged("DEBG : End check_pmi_planar_assoc_objects [-1]")) << progress();
}

TEST_F(PmiPlanarityTest, CuttingPlaneSymbolIsReportedAndNothingIsAdded)
{
    ASSERT_EQ(0, nxb_build_sections_example(path("s.prt")));
    const tag_t part = open_part("s.prt");
    tag_t symbol = NULL_TAG;
    // Keeps the first symbol found; later ones do not replace it.
    for (tag_t a : nx_open::pmi_all_display_instances(part))
        if (symbol == NULL_TAG && nx_open::pmi_is(a, nx_open::PMI_CUTTING_PLANE_SYMBOL))
            symbol = a;
    ASSERT_NE(NULL_TAG, symbol);
    dimension2 *d = create_dimension2(0);
    // Taken before the call, so that an entry added to the store would show as a difference.
    const int entries = store_.num_ents;
    EXPECT_EQ(0, get_cutting_plane_symbol(symbol, d, &store_, 0));
    EXPECT_EQ(0, d->ngraphics);
    EXPECT_EQ(0, d->ntext);
    EXPECT_EQ(entries, store_.num_ents);
    free_dimension2(&d);
    // The line feed belongs to the sought text, so a longer number beginning with 17 would not
    // match.
    EXPECT_TRUE(logged("INFO : View Type, Subtype = 0 17\n")) << progress();
    EXPECT_TRUE(logged("INFO :  cuttingPlane Text 'A'\n")) << progress();
    EXPECT_TRUE(logged("     :  cuttingPlane Text Size = 3.500000\n")) << progress();
    EXPECT_TRUE(logged("INFO : No of views for CuttingPlane Symbol = 1\n")) << progress();
    EXPECT_TRUE(logged("Name 'CUT1'")) << progress();
    // A dead tag: written to standard output, still 0.
    testing::internal::CaptureStdout();
    // The result is 0 on failure as well, so only the printed text tells the two apart.
    EXPECT_EQ(0, get_cutting_plane_symbol(999999, nullptr, nullptr, 0));
    std::fflush(stdout);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("get_cutting_plane_symbol"));
}

}  // namespace
