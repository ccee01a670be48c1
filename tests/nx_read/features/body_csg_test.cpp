// A solid body rebuilt from its feature history as a CSG solid: the lines
// of united, subtracted and lone primitives, the solid those lines make
// (judged by Open CASCADE), the colour, a body given up leaving nothing
// behind and no feature suppressed, the roll-back one by one when NX
// refuses the list, and the booleans asked of features suppressed on
// entry.
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_csg.h"
#include "nx_read/features/body_history.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A 40 x 30 x 20 block at (100, 0, 0) and cylinders through it (mm).
nxb_object csg_block()
{
    return nxb_feature_row("BLOCK", {100, 0, 0}, {"40", "30", "20"});
}
nxb_object csg_cylinder(double x)
{
    return nxb_feature_row("CYLINDER", {x, 15, -1, 0, 0, 1}, {"10", "22"});
}

// The solid of a primitive entry in millimetres (blocks and cylinders).
TopoDS_Shape primitive_shape(const gco_data &e)
{
    const psol *p = static_cast<const psol *>(e.entity);
    if (p->psol_type == 2) {
        const ppipd *b = static_cast<const ppipd *>(p->prim);
        gp_Ax2 frame(gp_Pnt(b->origin[0], b->origin[1], b->origin[2]), gp_Dir(b->z_axis[0], b->z_axis[1], b->z_axis[2]),
                     gp_Dir(b->x_axis[0], b->x_axis[1], b->x_axis[2]));
        return BRepPrimAPI_MakeBox(frame, b->lengths[0], b->lengths[1], b->lengths[2]).Shape();
    }
    const prot *c = static_cast<const prot *>(p->prim);
    gp_Pnt s(c->point1[0], c->point1[1], c->point1[2]), t(c->point2[0], c->point2[1], c->point2[2]);
    return BRepPrimAPI_MakeCylinder(gp_Ax2(s, gp_Dir(gp_Vec(s, t))), c->radius2, s.Distance(t)).Shape();
}

// The solid the CSG history makes, by Open CASCADE's booleans.
TopoDS_Shape csg_shape(const gco_block &store, int id)
{
    const csol *c = static_cast<const csol *>(store.gco_data[id].entity);
    std::vector<TopoDS_Shape> results;
    auto solid_of = [&](int v) { return v < 0 ? results[(size_t)(-v - 1)] : primitive_shape(store.gco_data[v]); };
    for (int k = 0; k < c->num_operations; k++) {
        const int32_t *op = c->operations[k];
        if (op[0] == OPER_NONE)
            results.push_back(solid_of(op[1]));
        else if (op[0] == OPER_UNION)
            results.push_back(BRepAlgoAPI_Fuse(solid_of(op[1]), solid_of(op[2])).Shape());
        else
            results.push_back(BRepAlgoAPI_Cut(solid_of(op[1]), solid_of(op[2])).Shape());
    }
    return results.back();
}

class BodyCsg : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        qxl_debug_set = true;
    }
    void TearDown() override
    {
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // The rows made in a new millimetre work part; the body of the last.
    tag_t build(const std::vector<nxb_object> &rows)
    {
        EXPECT_EQ(0, nxb_build_part(path("b.prt"), 1, rows, &tags, false));
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(tags.back(), &body));
        return body;
    }
    // The body's CSG solid through the history road, after two entries
    // already in the store; its status.
    int read(tag_t body)
    {
        for (int k = 0; k < 2; k++) {
            int id = add_gco_entry(&store_);
            store_.gco_data[id].header = create_entity_header(600, POINT, 0, 'm', 'y', 'y', 'n');
            store_.gco_data[id].he_id = 1;
        }
        node.tag = (int)body;
        return read_body_feature_history(&node, body, 3, 2, &store_, &node, &csg);
    }
    // The store entry made for the feature of that row.
    int entry_of(int row_index)
    {
        for (int k = 2; k < store_.num_ents; k++)
            if (store_.gco_data[k].he_id == (int)tags[(size_t)row_index] &&
                store_.gco_data[k].header->entity_type == PRIMSOL)
                return k;
        return -999;
    }
    int suppressed_features(tag_t body)
    {
        uf_list_p_t list = nullptr;
        UF_MODL_ask_body_feats(body, &list);
        int n = 0, count = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            int s = 0;
            UF_MODL_ask_list_item(list, i, &f);
            UF_MODL_ask_suppress_feature(f, &s);
            count += s != 0;
        }
        UF_MODL_delete_list(&list);
        return count;
    }

    std::vector<tag_t> tags;
    Feature_process_list node;
    int csg = -1;
};

