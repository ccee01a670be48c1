// Bodies copied by features in the NX stand-in: a solid mirrored about a
// datum plane (a new body) and scaled uniformly about the WCS origin (the
// body itself), in mm and inch parts, saved and opened again. Open CASCADE
// reads each body back, its checker judges it and it measures the volume
// and centre against closed forms.
#include "tests/platform/nx_fixture.h"
#include "tests/apps/run_program.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <string>

namespace {

// What Open CASCADE finds in a body: valid, volume and centre of mass in
// the part's units (kernel metres converted).
struct Measured {
    // A measurement that stops at any step before the check returns this default, so
    // expect_measures reports it as an invalid body with volume 0.
    bool valid = false;
    double volume = 0, centre[3] = {0, 0, 0};
};

// The helpers shared by both tests. expect_measures is the entry for geometry checks: it calls
// measure and compares the result with the caller's closed form. body_of, type_of and
// block_feature turn feature tags into what the tests compare.
class NxBodyCopies : public NxPartTest {
protected:
    // Goes from the body's tag to its kernel tag, has the kernel write that entity to a BREP file,
    // and lets Open CASCADE read the file back. unit_m is the length of one part unit in metres,
    // 0.001 for mm and 0.0254 for inch.
    Measured measure(tag_t body, double unit_m)
    {
        Measured m;
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return m;
        // The kernel tag in the name keeps the exports of different bodies apart in the test's
        // directory.
        std::string file = path("b" + std::to_string(ps) + ".brep");
        if (kernel_export_brep((int)ps, file.c_str()) != 0)
            return m;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder))
            return m;
        m.valid = BRepCheck_Analyzer(shape).IsValid();
        GProp_GProps v;
        BRepGProp::VolumeProperties(shape, v);
        // The volume comes in cubic metres, so the unit divides three times, while the centre's
        // coordinates divide once. In mm, 2.4e-8 / 1e-9 gives 24.
        m.volume = v.Mass() / (unit_m * unit_m * unit_m);
        gp_Pnt c = v.CentreOfMass();
        m.centre[0] = c.X() / unit_m, m.centre[1] = c.Y() / unit_m, m.centre[2] = c.Z() / unit_m;
        return m;
    }
    // A failed call is recorded as a test failure but does not stop the test; the caller then goes
    // on with whatever the call left in b, which starts as NULL_TAG.
    tag_t body_of(tag_t feature)
    {
        tag_t b = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &b));
        return b;
    }
    // The first block feature of the work part.
    tag_t block_feature()
    {
        // NULL_TAG starts the walk and also ends it. The same variable is passed in as the current
        // feature and receives the next one.
        for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;)
            if (type_of(f) == UF_FEAT_TYPE_BLOCK)
                return f;
        return NULL_TAG;
    }
    // Copies the type name into a std::string before freeing the buffer the call handed out; a
    // null name becomes an empty string.
    std::string type_of(tag_t feature)
    {
        char *t = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_feat_type(feature, &t));
        std::string s = t ? t : "";
        UF_free(t);
        return s;
    }
    void expect_measures(tag_t body, double unit_m, double volume, const double centre[3])
    {
        Measured m = measure(body, unit_m);
        EXPECT_TRUE(m.valid);
        // The volume's tolerance is relative, since the expected volumes run from 3 to 2187. The
        // centre's tolerance below is absolute.
        EXPECT_NEAR(volume, m.volume, 1e-9 * volume);  // part units cubed
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(centre[i], m.centre[i], 1e-9) << i;  // part units
    }
};

// One row of the test. Lengths and positions are in the part's own units, and plane_normal need
// not have length 1: the second and third rows use (1, 1, 0) and (0, 0, 3).
struct CopyCase {
    const char *what;
    int units;  // 1 mm, 2 inch
    double corner[3];
    double plane_point[3], plane_normal[3];
    double scale_centre[3];  // the WCS origin
    // The text handed to the scale feature, either a plain number or a named expression such as
    // "k=3*1.5". factor_value is the number it must evaluate to, 4.5 there.
    const char *factor;
    double factor_value;
};

