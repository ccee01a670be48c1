// The reports on one-face sheets: the listing of SP-curve loops and the
// messages of check faults.
#include "parasolid/errors/ps_sheet_diagnostics.h"

#include "frame/log/program_identity.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "tests/parasolid/ps_test_store.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using SheetDiagnosticsTest = PsKernelTest;

// A trimmed SP-curve on the plane z = 0: the straight uv line (0, 0) to
// (0.01, 0.02), trimmed to its range; and the plane's tag.
int diag_trimmed_sp_curve(int *plane)
{
    double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    int ifail = 0;
    CRPLSU(point, normal, plane, &ifail);
    EXPECT_EQ(0, ifail);
    int dimension = 2, order = 2, n = 2, count = 0, list = 0, one = 1, zero = 0;
    double poles[4] = {0, 0, 0.01, 0.02}, knots[4] = {0, 0, 1, 1};
    CRSPCU(plane, &dimension, &order, &n, poles, knots, &zero, &one, &count, &list, &ifail);
    EXPECT_EQ(0, ifail);
    int sp = 0, start = 1, trimmed = 0;
    GTTGLI(&list, &start, &count, &sp, &ifail);
    double t0 = 0, t1 = 1;
    CRTRCU(&sp, &t0, &t1, &trimmed, &ifail);
    EXPECT_EQ(0, ifail);
    return trimmed;
}

TEST_F(SheetDiagnosticsTest, LoopListingNamesEveryCurve)
{
    int plane = 0;
    int trimmed = diag_trimmed_sp_curve(&plane);
    double p[3] = {0, 0, 0}, d[3] = {1, 0, 0};
    int line = 0, ifail = 0;
    CRLICU(p, d, &line, &ifail);
    int first_loop = 0, second_loop = 0, loops = 0;
    ASSERT_EQ(0, create_ps_tag_list(&trimmed, 1, &first_loop));
    ASSERT_EQ(0, create_ps_tag_list(&line, 1, &second_loop));
    int both[2] = {first_loop, second_loop};
    ASSERT_EQ(0, create_ps_tag_list(both, 2, &loops));
    PsLogCapture log;
    // The stand-in hands back the basis of a trimmed SP-curve as a B-curve,
    // whose SP-curve data cannot be read: said, and the listing goes on.
    EXPECT_EQ(-1, dump_sp_curve_lists(loops));
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("2 domain lists\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Curve types  2000  2002  3009 \n")) << text;
    EXPECT_NE(std::string::npos, text.find("Basis curve types  2000  2002  300")) << text;
    EXPECT_NE(std::string::npos, text.find("in read of sp curve data\n")) << text;
    // The line is not trimmed: said, and the listing goes on.
    EXPECT_NE(std::string::npos, text.find("Curve types  2000  2002  3001 \n")) << text;
    EXPECT_NE(std::string::npos, text.find("TYCUTR not found\n")) << text;
    // A tag that is no list fails the listing.
    EXPECT_EQ(-1, dump_sp_curve_lists(line));
}

// A real list of three coordinates (the centre that MASSPR hands out of a
// small sheet).
int diag_point_list()
{
    // The kernel's own lists of reals come out of enquiries only.
    int body = 0, ifail = 0;
    double flat[] = {0, 0, 0, 0.002, 0, 0, 0, 0.004, 0, 0.002, 0.004, 0};
    int dimension = 3, order = 2, n = 2;
    double knots[4] = {0, 0, 1, 1};
    int surface = 0;
    CRBSPS(&dimension, &order, &order, &n, &n, flat, knots, knots, &surface, &ifail);
    int zero = 0;
    CRBYGE(&surface, &zero, &body, &ifail);
    double density = 1, accuracy = 1;
    int selector = 14003, periphery = 0, amount = 0, mass = 0, centre = 0, inertia = 0;
    MASSPR(&body, &density, &selector, &accuracy, &periphery, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(0, ifail);
    return centre;
}

TEST_F(SheetDiagnosticsTest, EachFaultTokenGivesItsMessage)
{
    translator_options.scale_factor = 1000;
    int where = diag_point_list();
    ASSERT_GT(where, 0);
    struct Fault {
        int token, entity, position;
        const char *text;
    } faults[] = {
        {13801, 77, 0, "Body is inside out - tag 77\n"},
        {13804, 0, where,
         "Error - geometry self intersects\n in region of X 1.000000000 Y 2.000000000 Z 0.000000000\n"},
        {13805, 0, 0, "Error - geometry self intersects\nVertex not on surface\n"},
        {13822, 0, 0, "Vertex not on surface\n"},
        {13823, 0, 0, "Edge not on surface\n"},
        {13825, 0, where, "Missing vertex at surface singularity\n in region of X 1.000000000"},
        {13826, 0, 0, "Loops inconsistent\n"},
        {13810, 55, 0, "CHCKEN error 13810 tag 55\n"},
        {13811, 0, 0, "CHCKEN error 13811 \n"},
    };
    std::vector<int> tokens, entities, positions;
    for (const Fault &f : faults) {
        tokens.push_back(f.token);
        entities.push_back(f.entity);
        positions.push_back(f.position);
    }
    int n = static_cast<int>(tokens.size()), token_list = 0, entity_list = 0, position_list = 0;
    ASSERT_EQ(0, create_ps_integer_list(tokens.data(), n, &token_list));
    ASSERT_EQ(0, create_ps_tag_list(entities.data(), n, &entity_list));
    ASSERT_EQ(0, create_ps_tag_list(positions.data(), n, &position_list));
    std::strcpy(source_id_label, "CATIA id");
    PsLogCapture log;
    EXPECT_EQ(0, report_chcken_faults(token_list, entity_list, position_list, n));
    std::string text = log.text();
    for (const Fault &f : faults)
        EXPECT_NE(std::string::npos, text.find(f.text)) << f.token << "\n" << text;
    // A label that fills its buffer is cleared; a short one stays.
    EXPECT_STREQ("CATIA id", source_id_label);
    std::memset(source_id_label, 'x', sizeof source_id_label);
    EXPECT_EQ(0, report_chcken_faults(token_list, entity_list, position_list, 0));
    EXPECT_STREQ("", source_id_label);
    std::strcpy(source_id_label, "CATIA id");
}

}  // namespace
