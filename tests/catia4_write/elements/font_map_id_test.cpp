// Graphism numbers of fonts by name: the built-in table, the entries a font
// file adds or replaces, and names the map does not list.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/font_map.h"
#include "catia4_write/elements/font_map.h"

#include <cstring>

class FontMapIdTest : public CatWriteTest {
protected:
    void SetUp() override
    {
        CatWriteTest::SetUp();
        set_env("QX_CATIA_FONTS", nullptr);
        set_env("QX_KOV_FONTS", nullptr);
        free_font_map();
    }
    void TearDown() override
    {
        free_font_map();
        CatWriteTest::TearDown();
    }
};

TEST_F(FontMapIdTest, NamesGiveTheirGraphismNumbers)
{
    const std::string file = path("fonts_by_name.txt");
    FILE *f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs(
        "3 MYFONT_B EFGH 2 0.8 0.9 1.0 10\n"
        "60 USERFONT USER 1 1.5 1.0 1.0 11\n"
        "61 CHR_DSUS DSUS 1 1.0 1.0 1.0 12\n",
        f);
    fclose(f);
    struct {
        bool with_file;
        const char *name;
        int want;
    } cases[] = {
        {false, "CHR_DSIT", 5},  // built in
        {false, "CHR_DSUS", 1},  // the first built-in entry
        {false, "USERFONT", 1},  // listed only by the file
        {false, "NOSUCHFT", 1}, {false, "", 1}, {false, nullptr, 1}, {true, "USERFONT", 60},  // added by the file
        {true, "MYFONT_B", 3},   // replacing a built-in entry
        {true, "CHR_DSUS", 49},  // the file's later entry outranks the built-in one
        {true, "CHR_DSIT", 5},   // built-in entries the file leaves alone stay
        {true, "CHR_DSUSX", 1},  // a longer name is another font
        {true, "CHR_DSU", 1},    // so is a shorter one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + (c.with_file ? " with file" : ""));
        free_font_map();
        free(translator_options.font_file);
        translator_options.font_file = c.with_file ? strdup(file.c_str()) : nullptr;
        EXPECT_EQ(c.want, get_font_map_id(c.name));
    }
    free(translator_options.font_file);
    translator_options.font_file = nullptr;
    // A lookup is no failure of the run.
    EXPECT_EQ(0, translator_options.write_status);
    EXPECT_EQ(std::string::npos, progress_text().find("not built yet"));
}
