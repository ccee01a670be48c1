// Counterbored and countersunk holes, pads, pockets, slots, grooves,
// instance sets, edge blends with radii along their edges and hollow data
// of the NX stand-in, on 10 mm cubes and a 10 mm cylinder: each body
// judged by Open CASCADE's checker and measured against its closed form
// (1e-6 relative), the parameters read back, the same after the part is
// saved and opened again; refusals leave the body and the expressions as
// they were. Lengths in mm, volumes in mm^3 unless a case says inch.
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"
#include "tests/platform/nx_local_fixture.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Cuts or adds one feature on a fresh cube or cylinder, compares the measured volume with a
// formula worked out by hand, and compares the parameter texts with a literal line. The
// table-driven tests reset the session before every case, because the literal lines contain
// expression names that depend on how many expressions came before: the first free name is p3
// after the cube and p2 after the cylinder. Checks that go on after saving look up the feature
// again by walking the model, then reach the body through it. Refusal tests check the status, the
// returned tag and the untouched volume.
const double FF_PI = 3.14159265358979323846;

// The helpers find faces by position or surface type, not by a remembered tag. They record
// failures with EXPECT because they return values, so a caller that needs a valid tag has to check
// it.
class NxFormFeatures : public NxLocalFeatures {
protected:
    // The 10 mm cylinder of diameter 10 standing on the origin along z.
    tag_t cylinder()
    {
        // `ff_up` is local here because the file-wide one is declared after this class and cannot
        // be seen from its bodies.
        double origin[3] = {0, 0, 0}, ff_up[3] = {0, 0, 1};
        tag_t f = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(
            0, UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char *>("10"), const_cast<char *>("10"), ff_up, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        return body;
    }
    // The one face of a body of a surface type (the side of the cylinder).
    tag_t face_of_type(tag_t body, int type)
    {
        // Keeps the last match, which is enough for the cylinder with its single round side. With
        // no match the result is NULL_TAG, and the caller asserts against that.
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        tag_t found = NULL_TAG;
        for (tag_t f : nx_list_objects(&faces)) {
            int t = 0;
            if (UF_MODL_ask_face_type(f, &t) == 0 && t == type)
                found = f;
        }
        return found;
    }
    // The one face of the body at `at` mm across `axis`.
    tag_t face_across(tag_t body, int axis, double at)
    {
        // Axis 0 is x, 1 is y and 2 is z, so (body, 0, 10) is the side at x 10. Only the first
        // face of the list is taken, so the position must pick out one face.
        uf_list_p_t l = faces_at(body, axis, at);
        tag_t f = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_list_item(l, 0, &f));
        UF_MODL_delete_list(&l);
        return f;
    }
    // The cube's face at z 10, which holds `ff_top` and serves as the placement face for the
    // features on the cube.
    tag_t top(tag_t body)
    {
        uf_list_p_t l = faces_at(body, 2, 10);
        tag_t f = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_list_item(l, 0, &f));
        UF_MODL_delete_list(&l);
        return f;
    }
    // The type and every parameter text (edit 1) of a form feature, as a
    // reader asks them.
    std::string form_line(tag_t f)
    {
        char *type = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_feat_type(f, &type));
        std::string line = text(type);
        char *t[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        char *size[3] = {nullptr, nullptr, nullptr};
        // The value -1 marks kinds without a through flag. Pockets, pads and grooves never write
        // it, so their lines end without "thru".
        int thru = -1;
        int n = 0;
        // Each enquiry is expected to refuse a feature of another kind, so the chain stops at the
        // one that fits and `n` says how many texts it filled. The texts come in the order of the
        // enquiry, not of creation: a counterbored hole answers p5 p3 p6 p4 p7. A new kind needs
        // its own branch, or only its type name is printed.
        if (UF_MODL_ask_c_bore_hole_parms(f, 1, &t[0], &t[1], &t[2], &t[3], &t[4], &thru) == 0 ||
            UF_MODL_ask_c_sunk_hole_parms(f, 1, &t[0], &t[1], &t[2], &t[3], &t[4], &thru) == 0 ||
            UF_MODL_ask_t_slot_parms(f, 1, &t[0], &t[1], &t[2], &t[3], &t[4], &thru) == 0)
            n = 5;
        else if (UF_MODL_ask_rect_slot_parms(f, 1, &t[0], &t[1], &t[2], &thru) == 0 ||
                 UF_MODL_ask_ball_slot_parms(f, 1, &t[0], &t[1], &t[2], &thru) == 0 ||
                 UF_MODL_ask_u_groove_parms(f, 1, &t[0], &t[1], &t[2]) == 0)
            n = 3;
        else if (UF_MODL_ask_dovetail_slot_parms(f, 1, &t[0], &t[1], &t[2], &t[3], &thru) == 0 ||
                 UF_MODL_ask_u_slot_parms(f, 1, &t[0], &t[1], &t[2], &t[3], &thru) == 0 ||
                 UF_MODL_ask_cyl_pocket_parms(f, 1, &t[0], &t[1], &t[2], &t[3]) == 0)
            n = 4;
        else if (UF_MODL_ask_rect_groove_parms(f, 1, &t[0], &t[1]) == 0 ||
                 UF_MODL_ask_ball_groove_parms(f, 1, &t[0], &t[1]) == 0)
            n = 2;
        else if (UF_MODL_ask_rect_pocket_parms(f, 1, size, &t[0], &t[1], &t[2]) == 0)
            line += " " + text(size[0]) + " " + text(size[1]) + " " + text(size[2]), n = 3;
        else if (UF_MODL_ask_rect_pad_parms(f, 1, size, &t[0], &t[1]) == 0)
            line += " " + text(size[0]) + " " + text(size[1]) + " " + text(size[2]), n = 2;
        for (int i = 0; i < n; i++)
            line += " " + text(t[i]);
        if (thru != -1)
            line += " thru " + std::to_string(thru);
        return line;
    }
    // The part saved and opened again; its last feature.
    tag_t reopen_last()
    {
        // The tags held before this call belong to the closed part. Callers go on with the
        // returned feature, which is the one under test as long as it was made last.
        part = save_and_reopen(file);
        tag_t g = NULL_TAG, last = NULL_TAG;
        // The same variable is input and output: each step replaces `g` by its successor, and
        // NULL_TAG after the last feature ends the loop with `last` one step behind.
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        return last;
    }
    // Goes from the feature to its body, so it also works after reopening, when the old body tag
    // can no longer be used.
    double volume_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return occt_volume(body);
    }
};

// The calls take `char *` though the tests pass string literals. Writing through the result would
// be undefined behaviour, so it is only for parameters that are read.
char *ff_s(const char *t)
{
    return const_cast<char *>(t);
}

// Feature calls on the cube's top at its middle, into the material, the
// length along x.
double ff_top[3] = {5, 5, 10}, ff_down[3] = {0, 0, -1}, ff_up[3] = {0, 0, 1}, ff_x[3] = {1, 0, 0};

