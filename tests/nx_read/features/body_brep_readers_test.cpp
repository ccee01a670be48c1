// Features carried by their body's B-rep (BREP, SKIN, THRU_CURVE), the
// patch's tool sheet and the subdivided face, read from the body-features
// example part: each B-rep entry holds every face of its body, the body judged by
// BRepCheck_Analyzer and measured by Open CASCADE against its closed form
// (mm^3, 1e-6 relative); a solid's volume primitive names its B-rep, a
// sheet gets none, a body read once is found again.
#include "gco/records/rec_topology.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_brep_readers.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

namespace {

const double BB_PI = 3.14159265358979323846;

// The example's features in their order.
enum { BB_SEW, BB_BREP, BB_THRU_CURVE, BB_FLANGE, BB_SKIN, BB_SUBDIVIDE, BB_PATCH };

class BodyBrepReaders : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        translator_options.units_factor = 1.0;  // millimetres
        ASSERT_EQ(0, nxb_build_body_features_example(path("b.prt"), &features_));
    }
    void TearDown() override
    {
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // Runs a reader on rows of the features given (each its own row).
    int read(int (*reader)(feat_reader_args *), const std::vector<tag_t> &tags, int row)
    {
        if (rows_.size() != tags.size()) {
            rows_.assign(tags.size(), feat());
            init_feat_table(rows_.data(), (int)rows_.size());
            for (size_t i = 0; i < tags.size(); i++)
                rows_[i].ug_tag = tags[i];
        }
        feat_reader_args a;
        a.tag = tags[row];
        a.name = "FEATURE(1)";
        a.layer = 5;
        a.row = row;
        a.feats = rows_.data();
        a.count = (int)rows_.size();
        a.store = &store_;
        a.next_gco_id = &next_;
        a.ps_status = &ps_status_;
        a.oper_code = &code_;
        next_ = store_.num_ents;
        return reader(&a);
    }
    const gco_data &entry(int id) { return store_.gco_data[id]; }
    int type_of(int id) { return entry(id).header != nullptr ? (int)entry(id).header->entity_type : -1; }
    // The NX body as Open CASCADE reads the kernel's (mm^3), after its
    // checker passed it; -1 when refused.
    double body_volume(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string file = path("v.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, file.c_str()) != 0 || !BRepTools::Read(shape, file.c_str(), builder) ||
            !BRepCheck_Analyzer(shape).IsValid())
            return -1;
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        return props.Mass() * 1e9;
    }
    // The number of faces of the body as NX lists them.
    int face_count(tag_t body)
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        int n = 0;
        UF_MODL_ask_list_count(faces, &n);
        UF_MODL_delete_list(&faces);
        return n;
    }
    void reset_store()
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        rows_.clear();
    }
    std::vector<tag_t> features_;
    std::vector<feat> rows_;
    int next_ = 0, ps_status_ = 0, code_ = -7;
};

struct SolidCase {
    const char *what;
    int (*reader)(feat_reader_args *);
    int feature;
    double volume;  // mm^3
};

const SolidCase SOLIDS[] = {
    {"a ball from a transmit file", RD_brep_feature_UG, BB_BREP, 4 * BB_PI * 125 / 3},
    {"a frustum through two circles", RD_thru_curve_feature_UG, BB_THRU_CURVE, BB_PI * 10 * (25 + 15 + 9) / 3},
    {"a cylinder skinned", RD_skin_feature_UG, BB_SKIN, 40 * BB_PI},
};

TEST_F(BodyBrepReaders, ASolidBecomesItsBrepAndAVolumePrimitive)
{
    for (const SolidCase &c : SOLIDS) {
        SCOPED_TRACE(c.what);
        reset_store();
        ASSERT_EQ(0, read(c.reader, {features_[c.feature]}, 0));
        int volume = rows_[0].gco_id;
        ASSERT_EQ(PRIMSOL, type_of(volume));
        const psol *p = static_cast<const psol *>(entry(volume).entity);
        EXPECT_EQ(VOLUME_KIND, p->psol_type);
        EXPECT_EQ((int32_t)features_[c.feature], entry(volume).he_id);
        ASSERT_EQ(BREPSOL, type_of(p->prim_id));
        EXPECT_EQ('g', entry(p->prim_id).header->usage);
        EXPECT_EQ(volume, next_ - 1);
        // The B-rep holds the body's faces; the body is the closed form's.
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(features_[c.feature], &body));
        EXPECT_EQ((int32_t)body, entry(p->prim_id).he_id);
        const brep *b = static_cast<const brep *>(entry(p->prim_id).entity);
        ASSERT_EQ(1, b->nshells);
        // The reader splits a closed face along its seam: never fewer.
        EXPECT_GE(b->nfaces[0], face_count(body));
        EXPECT_NEAR(c.volume, body_volume(body), 1e-6 * c.volume);
    }
}

