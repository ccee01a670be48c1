// Expressions and sketches: expressions in passes until their references
// exist, sketches gathering their geometry, their dimensions with
// expressions and associations, constraints, the feature order, the NX
// type map and the merging of dimension text blocks.
#include "gco/records/rec_design.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_sketch.h"
#include "nx_read/core/sketch_objects.h"
#include "nx_write/core/expressions_sketches.h"
#include "nx_write/dimensions/sketch_constraints.h"
#include "platform/nx_features/nx_open_composite.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "tests/apps/run_program.h"
#include "writer_fixture.h"

#include <map>

namespace {

// The expressions of the part as "name=formula".
std::vector<std::string> part_expressions(tag_t part)
{
    std::vector<std::string> out;
    for (tag_t e = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_expression_type, &e) == 0 && e;) {
        // NX allocates the text for each expression, so it is given back with UF_free and not with
        // free.
        char *text = nullptr;
        if (UF_MODL_ask_exp_tag_string(e, &text) == 0)
            out.push_back(text);
        UF_free(text);
    }
    return out;
}

dim2_datum *datum_of(int id, int type, int dim_point)
{
    // calloc leaves every field not set here at zero. The datum is then handed to add_dimension,
    // which stores the pointer itself in the record.
    dim2_datum *d = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
    d->he_id = id;
    d->type = type;
    d->dim_point = dim_point;
    return d;
}

// Opens a session and a part before each test, so that the sketch, expression and dimension
// writers can be called one by one, without the whole writer around them.
class Sketches : public WriterTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because part() and the store are used right below.
        WriterTest::SetUp();
        ASSERT_EQ(UF_initialize(), 0);
        ASSERT_EQ(UF_PART_new(part("sketch.prt").c_str(), 1, &part_), 0);
        // Entry 0 is the model's own; datums name entries from 1.
        add(DESIGN, create_design(900, "MODEL", 6, 0, 0, 1.0));
    }
    int add_expression(const char *text)
    {
        return add(EXPRESSION, create_expression(EXPRESSION_FULL, 0, text, 0.0, 0.0, 0.0));
    }
    // The lines of a square of side 10 in the XY plane, usage 'g'.
    std::vector<int32_t> square()
    {
        const double c[5][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
        std::vector<int32_t> ids;
        for (int i = 0; i < 4; ++i) {
            ids.push_back(add_line(c[i], c[i + 1]));
            store_.gco_data[ids.back()].header->usage = 'g';
        }
        return ids;
    }
    int add_sketch(const std::vector<int32_t> &geoms, const std::vector<int32_t> &dims,
                   const std::vector<int32_t> &exps, const std::vector<int32_t> &cons, const char *tag = nullptr)
    {
        // Origin first, then the x and the y axis. The matrix in open_sketch has another order:
        // both axes, then the origin.
        const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The expressions have no count of their own: they go with the dimensions by position, so
        // exps must be at least as long as dims.
        return add(SKETCH,
                   create_sketch(SKETCH_FULL, cpln, 0, nullptr, (int)geoms.size(), geoms.data(), (int)dims.size(),
                                 dims.data(), exps.data(), (int)cons.size(), cons.data()),
                   1, tag);
    }
    int add_dimension(int dim_type, int sub_type, std::vector<dim2_datum *> datums)
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->ndatum = (int)datums.size();
        // The record gets its own array of pointers, but the datums are not copied. Each one must
        // therefore be used for a single dimension.
        d->datum = static_cast<dim2_datum **>(calloc(datums.size(), sizeof(dim2_datum *)));
        for (size_t i = 0; i < datums.size(); ++i)
            d->datum[i] = datums[i];
        return add(DIMENSION2, d);
    }
    // Opens a sketch of the square's plane for the dimension writers.
    tag_t open_sketch(int sketch_id)
    {
        // An array and not a literal, because the NX calls take the name as a plain char pointer.
        char name[UF_OBJ_NAME_BUFSIZE] = "DIMS";
        tag_t sketch = NULL_TAG;
        // The order matters: the sketch is initialised, then created, and only then takes in
        // geometry. It is left open for the caller, who has to end it with
        // UF_SKET_terminate_sketch.
        EXPECT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(name, 2, m, nullptr, nullptr, 0, &sketch), 0);
        int n = 0;
        tag_t *geoms = nullptr;
        collect_sketch_geometry_ug(store_.gco_data, store_.num_ents, sketch_id, &n, &geoms);
        EXPECT_EQ(UF_SKET_add_objects(sketch, n, geoms), 0);
        // This list comes from the writer's own code and is released with free, unlike the lists
        // NX returns.
        free(geoms);
        return sketch;
    }
    tag_t part_ = NULL_TAG;
};

}  // namespace

