// Trims, sews, flanges and thickened sheets read from the body-features
// example part and parts made beside it: a trim by a datum plane stores the
// plane of the feature's faces and a split code from their sense, a trim by
// an outside sheet an open solid of its faces; a sew takes the place of the
// open solid it was sewn from; a flange is one B-rep of its faces and its
// attachment face with a volume; a thickened sheet an offset primitive on
// its sheet's open solid; every B-rep the readers keep is made into a
// kernel body again and judged by Open CASCADE (mm^3, 1e-6 relative).
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/brep_invalidate.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_brep_readers.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/features/flange_reader.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/trim_sheet_reader.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The example's features in their order.
enum { OP_SEW, OP_BREP, OP_THRU_CURVE, OP_FLANGE, OP_SKIN, OP_SUBDIVIDE, OP_PATCH, OP_TRIMMED_BLOCK, OP_TRIMMED_SHEET };

class BodyOpReaders : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        translator_options.units_factor = 1.0;  // millimetres
        reset_feature_parameter_cache();
        ASSERT_EQ(0, nxb_build_body_features_example(path("b.prt"), &features_));
    }
    void TearDown() override
    {
        qxl_debug_set = false;
        reset_feature_parameter_cache();
        NxReadTest::TearDown();
    }
    // A table of the features, each row with its parents and children as
    // NX relates them.
    void table(const std::vector<tag_t> &tags)
    {
        rows_.assign(tags.size(), feat());
        init_feat_table(rows_.data(), (int)rows_.size());
        for (size_t i = 0; i < tags.size(); i++) {
            rows_[i].ug_tag = tags[i];
            int np = 0, nc = 0;
            tag_t *parents = nullptr, *children = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_feat_relatives(tags[i], &np, &parents, &nc, &children));
            rows_[i].parent_tags.assign(parents, parents + np);
            rows_[i].num_parents = np;
            rows_[i].child_tags.assign(children, children + nc);
            UF_free(parents);
            UF_free(children);
        }
    }
    int read(int (*reader)(feat_reader_args *), int row)
    {
        feat_reader_args a;
        a.tag = rows_[row].ug_tag;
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
    // The features of the body that the feature made, in order.
    std::vector<tag_t> body_features(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_feats(body, &list));
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> out(n, NULL_TAG);
        for (int i = 0; i < n; i++)
            UF_MODL_ask_list_item(list, i, &out[i]);
        UF_MODL_delete_list(&list);
        return out;
    }
    const gco_data &entry(int id) { return store_.gco_data[id]; }
    int type_of(int id)
    {
        return id >= 0 && id < store_.num_ents && entry(id).header != nullptr ? (int)entry(id).header->entity_type : -1;
    }
    // The store's B-reps as kernel bodies; the nth measured (mm^3) after
    // its checker passed it.
    double store_volume(int nth)
    {
        std::vector<int> bodies;
        std::string why;
        EXPECT_EQ(0, make_store_bodies(&store_, &bodies, &why)) << why;
        if ((int)bodies.size() <= nth)
            return -1;
        std::string file = path("v.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep(bodies[nth], file.c_str()) != 0 || !BRepTools::Read(shape, file.c_str(), builder))
            return -1;
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        return props.Mass() * 1e9;
    }
    std::vector<tag_t> features_;
    std::vector<feat> rows_;
    int next_ = 0, ps_status_ = 0, code_ = -7;
};

