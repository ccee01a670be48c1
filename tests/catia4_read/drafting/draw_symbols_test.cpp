// Draw symbols read through the whole read pass of the drafting example:
// the sub-items of a definition arrive placed (mirrored too) by each
// instance, named "DSYM" by the definition, without the suppressed ones,
// and a definition whose sub-item length does not step on is reported
// rather than read without end.
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_draw_symbols.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Fixture that finds the lines of a finished read in the store. Lines that came through a symbol
// are told by text attribute 11001, which holds the definition's name, and lines drawn directly by
// their tag. A test builds a model, reads it, then compares the first kind with the second.
class DrawSymbolsTest : public StoreReadTest {
protected:
    // `p` points into the entity's own points and copies nothing, so an entry is good only while
    // the store still holds that entity.
    struct line_entry {
        int id;
        const double *p;  // x, y, z of both ends
    };
    // The header is checked before the type is, and only STRING entries reach the cast to
    // `string`. Results keep the order of the store.
    std::vector<line_entry> lines() const
    {
        std::vector<line_entry> out;
        for (int i = 1; i < store_.num_ents; ++i) {
            const gco_data &e = store_.gco_data[i];
            if (e.header && e.header->entity_type == STRING)
                out.push_back({i, static_cast<const string *>(e.entity)->sections[0].points});
        }
        return out;
    }
    // The attribute text belongs to the caller, so it is copied and then freed. The null check is
    // needed because a std::string cannot be built from a null pointer.
    std::string dsym(int id)
    {
        char *t = get_text_attribute_by_code(store_.gco_data, id, 11001);
        std::string s = t ? t : "";
        free(t);
        return s;
    }
    std::string tag(int id)
    {
        char *t = get_tag_attribute(store_.gco_data, id);
        std::string s = t ? t : "";
        free(t);
        return s;
    }
    // The lines named by the symbol's definition.
    std::vector<line_entry> symbol_lines(const std::string &name)
    {
        std::vector<line_entry> out;
        for (const line_entry &l : lines())
            if (dsym(l.id) == name)
                out.push_back(l);
        return out;
    }
    int read_symbols(tmw_model &m, const std::string &file)
    {
        translator_options.draft_mode = 2;
        return read(m, file);
    }
};

}  // namespace

// Each instance is paired with a plain line drawn where the instance should put the symbol's line,
// so the expected points need no knowledge of how the plane lies in space.
TEST_F(DrawSymbolsTest, InstancesPlaceTheirSubItemsMirroredOrNot)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        reset_read();
        translator_options.mvs = form == TMW_MVS;
        tmw_model m = tmw_drafting_model(form);
        const int plane = tmw_drafting_plane("FRONT");
        const double a[2] = {1, 0}, b[2] = {2, 1};
        // The definition's position is taken before the push, and the instances refer to it by
        // that index. Unlike them, it is not chained into the master workspace.
        const int def = int(m.elements.size());
        m.elements.push_back(tmw_symbol_definition("SYM1", {tmw_symbol_line(a, b)}, form));
        // Placement is x, y, degrees, scale. With scale -1 only x changes sign: (2, 1) becomes
        // (-2, 1), then (3, 1) after the move by 5. In the second row (2, 1) is scaled to (4, 2),
        // turned to (-2, 4) and moved to (8, 9).
        struct row {
            tmw_placement_2d p;
            double a[2], b[2];
        } rows[] = {
            // Scale -1 mirrors across the symbol's own y axis.
            {{5, 0, 0, -1}, {4, 0}, {3, 1}},
            // A quarter turn scaled 2 at (10, 5).
            {{10, 5, 90, 2}, {10, 7}, {8, 9}},
        };
        for (int k = 0; k < 2; ++k) {
            tmw_chain_after(m, m.master_wsp,
                            tmw_symbol_instance("SI" + std::to_string(k + 1), plane, def, rows[k].p, {}, form));
            tmw_chain_after(m, m.master_wsp,
                            tmw_draw_line("REF" + std::to_string(k + 1), plane, rows[k].a, rows[k].b, form));
        }
        read_symbols(m, form == TMW_MVS ? "dsym_mvs.model" : "dsym.model");
        const std::string log = read_progress();
        std::vector<line_entry> got = symbol_lines("SYM1");
        ASSERT_EQ(2u, got.size()) << log;
        // The reference lines went through the same plane placement.
        std::vector<line_entry> all = lines();
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            // Points into `all`, so that vector has to outlive the checks below; looping over a
            // temporary result of lines() would leave it dangling.
            const line_entry *ref = nullptr;
            for (const line_entry &l : all)
                if (tag(l.id) == "REF" + std::to_string(k + 1))
                    ref = &l;
            ASSERT_NE(nullptr, ref) << log;
            bool found = false;
            // The copies may come in either order, so they are matched by position. All six
            // coordinates count, so a line with its ends swapped does not match.
            for (const line_entry &g : got) {
                double d = 0;
                for (int i = 0; i < 6; ++i)
                    d += std::fabs(g.p[i] - ref->p[i]);
                if (d < 1e-6) {
                    found = true;
                    // A copy carries the id of the definition, not of its instance, so he_id
                    // cannot tell the two copies apart.
                    EXPECT_EQ(model_.elements[size_t(def)].data_dw, store_.gco_data[g.id].he_id);
                    EXPECT_EQ(plane, store_.gco_data[g.id].header->realm_id);
                }
            }
            EXPECT_TRUE(found) << log;
        }
        EXPECT_EQ(2u, count_in_progress("Info: Exploding symbol SYM1 on bpln " + std::to_string(plane))) << log;
        EXPECT_EQ(0, translator_options.read_status) << log;
    }
}

