// Model-level interface routines: the logon name, the refused open and
// extend, the tolerance query, and the transform composition of placed
// details.
#include "catia4_write/file/model_routines.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ModelRoutines, LogonOpenExtendAndTolerances)
{
    cat_write_state *ws = create_cat_write_state();
    int ier = 5, model = 1;
    cat_logon_wr(ws, "MODEL   ", "", "catia", "", &ier);
    EXPECT_STREQ("catia   ", ws->logon_name);
    cat_logon_wr(ws, "MODEL   ", "", "a_long_system_name", "", &ier);
    EXPECT_STREQ("a_long_s", ws->logon_name);
    cat_open_model_wr(ws, &model, "", "", "", &ier);
    EXPECT_EQ(-1, ier);
    int sizes[2] = {0, 0};
    ier = 0;
    cat_extend_model_wr(ws, &model, "", "", &sizes[0], &sizes[1], &ier);
    EXPECT_EQ(-1, ier);
    double tol[5] = {1, 2, 3, 4, 5};
    cat_get_tolerance_wr(ws, &model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(0.0, tol[0]);
    EXPECT_EQ(2.0, tol[1]);
    int workspace = 0;
    set_cat_cur_workspace(ws, &model, &workspace, &ier);
    EXPECT_EQ(-1, ier);
    ier = 0;
    const int standard[8] = {0, 1, 0, 1, 1, 1, 1, 2};
    set_cat_graphics_standard(ws, &model, standard, &ier);
    EXPECT_EQ(0, ier);
    ier = 9;
    set_cat_tolerances(ws, &model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier);
    EXPECT_EQ(0, ier);
    free_cat_write_state(&ws);
}

TEST(ModelRoutines, TransformsComposeWithUnitRotationRows)
{
    const double a[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}};
    const double b[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 5, 6}};
    double c[4][3];
    compose_cat_transform(nullptr, a, b, c);
    const double want[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 7, 9}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(want[i][j], c[i][j]) << i << " " << j;

    // A scales by 2 and turns 90 degrees about z: C's rotation rows come
    // out of unit length, its translation is B's through A's scaled
    // rotation plus A's translation.
    const double s[4][3] = {{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, {10, 0, 0}};
    const double t[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    compose_cat_transform(nullptr, s, t, c);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(1.0, std::sqrt(c[i][0] * c[i][0] + c[i][1] * c[i][1] + c[i][2] * c[i][2]), 1e-15);
    EXPECT_DOUBLE_EQ(1.0, c[0][1]);
    EXPECT_DOUBLE_EQ(-1.0, c[1][0]);
    EXPECT_DOUBLE_EQ(8.0, c[3][0]);
    EXPECT_DOUBLE_EQ(2.0, c[3][1]);
    EXPECT_DOUBLE_EQ(2.0, c[3][2]);
}