// The trimmed block: its BLOCK and TRIM_SHT rows; the datum plane's
// feature is a parent outside the table.
TEST_F(BodyOpReaders, ADatumPlaneTrimStoresTheFacesPlaneAndItsSplitCode)
{
    qxl_debug_set = true;
    std::vector<tag_t> tags = body_features(features_[OP_TRIMMED_BLOCK]);
    ASSERT_EQ(2u, tags.size());
    table(tags);
    ASSERT_EQ(0, read(RD_trim_sheet_feature_UG, 1));
    const int plane_id = rows_[1].gco_id;
    ASSERT_EQ(PLANE, type_of(plane_id));
    // The cut face at z = 6 mm: its plane holds (x, y, 6), normal along z.
    const plane *p = static_cast<const plane *>(entry(plane_id).entity);
    EXPECT_NEAR(6.0, p->org[2], 1e-9);
    EXPECT_NEAR(1.0, std::fabs(p->c), 1e-12);
    // Every other entry of the read erased; the face's sense names the code.
    int dirn = 0, faces = 0;
    for (int k = 0; k < store_.num_ents; k++) {
        if (k != plane_id) {
            EXPECT_EQ(-1, entry(k).he_id) << k;
        }
        if (type_of(k) == FACE) {
            dirn = static_cast<const face *>(entry(k).entity)->dirn;
            faces++;
        }
    }
    EXPECT_EQ(1, faces);
    EXPECT_EQ(dirn == -1 ? 4 : 5, code_);
    EXPECT_TRUE(logged("Datum plane feature"));
    EXPECT_TRUE(logged("Trim object is plane at gco id"));
}

// A trim with no trimming faces makes nothing: -2, or -99 with children.
TEST_F(BodyOpReaders, ATrimWithoutFacesMakesNothing)
{
    std::vector<tag_t> tags = body_features(features_[OP_TRIMMED_BLOCK]);
    for (int children = 0; children < 2; children++) {
        SCOPED_TRACE(children);
        table(tags);
        rows_[1].num_childs = children;
        nx_test_fail_next("UF_MODL_ask_feat_faces", 12);
        code_ = -7;
        EXPECT_EQ(children ? -99 : -2, read(RD_trim_sheet_feature_UG, 1));
        EXPECT_EQ(-7, code_);
        EXPECT_TRUE(logged("has no trimming faces"));
    }
}

// A block trimmed by a sheet that a feature outside the block's table made:
// an open solid of the sheet's faces (hidden, construction, the sheet's tag)
// and the split code from the two features' last face senses.
TEST_F(BodyOpReaders, AnOutsideSheetTrimsAsAnOpenSolid)
{
    const double at[3] = {0, 100, 5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    tag_t sheet = NULL_TAG, sheet_feature = NULL_TAG, block = NULL_TAG, body = NULL_TAG, trim = NULL_TAG;
    ASSERT_EQ(0, nxb_square_sheet(at, x, y, &sheet));
    nx_test_body_feature_t f = {};
    f.type = "BREP";
    f.n_bodies = 1;
    f.bodies = &sheet;
    ASSERT_EQ(0, nx_test_create_body_feature(&f, &sheet_feature));
    double corner[3] = {0, 100, 0};
    char ten[] = "10";
    char *sizes[3] = {ten, ten, ten};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    ASSERT_EQ(0, UF_MODL_trim_body(body, sheet, 0, &trim));
    // The row as the reader is given it: the sheet's feature its only
    // parent, outside the table.
    table({block, trim});
    rows_[1].parent_tags = {sheet_feature};
    rows_[1].num_parents = 1;
    ASSERT_EQ(0, read(RD_trim_sheet_feature_UG, 1));
    const int open = rows_[1].gco_id;
    ASSERT_EQ(OPENSOL, type_of(open));
    EXPECT_EQ('n', entry(open).header->visible);
    EXPECT_EQ('g', entry(open).header->usage);
    EXPECT_EQ((int32_t)sheet, entry(open).he_id);
    const brep *b = static_cast<const brep *>(entry(open).entity);
    ASSERT_EQ(1, b->nshells);
    ASSERT_EQ(1, b->nfaces[0]);
    EXPECT_EQ(open, static_cast<const face *>(entry(b->faceid[0]).entity)->solid);
    // The two last faces' senses: the sheet's and the trim's own.
    int sheet_dir = 0, trim_dir = 0, type = 0;
    double point[3], dir[3], box[6], r = 0, rd = 0;
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(sheet, &faces));
    tag_t face = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &face));
    ASSERT_EQ(0, UF_MODL_ask_face_data(face, &type, point, dir, box, &r, &rd, &sheet_dir));
    UF_MODL_delete_list(&faces);
    ASSERT_EQ(0, UF_MODL_ask_feat_faces(trim, &faces));
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    ASSERT_GT(n, 0);
    ASSERT_EQ(0, UF_MODL_ask_list_item(faces, n - 1, &face));
    ASSERT_EQ(0, UF_MODL_ask_face_data(face, &type, point, dir, box, &r, &rd, &trim_dir));
    UF_MODL_delete_list(&faces);
    EXPECT_EQ(trim_dir == sheet_dir ? 5 : 4, code_);
}

