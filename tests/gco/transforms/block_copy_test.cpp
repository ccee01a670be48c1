// Blocks of entries copied and moved between stores: every reference a
// record or an attribute holds renumbered, copies independent of their
// source and of each other, moved sources left empty, references outside
// the block reported and never followed, and one solid taken out into a
// store of its own.
#include "gco/transforms/block_copy.h"
#include "gco/transforms/brep_extraction.h"

#include "gco/records/rec_csol.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/brep_fixtures.h"
#include "tests/gco/transforms/dim2_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The references of a record, in a fixed order, as a case sees them.
using XfRefs = std::function<std::vector<int>(XfStore &, int)>;

struct XfRefCase {
    const char *name;
    std::function<int(XfStore &)> make;  // adds the record after points 0 .. 9
    XfRefs refs;
};

void PrintTo(const XfRefCase &c, std::ostream *os)
{
    *os << c.name;
}

// Ten points to refer to.
void xf_add_points(XfStore &s)
{
    for (int i = 0; i < 10; i++)
        s.add(POINT, create_point(100, double(i), 0.0, 0.0));
}

int xf_add_sketch(XfStore &s)
{
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t prims[2] = {1, 2}, geoms[1] = {3}, dims[1] = {4}, exps[1] = {5}, cons[1] = {6};
    return s.add(SKETCH, create_sketch(3400, cpln, 2, prims, 1, geoms, 1, dims, exps, 1, cons));
}

