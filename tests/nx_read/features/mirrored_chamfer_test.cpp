// A chamfer that a mirror set made: its primitive keeps its own offset and
// the edge it bevels (the mirror image of its source's, read as the body
// stood without it), and, NX giving it no face of its own, a mirrored copy
// of its source's one face: new entries that name each other, the face
// last, lying where the member's bevel lies (the closed form of the cube's
// mirrored bevel plane). Where the source gives no single face, or no set
// or source primitive is known, nothing is copied and nothing is left over.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The cube less 2 mm bevels along two 10 mm edges (mm^3).
const double kTwoBevels = 1000.0 - 2 * (0.5 * 2 * 2 * 10);

class MirroredChamfer : public CubeFeatureTest {
protected:
    void SetUp() override
    {
        CubeFeatureTest::SetUp();
        translator_options.rd_native_edge = 1;  // edges keep their own curves
        clear_mirror_set_table();
    }
    void TearDown() override
    {
        component_units_factor = 0;
        clear_mirror_set_table();
        CubeFeatureTest::TearDown();
    }
    // A new part in `units` (1 mm, 2 inch) of the 10-unit cube, read into
    // millimetres; the store emptied.
    void cube_in(int units)
    {
        fresh_cube();
        if (units == 1)
            return;
        UF_PART_close_all();
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("inch" + std::to_string(++parts_) + ".prt").c_str(), 2, &part));
        ASSERT_EQ(0, add_ten_cube(&block, &body));
        component_units_factor = 25.4;
    }
    // The cube's edge along x at y, z (part units).
    tag_t along_x(double y, double z) { return body_edge_along_x(body, y, z); }
    // The source, a 2 mm chamfer on the edges along x at the (y, z) given,
    // mirrored in y = 5 by a set; its member in *member.
    tag_t mirrored_chamfer(const std::vector<std::pair<double, double>> &at, tag_t *member)
    {
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        for (const auto &yz : at)
            UF_MODL_put_list_item(list, along_x(yz.first, yz.second));
        tag_t source = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_chamfer(UF_CHAMFER_SINGLE_OFFSET, const_cast<char *>("2"), nullptr, nullptr, list,
                                            &source));
        UF_MODL_delete_list(&list);
        double point[3] = {0, 5, 0}, normal[3] = {0, 1, 0};
        tag_t plane = NULL_TAG, *tags = nullptr;
        int n = 0;
        EXPECT_EQ(0, UF_MODL_create_fixed_dplane(point, normal, &plane));
        EXPECT_EQ(0, nx_test_create_feature_set(UF_FEAT_TYPE_MIRROR_SET, 1, &source, plane, &set));
        EXPECT_EQ(0, UF_MODL_ask_all_members_of_set(set, &tags, &n));
        *member = n == 1 ? tags[0] : NULL_TAG;
        UF_free(tags);
        return source;
    }
    // The table: the block, the source, the member.
    void table(tag_t source, tag_t member)
    {
        rows.assign(3, feat());
        init_feat_table(rows.data(), 3);
        const tag_t tags[3] = {block, source, member};
        const char *names[3] = {"BLOCK(0)", "CHAMFER(1)", "CHAMFER(3)"};
        for (int i = 0; i < 3; i++) {
            rows[i].ug_tag = tags[i];
            rows[i].fname = names[i];
        }
    }
    // The row read as the reader pass reads it: what it depends on, a
    // member's set among it, unsuppressed first.
    int read_row(int row)
    {
        uf_list_p_t list = nullptr;
        int off = 0;
        UF_MODL_create_list(&list);
        if (UF_MODL_ask_suppress_feature(rows[row].ug_tag, &off) == 0 && off == 1)
            UF_MODL_put_list_item(list, rows[row].ug_tag);
        unsuppress_previous_feats(rows.data(), row, list);
        feat_reader_args a;
        a.tag = rows[row].ug_tag;
        a.name = rows[row].fname.c_str();
        a.row = row;
        a.feats = rows.data();
        a.count = (int)rows.size();
        a.store = &store_;
        a.next_gco_id = &next_;
        return RD_chamfer_feature_UG(&a);
    }
    const pchmf *chamfer_of(int row)
    {
        const int id = rows[row].gco_id;
        EXPECT_GT(id, 0);
        if (id <= 0)
            return nullptr;
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(25, p->psol_type);
        return p->psol_type == 25 ? static_cast<const pchmf *>(p->prim) : nullptr;
    }
    // Whether the store edge runs along x at y, z (mm), by its own curve.
    bool edge_along_x(int id, double y, double z)
    {
        y *= scale;
        z *= scale;
        const gco_data &g = store_.gco_data[id];
        if (g.header == nullptr || g.header->entity_type != EDGE)
            return false;
        const gco_data &c = store_.gco_data[static_cast<const edge *>(g.entity)->curvid];
        if (c.header == nullptr || c.header->entity_type != STRING)
            return false;
        const double *q = static_cast<const string *>(c.entity)->sections[0].points;
        const gp_Lin l(gp_Pnt(0, y, z), gp_Dir(1, 0, 0));
        return l.Distance(gp_Pnt(q[0], q[1], q[2])) < 1e-9 && l.Distance(gp_Pnt(q[3], q[4], q[5])) < 1e-9;
    }
    tag_t set = NULL_TAG;
    double scale = 1;  // mm per part unit
};

