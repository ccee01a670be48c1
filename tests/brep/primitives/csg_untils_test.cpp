// CSG UNTIL operations before the NX writer: a cylinder subtracted up to a
// plane across its axis becomes a hole, other cylinders are made prisms,
// prisms up to faces go into the boolean that used them, and the history
// is renumbered.
#include "brep/primitives/csg_untils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"

namespace {

const double k_untils_radius = 1.5;
const double k_untils_height = 10.0;

struct untils_store : brep_test_store {
    // The cylinder runs from P1 (0, 0, 0) to P2 (0, 0, 10).
    int plane_at(double z, bool slanted = false)
    {
        const double org[3] = {0, 0, z}, u[3] = {1, 0, 0};
        const double v_flat[3] = {0, 1, 0}, v_slant[3] = {0, 1, 1};
        const double *v = slanted ? v_slant : v_flat;
        return add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, z, org, u, v));
    }
    int face_on(int surface) { return add_face(surface, {}, {}); }
    int curved_face()
    {
        const double c[3] = {5, 0, 0}, ref[3] = {1, 0, 0}, axis[3] = {0, 1, 0};
        return face_on(add(CYLINDER, create_cylinder(3000, 2.0, c, ref, axis)));
    }
    static feature_info *until_info(const std::vector<int> &until)
    {
        std::vector<int32_t> ids(until.begin(), until.end()), flags(until.size(), 1);
        const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0};
        return create_feature_info(PSOL_FULL, 0, 0, nullptr, (int)ids.size(), ids.data(), flags.data(), zero, x, x, 0,
                                   nullptr, 0, nullptr);
    }
    int primitive(int kind, void *record)
    {
        psol *p = create_psol(PSOL_FULL, kind);
        p->prim = record;
        return add(PRIMSOL, p);
    }
    int cylinder(const std::vector<int> &until)
    {
        feature_info *info = until_info(until);
        const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, k_untils_height};
        // A solid cylinder: no inner radius (the first value), its radius
        // the second.
        prot *r = create_prot(PSOL_FULL, info, p1, p2, 0.0, "0", k_untils_radius, "R", k_untils_height, "H");
        free_feature_info(&info);
        return primitive(3, r);
    }
    int prism(const std::vector<int> &until)
    {
        plswp *r = create_plswp(0);
        r->info = until_info(until);
        return primitive(8, r);
    }
    int box() { return primitive(2, create_ppipd(0)); }
    int csg(const std::vector<std::vector<int>> &ops)
    {
        std::vector<int32_t> flat, status(ops.size(), 0);
        for (const auto &op : ops)
            flat.insert(flat.end(), op.begin(), op.end());
        return add(CSGSOL, create_csol(CSOL_FULL, (int)ops.size(), flat.data(), status.data(), 0, nullptr));
    }
    std::vector<std::vector<int>> ops(int id)
    {
        const csol *rd = static_cast<const csol *>(block.gco_data[id].entity);
        std::vector<std::vector<int>> out;
        for (int i = 0; i < rd->num_operations; i++)
            out.push_back({rd->operations[i][0], rd->operations[i][1], rd->operations[i][2]});
        return out;
    }
    psol *prim(int id) { return static_cast<psol *>(block.gco_data[id].entity); }
};

using untils_ops = std::vector<std::vector<int>>;

}  // namespace

// Subtract(block, Until(cylinder up to a face on a plane across its axis)):
// one "Add Hole Feature" operation, the hole starting at the cylinder's end
// next to the plane and running into it, with its diameter and height.
TEST(CsgUntils, SubtractedCylinderUpToAPerpendicularPlaneBecomesAHole)
{
    struct hole_case {
        const char *name;
        double plane_z;
        double origin_z, direction_z;
    } cases[] = {
        {"plane beyond P2", 12.0, k_untils_height, -1.0},
        {"plane below P1", -3.0, 0.0, 1.0},
    };
    for (const hole_case &c : cases) {
        SCOPED_TRACE(c.name);
        untils_store s;
        int base = s.box();
        int stop = s.face_on(s.plane_at(c.plane_z));
        int cyl = s.cylinder({stop});
        int solid = s.csg({{CSG_OP_UNTIL, cyl, 0}, {CSG_OP_SUBTRACT, base, -1}});
        EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
        EXPECT_EQ(s.ops(solid), (untils_ops{{CSG_OP_ADD_HOLE, base, cyl}}));
        ASSERT_EQ(s.prim(cyl)->psol_type, 16);
        const phole *h = static_cast<const phole *>(s.prim(cyl)->prim);
        EXPECT_EQ(h->subtype, 1);
        EXPECT_DOUBLE_EQ(h->diameter, 2 * k_untils_radius);
        EXPECT_STREQ(h->diameter_exp, "3");
        EXPECT_DOUBLE_EQ(h->depth, k_untils_height);
        EXPECT_STREQ(h->depth_exp, "10");
        EXPECT_EQ(h->through_flag, 0);
        EXPECT_STREQ(h->csink_angle_exp, "0");
        EXPECT_DOUBLE_EQ(h->info->location[2], c.origin_z);
        EXPECT_DOUBLE_EQ(h->info->x_direction[2], c.direction_z);
        EXPECT_DOUBLE_EQ(h->info->y_direction[0], 0.0);
        ASSERT_EQ(h->info->num_faces, 1);
        EXPECT_EQ(h->info->face_ids[0], stop);
    }
}