// One row of the closed-form test. `make` returns the status of the create call and hands back the
// feature; `volume` and `readback` are checked on the new part and again on the reopened one.
struct FormCase {
    const char *name;
    bool on_cylinder;  // else the cube
    std::function<int(tag_t face, tag_t *f)> make;
    double volume;         // mm^3
    const char *readback;  // form_line
};

std::vector<FormCase> form_cases()
{
    // Used for the dove-tail at 60 degrees, where tan 60 is the square root of 3.
    const double r3 = std::sqrt(3.0);
    // The wall moves in by depth times tangent: 2 x tan 10 is about 0.353, so the floor radius is
    // about 1.647.
    const double taper_floor = 2 - 2 * std::tan(10 * FF_PI / 180);  // the tapered pocket's floor radius
    // What a floor rounding of 0.5 leaves of the corner square, and its
    // centroid's distance from the rounding's centre toward the wall.
    const double spandrel = 0.25 * (1 - FF_PI / 4), spandrel_centroid = 1 / (3 * (4 - FF_PI));
    // A block l x w with corners rounded rc, h high, its sides leaning in
    // by `degrees`: the section is quadratic in the height, so Simpson's
    // rule is exact.
    auto prismoid = [](double l, double w, double rc, double h, double degrees) {
        auto area = [&](double z) {
            // `d` is how far each side has moved in at height z, so length and width both lose 2d
            // and a corner radius loses d.
            double d = z * std::tan(degrees * FF_PI / 180);
            // The factor (rc > 0) is 1 or 0. Without it a sharp-cornered block would lose (4 - pi)
            // d^2 at its corners as soon as the sides lean.
            return (l - 2 * d) * (w - 2 * d) - (4 - FF_PI) * (rc - d) * (rc - d) * (rc > 0);
        };
        // For 4 x 3 x 2 at 10 degrees the three sections are about 12, 9.656 and 7.560, which
        // gives 2/6 x (12 + 38.623 + 7.560), about 19.39 mm^3.
        return h / 6 * (area(0) + 4 * area(h / 2) + area(h));
    };
    return {
        {"counterbored hole", false,
         [](tag_t face, tag_t *f) {
             // Hole diameter 2 and depth 5, then counterbore diameter 4 and depth 2. The hole's
             // depth counts from the face, so 3 mm remain below the counterbore: pi x (4 x 2 + 1 x
             // 3) = 11 pi. The zero angle leaves a flat bottom.
             return UF_MODL_create_c_bore_hole(ff_top, ff_down, ff_s("2"), ff_s("5"), ff_s("4"), ff_s("2"), ff_s("0"),
                                               face, NULL_TAG, f);
         },
         1000 - FF_PI * (4 * 2 + 1 * 3), "CBORE_HOLE p5=4 p3=2 p6=2 p4=5 p7=0 thru 0"},
        {"countersunk hole at 90 degrees", false,
         [](tag_t face, tag_t *f) {
             // At 90 degrees the cone narrows from radius 2 to 1 over 1 mm, which is pi/3 x (4 + 2
             // + 1) = 7 pi/3. The other 4 mm of the depth are plain hole, 4 pi.
             return UF_MODL_create_c_sunk_hole(ff_top, ff_down, ff_s("2"), ff_s("5"), ff_s("4"), ff_s("90"), ff_s("0"),
                                               face, NULL_TAG, f);
         },
         1000 - 7 * FF_PI / 3 - 4 * FF_PI, "CSUNK_HOLE p5=4 p3=2 p4=5 p6=90 p7=0 thru 0"},
        {"rectangular pocket 4 x 3 x 2", false,
         [](tag_t face, tag_t *f) {
             char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
             // The three zeros are corner radius, floor radius and taper angle, read back as p6,
             // p7 and p8. The pocket takes 4 x 3 x 2 = 24 mm^3.
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("0"), face, f);
         },
         976, "RECT_POCKET p3=4 p4=3 p5=2 p6=0 p7=0 p8=0"},
        {"rectangular pocket with corner radius 1", false,
         [](tag_t face, tag_t *f) {
             char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
             // An expression given with its own name keeps it and uses up no automatic number, so
             // the two texts after it are p6 and p7 here, not p7 and p8.
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("c=1"), ff_s("0"), ff_s("0"), face, f);
         },
         1000 - 2 * (12 - (4 - FF_PI)), "RECT_POCKET p3=4 p4=3 p5=2 c=1 p6=0 p7=0"},
        {"rectangular pocket with corner radius 1 and floor radius 0.5", false,
         [](tag_t face, tag_t *f) {
             char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
             // The section is 12 - (4 - pi) = 8 + pi. The straight floor edges add up to 2 x 2 + 2
             // x 1 = 6, and the four corners make one full turn with the rounding's centre at 1 -
             // 0.5 from the corner axis. The body ends at about 978.34 mm^3.
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("1"), ff_s("0.5"), ff_s("0"), face, f);
         },
         // The rounding leaves the pocket's floor corner section A along the
         // straight floor edges and, about the corner axes, at its centroid's
         // radius (Pappus).
         1000 - 2 * (8 + FF_PI) + spandrel * (6 + 2 * FF_PI * (0.5 + spandrel_centroid)),
         "RECT_POCKET p3=4 p4=3 p5=2 p6=1 p7=0.5 p8=0"},
        {"rectangular pocket tapered 10 degrees", false,
         [](tag_t face, tag_t *f) {
             char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
             // The 4 x 3 size holds at the placement face, and the sides lean in toward the floor.
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("10"), face, f);
         },
         1000 - prismoid(4, 3, 0, 2, 10), "RECT_POCKET p3=4 p4=3 p5=2 p6=0 p7=0 p8=10"},
        {"cylindrical pocket", false,
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_cyl_pocket(ff_top, ff_down, ff_s("4"), ff_s("2"), ff_s("0"), ff_s("0"), face, f);
         },
         1000 - 8 * FF_PI, "CYL_POCKET p3=4 p4=2 p5=0 p6=0"},
        {"cylindrical pocket tapered 10 degrees", false,
         [](tag_t face, tag_t *f) {
             // A cone frustum: pi h/3 x (R^2 + R r + r^2) with h 2, R 2 and r the floor radius
             // worked out above.
             return UF_MODL_create_cyl_pocket(ff_top, ff_down, ff_s("4"), ff_s("2"), ff_s("0"), ff_s("10"), face, f);
         },
         1000 - FF_PI * 2 / 3 * (4 + 2 * taper_floor + taper_floor * taper_floor), "CYL_POCKET p3=4 p4=2 p5=0 p6=10"},
        {"cylindrical pocket with floor radius 0.5", false,
         [](tag_t face, tag_t *f) {
             // The floor rounding's centre runs at 2 - 0.5 = 1.5 from the axis. The material it
             // leaves is a ring, found with Pappus's theorem and added back to the body.
             return UF_MODL_create_cyl_pocket(ff_top, ff_down, ff_s("4"), ff_s("2"), ff_s("0.5"), ff_s("0"), face, f);
         },
         1000 - 8 * FF_PI + 2 * FF_PI * (1.5 + spandrel_centroid) * spandrel, "CYL_POCKET p3=4 p4=2 p5=0.5 p6=0"},
        {"rectangular pad with corner radius 1 tapered 5 degrees", false,
         [](tag_t face, tag_t *f) {
             char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
             // The direction points out of the material, so the volume is added. The pad is widest
             // at the face, and its corner radius shrinks from 1 to about 0.825 at the top.
             return UF_MODL_create_rect_pad(ff_top, ff_up, ff_x, len, ff_s("1"), ff_s("5"), face, f);
         },
         1000 + prismoid(4, 3, 1, 2, 5), "RECT_PAD p3=4 p4=3 p5=2 p6=1 p7=5"},
        {"rectangular pad 4 x 3 x 2", false,
         [](tag_t face, tag_t *f) {
             char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
             return UF_MODL_create_rect_pad(ff_top, ff_up, ff_x, len, ff_s("0"), ff_s("0"), face, f);
         },
         1024, "RECT_PAD p3=4 p4=3 p5=2 p6=0 p7=0"},
        {"rectangular slot", false,
         [](tag_t face, tag_t *f) {
             // Width 2, depth 3 and length 6, with the location at the middle of the length: the
             // slot runs from x 2 to x 8 and stays inside the cube.
             return UF_MODL_create_rect_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("6"), face, NULL_TAG,
                                             NULL_TAG, f);
         },
         1000 - 36, "RECT_SLOT p3=2 p4=3 p5=6 thru 0"},
        {"ball-end slot", false,
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_ball_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("4"), face, NULL_TAG,
                                             NULL_TAG, f);
         },
         // A 2 x 2 block over a half disc of radius 1, 4 long.
         1000 - 4 * (4 + FF_PI / 2), "BALL_END_SLOT p3=2 p4=3 p5=4 thru 0"},
        {"U slot", false,
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_u_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("0.5"), ff_s("6"), face,
                                          NULL_TAG, NULL_TAG, f);
         },
         // 2 x 3 less two corner sections of radius 0.5, 6 long.
         1000 - 6 * (6 - 2 * 0.25 * (1 - FF_PI / 4)), "U_SLOT p3=2 p4=3 p5=0.5 p6=6 thru 0"},
        {"T slot", false,
         [](tag_t face, tag_t *f) {
             // A neck 2 wide and 2 deep over a foot 4 wide and 2 deep, so the section is 4 + 8 and
             // the slot takes 72 mm^3.
             return UF_MODL_create_t_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("2"), ff_s("4"), ff_s("2"), ff_s("6"),
                                          face, NULL_TAG, NULL_TAG, f);
         },
         1000 - 6 * (4 + 8), "T_SLOT p3=2 p4=2 p5=4 p6=2 p7=6 thru 0"},
        {"dove-tail slot at 60 degrees", false,
         [](tag_t face, tag_t *f) {
             // The width 2 is at the face. Each side spreads by 2 / tan 60 over the depth, which
             // adds two triangles of 2 / r3 each to the 2 x 2 middle.
             return UF_MODL_create_dove_tail_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("2"), ff_s("60"), ff_s("6"),
                                                  face, NULL_TAG, NULL_TAG, f);
         },
         1000 - 6 * (4 + 4 / r3), "DOVE_TAIL_SLOT p3=2 p4=2 p5=60 p6=6 thru 0"},
        {"rectangular groove", true,
         [](tag_t face, tag_t *f) {
             // The 6 is the diameter left at the groove's bottom: the ring from radius 3 to 5, 2
             // wide, takes pi x (25 - 9) x 2 = 32 pi from the cylinder's 250 pi. The z of 4 is
             // what the test later reads as the location.
             double at[3] = {0, 0, 4};
             return UF_MODL_create_rect_groove(at, ff_up, ff_s("6"), ff_s("2"), face, f);
         },
         250 * FF_PI - 32 * FF_PI, "RECT_GROOVE p2=6 p3=2"},
        {"ball-end groove", true,
         [](tag_t face, tag_t *f) {
             // The ball of diameter 2 touches the bottom diameter 6, so its centre runs at radius
             // 3 + 1 = 4.
             double at[3] = {0, 0, 4};
             return UF_MODL_create_ball_groove(at, ff_up, ff_s("6"), ff_s("2"), face, f);
         },
         // The ring from r 4 to the face, and the inner half of the torus
         // (Pappus: half disc pi/2 about the centroid at 4 - 4/(3 pi)).
         250 * FF_PI - 18 * FF_PI - (4 * FF_PI * FF_PI - 4 * FF_PI / 3), "BALL_END_GROOVE p2=6 p3=2"},
        {"U groove", true,
         [](tag_t face, tag_t *f) {
             double at[3] = {0, 0, 4};
             return UF_MODL_create_u_groove(at, ff_up, ff_s("6"), ff_s("2"), ff_s("0.5"), face, f);
         },
         // Rings r 3.5 to 5 over 2 and r 3 to 3.5 over 1, and two quarter
         // discs (pi/16 about 3.5 - 2/(3 pi)).
         250 * FF_PI - (25.5 * FF_PI + 3.25 * FF_PI + FF_PI * FF_PI / 4 * (3.5 - 2 / (3 * FF_PI))),
         "U_GROOVE p2=6 p3=2 p4=0.5"},
    };
}

