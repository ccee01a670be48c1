// The search path list: its sources in order, ';' lists and files of
// paths, growth, and the printout.
#include "frame/log/run_log.h"
#include "frame/log/search_paths.h"
#include "frame/log/translator_options.h"
#include "tests/frame/log_fixture.h"
#include "tests/support/store/refused_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Gives each test an empty list, default options and an open progress file. The member order
// matters, because log_path is initialised from dir. The list is released in the destructor, so a
// test frees it by hand only when it wants to fill it again.
struct search_fixture {
    qx_test::scratch_dir dir;
    qx_test::env_guard env;
    std::string log_path = dir.file("p.log");
    search_path_list list = {0, 0, nullptr};
    search_fixture()
    {
        reset_run_log_state();
        set_default_translator_options();
        // The three variables are cleared so that settings on the machine running the tests cannot
        // supply a path.
        env.set("QX_SEARCH_PATH", nullptr);
        env.set("PDN_PATH", nullptr);
        env.set("QX_CATIA_SEARCH_PATH", nullptr);
        g_run_log.progress_file = fopen(log_path.c_str(), "w");
    }
    ~search_fixture()
    {
        free_search_paths(&list);
        // The options are global, and SourcesInOrder leaves a search path in them that would
        // override the environment in later tests.
        set_default_translator_options();
        if (g_run_log.progress_file)
            fclose(g_run_log.progress_file);
        g_run_log.progress_file = nullptr;
    }
    // Copies the strings, so the result stays valid after the list is freed. An empty list with a
    // null pointer gives an empty vector.
    std::vector<std::string> entries() const { return std::vector<std::string>(list.items, list.items + list.count); }
    std::string log()
    {
        // The file stays open for further messages, so the buffer has to be flushed before the
        // text is read back through the path. The result holds everything logged since the fixture
        // was built.
        fflush(g_run_log.progress_file);
        return qx_test::read_file(log_path);
    }
};
}  // namespace

TEST(SearchPaths, SourcesInOrder)
{
    // The first source that is set supplies the whole list, and sources are not merged.
    // QX_SEARCH_PATH goes before PDN_PATH, the variable named in the call before both, and the
    // option before the environment. Earlier settings stay in place while stronger ones are added,
    // so each step shows one override.
    search_fixture f;
    f.env.set("QX_SEARCH_PATH", "/general");
    f.env.set("PDN_PATH", "/pdn");
    EXPECT_EQ(get_search_paths("QX_CATIA_SEARCH_PATH", &f.list), 1);
    EXPECT_EQ(f.entries(), std::vector<std::string>{"/general"});
    free_search_paths(&f.list);

    f.env.set("QX_CATIA_SEARCH_PATH", "/catia");
    EXPECT_EQ(get_search_paths("QX_CATIA_SEARCH_PATH", &f.list), 1);
    EXPECT_EQ(f.entries(), std::vector<std::string>{"/catia"});
    free_search_paths(&f.list);

    translator_options.search_path = strdup("/given");  // the command line wins
    EXPECT_EQ(get_search_paths("QX_CATIA_SEARCH_PATH", &f.list), 1);
    EXPECT_EQ(f.entries(), std::vector<std::string>{"/given"});
}

TEST(SearchPaths, NoSourceWarnsAndGivesAnEmptyList)
{
    search_fixture f;
    EXPECT_EQ(get_search_paths("QX_CATIA_SEARCH_PATH", &f.list), 0);
    EXPECT_EQ(f.list.count, 0);
    EXPECT_EQ(f.log(),
              "No search path defined\n"
              "          Will attempt to find Parts in current directory\n\n"
              "          Refer to Trannex documentation on setting search path\n");
    f.env.set("QX_SEARCH_PATH", ";;;");  // only separators: no entry either
    free_search_paths(&f.list);
    // A null name means that there is no specific variable to try first, which leaves the general
    // ones.
    EXPECT_EQ(get_search_paths(nullptr, &f.list), 0);
}

TEST(SearchPaths, SemicolonListSkipsEmptyPiecesAndIsPrinted)
{
    search_fixture f;
    // Splits into "/a", an empty piece, "/b dir" and an empty piece after the last separator, so
    // two entries remain. The blank inside a path does not split it.
    f.env.set("QX_SEARCH_PATH", "/a;;/b dir;");
    EXPECT_EQ(get_search_paths(nullptr, &f.list), 2);
    EXPECT_EQ(f.entries(), (std::vector<std::string>{"/a", "/b dir"}));
    EXPECT_EQ(f.log(), "\nSearch paths are (in order):\n    /a\n    /b dir\n\n");
}

TEST(SearchPaths, FileOfPathsGivesOneEntryPerLine)
{
    search_fixture f;
    std::string file = f.dir.file("paths.txt");
    // Within a file the line end is the separator, so "/one;x" stays one entry. The carriage
    // return is stripped, the blank line is skipped, and the last line counts without a newline.
    qx_test::write_file(file, "/one;x\r\n/two\n\n/three");
    f.env.set("QX_SEARCH_PATH", file.c_str());
    EXPECT_EQ(get_search_paths(nullptr, &f.list), 3);
    EXPECT_EQ(f.entries(), (std::vector<std::string>{"/one;x", "/two", "/three"}));
}

TEST(SearchPaths, ElevenEntriesGrowTheListOnceTo20)
{
    search_fixture f;
    std::string text;
    for (int i = 0; i < 11; i++)
        text += "/d" + std::to_string(i) + ";";
    f.env.set("PDN_PATH", text.c_str());
    EXPECT_EQ(get_search_paths(nullptr, &f.list), 11);
    // Capacity runs ahead of count here, leaving nine spare slots that entries() does not touch.
    EXPECT_EQ(f.list.capacity, 20);
    EXPECT_EQ(f.entries().back(), "/d10");
}

// A search path naming a file of paths past the settings bound is refused
// with a line, as a file that cannot be read; a FIFO, a folder or a device
// is no file of paths and is taken at once as the one directory it names.
TEST(SearchPaths, AFileOfPathsIsReadOnlyWithinTheBound)
{
    search_fixture f;
    for (const refused_file &c : make_refused_files(f.dir.path)) {
        SCOPED_TRACE(c.kind);
        f.env.set("QX_SEARCH_PATH", c.path.c_str());
        // The clock starts right before the call, so the time limit covers the lookup alone.
        // Opening a FIFO that has no writer would normally block.
        auto start = std::chrono::steady_clock::now();
        int n = get_search_paths(nullptr, &f.list);
        expect_prompt(start, c);
        if (std::string(c.refusal) == "is too large") {
            // The refusal has its own negative result, so a caller can tell it from 0, which means
            // that no path was found.
            EXPECT_EQ(n, -2);
            // The log keeps growing over the loop, so the line is searched for with the path of
            // this case instead of comparing the whole text.
            EXPECT_NE(f.log().find("Error - search path file " + c.path + " is too large - not read\n"),
                      std::string::npos)
                << f.log();
        } else {
            EXPECT_EQ(n, 1);
            EXPECT_EQ(f.entries(), std::vector<std::string>{c.path});
        }
        // The same list is filled again in the next round, so it is released after a refusal as
        // well.
        free_search_paths(&f.list);
    }
}