TEST_F(MirroredChamfer, AMirroredChamferCopiesItsSourcesFace)
{
    // A millimetre part, and an inch part read into millimetres (the
    // mirror's translation scaled with the geometry).
    struct Case {
        int units;
        double scale;  // mm per part unit
    } cases[] = {{1, 1.0}, {2, 25.4}};
    for (const Case &u : cases) {
        SCOPED_TRACE(u.units);
        cube_in(u.units);
        clear_mirror_set_table();
        scale = u.scale;
        const double s = u.scale, s3 = s * s * s;
        // The top edge at y = 0 bevelled by 2 (its bevel on z = y + 8),
        // mirrored in y = 5 onto the top edge at y = 10 (its bevel on
        // y + z = 18), in part units.
        tag_t member = NULL_TAG;
        const tag_t source = mirrored_chamfer({{0, 10}}, &member);
        ASSERT_NE(NULL_TAG, member);
        double volume = 0;
        gp_Pnt centre;
        ASSERT_TRUE(measure(body, &volume, &centre)) << "Open CASCADE's checker refuses the body";
        EXPECT_NEAR(kTwoBevels * s3, volume, 1e-6 * kTwoBevels * s3);
        EXPECT_NEAR(5.0 * s, centre.Y(), 1e-9 * s) << "mm, the bevels mirror each other";

        // The writer takes no id 0 for a record, as in a read part.
        ASSERT_EQ(0, add_gco_entry(&store_));
        next_ = store_.num_ents;
        table(source, member);
        ASSERT_EQ(0, add_mirror_set(set));
        ASSERT_EQ(0, read_row(1));
        const pchmf *first = chamfer_of(1);
        ASSERT_NE(nullptr, first);
        ASSERT_EQ(1, first->info->num_feat_faces);
        const int source_face = first->info->feat_face_ids[0];
        int low = 0, high = -1;
        get_face_id_range(store_.gco_data, source_face, &low, &high);
        ASSERT_LE(low, high);
        ASSERT_EQ(source_face, high) << "the face is the last entry made for it";

        const int before = store_.num_ents;
        ASSERT_EQ(0, read_row(2));
        const pchmf *c = chamfer_of(2);
        ASSERT_NE(nullptr, c);
        // Its own values and texts, and the mirrored edge it bevels.
        EXPECT_EQ(UF_CHAMFER_SINGLE_OFFSET, c->subtype);
        EXPECT_DOUBLE_EQ(2.0, c->offset1);  // part units, as the parameters are kept
        EXPECT_EQ(expression(member), c->offset1_exp);
        EXPECT_STREQ("0.0", c->offset2_exp);
        ASSERT_EQ(1, c->info->num_edges);
        EXPECT_TRUE(edge_along_x(c->info->edge_ids[0], 10, 10));
        EXPECT_EQ(0, rows[2].suppressed) << "the member is back";
        // One face: the last of as many new entries as the source's face has,
        // after the member's edge entries.
        ASSERT_EQ(1, c->info->num_feat_faces);
        const int face_id = c->info->feat_face_ids[0];
        const int count = high - low + 1, d = face_id - source_face;
        EXPECT_EQ(rows[2].gco_id - 1, face_id);
        const int first_copy = face_id - count + 1;
        EXPECT_GE(first_copy, before);
        EXPECT_EQ(first_copy - low, d);
        int moved_low = 0, moved_high = -1;
        get_face_id_range(store_.gco_data, face_id, &moved_low, &moved_high);
        EXPECT_EQ(first_copy, moved_low) << "the copy names only copies";
        EXPECT_EQ(face_id, moved_high);
        for (int k = first_copy; k <= face_id; k++) {
            SCOPED_TRACE(k);
            const gco_data &e = store_.gco_data[k];
            ASSERT_NE(nullptr, e.header);
            EXPECT_EQ(0, e.he_id);
            EXPECT_EQ(store_.gco_data[k - d].header->entity_type, e.header->entity_type);
            if (e.header->entity_type == EDGE) {
                const edge *g = static_cast<const edge *>(e.entity);
                EXPECT_EQ(static_cast<const edge *>(store_.gco_data[k - d].entity)->curvid + d, g->curvid);
                for (int j = 0; j < 2; j++)
                    if (g->vertid[j] >= 0) {
                        EXPECT_GE(g->vertid[j], first_copy);
                    }
            }
            // Every point of the copy lies on the member's bevel: y + z = 18
            // (mm), 8 <= y, z <= 10, across the cube.
            if (e.header->entity_type == STRING) {
                const string *str = static_cast<const string *>(e.entity);
                for (int i = 0; i < str->nsections; i++)
                    for (int j = 0; j < str->sections[i].npoints; j++) {
                        const double *q = str->sections[i].points + 3 * j;
                        EXPECT_NEAR(18.0 * s, q[1] + q[2], 1e-9 * s);
                        EXPECT_GE(q[1], (8 - 1e-9) * s);
                        EXPECT_LE(q[1], (10 + 1e-9) * s);
                        EXPECT_GE(q[0], -1e-9 * s);
                        EXPECT_LE(q[0], (10 + 1e-9) * s);
                    }
            }
        }
        const gco_data &fe = store_.gco_data[face_id];
        ASSERT_EQ(FACE, fe.header->entity_type);
        const face *f = static_cast<const face *>(fe.entity);
        EXPECT_EQ(static_cast<const face *>(store_.gco_data[source_face].entity)->surfid + d, f->surfid);
        int n = 0;
        for (int l = 0; l < f->ndom; l++)
            n += f->nedges[l];
        ASSERT_EQ(4, n) << "a rectangle";
        for (int j = 0; j < n; j++) {
            const int id = std::abs(f->edgeptr[j]);
            EXPECT_GE(id, first_copy);
            EXPECT_LT(id, face_id);
            const edge *g = static_cast<const edge *>(store_.gco_data[id].entity);
            EXPECT_TRUE(g->faceid[0] == face_id || g->faceid[1] == face_id)
                << "edge " << id << " names the copied face";
        }
        const gco_data &se = store_.gco_data[f->surfid];
        ASSERT_EQ(PLANE, se.header->entity_type);
        const plane *pl = static_cast<const plane *>(se.entity);
        EXPECT_NEAR(0.0, pl->a, 1e-12);
        EXPECT_NEAR(1.0, std::fabs(pl->b + pl->c) / std::sqrt(2.0), 1e-12) << "normal along (0, 1, 1)";
        EXPECT_NEAR(18.0 * s, pl->org[1] + pl->org[2], 1e-9 * s);
    }
}