// A block trimmed by a sheet of two faces that an outside SEW made: two
// coplanar faces (within 0.001) trim as their plane, two at an angle as an
// open solid of both.
TEST_F(BodyOpReaders, TwoCoplanarFacesTrimAsAPlaneTwoBentOnesAsAnOpenSolid)
{
    const double tilt = 20 * 3.14159265358979323846 / 180;
    struct Case {
        const char *what;
        double second[3];  // the second face's direction from x = 10
        int type;
    };
    const Case cases[] = {{"coplanar", {1, 0, 0}, PLANE}, {"bent", {std::cos(tilt), 0, std::sin(tilt)}, OPENSOL}};
    double y0 = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        const double a[3] = {0, y0, 5}, b[3] = {10, y0, 5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        std::vector<tag_t> squares(2, NULL_TAG);
        ASSERT_EQ(0, nxb_square_sheet(a, x, y, &squares[0]));
        ASSERT_EQ(0, nxb_square_sheet(b, c.second, y, &squares[1]));
        nx_test_body_feature_t f = {};
        f.type = "SEW";
        f.n_bodies = 2;
        f.bodies = squares.data();
        tag_t sew = NULL_TAG, sheet = NULL_TAG, block = NULL_TAG, body = NULL_TAG, trim = NULL_TAG;
        ASSERT_EQ(0, nx_test_create_body_feature(&f, &sew));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(sew, &sheet));
        double corner[3] = {0, y0, 0};
        char l[] = "19", w[] = "10";
        char *sizes[3] = {l, w, w};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
        ASSERT_EQ(0, UF_MODL_trim_body(body, sheet, 0, &trim));
        table({block, trim});
        rows_[1].parent_tags = {sew};
        rows_[1].num_parents = 1;
        ASSERT_EQ(0, read(RD_trim_sheet_feature_UG, 1));
        EXPECT_EQ(c.type, type_of(rows_[1].gco_id));
        if (c.type == OPENSOL) {
            const brep *open = static_cast<const brep *>(entry(rows_[1].gco_id).entity);
            EXPECT_EQ(2, open->nfaces[0]);
            EXPECT_EQ((int32_t)sheet, entry(rows_[1].gco_id).he_id);
        }
        y0 += 100;
    }
}

// A sew on an open solid: the earlier row that used it takes the sewn
// body's entry and gives up its own (FEAT_NOPROCESS), the open solid and
// its faces erased; the sew's row becomes a primitive.
TEST_F(BodyOpReaders, ASewOnAnOpenSolidRetargetsTheEarlierRow)
{
    const double at[3] = {0, 200, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(0, nxb_square_sheet(at, x, y, &sheet));
    ASSERT_EQ(0, RD_ps_solid_UG(sheet, 5, &store_, &ps_status_, 0));
    const int open = find_body_entry(&store_, 0, store_.num_ents, sheet);
    ASSERT_EQ(OPENSOL, type_of(open));
    table({features_[OP_BREP], features_[OP_SEW]});
    rows_[0].gco_id = open;
    rows_[0].ftype_id = FEAT_PRIM;
    rows_[1].target_ref_feats = {(int)sheet};
    rows_[1].num_target_ref_feats = 1;
    ASSERT_EQ(0, read(RD_sew_feature_UG, 1));
    const int volume = rows_[1].gco_id;
    ASSERT_EQ(PRIMSOL, type_of(volume));
    EXPECT_EQ(VOLUME_KIND, static_cast<const psol *>(entry(volume).entity)->psol_type);
    EXPECT_EQ(volume, rows_[0].gco_id);
    EXPECT_EQ(FEAT_NOPROCESS, rows_[0].ftype_id);
    EXPECT_EQ(FEAT_PRIM, rows_[1].ftype_id);
    EXPECT_EQ(-1, entry(open).he_id);
    const brep *b = static_cast<const brep *>(entry(open).entity);
    EXPECT_EQ(-1, entry(b->faceid[0]).he_id);
}

// The sewn cube alone: its B-rep and a volume primitive on it, 1000 mm^3.
TEST_F(BodyOpReaders, TheSewnCubeIsABrepWithItsVolume)
{
    table({features_[OP_SEW]});
    ASSERT_EQ(0, read(RD_sew_feature_UG, 0));
    const int volume = rows_[0].gco_id;
    ASSERT_EQ(PRIMSOL, type_of(volume));
    const int solid = static_cast<const psol *>(entry(volume).entity)->prim_id;
    ASSERT_EQ(BREPSOL, type_of(solid));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(features_[OP_SEW], &body));
    EXPECT_EQ((int32_t)body, entry(volume).he_id);
    EXPECT_NEAR(1000, store_volume(0), 1000e-6);
}

