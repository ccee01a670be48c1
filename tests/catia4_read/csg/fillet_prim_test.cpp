// Fillets and chamfers of a smart solid on generated models: a 20 x 20 x 10
// block whose B-rep faces make its local solid, a fillet or chamfer step
// with picks between its faces. The values of each kind of item (radius
// groups, skipped and type-9 items; chamfer items of type 22 or offset and
// angle) and their records; the edges the picks find, checked against the
// block's own edges (closed form); a fillet whose edge value is 8 sharing
// its third pick's face; picks that find nothing; automatic picks whose
// edge meets no other (removed, or kept when asked); the failures. Lengths
// in model units (millimetres).
#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/fillet_prim.h"
#include "catia4_read/csg/fillet_stack.h"
#include "catia4_read/csg/hist_tables.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_fillets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// The block's faces by index: bottom, top, -y, +y, -x, +x.
enum { BOTTOM, TOP, MINUS_Y, PLUS_Y, MINUS_X, PLUS_X };
using segment = std::array<double, 6>;  // two end points, sorted

segment sorted(const double *a, const double *b)
{
    const bool swap = std::lexicographical_compare(b, b + 3, a, a + 3);
    const double *p = swap ? b : a, *q = swap ? a : b;
    return {p[0], p[1], p[2], q[0], q[1], q[2]};
}
}  // namespace

class FilletPrimTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        free_hist_elem_tables();
        free_fillet_stacks();
        unsetenv("QX_DONT_DELETE_SINGLE_AUTO_PICKS");
        StoreReadTest::TearDown();
    }
    // The block at the origin, its feature (subtype 26 or 30) and the
    // smart solid of the step; read, its tables built, the step's row set.
    void open(int subtype, const std::vector<std::pair<int, int>> &picks, const tmw_sub_record &values,
              int pick_type = 2, bool with_values = true)
    {
        reset_read();
        free_hist_elem_tables();
        free_fillet_stacks();
        tmw_model m = tmw_example_model("FILLETS", TMW_AIX, 1.0);
        const double lo[3] = {0, 0, 0}, size[3] = {20, 20, 10};
        block_ = tmw_add_faced_block(m, "BLK", lo, size);
        feature_ = tmw_add_block_feature(m, "FEAT", subtype, block_, picks, values, pick_type);
        if (!with_values) {
            std::vector<tmw_sub_record> &subs = m.elements[size_t(feature_)].subs;
            subs.erase(std::remove_if(subs.begin(), subs.end(), [](const tmw_sub_record &s) { return s.number == 14; }),
                       subs.end());
        }
        tmw_csg_solid_spec s;
        s.name = "SMART";
        const int code = subtype == 26 ? 0x800B : 0x800D;
        s.tree = {code, 1, 2};
        s.operands = {block_.primitive, feature_};
        s.mass = false;
        solid_ =
            tmw_add_csg_smart_solid(m, s, {{{1}, {block_.primitive}, {block_.part}}, {s.tree, s.operands, {}}}, false);
        ASSERT_EQ(0, read(m, "fillets.model"));
        int *cells = nullptr, updated = 0, status = -1;
        build_hist_elem_tables_cat(0, dw(solid_), &cells, &updated, &status);
        ASSERT_EQ(0, status) << read_progress();
        set_cat_hist_row(0, 2);
        int bound = 0;
        for (const tmw_element &e : model_.elements)
            bound = std::max(bound, e.data_dw);
        ids_.reset(bound + 64);
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    // Reads the feature as the dispatch would; its entry id.
    int run(int subtype, int *status)
    {
        int gco = -1;
        *status = -77;
        if (subtype == 26)
            rd_fillet_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, status);
        else
            rd_chamfer_catia(0, dw(solid_), dw(feature_), nullptr, nullptr, ids_.data(), &store_, &gco, status);
        return gco;
    }
    const psol *feature_at(int id) const
    {
        if (id <= 0 || id >= store_.num_ents || !store_.gco_data[id].header ||
            store_.gco_data[id].header->entity_type != PRIMSOL)
            return nullptr;
        return static_cast<const psol *>(store_.gco_data[id].entity);
    }
    // The end points of the feature's edges, each segment sorted.
    std::vector<segment> edges_of(const feature_info *info) const
    {
        std::vector<segment> out;
        for (int i = 0; i < info->num_edges; ++i) {
            const edge *e = static_cast<const edge *>(store_.gco_data[info->edge_ids[i]].entity);
            const double *a = static_cast<const vertex *>(store_.gco_data[e->vertid[0]].entity)->org;
            const double *b = static_cast<const vertex *>(store_.gco_data[e->vertid[1]].entity)->org;
            out.push_back(sorted(a, b));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The block's edge where the two faces meet, by the closed form of the
    // box [0, 20] x [0, 20] x [0, 10].
    static segment meet(int f, int g)
    {
        double lo[3] = {0, 0, 0}, hi[3] = {20, 20, 10};
        for (int face : {f, g}) {
            const int axis = face == BOTTOM || face == TOP ? 2 : face == MINUS_Y || face == PLUS_Y ? 1 : 0;
            const bool high = face == TOP || face == PLUS_Y || face == PLUS_X;
            lo[axis] = hi[axis] = high ? hi[axis] : lo[axis];
        }
        return sorted(lo, hi);
    }
    tmw_sub_record radii(const std::vector<double> &r, int type = 2)
    {
        std::vector<std::vector<tmw_fillet_item>> groups;
        for (double v : r) {
            tmw_fillet_item it;
            it.type = type;
            it.v1 = v;
            groups.push_back({it});
        }
        return tmw_fillet_values_sub(groups, TMW_AIX);
    }
    tmw_faced_block block_;
    int feature_ = -1, solid_ = -1;
    test_id_map ids_;
};

// Fillet values of each kind of item: the record's radius and text, the
// stack's radius, number and edge values; the picked edges found.
TEST_F(FilletPrimTest, FilletValuesFillTheRecordAndTheStack)
{
    tmw_fillet_item five, skipped, four;
    five.type = 2;
    five.v1 = 5;
    skipped.type = 1;
    skipped.flag = 2;
    four.type = 9;
    four.v1 = 4;
    four.v2 = 6;
    four.integer = 7;
    four.v3 = 8;
    tmw_fillet_item three = five;
    three.v1 = 3;
    struct row {
        const char *name;
        std::vector<std::vector<tmw_fillet_item>> groups;
        double radius;
        const char *text;
        std::vector<double> values;
        std::vector<int> numbers, edges;
    } rows[] = {
        {"one group of radius 5", {{five}}, 5, "5", {5}, {1}, {2}},
        {"a type-9 item gives four values", {{four}}, 4, "4", {4, 6, 7, 8}, {1}, {9}},
        {"a skipped item counts but gives no value", {{skipped, three}}, 3, "3", {3}, {2}, {1}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(open(26, {{MINUS_X, MINUS_Y}}, tmw_fillet_values_sub(r.groups, TMW_AIX)));
        int status = 0;
        const int id = run(26, &status);
        EXPECT_EQ(0, status) << read_progress();
        const psol *p = feature_at(id);
        ASSERT_NE(nullptr, p) << read_progress();
        EXPECT_EQ(23, p->psol_type);
        const pfill *f = static_cast<const pfill *>(p->prim);
        EXPECT_EQ(r.radius, f->radius);
        EXPECT_STREQ(r.text, f->radius_exp);
        EXPECT_EQ((std::vector<segment>{meet(MINUS_X, MINUS_Y)}), edges_of(f->info));
        const fillet_stack *s = find_fillet_stack(id);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(FILLET_STACK_FILLET, s->kind);
        EXPECT_EQ(r.values, std::vector<double>(s->radius, s->radius + s->nvalue));
        EXPECT_EQ(r.numbers, std::vector<int>(s->number, s->number + s->nnumber));
        EXPECT_EQ(r.edges, std::vector<int>(s->edge, s->edge + s->nedge));
    }
}

// Chamfer items: (22: 2, 2) kind 1, (22: 2, 3) kind 2, (other: 2, 45) kind
// 3 with offsets 2, 2 and angle 45; two items take kind, values and texts
// from the first; the edge of the top and +y faces is found.
TEST_F(FilletPrimTest, ChamferItemsGiveKindOffsetsAndAngle)
{
    struct row {
        const char *name;
        std::vector<tmw_chamfer_item> items;
        int kind;
        double o1, o2, angle;
        const char *t1, *t2, *t3;
    } rows[] = {
        {"22: 2, 2", {{22, 2, 2}}, 1, 2, 2, 0, "2", "2", "0"},
        {"22: 2, 3", {{22, 2, 3}}, 2, 2, 3, 0, "2", "3", "0"},
        {"other: 2, 45", {{7, 2, 45}}, 3, 2, 2, 45, "2", "2", "45"},
        {"22: 2, 3 then other: 2, 45", {{22, 2, 3}, {7, 2, 45}}, 2, 2, 3, 0, "2", "3", "0"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(open(30, {{TOP, PLUS_Y}}, tmw_chamfer_values_sub({r.items}, TMW_AIX)));
        int status = 0;
        const int id = run(30, &status);
        EXPECT_EQ(0, status) << read_progress();
        const psol *p = feature_at(id);
        ASSERT_NE(nullptr, p) << read_progress();
        EXPECT_EQ(25, p->psol_type);
        const pchmf *c = static_cast<const pchmf *>(p->prim);
        EXPECT_EQ(r.kind, c->subtype);
        EXPECT_EQ(r.o1, c->offset1);
        EXPECT_EQ(r.o2, c->offset2);
        EXPECT_EQ(r.angle, c->theta);
        EXPECT_STREQ(r.t1, c->offset1_exp);
        EXPECT_STREQ(r.t2, c->offset2_exp);
        EXPECT_STREQ(r.t3, c->theta_exp);
        EXPECT_EQ((std::vector<segment>{meet(TOP, PLUS_Y)}), edges_of(c->info));
        const fillet_stack *s = find_fillet_stack(id);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(int(r.items.size()), s->nvalue);
        EXPECT_EQ(std::vector<int>(r.items.size(), 1), std::vector<int>(s->number, s->number + s->nnumber));
    }
}

// Which edges the picks give: the four vertical edges; edge value 8 with
// three picks (picks 1 and 2 take pick 3's second face as their first);
// picks between faces that do not meet (nothing: -10 and its lines); an
// automatic pick's lone edge removed, or kept when asked.
TEST_F(FilletPrimTest, PicksFindTheEdgesBetweenTheirFaces)
{
    struct row {
        const char *name;
        std::vector<std::pair<int, int>> picks;
        int edge_value, pick_type;
        bool keep_single;
        int status;
        std::vector<segment> want;
        std::vector<const char *> said;
    };
    const std::vector<row> rows = {
        {"four vertical edges",
         {{MINUS_X, MINUS_Y}, {PLUS_X, MINUS_Y}, {PLUS_X, PLUS_Y}, {MINUS_X, PLUS_Y}},
         2,
         2,
         false,
         0,
         {meet(MINUS_X, MINUS_Y), meet(PLUS_X, MINUS_Y), meet(PLUS_X, PLUS_Y), meet(MINUS_X, PLUS_Y)},
         {}},
        {"edge value 8: the third pick's second face is the first two picks' first",
         {{TOP, MINUS_X}, {TOP, PLUS_X}, {BOTTOM, MINUS_Y}},
         8,
         2,
         false,
         0,
         {meet(MINUS_Y, MINUS_X), meet(MINUS_Y, PLUS_X)},
         {}},
        {"faces that do not meet",
         {{TOP, BOTTOM}},
         2,
         2,
         false,
         -10,
         {},
         {"ERROR  : Failed to read full curve list\n", "Warning: Different number of edge curves obtained"}},
        {"an automatic pick's lone edge is removed",
         {{MINUS_X, MINUS_Y}},
         2,
         3,
         false,
         0,
         {},
         {"Info: Removing edge 0\n"}},
        {"an automatic pick's lone edge kept when asked",
         {{MINUS_X, MINUS_Y}},
         2,
         3,
         true,
         0,
         {meet(MINUS_X, MINUS_Y)},
         {"Info: Removing edge 0\n"}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        if (r.keep_single)
            setenv("QX_DONT_DELETE_SINGLE_AUTO_PICKS", "1", 1);
        else
            unsetenv("QX_DONT_DELETE_SINGLE_AUTO_PICKS");
        ASSERT_NO_FATAL_FAILURE(open(26, r.picks, radii(std::vector<double>(1, 2.0), r.edge_value), r.pick_type));
        int status = 0;
        const int id = run(26, &status);
        EXPECT_EQ(r.status, status) << read_progress();
        const psol *p = feature_at(id);
        ASSERT_NE(nullptr, p) << read_progress();
        std::vector<segment> want = r.want;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, edges_of(static_cast<const pfill *>(p->prim)->info)) << read_progress();
        for (const char *s : r.said)
            EXPECT_NE(std::string::npos, read_progress().find(s)) << s << "\n" << read_progress();
    }
}

// A fillet without sub-record 14 and one whose sub-record holds no value:
// their lines, a stack record with empty stacks, no entry.
TEST_F(FilletPrimTest, AFilletWithoutValuesFails)
{
    for (bool with_values : {false, true}) {
        SCOPED_TRACE(with_values ? "no value" : "no sub-record 14");
        ASSERT_NO_FATAL_FAILURE(open(26, {{MINUS_X, MINUS_Y}}, tmw_fillet_values_sub({}, TMW_AIX), 2, with_values));
        const int count = store_.num_ents;
        int status = 0;
        const int id = run(26, &status);
        EXPECT_EQ(1, status);
        EXPECT_EQ(count, store_.num_ents);
        EXPECT_EQ(nullptr, feature_at(id));
        const fillet_stack *s = fillet_stack_list();
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(0, s->nvalue);
        EXPECT_EQ(nullptr, s->radius);
        EXPECT_NE(std::string::npos,
                  read_progress().find(with_values ? "ERROR  : no radius value for fillet "
                                                   : "ERROR  : 1 - reading fillet values for fillet "))
            << read_progress();
    }
}

// The example blocks through the CSG pass with smart: FIL15 one fillet
// line of radius 2 on the four vertical edges; FIL16 (radii 2, 5, 5, 3)
// three fillet lines, 5 on its two edges, then 3, then 2, the union's
// reference moved to the last; CHF17 one chamfer of 2 x 2 on the top edge
// along +y. Every solid is read.
TEST_F(FilletPrimTest, TheExampleBlocksBecomeFilletAndChamferLines)
{
    reset_read();
    translator_options.smart_solids = 1;
    tmw_model m = tmw_example_model("FILLET EXAMPLE", TMW_AIX, 1.0);
    tmw_csg_example_add_fillets(m);
    ASSERT_EQ(0, read(m, "fillet_example.model"));
    const std::string said = read_progress();
    EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
    std::vector<std::vector<std::array<int, 3>>> histories;
    std::vector<std::string> names;
    for (int id : entries_of_type(CSGSOL)) {
        const csol *c = static_cast<const csol *>(store_.gco_data[id].entity);
        std::vector<std::array<int, 3>> lines;
        for (int i = 0; i < c->num_operations; ++i)
            lines.push_back({c->operations[i][0], c->operations[i][1], c->operations[i][2]});
        histories.push_back(lines);
    }
    ASSERT_EQ(3u, histories.size()) << said;
    auto radius_of = [&](int id) {
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        return static_cast<const pfill *>(p->prim)->radius;
    };
    auto edges_of = [&](int id) {
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        return p->psol_type == 23 ? static_cast<const pfill *>(p->prim)->info->num_edges
                                  : static_cast<const pchmf *>(p->prim)->info->num_edges;
    };
    int seen = 0;
    for (const std::vector<std::array<int, 3>> &h : histories) {
        if (h.size() == 4) {  // FIL16: three fillet lines, then the union
            ++seen;
            EXPECT_EQ(11, h[0][0]);
            EXPECT_EQ(11, h[1][0]);
            EXPECT_EQ(11, h[2][0]);
            EXPECT_EQ(-1, h[1][1]);
            EXPECT_EQ(-2, h[2][1]);
            EXPECT_EQ(1, h[3][0]);
            EXPECT_EQ(-3, h[3][1]);
            EXPECT_EQ(5.0, radius_of(h[0][2]));
            EXPECT_EQ(3.0, radius_of(h[1][2]));
            EXPECT_EQ(2.0, radius_of(h[2][2]));
            EXPECT_EQ(2, edges_of(h[0][2]));
            EXPECT_EQ(1, edges_of(h[1][2]));
            EXPECT_EQ(1, edges_of(h[2][2]));
        } else if (h.size() == 1 && h[0][0] == 11) {  // FIL15
            ++seen;
            EXPECT_EQ(2.0, radius_of(h[0][2]));
            EXPECT_EQ(4, edges_of(h[0][2]));
        } else if (h.size() == 1 && h[0][0] == 13) {  // CHF17
            ++seen;
            EXPECT_EQ(1, edges_of(h[0][2]));
        }
    }
    EXPECT_EQ(3, seen) << said;
    translator_options.smart_solids = 0;
}

// With QX_CATIA_VAR_FILL the variable-radius reader runs first; its block
// source answers "not available" (its line), and the constant-radius
// reader reads each fillet as before.
TEST_F(FilletPrimTest, TheVariableReaderFallsBackToTheConstantOne)
{
    reset_read();
    translator_options.smart_solids = 1;
    setenv("QX_CATIA_VAR_FILL", "1", 1);
    tmw_model m = tmw_example_model("FILLET EXAMPLE", TMW_AIX, 1.0);
    tmw_csg_example_add_fillets(m);
    ASSERT_EQ(0, read(m, "fillet_example.model"));
    unsetenv("QX_CATIA_VAR_FILL");
    translator_options.smart_solids = 0;
    EXPECT_EQ(2u, count_in_progress("ERROR  : 1 - reading fillet values for fillet ")) << read_progress();
    EXPECT_EQ(3u, entries_of_type(CSGSOL).size()) << read_progress();
    int fillets = 0;
    for (int id : entries_of_type(PRIMSOL))
        fillets += static_cast<const psol *>(store_.gco_data[id].entity)->psol_type == 23;
    EXPECT_EQ(4, fillets) << "FIL15's one and FIL16's three";
}

// Without smart the example's fillets are read as with it, for the solid
// converter: FIL15's one fillet and FIL16's three (its radii divided), each
// solid filed; its chamfer too.
TEST_F(FilletPrimTest, WithoutSmartTheFilletsAreReadAsWithIt)
{
    for (int smart = 0; smart < 2; ++smart) {
        SCOPED_TRACE(smart ? "smart" : "without smart");
        reset_read();
        translator_options.smart_solids = smart;
        tmw_model m = tmw_example_model("FILLET EXAMPLE", TMW_AIX, 1.0);
        tmw_csg_example_add_fillets(m);
        ASSERT_EQ(0, read(m, "fillet_example.model"));
        translator_options.smart_solids = 0;
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("Unsupported primitive type 26")) << said;
        int fillets = 0;
        for (int id : entries_of_type(PRIMSOL))
            fillets += static_cast<const psol *>(store_.gco_data[id].entity)->psol_type == 23;
        EXPECT_EQ(4, fillets) << said;
        EXPECT_EQ(std::string::npos, said.find("Unsupported primitive type 28")) << said;
        EXPECT_EQ(3u, entries_of_type(CSGSOL).size()) << said;
    }
}

// A smart solid whose fillet (radii 2, 5, 5, 3 on the four vertical edges)
// is followed by a union with a macro (dittos off): the macro's own solid empties the
// value stacks as every solid's walk does, so the division finds no stack
// for the fillet line. The solid is still filed, its fillet line keeping
// its single value over all four edges, and the macro's cube is united.
TEST_F(FilletPrimTest, AFilletWhoseStackIsMissingKeepsItsSolid)
{
    reset_read();
    translator_options.smart_solids = 1;
    translator_options.offditto = 0;  // the macro's solid is the step's operand
    tmw_model m = tmw_example_model("FILLET MACRO", TMW_AIX, 1.0);
    const double lo[3] = {0, 0, 0}, size[3] = {20, 20, 10};
    const tmw_faced_block b = tmw_add_faced_block(m, "BLK", lo, size);
    std::vector<std::vector<tmw_fillet_item>> groups;
    for (double r : {2.0, 5.0, 5.0, 3.0}) {
        tmw_fillet_item it;
        it.type = 2;
        it.v1 = r;
        groups.push_back({it});
    }
    const int fillet = tmw_add_block_feature(
        m, "FIL", 26, b, {{MINUS_X, MINUS_Y}, {PLUS_X, MINUS_Y}, {PLUS_X, PLUS_Y}, {MINUS_X, PLUS_Y}},
        tmw_fillet_values_sub(groups, m.form));
    tmw_csg_solid_spec cube;
    cube.name = "MS1";
    cube.tree = {1};
    cube.mass = false;
    const double c[3] = {105, 5, 5}, ex[3] = {10, 0, 0}, ey[3] = {0, 10, 0}, ez[3] = {0, 0, 10};
    const int space = tmw_add_csg_macro_space(m, "MACWS", {{cube, {tmw_csg_cuboid("MS1B", c, ex, ey, ez)}}});
    const int macro = tmw_add_csg_macro_prim(m, "MACM", space);
    tmw_csg_solid_spec s;
    s.name = "SMART";
    s.mass = false;
    s.tree = {0x8001, 0x800B, 1, 2, 3};
    s.operands = {b.primitive, fillet, macro};
    tmw_chain_first(m, tmw_add_csg_smart_solid(m, s,
                                               {{{1}, {b.primitive}, {b.part}},
                                                {{0x800B, 1, 2}, {b.primitive, fillet}, {}},
                                                {{1}, {macro}, {}},
                                                {s.tree, s.operands, {}}},
                                               false));
    ASSERT_EQ(0, read(m, "fillet_macro.model"));
    translator_options.smart_solids = 0;
    translator_options.offditto = 1;
    const std::string said = read_progress();
    EXPECT_NE(std::string::npos, said.find("ERROR  : fillet/chamfer not found")) << said;
    EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
    const csol *outer = nullptr;
    for (int id : entries_of_type(CSGSOL))
        if (store_.gco_data[id].header->usage != 'g')
            outer = static_cast<const csol *>(store_.gco_data[id].entity);
    ASSERT_NE(nullptr, outer) << said;
    ASSERT_EQ(2, outer->num_operations) << said;
    EXPECT_EQ(11, outer->operations[0][0]);
    EXPECT_EQ(1, outer->operations[1][0]);
    EXPECT_EQ(-1, outer->operations[1][1]);
    const psol *f = feature_at(outer->operations[0][2]);
    ASSERT_NE(nullptr, f) << said;
    ASSERT_EQ(23, f->psol_type);
    EXPECT_EQ(4, static_cast<const pfill *>(f->prim)->info->num_edges);
    const psol *u = feature_at(outer->operations[1][2]);
    ASSERT_NE(nullptr, u) << said;
    EXPECT_EQ(PSOL_PPIPED, u->psol_type);
}
