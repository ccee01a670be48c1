// Detail sub-parts written through the NX stand-in: one part per detail,
// scale and mirror sense, nested details first, existing parts reused,
// failed saves and closes returned as their own status, and the writer's
// error state of the run kept. Stores open with the axis system and the
// views every real model has; parts go to a scratch directory. Lengths
// in millimetres (the model unit and the parts' unit).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/progress_capture.h"

namespace {
namespace fs = std::filesystem;

const double kSpIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

struct sp_point {
    double x, y, z;
};

// The store: an axis system and four views, then details of points and
// the dittos placing them.
struct sub_part_store {
    gco_block block;
    sub_part_store()
    {
        init_gco_block(&block, 1);
        add(ESPACE, 'n', nullptr);
        for (int i = 0; i < 4; i++)
            add(VIEW, 'n', nullptr);
    }
    ~sub_part_store() { free_gco_block(&block); }
    sub_part_store(const sub_part_store &) = delete;
    sub_part_store &operator=(const sub_part_store &) = delete;
    int add(int type, char usage, void *record)
    {
        int id = add_gco_entry(&block);
        gco_data &e = block.gco_data[id];
        e.he_id = id + 100;
        e.tg_id = -1;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        e.entity = record;
        return id;
    }
    // A detail of the points (members with usage 'g') and of the given
    // other members (nested dittos).
    int detail(const char *name, const std::vector<sp_point> &points, std::vector<int> others = {})
    {
        std::vector<int32_t> members;
        for (const sp_point &p : points) {
            const double xyz[3] = {p.x, p.y, p.z};
            members.push_back(add(POINT, 'g', create_point(101, xyz)));
        }
        members.insert(members.end(), others.begin(), others.end());
        int id = add(DETAIL, 'n', create_detail(2700, static_cast<int>(members.size()), members.data()));
        if (name)
            add_tag_attribute(block.gco_data, id, name);
        return id;
    }
    // A ditto: usage 'n' on the model, 'g' inside a detail. The placement
    // holds no scale (the reader divides it out).
    int ditto(int detail_id, double scale, const double placement[12] = kSpIdentity, char usage = 'n')
    {
        return add(DITTO, usage, create_ditto(2710, detail_id, scale, placement));
    }
    // A detail that holds only a ditto of itself: its member list is made
    // after the ditto that names it.
    int self_placing(const char *name)
    {
        int id = add(DETAIL, 'n', create_detail(0));
        add_tag_attribute(block.gco_data, id, name);
        int inner = ditto(id, 2.0, kSpIdentity, 'g');
        free_detail(reinterpret_cast<::detail **>(&block.gco_data[id].entity));
        int32_t member = inner;
        block.gco_data[id].entity = create_detail(2700, 1, &member);
        return id;
    }
};

// The points of a part file, in creation order; the part is closed again.
std::vector<sp_point> sp_points_of(const std::string &file)
{
    std::vector<sp_point> out;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load = {};
    int s = UF_PART_open(file.c_str(), &part, &load);
    UF_PART_free_load_status(&load);
    if (s != 0)
        return out;
    for (tag_t p = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_point_type, &p) == 0 && p != NULL_TAG;) {
        double xyz[3];
        if (UF_CURVE_ask_point_data(p, xyz) == 0)
            out.push_back({xyz[0], xyz[1], xyz[2]});
    }
    UF_PART_close(part, 1, 1);
    return out;
}

// The names of the reference sets of a part file; the part is closed again.
std::vector<std::string> sp_reference_sets_of(const std::string &file)
{
    std::vector<std::string> out;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load = {};
    int s = UF_PART_open(file.c_str(), &part, &load);
    UF_PART_free_load_status(&load);
    if (s != 0)
        return out;
    for (tag_t r = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_reference_set_type, &r) == 0 && r != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(r, name);
        out.push_back(name);
    }
    UF_PART_close(part, 1, 1);
    return out;
}

std::string sp_file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int sp_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

class DetailSubParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        dir_ = fs::temp_directory_path() / ("qx_subparts_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        unsetenv("QX_UG_SEARCH_PATH");
        unsetenv("QX_SEARCH_PATH");
        unsetenv("PDN_PATH");
        begin_run();
    }
    void TearDown() override
    {
        nx_test_reset();
        clear_sub_part_list();
        clear_detail_part_paths();
        reset_part_search_path();
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        unsetenv("QX_UG_SEARCH_PATH");
        fs::remove_all(dir_);
    }
    // A new writer run: NX started, the list empty, the top part in dir_,
    // which holds no part of an earlier run unless kept.
    void begin_run(bool keep_parts = false)
    {
        if (!keep_parts)
            for (const auto &f : fs::directory_iterator(dir_))
                if (f.is_regular_file())
                    fs::remove(f.path());
        nx_test_reset();
        clear_sub_part_list();
        clear_detail_part_paths();
        reset_part_search_path();
        int session = 0;
        ASSERT_EQ(0, init_ug_session(&session));
        snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s", (dir_ / "ASSY").string().c_str());
        nx_writer.write_error_count = 0;
        nx_writer.extra_error_count = 0;
        translator_options.write_status = 0;
    }
    int run_passes(sub_part_store &s)
    {
        nx_writer.first = 0;
        nx_writer.last = s.block.num_ents;
        return detail_sub_part_passes(&s.block);
    }
    std::string file(const std::string &name) const { return (dir_ / name).string(); }
    std::string progress() { return captured_progress(progress_); }
    FILE *progress_ = nullptr;
    fs::path dir_;
};

void sp_expect_points(const std::vector<sp_point> &got, const std::vector<sp_point> &want, double factor,
                      const std::string &what)
{
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t i = 0; i < want.size(); i++) {
        // Scaled copies: the exact product, to 1e-12 mm.
        EXPECT_NEAR(factor * want[i].x, got[i].x, 1e-12) << what << " point " << i;
        EXPECT_NEAR(factor * want[i].y, got[i].y, 1e-12) << what << " point " << i;
        EXPECT_NEAR(factor * want[i].z, got[i].z, 1e-12) << what << " point " << i;
    }
}

const std::vector<sp_point> kSpBracket = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 5, 0.25}};
const double kSpMirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, -100, 0, 0};
const double kSpTurned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};

// ---- one sub-part per detail, scale and mirror sense ---------------------

TEST_F(DetailSubParts, OnePartPerDetailScaleAndMirrorHoldingTheScaledCopy)
{
    struct placing {
        double scale;
        const double *matrix;
    };
    struct row {
        const char *what;
        std::vector<placing> dittos;
        // file name, scale x mirror of its content, dittos it lists
        std::vector<std::tuple<const char *, double, int>> parts;
    };
    const row rows[] = {
        {"two dittos at scale 1", {{1, kSpIdentity}, {1, kSpTurned}}, {{"BRACKET.prt", 1, 2}}},
        {"scales 1 and 2", {{1, kSpIdentity}, {2, kSpIdentity}}, {{"BRACKET.prt", 1, 1}, {"BRACKET_2.prt", 2, 1}}},
        {"a mirroring placement", {{1, kSpMirror}}, {{"BRACKET_-1.prt", -1, 1}}},
        {"mirrored at scale 2 and plain at 2",
         {{2, kSpMirror}, {2, kSpTurned}},
         {{"BRACKET_-2.prt", -2, 1}, {"BRACKET_2.prt", 2, 1}}},
        {"a scale of nine digits", {{0.123456789, kSpIdentity}}, {{"BRACKET_0.123457.prt", 0.123456789, 1}}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        begin_run();
        sub_part_store s;
        int d = s.detail("BRACKET", kSpBracket);
        std::vector<int> dittos;
        for (const placing &p : r.dittos)
            dittos.push_back(s.ditto(d, p.scale, p.matrix));
        ASSERT_EQ(0, run_passes(s)) << progress();
        size_t n = 0;
        for (const sub_part *p = sub_part_list_head(); p; p = p->next, n++) {
            ASSERT_LT(n, r.parts.size());
            EXPECT_EQ(file(std::get<0>(r.parts[n])), p->part_path);
            EXPECT_EQ(d, p->detail_id);
            EXPECT_EQ(0, p->part_state);
            EXPECT_EQ(std::get<2>(r.parts[n]), p->ditto_count);
            EXPECT_EQ(dittos[n], p->ditto_ids[0]);
            EXPECT_NEAR(std::get<1>(r.parts[n]), p->part_scale * p->mirror, 1e-15);
            sp_expect_points(sp_points_of(p->part_path), kSpBracket, std::get<1>(r.parts[n]), p->part_path);
        }
        EXPECT_EQ(r.parts.size(), n);
        // The store is as it was: members stay inside their detail.
        for (int i = 0; i < s.block.num_ents; i++) {
            if (s.block.gco_data[i].header->entity_type == POINT) {
                EXPECT_EQ('g', s.block.gco_data[i].header->usage) << i;
            }
        }
        // No part stays loaded once its sub-part is written.
        EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part());
    }
}

