// Swept features of the stand-in: extrusions trimmed up to a face and
// between planes, sweeps along a guide, tubes and thickened sheets, each
// body measured by Open CASCADE after its checker passed it, unchanged
// after save and reopen; what the features give back (curves, limits,
// trims, offsets, axes); the calls refused with their statuses.
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double SW_PI = 3.14159265358979323846;

// Fixture whose helpers chain from a feature's tag to its body (body_of) and from the body to a
// volume measured outside the kernel (occt_volume). A test that uses the example part must call
// example_rows() before it reads first_swept(), because the first sets what the second returns.
class NxSweptFeatures : public NxKernelPartTest {
protected:
    tag_t part_ = NULL_TAG;
    // The example part's rows: the solid feature rows, then the swept ones.
    static std::vector<nxb_object> example_rows()
    {
        // The swept rows are told how many rows stand before them and are then appended at exactly
        // that place. The same count goes into first_swept(), so swept row k of the built part is
        // tags[first_swept() + k]. Inserting rows between the two groups would break both.
        std::vector<nxb_object> rows = nxb_feature_example_rows();
        std::vector<nxb_object> swept = nxb_swept_example_rows((int)rows.size());
        first_swept() = (int)rows.size();
        rows.insert(rows.end(), swept.begin(), swept.end());
        return rows;
    }
    // Holds its value in a function-local static, which a static member function can write without
    // a definition outside the class. It reads 0 until example_rows() has run.
    static int &first_swept()
    {
        static int first = 0;
        return first;
    }
    // Open CASCADE's volume of a body (mm^3) once its checker passed the
    // body read back from its own B-rep file; -1 when it refuses it.
    double occt_volume(tag_t body)
    {
        // The exporter works on the kernel's own tag, not on the tag the UF calls hand out, so the
        // one is translated into the other first.
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return -1;
        // The kernel tag in the name keeps the files of different bodies of one test apart.
        std::string file = path("b" + std::to_string(ps) + ".brep");
        if (kernel_export_brep((int)ps, file.c_str()) != 0)
            return -1;
        TopoDS_Shape shape;
        BRep_Builder builder;
        // The order matters: the checker is built only when the read succeeded, so it is not run
        // on an empty shape.
        if (!BRepTools::Read(shape, file.c_str(), builder) || !BRepCheck_Analyzer(shape).IsValid())
            return -1;
        GProp_GProps v;
        BRepGProp::VolumeProperties(shape, v);
        // The exported lengths are in metres, so the volume comes in cubic metres and 1e9 turns it
        // into mm^3: 1.5e-6 becomes 1500. Mass() is the plain volume here, as no density is
        // applied.
        return v.Mass() * 1e9;
    }
    // A refusal is recorded as a test failure but does not stop the test: NULL_TAG comes back and
    // the caller goes on with it.
    tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body;
    }
    // Copies the kernel's text into a std::string before freeing it, so callers own nothing. The
    // "?" given on a refusal matches none of the name prefixes used here, so a failed enquiry
    // shows up as a wrong name.
    std::string name_of(tag_t feature)
    {
        char *name = nullptr;
        if (UF_MODL_ask_feat_name(feature, &name) != 0)
            return "?";
        std::string out = name;
        UF_free(name);
        return out;
    }
    std::string type_of(tag_t feature)
    {
        char *type = nullptr;
        if (UF_MODL_ask_feat_type(feature, &type) != 0)
            return "?";
        std::string out = type;
        UF_free(type);
        return out;
    }
};

// The example's swept rows: their kind, the name prefix and type, and the
// closed-form volume of their body (mm^3).
struct SweptCase {
    int row;  // among the swept example rows
    // Compared as a prefix up to the opening bracket; what follows it in the feature's name is
    // left unchecked.
    const char *name;
    // Compared whole, unlike the name.
    const char *type;
    double volume;
};

// The order of the rows carries meaning. The first must stay the extrusion up to a face, because
// the test reads the trim of features[0], and cases that share a name must stand in model order
// for the matching after reopening. The volumes follow from the sizes: 100 mm^2 times 15 is 1500,
// 100 times (8 - 3) is 500, the tube is pi (2^2 - 1^2) times 10, and the sheet is 4 x 3 x 1.
const SweptCase SWEPT_CASES[] = {
    {5, "EXTRUDED(", "SWP104", 1500},             // up to a block's far face
    {12, "EXTRUDED(", "SWP104", 500},             // between planes at 3 and 8
    {15, "SWEEP(", "SWP104", 5 * SW_PI *SW_PI},   // a circle along a quarter arc
    {17, "TUBE(", "SWP104", 30 * SW_PI},          // diameters 4 and 2, length 10
    {19, "THICKEN_SHEET(", "THICKEN_SHEET", 12},  // a 4 x 3 face thickened 1
};

