// Entry counts of models before the read: entries per element kind, details
// counted once or per ditto, dittos that place their own detail, and the
// workspace switches and identifiers the counting walks use.
#include "catia4_read/file/cat_state.h"
#include "catia4_read/wire/element_count.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/masks.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstring>

namespace {
// Builds a point record first and then overwrites its raw type, so the name and the point's own
// records stay while the reader meets another kind.
tmw_element kind(int raw_type, const std::string &name)
{
    tmw_element e = tmw_point_element(name, 0, 0, 0, TMW_AIX);
    e.type = raw_type;
    return e;
}

// A ditto placing the workspace at element position detail.
tmw_element ditto_of(int detail, const std::string &name)
{
    tmw_element d = kind(28, name);
    tmw_sub_record placement{2, {}};
    // Ones land at positions 0, 4 and 8 and zeros elsewhere: a unit 3 x 3 matrix followed by three
    // zeros, so the ditto neither turns nor moves its detail.
    for (int i = 0; i < 12; ++i)
        tmw_put_double(placement.data, i % 4 == 0 ? 1.0 : 0.0, TMW_AIX);
    d.subs = {placement};
    // The pointer holds a position in the model's element list, not an address; addresses are read
    // from the elements only after the model is written.
    d.pointers = {{0, detail}};
    return d;
}
}  // namespace

class ElementCountTest : public ModelFileTest {
protected:
    // The model comes in by reference because the tests read index_dw and data_dw from the same
    // object after this call. ASSERT_EQ needs a function returning void, so a failed open is
    // reported here and not handed back as a code.
    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
    }
};

TEST_F(ElementCountTest, EntriesPerElementKind)
{
    tmw_model m;
    std::vector<int> own;
    // own collects positions 0 to 9 for the points, then 10 and 11 for the two elements after
    // them; these are the members of the master workspace.
    for (int i = 0; i < 10; ++i) {
        own.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX));
    }
    own.push_back(int(m.elements.size()));
    m.elements.push_back(kind(249, "T12"));  // reader type 12
    own.push_back(int(m.elements.size()));
    m.elements.push_back(kind(6, "FACE"));
    tmw_add_workspace(m, "*MASTER", own, {}, true);
    load(m);
    int highest = -1;
    // The ten points give one entry each and the last two elements six together, so twelve
    // elements make 16 entries.
    EXPECT_EQ(count_ents_catia(1, &highest), 10 + 4 + 2);
    // Position 11 is the last member of the workspace. The head itself comes after it in the file
    // but does not raise the highest address.
    EXPECT_EQ(highest, m.elements[11].data_dw);
    EXPECT_EQ(translator_options.read_status, 0);
    int last = 0;
    get_cat_last_jent(&last);
    EXPECT_EQ(last, m.elements.back().data_dw + 4);  // the DATA end: past the head's record of 4 dw
}

TEST_F(ElementCountTest, ADetailCountsOnceWhileDittosStayStructure)
{
    tmw_model m;
    for (int i = 0; i < 3; ++i)
        m.elements.push_back(tmw_point_element("D" + std::to_string(i), i, 0, 0, TMW_AIX));
    // The workspace head is appended behind its members, here at position 3, and that returned
    // position is what ditto_of needs.
    int detail = tmw_add_workspace(m, "DETAIL1", {0, 1, 2}, {}, false);
    int d1 = int(m.elements.size());
    m.elements.push_back(ditto_of(detail, "DIT1"));
    m.elements.push_back(ditto_of(detail, "DIT2"));
    int p = int(m.elements.size());
    m.elements.push_back(tmw_point_element("P", 0, 0, 0, TMW_AIX));
    int master = tmw_add_workspace(m, "*MASTER", {d1, d1 + 1, p}, {}, true);
    load(m);
    struct row {
        // A placed detail counts 1 for itself and 3 for its points, and the master's own point
        // adds 1. With offditto 1 the detail counts once, 4 + 1 = 5; with 0 it counts for each of
        // the two dittos, 8 + 1 = 9.
        int offditto, count;
    } rows[] = {{1, 1 + 3 + 1}, {0, 2 * (1 + 3) + 1}};
    for (const row &r : rows) {
        translator_options.offditto = r.offditto;
        int highest = 0;
        EXPECT_EQ(count_ents_catia(1, &highest), r.count) << "offditto " << r.offditto;
        int wsp = 0;
        get_cat_cur_wsp(&wsp);
        EXPECT_EQ(wsp, m.elements[size_t(master)].index_dw);  // back in the master workspace
        EXPECT_EQ(highest, m.elements[size_t(p)].data_dw);
    }
}