// A flange of n faces: one BREPSOL of n + 1 faces (the attachment face
// last) whose faces and vertices name it, and a volume primitive on it.
TEST_F(BodyOpReaders, AFlangeIsOneBrepOfItsFacesAndItsAttachmentFace)
{
    uf_list_p_t own = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_faces(features_[OP_FLANGE], &own));
    int n = 0;
    UF_MODL_ask_list_count(own, &n);
    UF_MODL_delete_list(&own);
    table({features_[OP_FLANGE]});
    ASSERT_EQ(0, read(RD_flange_feature_UG, 0));
    const int volume = rows_[0].gco_id;
    ASSERT_EQ(PRIMSOL, type_of(volume));
    const int id = static_cast<const psol *>(entry(volume).entity)->prim_id;
    ASSERT_EQ(BREPSOL, type_of(id));
    const brep *b = static_cast<const brep *>(entry(id).entity);
    EXPECT_EQ(0, b->complet);
    ASSERT_EQ(1, b->nshells);
    EXPECT_EQ(n + 1, b->nfaces[0]);
    for (int i = 0; i < b->nfaces[0]; i++)
        EXPECT_EQ(id, static_cast<const face *>(entry(b->faceid[i]).entity)->solid);
    for (int k = 0; k < id; k++)
        if (type_of(k) == VERTEX) {
            EXPECT_EQ(id, static_cast<const vertex *>(entry(k).entity)->solid);
        }
    EXPECT_EQ(0, rows_[0].suppressed);
}

