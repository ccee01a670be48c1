// Export files: the header in front of the model, found through the option,
// the environment or the installation, copied byte for byte; a header that
// cannot be had gives three warnings and a plain model.
#include "tests/catia4_write/write_test.h"

#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/store/refused_files.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A record-structured object as CATIA export files begin with: three header
// records, a pointer record and its section, and a record of word -1.
std::string foreign_header(const std::string &path)
{
    tmw_file f;
    tmw_add_foreign_object(f, 1);
    EXPECT_TRUE(tmw_write(f, path));
    return std::string(f.bytes.begin(), f.bytes.end());
}
}  // namespace

class ExportHeader : public CatWriteTest {
protected:
    cwf_model export_model(const std::string &name, int mvs, const std::string &header)
    {
        cwf_model m = model(name, mvs);
        m.options = [header](cat_write_options *o) {
            o->export_file = 1;
            if (!header.empty())
                o->export_header = strdup(header.c_str());
        };
        return m;
    }
};

TEST_F(ExportHeader, HeaderFileGoesInFrontAndTheModelReadsBehindIt)
{
    std::string header = foreign_header(path("export_header"));
    ASSERT_EQ(7u * 80, header.size());
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = export_model("x.model", mvs, path("export_header"));
        m.title = "Behind";
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string b = read_file(m.path);
        ASSERT_EQ(header.size() + 4640, b.size());
        EXPECT_EQ(header, b.substr(0, header.size()));
        std::string title;
        ASSERT_EQ(0, open_model(m.path, 1, &title));
        int data_end = 0;
        get_cat_data_end(&data_end);
        EXPECT_EQ(245, data_end);
        EXPECT_EQ(mvs, translator_options.mvs);
    }
    EXPECT_EQ(std::string::npos, progress_text().find("Warning")) << progress_text();
}

TEST_F(ExportHeader, HeaderFoundThroughEnvironmentAndInstallation)
{
    std::string header = foreign_header(path("hdr_env"));
    std::filesystem::create_directories(path("inst/data/catia"));
    std::string installed = foreign_header(path("inst/data/catia/export_header"));
    set_env("QX_INST", path("inst").c_str());
    set_env("QX_CATIA_EXPORT_HEADER", nullptr);
    set_env("QX_CATIA_EXPORT_HDR", nullptr);
    struct {
        const char *variable;
        std::string value, expected;
    } cases[] = {
        {nullptr, "", installed},
        {"QX_CATIA_EXPORT_HDR", path("hdr_env"), header},
        {"QX_CATIA_EXPORT_HEADER", path("hdr_env"), header},
    };
    for (const auto &c : cases) {
        if (c.variable)
            set_env(c.variable, c.value.c_str());
        cwf_model m = export_model("e.model", 0, "");
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(c.expected, read_file(m.path).substr(0, c.expected.size())) << (c.variable ? c.variable : "");
    }
}

TEST_F(ExportHeader, AHeaderThatCannotBeHadGivesAPlainModel)
{
    set_env("QX_CATIA_EXPORT_HEADER", nullptr);
    set_env("QX_CATIA_EXPORT_HDR", nullptr);
    set_env("QX_INST", nullptr);
    std::filesystem::create_directory(path("a_directory"));
    struct {
        std::string header, middle;
    } cases[] = {
        {path("missing"), "         CATIA export header " + path("missing") + " doesn't exist\n\n"},
        {path("a_directory"), "         Unable to open export file header " + path("a_directory") + "\n\n"},
        {"", "         CATIA export header $QX_INST/data/catia/export_header doesn't exist\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        long before = long(progress_text().size());
        cwf_model m = export_model("p.model", 0, c.header);
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string b = read_file(m.path);
        EXPECT_EQ(4640u, b.size());
        EXPECT_EQ("CATIA   ", b.substr(80, 8));
        std::string p = progress_text().substr(size_t(before));
        EXPECT_NE(std::string::npos, p.find("Warning: Unable to create export file because\n" + c.middle +
                                            "         Created model file instead\n\n"))
            << p;
    }
}

// A FIFO without a writer, a folder, a zero device and a file past the
// settings bound are refused at once, before anything is read: the run goes
// on to a plain model, with the three warnings and a line naming the file
// and why.
TEST_F(ExportHeader, AHeaderThatIsNoRegularFileOrTooLargeIsRefusedAtOnce)
{
    std::filesystem::create_directory(path("refused"));
    for (const refused_file &file : make_refused_files(path("refused"))) {
        SCOPED_TRACE(file.kind);
        long before = long(progress_text().size());
        cwf_model m = export_model("r.model", 0, file.path);
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(cwf_write_model(m).ok());
        expect_prompt(start, file);
        std::string b = read_file(m.path);
        EXPECT_EQ(4640u, b.size());
        EXPECT_EQ("CATIA   ", b.substr(80, 8));
        std::string p = progress_text().substr(size_t(before));
        EXPECT_NE(std::string::npos, p.find("Warning: Unable to create export file because\n"
                                            "         Unable to open export file header " +
                                            file.path +
                                            "\n\n"
                                            "         Created model file instead\n\n"))
            << p;
        EXPECT_NE(std::string::npos,
                  p.find("Warning: export header " + file.path + " " + file.refusal + " - not read\n"))
            << p;
    }
}

// Any bytes, of any length up to the bound, go in front unchanged: an odd
// length past any copy buffer, and a file of exactly the bound (zeros,
// sparse, so it takes no room on the disk).
TEST_F(ExportHeader, AnyHeaderUpToTheBoundIsCopiedByteForByte)
{
    std::string odd;
    for (int i = 0; i < 100003; ++i)
        odd += char((i * 37 + i / 256) & 0xFF);
    {
        std::ofstream out(path("odd_header"), std::ios::binary);
        out << odd;
    }
    const int fd = open(path("full_header").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate(fd, UTIL_SETTINGS_FILE_BYTES));
    close(fd);
    struct {
        std::string header;
        size_t size;
    } cases[] = {{path("odd_header"), odd.size()}, {path("full_header"), size_t(UTIL_SETTINGS_FILE_BYTES)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        cwf_model m = export_model("g.model", 0, c.header);
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string b = read_file(m.path);
        ASSERT_EQ(c.size + 4640, b.size());
        if (c.size == odd.size())
            EXPECT_EQ(0, b.compare(0, c.size, odd));
        else
            EXPECT_GE(b.find_first_not_of('\0'), c.size);
        EXPECT_EQ("CATIA   ", b.substr(c.size + 80, 8));
        std::filesystem::remove(m.path);
    }
    std::filesystem::remove(path("full_header"));
    EXPECT_EQ(std::string::npos, progress_text().find("Warning")) << progress_text();
}