TEST_F(DetailSubParts, NestedDetailsAreWrittenFirstAtTheProductOfTheirScales)
{
    struct row {
        const double *outer_matrix;
        const char *outer_file, *inner_file;
        double factor;  // the inner part's scale x mirror: 2 x 3, mirrored by the outer placement or not
    };
    const row rows[] = {{kSpTurned, "BRACKET_2.prt", "PIN_6.prt", 6.0},
                        {kSpMirror, "BRACKET_-2.prt", "PIN_-6.prt", -6.0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.inner_file);
        begin_run();
        sub_part_store s;
        const std::vector<sp_point> pin = {{0, 0, 0}, {0, 0, 5}};
        int inner_detail = s.detail("PIN", pin);
        const double at_corner[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 10, 0};
        int inner = s.ditto(inner_detail, 3.0, at_corner, 'g');
        int outer_detail = s.detail("BRACKET", kSpBracket, {inner});
        int outer = s.ditto(outer_detail, 2.0, r.outer_matrix);
        ASSERT_EQ(0, run_passes(s)) << progress();
        const sub_part *first = sub_part_list_head();
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, first->next);
        EXPECT_EQ(outer, first->ditto_ids[0]);
        EXPECT_EQ(file(r.outer_file), first->part_path);
        EXPECT_EQ(inner, first->next->ditto_ids[0]);
        EXPECT_EQ(file(r.inner_file), first->next->part_path);
        EXPECT_DOUBLE_EQ(6.0, first->next->part_scale);
        sp_expect_points(sp_points_of(first->next->part_path), pin, r.factor, "nested");
        sp_expect_points(sp_points_of(first->part_path), kSpBracket, r.factor / 3.0, "outer");
        // The nested part is opened (and written) before the part that places it.
        const std::string log = progress();
        const size_t nested_open = log.find("INFO : NX part file " + file(r.inner_file));
        ASSERT_NE(std::string::npos, nested_open) << log;
        EXPECT_LT(nested_open, log.find("INFO : NX part file " + file(r.outer_file))) << log;
    }
}

TEST_F(DetailSubParts, ADetailThatPlacesItselfIsReportedAndTheRunGoesOn)
{
    sub_part_store s;
    int d = s.self_placing("LOOP");
    int other = s.detail("PLAIN", {{1, 2, 3}});
    s.ditto(d, 1.0);
    s.ditto(other, 1.0);
    ASSERT_EQ(0, run_passes(s)) << progress();
    const std::string log = progress();
    EXPECT_EQ(1, sp_count(log, "places detail " + std::to_string(d) + " inside itself")) << log;
    EXPECT_TRUE(fs::exists(file("LOOP.prt")));
    sp_expect_points(sp_points_of(file("PLAIN.prt")), {{1, 2, 3}}, 1.0, "PLAIN");
    // The refused ditto is counted among the run's errors.
    EXPECT_GE(nx_writer.extra_error_count, 1);
}

TEST_F(DetailSubParts, TwoDetailsOfOneNameKeepPartsOfTheirOwn)
{
    sub_part_store s;
    int a = s.detail("BLOCK", {{1, 1, 1}});
    int b = s.detail("BLOCK", {{2, 2, 2}, {3, 3, 3}});
    s.ditto(a, 1.0);
    s.ditto(b, 1.0);
    ASSERT_EQ(0, run_passes(s)) << progress();
    const sub_part *first = sub_part_list_head();
    ASSERT_TRUE(first && first->next);
    EXPECT_EQ(file("BLOCK.prt"), first->part_path);
    EXPECT_EQ(file("BLOCK_1.prt"), first->next->part_path);
    sp_expect_points(sp_points_of(file("BLOCK.prt")), {{1, 1, 1}}, 1.0, "first");
    sp_expect_points(sp_points_of(file("BLOCK_1.prt")), {{2, 2, 2}, {3, 3, 3}}, 1.0, "second");
}