// Runs the same checks twice, on the features as built and on those found after closing and
// opening the part. Both passes fill features in the order of SWEPT_CASES, which is what lets one
// loop check either.
TEST_F(NxSweptFeatures, SweptBodiesHaveTheirClosedFormVolumesBeforeAndAfterReopening)
{
    std::vector<tag_t> tags;
    std::vector<nxb_object> rows = example_rows();
    // No save follows in this test, yet the second pass opens s.prt, so it relies on the build
    // having written the part to disk.
    ASSERT_EQ(0, nxb_build_part(path("s.prt"), 1, rows, &tags));
    const int first = first_swept();
    for (int pass = 0; pass < 2; pass++) {
        std::vector<tag_t> features;
        if (pass == 0) {
            for (const SweptCase &c : SWEPT_CASES)
                features.push_back(tags[first + c.row]);
        } else {
            // Reopened: the features in model order, matched by their names.
            ASSERT_EQ(0, UF_PART_close_all());
            tag_t part = NULL_TAG;
            UF_PART_load_status_t ls;
            ASSERT_EQ(0, UF_PART_open(path("s.prt").c_str(), &part, &ls));
            UF_PART_free_load_status(&ls);
            // The tags returned by the build belong to the closed part, so the second pass
            // collects new ones instead of using them again.
            std::vector<tag_t> all;
            // The enquiry takes NULL_TAG as "before the first" and gives NULL_TAG after the last,
            // so f serves as both input and output.
            for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;)
                all.push_back(f);
            // Each case's feature is the last of its name but as many as
            // cases of that name follow it.
            for (size_t i = 0; i < sizeof SWEPT_CASES / sizeof SWEPT_CASES[0]; i++) {
                // Number of matches to skip when searching from the end. For the two EXTRUDED(
                // cases it is 1 for the first and 0 for the second: the second takes the last such
                // feature of the model, the first the one before it.
                size_t later = 0;
                for (size_t j = i + 1; j < sizeof SWEPT_CASES / sizeof SWEPT_CASES[0]; j++)
                    later += std::strcmp(SWEPT_CASES[j].name, SWEPT_CASES[i].name) == 0;
                tag_t found = NULL_TAG;
                // Counts down with an unsigned index, so the test and the decrement are one
                // expression. The name is compared before later-- runs, so features of other names
                // use up no skips. When later passes below 0 it wraps, which does no harm because
                // found is then set and ends the loop.
                for (size_t k = all.size(); k-- > 0 && found == NULL_TAG;)
                    if (name_of(all[k]).rfind(SWEPT_CASES[i].name, 0) == 0 && later-- == 0)
                        found = all[k];
                // Pushed even when nothing was found, so that features[i] still belongs to
                // SWEPT_CASES[i]; the NULL_TAG is caught by the assertion below.
                features.push_back(found);
            }
        }
        for (size_t i = 0; i < features.size(); i++) {
            const SweptCase &c = SWEPT_CASES[i];
            SCOPED_TRACE(std::string(c.name) + (pass ? " reopened" : " made"));
            ASSERT_NE(NULL_TAG, features[i]);
            // rfind with position 0 looks at the start of the string alone: it gives 0 when the
            // name begins with the prefix and npos otherwise.
            EXPECT_EQ(0u, name_of(features[i]).rfind(c.name, 0)) << name_of(features[i]);
            EXPECT_EQ(c.type, type_of(features[i]));
            tag_t body = body_of(features[i]);
            int body_type = 0;
            ASSERT_EQ(0, UF_MODL_ask_body_type(body, &body_type));
            EXPECT_EQ(UF_MODL_SOLID_BODY, body_type);
            double volume = occt_volume(body);
            // Separates the -1 of a body that could not be exported, read or validated from a
            // valid body of the wrong size, which the next line reports.
            ASSERT_GT(volume, 0) << "Open CASCADE's checker refuses the body";
            EXPECT_NEAR(c.volume, volume, 1e-6 * c.volume);
        }
        // The limit face of the first: the block's far face, at z = 15 mm.
        int n = 0;
        tag_t *objects = nullptr;
        UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
        char *taper = nullptr, *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
        double region[3], dir[3], box[6];
        logical specified, solid;
        // The arrays, the trim structure and the texts are handed over to the caller, which frees
        // them below.
        ASSERT_EQ(0, UF_MODL_ask_extrusion(features[0], &n, &objects, &trim, &taper, limits, offsets, region,
                                           &specified, &solid, dir));
        ASSERT_NE(nullptr, trim);
        ASSERT_EQ(1, trim->trim_count);
        int type = 0;
        EXPECT_EQ(0, UF_MODL_ask_face_type(trim->trim_objects[0], &type));
        EXPECT_EQ(UF_MODL_PLANAR_FACE, type);
        ASSERT_EQ(0, UF_MODL_ask_bounding_box(trim->trim_objects[0], box));
        // The box holds the three minima and then the three maxima, so entries 2 and 5 are the
        // lowest and highest z. Both being 15 shows a flat face at that height, not merely one
        // that reaches it.
        EXPECT_NEAR(15, box[2], 1e-9);  // mm
        EXPECT_NEAR(15, box[5], 1e-9);
        EXPECT_EQ(4, n);
        // The object array hangs off the trim structure, so it has to be freed before the
        // structure that points to it.
        UF_free(trim->trim_objects);
        UF_free(trim);
        for (char *t : {taper, limits[0], limits[1], offsets[0], offsets[1]})
            UF_free(t);
        UF_free(objects);
    }
}