TEST_F(NxFormFeatures, FormFeaturesMatchTheirClosedFormsAndReadBackAfterReopening)
{
    for (const FormCase &c : form_cases()) {
        SCOPED_TRACE(c.name);
        // Starts a new session for each row, so that expression names begin again and the literal
        // read-back lines fit. The interface has to be initialised again after the reset.
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = c.on_cylinder ? cylinder() : cube();
        tag_t face = c.on_cylinder ? face_of_type(body, 16) : top(body);  // 16 cylindrical
        ASSERT_NE(NULL_TAG, face);
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, c.make(face, &f));
        // The tolerance is relative, about 0.001 mm^3 on the cube, so the difference a 0.5 mm
        // rounding makes (roughly 0.6 mm^3) cannot slip through.
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, form_line(f));
        EXPECT_GT(own_faces(f), 0u);
        double loc[3], x[3], y[3];
        ASSERT_EQ(0, UF_MODL_ask_feat_location(f, loc));
        ASSERT_EQ(0, UF_MODL_ask_feat_direction(f, x, y));
        EXPECT_EQ(c.on_cylinder ? 4 : 10, loc[2]);
        // Compared with exactly zero: the two directions are along coordinate axes, so no rounding
        // enters the products.
        EXPECT_EQ(0, x[0] * y[0] + x[1] * y[1] + x[2] * y[2]);
        std::string kind = c.readback;
        // "RECT_P" at the start covers the rectangular pocket and pad but not RECT_GROOVE. The
        // remaining kinds are given no length direction, so nothing is expected of theirs.
        if (kind.find("SLOT") != std::string::npos || kind.find("RECT_P") == 0) {
            EXPECT_EQ(1, y[0]);  // the length direction
        }
        tag_t last = reopen_last();
        EXPECT_EQ(c.readback, form_line(last));
        EXPECT_NEAR(c.volume, volume_of(last), 1e-6 * c.volume);
    }
}

