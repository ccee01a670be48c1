// The graphic item counts and table lengths of older dimensions: by kind,
// by the standard's terminator (entries of 8, 5 and 4 doubles), extension
// values too small to draw, values too short for their symbols, and the
// refusals of unprocessed kinds and of a model without standards record.
#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/file/cat_state.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

namespace {

// Every field starts at -1, a value no test here expects, so an output that cirdgl leaves
// unwritten fails its check instead of passing for a count of 0 or for the success code.
struct lists {
    int nbwit = -1, nbldl = -1, nbcdl = -1, nbvdl = -1, nbsmb = -1, nbtxt = -1;
    int lenwit = -1, lenldl = -1, lencdl = -1, lenvdl = -1, lensmb = -1, lentxt = -1, ier = -1;
};

class DimGraphicCountsTest : public AnnModelTest {
protected:
    // Builds and loads a new model on each call, so the rows of a table do not share dimensions or
    // standards. A null standards pointer means the default standards; with with_standards false
    // no record is added and the pointer is ignored.
    lists read(const tmw_dim &d, const tmw_dim_standards *standards = nullptr, bool with_standards = true)
    {
        tmw_model m = base_model();
        if (with_standards)
            tmw_add_standards_record(m, 1,
                                     {tmw_dim_standards_sub(standards ? *standards : tmw_dim_standards{}, m.form)});
        const int at = tmw_chain_after(m, 1, tmw_dim_element("DIM", d, m.bpln_number, {}, m.form));
        load(m);
        lists l;
        const int mnum = 1, jent = id_of(m, at);
        // The outputs go by position: six item counts, then six table lengths in the same order of
        // kinds, then the error code. All are int pointers, so the compiler would accept two of
        // them swapped.
        cirdgl(&mnum, &jent, &l.nbwit, &l.nbldl, &l.nbcdl, &l.nbvdl, &l.nbsmb, &l.nbtxt, &l.lenwit, &l.lenldl,
               &l.lencdl, &l.lenvdl, &l.lensmb, &l.lentxt, &l.ier);
        return l;
    }
};

// A text item holds its characters 8 to a double word after its 10 slots:
// "50" takes 11, "1234.5678" (9 characters) 12, 8 characters 11.
TEST_F(DimGraphicCountsTest, TextItemsTakeTenSlotsAndTheirCharacters)
{
    struct row {
        double value;
        int decimals;
        int lentxt;
    };
    // The leading 1 in each length is the table's header slot. The last two rows sit on either
    // side of a word boundary: 9 characters need a second double word, 8 exactly fill the first.
    const row rows[] = {{50, 2, 1 + 11}, {1234.5678, 4, 1 + 12}, {1234.567, 3, 1 + 11}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.value);
        tmw_dim d;
        d.values = {r.value};
        d.precision = r.decimals;
        const lists l = read(d);
        EXPECT_EQ(0, l.ier);
        EXPECT_EQ(1, l.nbtxt);
        EXPECT_EQ(r.lentxt, l.lentxt);
    }
}

// A distance of 50 between two witness lines: two arrowheads of 8 doubles
// each, one dimension line, the text "50" (10 + 1 + 1 doubles).
TEST_F(DimGraphicCountsTest, ADistanceOfFifty)
{
    const lists l = read(tmw_dim{});
    EXPECT_EQ(0, l.ier);
    EXPECT_EQ(2, l.nbwit);
    EXPECT_EQ(1, l.nbldl);
    EXPECT_EQ(0, l.nbcdl);
    EXPECT_EQ(0, l.nbvdl);
    EXPECT_EQ(2, l.nbsmb);
    EXPECT_EQ(1, l.nbtxt);
    // Each length is one header slot plus the items: 1 + 2 * 5 for the witnesses, 1 + 1 * 5 for
    // the line, 1 + 2 * 8 for the arrowheads. A kind without items still has length 1.
    EXPECT_EQ(11, l.lenwit);
    EXPECT_EQ(6, l.lenldl);
    EXPECT_EQ(1, l.lencdl);
    EXPECT_EQ(1, l.lenvdl);
    EXPECT_EQ(17, l.lensmb);
    EXPECT_EQ(12, l.lentxt);
}

