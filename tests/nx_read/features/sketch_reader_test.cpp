// The sketch reader over the stand-in's sketches: the SKETCH entry with its
// plane, geometry, dimensions and constraints; the dimension and constraint
// code tables; objects already in the store referred to; rejected sketches
// leaving the store as it was; one failing dimension or constraint left out
// while the sketch stays. Lengths are the part's millimetres; the arc's
// length is checked against Open CASCADE's.
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/sketch_objects.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/sketch_dimensions.h"
#include "nx_read/features/sketch_reader.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_sketch_example.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the sketch reader over a part built anew for each fixture test and compares the store's
// entries with the NX tags kept from building it. Tests reach the reader by two ways: read_all()
// scans the part and finds the one SKETCH entry, while direct calls to RD_sketch_UG read a single
// sketch and leave its header to the test. From the sketch record the checks follow the id lists
// into the store for geometry, dimensions, constraints, expressions and prisms. Entries that the
// reader should find, such as a line, an expression or a prism, have to be in the store before it
// runs. The code tables are tested on their own, without a part.
const double kSketchPi = 3.14159265358979323846;

// Tests share the store and the log of NxReadTest. The example part is made in SetUp, so a test
// may change the sketch's subtype, add sketches or close the part without touching the next test.
class SketchReader : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // The cache is reached through free functions, not through the fixture, so it is emptied
        // on both sides of a test; values of one part cannot then answer for another.
        reset_feature_parameter_cache();
        // A fatal failure here makes googletest skip the test body, so no test runs on an ex_ that
        // was not filled.
        ASSERT_EQ(0, nxb_build_sketch_example(path("s.prt"), &ex_, false));
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        NxReadTest::TearDown();
    }
    // The only SKETCH entry of the store, or -1.
    int sketch_entry() const
    {
        // Both failures are negative: no sketch gives -1, and a second one gives -2. With sketches
        // at entries 3 and 7, found goes -1, 3, -2, so ASSERT_GE(s, 0) stops the test in either
        // case.
        int found = -1;
        // An entry may still be without a header, so the pointer is tested before the type is
        // read.
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == SKETCH)
                found = found < 0 ? i : -2;
        return found;
    }
    // The casts here and below check nothing. The id must come from sketch_entry(), from the
    // matching list of the sketch record, or from an entry whose kind the test knows by position.
    const sketch *record(int id) const { return static_cast<const sketch *>(store_.gco_data[id].entity); }
    const dimension2 *dim(int id) const { return static_cast<const dimension2 *>(store_.gco_data[id].entity); }
    const gco_constraint *con(int id) const { return static_cast<const gco_constraint *>(store_.gco_data[id].entity); }
    // The header the caller of RD_sketch_UG gives the sketch's entry.
    void own(int id, tag_t k)
    {
        // The tag is kept in he_id as a signed 32-bit number, which is why comparisons with NX
        // tags cast the tag first.
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, SKETCH, 0, 'm', 'y', 'y', 'n');
        store_.gco_data[id].he_id = (int32_t)k;
    }
    // Returns what sketch_entry() finds, so callers must check for a negative result before
    // indexing the store. The checks inside are EXPECT because googletest's ASSERT macros return
    // without a value and cannot be used in a function returning int.
    int read_all()
    {
        // The next free id starts at the store's count and must end there too; a difference would
        // mean that the reader added entries without advancing the id, or the reverse.
        int next = store_.num_ents;
        EXPECT_EQ(0, RD_sketches_UG(&store_, &next));
        EXPECT_EQ(next, store_.num_ents);
        return sketch_entry();
    }
    // Tags of the example's sketch, lines, arc, point and dimensions, in the order in which the
    // reader is expected to list them.
    nxb_sketch_example ex_;
};

