// The dispatch table: for each entity kind, what each entry point answers
// (0 or -1) and whether it changes the record, under a scaled mirror.
#include "gco/transforms/transform_entity.h"

#include "gco/transforms/store_scaling.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/brep_fixtures.h"
#include "tests/gco/transforms/dim2_fixtures.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// x -> -2x, y -> 2y, z -> 2z, then (5, 0, 0): s = 2, a mirror.
const double k_xf_table_move[12] = {-2, 0, 0, 0, 2, 0, 0, 0, 2, 5, 0, 0};

// The values index both the cells of a row and the names array in the test, so the three orders
// must agree. XF_COLUMNS is the number of columns and has to stay last.
enum XfColumn { XF_ENTITY, XF_RANGE, XF_DDITTO, XF_FULL, XF_COLUMNS };

// What one entry point does with a kind: its result and whether the
// record (as the probe sees it) changed.
struct XfCell {
    int result;
    // Judged by the probe's values alone; a change in a field the probe does not read goes unseen.
    bool changed;
};

// One kind of the table: make adds an entity to an empty store and returns its id, probe reads the
// values that show a change, and cells holds the expected answers in XfColumn order. A new row
// must probe something that the mirror, the doubling or the shift by 5 really alters, or a cell
// marked as changed fails.
struct XfDispatchRow {
    const char *name;
    std::function<int(XfStore &)> make;
    std::function<std::vector<double>(XfStore &, int)> probe;
    XfCell cells[XF_COLUMNS];
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const XfDispatchRow &r, std::ostream *os)
{
    *os << r.name;
}

// Two empty vectors compare equal, so a row with this probe can only expect "unchanged". Rows
// whose record is null need it, since the other probes read through the record.
std::vector<double> xf_no_probe(XfStore &, int)
{
    return {};
}

// Gives the four entry points one signature. The two range functions take a half-open range, so id
// to id + 1 covers just this entity. transform_entity receives the entry alone, while the others
// also get the entry array and can therefore reach other entities.
int xf_run_column(XfColumn c, XfStore &s, int id)
{
    switch (c) {
    case XF_ENTITY:
        return transform_entity(&s.e()[id], k_xf_table_move);
    case XF_RANGE:
        return transform_entity_range(s.e(), id, id + 1, k_xf_table_move);
    case XF_DDITTO:
        return transform_dditto(s.e(), id, id + 1, k_xf_table_move);
    default:
        return transform_entity_by_matrix(s.e(), id, k_xf_table_move);
    }
}

class XfDispatchTable : public testing::TestWithParam<XfDispatchRow> {};

// Each column gets its own store and entity, so a change made by one entry point cannot show up in
// the next. The values are compared exactly, without a tolerance: "unchanged" means that the
// numbers were left alone, not that they came out close.
TEST_P(XfDispatchTable, AnswersAndChangesAsTheTableSays)
{
    const XfDispatchRow &row = GetParam();
    const char *names[XF_COLUMNS] = {"transform_entity", "transform_entity_range", "transform_dditto",
                                     "transform_gco_entity"};
    for (int c = 0; c < XF_COLUMNS; c++) {
        XfStore s;
        int id = row.make(s);
        std::vector<double> before = row.probe(s, id);
        ProgressCapture log;
        EXPECT_EQ(xf_run_column(XfColumn(c), s, id), row.cells[c].result) << row.name << " " << names[c];
        EXPECT_EQ(row.probe(s, id) != before, row.cells[c].changed) << row.name << " " << names[c];
    }
}

std::vector<double> xf_probe_point(XfStore &s, int id)
{
    const point *p = s.rec<point>(id);
    return {p->x, p->y, p->z};
}

std::vector<double> xf_probe_text(XfStore &s, int id)
{
    const text *t = s.rec<text>(id);
    return {t->origin.x, t->origin.y, t->orient[0][0], t->params.base_angle};
}

