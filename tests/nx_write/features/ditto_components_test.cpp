// Dittos as NX components through the stand-in: the ditto's transform made
// orthonormal (closed forms), each ditto placed as a component of the
// sub-part of its scale and mirror sense with the placement of the store
// (1e-9 mm), DITTO_ID +n on the instance and -n on the occurrence, the
// retry without a reference set, and the dittos no sub-part was written
// for. Stores open with the axis system and four views. Lengths in mm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/detail_passes.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/assembly_occurrences.h"
#include "nx_write/features/detail_parts.h"
#include "platform/nx_assemblies/nx_assem_test.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/features/ditto_store.h"
#include "tests/nx_write/progress_capture.h"

namespace {
namespace fs = std::filesystem;

// The first nine numbers are the three axes and the last three the translation, as in every
// transform of these tests. It serves both as a ditto's own placement and as the outer transform
// that place() passes.
const double kDcIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// ---- orthonormal transforms -------------------------------------------------

TEST(OrthonormaliseTransform, AxesMadeUnitWithTheirHandednessOrRefused)
{
    // The 30 degree row multiplies these by 3, so its first axis is (3 * 0.866, -3 * 0.5, 0),
    // whose length is 3. Dividing by that length must give c30 and -s30 back.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    // An accepted row has result 0, nine wanted numbers and no message. A refused row has result
    // -1, an empty want and the text the log must hold.
    struct row {
        const char *what;
        std::vector<double> in;
        int result;
        std::vector<double> want;  // the 3x3 part; the translation stays
        const char *message;
    };
    const row rows[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6}, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, nullptr},
        {"columns of length 2", {2, 0, 0, 0, 2, 0, 0, 0, 2, 4, 5, 6}, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, nullptr},
        {"a turn of 30 degrees scaled by 3",
         {3 * c30, -3 * s30, 0, 3 * s30, 3 * c30, 0, 0, 0, 3, 4, 5, 6},
         0,
         {c30, -s30, 0, s30, c30, 0, 0, 0, 1},
         nullptr},
        {"a mirror stays a mirror", {-1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6}, 0, {-1, 0, 0, 0, 1, 0, 0, 0, 1}, nullptr},
        {"a shear of 0.1",
         {1, 0.1, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6},
         -1,
         {},
         "Error in transformation - not-orthogonal\n"},
        // X.Y = 0.1 and Y.Z = -0.1: a signed sum would let them pass.
        {"opposite shears",
         {1, 0.1, 0, 0, 1, -0.1, 0, 0, 1, 4, 5, 6},
         -1,
         {},
         "Error in transformation - not-orthogonal\n"},
        {"an axis of no length", {0, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6}, -1, {}, "Error in transformation definition\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from a reset log state and its own temporary file, so a message logged
        // for one row cannot satisfy the check of the next.
        reset_run_log_state();
        FILE *progress = tmpfile();
        g_run_log.progress_file = progress;
        double out[12];
        EXPECT_EQ(r.result, orthonormalise_transform(r.in.data(), out));
        const std::string log = captured_progress(progress);
        // The global pointer is cleared before the file is closed, so that nothing logged later
        // writes to a closed file.
        g_run_log.progress_file = nullptr;
        fclose(progress);
        if (r.message) {
            EXPECT_NE(std::string::npos, log.find(r.message)) << log;
            // A refused row ends here: its want is empty, and the comparisons below would read
            // past its end.
            continue;
        }
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(r.want[size_t(k)], out[k], 1e-15) << k;
        // Compared exactly, since the translation is not divided by the axis length: the row with
        // axes of length 2 still has to return 4, 5, 6 and not 2, 2.5, 3.
        for (int k = 9; k < 12; k++)
            EXPECT_EQ(r.in[size_t(k)], out[k]);
    }
}

// ---- components -------------------------------------------------------------

struct component {
    // A copy of what NX reports for one instance, held in strings and arrays of its own, so it can
    // be compared after the query's buffers are gone.
    std::string file, instance_name, ref_set;
    double origin[3];
    double matrix[9];
    tag_t instance;
};