// An operand of an expected line: a feature row's entry, the result of
// line m (-m), or none.
struct csg_operand {
    int row = -1;
    int line = 0;
};
csg_operand of_row(int r)
{
    return {r, 0};
}
csg_operand result_of(int m)
{
    return {-1, m};
}
const csg_operand no_operand{};

struct csg_case {
    const char *name;
    std::vector<nxb_object> rows;
    std::vector<std::vector<int>> codes_and_lines;  // code, then the two operands' indices in `operands`
    std::vector<csg_operand> operands;
    double volume;  // mm^3, closed form
};

const double kPi = 3.14159265358979323846;

std::vector<csg_case> csg_cases()
{
    return {
        {"subtracted cylinder",
         {csg_block(), csg_cylinder(120), nxb_feature_row("SUBTRACT", {}, {}, {0, 1})},
         {{OPER_SUBTRACT, 0, 1}},
         {of_row(0), of_row(1)},
         24000.0 - 25.0 * kPi * 20},
        {"two subtracted cylinders",
         {csg_block(), csg_cylinder(110), nxb_feature_row("SUBTRACT", {}, {}, {0, 1}), csg_cylinder(130),
          nxb_feature_row("SUBTRACT", {}, {}, {0, 3})},
         {{OPER_SUBTRACT, 0, 1}, {OPER_SUBTRACT, 2, 3}},
         {of_row(0), of_row(1), result_of(1), of_row(3)},
         24000.0 - 2 * 25.0 * kPi * 20},
        {"united cylinder",
         {nxb_feature_row("BLOCK", {0, 0, 0}, {"2", "3", "4"}),
          nxb_feature_row("CYLINDER", {1, 1.5, 4, 0, 0, 1}, {"2", "6"}), nxb_feature_row("UNITE", {}, {}, {0, 1})},
         {{OPER_UNION, 0, 1}},
         {of_row(0), of_row(1)},
         24.0 + 6 * kPi},
        {"lone block", {csg_block()}, {{OPER_NONE, 0, 2}}, {of_row(0), no_operand, no_operand}, 24000.0},
    };
}

TEST_F(BodyCsg, HistoryLinesMakeTheBodysSolid)
{
    for (const csg_case &c : csg_cases()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        tags.clear();
        node = Feature_process_list();
        csg = -1;
        tag_t body = build(c.rows);
        ASSERT_EQ(0, read(body));
        ASSERT_EQ(2, csg) << "the CSG solid comes first";
        const gco_data &e = store_.gco_data[csg];
        ASSERT_EQ(CSGSOL, e.header->entity_type);
        EXPECT_EQ((int)body, e.he_id);
        EXPECT_EQ('n', e.header->usage);
        EXPECT_EQ(3, e.header->layer_number);
        int32_t kind = 0, rgb = 0;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, csg, &kind, &rgb));
        EXPECT_EQ(100, kind);
        const csol *s = static_cast<const csol *>(e.entity);
        ASSERT_EQ((int)c.codes_and_lines.size(), s->num_operations);
        for (size_t k = 0; k < c.codes_and_lines.size(); k++) {
            EXPECT_EQ(c.codes_and_lines[k][0], s->operations[k][0]) << "line " << k + 1;
            for (int o = 1; o <= 2; o++) {
                const csg_operand &want = c.operands[(size_t)c.codes_and_lines[k][(size_t)o]];
                int expected = want.row >= 0 ? entry_of(want.row) : want.line > 0 ? -want.line : 0;
                EXPECT_EQ(expected, s->operations[k][o]) << "line " << k + 1 << " operand " << o;
            }
            EXPECT_EQ(0, s->op_status[k]);
        }
        EXPECT_EQ(0, suppressed_features(body));
        TopoDS_Shape solid = csg_shape(store_, csg);
        EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(solid, g);
        EXPECT_NEAR(c.volume, g.Mass(), 1e-6 * c.volume) << "mm^3";
    }
}