TEST_F(SketchReader, ExampleSketchArrivesWithPlaneGeometryDimensionsAndConstraints)
{
    const int s = read_all();
    ASSERT_GE(s, 0);
    const gco_data &e = store_.gco_data[s];
    EXPECT_EQ(0, e.header->layer_number);
    EXPECT_EQ('n', e.header->usage);
    EXPECT_EQ((int32_t)ex_.sketch, e.he_id);
    // The string belongs to the caller and is released with free, not delete.
    char *tag = get_tag_attribute(store_.gco_data, s);
    ASSERT_NE(nullptr, tag);
    EXPECT_STREQ("SKETCH_000", tag);
    std::free(tag);
    const sketch *k = record(s);
    // The record holds the plane as a point followed by two axes: origin (0, 0, 0), then x, then
    // y.
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(plane[i], k->cpln[i]) << i;
    EXPECT_EQ(0, k->no_of_prims);  // used by no feature

    // Geometry in NX's order: four lines, the arc, the point.
    ASSERT_EQ(6, k->no_of_geoms);
    const int types[6] = {STRING, STRING, STRING, STRING, CONIC, POINT};
    const tag_t tags[6] = {ex_.lines[0], ex_.lines[1], ex_.lines[2], ex_.lines[3], ex_.arc, ex_.point};
    for (int i = 0; i < 6; i++) {
        // The sketch takes its entry before its geometry is read, so geometry made by this call
        // has higher ids than the sketch.
        const int g = k->geom_ids[i];
        ASSERT_GT(g, s) << i;
        EXPECT_EQ(types[i], store_.gco_data[g].header->entity_type) << i;
        EXPECT_EQ('g', store_.gco_data[g].header->usage) << i;
        EXPECT_EQ((int32_t)tags[i], store_.gco_data[g].he_id) << i;
    }

    ASSERT_EQ(4, k->no_of_dim2s);
    ASSERT_EQ(3, k->no_of_cons);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(DIMENSION2, store_.gco_data[k->dim2_ids[i]].header->entity_type);
        EXPECT_EQ((int32_t)ex_.dimensions[i], store_.gco_data[k->dim2_ids[i]].he_id);
        // exp_ids runs parallel to dim2_ids, with -1 where a dimension has no expression entry.
        EXPECT_EQ(-1, k->exp_ids[i]);  // the part's expressions are not in the store
    }
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(CONSTRAINT, store_.gco_data[k->con_ids[i]].header->entity_type);
    EXPECT_TRUE(logged("SKETCH SKETCH_000 STATUS : "));

    // The values, in millimetres: the rectangle's width, the radius, the
    // arc's length (Open CASCADE's measure of the same arc) and the height
    // of the arc's centre.
    gp_Circ circle(gp_Ax2(gp_Pnt(20, 30, 0), gp_Dir(0, 0, 1)), 10);
    // The angles are in radians. From 200 to 340 degrees is a sweep of 140 degrees, so at radius
    // 10 the length is 10 * 140 * pi / 180, about 24.43 mm.
    Handle(Geom_TrimmedCurve) arc =
        GC_MakeArcOfCircle(circle, 200 * kSketchPi / 180, 340 * kSketchPi / 180, true).Value();
    const double arc_length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(arc));
    const double want[4] = {40, 10, arc_length, 30};
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(1, dim(k->dim2_ids[i])->nvals);
        // The tolerance is relative: for the width of 40 it is 4e-8 mm.
        EXPECT_NEAR(want[i], dim(k->dim2_ids[i])->value[0], 1e-9 * want[i]) << i;  // mm
        EXPECT_EQ('y', dim(k->dim2_ids[i])->associative);
    }
}

TEST_F(SketchReader, DimensionsTakeTheirKindsAndDatums)
{
    const int s = read_all();
    ASSERT_GE(s, 0);
    const sketch *k = record(s);
    ASSERT_EQ(4, k->no_of_dim2s);
    struct datum_case {
        int type, dim_point;
    };
    // The datums of the radius and perimeter rows are fillers and are not compared. In the other
    // rows dim_point is 1 for a start, 2 for an end and -1 for an arc's centre.
    struct dim_case {
        const char *what;
        int dim_type, sub_type, ndatum;
        datum_case datums[2];
    };
    const dim_case cases[4] = {
        {"horizontal from the left's end to the right's start", 0, 0, 2, {{2, 2}, {2, 1}}},
        {"radius of the arc", 1, 2, 1, {{0, 0}, {0, 0}}},
        {"perimeter of the arc", 3, -1, 2, {{0, 0}, {0, 0}}},
        {"vertical from the arc's centre", 0, 1, 2, {{2, -1}, {2, 1}}},
    };
    for (int i = 0; i < 4; i++) {
        const dim_case &c = cases[i];
        const dimension2 *d = dim(k->dim2_ids[i]);
        EXPECT_EQ(c.dim_type, d->dim_type) << c.what;
        EXPECT_EQ(c.sub_type, d->sub_type) << c.what;
        ASSERT_EQ(c.ndatum, d->ndatum) << c.what;
        EXPECT_EQ(1, d->ntext) << c.what;
        EXPECT_EQ(1, d->text[0]->text_type) << c.what;
        if (i == 1)
            continue;  // a radius's object is taken whole: no datum type of an end
        // The perimeter, row 2, has two datums by count, but their types and points are not
        // checked.
        for (int j = 0; j < 2 && i != 2; j++) {
            EXPECT_EQ(c.datums[j].type, d->datum[j]->type) << c.what << " datum " << j;
            EXPECT_EQ(c.datums[j].dim_point, d->datum[j]->dim_point) << c.what << " datum " << j;
        }
    }
    // The datums name the sketch's own entries: the lines and the arc.
    EXPECT_EQ(k->geom_ids[3], dim(k->dim2_ids[0])->datum[0]->he_id);
    // A datum's he_id is an entry number of the store, unlike the he_id of a store entry, which
    // holds the NX tag.
    EXPECT_EQ(k->geom_ids[1], dim(k->dim2_ids[0])->datum[1]->he_id);
    EXPECT_EQ(k->geom_ids[4], dim(k->dim2_ids[1])->datum[0]->he_id);
    EXPECT_EQ(k->geom_ids[4], dim(k->dim2_ids[3])->datum[0]->he_id);
}

