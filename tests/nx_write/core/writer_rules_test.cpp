// Writer rules that need no NX session: work layers, object names, paths,
// the identity placement and the angle rules of arcs and conics.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"

namespace {
const double two_pi = 8 * std::atan(1.0);
}

TEST(WorkLayer, MappedIntoOneTo256)
{
    struct {
        int layer, base, cycle, expect;
    } cases[] = {
        {5, -1, 0, 5},   {300, -1, 0, 256}, {300, -1, 1, 44}, {256, -1, 1, 256}, {512, -1, 1, 256},
        {257, -1, 1, 1}, {0, -1, 1, 256},   {300, 12, 1, 12}, {-3, -1, 0, 256},  {300, 999, 1, 44},
    };
    for (auto &c : cases)
        EXPECT_EQ(map_work_layer(c.layer, c.base, c.cycle), c.expect)
            << c.layer << " base " << c.base << " cycle " << c.cycle;
}

TEST(WriterPlacement, IdentityPlacementHasNoTranslation)
{
    // Identity rotation rows, then a zero translation.
    const double expect[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(nx_identity_placement[i], expect[i]) << i;
}

TEST(WriterPaths, JoinedWithASlash)
{
    char out[64];
    join_path_ug("/seed/dir", "a.prt", out, sizeof out);
    EXPECT_STREQ(out, "/seed/dir/a.prt");
    join_path_ug("/seed/dir/", "a.prt", out, sizeof out);
    EXPECT_STREQ(out, "/seed/dir/a.prt");
    join_path_ug("/long/directory", "name.prt", out, 10);
    EXPECT_STREQ(out, "/long/dir");
}

TEST(WriterEnvironment, ProjectionAngleAndReplacementCharacter)
{
    struct {
        const char *value;
        int code;
    } angles[] = {{nullptr, 1}, {"1", 2}, {"3", 1}, {"2", 0}, {"x", 0}};
    for (auto &c : angles)
        EXPECT_EQ(projection_angle_code(c.value), c.code) << (c.value ? c.value : "unset");
    struct {
        const char *value;
        char expect;
    } chars[] = {{nullptr, '$'}, {"35", '#'}, {"#", '#'}, {"AB", 'A'}, {"999", '$'}};
    for (auto &c : chars)
        EXPECT_EQ(default_char_of(c.value), c.expect) << (c.value ? c.value : "unset");
}

TEST(ObjectNames, CleanedToNxRules)
{
    struct {
        const char *in, *out;
    } cases[] = {
        {"  Bolt Head (M8)  ", "Bolt_Head__M8_"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
        {"   ", "   "},
        {"a-b_c.d#e/f", "a-b_c.d#e/f"},
        {"caf\xc3\xa9", "caf__"},
    };
    for (auto &c : cases) {
        char text[64];
        snprintf(text, sizeof text, "%s", c.in);
        clean_ug_obj_name(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    // Every byte between two letters: the letters and digits of ASCII and
    // the five marks stay, any other byte becomes '_' (a blank too, inside
    // a name).
    for (int c = 1; c < 256; c++) {
        char text[4] = {'x', char(c), 'y', '\0'};
        clean_ug_obj_name(text);
        const bool keep = (c < 128 && isalnum(c)) || (c != 0 && strchr("-_.#/", c) != nullptr);
        EXPECT_EQ((unsigned char)text[1], keep ? c : '_') << "byte " << c;
        EXPECT_STREQ(text + 2, "y") << "byte " << c;
    }
}

TEST(ArcAngles, NormalisedAsNxTakesThem)
{
    struct {
        double start, end, expect_start, expect_end;
    } cases[] = {
        {0.5, 0.5 + two_pi - 5e-5, 0, two_pi},  // within 1e-4 of a full turn
        {6.1, 0.2, 6.1, 0.2 + two_pi},          // reversed end raised a turn
        {0, two_pi + 1001, 0, two_pi},          // absurd span: full circle
        {1, 1 + 3 * two_pi, 1, 1 + two_pi},     // more than a turn: cut to one
        {1, 2, 1, 2},                           // ordinary arc unchanged
        {-1, -3, -1, -3 + two_pi},
    };
    for (auto &c : cases) {
        double s = c.start, e = c.end;
        normalise_arc_angles(&s, &e);
        EXPECT_NEAR(s, c.expect_start, 1e-12) << c.start << " " << c.end;
        EXPECT_NEAR(e, c.expect_end, 1e-12) << c.start << " " << c.end;
    }
}

TEST(ConicAngles, EllipseEndsBroughtIntoOneTurnFirst)
{
    struct {
        double start, end, expect_start, expect_end;
    } cases[] = {
        {-1, 7, two_pi - 1, 7 - two_pi + two_pi},
        {0.3, 0.3 + two_pi, 0, two_pi},
        {1, 2, 1, 2},
        {5, 1, 5, 1 + two_pi},
        {0, 2 * two_pi, 0, two_pi},  // two turns: a full ellipse, not an empty one
        {-two_pi, 1, 0, 1},
    };
    for (auto &c : cases) {
        double s = c.start, e = c.end;
        normalise_ellipse_angles(&s, &e);
        EXPECT_NEAR(s, c.expect_start, 1e-12) << c.start << " " << c.end;
        EXPECT_NEAR(e, c.expect_end, 1e-12) << c.start << " " << c.end;
    }
}

TEST(ConicAngles, HyperbolaShiftedByWholeTurnsOrRefused)
{
    struct {
        double start, end;
        int status;
        double expect_start, expect_end;
    } cases[] = {
        {1.0, 2.0, 0, 1.0 - two_pi, 2.0 - two_pi},
        {1.0, 1.2, 0, 1.0, 1.2},
        {-0.5, 0.5, 0, -0.5, 0.5},
        {-2.0, -1.0, 0, -2.0, -1.0},  // shifted up and back down again
        {1e300, 1e300 + 1, -1, 1e300, 1e300 + 1},
        {0.0, 4.0, -1, 0.0, 4.0},
    };
    for (auto &c : cases) {
        double s = c.start, e = c.end;
        EXPECT_EQ(normalise_hyperbola_angles(&s, &e), c.status);
        EXPECT_NEAR(s, c.expect_start, 1e-12) << c.start << " " << c.end;
        EXPECT_NEAR(e, c.expect_end, 1e-12) << c.start << " " << c.end;
    }
}