// A part with one block and the square profile below it, for the trimmed
// extrusions and their failures.
class NxTrimmedExtrusion : public NxSweptFeatures {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before the kernel and path() are used.
        NxSweptFeatures::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("t.prt").c_str(), 1, &part));
        // With edges of 20, 20 and 10 the block spans -5 to 15 in x and y and 5 to 15 in z. The 10
        // x 10 profile at z = 0 thus lies 5 mm below it and 5 mm inside its outline, so a column
        // along z meets just the faces at z = 5 and z = 15.
        double corner[3] = {-5, -5, 5};
        char *sizes[3] = {const_cast<char *>("20"), const_cast<char *>("20"), const_cast<char *>("10")};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        // The first corner is repeated at the end, so that line i can run from point i to point i
        // + 1 and the fourth closes the square.
        const double p[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        for (int i = 0; i < 4; i++) {
            UF_CURVE_line_t l = {{p[i][0], p[i][1], 0}, {p[i + 1][0], p[i + 1][1], 0}};
            ASSERT_EQ(0, UF_CURVE_create_line(&l, &curves[i]));
        }
    }
    // Finds a face of the block from a point lying on it, in mm; (5, 5, 15) picks the top. Callers
    // check the result against NULL_TAG before they use it.
    tag_t face_at(double x, double y, double z)
    {
        double at[3] = {x, y, z};
        return nxb_face_at(block, at);
    }
    // Extrudes the four curves held in the fixture into a solid and returns the call's status
    // unchanged. *feature is set in every case: to the new feature when the call succeeded with
    // exactly one, otherwise to NULL_TAG. UF_NULLSIGN makes a body of its own, so the block in the
    // column's way does not alter the measured volume. A dz of -1 extrudes away from the block.
    int extrude(std::vector<tag_t> trims, int option, const char *start, const char *end, tag_t *feature,
                const char *taper = "0", double dz = 1)
    {
        // Points straight into the vector's storage. That holds for the length of the call because
        // trims is a by-value parameter of this function.
        UF_MODL_SWEEP_TRIM_object_t trim = {trims.data(), (int)trims.size(), option, 0, nullptr};
        char *limits[2] = {const_cast<char *>(start), const_cast<char *>(end)};
        char zero[] = "0";
        char *offsets[2] = {zero, zero};
        double region[3] = {0, 0, 0}, dir[3] = {0, 0, dz};
        // Starts as null because it is passed to UF_free on the refused path as well.
        tag_t *features = nullptr;
        int n = 0;
        int status = UF_MODL_create_extrusion(curves, 4, &trim, const_cast<char *>(taper), limits, offsets, region,
                                              FALSE, TRUE, dir, UF_NULLSIGN, &features, &n);
        *feature = status == 0 && n == 1 ? features[0] : NULL_TAG;
        UF_free(features);
        return status;
    }
    // A plane through (0, 0, z) tilted about the x axis. With nz = 1 its points satisfy 0.2 y +
    // (height - z) = 0, so plane(8) drops from 8 at y = 0 to 6 at y = 10 and is 7 high on average.
    // The normal is deliberately not of unit length, as 0.2 and 1 give the slope directly.
    tag_t plane(double z, double nz = 1)
    {
        double o[3] = {0, 0, z}, n[3] = {0, 0.2, nz};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_plane(o, n, &t));
        return t;
    }
    tag_t part = NULL_TAG, block = NULL_TAG;
    // The profile that extrude() uses. A test may put other curves here to extrude a different
    // outline.
    tag_t curves[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
};

TEST_F(NxTrimmedExtrusion, TrimmedExtrusionsEndOnTheirObjects)
{
    // Volumes in mm^3: the square is 100 mm^2; a plane tilted by 0.2 in y
    // meets the column at its mean height over the square (y from 0 to 10:
    // z = z0 - 0.2 (y - 0) mean 1 lower).
    struct Case {
        const char *what;
        std::vector<tag_t> trims;
        int option;
        // Start limit along z; it sets the column's lower end where there is just one trim object.
        const char *start;
        double volume;
    };
    tag_t far_face = face_at(5, 5, 15), near_face = face_at(5, 5, 5);
    ASSERT_NE(NULL_TAG, far_face);
    ASSERT_NE(NULL_TAG, near_face);
    // The two planes are parallel, so the column between them is 5 high everywhere although both
    // its ends are slanted.
    tag_t p3 = plane(3), p8 = plane(8);
    // The datum plane's normal points down, against the extrusion, while its position at z = 8
    // still has to bound the column.
    double dp[3] = {0, 0, 8}, dn[3] = {0, 0, -1};
    tag_t datum = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(dp, dn, &datum));
    // Each volume is 100 mm^2 times a height: 15 to the far face, 5 - 2 = 3 from the raised start
    // to the near face, 8 - 3 = 5 between the planes, 8 - 5 = 3 from the near face to the datum
    // plane, and 7 as the mean height of the plane at 8. Swapping the two planes must not change
    // the result.
    const Case cases[] = {
        {"up to the far face", {far_face}, UF_MODL_TRIM_UP_TO, "0", 1500},
        {"up to the near face from 2", {near_face}, UF_MODL_TRIM_AS_GIVEN, "2", 300},
        {"between tilted planes", {p3, p8}, UF_MODL_TRIM_BETWEEN, "0", 500},
        {"between planes given the other way", {p8, p3}, UF_MODL_TRIM_BETWEEN, "0", 500},
        {"between a face and a datum plane", {near_face, datum}, UF_MODL_TRIM_AS_GIVEN, "0", 300},
        {"up to a tilted plane", {p8}, UF_MODL_TRIM_UP_TO, "0", 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tag_t f = NULL_TAG;
        // The end limit is "1" throughout, which alone would give a column of at most 100 mm^3.
        // The larger volumes wanted show that the trim objects set the end and not this limit.
        ASSERT_EQ(0, extrude(c.trims, c.option, c.start, "1", &f));
        double v = occt_volume(body_of(f));
        ASSERT_GT(v, 0) << "Open CASCADE's checker refuses the body";
        EXPECT_NEAR(c.volume, v, 1e-6 * c.volume);
        // The trim comes back as it was made.
        int n = 0;
        tag_t *objects = nullptr;
        UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
        char *taper = nullptr, *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
        double region[3], dir[3];
        logical specified = TRUE, solid = FALSE;
        ASSERT_EQ(
            0, UF_MODL_ask_extrusion(f, &n, &objects, &trim, &taper, limits, offsets, region, &specified, &solid, dir));
        EXPECT_EQ(4, n);
        ASSERT_NE(nullptr, trim);
        ASSERT_EQ((int)c.trims.size(), trim->trim_count);
        // The option does not come back as UF_MODL_TRIM_AS_GIVEN: it is read back as the one that
        // fits the number of objects, up to for one and between for two.
        EXPECT_EQ(c.trims.size() == 1 ? UF_MODL_TRIM_UP_TO : UF_MODL_TRIM_BETWEEN, trim->sign);
        for (size_t i = 0; i < c.trims.size(); i++)
            EXPECT_NE(nullptr, std::find(trim->trim_objects, trim->trim_objects + trim->trim_count, c.trims[i]));
        UF_free(trim->trim_objects);
        UF_free(trim);
        for (char *t : {taper, limits[0], limits[1], offsets[0], offsets[1]})
            UF_free(t);
        UF_free(objects);
    }
}