TEST_F(DimGraphicCountsTest, CountsByKindAndTerminator)
{
    const double pi = 3.14159265358979323846;
    struct row {
        const char *what;
        int subtype, standard, terminator;
        std::vector<double> values;
        // Pairs of a witness count and the extension those witnesses share, so {3, 5} gives the
        // three witnesses that bound two values.
        std::vector<std::pair<int, double>> groups;
        int nbwit, nbldl, nbcdl, nbsmb, lensmb;
    };
    // Symbols come two to a linear or angular value, so two values give 4 and a length of 1 + 4 *
    // 8 = 33. Two circles take 1 + 2 * 4 = 9, two slashes 1 + 2 * 5 = 11. Dropping the witnesses
    // leaves line and symbols in place, and dropping the symbols leaves line and witnesses.
    const row rows[] = {
        {"circles", 17, 0, 2, {50}, {{2, 5}}, 2, 1, 0, 2, 9},
        {"slashes", 17, 0, 3, {50}, {{2, 5}}, 2, 1, 0, 2, 11},
        {"any other form is an arrowhead", 17, 0, 7, {50}, {{2, 5}}, 2, 1, 0, 2, 17},
        {"extension of 5e-5 mm draws no witness", 17, 0, 1, {50}, {{2, 5e-5}}, 0, 1, 0, 2, 17},
        {"two values", 17, 0, 1, {20, 30}, {{3, 5}}, 3, 1, 0, 4, 33},
        {"a value inside its circles", 17, 0, 2, {0.5}, {{2, 5}}, 2, 1, 0, 0, 1},
        {"angle of 30 and 40 degrees", 64, 0, 1, {30 * pi / 180, 40 * pi / 180}, {}, 0, 0, 1, 4, 33},
        {"diameter on a circle, ISO", 81, 0, 1, {20}, {}, 0, 1, 0, 2, 17},
        {"diameter on a cylinder, ANSI", 84, 1, 1, {20}, {}, 0, 2, 0, 1, 9},
        {"circle seen edge on", 83, 0, 1, {20}, {}, 0, 2, 0, 1, 9},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_dim d;
        d.subtype = r.subtype;
        d.standard = r.standard;
        d.values = r.values;
        d.groups = r.groups;
        tmw_dim_standards s;
        s.terminator = r.terminator;
        const lists l = read(d, &s);
        EXPECT_EQ(0, l.ier);
        EXPECT_EQ(r.nbwit, l.nbwit);
        EXPECT_EQ(r.nbldl, l.nbldl);
        EXPECT_EQ(r.nbcdl, l.nbcdl);
        EXPECT_EQ(r.nbsmb, l.nbsmb);
        EXPECT_EQ(r.lensmb, l.lensmb);
        // Holds without witnesses too: a count of 0 gives the header slot alone.
        EXPECT_EQ(5 * r.nbwit + 1, l.lenwit);
    }
}

TEST_F(DimGraphicCountsTest, UnprocessedKindsAndMissingStandardsAreRefused)
{
    tmw_dim cumulative;
    cumulative.subtype = 33;
    EXPECT_EQ(5064, read(cumulative).ier);
    // The same default dimension reads with code 0 when the record is present, so its absence
    // alone causes this refusal. An unknown subtype gives 5063 as well; the code does not tell the
    // two causes apart.
    EXPECT_EQ(5063, read(tmw_dim{}, nullptr, false).ier);
    tmw_dim unknown;
    unknown.subtype = 99;
    EXPECT_EQ(5063, read(unknown).ier);
}

}  // namespace
