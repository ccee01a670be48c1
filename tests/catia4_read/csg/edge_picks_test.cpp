// Edge picks of fillet and chamfer primitives on generated models: the
// functional and trimmed edges among a primitive's pointers (markers 250,
// 7 and 251, variant 6 taken only when asked, trims up to a group that is
// none) and the picks of its table (the type primary picks take, picks
// repeating a functional edge, holes in the pick numbers, numbers above the
// highest, odd reference counts, picks of other types), and the failures:
// an element of another kind, no pick table, a reference that is no
// relimited edge.
#include "catia4_read/csg/edge_picks.h"
#include "catia4_read/file/element_access.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_edge_picks.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {
enum { KIND_FIRST_POINTER = 30 };  // a designation meaning its primitive's first pointer
}

class EdgePicksTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        translator_options.debug_level = 0;
        StoreReadTest::TearDown();
    }
    // Six faces F1 .. F6 on the planes z = 0 .. 5, each the first pointer of
    // a holder primitive, and a relimited edge E1 .. E6 naming each.
    void faces(tmw_model &m)
    {
        faces_.clear();
        holders_.clear();
        edges_.clear();
        for (int k = 0; k < 6; ++k) {
            const double o[3] = {0, 0, double(k)}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
            m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
            const int plane = int(m.elements.size()) - 1;
            faces_.push_back(tmw_add_face_on(m, "F" + std::to_string(k + 1), plane));
            holders_.push_back(tmw_add_csg_volume_prim(m, "H" + std::to_string(k + 1), faces_.back()));
            m.elements.push_back(
                tmw_relimited_edge("E" + std::to_string(k + 1), holders_.back(), KIND_FIRST_POINTER, 1, false, m.form));
            edges_.push_back(int(m.elements.size()) - 1);
        }
    }
    // A functional (250, variant) or trimmed (7) edge between faces a, b
    // (from 1), with the trims given (a designation kind of its own for
    // the first trim when given).
    int functional(tmw_model &m, int marker, int variant, const std::vector<int> &sides, int first_trim_kind = 0)
    {
        std::vector<std::pair<int, int>> d;
        std::vector<int> prims;
        for (size_t i = 0; i < sides.size(); ++i) {
            d.push_back({i == 2 && first_trim_kind ? first_trim_kind : KIND_FIRST_POINTER, 1});
            prims.push_back(holders_[size_t(sides[i] - 1)]);
        }
        m.elements.push_back(tmw_trimming_edge("T", marker, variant, d, prims, 2, m.form));
        return int(m.elements.size()) - 1;
    }
    int face_number(int element) const
    {
        for (size_t k = 0; k < faces_.size(); ++k)
            if (model_.elements[size_t(faces_[k])].data_dw == element)
                return int(k) + 1;
        return 0;
    }
    std::string side(const pick_side &s) const
    {
        std::string out;
        for (int k = 0; k < s.nface; ++k)
            out += (k ? "," : "") + std::to_string(face_number(s.faces[k]));
        return out.empty() ? "-" : out;
    }
    // Each record as "type:side1/side2" with "|trims" when it has trims.
    std::vector<std::string> text(pick_rec **picks, int count) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            const pick_rec &p = *picks[i];
            std::string t = std::to_string(p.pick_type) + ":" + side(p.side1) + "/" + side(p.side2);
            for (int k = 0; k < p.ntrim; ++k)
                t += (k ? "," : "|") + side(p.trims[k]);
            out.push_back(t);
        }
        return out;
    }
    int entry(int position) const { return cat_entry_of_element(model_.elements[size_t(position)].data_dw); }
    std::vector<int> faces_, holders_, edges_;
};