// A second feature on a body already read finds its B-rep and makes a
// second volume primitive on it; nothing else is read.
TEST_F(BodyBrepReaders, ABodyReadOnceIsFoundAgain)
{
    std::vector<tag_t> both = {features_[BB_THRU_CURVE], features_[BB_THRU_CURVE]};
    ASSERT_EQ(0, read(RD_thru_curve_feature_UG, both, 0));
    const int after_first = next_;
    const int first = rows_[0].gco_id;
    ASSERT_EQ(0, read(RD_thru_curve_feature_UG, both, 1));
    EXPECT_EQ(after_first + 1, next_) << "only the second volume";
    const int second = rows_[1].gco_id;
    ASSERT_EQ(PRIMSOL, type_of(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(static_cast<const psol *>(entry(first).entity)->prim_id,
              static_cast<const psol *>(entry(second).entity)->prim_id);
    EXPECT_TRUE(logged("already read (gco id = "));
}

// A sheet taken as a B-rep feature, and a block patched by it: the sheet's
// open solid is the B-rep feature's entry (no volume) and the patch's tool
// operand, read once; the reverse flag gives the sew code.
TEST_F(BodyBrepReaders, ASheetIsItsOpenSolidAndThePatchToolReusesIt)
{
    const double at[3] = {0, 40, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    tag_t sheet = NULL_TAG, brep = NULL_TAG, block = NULL_TAG, target = NULL_TAG;
    // The sheet stands across y = 40 (mm), its normal -y.
    ASSERT_EQ(0, nxb_square_sheet(at, x, z, &sheet));
    nx_test_body_feature_t f = {};
    f.type = "BREP";
    f.n_bodies = 1;
    f.bodies = &sheet;
    ASSERT_EQ(0, nx_test_create_body_feature(&f, &brep));
    for (int flag = 0; flag < 2; flag++) {
        SCOPED_TRACE(flag);
        reset_store();
        // A block across the sheet for each flag.
        double corner[3] = {0, 30, 0};
        char ten[] = "10", twenty[] = "20";
        char *sizes[3] = {ten, twenty, ten};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &target));
        tag_t patch = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_patch_body(target, sheet, flag, &patch));
        std::vector<tag_t> rows = {brep, patch};
        ASSERT_EQ(0, read(RD_brep_feature_UG, rows, 0));
        const int open = rows_[0].gco_id;
        ASSERT_EQ(OPENSOL, type_of(open));
        EXPECT_EQ((int32_t)sheet, entry(open).he_id);
        const int made = next_;
        code_ = -7;
        ASSERT_EQ(0, read(RD_patch_feature_UG, rows, 1));
        EXPECT_EQ(made, next_) << "the sheet is not read again";
        EXPECT_EQ(open, rows_[1].gco_id);
        EXPECT_EQ(flag == 1 ? 19 : 18, code_);
    }
    // Read by the patch first: its open solid is made then.
    reset_store();
    double corner[3] = {0, 30, 0};
    char ten[] = "10", twenty[] = "20";
    char *sizes[3] = {ten, twenty, ten};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &target));
    tag_t patch = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_patch_body(target, sheet, 0, &patch));
    ASSERT_EQ(0, read(RD_patch_feature_UG, {patch}, 0));
    ASSERT_EQ(OPENSOL, type_of(rows_[0].gco_id));
    EXPECT_EQ((int32_t)sheet, entry(rows_[0].gco_id).he_id);
}

struct Refused {
    const char *what;
    int (*reader)(feat_reader_args *);
    int feature;
    const char *queued;
    int status;
    const char *line;
};

const Refused REFUSED[] = {
    {"a patch whose tool no feature made", RD_patch_feature_UG, BB_PATCH, nullptr, -99, "names no tool sheet body"},
    {"patch parameters refused", RD_patch_feature_UG, BB_PATCH, "UF_MODL_ask_patch_body_parms", 44,
     "failure to ask patch body parms"},
    {"references refused", RD_thru_curve_feature_UG, BB_THRU_CURVE, "UF_MODL_ask_references_of_features", -1, ""},
    {"subdivision refused", RD_subdivide_face_feature_UG, BB_SUBDIVIDE, "UF_MODL_ask_subdiv_face_parms", 0,
     "Error obtaining SUBDIVIDE_FACE parameters"},
};

// What NX refuses gives the reader's documented status and makes no
// primitive.
TEST_F(BodyBrepReaders, RefusalsGiveTheirStatusAndNoPrimitive)
{
    for (const Refused &r : REFUSED) {
        SCOPED_TRACE(r.what);
        reset_store();
        if (r.queued != nullptr)
            nx_test_fail_next(r.queued, r.status > 0 ? r.status : 33);
        EXPECT_EQ(r.status, read(r.reader, {features_[r.feature]}, 0));
        for (int k = 0; k < store_.num_ents; k++)
            EXPECT_NE(PRIMSOL, type_of(k));
        EXPECT_TRUE(logged(r.line)) << progress();
    }
}

// A subdivided face: its face reference read into the store, no primitive,
// the row's entry unchanged; its parameters listed under QXL_DEBUG.
TEST_F(BodyBrepReaders, ASubdividedFaceReadsItsFaceAndMakesNoPrimitive)
{
    qxl_debug_set = true;
    rows_.assign(1, feat());
    init_feat_table(rows_.data(), 1);
    rows_[0].ug_tag = features_[BB_SUBDIVIDE];
    const int before = rows_[0].gco_id;
    ASSERT_EQ(0, read(RD_subdivide_face_feature_UG, {features_[BB_SUBDIVIDE]}, 0));
    int faces = 0;
    for (int k = 0; k < store_.num_ents; k++) {
        EXPECT_NE(PRIMSOL, type_of(k));
        faces += type_of(k) == FACE;
    }
    EXPECT_EQ(1, faces);
    EXPECT_EQ(before, rows_[0].gco_id);
    EXPECT_TRUE(logged("num_parent_faces = 1"));
    EXPECT_TRUE(logged("proj_type = 1 proj_vec = (0.000000 0.000000 -1.000000)"));
    EXPECT_TRUE(logged("No. of curves = 1"));
}

}  // namespace
