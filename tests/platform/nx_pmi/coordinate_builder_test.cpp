// The coordinate note builder's members: they change the builder only (the
// note changes on commit), refuse bad decimals, components, classes and
// destroyed builders, and take a failure armed under their NX Open names.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <functional>

namespace {

// Tests edits to an existing coordinate note through a builder. The fixture builds an example part
// and keeps the tag of its coordinate note, which each test opens in a builder of its own. One
// test reads the builder, edits it and compares it with the note before and after commit. The
// other passes each failing call to a helper that turns a thrown nx_open exception into its code,
// with 0 meaning that nothing was thrown.
int coordinate_thrown(const std::function<void()> &f)
{
    try {
        f();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

class PmiCoordinateBuilder : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, nxb_build_pmi_example(path("coord.prt"), 1, false, &made));
        // If several annotations match, the last one is kept; if none does, note stays NULL_TAG
        // and the assertion below stops the test before its body runs.
        for (tag_t a : made.annotations)
            if (nx_open::pmi_class_of(a) == nx_open::PMI_COORDINATE_NOTE)
                note = a;
        ASSERT_NE(NULL_TAG, note);
    }
    nxb_pmi_example made;
    tag_t note = NULL_TAG;
};

TEST_F(PmiCoordinateBuilder, MembersChangeTheBuilderUntilCommit)
{
    // Passing the note's tag opens that note for editing, so the reads below show its stored
    // values.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_COORDINATE_NOTE, note);
    EXPECT_EQ(2, nx_open::pmi_coordinate_decimal_place(b));
    EXPECT_EQ("X ", nx_open::pmi_coordinate_prefix(b, 0));
    EXPECT_EQ("", nx_open::pmi_coordinate_suffix(b, 7));
    EXPECT_TRUE(nx_open::pmi_coordinate_toggle(b, 2));
    EXPECT_FALSE(nx_open::pmi_coordinate_toggle(b, 3));
    double p[3];
    nx_open::pmi_coordinate_tracking_point(b, p);
    EXPECT_EQ(10.0, p[0]);  // mm
    EXPECT_EQ(20.0, p[1]);
    // Both new values differ from those just read (2 becomes 4, false becomes true), so a write
    // reaching the note before commit would show.
    nx_open::pmi_coordinate_set_decimal_place(b, 4);
    nx_open::pmi_coordinate_set_toggle(b, 3, true);
    EXPECT_EQ(4, nx_open::pmi_coordinate_decimal_place(b));
    EXPECT_EQ(2, nx_open::pmi_annotation(note).decimal_place);  // not committed yet
    EXPECT_FALSE(nx_open::pmi_annotation(note).coordinate[3].toggle);
    nx_open::commit(b);
    EXPECT_EQ(4, nx_open::pmi_annotation(note).decimal_place);
    EXPECT_TRUE(nx_open::pmi_annotation(note).coordinate[3].toggle);
    nx_open::destroy(b);
}

TEST_F(PmiCoordinateBuilder, RefusalsAndArmedFailures)
{
    nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_COORDINATE_NOTE, note);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, coordinate_thrown([&] { nx_open::pmi_coordinate_set_decimal_place(b, 16); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, coordinate_thrown([&] { nx_open::pmi_coordinate_set_decimal_place(b, -1); }));
    // Indexes run from 0 to 7: 7 is accepted further down, 8 is one past the end.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, coordinate_thrown([&] { nx_open::pmi_coordinate_toggle(b, 8); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, coordinate_thrown([&] { nx_open::pmi_coordinate_prefix(b, -1); }));
    // Index 7 is valid, so the error can come only from the armed failure, which the next call
    // uses up.
    nx_test_fail_next("NXOpen::Annotations::CoordinateNoteBuilder::ToggleLevel", NX_ERR_BAD_STATE);
    EXPECT_EQ(NX_ERR_BAD_STATE, coordinate_thrown([&] { nx_open::pmi_coordinate_toggle(b, 7); }));
    EXPECT_EQ(0, coordinate_thrown([&] { nx_open::pmi_coordinate_toggle(b, 7); }));  // once
    nx_test_fail_next("NXOpen::Annotations::CoordinateNoteBuilder::TrackingPoint", NX_ERR_NO_MEMORY);
    double p[3];
    EXPECT_EQ(NX_ERR_NO_MEMORY, coordinate_thrown([&] { nx_open::pmi_coordinate_tracking_point(b, p); }));
    nx_open::pmi_builder other = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_NOTE, NULL_TAG);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, coordinate_thrown([&] { nx_open::pmi_coordinate_decimal_place(other); }));
    nx_open::destroy(other);
    nx_open::destroy(b);
    // Index 0 is in range, so the refusal comes from the builder being destroyed, not from the
    // argument.
    EXPECT_EQ(NX_ERR_BAD_STATE, coordinate_thrown([&] { nx_open::pmi_coordinate_set_toggle(b, 0, true); }));
}

}  // namespace
