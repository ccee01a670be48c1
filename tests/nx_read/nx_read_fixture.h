// The NX reader's tests: a clean NX stand-in session, the default options
// of vo2406_v4write's reader, the progress file captured in memory, a
// scratch folder for parts and environment variables set for one test.
#ifndef QX_TESTS_NX_READ_NX_READ_FIXTURE_H
#define QX_TESTS_NX_READ_NX_READ_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/frame/log_fixture.h"
#include "tests/gco/capture.h"
#include "tests/support/nx/nx_part_builder.h"

class NxReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nx_test_reset();
        capture_ = new ProgressCapture();
        g_run_log.progress_debug_enabled = 1;
        set_default_translator_options();
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of one test (two shards, two build
        // trees in one folder) out of each other's files.
        std::string name =
            std::string("nxr_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string((long)getpid());
        for (char &c : name)
            if (c == '/')
                c = '_';
        dir_ = std::filesystem::current_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        init_gco_block(&store_, 5);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        delete capture_;
        std::filesystem::remove_all(dir_);
        nx_test_reset();
    }
    // The progress file so far.
    std::string progress() { return capture_->text(); }
    bool logged(const std::string &text) { return progress().find(text) != std::string::npos; }
    std::string path(const std::string &file) const { return (dir_ / file).string(); }
    // Sets (or with a null value unsets) a variable until the end of the test.
    void env(const char *name, const char *value) { env_.set(name, value); }
    // Builds, saves and closes a part of the rows; the session stays up.
    void make_part(const std::string &file, int units, const std::vector<nxb_object> &rows)
    {
        ASSERT_EQ(0, nxb_build_part(path(file), units, rows, nullptr));
        ASSERT_EQ(0, UF_PART_close_all());
    }
    // Opens a saved part as the reader finds it.
    tag_t open_part(const std::string &file)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(path(file).c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        return part;
    }

    ProgressCapture *capture_ = nullptr;
    std::filesystem::path dir_;
    gco_block store_;
    qx_test::env_guard env_;
};

// Rows of a part.
inline nxb_object nxr_point(double x, double y, double z, int layer = 0)
{
    nxb_object o;
    o.type = 2;
    o.values = {x, y, z};
    o.layer = layer;
    return o;
}

inline nxb_object nxr_line(const std::vector<double> &v, int layer = 0)
{
    nxb_object o;
    o.type = 3;
    o.values = v;
    o.layer = layer;
    return o;
}

#endif
