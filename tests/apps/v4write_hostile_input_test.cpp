// vo2406_v4write given names that would make it destroy what it reads,
// write through links or over devices, or hang on a device or a FIFO: each
// is refused with a clear message and a true completion code, and every
// file that was there before is as it was.
#include "run_program.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_part_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct hostile_case {
    const char *what;
    std::function<void(const std::string &dir)> set_up;  // links, FIFOs and folders to meet
    std::vector<std::string> words;                      // after the program's name
    const char *message;                                 // in the progress file
    int code;
};

// Every regular file of the folder and its bytes, and the kind of every
// other entry.
std::map<std::string, std::string> folder_state(const std::string &dir)
{
    std::map<std::string, std::string> state;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        struct stat st;
        if (lstat(e.path().c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
            state[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
        else if (S_ISFIFO(st.st_mode))
            state[name] = "fifo";
        else if (S_ISDIR(st.st_mode))
            state[name] = "folder";
        else
            state[name] = read_file(e.path().string());
    }
    return state;
}

void make_fifo(const std::string &path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

}  // namespace

TEST(V4writeHostileInput, NamesThatWouldHarmAFileAreRefusedAndNothingIsLost)
{
    const std::string conf = "qx_confirm7";
    const hostile_case cases[] = {
        {"output is the input",
         nullptr,
         {"part.prt", "part.prt", "T", "noditto"},
         "Error - the CATIA file part.prt names the NX input part part.prt - nothing written\n",
         1},
        {"output is the input by another spelling",
         nullptr,
         {"part.prt", "./sub/../part.prt", "T", "noditto"},
         "names the NX input part part.prt - nothing written\n",
         1},
        {"output is a link to the input",
         [](const std::string &d) { symlink("part.prt", (d + "/link.model").c_str()); },
         {"part.prt", "link.model", "T", "noditto"},
         "names the NX input part part.prt - nothing written\n",
         1},
        {"output is a FIFO",
         [](const std::string &d) { make_fifo(d + "/o.model"); },
         {"part.prt", "o.model", "T", "noditto"},
         "Error: the model file o.model exists and is not a regular file - not written\n",
         1},
        {"output is a folder",
         [](const std::string &d) { std::filesystem::create_directory(d + "/o.model"); },
         {"part.prt", "o.model", "T", "noditto"},
         "Error: the model file o.model exists and is not a regular file - not written\n",
         1},
        {"properties file is a link",
         [](const std::string &d) { symlink("victim.txt", (d + "/o.props").c_str()); },
         {"part.prt", "o.model", "T", "noditto", "gvp"},
         "Error: cannot create the properties file o.props - it is not a regular file\n",
         1},
        {"face check points file is a FIFO",
         [](const std::string &d) { make_fifo(d + "/o.fcp"); },
         {"part.prt", "o.model", "T", "noditto", "surf_check"},
         "Error: cannot create the face check points file o.fcp - it is not a regular file\n",
         1},
        {"confirm file is a link",
         [](const std::string &d) { symlink("victim.txt", (d + "/qx_confirm7").c_str()); },
         {"part.prt", "o.model", "T", "noditto", "confirm", "7"},
         "it is not a regular file\n",
         1},
        {"mask file is a device",
         nullptr,
         {"part.prt", "o.model", "T", "noditto", "mask", "/dev/zero"},
         "Warning: mask file /dev/zero is not a regular file - every entity and layer selected\n",
         0},
        {"mask file is a FIFO",
         [](const std::string &d) { make_fifo(d + "/mask.fifo"); },
         {"part.prt", "o.model", "T", "noditto", "mask", "mask.fifo"},
         "Warning: mask file mask.fifo is not a regular file - every entity and layer selected\n",
         0},
        {"start part is a device",
         nullptr,
         {"part.prt", "o.model", "T", "noditto", "startpart", "/dev/zero"},
         "Error STARTPART /dev/zero is not a regular file\n",
         1},
        {"start part is a FIFO",
         [](const std::string &d) { make_fifo(d + "/start.model"); },
         {"part.prt", "o.model", "T", "noditto", "startpart", "start.model"},
         "Error STARTPART start.model is not a regular file\n",
         1},
        {"start part whose MODEL pointer record is damaged",
         [](const std::string &d) {
             tmw_file f;
             tmw_model start = tmw_example_model("START", TMW_AIX, 1.0);
             tmw_add_model(f, start);
             tmw_end_models(f);
             // ASCII blanks where the reader allows zeros or EBCDIC blanks.
             tmw_set_word(f, f.models[0].model_pointer, 3, 0x20202020u);
             ASSERT_TRUE(tmw_write(f, d + "/damaged.model"));
         },
         {"part.prt", "o.model", "T", "noditto", "startpart", "damaged.model"},
         "Error failed to read STARTPART damaged.model\n",
         1},
        {"start part is a folder",
         [](const std::string &d) { std::filesystem::create_directory(d + "/sp"); },
         {"part.prt", "o.model", "T", "noditto", "startpart", "sp"},
         "Error STARTPART sp is not a regular file\n",
         1},
    };
    for (const hostile_case &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir s;
        std::filesystem::create_directory(s.path("sub"));
        nx_test_reset();
        std::vector<nxb_object> rows(3);
        for (size_t i = 0; i < rows.size(); i++)
            rows[i].type = UF_point_type, rows[i].values = {double(i), 1.0, 2.0};
        ASSERT_EQ(0, nxb_build_part(s.path("part.prt"), 1, rows, nullptr));
        nx_test_reset();
        FILE *v = fopen(s.path("victim.txt").c_str(), "wb");
        ASSERT_NE(v, nullptr);
        fputs("a file the run must not touch\n", v);
        fclose(v);
        if (c.set_up)
            c.set_up(s.dir);
        std::map<std::string, std::string> before = folder_state(s.dir);
        program_run r = run_program(V4WRITE_PROGRAM, c.words, s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(r.exit_code, c.code) << r.output << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(last_line(log), "UG->CATIA returning completion code " + std::to_string(c.code));
        // What was there is as it was; only the progress file and a model
        // written under a name that was free may be new.
        std::map<std::string, std::string> after = folder_state(s.dir);
        after.erase("qxcprogressuc.log");
        if (!before.count("o.model"))
            after.erase("o.model");
        if (!before.count("o.props"))
            after.erase("o.props");
        if (!before.count("o.fcp"))
            after.erase("o.fcp");
        if (!before.count(conf))
            after.erase(conf);
        EXPECT_EQ(after, before);
    }
}

// A progress file on a full disk loses lines: the run cannot say what it
// did, so it does not end with 0.
TEST(V4writeHostileInput, AProgressFileThatRefusesLinesMakesTheCodeNonZero)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    scratch_dir s;
    nx_test_reset();
    std::vector<nxb_object> rows(2);
    for (size_t i = 0; i < rows.size(); i++)
        rows[i].type = UF_point_type, rows[i].values = {double(i), 1.0, 2.0};
    ASSERT_EQ(0, nxb_build_part(s.path("part.prt"), 1, rows, nullptr));
    nx_test_reset();
    program_run clean = run_program(V4WRITE_PROGRAM, {"part.prt", "o.model", "T", "noditto"}, s.dir,
                                    {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    ASSERT_EQ(clean.exit_code, 0) << clean.output;
    program_run full =
        run_program(V4WRITE_PROGRAM, {"part.prt", "o2.model", "T", "noditto", "progress_file", "/dev/full"}, s.dir,
                    {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    EXPECT_EQ(full.exit_code, 1) << full.output;
}

namespace {

#if !defined(__SANITIZE_ADDRESS__)
// The smallest address space, in kilobytes, in which the program gets as
// far as its main: the loader maps the shared libraries first, and how much
// they take depends on the build, so it is found by halving, once per
// program.
long loader_need_kb(const std::string &program, const std::string &dir)
{
    static std::map<std::string, long> known;
    auto it = known.find(program);
    if (it != known.end())
        return it->second;
    auto starts = [&](long kb) {
        program_run r = run_program("/bin/sh", {"-c", "ulimit -v " + std::to_string(kb) + " && exec \"$0\"", program},
                                    dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
        return r.output.find("error while loading shared libraries") == std::string::npos && r.exit_code < 126;
    };
    long low = 4000, high = 4000000;
    if (!starts(high))
        return known[program] = 16000;
    while (high - low > 250) {
        const long mid = (low + high) / 2;
        (starts(mid) ? high : low) = mid;
    }
    return known[program] = high;
}
#endif

// One run of program with its memory held to a limit: under the address
// sanitizer, whose allocator ignores address-space limits, by refusing any
// one allocation above limit_mb; else by the address space, a hundred times
// the same figure in kilobytes of headroom above what the loader needs.
program_run run_with_memory_limit(const std::string &program, const std::vector<std::string> &args,
                                  const std::string &dir, int limit_mb)
{
    std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}};
#if defined(__SANITIZE_ADDRESS__)
    const char *given = getenv("ASAN_OPTIONS");
    std::string options = given && *given ? std::string(given) + ":" : std::string();
    options += "allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(limit_mb);
    env.push_back({"ASAN_OPTIONS", options});
    return run_program(program, args, dir, env);
#else
    std::vector<std::string> words = {
        "-c", "ulimit -v " + std::to_string(loader_need_kb(program, dir) + 2000 * limit_mb) + " && exec \"$0\" \"$@\"",
        program};
    words.insert(words.end(), args.begin(), args.end());
    return run_program("/bin/sh", words, dir, env);
#endif
}

}  // namespace

// Out of memory at any point of either road: the run either ends clean with
// everything written, or says so with a non-zero code that its progress file
// repeats, and the confirm file says the same. Never a short file and 0.
TEST(V4writeHostileInput, RunningOutOfMemoryNeverEndsClean)
{
    scratch_dir s;
    const tmw_model model = tmw_bulk_model(20000, 20000, TMW_AIX);
    program_run made = write_part_of_model(model, s.dir, "bulk.model", "bulk.prt");
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const std::string full_part = read_file(s.path("bulk.prt"));
    program_run clean = run_program(V4WRITE_PROGRAM, {"bulk.prt", "full.model", "T", "noditto"}, s.dir,
                                    {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    ASSERT_EQ(clean.exit_code, 0) << clean.output;
    const auto full_model_size = std::filesystem::file_size(s.path("full.model"));

    int failed_runs = 0;
    for (int limit_mb : {2, 8}) {
        SCOPED_TRACE("limit " + std::to_string(limit_mb));
        std::filesystem::remove(s.path("qxcprogressuc.log"));
        std::filesystem::remove(s.path("qx_confirm3"));
        std::filesystem::remove(s.path("o.model"));
        program_run w = run_with_memory_limit(V4WRITE_PROGRAM, {"bulk.prt", "o.model", "T", "noditto", "confirm", "3"},
                                              s.dir, limit_mb);
        std::string log = read_file(s.path("qxcprogressuc.log"));
        ASSERT_TRUE(w.exit_code == 0 || w.exit_code == 1) << w.output << log;
        EXPECT_EQ(last_line(log), "UG->CATIA returning completion code " + std::to_string(w.exit_code));
        std::string confirm = read_file(s.path("qx_confirm3"));
        EXPECT_EQ(confirm.substr(0, 2) == "0,", w.exit_code == 0) << confirm;
        if (w.exit_code == 0) {
            ASSERT_TRUE(std::filesystem::exists(s.path("o.model"))) << log;
            EXPECT_EQ(std::filesystem::file_size(s.path("o.model")), full_model_size) << log;
        } else {
            failed_runs++;
            EXPECT_NE(log.find("emory"), std::string::npos) << log;
        }
        // The part read is never touched.
        EXPECT_EQ(read_file(s.path("bulk.prt")), full_part);

        std::filesystem::remove(s.path("qxcprogresscu.log"));
        std::filesystem::remove(s.path("o.prt"));
        program_run r = run_with_memory_limit(V4READ_PROGRAM, {"bulk.model", "o.prt"}, s.dir, limit_mb);
        std::string read_log = read_file(s.path("qxcprogresscu.log"));
        ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.output << read_log;
        EXPECT_EQ(last_line(read_log), "CATIA->UG returning completion code " + std::to_string(r.exit_code));
        if (r.exit_code == 0)
            EXPECT_EQ(read_file(s.path("o.prt")).size(), full_part.size()) << read_log;
        else
            failed_runs++;
    }
    // The smallest limits do fail: the cases above were met.
    EXPECT_GE(failed_runs, 2);
}