TEST_F(NxFormFeatures, AnInchPocketIsMeasuredInInches)
{
    // The fixture's own unit setting is changed along with the part's, so that the measured volume
    // is in the part's unit: 1000 - 24 = 976.
    units = 2;
    new_part(2);
    tag_t body = cube();
    char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
    tag_t f = NULL_TAG;
    ASSERT_EQ(0,
              UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("0"), top(body), &f));
    EXPECT_NEAR(976, occt_volume(body), 976e-6);  // cubic inches
}

TEST_F(NxFormFeatures, ThroughHolesRunToTheirFaceWhateverTheirDepth)
{
    // A simple hole's line as the hole reader asks it; the others' form_line.
    auto line_of = [this](tag_t f) {
        char *t[3] = {nullptr, nullptr, nullptr};
        int thru = -1;
        // The enquiry refuses a counterbored hole, and the lambda then falls back to the general
        // line. One check below can so serve both forms.
        if (UF_MODL_ask_simple_hole_parms(f, 1, &t[0], &t[1], &t[2], &thru) != 0)
            return form_line(f);
        std::string line = "SIMPLE HOLE";
        for (char *x : t)
            line += " " + text(x);
        return line + " thru " + std::to_string(thru);
    };
    struct Case {
        const char *name;
        int form;       // 1 simple, 3 counterbored
        // Full-length volumes: the simple hole takes pi x 10 though its depth says 5, and the
        // counterbored one takes 4 pi x 2 plus pi x 8. The depth still reads back as p4=5, with
        // the flag set to 1.
        double volume;  // mm^3
        const char *readback;
    } cases[] = {
        {"simple, depth 5 given", 1, 1000 - 10 * FF_PI, "SIMPLE HOLE p3=2 p4=5 p5=0 thru 1"},
        {"counterbored 4 x 2", 3, 1000 - (8 * FF_PI + 8 * FF_PI), "CBORE_HOLE p5=4 p3=2 p6=2 p4=5 p7=0 thru 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        // The face at z 0, opposite the placement face, is where both holes are told to end.
        uf_list_p_t bottom = faces_at(body, 2, 0);
        tag_t through = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(bottom, 0, &through));
        UF_MODL_delete_list(&bottom);
        tag_t f = NULL_TAG;
        if (c.form == 1)
            ASSERT_EQ(0, UF_MODL_create_simple_hole(ff_top, ff_down, ff_s("2"), ff_s("5"), ff_s("0"), top(body),
                                                    through, &f));
        else
            ASSERT_EQ(0, UF_MODL_create_c_bore_hole(ff_top, ff_down, ff_s("2"), ff_s("5"), ff_s("4"), ff_s("2"),
                                                    ff_s("0"), top(body), through, &f));
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, line_of(f));
        // The face it runs to is its trim face reference.
        tag_t *refs = nullptr;
        char **roles = nullptr;
        int n = 0;
        ASSERT_EQ(0, UF_MODL_ask_references_of_features(&f, 1, &refs, &roles, &n));
        bool trim = false;
        // The role text has to begin with this phrase, including its leading space and the two
        // spaces before "from". What follows it is not compared.
        for (int i = 0; i < n; i++)
            trim = trim || std::string(roles[i]).find(" Trim Face  from ") == 0;
        UF_free(refs);
        // The role texts need the count to be released, so this has to come before `n` is used for
        // anything else.
        UF_free_string_array(n, roles);
        EXPECT_TRUE(trim);
        tag_t last = reopen_last();
        EXPECT_EQ(c.readback, line_of(last));
        EXPECT_NEAR(c.volume, volume_of(last), 1e-6 * c.volume);
    }
}

TEST_F(NxFormFeatures, AThroughFaceBehindOrAlongTheHoleIsRefused)
{
    struct Case {
        const char *name;
        int axis;
        double at;  // mm
        // The placement face lies at no distance along the drilling direction, and the side at x 0
        // is parallel to it, so neither can end the hole.
        int status;
    } cases[] = {
        {"the placement face itself", 2, 10, NX_ERR_BAD_GEOMETRY},
        {"a side along the axis", 0, 0, NX_ERR_BAD_GEOMETRY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        uf_list_p_t l = faces_at(body, c.axis, c.at);
        tag_t through = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(l, 0, &through));
        UF_MODL_delete_list(&l);
        tag_t f = NULL_TAG;
        EXPECT_EQ(c.status,
                  UF_MODL_create_simple_hole(ff_top, ff_down, ff_s("2"), ff_s("5"), ff_s("0"), top(body), through, &f));
        EXPECT_EQ(NULL_TAG, f);
        // The bound is far tighter than in the volume checks, since a refused call should leave
        // the body untouched, not merely close.
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3: the cube as it was
    }
}