// Lists the component instances directly under a part in the order NX cycles them. The tests
// compare entry k with the k-th ditto placed, so they rely on that order being the order of
// placement.
std::vector<component> components_of(tag_t part)
{
    std::vector<component> out;
    // The cycle is started with NULL_TAG, goes on from the instance it returned last and ends when
    // NULL_TAG comes back. A part without components gives an empty list.
    for (tag_t i = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); i != NULL_TAG;
         i = UF_ASSEM_cycle_inst_of_part(part, i)) {
        // The return code of the query is not looked at. The buffers and the component start out
        // empty or zero, so an instance that could not be read shows up as a mismatch in the
        // caller's checks.
        char file[MAX_FSPEC_BUFSIZE] = "", set[MAX_ENTITY_NAME_SIZE + 1] = "", name[MAX_ENTITY_NAME_SIZE + 1] = "";
        component c = {};
        double transform[4][4];
        UF_ASSEM_ask_component_data(i, file, set, name, c.origin, c.matrix, transform);
        c.file = file;
        c.instance_name = name;
        c.ref_set = set;
        c.instance = i;
        out.push_back(c);
    }
    return out;
}

// The integer attribute DITTO_ID of an object, or 0.
int ditto_id_of(tag_t object)
{
    // The title has to be set after the initialiser, which resets the whole iterator; it narrows
    // the search to attributes named DITTO_ID.
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    snprintf(iter.title, sizeof iter.title, "DITTO_ID");
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = false;
    int value = 0;
    // The value is taken only when the call succeeded and found something. Otherwise 0 is
    // returned, which cannot be mistaken for a ditto in these tests, as their dittos come after
    // the entries the store opens with.
    if (UF_ATTR_get_user_attribute(object, &iter, &info, &has) == 0 && has)
        value = info.int_value;
    // Run on the path without a match as well, because the info structure was initialised before
    // the search and may own strings.
    UF_ATTR_free_user_attribute_info_strings(&info);
    return value;
}

// The DITTO_ID values the store entry holds, in order.
std::vector<int> store_ditto_ids(const gco_data &e)
{
    std::vector<int> out;
    // An entry that never received an attribute has a null list, which gives an empty result and
    // not a crash.
    for (int k = 0; e.attributes && k < e.attributes->count; k++) {
        // Type and count are tested before values[0].i is read, so an attribute of the same name
        // that holds text or several values is passed over.
        const Gco_attribute &a = e.attributes->items[k];
        if (strcmp(a.name, "DITTO_ID") == 0 && a.type == 'i' && a.count == 1)
            out.push_back(a.values[0].i);
    }
    return out;
}

// Gives each test a store to fill, a reset NX session, a captured log and a directory of its own.
// A test adds details and dittos, calls write_sub_parts_and_open_top() once, and only then places
// dittos, because placing looks the sub-part up in the list which that step fills.
class DittoComponents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets come first so that they cannot undo the log file and the log switches set
        // below.
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_write_ents_enabled = 1;
        // The process id and the test name together keep tests that run at the same time out of
        // each other's part files.
        dir_ = fs::temp_directory_path() / ("qx_dittos_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        // The sub-part list, the detail part paths and the search path are global and outlive a
        // test. Left filled, they could let a ditto find a BRACKET that another test had written.
        clear_sub_part_list();
        clear_detail_part_paths();
        reset_part_search_path();
        // A search path set in the caller's environment must not decide which part files the test
        // finds.
        unsetenv("QX_UG_SEARCH_PATH");
        int session = 0;
        init_ug_session(&session);
        // The name carries no .prt ending. The sub-parts are expected under their own names, such
        // as BRACKET_2.prt.
        snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s", (dir_ / "ASSY").string().c_str());
        open_ditto_store(&block_);
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        nx_test_reset();
        clear_sub_part_list();
        clear_detail_part_paths();
        // The log pointer is cleared before fclose, and after the clean-up calls above, which may
        // still write to the log.
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        fs::remove_all(dir_);
    }
    // Returns the index of the new entry in gco_data. That index is the id by which details name
    // their members, dittos name their detail and DITTO_ID names the ditto.
    int add(int type, char usage, void *record) { return add_ditto_store_entry(&block_, type, usage, record); }
    int detail(const char *name)
    {
        const double xyz[3] = {1, 2, 3};
        // The member has to be in the store before the detail, whose record refers to it by index.
        int32_t member = add(POINT, 'g', create_point(101, xyz));
        int id = add(DETAIL, 'n', create_detail(2700, 1, &member));
        add_tag_attribute(block_.gco_data, id, name);
        return id;
    }
    // The scale is kept beside the matrix and not multiplied into it, so the same matrix with
    // scale 1 and with scale 2 asks for two different sub-parts.
    int ditto(int detail_id, double scale, const double m[12])
    {
        return add(DITTO, 'n', create_ditto(2710, detail_id, scale, m));
    }
    // Sub-parts of the store's dittos, then the top part opened for the
    // components.
    void write_sub_parts_and_open_top()
    {
        // The range covers the entries added so far, so every ditto whose sub-part is wanted must
        // be in the store before this call. A failed ASSERT leaves only this helper, not the test
        // that called it.
        nx_writer.first = 0;
        nx_writer.last = block_.num_ents;
        ASSERT_EQ(0, detail_sub_part_passes(&block_)) << progress();
        ASSERT_EQ(0, open_ug_output_part(nx_writer.part_name, 0, 1, 1, &nx_writer.top_part));
    }
    int place(int index, tag_t *tag)
    {
        // Scale 1 and the identity mean no outer transform, so the component is expected exactly
        // where the ditto's own matrix puts it. On success tag receives the occurrence, not the
        // instance.
        return wr_ditto_ug(nx_writer.part_name, block_.gco_data, index, 1.0, kDcIdentity, tag);
    }
    // Returns the whole log so far. A test that wants the lines of one step takes the size before
    // it and searches from there.
    std::string progress() { return captured_progress(progress_); }
    gco_block block_;
    FILE *progress_ = nullptr;
    fs::path dir_;
};

