// Draw dittos read through the whole read pass of the drafting example: the
// lines of a detail workspace arrive placed by each ditto, on the ditto's
// plane, coloured by the ditto where they have no colour of their own, and
// nested dittos apply their own placement first; an older dimension of a
// detail is read on its own plane.
#include "catia4_read/drafting/draw_dittos.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/wire/element_count.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_dims.h"
#include "tests/support/cat/cat_model_draw_symbols.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
class DrawDittosTest : public StoreReadTest {
protected:
    std::vector<int> lines_named(const std::string &name)
    {
        std::vector<int> out;
        for (int i = 1; i < store_.num_ents; ++i) {
            const gco_data &e = store_.gco_data[i];
            if (!e.header || e.header->entity_type != STRING)
                continue;
            char *tag = get_tag_attribute(store_.gco_data, i);
            if (tag && name == tag)
                out.push_back(i);
            free(tag);
        }
        return out;
    }
    int colour_of(int id)
    {
        int32_t kind = 0, colour = -1;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, id, &kind, &colour));
        return colour;
    }
    // The start of line `id` is that of `ref`, and its end.
    void same_line(int ref, int id)
    {
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ends(ref)[i], ends(id)[i], 1e-6) << i;
    }
    // The two points of a line, x, y, z each.
    const double *ends(int id) { return static_cast<const string *>(store_.gco_data[id].entity)->sections[0].points; }
    // Appends a detail element to m, its position to members.
    static int member(tmw_model &m, std::vector<int> &members, const tmw_element &e)
    {
        members.push_back(int(m.elements.size()));
        m.elements.push_back(e);
        return members.back();
    }
    // Opens m and explodes the ditto at position `ditto` as the read pass
    // would, from the master workspace with `plane` current: its result.
    int explode(tmw_model &m, int ditto, int plane)
    {
        load_model(m);
        int highest = 0, ier = 0;
        get_cat_last_jent(&highest);
        ids_.reset(highest);
        enter_cat_main_wsp(0, &ier);
        EXPECT_EQ(0, ier);
        set_cat_cur_bpln(&plane);
        return RD_dditto_CATIA(1, m.elements[size_t(ditto)].data_dw, &store_, ids_.data());
    }
    test_id_map ids_;
};
}  // namespace

TEST_F(DrawDittosTest, DetailLinesArrivePlacedByEachDitto)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        reset_read();
        translator_options.mvs = form == TMW_MVS;
        translator_options.draft_mode = 2;
        tmw_model m = tmw_drafting_model(form);
        const int plane = tmw_drafting_plane("FRONT");
        const double o[2] = {0, 0}, x1[2] = {1, 0};
        std::vector<int> members;
        members.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_draw_line("DETL", plane, o, x1, form));
        const int detail = tmw_add_workspace(m, "DET1", members, {}, false);
        // Reference lines drawn where the dittos must put the detail's line.
        struct row {
            tmw_placement_2d p;
            double a[2], b[2];
        } rows[] = {{{10, 5, 90, 2}, {10, 5}, {10, 7}}, {{-4, 3, 0, 1}, {-4, 3}, {-3, 3}}};
        for (int k = 0; k < 2; ++k) {
            // The detail's line has no colour of its own: it takes the ditto's.
            tmw_element d = tmw_draw_ditto("DD" + std::to_string(k + 1), plane, detail, rows[k].p, form);
            d.flags |= 0x80;
            d.colour = 4 + k;
            tmw_chain_after(m, m.master_wsp, d);
            tmw_element ref = tmw_draw_line("REF" + std::to_string(k + 1), plane, rows[k].a, rows[k].b, form);
            ref.flags |= 0x80;
            ref.colour = 4 + k;
            tmw_chain_after(m, m.master_wsp, ref);
        }
        read(m, form == TMW_MVS ? "dditto_mvs.model" : "dditto.model");
        const std::string log = read_progress();
        std::vector<int> copies = lines_named("DETL");
        ASSERT_EQ(2u, copies.size()) << log;
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            std::vector<int> ref = lines_named("REF" + std::to_string(k + 1));
            ASSERT_EQ(1u, ref.size()) << log;
            // Either copy may be the k-th: match by start point.
            const double *r = ends(ref[0]);
            int match = -1;
            for (int c : copies)
                if (std::fabs(ends(c)[0] - r[0]) + std::fabs(ends(c)[1] - r[1]) + std::fabs(ends(c)[2] - r[2]) < 1e-6)
                    match = c;
            ASSERT_GE(match, 0) << log;
            same_line(ref[0], match);
            EXPECT_EQ(plane, store_.gco_data[match].header->realm_id);
            EXPECT_EQ(colour_of(ref[0]), colour_of(match));
        }
        EXPECT_EQ(0u, count_in_progress("draw ditto reader is not built")) << log;
    }
}

