// Facetted solids, sketches, constraints, expressions, materials, CSG
// solids and point constraints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/gco/attribute_store.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "tests/gco/capture_info.h"

namespace {
// Takes a plain function pointer, so only lambdas without captures can be passed. Tests that need
// local variables call the gtest capture functions directly. Captures of stdout can't be nested.
std::string stdout_of(void (*f)())
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}
}  // namespace

// Each loop in a facet is stored as its vertex count followed by that many vertex indices. The
// copy therefore has to walk the counts to learn how long the array is, since the record holds no
// total length.
TEST(Fsol, FacetLoopsAreCopiedByTheirCounts)
{
    fsol *rd = create_fsol(FSOL_FULL, 7, 2);
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->facets[1].colour, 16777216);
    EXPECT_EQ(rd->facets[1].nloops, 0);
    const int32_t two_loops[] = {3, 0, 1, 2, 4, 3, 4, 5, 6};
    rd->facets[0].nloops = 2;
    // The block passes to the record: the test doesn't free it, and free_fsol releases it together
    // with the facet.
    rd->facets[0].loops = static_cast<int32_t *>(malloc(sizeof two_loops));
    memcpy(rd->facets[0].loops, two_loops, sizeof two_loops);
    const int32_t many_sided[] = {4, 0, 1, 2, 3};
    // A negative nloops still means an array to copy. Here it is one count and four indices, five
    // values in all, so loops[4] is the last one and shows that the whole array came across.
    rd->facets[1].nloops = -2;  // one loop of more than three vertices
    rd->facets[1].loops = static_cast<int32_t *>(malloc(sizeof many_sided));
    memcpy(rd->facets[1].loops, many_sided, sizeof many_sided);
    // Point 6 is the last of the seven, so a copy that stopped short would lose this value.
    rd->points[6][2] = 9.5;
    // Two loops of 3 and 4 vertices take (1 + 3) + (1 + 4) = 9 values.
    EXPECT_EQ(facet_loops_length(rd->facets[0].loops, 2), 9);
    fsol *copy = copy_fsol(&rd);
    free_fsol(&rd);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::vector<int32_t>(copy->facets[0].loops, copy->facets[0].loops + 9),
              std::vector<int32_t>(two_loops, two_loops + 9));
    EXPECT_EQ(copy->facets[1].nloops, -2);
    EXPECT_EQ(copy->facets[1].loops[4], 3);
    EXPECT_DOUBLE_EQ(copy->points[6][2], 9.5);
    free_fsol(&copy);
    EXPECT_EQ(copy, nullptr);
    // Mode -1 sets the type tag but allocates no points, and such a record can still be released.
    fsol *empty = create_fsol(-1);
    EXPECT_EQ(empty->ent_type, FCETSOL);
    EXPECT_EQ(empty->points, nullptr);
    free_fsol(&empty);
    EXPECT_EQ(stdout_of([] { free_fsol(nullptr); }), "\n%GCO_ERR% 1 in Function [free_fsol]\n [BAD OBJECT TYPE]\n");
}

// The format is worked out from text attributes on the store entry, not from the solid record
// itself. A texture attribute gives 2, the exact flag text gives 1 and everything else tried here
// gives 0.
TEST(Fsol, DataFormatFromTheEntrysAttributes)
{
    struct Attr {
        int code;
        const char *name;
        const char *text;
    };
    struct Case {
        std::vector<Attr> attrs;
        int format;
    };
    // The flag counts only under its own name and with exactly the text CGR, so CGRX and the name
    // OTHER give 0. For TEXTURE_UV being there is enough, even with an empty text. When both are
    // present the result is 2 in either order, so the search can't stop at the first flag it
    // meets.
    const Case cases[] = {
        {{}, 0},
        {{{46238, "CGR_FLAG", "CGR"}}, 1},
        {{{46238, "CGR_FLAG", "CGRX"}}, 0},
        {{{46238, "OTHER", "CGR"}}, 0},
        {{{46239, "TEXTURE_UV", "anything"}}, 2},
        {{{46239, "TEXTURE_UV", ""}, {46238, "CGR_FLAG", "CGR"}}, 2},
        {{{46238, "CGR_FLAG", "CGR"}, {46239, "TEXTURE_UV", "x"}}, 2},
    };
    for (const Case &c : cases) {
        // A new store for each case keeps the attributes of one case from reaching the next.
        Store s(1, FCETSOL);
        for (const Attr &a : c.attrs)
            add_text_attribute(s.e(), 0, a.code, a.name, a.text);
        EXPECT_EQ(get_fsol_data_format(&s.e()[0]), c.format);
    }
    Store typed(1, FCETSOL);
    add_int_attribute(typed.e(), 0, 46239, "TEXTURE_UV", 1);  // not a text: ignored
    EXPECT_EQ(get_fsol_data_format(&typed.e()[0]), 0);
}

