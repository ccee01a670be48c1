// The PMI stroking tests' scratch folder: under the build tree, named with
// the test suite, the test and the process id (the shards of one test
// program run at once in one folder), made when asked.
#ifndef QX_TESTS_PLUGIN_PMI_PMI_TEST_SCRATCH_H
#define QX_TESTS_PLUGIN_PMI_PMI_TEST_SCRATCH_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string pmi_test_scratch_dir()
{
    const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
    const char *bin = getenv("QX_BINARY_DIR");
    const std::string dir =
        std::string(bin ? bin : "/tmp") + "/" + t->test_suite_name() + "_" + t->name() + "_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

#endif
