// Feature control frames and datum feature symbols of the PMI as their
// builders read them: leaders with their terminator types (all-around
// among them) and a datum symbol's line components, also after save and
// reopen; builders on them change nothing until committed.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <vector>

namespace {

class PmiFcfDatum : public NxPartTest {};

TEST_F(PmiFcfDatum, BuildersReadLeadersTerminatorsAndLineComponents)
{
    nxb_pmi_example made;
    ASSERT_EQ(0, nxb_build_pmi_example(path("f.prt"), 1, false, &made));
    tag_t part = UF_PART_ask_display_part(), top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    const double a[3] = {0, 5, 5}, b[3] = {20, 5, 5};
    nx_open::pmi_builder f = nx_open::create_pmi_builder(part, nx_open::PMI_FCF, NULL_TAG);
    f.data.texts = {"<&70><+><&10><+>0.1<+>A<+><&90>"};
    nx_open::pmi_builder_add_leader(f, made.edges[0], top, a);
    nx_open::pmi_builder_add_leader(f, made.edges[1], top, b);
    f.data.leaders[1].terminator_type = 1;  // all around
    f.data.leaders[1].arrowhead = 17;       // filled datum arrow
    nx_open::commit(f);
    nx_open::destroy(f);
    nx_open::pmi_builder d = nx_open::create_pmi_builder(part, nx_open::PMI_DATUM, NULL_TAG);
    d.data.label = "A";
    nx_open::pmi_builder_add_leader(d, made.top_face, top, a);
    d.data.leaders[0].terminator_type = 4;  // datum
    nx_open::pmi_line_component l;
    l.start[0] = 1, l.end[0] = 4;
    d.data.line_components = {l, l, l};
    nx_open::commit(d);
    nx_open::destroy(d);

    tag_t reopened = save_and_reopen(path("f.prt"));
    std::vector<tag_t> fcfs, datums;
    for (tag_t t : nx_open::pmi_all_display_instances(reopened)) {
        if (nx_open::pmi_is(t, nx_open::PMI_FCF))
            fcfs.push_back(t);
        if (nx_open::pmi_is(t, nx_open::PMI_DATUM))
            datums.push_back(t);
    }
    ASSERT_EQ(1u, fcfs.size());
    ASSERT_EQ(1u, datums.size());
    EXPECT_FALSE(nx_open::pmi_is(fcfs[0], nx_open::PMI_NOTE));
    // The frame's builder reads its two leaders, the second all-around; a
    // change on the builder is no change of the frame.
    nx_open::pmi_builder rf = nx_open::create_pmi_builder(reopened, nx_open::PMI_FCF, fcfs[0]);
    ASSERT_EQ(2u, rf.data.leaders.size());
    EXPECT_EQ(0, rf.data.leaders[0].terminator_type);
    EXPECT_EQ(1, rf.data.leaders[1].terminator_type);
    EXPECT_EQ(17, rf.data.leaders[1].arrowhead);
    EXPECT_EQ(20.0, rf.data.leaders[1].point[0]);
    rf.data.leaders[1].terminator_type = 0;
    nx_open::destroy(rf);
    EXPECT_EQ(1, nx_open::pmi_leaders(fcfs[0]).at(1).terminator_type);
    // A datum symbol's builder: its datum leader; its component data the
    // three line components its builder set.
    nx_open::pmi_builder rd = nx_open::create_pmi_builder(reopened, nx_open::PMI_DATUM, datums[0]);
    ASSERT_EQ(1u, rd.data.leaders.size());
    EXPECT_EQ(4, rd.data.leaders[0].terminator_type);
    EXPECT_EQ("A", rd.data.label);
    nx_open::destroy(rd);
    nx_open::pmi_component_data c = nx_open::pmi_create_component_data(datums[0]);
    ASSERT_EQ(3u, c.lines.size());
    EXPECT_EQ(4.0, c.lines[0].end[0]);
    // A builder of the wrong class is refused; a terminator past 4 too.
    int code = 0;
    try {
        nx_open::create_pmi_builder(reopened, nx_open::PMI_DATUM, fcfs[0]);
    } catch (const nx_open::exception &e) {
        code = e.code;
    }
    EXPECT_EQ(NX_ERR_WRONG_TYPE, code);
    nx_open::pmi_builder bad = nx_open::create_pmi_builder(reopened, nx_open::PMI_FCF, fcfs[0]);
    bad.data.leaders[0].terminator_type = 5;
    code = 0;
    try {
        nx_open::commit(bad);
    } catch (const nx_open::exception &e) {
        code = e.code;
    }
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, code);
}

}  // namespace