const XfRefCase k_xf_ref_cases[] = {
    {"vertex",
     [](XfStore &s) {
         const double o[3] = {0, 0, 0};
         const int32_t edges[2] = {3, 4};
         return s.add(VERTEX, create_vertex(2300, o, 2, 2, edges));
     },
     [](XfStore &s, int id) {
         const vertex *v = s.rec<vertex>(id);
         return std::vector<int>{v->solid, v->edgelist[0], v->edgelist[1]};
     }},
    {"edge",
     [](XfStore &s) {
         const int32_t faces[2] = {5, 6}, verts[2] = {7, 8};
         return s.add(EDGE, create_edge(2200, 4, 2, faces, verts));
     },
     [](XfStore &s, int id) {
         const edge *e = s.rec<edge>(id);
         return std::vector<int>{e->curvid, e->faceid[0], e->faceid[1], e->vertid[0], e->vertid[1]};
     }},
    {"face",
     [](XfStore &s) {
         face *f = create_face(2100, 1, 2, 1, 3, 1);
         f->nedges[0] = 3;
         f->edgeptr[0] = 3;
         f->edgeptr[1] = -4;
         f->edgeptr[2] = 0;
         return s.add(FACE, f);
     },
     [](XfStore &s, int id) {
         const face *f = s.rec<face>(id);
         // The vertex loop's id as a positive number: its sign stays.
         return std::vector<int>{f->solid, f->surfid, f->edgeptr[0], -f->edgeptr[1], f->edgeptr[2]};
     }},
    {"detail",
     [](XfStore &s) {
         const int32_t m[3] = {1, 3, 5};
         return s.add(DETAIL, create_detail(2700, 3, m));
     },
     [](XfStore &s, int id) {
         const detail *d = s.rec<detail>(id);
         return std::vector<int>(d->ents, d->ents + d->num_ents);
     }},
    {"ditto",
     [](XfStore &s) {
         const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
         return s.add(DITTO, create_ditto(2710, 7, 1.0, m));
     },
     [](XfStore &s, int id) { return std::vector<int>{s.rec<ditto>(id)->detail_id}; }},
    {"csol",
     [](XfStore &s) {
         const int32_t ops[6] = {1, 2, 3, 3, -1, 0}, st[2] = {0, 0}, breps[1] = {9};
         return s.add(CSGSOL, create_csol(2800, 2, ops, st, 1, breps));
     },
     [](XfStore &s, int id) {
         const csol *c = s.rec<csol>(id);
         return std::vector<int>{c->operations[0][1], c->operations[0][2], c->operations[1][1], c->operations[1][2],
                                 c->brep_ids[0]};
     }},
    {"pipe primitive",
     [](XfStore &s) {
         const int32_t edges[1] = {2}, faces[1] = {3}, flags[1] = {1}, ids[2] = {4, 5};
         const double p[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
         feature_info *fi = create_feature_info(PSOL_FULL, 1, 1, edges, 1, faces, flags, p, x, y, 1, edges, 1, faces);
         psol *ps = create_psol(PSOL_FULL, 7);
         ps->prim = create_ppipe(PSOL_FULL, fi, 2, ids, 1.0, "r", 0.5, "r2", 0.0);
         free_feature_info(&fi);
         return s.add(PRIMSOL, ps);
     },
     [](XfStore &s, int id) {
         const ppipe *r = static_cast<const ppipe *>(s.rec<psol>(id)->prim);
         return std::vector<int>{r->info->edge_ids[0],      r->info->face_ids[0], r->info->ref_ids[0],
                                 r->info->feat_face_ids[0], r->curve_ids[0],      r->curve_ids[1]};
     }},
    {"volume primitive",
     [](XfStore &s) {
         psol *ps = create_psol(PSOL_FULL, 14);
         ps->prim_id = 6;
         return s.add(PRIMSOL, ps);
     },
     [](XfStore &s, int id) { return std::vector<int>{s.rec<psol>(id)->prim_id}; }},
    {"dimension2",
     [](XfStore &s) {
         dimension2 *d = create_dimension2(-1);
         xf_dim2_add_graphic(d, xf_dim2_other(DIM2_PCURVE, 4));
         xf_dim2_add_graphic(d, xf_dim2_line(0, 0, 1, 1));
         int id = s.add(DIMENSION2, d);
         add_int_attribute(s.e(), id, 30311, "QX_ATTR_SEMANTIC_PMI", 2);
         add_int_attribute(s.e(), id, 30301, "view_visible_pmi", 3);
         add_int_attribute(s.e(), id, 30301, "view_visible_pmi", -1);
         return id;
     },
     [](XfStore &s, int id) {
         const attributes *a = s.e()[id].attributes;
         return std::vector<int>{s.rec<dimension2>(id)->graphics[0]->dim_graphics.dim_pcurve, a->items[0].values[0].i,
                                 a->items[1].values[0].i, a->items[2].values[0].i - 100};
     }},
    {"constraint",
     [](XfStore &s) {
         const double hp[3] = {0, 0, 0};
         Constraint_geometry *g = create_constraint_geometry(3500, 8, 0, 0, 0, hp, 0.0);
         gco_constraint *c = create_gco_constraint(3500, 1, 1, &g);
         free(g);
         return s.add(CONSTRAINT, c);
     },
     [](XfStore &s, int id) { return std::vector<int>{s.rec<gco_constraint>(id)->con_geoms[0]->geom_id}; }},
    {"sketch", xf_add_sketch,
     [](XfStore &s, int id) {
         const sketch *k = s.rec<sketch>(id);
         return std::vector<int>{k->prim_ids[0], k->prim_ids[1], k->geom_ids[0],
                                 k->dim2_ids[0], k->exp_ids[0],  k->con_ids[0]};
     }},
    {"composite",
     [](XfStore &s) {
         const int32_t ids[2] = {2, 9}, dirs[2] = {1, 1}, cont[2] = {0, 0};
         return s.add(COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.1));
     },
     [](XfStore &s, int id) {
         const comp_crv *c = s.rec<comp_crv>(id);
         return std::vector<int>{c->curve_ids[0], c->curve_ids[1]};
     }},
    {"linked id on a point",
     [](XfStore &s) {
         int id = s.add(POINT, create_point(-1));
         add_int_attribute(s.e(), id, 60010, "LINK", 5);
         return id;
     },
     [](XfStore &s, int id) { return std::vector<int>{s.e()[id].attributes->items[0].values[0].i}; }},
};

class XfBlockCopy : public testing::TestWithParam<XfRefCase> {};

