// The interface routines of older dimension elements: the general data of
// every kind (witness lines, tolerance codes, parents), the standard data,
// values in model units and degrees, tolerances, the extension groups a
// count of 0 ends, refused value and parent numbers, unknown and
// unprocessed kinds, elements on another plane, held descriptions, and
// terminator symbols hung on a dimension record.
#include "catia4_read/draft_decode/dim_routines.h"
#include "catia4_read/file/cat_state.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct general {
    int ityp = -7, nbval = -7, nbtxt = -7, nbpar = -7, nbwit = -7, iwitns = -7, itolm[2] = {-7, -7}, ier = -7;
};

class DimRoutinesTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    // Two 2D points 50 apart and a circle as parents, then the dimension;
    // the dimension's position.
    int add(tmw_model &m, const tmw_dim &d, int parents = 2, int plane = -1)
    {
        std::vector<int> at;
        for (int k = 0; k < parents; ++k) {
            tmw_element p;
            p.type = 80;
            p.plane = m.bpln_number;
            p.subs.push_back(tmw_sub_record{2, tmw_bytes(16, 0)});
            at.push_back(tmw_chain_after(m, 1, p));
        }
        return tmw_chain_after(m, 1, tmw_dim_element("DIM", d, plane < 0 ? m.bpln_number : plane, at, m.form));
    }
    void on_plane(const tmw_model &m)
    {
        const int plane = m.bpln_number;
        set_cat_cur_bpln(&plane);
    }
    static general general_of(int jent)
    {
        general g;
        const int mnum = 1;
        cirdig(&mnum, &jent, &g.ityp, &g.nbval, &g.nbtxt, &g.nbpar, &g.nbwit, &g.iwitns, g.itolm, &g.ier);
        return g;
    }
    static double value_of(int jent, int i, int *ier)
    {
        const int mnum = 1;
        double v = -99;
        cirdiv(&mnum, &jent, &i, &v, ier);
        return v;
    }
    translator_option_state saved_;
};

// Every kind gives its codes: distances their witness lines (none for
// subtype 16), angles theirs only with an extension value, radii one
// arrangement; cumulative, curvilinear and coordinate kinds are not
// processed (5064) and other subtypes unknown (5063).
TEST_F(DimRoutinesTest, GeneralDataByKind)
{
    struct row {
        int subtype;
        std::vector<std::pair<int, double>> groups;
        int ityp, nbwit, iwitns, ier;
    };
    const row rows[] = {
        {16, {}, 1, 0, 1, 0},       {17, {{2, 5}}, 1, 2, 2, 0}, {18, {{2, 5}}, 1, 2, 3, 0}, {64, {}, 4, 0, 1, 0},
        {65, {{2, 5}}, 4, 2, 2, 0}, {65, {{2, 0}}, 4, 0, 2, 0}, {66, {{1, 5}}, 4, 0, 3, 0}, {81, {}, 5, 0, 1, 0},
        {86, {}, 5, 0, 1, 0},       {33, {}, 2, -7, -7, 5064},  {50, {}, 3, -7, -7, 5064},  {112, {}, 7, -7, -7, 5064},
        {99, {}, 0, -7, -7, 5063},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.subtype);
        tmw_model m = base_model();
        tmw_dim d;
        d.subtype = r.subtype;
        d.groups = r.groups;
        d.tolerance_mode = 0x21;
        const int at = add(m, d, 3);
        load(m);
        on_plane(m);
        const general g = general_of(id_of(m, at));
        EXPECT_EQ(r.ier, g.ier);
        EXPECT_EQ(r.ityp, g.ityp);
        EXPECT_EQ(1, g.nbval);
        EXPECT_EQ(0, g.nbtxt);
        EXPECT_EQ(r.nbwit, g.nbwit);
        EXPECT_EQ(r.iwitns, g.iwitns);
        if (r.ier == 0) {
            EXPECT_EQ(3, g.nbpar);
            EXPECT_EQ(1, g.itolm[0]);
            EXPECT_EQ(2, g.itolm[1]);
        } else {
            EXPECT_EQ(-7, g.nbpar);
        }
    }
}

