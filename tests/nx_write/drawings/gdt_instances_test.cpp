// Display instances of true GD&T: the attach edge nearest to a datum
// label's text or a terminator symbol (written edges only, the earlier of
// two at the same distance, the symbol moved onto it), the first edge for
// a frame without symbols; instances made only when asked for, attached
// at the closest point of the edge, with the WCS as before and the
// temporary csys gone on every way out.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_topology.h"
#include "nx_write/drawings/gdt_instances.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class GdtInstances : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
    }
    void TearDown() override
    {
        unsetenv("QX_CREATE_DISPLAY_INSTANCE");
        WriterTest::TearDown();
    }
    // A record of dim_type with one text block at the origin (identity
    // text plane) and, when given, one terminator symbol at (sx, sy).
    int add_record(int dim_type, double x, double y, double z, bool symbol = false, double sx = 0, double sy = 0)
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        Gco_char_block2 *b = make_block(0, x, y, z);
        add_subtext(b, make_subtext("A"));
        add_block(d, b);
        if (symbol) {
            d->nsymbols = 1;
            d->term_symbols = static_cast<dim2_term_symbol **>(calloc(1, sizeof(dim2_term_symbol *)));
            d->term_symbols[0] = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
            d->term_symbols[0]->position = {sx, sy};
        }
        return add(DIMENSION2, d);
    }
    dimension2 *record(int id) { return static_cast<dimension2 *>(store_.gco_data[id].entity); }
    // The square [0, 10] x [0, 10] at z = 0: edges bottom, right, top, left,
    // with these NX tags (0: not written).
    int add_square_face(const std::array<int, 4> &tags, std::vector<int> *edges)
    {
        const double c[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        int f = add(FACE, create_face(2100, -1, -1, 1, 4, 1));
        face *rec = static_cast<face *>(store_.gco_data[f].entity);
        rec->nedges[0] = 4;
        for (int k = 0; k < 4; k++) {
            int curve = add_line(c[k], c[(k + 1) % 4]);
            int32_t faces[1] = {f}, verts[2] = {-1, -1};
            int e = add(EDGE, create_edge(2200, curve, 1, faces, verts));
            store_.gco_data[e].tg_id = tags[k];
            rec->edgeptr[k] = e;
            edges->push_back(e);
        }
        return f;
    }
};

TEST_F(GdtInstances, TheNearestWrittenEdgeIsChosenAndATerminatorMovesOntoIt)
{
    std::vector<int> e, none;
    int square = add_square_face({0, 101, 102, 103}, &e);
    int unwritten = add_square_face({0, 0, 0, 0}, &none);
    struct Case {
        const char *what;
        int face, dim_type;
        double x, y;  // the text origin (mm)
        bool symbol;
        double sx, sy;  // the terminator symbol (mm)
        int result, edge;
        double moved[2];
    };
    const Case cases[] = {
        {"a label near the right edge", square, 11, 9, 5, false, 0, 0, 0, e[1], {0, 0}},
        {"a label on the unwritten bottom: right and left tie, the right is earlier",
         square,
         11,
         5,
         0.5,
         false,
         0,
         0,
         0,
         e[1],
         {0, 0}},
        {"a frame without symbols takes the first edge unprojected", square, 10, 9, 5, false, 0, 0, 0, e[0], {0, 0}},
        {"a frame's symbol near the top", square, 10, 50, 50, true, 5, 9, 0, e[2], {5, 10}},
        {"no written edge", unwritten, 11, 9, 5, false, 0, 0, -1, none[0], {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_record(c.dim_type, c.x, c.y, 0, c.symbol, c.sx, c.sy);
        int edge = -7;
        EXPECT_EQ(c.result, find_nearest_face_edge(store_.gco_data, c.face, id, &edge));
        EXPECT_EQ(c.edge, edge);
        if (c.symbol) {
            EXPECT_NEAR(c.moved[0], record(id)->term_symbols[0]->position.x, 1e-9);
            EXPECT_NEAR(c.moved[1], record(id)->term_symbols[0]->position.y, 1e-9);
        }
    }
}

// ---- Instances in NX ------------------------------------------------------------

struct NxScene {
    tag_t part = NULL_TAG, top = NULL_TAG, edge = NULL_TAG, datum = NULL_TAG;
};

// A 2 x 3 x 4 block, a datum identifier "A" on its top face, and the top
// face's edge along x at y = 0 (mm).
NxScene make_scene()
{
    NxScene s;
    s.part = UF_PART_ask_display_part();
    double corner[3] = {0, 0, 0};
    char *sizes[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
    tag_t block = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    EXPECT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    uf_list_p_t list = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &list));
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    for (int i = 0; i < n; i++) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        // The edge whose point nearest to (1, -3, 4) is (1, 0, 4) mm.
        UF_EVAL_p_t eval = nullptr;
        double at[3] = {1, -3, 4}, p[3], parm = 0;
        if (UF_EVAL_initialize(t, &eval) == 0 && UF_EVAL_evaluate_closest_point(eval, at, &parm, p) == 0 &&
            std::fabs(p[0] - 1) + std::fabs(p[1]) + std::fabs(p[2] - 4) < 1e-9)  // mm
            s.edge = t;
        UF_EVAL_free(eval);
    }
    UF_MODL_delete_list(&list);
    EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
    UF_MODL_ask_list_count(list, &n);
    for (int i = 0; i < n; i++) {
        tag_t t = NULL_TAG;
        int type = 0, norm = 0;
        double point[3], dir[3], box[6], r, rd;
        UF_MODL_ask_list_item(list, i, &t);
        if (UF_MODL_ask_face_data(t, &type, point, dir, box, &r, &rd, &norm) == 0 && std::fabs(box[2] - 4) < 1e-3)
            s.top = t;
    }
    UF_MODL_delete_list(&list);
    UF_GDT_feature_parms_t parms;
    UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms);
    parms.num_faces = 1;
    parms.faces = &s.top;
    UF_GDT_datum_t d = {const_cast<char *>("A")};
    EXPECT_EQ(0, UF_GDT_create_datum_identifier(&parms, &d, &s.datum));
    return s;
}