// Copied twice behind three entries of the destination, every reference
// names its own set: the old id plus 3, then plus 3 + 11; -1 and "none"
// stay as they were. The source's own references are untouched.
TEST_P(XfBlockCopy, ReferencesFollowTheirCopies)
{
    const XfRefCase &c = GetParam();
    XfStore src, dst;
    xf_add_points(src);
    int id = c.make(src);
    ASSERT_EQ(id, 10);
    std::vector<int> before = c.refs(src, id);
    for (int i = 0; i < 3; i++)
        dst.add(POINT, create_point(-1));
    ASSERT_EQ(copy_gco_block(&src.block, &dst.block), 0) << c.name;
    ASSERT_EQ(copy_gco_block(&src.block, &dst.block), 0) << c.name;
    ASSERT_EQ(dst.block.num_ents, 3 + 2 * 11);
    EXPECT_EQ(c.refs(src, id), before);
    for (int set = 0; set < 2; set++) {
        int offset = 3 + 11 * set;
        std::vector<int> got = c.refs(dst, id + offset);
        ASSERT_EQ(got.size(), before.size());
        for (size_t k = 0; k < got.size(); k++) {
            bool reference =
                before[k] > 0 || (before[k] == 0 && std::string(c.name) != "csol" && std::string(c.name) != "face");
            EXPECT_EQ(got[k], reference ? before[k] + offset : before[k])
                << c.name << " set " << set << " reference " << k;
        }
        // The copy is its own: its record is not the source's.
        EXPECT_NE(dst.e()[id + offset].entity, src.e()[id].entity);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, XfBlockCopy, testing::ValuesIn(k_xf_ref_cases),
                         [](const testing::TestParamInfo<XfRefCase> &i) { return xf_test_name(i.param.name); });

}  // namespace

// A moved source holds nothing but its ids, and freeing it is safe; a
// detail member that named an erased entry is dropped with an info line.
TEST(XfBlockMove, SourceLeftEmptyAndDeadMembersDropped)
{
    XfStore src;
    xf_add_points(src);
    delete_gco_entity(src.e(), 4);
    const int32_t members[3] = {2, 4, 6};
    int det = src.add(DETAIL, create_detail(2700, 3, members));
    gco_block dst;
    init_gco_block(&dst, 1);
    ProgressCapture log;
    ASSERT_EQ(move_gco_block(&src.block, &dst), 0);
    EXPECT_EQ(dst.num_ents, 10);
    for (int i = 0; i < src.block.num_ents; i++) {
        EXPECT_EQ(src.e()[i].header, nullptr);
        EXPECT_EQ(src.e()[i].entity, nullptr);
    }
    EXPECT_EQ(src.e()[det].he_id, 100 + det);  // ids stay
    const detail *d = static_cast<const detail *>(dst.gco_data[9].entity);
    ASSERT_EQ(d->num_ents, 2);
    EXPECT_EQ(d->ents[0], 2);
    EXPECT_EQ(d->ents[1], 5);
    EXPECT_NE(log.text().find("copy_move_block_gco_block : Removed Invalid Detail Entities for Detail 9\n"),
              std::string::npos)
        << log.text();
    free_gco_block(&dst);
}

// A type the block operations refuse is found before anything moves: the
// source keeps every entry it had.
TEST(XfBlockMove, RefusedTypeLeavesTheSourceWhole)
{
    XfStore src;
    xf_add_points(src);
    src.add(DIMENSION, create_point(-1));
    gco_block dst;
    init_gco_block(&dst, 1);
    ProgressCapture log;
    EXPECT_EQ(move_gco_block(&src.block, &dst), -1);
    EXPECT_EQ(dst.num_ents, 0);
    for (int i = 0; i < 10; i++)
        EXPECT_NE(src.e()[i].header, nullptr);
    EXPECT_NE(log.text().find("Error in move block - unsupported type 11\n"), std::string::npos);
    EXPECT_EQ(copy_gco_block(&src.block, &dst), -1);
    EXPECT_NE(log.text().find("Error in copy block - unsupported type 11\n"), std::string::npos);
    free_gco_block(&dst);
    // The stand-in record was a point.
    src.e()[10].header->entity_type = POINT;
}

// References beyond the block are reported with the entity that holds
// them and become -1; nothing outside the map is read or written.
TEST(XfBlockCopyFaults, ReferencesOutsideTheBlockFailCleanly)
{
    XfStore src;
    xf_add_points(src);
    const int32_t members[2] = {1, 1000000};
    src.add(DETAIL, create_detail(2700, 2, members));
    const int32_t ids[2] = {2, 77777}, dirs[2] = {1, 1}, cont[2] = {0, 0};
    src.add(COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.1));
    int solid = xf_make_cube(src);
    src.rec<brep>(solid)->faceid[0] = 500000;
    gco_block dst;
    init_gco_block(&dst, 1);
    ProgressCapture log;
    EXPECT_EQ(copy_gco_block(&src.block, &dst), -1);
    EXPECT_EQ(dst.num_ents, src.block.num_ents);
    const detail *d = static_cast<const detail *>(dst.gco_data[10].entity);
    EXPECT_EQ(d->ents[0], 1);
    EXPECT_EQ(d->ents[1], -1);
    EXPECT_NE(log.text().find("gco id 10 refers to gco id 1000000"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("solid gco id " + std::to_string(solid) + " refers to gco id 500000 beyond the store"),
              std::string::npos);
    free_gco_block(&dst);
}