TEST_F(DrawSymbolsTest, SuppressedSubItemsAndBrokenLengths)
{
    // Items are numbered from 1, and a `bad_item` of 0 leaves every length intact. `bad_length`
    // alone cannot say so, since 0 is itself one of the broken lengths tried.
    struct symbol_case {
        const char *name;
        std::vector<int> suppressed;
        int bad_item, bad_length;
        std::vector<int> read;  // the sub-items read (their line's x)
        bool reported;
    };
    // The item with the broken length is not read either: a bad item 3 leaves 1 and 2. In the
    // negative case item 1 is suppressed and the walk stops at 2, so nothing is read but the error
    // is still reported.
    const symbol_case cases[] = {
        {"none suppressed", {}, 0, 0, {1, 2, 3, 4, 5}, false},
        {"2 and 4 suppressed", {2, 4}, 0, 0, {1, 3, 5}, false},
        {"zero length stops the walk", {}, 3, 0, {1, 2}, true},
        {"negative length stops the walk", {1}, 2, -4, {}, true},
        {"length past the data", {}, 5, 40, {1, 2, 3, 4}, true},
    };
    for (const symbol_case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_read();
        tmw_model m = tmw_drafting_model(TMW_AIX);
        const int plane = tmw_drafting_plane("FRONT");
        std::vector<tmw_symbol_item> items;
        // Item k is drawn at x = k, so its distance from the reference line tells which item it
        // is.
        for (int k = 1; k <= 5; ++k) {
            const double a[2] = {double(k), 0}, b[2] = {double(k), 1};
            items.push_back(tmw_symbol_line(a, b));
        }
        const int def = int(m.elements.size());
        m.elements.push_back(tmw_symbol_definition("FIVE", items, TMW_AIX, c.bad_item, c.bad_length));
        tmw_chain_after(m, m.master_wsp, tmw_symbol_instance("SI", plane, def, {0, 0, 0, 1}, c.suppressed, TMW_AIX));
        const double r0[2] = {0, 0}, r1[2] = {0, 1};
        tmw_chain_after(m, m.master_wsp, tmw_draw_line("REF", plane, r0, r1, TMW_AIX));
        read_symbols(m, "dsym_items.model");
        const std::string log = read_progress();
        std::vector<line_entry> got = symbol_lines("FIVE");
        // This has to stop the test on a mismatch, because the loop below indexes `c.read` by
        // positions in `got`.
        ASSERT_EQ(c.read.size(), got.size()) << log;
        // The reference line (0, 0)-(0, 1) went through the same plane
        // placement: item k lies k along the plane's first axis from it.
        const line_entry *ref = nullptr;
        std::vector<line_entry> all = lines();
        for (const line_entry &l : all)
            if (tag(l.id) == "REF")
                ref = &l;
        ASSERT_NE(nullptr, ref);
        for (size_t i = 0; i < got.size(); ++i) {
            const double dx = got[i].p[0] - ref->p[0], dy = got[i].p[1] - ref->p[1], dz = got[i].p[2] - ref->p[2];
            // The instance neither moves, turns nor scales, so item 4 starts at (4, 0), a distance
            // of 4 from the reference start. Comparing by index also checks that items arrive in
            // definition order.
            EXPECT_NEAR(double(c.read[i]), std::sqrt(dx * dx + dy * dy + dz * dz), 1e-9) << i;
            EXPECT_EQ(model_.elements[size_t(def)].data_dw, store_.gco_data[got[i].id].he_id);
        }
        EXPECT_EQ(c.reported ? 1 : 0, translator_options.read_status) << log;
        EXPECT_EQ(c.reported ? 1u : 0u, count_in_progress("Error: symbol definition catia id")) << log;
    }
}