// The values: a distance of 50 in model units, an angle of 30 degrees
// stored in radians, a radius; the extension groups end at a count of 0
// (the positions' low half-word), and a value number past the values gives
// 5996 with the value untouched.
TEST_F(DimRoutinesTest, ValuesFollowTheExtensionGroups)
{
    const double pi = 3.14159265358979323846;
    struct row {
        const char *what;
        int subtype;
        std::vector<double> values;
        std::vector<std::pair<int, double>> groups;
        std::vector<double> want;  // model units or degrees
    };
    const row rows[] = {
        {"distance of 50", 17, {50}, {{2, 5}}, {50}},
        {"no witness lines", 16, {12.5}, {}, {12.5}},
        // Three witness lines to cover, the first group gives two: the next
        // count, in the word before the positions, is 0 and ends the list.
        {"a count of 0 ends the groups", 17, {12.5, 25}, {{2, 5}}, {12.5, 25}},
        {"two groups", 17, {10, 20}, {{2, 5}, {1, 4}}, {10, 20}},
        {"angle of 30 degrees", 64, {30 * pi / 180}, {}, {30}},
        {"radius of 10", 81, {10}, {}, {10}},
        {"diameter of 20 on two lengths", 86, {20}, {}, {20}},
    };
    for (const int form : {int(TMW_AIX), int(TMW_MVS)})
        for (const row &r : rows) {
            SCOPED_TRACE(std::string(r.what) + (form == TMW_MVS ? " MVS" : ""));
            tmw_model m = base_model(form);
            tmw_dim d;
            d.subtype = r.subtype;
            d.values = r.values;
            d.groups = r.groups;
            d.positions = std::vector<double>(r.values.size(), 12.5);
            const int at = add(m, d);
            load(m);
            on_plane(m);
            int ier = -1;
            for (size_t i = 0; i < r.want.size(); ++i) {
                const double v = value_of(id_of(m, at), int(i) + 1, &ier);
                EXPECT_EQ(0, ier);
                // 4-byte reals; the angle turned with the single-precision pi.
                EXPECT_NEAR(r.want[i], v, 2e-5 * std::max(1.0, r.want[i])) << i;
            }
            const int past = int(r.want.size()) + 1, mnum = 1, jent = id_of(m, at);
            double untouched = -99;
            cirdiv(&mnum, &jent, &past, &untouched, &ier);
            EXPECT_EQ(5996, ier);
            EXPECT_EQ(-99, untouched);
        }
}

