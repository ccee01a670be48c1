// The mapping files of the customer-specific mode: font aspect ratios,
// font character maps on dimension texts, the attribute list and the
// attribute maps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/mapping_files.h"
#include "tests/nx_write/progress_capture.h"
#include "tests/support/store/refused_files.h"

namespace {
class AttributeMaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ =
            std::filesystem::temp_directory_path() / ("qx_amap_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        reset_run_log_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }
    void TearDown() override
    {
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        std::filesystem::remove_all(dir_);
        for (const char *v : {"QX_FONT_MAP_NUM", "QX_FONT_MAP_NAME", "QX_FONT_CHAR_MAP_FILE", "QX_FONT_MAP_NAME_2",
                              "QX_FONT_CHAR_MAP_FILE_2", "QX_FONT_MAP_NAME_3", "QX_FONT_CHAR_MAP_FILE_3"})
            unsetenv(v);
        free_writer_attribute_tables();
    }
    std::string file(const std::string &name, const std::string &text)
    {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string progress() { return captured_progress(progress_); }
    std::filesystem::path dir_;
    FILE *progress_ = nullptr;
};

// A store of one dimension with one sub-text of the given font.
struct dimension_store {
    gco_block block{};
    dim2_subtext *sub = nullptr;
    dimension_store(int font, const std::vector<int> &chars)
    {
        init_gco_block(&block, 1);
        int id = add_gco_entry(&block);
        block.gco_data[id].he_id = 0;
        block.gco_data[id].header = create_entity_header(HEADER_TYPE, DIMENSION2);
        dimension2 *dim = create_dimension2(-1);
        dim->ntext = 1;
        dim->text = (Gco_char_block2 **)calloc(1, sizeof(Gco_char_block2 *));
        dim->text[0] = create_dim2_text(0);
        dim->text[0]->nstxt = 1;
        dim->text[0]->stxt = (dim2_subtext **)calloc(1, sizeof(dim2_subtext *));
        sub = dim->text[0]->stxt[0] = create_dim2_subtext(0);
        sub->params.font_id = font;
        free(sub->string->gco_chars);
        sub->string->nchars = (int)chars.size();
        sub->string->gco_chars = (int32_t *)calloc(chars.size(), sizeof(int32_t));
        for (size_t i = 0; i < chars.size(); i++)
            sub->string->gco_chars[i] = chars[i];
        block.gco_data[id].entity = dim;
    }
    ~dimension_store() { free_gco_block(&block); }
    int ch(int i) const { return sub->string->gco_chars[i]; }
};
}  // namespace

TEST_F(AttributeMaps, AspectEntriesInFileOrderAndBadLinesSkipped)
{
    std::vector<fontid_aspect> entries;
    std::string path = file("aspect", "# font aspect\n3 0.8\n 4 1.0\nnot a line\n3 0.5\n5\n");
    ASSERT_EQ(read_fontid_aspect_map_file(path.c_str(), &entries), 2);
    EXPECT_EQ(entries[0].font_id, 3);
    EXPECT_DOUBLE_EQ(entries[0].aspect, 0.8);  // the first entry of font 3 is the one used
    EXPECT_EQ(entries[1].font_id, 3);
    EXPECT_EQ(read_fontid_aspect_map_file((dir_ / "none").c_str(), &entries), 0);
}

TEST_F(AttributeMaps, CharacterMapsOfOneFontApplyInTurn)
{
    struct {
        std::vector<std::string> maps;  // one file text per map, all for font 7
        int expect;                     // what 'A' becomes
    } cases[] = {
        {{"65 66\n", "66 67\n"}, 'C'},  // a later map works on the earlier result
        {{"65 66\n66 67\n"}, 'B'},      // one map changes a character once
        {{"* only a comment\n"}, 'A'},  // a map without entries applies nothing
    };
    for (auto &c : cases) {
        setenv("QX_FONT_MAP_NUM", std::to_string(c.maps.size()).c_str(), 1);
        for (size_t n = 0; n < c.maps.size(); n++) {
            std::string suffix = n == 0 ? "" : "_" + std::to_string(n + 1);
            setenv(("QX_FONT_MAP_NAME" + suffix).c_str(), "7", 1);
            setenv(("QX_FONT_CHAR_MAP_FILE" + suffix).c_str(), file("map" + std::to_string(n), c.maps[n]).c_str(), 1);
        }
        dimension_store store(7, {'A', 'x'});
        font_char_map maps[FONT_CHAR_MAP_MAX];
        int count = 0;
        if (read_font_char_map_files(maps, &count) == 0)
            apply_font_char_maps(&store.block, maps, count);
        EXPECT_EQ(store.ch(0), c.expect) << c.maps[0];
        EXPECT_EQ(store.ch(1), 'x');
    }
}

TEST_F(AttributeMaps, MapWithoutItsFontVariableIsSkippedWithTheVariableNamed)
{
    setenv("QX_FONT_MAP_NUM", "3", 1);
    setenv("QX_FONT_MAP_NAME", "7", 1);
    setenv("QX_FONT_CHAR_MAP_FILE", file("m1", "65 66\n").c_str(), 1);
    setenv("QX_FONT_CHAR_MAP_FILE_2", file("m2", "66 90\n").c_str(), 1);
    setenv("QX_FONT_MAP_NAME_3", "7", 1);
    setenv("QX_FONT_CHAR_MAP_FILE_3", file("m3", "66 67\n").c_str(), 1);
    font_char_map maps[FONT_CHAR_MAP_MAX];
    int count = 0;
    ASSERT_EQ(read_font_char_map_files(maps, &count), 0);
    EXPECT_EQ(count, 2);
    dimension_store store(7, {'A'});
    apply_font_char_maps(&store.block, maps, count);
    EXPECT_EQ(store.ch(0), 'C');
    EXPECT_NE(progress().find("Font char mapping fontname env 'QX_FONT_MAP_NAME_2' not set\n"), std::string::npos);
    dimension_store other_font(8, {'A'});
    apply_font_char_maps(&other_font.block, maps, count);
    EXPECT_EQ(other_font.ch(0), 'A');
}

TEST_F(AttributeMaps, AttributeListEndsAtDollarAndHashIsAName)
{
    std::vector<std::string> list;
    ASSERT_EQ(read_attr_list_file(file("list", "* names\n#PART string\nMAT Text\n$\nLATE x\n").c_str(), &list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "#PART");
    EXPECT_EQ(list[1], "MAT");
    EXPECT_EQ(read_attr_list_file(file("empty", "$ first\nMAT t\n").c_str(), &list), -1);
    EXPECT_TRUE(list.empty());
    writer_attrs.valid_attr_list = {"MAT"};
    EXPECT_EQ(check_valid_attr_name("MAT"), 1);
    EXPECT_EQ(check_valid_attr_name("mat"), 0);
}

TEST_F(AttributeMaps, AttributeMapNamesNoTranslateAndUnknown)
{
    attr_map_table table;
    ASSERT_EQ(read_attr_map_file(file("amap",
                                      "* from to len date\nMAT MATERIAL 20\nTMP NO_TRANSLATE\n"
                                      "DATE DRAWN 10 1\n")
                                     .c_str(),
                                 &table),
              0);
    std::string target;
    EXPECT_EQ(find_attr_mapping(table, "MAT", &target), 0);
    EXPECT_EQ(target, "MATERIAL");
    EXPECT_EQ(table.max_len[0], 20);
    EXPECT_EQ(table.is_date[2], 1);
    EXPECT_EQ(table.is_date[0], 0);
    EXPECT_EQ(find_attr_mapping(table, "TMP", &target), -2);
    target = "kept";
    EXPECT_EQ(find_attr_mapping(table, "OTHER", &target), -1);
    EXPECT_EQ(target, "kept");
    EXPECT_EQ(read_attr_map_file((dir_ / "none").c_str(), &table), -1);
    EXPECT_TRUE(table.from.empty());
}

// Every mapping file of the writer is read only as a regular file within
// the settings bound: a FIFO, a folder, a device or a larger file is refused
// at once with one line naming it and why, and the reader goes on as for a
// file it cannot open (its table at its start values).
TEST_F(AttributeMaps, MappingFilesAreReadOnlyAsSmallRegularFiles)
{
    struct reader {
        const char *line;  // the refusal line's beginning
        std::function<int(const std::string &)> read;
        const char *good;  // a file of one mapping
        int read_good;     // what the good file gives
    };
    int layers[WRITER_MAP_LAYERS];
    auto layer_file = [&](std::string *setting, int (*read)(int *)) {
        return [&layers, setting, read](const std::string &path) {
            *setting = path;
            int r = read(layers);
            return r == 0 ? layers[5] : r;
        };
    };
    std::vector<fontid_aspect> aspects;
    std::vector<std::string> names;
    attr_map_table attrs;
    const reader readers[] = {
        {"Error - layer mapping file ", layer_file(&writer_maps.layer_map_file, read_layer_map_file), "5 7\n", 7},
        {"Error - line width mapping file ", layer_file(&writer_maps.layer_width_file, read_layer_width_map_file),
         "5 1\n", 1},
        {"Error - line font mapping file ", layer_file(&writer_maps.layer_font_file, read_layer_font_map_file), "5 2\n",
         2},
        {"Error - fontid aspect ratio mapping file '",
         [&](const std::string &path) { return read_fontid_aspect_map_file(path.c_str(), &aspects) == 0 ? -1 : 0; },
         "3 0.8\n", 0},
        {"Error - attr file '", [&](const std::string &path) { return read_attr_list_file(path.c_str(), &names); },
         "MATERIAL text\n", 0},
        {"Error - attr mapping file '",
         [&](const std::string &path) { return read_attr_map_file(path.c_str(), &attrs); }, "PART_NO DB_PART_NO 20 0\n",
         0},
    };
    std::vector<refused_file> refused = make_refused_files(dir_.string());
    for (const reader &r : readers) {
        SCOPED_TRACE(r.line);
        for (const refused_file &c : refused) {
            SCOPED_TRACE(c.kind);
            long before = ftell(progress_);
            auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(r.read(c.path), -1);
            expect_prompt(start, c);
            std::string line = progress().substr(size_t(before));
            const bool quoted = r.line[std::strlen(r.line) - 1] == '\'';
            EXPECT_EQ(line.find(r.line + c.path + (quoted ? "' " : " ") + c.refusal + " - not read\n"), 0u) << line;
        }
        EXPECT_EQ(r.read(file("good.map", r.good)), r.read_good);
    }
    writer_maps = writer_mapping_tables();
}
