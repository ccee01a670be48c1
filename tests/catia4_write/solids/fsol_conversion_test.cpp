// The facetted solid conversion as the solid passes call it: closed
// solids become fsol records that close up, with the volume of the solid
// they stand for; size limits refuse or retry.
#include "catia4_write/solids/fsol_conversion.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/catia4_write/solids/fsol_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FsolConversion, CurvedSolidsCloseUpWithinTheChordBound)
{
    const double pi = 4 * std::atan(1.0);
    for (double tol : {0.25, 0.01}) {
        fsol_test_options(tol);
        fsol_solid_store st("cylinder");
        ASSERT_GE(st.solid, 0);
        std::string log = prep_run_logged([&] {
            EXPECT_EQ(0, brep_to_fsol_catia(st.block.gco_data, st.block.num_ents, st.solid, tol, -1.0));
        });
        const fsol *s = st.record();
        ASSERT_NE(nullptr, s) << log;
        EXPECT_EQ(0, fsol_unpaired_edges(s));
        const double exact = pi * 25 * 10, v = fsol_volume(s);
        EXPECT_LT(v, exact);
        EXPECT_GT(v, exact * (1 - 2 * tol / 5));
        printf("tol %g pts %d facets %d tris %d vol %f exact %f\n", tol, s->npts, s->nfac, fsol_triangle_count(s), v, exact);
    }
}

}  // namespace