// Each case must be refused with its own status and leave no feature. The failures queued at the
// end use arguments that succeed in the test above, so there the refusal can come from the queue
// alone.
TEST_F(NxTrimmedExtrusion, TrimsTheStandInCannotServeAnswerTheirStatus)
{
    tag_t far_face = face_at(5, 5, 15), p3 = plane(3);
    double c[3] = {0, 0, 20}, dir[3] = {0, 0, 1};
    tag_t cyl = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, c, const_cast<char *>("5"), const_cast<char *>("4"), dir, &cyl));
    // The cylinder stands on z = 20, is 5 high and 4 across, so a point at distance 2 from its
    // axis and 2 above its base lies on the round side and not on an end.
    double on_side[3] = {2, 0, 22};
    tag_t round = nxb_face_at(cyl, on_side);
    ASSERT_NE(NULL_TAG, round);
    struct Case {
        const char *what;
        std::vector<tag_t> trims;
        int option;
        const char *start, *taper;
        double dz;
        int status;
    };
    // A case departs from a valid extrusion in what its text names. With dz = -1, for example, the
    // column runs down from z = 0 while the face lies at z = 15, so the direction never reaches
    // it.
    const Case cases[] = {
        {"between a cylindrical face and a plane",
         {round, p3},
         UF_MODL_TRIM_BETWEEN,
         "0",
         "0",
         1,
         NX_ERR_NOT_SUPPORTED},
        {"three objects", {p3, p3, far_face}, UF_MODL_TRIM_AS_GIVEN, "0", "0", 1, NX_ERR_NOT_SUPPORTED},
        {"an option for two with one", {far_face}, UF_MODL_TRIM_BETWEEN, "0", "0", 1, NX_ERR_BAD_ARGUMENT},
        {"a taper", {far_face}, UF_MODL_TRIM_UP_TO, "0", "5", 1, NX_ERR_NOT_SUPPORTED},
        {"a face behind the start", {far_face}, UF_MODL_TRIM_UP_TO, "0", "0", -1, NX_ERR_BAD_GEOMETRY},
        {"a curve as trim", {curves[0]}, UF_MODL_TRIM_UP_TO, "0", "0", 1, NX_ERR_WRONG_TYPE},
        {"a dead tag", {(tag_t)1}, UF_MODL_TRIM_UP_TO, "0", "0", 1, NX_ERR_BAD_TAG},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        tag_t f = NULL_TAG;
        EXPECT_EQ(k.status, extrude(k.trims, k.option, k.start, "1", &f, k.taper, k.dz));
        EXPECT_EQ(NULL_TAG, f);
    }
    // Nothing was left behind: no expression of a refused feature.
    tag_t last = NULL_TAG;
    // Walks to the end of the model. The cylinder was the last feature made before the cases, so
    // one left over from a refused call would come after it and be found here instead.
    for (tag_t t = NULL_TAG; UF_MODL_ask_next_feature(t, &t) == 0 && t != NULL_TAG;)
        last = t;
    EXPECT_EQ(cyl, last);
    // A queued failure of the kernel's split leaves no feature either.
    kernel_test_fail_next("KF_split", KI_bad_parameter);
    tag_t f = NULL_TAG;
    // Any status but 0 will do here, because the failure arises inside the kernel; the case below
    // queues a status on the call itself and so expects exactly that one.
    EXPECT_NE(0, extrude({far_face}, UF_MODL_TRIM_UP_TO, "0", "1", &f));
    EXPECT_EQ(NULL_TAG, f);
    // A queued failure of the call itself.
    nx_test_fail_next("UF_MODL_create_extrusion", NX_ERR_KERNEL_FAILED);
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, extrude({far_face}, UF_MODL_TRIM_UP_TO, "0", "1", &f));
}

// The formula of a "name=formula" text (the name is the part's own).
std::string formula_of(const char *text)
{
    // Cuts at the first '=': "off1=0" gives "0", and a text without a name, such as "5", comes
    // back whole. A null text becomes "(null)", so that a missing value fails the comparison
    // instead of crashing the test.
    const char *eq = text != nullptr ? std::strchr(text, '=') : nullptr;
    return eq != nullptr ? eq + 1 : (text != nullptr ? text : "(null)");
}

