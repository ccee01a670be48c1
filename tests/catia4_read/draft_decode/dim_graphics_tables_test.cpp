// The graphics of distance dimensions in their graphic value tables, at
// the lengths the graphic counts give: witness lines from one gap beyond
// the dimension line to the extension, the dimension line along every
// segment and the terminators at both ends of each, against the closed
// forms along the dimension's direction, for arrowheads, circles and
// slashes, turned and oblique dimensions, and extensions too small to draw.
#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Each row of the distance test is built into a small model, loaded, and decoded by the same two
// steps a caller takes: counts and table lengths first, then tables filled at those lengths. The
// expected points are computed separately from the row's angles, values and extension. The tables
// are flat arrays of 8-byte slots in which some slots hold a pair of integers as a header and the
// others hold coordinates, so the checks depend on exact slot offsets. The last test calls the
// decoder directly with counts it must refuse.
const double k_pi = 3.14159265358979323846;

// The codes start at -9 so that a step that was not reached cannot pass for a success, which is 0.
struct tables {
    int rc = -9, ier = -9;
    int nbwit = 0, nbsmb = 0;
    std::vector<double> wit, ldl, smb;
};

class DimGraphicsTablesTest : public AnnModelTest {
protected:
    // Returns early when the counts fail, leaving rc at -9 and the tables empty; callers must
    // check ier and rc before indexing a table.
    tables decode(const tmw_dim &d, const tmw_dim_standards &s)
    {
        tmw_model m = base_model();
        tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(s, m.form)});
        const int at = tmw_chain_after(m, 1, tmw_dim_element("DIM", d, m.bpln_number, {}, m.form));
        load(m);
        tables t;
        const int mnum = 1, jent = id_of(m, at);
        int ldl = 0, cdl = 0, vdl = 0, txt = 0, lw = 0, ll = 0, lc = 0, lv = 0, ls = 0, lt = 0;
        // The six counts come first and the six lengths after them, both in the order witness,
        // line, cdl, vdl, symbol, text. Only the witness, line and symbol results are used here.
        cirdgl(&mnum, &jent, &t.nbwit, &ldl, &cdl, &vdl, &t.nbsmb, &txt, &lw, &ll, &lc, &lv, &ls, &lt, &t.ier);
        if (t.ier != 0)
            return t;
        // Zero filling matters for the table the decoder leaves alone: its header then reads as
        // the pair 0, 0.
        t.wit.assign(size_t(lw), 0.0), t.ldl.assign(size_t(ll), 0.0), t.smb.assign(size_t(ls), 0.0);
        dim_data data;
        dim_graphic_counts c = {};
        EXPECT_EQ(0, load_dim_data_catia(offset_of(m, at), &data));
        EXPECT_EQ(0, get_dim_graphic_counts_catia(offset_of(m, at), &data, &c));
        t.rc = decode_dist_dim_graphics_catia(c.nbval, c.covered, t.nbwit, ldl, t.nbsmb, int(data.bytes.size()),
                                              data.bytes.data(), t.wit.data(), t.ldl.data(), t.smb.data());
        return t;
    }
};

void expect_point(const double *slot, double x, double y)
{
    EXPECT_NEAR(x, slot[0], 1e-5);  // model units; the file holds 4-byte reals
    EXPECT_NEAR(y, slot[1], 1e-5);
}