TEST(XfSingleEntries, CopiesIntoASlotAndRefusesWholeSolids)
{
    XfStore src, dst;
    xf_add_points(src);
    const int32_t members[2] = {1, 2};
    int g = src.add(GROUP, create_detail(2701, 2, members));
    add_text_attribute(src.e(), g, 1001, "TAG", "G");
    for (int i = 0; i < 2; i++)
        dst.add(STRING, xf_sample_string());
    // The slot's string is released (the sanitizer sees any leak).
    ASSERT_EQ(copy_gco_data_entity(src.e(), g, dst.e(), 1), 0);
    EXPECT_EQ(dst.e()[1].header->entity_type, GROUP);
    EXPECT_EQ(dst.e()[1].he_id, src.e()[g].he_id);
    int alloc = 0;
    get_num_alloc_attribute(dst.e(), 1, &alloc);
    EXPECT_EQ(alloc, 2);
    ASSERT_EQ(copy_gco_data_entity(src.e(), 3, dst.e(), 0), 0);
    EXPECT_DOUBLE_EQ(dst.rec<point>(0)->x, 3.0);
    int draw = src.add(DRAWING, create_drawing(-1));
    ProgressCapture log;
    EXPECT_EQ(copy_gco_data_entity(src.e(), draw, dst.e(), 0), -1);
    EXPECT_NE(log.text().find("Error in copy gco_data entity - unsupported type 14\n"), std::string::npos);
    EXPECT_EQ(dst.e()[0].header->entity_type, POINT);  // refused: the slot is kept
}

// A solid whose topology lies at ids 12 to 40 comes out as a store of its
// own: the solid at 0, the rest at 1 .. n in ascending order, capacity
// 2 (n + 1), every reference translated.
TEST(XfBrepExtraction, SolidAtZeroTopologyInOrder)
{
    XfStore s;
    for (int i = 0; i < 12; i++)
        s.add(POINT, create_point(-1));
    int solid = xf_make_cube(s);
    int lo = 0, hi = 0;
    ASSERT_EQ(get_brep_id_range(s.e(), solid, &lo, &hi), 0);
    EXPECT_EQ(lo, 12);
    EXPECT_EQ(hi, solid);  // the range starts at the solid's own id
    gco_block out;
    ASSERT_EQ(copy_brep_block(s.e(), solid, &out), 0);
    const int n = solid - 12;  // every entry from 12 up belongs to the cube
    EXPECT_EQ(out.num_ents, n + 1);
    EXPECT_EQ(out.capacity, 2 * (n + 1));
    EXPECT_EQ(out.source_system, -1);
    EXPECT_EQ(out.gco_data[0].header->entity_type, BREPSOL);
    for (int k = 1; k <= n; k++)
        EXPECT_EQ(out.gco_data[k].header->entity_type, s.e()[11 + k].header->entity_type) << k;
    const brep *b = static_cast<const brep *>(out.gco_data[0].entity);
    const brep *old = s.rec<brep>(solid);
    for (int f = 0; f < 6; f++) {
        EXPECT_EQ(b->faceid[f], old->faceid[f] - 11);
        const face *nf = static_cast<const face *>(out.gco_data[b->faceid[f]].entity);
        EXPECT_EQ(nf->solid, 0);
        EXPECT_EQ(nf->surfid, s.rec<face>(old->faceid[f])->surfid - 11);
    }
    free_gco_block(&out);

    int v = 0, w = 0;
    get_face_id_range(s.e(), old->faceid[0], &v, &w);
    EXPECT_LE(v, w);
    std::vector<int32_t> flags((size_t)(hi - lo + 1), 0);
    EXPECT_EQ(mark_brep_ids(s.e(), solid, lo, flags.data(), (int)flags.size()), 0);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), n);
    // Cells too few: nothing is written past them, the misses are counted.
    std::vector<int32_t> few(4, 0);
    EXPECT_GT(mark_brep_ids(s.e(), solid, lo, few.data(), 4), 0);

    int a = 5, z = 5;
    widen_id_range(3, &a, &z);
    widen_id_range(9, &a, &z);
    widen_id_range(7, &a, &z);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(z, 9);
}