TEST_F(NxSweptFeatures, FeaturesGiveBackTheirCurvesLimitsAndAxes)
{
    std::vector<tag_t> tags;
    std::vector<nxb_object> rows = example_rows();
    ASSERT_EQ(0, nxb_build_part(path("r.prt"), 1, rows, &tags));
    const int first = first_swept();
    // The plain extrusion of the solid example (rows 6-10): 0 to 5 along z.
    {
        int n = 0;
        tag_t *objects = nullptr;
        UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
        char *taper = nullptr, *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
        // The start values differ from the expected answers on purpose: region is 9 where 0 is
        // wanted, specified TRUE where FALSE is, solid the other way round. An output the enquiry
        // leaves unwritten therefore fails.
        double region[3] = {9, 9, 9}, dir[3];
        logical specified = TRUE, solid = FALSE;
        ASSERT_EQ(0, UF_MODL_ask_extrusion(tags[10], &n, &objects, &trim, &taper, limits, offsets, region, &specified,
                                           &solid, dir));
        ASSERT_EQ(4, n);
        // Compared position by position, so the curves must come back in the order in which the
        // feature received them.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(tags[6 + i], objects[i]);
        // An extrusion without trim objects answers with a null structure, so callers have to test
        // it before reading trim_count.
        EXPECT_EQ(nullptr, trim);
        EXPECT_EQ("0", formula_of(limits[0]));
        EXPECT_EQ("5", formula_of(limits[1]));
        EXPECT_EQ("0", formula_of(taper));
        EXPECT_EQ("0", formula_of(offsets[0]));
        EXPECT_EQ("0", formula_of(offsets[1]));
        EXPECT_EQ(0, region[0]);
        EXPECT_FALSE(specified);
        EXPECT_TRUE(solid);
        EXPECT_EQ(1, dir[2]);
        for (char *t : {taper, limits[0], limits[1], offsets[0], offsets[1]})
            UF_free(t);
        UF_free(objects);
        char *t = nullptr, *l1 = nullptr, *l2 = nullptr;
        // With 0 as the second argument the bare values are given, so they are compared directly;
        // the calls below that pass 1 go through formula_of.
        ASSERT_EQ(0, UF_MODL_ask_sweep_parms(tags[10], 0, &t, &l1, &l2));
        EXPECT_STREQ("0", t);
        EXPECT_STREQ("0", l1);
        EXPECT_STREQ("5", l2);
        for (char *x : {t, l1, l2})
            UF_free(x);
    }
    // The revolution (rows 11-15): 0 to 90 degrees about z through (0, -100, 0).
    {
        int n = 0;
        tag_t *objects = nullptr;
        UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
        char *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
        double region[3], point[3], dir[3];
        logical specified = TRUE, solid = FALSE;
        ASSERT_EQ(0, UF_MODL_ask_revolution(tags[15], &n, &objects, &trim, limits, offsets, region, &specified, &solid,
                                            point, dir));
        EXPECT_EQ(4, n);
        EXPECT_EQ(nullptr, trim);
        EXPECT_EQ("0", formula_of(limits[0]));
        EXPECT_EQ("90", formula_of(limits[1]));
        EXPECT_EQ(-100, point[1]);
        EXPECT_EQ(1, dir[2]);
        double p2[3], d2[3];
        // The axis is asked for a second way, and both enquiries must agree on the point it passes
        // through.
        ASSERT_EQ(0, UF_MODL_ask_sweep_direction(tags[15], p2, d2));
        EXPECT_EQ(-100, p2[1]);
        for (char *t : {limits[0], limits[1], offsets[0], offsets[1]})
            UF_free(t);
        UF_free(objects);
    }
    // The sweep along the arc and the tube: their profile and guide curves
    // and their offsets as limits.
    struct Curves {
        int row;
        std::vector<int> profile, guide;  // rows
    };
    // These indices already include first, so they go straight into tags. The tube has no profile
    // curves, as its section comes from its diameters: its profile list is empty and the enquiry
    // must count 0.
    const Curves curves[] = {{first + 15, {first + 13}, {first + 14}}, {first + 17, {}, {first + 16}}};
    for (const Curves &c : curves) {
        SCOPED_TRACE(c.row);
        int np = 0, ng = 0;
        tag_t *profile = nullptr, *guide = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_sweep_curves(tags[c.row], &np, &profile, &ng, &guide));
        // The sizes are asserted before the loops, since these index c.profile and c.guide by the
        // counts the enquiry returned.
        ASSERT_EQ(c.profile.size(), (size_t)np);
        ASSERT_EQ(c.guide.size(), (size_t)ng);
        for (int i = 0; i < np; i++)
            EXPECT_EQ(tags[c.profile[i]], profile[i]);
        for (int i = 0; i < ng; i++)
            EXPECT_EQ(tags[c.guide[i]], guide[i]);
        UF_free(profile);
        UF_free(guide);
        char *t = nullptr, *l1 = nullptr, *l2 = nullptr;
        // The tube answers 0 for both limits as well; its diameters do not show up here.
        ASSERT_EQ(0, UF_MODL_ask_sweep_parms(tags[c.row], 1, &t, &l1, &l2));
        EXPECT_EQ("0", formula_of(l1));
        EXPECT_EQ("0", formula_of(l2));
        for (char *x : {t, l1, l2})
            UF_free(x);
    }
    // What the enquiries refuse: another kind, a dead tag, a queued failure.
    int n = 0;
    tag_t *objects = nullptr;
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    char *taper = nullptr, *limits[2], *offsets[2];
    double region[3], dir[3], point[3];
    logical specified, solid;
    // Row 15 is the revolution that was read successfully above, so the status is about the kind
    // of feature and not about a bad tag.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_extrusion(tags[15], &n, &objects, &trim, &taper, limits, offsets, region,
                                                       &specified, &solid, dir));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_revolution(tags[0], &n, &objects, &trim, limits, offsets, region,
                                                        &specified, &solid, point, dir));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_sweep_parms((tag_t)1, 1, &taper, &limits[0], &limits[1]));
    // The tube follows its guide and has no direction of its own, unlike the revolution, whose
    // axis the same call returned.
    EXPECT_EQ(NX_ERR_NO_DIRECTION, UF_MODL_ask_sweep_direction(tags[first + 17], point, dir));
    nx_test_fail_next("UF_MODL_ask_sweep_curves", NX_ERR_KERNEL_FAILED);
    tag_t *guide = nullptr;
    int ng = 0;
    // The same feature answered this call in the loop above, which leaves the queued failure as
    // the reason for the status.
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, UF_MODL_ask_sweep_curves(tags[first + 15], &n, &objects, &ng, &guide));
}