TEST_F(DittoComponents, EachDittoIsAComponentOfItsSubPartAtItsPlacement)
{
    const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
    // A quarter turn about z: the x axis goes to (0, 1, 0) and the y axis to (-1, 0, 0). All three
    // translation numbers differ, so swapped coordinates would show.
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 50, 7};
    const double mirrored[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, -100, 0, 0};
    struct row {
        const double *m;
        double scale;
        const char *file;
        // NX places components by proper rotations only. The mirror (-1, 0, 0), (0, 1, 0), (0, 0,
        // 1) has determinant -1; negated it is (1, 0, 0), (0, -1, 0), (0, 0, -1), a half turn
        // about x. The mirrored sub-part supplies the other sign.
        double rotation_sign;  // the mirrored copy is placed by the negated (proper) rotation
    };
    const row rows[] = {{moved, 1, "BRACKET.prt", 1},
                        {turned, 1, "BRACKET.prt", 1},
                        {moved, 2, "BRACKET_2.prt", 1},
                        {mirrored, 1, "BRACKET_-1.prt", -1}};
    int d = detail("BRACKET");
    std::vector<int> dittos;
    for (const row &r : rows)
        dittos.push_back(ditto(d, r.scale, r.m));
    write_sub_parts_and_open_top();
    for (int i : dittos) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(0, place(i, &tag)) << progress();
        EXPECT_NE(NULL_TAG, tag);
        // The occurrence carries -n.
        EXPECT_EQ(-i, ditto_id_of(tag));
    }
    std::vector<component> placed = components_of(nx_writer.top_part);
    ASSERT_EQ(4u, placed.size());
    for (size_t k = 0; k < placed.size(); k++) {
        SCOPED_TRACE(k);
        const row &r = rows[k];
        EXPECT_EQ(r.file, fs::path(placed[k].file).filename().string());
        // The origin is the ditto's translation as it stands: the copy at scale 2 is still at x =
        // 100, not 200.
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(r.m[9 + c], placed[k].origin[c], 1e-9);
        // Comparing the x and y axes is enough, since the z axis of a proper rotation is their
        // cross product.
        for (int c = 0; c < 6; c++)
            EXPECT_NEAR(r.rotation_sign * r.m[c], placed[k].matrix[c], 1e-9) << c;
        // The instance carries +n.
        EXPECT_EQ(dittos[k], ditto_id_of(placed[k].instance));
    }
    // The store keeps both identities, +n then -n.
    EXPECT_EQ((std::vector<int>{dittos[0], -dittos[0]}), store_ditto_ids(block_.gco_data[dittos[0]]));
}