TEST_F(NxFormFeatures, ThroughSlotsRunBetweenTheirTrimFacesWhateverTheirLength)
{
    const double r3 = std::sqrt(3.0);
    struct Case {
        const char *name;
        double x;  // mm: the location along the length direction
        // The location is a parameter here because one row moves it along the slot; width, depth
        // and the trim faces stay comparable.
        std::function<int(double *at, tag_t face, tag_t t1, tag_t t2, tag_t *f)> make;
        double volume;  // mm^3: the section times the cube's 10 mm
        const char *readback;
    } cases[] = {
        {"rectangular, 2 x 3, length 6 given", 5,
         [](double *at, tag_t face, tag_t t1, tag_t t2, tag_t *f) {
             return UF_MODL_create_rect_slot(at, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("6"), face, t1, t2, f);
         },
         1000 - 60, "RECT_SLOT p3=2 p4=3 p5=6 thru 1"},
        {"rectangular, located off the middle", 2,
         [](double *at, tag_t face, tag_t t1, tag_t t2, tag_t *f) {
             // Taken by its length, this slot would run from x 0 to x 4 and remove 24 mm^3. The
             // expected 60 is 2 x 3 x 10, so the trim faces decide the extent and the 4 is only
             // read back.
             return UF_MODL_create_rect_slot(at, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("4"), face, t1, t2, f);
         },
         1000 - 60, "RECT_SLOT p3=2 p4=3 p5=4 thru 1"},
        {"U, r 0.5", 5,
         [](double *at, tag_t face, tag_t t1, tag_t t2, tag_t *f) {
             return UF_MODL_create_u_slot(at, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("0.5"), ff_s("6"), face, t1, t2,
                                          f);
         },
         1000 - 10 * (6 - 2 * 0.25 * (1 - FF_PI / 4)), "U_SLOT p3=2 p4=3 p5=0.5 p6=6 thru 1"},
        {"T", 5,
         [](double *at, tag_t face, tag_t t1, tag_t t2, tag_t *f) {
             return UF_MODL_create_t_slot(at, ff_down, ff_x, ff_s("2"), ff_s("2"), ff_s("4"), ff_s("2"), ff_s("6"),
                                          face, t1, t2, f);
         },
         1000 - 10 * (4 + 8), "T_SLOT p3=2 p4=2 p5=4 p6=2 p7=6 thru 1"},
        {"dove-tail at 60 degrees", 5,
         [](double *at, tag_t face, tag_t t1, tag_t t2, tag_t *f) {
             return UF_MODL_create_dove_tail_slot(at, ff_down, ff_x, ff_s("2"), ff_s("2"), ff_s("60"), ff_s("6"), face,
                                                  t1, t2, f);
         },
         1000 - 10 * (4 + 4 / r3), "DOVE_TAIL_SLOT p3=2 p4=2 p5=60 p6=6 thru 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        // The two sides at x 0 and x 10 cross the length direction, so the slot spans the cube's
        // full 10 mm.
        tag_t first = face_across(body, 0, 0), second = face_across(body, 0, 10);
        double at[3] = {c.x, 5, 10};
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, c.make(at, top(body), first, second, &f));
        EXPECT_NEAR(c.volume, occt_volume(body), 1e-6 * c.volume);
        EXPECT_EQ(c.readback, form_line(f));
        // The placement face, then the two trim faces in their order.
        auto trims_of = [](tag_t feature) {
            tag_t *refs = nullptr;
            char **roles = nullptr;
            int n = 0;
            EXPECT_EQ(0, UF_MODL_ask_references_of_features(&feature, 1, &refs, &roles, &n));
            std::vector<tag_t> trims;
            // Keeps the order of the references, which the comparison with {first, second} depends
            // on. The placement face has another role and is skipped.
            for (int i = 0; i < n; i++)
                if (std::string(roles[i]).find(" Trim Face  from ") == 0)
                    trims.push_back(refs[i]);
            UF_free(refs);
            UF_free_string_array(n, roles);
            return trims;
        };
        EXPECT_EQ(std::vector<tag_t>({first, second}), trims_of(f));
        tag_t last = reopen_last();
        // Only the count is compared after reopening, because `first` and `second` are tags of the
        // closed part.
        EXPECT_EQ(2u, trims_of(last).size()) << "kept in the part file";
        EXPECT_EQ(c.readback, form_line(last));
        EXPECT_NEAR(c.volume, volume_of(last), 1e-6 * c.volume);
    }
}

TEST_F(NxFormFeatures, ThroughSlotTrimFacesThatBoundNothingAreRefused)
{
    struct Case {
        const char *name;
        // An axis and a position pick each trim face. A second axis of -1 stands for no second
        // face, which is refused as a bad argument, whereas two faces that cannot bound the slot
        // are bad geometry.
        int axis1;
        double at1;  // mm
        int axis2;
        double at2;  // mm
        int status;
    } cases[] = {
        {"one trim face alone", 0, 0, -1, 0, NX_ERR_BAD_ARGUMENT},
        {"a face along the slot", 0, 0, 1, 10, NX_ERR_BAD_GEOMETRY},
        {"the same face twice", 0, 10, 0, 10, NX_ERR_BAD_GEOMETRY},
        {"the bottom, along the slot", 0, 0, 2, 0, NX_ERR_BAD_GEOMETRY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        tag_t first = face_across(body, c.axis1, c.at1);
        // The negative axis is turned into NULL_TAG before the face search, which would have
        // nothing to look for.
        tag_t second = c.axis2 < 0 ? NULL_TAG : face_across(body, c.axis2, c.at2);
        tag_t f = NULL_TAG;
        EXPECT_EQ(c.status, UF_MODL_create_rect_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("6"), top(body),
                                                     first, second, &f));
        EXPECT_EQ(NULL_TAG, f);
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3: the cube as it was
    }
}

// `arrange` sets up the failure, if the row needs one, and `make` runs the call that should be
// refused with `status`.
struct FormRefusal {
    const char *name;
    std::function<void()> arrange;
    std::function<int(tag_t cube_top, tag_t *f)> make;
    int status;
};

