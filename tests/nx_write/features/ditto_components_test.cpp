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
#include "nx_write/features/detail_parts.h"
#include "platform/nx/nx_test.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_assem.h"
#include "platform/nx/uf_attr.h"
#include "platform/nx/uf_part.h"
#include "tests/nx_write/progress_capture.h"

namespace {
namespace fs = std::filesystem;

const double kDcIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// ---- orthonormal transforms -------------------------------------------------

TEST(OrthonormaliseTransform, AxesMadeUnitWithTheirHandednessOrRefused)
{
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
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
        reset_run_log_state();
        FILE *progress = tmpfile();
        g_run_log.progress_file = progress;
        double out[12];
        EXPECT_EQ(r.result, orthonormalise_transform(r.in.data(), out));
        const std::string log = captured_progress(progress);
        g_run_log.progress_file = nullptr;
        fclose(progress);
        if (r.message) {
            EXPECT_NE(std::string::npos, log.find(r.message)) << log;
            continue;
        }
        for (int k = 0; k < 9; k++)
            EXPECT_NEAR(r.want[size_t(k)], out[k], 1e-15) << k;
        for (int k = 9; k < 12; k++)
            EXPECT_EQ(r.in[size_t(k)], out[k]);
    }
}

// ---- components -------------------------------------------------------------

struct component {
    std::string file, instance_name, ref_set;
    double origin[3];
    double matrix[9];
    tag_t instance;
};

std::vector<component> components_of(tag_t part)
{
    std::vector<component> out;
    for (tag_t i = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); i != NULL_TAG;
         i = UF_ASSEM_cycle_inst_of_part(part, i)) {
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
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    snprintf(iter.title, sizeof iter.title, "DITTO_ID");
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = false;
    int value = 0;
    if (UF_ATTR_get_user_attribute(object, &iter, &info, &has) == 0 && has)
        value = info.int_value;
    UF_ATTR_free_user_attribute_info_strings(&info);
    return value;
}

// The DITTO_ID values the store entry holds, in order.
std::vector<int> store_ditto_ids(const gco_data &e)
{
    std::vector<int> out;
    for (int k = 0; e.attributes && k < e.attributes->count; k++) {
        const Gco_attribute &a = e.attributes->items[k];
        if (strcmp(a.name, "DITTO_ID") == 0 && a.type == 'i' && a.count == 1)
            out.push_back(a.values[0].i);
    }
    return out;
}

class DittoComponents : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_write_ents_enabled = 1;
        dir_ = fs::temp_directory_path() / ("qx_dittos_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        clear_sub_part_list();
        clear_detail_part_paths();
        reset_part_search_path();
        unsetenv("QX_UG_SEARCH_PATH");
        int session = 0;
        init_ug_session(&session);
        snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s", (dir_ / "ASSY").string().c_str());
        init_gco_block(&block_, 1);
        add(ESPACE, 'n', nullptr);
        for (int i = 0; i < 4; i++)
            add(VIEW, 'n', nullptr);
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        nx_test_reset();
        clear_sub_part_list();
        clear_detail_part_paths();
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        fs::remove_all(dir_);
    }
    int add(int type, char usage, void *record)
    {
        int id = add_gco_entry(&block_);
        gco_data &e = block_.gco_data[id];
        e.he_id = id + 100;
        e.tg_id = -1;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        e.entity = record;
        return id;
    }
    int detail(const char *name)
    {
        const double xyz[3] = {1, 2, 3};
        int32_t member = add(POINT, 'g', create_point(101, xyz));
        int id = add(DETAIL, 'n', create_detail(2700, 1, &member));
        add_tag_attribute(block_.gco_data, id, name);
        return id;
    }
    int ditto(int detail_id, double scale, const double m[12])
    {
        return add(DITTO, 'n', create_ditto(2710, detail_id, scale, m));
    }
    // Sub-parts of the store's dittos, then the top part opened for the
    // components.
    void write_sub_parts_and_open_top()
    {
        nx_writer.first = 0;
        nx_writer.last = block_.num_ents;
        ASSERT_EQ(0, detail_sub_part_passes(&block_)) << progress();
        ASSERT_EQ(0, open_ug_output_part(nx_writer.part_name, 0, 1, 1, &nx_writer.top_part));
    }
    int place(int index, tag_t *tag)
    {
        return wr_ditto_ug(nx_writer.part_name, block_.gco_data, index, 1.0, kDcIdentity, tag);
    }
    std::string progress() { return captured_progress(progress_); }
    gco_block block_;
    FILE *progress_ = nullptr;
    fs::path dir_;
};

TEST_F(DittoComponents, EachDittoIsAComponentOfItsSubPartAtItsPlacement)
{
    const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 50, 7};
    const double mirrored[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, -100, 0, 0};
    struct row {
        const double *m;
        double scale;
        const char *file;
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
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(r.m[9 + c], placed[k].origin[c], 1e-9);
        for (int c = 0; c < 6; c++)
            EXPECT_NEAR(r.rotation_sign * r.m[c], placed[k].matrix[c], 1e-9) << c;
        // The instance carries +n.
        EXPECT_EQ(dittos[k], ditto_id_of(placed[k].instance));
    }
    // The store keeps both identities, +n then -n.
    EXPECT_EQ((std::vector<int>{dittos[0], -dittos[0]}), store_ditto_ids(block_.gco_data[dittos[0]]));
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
    static_cast<::ditto *>(block_.gco_data[written].entity)->scale = 3.0;
    const int errors = nx_writer.write_error_count;
    EXPECT_EQ(-1, place(written, &tag));
    EXPECT_EQ(NULL_TAG, tag);
    EXPECT_NE(std::string::npos,
              progress().find("ERROR : Error - Ditto id " + std::to_string(written) + " not found in parts list\n"));
    EXPECT_EQ(errors, nx_writer.write_error_count);
    // A sheared placement is refused and counted.
    const double sheared[12] = {1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(static_cast<::ditto *>(block_.gco_data[written].entity)->matrix, sheared, sizeof sheared);
    EXPECT_EQ(-1, place(written, &tag));
    EXPECT_EQ(errors + 1, nx_writer.write_error_count);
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
    std::string long_name(16, 'A');
    for (int k = 0; long_name.size() < 400; k++)
        long_name += char('a' + k % 26);
    free(record->instance_names[0]);
    record->instance_names[0] = strdup(long_name.c_str());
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
    nx_test_fail_next("UF_ASSEM_add_part_to_assembly", NX_ERR_BAD_ARGUMENT);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, place(i, &tag));
    EXPECT_EQ(NULL_TAG, tag);
    // No DITTO_ID was added for an instance that does not exist.
    EXPECT_EQ(std::vector<int>{}, store_ditto_ids(block_.gco_data[i]));
    EXPECT_NE(std::string::npos, progress().find("ERROR : Error adding part ("));
}
}  // namespace