// What a primitive's functional edges and picks become. Pointers name the
// functional edges first, then the relimited edges E1 .. E6 (pointer
// numbers in the table count from the first pointer).
TEST_F(EdgePicksTest, PicksAndFunctionalEdgesBecomeRecords)
{
    using refs = std::vector<std::array<int, 3>>;
    struct fn {
        int marker, variant;
        std::vector<int> sides;
        int first_trim_kind;
    };
    struct row {
        const char *name;
        std::vector<fn> functional;
        int highest;
        // pick type, number and the faces (1..6) of its two references
        std::vector<std::array<int, 4>> picks;
        bool odd;  // one more reference, alone
        int admit6, debug;
        std::vector<std::string> want;
        const char *said;  // a line written once, or null
    };
    const std::vector<row> rows = {
        {"no functional edge: primary picks stay 2",
         {},
         2,
         {{2, 1, 1, 2}, {2, 2, 3, 4}},
         false,
         0,
         0,
         {"2:1/2", "2:3/4"},
         nullptr},
        {"one functional edge makes primary picks 3",
         {{250, 7, {5, 6}, 0}},
         2,
         {{2, 1, 1, 2}, {2, 2, 3, 4}},
         false,
         0,
         0,
         {"2:5/6", "3:1/2", "3:3/4"},
         nullptr},
        {"a primary pick on a functional edge's faces, swapped, is dropped",
         {{250, 9, {1, 2}, 0}},
         2,
         {{2, 1, 2, 1}, {2, 2, 3, 4}},
         false,
         0,
         0,
         {"2:1/2", "3:3/4"},
         nullptr},
        {"numbers 1, 2, 4: from the third pick on every pick is kept",
         {{250, 11, {1, 2}, 0}},
         4,
         {{2, 1, 3, 4}, {2, 2, 5, 6}, {2, 4, 2, 1}},
         false,
         0,
         0,
         {"2:1/2", "3:3/4", "3:5/6", "3:2/1"},
         nullptr},
        {"an automatic pick on a functional edge's faces is kept",
         {{250, 8, {1, 2}, 0}},
         1,
         {{3, 1, 1, 2}},
         false,
         0,
         0,
         {"2:1/2", "3:1/2"},
         nullptr},
        {"a number above the highest is skipped", {}, 1, {{2, 1, 1, 2}, {2, 2, 3, 4}}, false, 0, 0, {"2:1/2"}, nullptr},
        {"a number above the highest is said at debug level 22",
         {},
         1,
         {{2, 1, 1, 2}, {2, 2, 3, 4}},
         false,
         0,
         22,
         {"2:1/2"},
         "WARNING: Exceeded pick num\n"},
        {"an odd reference count drops the last",
         {},
         2,
         {{2, 1, 1, 2}},
         true,
         0,
         0,
         {"2:1/2"},
         "WARNING: Check sr 224 "},
        {"picks of another type are passed over", {}, 2, {{5, 1, 1, 2}, {2, 2, 3, 4}}, false, 0, 0, {"2:3/4"}, nullptr},
        {"marker 251 first: no functional edge is read, the picks are",
         {{251, 0, {}, 0}, {250, 7, {5, 6}, 0}},
         1,
         {{2, 1, 1, 2}},
         false,
         0,
         0,
         {"2:1/2"},
         nullptr},
        {"variant 6 taken when asked: one face",
         {{250, 6, {5}, 0}},
         1,
         {{2, 1, 1, 2}},
         false,
         1,
         0,
         {"2:-/5", "3:1/2"},
         nullptr},
        {"variant 6 not asked for: no record", {{250, 6, {5}, 0}}, 1, {{2, 1, 1, 2}}, false, 0, 0, {"2:1/2"}, nullptr},
        {"a trimmed edge with its trims", {{7, 0, {1, 2, 3, 4}, 0}}, 0, {}, false, 0, 0, {"2:1/2|3,4"}, nullptr},
        {"a trim group whose kind has a high half ends the trims",
         {{7, 0, {1, 2, 3, 4}, 0x10000 | KIND_FIRST_POINTER}},
         0,
         {},
         false,
         0,
         0,
         {"2:1/2"},
         nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.debug_level = 0;
        tmw_model m = tmw_example_model("PICKS", TMW_AIX, 1.0);
        faces(m);
        std::vector<int> pointers;
        for (const fn &f : r.functional)
            pointers.push_back(functional(m, f.marker, f.variant, f.sides, f.first_trim_kind));
        const int first_edge = int(pointers.size()) + 1;
        for (int e : edges_)
            pointers.push_back(e);
        refs table;
        for (const std::array<int, 4> &p : r.picks) {
            table.push_back({p[0], p[1], first_edge + p[2] - 1});
            table.push_back({p[0], p[1], first_edge + p[3] - 1});
        }
        if (r.odd)
            table.push_back({2, 2, first_edge + 2});
        const int prim = tmw_add_edge_feature_prim(m, "FIL", 26, pointers, {tmw_edge_picks_sub(r.highest, table)});
        ASSERT_EQ(0, read(m, "picks.model"));
        translator_options.debug_level = r.debug;
        int count = -1, status = -1;
        pick_rec **picks = read_edge_picks_cat(model_.elements[size_t(prim)].data_dw, r.admit6, &count, &status);
        EXPECT_EQ(0, status) << read_progress();
        EXPECT_EQ(r.want, text(picks, count));
        free_edge_picks(picks, count);
        if (r.said) {
            EXPECT_EQ(1u, count_in_progress(r.said)) << read_progress();
        }
        if (r.debug == 0) {
            EXPECT_EQ(0u, count_in_progress("WARNING: Exceeded pick num")) << read_progress();
        }
    }
}

// An element that is no fillet or chamfer, a primitive without a pick
// table and a pick whose reference is no relimited edge: their statuses
// and lines; the picks read before the bad reference are kept.
TEST_F(EdgePicksTest, FailuresSayWhatIsMissing)
{
    struct row {
        const char *name;
        int subtype;
        bool table;
        bool bad_reference;
        int status, count;
        const char *said;
    } rows[] = {
        {"a draft (subtype 28)", 28, true, false, PICKS_NOT_A_FEATURE, 0,
         "ERROR  : Failed to get primitive edges for entity "},
        {"a chamfer without its table", 30, false, false, PICKS_NO_TABLE, 0,
         "ERROR  : Failed to get subrecord for primitive "},
        {"a chamfer whose second pick names a point", 30, true, true, 1, 1,
         "Error: Failed to get relimited edge from entity "},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("PICKS", TMW_MVS, 1.0);
        faces(m);
        m.elements.push_back(tmw_point_element("PT", 1, 2, 3, m.form));
        std::vector<int> pointers = edges_;
        pointers.push_back(int(m.elements.size()) - 1);
        std::vector<tmw_sub_record> subs;
        if (r.table)
            subs.push_back(tmw_edge_picks_sub(2, {{2, 1, 1}, {2, 1, 2}, {2, 2, 3}, {2, 2, r.bad_reference ? 7 : 4}}));
        const int prim = tmw_add_edge_feature_prim(m, "CHF", r.subtype, pointers, subs);
        ASSERT_EQ(0, read(m, "picks.model"));
        int count = -1, status = -1;
        pick_rec **picks = read_edge_picks_cat(model_.elements[size_t(prim)].data_dw, 0, &count, &status);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.count, count);
        if (r.count) {
            EXPECT_EQ((std::vector<std::string>{"2:1/2"}), text(picks, count));
        }
        EXPECT_EQ(r.subtype == 28, picks == nullptr);
        free_edge_picks(picks, count);
        EXPECT_EQ(1u, count_in_progress(r.said)) << read_progress();
    }
}