// Two planes in the until list: a slanted one first is put behind the
// perpendicular one; two perpendicular planes make a hole through to the
// second.
TEST(CsgUntils, TwoPlanesOrderTheListAndMarkAThroughHole)
{
    struct two_case {
        const char *name;
        bool first_slanted;
        int through;
    } cases[] = {{"slanted then perpendicular", true, 0}, {"both perpendicular", false, 1}};
    for (const two_case &c : cases) {
        SCOPED_TRACE(c.name);
        untils_store s;
        int base = s.box();
        int first = s.face_on(s.plane_at(12.0, c.first_slanted));
        int second = s.face_on(s.plane_at(-2.0));
        int cyl = s.cylinder({first, second});
        int solid = s.csg({{CSG_OP_UNTIL, cyl, 0}, {CSG_OP_SUBTRACT, base, -1}});
        EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
        EXPECT_EQ(s.ops(solid), (untils_ops{{CSG_OP_ADD_HOLE, base, cyl}}));
        ASSERT_EQ(s.prim(cyl)->psol_type, 16);
        const phole *h = static_cast<const phole *>(s.prim(cyl)->prim);
        EXPECT_EQ(h->through_flag, c.through);
        if (c.first_slanted) {
            EXPECT_EQ(h->info->face_ids[0], second);
            EXPECT_EQ(h->info->face_ids[1], first);
            EXPECT_DOUBLE_EQ(h->info->location[2], 0.0);  // P1 is next to z = -2
        } else {
            EXPECT_EQ(h->info->face_ids[0], first);
            EXPECT_DOUBLE_EQ(h->info->location[2], k_untils_height);
        }
    }
}

// A cylinder that is no hole is made a prism of its circle (appended to
// the store), which then goes into the boolean that used the UNTIL.
TEST(CsgUntils, CylindersThatAreNoHoleAreHandedToThePrismConversion)
{
    struct prism_case {
        const char *name;
        bool curved;
        int user;
    } cases[] = {
        {"curved face, subtracted", true, CSG_OP_SUBTRACT},
        {"perpendicular plane, united", false, 1},
    };
    for (const prism_case &c : cases) {
        SCOPED_TRACE(c.name);
        untils_store s;
        int base = s.box();
        int stop = c.curved ? s.curved_face() : s.face_on(s.plane_at(12.0));
        int cyl = s.cylinder({stop});
        const untils_ops before = {{CSG_OP_UNTIL, cyl, 0}, {c.user, base, -1}};
        int solid = s.csg(before);
        const int entries = s.block.num_ents;
        EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
        EXPECT_EQ(s.ops(solid), (untils_ops{{c.user, base, cyl}}));
        ASSERT_EQ(s.prim(cyl)->psol_type, 8);
        const plswp *p = static_cast<const plswp *>(s.prim(cyl)->prim);
        ASSERT_EQ(1, p->contour->num_sols);
        ASSERT_EQ(1, p->contour->sols[0]->num_doms);
        EXPECT_EQ(entries, p->contour->sols[0]->doms[0]->curve_ids[0]);
        EXPECT_EQ(entries + 1, s.block.num_ents);
        EXPECT_DOUBLE_EQ(k_untils_height, p->end_limit);
        ASSERT_NE(nullptr, p->info);
        EXPECT_EQ(stop, p->info->face_ids[0]);
    }
}

// A prism that runs up to faces is used by the boolean directly, wherever
// that boolean sits; later references follow their operations.
TEST(CsgUntils, PrismUpToFacesGoesIntoItsBooleanAndTheHistoryIsRenumbered)
{
    untils_store s;
    int base = s.box(), other = s.box(), last = s.box();
    int bar = s.prism({s.curved_face()});
    int solid =
        s.csg({{1, base, other}, {CSG_OP_UNTIL, bar, 0}, {1, -1, last}, {CSG_OP_SUBTRACT, -3, -2}, {1, -4, base}});
    EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
    EXPECT_EQ(s.ops(solid), (untils_ops{{1, base, other}, {1, -1, last}, {CSG_OP_SUBTRACT, -2, bar}, {1, -3, base}}));
    EXPECT_EQ(s.prim(bar)->psol_type, 8);
}

