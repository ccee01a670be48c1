// Dump bodies of the solid, feature-history and material records, worked by
// hand in the text form: integers and doubles in decimal, characters as
// their codes ('a' is 97), strings as their length then their characters,
// a value with its expression text as the double then the string.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/dump/dump_solid_bodies.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_sample_store.h"
#include "tests/gco/dump/dump_stream_writer.h"

namespace {

template <typename R>
std::string flat_body(void (*put)(gco_file_writer *, const R *), const R *rd, int *status = nullptr)
{
    return flat(text_body_of(put, rd, status));
}

// The sample store's info 7: the id, edges 11 and 12, faces 21 and -1 with
// their flags 1 and 0, location (1, 2, 3), X and Y directions, reference 31
// and feature face 41.
const std::string kInfo = "7,2,11,12,2,21,-1,1,0,1,2,3,1,0,0,0,1,0,1,31,1,41";

class SolidBodies : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_gco_block(&store_, 1);
        ASSERT_EQ(make_solid_sample_store(&store_), 0);
    }
    void TearDown() override { free_gco_block(&store_); }
    // The n-th sample entity of a type.
    template <typename R>
    R *sample(int type, int n = 0)
    {
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header->entity_type == type && n-- == 0)
                return static_cast<R *>(store_.gco_data[i].entity);
        return nullptr;
    }
    psol *primitive(int kind)
    {
        for (int n = 0; psol *p = sample<psol>(PRIMSOL, n); n++)
            if (p->psol_type == kind)
                return p;
        return nullptr;
    }
    gco_block store_;
    ProgressCapture progress_;
};

}  // namespace

// The marker, 4 points and 2 facets; each point and each facet on a line of
// its own. A facet: its loop count, its normal, per loop the vertex count and
// the indexes, its colour. The four-sided facet marked -2 carries no loop.
TEST_F(SolidBodies, FacetedSolidPutsEveryPointAndFacetOnALine)
{
    EXPECT_EQ(text_body_of(put_fsol, sample<fsol>(FCETSOL)),
              "666999667,4,2\n"
              "0,0,0\n1,0,0\n0,1,0\n0,0,1\n"
              "1,0,0,-1,3,0,2,1,16777216\n"
              "-2,1,0,0,33554437\n");
    // Points, then normals, then facets (type 2, one loop, face 7, no
    // reference), then the face count and face 7's facet list.
    EXPECT_EQ(text_body_of(put_fsol2, sample<fsol2>(FSOL2)),
              "666999667,3,1\n"
              "0,0,0\n1,0,0\n0,1,0\n"
              "0,0,1\n0,0,1\n0,0,1\n"
              "2,1,7,-1,3,0,1,2,16777219,1\n"
              "7,1,0\n");
    EXPECT_EQ(text_body_of<fsol>(put_fsol, nullptr), "");
    EXPECT_EQ(text_body_of<fsol2>(put_fsol2, nullptr), "");
}

// 8, the kind, then the kind's body; a volume or facetted solid is its gco
// id alone; kinds without a body write 8 and the kind.
TEST(PrimitiveBodies, KindsWithoutARecord)
{
    struct Case {
        int kind;
        int32_t id;
        const char *expected;
    };
    const Case cases[] = {
        {14, 12, "8,14,12"}, {15, 3, "8,15,3"}, {0, 0, "8,0"}, {32, 0, "8,32"}, {-1, 0, "8,-1"},
    };
    for (const Case &c : cases) {
        psol p{};
        p.ent_type = PRIMSOL;
        p.psol_type = c.kind;
        p.prim_id = c.id;
        int status = 1;
        EXPECT_EQ(flat_body(put_psol, &p, &status), c.expected) << c.kind;
        EXPECT_EQ(status, 0) << c.kind;
    }
    EXPECT_EQ(flat_body<psol>(put_psol, nullptr), "");
}