// Tolerances are given only for toleranced dimensions; the standard data
// give the step of the decimals, the angle precision type and the value
// factor of point-associative dimensions.
TEST_F(DimRoutinesTest, TolerancesAndStandardData)
{
    struct row {
        int subtype, precision, angle_decimals, mode;
        double step;
        int itprec;
    };
    const row rows[] = {{17, 2, 0, 1, 0.01, 0},
                        {17, 0x13, 0, 0, 0.001, 0},
                        {64, 1, 2, 1, 0.01, 1},
                        {65, 2, 2, 1, 1, 2},
                        {82, 1, 0, 1, 0.1, 0}};
    for (const int assoc : {0, 1})
        for (const row &r : rows) {
            SCOPED_TRACE(std::to_string(r.subtype) + " " + std::to_string(assoc));
            tmw_model m = base_model();
            tmw_dim d;
            d.subtype = r.subtype;
            d.standard = 1;
            d.precision = r.precision;
            d.angle_decimals = r.angle_decimals;
            d.tolerance_mode = r.mode;
            d.upper = {0.1};
            d.lower = {-0.2};
            d.groups = {{2, 5}};
            const int at = add(m, d);
            load(m);
            on_plane(m);
            translator_options.pt_assoc = assoc;
            const int mnum = 1, jent = id_of(m, at), one = 1;
            int istand = -1, ifram = -1, itprec = -1, ier = -1;
            double preci[2] = {-1, -1}, unit[2] = {-1, -1};
            cirdis(&mnum, &jent, &istand, &ifram, preci, &itprec, unit, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(1, istand);
            EXPECT_EQ(0, ifram);
            EXPECT_NEAR(r.step, preci[0], 1e-15);
            EXPECT_EQ(0.0, preci[1]);
            EXPECT_EQ(r.itprec, itprec);
            EXPECT_EQ(assoc ? 1.0 : 0.0, unit[0]);
            double lower = 7, upper = 7;
            cirdit(&mnum, &jent, &one, &lower, &upper, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_NEAR(r.mode ? -0.2 : 7, lower, 1e-7);
            EXPECT_NEAR(r.mode ? 0.1 : 7, upper, 1e-7);
        }
}

// Parents are the tag-74 pointers: the third is an element id, a fourth
// is refused (5066); the standard data refuse an element that is no
// dimension (-11).
TEST_F(DimRoutinesTest, ParentsByNumber)
{
    tmw_model m = base_model();
    const int at = add(m, tmw_dim{}, 3);
    load(m);
    on_plane(m);
    const int mnum = 1, jent = id_of(m, at);
    for (int i = 1; i <= 4; ++i) {
        int jpar = -1, ier = -1;
        cirdie(&mnum, &jent, &i, &jpar, &ier);
        if (i <= 3) {
            EXPECT_EQ(0, ier);
            EXPECT_EQ(id_of(m, m.elements[size_t(at)].pointers[size_t(i - 1)].target), jpar);
        } else {
            EXPECT_EQ(5066, ier);
            EXPECT_EQ(-1, jpar);
        }
    }
    const int parent = id_of(m, m.elements[size_t(at)].pointers[0].target);
    int istand = 0, ifram = 0, itprec = 0, ier = 0;
    double preci[2], unit[2];
    cirdis(&mnum, &parent, &istand, &ifram, preci, &itprec, unit, &ier);
    EXPECT_EQ(-11, ier);
}

// The element check: a dimension on another background plane gives 14
// with every output untouched; a drafting element of raw type 82 (read as
// 182) passes the check; a 3D element is no drafting element (-1).
TEST_F(DimRoutinesTest, ElementsAreCheckedForKindAndPlane)
{
    tmw_model m = base_model();
    const int other = add(m, tmw_dim{}, 0, m.bpln_number + 1);
    tmw_element line2d;
    line2d.type = 82;
    line2d.plane = m.bpln_number;
    line2d.subs.push_back(tmw_sub_record{2, tmw_bytes(32, 0)});
    const int drafted = tmw_chain_after(m, 1, line2d);
    load(m);
    on_plane(m);
    const general g = general_of(id_of(m, other));
    EXPECT_EQ(14, g.ier);
    EXPECT_EQ(-7, g.ityp);
    EXPECT_EQ(-7, g.nbval);
    EXPECT_EQ(-7, g.nbpar);
    int ier = -5;
    const int jent = id_of(m, drafted);
    check_dim_element_catia(&jent, &ier);
    EXPECT_EQ(0, ier);
    const int axis = id_of(m, 1);
    check_dim_element_catia(&axis, &ier);
    EXPECT_EQ(-1, ier);
}

// While a dimension description is held the routines read it in place of
// the element's own sub-record 2.
TEST_F(DimRoutinesTest, AHeldDescriptionIsRead)
{
    tmw_model m = base_model();
    const int at = add(m, tmw_dim{});
    load(m);
    on_plane(m);
    tmw_dim held;
    held.values = {75};
    tmw_bytes image = tmw_dim_data(held, m.form);
    set_cat_cur_buffer(91, int(image.size()), int(image.size() / 8), image.data());
    int ier = -1;
    EXPECT_NEAR(75, value_of(id_of(m, at), 1, &ier), 1e-6);
    EXPECT_EQ(0, ier);
    clear_cat_cur_buffer();
    EXPECT_NEAR(50, value_of(id_of(m, at), 1, &ier), 1e-6);
}

// Terminator symbols hang on their graphic: the record lists them, the
// graphic their indexes; a null symbol changes nothing.
TEST_F(DimRoutinesTest, SymbolsHangOnTheirGraphic)
{
    dimension2 record = {};
    dim2_graphics g0 = {}, g1 = {};
    dim2_graphics *graphics[2] = {&g0, &g1};
    record.ngraphics = 2;
    record.graphics = graphics;
    dim2_term_symbol a = {}, b = {}, c = {};
    add_dim_graphic_item(&record, &a, 1);
    add_dim_graphic_item(&record, &b, 0);
    add_dim_graphic_item(&record, &c, 1);
    add_dim_graphic_item(&record, nullptr, 1);
    ASSERT_EQ(3, record.nsymbols);
    EXPECT_EQ(&a, record.term_symbols[0]);
    EXPECT_EQ(&c, record.term_symbols[2]);
    EXPECT_EQ(1, a.assoc_graphics);
    EXPECT_EQ(0, b.assoc_graphics);
    ASSERT_EQ(2, g1.nsymbols);
    EXPECT_EQ(0, g1.term_symbols[0]);
    EXPECT_EQ(2, g1.term_symbols[1]);
    ASSERT_EQ(1, g0.nsymbols);
    EXPECT_EQ(1, g0.term_symbols[0]);
    free(record.term_symbols);
    free(g0.term_symbols);
    free(g1.term_symbols);
}

}  // namespace