TEST_F(DrawDittosTest, NestedDittosApplyTheInnerPlacementFirst)
{
    reset_read();
    translator_options.draft_mode = 2;
    tmw_model m = tmw_drafting_model(TMW_AIX);
    const int plane = tmw_drafting_plane("FRONT");
    const double o[2] = {0, 0}, x1[2] = {1, 0};
    // Detail B: a line (0, 0)-(1, 0) and a line of its own colour; detail
    // A: a ditto of B at (2, 0) turned a quarter; the master: a ditto of A
    // at (10, 5) scaled 2.
    std::vector<int> b_members;
    b_members.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_draw_line("BL", plane, o, x1, TMW_AIX));
    b_members.push_back(int(m.elements.size()));
    tmw_element own = tmw_draw_line("BOWN", plane, o, x1, TMW_AIX);
    own.flags |= 0x80;
    own.colour = 9;
    m.elements.push_back(own);
    const int b = tmw_add_workspace(m, "DETB", b_members, {}, false);
    std::vector<int> a_members;
    a_members.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_draw_ditto("AB", plane, b, {2, 0, 90, 1}, TMW_AIX));
    const int a = tmw_add_workspace(m, "DETA", a_members, {}, false);
    tmw_element outer = tmw_draw_ditto("DA", plane, a, {10, 5, 0, 2}, TMW_AIX);
    outer.flags |= 0x80;
    outer.colour = 3;
    tmw_chain_after(m, m.master_wsp, outer);
    // (0, 0)-(1, 0) turned about the origin and moved to (2, 0) gives
    // (2, 0)-(2, 1); scaled 2 and moved to (10, 5): (14, 5)-(14, 7).
    const double r0[2] = {14, 5}, r1[2] = {14, 7};
    tmw_element ref = tmw_draw_line("REF", plane, r0, r1, TMW_AIX);
    ref.flags |= 0x80;
    ref.colour = 3;
    tmw_chain_after(m, m.master_wsp, ref);
    tmw_element own_ref = tmw_draw_line("OWNREF", plane, r0, r1, TMW_AIX);
    own_ref.flags |= 0x80;
    own_ref.colour = 9;
    tmw_chain_after(m, m.master_wsp, own_ref);
    read(m, "nested_dditto.model");
    const std::string log = read_progress();
    std::vector<int> line = lines_named("BL"), mine = lines_named("BOWN");
    std::vector<int> want = lines_named("REF"), own_want = lines_named("OWNREF");
    ASSERT_EQ(1u, line.size()) << log;
    ASSERT_EQ(1u, mine.size()) << log;
    ASSERT_EQ(1u, want.size()) << log;
    ASSERT_EQ(1u, own_want.size()) << log;
    same_line(want[0], line[0]);
    same_line(want[0], mine[0]);
    EXPECT_EQ(colour_of(want[0]), colour_of(line[0]));
    EXPECT_EQ(colour_of(own_want[0]), colour_of(mine[0]));
    EXPECT_NE(colour_of(line[0]), colour_of(mine[0]));
    EXPECT_EQ(0, translator_options.read_status) << log;
}