TEST_F(NxFormFeatures, RefusalsLeaveTheBodyAndTheExpressions)
{
    // The lambdas marked [&] refer to this array, so it has to live as long as the table. The rows
    // marked [] use file-wide data only.
    char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
    std::vector<FormRefusal> cases = {
        {"queued subtraction failure", [] { kernel_test_fail_next("SUBBYS", 90043); },
         [&](tag_t face, tag_t *f) {
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("0"), face, f);
         },
         NX_ERR_KERNEL_FAILED},
        {"a floor radius above the corner radius", [] {},
         [&](tag_t face, tag_t *f) {
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0.5"), ff_s("1"), ff_s("0"), face, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a cylindrical pocket's floor radius as deep as the pocket", [] {},
         [&](tag_t face, tag_t *f) {
             // The pocket's radius of 3 would leave room for the rounding. It is the depth of 2,
             // equal to the floor radius, that breaks the limit.
             return UF_MODL_create_cyl_pocket(ff_top, ff_down, ff_s("6"), ff_s("2"), ff_s("2"), ff_s("0"), face, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a taper that closes the pad", [] {},
         [&](tag_t face, tag_t *f) {
             // At 60 degrees each side moves in by 2 x tan 60, about 3.46 mm, over the height,
             // while half the width is 1.5. This is reported as a kernel failure, not as bad
             // geometry.
             return UF_MODL_create_rect_pad(ff_top, ff_up, ff_x, len, ff_s("0"), ff_s("60"), face, f);
         },
         NX_ERR_KERNEL_FAILED},
        {"a queued failure of a floor rounding", [] { kernel_test_fail_next("KF_blend_edges", 90043); },
         [&](tag_t face, tag_t *f) {
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("1"), ff_s("0.5"), ff_s("0"), face, f);
         },
         NX_ERR_KERNEL_FAILED},
        {"a length direction along the axis", [] {},
         [&](tag_t face, tag_t *f) {
             // The length direction is parallel to the pocket's axis, so it gives no direction in
             // the placement plane.
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_down, len, ff_s("0"), ff_s("0"), ff_s("0"), face, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a corner radius of half the width", [] {},
         [&](tag_t face, tag_t *f) {
             // Tests the limit itself: 1.5 is exactly half of the width 3, which leaves no
             // straight part on the short sides.
             return UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("1.5"), ff_s("0"), ff_s("0"), face, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a counterbore narrower than its hole", [] {},
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_c_bore_hole(ff_top, ff_down, ff_s("4"), ff_s("5"), ff_s("2"), ff_s("2"), ff_s("0"),
                                               face, NULL_TAG, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a countersink deeper than its hole", [] {},
         [](tag_t face, tag_t *f) {
             // From diameter 8 down to 2 at 90 degrees the cone needs (4 - 1) / tan 45 = 3 mm, but
             // the hole is 1 mm deep.
             return UF_MODL_create_c_sunk_hole(ff_top, ff_down, ff_s("2"), ff_s("1"), ff_s("8"), ff_s("90"), ff_s("0"),
                                               face, NULL_TAG, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a ball-end slot no deeper than its ball", [] {},
         [](tag_t face, tag_t *f) {
             // The ball's radius is 1, equal to the depth, so no straight wall would remain above
             // it.
             return UF_MODL_create_ball_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("1"), ff_s("4"), face, NULL_TAG,
                                             NULL_TAG, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a U radius above half the width", [] {},
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_u_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("1.5"), ff_s("6"), face,
                                          NULL_TAG, NULL_TAG, f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a queued failure of a slot's extrusion", [] { kernel_test_fail_next("KF_extrude", 90043); },
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_u_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("0.5"), ff_s("6"), face,
                                          NULL_TAG, NULL_TAG, f);
         },
         NX_ERR_KERNEL_FAILED},
        {"a through slot with the placement face for both trim faces", [] {},
         [](tag_t face, tag_t *f) {
             return UF_MODL_create_rect_slot(ff_top, ff_down, ff_x, ff_s("2"), ff_s("3"), ff_s("6"), face, face, face,
                                             f);
         },
         NX_ERR_BAD_GEOMETRY},
        {"a groove on a plane", [] {},
         [](tag_t face, tag_t *f) { return UF_MODL_create_rect_groove(ff_top, ff_up, ff_s("6"), ff_s("2"), face, f); },
         NX_ERR_WRONG_TYPE},
        {"a pocket beside the cube", [] {},
         [&](tag_t face, tag_t *f) {
             double away[3] = {50, 5, 10};
             return UF_MODL_create_rect_pocket(away, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("0"), face, f);
         },
         NX_ERR_TOOL_OUTSIDE_TARGET},
    };
    for (const FormRefusal &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        tag_t face = top(body);
        // Runs after the cube stands and its top is found, so that a queued failure meets the
        // feature call and not the making of the cube.
        c.arrange();
        // Starts at a value other than NULL_TAG, so the check below proves that the refused call
        // cleared it.
        tag_t f = 99;
        EXPECT_EQ(c.status, c.make(face, &f));
        EXPECT_EQ(NULL_TAG, f);
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3
        tag_t x = NULL_TAG;
        // p3 is the first name the refused feature would have used. Creating it now succeeds only
        // if no such expression was left behind.
        EXPECT_EQ(0, UF_MODL_create_exp_tag("p3=1", &x));
    }
}

TEST_F(NxFormFeatures, APocketOnADatumPlaneGoesIntoTheActiveSolid)
{
    new_part(1);
    tag_t first = cube();
    // The second cube stands from x 20 to 30, clear of the first, so a pocket at x 5 can meet only
    // one of them.
    double corner[3] = {20, 0, 0};
    char ten[] = "10";
    char *sizes[3] = {ten, ten, ten};
    tag_t block = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &second));
    double point[3] = {5, 5, 10}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    // The plane lies in the first cube's top but belongs to neither solid. The target therefore
    // cannot come from the placement face.
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(point, normal, &plane));
    char *len[3] = {ff_s("4"), ff_s("3"), ff_s("2")};
    // Without an active solid the most recent one (the second) is taken:
    // the pocket at x 5 misses it.
    tag_t f = NULL_TAG;
    EXPECT_EQ(NX_ERR_TOOL_OUTSIDE_TARGET,
              UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("0"), plane, &f));
    // Two refusals before the call that counts: a second argument of 2 is not accepted, and a
    // datum plane cannot be the active solid.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_active_part(first, 2));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_active_part(plane, 0));
    ASSERT_EQ(0, UF_MODL_active_part(first, 0));
    ASSERT_EQ(0, UF_MODL_create_rect_pocket(ff_top, ff_down, ff_x, len, ff_s("0"), ff_s("0"), ff_s("0"), plane, &f));
    EXPECT_NEAR(976, occt_volume(first), 976e-6);
    // The second cube is measured too, which shows that making the first one active redirected the
    // cut completely.
    EXPECT_NEAR(1000, occt_volume(second), 1e-6);
    tag_t of = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &of));
    EXPECT_EQ(first, of);
}

// ---- Instance sets ----

// A simple hole of diameter 2 and depth 5 into the top at (x, y).
tag_t ff_hole_at(tag_t face, double x, double y)
{
    // The z is fixed at the cube's top, so `face` has to be that top face.
    double at[3] = {x, y, 10};
    tag_t f = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_simple_hole(at, ff_down, ff_s("2"), ff_s("5"), ff_s("0"), face, NULL_TAG, &f));
    return f;
}

// The caller owns the list and deletes it after the call that uses it.
uf_list_p_t ff_features(std::initializer_list<tag_t> features)
{
    uf_list_p_t l = nullptr;
    EXPECT_EQ(0, UF_MODL_create_list(&l));
    for (tag_t f : features)
        EXPECT_EQ(0, UF_MODL_put_list_item(l, f));
    return l;
}

std::string ff_name_of(tag_t f)
{
    char *n = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_feat_name(f, &n));
    // The name is copied before it is freed, and a null text becomes an empty string, since
    // building a std::string from null is undefined.
    std::string out = n != nullptr ? n : "";
    UF_free(n);
    return out;
}