// The hole rewrite when the subtraction comes later: the hole takes the
// subtraction's place, so that the base it names is already built.
TEST(CsgUntils, HoleTakesThePlaceOfALaterSubtraction)
{
    untils_store s;
    int base = s.box(), other = s.box();
    int cyl = s.cylinder({s.face_on(s.plane_at(12.0))});
    int solid = s.csg({{CSG_OP_UNTIL, cyl, 0}, {1, base, other}, {CSG_OP_SUBTRACT, -2, -1}, {1, -3, other}});
    EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
    EXPECT_EQ(s.ops(solid), (untils_ops{{1, base, other}, {CSG_OP_ADD_HOLE, -1, cyl}, {1, -2, other}}));
}

// An UNTIL whose result nothing uses ends the scan of its solid; a result
// used as the subtraction's first operand is no hole.
TEST(CsgUntils, UnusedUntilStopsTheScanAndAFirstOperandIsNoHole)
{
    untils_store s;
    int base = s.box();
    int first = s.cylinder({s.face_on(s.plane_at(12.0))});
    int second = s.cylinder({s.face_on(s.plane_at(12.0))});
    const untils_ops unused = {{CSG_OP_UNTIL, first, 0}, {CSG_OP_UNTIL, second, 0}, {CSG_OP_SUBTRACT, base, -2}};
    int a = s.csg(unused);
    EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
    EXPECT_EQ(s.ops(a), unused);
    EXPECT_EQ(s.prim(second)->psol_type, 3);

    int third = s.cylinder({s.face_on(s.plane_at(12.0))});
    int b = s.csg({{CSG_OP_UNTIL, third, 0}, {CSG_OP_SUBTRACT, -1, base}});
    // No hole: the cylinder is made a prism and goes into the subtraction.
    EXPECT_EQ(convert_csg_untils(&s.block, 0), 0);
    EXPECT_EQ(s.prim(third)->psol_type, 8);
    EXPECT_EQ(s.ops(b), (untils_ops{{CSG_OP_SUBTRACT, third, base}}));
}

// The "<FEAT>" lines come with feat_diags only; the conversion is the same.
TEST(CsgUntils, DiagnosticLinesOnlyWithTheSwitch)
{
    for (int diag : {0, 1}) {
        SCOPED_TRACE(diag);
        ProgressCapture capture;
        g_run_log.progress_debug_enabled = 1;
        untils_store s;
        int base = s.box();
        int cyl = s.cylinder({s.face_on(s.plane_at(12.0))});
        s.csg({{CSG_OP_UNTIL, cyl, 0}, {CSG_OP_SUBTRACT, base, -1}});
        EXPECT_EQ(convert_csg_untils(&s.block, diag), 0);
        EXPECT_EQ(s.prim(cyl)->psol_type, 16);
        const std::string log = capture.text();
        if (!diag) {
            EXPECT_EQ(log.find("<FEAT>"), std::string::npos) << log;
            continue;
        }
        const std::vector<std::string> lines = {"<FEAT> : CSG found - checking for untils\n",
                                                "<FEAT> : Begin CSG search for UNTILs\n",
                                                "<FEAT> : Until Cylinder found\n",
                                                "<FEAT> : Until changed - new HOLE " + std::to_string(cyl) + " \n",
                                                "<FEAT> : CSG change completed\n",
                                                "<FEAT> : After CSG search for UNTILS\n"};
        for (const std::string &line : lines)
            EXPECT_NE(log.find(line), std::string::npos) << line << log;
    }
}

// A store that cannot grow for the prism profiles leaves the history as it
// was and counts the solid as failed.
TEST(CsgUntils, StoreThatCannotGrowLeavesTheHistory)
{
    ProgressCapture capture;
    untils_store s;
    int base = s.box();
    int cyl = s.cylinder({s.face_on(s.plane_at(12.0))});
    untils_ops many = {{CSG_OP_UNTIL, cyl, 0}, {CSG_OP_SUBTRACT, base, -1}};
    while (many.size() < 200)
        many.push_back({1, -(int)many.size(), base});
    int solid = s.csg(many);
    gco_fail_growth_after(0);
    EXPECT_EQ(convert_csg_untils(&s.block, 0), 1);
    gco_fail_growth_after(-1);
    EXPECT_EQ(s.ops(solid), many);
    EXPECT_NE(capture.text().find("ERROR : unable to extend storage - no memory\n"), std::string::npos);
}