TEST_F(SketchReader, ConstraintsKeepTheirObjectsVerticesAndHelpPoints)
{
    const int s = read_all();
    ASSERT_GE(s, 0);
    const sketch *k = record(s);
    ASSERT_EQ(3, k->no_of_cons);
    // geom is a position in the sketch's geom_ids: 0 to 3 are the lines, 4 the arc, 5 the point.
    // The coincident row thus joins vertex 2 of the first line to vertex 1 of the second.
    struct geom_case {
        int geom, vertex, use_help;
        double help[3];
    };
    struct con_case {
        const char *what;
        int type;
        geom_case geoms[2];
    };
    const con_case cases[3] = {
        {"coincident", 11, {{0, 2, 0, {0, 0, 0}}, {1, 1, 0, {0, 0, 0}}}},
        {"tangent", 16, {{4, 0, 0, {0, 0, 0}}, {2, 0, 0, {0, 0, 0}}}},
        {"point on curve", 14, {{5, 0, 0, {0, 0, 0}}, {2, 0, 1, {10, 20, 0}}}},
    };
    for (int i = 0; i < 3; i++) {
        const con_case &c = cases[i];
        const gco_constraint *r = con(k->con_ids[i]);
        EXPECT_EQ(c.type, r->type) << c.what;
        ASSERT_EQ(2, r->no_of_geoms) << c.what;
        for (int j = 0; j < 2; j++) {
            const Constraint_geometry *g = r->con_geoms[j];
            EXPECT_EQ(k->geom_ids[c.geoms[j].geom], g->geom_id) << c.what << " " << j;
            EXPECT_EQ(c.geoms[j].vertex, g->vertex_type) << c.what << " " << j;
            EXPECT_EQ(0, g->vertex_index) << c.what << " " << j;
            EXPECT_EQ(c.geoms[j].use_help, g->use_help) << c.what << " " << j;
            // Compared even where use_help is 0, so an unused help point must be zero and not left
            // unset.
            for (int m = 0; m < 3; m++)
                EXPECT_DOUBLE_EQ(c.geoms[j].help[m], g->help_point[m]) << c.what << " " << j;  // mm
        }
    }
}