// A 2 x 3 x 4 block (part units) at its corner, mirrored and scaled.
const CopyCase copy_cases[] = {
    {"mm block mirrored in x = 0, scaled by 2 about (1, 2, 3)", 1, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 2, 3}, "2", 2},
    {"inch block mirrored in a tilted plane, scaled by 0.5",
     2,
     {1, -2, 0.5},
     {1, 1, 1},
     {1, 1, 0},
     {-4, 0, 2},
     "s=1/2",
     0.5},
    {"mm block far out, scaled up by an expression",
     1,
     {5000, 0, -300},
     {0, 0, -1},
     {0, 0, 3},
     {0, 0, 0},
     "k=3*1.5",
     4.5},
};

// For each row, builds a block, mirrors its body, then scales the original body, and runs the same
// checks on the part as made and as reopened. A failed ASSERT leaves the whole test, so the
// remaining rows do not run.
TEST_F(NxBodyCopies, MirrorAndScaleMakeValidBodiesWhereTheClosedFormsPutThem)
{
    int at = 0;
    for (const CopyCase &c : copy_cases) {
        SCOPED_TRACE(c.what);
        const double unit_m = c.units == 2 ? 0.0254 : 0.001;
        std::string file = path("copies" + std::to_string(at++) + ".prt");
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), c.units, &part));
        // The block call takes its edge lengths as char pointers, so the texts live in writable
        // arrays and not in literals.
        char x[] = "2", y[] = "3", z[] = "4";
        char *len[3] = {x, y, z};
        double corner[3] = {c.corner[0], c.corner[1], c.corner[2]};
        tag_t block = NULL_TAG, plane = NULL_TAG, mirror = NULL_TAG, scale = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
        tag_t solid = body_of(block);
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(c.plane_point, c.plane_normal, &plane));
        ASSERT_EQ(0, UF_MODL_create_mirror_body(solid, plane, &mirror));
        // The WCS at the scale's centre, as the writer sets it.
        double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_create_matrix(identity, &matrix));
        ASSERT_EQ(0, UF_CSYS_create_csys(c.scale_centre, matrix, &csys));
        // The scale below is asked for in work coordinates and takes its centre from the WCS, so
        // the WCS has to be in place before that call.
        ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
        tag_t copy = body_of(mirror);
        ASSERT_NE(solid, copy);

        // The block's centre, its mirror image and its scaled place.
        double centre[3] = {c.corner[0] + 1, c.corner[1] + 1.5, c.corner[2] + 2}, mirrored[3], scaled[3];
        // Dividing by the normal's length makes the closed form independent of how long the row's
        // normal is.
        double n = std::sqrt(c.plane_normal[0] * c.plane_normal[0] + c.plane_normal[1] * c.plane_normal[1] +
                             c.plane_normal[2] * c.plane_normal[2]);
        // Signed distance of the block's centre from the plane; moving back twice that distance
        // along the unit normal gives the mirror image. For the inch row the centre is (2, -0.5,
        // 2.5) and side is -0.5/sqrt(2), so the image is (2.5, 0, 2.5).
        double side = 0;
        for (int i = 0; i < 3; i++)
            side += (centre[i] - c.plane_point[i]) * c.plane_normal[i] / n;
        for (int i = 0; i < 3; i++) {
            mirrored[i] = centre[i] - 2 * side * c.plane_normal[i] / n;
            // The offset from the fixed centre grows by the factor. In the inch row x becomes -4 +
            // 0.5 * (2 + 4) = -1.
            scaled[i] = c.scale_centre[i] + c.factor_value * (centre[i] - c.scale_centre[i]);
        }
        ASSERT_EQ(0, UF_MODL_create_uniform_scale(solid, UF_CSYS_WORK_COORDS, c.factor, &scale));
        EXPECT_EQ(solid, body_of(scale)) << "the scaled body keeps its tag";
        // Volume grows with the cube of the factor: 8, 0.125 and 91.125 for the three rows, so 24
        // becomes 192, 3 and 2187.
        const double f3 = c.factor_value * c.factor_value * c.factor_value;
        // The first pass checks the features as made, the second repeats every check on the part
        // read back from its file.
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass == 0 ? "made" : "reopened");
            if (pass == 1) {
                ASSERT_EQ(0, UF_PART_save());
                ASSERT_EQ(0, UF_PART_close_all());
                UF_PART_load_status_t ls;
                ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
                UF_PART_free_load_status(&ls);
                // The tags held from before the close are dropped and looked up again by type.
                // Clearing them first lets the assertions below show that both features really
                // came back.
                mirror = scale = NULL_TAG;
                for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
                    std::string t = type_of(f);
                    if (t == UF_FEAT_TYPE_MIRROR)
                        mirror = f;
                    else if (t == UF_FEAT_TYPE_SCALE)
                        scale = f;
                }
                ASSERT_NE(NULL_TAG, mirror);
                ASSERT_NE(NULL_TAG, scale);
            }
            EXPECT_EQ(UF_FEAT_TYPE_MIRROR, type_of(mirror));
            EXPECT_EQ(UF_FEAT_TYPE_SCALE, type_of(scale));
            // The mirror was made before the scale, and its body is expected to keep the block's
            // unscaled volume although the original body has grown.
            expect_measures(body_of(mirror), unit_m, 24, mirrored);
            expect_measures(body_of(scale), unit_m, 24 * f3, scaled);
            // The block's own faces and edges are the scaled body's; the mirror's its copy's.
            for (tag_t f : {block_feature(), mirror}) {
                uf_list_p_t faces = nullptr, edges = nullptr;
                ASSERT_EQ(0, UF_MODL_ask_feat_faces(f, &faces));
                ASSERT_EQ(0, UF_MODL_ask_feat_edges(f, &edges));
                EXPECT_EQ(6u, nx_list_objects(&faces).size()) << type_of(f);
                EXPECT_EQ(12u, nx_list_objects(&edges).size()) << type_of(f);
            }
            // The scale's factor is its parameter.
            int ne = 0;
            tag_t *exps = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_exps_of_feature(scale, &ne, &exps));
            // This must stop the test on a wrong count, because exps[0] is read next.
            ASSERT_EQ(1, ne);
            double v = 0;
            EXPECT_EQ(0, UF_MODL_ask_exp_tag_value(exps[0], &v));
            // Exact comparison works because 2, 0.5 and 4.5 have exact binary values, as do the
            // operands of their formulas.
            EXPECT_EQ(c.factor_value, v);
            UF_free(exps);
            // The mirror's parents: the block that made the body, the datum plane's feature.
            int np = 0, nc = 0;
            tag_t *parents = nullptr, *children = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_feat_relatives(mirror, &np, &parents, &nc, &children));
            EXPECT_EQ(2, np);
            UF_free(parents);
            UF_free(children);
            // The centre is the scale's own point, kept where the WCS was
            // and passed by the part's walks.
            int scale_type = -1;
            // Inside this loop the name is the point's tag and hides the file counter of the outer
            // scope.
            const tag_t at = nxb_scale_point(scale, &scale_type);
            EXPECT_EQ(0, scale_type);
            double xyz[3];
            ASSERT_EQ(0, UF_CURVE_ask_point_data(at, xyz));
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(c.scale_centre[i], xyz[i]) << i;
            // The point still exists and can be read by its tag, but its condemned status goes
            // with the two searches below finding no point: both must leave NULL_TAG.
            EXPECT_EQ(UF_OBJ_CONDEMNED, UF_OBJ_ask_status(at));
            tag_t point = NULL_TAG;
            EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_point_type, &point));
            EXPECT_EQ(NULL_TAG, point);
            EXPECT_EQ(0, UF_MODL_ask_object(UF_point_type, 0, &point));
            EXPECT_EQ(NULL_TAG, point);
            // Deleting waits for the last pass, after the checks that need the scale. The point's
            // tag is kept from above so that its status can be asked once the feature is gone.
            if (pass == 1) {
                // It goes with the scale.
                uf_list_p_t list = nullptr;
                ASSERT_EQ(0, UF_MODL_create_list(&list));
                ASSERT_EQ(0, UF_MODL_put_list_item(list, scale));
                EXPECT_EQ(0, UF_MODL_suppress_feature(list));
                EXPECT_EQ(0, UF_MODL_delete_feature(list));
                UF_MODL_delete_list(&list);
                EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(at));
            }
        }
        // The deletion is not saved, so the file on disk still holds the scale, which the listing
        // below expects to find.
        ASSERT_EQ(0, UF_PART_close_all());
        // The texts expected below are written out for the first row only: its plane normal 1 0 0,
        // its factor 2 and its centre 1 2 3.
        if (c.units != 1 || c.factor_value != 2)
            continue;
        // As a user lists the part: a row per feature with its body's measures.
        program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
        ASSERT_EQ(0, run.exit_code) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("normal 1 0 0")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("type MIRROR parents BLOCK(1) DATUM_PLANE(2) refs \"Target Body\" "
                                                     "feature, \"Tool Body\" feature, \"Mirror Plane from MIRROR\" "
                                                     "197/0 "))
            << run.output;
        EXPECT_NE(std::string::npos, run.output.find("body 18 solid volume 24 ")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("type SCALE params p3=2 parents BLOCK(1) refs \"Target Body\" "
                                                     "feature, \" smart_point  from SCALE\" 2/0 "))
            << run.output;
        // The scaled block: 24 * 2 * 2 * 2 = 192, next to the mirror's unchanged 24.
        EXPECT_NE(std::string::npos, run.output.find(" body 14 solid volume 192 ")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(" type 2/0 layer 1 colour 87 blank 0 condemned point 1 2 3"))
            << run.output;
    }
}

