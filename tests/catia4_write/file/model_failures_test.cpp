// Work files and failures: where the work files go and how they are made,
// and that no failure leaves work files behind or a half-written model
// under the output's name (a file already there stays as it was); and that
// the DATA section written straight into the model gives the file its own
// work file gives.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/file/model_routines.h"
#include "catia4_write/file/model_file_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const std::string k_old = "an older model that must survive a failed write";

void write_text(const std::string &path, const std::string &text)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// "T<n>" and six letters or digits.
// "qx<pid>_T<n>" and six letters or digits: the process's own stem, so that
// a later run knows the files of a run that was killed.
bool unique_name(const std::string &name, int n)
{
    const std::string stem = "qx" + std::to_string(getpid()) + "_T" + std::to_string(n);
    if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0)
        return false;
    return std::all_of(name.begin() + stem.size(), name.end(),
                       [](char c) { return isalnum(static_cast<unsigned char>(c)); });
}

std::vector<std::string> files_in(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(CatWriteTest, WorkFilesGoToTheFirstTemporaryDirectorySet)
{
    struct {
        const char *qxc, *temp, *tmpdir, *expected;
    } cases[] = {
        {"/q", "/t", "/d", "/q"},       {nullptr, "/t", "/d", "/t"},         {"", "/t", "/d", "/t"},
        {nullptr, nullptr, "/d", "/d"}, {nullptr, nullptr, nullptr, "/tmp"},
    };
    for (const auto &c : cases) {
        set_env("QXC_TEMP_DIR", c.qxc);
        set_env("TEMP", c.temp);
        set_env("TMPDIR", c.tmpdir);
        char *dir = cat_work_dir();
        EXPECT_STREQ(c.expected, dir);
        free(dir);
    }
}

TEST_F(CatWriteTest, WorkFilesAreMadeUniqueAndPrivateAndGoAtTheEnd)
{
    std::vector<std::string> during;
    cwf_model m = model("w.model");
    m.writes = [&](cat_write_state *) {
        during = files_in(work_dir_);
        for (const std::string &n : during) {
            struct stat st;
            EXPECT_EQ(0, stat((work_dir_ + "/" + n).c_str(), &st));
            EXPECT_EQ(0600u, st.st_mode & 0777) << n;
        }
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    ASSERT_EQ(6u, during.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(unique_name(during[i], int(i + 1))) << during[i];
    EXPECT_TRUE(files_in(work_dir_).empty());
    EXPECT_NE(std::string::npos, progress_text().find("Using temporary directory : " + work_dir_ + "\n"));
    // The model itself has the permissions of any new file.
    struct stat st;
    ASSERT_EQ(0, stat(m.path.c_str(), &st));
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(0666u & ~mask, st.st_mode & 0777);

    // Kept on request.
    m.options = [](cat_write_options *o) { o->keep_tmp_files = 1; };
    m.writes = nullptr;
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(6u, files_in(work_dir_).size());
}

TEST_F(CatWriteTest, AModelThatCannotBeCreatedLeavesNothing)
{
    cwf_model m = model("c.model");
    write_text(m.path, k_old);
    set_env("QXC_TEMP_DIR", path("no/such/dir").c_str());
    cwf_result r = cwf_write_model(m);
    EXPECT_EQ(0, r.allocate);
    EXPECT_EQ(203, r.create);
    EXPECT_EQ(k_old, read_file(m.path));
    EXPECT_EQ((std::vector<std::string>{"c.model", "work"}), files_in(scratch_.dir));

    m.path = path("no/such/dir/c.model");
    r = cwf_write_model(m);
    EXPECT_EQ(-1, r.allocate);
}

TEST_F(CatWriteTest, AFailedCloseLeavesTheOldFileAndNoWorkFiles)
{
    // A work file that can no longer be written fails the close at its
    // first write; the code names the step.
    struct {
        int file, code;
    } cases[] = {{CAT_T1, 201}, {CAT_T2, 620}, {CAT_T3, 4}, {CAT_T4, 640}, {CAT_T5, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        cwf_model m = model("f.model");
        write_text(m.path, k_old);
        int file = c.file;
        m.writes = [file](cat_write_state *ws) {
            fclose(ws->work[file].file);
            ws->work[file].file = nullptr;
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        EXPECT_EQ(0, r.create);
        EXPECT_EQ(c.code, r.close);
        EXPECT_EQ(k_old, read_file(m.path));
        EXPECT_TRUE(files_in(work_dir_).empty());
        EXPECT_EQ((std::vector<std::string>{"f.model", "work"}), files_in(scratch_.dir));
    }
}

TEST_F(CatWriteTest, AModelNeverClosedLeavesNothingWhenItsStateIsFreed)
{
    cat_write_state *ws = create_cat_write_state();
    int ok = 0, code = 0, ier = 0, model_number = 1;
    allocate_cat_model_file(ws, "catia", path("n.model").c_str(), nullptr, &ok, &code);
    ASSERT_EQ(1, ok);
    double dim = 1000, units = 1, space = 0;
    cat_create_model_wr(ws, &model_number, &dim, &units, &space, &space, &ier);
    ASSERT_EQ(0, ier);
    EXPECT_EQ(6u, files_in(work_dir_).size());
    free_cat_write_state(&ws);
    EXPECT_TRUE(files_in(work_dir_).empty());
    EXPECT_EQ((std::vector<std::string>{"work"}), files_in(scratch_.dir));
}

namespace {
// The model's date stamps held at one time while it lives.
struct held_model_clock {
    held_model_clock()
    {
        cat_write_clock = [] { return time_t(1798675200); };
    }
    ~held_model_clock()
    {
        cat_write_clock = [] { return time(nullptr); };
    }
};

// Writes `points` simple point elements into the model being written: 0, or
// the first writer's code.
int write_point_elements(cat_write_state *ws, int points)
{
    unsigned char values[24];
    for (int i = 0; i < points; ++i) {
        for (int k = 0; k < 3; ++k)
            put_cat_double(values + 8 * k, 0.5 * i + k, 0);
        int element = 0;
        int r = write_cat_simple_element(ws, 8, "*PT1    ", 3, values, &element);
        if (r != 0)
            return r;
    }
    return 0;
}
}  // namespace

TEST_F(CatWriteTest, TheDataSectionWrittenInsideTheModelGivesTheSameFile)
{
    // The DATA section goes straight into the model behind its header
    // records, unless the work files are kept: both give the same bytes,
    // on a model whose DATA passes the part kept in memory and is patched
    // far back at the close (the colour table).
    held_model_clock held;
    struct {
        const char *name;
        int points, keep;
    } cases[] = {{"small", 3, 0}, {"small_kept", 3, 1}, {"large", 30000, 0}, {"large_kept", 30000, 1}};
    std::vector<std::string> files;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cwf_model m = model(std::string(c.name) + ".model");
        m.title = "DATA";
        const int keep = c.keep;
        m.options = [keep](cat_write_options *o) {
            o->keep_tmp_files = keep;
            o->override_colour = 1;
        };
        const int points = c.points;
        m.writes = [points](cat_write_state *ws) { return write_point_elements(ws, points); };
        ASSERT_TRUE(cwf_write_model(m).ok());
        files.push_back(read_file(m.path));
        EXPECT_EQ(0u, files.back().size() % 80);
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[2], files[3]);
    EXPECT_GT(files[2].size(), size_t(2 * CAT_TAIL_FLUSH_SIZE));
    for (const std::string &n : work_files())
        std::filesystem::remove(work_dir_ + "/" + n);
}

TEST_F(CatWriteTest, AModelCreatedAgainLeavesNoneOfTheFirstInTheFile)
{
    // A model created again before it was closed starts its file afresh:
    // the larger DATA of the first leaves nothing behind the second's.
    held_model_clock held;
    std::vector<std::string> files;
    for (int again = 0; again < 2; ++again) {
        cat_write_state *ws = create_cat_write_state();
        int ok = 0, code = 0, ier = 0, model_number = 1, count = 1, updated = 0;
        const std::string file = path(again ? "again.model" : "once.model");
        allocate_cat_model_file(ws, "catia", file.c_str(), nullptr, &ok, &code);
        ASSERT_EQ(1, ok);
        double dim = 1000, units = 1, space = 0;
        cat_create_model_wr(ws, &model_number, &dim, &units, &space, &space, &ier);
        ASSERT_EQ(0, ier);
        if (again) {
            ASSERT_EQ(0, write_point_elements(ws, 20000));
            cat_create_model_wr(ws, &model_number, &dim, &units, &space, &space, &ier);
            ASSERT_EQ(0, ier);
        }
        ASSERT_EQ(0, write_point_elements(ws, 10));
        char title[81];
        memset(title, ' ', 80);
        title[80] = '\0';
        cat_close_model_wr(ws, &model_number, file.c_str(), title, &count, &updated, &ier);
        EXPECT_EQ(0, ier);
        free_cat_write_state(&ws);
        files.push_back(read_file(file));
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_TRUE(work_files().empty());
}