// The mass properties are an attribute of the entry, not part of the design record, so they are
// fetched by id. The array starts from zeros, which keeps the comparison defined if nothing is
// read into it.
std::vector<double> xf_probe_design(XfStore &s, int id)
{
    double v[5] = {0};
    get_mprops_attribute(s.e(), id, v);
    return {s.rec<design>(id)->units, v[0], v[2]};
}

std::vector<double> xf_probe_espace(XfStore &s, int id)
{
    const espace *a = s.rec<espace>(id);
    return {a->offset[0], a->mapping[0][0]};
}

std::vector<double> xf_probe_ditto(XfStore &s, int id)
{
    const ditto *d = s.rec<ditto>(id);
    return {d->scale, d->matrix[3][0], d->matrix[0][0]};
}

// Looks at the curve's own tolerance and at its first member, so a change to either counts. The
// first member id must name a string in the same store.
std::vector<double> xf_probe_comp_crv(XfStore &s, int id)
{
    const comp_crv *c = s.rec<comp_crv>(id);
    const string *m = s.rec<string>(c->curve_ids[0]);
    return {c->tolerance, m->sections[0].points[0]};
}

std::vector<double> xf_probe_view_3d(XfStore &s, int id)
{
    const view_3d *v = s.rec<view_3d>(id);
    return {v->origin[0], v->scale};
}

std::vector<double> xf_probe_constraint(XfStore &s, int id)
{
    return {s.rec<gco_constraint>(id)->con_geoms[0]->help_point[0]};
}

std::vector<double> xf_probe_sketch(XfStore &s, int id)
{
    return {s.rec<sketch>(id)->cpln[0]};
}

std::vector<double> xf_probe_cst(XfStore &s, int id)
{
    return {s.rec<cst>(id)->cst_pt_blk[0].cst_pt[0]};
}

std::vector<double> xf_probe_cylinder(XfStore &s, int id)
{
    const cylinder *c = s.rec<cylinder>(id);
    return {c->radius, c->centre_point[0]};
}

// The cast holds only because the table's row builds the generator as a STRING; another curve kind
// would need another probe.
std::vector<double> xf_probe_tcylinder(XfStore &s, int id)
{
    const string *g = static_cast<const string *>(s.rec<tcylinder>(id)->generator->curve);
    return {g->sections[0].points[0]};
}

std::vector<double> xf_probe_plane(XfStore &s, int id)
{
    const plane *p = s.rec<plane>(id);
    return {p->org[0], p->c};
}

// The design has to be in the store before its mass properties can be set, as the attribute is
// addressed by entry id.
int xf_make_design_with_mprops(XfStore &s)
{
    int id = s.add(DESIGN, create_design(-1));
    const double mp[5] = {1, 1, 1, 0, 0};
    set_mprops_attribute(s.e(), id, mp, 5);
    return id;
}

// The composite refers to its member by id, so the string is added first. The id returned is the
// composite's, and the ranges in xf_run_column therefore cover the composite's entry but not the
// member's.
int xf_make_member_composite(XfStore &s)
{
    int m = s.add(STRING, create_string(302, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0, 304));
    const int32_t ids[1] = {m}, dirs[1] = {1}, cont[1] = {0};
    return s.add(COMP_CRV, create_comp_crv(3700, 1, ids, dirs, cont, 0, 0.25));
}

// An entry with a header but no record, for kinds where the answer is expected to follow from the
// type code alone.
int xf_make_bare(XfStore &s, int type)
{
    return s.add(type, nullptr);
}

// The x of 1 is carried by the table's move to -2 * 1 + 5 = 3, so a probe that reads the first
// coordinate sees a clear change.
const double k_xf_o[3] = {1, 0, 0}, k_xf_x[3] = {1, 0, 0}, k_xf_y[3] = {0, 1, 0};
const double k_xf_map[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double k_xf_ditto_matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};