TEST_F(NxFormFeatures, ACircularSetOfSixHolesCutsSixHolesAndNamesItsInstances)
{
    new_part(1);
    tag_t body = cube();
    // The hole lies 3 mm from the axis at (5, 5). Turned by 60 degrees its neighbour is also 3 mm
    // away, more than the diameter 2, so the six holes do not overlap and take 6 x 5 pi = 30 pi.
    tag_t hole = ff_hole_at(top(body), 8, 5);
    double centre[3] = {5, 5, 10}, axis_end[3] = {5, 5, 20}, z[3] = {0, 0, 1};
    tag_t axis = NULL_TAG, axis_feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(centre, axis_end, &axis));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(axis, &axis_feature));
    // The datum axis goes into the list by its feature, not by the axis object that the create
    // call returned.
    uf_list_p_t l = ff_features({hole, axis_feature});
    tag_t set = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_circular_iset(0, centre, z, ff_s("6"), ff_s("60"), l, &set));
    UF_MODL_delete_list(&l);
    const double v = 1000 - 30 * FF_PI;
    EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "as made" : "after reopening");
        // The pointer starts non-null so that the null expected below must come from the call: a
        // circular set made about an axis gives no radius text.
        char *radius = ff_s("x"), *number = nullptr, *angle = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_circular_iset_parms(set, 1, &radius, &number, &angle));
        EXPECT_EQ(nullptr, radius);
        // The cube uses the names up to p2 and the hole p3 to p5, so the set's own two begin at
        // p6.
        EXPECT_EQ("p6=6", text(number));
        EXPECT_EQ("p7=60", text(angle));
        char *type = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_type(set, &type));
        EXPECT_EQ("CIRCULAR_ISET", text(type));
        uf_list_p_t instances = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_instance(set, &instances));
        std::vector<tag_t> all = nx_list_objects(&instances);
        ASSERT_EQ(6u, all.size());
        for (size_t k = 0; k < all.size(); k++) {
            // Instances count from 0, and number 0 stands at the hole's own place. The find has to
            // answer 0, meaning the name begins with this text; the feature number after the
            // bracket is left open.
            EXPECT_EQ(0u, ff_name_of(all[k]).find("INSTANCE[" + std::to_string(k) + "]("));
            tag_t master = NULL_TAG, of = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_master(all[k], &master));
            EXPECT_EQ(hole, master);
            ASSERT_EQ(0, UF_MODL_ask_instance_iset(all[k], &of));
            EXPECT_EQ(set, of);
            // Each stands where the hole turned by k 60 degrees does.
            double loc[3];
            ASSERT_EQ(0, UF_MODL_ask_feat_location(all[k], loc));
            // Instance 0 is at (8, 5) and instance 3, half a turn on, at (2, 5). The sine and
            // cosine bring rounding, so a small tolerance replaces the exact comparison.
            EXPECT_NEAR(5 + 3 * std::cos(k * FF_PI / 3), loc[0], 1e-12);
            EXPECT_NEAR(5 + 3 * std::sin(k * FF_PI / 3), loc[1], 1e-12);
            EXPECT_EQ(2u, own_faces(all[k]));  // the side and the bottom
        }
        tag_t none = NULL_TAG;
        EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_master(hole, &none));
        EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_instance(hole, &instances));
        EXPECT_NEAR(v, volume_of(set), 1e-6 * v);
        // Only the first round reopens the part; the second repeats the same checks on the tags
        // found again below.
        if (round == 0) {
            reopen_last();
            // The hole and the set are the features after the block; find them again.
            tag_t g = NULL_TAG;
            // Both tags are cleared first, so a feature that did not come back is not mistaken for
            // the old one.
            hole = set = NULL_TAG;
            while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG) {
                char *t = nullptr;
                ASSERT_EQ(0, UF_MODL_ask_feat_type(g, &t));
                std::string tt = text(t);
                if (tt == "SIMPLE HOLE")
                    hole = g;
                if (tt == "CIRCULAR_ISET")
                    set = g;
            }
            ASSERT_NE(NULL_TAG, set);
        }
    }
}

TEST_F(NxFormFeatures, ALinearSetRunsAlongTheWcs)
{
    new_part(1);
    tag_t body = cube();
    tag_t hole = ff_hole_at(top(body), 2, 3);
    uf_list_p_t l = ff_features({hole});
    tag_t set = NULL_TAG;
    // Three places 3 apart along x and two places 4 apart along y: x 2, 5, 8 and y 3, 7. The holes
    // stay apart and inside the cube, so six times 5 pi is removed.
    ASSERT_EQ(0, UF_MODL_create_linear_iset(0, ff_s("3"), ff_s("3"), ff_s("2"), ff_s("4"), l, &set));
    UF_MODL_delete_list(&l);
    const double v = 1000 - 30 * FF_PI;
    EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
    char *t[4] = {nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(0, UF_MODL_ask_linear_iset_parms(set, 1, &t[0], &t[1], &t[2], &t[3]));
    // The enquiry gives both numbers first and then both spacings, while the names were handed out
    // as number and spacing for x, then for y. That is why p8 comes before p7.
    EXPECT_EQ("p6=3 p8=2 p7=3 p9=4", text(t[0]) + " " + text(t[1]) + " " + text(t[2]) + " " + text(t[3]));
    uf_list_p_t instances = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(set, &instances));
    std::vector<tag_t> all = nx_list_objects(&instances);
    ASSERT_EQ(6u, all.size());
    double loc[3];
    // The last of the six holds the last place in both directions, so the check does not depend on
    // which direction is counted first.
    ASSERT_EQ(0, UF_MODL_ask_feat_location(all[5], loc));
    EXPECT_EQ(8, loc[0]);  // the last place: 2 + 2 x 3, 3 + 1 x 4
    EXPECT_EQ(7, loc[1]);
}

TEST_F(NxFormFeatures, InstanceSetRefusalsLeaveTheBody)
{
    struct Case {
        const char *name;
        // The texts for the x direction. With spacing 20 the second place would be at x 22,
        // outside the cube; "n" names an expression that does not exist.
        const char *number, *spacing;
        int status;
    } cases[] = {
        {"no places", "0", "3", NX_ERR_BAD_GEOMETRY},
        {"a place beside the cube", "3", "20", NX_ERR_TOOL_OUTSIDE_TARGET},
        {"an unknown name", "n", "3", NX_ERR_BAD_FORMULA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        tag_t hole = ff_hole_at(top(body), 2, 3);
        // The hole itself stays when the set is refused, so the reference volume is the cube less
        // one hole, not 1000.
        const double v = 1000 - 5 * FF_PI;
        uf_list_p_t l = ff_features({hole});
        tag_t set = 99;
        EXPECT_EQ(c.status,
                  UF_MODL_create_linear_iset(0, ff_s(c.number), ff_s(c.spacing), ff_s("1"), ff_s("1"), l, &set));
        UF_MODL_delete_list(&l);
        EXPECT_EQ(NULL_TAG, set);
        EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
        tag_t x = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_exp_tag("p6=1", &x));  // the set's parameters went
    }
    // Only form features are repeated.
    new_part(1);
    tag_t body = cube();
    tag_t block = NULL_TAG;
    // The first feature of the part is the cube's own block, which is valid but no form feature.
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &block));
    uf_list_p_t l = ff_features({block});
    tag_t set = 99;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_create_linear_iset(0, ff_s("2"), ff_s("3"), ff_s("1"), ff_s("1"), l, &set));
    UF_MODL_delete_list(&l);
    EXPECT_NEAR(1000, occt_volume(body), 1e-9);
}

// ---- Edge blends with radii along their edges; hollow data ----

