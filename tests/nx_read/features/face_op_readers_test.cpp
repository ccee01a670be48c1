// Tapers, hollows and face offsets as draft, shell and thickness
// primitives: each value and NX's text (the hollow's negated), and the
// faces each acts on read as the cube was without it (planes of the 10 mm
// cube), also in the face-feature entry.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/features/feature_readers.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_taper.h"
#include "platform/nx_ugopen/uf_so.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class FaceOpReaders : public CubeFeatureTest {
protected:
    // The cube's faces lying on the plane of an axis (0 x, 2 z) at `at` mm.
    uf_list_p_t faces_at(int axis, double at) { return body_faces_at(body, axis, at); }
    int read(int (*reader)(feat_reader_args *), tag_t f)
    {
        feat_reader_args a = reader_args(f, nullptr);
        UF_MODL_ask_feat_location(f, a.location);
        UF_MODL_ask_feat_direction(f, a.xdir, a.ydir);
        return reader(&a);
    }
    const psol *entry(int kind)
    {
        const int id = rows[1].gco_id;
        EXPECT_GE(id, 0);
        if (id < 0)
            return nullptr;
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        EXPECT_EQ(kind, p->psol_type);
        EXPECT_EQ((int32_t)rows[1].ug_tag, store_.gco_data[id].he_id);
        return p;
    }
    // The one face the primitive names lies on the plane of the axis at
    // `at` mm.
    void expect_plane(const feature_info *info, int axis, double at)
    {
        ASSERT_EQ(1, info->num_faces);
        const gco_data &f = store_.gco_data[info->face_ids[0]];
        ASSERT_EQ(FACE, f.header->entity_type);
        const gco_data &s = store_.gco_data[static_cast<const face *>(f.entity)->surfid];
        ASSERT_EQ(PLANE, s.header->entity_type);
        const plane *p = static_cast<const plane *>(s.entity);
        const double n[3] = {p->a, p->b, p->c};
        EXPECT_NEAR(1.0, std::fabs(n[axis]), 1e-12);
        EXPECT_NEAR(-at, p->d * n[axis], 1e-9);  // mm
    }
};

TEST_F(FaceOpReaders, ATaperKeepsItsAngleAndTheFaceItTapered)
{
    uf_list_p_t side = faces_at(0, 0);
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t taper = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_face_taper(origin, up, const_cast<char *>("5"), side, &taper));
    UF_MODL_delete_list(&side);
    ASSERT_EQ(0, read(RD_taper_feature_UG, taper));
    const psol *p = entry(24);
    ASSERT_NE(nullptr, p);
    const pdrft *d = static_cast<const pdrft *>(p->prim);
    EXPECT_DOUBLE_EQ(5.0, d->angle);  // degrees
    EXPECT_EQ(expression(taper), d->angle_exp);
    EXPECT_EQ(0, d->info->num_edges) << "faces were read: no edges";
    expect_plane(d->info, 0, 0);
    EXPECT_NEAR(1.0, d->info->x_direction[2], 1e-12) << "the taper's direction";
    EXPECT_EQ(0, rows[1].suppressed);
}

// A taper from the cube's bottom edge under its side x = 10 names only
// that edge: the edge is stored and no face, the angle as for a face taper.
TEST_F(FaceOpReaders, ATaperFromAnEdgeStoresTheEdgeAndNoFace)
{
    uf_list_p_t all = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_edges(body, &all));
    tag_t edge = NULL_TAG;
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    for (int i = 0; i < n; i++) {
        tag_t e = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(all, i, &e);
        if (UF_MODL_ask_bounding_box(e, box) == 0 && std::fabs(box[0] - 10) < 1e-9 && std::fabs(box[3] - 10) < 1e-9 &&
            std::fabs(box[2]) < 1e-9 && std::fabs(box[5]) < 1e-9)
            edge = e;
    }
    UF_MODL_delete_list(&all);
    ASSERT_NE(NULL_TAG, edge);
    const double up[3] = {0, 0, 1};
    tag_t dir = NULL_TAG, taper = NULL_TAG;
    ASSERT_EQ(0, UF_SO_create_dirr_doubles(body, UF_SO_update_within_modeling, up, &dir));
    ASSERT_EQ(0, UF_MODL_create_taper_from_edges(dir, const_cast<char *>("5"), FALSE, 1, &edge, &taper));
    // The side leans in about the edge: 1000 - 500 tan 5 degrees.
    double volume = 0;
    gp_Pnt centre;
    ASSERT_TRUE(measure(body, &volume, &centre)) << "the tapered body is valid";
    const double want = 1000 - 500 * std::tan(5 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(want, volume, 1e-6 * want);  // mm^3
    ASSERT_EQ(0, read(RD_taper_feature_UG, taper));
    const psol *p = entry(24);
    ASSERT_NE(nullptr, p);
    const pdrft *d = static_cast<const pdrft *>(p->prim);
    EXPECT_DOUBLE_EQ(5.0, d->angle);  // degrees
    EXPECT_EQ(0, d->info->num_faces) << "no face reference";
    ASSERT_EQ(1, d->info->num_edges);
    const gco_data &e = store_.gco_data[d->info->edge_ids[0]];
    ASSERT_NE(nullptr, e.header);
    EXPECT_EQ(EDGE, e.header->entity_type);
    EXPECT_NEAR(1.0, d->info->x_direction[2], 1e-12) << "the taper's direction";
    EXPECT_EQ(0, rows[1].suppressed);
}