TEST_F(NxSweptFeatures, SweepsTubesAndThickeningRefuseWhatTheyCannotMake)
{
    ASSERT_EQ(0, UF_PART_new(path("x.prt").c_str(), 1, &part_));
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    tag_t guide = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &guide));
    // made starts as null so that the loop below can tell that a refused tube created no list.
    uf_list_p_t path_list = nullptr, made = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&path_list));
    ASSERT_EQ(0, UF_MODL_put_list_item(path_list, guide));
    struct Tube {
        const char *outer, *inner;
        int status;
    };
    // In turn: an inner diameter larger than the outer, an outer diameter of 0, and an inner
    // diameter whose formula cannot be parsed. The last has a valid outer diameter, so the formula
    // decides the status.
    const Tube tubes[] = {
        {"2", "4", NX_ERR_BAD_GEOMETRY}, {"0", "0", NX_ERR_BAD_GEOMETRY}, {"4", "x+", NX_ERR_BAD_FORMULA}};
    for (const Tube &t : tubes) {
        SCOPED_TRACE(std::string(t.outer) + " " + t.inner);
        char *d[2] = {const_cast<char *>(t.outer), const_cast<char *>(t.inner)};
        EXPECT_EQ(t.status, UF_MODL_create_tube(path_list, d, UF_NULLSIGN, &made));
        EXPECT_EQ(nullptr, made);
    }
    // A rod (inner 0) is made.
    char *rod[2] = {const_cast<char *>("4"), const_cast<char *>("0")};
    ASSERT_EQ(0, UF_MODL_create_tube(path_list, rod, UF_NULLSIGN, &made));
    tag_t tube = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(made, 0, &tube));
    // Both lists merely hold tags, so the tube and its guide outlive them and the tube is still
    // measured below.
    UF_MODL_delete_list(&made);
    UF_MODL_delete_list(&path_list);
    // Outer diameter 4 gives a radius of 2, and the guide is 10 long: pi times 4 times 10 is 40
    // pi.
    EXPECT_NEAR(40 * SW_PI, occt_volume(body_of(tube)), 40 * SW_PI * 1e-6);  // mm^3
    // A solid is no sheet to thicken; a face of one neither.
    tag_t body = body_of(tube);
    tag_t feature = NULL_TAG;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_create_thicken_sheet(body, const_cast<char *>("0"), const_cast<char *>("1"),
                                                              UF_NULLSIGN, &feature));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_create_thicken_sheet((tag_t)1, const_cast<char *>("0"), const_cast<char *>("1"),
                                                           UF_NULLSIGN, &feature));
    // A sweep with offsets, trimmed or as a sheet is not served.
    char one[] = "1", zero[] = "0";
    // An offset of 1 alone is what is refused here: the sweep is still asked for as a solid and
    // without trim objects.
    char *offsets[2] = {zero, one};
    double region[3] = {0, 0, 0};
    tag_t *features = nullptr;
    int n = 0;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_create_extrusion_path1(&guide, 1, &guide, 1, nullptr, offsets, region,
                                                                   FALSE, TRUE, 0, 0, &features, &n));
    // Back to zero, so that the next call differs from a supported one in its request for a sheet
    // and no longer in its offsets.
    offsets[1] = zero;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_create_extrusion_path1(&guide, 1, &guide, 1, nullptr, offsets, region,
                                                                   FALSE, FALSE, 0, 0, &features, &n));
    // Checked once for both calls: neither may have written to its outputs.
    EXPECT_EQ(nullptr, features);
    EXPECT_EQ(0, n);
}