// ---- parts that exist already ---------------------------------------------

TEST_F(DetailSubParts, AnExistingPartIsReusedUnlessPartsAreToBeDeleted)
{
    const fs::path library = dir_ / "library";
    fs::create_directories(library);
    {
        sub_part_store s;
        s.ditto(s.detail("BRACKET", kSpBracket), 1.0);
        ASSERT_EQ(0, run_passes(s));
        fs::rename(file("BRACKET.prt"), library / "BRACKET.prt");
    }
    const std::string before = sp_file_bytes((library / "BRACKET.prt").string());
    setenv("QX_UG_SEARCH_PATH", library.string().c_str(), 1);
    for (int delete_parts = 0; delete_parts < 2; delete_parts++) {
        SCOPED_TRACE(delete_parts ? "delete_parts" : "default");
        begin_run(true);
        translator_options.delete_parts = delete_parts;
        translator_options.mprops = 1;
        sub_part_store s;
        int d = s.detail("BRACKET", kSpBracket);
        s.ditto(d, 1.0);
        s.ditto(d, 1.0, kSpTurned);
        ASSERT_EQ(0, run_passes(s)) << progress();
        const sub_part *p = sub_part_list_head();
        ASSERT_NE(nullptr, p);
        // One record for both dittos, also when the file is found in another
        // directory than the top part's.
        EXPECT_EQ(nullptr, p->next);
        EXPECT_EQ(2, p->ditto_count);
        const std::string log = progress();
        if (!delete_parts) {
            EXPECT_EQ(1, p->part_state);
            EXPECT_EQ((library / "BRACKET.prt").string(), p->part_path);
            EXPECT_EQ(1, sp_count(log, "WARNING : Sub-part " + file("BRACKET.prt") + " already exists\n")) << log;
            EXPECT_FALSE(fs::exists(file("BRACKET.prt")));
        } else {
            EXPECT_EQ(0, p->part_state);
            EXPECT_EQ(file("BRACKET.prt"), p->part_path);
            sp_expect_points(sp_points_of(p->part_path), kSpBracket, 1.0, "rewritten");
        }
        EXPECT_EQ(before, sp_file_bytes((library / "BRACKET.prt").string()));
        // The part opened for its mass properties is not left loaded.
        EXPECT_EQ(NULL_TAG, UF_PART_ask_part_tag((library / "BRACKET.prt").string().c_str()));
    }
}

// ---- failures ---------------------------------------------------------------

TEST_F(DetailSubParts, AFailedSaveOrCloseIsReturnedAsItsOwnStatusAndTheRunsErrorsAreKept)
{
    struct row {
        const char *function;
        int passes;  // calls that still succeed (opening the part saves and closes once)
        int status;
        int want;
    };
    const row rows[] = {
        {"UF_PART_save", 1, NX_ERR_WRITE_FAILED, NX_ERR_WRITE_FAILED},
        {"UF_PART_save", 2, NX_ERR_NO_MEMORY, NX_ERR_NO_MEMORY},
        {"UF_PART_close", 1, NX_ERR_BAD_TAG, NX_ERR_BAD_TAG},
        {"UF_PART_new", 0, NX_ERR_WRITE_FAILED, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.function) + " after " + std::to_string(r.passes));
        begin_run();
        // Errors the run had before the sub-parts.
        translator_options.write_status = 1;
        nx_writer.write_error_count = 3;
        sub_part_store s;
        int d = s.detail("BRACKET", kSpBracket);
        int placed = s.ditto(d, 2.0);
        nx_test_fail_after(r.function, r.passes, r.status);
        EXPECT_EQ(r.want, create_detail_sub_part(&s.block, s.block.num_ents, placed, d, kSpIdentity, 2.0, 0))
            << progress();
        nx_test_fail_next(r.function, 0);
        EXPECT_EQ(1, translator_options.write_status);
        EXPECT_EQ(3, nx_writer.write_error_count);
        EXPECT_GE(nx_writer.extra_error_count, 1);
        EXPECT_FALSE(fs::exists(file("BRACKET_2.prt")));
        EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part());
        // No half-written temporary part is left beside the file either.
        int left = 0;
        for (const auto &f : fs::directory_iterator(dir_))
            left += f.path().filename().string().find("BRACKET") != std::string::npos;
        EXPECT_EQ(0, left);
    }
    // The driver ends the writer on a failed sub-part.
    begin_run();
    sub_part_store s;
    s.ditto(s.detail("BRACKET", kSpBracket), 1.0);
    nx_test_fail_after("UF_PART_save", 1, NX_ERR_WRITE_FAILED);
    EXPECT_EQ(-1, run_passes(s));
    EXPECT_EQ(1, sp_count(progress(), "ERROR : Error creating scaled detail \n"));
}