// A detail whose older dimension lies on a plane of its own (4) while the
// ditto lies on FRONT's (2): the dimension is read with its plane current
// and keeps it as realm_id; the detail's next element (on the detail's
// plane too, as every element of a detail is) takes the ditto's plane
// again. (The read pass then places all of the ditto's entries on the
// ditto's plane.)
TEST_F(DrawDittosTest, OlderDimensionInsideADittoKeepsItsOwnPlane)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form == TMW_MVS ? "MVS" : "AIX");
        reset_read();
        translator_options.mvs = form == TMW_MVS;
        translator_options.draft_mode = 2;
        tmw_model m = tmw_drafting_model(form);
        tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(tmw_dim_standards{}, m.form)});
        const int front = tmw_drafting_plane("FRONT"), own = 4;
        std::vector<int> members;
        member(m, members, tmw_plane_axis(own, form));
        const int p1 = member(m, members, tmw_drafting_element("DP1", 80, own, {0, 0}, form));
        const int p2 = member(m, members, tmw_drafting_element("DP2", 80, own, {50, 0}, form));
        tmw_dim distance;
        distance.point[1] = 10;
        const int dim = member(m, members, tmw_dim_element("DIST", distance, own, {p1, p2}, form));
        const double o[2] = {0, 0}, x1[2] = {1, 0};
        const int after = member(m, members, tmw_draw_line("AFTER", own, o, x1, form));
        const int detail = tmw_add_workspace(m, "DET4", members, {}, false);
        const int ditto = tmw_chain_after(m, m.master_wsp, tmw_draw_ditto("DD4", front, detail, {0, 0, 0, 1}, form));
        ASSERT_EQ(0, explode(m, ditto, front)) << progress_text();
        int dim_entry = -1, line_entry = -1;
        for (int i = 0; i < store_.num_ents; ++i) {
            const gco_data &e = store_.gco_data[i];
            if (!e.header)
                continue;
            if (e.he_id == m.elements[size_t(dim)].data_dw && e.header->entity_type == DIMENSION2)
                dim_entry = i;
            if (e.he_id == m.elements[size_t(after)].data_dw)
                line_entry = i;
        }
        ASSERT_GE(dim_entry, 0) << progress_text();
        ASSERT_GE(line_entry, 0) << progress_text();
        EXPECT_EQ(own, store_.gco_data[dim_entry].header->realm_id);
        EXPECT_EQ('v', store_.gco_data[dim_entry].header->realm);
        const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[dim_entry].entity);
        ASSERT_EQ(1, d->nvals);
        EXPECT_NEAR(50, d->value[0], 1e-5);  // mm
        EXPECT_EQ(front, store_.gco_data[line_entry].header->realm_id);
        EXPECT_EQ(std::string::npos, progress_text().find("Error")) << progress_text();
    }
}

// An element of a detail that the detail's walk cannot step over (it lies
// on a plane the detail does not hold) ends the walk: the elements before
// it are read and placed, and the rest is named as not read.
TEST_F(DrawDittosTest, ADetailWalkThatStopsIsReported)
{
    reset_read();
    translator_options.draft_mode = 2;
    tmw_model m = tmw_drafting_model(TMW_AIX);
    const int front = tmw_drafting_plane("FRONT"), own = 4;
    std::vector<int> members;
    member(m, members, tmw_plane_axis(own, TMW_AIX));
    const double o[2] = {0, 0}, x1[2] = {1, 0};
    const int first = member(m, members, tmw_draw_line("FIRST", own, o, x1, TMW_AIX));
    member(m, members, tmw_draw_line("STRAY", front, o, x1, TMW_AIX));  // FRONT's plane is not the detail's
    member(m, members, tmw_draw_line("LAST", own, o, x1, TMW_AIX));
    const int detail = tmw_add_workspace(m, "DETS", members, {}, false);
    const int ditto = tmw_chain_after(m, m.master_wsp, tmw_draw_ditto("DDS", front, detail, {0, 0, 0, 1}, TMW_AIX));
    ASSERT_EQ(0, explode(m, ditto, front)) << progress_text();
    bool first_read = false;
    for (int i = 0; i < store_.num_ents; ++i)
        first_read = first_read || store_.gco_data[i].he_id == m.elements[size_t(first)].data_dw;
    EXPECT_TRUE(first_read) << progress_text();
    EXPECT_NE(std::string::npos, progress_text().find("the rest of the detail not read")) << progress_text();
    EXPECT_EQ(1, translator_options.read_status);
}