// Builds a sweep from string lists, after four refusals that each change one input, then saves,
// reopens and reads its whole definition back. The curves and the volume are thus checked against
// what the part file kept, not against what is still in memory.
TEST_F(NxSweptFeatures, FreeFormSweepsAlongStraightGuidesKeepTheirDefinition)
{
    ASSERT_EQ(0, UF_PART_new(path("ff.prt").c_str(), 1, &part_));
    // A 2 x 2 square in the plane x = 0 and a guide of two lines along x
    // from its middle, 5 long: 20 mm^3.
    const double sq[5][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    std::vector<tag_t> section, guide;
    for (int i = 0; i < 4; i++) {
        UF_CURVE_line_t l = {{0, sq[i][0], sq[i][1]}, {0, sq[i + 1][0], sq[i + 1][1]}};
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
        section.push_back(t);
    }
    // The guide is two collinear lines of 3 and 2, so it is one string of two curves; with the 4
    // mm^2 section the volume is 4 x 5 = 20.
    const double gx[3] = {0, 3, 5};
    for (int i = 0; i < 2; i++) {
        UF_CURVE_line_t l = {{gx[i], 1, 1}, {gx[i + 1], 1, 1}};
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
        guide.push_back(t);
    }
    UF_CURVE_arc_t arc_data = {NULL_TAG, 0, SW_PI / 2, {0, 1, 1}, 3};
    tag_t csys_matrix = NULL_TAG;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(0, UF_CSYS_create_matrix(identity, &csys_matrix));
    // Filled in late because the matrix exists only once UF_CSYS_create_matrix has returned its
    // tag.
    arc_data.matrix_tag = csys_matrix;
    tag_t arc = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc_data, &arc));
    // Lays nested vectors out as the flat form of UF_STRING_t: string[i] is the number of curves
    // of string i, and id holds the curves of all strings one after another. {{a, b}} gives string
    // = {2}, while {{a}, {b}} gives string = {1, 1} with the same ids. ASSERT_EQ inside it leaves
    // the lambda only, not the test.
    auto string_list = [](const std::vector<std::vector<tag_t>> &strings, UF_STRING_t *list) {
        int total = 0;
        for (const auto &s : strings)
            total += (int)s.size();
        ASSERT_EQ(0, UF_MODL_create_string_list((int)strings.size(), total, list));
        // The list already counts its strings, as the writers that fill
        // only the strings' objects expect.
        EXPECT_EQ((int)strings.size(), list->num);
        list->num = (int)strings.size();
        int at = 0;
        for (size_t i = 0; i < strings.size(); i++) {
            list->string[i] = (int)strings[i].size();
            for (tag_t t : strings[i]) {
                list->id[at] = t;
                list->dir[at++] = 1;
            }
        }
    };
    UF_STRING_t s_guide, s_section, s_spine, curved, two;
    // An initialised list with no strings stands for "no spine". The last refused case passes the
    // same list as its guide.
    UF_MODL_init_string_list(&s_spine);
    string_list({guide}, &s_guide);
    string_list({section}, &s_section);
    string_list({{arc}}, &curved);
    string_list({{guide[0]}, {guide[1]}}, &two);
    UF_METHOD_t orientation = {2, 0, NULL_TAG, {0, 0, 1}, nullptr}, scaling = {1, 0, NULL_TAG, {1, 0, 0}, nullptr};
    // A copy of the whole method, so that the factor of 2 is the one difference from the scaling
    // that is accepted.
    UF_METHOD_t doubled = scaling;
    doubled.value[0] = 2;
    int alignment = 1, inter = 2, body_type = 1;
    // Three different numbers, so that the 0.02 read back after reopening can come only from the
    // second place.
    double tol[3] = {0.01, 0.02, 0.03};
    struct Refused {
        const char *what;
        UF_STRING_t *guide;
        UF_METHOD_t *scaling;
        int status;
    };
    const Refused refused[] = {
        {"a curved guide", &curved, &scaling, NX_ERR_NOT_SUPPORTED},
        {"two guide strings", &two, &scaling, NX_ERR_NOT_SUPPORTED},
        {"a scaling of 2", &s_guide, &doubled, NX_ERR_NOT_SUPPORTED},
        {"no guide", &s_spine, &scaling, NX_ERR_BAD_ARGUMENT},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.what);
        tag_t f = NULL_TAG;
        EXPECT_EQ(r.status, UF_MODL_create_sweep(r.guide, &s_section, &s_spine, &orientation, r.scaling, &alignment,
                                                 &inter, &body_type, UF_NULLSIGN, tol, &f));
        EXPECT_EQ(NULL_TAG, f);
    }
    tag_t sweep = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_sweep(&s_guide, &s_section, &s_spine, &orientation, &scaling, &alignment, &inter,
                                      &body_type, UF_NULLSIGN, tol, &sweep));
    EXPECT_EQ(0u, name_of(sweep).rfind("SWEEP(", 0));
    EXPECT_NEAR(20, occt_volume(body_of(sweep)), 20 * 1e-6);  // mm^3
    for (UF_STRING_t *l : {&s_guide, &s_section, &curved, &two})
        UF_MODL_free_string_list(l);
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("ff.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // Cleared first, so that the tag from before the close cannot pass for a feature found in the
    // reopened part.
    sweep = NULL_TAG;
    for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;)
        if (name_of(f).rfind("SWEEP(", 0) == 0)
            sweep = f;
    ASSERT_NE(NULL_TAG, sweep);
    EXPECT_NEAR(20, occt_volume(body_of(sweep)), 20 * 1e-6);  // mm^3
    UF_STRING_t g, sec, sp;
    UF_METHOD_t o, sc;
    int al = 0, in = 0, bt = 0;
    double t[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_MODL_ask_sweep(sweep, &g, &sec, &sp, &o, &sc, &al, &in, &bt, t));
    EXPECT_EQ(1, g.num);
    // The two guide lines are still one string and not two, and the square below is one string of
    // four.
    EXPECT_EQ(2, g.string[0]);
    EXPECT_EQ(1, sec.num);
    EXPECT_EQ(4, sec.string[0]);
    EXPECT_EQ(0, sp.num);
    EXPECT_EQ(2, o.method);
    EXPECT_EQ(1, o.value[2]);
    EXPECT_EQ(1, sc.method);
    EXPECT_EQ(1, sc.value[0]);
    EXPECT_EQ(1, al);
    EXPECT_EQ(2, in);
    EXPECT_EQ(1, bt);
    EXPECT_EQ(0.02, t[1]);
    for (UF_STRING_t *l : {&g, &sec, &sp})
        UF_MODL_free_string_list(l);
    // Another feature is no sweep.
    tag_t other = NULL_TAG;
    for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;)
        if (f != sweep)
            other = f;
    // The test itself made just curves and one sweep, so the model may hold no other feature; the
    // check runs only if there is one.
    if (other != NULL_TAG) {
        EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_sweep(other, &g, &sec, &sp, &o, &sc, &al, &in, &bt, t));
    }
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_sweep((tag_t)1, &g, &sec, &sp, &o, &sc, &al, &in, &bt, t));
}