TEST(SketchCodes, DimensionAndConstraintTablesMapNxCodes)
{
    struct dim_row {
        int code, dim_type, sub_type, ndatum, known;
    };
    // The last three rows are codes just outside the known runs 17 to 23 and 36. They return 0 but
    // still set the outputs, to -1, -1 and 2.
    const dim_row dims[] = {{17, 1, 2, 1, 1},   {18, 1, 3, 1, 1},   {19, 0, 0, 2, 1},  {20, 0, 1, 2, 1},
                            {21, 0, 4, 2, 1},   {22, 0, 5, 2, 1},   {23, 2, -1, 2, 1}, {36, 3, -1, 2, 1},
                            {16, -1, -1, 2, 0}, {24, -1, -1, 2, 0}, {37, -1, -1, 2, 0}};
    for (const dim_row &r : dims) {
        // No row expects 9, so an output that the function leaves unwritten shows as a mismatch.
        int t = 9, s = 9, n = 9;
        EXPECT_EQ(r.known, sketch_dimension_kind(r.code, &t, &s, &n)) << r.code;
        EXPECT_EQ(r.dim_type, t) << r.code;
        EXPECT_EQ(r.sub_type, s) << r.code;
        EXPECT_EQ(r.ndatum, n) << r.code;
    }
    // Some codes keep their number, but 30 to 33 become 17 to 20 while NX's own 17 and 20 give 0;
    // passing unknown codes through would confuse the two.
    const int cons[][2] = {{0, 0},   {1, 1},   {11, 11}, {14, 14}, {16, 16}, {17, 0}, {20, 0}, {29, 0},
                           {30, 17}, {31, 18}, {32, 19}, {33, 20}, {34, 0},  {36, 0}, {37, 0}, {-1, 0}};
    for (const auto &c : cons)
        EXPECT_EQ(c[1], sketch_constraint_type(c[0])) << c[0];
    // Type 70 is divided by its subtype into edge, face and body. The last two rows have no
    // counterpart and give 0.
    const int kinds[][3] = {{2, 0, POINT}, {3, 0, STRING}, {5, 0, CONIC},    {6, 3, CONIC}, {9, 0, PCURVE},
                            {70, 3, EDGE}, {70, 2, FACE},  {70, 0, BREPSOL}, {15, 0, 0},    {205, 0, 0}};
    for (const auto &k : kinds)
        EXPECT_EQ(k[2], map_ug_geom_type_to_gco(k[0], k[1])) << k[0] << "/" << k[1];
}

TEST_F(SketchReader, AConstraintOnASplineDefiningPointKeepsItsIndex)
{
    // A spline of four poles (order 3) in a sketch of its own on XY.
    const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1};
    const double poles[16] = {0, 50, 0, 1, 10, 60, 0, 1, 20, 50, 0, 1, 30, 60, 0, 1};
    tag_t spline = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_spline(4, 3, knots, poles, &spline, nullptr, nullptr));
    char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_001";
    // NX takes the two axes first and the origin last, the reverse of the order in the sketch
    // record.
    const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t open = NULL_TAG, k = NULL_TAG, c = NULL_TAG;
    ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &open));
    ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 1, &k));
    ASSERT_EQ(0, UF_SKET_add_objects(k, 1, &spline));
    // Zeroed, so the first object carries no help data.
    UF_SKET_con_geom_t g[2] = {};
    g[0].geom_tag = spline;
    g[0].vertex_type = 4;
    g[0].vertex_index = 2;
    g[1].geom_tag = spline;
    g[1].vertex_type = 1;
    // An index on a vertex that is no defining point: the 5 must arrive as 0, whereas the 2 of the
    // first object is kept.
    g[1].vertex_index = 5;
    g[1].help_kind = 2;
    g[1].help_parameter = 0.25;
    ASSERT_EQ(0, UF_SKET_create_geometric_constraint(k, 1, 2, g, &c));
    ASSERT_EQ(0, UF_SKET_terminate_sketch());

    int next = store_.num_ents;
    // The store is empty, so the sketch becomes entry 0, which own() and record() below rely on.
    ASSERT_EQ(0, RD_sketch_UG(&store_, &next, k, name));
    own(0, k);
    const sketch *r = record(0);
    ASSERT_EQ(1, r->no_of_geoms);
    EXPECT_EQ(PCURVE, store_.gco_data[r->geom_ids[0]].header->entity_type);
    ASSERT_EQ(1, r->no_of_cons);
    const gco_constraint *rc = con(r->con_ids[0]);
    EXPECT_EQ(1, rc->type);
    ASSERT_EQ(2, rc->no_of_geoms);
    EXPECT_EQ(4, rc->con_geoms[0]->vertex_type);
    EXPECT_EQ(2, rc->con_geoms[0]->vertex_index);
    EXPECT_EQ(1, rc->con_geoms[1]->vertex_type);
    EXPECT_EQ(0, rc->con_geoms[1]->vertex_index);
    EXPECT_EQ(2, rc->con_geoms[1]->use_help);
    // Help of kind 2 is a curve parameter and arrives in help_parm; the point on curve of the
    // example uses kind 1 and help_point.
    EXPECT_DOUBLE_EQ(0.25, rc->con_geoms[1]->help_parm);
}

