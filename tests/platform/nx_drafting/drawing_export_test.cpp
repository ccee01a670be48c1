// Drawings exported into drawing parts by the NX stand-in: the seed part
// with its one sheet, a deep copy of a drawing with its views, notes,
// group and pattern into a part made from the seed (listed by
// tools/nxpart_list as a user would), objects that cannot be transferred
// left behind and named by their type, and refusals that write nothing.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_drafting/nx_seed.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"
#include "tests/support/nx/nx_drawings_example.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class DrawingExportTest : public NxPartTest {};

// The cycle starts from NULL_TAG and is fed its own last answer, so it ends on a null tag or on a
// nonzero status. A failing call therefore looks like a short or empty list. The tags come back in
// the part's own order, which callers rely on when they index the result or compare whole lists.
std::vector<tag_t> objects_of_type(tag_t part, int type)
{
    std::vector<tag_t> out;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG;)
        out.push_back(t);
    return out;
}

// Uses EXPECT because a function that returns a value cannot hold an ASSERT. The buffer starts
// empty, so a failed call is reported here and the caller goes on with whatever the buffer then
// holds.
std::string object_name(tag_t t)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(0, UF_OBJ_ask_name(t, name));
    return name;
}

std::vector<std::string> drawing_names(tag_t part)
{
    std::vector<std::string> out;
    for (tag_t d : objects_of_type(part, UF_drawing_type))
        out.push_back(object_name(d));
    return out;
}