int count_csys(tag_t part)
{
    int n = 0;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_coordinate_system_type, &t) == 0 && t != NULL_TAG;)
        n++;
    return n;
}

TEST_F(GdtInstances, AnInstanceIsMadeOnlyWhenAskedAndLeavesTheWcsAsItWas)
{
    NxScene s = make_scene();
    ASSERT_NE(NULL_TAG, s.edge);
    ASSERT_NE(NULL_TAG, s.top);
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs));
    const int csys_before = count_csys(s.part);
    int label = add_record(11, 1, -3, 4);
    int framed = add_record(10, 1, -3, 4, true, 1.5, 0);

    // Not asked for: nothing happens at all.
    EXPECT_EQ(0, create_gdt_instance_ug(store_.gco_data, label, s.edge, s.datum, 3));
    EXPECT_EQ(csys_before, count_csys(s.part));

    setenv("QX_CREATE_DISPLAY_INSTANCE", "1", 1);
    struct Case {
        const char *what;
        int id;
        const char *fail;  // the NX call made to fail, or null
        bool made;
        double attach[3];  // mm
    };
    const Case cases[] = {
        {"a label at the edge's closest point", label, nullptr, true, {1, 0, 4}},
        {"a frame at its terminator symbol", framed, nullptr, true, {1.5, 0, 4}},
        {"the WCS cannot be asked", label, "UF_CSYS_ask_wcs", false, {0, 0, 0}},
        {"NX refuses the instance", label, "UF_GDT_create_instance", false, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail)
            nx_test_fail_next(c.fail, 1002);
        int result = create_gdt_instance_ug(store_.gco_data, c.id, s.edge, s.datum, 3);
        tag_t now = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_ask_wcs(&now));
        EXPECT_EQ(wcs, now);
        EXPECT_EQ(csys_before, count_csys(s.part));
        if (!c.made) {
            EXPECT_EQ(-1, result);
            continue;
        }
        ASSERT_GT(result, 0);
        UF_GDT_instance_t i;
        ASSERT_EQ(0, UF_GDT_ask_instance((tag_t)result, &i));
        EXPECT_EQ(3, i.instance_type);
        EXPECT_EQ(s.datum, i.object);
        EXPECT_EQ(s.edge, i.attach);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(c.attach[k], i.attach_point[k], 1e-9) << k;
    }
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("Csys restored to original and dim2 csys deleted\n")) << log;
    EXPECT_NE(std::string::npos, log.find("Error 1002 asking WCS - ")) << log;
    EXPECT_NE(std::string::npos, log.find("ERROR : calling UF_GDT_create_instance")) << log;
    EXPECT_NE(std::string::npos, log.find("1 feature types : 3  \nInstance type requested 3\n")) << log;
}

}  // namespace