TEST_F(SolidBodies, PrimitiveBodiesFollowTheirInfo)
{
    // Cylinder: both axis points, then radius1, radius2 and height with
    // their texts.
    EXPECT_EQ(flat_body(put_psol, primitive(3)), "8,3," + kInfo + ",1,2,3,1,2,13,1.5,2,r1,1.5,2,r1,10,1,h");
    // Linear sweep: one region of two loops (3 and 2 curves, each value 0
    // with the text "0.0"), region flag 1, the profile's plane; the
    // direction (0, 0, 2) stored at unit length; mode 1; the limits; the
    // start and end planes; two offsets and the taper; the end flag.
    EXPECT_EQ(flat_body(put_psol, primitive(8)),
              "8,8," + kInfo +
                  ",1,2,3,50,51,52,0,0,0,3,0.0,3,0.0,3,0.0,2,60,61,0,0,3,0.0,3,0.0,1,"
                  "0,0,0,1,0,0,0,1,0,"
                  "0,0,1,1,0,1,s,10,1,e,0,0,0,1,0,0,0,1,0,0,0,10,1,0,0,0,1,0,"
                  "0,3,0.0,0,3,0.0,3,5,taper,0");
    // Hole: sub-type, diameter, depth, tip angle, through flag, then the
    // countersink and counterbore values.
    EXPECT_EQ(flat_body(put_psol, primitive(16)),
              "8,16," + kInfo + ",1,5,1,d,8,2,dp,118,3,tip,0,0,3,0.0,9,2,cb,2,3,cbd,0,3,0.0");
    // Plane: a, b, c, d, origin, U and V without an info.
    EXPECT_EQ(flat_body(put_psol, primitive(10)), "8,10,0,0,1,10,0,0,0,1,0,0,0,1,0");
}

// The shell's own values, then its two face-thickness records, each written
// as a kind-31 body with its own info and one thickness per info face.
TEST_F(SolidBodies, ShellWritesEachFaceThicknessAsAThicknessBody)
{
    EXPECT_EQ(flat_body(put_psol, primitive(26)),
              "8,26," + kInfo + ",2,1,t,0,3,0.0,2," + kInfo + ",1,1.5,1,t,5,t*1.5," + kInfo + ",3,0.5,1,3,3,0.5");
}

// The blend flags, the tolerance, the edge count; the edge: its three
// integers, two values with texts, its point count and per point the radius
// with its text, the parameter, the flag and the value.
TEST_F(SolidBodies, VariableFilletWritesItsEdgesAndPoints)
{
    const std::string edge = "1,2,3,1,2,v1,2,2,v2,2,2,1,r,0,1,0.25,3,3,r+1,1,0,0.75";
    EXPECT_EQ(flat_body(put_psol, primitive(30)), "8,30," + kInfo + ",1,0,1,0,1,0.01,1," + edge);

    // A missing edge fails the body, but the edge after it is still written.
    pvfll *sample = static_cast<pvfll *>(primitive(30)->prim);
    fillet_edge *edges[] = {nullptr, sample->fillet_edges[0]};
    pvfll broken = *sample;
    broken.num_fillet_edges = 2;
    broken.fillet_edges = edges;
    int status = 0;
    EXPECT_EQ(flat_body<pvfll>(put_pvfll, &broken, &status), kInfo + ",1,0,1,0,1,0.01,2," + edge);
    EXPECT_EQ(status, -1);
    EXPECT_NE(progress_.text().find("variable fillet edge 0"), std::string::npos);

    // A missing point ends its edge's items.
    fillet_point *points[] = {edges[1]->fillet_points[0], nullptr};
    fillet_edge half = *edges[1];
    half.fillet_points = points;
    StreamWriter s(GCO_DUMP_TEXT);
    EXPECT_EQ(put_fillet_edge(&s.w, &half), -1);
    EXPECT_EQ(flat(s.text()), "1,2,3,1,2,v1,2,2,v2,2,2,1,r,0,1,0.25");
}