// b=a*2 listed before a=10: made in the second pass, without an error;
// a reference to a missing expression is reported after the last pass.
TEST_F(Sketches, ExpressionsInPassesUntilTheirReferencesExist)
{
    int b = add_expression("b=a*2");
    int a = add_expression("a=10");
    // Entry 0 is the model, so b, a and c are entries 1, 2 and 3; hence "gco id 3" in the message
    // below.
    int c = add_expression("c=missing+1");
    const int list[] = {b, a, c};
    wr_expressions_ug(store_.gco_data, store_.num_ents, 3, list);
    // The part lists a before b, although b was asked for first, because b could only be made once
    // a was there.
    EXPECT_EQ(part_expressions(part_), std::vector<std::string>({"a=10", "b=a*2"}));
    EXPECT_GT(store_.gco_data[a].tg_id, 0);
    EXPECT_GT(store_.gco_data[b].tg_id, 0);
    // -1 marks an entity that was tried and not made.
    EXPECT_EQ(store_.gco_data[c].tg_id, -1);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : expression 'c=missing+1' (gco id 3) not created\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR : not all expressions created\n"), std::string::npos);
    // The failed first try of b must leave no error line, since a later pass made up for it.
    EXPECT_EQ(log.find("ERROR : expression 'b=a*2'"), std::string::npos);
    EXPECT_EQ(translator_options.write_status, 1);
}

TEST_F(Sketches, NxTypesToStoreTypes)
{
    // For type 70 the subtype alone decides between edge, face and solid. A type that is not known
    // gives 0 and a warning.
    struct map_case {
        int type, subtype, want;
    } cases[] = {{2, 0, POINT}, {3, 0, STRING}, {5, 0, CONIC},    {6, 3, CONIC}, {9, 0, PCURVE},
                 {70, 3, EDGE}, {70, 2, FACE},  {70, 1, BREPSOL}, {43, 0, 0}};
    for (const map_case &c : cases)
        EXPECT_EQ(map_ug_geom_type_to_gco(c.type, c.subtype), c.want) << c.type << "/" << c.subtype;
    EXPECT_NE(progress().find("WARNING : Unexpected object type 43 sub_type 0 - cannot process \n"), std::string::npos);
}

