// cat_elements on models of polynomial surfaces, as a developer would run
// it: the decoded net, knots, closure and degeneracy codes, the same in
// both machine forms.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CatElementsSurfaces, BicubicGridPrintsItsNetAndKnots)
{
    // x = U, y = V, z = U V over 2 x 3 patches of degree 3.
    std::vector<double> poly(48, 0.0);
    poly[1] = 1.0;
    poly[16 + 4] = 1.0;
    poly[32 + 5] = 1.0;
    std::string outputs[2];
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        tmw_model m = tmw_workspace_model("SURFACE", form,
                                          {tmw_surface_element("S23", 2, 3, tmw_patches_of(2, 3, 3, 3, poly), form)});
        program_run r = run_program(CAT_ELEMENTS_PROGRAM, {s.write_model(m, "s.model")}, s.dir);
        EXPECT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("  values psurface n degrees 3 3 net 7 x 10 closed 0 0 "))
            << r.output;
        EXPECT_NE(std::string::npos, r.output.find(" uknots 0 0 0 1 1 1 2 2 2 vknots 0 0 0 1 1 1 2 2 2 3 3 3 |"))
            << r.output;
        outputs[form] = r.output.substr(r.output.find("  values"));
    }
    EXPECT_EQ(outputs[TMW_AIX], outputs[TMW_MVS]);
}
