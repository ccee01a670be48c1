// A store filled in code, a progress file captured in memory, a clean NX
// stand-in session and a temporary folder for the output part.
#ifndef QX_TESTS_NX_WRITE_WRITER_FIXTURE_H
#define QX_TESTS_NX_WRITE_WRITER_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/progress_capture.h"

// An environment variable set for the life of the object.
struct scoped_env {
    std::string name;
    scoped_env(const char *n, const std::string &v) : name(n) { setenv(n, v.c_str(), 1); }
    ~scoped_env() { unsetenv(name.c_str()); }
};

// One object read back from a saved part.
struct read_object {
    int type;
    int layer;
    int blank;
    std::string name;
    tag_t tag;
};

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nx_test_reset();
        reset_run_log_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        dir_ =
            std::filesystem::temp_directory_path() / ("qx_nxw_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        std::filesystem::remove_all(dir_);
        nx_test_reset();
    }
    std::string progress() { return captured_progress(progress_); }
    // An initialised session with a new millimetre part, for tests that
    // call single writers.
    void open_new_part()
    {
        ASSERT_EQ(UF_initialize(), 0);
        tag_t p = NULL_TAG;
        ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
    }
    std::string part(const char *name = "out.prt") { return (dir_ / name).string(); }

    int add(int type, void *record, int layer = 1, const char *tag = nullptr)
    {
        int id = add_gco_entry(&store_);
        gco_data *e = &store_.gco_data[id];
        e->he_id = id;
        e->header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'n');
        e->entity = record;
        if (tag)
            add_tag_attribute(store_.gco_data, id, tag);
        return id;
    }
    int add_point(double x, double y, double z, int layer = 1, const char *tag = nullptr)
    {
        return add(POINT, create_point(100, x, y, z), layer, tag);
    }
    int add_line(const double a[3], const double b[3], int layer = 1)
    {
        return add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), layer);
    }
    int add_arc(double cx, double cy, double r, double start, double end, int layer = 1)
    {
        double vertex[3] = {cx, cy, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return add(CONIC, create_conic(200, vertex, r, start, end, orient), layer);
    }

    // Opens a saved part in a fresh session and lists its curves and points.
    std::vector<read_object> read_back(const std::string &file)
    {
        nx_test_reset();
        std::vector<read_object> out;
        if (UF_initialize() != 0)
            return out;
        tag_t p = NULL_TAG;
        UF_PART_load_status_t load = {};
        int s = UF_PART_open(file.c_str(), &p, &load);
        UF_PART_free_load_status(&load);
        if (s != 0)
            return out;
        for (tag_t o = UF_OBJ_cycle_all(p, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(p, o)) {
            int type = 0, sub = 0;
            UF_OBJ_ask_type_and_subtype(o, &type, &sub);
            if (type != UF_point_type && type != UF_line_type && type != UF_circle_type && type != UF_conic_type)
                continue;
            UF_OBJ_disp_props_t d = {};
            UF_OBJ_ask_display_properties(o, &d);
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(o, name);
            out.push_back({type, d.layer, d.blank_status, name, o});
        }
        return out;
    }

    gco_block store_{};
    std::filesystem::path dir_;

private:
    FILE *progress_ = nullptr;
};

#endif