TEST_F(SketchReader, ALineAlreadyInTheStoreIsReferredToNotReadAgain)
{
    const int line = add_gco_entry(&store_);
    ASSERT_EQ(0, RD_line_UG(ex_.lines[2], &store_.gco_data[line]));
    store_.gco_data[line].header = create_entity_header(HEADER_FIELDS, STRING, 1, 'm', 'y', 'y', 'n');
    // The tag in he_id is what ties this entry to the sketch's line; it has to be set before the
    // read.
    store_.gco_data[line].he_id = (int32_t)ex_.lines[2];
    const int s = read_all();
    ASSERT_GE(s, 0);
    const sketch *k = record(s);
    EXPECT_EQ(line, k->geom_ids[2]);
    // One entry of the line only: five geometry entries were made, not six.
    int strings = 0;
    for (int i = 0; i < store_.num_ents; i++)
        strings += store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == STRING &&
                   store_.gco_data[i].he_id == (int32_t)ex_.lines[2];
    EXPECT_EQ(1, strings);
    // The line, the sketch, five new geometry entries, four dimensions and three constraints: 14.
    EXPECT_EQ(1 + 1 + 5 + 4 + 3, store_.num_ents);
}

TEST_F(SketchReader, AnExpressionInTheStoreIsListedWithItsDimension)
{
    int code = 0;
    UF_SKET_dim_object_t o1, o2;
    double origin[3];
    tag_t exp = NULL_TAG;
    // Asked only for the tag of the expression behind the second dimension, the radius; the entry
    // made below carries that tag so the reader can match it.
    ASSERT_EQ(0, UF_SKET_read_dimension(ex_.sketch, ex_.dimensions[1], &code, &o1, &o2, origin, &exp));
    const int e = add_gco_entry(&store_);
    store_.gco_data[e].header = create_entity_header(HEADER_FIELDS, EXPRESSION, 0, 'm', 'y', 'y', 'n');
    store_.gco_data[e].entity = create_expression(EXPRESSION_FULL, 0, "p2=10", 10.0, 0.0, 0.0);
    store_.gco_data[e].he_id = (int32_t)exp;
    const int s = read_all();
    ASSERT_GE(s, 0);
    const sketch *k = record(s);
    ASSERT_EQ(4, k->no_of_dim2s);
    const int want[4] = {-1, e, -1, -1};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(want[i], k->exp_ids[i]) << i;
}

TEST_F(SketchReader, RejectedSketchesLeaveTheStoreAsItWas)
{
    struct reject_case {
        int subtype;
        const char *line;
    };
    const reject_case cases[2] = {{0, "<FEAT> SKETCH INFO : name SKETCH_000 : Pre-V13 Sketch REJECTED"},
                                  {2, "<FEAT> SKETCH INFO : name SKETCH_000 : Extracted Sketch REJECTED"}};
    for (const reject_case &c : cases) {
        ASSERT_EQ(0, nx_test_set_sketch_subtype(ex_.sketch, c.subtype));
        const int before = store_.num_ents;
        int next = before;
        char name[UF_OBJ_NAME_BUFSIZE];
        // A direct call reports the rejection as -1, while the scan of the part below returns 0: a
        // rejected sketch is passed over and does not fail the whole read.
        EXPECT_EQ(-1, RD_sketch_UG(&store_, &next, ex_.sketch, name)) << c.subtype;
        EXPECT_EQ(before, next) << c.subtype;
        EXPECT_EQ(before, store_.num_ents) << c.subtype;
        EXPECT_TRUE(logged(c.line)) << c.subtype;
        ASSERT_EQ(0, RD_sketches_UG(&store_, &next));
        EXPECT_EQ(before, store_.num_ents) << c.subtype;
    }
}

TEST_F(SketchReader, AFailedSketchEnquiryGivesBackEveryEntry)
{
    // A line read before the failure stays; the sketch's own entries go,
    // and nothing with the sketch's tags is left for a later scan.
    const int before = store_.num_ents;
    // Armed just before the read, so that the failure falls on the reader's own enquiry and not on
    // a call made while building the part.
    nx_test_fail_next("UF_SKET_ask_sketch_status", NX_ERR_BAD_STATE);
    int next = before;
    char name[UF_OBJ_NAME_BUFSIZE];
    EXPECT_NE(0, RD_sketch_UG(&store_, &next, ex_.sketch, name));
    EXPECT_EQ(before, next);
    EXPECT_EQ(before, store_.num_ents);
    // Opening the sketch again shows that the reader closed it on its failure path; the call would
    // be refused with a sketch still open.
    EXPECT_EQ(0, UF_SKET_initialize_sketch(name, &ex_.sketch)) << "the sketch was left open";
    UF_SKET_terminate_sketch();
}