// Through the model pass's writer each component lands on its ditto's
// layer, whatever the work layer was; layer 0, which NX lacks, goes to
// layer 256 as every entity of that layer does.
TEST_F(DittoComponents, EachComponentIsOnItsDittosLayer)
{
    // One placement serves for all four dittos, so only the layer tells them apart.
    const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
    const int layers[] = {12, 1, 0, 200};
    const int wanted[] = {12, 1, 256, 200};
    int d = detail("BRACKET");
    std::vector<int> dittos;
    for (int layer : layers) {
        dittos.push_back(ditto(d, 1.0, moved));
        block_.gco_data[dittos.back()].header->layer_number = layer;
    }
    write_sub_parts_and_open_top();
    // Layer 7 is none of the wanted layers, so a component left on the work layer fails the check.
    ASSERT_EQ(0, UF_LAYER_set_status(7, UF_LAYER_WORK_LAYER));
    for (int i : dittos) {
        tag_t tag = NULL_TAG;
        // This goes through put_ditto_ug and not through place(), which calls wr_ditto_ug
        // directly.
        ASSERT_EQ(0, put_ditto_ug(nx_writer.part_name, block_.gco_data, i, 1.0, kDcIdentity, &tag)) << progress();
    }
    std::vector<component> placed = components_of(nx_writer.top_part);
    ASSERT_EQ(4u, placed.size());
    for (size_t k = 0; k < placed.size(); k++) {
        UF_OBJ_disp_props_t props{};
        // The layer is read from the instance in the top part, not from the occurrence that tag
        // returned.
        ASSERT_EQ(0, UF_OBJ_ask_display_properties(placed[k].instance, &props));
        EXPECT_EQ(wanted[k], props.layer) << "ditto on layer " << layers[k];
    }
}

TEST_F(DittoComponents, ADittoOfAScaleNoSubPartWasWrittenForIsNotPlaced)
{
    const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    int d = detail("BRACKET");
    int written = ditto(d, 2.0, moved);
    write_sub_parts_and_open_top();
    // Scales that differ by less than one part in a million meet.
    static_cast<::ditto *>(block_.gco_data[written].entity)->scale = 2.0 * (1 + 5e-7);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(0, place(written, &tag)) << progress();
    // The scale is changed after the sub-parts were written, so the list holds scale 2 only and
    // the lookup for 3 must fail.
    static_cast<::ditto *>(block_.gco_data[written].entity)->scale = 3.0;
    const int errors = nx_writer.write_error_count;
    EXPECT_EQ(-1, place(written, &tag));
    // The tag still held the component placed just before, so NULL_TAG here shows that a failed
    // placement clears the caller's tag.
    EXPECT_EQ(NULL_TAG, tag);
    EXPECT_NE(std::string::npos,
              progress().find("ERROR : Error - Ditto id " + std::to_string(written) + " not found in parts list\n"));
    // A ditto without a sub-part is logged as an error but leaves the write error count alone,
    // unlike the sheared one below.
    EXPECT_EQ(errors, nx_writer.write_error_count);
    // A sheared placement is refused and counted.
    const double sheared[12] = {1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(static_cast<::ditto *>(block_.gco_data[written].entity)->matrix, sheared, sizeof sheared);
    // The scale is still 3, so -1 alone would not tell the two refusals apart. The raised count
    // does, and it shows that the transform is judged before the parts list is searched.
    EXPECT_EQ(-1, place(written, &tag));
    EXPECT_EQ(errors + 1, nx_writer.write_error_count);
    // The one component is from the placement at almost scale 2; neither refusal left anything in
    // the assembly.
    EXPECT_EQ(1u, components_of(nx_writer.top_part).size());
}

TEST_F(DittoComponents, AnAddRefusedWithTheReferenceSetIsMadeWithTheWholePart)
{
    snprintf(translator_options.assy_ref_set, sizeof translator_options.assy_ref_set, "MODEL");
    int d = detail("BRACKET");
    int i = ditto(d, 1.0, kDcIdentity);
    write_sub_parts_and_open_top();
    // A long instance name is passed as its last 384 characters.
    sub_part *record = sub_part_list_head();
    ASSERT_NE(nullptr, record);
    // Sixteen letters A and then 384 others make 400 characters. Keeping the last 384 drops
    // exactly the A's, which is why the log is searched for substr(16).
    std::string long_name(16, 'A');
    for (int k = 0; long_name.size() < 400; k++)
        long_name += char('a' + k % 26);
    // The list owns this string and releases it later, so the old one is freed and the new one
    // comes from strdup, which matches free.
    free(record->instance_names[0]);
    record->instance_names[0] = strdup(long_name.c_str());
    // Only the next call fails. The add with MODEL uses that failure up and the second add, with
    // the whole part, goes through.
    nx_test_fail_next("UF_ASSEM_add_part_to_assembly", NX_ERR_BAD_ARGUMENT);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(0, place(i, &tag));
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("<ASSY_INFO> - Failed to add '" + std::string(record->part_path) +
                                          "' to assembly using ref set 'MODEL' \n"))
        << log;
    EXPECT_NE(std::string::npos, log.find("<ASSY_INFO> : Code " + std::to_string(NX_ERR_BAD_ARGUMENT))) << log;
    EXPECT_NE(std::string::npos, log.find("nodename (" + long_name.substr(16) + ") to assembly '" +
                                          std::string(nx_writer.part_name) + "' using ref set 'Entire Part'\n"))
        << log;
    std::vector<component> placed = components_of(nx_writer.top_part);
    ASSERT_EQ(1u, placed.size());
    EXPECT_NE("MODEL", placed[0].ref_set);
}