// A sketch of four lines takes them in and is named by its TAG, else by
// its index; its character size comes from the box of its lines.
TEST_F(Sketches, SketchGathersItsGeometry)
{
    std::vector<int32_t> lines = square();
    int named = add_sketch(lines, {}, {}, {}, "PROFILE");
    ASSERT_EQ(put_sketch_ug(part().c_str(), store_.gco_data, store_.num_ents, named), 0) << progress();
    tag_t sketch = (tag_t)store_.gco_data[named].tg_id;
    int n = 0;
    tag_t *geoms = nullptr;
    ASSERT_EQ(UF_SKET_ask_geoms_of_sketch(sketch, &n, &geoms), 0);
    EXPECT_EQ(n, 4);
    // The array was allocated by NX, so it goes back through UF_free.
    UF_free(geoms);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(sketch, name);
    EXPECT_STREQ(name, "PROFILE");
    // Gathering the lines into the sketch must leave their usage as it was in the store.
    for (int32_t id : lines)
        EXPECT_EQ(store_.gco_data[id].header->usage, 'g');
    std::string log = progress();
    EXPECT_NE(log.find("INFO : 4 Geometry entities out of 4 successfully added to sketch PROFILE\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

    // A second square of new lines, so that this sketch does not share any geometry with the
    // first.
    int unnamed = add_sketch(square(), {}, {}, {});
    ASSERT_EQ(wr_sketch_ug(store_.gco_data, store_.num_ents, unnamed), 0);
    UF_OBJ_ask_name((tag_t)store_.gco_data[unnamed].tg_id, name);
    EXPECT_EQ(std::string(name), "SKETCH_" + std::to_string(unnamed));
    // Two corners of a box, (0, 0, 0) and (0, 0, 280): a length of 280 gives a character size of
    // 5, a ratio of 56 to 1.
    const double box[6] = {0, 0, 0, 0, 0, 280};
    EXPECT_DOUBLE_EQ(sketch_char_size_of_box(box), 5.0);
}

// Dimensions: an unsupported sub-type is skipped with its warning and the
// next one made; a point-to-line distance goes line first; the item's
// expression takes over the dimension's.
TEST_F(Sketches, DimensionsAndTheirExpressions)
{
    std::vector<int32_t> lines = square();
    // The point lies 20 above the line y = 0, which is the value of the expression gap.
    int point = add_point(5, 20, 0);
    store_.gco_data[point].header->usage = 'g';
    int width = add_expression("width=10");
    int gap = add_expression("gap=20");
    // Its only purpose is to refer to gap, so that gap cannot be taken over by the dimension the
    // way width can.
    int uses_gap = add_expression("twice=gap*2");
    int variable = add_dimension(1, 3, {datum_of(lines[0], 3, 1), datum_of(lines[2], 3, 1)});
    int across = add_dimension(1, 2, {datum_of(lines[0], 3, 1), datum_of(lines[1], 3, 2)});
    // The point is given first on purpose; the check on objects[0] shows that the writer turned
    // the pair round.
    int perpendicular = add_dimension(1, 5, {datum_of(point, 2, 0), datum_of(lines[0], 3, 1)});
    // One expression for each dimension, by position. width is named twice, but the first
    // dimension is never made, so it is still free for the second.
    int sk = add_sketch(lines, {variable, across, perpendicular}, {width, width, gap}, {});
    const int exps[] = {width, gap, uses_gap};
    // The expressions have to exist before the dimensions that are to use them.
    wr_expressions_ug(store_.gco_data, store_.num_ents, 3, exps);
    tag_t sketch = open_sketch(sk);
    tag_t *list = nullptr;
    wr_sketch_dimensions_ug(store_.gco_data, store_.num_ents, sk, sketch, 0, nullptr, 2.0, &list);
    // The list holds one tag for each dimension of the sketch, with NULL_TAG where none was made.
    // It is copied and freed at once, so that a failing ASSERT below does not lose it.
    std::vector<tag_t> made(list, list + 3);
    free(list);
    EXPECT_EQ(made[0], NULL_TAG);
    ASSERT_NE(made[1], NULL_TAG) << progress();
    ASSERT_NE(made[2], NULL_TAG) << progress();
    int code = 0, n = 0;
    UF_SKET_dim_object_t *objects = nullptr;
    tag_t dimension = NULL_TAG, exp = NULL_TAG;
    ASSERT_EQ(UF_SKET_read_dimensional_constraint(sketch, made[2], &code, &n, &objects, &dimension, &exp), 0);
    EXPECT_EQ(code, 22);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(objects[0].object_tag, (tag_t)store_.gco_data[lines[0]].tg_id);  // the line first
    UF_free(objects);
    // width was free: the dimension's expression now carries it; gap is
    // used by twice: the dimension refers to it.
    std::vector<std::string> exps_now = part_expressions(part_);
    EXPECT_NE(std::find(exps_now.begin(), exps_now.end(), "width=10"), exps_now.end());
    // p1 is the dimension's own expression. It keeps its name and takes gap as its formula, so gap
    // stays in place for twice.
    EXPECT_NE(std::find(exps_now.begin(), exps_now.end(), "p1=gap"), exps_now.end());
    std::string log = progress();
    EXPECT_NE(log.find("WARNING : unsupported linear dim sub-type 3 \n"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING : Origin calculated from dimension points\n"), std::string::npos);
    EXPECT_NE(log.find("INFO : 2 Dimensions out of 3 successfully created\n"), std::string::npos);
    // Ends the sketch that open_sketch left open.
    UF_SKET_terminate_sketch();
}

// Constraints: COINCIDENT counted and not made, an unknown type and a
// geometry id outside the store refused with their lines.
TEST_F(Sketches, ConstraintsCountedAndChecked)
{
    std::vector<int32_t> lines = square();
    const double origin[3] = {0, 0, 0};
    // Builds a constraint on the given entities and returns its store id. The ids are not checked
    // here, which lets a test name an entity that does not exist.
    auto constraint = [this, &origin](int type, std::vector<int> geoms) {
        std::vector<Constraint_geometry *> g;
        for (int id : geoms)
            g.push_back(create_constraint_geometry(CONSTRAINT_FULL, id, 0, 0, 0, origin, 0.0));
        int c = add(CONSTRAINT, create_gco_constraint(CONSTRAINT_FULL, type, (int)g.size(), g.data()));
        // Only the geometry pieces are freed here; the constraint record itself has gone into the
        // store.
        for (Constraint_geometry *cg : g)
            free(cg);
        return c;
    };
    int parallel = constraint(4, {lines[0], lines[2]});
    int coincident = constraint(11, {lines[0], lines[1]});
    int unknown = constraint(25, {lines[0]});
    int outside = constraint(4, {lines[0], 999});
    int sk = add_sketch(lines, {}, {}, {parallel, coincident, unknown, outside});
    tag_t sketch = open_sketch(sk);
    tag_t *list = nullptr;
    wr_sketch_constraints_ug(store_.gco_data, store_.num_ents, sk, sketch, 0, nullptr, &list);
    EXPECT_NE(list[0], NULL_TAG);
    // No tag, though this one counts as a success: the total of 2 out of 4 below is made up of the
    // parallel and the coincident constraint.
    EXPECT_EQ(list[1], NULL_TAG);
    EXPECT_EQ(list[3], NULL_TAG);
    free(list);
    std::string log = progress();
    EXPECT_NE(log.find("WARNING : constraint type COINCIDENT is inferred by UG - not created \n"), std::string::npos);
    EXPECT_NE(log.find("WARNING : unsupported constraint type 25 \n"), std::string::npos);
    EXPECT_NE(log.find("ERROR : GCO entity 999 is not in the model - cannot be used by sketch "
                       "constraint \n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("INFO : 2 Sketch Constraints out of 4 successfully created \n"), std::string::npos);
    UF_SKET_terminate_sketch();
}

// The sketch feature moves after the last feature when it has no children;
// the edge finder of the feature writer is not built yet, and the store
// entry of the dimension keeps its own record and type.
TEST_F(Sketches, FeatureOrderAndEdgeTags)
{
    std::vector<int32_t> lines = square();
    int sk = add_sketch(lines, {}, {}, {}, "FIRST");
    // Opening and ending the sketch makes its feature the first in the part, before the composite
    // curve built below.
    tag_t sketch = open_sketch(sk);
    UF_SKET_terminate_sketch();
    // The lines lie at z = 50, off the plane of the sketch, and are built from their own points,
    // so the new feature does not depend on the sketch.
    const double a[3] = {0, 0, 50}, b[3] = {0, 10, 50}, c[3] = {5, 10, 50};
    tag_t l1 = NULL_TAG, l2 = NULL_TAG;
    UF_CURVE_line_t d1 = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}}, d2 = {{b[0], b[1], b[2]}, {c[0], c[1], c[2]}};
    ASSERT_EQ(UF_CURVE_create_line(&d1, &l1), 0);
    ASSERT_EQ(UF_CURVE_create_line(&d2, &l2), 0);
    nx_open::composite_curve_builder builder = nx_open::create_composite_curve_builder(NULL_TAG);
    // The two lines meet at b, (0, 10, 50), and so form one open chain for the section.
    builder.curves.add_to_section(
        {nx_open::create_rule_base_curve_dumb({nx_open::get_object(l1), nx_open::get_object(l2)})}, NULL_TAG, NULL_TAG,
        NULL_TAG, a, 0, false);
    tag_t composite = builder.commit();
    ASSERT_EQ(reorder_sketch_feature_ug(sketch), 0);
    tag_t first = NULL_TAG, second = NULL_TAG, feature = NULL_TAG;
    // NULL_TAG asks for the first feature and each answer leads to the next. Made as sketch,
    // composite, the two must now come as composite, sketch.
    UF_MODL_ask_next_feature(NULL_TAG, &first);
    UF_MODL_ask_next_feature(first, &second);
    UF_MODL_ask_object_feat(sketch, &feature);
    EXPECT_EQ(first, composite);
    EXPECT_EQ(second, feature);

    int edge = add(EDGE, nullptr);
    int dim = add_dimension(1, 2, {datum_of(edge, 3, 1)});
    // Kept to compare after the call, which is handed the id of this entry and must put back
    // whatever it changes there.
    void *record = store_.gco_data[dim].entity;
    tag_t tag = 7;
    // An edge that is not found is no error: the call returns 0, sets the tag to NULL_TAG in place
    // of the 7 and logs a warning.
    EXPECT_EQ(find_edge_tag_ug(store_.gco_data, store_.num_ents, edge, dim, 1, &composite, &tag), 0);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(store_.gco_data[dim].entity, record);
    EXPECT_EQ(store_.gco_data[dim].header->entity_type, DIMENSION2);
    EXPECT_NE(progress().find("WARNING : failed to find edge tag for edge "), std::string::npos);
}

TEST_F(Sketches, DimensionTextBlocksMerge)
{
    // Makes a block of one subtext. Width and font are the same for all, so only the colour and
    // the height can tell two blocks apart.
    auto block = [](int colour, std::vector<int32_t> chars, double height = 3.5) {
        Gco_char_block2 *b = create_dim2_text(0);
        dim2_subtext *s = create_dim2_subtext(0);
        s->params.height = height;
        s->params.width = 2.0;
        s->params.colour = colour;
        snprintf(s->params.font_name, sizeof s->params.font_name, "blockfont");
        s->string->nchars = (int32_t)chars.size();
        // One element more than nchars counts, which calloc leaves as a closing zero.
        s->string->gco_chars = static_cast<int32_t *>(calloc(chars.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < chars.size(); ++i)
            s->string->gco_chars[i] = chars[i];
        b->nstxt = 1;
        b->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
        b->stxt[0] = s;
        return b;
    };
    struct merge_case {
        const char *what;
        int colour2;
        double height2;
        int subtexts;
        // The length of the first subtext after the merge: 2 + 2 = 4 when the texts were joined, 2
        // when the second was kept as a subtext of its own.
        int chars;
    } cases[] = {
        {"colours differ: one string", 5, 3.5, 1, 4},
        {"same colour: two subtexts", 4, 3.5, 2, 2},
        {"heights differ: two subtexts", 5, 7.0, 2, 2},
    };
    for (const merge_case &c : cases) {
        SCOPED_TRACE(c.what);
        Gco_char_block2 *first = block(4, {'1', '2'});
        Gco_char_block2 *second = block(c.colour2, {'+', '3'}, c.height2);
        ASSERT_EQ(merge_dim_text_blocks_ug(first, second), 0);
        EXPECT_EQ(first->nstxt, c.subtexts);
        EXPECT_EQ(first->stxt[0]->string->nchars, c.chars);
        // Both blocks are freed in the end, so the merge must not leave a subtext owned by the two
        // of them.
        free_dim2_text(&first);
        free_dim2_text(&second);
    }
}

// The whole writer with smart_solids: both expressions and the sketch of
// four lines in the part, as nxpart_list shows it.
TEST_F(Sketches, WriterPutsExpressionsAndSketchInThePart)
{
    translator_options.smart_solids = 1;
    // Listed before the a it needs, so the whole writer has to go through more than one pass as
    // well.
    add_expression("b=a*2");
    add_expression("a=10");
    add_sketch(square(), {}, {}, {}, "PROFILE");
    ASSERT_EQ(put_UG_gco_block(part("smart.prt").c_str(), &store_), 0) << progress();
    program_run r = run_program(NXPART_LIST_PROGRAM, {part("smart.prt")}, dir_.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(" expression 'a=10'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" expression 'b=a*2'"), std::string::npos);
    EXPECT_NE(r.output.find(" name 'PROFILE' sketch geometry 4 "), std::string::npos) << r.output;
    // The lines have no names of their own in the store; in the part they are named after the
    // sketch and numbered from 1.
    for (int k = 1; k <= 4; ++k)
        EXPECT_NE(r.output.find(" name 'PROFILE_" + std::to_string(k) + "' line "), std::string::npos);
    std::string log = progress();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}