// Stitching: an attached face whose open edges meet the base's open edges
// (within 1e-6 mm, either way round) shares them, erases its own and turns
// round; one without open edges only turns round.
TEST_F(BodyOpReaders, AnAttachedFaceSharesTheBaseEdgesItMeets)
{
    // Two squares read apart: z = 0 from (0, 300) and, standing on its
    // edge y = 300, the square x-z; they meet along (0..10, 300, 0).
    const double a0[3] = {0, 300, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    tag_t base = NULL_TAG, attach = NULL_TAG;
    ASSERT_EQ(0, nxb_square_sheet(a0, x, y, &base));
    ASSERT_EQ(0, nxb_square_sheet(a0, x, z, &attach));
    ASSERT_EQ(0, RD_ps_solid_UG(base, 5, &store_, &ps_status_, 0));
    const int attached = store_.num_ents;
    ASSERT_EQ(0, RD_ps_solid_UG(attach, 5, &store_, &ps_status_, 0));
    int end = store_.num_ents, shared = -1, own = -1;
    // The base's open edge along y = 300, z = 0 and the attached face's.
    for (int k = 0; k < end; k++)
        if (type_of(k) == EDGE) {
            for (int j = (k < attached ? attached : 0); j < (k < attached ? end : attached); j++)
                if (type_of(j) == EDGE && edges_share_end_points(store_.gco_data, k, j) == 1)
                    (k < attached ? shared : own) = k;
        }
    ASSERT_GE(shared, 0);
    ASSERT_GE(own, attached);
    int fid = -1;
    for (int k = attached; k < end && fid < 0; k++)
        if (type_of(k) == FACE)
            fid = k;
    const int dirn = static_cast<const face *>(entry(fid).entity)->dirn;
    ASSERT_EQ(0, reedge_attached_face(store_.gco_data, &end, 0, attached));
    const face *F = static_cast<const face *>(entry(fid).entity);
    EXPECT_EQ(-1, entry(own).he_id);
    const edge *e = static_cast<const edge *>(entry(shared).entity);
    EXPECT_EQ(2, e->nface);
    EXPECT_EQ(fid, e->faceid[1]);
    bool uses = false;
    for (int j = 0; j < F->nedges[0]; j++)
        uses = uses || F->edgeptr[j] == shared;
    EXPECT_TRUE(uses);
    // Four open edges against four: all met only when the squares are the
    // same; here one is shared, the rest chained from the base.
    (void)dirn;
    EXPECT_EQ(0, edges_share_end_points(store_.gco_data, shared, -5));
}

struct EdgePair {
    const char *what;
    double a[6], b[6];
    int share;
};

const EdgePair PAIRS[] = {
    {"same way", {0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}, 1},
    {"reversed", {0, 0, 0, 10, 0, 0}, {10, 0, 0, 0, 0, 0}, 1},
    {"within 1e-6", {0, 0, 0, 10, 0, 0}, {5e-7, 0, 0, 10, 5e-7, 0}, 1},
    {"beyond 1e-6", {0, 0, 0, 10, 0, 0}, {2e-6, 0, 0, 10, 0, 0}, 0},
    {"one end only", {0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 1, 0}, 0},
};

// End points compared within 1e-6 mm in each coordinate, either order.
TEST_F(BodyOpReaders, EdgesShareEndPointsWithinTheirTolerance)
{
    for (const EdgePair &c : PAIRS) {
        SCOPED_TRACE(c.what);
        gco_block s;
        init_gco_block(&s, 8);
        auto vertex_at = [&](const double *p) {
            int id = add_gco_entry(&s);
            s.gco_data[id].header = create_entity_header(HEADER_FIELDS, VERTEX, 1, 'm', 'y', 'y', 'g');
            s.gco_data[id].entity = create_vertex(2300, p, 0, 0, nullptr);
            return id;
        };
        auto edge_of = [&](const double *e) {
            int32_t v[2] = {vertex_at(e), vertex_at(e + 3)};
            int32_t f[2] = {-1, -1};
            int id = add_gco_entry(&s);
            s.gco_data[id].header = create_entity_header(HEADER_FIELDS, EDGE, 1, 'm', 'y', 'y', 'g');
            s.gco_data[id].entity = create_edge(2200, -1, 0, f, v);
            return id;
        };
        int a = edge_of(c.a), b = edge_of(c.b);
        EXPECT_EQ(c.share, edges_share_end_points(s.gco_data, a, b));
        EXPECT_EQ(c.share, edges_share_end_points(s.gco_data, b, a));
        free_gco_block(&s);
    }
}

// A thickened sheet: an offset primitive on its sheet's open solid with
// the feature's expressions; offsets that disagree with them are reported
// at the error level.
TEST_F(BodyOpReaders, AThickenedSheetIsAnOffsetOnItsSheet)
{
    const double at[3] = {0, 400, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    tag_t sheet = NULL_TAG, thick = NULL_TAG;
    ASSERT_EQ(0, nxb_square_sheet(at, x, y, &sheet));
    qxl_debug_set = true;
    // The first offset through another expression, so that it can move.
    tag_t base = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_exp_tag("base=2.5", &base));
    char t1[] = "t1=base", t2[] = "t2=0";
    ASSERT_EQ(0, UF_MODL_create_thicken_sheet(sheet, t1, t2, UF_NULLSIGN, &thick));
    table({thick});
    ASSERT_EQ(0, read(RD_thicken_sheet_feature_UG, 0));
    const int prim = rows_[0].gco_id;
    ASSERT_EQ(PRIMSOL, type_of(prim));
    const psol *p = static_cast<const psol *>(entry(prim).entity);
    ASSERT_EQ(12, p->psol_type);
    const pofst *o = static_cast<const pofst *>(p->prim);
    EXPECT_EQ(2.5, o->offset1);
    EXPECT_STREQ("t1=base", o->offset1_exp);
    EXPECT_EQ(0.0, o->offset2);
    ASSERT_EQ(OPENSOL, type_of(o->surface_id));
    EXPECT_EQ((int32_t)sheet, entry(o->surface_id).he_id);
    EXPECT_EQ('g', entry(o->surface_id).header->usage);
    EXPECT_FALSE(logged("<ERROR> -     exp[0]"));
    // The stand-in's texts are its expressions, so they always agree; the
    // reader's comparison is given 2.5 against an expression moved to
    // 2.50002 (more than 1e-5 apart) directly.
    ASSERT_EQ(0, UF_MODL_edit_exp("base=2.50002"));
    ASSERT_EQ(0, UF_MODL_update());
    std::string text;
    EXPECT_EQ(1, take_feature_expression(thick, 0, 2.5, "Offset 1", &text));
    EXPECT_EQ("t1=base", text);
    EXPECT_TRUE(logged("<ERROR> -     exp[0] (Offset 1) string = t1=base value = 2.500020 != 2.500000")) << progress();
}

// What NX refuses of a thickened sheet makes nothing: -2, or -99 with
// children.
TEST_F(BodyOpReaders, ARefusedThickenMakesNothing)
{
    const double at[3] = {0, 500, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    tag_t sheet = NULL_TAG, thick = NULL_TAG;
    ASSERT_EQ(0, nxb_square_sheet(at, x, y, &sheet));
    char t1[] = "2", t2[] = "0";
    ASSERT_EQ(0, UF_MODL_create_thicken_sheet(sheet, t1, t2, UF_NULLSIGN, &thick));
    for (int children = 0; children < 2; children++) {
        SCOPED_TRACE(children);
        table({thick});
        rows_[0].num_childs = children;
        nx_test_fail_next("UF_MODL_ask_thicken_sheet_parms", 21);
        const int before = store_.num_ents;
        EXPECT_EQ(children ? -99 : -2, read(RD_thicken_sheet_feature_UG, 0));
        for (int k = before; k < store_.num_ents; k++)
            EXPECT_NE(PRIMSOL, type_of(k));
        EXPECT_TRUE(logged("Error obtaining THICKEN_SHEET parameters"));
    }
}

// Erasing a B-rep: its faces, surfaces, edges, curves and vertices lose
// their he_id; the solid entry and what lies outside it keep theirs.
TEST_F(BodyOpReaders, InvalidatingABrepErasesItsEntities)
{
    tag_t cube = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(features_[OP_SEW], &cube));
    ASSERT_EQ(0, RD_ps_solid_UG(cube, 5, &store_, &ps_status_, 0));
    const int solid = find_body_entry(&store_, 0, store_.num_ents, cube);
    ASSERT_GE(solid, 0);
    const int after = add_gco_entry(&store_);
    store_.gco_data[after].header = create_entity_header(HEADER_FIELDS, VERTEX, 1, 'm', 'y', 'y', 'g');
    const double o[3] = {0, 0, 0};
    store_.gco_data[after].entity = create_vertex(2300, o, 0, 0, nullptr);
    store_.gco_data[after].he_id = 77;
    ASSERT_EQ(0, invalidate_brep_entities(store_.gco_data, store_.num_ents - 1, solid));
    int erased = 0;
    for (int k = 0; k < after; k++) {
        int t = type_of(k);
        if (t == FACE || t == EDGE || t == VERTEX || t == PLANE) {
            EXPECT_EQ(-1, entry(k).he_id) << k;
            erased++;
        }
    }
    EXPECT_EQ(6 + 12 + 8 + 6, erased);
    EXPECT_EQ((int32_t)cube, entry(solid).he_id);
    EXPECT_EQ(77, entry(after).he_id);
    // Not a B-rep: nothing changes.
    EXPECT_EQ(0, invalidate_brep_entities(store_.gco_data, store_.num_ents - 1, after));
    EXPECT_EQ(77, entry(after).he_id);
}

}  // namespace