TEST_F(NxFormFeatures, AnEdgeBlendTakesItsRadiiAlongTheEdgeAndReadsThemBack)
{
    struct Case {
        const char *name;
        const char *r0, *r1;  // the radii at the edge's two ends, mm
        // A blend of radius r takes 10 r^2 (1 - pi/4) off the edge: about 8.58 for radius 2 and a
        // quarter of that, about 2.15, for radius 1. The rising blend has no simple closed form
        // here, so its volume is held between these two, about 991.42 and 997.85.
        double low, high;     // the volume's bounds, mm^3
    } cases[] = {
        {"one radius at both ends", "2", "2", 1000 - 10 * (4 - FF_PI), 1000 - 10 * (4 - FF_PI)},
        {"rising from 1 to 2", "1", "2", 1000 - 10 * (4 - FF_PI), 1000 - 10 * (4 - FF_PI) / 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(1);
        tag_t body = cube();
        uf_list_p_t edges = edges_along(body, 2, 1);
        tag_t edge = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(edges, 0, &edge));
        UF_MODL_delete_list(&edges);
        // The second member is the place along the edge, from 0 at one end to 1 at the other.
        UF_MODL_blend_point_t points[2] = {{ff_s(c.r0), 0}, {ff_s(c.r1), 1}};
        UF_MODL_blend_edge_t e = {edge, NULL_TAG, nullptr, nullptr, 2, points};
        // The blend data point to the edge, and the edge points to its radii, so `points` and `e`
        // have to outlive the call. The "2" is the blend's general radius, kept apart from the two
        // at the ends.
        UF_MODL_edge_blend_data_t data = {0, 0, 0.01, ff_s("2"), {0, 0, 0}, 1, &e};
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_edge_blend(&data, &f));
        double v = occt_volume(body);
        EXPECT_GE(v, c.low * (1 - 1e-6));
        EXPECT_LE(v, c.high * (1 + 1e-6));
        // One side is made a std::string so that the texts are compared, not their addresses. For
        // the constant blend both bounds are equal and this step would fail, so it is skipped.
        if (std::string(c.r0) != c.r1) {
            EXPECT_GT(v, c.low + 1);  // the smaller end takes less away
        }
        for (int round = 0; round < 2; round++) {
            UF_MODL_edge_blend_data_t back;
            ASSERT_EQ(0, UF_MODL_ask_edge_blend(f, 1, &back));
            // The general radius is numbered first, as p3, and the end radii follow as p4 and p5.
            // It is read back even though both ends have a radius of their own.
            EXPECT_EQ("p3=2", std::string(back.radius));
            EXPECT_EQ(0.01, back.tolerance);
            ASSERT_EQ(1, back.n_edges);
            ASSERT_EQ(2, back.edges[0].n_points);
            EXPECT_EQ(std::string("p4=") + c.r0, std::string(back.edges[0].points[0].radius));
            EXPECT_EQ(std::string("p5=") + c.r1, std::string(back.edges[0].points[1].radius));
            EXPECT_EQ(1.0, back.edges[0].points[1].parameter);
            // The texts and arrays inside `back` belong to the caller, so they are compared before
            // this call releases them.
            UF_MODL_free_edge_blend_data(&back);
            char *r = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_blend_parms(f, 1, &r));
            EXPECT_EQ("p3=2", text(r));
            EXPECT_EQ(1u, own_faces(f));
            if (round == 0) {
                f = reopen_last();
                EXPECT_NEAR(v, volume_of(f), 1e-6 * v);
            }
        }
    }
    // Parameters out of order and a cliff edge that is the blended edge
    // itself are refused; the cube stays.
    new_part(1);
    tag_t body = cube();
    uf_list_p_t edges = edges_along(body, 2, 1);
    tag_t edge = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(edges, 0, &edge));
    UF_MODL_delete_list(&edges);
    // The places run from 0.8 back to 0.2; the radii themselves would be acceptable.
    UF_MODL_blend_point_t backwards[2] = {{ff_s("1"), 0.8}, {ff_s("2"), 0.2}};
    UF_MODL_blend_edge_t e = {edge, NULL_TAG, nullptr, nullptr, 2, backwards};
    UF_MODL_edge_blend_data_t data = {0, 0, 0.01, ff_s("2"), {0, 0, 0}, 1, &e};
    tag_t f = 99;
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_MODL_create_edge_blend(&data, &f));
    // Takes the radii out, so that the cliff edge is the only reason left for the refusal. `data`
    // holds a pointer to `e` and sees both changes.
    e.n_points = 0;
    e.cliff_edge = edge;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_create_edge_blend(&data, &f));
    EXPECT_EQ(NULL_TAG, f);
    EXPECT_NEAR(1000, occt_volume(body), 1e-9);
}

TEST_F(NxFormFeatures, AOneRadiusBlendAnswersItsEdgesAsEdgeBlendData)
{
    new_part(1);
    tag_t body = cube();
    uf_list_p_t edges = edges_along(body, 2, 2);
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_blend(ff_s("1"), edges, 0, 0, 0, 0, &f));
    UF_MODL_delete_list(&edges);
    UF_MODL_edge_blend_data_t back;
    // With edit 0 the radius comes as its plain value "1", without the expression name that edit 1
    // gives above.
    ASSERT_EQ(0, UF_MODL_ask_edge_blend(f, 0, &back));
    EXPECT_EQ("1", std::string(back.radius));
    ASSERT_EQ(2, back.n_edges);
    // A blend of one radius has no points along its edges, so the count is 0 while the edges
    // themselves are listed.
    EXPECT_EQ(0, back.edges[1].n_points);
    UF_MODL_free_edge_blend_data(&back);
    tag_t block = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &block));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_edge_blend(block, 1, &back));
}

TEST_F(NxFormFeatures, AHollowGivesItsDataAfterReopening)
{
    new_part(1);
    tag_t body = cube();
    uf_list_p_t faces = faces_at(body, 2, 10);
    tag_t f = NULL_TAG;
    // The single face in the list is the top, which is opened. The minus sign puts the 1 mm wall
    // inside the cube.
    ASSERT_EQ(0, UF_MODL_create_hollow(ff_s("-1"), faces, &f));
    UF_MODL_delete_list(&faces);
    for (int round = 0; round < 2; round++) {
        UF_MODL_hollow_data_t d;
        ASSERT_EQ(0, UF_MODL_ask_hollow_data(f, &d));
        EXPECT_EQ("p3=-1", std::string(d.thickness));
        EXPECT_EQ(1, d.n_pierced_faces);
        EXPECT_EQ(0, d.n_boundary_faces);
        EXPECT_EQ(0, d.n_offset_faces);
        double tolerance = 0;
        ASSERT_EQ(0, UF_MODL_ask_distance_tolerance(&tolerance));
        // The create call takes no tolerance, so the feature is expected to report the session's
        // distance tolerance.
        EXPECT_EQ(tolerance, d.tolerance);  // mm
        UF_MODL_free_hollow_data(&d);
        if (round == 0)
            f = reopen_last();
    }
    // The hollow is 8 x 8 x 9, as four walls and the floor each take 1 mm: 1000 - 576 = 424. The
    // volume is taken through `f`, since `body` belongs to the closed part.
    EXPECT_NEAR(424, volume_of(f), 424e-6);
    tag_t block = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &block));
    UF_MODL_hollow_data_t d;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_hollow_data(block, &d));
}

}  // namespace