TEST_F(NxTrimmedExtrusion, ExtrusionsRunUpToCurvedFaces)
{
    // A cylinder of radius 5 mm lying along y with its axis at x = 1,
    // z = 10; the square [0, 10] x [0, 10] is narrowed to [0, 2] x [0, 2]
    // by a second profile. Up to the cylinder's side the column ends on
    // z = 10 - sqrt(25 - (x - 1)^2): 2 (20 - sqrt(24) - 25 asin(0.2)) mm^3.
    double origin[3] = {1, -1, 10}, along[3] = {0, 1, 0};
    tag_t cyl = NULL_TAG;
    ASSERT_EQ(0,
              UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char *>("4"), const_cast<char *>("10"), along, &cyl));
    // The lowest point of the round side: the axis is at z = 10 and the radius is 5, so directly
    // below it the surface is at z = 5. The cylinder runs from y = -1 to y = 3 and so covers the
    // whole width of the narrow profile.
    double under[3] = {1, 1, 5};
    tag_t side = nxb_face_at(cyl, under);
    ASSERT_NE(NULL_TAG, side);
    // Overwrites the fixture's curves, so extrude() takes the 2 x 2 square; the four lines of the
    // larger one stay in the part unused.
    const double p[5][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        UF_CURVE_line_t l = {{p[i][0], p[i][1], 0}, {p[i + 1][0], p[i + 1][1], 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &curves[i]));
    }
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, extrude({side}, UF_MODL_TRIM_UP_TO, "0", "1", &f));
    // The height 10 - sqrt(25 - (x - 1)^2) integrated over x from 0 to 2 gives 20 - sqrt(24) - 25
    // asin(0.2), about 10.07, and the width of 2 in y doubles it to about 20.13. The minus before
    // the root means the lower half of the cylinder, which is where the column first meets it.
    const double want = 2 * (20 - std::sqrt(24.0) - 25 * std::asin(0.2));
    double v = occt_volume(body_of(f));
    ASSERT_GT(v, 0) << "Open CASCADE's checker refuses the body";
    EXPECT_NEAR(want, v, 1e-6 * want);
    // The face stays a trim object after save and reopen.
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("t.prt").c_str(), &opened, &ls));
    UF_PART_free_load_status(&ls);
    tag_t last = NULL_TAG;
    // The extrusion was made last, so the last feature in model order is the one to read back.
    for (tag_t t = NULL_TAG; UF_MODL_ask_next_feature(t, &t) == 0 && t != NULL_TAG;)
        last = t;
    int n = 0;
    tag_t *objects = nullptr;
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    char *taper = nullptr, *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
    double region[3], dir[3];
    logical specified, solid;
    ASSERT_EQ(
        0, UF_MODL_ask_extrusion(last, &n, &objects, &trim, &taper, limits, offsets, region, &specified, &solid, dir));
    ASSERT_NE(nullptr, trim);
    int type = 0;
    EXPECT_EQ(0, UF_MODL_ask_face_type(trim->trim_objects[0], &type));
    // The reopened trim object must still be the curved face itself, not a plane put in its place.
    EXPECT_EQ(UF_MODL_CYLINDRICAL_FACE, type);
    EXPECT_NEAR(want, occt_volume(body_of(last)), 1e-6 * want);
    UF_free(trim->trim_objects);
    UF_free(trim);
    for (char *t : {taper, limits[0], limits[1], offsets[0], offsets[1]})
        UF_free(t);
    UF_free(objects);
}

}  // namespace

namespace {

// Offsets given as "name=formula" texts, as a writer names the expressions
// it makes: their formulas are what the sweep checks, and their names are
// the expressions the feature keeps.
TEST_F(NxSweptFeatures, SweepOffsetsMayNameTheirExpressions)
{
    nxb_object circle, arc, sweep;
    circle.type = arc.type = UF_circle_type;
    circle.values = {0, 2 * SW_PI, 0, 10, 500, 1};
    // The rows are the circle's own axes: (0, 0, 1), (1, 0, 0) and the normal (0, 1, 0). Its
    // centre (0, 10, 500) is given along them, which is the point (10, 500, 0) of the part. That
    // is where the arc of radius 10 about (0, 500, 0) starts, and the normal is the arc's
    // direction there, so the section stands square to its guide.
    circle.matrix = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    arc.values = {0, SW_PI / 2, 0, 500, 0, 10};
    sweep.type = NXB_FEATURE;
    sweep.feature = "SWEEP";
    sweep.texts = {"off1=0", "off2=0.0"};
    // Indices into the list of rows handed to the build: the circle is the profile and the arc the
    // guide.
    sweep.members = {0, 1};
    sweep.order = 1;
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("n.prt"), 1, {circle, arc, sweep}, &tags));
    ASSERT_EQ(3u, tags.size());
    // A circle of radius 1 has the area pi and the quarter arc is 10 pi / 2 long, so the volume is
    // 5 pi^2.
    EXPECT_NEAR(5 * SW_PI * SW_PI, occt_volume(body_of(tags[2])), 5 * SW_PI * SW_PI * 1e-6);  // mm^3
    char *taper = nullptr, *first = nullptr, *second = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_sweep_parms(tags[2], 1, &taper, &first, &second));
    // With 1 as the second argument the name comes back along with the formula, and the formula as
    // it was written: "0.0" is not shortened to "0".
    EXPECT_STREQ("off1=0", first);
    EXPECT_STREQ("off2=0.0", second);
    UF_free(taper);
    UF_free(first);
    UF_free(second);
    struct Refused {
        const char *offset;
        int status;
    };
    // Both texts carry a name, so the status shows that the part after '=' was looked at: "1" is a
    // proper formula but a non-zero offset, while "x+" cannot be parsed.
    const Refused refused[] = {{"off3=1", NX_ERR_NOT_SUPPORTED}, {"off4=x+", NX_ERR_BAD_FORMULA}};
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.offset);
        char zero[] = "0";
        char *offsets[2] = {zero, const_cast<char *>(r.offset)};
        double region[3] = {0, 0, 0};
        tag_t *features = nullptr;
        int n = 0;
        // Uses the circle and arc of the sweep built above, which are known to work, so the second
        // offset is what gets refused.
        EXPECT_EQ(r.status, UF_MODL_create_extrusion_path1(&tags[0], 1, &tags[1], 1, nullptr, offsets, region, FALSE,
                                                           TRUE, 0, 0, &features, &n));
        EXPECT_EQ(nullptr, features);
    }
}

}  // namespace