TEST_F(DimGraphicsTablesTest, DistancesDrawWitnessesLineAndTerminators)
{
    // One value needs two witness lines and two terminators; two values share the middle witness,
    // giving three, but still take two terminators per segment, giving four.
    struct row {
        const char *what;
        double angle_deg, oblique_deg;
        int form;
        double extension;
        std::vector<double> values;
        int nbwit, nbsmb;
    };
    const row rows[] = {
        {"distance of 50", 0, 0, 1, 5, {50}, 2, 2},
        {"turned by 30 degrees", 30, 0, 1, 5, {50}, 2, 2},
        {"oblique witnesses", 0, 15, 1, 5, {50}, 2, 2},
        {"below its line", 0, 0, 1, -5, {50}, 2, 2},
        {"two segments", 0, 0, 1, 5, {20, 30}, 3, 4},
        {"circles", 0, 0, 2, 5, {50}, 2, 2},
        {"slashes", 0, 0, 3, 5, {50}, 2, 2},
        {"no extension to draw", 0, 0, 1, 5e-5, {50}, 0, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_dim d;
        d.values = r.values;
        d.groups = {{int(r.values.size()) + 1, r.extension}};
        d.point[0] = 5, d.point[1] = 10;
        d.line_angle = r.angle_deg * k_pi / 180;
        d.word5 = r.oblique_deg * k_pi / 180;
        tmw_dim_standards s;
        s.terminator = r.form;
        const tables t = decode(d, s);
        ASSERT_EQ(0, t.ier);
        ASSERT_EQ(0, t.rc);
        ASSERT_EQ(r.nbwit, t.nbwit);
        ASSERT_EQ(r.nbsmb, t.nbsmb);
        // Angles are narrowed to float first, as the stored reals are, so the expected points
        // carry the same rounding. The witness direction is a quarter turn from the line plus the
        // oblique angle: 105 degrees for the oblique row.
        const double a = float(d.line_angle), wa = a + k_pi / 2 + double(float(d.word5));
        const double u[2] = {std::cos(a), std::sin(a)}, w[2] = {std::cos(wa), std::sin(wa)};
        // Running positions of the segment ends along the line: values 20 and 30 give 0, 20, 50.
        std::vector<double> at = {0};
        for (double v : r.values)
            at.push_back(at.back() + v);
        // Witness lines, the last first.
        int items = 0, length = 0;
        // Without witness lines the table is left to the caller (its
        // header of an empty table).
        dim_slot_read_ints(&t.wit[0], &items, &length);
        EXPECT_EQ(r.nbwit, items);
        EXPECT_EQ(r.nbwit > 0 ? 5 * r.nbwit + 1 : 0, length);
        // The gap takes the sign opposite to the extension, so a witness runs from -1 to 5 or from
        // 1 to -5, crossing the line either way.
        const double e = double(float(r.extension)), g = e > 0 ? -1 : 1;  // the standard's gap of 1
        for (int k = 0; k < r.nbwit; ++k) {
            // With three witnesses, k = 0 is the one at 50 and k = 2 the one at 0.
            const double p = at[size_t(r.nbwit - 1 - k)];
            int kind = 0, size = 0;
            dim_slot_read_ints(&t.wit[size_t(1 + 5 * k)], &kind, &size);
            EXPECT_EQ(1, kind);
            EXPECT_EQ(5, size);
            // A witness entry is five slots: its header, then x and y of both ends. Entry k starts
            // at slot 1 + 5k, after the table's own header.
            expect_point(&t.wit[size_t(2 + 5 * k)], 5 + p * u[0] + g * w[0], 10 + p * u[1] + g * w[1]);
            expect_point(&t.wit[size_t(4 + 5 * k)], 5 + p * u[0] + e * w[0], 10 + p * u[1] + e * w[1]);
        }
        // The dimension line along every segment.
        dim_slot_read_ints(&t.ldl[0], &items, &length);
        EXPECT_EQ(1, items);
        // Two segments still give one line entry of two points, so the length stays 6.
        EXPECT_EQ(6, length);
        expect_point(&t.ldl[2], 5, 10);
        expect_point(&t.ldl[4], 5 + at.back() * u[0], 10 + at.back() * u[1]);
        // Terminators at both ends of each segment, pointing outwards.
        const int size = dim_symbol_entry_size(r.form == 2 ? 3 : r.form == 3 ? 2 : 1);
        dim_slot_read_ints(&t.smb[0], &items, &length);
        EXPECT_EQ(r.nbsmb, items);
        EXPECT_EQ(size * r.nbsmb + 1, length);
        const double La = 3.5, ha = double(float(s.half_angle));
        for (int k = 0; k < r.nbsmb; ++k) {
            const size_t seg = size_t(k / 2);
            // Even k is a segment's start and odd k its end. For 20 and 30 the terminators stand
            // at 0, 20, 20 and 50, the shared point being drawn twice.
            const double p = k % 2 == 0 ? at[seg] : at[seg + 1], out = k % 2 == 0 ? 1 : -1;
            const double T[2] = {5 + p * u[0], 10 + p * u[1]};
            const double *slot = &t.smb[size_t(1 + size * k)];
            int kind = 0, item_size = 0;
            dim_slot_read_ints(slot, &kind, &item_size);
            EXPECT_EQ(size, item_size);
            if (r.form == 2) {
                EXPECT_EQ(3, kind);
                expect_point(slot + 1, T[0], T[1]);
                EXPECT_NEAR(0.5, slot[3], 1e-7);
            } else if (r.form == 3) {
                EXPECT_EQ(2, kind);
                const double q = k_pi / 4 + a;
                expect_point(slot + 1, T[0] + 1.75 * std::sin(q), T[1] + 1.75 * std::cos(q));
                expect_point(slot + 3, T[0] - 1.75 * std::sin(q), T[1] - 1.75 * std::cos(q));
            } else {
                EXPECT_EQ(1, kind);
                // The two outer points lie 3.5 from the tip, turned by the half angle to either
                // side. At a start they lie forward along the line, at an end backward, which
                // leaves the tip pointing out of the segment.
                expect_point(slot + 1, T[0] + out * La * std::cos(a - ha), T[1] + out * La * std::sin(a - ha));
                expect_point(slot + 3, T[0], T[1]);
                expect_point(slot + 5, T[0] + out * La * std::cos(a + ha), T[1] + out * La * std::sin(a + ha));
                int z = -1, one = -1;
                dim_slot_read_ints(slot + 7, &z, &one);
                EXPECT_EQ(0, z);
                EXPECT_EQ(1, one);
            }
        }
    }
}

TEST_F(DimGraphicsTablesTest, CountsThatAreNotADistancesAreRefused)
{
    // The refusal has to come from the counts alone: first a negative witness count, then two
    // dimension lines where one is expected.
    double wit[1], ldl[6], smb[1];
    const unsigned char data[48] = {};
    EXPECT_EQ(-2, decode_dist_dim_graphics_catia(1, 2, -1, 1, 0, 48, data, wit, ldl, smb));
    EXPECT_EQ(-2, decode_dist_dim_graphics_catia(1, 2, 0, 2, 0, 48, data, wit, ldl, smb));
}

}  // namespace
