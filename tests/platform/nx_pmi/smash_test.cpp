// Custom symbols of a sketch smashed by their builder: the committed
// objects are plain copies of the sketch's curves, and an undo to the mark
// set before leaves the part as it was (object count and nxpart_list's
// listing); refused builders, dead tags and queued exceptions.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_text.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <functional>
#include <string>
#include <vector>

namespace {

int smash_thrown(const std::function<void()> &f)
{
    try {
        f();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

int smash_object_count(tag_t part)
{
    int n = 0;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t))
        n++;
    return n;
}

class PmiSmash : public NxPartTest {
protected:
    // The PMI example with a sketch on its top face (z = 5, mm) of two
    // lines and a circle, and a custom symbol drawn by it.
    void build()
    {
        ASSERT_EQ(0, nxb_build_pmi_example(path("s.prt"), 1, false, &made));
        part = UF_PART_ask_display_part();
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 5};
        tag_t matrix = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_create_matrix(m, &matrix));
        UF_CURVE_line_t a = {{2, 2, 5}, {6, 2, 5}}, b = {{6, 2, 5}, {4, 5, 5}};
        UF_CURVE_arc_t circle = {matrix, 0, 6.283185307179586, {4, 3, 5}, 1};
        curves.resize(3);
        ASSERT_EQ(0, UF_CURVE_create_line(&a, &curves[0]));
        ASSERT_EQ(0, UF_CURVE_create_line(&b, &curves[1]));
        ASSERT_EQ(0, UF_CURVE_create_arc(&circle, &curves[2]));
        char name[UF_OBJ_NAME_BUFSIZE] = "SYMBOL_SKETCH";
        ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &sketch));
        ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 0, &sketch));
        ASSERT_EQ(0, UF_SKET_add_objects(sketch, 3, curves.data()));
        ASSERT_EQ(0, UF_SKET_terminate_sketch());
        symbol = make_symbol(sketch);
    }
    tag_t make_symbol(tag_t of)
    {
        nx_open::pmi_builder s = nx_open::create_pmi_builder(part, nx_open::PMI_CUSTOM_SYMBOL, NULL_TAG);
        s.data.origin[0] = 4, s.data.origin[1] = 3, s.data.origin[2] = 5;
        s.data.sketch = of;
        tag_t t = nx_open::commit(s);
        nx_open::destroy(s);
        return t;
    }
    std::string listing()
    {
        EXPECT_EQ(0, UF_PART_save());
        program_run run = run_program(NXPART_LIST_PROGRAM, {path("s.prt")}, dir.string());
        EXPECT_EQ(0, run.exit_code) << run.output;
        return run.output;
    }
    nxb_pmi_example made;
    tag_t part = NULL_TAG, sketch = NULL_TAG, symbol = NULL_TAG;
    std::vector<tag_t> curves;
};

TEST_F(PmiSmash, SmashGivesTheSketchCurvesAndUndoLeavesThePartAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(build());
    const std::string before = listing();
    EXPECT_NE(std::string::npos, before.find("   custom symbol sketch ")) << before;
    const int count = smash_object_count(part);

    const int mark = nx_open::set_undo_mark(0, "Smash Custom Symbol");
    nx_open::smash_custom_symbol_builder smash = nx_open::create_smash_custom_symbol_builder(part);
    smash.symbols = {symbol};
    ASSERT_TRUE(nx_open::validate(smash));
    nx_open::commit(smash);
    std::vector<tag_t> pieces = nx_open::get_committed_objects(smash);
    ASSERT_EQ(3u, pieces.size());
    for (size_t k = 0; k < 2; k++) {
        UF_CURVE_line_t want, got;
        ASSERT_EQ(0, UF_CURVE_ask_line_data(curves[k], &want));
        ASSERT_EQ(0, UF_CURVE_ask_line_data(pieces[k], &got));
        EXPECT_NE(curves[k], pieces[k]);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(want.start_point[i], got.start_point[i]);
            EXPECT_EQ(want.end_point[i], got.end_point[i]);
        }
    }
    UF_CURVE_arc_t arc;
    ASSERT_EQ(0, UF_CURVE_ask_arc_data(pieces[2], &arc));
    EXPECT_EQ(1.0, arc.radius);  // mm
    EXPECT_EQ(count + 3, smash_object_count(part));
    nx_open::destroy(smash);
    EXPECT_EQ(NX_ERR_BAD_STATE, smash_thrown([&] { nx_open::get_committed_objects(smash); }));

    nx_open::undo_to_mark(mark);
    EXPECT_EQ(count, smash_object_count(part));
    int type = 0, subtype = 0;
    for (tag_t t : pieces)
        EXPECT_NE(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
    EXPECT_TRUE(nx_open::pmi_is(symbol, nx_open::PMI_CUSTOM_SYMBOL));
    EXPECT_EQ(before, listing());
}