// Each refused call must return its own status and create nothing. The counts and measures at the
// end compare the model with the one block and one datum plane that were made successfully.
TEST_F(NxBodyCopies, RefusalsLeaveTheModelAsItWas)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("refused.prt").c_str(), 1, &part));
    char x[] = "2", y[] = "3", z[] = "4";
    char *len[3] = {x, y, z};
    double corner[3] = {0, 0, 0}, origin[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, nx_[3] = {1, 0, 0};
    tag_t block = NULL_TAG, plane = NULL_TAG, point = NULL_TAG, f = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    tag_t solid = body_of(block);
    // A zero normal gives the plane no direction. The tag must stay NULL_TAG, and the same
    // variable then takes the good plane.
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_MODL_create_fixed_dplane(origin, zero, &plane));
    EXPECT_EQ(NULL_TAG, plane);
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, nx_, &plane));
    ASSERT_EQ(0, UF_CURVE_create_point(origin, &point));
    // The calls run while this array is being filled, in the order written, and the loop below
    // only compares the statuses they left.
    struct Case {
        const char *what;
        int status;
    } cases[] = {
        {"mirror about a point", UF_MODL_create_mirror_body(solid, point, &f)},
        {"mirror of a plane", UF_MODL_create_mirror_body(plane, plane, &f)},
        {"mirror of no body", UF_MODL_create_mirror_body(NULL_TAG, plane, &f)},
        {"scale by 0", UF_MODL_create_uniform_scale(solid, UF_CSYS_WORK_COORDS, "z0=0", &f)},
        {"scale by a negative factor", UF_MODL_create_uniform_scale(solid, UF_CSYS_WORK_COORDS, "0-2", &f)},
        {"scale by a formula that cannot be evaluated",
         UF_MODL_create_uniform_scale(solid, UF_CSYS_WORK_COORDS, "2/0", &f)},
        {"scale in absolute coordinates", UF_MODL_create_uniform_scale(solid, 1, "2", &f)},
    };
    // Matched to cases by position, so a new case needs its status at the same index. "0-2"
    // evaluates to -2 and is bad geometry, while "2/0" has no value and is a bad formula.
    const int expected[] = {NX_ERR_WRONG_TYPE,   NX_ERR_WRONG_TYPE,  NX_ERR_BAD_TAG,     NX_ERR_BAD_GEOMETRY,
                            NX_ERR_BAD_GEOMETRY, NX_ERR_BAD_FORMULA, NX_ERR_BAD_ARGUMENT};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(expected[i], cases[i].status);
        // All the calls share f and have finished by now, so this reads what the whole series left
        // in it.
        EXPECT_EQ(NULL_TAG, f);
    }
    // Makes the next mirror call fail with the given status although its body and plane are good,
    // to see that the status reaches the caller.
    nx_test_fail_next("UF_MODL_create_mirror_body", 640017);
    EXPECT_EQ(640017, UF_MODL_create_mirror_body(solid, plane, &f));
    // Nothing was made: only the block's feature and the datum plane's, and
    // no expression of a refused factor stays.
    int features = 0;
    for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
        features++;
    // The point made by UF_CURVE_create_point adds no feature, so the block and the datum plane
    // make two.
    EXPECT_EQ(2, features);
    tag_t exp = NULL_TAG;
    // Takes the name used by the refused "z0=0" factor; the creation must succeed, which shows
    // that the name is free again.
    EXPECT_EQ(0, UF_MODL_create_exp_tag("z0=5", &exp)) << "the refused factor left its expression";
    const double c[3] = {1, 1.5, 2};
    // Still the 2 x 3 x 4 block at the origin, with its centre at half of each edge.
    expect_measures(solid, 0.001, 24, c);
}

}  // namespace