// The direction is a sign that a mirror reverses, 1 to -1; a plain move leaves it alone, so this
// probe depends on the table's move being a mirror.
std::vector<double> xf_probe_face(XfStore &s, int id)
{
    return {double(s.rec<face>(id)->dirn)};
}

// Ignores the id and reads entries 0 and 7, which must be vertices. That holds only if
// xf_make_cube filled a store that was empty before.
std::vector<double> xf_probe_solid(XfStore &s, int)
{
    return {s.rec<vertex>(0)->org[0], s.rec<vertex>(7)->org[1]};
}

// Reads a point for the move and an index from the first facet's loop, where a change in the
// loop's order would show.
std::vector<double> xf_probe_fsol(XfStore &s, int id)
{
    return {s.rec<fsol>(id)->points[1][0], double(s.rec<fsol>(id)->facets[0].loops[1])};
}

std::vector<double> xf_probe_fsol2(XfStore &s, int id)
{
    return {s.rec<fsol2>(id)->points[0].x};
}

std::vector<double> xf_probe_primsol(XfStore &s, int id)
{
    return {static_cast<prot *>(s.rec<psol>(id)->prim)->point1[0]};
}

// Reads the operation code and not an operand: under a mirror code 4 becomes 5, while operands
// keep their values.
std::vector<double> xf_probe_csg(XfStore &s, int id)
{
    return {double(s.rec<csol>(id)->operations[0][0])};
}

std::vector<double> xf_probe_dim2(XfStore &s, int id)
{
    return {s.rec<dimension2>(id)->text[0]->origin[0]};
}

std::vector<double> xf_probe_hatch(XfStore &s, int id)
{
    return {s.rec<xhatch>(id)->angle};
}

// The point is filled in after creation, with x = 1 for the probe to follow.
int xf_make_fsol2(XfStore &s)
{
    fsol2 *f = create_fsol2(2861, 1, 0);
    f->points[0] = {1.0, 0.0, 0.0};
    return s.add(FSOL2, f);
}

// The solid is created first and its primitive attached afterwards. The probe casts prim to prot,
// so what is attached here must stay a prot. Its first point p1 has x = 1, the value the probe
// reads.
int xf_make_prot(XfStore &s)
{
    const double p1[3] = {1, 0, 0}, p2[3] = {1, 0, 1};
    const int32_t none[1] = {0};
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    feature_info *fi = create_feature_info(PSOL_FULL, 1, 0, none, 0, none, none, p1, x, y, 0, none, 0, none);
    psol *p = create_psol(PSOL_FULL, 3);
    p->prim = create_prot(PSOL_FULL, fi, p1, p2, 1.0, "r", 1.0, "r", 1.0, "h");
    free_feature_info(&fi);
    return s.add(PRIMSOL, p);
}

// A single operation with code 4, one of the two codes that a mirror swaps. With a code such as 1,
// which a mirror keeps, the row could not show a change.
int xf_make_split_csg(XfStore &s)
{
    const int32_t ops[3] = {4, -1, -1}, status[1] = {0};
    return s.add(CSGSOL, create_csol(2800, 1, ops, status, 0, nullptr));
}

// The realm is set after add because the header it belongs to is made there. The text must exist
// too, since the probe reads the origin of text 0.
int xf_make_dim2(XfStore &s)
{
    dimension2 *d = create_dimension2(-1);
    xf_dim2_add_text(d, 1, 0, 0);
    int id = s.add(DIMENSION2, d);
    s.e()[id].header->realm = 'd';
    return id;
}

int xf_make_hatch(XfStore &s)
{
    xhatch *h = create_xhatch(-1);
    h->angle = 0.5;
    return s.add(X_HATCH, h);
}

// Changed (c) or unchanged (u) with result 0, or refused (-1, unchanged).
const XfCell c0 = {0, true}, u0 = {0, false}, no = {-1, false};