// Unlike the older facet record, this one also has normals and a list of faces that name their
// facets. The copy has to follow that list through three levels: the pointer array, each face
// block and its facet ids.
TEST(Fsol2, CreatedFacetsAndDeepCopy)
{
    fsol2 *rd = create_fsol2(FSOL2_FULL, 3, 2);
    ASSERT_NE(rd, nullptr);
    for (int i = 0; i < 2; i++) {
        // Type and face id start at -1, so a facet that hasn't been assigned can be told from one
        // that belongs to face 0.
        EXPECT_EQ(rd->facets[i].facet_type, -1);
        EXPECT_EQ(rd->facets[i].nloops, 0);
        EXPECT_EQ(rd->facets[i].loops, nullptr);
        EXPECT_EQ(rd->facets[i].face_id, -1);
        EXPECT_EQ(rd->facets[i].colour, 16777216);
    }
    EXPECT_EQ(rd->nfaces, 0);
    EXPECT_EQ(rd->ffac, nullptr);
    const int32_t tri[] = {3, 0, 1, 2};
    rd->facets[0].nloops = 1;
    rd->facets[0].loops = static_cast<int32_t *>(malloc(sizeof tri));
    memcpy(rd->facets[0].loops, tri, sizeof tri);
    rd->normals[2].z = 1.0;
    rd->nfaces = 1;
    // Creation leaves nfaces at 0 and ffac null, so the count and the array are set together here.
    // From then on the record owns the array, the face block and the id list.
    rd->ffac = static_cast<Face_facets **>(calloc(1, sizeof(Face_facets *)));
    rd->ffac[0] = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
    rd->ffac[0]->face_id = 9;
    rd->ffac[0]->nfacets = 2;
    rd->ffac[0]->facet_ids = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    rd->ffac[0]->facet_ids[0] = 0;
    rd->ffac[0]->facet_ids[1] = 1;
    fsol2 *copy = copy_fsol2(&rd);
    // Printed through the kind table and compared below with a direct call to print_fsol2 on the
    // copy. Equal text shows both that the table leads to the same printer and that the copy
    // prints alike after its source is gone.
    std::string printed = capture_info([&] { gco_kind(FSOL2)->print(rd); });
    free_fsol2(&rd);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->facets[0].loops[3], 2);
    EXPECT_DOUBLE_EQ(copy->normals[2].z, 1.0);
    EXPECT_EQ(copy->ffac[0]->face_id, 9);
    EXPECT_EQ(copy->ffac[0]->facet_ids[1], 1);
    EXPECT_EQ(printed, capture_info([&] { print_fsol2(copy); }));
    EXPECT_TRUE(has_line(printed, "<Facet2>   fsol->facets = Allocated"));
    EXPECT_TRUE(has_line(printed, "<int>   fsol2->nfaces   = 1"));
    free_fsol2(&copy);
}