TEST_F(FaceOpReaders, AHollowStoresItsThicknessNegatedAndItsPiercedFace)
{
    struct Case {
        const char *thickness;
        double value;        // mm
        const char *offset;  // the shell's text
    } cases[] = {{"2", 2, "*-1"}, {"-1", -1, "*-1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.thickness);
        fresh_cube();
        uf_list_p_t top = faces_at(2, 10);
        tag_t hollow = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_hollow(const_cast<char *>(c.thickness), top, &hollow));
        UF_MODL_delete_list(&top);
        ASSERT_EQ(0, read(RD_hollow_feature_UG, hollow));
        const psol *p = entry(26);
        ASSERT_NE(nullptr, p);
        const pshll *h = static_cast<const pshll *>(p->prim);
        EXPECT_DOUBLE_EQ(-c.value, h->thickness);
        // NX's text scaled by -1: the expression's name times -1.
        const std::string exp = expression(hollow), name = exp.substr(0, exp.find('='));
        EXPECT_EQ(name + c.offset, h->thickness_exp);
        EXPECT_DOUBLE_EQ(0.0, h->offset2);
        EXPECT_STREQ("0.0", h->offset2_exp);
        EXPECT_EQ(0, h->num_face_thicks);
        expect_plane(h->info, 2, 10);
    }
}

TEST_F(FaceOpReaders, AnOffsetGivesEachFaceItsValueAndText)
{
    uf_list_p_t top = faces_at(2, 10);
    tag_t offset = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_face_offset(const_cast<char *>("1.5"), top, &offset));
    UF_MODL_delete_list(&top);
    ASSERT_EQ(0, read(RD_offset_feature_UG, offset));
    const psol *p = entry(31);
    ASSERT_NE(nullptr, p);
    const pthck *t = static_cast<const pthck *>(p->prim);
    expect_plane(t->info, 2, 10);
    EXPECT_DOUBLE_EQ(1.5, t->thicknesses[0]);  // mm
    EXPECT_EQ(expression(offset), t->thickness_exps[0]);
    // The face-feature entry reads no face: one face -1 with the offset.
    face_feature_mode = 1;
    feat_reader_args a;
    a.tag = offset;
    a.store = &store_;
    a.next_gco_id = &next_;
    const int first = store_.num_ents;
    const int status = RD_offset_feature_UG(&a);
    face_feature_mode = 0;
    ASSERT_EQ(0, status);
    ASSERT_EQ(first + 1, store_.num_ents);
    const pthck *f = static_cast<const pthck *>(static_cast<const psol *>(store_.gco_data[first].entity)->prim);
    ASSERT_EQ(1, f->info->num_faces);
    EXPECT_EQ(-1, f->info->face_ids[0]);
    EXPECT_DOUBLE_EQ(1.5, f->thicknesses[0]);
}

TEST_F(FaceOpReaders, FeaturesOfAnotherKindMakeNothing)
{
    EXPECT_EQ(-2, read(RD_taper_feature_UG, block));
    EXPECT_EQ(-2, read(RD_hollow_feature_UG, block));
    EXPECT_EQ(-2, read(RD_offset_feature_UG, block));
    EXPECT_EQ(0, store_.num_ents);
}

}  // namespace