TEST_F(DittoComponents, AFailedAddTiesNothingToTheDitto)
{
    int i = ditto(detail("BRACKET"), 1.0, kDcIdentity);
    write_sub_parts_and_open_top();
    // No reference set was asked for, so there is no second attempt, and one armed failure is
    // enough to make the placement fail with NX's own code.
    nx_test_fail_next("UF_ASSEM_add_part_to_assembly", NX_ERR_BAD_ARGUMENT);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, place(i, &tag));
    EXPECT_EQ(NULL_TAG, tag);
    // No DITTO_ID was added for an instance that does not exist.
    EXPECT_EQ(std::vector<int>{}, store_ditto_ids(block_.gco_data[i]));
    EXPECT_NE(std::string::npos, progress().find("ERROR : Error adding part ("));
}

// ---- occurrences, reference sets and component data -----------------------

// The occurrence's colour and blank status.
UF_OBJ_disp_props_t shown(tag_t object)
{
    // Zeroed first, so a failed query gives colour 0 and not leftover memory.
    UF_OBJ_disp_props_t p = {};
    UF_OBJ_ask_display_properties(object, &p);
    return p;
}

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// Adds a nested assembly to the base fixture and places it three times, so that the walks over
// occurrences meet one ditto with two occurrences, another with one, and a PIN below each.
class AssemblyOccurrences : public DittoComponents {
protected:
    // BRACKET holds a point and a ditto of PIN; ditto 17 places it twice
    // (coloured), the next once (hidden once placed).
    void SetUp() override
    {
        // The base has to run first: it opens the store and the session that everything below adds
        // to.
        DittoComponents::SetUp();
        const int pin = detail("PIN");
        const double xyz[3] = {0, 0, 0}, corner[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 10, 0};
        // A braced list is evaluated from left to right, so the point is always stored before the
        // ditto of PIN.
        int32_t members[2] = {add(POINT, 'g', create_point(101, xyz)),
                              add(DITTO, 'g', create_ditto(2710, pin, 1.0, corner))};
        bracket_ = add(DETAIL, 'n', create_detail(2700, 2, members));
        add_tag_attribute(block_.gco_data, bracket_, "BRACKET");
        // Filler entries bring the next free index to 17, the id the first test checks by number.
        while (block_.num_ents < 17)
            add(VIEW, 'n', nullptr);
        const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
        coloured_ = ditto(bracket_, 1.0, kDcIdentity);
        hidden_ = ditto(bracket_, 1.0, moved);
        // The colour is set before the placements, so the occurrences are made with it; a later
        // change in the store has to be carried over by the colouring walk.
        add_colour_attribute(block_.gco_data, coloured_, 5, 36);
        write_sub_parts_and_open_top();
        ASSERT_EQ(0, place(coloured_, &first_)) << progress();
        ASSERT_EQ(0, place(coloured_, &second_)) << progress();
        ASSERT_EQ(0, place(hidden_, &third_)) << progress();
    }
    int bracket_ = -1, coloured_ = -1, hidden_ = -1;
    tag_t first_ = NULL_TAG, second_ = NULL_TAG, third_ = NULL_TAG;
};