TEST(Fsol, PrinterLines)
{
    // With no facets asked for, the facets pointer stays null and the printer shows NULL instead
    // of Allocated. The second argument of print_fsol appears in the text as the fsol type.
    fsol *rd = create_fsol(FSOL_FULL, 2, 0);
    std::string text = capture_info([&] { print_fsol(rd, 1); });
    EXPECT_EQ(text,
              "----------- GCO FSOL OBJECT STRUCTURE -----------\n"
              "<int>   fsol->npts   = 2\n"
              "<int>   fsol->nfac   = 0\n"
              "<int>   fsol->points = Allocated\n"
              "<int>   fsol->facets = NULL\n"
              "\n"
              "         fsol type 1\n"
              "\n"
              "-------------------------------------------------\n");
    free_fsol(&rd);
}

TEST(Sketch, ListsPlaneAndRequiredExpressions)
{
    // Nine doubles are copied into cpln as they stand, so plane[2] prints as 3 and plane[8] is the
    // last value to survive the copy.
    const double plane[9] = {1, 2, 3, 1, 0, 0, 0, 0, 1};
    const int32_t prims[] = {4, 5}, geoms[] = {6}, dims[] = {7, 8}, exps[] = {9, 10}, cons[] = {11};
    // The expression list has no count of its own: it runs parallel to the dimensions, one
    // expression id for each. Two dimensions here mean that two ids are read from exps.
    sketch *rd = create_sketch(SKETCH_FULL, plane, 2, prims, 1, geoms, 2, dims, exps, 1, cons);
    ASSERT_NE(rd, nullptr);
    sketch *copy = copy_sketch(&rd);
    free_sketch(&rd);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->exp_ids[1], 10);
    EXPECT_EQ(copy->con_ids[0], 11);
    EXPECT_DOUBLE_EQ(copy->cpln[8], 1.0);
    std::string text = capture_info([&] { print_sketch(copy); });
    EXPECT_TRUE(has_line(text, "----------- GCO SKETCH OBJECT STRUCTURE ----------"));
    EXPECT_TRUE(has_line(text, "<double> rd->cpln[2] = 3.000000"));
    EXPECT_TRUE(has_line(text, "<int>    rd->prim_ids[1] = 5 "));
    // All dimension ids come before all expression ids.
    EXPECT_LT(text.find("rd->dim2_ids[1] = 8"), text.find("rd->exp_ids[0] = 9"));
    free_sketch(&copy);

    // The default sketch has a plane with 1 at index 3, not nine zeros, while its id lists stay
    // null.
    sketch *dflt = create_sketch(-1);
    EXPECT_DOUBLE_EQ(dflt->cpln[3], 1.0);
    EXPECT_EQ(dflt->prim_ids, nullptr);
    free_sketch(&dflt);

    testing::internal::CaptureStdout();
    // Two dimensions without expression ids are refused, as is a missing plane in the next call.
    // Both give a null record and error 7. Lists whose count is zero may be null, so the null
    // primitives and geometries are not what is refused.
    EXPECT_EQ(create_sketch(SKETCH_FULL, plane, 0, nullptr, 0, nullptr, 2, dims, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(create_sketch(SKETCH_FULL, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    // A record whose type tag is not that of an expression must be refused by the copy. The tag is
    // checked before the contents are used, so error 1 is reported and null comes back.
    expression *wrong = create_expression(0);
    wrong->ent_type = 41;
    EXPECT_EQ(copy_expression(&wrong), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "\n%GCO_ERR% 7 in Function [create_sketch]\n [NULL POINTER]\n"
              "\n%GCO_ERR% 7 in Function [create_sketch]\n [NULL POINTER]\n"
              "\n%GCO_ERR% 1 in Function [copy_expression]\n [BAD OBJECT TYPE]\n");
    free_expression(&wrong);
}

// The printer adds names to the codes it knows and leaves the name blank for others, as vertex
// type 9 shows.
TEST(Constraint, GeometriesCopiedAndNamedInThePrint)
{
    const double help[3] = {1, 2, 3};
    Constraint_geometry *g0 = create_constraint_geometry(CONSTRAINT_FULL, 5, 3, 0, 1, help, 0.0);
    Constraint_geometry *g1 = create_constraint_geometry(CONSTRAINT_FULL, 6, 9, 2, 2, help, 0.25);
    Constraint_geometry *geoms[] = {g0, g1};
    // The constraint makes its own copies of the geometries. That is why the test can free g0 and
    // g1 straight away and still copy and print the constraint later.
    gco_constraint *rd = create_gco_constraint(CONSTRAINT_FULL, 16, 2, geoms);
    // A constraint geometry is a single block without arrays of its own, so plain free is enough.
    free(g0);
    free(g1);
    gco_constraint *copy = copy_constraint(&rd);
    free_gco_constraint(&rd);
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->con_geoms[1]->help_parm, 0.25);
    std::string text = capture_info([&] { print_constraint(copy); });
    EXPECT_TRUE(has_line(text, "<int>    rd->type = 16 CONS_TANGENT"));
    EXPECT_TRUE(has_line(text, "<int>    rd->con_geoms[0]->vertex_type = 3 VERTEX_CENTRE"));
    EXPECT_TRUE(has_line(text, "<int>    rd->con_geoms[1]->vertex_type = 9 "));  // no name
    EXPECT_TRUE(has_line(text, "<int>    rd->con_geoms[0]->use_help = 1 Help point "));
    EXPECT_TRUE(has_line(text, "<double> rd->con_geoms[0]->help_point[2] = 3.000000"));
    free_gco_constraint(&copy);

    // With no geometries the array stays null, and the copy must keep it null with a count of 0.
    gco_constraint *none = create_gco_constraint(CONSTRAINT_FULL, 1, 0, nullptr);
    gco_constraint *none_copy = copy_constraint(&none);
    EXPECT_EQ(none_copy->con_geoms, nullptr);
    EXPECT_EQ(none_copy->no_of_geoms, 0);
    free_gco_constraint(&none);
    free_gco_constraint(&none_copy);
}

TEST(Expression, RealOrIntegerValue)
{
    struct Case {
        int type;
        const char *line;
    };
    // The type code picks the wording in the print: 0 stands for a real value and 5 for an integer
    // one. The value itself is passed as a double in both cases.
    const Case cases[] = {{0, "<int>    rd->type = 0 (Real Value)"}, {5, "<int>    rd->type = 5 (Integer Value)"}};
    for (const Case &c : cases) {
        expression *rd = create_expression(EXPRESSION_FULL, c.type, "p1=2*p0", 4.0, 0.0, 10.0);
        expression *copy = copy_expression(&rd);
        // The source is freed before the copy is printed, so a copy that shared the expression
        // text would print from released memory.
        free_expression(&rd);
        std::string text = capture_info([&] { print_expression(copy); });
        EXPECT_TRUE(has_line(text, c.line)) << text;
        EXPECT_TRUE(has_line(text, "<char*>  rd->expression = 'p1=2*p0' "));
        EXPECT_TRUE(has_line(text, "<double> rd->upper_limit = 10.000000"));
        free_expression(&copy);
    }
    testing::internal::CaptureStdout();
    // An expression in the full mode has to have a text. Null is refused with error 7 instead of
    // being stored as an empty one.
    EXPECT_EQ(create_expression(EXPRESSION_FULL, 0, nullptr, 1.0, 0.0, 0.0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 7 in Function [create_expression]\n [NULL POINTER]\n");
}

TEST(Material, ParametersByFormatCopiedOrTakenOver)
{
    const int16_t shorts[] = {1, 2, 3};
    const char *texts[] = {"steel", "cast"};
    const double doubles[] = {7.85};
    // The format letter tells how the last argument is read: s for shorts, t for texts and d for
    // doubles, with the number of values just before it. A letter that didn't match the array
    // would make the values be read with the wrong type.
    material_parameter *ps = create_material_parameter(MATERIAL_PARAM_VALUES, 'k', 4, "ids", 's', 3, shorts);
    material_parameter *pt = create_material_parameter(MATERIAL_PARAM_VALUES, 'u', 5, "names", 't', 2, texts);
    material_parameter *pd = create_material_parameter(MATERIAL_PARAM_VALUES, 'u', 6, "density", 'd', 1, doubles);
    ASSERT_TRUE(ps && pt && pd);
    EXPECT_EQ(ps->item[2].short_value, 3);
    material_parameter *analysis[] = {ps, pd};
    material_parameter *render[] = {pt};
    // The copying call has to come first, while the parameters still belong to the test. After the
    // taking call below, ps, pt and pd go with the owner and must not be freed or used on their
    // own.
    material *copied = create_material(MATERIAL_COPY, "STEEL", "METAL", 2, 2, analysis, 1, render);
    // Taken over: the material owns these three records from now on.
    material *owner = create_material(MATERIAL_TAKE, "STEEL", "METAL", 2, 2, analysis, 1, render);
    material *copy = copy_material(&copied);
    free_material(&copied);  // the copy keeps its own texts and parameters
    free_material(&owner);
    ASSERT_NE(copy, nullptr);
    std::string text = capture_info([&] { gco_kind(MATERIAL)->print(copy); });
    free_material(&copy);
    EXPECT_TRUE(has_line(text, "----------- GCO MATERIAL OBJECT STRUCTURE ------------"));
    EXPECT_TRUE(has_line(text, "<char*>        rd->name = STEEL"));
    EXPECT_TRUE(has_line(text, "<short>        rd->type = 2"));
    // The three shorts were 1, 2 and 3, so item i has to show i + 1.
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(has_line(text, "<short>        rd->analysis[0]->item[" + std::to_string(i) +
                                       "].short_value = " + std::to_string(i + 1)));
    EXPECT_TRUE(has_line(text, "<double>       rd->analysis[1]->item[0].double_value = 7.85"));
    EXPECT_TRUE(has_line(text, "<char*>        rd->render[0]->item[1].text_value = cast"));
    EXPECT_TRUE(has_line(text, "<int>          rd->num_render_parameters = 1"));
    EXPECT_TRUE(has_line(text, "---------------------- END ---------------------------"));

    material *dflt = create_material(-1);
    // A default material has an empty text for its name, not a null pointer, so code may read the
    // name without a check. The parameter list is null.
    EXPECT_STREQ(dflt->name, "");
    EXPECT_EQ(dflt->analysis, nullptr);
    free_material(&dflt);
    material_parameter *p0 = create_material_parameter(0);
    // Mode 0 still fills the two letters, u for unknown and c for format.
    EXPECT_EQ(p0->unknown, 'u');
    EXPECT_EQ(p0->format, 'c');
    free_material_parameter(&p0);
    // A null handle is reported as a bad object type and not followed. The returned pointer is
    // dropped, as only the message matters here.
    EXPECT_EQ(stdout_of([] { copy_material(nullptr); }),
              "\n%GCO_ERR% 1 in Function [copy_material]\n [BAD OBJECT TYPE]\n");
}

TEST(Csol, OperationsWithRoomForOneMore)
{
    // Six values make two operations of three: 1, 3, 4 and then 3, -1, 5. Hence operations[1][1]
    // is -1.
    const int32_t ops[] = {1, 3, 4, 3, -1, 5};
    const int32_t status[] = {0, -2};
    const int32_t breps[] = {8};
    csol *rd = create_csol(CSOL_FULL, 2, ops, status, 1, breps);
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->operations[1][1], -1);
    EXPECT_EQ(rd->operations[2][0], 0);  // the spare triple is there and zero
    // The status list has the same spare place as the operations. The count stays 2, so code that
    // adds an operation has to raise it itself.
    EXPECT_EQ(rd->op_status[2], 0);
    csol *copy = copy_csol(&rd);
    free_csol(&rd);
    EXPECT_EQ(copy->num_operations, 2);
    EXPECT_EQ(copy->op_status[1], -2);
    EXPECT_EQ(copy->brep_ids[0], 8);
    free_csol(&copy);

    // A count of 1 uses only the first triple and the first status. With no solids listed,
    // brep_ids stays null in the record and in its copy.
    csol *none = create_csol(CSOL_FULL, 1, ops, status, 0, nullptr);
    EXPECT_EQ(none->brep_ids, nullptr);
    csol *none_copy = copy_csol(&none);
    EXPECT_EQ(none_copy->brep_ids, nullptr);
    free_csol(&none);
    free_csol(&none_copy);
    // An empty record has no operations array at all, and the copy must accept that and still set
    // the type tag.
    csol *empty = create_csol(0);
    csol *empty_copy = copy_csol(&empty);
    EXPECT_EQ(empty_copy->ent_type, CSGSOL);
    EXPECT_EQ(empty_copy->operations, nullptr);
    free_csol(&empty);
    free_csol(&empty_copy);
}

TEST(Cst, ConstraintCodesDecideTheValuesTaken)
{
    struct Case {
        int code;
        int vectors;
        int curvatures;
        int doubles;
    };
    // The decimal digits of the code act as switches. The hundreds and the tens digit each ask for
    // a vector of three doubles and the units digit for one curvature. With the three coordinates
    // of the point, 111 takes 3 + 2 * 3 + 1 = 10 doubles and 101 takes 3 + 3 + 1 = 7.
    const Case cases[] = {{111, 2, 1, 10}, {101, 1, 1, 7}, {10, 1, 0, 6}, {0, 0, 0, 3}, {1, 0, 1, 4}};
    for (const Case &c : cases) {
        EXPECT_EQ(cst_vector_count(c.code), c.vectors);
        EXPECT_EQ(cst_curvature_count(c.code), c.curvatures);
        // Two points of this code; the second starts where the first ended.
        std::vector<double> values;
        // The values count up from 0, so each one equals its own position and a wrong offset shows
        // at once.
        for (int i = 0; i < 2 * c.doubles; i++)
            values.push_back(i);
        // The first number of each code becomes pt_lock_con, set for the first point and clear for
        // the second. The copy is checked for it further down.
        const cst_point_code codes[] = {{1, 0, c.code}, {0, 0, c.code}};
        cst *rd = create_cst(CST_FULL, 2, 1, codes, values.data());
        ASSERT_NE(rd, nullptr);
        // For code 111 the first point uses values 0 to 9, so the second starts at 10.
        EXPECT_DOUBLE_EQ(rd->cst_pt_blk[1].cst_pt[0], c.doubles);
        if (c.curvatures) {
            // The curvature is the last value taken for a point. With code 111 the second point
            // ends at 2 * 10 - 1 = 19. Without a curvature digit the pointer has to stay null.
            EXPECT_DOUBLE_EQ(*rd->cst_pt_blk[1].cst_crv, 2 * c.doubles - 1);
        } else {
            EXPECT_EQ(rd->cst_pt_blk[1].cst_crv, nullptr);
        }
        cst *copy = copy_cst(&rd);
        std::string a = capture_info([&] { gco_kind(CST)->print(rd); });
        free_cst(&rd);
        EXPECT_EQ(a, capture_info([&] { print_cst(copy); }));
        EXPECT_TRUE(has_line(a, "<int>\t            num_vec_constraints\t\t= " + std::to_string(c.vectors)));
        EXPECT_EQ(copy->cst_pt_blk[0].pt_lock_con, 1);
        free_cst(&copy);
    }
    cst *dflt = create_cst(-1);
    EXPECT_EQ(dflt->num_points, 0);
    EXPECT_EQ(dflt->cst_pt_blk, nullptr);
    free_cst(&dflt);
    // A mode that isn't known gives no record here, not even an empty one, so callers have to
    // check for null.
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(create_cst(2901), nullptr); }),
              "\n%GCO_ERR% 2 in Function [create_cst]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
}

// A store holding one entity of each structure, drafting, solid, feature,
// sketch, expression and material kind is copied entity by entity through
// the kind table into a second store and both are released (the sanitizer
// proves nothing leaks or is shared).
TEST(StoreOfEveryKind, CopiedEntityByEntityAndReleased)
{
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double zero[3] = {0, 0, 0};
    const int32_t ids[] = {1, 2};
    const int32_t operations[] = {1, 2, 3, 2, -1, 4};
    // Code 111 takes ten doubles, so values has to hold exactly that many for the single point.
    const cst_point_code codes[] = {{0, 0, 111}};
    const double values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Constraint_geometry *g = create_constraint_geometry(CONSTRAINT_FULL, 1, 1, 0, 0, zero, 0.0);
    Constraint_geometry *geoms[] = {g};
    feature_info *fi =
        create_feature_info(PSOL_FULL, 0, 0, nullptr, 0, nullptr, nullptr, zero, zero, zero, 0, nullptr, 0, nullptr);
    psol *prim = create_psol(PSOL_FULL, 23);
    // The primitive hangs below the solid record and goes with it when the solid is released. It
    // keeps its own copy of the feature data, since fi is freed before the store is used.
    prim->prim = create_pfill(PSOL_FULL, fi, 2.0, "r");
    struct Made {
        int type;
        void *record;
    };
    const Made made[] = {
        {DESIGN, create_design(-1)},
        {DRAWING, create_drawing(-1)},
        {VIEW, create_view(-1)},
        {ESPACE, create_espace(-1)},
        {FCETSOL, create_fsol(FSOL_FULL, 3, 1)},
        {PRIMSOL, prim},
        {CSGSOL, create_csol(CSOL_FULL, 2, operations, ids, 2, ids)},
        {DETAIL, create_detail(0)},
        {DITTO, create_ditto(0)},
        {DIMENSION2, create_dimension2(-2)},
        {X_HATCH, create_xhatch(-1)},
        {CST, create_cst(CST_FULL, 1, 0, codes, values)},
        {CONSTRAINT, create_gco_constraint(CONSTRAINT_FULL, 4, 1, geoms)},
        {SKETCH, create_sketch(SKETCH_FULL, plane, 2, ids, 0, nullptr, 1, ids, ids, 0, nullptr)},
        {EXPRESSION, create_expression(EXPRESSION_FULL, 0, "a=1", 1.0, 0.0, 2.0)},
        {GROUP, create_detail(2)},
        {VIEW_3D, create_view_3d(-1)},
        {FSOL2, create_fsol2(FSOL2_FULL, 3, 1)},
        {MATERIAL, create_material(-1)},
    };
    // The constraint and the primitive have already copied what they need, so the geometry and the
    // feature data can go before the store is even filled.
    free(g);
    free_feature_info(&fi);
    gco_block source, target;
    init_gco_block(&source, 1);
    init_gco_block(&target, 1);
    for (const Made &m : made) {
        ASSERT_NE(m.record, nullptr) << m.type;
        int32_t id = add_gco_entry(&source);
        // The entity id is set to the index in the store, and the second store later receives the
        // same ids in the same order.
        source.gco_data[id].he_id = id;
        source.gco_data[id].header = create_entity_header(HEADER_TYPE, m.type);
        source.gco_data[id].entity = m.record;
    }
    for (int id = 0; id < source.num_ents; id++) {
        // This reference holds through the loop body because entries are added only to the target,
        // never to the store being read.
        gco_data &from = source.gco_data[id];
        const gco_kind_ops *ops = gco_kind(from.header->entity_type);
        ASSERT_NE(ops, nullptr) << from.header->entity_type;
        // Each kind put in the store has to offer a copy, whereas a printer is optional and is
        // checked for below.
        ASSERT_NE(ops->copy, nullptr) << from.header->entity_type;
        int32_t to = add_gco_entry(&target);
        target.gco_data[to].he_id = from.he_id;
        target.gco_data[to].header = copy_entity_header(&from.header);
        target.gco_data[to].entity = ops->copy(&from.entity);
        EXPECT_NE(target.gco_data[to].entity, nullptr) << from.header->entity_type;
        // The text is thrown away. Printing is done to make the printer read the copied record, so
        // that a bad pointer in it shows up under the sanitizer.
        if (ops->print)
            capture_info([&] { print_gco_data(&target.gco_data[to]); });
    }
    EXPECT_EQ(target.num_ents, source.num_ents);
    // Both stores release their own headers and records, and the source goes first. Anything still
    // shared between them would be freed twice.
    free_gco_block(&source);
    free_gco_block(&target);
}
