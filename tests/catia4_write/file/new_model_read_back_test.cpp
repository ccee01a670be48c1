// New models read back with the project's reader: in both forms and in
// millimetres and inches the reader finds the title, the section ends, the
// units, the model dimension, the background plane and the initial
// elements of the master workspace, and no second model.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/ibm_float.h"
#include "tools/cat_element_lines.h"

#include <cmath>
#include <cstring>

TEST_F(CatWriteTest, NewModelsReadBackInBothFormsAndUnits)
{
    struct {
        int mvs;
        double units, dim;
    } cases[] = {{0, 1.0, 10000.0}, {1, 1.0, 10000.0}, {0, 25.4, 400.0}, {1, 25.4, 400.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mvs) + " " + std::to_string(c.units));
        cwf_model m = model("r.model", c.mvs, c.units);
        m.title = "Read back";
        m.dimension = c.dim;
        ASSERT_TRUE(cwf_write_model(m).ok());
        std::string title;
        ASSERT_EQ(0, open_model(m.path, 1, &title));
        cat_title_to_ascii(&title[0], int(title.size()));
        EXPECT_EQ("READ BACK", title.substr(0, 9));
        int data_end = 0, index_end = 0, bpln = 0, wsp = 0;
        get_cat_data_end(&data_end);
        get_cat_index_end(&index_end);
        get_cat_cur_bpln(&bpln);
        get_cat_cur_wsp(&wsp);
        EXPECT_EQ(245, data_end);
        EXPECT_EQ(49, index_end);
        EXPECT_EQ(1, bpln);
        EXPECT_EQ(11, wsp);
        EXPECT_EQ(c.mvs, translator_options.mvs);
        EXPECT_EQ(c.units, translator_options.units_factor);
        EXPECT_EQ(c.dim, translator_options.model_dimension);
        EXPECT_DOUBLE_EQ(1e-5 * c.dim, translator_options.model_curve_tolerance);
        EXPECT_DOUBLE_EQ(1e-7 * c.dim, translator_options.model_point_tolerance);
        EXPECT_EQ(0, translator_options.read_status);
        // The sheet as the MODEL section holds it.
        int size = 0;
        const unsigned char *mb = get_cat_block_data(CAT_BLOCK_MODEL, &size);
        ASSERT_GE(size, 1240);
        double w = util_read_model_double(mb + 1224), h = util_read_model_double(mb + 1232);
        EXPECT_DOUBLE_EQ(c.units == 25.4 ? 46.77165 : 1188.0, w);
        EXPECT_DOUBLE_EQ(c.units == 25.4 ? 33.07087 : 840.0, h);
        // The master workspace holds the axis system and the 2D axis element,
        // both read without a status.
        std::string lines = cat_element_lines();
        EXPECT_NE(std::string::npos, lines.find("raw   8/131")) << lines;
        EXPECT_NE(std::string::npos, lines.find("ident *AXS1 ")) << lines;
        EXPECT_NE(std::string::npos, lines.find("raw  83/129")) << lines;
        EXPECT_EQ(std::string::npos, lines.find("status")) << lines;
        // The first end record closes the model, the second ends the file.
        EXPECT_EQ(CAT_ST_END_OF_MODELS, open_model(m.path, 2));
    }
}

TEST_F(CatWriteTest, SeveralModelsFromOneWriteStateAreAlike)
{
    // One state serves model after model: each starts from the same values.
    cat_write_state *ws = create_cat_write_state();
    std::string bytes[3];
    for (int k = 0; k < 3; ++k) {
        cwf_model m = model("m" + std::to_string(k) + ".model", k % 2);
        m.title = "SAME";
        ASSERT_TRUE(cwf_write_model_with(ws, m).ok());
        bytes[k] = read_file(m.path);
        ASSERT_EQ(0, open_model(m.path));
    }
    free_cat_write_state(&ws);
    ASSERT_EQ(bytes[0].size(), bytes[2].size());
    // Alike but for the date (record 3 and the standards element's copy).
    std::string a = bytes[0], b = bytes[2];
    a.replace(160, 80, 80, ' ');
    b.replace(160, 80, 80, ' ');
    a.replace(2000 + 98, 14, 14, ' ');
    b.replace(2000 + 98, 14, 14, ' ');
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(work_files().empty());
}