TEST_F(BodyCsg, OneFeatureIsReadWithoutRollBack)
{
    tag_t body = build({csg_block()});
    ASSERT_EQ(0, read(body));
    EXPECT_FALSE(logged("suppressing feature tag id"));
    EXPECT_FALSE(logged("Individual suppressing"));
}

TEST_F(BodyCsg, RefusedListSuppressesOneByOne)
{
    tag_t body = build({csg_block(), csg_cylinder(110), nxb_feature_row("SUBTRACT", {}, {}, {0, 1}), csg_cylinder(130),
                        nxb_feature_row("SUBTRACT", {}, {}, {0, 3})});
    uf_list_p_t features = nullptr;
    UF_MODL_ask_body_feats(body, &features);
    int n = 0;
    UF_MODL_ask_list_count(features, &n);
    UF_MODL_delete_list(&features);
    nx_test_fail_next("UF_MODL_suppress_feature", 7);
    ASSERT_EQ(0, read(body));
    std::string text = progress();
    int lines = 0, ended = 0;
    for (size_t at = text.find("Individual suppressing feature tag"); at != std::string::npos;
         at = text.find("Individual suppressing feature tag", at + 1)) {
        lines++;
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        bool ok = line.size() >= 2 && line.compare(line.size() - 2, 2, "OK") == 0;
        bool failed = line.size() >= 6 && line.compare(line.size() - 6, 6, "failed") == 0;
        ended += ok || failed;
    }
    EXPECT_EQ(n - 1, lines) << "from the last feature down to the second";
    EXPECT_EQ(lines, ended) << text;
    EXPECT_EQ(0, suppressed_features(body));
}

// A body given up by a reader leaves nothing in the store and no feature
// suppressed.
TEST_F(BodyCsg, BodyGivenUpLeavesNothing)
{
    feat_reader_t *slot = feature_reader_slot("CYLINDER", 0);
    ASSERT_NE(nullptr, slot);
    feat_reader_t saved = *slot;
    *slot = [](feat_reader_args *) { return -99; };
    tag_t body = build({csg_block(), csg_cylinder(120), nxb_feature_row("SUBTRACT", {}, {}, {0, 1})});
    int status = read(body);
    *slot = saved;
    EXPECT_EQ(-99, status);
    for (int k = 2; k < store_.num_ents; k++)
        EXPECT_LT(store_.gco_data[k].he_id, 0) << "entry " << k;
    EXPECT_EQ(1, store_.gco_data[1].he_id) << "what was there before stays";
    EXPECT_EQ(0, suppressed_features(body));
}

// The booleans of features suppressed on entry are asked while they are
// back, and they are suppressed again afterwards.
TEST_F(BodyCsg, BooleansOfSuppressedFeaturesAreAsked)
{
    // A blend of radius 2 mm on the block's top edge along x at y = 0.
    nxb_object blend = nxb_feature_row("BLEND", {120, 0, 20}, {"2"}, {0});
    build({csg_block(), blend});
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    UF_MODL_put_list_item(list, tags[1]);
    ASSERT_EQ(0, UF_MODL_suppress_feature(list));
    UF_MODL_delete_list(&list);
    std::vector<feat> rows(2);
    init_feat_table(rows.data(), 2);
    for (int i = 0; i < 2; i++)
        rows[(size_t)i].ug_tag = tags[(size_t)i];
    ASSERT_EQ(0, ask_feat_booleans(rows.data(), 2, false));
    for (const feat &r : rows)
        EXPECT_NE(-2, r.ug_boolean) << "asked";
    int s = 0;
    UF_MODL_ask_suppress_feature(tags[1], &s);
    EXPECT_EQ(1, s) << "suppressed again";
    // Kept back when another body extracts from this one.
    init_feat_table(rows.data(), 2);
    for (int i = 0; i < 2; i++)
        rows[(size_t)i].ug_tag = tags[(size_t)i];
    ASSERT_EQ(0, ask_feat_booleans(rows.data(), 2, true));
    UF_MODL_ask_suppress_feature(tags[1], &s);
    EXPECT_EQ(0, s) << "left unsuppressed";
}

}  // namespace