TEST_F(AssemblyOccurrences, EachWalkFindsItsDittosOccurrencesByDittoId)
{
    ASSERT_EQ(17, coloured_);
    EXPECT_EQ(-17, ditto_id_of(first_));
    // The occurrence stores -17, and the function gives back the ditto's index without the sign.
    EXPECT_EQ(17, get_occ_ditto_id(first_));
    const int ids[2] = {coloured_, hidden_};

    // The ditto placed twice takes the occurrence met last.
    EXPECT_EQ(0, reset_assembly_occ_tg_ids(nx_writer.top_part, &block_, 2, ids)) << progress();
    // Both occurrences carry the same id, so the walk writes tg_id twice and the later one stays.
    // The cast is needed because tg_id is an int and tag_t is unsigned.
    EXPECT_EQ((int)second_, block_.gco_data[coloured_].tg_id);
    EXPECT_EQ((int)third_, block_.gco_data[hidden_].tg_id);

    // A colour changed since the placement reaches both occurrences and,
    // through the committed builder, their instances.
    set_colour_attribute(block_.gco_data, coloured_, 5, 100);
    // A count of 1 passes only the first id, so the other ditto's occurrence must keep its colour,
    // as checked below.
    EXPECT_EQ(0, cycle_and_colour_assembly_occs(&block_, ids, 1));
    for (tag_t occ : {first_, second_}) {
        EXPECT_EQ(100, shown(occ).color);
        EXPECT_EQ(100, shown(UF_ASSEM_ask_inst_of_part_occ(occ)).color);
    }
    EXPECT_NE(100, shown(third_).color);

    // The hidden ditto's occurrence is blanked, its children not visited:
    // PIN's child line comes only under the two others.
    const size_t start = progress().size();
    // ids + 1 with a count of 1 passes the second id alone, the ditto to be hidden.
    EXPECT_EQ(0, cycle_and_blank_assembly_occs(nx_writer.top_part, ids + 1, 1));
    const std::string walk = progress().substr(start);
    EXPECT_EQ(UF_OBJ_BLANKED, shown(third_).blank_status);
    EXPECT_NE(UF_OBJ_BLANKED, shown(first_).blank_status);
    EXPECT_EQ(2u, count_of(walk, "Child 'PIN")) << walk;
    EXPECT_EQ(1u, count_of(walk, "has been BLANKED in the assembly]\n")) << walk;
}

TEST_F(AssemblyOccurrences, AnInterfaceFailureIsReportedCountedAndTheWalkGoesOn)
{
    const int ids[2] = {coloured_, hidden_};
    // This counter is separate from write_error_count, which the placement test checks.
    const int errors = nx_writer.extra_error_count;
    nx_test_fail_next("Component::DisplayName", NX_ERR_BAD_TAG);
    EXPECT_EQ(1, reset_assembly_occ_tg_ids(nx_writer.top_part, &block_, 2, ids));
    EXPECT_EQ(errors + 1, nx_writer.extra_error_count);
    EXPECT_NE(std::string::npos,
              progress().find("ERROR : Exception thrown in 'reset_assembly_occ_tg_ids' - Message : "))
        << progress();
    // The first child failed; the others were still reset.
    EXPECT_EQ((int)second_, block_.gco_data[coloured_].tg_id);
    EXPECT_EQ((int)third_, block_.gco_data[hidden_].tg_id);
}

TEST_F(AssemblyOccurrences, InstanceAttributesAreCopiedToTheirOccurrences)
{
    const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(third_);
    // Set after the ditto was placed, so the occurrence can show it only if the step below copied
    // it.
    ASSERT_EQ(0, UF_ATTR_set_string_user_attribute(instance, "SUPPLIER", UF_ATTR_NOT_ARRAY, "ACME", false));
    EXPECT_EQ(0, process_component_data_ug(block_.gco_data, block_.num_ents, nx_writer.top_part)) << progress();
    UF_ATTR_value_t value = {};
    ASSERT_EQ(0, UF_ATTR_read_value(third_, "SUPPLIER", UF_ATTR_string, &value)) << progress();
    EXPECT_STREQ("ACME", value.value.string);
    // The read allocates the string, and NX memory has to go back through UF_free.
    UF_free(value.value.string);
    EXPECT_NE(std::string::npos, progress().find("INFO : leaf node '")) << progress();
}