// The point constraint codes: hundreds and tens a vector each, units the
// curvature. One point (1, 2, 3), locked, then the values 4, 5, ...
TEST(PointConstraintBody, CodesDecideVectorsAndCurvature)
{
    struct Case {
        int code;
        const char *after_code;
    };
    const Case cases[] = {
        {111, "4,5,6,7,8,9,10"}, {100, "4,5,6"}, {10, "4,5,6"}, {5, "4"}, {0, ""},
    };
    const double values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const Case &c : cases) {
        const cst_point_code code[] = {{1, 0, c.code}};
        cst *rd = create_cst(CST_FULL, 1, 0, code, values);
        ASSERT_NE(rd, nullptr);
        std::string expected = "1,1,0,1,2,3,1," + std::to_string(c.code);
        if (*c.after_code)
            expected += std::string(",") + c.after_code;
        EXPECT_EQ(flat_body(put_cst, rd), expected) << c.code;
        free_cst(&rd);
    }
    EXPECT_EQ(flat_body<cst>(put_cst, nullptr), "");
}

TEST_F(SolidBodies, TreeConstraintSketchExpressionAndMaterial)
{
    // Version 4, two operations as triples, their statuses, one B-rep.
    EXPECT_EQ(flat_body(put_csol, sample<csol>(CSGSOL)), "4,2,1,3,4,2,-1,5,0,-2,1,8");
    // Two points: the first with two vectors and a curvature, the second
    // (not locked) with a curvature only; the direction inverted.
    EXPECT_EQ(flat_body(put_cst, sample<cst>(CST)), "1,2,1,1,2,3,1,111,1,0,0,0,1,0,0.5,4,5,6,0,5,0.25");
    // Type 4 between two geometries: id, vertex type and index, help kind,
    // help point and parameter.
    EXPECT_EQ(flat_body(put_constraint, sample<gco_constraint>(CONSTRAINT)),
              "8,4,2,61,1,0,0,0,0,0,0,62,2,1,1,7,8,9,0.5");
    // The plane, primitives, geometry, dimensions with their expressions,
    // constraints.
    EXPECT_EQ(flat_body(put_sketch, sample<sketch>(SKETCH)), "8,0,0,0,1,0,0,0,1,0,2,61,62,1,63,2,64,65,66,67,1,68");
    EXPECT_EQ(flat_body(put_expression, sample<expression>(EXPRESSION)), "8,0,7,p1=2*p0,2,0,10");
    // Name, family, type 3; three analysis parameters (a double, a float
    // written as a double, two integers); four render parameters (a text, a
    // character, a 16-bit value, and one left out as -1). A parameter: its
    // flag character, type, name, format character, item count, values.
    EXPECT_EQ(flat_body(put_material, sample<material>(MATERIAL)),
              "4,5,STEEL,5,METAL,3,"
              "3,97,1,7,DENSITY,100,1,7.85,97,2,7,POISSON,102,1,0.25,97,3,5,GRADE,105,2,4,5,"
              "4,114,4,6,FINISH,116,1,4,grey,114,5,4,MARK,99,1,120,114,6,5,SHINE,115,1,7,-1");
    EXPECT_EQ(flat_body<material>(put_material, nullptr), "4,-1");
    EXPECT_EQ(progress_.text(), "");
}

// A parameter of another format writes its fields and no values.
TEST(MaterialBody, UnknownFormatWritesNoValues)
{
    material_item items[2] = {};
    material_parameter p{'u', 9, (char *)"X", 'q', 2, items};
    EXPECT_EQ(flat_body(put_material_parameter, &p), "117,9,1,X,113,2");
}

