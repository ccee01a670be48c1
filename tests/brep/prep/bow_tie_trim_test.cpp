// Bow-tie psurfaces: the collapsed interior column or row found, and the
// surface of a face lying on one side of it trimmed there.
#include "brep/prep/bow_tie_trim.h"

#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bilinear-by-pieces patch of cols x rows poles at (c, r, 0), knots
// 0, 1, 2, ... in both directions; the column (or row) `collapse` drawn to
// one point.
psurface *bow_tie_test_patch(int cols, int rows, int collapse_col, int collapse_row)
{
    std::vector<double> poles;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            double x = c, y = r;
            if (c == collapse_col)
                y = 0.5;
            if (r == collapse_row)
                x = 0.5;
            poles.insert(poles.end(), {x, y, 0.0, 1.0});
        }
    std::vector<double> uk, vk;
    for (int c = 0; c < cols; c++)
        uk.push_back(c);
    for (int r = 0; r < rows; r++)
        vk.push_back(r);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, cols, rows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
}

TEST(BowTieTrim, CollapsedLinesFound)
{
    struct row {
        int cols, rows, col, line;
        int u_found, v_found;
        double knot;
    } cases[] = {
        {4, 2, 1, -1, 1, 0, 1.0},   // column 1 collapsed, column 2 open again
        {3, 2, 1, -1, 0, 0, 0.0},   // a collapsed column with no interior column after it
        {2, 3, -1, 1, 0, 1, 1.0},   // row 1 collapsed, no interior row after it
        {4, 4, -1, -1, 0, 0, 0.0},  // nothing collapsed
    };
    for (const row &c : cases) {
        psurface *s = bow_tie_test_patch(c.cols, c.rows, c.col, c.line);
        int u = -1, v = -1;
        double knot = -1;
        find_psurface_bow_tie_knot(s, 1e-5, &u, &v, &knot);
        EXPECT_EQ(c.u_found, u) << c.cols << "x" << c.rows;
        EXPECT_EQ(c.v_found, v) << c.cols << "x" << c.rows;
        if (u || v) {
            EXPECT_DOUBLE_EQ(c.knot, knot);
        }
        free_psurface(&s);
    }
}

// A one-face open solid on the 4 x 2 patch whose column 1 is collapsed,
// the face over u in [u0, u1], v in [0, 1].
int bow_tie_test_solid(brep_test_store &st, double u0, double u1, int *surface)
{
    *surface = st.add(PSURFACE, bow_tie_test_patch(4, 2, 1, -1));
    std::vector<int> edges;
    for (int k = 0; k < 4; k++)
        edges.push_back(st.add_edge(0));
    const int f = prep_uv_face(st, *surface, edges, {u0, 0, u1, 0, u1, 1, u0, 1, u0, 0});
    const int32_t nf = 1, fid = f;
    const int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, &nf, &fid));
    st.face_at(f)->solid = solid;
    return solid;
}

TEST(BowTieTrim, FaceOnOneSideTrimsTheSurfaceAtTheKnot)
{
    brep_test_store st;
    int surface = -1;
    const int solid = bow_tie_test_solid(st, 1.2, 2.8, &surface);
    EXPECT_EQ(0, trim_bow_tie_surfaces(st.block.gco_data, solid));
    const psurface *s = static_cast<const psurface *>(st.block.gco_data[surface].entity);
    EXPECT_EQ(3, s->ncols);
    EXPECT_NEAR(1.0, s->uknots[0], 1e-12);
    // Trimmed to [knot, face's u max].
    EXPECT_NEAR(2.8, s->uknots[s->ncols + s->degree_u - 2], 1e-12);
    // The surface keeps its shape: the first column is the collapsed point.
    for (int r = 0; r < s->nrows; r++) {
        EXPECT_NEAR(1.0, s->rows[r][0] + s->origin[0], 1e-12);
        EXPECT_NEAR(0.5, s->rows[r][1] + s->origin[1], 1e-12);
    }
}

TEST(BowTieTrim, FaceSpanningTheKnotIsLeftAlone)
{
    brep_test_store st;
    int surface = -1;
    const int solid = bow_tie_test_solid(st, 0.5, 2.5, &surface);
    EXPECT_EQ(0, trim_bow_tie_surfaces(st.block.gco_data, solid));
    EXPECT_EQ(4, static_cast<const psurface *>(st.block.gco_data[surface].entity)->ncols);
    // Entries that are no solid are passed over.
    EXPECT_EQ(0, trim_bow_tie_surfaces(st.block.gco_data, surface));
}

}  // namespace