// The cells stand in the order entity, range, draft ditto, full. Refusals occur only in the first
// and last columns: the two range functions answer 0 for a kind they do not handle and leave it as
// it is. The text row shows the difference: {c0, u0, c0, c0} means that transform_entity_range
// passes over a text without an error, while the other three move it.
const XfDispatchRow k_xf_dispatch_rows[] = {
    {"point",
     [](XfStore &s) { return s.add(POINT, create_point(100, 1.0, 2.0, 3.0)); },
     xf_probe_point,
     {c0, c0, c0, c0}},
    {"text",
     [](XfStore &s) {
         return s.add(
             TEXT, create_text(500, 1, 1.0, 2.0, 0.0, 'l', 'b', 'n', 'n', 4.0, 1.0, 0.0, 2.5, 0.0, 1.5, 0.0, 1, "F"));
     },
     xf_probe_text,
     {c0, u0, c0, c0}},
    {"design", xf_make_design_with_mprops, xf_probe_design, {no, u0, u0, c0}},
    {"espace",
     [](XfStore &s) { return s.add(ESPACE, create_espace(1800, "A", k_xf_o, k_xf_o, k_xf_map)); },
     xf_probe_espace,
     {c0, c0, u0, c0}},
    {"edge", [](XfStore &s) { return s.add(EDGE, create_edge(-1)); }, xf_no_probe, {no, u0, u0, u0}},
    {"ditto",
     [](XfStore &s) { return s.add(DITTO, create_ditto(2710, 0, 1.0, k_xf_ditto_matrix)); },
     xf_probe_ditto,
     {no, u0, u0, c0}},
    {"composite", xf_make_member_composite, xf_probe_comp_crv, {c0, c0, c0, c0}},
    {"view_3d",
     [](XfStore &s) { return s.add(VIEW_3D, create_view_3d(3401, "V", k_xf_o, k_xf_x, k_xf_y)); },
     xf_probe_view_3d,
     {no, u0, u0, c0}},
    {"expression",
     [](XfStore &s) { return s.add(EXPRESSION, create_expression(3600, 0, "a=1", 1.0, 0.0, 2.0)); },
     xf_no_probe,
     {u0, u0, u0, u0}},
    {"constraint",
     [](XfStore &s) {
         Constraint_geometry *g = create_constraint_geometry(3500, 1, 0, 0, 1, k_xf_o, 0.0);
         gco_constraint *c = create_gco_constraint(3500, 1, 1, &g);
         free(g);
         return s.add(CONSTRAINT, c);
     },
     xf_probe_constraint,
     {c0, u0, u0, c0}},
    {"sketch",
     [](XfStore &s) {
         // The plane is given as an origin (1, 0, 0) followed by two axis directions; the probe
         // reads the origin's x.
         const double cpln[9] = {1, 0, 0, 1, 0, 0, 0, 1, 0};
         return s.add(SKETCH, create_sketch(3400, cpln, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, 0, nullptr));
     },
     xf_probe_sketch,
     {c0, u0, u0, c0}},
    {"cst",
     [](XfStore &s) {
         const cst_point_code code = {0, 0, 0};
         return s.add(CST, create_cst(2900, 1, 0, &code, k_xf_o));
     },
     xf_probe_cst,
     {c0, c0, u0, c0}},
    {"cylinder",
     [](XfStore &s) { return s.add(CYLINDER, create_cylinder(3002, 1.0, k_xf_o)); },
     xf_probe_cylinder,
     {c0, c0, u0, c0}},
    {"tcylinder",
     [](XfStore &s) {
         string *d = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
         // The generator starts at x = 1, and that is the coordinate xf_probe_tcylinder reads
         // back.
         string *g = create_string(302, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0, 304);
         tcylinder *t = create_tcylinder(1100, 0.0, 1.0, STRING, &d, STRING, &g);
         free_string(&d);
         free_string(&g);
         return s.add(TCYLINDER, t);
     },
     xf_probe_tcylinder,
     {c0, c0, u0, c0}},
    {"plane", [](XfStore &s) { return s.add(PLANE, create_plane(-1)); }, xf_probe_plane, {c0, c0, c0, c0}},
    {"face",
     [](XfStore &s) { return s.add(FACE, create_face(2100, 0, -1, 0, 0, 1)); },
     xf_probe_face,
     {c0, c0, c0, c0}},
    {"brep solid", xf_make_cube, xf_probe_solid, {no, u0, u0, c0}},
    {"fcetsol", [](XfStore &s) { return s.add(FCETSOL, xf_tetra(0)); }, xf_probe_fsol, {c0, c0, c0, c0}},
    {"fsol2", xf_make_fsol2, xf_probe_fsol2, {c0, c0, c0, c0}},
    {"primsol", xf_make_prot, xf_probe_primsol, {c0, c0, c0, c0}},
    {"csgsol", xf_make_split_csg, xf_probe_csg, {c0, c0, c0, c0}},
    {"dimension2", xf_make_dim2, xf_probe_dim2, {c0, u0, c0, c0}},
    {"x_hatch", xf_make_hatch, xf_probe_hatch, {c0, u0, c0, c0}},
    {"old dimension", [](XfStore &s) { return xf_make_bare(s, DIMENSION); }, xf_no_probe, {no, u0, u0, no}},
    {"drawing", [](XfStore &s) { return s.add(DRAWING, create_drawing(-1)); }, xf_no_probe, {no, u0, u0, no}},
    {"group", [](XfStore &s) { return s.add(GROUP, create_detail(2)); }, xf_no_probe, {no, u0, u0, no}},
    {"material", [](XfStore &s) { return s.add(MATERIAL, create_material(-1)); }, xf_no_probe, {no, u0, u0, no}},
    {"code 43", [](XfStore &s) { return xf_make_bare(s, 43); }, xf_no_probe, {no, u0, u0, no}},
    {"code 200", [](XfStore &s) { return xf_make_bare(s, 200); }, xf_no_probe, {no, u0, u0, no}},
};

