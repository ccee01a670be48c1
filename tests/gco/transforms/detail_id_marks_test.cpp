// Id ranges and used-id marks of detail members: faces, the feature lists
// and references of every primitive kind, and the ranges of groups.
#include "gco/transforms/detail_id_marks.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A store of placeholder points up to id 40, records put in by hand.
struct DidStore {
    gco_block block;
    DidStore()
    {
        init_gco_block(&block, 1);
        for (int i = 0; i < 41; i++) {
            int id = add_gco_entry(&block);
            block.gco_data[id].he_id = id;
            block.gco_data[id].header = create_entity_header(HEADER_TYPE, POINT);
            block.gco_data[id].entity = create_point(-1);
        }
    }
    ~DidStore() { free_gco_block(&block); }
    gco_data *e() { return block.gco_data; }
    // Replaces entry id by a record of another type.
    void put(int id, int type, void *record)
    {
        free_gco_entity(block.gco_data, id);
        block.gco_data[id].header->entity_type = (uint8_t)type;
        block.gco_data[id].entity = record;
    }
};

std::vector<int> did_marked(const std::vector<int32_t> &marks, int lowest)
{
    std::vector<int> ids;
    for (size_t i = 0; i < marks.size(); i++)
        if (marks[i])
            ids.push_back((int)i + lowest);
    return ids;
}

// Edge 7: curve 8, vertices 9 and 10. Edge 11: curve 12, vertices 13, 14.
// Face 5: surface 6, edges +7 and -11.
void did_face(DidStore &s)
{
    const int32_t none[2] = {-1, -1}, v7[2] = {9, 10}, v11[2] = {13, 14};
    s.put(7, EDGE, create_edge(2200, 8, 0, none, v7));
    s.put(11, EDGE, create_edge(2200, 12, 0, none, v11));
    face *f = create_face(2100, 0, 6, 1, 3, 1);
    f->nedges[0] = 3;
    f->edgeptr[0] = 7;
    f->edgeptr[1] = -11;
    f->edgeptr[2] = 0;
    s.put(5, FACE, f);
}

feature_info *did_info(int edge, int face_id)
{
    const int32_t edges[1] = {edge}, faces[1] = {face_id}, flags[1] = {1}, none[1] = {0};
    const double p[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    return create_feature_info(PSOL_FULL, 1, 1, edges, 1, faces, flags, p, x, y, 0, none, 0, none);
}

}  // namespace

TEST(DetailIdMarks, UpdateIdRange)
{
    int lo = 10, hi = 10;
    update_id_range(5, &lo, &hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 10);
    update_id_range(12, &lo, &hi);
    EXPECT_EQ(hi, 12);
    update_id_range(7, &lo, &hi);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 12);
}