// A drawing part made as the writer makes one: the seed saved under the
// drawing part's name, the master shown again.
void drawing_part_from_seed(const std::string &seed, const std::string &file, tag_t master)
{
    // The ASSERTs below leave this helper, not the test that called it. The new drawing part is
    // left loaded behind the master, where UF_PART_ask_part_tag can find it by file name.
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(seed.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // UF_PART_save_as takes no part tag, so it must come while the seed is the part being shown.
    // With the master shown first, the master would be saved under the drawing part's name.
    ASSERT_EQ(0, UF_PART_save_as(file.c_str()));
    ASSERT_EQ(0, UF_PART_set_display_part(master));
}

// The export list of a drawing: the drawing, its sheet view, its member
// views and the objects that depend on it, then the model drafting objects
// and groups given.
std::vector<tag_t> export_list(tag_t drawing, const std::vector<tag_t> &more)
{
    std::vector<tag_t> list = {drawing};
    tag_t sheet = NULL_TAG;
    EXPECT_EQ(0, UF_DRAW_ask_view_of_drawing(drawing, &sheet));
    // The sheet view is added by hand because UF_DRAW_ask_views gives a drawing's member views
    // without it. The order is the drawing, the sheet view, the member views, then the caller's
    // objects, and duplicates are not taken out.
    list.push_back(sheet);
    int n = 0;
    tag_t *views = nullptr;
    EXPECT_EQ(0, UF_DRAW_ask_views(drawing, &n, &views));
    list.insert(list.end(), views, views + n);
    UF_free(views);
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// A small facet model in the work part: one triangle (mm).
tag_t facet_model(tag_t part)
{
    tag_t model = NULL_TAG;
    EXPECT_EQ(0, UF_FACET_create_model(part, &model));
    const double v[3][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // One normal for each corner, all along +z, which agrees with the anticlockwise order of the
    // corners seen from +z.
    const double n[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    int facet = 0;
    EXPECT_EQ(0, UF_FACET_add_facet_to_model(model, 3, v, n, nullptr, &facet));
    EXPECT_EQ(0, UF_FACET_model_edits_done(model));
    return model;
}

// FALSE in the first field asks for an export into a part that is already there, so the target
// file must exist. A target that does not is answered with NX_ERR_FILE_NOT_FOUND.
const UF_PART_export_options_t INTO_EXISTING = {FALSE, UF_PART_EXPORT_PARAMS_REMOVE, UF_PART_EXPORT_EXP_SHALLOW};

}  // namespace

// Writes a seed for metric and for English units, opens each again and reads the sheet back. The
// sizes are in the sheet's own units, 420 by 297 mm against 17 by 11 inches, whole numbers that
// compare exactly.
TEST_F(DrawingExportTest, SeedPartHoldsOneSheetInItsUnits)
{
    struct Case {
        int units;
        double width, height;
        int drawing_units;
    } cases[] = {{UF_PART_METRIC, 420, 297, 1}, {UF_PART_ENGLISH, 17, 11, 2}};
    for (const Case &c : cases) {
        std::string file = path("seed_" + std::to_string(c.units) + ".prt");
        ASSERT_EQ(0, nx_write_drawing_seed_part(file.c_str(), c.units));
        EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part()) << "the seed is unloaded";
        // The second write to the same path must be refused, so the part opened next is still the
        // one the first write made.
        EXPECT_EQ(NX_ERR_EXISTS, nx_write_drawing_seed_part(file.c_str(), c.units)) << "an existing seed stays";
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        int units = 0;
        ASSERT_EQ(0, UF_PART_ask_units(part, &units));
        EXPECT_EQ(c.units, units);
        std::vector<tag_t> sheets = objects_of_type(part, UF_drawing_type);
        ASSERT_EQ(1u, sheets.size());
        EXPECT_EQ("SHT1", object_name(sheets[0]));
        UF_DRAW_info_t info{};
        ASSERT_EQ(0, UF_DRAW_ask_drawing_info(sheets[0], &info));
        EXPECT_EQ(c.width, info.size[0]);  // drawing units
        EXPECT_EQ(c.height, info.size[1]);
        EXPECT_EQ(c.drawing_units, info.drawing_units);
        tag_t sheet_view = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name("SHT1@0", &sheet_view));
        // The next pass expects no displayed part once its seed is written, which holds only if
        // this one is closed first.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// The export answers UF_PART_EXPORT_NOT_TRANSFERABLE yet still carries over all it can. The test
// checks three sides of that: the master unchanged in memory and on disk, the listing of the
// drawing part, and the copies read back through the calls.
TEST_F(DrawingExportTest, DrawingGoesWithItsViewsNotesGroupAndPatternLeavingFacetModelsBehind)
{
    std::string master = path("m.prt"), dwg = path("m_D1.prt");
    nxb_drawings_example ex;
    ASSERT_EQ(0, nxb_build_drawings_example(master.c_str(), &ex));
    tag_t m = UF_PART_ask_display_part();
    tag_t facets = facet_model(m);
    ASSERT_EQ(0, UF_PART_save());
    // Taken once the facet model is saved and before the drawing part is made, so the later
    // comparison covers the save under the new name, the export and the second save of the master.
    const std::string master_bytes = read_file(master);
    drawing_part_from_seed(path(NXB_DRAWING_SEED), dwg, m);

    EXPECT_TRUE(UF_OBJ_is_type_transferable(UF_drawing_type));
    EXPECT_FALSE(UF_OBJ_is_type_transferable(UF_faceted_model_type));
    EXPECT_FALSE(UF_OBJ_is_type_transferable(UF_solid_type));
    std::vector<tag_t> list = export_list(ex.d1, {ex.note_d1, ex.sheet_line, ex.pattern, facets, ex.group});
    // The drawing part name is passed without ".prt".
    std::string name = dwg.substr(0, dwg.size() - 4);
    ASSERT_EQ(UF_PART_EXPORT_NOT_TRANSFERABLE,
              UF_PART_export_with_options(name.c_str(), (int)list.size(), list.data(), &INTO_EXISTING));
    std::vector<tag_t> left;
    // The status does not say which objects stayed behind. The caller finds them by asking the
    // type of each listed object, which still works on the master's tags after the export.
    for (tag_t t : list) {
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        if (!UF_OBJ_is_type_transferable(type))
            left.push_back(t);
    }
    EXPECT_EQ(std::vector<tag_t>{facets}, left);

    // The master is as it was: not modified, both drawings and the facets.
    EXPECT_FALSE(UF_PART_is_modified(m));
    EXPECT_EQ((std::vector<std::string>{"D1", "D2"}), drawing_names(m));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(master_bytes, read_file(master));

    // The drawing part, as a user lists it.
    ASSERT_EQ(0, UF_PART_close_all());
    // No call here saves the drawing part after the export, so what the program lists was written
    // by the export itself.
    std::string listing = run_program(NXPART_LIST_PROGRAM, {dwg}, dir.string()).output;
    const char *present[] = {"'SHT1'",
                             "'D1'",
                             "member of 'D1'",
                             "GENERAL TOLERANCES ISO 2768-m",
                             "'TITLE_BLOCK'",
                             " pattern 'frame' part '",
                             "frame.prt' origin 110 50 0 scale 2 orientation 1 0 0 0 1 0 0 0 1 objects 4"};
    for (const char *p : present)
        EXPECT_NE(std::string::npos, listing.find(p)) << p << "\n" << listing;
    const char *absent[] = {"'D2'", "member of 'D2'", "SEE D1 FOR TOLERANCES", "facet model"};
    for (const char *a : absent)
        EXPECT_EQ(std::string::npos, listing.find(a)) << a << "\n" << listing;

    // Read back through the calls: the copies refer to one another.
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(dwg.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ((std::vector<std::string>{"SHT1", "D1"}), drawing_names(part));
    // D1 comes second, after the seed's own sheet SHT1, as the names compared just above show.
    tag_t d1 = objects_of_type(part, UF_drawing_type)[1];
    int n = 0;
    tag_t *views = nullptr;
    ASSERT_EQ(0, UF_DRAW_ask_views(d1, &n, &views));
    ASSERT_EQ(1, n);
    EXPECT_EQ("FRONT@1", object_name(views[0]));
    UF_free(views);
    std::vector<tag_t> groups = objects_of_type(part, UF_group_type);
    ASSERT_EQ(1u, groups.size());
    tag_t *members = nullptr;
    ASSERT_EQ(0, UF_GROUP_ask_group_data(groups[0], &members, &n));
    ASSERT_EQ(2, n);
    // The group keeps its members in order, the note first and the sheet line second, so the types
    // are checked by position.
    int types[2] = {0, 0}, subtype = 0;
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(members[i], &types[i], &subtype));
    UF_free(members);
    EXPECT_EQ(UF_drafting_entity_type, types[0]);
    EXPECT_EQ(UF_line_type, types[1]);
    std::vector<tag_t> patterns = objects_of_type(part, UF_pattern_type);
    ASSERT_EQ(1u, patterns.size());
    char pname[UF_OBJ_NAME_BUFSIZE] = "", archive[MAX_FSPEC_BUFSIZE] = "";
    int dependent = 0, layer = 0, retrieved = 0;
    double placement[UF_PATT_PLACEMENT_VALUES] = {0};
    ASSERT_EQ(0, uc5822(patterns[0], pname, archive, &dependent, &layer, &retrieved, placement));
    EXPECT_EQ(1, dependent) << "dependent in D1's sheet view";
    // The placement array agrees with the listing: values 9 and 10 hold the origin's x and y, and
    // value 12 the scale.
    EXPECT_EQ(110, placement[9]);  // mm on the drawing
    EXPECT_EQ(50, placement[10]);
    EXPECT_EQ(2, placement[12]);
    EXPECT_TRUE(objects_of_type(part, UF_faceted_model_type).empty());
}

// A single listed drawing brings its sheet view and member views along unasked, while notes and
// curves go over only when they are listed. TRUE in the options makes the target part anew.
TEST_F(DrawingExportTest, NewPartTakesTheDrawingAloneWithItsViewsButNotUnlistedObjects)
{
    std::string master = path("m.prt"), dwg = path("d2_only.prt");
    nxb_drawings_example ex;
    ASSERT_EQ(0, nxb_build_drawings_example(master.c_str(), &ex));
    const UF_PART_export_options_t fresh = {TRUE, UF_PART_EXPORT_PARAMS_MAINTAIN_ALL, UF_PART_EXPORT_EXP_DEEP};
    ASSERT_EQ(0, UF_PART_export_with_options(dwg.c_str(), 1, &ex.d2, &fresh));
    EXPECT_EQ(NULL_TAG, UF_PART_ask_part_tag(dwg.c_str())) << "a part made by the export is not left loaded";
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(dwg.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ(std::vector<std::string>{"D2"}, drawing_names(part));
    tag_t d2 = objects_of_type(part, UF_drawing_type)[0], sheet = NULL_TAG;
    EXPECT_EQ(0, UF_DRAW_ask_view_of_drawing(d2, &sheet));
    EXPECT_EQ("D2@0", object_name(sheet));
    int n = 0;
    tag_t *views = nullptr;
    ASSERT_EQ(0, UF_DRAW_ask_views(d2, &n, &views));
    ASSERT_EQ(1, n);
    // The number is kept although TOP is the sole member view here; counting afresh in the new
    // part would have named it TOP@1.
    EXPECT_EQ("TOP@2", object_name(views[0]));  // the name it has in the master
    UF_free(views);
    EXPECT_TRUE(objects_of_type(part, UF_drafting_entity_type).empty()) << "D2's note was not listed";
    EXPECT_TRUE(objects_of_type(part, UF_line_type).empty()) << "the model line was not listed";
}

TEST_F(DrawingExportTest, RefusedExportsAnswerTheirStatusAndWriteNothing)
{
    std::string master = path("m.prt"), dwg = path("m_D1.prt");
    nxb_drawings_example ex;
    ASSERT_EQ(0, nxb_build_drawings_example(master.c_str(), &ex));
    tag_t m = UF_PART_ask_display_part();
    drawing_part_from_seed(path(NXB_DRAWING_SEED), dwg, m);
    // UF_PART_save takes no tag either, so the drawing part is shown for its save and the master
    // is shown again afterwards.
    ASSERT_EQ(0, UF_PART_set_display_part(UF_PART_ask_part_tag(dwg.c_str())));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_set_display_part(m));
    // Exported once: a second export of D1 finds its names taken.
    ASSERT_EQ(0, UF_PART_export_with_options(dwg.c_str(), 1, &ex.d1, &INTO_EXISTING));
    std::string inch_seed = path("inch_seed.prt");
    ASSERT_EQ(0, nx_write_drawing_seed_part(inch_seed.c_str(), UF_PART_ENGLISH));
    // Read after the one accepted export, so D1 is already in these bytes and any later write to
    // the file shows as a difference.
    const std::string dwg_bytes = read_file(dwg);
    // A group made and deleted at once leaves a tag that was really issued and is no longer alive.
    tag_t dead = NULL_TAG;
    ASSERT_EQ(0, UF_GROUP_create_group(&ex.note_d2, 1, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    const UF_PART_export_options_t bad_params = {FALSE, 3, 0}, bad_exp = {FALSE, 0, 2}, fresh = {TRUE, 0, 0};
    // The target is a bare name without ".prt", as the export accepts it. The two cases for a new
    // part differ by what is in the way: m_D1 is loaded and gives NX_ERR_PART_LOADED, inch_seed is
    // just a file and gives NX_ERR_EXISTS.
    struct Case {
        const char *what, *target;
        std::vector<tag_t> tags;
        const UF_PART_export_options_t *options;
        int status;
        std::function<void()> arm;
    } cases[] = {
        {"names taken", "m_D1", {ex.d1}, &INTO_EXISTING, NX_ERR_EXISTS, nullptr},
        {"no objects", "m_D1", {}, &INTO_EXISTING, NX_ERR_BAD_ARGUMENT, nullptr},
        {"no options", "m_D1", {ex.d2}, nullptr, NX_ERR_BAD_ARGUMENT, nullptr},
        {"parameters mode", "m_D1", {ex.d2}, &bad_params, NX_ERR_BAD_ARGUMENT, nullptr},
        {"expression mode", "m_D1", {ex.d2}, &bad_exp, NX_ERR_BAD_ARGUMENT, nullptr},
        {"dead tag", "m_D1", {ex.d2, dead}, &INTO_EXISTING, NX_ERR_BAD_TAG, nullptr},
        {"into itself", "m", {ex.d2}, &INTO_EXISTING, NX_ERR_BAD_ARGUMENT, nullptr},
        {"missing target", "nowhere", {ex.d2}, &INTO_EXISTING, NX_ERR_FILE_NOT_FOUND, nullptr},
        {"new over a file", "m_D1", {ex.d2}, &fresh, NX_ERR_PART_LOADED, nullptr},
        {"new over an unloaded file", "inch_seed", {ex.d2}, &fresh, NX_ERR_EXISTS, nullptr},
        {"other units", "inch_seed", {ex.d2}, &INTO_EXISTING, NX_ERR_NOT_SUPPORTED, nullptr},
        {"queued failure",
         "m_D1",
         {ex.d2},
         &INTO_EXISTING,
         NX_ERR_WRITE_FAILED,
         [] { nx_test_fail_next("UF_PART_export_with_options", NX_ERR_WRITE_FAILED); }},
    };
    tag_t dwg_part = UF_PART_ask_part_tag(dwg.c_str());
    const size_t dwg_drawings = objects_of_type(dwg_part, UF_drawing_type).size();
    for (const Case &c : cases) {
        // Armed right before its own export, so that no other call can use up the queued failure.
        // An empty function tests as false and is skipped.
        if (c.arm)
            c.arm();
        std::string target = path(c.target);
        EXPECT_EQ(c.status, UF_PART_export_with_options(target.c_str(), (int)c.tags.size(), c.tags.data(), c.options))
            << c.what;
        EXPECT_EQ(dwg_drawings, objects_of_type(dwg_part, UF_drawing_type).size()) << c.what;
        EXPECT_FALSE(UF_PART_is_modified(dwg_part)) << c.what;
        EXPECT_EQ(dwg_bytes, read_file(dwg)) << c.what;
        // Checked after every case because the case of other units names the inch part as its
        // target, and it must not stay loaded after the refusal.
        EXPECT_EQ(NULL_TAG, UF_PART_ask_part_tag(inch_seed.c_str())) << c.what << ": the inch seed is unloaded again";
    }
    EXPECT_FALSE(std::filesystem::exists(path("nowhere.prt")));
    // The master still holds both drawings.
    EXPECT_EQ((std::vector<std::string>{"D1", "D2"}), drawing_names(m));
}
