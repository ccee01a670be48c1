// Stand-alone CATIA V4 faces read as one-face open solids, in both machine
// forms: a square face, a face the face reader refuses (only its
// free-standing geometry kept, moved down to the item's first slot, the
// map following), and a face whose only loop is one closed edge (split at
// the middle of its curve).
#include "catia4_read/solids/face_entity.h"
#include "gco/records/rec_topology.h"
#include "tests/catia4_read/solids/plane_face_models.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FaceEntityTest : public PlaneFaceModelTest {
protected:
    // Writes the model and reads its first face as an open solid after
    // `before` unrelated entries.
    int read_face_entity(fst_model &fm, int before = 2)
    {
        load_face_model(fm);
        expand_gco_block(&store_, 8);
        for (int i = 0; i < before; ++i) {
            const int id = add_gco_entry(&store_);
            e()[id].header = create_entity_header(HEADER_FIELDS, POINT, 0, 'm', 'y', 'y', 'n');
            e()[id].he_id = 0;
        }
        first_ = store_.num_ents;
        mark_ = progress_text().size();
        jent_ = fm.m.elements[size_t(fm.faces[0])].data_dw;
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
        EXPECT_EQ(0,
                  entity_info(translator_options.model_number, jent_, &ptype, &stype, &lmat, &lay, &sho, &col, &adj));
        return RD_face_entity_CATIA(translator_options.model_number, jent_, lmat, 4, ids_.data(), &store_);
    }

    // Every element the map names is the source of its entry.
    void expect_map_consistent()
    {
        for (size_t k = 1; k < ids_.size(); ++k)
            if (ids_[k] >= 0) {
                ASSERT_LT(ids_[k], store_.num_ents) << k;
                EXPECT_EQ(int(k), e()[ids_[k]].he_id) << "element " << k;
            }
    }

    int first_ = 0, jent_ = 0;
};

}  // namespace

TEST_F(FaceEntityTest, SquareFaceBecomesOneFaceOpenSolid)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        fst_model fm;
        fm.form = form;
        fm.m = frt_base_model(form, 1.0);
        fst_add_face(fm, "SQ", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, fst_square});
        ASSERT_EQ(0, read_face_entity(fm)) << since();
        ASSERT_EQ(first_, ids_[size_t(jent_)]);
        ASSERT_TRUE(e()[first_].header);
        EXPECT_EQ(OPENSOL, e()[first_].header->entity_type);
        EXPECT_EQ(4, e()[first_].header->layer_number);
        EXPECT_EQ(jent_, e()[first_].he_id);
        const brep *b = rec<brep>(first_);
        ASSERT_EQ(1, b->nshells);
        ASSERT_EQ(1, b->nfaces[0]);
        const face *f = rec<face>(b->faceid[0]);
        EXPECT_EQ(first_, f->solid);
        EXPECT_EQ(4, f->nedges[0]);
        EXPECT_EQ(1, fst_live(store_, FACE));
        EXPECT_EQ(4, fst_live(store_, EDGE));
        EXPECT_EQ(store_.num_ents, item_start);
        EXPECT_NE(std::string::npos,
                  since().find("face catia id " + std::to_string(jent_) + " gco tsurf id " + std::to_string(first_)));
    }
}

// The loop table asks for two loops of three edges where the face has
// four: the face reader refuses it, its surface and curves stay as
// free-standing entries from the item's first slot on, nothing else.
TEST_F(FaceEntityTest, RefusedFaceKeepsOnlyItsGeometry)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        fst_model fm;
        fm.form = form;
        fm.m = frt_base_model(form, 1.0);
        fst_add_face(fm, "SQ", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, fst_square});
        fm.m.elements[size_t(fm.faces[0])].subs[1] = tmw_words_sub(2, {2, 3, 3, 0});
        const int r = read_face_entity(fm);
        EXPECT_EQ(FACE_NOT_READ, r) << since();
        EXPECT_EQ(-1, ids_[size_t(jent_)]);
        EXPECT_EQ(store_.num_ents, item_start);
        EXPECT_EQ(first_ + 5, store_.num_ents) << since();  // the plane and four lines
        for (int id = first_; id < store_.num_ents; ++id) {
            ASSERT_TRUE(e()[id].header && e()[id].entity) << id;
            EXPECT_EQ('n', e()[id].header->usage) << id;
            EXPECT_NE(FACE, e()[id].header->entity_type);
            EXPECT_NE(EDGE, e()[id].header->entity_type);
            EXPECT_NE(OPENSOL, e()[id].header->entity_type);
        }
        EXPECT_EQ(0, fst_live(store_, EDGE));
        EXPECT_NE(std::string::npos, since().find("moved to gco_id " + std::to_string(first_)));
        expect_map_consistent();
    }
}