// A face marks itself, its surface, a positive edge with its curve and
// vertices, and a negative edge alone.
TEST(DetailIdMarks, FaceMarks)
{
    DidStore s;
    did_face(s);
    std::vector<int32_t> marks(20, 0);
    mark_face_ids(s.e(), 5, 3, marks.data(), (int)marks.size());
    EXPECT_EQ(did_marked(marks, 3), (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
    // Cells too few: nothing is written past them.
    std::vector<int32_t> two(2, 0);
    mark_face_ids(s.e(), 5, 5, two.data(), 2);
    EXPECT_EQ(did_marked(two, 5), (std::vector<int>{5, 6}));
}

TEST(DetailIdMarks, PrimitiveFeatureListsMarkEdgesAndFaces)
{
    DidStore s;
    did_face(s);
    feature_info *info = did_info(11, 5);
    std::vector<int32_t> marks(41, 0);
    EXPECT_EQ(mark_primitive_ids(s.e(), info, 0, marks.data(), 41), 0);
    EXPECT_EQ(did_marked(marks, 0), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    free_feature_info(&info);
}

// The range of a group per member kind; a nested group holding its parent
// is walked once.
TEST(DetailIdMarks, GroupRangesByMemberKind)
{
    struct Row {
        const char *name;
        int kind;  // psol kind, or 0 for the other members
        int lo, hi;
    };
    DidStore s;
    did_face(s);
    // A pipe primitive at 20 over curves 3 and 38; a prism at 21 over curve
    // 2; a close at 22 naming the face 5; a volume at 23.
    feature_info *info = did_info(7, 5);
    const int32_t pipe_ids[2] = {3, 38};
    psol *pipe = create_psol(PSOL_FULL, 7);
    pipe->prim = create_ppipe(PSOL_FULL, info, 2, pipe_ids, 1.0, "a", 0.5, "b", 0.0);
    s.put(20, PRIMSOL, pipe);
    const int32_t counts[1] = {1}, curve[1] = {2};
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    cont_def *cd = build_cont_def(1, counts, curve, 1, plane);
    psol *prism = create_psol(PSOL_FULL, 8);
    prism->prim = create_plswp(PSOL_FULL, info, cd, plane + 3, 1, 0.0, "s", 1.0, "e", plane, plane, 0.0, "a", 0.0, "b",
                               0.0, "t", 0);
    s.put(21, PRIMSOL, prism);
    free_cont_def(&cd);
    psol *close = create_psol(PSOL_FULL, 11);
    close->prim = create_pclos(PSOL_FULL, info, 5);
    s.put(22, PRIMSOL, close);
    free_feature_info(&info);
    // A CSG solid at 24 on the close primitive and the pipe, with the
    // linked surface 39.
    const int32_t ops[3] = {1, 22, 20}, st[1] = {0}, breps[1] = {39};
    s.put(24, CSGSOL, create_csol(2800, 1, ops, st, 1, breps));
    // A sketch at 25: dimension2 26 with datums 1 and 40, expression 27.
    dimension2 *d = create_dimension2(-1);
    d->ndatum = 2;
    d->datum = static_cast<dim2_datum **>(calloc(2, sizeof(dim2_datum *)));
    for (int k = 0; k < 2; k++) {
        d->datum[k] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        d->datum[k]->he_id = k == 0 ? 1 : 40;
    }
    s.put(26, DIMENSION2, d);
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t dims[1] = {26}, exps[1] = {27};
    s.put(25, SKETCH, create_sketch(3400, cpln, 0, nullptr, 0, nullptr, 1, dims, exps, 0, nullptr));
    // Groups: 30 holds the pipe; 31 the prism and group 32, which holds 31.
    const int32_t g30[1] = {20}, g31[2] = {21, 32}, g32[1] = {31}, g33[0] = {};
    s.put(30, GROUP, create_detail(2701, 1, g30));
    s.put(31, GROUP, create_detail(2701, 2, g31));
    s.put(32, GROUP, create_detail(2701, 1, g32));
    s.put(33, GROUP, create_detail(2701, 0, g33));
    const int32_t g34[1] = {24}, g35[1] = {25};
    s.put(34, GROUP, create_detail(2701, 1, g34));
    s.put(35, GROUP, create_detail(2701, 1, g35));

    Row rows[] = {{"pipe curves", 30, 3, 38},
                  {"prism profile, nested groups once", 31, 2, 32},
                  {"empty group", 33, 33, 33},
                  {"csg operands, face range, linked surface", 34, 3, 39},
                  {"sketch dimension with two datums", 35, 1, 40}};
    for (const Row &r : rows) {
        int lo = r.kind, hi = r.kind;
        EXPECT_EQ(get_group_id_range(s.e(), r.kind, &lo, &hi), 0) << r.name;
        EXPECT_EQ(lo, r.lo) << r.name;
        EXPECT_EQ(hi, r.hi) << r.name;
    }
}

// A solid member with a missing vertex (-1) raises the count by one.
TEST(DetailIdMarks, BrokenSolidIsCounted)
{
    DidStore s;
    did_face(s);
    const int32_t none[2] = {-1, -1}, half[2] = {9, -1};
    s.put(7, EDGE, create_edge(2200, 8, 0, none, half));
    const int32_t nfaces[1] = {1}, faces[1] = {5};
    s.put(2, BREPSOL, create_bsolid(2400, 1, 1, nfaces, faces));
    const int32_t members[1] = {2};
    s.put(36, GROUP, create_detail(2701, 1, members));
    int lo = 36, hi = 36;
    EXPECT_EQ(get_group_id_range(s.e(), 36, &lo, &hi), 1);
    EXPECT_EQ(lo, -1);
}