TEST_F(DittoComponents, APartWithoutComponentsGivesTheWalksNothingToDo)
{
    write_sub_parts_and_open_top();
    const size_t start = progress().size();
    // The store holds no ditto here, so the id matches no occurrence, whatever its value.
    const int ids[1] = {5};
    EXPECT_EQ(0, reset_assembly_occ_tg_ids(nx_writer.top_part, &block_, 1, ids));
    EXPECT_EQ(0, cycle_and_colour_assembly_occs(&block_, ids, 1));
    EXPECT_EQ(0, cycle_and_blank_assembly_occs(nx_writer.top_part, ids, 1));
    EXPECT_EQ(0, process_component_data_ug(block_.gco_data, block_.num_ents, nx_writer.top_part));
    EXPECT_EQ(std::string::npos, progress().find("Child", start)) << progress();
    // A null part is accepted as nothing to do and is not reported as a failure.
    EXPECT_EQ(0, process_component_data_ug(block_.gco_data, block_.num_ents, NULL_TAG));
}

// The members of the part's reference set of that name, or -1 when none.
int ref_set_members(tag_t part, const char *name)
{
    // NULL_TAG starts the cycle. Each call then replaces the tag with the next set, so it must not
    // be changed inside the loop.
    tag_t set = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_reference_set_type, &set) == 0 && set != NULL_TAG) {
        char text[MAX_ENTITY_NAME_SIZE + 1] = "";
        double origin[3], matrix[9];
        int n = 0;
        tag_t *members = nullptr;
        if (UF_ASSEM_ask_ref_set_data(set, text, origin, matrix, &n, &members) != 0)
            continue;
        // Only the count is needed, so the member array is freed before the name is compared; the
        // early return then leaks nothing.
        UF_free(members);
        if (strcmp(text, name) == 0)
            return n;
    }
    return -1;
}

TEST_F(DittoComponents, SolidsAndSheetsJoinTheModelReferenceSet)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new((dir_ / "solids.prt").string().c_str(), 1, &part));
    // The block reaches from x = 0 to 2 and the sphere of diameter 2 from x = 9 to 11. They do not
    // touch and are created without a boolean, so the part has two bodies.
    double corner[3] = {0, 0, 0}, centre[3] = {10, 0, 0};
    char *len[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
    tag_t block = NULL_TAG, sphere = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    ASSERT_EQ(0, UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char *>("2"), &sphere));
    double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t other = NULL_TAG;
    // Created with no members, so a body reported as belonging to it would be an error of the
    // query.
    ASSERT_EQ(0, UF_ASSEM_create_ref_set("OTHER", origin, identity, nullptr, 0, &other));

    // The only set is of another kind: MODEL, the customer default, is made
    // with every body.
    nx_test_set_customer_default("Assemblies_ModelReferenceSet", "MODEL");
    EXPECT_EQ(0, check_solid_ref_sets_ug(part)) << progress();
    EXPECT_EQ(2, ref_set_members(part, "MODEL"));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    EXPECT_EQ(1, is_body_in_ref_set_ug(body, "MODEL"));
    EXPECT_EQ(0, is_body_in_ref_set_ug(body, "OTHER"));
    // Already holding them all: nothing is added (an add would fail here).
    nx_test_fail_next("UF_ASSEM_add_ref_set_members", NX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(0, check_solid_ref_sets_ug(part)) << progress();
    EXPECT_EQ(2, ref_set_members(part, "MODEL"));
    // The failure armed above was never used up, since no add took place. Arming it again with
    // code 0 keeps it from hitting a later call.
    nx_test_fail_next("UF_ASSEM_add_ref_set_members", 0);

    // No model set and an empty default: the two error lines and 1.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new((dir_ / "bare.prt").string().c_str(), 1, &bare));
    nx_test_set_customer_default("Assemblies_ModelReferenceSet", "");
    EXPECT_EQ(1, check_solid_ref_sets_ug(bare));
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("No Model Reference sets exist, and no default name specified\n"));
    EXPECT_NE(std::string::npos, log.find("==> No reference set body processing done\n"));
}
}  // namespace
