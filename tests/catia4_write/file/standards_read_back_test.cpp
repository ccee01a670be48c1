// The drafting standards a model with drafts carries, read back by the V4
// reader: the DIM STD (subtype 2) and the 2D standard (subtype 1) are found
// where the writer chained them, and the dimension readers take the
// terminator values of the 2D standard (arrowheads 3 mm long in model
// units, their half-angle 10 degrees) in millimetre and inch models of both
// machine forms; without the 2D standard the dimension standards are not
// found.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/file/element_access.h"

#include <cstdlib>
#include <string>

TEST_F(CatWriteTest, DraftingStandardsOfAWrittenModelReadBack)
{
    for (const char *dont : {static_cast<const char *>(nullptr), "1"}) {
        for (int mvs : {0, 1}) {
            for (double units : {1.0, 25.4}) {
                SCOPED_TRACE(std::string(dont ? "no 2D standard " : "") + std::to_string(mvs) + " " +
                             std::to_string(units));
                set_env("QX_DONT_INCLUDE_2DP", dont);
                cwf_model m = model("std.model", mvs, units);
                m.options = [](cat_write_options *o) { o->draft = 1; };
                ASSERT_TRUE(cwf_write_model(m).ok());
                ASSERT_EQ(0, open_model(m.path));
                int dim_std = -1, two_d = -1;
                EXPECT_EQ(0, find_cat_std_record(2, &dim_std));
                int length = 0, status = 0;
                unsigned char *s = read_cat_sub_record(dim_std, 168, 1, &length, &status);
                ASSERT_NE(nullptr, s);
                EXPECT_EQ("ISO", std::string(reinterpret_cast<char *>(s), 3));
                free(s);
                dim_standards st;
                if (dont) {
                    EXPECT_NE(0, find_cat_std_record(1, &two_d));
                    EXPECT_EQ(-3, read_dim_standards_catia(&st));
                    continue;
                }
                EXPECT_EQ(0, find_cat_std_record(1, &two_d));
                EXPECT_NE(dim_std, two_d);
                ASSERT_EQ(0, read_dim_standards_catia(&st));
                // The arrowheads' length and half-angle follow the machine
                // form: both read back in both forms.
                EXPECT_NEAR(3.0 / units, st.arrow_length, 1e-6);  // model units
                EXPECT_NEAR(0.174533, st.half_angle, 1e-6);       // radians
            }
        }
    }
}