// Test names may not contain spaces, so names such as "brep solid" pass through xf_test_name
// first. The results must also differ from row to row, because GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Kinds, XfDispatchTable, testing::ValuesIn(k_xf_dispatch_rows),
                         [](const testing::TestParamInfo<XfDispatchRow> &i) { return xf_test_name(i.param.name); });

}  // namespace

TEST(XfDispatchRanges, EmptyRangeAndSummedFailures)
{
    XfStore st;
    int p = st.add(POINT, nullptr);  // no record: fails
    int t = st.add(TCYLINDER, create_tcylinder(-1));
    st.rec<tcylinder>(t)->ent_type = STRING;  // type word disagrees: fails
    int q = st.add(POINT, create_point(100, 1.0, 0.0, 0.0));
    // A range whose ends are equal, and one whose end lies before its start, both count as empty:
    // the answer is 0 and nothing moves. The point with id 2 lies between the ends of the reversed
    // range 3 to 1 and still has x = 1.
    EXPECT_EQ(transform_entity_range(st.e(), 2, 2, k_xf_table_move), 0);
    EXPECT_EQ(transform_entity_range(st.e(), 3, 1, k_xf_table_move), 0);
    EXPECT_DOUBLE_EQ(st.rec<point>(q)->x, 1.0);
    // Capturing starts here, so the text searched below comes from the one call that fails.
    ProgressCapture log;
    // The range covers ids 0, 1 and 2. Two of them fail, and the answer is the negated count, -2.
    // The good point comes after both failures and is still moved, to -2 * 1 + 5 = 3, so a failure
    // does not stop the loop.
    EXPECT_EQ(transform_entity_range(st.e(), p, q + 1, k_xf_table_move), -2);
    EXPECT_DOUBLE_EQ(st.rec<point>(q)->x, 3.0);
    // Each failure is named by its id.
    EXPECT_NE(log.text().find("POINT entity gco id 0 (he_id 100) could not be transformed"), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("TCYLINDER entity gco id 1 (he_id 101) could not be transformed"), std::string::npos)
        << log.text();
}

