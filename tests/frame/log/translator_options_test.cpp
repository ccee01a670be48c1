#include "frame/log/translator_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(TranslatorOptionsDefaults, ResetFreesTextsAndRestoresDefaults)
{
    translator_options.units_factor = 25.4;
    translator_options.model_number = 7;
    translator_options.write_status = 1;
    translator_options.component_name = strdup("part");
    strcpy(translator_options.seed_part, "seed.prt");
    set_default_translator_options();
    EXPECT_EQ(translator_options.units_factor, 1.0);
    EXPECT_EQ(translator_options.scale_factor, 1000.0);
    EXPECT_EQ(translator_options.model_number, 1);
    EXPECT_EQ(translator_options.write_status, 0);
    EXPECT_EQ(translator_options.component_name, nullptr);
    EXPECT_STREQ(translator_options.seed_part, "");
    EXPECT_EQ(translator_options.entity_colour[2], -1);
    EXPECT_EQ(translator_options.pssew, 260198);
    EXPECT_EQ(translator_options.face_edge_tol, 0.000006);
}