TEST_F(DetailSubParts, ErrorsInsideASubPartAreCountedForTheRun)
{
    sub_part_store s;
    int inner_detail = s.detail("PIN", {{0, 0, 0}});
    int inner = s.ditto(inner_detail, 1.0, kSpIdentity, 'g');
    s.ditto(s.detail("BRACKET", kSpBracket, {inner}), 1.0);
    // One point of the outer part that NX refuses: an error of that
    // sub-part, which is still saved with the rest.
    nx_test_fail_after("UF_CURVE_create_point", 1, NX_ERR_BAD_ARGUMENT);
    ASSERT_EQ(0, run_passes(s));
    EXPECT_EQ(0, nx_writer.write_error_count);
    EXPECT_EQ(0, translator_options.write_status);
    EXPECT_GE(nx_writer.extra_error_count, 1);
    std::vector<sp_point> kept = kSpBracket;
    kept.erase(kept.begin());
    sp_expect_points(sp_points_of(file("BRACKET.prt")), kept, 1.0, "outer");
}

// ---- reference sets of empty details -----------------------------------------

TEST_F(DetailSubParts, AnEmptyDetailGetsTheAssemblyReferenceSetOfATwoCharacterName)
{
    struct row {
        const char *name;
        std::vector<std::string> sets;
    };
    // Every saved sub-part also gets the model reference set of the
    // customer default (MODEL) when it has none.
    const row rows[] = {{"MODEL", {"MODEL"}}, {"AS", {"MODEL", "AS"}}, {"M", {"MODEL"}}, {"", {"MODEL"}}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        begin_run();
        snprintf(translator_options.assy_ref_set, sizeof translator_options.assy_ref_set, "%s", r.name);
        sub_part_store s;
        s.ditto(s.detail("EMPTY", {}), 1.0);
        s.ditto(s.detail("FULL", {{1, 1, 1}}), 1.0);
        ASSERT_EQ(0, run_passes(s)) << progress();
        EXPECT_EQ(r.sets, sp_reference_sets_of(file("EMPTY.prt")));
        EXPECT_EQ(std::vector<std::string>{"MODEL"}, sp_reference_sets_of(file("FULL.prt")));
    }
}

TEST_F(DetailSubParts, TheSummaryListsEveryPartWithItsDittos)
{
    sub_part_store s;
    int d = s.detail("BRACKET", kSpBracket);
    int a = s.ditto(d, 1.0), b = s.ditto(d, 1.0, kSpTurned), c = s.ditto(d, 2.0);
    ASSERT_EQ(0, run_passes(s));
    print_part_processing_summary();
    const std::string log = progress();
    char line[256];
    snprintf(line, sizeof line, "|%7d   |%7d    | %-6s| %-30s| %-30s|\n", a, d, "New", "BRACKET.prt", "BRACKET");
    EXPECT_EQ(1, sp_count(log, line)) << log;
    snprintf(line, sizeof line, "|%7d   |           |       |                               | %-30s|\n", b, "BRACKET");
    EXPECT_EQ(1, sp_count(log, line)) << log;
    snprintf(line, sizeof line, "|%7d   |%7d    | %-6s| %-30s| %-30s|\n", c, d, "New", "BRACKET_2.prt", "BRACKET_2");
    EXPECT_EQ(1, sp_count(log, line)) << log;
}
}  // namespace