// A drawing text of a draft ditto: moved as a point, its base angle turned
// with its drawing (counter-clockwise by a when p.M turns points by a) and
// brought below pi by one pi at most.
TEST(XfDispatchRanges, DraftDittoTextBaseAngle)
{
    // The sums are 3.0 + 0.5 = 3.5, which is above pi and drops to about 0.358; 3.0 + 0.1 = 3.1,
    // just below pi and kept; 0 for no turn; and 1.0 - 0.25 = 0.75 for a clockwise turn.
    struct Row {
        double base, turn, want;
    } rows[] = {{3.0, 0.5, 3.5 - 3.141592653589793}, {3.0, 0.1, 3.1}, {0.0, 0.0, 0.0}, {1.0, -0.25, 0.75}};
    for (const Row &r : rows) {
        XfStore st;
        int id = st.add(
            TEXT, create_text(500, 1, 1.0, 0.0, 0.0, 'l', 'b', 'n', 'n', 4.0, 1.0, 0.0, 2.5, r.base, 1.5, 0.0, 1, "F"));
        // The drawing turns by r.turn: (1, 0, 0) goes to (cos, sin, 0).
        double c = std::cos(r.turn), s = std::sin(r.turn);
        // Each of the first three rows is the image of an axis and the last is the shift, so the
        // text's origin (1, 0, 0) lands on (c, s, 7).
        const double m[12] = {c, s, 0, -s, c, 0, 0, 0, 1, 0, 0, 7};
        ASSERT_EQ(transform_dditto(st.e(), 0, 1, m), 0);
        EXPECT_NEAR(st.rec<text>(id)->params.base_angle, r.want, 1e-15) << r.base << " " << r.turn;
        EXPECT_NEAR(st.rec<text>(id)->origin.x, c, 1e-15);
        EXPECT_NEAR(st.rec<text>(id)->origin.y, s, 1e-15);
        EXPECT_NEAR(st.rec<text>(id)->origin.z, 7.0, 1e-15);
        // The turn goes into the base angle alone. If the orientation were turned as well, this
        // element would be sin(turn), about 0.479 in the first row, and the text would be rotated
        // twice.
        EXPECT_DOUBLE_EQ(st.rec<text>(id)->orient[0][1], 0.0);
    }
}

TEST(XfDispatchRanges, MirrorOnlyStepsOfTheSingleEntity)
{
    XfStore st;
    int f = st.add(FACE, create_face(2100, 0, 0, 0, 0, 1));
    // The mirror reverses the face's direction from 1 to -1. The plain move that follows must
    // leave it at -1, which shows that the flip depends on the handedness of the matrix and is not
    // made on every call.
    EXPECT_EQ(transform_entity(&st.e()[f], k_xf_table_move), 0);
    EXPECT_EQ(st.rec<face>(f)->dirn, -1);
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    EXPECT_EQ(transform_entity(&st.e()[f], move), 0);
    EXPECT_EQ(st.rec<face>(f)->dirn, -1);

    // Each row is an operation code followed by two operands. The first two rows hold the codes a
    // mirror swaps, 4 and 5, and the third holds code 1, which it keeps.
    const int32_t ops[3][3] = {{4, 1, 2}, {5, 3, 4}, {1, 5, 6}};
    const int32_t status[3] = {0, 0, 0};
    int c = st.add(CSGSOL, create_csol(2800, 3, &ops[0][0], status, 0, nullptr));
    EXPECT_EQ(transform_entity(&st.e()[c], k_xf_table_move), 0);
    const csol *rd = st.rec<csol>(c);
    EXPECT_EQ(rd->operations[0][0], 5);
    EXPECT_EQ(rd->operations[1][0], 4);
    EXPECT_EQ(rd->operations[2][0], 1);
    // Operands are not touched by the swap, even though the values 4 and 5 also occur among them
    // in the later rows.
    EXPECT_EQ(rd->operations[0][1], 1);
}