TEST_F(MirroredChamfer, WithoutOneSourceFaceNothingIsCopied)
{
    struct Case {
        const char *name;
        std::vector<std::pair<double, double>> edges;  // (y, z) of the source's edges
        bool set_known, source_read;
        int member_edges;
    } cases[] = {
        {"a source of two faces", {{0, 10}, {0, 0}}, true, true, 2},
        {"no set read", {{0, 10}}, false, true, 1},
        {"no source primitive", {{0, 10}}, true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_cube();
        clear_mirror_set_table();
        tag_t member = NULL_TAG;
        const tag_t source = mirrored_chamfer(c.edges, &member);
        ASSERT_NE(NULL_TAG, member);
        ASSERT_EQ(0, add_gco_entry(&store_));
        next_ = store_.num_ents;
        table(source, member);
        if (c.set_known) {
            ASSERT_EQ(0, add_mirror_set(set));
        }
        if (c.source_read) {
            ASSERT_EQ(0, read_row(1));
        }
        const int before = store_.num_ents;
        ASSERT_EQ(0, read_row(2));
        const pchmf *k = chamfer_of(2);
        ASSERT_NE(nullptr, k);
        EXPECT_EQ(0, k->info->num_feat_faces);
        ASSERT_EQ(c.member_edges, k->info->num_edges);
        for (int i = 0; i < k->info->num_edges; i++)
            EXPECT_TRUE(edge_along_x(k->info->edge_ids[i], 10, c.edges[i].second));
        // Only the member's edges and its primitive were made.
        EXPECT_EQ(rows[2].gco_id + 1, store_.num_ents);
        EXPECT_EQ(store_.num_ents, next_);
        for (int id = before; id < rows[2].gco_id; id++)
            EXPECT_NE(FACE, store_.gco_data[id].header->entity_type) << id;
    }
}

}  // namespace