TEST_F(ElementCountTest, DittosThatPlaceTheirOwnDetailEndWithAnErrorLine)
{
    tmw_model m;
    // DETAIL1 holds a point and a ditto of DETAIL2, which holds a ditto of
    // DETAIL1 again.
    m.elements.push_back(tmw_point_element("D", 0, 0, 0, TMW_AIX));
    // The dittos need the heads' positions before the heads exist. Three elements come first, so
    // the heads must land at 3 and 4; the two assertions below stop the test if an element is
    // added without adjusting these numbers.
    int detail1 = 3, detail2 = 4;
    m.elements.push_back(ditto_of(detail2, "TO2"));
    m.elements.push_back(ditto_of(detail1, "TO1"));
    ASSERT_EQ(tmw_add_workspace(m, "DETAIL1", {0, 1}, {}, false), detail1);
    ASSERT_EQ(tmw_add_workspace(m, "DETAIL2", {2}, {}, false), detail2);
    int top = int(m.elements.size());
    m.elements.push_back(ditto_of(detail1, "TOP"));
    tmw_add_workspace(m, "*MASTER", {top}, {}, true);
    load(m);
    for (int offditto : {1, 0}) {
        translator_options.offditto = offditto;
        // Both switch values give 3, since no detail is placed twice except by the ditto that
        // closes the circle.
        int highest = 0;
        // DETAIL1: itself and its point; DETAIL2: itself; the ditto back
        // into DETAIL1 adds nothing.
        EXPECT_EQ(count_ents_catia(1, &highest), 3);
    }
    std::string text = progress_text();
    // The message names the workspace by its index address, which is known only once the model has
    // been written.
    std::string line = "Error: dittos of detail workspace " + std::to_string(m.elements[size_t(detail1)].index_dw) +
                       " place it inside itself\n";
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

TEST_F(ElementCountTest, WorkspacesAndTheirBackgroundPlanes)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("P", 0, 0, 0, TMW_AIX));
    tmw_element plane = kind(83, "BPLN");
    plane.plane = 5;
    m.elements.push_back(plane);
    m.elements.push_back(tmw_point_element("Q", 0, 0, 0, TMW_AIX));
    int with_plane = tmw_add_workspace(m, "DETAIL1", {0, 1}, {}, false);
    int without = tmw_add_workspace(m, "DETAIL2", {2}, {}, false);
    int master = tmw_add_workspace(m, "*MASTER", {}, {}, true);
    load(m);
    struct row {
        int address, plane;
    } rows[] = {{m.elements[size_t(with_plane)].index_dw, 5},
                {m.elements[size_t(without)].index_dw, 0},
                {m.elements[0].index_dw, 0}};  // not a workspace head
    for (const row &r : rows) {
        // Starting from -1 shows that the call writes 0 itself when there is no plane to report.
        int plane = -1;
        get_cat_wsp_bpln(r.address, &plane);
        EXPECT_EQ(plane, r.plane) << r.address;
    }
    int ier = -1, wsp = 0, bpln = 0;
    // Entering a workspace sets the current workspace and the current background plane together,
    // so both are read back after one call.
    enter_cat_wsp(0, m.elements[size_t(with_plane)].index_dw, &ier);
    EXPECT_EQ(ier, 0);
    get_cat_cur_wsp(&wsp);
    get_cat_cur_bpln(&bpln);
    EXPECT_EQ(wsp, m.elements[size_t(with_plane)].index_dw);
    EXPECT_EQ(bpln, 5);
    // Returning to the master needs no address; the current workspace must then be the head
    // flagged as master, although it has no members.
    enter_cat_main_wsp(0, &ier);
    get_cat_cur_wsp(&wsp);
    EXPECT_EQ(wsp, m.elements[size_t(master)].index_dw);
    EXPECT_EQ(ier, 0);
}

TEST_F(ElementCountTest, IdentifiersByIndexAddress)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m;
        m.form = form;
        m.elements.push_back(tmw_point_element("NAMED-1", 0, 0, 0, form));
        tmw_add_workspace(m, "*MASTER", {0}, {}, true);
        load(m);
        char text[CAT_IDENT_SIZE];
        int length = 0, ier = -1;
        get_cat_index_ident(0, m.elements[0].index_dw, &length, text, &ier);
        EXPECT_EQ(ier, 0);
        // The seven characters of the name come back padded with a blank to eight, and the length
        // counts that blank.
        EXPECT_STREQ(text, "NAMED-1 ");
        EXPECT_EQ(length, 8);
        // No index entry lives at address 0: the call returns its own code and sets the length to
        // 0, replacing the 8 left by the call before.
        get_cat_index_ident(0, 0, &length, text, &ier);
        EXPECT_EQ(ier, CAT_COUNT_NO_INDEX);
        EXPECT_EQ(length, 0);
        // Clears the reader's state so that the second machine form does not start from the first
        // model.
        reset_cat_state();
    }
}

TEST_F(ElementCountTest, CsgSolidsCountTheirOperandsWhenSolidsAreRead)
{
    tmw_model m;
    const double values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int first = int(m.elements.size());
    m.elements.push_back(tmw_csg_primitive("SPH", 14, values, nullptr, TMW_AIX));  // kind 52: 16 entries
    m.elements.push_back(tmw_csg_primitive("BOX", 5, values, nullptr, TMW_AIX));   // kind 16: one entry
    int solid = tmw_add_csg_solid(m, "S", {0x8001, 1, 2}, {first, first + 1});
    tmw_add_workspace(m, "*MASTER", {solid}, {}, true);
    load(m);
    struct row {
        // Either mask alone is enough to count the solid's operands, 16 + 1 = 17; with both at 0
        // the solid adds nothing.
        int solid_mask, csg_mask, count;
    } rows[] = {{0, 0, 0}, {1, 0, 17}, {0, 1, 17}};
    // The masks are global, so their values are kept and put back after the loop. The checks in
    // between are EXPECTs, which go on after a failure and so still reach the restoring lines.
    const int kept[2] = {ent_type_mask[8], ent_type_mask[9]};
    for (const row &r : rows) {
        ent_type_mask[8] = r.solid_mask;
        ent_type_mask[9] = r.csg_mask;
        int highest = 0;
        EXPECT_EQ(count_ents_catia(1, &highest), r.count) << r.solid_mask << r.csg_mask;
    }
    ent_type_mask[8] = kept[0];
    ent_type_mask[9] = kept[1];
}