TEST_F(PmiSmash, RefusedBuildersDeadTagsAndQueuedExceptions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    nx_open::smash_custom_symbol_builder smash = nx_open::create_smash_custom_symbol_builder(part);
    EXPECT_FALSE(nx_open::validate(smash));  // nothing to smash
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, smash_thrown([&] { nx_open::commit(smash); }));
    smash.symbols = {make_symbol(0)};  // a symbol without a sketch
    EXPECT_FALSE(nx_open::validate(smash));
    smash.symbols = {made.annotations.at(0)};  // a note
    EXPECT_FALSE(nx_open::validate(smash));
    const int count = smash_object_count(part);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, smash_thrown([&] { nx_open::commit(smash); }));
    EXPECT_EQ(count, smash_object_count(part));
    // A symbol's sketch must be a sketch of the part.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, smash_thrown([&] { make_symbol(curves[0]); }));
    EXPECT_EQ(NX_ERR_BAD_TAG, smash_thrown([&] { nx_open::create_smash_custom_symbol_builder(curves[0] + 999999); }));
    smash.symbols = {symbol};
    for (const char *call :
         {"NXOpen::Builder::Validate", "NXOpen::Builder::Commit", "NXOpen::Builder::GetCommittedObjects"}) {
        nx_test_fail_next(call, NX_ERR_NO_MEMORY);
        const std::string c = call;
        int code = c == "NXOpen::Builder::Validate" ? smash_thrown([&] { nx_open::validate(smash); })
                   : c == "NXOpen::Builder::Commit" ? smash_thrown([&] { nx_open::commit(smash); })
                                                    : smash_thrown([&] { nx_open::get_committed_objects(smash); });
        EXPECT_EQ(NX_ERR_NO_MEMORY, code) << call;
    }
    EXPECT_EQ(count, smash_object_count(part));
    // A sketch curve deleted since is not smashed.
    ASSERT_EQ(0, UF_OBJ_delete_object(curves[1]));
    nx_open::commit(smash);
    EXPECT_EQ(2u, nx_open::get_committed_objects(smash).size());
}

// A symbol holding a UTF-8 note and a solid body besides its sketch:
// the smash copies them after the sketch's curves (the note with its line
// and origin, the body with its volume), the undo takes the copies away,
// and the pieces are kept in the part file. Only notes and solid bodies of
// the part are pieces, and only of a custom symbol.
TEST_F(PmiSmash, SmashCopiesTheSymbolsNotesAndSolidBodies)
{
    ASSERT_NO_FATAL_FAILURE(build());
    char line[] = "\xE5\x9B\xB3";  // U+56F3
    char *lines[1] = {line};
    double at[3] = {4, 3, 5};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
    nx_open::pmi_builder s = nx_open::create_pmi_builder(part, nx_open::PMI_CUSTOM_SYMBOL, symbol);
    s.data.pieces = {note, made.body};
    nx_open::commit(s);
    nx_open::destroy(s);
    const std::string before = listing();
    EXPECT_NE(std::string::npos, before.find("   custom symbol pieces ")) << before;
    const int count = smash_object_count(part);

    const int mark = nx_open::set_undo_mark(0, "Smash Custom Symbol");
    nx_open::smash_custom_symbol_builder smash = nx_open::create_smash_custom_symbol_builder(part);
    smash.symbols = {symbol};
    nx_open::commit(smash);
    const std::vector<tag_t> pieces = nx_open::get_committed_objects(smash);
    ASSERT_EQ(5u, pieces.size());
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(pieces[3], &type, &subtype));
    EXPECT_EQ(25, type);
    EXPECT_EQ(1, subtype);
    double origin[3];
    ASSERT_EQ(0, UF_DRF_ask_origin(pieces[3], origin));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(at[i], origin[i]);  // mm
    int num_text = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(pieces[3], &num_text, &info));
    ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
    ASSERT_EQ(1, num_text);
    ASSERT_EQ(1, info[0].num_lines);
    EXPECT_STREQ(line, info[0].text[0]);
    UF_DRF_free_text(num_text, &info);
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(pieces[4], &type, &subtype));
    EXPECT_EQ(UF_solid_type, type);
    EXPECT_EQ(0, subtype);
    EXPECT_NE(made.body, pieces[4]);
    double box[6], want[6];
    ASSERT_EQ(0, UF_MODL_ask_bounding_box(pieces[4], box));
    ASSERT_EQ(0, UF_MODL_ask_bounding_box(made.body, want));
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[i], box[i], 1e-9);  // mm
    nx_open::destroy(smash);
    nx_open::undo_to_mark(mark);
    EXPECT_EQ(count, smash_object_count(part));
    for (tag_t t : pieces)
        EXPECT_NE(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
    // The font table the listing asks for is made when the part is opened,
    // numbered after every id the part has handed out (the undone copies'
    // among them): its number is not compared.
    auto unnumbered_font_table = [](std::string l) {
        const size_t at = l.find(" type 27/0 ");
        const size_t start = at == std::string::npos ? at : l.rfind('\n', at);
        if (start != std::string::npos)
            l.erase(start + 1, at - start - 1);
        return l;
    };
    EXPECT_EQ(unnumbered_font_table(before), unnumbered_font_table(listing()));

    // Pieces of another kind, or on another class, are refused.
    nx_open::pmi_builder bad = nx_open::create_pmi_builder(part, nx_open::PMI_CUSTOM_SYMBOL, symbol);
    bad.data.pieces = {curves[0]};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, smash_thrown([&] { nx_open::commit(bad); }));
    nx_open::destroy(bad);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, smash_thrown([&] {
                  nx_open::pmi_builder n = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
                  n.data.pieces = {note};
                  nx_open::commit(n);
              }));
    // A symbol of pieces only is smashed too.
    nx_open::pmi_builder only = nx_open::create_pmi_builder(part, nx_open::PMI_CUSTOM_SYMBOL, NULL_TAG);
    only.data.pieces = {note};
    const tag_t of_note = nx_open::commit(only);
    nx_open::destroy(only);
    smash = nx_open::create_smash_custom_symbol_builder(part);
    smash.symbols = {of_note};
    ASSERT_TRUE(nx_open::validate(smash));
}

}  // namespace
