// v4read_vo2406 on models with NURBS curves and composite curves, as a new
// user would run it with a mask file that asks for NURBS elements: the
// spline and the composite's member lines reach the part, and a NURBS
// element with damaged knot data is named without losing the rest.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// The knots come from the caller, so the same four poles serve a valid curve and a damaged one.
// NC1 has to stay the first element: the chain starts with position 0 and the failure test expects
// catia id 1.
tmw_model nurbs_and_composite_model(const tmw_nurbs_knots &knots, int form)
{
    tmw_model m;
    m.title = "NURBS AND COMPOSITE";
    m.form = form;
    const std::vector<double> poles = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
    std::vector<int> chained = {0};
    m.elements.push_back(tmw_nurbs_curve_element("NC1", poles, {1, 1, 1, 1}, knots, false, form));
    // Four points make three member lines, listed as CC1, CC1#1 and CC1#2. The helper adds
    // elements of its own and returns the position to chain, so later positions are taken from the
    // current size instead of being counted by hand.
    chained.push_back(tmw_add_composite_curve(m, "CC1", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}));
    const double a[3] = {0, 0, 5}, b[3] = {1, 0, 5};
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_line_element("LN1", a, b, form));
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    return m;
}
}  // namespace

TEST(V4readCurveRecords, NurbsCurveAndCompositeMembersReachThePart)
{
    // Degree 2 is order 3, and 4 poles + order 3 = 7 knots, with multiplicities 3, 1 and 3.
    const tmw_nurbs_knots knots = tmw_knots_from_vector(2, {0, 0, 0, 0.5, 1, 1, 1}, 0, 1);
    std::string listings[2];
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        s.write_text("nurbs.txt", "ON NCU\n");
        program_run r =
            s.run(s.write_model(nurbs_and_composite_model(knots, form), "curves.model"), {"mask", s.path("nurbs.txt")});
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << log;
        std::string listing = s.part_listing();
        EXPECT_NE(std::string::npos,
                  listing.find("name 'NC1' spline poles 4 order 3 range 0 1 knots 0 0 0 0.5 1 1 1 poles"))
            << listing;
        for (const char *name : {"'CC1' line start 0 0 0 end 10 0 0", "'CC1#1' line start 10 0 0 end 10 10 0",
                                 "'CC1#2' line start 10 10 0 end 0 10 0"})
            EXPECT_NE(std::string::npos, listing.find(name)) << name << "\n" << listing;
        // The objects, without the part's own attributes (file name, times).
        std::string objects;
        // Starts at the first line break, which leaves out the listing's first line. A listing
        // with no line break would make substr throw.
        std::istringstream lines(listing.substr(listing.find('\n')));
        for (std::string line; std::getline(lines, line);)
            if (line.find("part attribute") == std::string::npos)
                objects += line + "\n";
        // The form is used as the index, so TMW_AIX and TMW_MVS must be 0 and 1 in some order.
        listings[form] = objects;
    }
    // Both machine forms describe the same geometry, so the object lines must agree to the
    // character.
    EXPECT_EQ(listings[TMW_AIX], listings[TMW_MVS]);
}

TEST(V4readCurveRecords, ANurbsCurveWithAWrongMultiplicitySumFailsAlone)
{
    // The inner knot 0.5 is doubled: multiplicities 3 + 2 + 3 = 8, where 4 poles of order 3 need
    // 7.
    const tmw_nurbs_knots knots = tmw_knots_from_vector(2, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, 0, 1);
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        s.write_text("nurbs.txt", "ON NCU\n");
        program_run r =
            s.run(s.write_model(nurbs_and_composite_model(knots, form), "curves.model"), {"mask", s.path("nurbs.txt")});
        std::string log = s.progress();
        EXPECT_EQ(1, r.exit_code) << log;
        EXPECT_NE(std::string::npos,
                  log.find("Error: NURBS curve catia id 1 not read - the knot multiplicities do not add up"))
            << log;
        std::string listing = s.part_listing();
        // NC1 is the model's one spline, so the bare word is enough to show that nothing of it
        // reached the part.
        EXPECT_EQ(std::string::npos, listing.find("spline")) << listing;
        for (const char *name : {"'CC1'", "'CC1#1'", "'CC1#2'", "'LN1'"})
            EXPECT_NE(std::string::npos, listing.find(name)) << name << "\n" << listing;
    }
}