// Records or parts that must be there fail the writer with a message and
// end the body; counts without their arrays do too.
TEST_F(SolidBodies, MissingRecordsAndArraysFailTheWriter)
{
    psol *cylinder = primitive(3);
    prot *body = static_cast<prot *>(cylinder->prim);
    feature_info *info = body->info;
    int32_t *faces = info->face_ids;
    psol no_prim{PRIMSOL, 3, {nullptr}};
    fsol no_points{FCETSOL, 2, 0, nullptr, nullptr};
    Facet loopless{{0, 0, 1}, 1, nullptr, 0};
    fsol no_loops{FCETSOL, 0, 1, nullptr, &loopless};
    csol no_ops{CSGSOL, 1, nullptr, nullptr, 0, nullptr};
    gco_constraint no_geom{CONSTRAINT, 4, 1, nullptr};
    Constraint_geometry *holes[] = {nullptr};
    gco_constraint null_geom{CONSTRAINT, 4, 1, holes};
    material_parameter *none[] = {nullptr};
    Face_facets *no_face[] = {nullptr};
    fsol2 face_left_out{FSOL2, 0, 0, nullptr, nullptr, nullptr, 1, no_face};
    cst_point_block vectorless{100, 0, {1, 2, 3}, nullptr, nullptr};
    cst no_vector{CST, 1, 0, &vectorless};
    material negative{MATERIAL, nullptr, nullptr, 0, -1, none, 0, nullptr};

    struct Case {
        const char *what;
        std::string (*run)(int *status, void *record);
        void *record;
        const char *written;
    };
    auto as_psol = [](int *s, void *r) { return flat_body(put_psol, (const psol *)r, s); };
    const Case cases[] = {
        {"primitive", as_psol, &no_prim, "8,3"},
        {"points", [](int *s, void *r) { return flat_body(put_fsol, (const fsol *)r, s); }, &no_points, ""},
        {"loops", [](int *s, void *r) { return text_body_of(put_fsol, (const fsol *)r, s); }, &no_loops,
         "666999667,0,1\n1,0,0,1\n"},
        {"face list", [](int *s, void *r) { return flat_body(put_fsol2, (const fsol2 *)r, s); }, &face_left_out,
         "666999667,0,0,1"},
        {"vector", [](int *s, void *r) { return flat_body(put_cst, (const cst *)r, s); }, &no_vector,
         "1,1,0,1,2,3,0,100"},
        {"tree", [](int *s, void *) { return flat_body<csol>(put_csol, nullptr, s); }, nullptr, ""},
        {"operations", [](int *s, void *r) { return flat_body(put_csol, (const csol *)r, s); }, &no_ops, ""},
        {"constraint", [](int *s, void *) { return flat_body<gco_constraint>(put_constraint, nullptr, s); }, nullptr,
         ""},
        {"geometries", [](int *s, void *r) { return flat_body(put_constraint, (const gco_constraint *)r, s); },
         &no_geom, ""},
        {"geometry", [](int *s, void *r) { return flat_body(put_constraint, (const gco_constraint *)r, s); },
         &null_geom, "8,4,1"},
        {"sketch", [](int *s, void *) { return flat_body<sketch>(put_sketch, nullptr, s); }, nullptr, ""},
        {"expression", [](int *s, void *) { return flat_body<expression>(put_expression, nullptr, s); }, nullptr, ""},
        {"material count", [](int *s, void *r) { return flat_body(put_material, (const material *)r, s); }, &negative,
         "4,0,,0,,0"},
    };
    for (const Case &c : cases) {
        int status = 0;
        EXPECT_EQ(c.run(&status, c.record), c.written) << c.what;
        EXPECT_EQ(status, -1) << c.what;
    }

    // A missing info or info list ends the body after the kind.
    body->info = nullptr;
    int status = 0;
    EXPECT_EQ(flat_body(put_psol, cylinder, &status), "8,3");
    EXPECT_EQ(status, -1);
    body->info = info;
    info->face_ids = nullptr;
    EXPECT_EQ(flat_body(put_psol, cylinder, &status), "8,3");
    EXPECT_EQ(status, -1);
    info->face_ids = faces;
    EXPECT_NE(progress_.text().find("Error - gco dump: PRIMSOL feature info record missing"), std::string::npos);
}