TEST_F(SketchReader, AFailingDimensionOrConstraintIsLeftOutAndTheSketchStays)
{
    // passes is the number of calls that succeed before the one that fails. With 2, the third
    // constraint is lost and two remain; with 0, the first of four dimensions is lost and three
    // remain.
    struct fail_case {
        const char *call;
        int passes, dims, cons;
    };
    const fail_case cases[2] = {{"UF_SKET_read_geometric_constraint", 2, 4, 2},  // the last constraint
                                {"UF_SKET_read_dimension", 0, 3, 3}};            // the first dimension
    for (const fail_case &c : cases) {
        // The part is kept but the store is emptied for each case; the sketch of the previous
        // round would otherwise be a second SKETCH entry and make read_all() return -2.
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        nx_test_fail_after(c.call, c.passes, NX_ERR_BAD_STATE);
        const int s = read_all();
        ASSERT_GE(s, 0) << c.call;
        EXPECT_EQ(c.dims, record(s)->no_of_dim2s) << c.call;
        EXPECT_EQ(c.cons, record(s)->no_of_cons) << c.call;
        EXPECT_EQ(6, record(s)->no_of_geoms) << c.call;
    }
}

TEST_F(SketchReader, ASketchExtrudedListsItsPrism)
{
    // A 10 x 10 square in a sketch of its own, extruded 0 to 5.
    const double corners[4][2] = {{100, 100}, {110, 100}, {110, 110}, {100, 110}};
    tag_t lines[4];
    for (int i = 0; i < 4; i++) {
        // The remainder leads the fourth line back to the first corner and closes the square.
        UF_CURVE_line_t l = {{corners[i][0], corners[i][1], 0}, {corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &lines[i]));
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_002";
    const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t open = NULL_TAG, k = NULL_TAG;
    ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &open));
    ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 1, &k));
    ASSERT_EQ(0, UF_SKET_add_objects(k, 4, lines));
    ASSERT_EQ(0, UF_SKET_terminate_sketch());
    // The newest SKETCH feature is this sketch's.
    tag_t feature = NULL_TAG;
    // The cycle starts from NULL_TAG and ends when NX gives it back. The example's own SKETCH
    // feature is met too, so the last match is kept, not the first.
    for (tag_t f = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        char *type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) == 0 && std::strcmp(type, "SKETCH") == 0)
            feature = f;
        UF_free(type);
    }
    ASSERT_NE(NULL_TAG, feature);
    nx_test_section_rule_t rule = {UF_SC_CURVE_FEATURE_CURVES, 1, &feature};
    nx_test_extrude_t x = {};
    x.n_rules = 1;
    // x only points at rule, and rule at feature, so both must live until the extrude is created.
    x.rules = &rule;
    x.direction[2] = 1;
    x.limits[0] = "0";
    x.limits[1] = "5";
    tag_t extrude = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_extrude(&x, &extrude));

    // The prism the extrude reader makes of it, under the feature's tag.
    const int prism = add_gco_entry(&store_);
    store_.gco_data[prism].header = create_entity_header(HEADER_FIELDS, PRIMSOL, 1, 'm', 'y', 'y', 'g');
    store_.gco_data[prism].entity = create_psol(PSOL_FULL, 8);
    // The extrude's tag links the prism to the sketch, so the prism must be stored under it before
    // the sketch is read.
    store_.gco_data[prism].he_id = (int32_t)extrude;
    int next = store_.num_ents;
    ASSERT_EQ(0, RD_sketch_UG(&store_, &next, k, name));
    // The prism was the last entry, so the sketch takes the one after it.
    own(prism + 1, k);
    const sketch *r = record(prism + 1);
    ASSERT_EQ(1, r->no_of_prims);
    EXPECT_EQ(prism, r->prim_ids[0]);
    EXPECT_EQ(4, r->no_of_geoms);
}

TEST_F(SketchReader, NoDisplayedPartLeavesTheStoreUnchanged)
{
    // Closes the part made in SetUp. With nothing displayed the scan counts as a success that adds
    // nothing, not as an error.
    ASSERT_EQ(0, UF_PART_close_all());
    int next = store_.num_ents;
    EXPECT_EQ(0, RD_sketches_UG(&store_, &next));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_EQ(0, next);
}

}  // namespace