// A trimming relimited edge read on its own: the statuses of an element of
// another kind, of one without sub-record 190, of an unknown marker and of
// marker 251 (no line); a functional edge of variant 10 resolves its faces.
TEST_F(EdgePicksTest, TrimmingEdgesSayWhatTheyAre)
{
    struct row {
        const char *name;
        int marker;  // 0: a point; -1: no sub-record 190
        int status;
        const char *said;
    } rows[] = {
        {"a point", 0, TRIM_NOT_AN_EDGE, "Error: Failed to get trimming edge from entity "},
        {"no sub-record 190", -1, TRIM_NO_SUB, "Error: Failed to get subrecord for trimming relimited edge "},
        {"marker 99", 99, TRIM_UNKNOWN_MARK, "Error: Unrecognised subrecord for trimming relimited edge "},
        {"marker 251", 251, TRIM_NO_EDGE, nullptr},
        {"marker 250, variant 10", 250, 0, nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("TRIM", TMW_AIX, 1.0);
        faces(m);
        int at = 0;
        if (r.marker == 0) {
            m.elements.push_back(tmw_point_element("PT", 1, 2, 3, m.form));
            at = int(m.elements.size()) - 1;
        } else {
            at = functional(m, r.marker < 0 ? 250 : r.marker, 10, {3, 6});
            if (r.marker < 0)
                m.elements[size_t(at)].subs.pop_back();
        }
        ASSERT_EQ(0, read(m, "trim.model"));
        int status = -1;
        pick_rec *p = read_trimming_edge_cat(0, entry(at), &status);
        EXPECT_EQ(r.status, status);
        if (r.marker == 250) {
            ASSERT_NE(nullptr, p);
            EXPECT_EQ((std::vector<std::string>{"2:3/6"}), text(&p, 1));
        } else {
            EXPECT_EQ(nullptr, p);
        }
        free_pick_rec(p);
        if (r.said)
            EXPECT_EQ(1u, count_in_progress(r.said)) << read_progress();
        else
            EXPECT_EQ(0u, count_in_progress("Error")) << read_progress();
    }
}
