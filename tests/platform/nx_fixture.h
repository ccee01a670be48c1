// A clean stand-in session and a scratch directory per test.
#ifndef QX_TESTS_PLATFORM_NX_FIXTURE_H
#define QX_TESTS_PLATFORM_NX_FIXTURE_H

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_part.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class NxPartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("nx_tmp_") + info->test_suite_name() + "_" + info->name();
        for (char &c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::current_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        nx_test_reset();
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string &file) const { return (dir / file).string(); }
    // The work part saved, the session started again and the file opened:
    // the part's new tag.
    tag_t save_and_reopen(const std::string &file)
    {
        EXPECT_EQ(0, UF_PART_save());
        nx_test_reset();
        EXPECT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        return part;
    }
    static std::string read_file(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write_file(const std::string &p, const std::string &text)
    {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    std::filesystem::path dir;
};

// A clean stand-in session whose kernel starts and ends empty too, for
// tests that make, transmit or receive bodies.
class NxKernelPartTest : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
    }
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
};

// The objects of a list, in order; the list is deleted.
inline std::vector<tag_t> nx_list_objects(uf_list_p_t *list)
{
    int n = 0;
    UF_MODL_ask_list_count(*list, &n);
    std::vector<tag_t> out(n > 0 ? n : 0);
    for (int i = 0; i < n; i++)
        UF_MODL_ask_list_item(*list, i, &out[i]);
    UF_MODL_delete_list(list);
    return out;
}

// The code a call of the NX object interface throws (its message never
// empty), 0 when it throws none.
inline int nx_open_thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const nx_open::exception &e) {
        EXPECT_FALSE(e.message.empty());
        return e.code;
    }
    return 0;
}

#endif
