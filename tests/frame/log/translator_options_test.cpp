#include "frame/log/translator_options.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The units factor lengths are divided by: the factor when it is positive,
// else 1 (a factor not set yet, a negative one, a NaN).
TEST(TranslatorOptionsUnits, EffectiveFactorIsOneUnlessPositive)
{
    const struct {
        double factor, effective;
    } rows[] = {{25.4, 25.4}, {1000.0, 1000.0}, {1e-9, 1e-9},       {0.0, 1.0},
                {-0.0, 1.0},  {-25.4, 1.0},     {std::nan(""), 1.0}};
    for (const auto &r : rows)
        EXPECT_EQ(r.effective, effective_units_factor(r.factor)) << r.factor;
}

// A factor is inches within the tolerance asked, the edge included; never
// for a NaN or an infinite factor; tolerance 0 takes 25.4 alone.
TEST(TranslatorOptionsUnits, InchesWithinTheTolerance)
{
    const struct {
        double factor, tolerance;
        bool inches;
    } rows[] = {{25.4, 0.0, true},
                {std::nextafter(25.4, 26.0), 0.0, false},
                {std::nextafter(25.4, 26.0), 1e-7, true},
                {25.45, 0.1, true},
                {25.45, 0.01, false},
                {25.3, 0.1, true},
                {25.9, 0.5, true},
                {std::nextafter(25.9, 26.0), 0.5, false},
                {24.9, 0.5, true},
                {1.0, 0.5, false},
                {0.0, 0.5, false},
                {-25.4, 0.5, false},
                {std::nan(""), 0.5, false},
                {HUGE_VAL, 0.5, false}};
    for (const auto &r : rows)
        EXPECT_EQ(r.inches, units_are_inches(r.factor, r.tolerance)) << r.factor << " within " << r.tolerance;
}

// At every tolerance the program asks with but 0.5, 25.4 plus or minus the
// tolerance is not a double, so the test answers as a strict one would for
// every factor around either edge.
TEST(TranslatorOptionsUnits, InchesAnswersAsTheStrictTestAtTheTolerancesInUse)
{
    for (double tolerance : {1e-7, 1e-6, 1e-5, 0.001, 0.01, 0.1})
        for (double edge : {25.4 - tolerance, 25.4 + tolerance}) {
            double u = edge;
            for (int i = 0; i < 64; i++)
                u = std::nextafter(u, 0.0);
            for (int i = 0; i < 128; i++, u = std::nextafter(u, 100.0))
                EXPECT_EQ(std::fabs(u - 25.4) < tolerance, units_are_inches(u, tolerance)) << u << " " << tolerance;
        }
}