// A triangle on the plane z = 0 whose one edge runs once round it on a
// curve of three straight segments: the loop is split at the middle of the
// curve into two edges joined by a new vertex (three more entries).
TEST_F(FaceEntityTest, SingleClosedEdgeLoopIsSplit)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        fst_model fm;
        fm.form = form;
        fm.m = frt_base_model(form, 1.0);
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const int surface = int(fm.m.elements.size());
        fm.m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, form));
        const double P[4][2] = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
        std::vector<tmw_poly_segment> segs, uv;
        for (int i = 0; i < 3; ++i) {
            const double dx = P[i + 1][0] - P[i][0], dy = P[i + 1][1] - P[i][1];
            segs.push_back(tmw_poly_segment{2, {P[i][0], dx, P[i][1], dy, 0, 0}});
            uv.push_back(frt_uv_segment(P[i][0], P[i][1], P[i + 1][0], P[i + 1][1]));
        }
        tmw_face_edge loop_edge;
        loop_edge.uv = uv;
        loop_edge.curve = tmw_add_edge_curve(fm.m, "TRI", segs, {});
        const int e1 = tmw_add_face_edge(fm.m, surface, loop_edge);
        fm.faces.push_back(tmw_add_face(fm.m, "TRI", {1}, {e1}));
        const int r = read_face_entity(fm);
        ASSERT_EQ(0, r) << since();
        const face *f = rec<face>(rec<brep>(first_)->faceid[0]);
        ASSERT_EQ(1, f->ndom);
        ASSERT_EQ(2, f->nedges[0]) << since();
        EXPECT_EQ(2, fst_live(store_, EDGE));
        EXPECT_EQ(2, fst_live(store_, VERTEX));
        const edge *a = rec<edge>(f->edgeptr[0]), *b = rec<edge>(f->edgeptr[1]);
        // The two edges meet at both ends: a closed loop of two edges.
        EXPECT_TRUE((a->vertid[1] == b->vertid[0] && a->vertid[0] == b->vertid[1]) ||
                    (a->vertid[0] == b->vertid[0] && a->vertid[1] == b->vertid[1]));
        EXPECT_NE(a->curvid, b->curvid);
        expect_map_consistent();
    }
}

// Only map entries that name an entry of the window are cleared: an entry
// whose he_id is another entry's gco id (a curve made from a surface)
// leaves that element's mapping alone, as do entries outside the window.
TEST_F(FaceEntityTest, ForgetItemIdsClearsOnlyTheItemsOwnElements)
{
    expand_gco_block(&store_, 6);
    for (int i = 0; i < 6; ++i)
        add_gco_entry(&store_);
    const int he[6] = {5, 7, 3, 0, -1, 8};
    for (int i = 0; i < 6; ++i)
        e()[i].he_id = he[i];
    test_id_map map;
    map.reset(12);
    map.set(5, 0);  // outside the window
    map.set(7, 1);  // entry 1's own element: cleared
    map.set(3, 9);  // entry 2's he_id is no element of it
    map.set(8, 2);  // names another entry than 5
    forget_item_ids(e(), 1, 6, map.data());
    EXPECT_EQ(0, map[5]);
    EXPECT_EQ(-1, map[7]);
    EXPECT_EQ(9, map[3]);
    EXPECT_EQ(2, map[8]);
}
