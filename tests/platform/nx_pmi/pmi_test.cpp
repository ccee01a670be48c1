// PMI of the stand-in: the example part's annotations with their planes,
// views, leaders and sequence numbers, the casts of every class, builders
// that change nothing until commit, undo marks, save and reopen (mm and
// inch), refused input, dead tags and queued exceptions.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_pd.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using nx_open::pmi_annotation_data;

// The reopen tests compare views by name because a tag taken before save_and_reopen is dead
// afterwards (such a tag answers NX_ERR_BAD_TAG), while "Top" or "Front" can be compared on both
// sides. The status of the name query is not looked at.
std::string view_name(tag_t view)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(view, name);
    return name;
}

// Fixture over the example part. Its tests address the annotations by fixed position: 0 is "NOTE
// 1", a label because of its leader, 1 the horizontal dimension, 2 the hole callout, 3 the surface
// finish, 4 the balloon, 5 the coordinate note and 6 the part identification. Sequence numbers run
// one higher than the positions. Reordering the example therefore breaks nearly all of the tests
// below.
class NxPmi : public NxPartTest {
protected:
    // These tags belong to the session in which build ran. After save_and_reopen a test has to
    // fetch its objects again, through pmi_pmis or pmi_all_display_instances of the tag that the
    // reopening returned.
    nxb_pmi_example made;
    tag_t part = NULL_TAG;
    // The millimetre and the inch part have files of their own. A test that reopens must pass the
    // same units here as it passed to build, or it opens a file that was not written.
    std::string file(int units) const { return path(units == 1 ? "pmi.prt" : "pmi_inch.prt"); }
    // The assertions here are fatal, but gtest only leaves this helper on a fatal failure, not the
    // test that called it. That is why the callers wrap it in ASSERT_NO_FATAL_FAILURE: without it
    // a test would go on with a null part and index into a short annotation vector.
    void build(int units = 1, bool save = false)
    {
        // The builder hands back the tags of what it made but not the part, which is then taken
        // from the session as the displayed part. The count of seven is asserted at once, so that
        // the fixed positions 0 to 6 exist for the rest of the test.
        ASSERT_EQ(0, nxb_build_pmi_example(file(units), units, save, &made));
        part = UF_PART_ask_display_part();
        ASSERT_EQ(7u, made.annotations.size());
    }
};

TEST_F(NxPmi, ExampleAnnotationsHoldTheirPlanesViewsAndRisingSequenceNumbers)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0];
    // Nine numbers describe the plane: the origin in 0 to 2, the X axis in 3 to 5 and the Y axis
    // in 6 to 8. The normal is not stored and follows as X cross Y. The loop below reads the axes
    // as plane[3 + c] and plane[6 + c] for that reason.
    double plane[9];
    nx_open::pmi_annotation_plane(note, plane);
    // The top face's plane: on z = 5 mm, X and Y the part's.
    EXPECT_DOUBLE_EQ(5.0, plane[2]);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    for (int c = 0; c < 3; c++) {
        EXPECT_NEAR(x[c], plane[3 + c], 1e-12);
        EXPECT_NEAR(y[c], plane[6 + c], 1e-12);
    }
    std::vector<tag_t> views = nx_open::pmi_views(note);
    ASSERT_EQ(2u, views.size());
    EXPECT_EQ("Top", view_name(views[0]));
    EXPECT_EQ("Front", view_name(views[1]));
    std::vector<nx_open::pmi_leader> leaders = nx_open::pmi_leaders(note);
    ASSERT_EQ(1u, leaders.size());
    EXPECT_EQ(made.top_face, leaders[0].object);
    EXPECT_EQ(views[0], leaders[0].view);

    // The part's list of PMI objects comes in the order of creation, so entry i carries number i +
    // 1 and shows made.annotations[i]. Many later tests rely on this order to find an annotation
    // again after reopening.
    std::vector<tag_t> pmis = nx_open::pmi_pmis(part);
    ASSERT_EQ(7u, pmis.size());
    for (size_t i = 0; i < pmis.size(); i++) {
        EXPECT_EQ((int)i + 1, nx_open::pmi_sequence_number(pmis[i]));
        // The link is followed both ways: from the PMI to its single display instance and from
        // that instance back to the PMI. The same list must also come back when the instance is
        // asked for its siblings, and the instance must belong to the part.
        std::vector<tag_t> shown = nx_open::pmi_display_instances(pmis[i]);
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(made.annotations[i], shown[0]);
        EXPECT_EQ(pmis[i], nx_open::pmi_of_annotation(shown[0]));
        EXPECT_EQ(shown, nx_open::pmi_annotation_display_instances(shown[0]));
        tag_t owner = NULL_TAG;
        EXPECT_EQ(0, UF_OBJ_ask_owning_part(shown[0], &owner));
        EXPECT_EQ(part, owner);
    }
    EXPECT_EQ(std::vector<tag_t>{made.top_face}, nx_open::pmi_associated_objects(note));
    EXPECT_EQ((std::vector<tag_t>{made.edges[0], made.edges[1]}), nx_open::pmi_associated_objects(made.annotations[1]));
    EXPECT_FALSE(nx_open::pmi_has_associative_origin(note));
    // For the dimension the order of the associativities matters, not just their presence: the
    // first edge must come first, since other enquiries report the dimension's objects in that
    // same order.
    pmi_annotation_data dim = nx_open::pmi_annotation(made.annotations[1]);
    EXPECT_DOUBLE_EQ(20.0, dim.value);
    ASSERT_EQ(2u, dim.associativities.size());
    EXPECT_EQ(made.edges[0], dim.associativities[0].object);
    EXPECT_EQ(made.edges[1], dim.associativities[1].object);
    pmi_annotation_data hole = nx_open::pmi_annotation(made.annotations[2]);
    EXPECT_EQ(made.hole, hole.hole_feature);
    EXPECT_EQ((std::vector<std::string>{"<O>6", "DEPTH 10"}), hole.texts);
    // The part identification carries five values. Only the first and the last are compared here,
    // which fixes the order of the list; the product definition test further down reads all five.
    pmi_annotation_data id = nx_open::pmi_annotation(made.annotations[6]);
    ASSERT_EQ(5u, id.values.size());
    EXPECT_EQ("ACME", id.values[0].strings.at(0));
    EXPECT_EQ("D", id.values[4].strings.at(0));
}

// Asks each of the seven example annotations about each class number there is, so a class that
// claims a sibling or a derived class fails as surely as one that denies its own base.
TEST_F(NxPmi, EveryClassAnswersItsOwnCastAndItsBasesOnly)
{
    ASSERT_NO_FATAL_FAILURE(build());
    // One row for each example annotation. The last four share one type and subtype 0, so type and
    // subtype cannot tell them apart and the class number has to. The note and the two dimensions
    // can be recognised by subtype as well.
    struct Case {
        size_t annotation;
        int cls;
        int type, subtype;
    } cases[] = {
        // "NOTE 1" has a leader, so NX made it a label.
        {0, nx_open::PMI_LABEL, UF_drafting_entity_type, UF_draft_label_subtype},
        {1, nx_open::PMI_HORIZONTAL_DIMENSION, UF_dimension_type, 1},
        {2, nx_open::PMI_HOLE_DIMENSION, UF_dimension_type, 11},
        {3, nx_open::PMI_SURFACE_FINISH, UF_smart_model_instance_type, 0},
        {4, nx_open::PMI_BALLOON_NOTE, UF_smart_model_instance_type, 0},
        {5, nx_open::PMI_COORDINATE_NOTE, UF_smart_model_instance_type, 0},
        {6, nx_open::PMI_PART_IDENTIFICATION, UF_smart_model_instance_type, 0},
    };
    for (const Case &c : cases) {
        tag_t a = made.annotations[c.annotation];
        int type = -1, subtype = -1;
        EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(a, &type, &subtype));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.subtype, subtype);
        EXPECT_EQ(c.cls, nx_open::pmi_class_of(a));
        std::vector<int> chain;
        // Climbs from the annotation's own class to the root, where pmi_class_base answers a
        // negative number and ends the loop. The chain starts with the class itself, so the cast
        // to its own class is expected to succeed too.
        for (int k = c.cls; k >= 0; k = nx_open::pmi_class_base(k))
            chain.push_back(k);
        // A class inside the chain must be accepted and one outside it refused. Class numbers run
        // without gaps from 0 to PMI_CLASS_COUNT - 1, so a class added later is covered here
        // without a new row, as long as its base is registered.
        for (int k = 0; k < nx_open::PMI_CLASS_COUNT; k++) {
            bool expected = std::find(chain.begin(), chain.end(), k) != chain.end();
            EXPECT_EQ(expected, nx_open::pmi_is(a, k))
                << nx_open::pmi_class_name(c.cls) << " as " << nx_open::pmi_class_name(k);
        }
    }
    // The horizontal dimension is no perpendicular one.
    EXPECT_TRUE(nx_open::pmi_is(made.annotations[1], nx_open::PMI_BASE_HORIZONTAL_DIMENSION));
    EXPECT_FALSE(nx_open::pmi_is(made.annotations[1], nx_open::PMI_BASE_PERPENDICULAR_DIMENSION));
    EXPECT_FALSE(nx_open::pmi_is(made.annotations[0], nx_open::PMI_FCF));
    // A body is no annotation.
    EXPECT_FALSE(nx_open::pmi_is(made.body, nx_open::PMI_ANNOTATION));
    // The two calls treat a foreign object differently: pmi_is simply answers false for the body,
    // while pmi_class_of has no class to return and throws NX_ERR_WRONG_TYPE.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::pmi_class_of(made.body); }));
    EXPECT_EQ(made.annotations, nx_open::pmi_all_display_instances(part));
    EXPECT_TRUE(nx_open::pmi_fcfs(part).empty());
    EXPECT_TRUE(nx_open::pmi_datums(part).empty());
}

// A linear dimension builder makes the dimension its measurement method
// names, as NX's does; inferred keeps an edited dimension's kind. A method
// naming another kind for a dimension made already, a cylindrical one and
// one that is no linear method are refused and change nothing.
TEST_F(NxPmi, LinearBuilderMakesTheDimensionItsMethodNames)
{
    ASSERT_NO_FATAL_FAILURE(build());
    // Inferred and perpendicular lead to the same result: class PMI_LINEAR_DIMENSION with subtype
    // 5, whose class name reads "PmiPerpendicularDimension". The other three methods have a class
    // of their own, so for them method, class and subtype all change together.
    const struct Case {
        int method, cls, subtype;
        const char *name;
    } cases[] = {
        {nx_open::PMI_METHOD_INFERRED, nx_open::PMI_LINEAR_DIMENSION, 5, "PmiPerpendicularDimension"},
        {nx_open::PMI_METHOD_HORIZONTAL, nx_open::PMI_HORIZONTAL_DIMENSION, 1, "PmiHorizontalDimension"},
        {nx_open::PMI_METHOD_VERTICAL, nx_open::PMI_VERTICAL_DIMENSION, 2, "PmiVerticalDimension"},
        {nx_open::PMI_METHOD_POINT_TO_POINT, nx_open::PMI_PARALLEL_DIMENSION, 3, "PmiParallelDimension"},
        {nx_open::PMI_METHOD_PERPENDICULAR, nx_open::PMI_LINEAR_DIMENSION, 5, "PmiPerpendicularDimension"},
    };
    // Filled in the order of the cases, which the rest of the test depends on: dims[1] is the
    // horizontal dimension and dims[4] the perpendicular one. A row inserted above them would
    // shift both.
    std::vector<tag_t> dims;
    for (const Case &c : cases) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_LINEAR_DIMENSION, NULL_TAG);
        b.data.measurement_method = c.method;
        b.data.texts = {"20"};
        const tag_t dim = nx_open::commit(b);
        nx_open::destroy(b);
        int type = -1, subtype = -1;
        EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(dim, &type, &subtype));
        EXPECT_EQ(UF_dimension_type, type) << c.name;
        EXPECT_EQ(c.subtype, subtype) << c.name;
        EXPECT_EQ(c.cls, nx_open::pmi_class_of(dim)) << c.name;
        EXPECT_STREQ(c.name, nx_open::pmi_class_name(nx_open::pmi_class_of(dim)));
        // The subtype is checked by two independent routes, the general object enquiry above and
        // the drafting enquiry here. Readers use either, so the two must agree for each method.
        UF_DRF_dim_info_t info;
        ASSERT_EQ(0, UF_DRF_ask_dim_info(dim, &info)) << c.name;
        EXPECT_EQ(c.subtype, info.dim_subtype) << c.name;
        dims.push_back(dim);
    }
    // A perpendicular dimension is a BasePerpendicularDimension, not the
    // drafting PerpendicularDimension, its sibling.
    EXPECT_TRUE(nx_open::pmi_is(dims[4], nx_open::PMI_BASE_PERPENDICULAR_DIMENSION));
    EXPECT_FALSE(nx_open::pmi_is(dims[4], nx_open::PMI_PERPENDICULAR_DIMENSION));

    // Edited through a linear builder: inferred and its own method keep the
    // horizontal dimension horizontal; another method is refused.
    nx_open::pmi_builder edit = nx_open::create_pmi_builder(part, nx_open::PMI_LINEAR_DIMENSION, dims[1]);
    // Opening a builder on an existing dimension fills the method in from the dimension's kind.
    // Committing without touching the method therefore leaves the kind alone, which the next two
    // lines check.
    EXPECT_EQ(nx_open::PMI_METHOD_HORIZONTAL, edit.data.measurement_method);
    edit.data.texts = {"21"};
    EXPECT_EQ(dims[1], nx_open::commit(edit));
    // A commit does not use the builder up. It can be changed and committed again, and each commit
    // answers the tag of the edited dimension instead of making a second one.
    edit.data.measurement_method = nx_open::PMI_METHOD_INFERRED;
    EXPECT_EQ(dims[1], nx_open::commit(edit));
    EXPECT_EQ(nx_open::PMI_HORIZONTAL_DIMENSION, nx_open::pmi_class_of(dims[1]));
    EXPECT_EQ(std::vector<std::string>{"21"}, nx_open::pmi_annotation(dims[1]).texts);
    edit.data.measurement_method = nx_open::PMI_METHOD_VERTICAL;
    // The text is changed together with the refused method on purpose. If the commit wrote the
    // texts before it looked at the method, "22" would turn up in the check below; it has to be
    // "21" still.
    edit.data.texts = {"22"};
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, nx_open_thrown([&] { nx_open::commit(edit); }));
    EXPECT_EQ(std::vector<std::string>{"21"}, nx_open::pmi_annotation(dims[1]).texts);
    nx_open::destroy(edit);
    // Only a linear builder takes a dimension of another linear class.
    EXPECT_EQ(NX_ERR_WRONG_TYPE,
              nx_open_thrown([&] { nx_open::create_pmi_builder(part, nx_open::PMI_VERTICAL_DIMENSION, dims[1]); }));

    // Counted before the refused commits and again after them, so that a PMI object created before
    // the method was checked would be noticed.
    const size_t before = nx_open::pmi_pmis(part).size();
    // Two kinds of refusal are told apart. The cylindrical method is a dimension method this
    // builder does not carry out, hence NX_ERR_NOT_SUPPORTED. The angular one and the number 99
    // are no linear methods at all, hence NX_ERR_BAD_ARGUMENT.
    for (int method : {(int)nx_open::PMI_METHOD_CYLINDRICAL, (int)nx_open::PMI_METHOD_ANGULAR, 99}) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_LINEAR_DIMENSION, NULL_TAG);
        b.data.measurement_method = method;
        EXPECT_EQ(method == nx_open::PMI_METHOD_CYLINDRICAL ? NX_ERR_NOT_SUPPORTED : NX_ERR_BAD_ARGUMENT,
                  nx_open_thrown([&] { nx_open::commit(b); }))
            << method;
        nx_open::destroy(b);
    }
    EXPECT_EQ(before, nx_open::pmi_pmis(part).size());
}

// A PMI dimension given another matrix answers the drafting calls in that
// frame, its plane following the matrix, and in the builder's plane again
// once it has its own matrix back.
TEST_F(NxPmi, AnEditedMatrixFramesThePmiDrawingUntilItsOwnIsBack)
{
    ASSERT_NO_FATAL_FAILURE(build());
    const tag_t dim = made.annotations[1];
    // own is the matrix the dimension answers at first and has to be asked for before the edit,
    // because handing back exactly this object is what restores the builder's plane. now receives
    // the answer after each step.
    tag_t own = NULL_TAG, turned = NULL_TAG, now = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &own));
    // The matrix is stored by rows, X, Y and normal. Half a turn about z negates the first two, so
    // a point at (x, y) in the old frame reads (-x, -y) in the new one: the tip (0, -5) becomes
    // (0, 5).
    const double half_turn[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    ASSERT_EQ(0, UF_CSYS_create_matrix(half_turn, &turned));
    UF_DRF_dim_info_t info;
    ASSERT_EQ(0, UF_DRF_ask_dim_info(dim, &info));
    ASSERT_EQ(2, info.num_arrows);
    EXPECT_DOUBLE_EQ(0.0, info.arrows[0][0]);  // the tip (0, -5, 5) mm in the plane
    EXPECT_DOUBLE_EQ(-5.0, info.arrows[0][1]);

    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(dim, turned));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &now));
    EXPECT_EQ(turned, now);
    ASSERT_EQ(0, UF_DRF_ask_dim_info(dim, &info));
    EXPECT_DOUBLE_EQ(0.0, info.arrows[0][0]);
    EXPECT_DOUBLE_EQ(5.0, info.arrows[0][1]);  // seen turned half about z
    // The second arrow lies at x = 20 mm in the builder's plane, the dimension's length away from
    // the first, and so reads -20 in the turned frame.
    EXPECT_DOUBLE_EQ(-20.0, info.arrows[1][0]);
    double plane[9];
    nx_open::pmi_annotation_plane(dim, plane);
    EXPECT_DOUBLE_EQ(-1.0, plane[3]);  // the plane follows the matrix

    // Nothing but the tag tells the call that this is a return to the builder's plane, so a copy
    // of own with equal values is not what is being tested here.
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(dim, own));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &now));
    EXPECT_EQ(own, now);
    nx_open::pmi_annotation_plane(dim, plane);
    EXPECT_DOUBLE_EQ(1.0, plane[3]);  // and is the builder's again
    ASSERT_EQ(0, UF_DRF_ask_dim_info(dim, &info));
    EXPECT_DOUBLE_EQ(-5.0, info.arrows[0][1]);
    double values[9];
    // The matrix object itself must have come through the change unharmed: its first element is
    // still 1 and not the -1 of the turned frame.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(own, values));
    EXPECT_EQ(1.0, values[0]);
    // No matrix, or none at all: refused, the frame kept.
    EXPECT_NE(0, UF_CSYS_edit_matrix_of_object(dim, made.body));
    // The exact status is left open here and on the line above; what counts is that the call fails
    // and that the dimension still answers own afterwards.
    EXPECT_NE(0, UF_CSYS_edit_matrix_of_object(dim, NULL_TAG));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &now));
    EXPECT_EQ(own, now);
}

// The drafting aids have NX's drafting-aid subtypes, by which the readers
// pick their reader, also when the part is opened again; the class still
// tells the ones that share a subtype apart, and the PMI flag tells them
// from drafting objects.
TEST_F(NxPmi, DraftingAidClassesHaveNxsSubtypesAfterReopenToo)
{
    ASSERT_NO_FATAL_FAILURE(build(1, false));
    // Several rows share a subtype: label and line weld, and datum and feature control frame. For
    // these pairs only the class number keeps them apart, which the cross check in the lambda
    // below covers.
    const struct Case {
        int cls;
        int type, subtype;
    } cases[] = {
        {nx_open::PMI_NOTE, UF_drafting_entity_type, UF_draft_note_subtype},
        {nx_open::PMI_LABEL, UF_drafting_entity_type, UF_draft_label_subtype},
        {nx_open::PMI_LINE_WELD, UF_drafting_entity_type, UF_draft_label_subtype},
        {nx_open::PMI_DATUM_TARGET, UF_drafting_entity_type, UF_draft_id_symbol_subtype},
        {nx_open::PMI_DATUM, UF_drafting_entity_type, UF_draft_gdt_symbol_subtype},
        {nx_open::PMI_FCF, UF_drafting_entity_type, UF_draft_gdt_symbol_subtype},
        {nx_open::PMI_CUSTOM_SYMBOL, UF_drafting_entity_type, 10},           // user-defined symbol
        {nx_open::PMI_CENTER_MARK, UF_drafting_entity_type, 13},             // linear centreline
        {nx_open::PMI_BOLT_CIRCLE_CENTERLINE, UF_drafting_entity_type, 16},  // full bolt circle
        {nx_open::PMI_CENTERLINE_3D, UF_drafting_entity_type, 19},           // cylindrical centreline
        {nx_open::PMI_REGION, 151, 0},                                       // drafting region
    };
    // A 3D centre line is made on a cylindrical face: the hole's wall.
    tag_t wall = NULL_TAG;
    // Walks the faces of the example body and keeps the last cylindrical one. The assertion after
    // the loop stops the test if there is none, instead of letting the centre line be committed
    // with a null face.
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(made.body, &faces));
    for (tag_t f : nx_list_objects(&faces)) {
        int type = 0;
        if (UF_MODL_ask_face_type(f, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE)
            wall = f;
    }
    ASSERT_NE(NULL_TAG, wall);
    // The order of creation is what the check relies on: the object made for row k appears at
    // position 7 + k of the part's display instances, behind the seven of the example. With eleven
    // rows the region, row 10, is found at position 17.
    for (const Case &c : cases) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, c.cls, NULL_TAG);
        b.data.texts = {"T"};
        if (c.cls == nx_open::PMI_CENTERLINE_3D)
            b.data.face = wall;
        nx_open::commit(b);
    }
    // Run once on the part as made and once on the reopened one, with the part passed in because
    // the reopened part has another tag. A fatal assertion in a lambda only leaves the lambda;
    // after a failure in the first run the second still takes place.
    auto check = [&](tag_t in_part, const char *when) {
        std::vector<tag_t> shown = nx_open::pmi_all_display_instances(in_part);
        ASSERT_EQ(made.annotations.size() + std::size(cases), shown.size()) << when;
        for (size_t k = 0; k < std::size(cases); k++) {
            const Case &c = cases[k];
            tag_t a = shown[made.annotations.size() + k];
            SCOPED_TRACE(std::string(when) + " " + nx_open::pmi_class_name(c.cls));
            int type = -1, subtype = -1;
            EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(a, &type, &subtype));
            EXPECT_EQ(c.type, type);
            EXPECT_EQ(c.subtype, subtype);
            EXPECT_EQ(c.cls, nx_open::pmi_class_of(a));
            // Each new annotation is asked for the class of each row and may accept just its own.
            // This is the test that a datum is not also taken for a feature control frame,
            // although both have the same type and subtype.
            for (const Case &other : cases)
                EXPECT_EQ(other.cls == c.cls, nx_open::pmi_is(a, other.cls)) << nx_open::pmi_class_name(other.cls);
            logical instance = false;
            EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(a, &instance));
            EXPECT_TRUE(instance);
        }
    };
    check(part, "made");
    tag_t reopened = save_and_reopen(file(1));
    check(reopened, "reopened");
}

// A datum target answers MPI[30] 6 through its object preferences (what
// makes the readers take an ID symbol for a datum target, not a balloon);
// a line weld answers the weld-symbol enquiry, a label does not, and a
// label its leaders; a region is no drafting aid but answers its origin
// and matrix as annotations do (the region reader places its record by
// them).
TEST_F(NxPmi, DatumTargetsWeldsAndRegionsAnswerTheDraftingEnquiriesAsTheirKind)
{
    ASSERT_NO_FATAL_FAILURE(build(1, false));
    // Commits a builder with nothing filled in, so what the enquiries below find comes from the
    // class and the builder's defaults alone.
    auto make = [&](int cls) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, cls, NULL_TAG);
        return nx_open::commit(b);
    };
    const tag_t target = make(nx_open::PMI_DATUM_TARGET), label = make(nx_open::PMI_LABEL),
                weld = make(nx_open::PMI_LINE_WELD), region = make(nx_open::PMI_REGION);
    // NX counts these preferences from 1 and C from 0, so MPI[30] is read as mpi[29]. The arrays
    // are reused for the label, which must overwrite the 6 left by the datum target.
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(target, mpi, mpr, radius, diameter));
    EXPECT_EQ(6, mpi[29]);
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(label, mpi, mpr, radius, diameter));
    EXPECT_NE(6, mpi[29]);

    UF_DRF_weld_symbol_t *w = nullptr;
    EXPECT_EQ(0, UF_DRF_ask_weld_symbol(weld, &w));
    EXPECT_NE(nullptr, w);
    UF_free(w);
    // Cleared after the free so that the next check proves something: the refused call on the
    // label has to leave a null pointer, and a stale address from the weld would hide it.
    w = nullptr;
    EXPECT_EQ(NX_ERR_NOT_WELD, UF_DRF_ask_weld_symbol(label, &w));
    EXPECT_EQ(nullptr, w);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_weld_symbol(target, &w));
    // The example's first note has a leader: a label, but no weld.
    EXPECT_EQ(NX_ERR_NOT_WELD, UF_DRF_ask_weld_symbol(made.annotations[0], &w));

    double origin[3];
    EXPECT_EQ(0, UF_DRF_ask_origin(region, origin));
    EXPECT_EQ(0, UF_DRF_ask_origin(target, origin));
    {
        // The annotation's origin (4, 6, 5) and the plane's origin (0, 0, 5) differ deliberately.
        // The origin enquiry must answer the first and the matrix must come from the axes of the
        // second.
        nx_open::pmi_builder r = nx_open::create_pmi_builder(part, nx_open::PMI_REGION, NULL_TAG);
        const double at[3] = {4, 6, 5};  // mm
        std::copy(at, at + 3, r.data.origin);
        const double plane[9] = {0, 0, 5, 0, 1, 0, -1, 0, 0};  // turned a quarter about Z
        std::copy(plane, plane + 9, r.data.plane);
        const tag_t turned = nx_open::commit(r);
        ASSERT_EQ(0, UF_DRF_ask_origin(turned, origin));
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(at[i], origin[i]) << i;
        tag_t matrix = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(turned, &matrix));
        double m[9];
        ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, m));
        // The rows are the plane's X axis, its Y axis and their cross product: (0, 1, 0) cross
        // (-1, 0, 0) is (0, 0, 1). The rows hold the frame's axes in part coordinates; a
        // transposed matrix would have -1 in its second element.
        const double want[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(want[i], m[i], 1e-15) << i;
    }

    // A PMI label answers its leaders as a drafting label does: from its
    // point (on the top face, mm) to its origin, in absolute coordinates.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_LABEL, NULL_TAG);
    const double at[3] = {30, 12, 5}, point[3] = {15, 8, 5};
    std::copy(at, at + 3, b.data.origin);
    // Raises the plane to z = 5 mm, the height of both the origin and the leader point, so that
    // the label, its leader and the top face lie in one plane.
    b.data.plane[2] = 5;
    nx_open::pmi_builder_add_leader(b, made.top_face, NULL_TAG, point);
    const tag_t with_leader = nx_open::commit(b);
    // A segment is six numbers in a row, start point then end point. With one leader of one
    // segment, segments[0] to [2] must be (15, 8, 5), where the arrow sits, and segments[3] to [5]
    // the origin (30, 12, 5).
    UF_DRF_label_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_label_info(with_leader, &info));
    ASSERT_EQ(1, info->num_leaders);
    ASSERT_EQ(1, info->leaders[0].num_segments);
    ASSERT_EQ(1, info->num_arrows);
    for (int i = 0; i < 3; i++) {
        EXPECT_DOUBLE_EQ(at[i], info->origin[i]) << i;
        EXPECT_DOUBLE_EQ(point[i], info->leaders[0].segments[i]) << i;
        EXPECT_DOUBLE_EQ(at[i], info->leaders[0].segments[3 + i]) << i;
        EXPECT_DOUBLE_EQ(point[i], info->arrows[0].origin[i]) << i;
    }
    EXPECT_EQ(0, UF_DRF_free_label(&info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_label_info(target, &info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_label_info(region, &info));
}

// Follows a builder through its life: opened with a copy of the note's data, changed, thrown away,
// and then a second one committed. The later part checks which classes a builder may be opened on
// and how labels are tied to other annotations.
TEST_F(NxPmi, BuildersChangeNothingUntilCommitAndDestroyDiscards)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0];
    // The builder's data is a copy. Changing the text and dropping the last of the two views is
    // visible in b.data only, and the note must answer its old text and both views until a commit.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
    EXPECT_EQ((std::vector<std::string>{"NOTE 1"}), b.data.texts);
    b.data.texts = {"NOTE 2"};
    b.data.views.pop_back();
    EXPECT_EQ((std::vector<std::string>{"NOTE 1"}), nx_open::pmi_annotation(note).texts);
    EXPECT_EQ(2u, nx_open::pmi_views(note).size());
    nx_open::destroy(b);
    // Destroying ends the builder: neither commit nor a second destroy is accepted, and both throw
    // NX_ERR_BAD_STATE. The note must not have picked up the discarded text on the way.
    EXPECT_EQ(NX_ERR_BAD_STATE, nx_open_thrown([&] { nx_open::commit(b); }));
    EXPECT_EQ(NX_ERR_BAD_STATE, nx_open_thrown([&] { nx_open::destroy(b); }));
    EXPECT_EQ((std::vector<std::string>{"NOTE 1"}), nx_open::pmi_annotation(note).texts);

    nx_open::pmi_builder c = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
    c.data.texts = {"NOTE 2"};
    EXPECT_EQ(note, nx_open::commit(c));
    nx_open::destroy(c);
    EXPECT_EQ((std::vector<std::string>{"NOTE 2"}), nx_open::pmi_annotation(note).texts);
    // The PMI keeps its number; a new one takes the next.
    std::vector<tag_t> pmis = nx_open::pmi_pmis(part);
    EXPECT_EQ(1, nx_open::pmi_sequence_number(pmis[0]));
    // The example uses the numbers 1 to 7, and the edit above keeps number 1 for the note, so the
    // first newly made PMI gets 8.
    nx_open::pmi_builder n = nx_open::create_pmi_builder(part, nx_open::PMI_LABEL, NULL_TAG);
    tag_t label = nx_open::commit(n);
    EXPECT_EQ(8, nx_open::pmi_sequence_number(nx_open::pmi_of_annotation(label)));
    // A label tied at an offset from the note gives the note back.
    nx_open::pmi_builder tied = nx_open::create_pmi_builder(part, nx_open::PMI_LABEL, label);
    tied.data.associative_origin.type = 1;
    tied.data.associative_origin.annotation = note;
    tied.data.associative_origin.offset[0] = 4;
    nx_open::commit(tied);
    EXPECT_TRUE(nx_open::pmi_has_associative_origin(label));
    EXPECT_EQ(note, nx_open::pmi_get_associative_origin(label).annotation);
    // The builder still holds the accepted tie to the note. Only the anchor is replaced by a body,
    // which shows that the kind of the anchor is checked at commit and not when the field is set.
    tied.data.associative_origin.annotation = made.body;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::commit(tied); }));
    // A builder of another class on the note is refused.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::create_pmi_builder(part, nx_open::PMI_FCF, note); }));
    // A note given a leader is made a label, which the note builder opens
    // and commits as a label; a note without one stays a note, which the
    // label's builder does not open.
    EXPECT_TRUE(nx_open::pmi_is(note, nx_open::PMI_LABEL));
    // Made from nothing and without a leader, so its class stays PMI_NOTE. The opening rule is
    // one-sided: a note builder opens a label, but a label builder does not open this note.
    nx_open::pmi_builder plain = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
    plain.data.texts = {"PLAIN"};
    const tag_t plain_note = nx_open::commit(plain);
    EXPECT_EQ(nx_open::PMI_NOTE, nx_open::pmi_class_of(plain_note));
    EXPECT_EQ(NX_ERR_WRONG_TYPE,
              nx_open_thrown([&] { nx_open::create_pmi_builder(part, nx_open::PMI_LABEL, plain_note); }));
    EXPECT_EQ(nx_open::PMI_LABEL, nx_open::pmi_class_of(note));
    // Here the class number is what is refused, since no annotation is named at all. The status is
    // therefore NX_ERR_BAD_ARGUMENT and not the NX_ERR_WRONG_TYPE of a mismatch between builder
    // and annotation.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT,
              nx_open_thrown([&] { nx_open::create_pmi_builder(part, nx_open::PMI_DIMENSION, 0); }));
}

// Checks that the link from one annotation to another survives the file although the tags in it
// change: after reopening the link must point to the note's new tag.
TEST_F(NxPmi, AlignedOriginKeepsItsAnnotationAndPositionThroughTheFile)
{
    ASSERT_NO_FATAL_FAILURE(build(1, true));
    tag_t note = made.annotations[0];
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
    b.data.texts = {"ALIGNED"};
    b.data.associative_origin.type = 8;
    b.data.associative_origin.annotation = note;
    b.data.associative_origin.alignment_position = 1;
    // This commit makes the annotation. The two that follow from the same builder are refused and
    // must leave it alone, which shows after the reopening, where type 8, position 1 and the note
    // as anchor are still found.
    nx_open::commit(b);
    // Only the origin types NX has are taken, and an aligned origin names
    // an annotation.
    b.data.associative_origin.type = 5;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { nx_open::commit(b); }));
    b.data.associative_origin.type = 8;
    b.data.associative_origin.annotation = made.body;
    EXPECT_NE(0, nx_open_thrown([&] { nx_open::commit(b); }));
    nx_open::destroy(b);
    tag_t reopened = save_and_reopen(file(1));
    std::vector<tag_t> all = nx_open::pmi_all_display_instances(reopened);
    // The seven annotations of the example and the aligned note. It was made last and so stands at
    // position 7; the note it is aligned to is at position 0.
    ASSERT_EQ(8u, all.size());
    nx_open::pmi_associative_origin o = nx_open::pmi_get_associative_origin(all[7]);
    EXPECT_EQ(8, o.type);
    EXPECT_EQ(1, o.alignment_position);
    EXPECT_EQ(all[0], o.annotation);
    EXPECT_EQ(0, nx_open::pmi_get_associative_origin(all[0]).alignment_position);
}

TEST_F(NxPmi, UndoMarkRestoresACommittedChangeAndTakesNewPmiAway)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0];
    // The mark is set before both commits, so a single undo has to handle two different cases: put
    // back the earlier state of an annotation that existed, and remove one that did not.
    int mark = nx_open::set_undo_mark(0, "PMI");
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
    b.data.texts = {"CHANGED"};
    // The origin is moved as well as the text changed, to show that the whole state returns: x
    // goes from 25 to 99 mm and must read 25 again after the undo.
    b.data.origin[0] = 99;
    nx_open::commit(b);
    nx_open::pmi_builder n = nx_open::create_pmi_builder(part, nx_open::PMI_LABEL, NULL_TAG);
    tag_t label = nx_open::commit(n);
    EXPECT_EQ("CHANGED", nx_open::pmi_annotation(note).texts.at(0));
    nx_open::undo_to_mark(mark);
    EXPECT_EQ("NOTE 1", nx_open::pmi_annotation(note).texts.at(0));
    double origin[3];
    nx_open::pmi_origin(note, origin);
    EXPECT_DOUBLE_EQ(25.0, origin[0]);
    // Undoing the creation leaves the label's tag dead, so a caller still holding it gets
    // NX_ERR_BAD_TAG and not an old copy of the data. The PMI count falls back to seven with it.
    EXPECT_EQ(NX_ERR_BAD_TAG, nx_open_thrown([&] { nx_open::pmi_annotation(label); }));
    EXPECT_EQ(7u, nx_open::pmi_pmis(part).size());
}

// Saves and reopens the example in both units, and expects plain equality of the plane's numbers,
// without a tolerance. A conversion between millimetres and inches on the way to the file would
// show in the last digits.
TEST_F(NxPmi, SavedPmiReadsBackInMillimetresAndInches)
{
    for (int units : {1, 2}) {
        // Each pass starts with a reset and a fresh UF_initialize before it builds, so the inch
        // part does not meet the objects of the millimetre part. The initialisation has to come
        // after the reset.
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_NO_FATAL_FAILURE(build(units, true));
        // New annotations letter as the part's preferences: 3.5 mm, 1/8 inch.
        EXPECT_EQ(units == 1 ? 3.5 : 0.125, nx_open::pmi_lettering_style(made.annotations[0]).size);
        // Everything to be compared is copied out before the reopening: the data as plain values
        // and the views as names, because the tags inside the copies cannot be asked any more
        // afterwards.
        std::vector<pmi_annotation_data> before;
        std::vector<std::vector<std::string>> before_views;
        for (tag_t a : made.annotations) {
            before.push_back(nx_open::pmi_annotation(a));
            before_views.emplace_back();
            for (tag_t v : before.back().views)
                before_views.back().push_back(view_name(v));
        }
        // Read after build has saved the part and before it is opened again. It is the reference
        // for the byte comparison at the end of the pass.
        std::string bytes = read_file(file(units));
        tag_t reopened = save_and_reopen(file(units));
        std::vector<tag_t> pmis = nx_open::pmi_pmis(reopened);
        ASSERT_EQ(7u, pmis.size());
        for (size_t i = 0; i < pmis.size(); i++) {
            EXPECT_EQ((int)i + 1, nx_open::pmi_sequence_number(pmis[i]));
            tag_t a = nx_open::pmi_display_instances(pmis[i]).at(0);
            pmi_annotation_data d = nx_open::pmi_annotation(a);
            EXPECT_EQ(before[i].cls, d.cls);
            EXPECT_EQ(before[i].texts, d.texts);
            for (int c = 0; c < 9; c++)
                EXPECT_EQ(before[i].plane[c], d.plane[c]);
            std::vector<std::string> views;
            for (tag_t v : d.views)
                views.push_back(view_name(v));
            EXPECT_EQ(before_views[i], views);
            ASSERT_EQ(before[i].associativities.size(), d.associativities.size());
            // The objects' tags are new, so they cannot be compared with the saved ones. The test
            // settles for their number, which must match, and for each tag being alive and of a
            // kind the example uses.
            for (const nx_open::pmi_associativity &x : d.associativities) {
                int type = 0, subtype = 0;
                EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(x.object, &type, &subtype));
                // Faces and edges of the block, and a hole callout's feature.
                EXPECT_TRUE(type == UF_solid_type || (type == UF_feature_type && x.object == d.hole_feature)) << type;
            }
            EXPECT_EQ(before[i].leaders.size(), d.leaders.size());
            EXPECT_EQ(before[i].values.size(), d.values.size());
            // For the same reason the hole feature is compared by presence: an annotation that had
            // one must have one, and one without must not gain it.
            EXPECT_EQ(before[i].hole_feature != 0, d.hole_feature != 0);
        }
        // Saved again, the file is the same to the byte.
        EXPECT_EQ(0, UF_PART_save());
        EXPECT_EQ(bytes, read_file(file(units)));
        // A new PMI goes on from the saved numbers.
        nx_open::pmi_builder n = nx_open::create_pmi_builder(reopened, nx_open::PMI_LABEL, NULL_TAG);
        // The counter has to be restored from the file. If it began again at 1, the new label
        // would share a number with the first annotation of the example.
        EXPECT_EQ(8, nx_open::pmi_sequence_number(nx_open::pmi_of_annotation(nx_open::commit(n))));
    }
}

// Reads the saved example with the listing program and not through the API, so the file must hold
// enough for a separate program to name views, leaders, lettering, callout parameters and
// attribute values.
TEST_F(NxPmi, ExamplePartIsListedAfterSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(build(1, true));
    // The session of this test is reset first. The program is then given nothing but the file
    // name, and what it prints must come from the saved file.
    nx_test_reset();
    program_run run = run_program(NXPART_LIST_PROGRAM, {file(1)}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // Fragments searched anywhere in the output, so their order here is not checked. Where a
    // fragment spans a line break, the lines must follow one another, as the plane's line must
    // follow the head of "pmi 1". Some end early where the rest of the line does not matter here.
    const char *lines[] = {
        "pmi 1\n  Label type 25/2 views Top, Front\n   plane origin (10, 5, 5) x (1, 0, 0) y (0, 1, 0)\n",
        "   text 'NOTE 1'\n   leader to body ",
        " face 7 in view Top at (15, 8, 5) stub 6 side 0 arrowhead 0 terminator 0 jogs 0\n",
        "   lettering size 3.5 colour (0, 0, 0) font 1 aspect 0.7\n",
        "pmi 2\n  PmiHorizontalDimension type 26/1",
        "   value 20 tolerances 0 0 type 0 precision 2 method 1\n",
        "   callout feature type 1\n    parameter 0 display 1 value '6' prefix '<O>' upper tolerance 0\n",
        "    parameter 1 display 1 value '10'",
        "   text '<O>6'\n   text 'DEPTH 10'\n",
        "pmi 5\n  BalloonNote type 158/0",
        "   value 4 kind 2 'Balloon Text' '12'\n",
        "   point (10, 20, 0) decimal places 2\n   X prefix 'X ' suffix ''\n",
        "   value 0 kind 2 'Part Name' 'ACME'\n   value 1 kind 2 'Part Number' 'X1'\n",
    };
    // The whole output is attached to a failure, since a fragment that is not found usually
    // differs from the printed line in one number or space.
    for (const char *l : lines)
        EXPECT_NE(std::string::npos, run.output.find(l)) << l << "\n" << run.output;
    // The PMI objects have no object lines of their own.
    EXPECT_EQ(std::string::npos, run.output.find("type 25/1 layer"));
    EXPECT_EQ(std::string::npos, run.output.find("type 247/"));
}

// Deletes through the general object call and not through pmi_delete, because any code that walks
// a part may do so. What is left has to be written and read back without the deleted objects.
TEST_F(NxPmi, DeletedInstancesAndPmisLeaveTheFileReadable)
{
    ASSERT_NO_FATAL_FAILURE(build(1, true));
    // The note's instance deleted as any object, the dimension's PMI too.
    ASSERT_EQ(0, UF_OBJ_delete_object(made.annotations[0]));
    // The two deletions start from opposite ends, one from the display instance and one from the
    // PMI. Both ways the pair is gone after the reopening: seven less two leaves five.
    ASSERT_EQ(0, UF_OBJ_delete_object(nx_open::pmi_of_annotation(made.annotations[1])));
    tag_t reopened = save_and_reopen(file(1));
    std::vector<tag_t> pmis = nx_open::pmi_pmis(reopened);
    ASSERT_EQ(5u, pmis.size());
    // The remaining annotations keep their numbers, so the list now starts with 3, the hole
    // callout, and the surface finish with number 4 stands at position 1.
    EXPECT_EQ(3, nx_open::pmi_sequence_number(pmis[0]));
    tag_t hole = nx_open::pmi_display_instances(pmis[0]).at(0);
    EXPECT_TRUE(nx_open::pmi_is(hole, nx_open::PMI_HOLE_DIMENSION));
    // An associated object deleted is no longer associated after a save,
    // and a builder's copy commits again: the surface finish on the top
    // face of the body deleted.
    tag_t finish = nx_open::pmi_display_instances(pmis[1]).at(0);
    ASSERT_EQ(1u, nx_open::pmi_associativities(finish).size());
    tag_t body = NULL_TAG;
    // The finish refers to a face, and the deletion needs the body, so the body is found through
    // the face. Deleting it takes away the face the finish is tied to.
    ASSERT_EQ(0, UF_MODL_ask_face_body(nx_open::pmi_associativities(finish)[0].object, &body));
    ASSERT_EQ(0, UF_OBJ_delete_object(body));
    reopened = save_and_reopen(file(1));
    // Position 1 is the finish again, so the deletion of the body did not remove the PMI in front
    // of it. The finish itself stays as well and only its association is dropped.
    finish = nx_open::pmi_display_instances(nx_open::pmi_pmis(reopened).at(1)).at(0);
    EXPECT_TRUE(nx_open::pmi_is(finish, nx_open::PMI_SURFACE_FINISH));
    EXPECT_TRUE(nx_open::pmi_associativities(finish).empty());
    // The builder copies the annotation's data, now without a reference to the deleted face. A
    // dead tag left in that copy would make the commit fail with NX_ERR_BAD_TAG, as the test of
    // refused input shows.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(reopened, nx_open::PMI_SURFACE_FINISH, finish);
    EXPECT_EQ(finish, nx_open::commit(b));
}

TEST_F(NxPmi, SurfaceFinishKeepsStandardAngleAndSymbolName)
{
    ASSERT_NO_FATAL_FAILURE(build(1, true));
    // Found by class and not by position, with a null tag as the sign that none was found. The
    // same search is done after reopening, where the old tag no longer serves.
    tag_t finish = NULL_TAG;
    for (tag_t a : made.annotations)
        if (nx_open::pmi_is(a, nx_open::PMI_SURFACE_FINISH))
            finish = a;
    ASSERT_NE(NULL_TAG, finish);
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_SURFACE_FINISH, finish);
    // The refused value is tried first on the same builder that then commits good ones, so a
    // failed commit must leave the builder usable. Which status the exception carries is left
    // open.
    b.data.standard = 6;  // no such standard
    EXPECT_THROW(nx_open::commit(b), nx_open::exception);
    b.data.standard = 2;
    b.data.angle = 37.5;  // degrees
    b.data.symbol_name = "SF:jis_surfin_mrr";
    EXPECT_EQ(finish, nx_open::commit(b));
    nx_open::destroy(b);
    EXPECT_EQ(2, nx_open::pmi_annotation(finish).standard);
    const tag_t reopened = save_and_reopen(file(1));
    // Checks the first surface finish it meets and returns from the test. The failure behind the
    // loop is therefore reached only when the reopened part has none, which would otherwise pass
    // without a single check.
    for (tag_t a : nx_open::pmi_all_display_instances(reopened)) {
        if (!nx_open::pmi_is(a, nx_open::PMI_SURFACE_FINISH))
            continue;
        const nx_open::pmi_annotation_data d = nx_open::pmi_annotation(a);
        EXPECT_EQ(2, d.standard);
        EXPECT_EQ(37.5, d.angle);
        EXPECT_EQ("SF:jis_surfin_mrr", d.symbol_name);
        tag_t pd = NULL_TAG;
        ASSERT_EQ(0, UF_PD_ask_product_definition_from_instance(a, &pd));
        // The symbol name must be visible in the product definition as well as in the annotation
        // data, since readers of smart model instances go through the UF_PD calls. The definition
        // owns memory and is freed before the test returns.
        UF_PD_product_definition_t def = {};
        ASSERT_EQ(0, UF_PD_ask_product_definition_data(pd, &def));
        EXPECT_STREQ("SF:jis_surfin_mrr", def.attribute->symbol_display_name);
        UF_PD_free_product_definition_data(&def);
        return;
    }
    ADD_FAILURE() << "no surface finish after reopening";
}

// Asks for a note and a dimension to be exported. The call reports that they cannot be transferred
// but still writes a file, which must hold neither drafting objects of type 25 nor a PMI section.
TEST_F(NxPmi, AnExportLeavesPmiBehind)
{
    ASSERT_NO_FATAL_FAILURE(build(1, false));
    UF_PART_export_options_t fresh = {1, 0, 0};
    tag_t listed[2] = {made.annotations[0], made.annotations[1]};
    EXPECT_EQ(UF_PART_EXPORT_NOT_TRANSFERABLE, UF_PART_export_with_options(path("out.prt").c_str(), 2, listed, &fresh));
    // The part file is text, so the absence can be checked by searching it. Type 25 is the
    // drafting entity type under which the listing shows notes and labels.
    EXPECT_EQ(std::string::npos, read_file(path("out.prt")).find("\"type\":25"));
    EXPECT_EQ(std::string::npos, read_file(path("out.prt")).find("\"pmi\""));
    // The export must only read from its source: the part still has its seven PMI objects,
    // including the two that were listed for the export.
    EXPECT_EQ(7u, nx_open::pmi_pmis(part).size());
}

// A part that had PMI for a while and lost it again must be written as if it never had any. A
// leftover empty list or an advanced number counter in the file would change the bytes.
TEST_F(NxPmi, APartWithoutPmiKeepsItsBytes)
{
    tag_t p = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("plain.prt").c_str(), 1, &p));
    ASSERT_EQ(0, UF_PART_save());
    std::string bytes = read_file(path("plain.prt"));
    nx_open::pmi_builder b = nx_open::create_pmi_builder(p, nx_open::PMI_NOTE, NULL_TAG);
    b.data.texts = {"GONE"};
    tag_t note = nx_open::commit(b);
    nx_open::pmi_delete(note);
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(bytes, read_file(path("plain.prt")));
}

TEST_F(NxPmi, RefusedInputDeadTagsAndQueuedExceptions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0];
    // Each row changes one thing in the builder's copy of a valid note. The rows may use
    // leaders[0] because the note has one leader. In the row about the plane, setting plane[6] to
    // 1 turns the Y axis (0, 1, 0) into (1, 1, 0), which is no longer square to X (1, 0, 0).
    struct Case {
        const char *what;
        std::function<void(pmi_annotation_data &)> change;
        int status;
    } cases[] = {
        {"arrowhead past 21", [](pmi_annotation_data &d) { d.leaders[0].arrowhead = 22; }, NX_ERR_BAD_ARGUMENT},
        {"terminator past 4", [](pmi_annotation_data &d) { d.leaders[0].terminator_type = 5; }, NX_ERR_BAD_ARGUMENT},
        {"stub side 2", [](pmi_annotation_data &d) { d.leaders[0].stub_side = 2; }, NX_ERR_BAD_ARGUMENT},
        {"jogs not in threes",
         [](pmi_annotation_data &d) {
             // Jogs are stored as a flat list of coordinates, three to a point, so a list of two
             // numbers cannot be split into points.
             d.leaders[0].jogs = {1, 2};
         },
         NX_ERR_BAD_ARGUMENT},
        {"plane not square", [](pmi_annotation_data &d) { d.plane[6] = 1; }, NX_ERR_BAD_ARGUMENT},
        {"a body as a view", [this](pmi_annotation_data &d) { d.views.push_back(made.body); }, NX_ERR_BAD_ARGUMENT},
        {"a dead object",
         [](pmi_annotation_data &d) {
             // A tag that belongs to no object here. It is refused as a dead tag, with another
             // status than a living object of the wrong kind such as the body in the row above.
             d.associativities.push_back({0x7ffffff0u, 0, {0, 0, 0}});
         },
         NX_ERR_BAD_TAG},
        {"colour above 1", [](pmi_annotation_data &d) { d.lettering.color[1] = 1.5; }, NX_ERR_BAD_ARGUMENT},
        {"value kind 3", [](pmi_annotation_data &d) { d.values.resize(1), d.values[0].kind = 3; }, NX_ERR_BAD_ARGUMENT},
    };
    // A new builder for each row, so the change of one row cannot cause the refusal of the next.
    // The note is asked again after each refusal and must still have one leader without jogs.
    for (const Case &c : cases) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
        c.change(b.data);
        EXPECT_EQ(c.status, nx_open_thrown([&] { nx_open::commit(b); })) << c.what;
        EXPECT_EQ(1u, nx_open::pmi_leaders(note).size()) << c.what;
        EXPECT_EQ(0u, nx_open::pmi_leaders(note)[0].jogs.size()) << c.what;
    }
    // Queued exceptions under the calls' NX Open names, each once.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
    // Both builders live through the whole table below, since its lambdas refer to them. hb is
    // opened on the hole callout because the callout calls need a builder of that class.
    nx_open::pmi_builder hb = nx_open::create_pmi_builder(part, nx_open::PMI_HOLE_DIMENSION, made.annotations[2]);
    tag_t pmi0 = nx_open::pmi_of_annotation(note);
    // p3 does double duty. It starts as a point on the top face, but the row for AnnotationOrigin
    // writes the note's origin into it, so the later row that appends a leader uses that origin.
    double p3[3] = {15, 8, 5}, plane[9];
    // Pairs the name under which a failure is queued with a call that must meet it. The name
    // belongs to the NX Open method, while the lambda goes through the wrapper, so a wrapper that
    // reports under another name makes its row fail.
    struct Queued {
        const char *name;
        std::function<void()> call;
    } queued[] = {
        {"NXOpen::NXObjectManager::Get", [&] { nx_open::pmi_is(note, nx_open::PMI_NOTE); }},
        {"NXOpen::Annotations::PmiManager::Pmis", [&] { nx_open::pmi_pmis(part); }},
        {"NXOpen::Annotations::Pmi::SequenceNumber", [&] { nx_open::pmi_sequence_number(pmi0); }},
        {"NXOpen::Annotations::Pmi::GetDisplayInstances", [&] { nx_open::pmi_display_instances(pmi0); }},
        {"NXOpen::Annotations::Annotation::GetPmi", [&] { nx_open::pmi_of_annotation(note); }},
        {"NXOpen::Annotations::PmiManager::PmiDisplayInstances", [&] { nx_open::pmi_all_display_instances(part); }},
        {"NXOpen::Annotations::AnnotationManager::Datums", [&] { nx_open::pmi_datums(part); }},
        {"NXOpen::Annotations::AnnotationManager::Fcfs", [&] { nx_open::pmi_fcfs(part); }},
        {"NXOpen::Annotations::Annotation::GetData", [&] { nx_open::pmi_annotation(note); }},
        {"NXOpen::Annotations::Annotation::AnnotationOrigin", [&] { nx_open::pmi_origin(note, p3); }},
        {"NXOpen::Annotations::Annotation::GetAssociativeOrigin", [&] { nx_open::pmi_get_associative_origin(note); }},
        {"NXOpen::Annotations::Annotation::AnnotationPlane", [&] { nx_open::pmi_annotation_plane(note, plane); }},
        {"NXOpen::Annotations::Annotation::GetAssociativity", [&] { nx_open::pmi_associativities(note); }},
        {"NXOpen::Annotations::Annotation::GetViews", [&] { nx_open::pmi_views(note); }},
        {"NXOpen::Annotations::Annotation::HasAssociativeOrigin", [&] { nx_open::pmi_has_associative_origin(note); }},
        {"NXOpen::Annotations::AssociatedObject::GetObjects", [&] { nx_open::pmi_associated_objects(note); }},
        {"NXOpen::Annotations::Annotation::GetDisplayInstances",
         [&] { nx_open::pmi_annotation_display_instances(note); }},
        {"NXOpen::Annotations::LeaderBuilder::Leaders", [&] { nx_open::pmi_leaders(note); }},
        {"NXOpen::Annotations::StyleBuilder::LetteringStyle", [&] { nx_open::pmi_lettering_style(note); }},
        {"NXOpen::Annotations::AnnotationManager::CreateComponentData",
         [&] { nx_open::pmi_create_component_data(note); }},
        {"NXOpen::Annotations::PmiManager::CreateBuilder",
         [&] { nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note); }},
        {"NXOpen::Annotations::PlaneBuilder::SetPlane",
         [&] { nx_open::pmi_builder_plane_from_face(b, made.top_face); }},
        {"NXOpen::Annotations::LeaderDataList::Append",
         [&] { nx_open::pmi_builder_add_leader(b, made.top_face, NULL_TAG, p3), b.data.leaders.pop_back(); }},
        {"NXOpen::Builder::Commit", [&] { nx_open::commit(b); }},
        {"NXOpen::Annotations::HoleCalloutSettingsBuilder::SetFeature",
         [&] { nx_open::pmi_builder_hole_callout(hb, made.hole); }},
        {"NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfFeatures",
         [&] { nx_open::pmi_hole_callout_features(hb); }},
        {"NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfParameters",
         [&] { nx_open::pmi_hole_callout_parameters(hb, 1); }},
        {"NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameter",
         [&] { nx_open::pmi_hole_callout_parameter(hb, 1, 0); }},
        {"NXOpen::Features::FeatureCollection::CreateHolePackageBuilder",
         [&] { nx_open::create_hole_package_builder(made.hole); }},
    };
    // Calls each lambda twice: the first must throw the queued status, and the second must
    // succeed, which shows the failure was used up and left nothing half done. The lambdas have to
    // be repeatable; the one that appends a leader takes it off again.
    for (const Queued &q : queued) {
        nx_test_fail_next(q.name, NX_ERR_NO_MEMORY);
        EXPECT_EQ(NX_ERR_NO_MEMORY, nx_open_thrown(q.call)) << q.name;
        EXPECT_EQ(0, nx_open_thrown(q.call)) << q.name;
    }
    nx_test_fail_next("NXOpen::Builder::Destroy", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, nx_open_thrown([&] { nx_open::destroy(hb); }));
    // A destroy that fails must not mark the builder as destroyed, or the caller could not try
    // again: the next destroy would throw NX_ERR_BAD_STATE. Here the retry has to go through.
    EXPECT_FALSE(hb.destroyed);
    nx_open::destroy(hb);
    nx_test_fail_next("NXOpen::Session::UpdateManager::AddToDeleteList", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, nx_open_thrown([&] { nx_open::pmi_delete(made.annotations[3]); }));
    // The deletion failed, so the surface finish must still be there and answer its cast. It is
    // also still counted in the last check of this test.
    EXPECT_TRUE(nx_open::pmi_is(made.annotations[3], nx_open::PMI_SURFACE_FINISH));
    // Dead tags: the deleted annotation and its PMI answer on every call.
    tag_t pmi = nx_open::pmi_of_annotation(note);
    // The PMI's tag was fetched just before, while the note was alive, so the dead PMI can be
    // asked as well as the dead note. The builder b was also opened on the living note and must
    // notice at commit that its target is gone.
    nx_open::pmi_delete(note);
    std::function<void()> dead[] = {
        [&] { nx_open::pmi_views(note); },
        [&] { nx_open::pmi_leaders(note); },
        [&] { nx_open::pmi_annotation(note); },
        [&] { nx_open::pmi_associativities(note); },
        [&] { nx_open::pmi_lettering_style(note); },
        [&] { nx_open::pmi_sequence_number(pmi); },
        [&] { nx_open::pmi_display_instances(pmi); },
        [&] { nx_open::pmi_is(note, nx_open::PMI_NOTE); },
        [&] { nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note); },
        [&] { nx_open::commit(b); },
    };
    for (const auto &f : dead)
        EXPECT_EQ(NX_ERR_BAD_TAG, nx_open_thrown(f));
    // Seven less the one note deleted at the end. None of the refused commits added a PMI, and the
    // deletion that was made to fail removed none.
    EXPECT_EQ(6u, nx_open::pmi_pmis(part).size());
}

}  // namespace

namespace {

TEST_F(NxPmi, SmartModelInstancesAnswerProductDefinitions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t id = made.annotations[6];
    tag_t pd = NULL_TAG;
    // The product definition of an instance is the PMI object itself, not a third object, so the
    // tag must equal the one pmi_of_annotation gives.
    ASSERT_EQ(0, UF_PD_ask_product_definition_from_instance(id, &pd));
    EXPECT_EQ(nx_open::pmi_of_annotation(id), pd);
    UF_PD_product_definition_t def;
    ASSERT_EQ(0, UF_PD_ask_product_definition_data(pd, &def));
    ASSERT_NE(nullptr, def.attribute);
    EXPECT_EQ(6, def.attribute->attribute_type);
    EXPECT_STREQ("Part Identification", def.attribute->name);
    // On the top and front faces and an edge, in that order.
    ASSERT_EQ(3, def.num_geometry_references);
    // All three references are solids of type 70, and the subtype tells a face (2) from an edge
    // (3). The order is that of the annotation's associativities, so it is checked position by
    // position.
    const int subtypes[3] = {2, 2, 3};  // face, face, edge
    for (int i = 0; i < 3; i++) {
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(def.geometry_references[i], &type, &subtype));
        EXPECT_EQ(70, type) << i;
        EXPECT_EQ(subtypes[i], subtype) << i;
    }
    EXPECT_EQ(0, UF_PD_free_product_definition_data(&def));
    // Both spellings give the one attribute, the instance itself.
    for (auto ask : {UF_PD_ask_product_attributes, UF_PD_ask_product_attribues}) {
        // Fresh variables for each spelling, so the second call cannot pass on the answer of the
        // first. The array is the caller's to free, in each pass.
        int n = 0;
        tag_t *attrs = nullptr;
        ASSERT_EQ(0, ask(pd, &n, &attrs));
        ASSERT_EQ(1, n);
        EXPECT_EQ(id, attrs[0]);
        UF_free(attrs);
    }
    for (auto ask : {UF_PD_ask_product_attribute_data, UF_PD_ask_product_attribue_data}) {
        UF_PD_product_attribute_t a;
        ASSERT_EQ(0, ask(id, &a));
        EXPECT_EQ(6, a.attribute_type);
        EXPECT_STREQ("Part Identification", a.type_name);
        ASSERT_EQ(5, a.num_value_dats);
        // The five strings are offered in two places, in value_dats[k].strings and in
        // values[k].str_value. Readers use either, so both must give the same text in the same
        // order.
        const char *expected[] = {"ACME", "X1", "B", "C", "D"};
        for (int k = 0; k < 5; k++) {
            ASSERT_EQ(1, a.value_dats[k].num_strings);
            EXPECT_STREQ(expected[k], a.value_dats[k].strings[0]);
            EXPECT_STREQ(expected[k], a.values[k].str_value);
        }
        EXPECT_EQ(0, UF_PD_free_product_attribute_data(&a));
    }
    // The surface finish names its face; the coordinate note its kind.
    ASSERT_EQ(0, UF_PD_ask_product_definition_from_instance(made.annotations[3], &pd));
    ASSERT_EQ(0, UF_PD_ask_product_definition_data(pd, &def));
    ASSERT_EQ(1, def.num_geometry_references);
    EXPECT_EQ(made.top_face, def.geometry_references[0]);
    // The attribute type is a number for the kind of note: 9 for a surface finish, 6 for the part
    // identification above. The coordinate note answers 1, which the URL note uses too, so its
    // type name is compared as well.
    EXPECT_EQ(9, def.attribute->attribute_type);
    UF_PD_free_product_definition_data(&def);
    UF_PD_product_attribute_t a;
    ASSERT_EQ(0, UF_PD_ask_product_attribute_data(made.annotations[5], &a));
    EXPECT_EQ(1, a.attribute_type);
    EXPECT_STREQ("Coordinate Note", a.type_name);
    UF_PD_free_product_attribute_data(&a);
    // A PMI note of type 25 has no product definition; nor has a body.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_PD_ask_product_definition_from_instance(made.annotations[0], &pd));
    // The refused call must also clear its output. pd still held the surface finish's definition
    // from above, and a caller that overlooks the status would go on with the wrong object.
    EXPECT_EQ(NULL_TAG, pd);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_PD_ask_product_definition_from_instance(made.body, &pd));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_PD_ask_product_definition_data(made.body, &def));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_PD_ask_product_attribute_data(made.annotations[1], &a));
}

TEST_F(NxPmi, SmartObjectAndDraftingEnquiriesAnswerFromPmi)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0], pmi = nx_open::pmi_of_annotation(note);
    // Starts at -1 so that an answer of 0 must have been written by the call.
    int n = -1;
    tag_t *children = nullptr;
    ASSERT_EQ(0, UF_SO_ask_children(pmi, 11, &n, &children));
    ASSERT_EQ(1, n);
    EXPECT_EQ(note, children[0]);
    UF_free(children);
    // The relation has one direction: the display instance is a child of the PMI and has no
    // children itself. Having none is a success with count 0 and a null array, not an error, so
    // there is nothing to free.
    ASSERT_EQ(0, UF_SO_ask_children(note, 11, &n, &children));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, children);
    tag_t *parents = nullptr;
    EXPECT_EQ(0, UF_SO_ask_parents(note, 26, &n, &parents));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, parents);
    // The status depends on the object: a note counts as an object that happens to have no
    // parents, while a plain body is refused.
    EXPECT_EQ(NX_ERR_SO_NOT_XFORM, UF_SO_ask_parents(made.body, 26, &n, &parents));
    tag_t scalars[3], point = NULL_TAG;
    for (int c = 0; c < 3; c++)
        ASSERT_EQ(0, UF_SO_create_scalar_double(part, UF_SO_update_within_modeling, 1.0 + c, &scalars[c]));
    ASSERT_EQ(0, UF_SO_create_point_3_scalars(part, UF_SO_update_within_modeling, scalars, &point));
    ASSERT_EQ(0, UF_SO_ask_parents(point, 26, &n, &parents));
    ASSERT_EQ(3, n);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(scalars[c], parents[c]);
    UF_free(parents);
    double scale = -1;
    EXPECT_EQ(NX_ERR_SO_NOT_XFORM, UF_SO_ask_scale_of_xform(note, &scale));
    EXPECT_EQ(NX_ERR_SO_NOT_XFORM, UF_SO_ask_scale_of_xform(made.body, &scale));

    logical yes = -1;
    EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(note, &yes));
    EXPECT_EQ(1, yes);
    EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(made.annotations[6], &yes));
    EXPECT_EQ(1, yes);
    EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(made.body, &yes));
    EXPECT_EQ(0, yes);
    // Only the displayed annotation is a display instance. The PMI object behind it is not, though
    // it is accepted by the call without an error.
    EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(pmi, &yes));
    EXPECT_EQ(0, yes);
    EXPECT_EQ(0, UF_DRF_is_inherited_pmi(note, &yes));
    EXPECT_EQ(0, yes);
    // Begins as a tag that is not null, so that the null answer has to come from the call. A note
    // made in this part has no parent; the body below is refused instead of answering null.
    tag_t parent = 1;
    EXPECT_EQ(0, UF_DRF_ask_parent_of_inherited_pmi(note, &parent));
    EXPECT_EQ(NULL_TAG, parent);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_parent_of_inherited_pmi(made.body, &parent));

    // The second leader and the new lettering are set through the builder and then read through UF
    // calls, so both sides must use the same stored data.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
    b.data.lettering.size = 5;
    b.data.lettering.color[0] = 1;
    double at[3] = {1, 2, 5};
    nx_open::pmi_builder_add_leader(b, made.top_face, NULL_TAG, at);
    nx_open::commit(b);
    UF_DRF_lettering_preferences_t l;
    ASSERT_EQ(0, UF_DRF_ask_lettering_preferences(note, &l));
    EXPECT_EQ(5.0, l.general_text_size);
    EXPECT_EQ(1.0, l.color[0]);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_lettering_preferences(made.body, &l));
    EXPECT_EQ(0, UF_GDT_ask_num_leaders(note, &n));
    EXPECT_EQ(2, n);
    // The leader count may be asked of the annotation or of its PMI. One leader of the example and
    // the one added make two either way; the dimension has none, and that is again a success.
    EXPECT_EQ(0, UF_GDT_ask_num_leaders(pmi, &n));
    EXPECT_EQ(2, n);
    EXPECT_EQ(0, UF_GDT_ask_num_leaders(made.annotations[1], &n));
    EXPECT_EQ(0, n);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_GDT_ask_num_leaders(made.body, &n));
    tag_t owner = NULL_TAG;
    EXPECT_EQ(0, UF_OBJ_ask_owning_part(pmi, &owner));
    EXPECT_EQ(part, owner);
}

TEST_F(NxPmi, UfCallsAnswerDeadTagsAndQueuedFailures)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t id = made.annotations[6];
    tag_t pmi = nx_open::pmi_of_annotation(id);
    // Output variables shared by all the lambdas below. Their contents are of no interest except
    // where an answer has to be freed.
    int n = 0;
    tag_t t = NULL_TAG, *tags = nullptr;
    logical yes = 0;
    double scale = 0;
    UF_PD_product_definition_t def;
    UF_PD_product_attribute_t a;
    UF_DRF_lettering_preferences_t l;
    // Pairs the name for the failure queue with the call. Two calls exist in a second spelling:
    // they are listed twice under the one regular name, because a failure queued under it must
    // reach both.
    struct Call {
        const char *name;
        std::function<int(tag_t)> call;
        bool on_pmi;  // asked of the PMI (the product definition)
    } calls[] = {
        {"UF_PD_ask_product_definition_from_instance",
         [&](tag_t x) { return UF_PD_ask_product_definition_from_instance(x, &t); }, false},
        {"UF_PD_ask_product_definition_data", [&](tag_t x) { return UF_PD_ask_product_definition_data(x, &def); },
         true},
        {"UF_PD_ask_product_attributes", [&](tag_t x) { return UF_PD_ask_product_attributes(x, &n, &tags); }, true},
        {"UF_PD_ask_product_attributes", [&](tag_t x) { return UF_PD_ask_product_attribues(x, &n, &tags); }, true},
        {"UF_PD_ask_product_attribute_data", [&](tag_t x) { return UF_PD_ask_product_attribute_data(x, &a); }, false},
        {"UF_PD_ask_product_attribute_data", [&](tag_t x) { return UF_PD_ask_product_attribue_data(x, &a); }, false},
        {"UF_SO_ask_children", [&](tag_t x) { return UF_SO_ask_children(x, 11, &n, &tags); }, true},
        {"UF_SO_ask_scale_of_xform", [&](tag_t x) { return UF_SO_ask_scale_of_xform(x, &scale); }, false},
        {"UF_SO_ask_parents", [&](tag_t x) { return UF_SO_ask_parents(x, 26, &n, &tags); }, false},
        {"UF_DRF_is_pmi_display_instance", [&](tag_t x) { return UF_DRF_is_pmi_display_instance(x, &yes); }, false},
        {"UF_DRF_is_inherited_pmi", [&](tag_t x) { return UF_DRF_is_inherited_pmi(x, &yes); }, false},
        {"UF_DRF_ask_parent_of_inherited_pmi", [&](tag_t x) { return UF_DRF_ask_parent_of_inherited_pmi(x, &t); },
         false},
        {"UF_DRF_ask_lettering_preferences", [&](tag_t x) { return UF_DRF_ask_lettering_preferences(x, &l); }, false},
        {"UF_GDT_ask_num_leaders", [&](tag_t x) { return UF_GDT_ask_num_leaders(x, &n); }, false},
    };
    // The first call must meet the queued failure and the second must answer for real. For the
    // scale enquiry the real answer is NX_ERR_SO_NOT_XFORM, since an annotation has no scale, so
    // that status is accepted beside 0.
    for (const Call &c : calls) {
        nx_test_fail_next(c.name, NX_ERR_NO_MEMORY);
        EXPECT_EQ(NX_ERR_NO_MEMORY, c.call(c.on_pmi ? pmi : id)) << c.name;
        int status = c.call(c.on_pmi ? pmi : id);
        EXPECT_TRUE(status == 0 || status == NX_ERR_SO_NOT_XFORM) << c.name << " " << status;
        // Frees by the queue name, so the rows of the second spelling are covered too. The pointer
        // is cleared because later rows write to the same variable.
        if (status == 0 &&
            (c.name == std::string("UF_PD_ask_product_attributes") || c.name == std::string("UF_SO_ask_children")))
            UF_free(tags), tags = nullptr;
        if (status == 0 && c.name == std::string("UF_PD_ask_product_definition_data"))
            UF_PD_free_product_definition_data(&def);
        if (status == 0 && c.name == std::string("UF_PD_ask_product_attribute_data"))
            UF_PD_free_product_attribute_data(&a);
    }
    // Deleting the annotation ends its PMI as well, so the rows asked of the PMI expect
    // NX_ERR_BAD_TAG just like the others. Refused calls give out nothing, so this loop has
    // nothing to free.
    nx_open::pmi_delete(id);
    for (const Call &c : calls)
        EXPECT_EQ(NX_ERR_BAD_TAG, c.call(c.on_pmi ? pmi : id)) << c.name;
}

// What the render callbacks saw: the orientation pushed and the pen points.
struct PmiDrfPen {
    double matrix[9] = {0};
    std::vector<double> points;
};
// The client pointer is the PmiDrfPen that was handed to UF_DRF_render_text. The nine numbers are
// copied since the array belongs to the renderer, and a further push overwrites them, so the last
// orientation remains.
int pmi_drf_push(double matrix[9], void *client)
{
    std::copy(matrix, matrix + 9, static_cast<PmiDrfPen *>(client)->matrix);
    return 0;
}
// Appends x, y and z to a flat list. The tests therefore step through the points in threes.
int pmi_drf_move(double p[3], void *client, int, char *)
{
    static_cast<PmiDrfPen *>(client)->points.insert(static_cast<PmiDrfPen *>(client)->points.end(), p, p + 3);
    return 0;
}
// Recorded just like a move, so the list holds the path of the pen but not where it was down.
// Comparing two lists compares the positions and their order.
int pmi_drf_draw(double p[3], int, char, void *client, int, char *)
{
    return pmi_drf_move(p, client, 0, nullptr);
}
// Renders one line with the lettering of the given object and returns what the callbacks saw. The
// check is not fatal because a function with a return value cannot use ASSERT; on a failure the
// points may be empty, so the tests assert that they are not.
PmiDrfPen pmi_drf_render(tag_t part, tag_t object, const char *line)
{
    UF_DRF_render_callbacks_t cb = {};
    cb.push_orientation = pmi_drf_push;
    cb.set_to_position = pmi_drf_move;
    cb.draw_to_position = pmi_drf_draw;
    PmiDrfPen pen;
    char *lines[] = {const_cast<char *>(line)};
    EXPECT_EQ(0, UF_DRF_render_text(part, object, 1, lines, nullptr, &cb, &pen));
    return pen;
}

TEST_F(NxPmi, NotesAndDimensionsAnswerTheDraftingEnquiriesInTheirPlane)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0], dim = made.annotations[1];
    // The matrix a PMI annotation answers lives in the session only.
    ASSERT_EQ(0, UF_PART_save());
    std::string bytes = read_file(file(1));
    tag_t first_matrix = NULL_TAG;
    // Asking for the matrix makes one in the session. The part is saved right after it and
    // compared with the bytes from before, to show that a mere enquiry does not change the file.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &first_matrix));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(bytes, read_file(file(1)));
    // The note turned into the plane x = 2 mm: X along the part's Y, Y
    // along its Z, so its normal is the part's X; lettered 7 mm high.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, note);
    // Origin (2, 3, 4), X axis (0, 1, 0), Y axis (0, 0, 1). A part point (x, y, z) therefore has
    // the frame coordinates (y, z, x): the origin reads (3, 4) in the plane at height 2, and the
    // leader point (2, 13, 4) reads (13, 4).
    const double plane[9] = {2, 3, 4, 0, 1, 0, 0, 0, 1};
    std::copy(plane, plane + 9, b.data.plane);
    b.data.origin[0] = 2, b.data.origin[1] = 3, b.data.origin[2] = 4;
    b.data.leaders[0].point[0] = 2, b.data.leaders[0].point[1] = 13, b.data.leaders[0].point[2] = 4;
    b.data.lettering.size = 7;
    nx_open::commit(b);
    nx_open::destroy(b);

    double origin[3];
    ASSERT_EQ(0, UF_DRF_ask_origin(note, origin));
    EXPECT_EQ(2.0, origin[0]);
    EXPECT_EQ(3.0, origin[1]);
    EXPECT_EQ(4.0, origin[2]);
    tag_t matrix = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &matrix));
    // Asked twice on purpose: the second enquiry must give the object made by the first and not
    // pile up a new matrix for each question.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &again));
    EXPECT_EQ(matrix, again);
    EXPECT_EQ(first_matrix, matrix);  // the same object, following the plane
    double m[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, m));
    // The first two rows are the plane's axes, and the third is their cross product: (0, 1, 0)
    // cross (0, 0, 1) is (1, 0, 0), the part's X direction.
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(rows[i], m[i]) << i;
    // The part's preferences, lettered as the note is.
    int mpi[UF_DRF_MPI_COUNT], part_mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT], part_mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    // The part's own preferences serve as the reference. Only the size the note was given may
    // differ; the neighbouring entries must be handed through as the part has them.
    ASSERT_EQ(0, uc5520(part_mpi, part_mpr, radius, diameter));
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter));
    EXPECT_EQ(7.0, mpr[44]);  // MPR[45], mm
    EXPECT_EQ(part_mpr[45], mpr[45]);
    EXPECT_EQ(part_mpr[5], mpr[5]);
    EXPECT_EQ(part_mpi[3], mpi[3]);

    int num = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(note, &num, &info));
    ASSERT_EQ(1, num);
    ASSERT_EQ(1, info[0].num_lines);
    EXPECT_STREQ("NOTE 1", info[0].text[0]);
    EXPECT_EQ(7.0, info[0].size);
    EXPECT_EQ(3.0, info[0].origin[1]);
    EXPECT_EQ(0, UF_DRF_free_text(num, &info));

    // The runs in the plane (plane coordinates: the part's Y and Z): the
    // leader from its point to the origin, the text, the arrow at the point.
    const int mask[4] = {1, 1, 1, 1};
    // cycle carries the state of the walk. It starts at 0, goes back into each call, and comes out
    // as 0 when there are no more runs, which has to be tested before type and the rest are used.
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double at[2], extra = 0;
    std::vector<int> kinds;
    tag_t walked = note;
    for (;;) {
        ASSERT_EQ(0, UF_DRF_ask_ann_data(&walked, mask, &cycle, data, &type, &form, &segments, at, &extra));
        if (cycle == 0)
            break;
        kinds.push_back(type);
        if (type == UF_DRF_ANN_LINES) {
            EXPECT_EQ(UF_DRF_FORM_LEADER, form);
            int seg = 1;
            double ends[4];
            ASSERT_EQ(0, UF_DRF_ask_ann_line_seg_ends(&seg, data, ends));
            // The leader runs from its point to the origin, in plane coordinates: from (13, 4) to
            // (3, 4), which is 10 mm along the plane's X axis.
            EXPECT_EQ(13.0, ends[0]);
            EXPECT_EQ(4.0, ends[1]);
            EXPECT_EQ(3.0, ends[2]);
            EXPECT_EQ(4.0, ends[3]);
        } else if (type == UF_DRF_ANN_TEXT) {
            EXPECT_EQ(3.0, at[0]);
            EXPECT_EQ(4.0, at[1]);
            char *text = nullptr;
            int size = 0, length = 0;
            ASSERT_EQ(0, UF_DRF_ask_text_data(1, data, &text, &size, &length));
            EXPECT_STREQ("NOTE 1", text);
            UF_free(text);
        } else if (type == UF_DRF_ANN_ARROW) {
            EXPECT_EQ(13.0, at[0]);
            EXPECT_NEAR(0.0, extra, 1e-15);  // aimed along +Y of the plane, radians
        }
    }
    // The order counts as well as the kinds: first the leader's line, then the text, then the
    // arrowhead. An empty list would also fail here, so the checks inside the loop cannot be
    // skipped unnoticed.
    EXPECT_EQ((std::vector<int>{UF_DRF_ANN_LINES, UF_DRF_ANN_TEXT, UF_DRF_ANN_ARROW}), kinds);

    // Lettered as a drafting note of the same text and size in the part's
    // XY plane at the same frame point (3, 4, 2) mm: the same strokes and
    // box in the frame, the box turned into the note's plane.
    int mpi_note[UF_DRF_MPI_COUNT];
    double mpr_note[UF_DRF_MPR_COUNT];
    // The new note takes its lettering from the part, so the part's preferences are copied, given
    // the size 7 mm and set before the note is created. Set afterwards they would come too late
    // for it.
    std::copy(part_mpi, part_mpi + UF_DRF_MPI_COUNT, mpi_note);
    std::copy(part_mpr, part_mpr + UF_DRF_MPR_COUNT, mpr_note);
    mpr_note[44] = 7;
    ASSERT_EQ(0, uc5521(mpi_note, mpr_note, nullptr, nullptr));
    char text[] = "NOTE 1";
    char *lines[] = {text};
    // The PMI note's origin (2, 3, 4) written in its own frame: part Y becomes x, part Z becomes
    // y, and the distance along the normal becomes z. Both notes thus start at the same frame
    // coordinates.
    double plane_at[3] = {3, 4, 2};
    tag_t plain = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, plane_at, 0, &plain));
    double corner[3], length = 0, height = 0, plain_corner[3], plain_length = 0, plain_height = 0;
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(note, corner, &length, &height));
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(plain, plain_corner, &plain_length, &plain_height));
    EXPECT_GT(height, 0.0);
    EXPECT_DOUBLE_EQ(plain_length, length);
    EXPECT_DOUBLE_EQ(plain_height, height);
    EXPECT_DOUBLE_EQ(2.0, corner[0]);
    // The comparison box lies in the part's XY plane, so its x and y must turn up as the Y and Z
    // of the PMI note's box, while X is fixed at the 2 mm of the plane.
    EXPECT_DOUBLE_EQ(plain_corner[0], corner[1]);
    EXPECT_DOUBLE_EQ(plain_corner[1], corner[2]);
    PmiDrfPen pen = pmi_drf_render(part, note, "NOTE 1"), plain_pen = pmi_drf_render(part, plain, "NOTE 1");
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(rows[i], pen.matrix[i]) << i;
    ASSERT_FALSE(pen.points.empty());
    EXPECT_EQ(plain_pen.points, pen.points);  // in the frame: the same strokes

    // The horizontal linear dimension: its subtype, value, value text and
    // edges.
    UF_DRF_dim_info_t dim_info;
    ASSERT_EQ(0, UF_DRF_ask_dim_info(dim, &dim_info));
    EXPECT_EQ(UF_dim_horizontal_subtype, dim_info.dim_subtype);
    EXPECT_EQ(20.0, dim_info.value);
    EXPECT_STREQ("20", dim_info.value_text);
    ASSERT_EQ(2, dim_info.num_objects);
    EXPECT_EQ(made.edges[0], dim_info.objects[0].object_tag);
    EXPECT_EQ(made.edges[1], dim_info.objects[1].object_tag);
    int num_main = 0, num_dual = 0;
    char **main_text = nullptr, **dual_text = nullptr;
    // The text is given as an array of lines, here a single "20". No second text exists for this
    // dimension, so its count is 0 and only the main array is freed.
    ASSERT_EQ(0, UF_DRF_ask_dimension_text(dim, &num_main, &main_text, &num_dual, &dual_text));
    ASSERT_EQ(1, num_main);
    EXPECT_STREQ("20", main_text[0]);
    EXPECT_EQ(0, num_dual);
    UF_free(main_text);
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter));
    EXPECT_EQ(3.5, mpr[32]);  // MPR[33] dimension text size, mm

    // A note is no dimension, an attribute note neither; a body is no
    // drafting object.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_info(note, &dim_info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dimension_text(note, &num_main, &main_text, &num_dual, &dual_text));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_info(made.annotations[5], &dim_info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_origin(made.body, origin));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_CSYS_ask_matrix_of_object(made.body, &matrix));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_draft_aid_text_info(made.body, &num, &info));
    // An undo takes away the matrix made since its mark; the next ask
    // makes another one of the plane.
    int mark = nx_open::set_undo_mark(0, "PMI");
    tag_t undone = NULL_TAG, remade = NULL_TAG;
    // The dimension is asked for its matrix for the first time in this test, after the mark, so
    // the matrix is among the things the undo removes. The note's matrix was made earlier and
    // would not serve.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &undone));
    nx_open::undo_to_mark(mark);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_CSYS_ask_matrix_values(undone, m));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(dim, &remade));
    EXPECT_NE(undone, remade);
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(remade, m));
    // The dimension lies in a plane with the part's own axes, so the matrix made anew must hold
    // the unit matrix, although it is another object than the one undone.
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(identity[i], m[i]) << i;
}

// A new matrix turns a PMI note's plane about its origin for as long as it
// is on the note: its texts are lettered in the new frame; the matrix it
// answered before, put back, gives it its plane again.
TEST_F(NxPmi, ANewMatrixTurnsANotesPlaneUntilItsOwnIsPutBack)
{
    ASSERT_NO_FATAL_FAILURE(build());
    const tag_t note = made.annotations[0];
    // A full copy from before the change, compared without tolerance at the end. Restoring the
    // plane has to bring back the stored numbers and not recompute them.
    const pmi_annotation_data before = nx_open::pmi_annotation(note);
    tag_t own = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &own));
    double rows[9], origin[3];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(own, rows));
    ASSERT_EQ(0, UF_DRF_ask_origin(note, origin));
    // Rendered before the matrix is changed, as the reference for both the turned strokes and the
    // restored ones.
    const PmiDrfPen flat = pmi_drf_render(part, note, "AB");
    // Half a turn about the note's normal: its X and Y rows reversed.
    double turned[9];
    // Entries 0 to 5 are the X and Y rows and change sign; 6 to 8 are the normal and stay.
    // Reversing two axes keeps the frame right-handed, so it is a rotation and not a mirror image.
    for (int i = 0; i < 9; i++)
        turned[i] = i < 6 ? -rows[i] : rows[i];
    tag_t m = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(turned, &m));
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(note, m));
    tag_t now = NULL_TAG;
    double values[9], at[3];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &now));
    EXPECT_EQ(m, now);
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(now, values));
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(turned[i], values[i]) << i;
    // The plane turns about the note's origin, so this one point must stay exactly where it was in
    // part coordinates, while everything lettered around it moves.
    ASSERT_EQ(0, UF_DRF_ask_origin(note, at));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(origin[i], at[i]) << i;
    // The same strokes about the origin in the turned frame, whose origin
    // is the flat one's with x and y reversed (mm).
    const PmiDrfPen pen = pmi_drf_render(part, note, "AB");
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(turned[i], pen.matrix[i]) << i;
    ASSERT_EQ(flat.points.size(), pen.points.size());
    ASSERT_FALSE(flat.points.empty());
    // The note's origin in the flat frame, as the dot product with the X and Y rows. In the turned
    // frame the same point has both signs reversed.
    double o[2] = {0, 0};
    for (int i = 0; i < 3; i++)
        o[0] += rows[i] * origin[i], o[1] += rows[3 + i] * origin[i];
    // Compares each stroke point relative to the origin. With o[0] = 25, a pen point at 26 in the
    // flat frame lies 1 mm from the origin; in the turned frame the origin is at -25, so that
    // point must be at -24. The third coordinate is skipped.
    for (size_t k = 0; k < flat.points.size(); k += 3) {
        EXPECT_NEAR(flat.points[k] - o[0], pen.points[k] + o[0], 1e-12) << k;
        EXPECT_NEAR(flat.points[k + 1] - o[1], pen.points[k + 1] + o[1], 1e-12) << k;
    }
    // Tried while the turned matrix is on the note. A face is no matrix, and the refusal must not
    // disturb the return to own that follows.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_CSYS_edit_matrix_of_object(note, made.top_face));
    // Its own matrix back: the plane it had.
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(note, own));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &now));
    EXPECT_EQ(own, now);
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(own, values));
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(rows[i], values[i]) << i;
    const pmi_annotation_data after = nx_open::pmi_annotation(note);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(before.plane[i], after.plane[i]) << i;
    EXPECT_EQ(flat.points, pmi_drf_render(part, note, "AB").points);
}

// A note's lines in two text entries: each entry holds its lines, lettered
// as the note is, and begins one line pitch lower per line before it; the
// entries must hold every line, and the part file keeps them.
TEST_F(NxPmi, NoteOfTwoTextEntriesBeginsEachLinesLower)
{
    ASSERT_NO_FATAL_FAILURE(build());
    // Makes a note of the lines "AB", "C" and "D", split as told. Each entry of text_entries is
    // the number of lines the next text entry takes from the list.
    auto make = [&](const std::vector<int> &entries) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
        b.data.origin[0] = 2, b.data.origin[1] = 3, b.data.origin[2] = 5;
        b.data.texts = {"AB", "C", "D"};
        b.data.text_entries = entries;
        const tag_t t = nx_open::commit(b);
        nx_open::destroy(b);
        return t;
    };
    // Three splits that do not fit three lines: {1, 1} covers just two, {0, 3} has the right sum
    // but an entry without a line, and {2, 2} asks for four.
    for (const std::vector<int> &bad : {std::vector<int>{1, 1}, std::vector<int>{0, 3}, std::vector<int>{2, 2}})
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { make(bad); })) << bad.size();
    // The first entry gets "AB" and "C", the second "D".
    const tag_t note = make({2, 1});
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter));
    int num = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(note, &num, &info));
    ASSERT_EQ(2, num);
    ASSERT_EQ(2, info[0].num_lines);
    EXPECT_STREQ("AB", info[0].text[0]);
    EXPECT_STREQ("C", info[0].text[1]);
    ASSERT_EQ(1, info[1].num_lines);
    EXPECT_STREQ("D", info[1].text[0]);
    EXPECT_EQ(info[0].size, info[1].size);
    // The first entry starts at the note's origin, y = 3 mm. The second lies two line pitches
    // below, a pitch being 1.5 times size times spacing: a size of 3.5 with a spacing of 1 would
    // put it at 3 - 10.5 = -7.5 mm.
    EXPECT_EQ(3.0, info[0].origin[1]);
    // Two lines of 1.5 x size x spacing (MPR[48]) each, mm.
    EXPECT_NEAR(3.0 - 2 * 1.5 * info[0].size * mpr[47], info[1].origin[1], 1e-12);
    // Only y changes from entry to entry, because the note lies in a plane with the part's axes.
    // In a turned plane the step would follow the plane's Y axis.
    EXPECT_EQ(2.0, info[1].origin[0]);
    EXPECT_EQ(5.0, info[1].origin[2]);
    EXPECT_EQ(0, UF_DRF_free_text(num, &info));
    tag_t reopened = save_and_reopen(file(1));
    std::vector<tag_t> pmis = nx_open::pmi_pmis(reopened);
    ASSERT_FALSE(pmis.empty());
    // The note was made last, so it is the last PMI of the reopened part. The first one, from the
    // example, must come back with an empty split, which stands for texts that were not divided
    // into entries.
    const tag_t back = nx_open::pmi_display_instances(pmis.back()).at(0);
    EXPECT_EQ((std::vector<int>{2, 1}), nx_open::pmi_annotation(back).text_entries);
    EXPECT_TRUE(nx_open::pmi_annotation(nx_open::pmi_display_instances(pmis.front()).at(0)).text_entries.empty());
}

TEST_F(NxPmi, DraftingEnquiriesOfPmiAnswerDeadTagsAndQueuedFailures)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0];
    // Shared outputs for the rows below. The text box call writes its length and height into the
    // one variable box, since only its status is looked at.
    double origin[3], box = 0;
    tag_t matrix = NULL_TAG;
    int mpi[UF_DRF_MPI_COUNT], num = 0;
    double mpr[UF_DRF_MPR_COUNT];
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    UF_DRF_dim_info_t dim_info;
    PmiDrfPen pen;
    UF_DRF_render_callbacks_t cb = {};
    char text[] = "NOTE 1";
    char *lines[] = {text};
    const int mask[4] = {1, 1, 1, 1};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double at[2], extra = 0;
    // The same scheme as for the UF_PD and UF_SO calls: the name queues a failure, the wrapper
    // makes the call with the given tag and hands back its status.
    struct Call {
        const char *name;
        std::function<int(tag_t)> call;
    } calls[] = {
        {"UF_DRF_ask_origin", [&](tag_t x) { return UF_DRF_ask_origin(x, origin); }},
        {"UF_CSYS_ask_matrix_of_object", [&](tag_t x) { return UF_CSYS_ask_matrix_of_object(x, &matrix); }},
        {"UF_DRF_ask_object_preferences",
         [&](tag_t x) { return UF_DRF_ask_object_preferences(x, mpi, mpr, nullptr, nullptr); }},
        {"UF_DRF_ask_draft_aid_text_info",
         [&](tag_t x) {
             // The text is freed inside the wrapper, whatever the status, so that the loop below
             // can treat this row like the rest.
             int status = UF_DRF_ask_draft_aid_text_info(x, &num, &info);
             UF_DRF_free_text(num, &info);
             return status;
         }},
        {"UF_DRF_ask_dim_info", [&](tag_t x) { return UF_DRF_ask_dim_info(x, &dim_info); }},
        {"UF_DRF_render_text", [&](tag_t x) { return UF_DRF_render_text(part, x, 1, lines, nullptr, &cb, &pen); }},
        {"UF_DRF_ask_annotation_text_box",
         [&](tag_t x) { return UF_DRF_ask_annotation_text_box(x, origin, &box, &box); }},
        {"UF_DRF_ask_ann_data",
         [&](tag_t x) {
             // Set back to 0 so that each call begins a new walk. Otherwise the second call would
             // continue the walk that the row before had begun and would not ask about the tag it
             // was given.
             cycle = 0;
             return UF_DRF_ask_ann_data(&x, mask, &cycle, data, &type, &form, &segments, at, &extra);
         }},
    };
    for (const Call &c : calls) {
        // The dimension enquiry refuses a note with NX_ERR_WRONG_TYPE, so that one row is asked of
        // the example's dimension and the others of the note. The loop over the dead tags makes
        // the same choice, which is why both objects are deleted.
        tag_t asked = c.name == std::string("UF_DRF_ask_dim_info") ? made.annotations[1] : note;
        nx_test_fail_next(c.name, NX_ERR_NO_MEMORY);
        EXPECT_EQ(NX_ERR_NO_MEMORY, c.call(asked)) << c.name;
        EXPECT_EQ(0, c.call(asked)) << c.name;
    }
    nx_open::pmi_delete(note);
    nx_open::pmi_delete(made.annotations[1]);
    for (const Call &c : calls)
        EXPECT_EQ(NX_ERR_BAD_TAG, c.call(c.name == std::string("UF_DRF_ask_dim_info") ? made.annotations[1] : note))
            << c.name;
}

}  // namespace

namespace {

// Fixture for cutting plane symbols. No PMI builder makes these: they appear, change and vanish as
// a result of committing a section whose settings show or hide the symbol. It starts from an empty
// millimetre part instead of the example, so the symbols are the only PMI in it.
class NxPmiSymbols : public NxPartTest {
protected:
    // symbols() searches this part, so a test that reopens the file must store the new tag here
    // before it asks again.
    tag_t part = NULL_TAG;
    void SetUp() override
    {
        // The base class prepares the session and the directory that path() refers to, so it has
        // to run before the part is created.
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("sym.prt").c_str(), 1, &part));
    }
    // A section CUT1 by the plane z = 5 mm with its symbol as given.
    tag_t section(bool shown, bool two_arrows, const char *text = "A", tag_t view = NULL_TAG)
    {
        // A null view makes a new section; a view given here is edited in place. The tests use
        // this to change the symbol of the section they already have.
        nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(view);
        b.plane.view_name = "CUT1";
        b.plane.origin[2] = 5;
        b.plane.normal[2] = 1;
        b.settings.cutting_text = text;
        b.settings.symbol_shown = shown;
        b.settings.two_arrows = two_arrows;
        b.settings.plane_size[0] = 40;
        b.settings.plane_size[1] = 20;
        tag_t v = b.commit();
        b.destroy();
        return v;
    }
    // Picks the symbols out of the part's display instances by class, in the order of the list. An
    // empty result means no section shows its symbol, which some tests expect.
    std::vector<tag_t> symbols() const
    {
        std::vector<tag_t> out;
        for (tag_t a : nx_open::pmi_all_display_instances(part))
            if (nx_open::pmi_is(a, nx_open::PMI_CUTTING_PLANE_SYMBOL))
                out.push_back(a);
        return out;
    }
};

TEST_F(NxPmiSymbols, ASectionShowingItsSymbolHasOneDependentInItsView)
{
    tag_t view = section(true, false);
    EXPECT_EQ(view, nx_open::pmi_find_lightweight_section(part, "CUT1"));
    // The view "Top" exists, as the check after it confirms, but it is no section, so the search
    // for a section of that name must still fail. The last search shows that the name must match
    // in upper and lower case.
    tag_t top = nx_open::find_modeling_view(part, "Top").tag;
    EXPECT_NE(NULL_TAG, top);
    EXPECT_EQ(NX_ERR_NOT_FOUND, nx_open_thrown([&] { nx_open::pmi_find_lightweight_section(part, "Top"); }));
    EXPECT_EQ(NX_ERR_NOT_FOUND, nx_open_thrown([&] { nx_open::pmi_find_lightweight_section(part, "cut1"); }));
    std::vector<tag_t> s = symbols();
    ASSERT_EQ(1u, s.size());
    int type = 0, subtype = 0;
    EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(s[0], &type, &subtype));
    EXPECT_EQ(25, type);
    EXPECT_EQ(45, subtype);
    // uc6409 tells whether an object is shown in just one view and which. The symbol must be tied
    // to the view of its own section, not be visible in all views of the part.
    int dependent = 0;
    char in_view[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(0, uc6409(s[0], &dependent, in_view));
    EXPECT_EQ(1, dependent);
    EXPECT_STREQ("CUT1", in_view);
    pmi_annotation_data d = nx_open::pmi_annotation(s[0]);
    // The symbol stands at the origin of the cutting plane, z = 5 mm, and takes the section's
    // letter as its text. With one arrow it has one leader.
    const double origin[3] = {0, 0, 5};
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(origin[c], d.origin[c]);
    EXPECT_EQ((std::vector<std::string>{"A"}), d.texts);
    EXPECT_EQ((std::vector<tag_t>{view}), d.views);
    ASSERT_EQ(1u, d.leaders.size());
    // Two arrows: the second at the third corner (+u, +v) of the 40 x 20 mm
    // datum plane, square to the first at (-u, -v).
    section(true, true, "B", view);
    // The section is committed a second time for the same view. There must still be one symbol,
    // now with the new letter, and not a second beside the old one.
    s = symbols();
    ASSERT_EQ(1u, s.size());
    d = nx_open::pmi_annotation(s[0]);
    ASSERT_EQ(2u, d.leaders.size());
    EXPECT_EQ((std::vector<std::string>{"B"}), d.texts);
    // Opposite corners of a 40 x 20 rectangle are hypot(40, 20), about 44.72 mm, apart. Measuring
    // the distance leaves open how the rectangle is turned in its plane; z = 5 for both points
    // keeps them in it.
    double dx = d.leaders[1].point[0] - d.leaders[0].point[0], dy = d.leaders[1].point[1] - d.leaders[0].point[1];
    EXPECT_NEAR(std::hypot(40.0, 20.0), std::hypot(dx, dy), 1e-12);
    EXPECT_EQ(5.0, d.leaders[0].point[2]);
    EXPECT_EQ(5.0, d.leaders[1].point[2]);
    // Saved and reopened, it is there again, dependent in its view.
    tag_t reopened = save_and_reopen(path("sym.prt"));
    part = reopened;
    s = symbols();
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ(0, uc6409(s[0], &dependent, in_view));
    EXPECT_EQ(1, dependent);
    EXPECT_STREQ("CUT1", in_view);
    EXPECT_EQ(2u, nx_open::pmi_leaders(s[0]).size());
}

TEST_F(NxPmiSymbols, TheSymbolBuilderKeepsItsArrowDirectionOption)
{
    tag_t view = section(true, false);
    ASSERT_EQ(0, UF_PART_save());
    // The file as saved with the default direction. It must not name the option at all, so parts
    // that do not use it are written as they were before.
    std::string away = read_file(path("sym.prt"));
    // Pointing away (the default) writes nothing new into the file.
    EXPECT_EQ(std::string::npos, away.find("toward"));
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(view);
    EXPECT_EQ(0, b.settings.arrow_direction_option);
    // Only 0 and 1 are accepted in this test. After the refusal the same builder commits the value
    // 1, so a failed commit leaves it open.
    b.settings.arrow_direction_option = 2;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { b.commit(); }));
    b.settings.arrow_direction_option = 1;
    b.commit();
    b.destroy();
    part = save_and_reopen(path("sym.prt"));
    // The section is looked up by name, because its old tag does not survive the reopening.
    // Showing the symbol must have been kept along with the direction.
    tag_t reopened = nx_open::pmi_find_lightweight_section(part, "CUT1");
    nx_open::lw_section_full_builder c = nx_open::create_lw_section_full_builder(reopened);
    EXPECT_EQ(1, c.settings.arrow_direction_option);
    EXPECT_TRUE(c.settings.symbol_shown);
    c.destroy();
}

TEST_F(NxPmiSymbols, AHiddenSymbolHasNoObjectAndHidingDeletesIt)
{
    tag_t view = section(false, false);
    EXPECT_TRUE(symbols().empty());
    section(true, false, "A", view);
    ASSERT_EQ(1u, symbols().size());
    // The symbol is changed by way of its section, so the undo has to bring back the derived
    // object too: its text goes from "A" to "C" and back to "A".
    int mark = nx_open::set_undo_mark(0, "symbol");
    section(true, false, "C", view);
    EXPECT_EQ("C", nx_open::pmi_annotation(symbols()[0]).texts.at(0));
    nx_open::undo_to_mark(mark);
    EXPECT_EQ("A", nx_open::pmi_annotation(symbols()[0]).texts.at(0));
    // Committing the section with the symbol switched off removes the annotation and the PMI
    // object that belongs to it, leaving no PMI in the part.
    section(false, false, "A", view);
    EXPECT_TRUE(symbols().empty());
    EXPECT_TRUE(nx_open::pmi_pmis(part).empty());
    // A symbol whose section view is deleted is not saved with the part.
    section(true, false, "D", view);
    ASSERT_EQ(1u, symbols().size());
    ASSERT_EQ(0, UF_VIEW_delete(view));
    part = save_and_reopen(path("sym.prt"));
    EXPECT_TRUE(symbols().empty());
}

}  // namespace

namespace {

// Looks at one hole from three sides, the callout's builder, the hole's own expressions and the
// hole package builder, and expects the same diameter of 6 mm and depth of 10 mm from each.
TEST_F(NxPmi, HoleCalloutsAnswerTheHolesSettingsAndExpressions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t hole = made.annotations[2];
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_HOLE_DIMENSION, hole);
    // The callout builder reports a measurement method of its own, 9, and keeps the hole's
    // feature, which is how the later calls find the parameters.
    EXPECT_EQ(9, b.data.measurement_method);
    EXPECT_EQ(made.hole, b.data.hole_feature);
    // The hole feature is among the associated objects.
    bool listed = false;
    for (const nx_open::pmi_associativity &a : b.data.associativities)
        listed = listed || a.object == made.hole;
    EXPECT_TRUE(listed);
    // The callout describes one kind of feature, number 1, and for it the parameters 0, the
    // diameter, and 1, the depth. The calls further down for parameter 2 and feature 3 lie just
    // outside these lists and are refused.
    EXPECT_EQ(std::vector<int>{1}, nx_open::pmi_hole_callout_features(b));
    EXPECT_EQ((std::vector<int>{0, 1}), nx_open::pmi_hole_callout_parameters(b, 1));
    char *d = nullptr, *h = nullptr, *a = nullptr;
    int thru = 0;
    ASSERT_EQ(0, UF_MODL_ask_simple_hole_parms(made.hole, 1, &d, &h, &a, &thru));
    // The hole call returns the expressions as written, name and value joined by an equals sign.
    // The tests take what follows the sign. If there were none, find would give npos, adding 1
    // would wrap to 0, and the whole text would be compared.
    std::string diameter = d, depth = h;
    UF_free(d), UF_free(h), UF_free(a);
    nx_open::pmi_hole_parameter p0 = nx_open::pmi_hole_callout_parameter(b, 1, 0);
    // A callout shows an expression's value as NX does: its right-hand side.
    EXPECT_EQ(diameter.substr(diameter.find('=') + 1), p0.value);
    EXPECT_EQ("6", p0.value);  // mm
    EXPECT_EQ(std::vector<std::string>{"<O>"}, p0.prefix);
    EXPECT_EQ(depth.substr(depth.find('=') + 1), nx_open::pmi_hole_callout_parameter(b, 1, 1).value);
    // An index past the last parameter is refused, not answered with an empty parameter.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { nx_open::pmi_hole_callout_parameter(b, 1, 2); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { nx_open::pmi_hole_callout_parameters(b, 3); }));

    // The hole package builder gives the depth both as a number, 10, and as the full expression
    // text. The example's hole has no thread, and its thread depth is recognised by an empty type.
    nx_open::hole_package_builder hp = nx_open::create_hole_package_builder(made.hole);
    EXPECT_EQ(1, hp.type);
    EXPECT_EQ(0, hp.depth_limit_option);
    EXPECT_EQ("Number", hp.drill_size_hole_depth.type);
    EXPECT_EQ(10.0, hp.drill_size_hole_depth.value);
    EXPECT_EQ(depth, hp.drill_size_hole_depth.equation);
    EXPECT_TRUE(hp.threaded_hole_depth.type.empty());
    nx_open::destroy(hp);
    EXPECT_EQ(NX_ERR_BAD_STATE, nx_open_thrown([&] { nx_open::destroy(hp); }));
    // A feature that is no hole, and objects that are no features.
    tag_t block = NULL_TAG;
    // The first feature of the body is the block it was built from. It is a feature but no hole,
    // so it tests another refusal than the body, which is no feature.
    uf_list_p_t feats = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_feats(made.body, &feats));
    ASSERT_EQ(0, UF_MODL_ask_list_item(feats, 0, &block));
    UF_MODL_delete_list(&feats);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::create_hole_package_builder(block); }));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::pmi_builder_hole_callout(b, block); }));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::create_hole_package_builder(made.body); }));
    nx_open::destroy(b);
    // Reading from a destroyed builder is refused as well, not just committing it.
    EXPECT_EQ(NX_ERR_BAD_STATE, nx_open_thrown([&] { nx_open::pmi_hole_callout_features(b); }));
}

}  // namespace

namespace {

TEST_F(NxPmi, EveryAttributeNoteKindCarriesItsAttributeTypeThroughTheFile)
{
    ASSERT_NO_FATAL_FAILURE(build(1, false));
    // The attribute type codes the attribute note readers switch on.
    struct Kind {
        // The codes are not unique: the URL note and the coordinate note both have 1. They also
        // skip 14. So the class, not the code, identifies the note when the part is read back.
        int cls;
        int attribute_type;
    } kinds[] = {
        {nx_open::PMI_URL_NOTE, 1},
        {nx_open::PMI_STRING, 2},
        {nx_open::PMI_INTEGER, 3},
        {nx_open::PMI_NUMBER, 4},
        {nx_open::PMI_ENTERPRISE_IDENTIFICATION, 5},
        {nx_open::PMI_PART_IDENTIFICATION, 6},
        {nx_open::PMI_MATERIAL_SPECIFICATION, 7},
        {nx_open::PMI_PROCESS_SPECIFICATION, 8},
        {nx_open::PMI_SURFACE_FINISH, 9},
        {nx_open::PMI_GENERAL_NOTE, 10},
        {nx_open::PMI_SPECIFIC_NOTE, 11},
        {nx_open::PMI_BALLOON_NOTE, 12},
        {nx_open::PMI_LOCATOR_DESIGNATOR, 13},
        {nx_open::PMI_EXPORT_CONTROL, 15},
        {nx_open::PMI_GOVERNMENT_SECURITY_INFORMATION, 16},
        {nx_open::PMI_COMPANY_PROPRIETARY_INFORMATION, 17},
        {nx_open::PMI_COORDINATE_NOTE, 1},
    };
    // A point on the top face, used for the leader of each note. Its y of 4 is what the builder is
    // asked for after reopening.
    double at[3] = {3, 4, 5};
    // The values depend on k, so that data swapped between two notes is noticed. For k = 3 the
    // number is 7.5, the string "S3", the lettering size 4 and the line's end at y = 3.
    for (size_t k = 0; k < sizeof kinds / sizeof kinds[0]; k++) {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part, kinds[k].cls, NULL_TAG);
        nx_open::pmi_value v;
        // Kind 1 marks a numeric value and 2 a string. Number and string are filled in for both
        // kinds, and both must come back whatever the kind says.
        v.kind = kinds[k].cls == nx_open::PMI_NUMBER ? 1 : 2;
        v.number = 2.5 * (double)k;
        v.title = nx_open::pmi_class_name(kinds[k].cls);
        v.strings = {"S" + std::to_string(k)};
        b.data.values = {v};
        b.data.lettering.size = 1.0 + (double)k;
        b.data.lettering.color[2] = 0.5;
        nx_open::pmi_builder_add_leader(b, made.top_face, NULL_TAG, at);
        b.data.line_components.push_back({2, {0, 0, 5}, {0, (double)k, 5}});
        b.data.text_components.push_back({"T", {1, 1, 5}});
        nx_open::commit(b);
        nx_open::destroy(b);
    }
    tag_t reopened = save_and_reopen(file(1));
    std::vector<tag_t> pmis = nx_open::pmi_pmis(reopened);
    ASSERT_EQ(7u + 17u, pmis.size());
    for (size_t k = 0; k < 17; k++) {
        // The example's seven PMI come first, so the note for row k is at 7 + k. The class is
        // asserted before anything else, because the checks that follow are meaningless for
        // another note.
        tag_t a = nx_open::pmi_display_instances(pmis[7 + k]).at(0);
        ASSERT_TRUE(nx_open::pmi_is(a, kinds[k].cls)) << k;
        tag_t pd = NULL_TAG;
        ASSERT_EQ(0, UF_PD_ask_product_definition_from_instance(a, &pd));
        UF_PD_product_attribute_t data;
        ASSERT_EQ(0, UF_PD_ask_product_attribute_data(a, &data));
        EXPECT_EQ(kinds[k].attribute_type, data.attribute_type) << k;
        ASSERT_EQ(1, data.num_values);
        EXPECT_EQ(kinds[k].cls == nx_open::PMI_NUMBER ? 1 : 2, data.values[0].value_type);
        EXPECT_EQ(2.5 * (double)k, data.values[0].num_value);
        EXPECT_STREQ(("S" + std::to_string(k)).c_str(), data.value_dats[0].strings[0]);
        UF_PD_free_product_attribute_data(&data);
        // A builder opened on it reads what was set, and changes nothing.
        nx_open::pmi_builder b = nx_open::create_pmi_builder(reopened, kinds[k].cls, a);
        EXPECT_EQ(1.0 + (double)k, b.data.lettering.size);
        EXPECT_EQ(0.5, b.data.lettering.color[2]);
        ASSERT_EQ(1u, b.data.leaders.size());
        EXPECT_EQ(4.0, b.data.leaders[0].point[1]);
        nx_open::destroy(b);
        // The line and the text that were added to the note as components come back through a call
        // of their own. The line's end carries k, which ties it to the right note.
        nx_open::pmi_component_data c = nx_open::pmi_create_component_data(a);
        ASSERT_EQ(1u, c.lines.size());
        EXPECT_EQ((double)k, c.lines[0].end[1]);
        ASSERT_EQ(1u, c.texts.size());
        EXPECT_EQ("T", c.texts[0].text);
    }
}

}  // namespace

namespace {

// Covers the fields that belong to single classes, such as the label, index and symbol size of a
// datum target, and the type of a region. They must survive the file although other annotations do
// not use them.
TEST_F(NxPmi, DatumTargetsRegionsAndCustomSymbolsKeepWhatTheirBuildersRead)
{
    ASSERT_NO_FATAL_FAILURE(build(1, false));
    nx_open::pmi_builder t = nx_open::create_pmi_builder(part, nx_open::PMI_DATUM_TARGET, NULL_TAG);
    t.data.label = "A";
    t.data.index = 2;
    t.data.draw_x = true;
    t.data.id_symbol_size = 7.5;
    tag_t target = nx_open::commit(t);
    nx_open::pmi_builder r = nx_open::create_pmi_builder(part, nx_open::PMI_REGION, NULL_TAG);
    // Type 5 is refused and type 2 accepted by the same builder. The count after reopening shows
    // that the refused attempt left no region behind.
    r.data.region_type = 5;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { nx_open::commit(r); }));
    r.data.region_type = 2;
    nx_open::commit(r);
    nx_open::pmi_builder c = nx_open::create_pmi_builder(part, nx_open::PMI_CUSTOM_SYMBOL, NULL_TAG);
    tag_t symbol = nx_open::commit(c);
    EXPECT_EQ(std::vector<tag_t>{symbol}, nx_open::pmi_custom_symbols(part));
    // The example's first note, a label, counts as a simple drafting aid, while a datum target
    // does not, though both have the drafting entity type.
    EXPECT_TRUE(nx_open::pmi_is(made.annotations[0], nx_open::PMI_SIMPLE_DRAFTING_AID));
    EXPECT_FALSE(nx_open::pmi_is(target, nx_open::PMI_SIMPLE_DRAFTING_AID));
    tag_t reopened = save_and_reopen(file(1));
    std::vector<tag_t> pmis = nx_open::pmi_pmis(reopened);
    // Seven from the example, then the datum target at position 7, the region at 8 and the custom
    // symbol at 9.
    ASSERT_EQ(10u, pmis.size());
    pmi_annotation_data d = nx_open::pmi_annotation(nx_open::pmi_display_instances(pmis[7]).at(0));
    EXPECT_EQ(nx_open::PMI_DATUM_TARGET, d.cls);
    EXPECT_EQ("A", d.label);
    EXPECT_EQ(2, d.index);
    EXPECT_TRUE(d.draw_x);
    EXPECT_EQ(7.5, d.id_symbol_size);
    EXPECT_EQ(2, nx_open::pmi_annotation(nx_open::pmi_display_instances(pmis[8]).at(0)).region_type);
    EXPECT_EQ(1u, nx_open::pmi_custom_symbols(reopened).size());
}

}  // namespace

namespace {

TEST_F(NxPmi, ExampleProgramsWriteAndListPmiAsAUserRunsThem)
{
    // words are the arguments of the program that writes the part; the last one is the file name,
    // which the listing program then gets. lines are fragments that must appear in the listing.
    struct Run {
        std::vector<std::string> words;
        std::vector<std::string> lines;
    } runs[] = {
        {{"--pmi", "p.prt"},
         {"part p.prt units mm\n", "pmi 1\n  Label type 25/2 views Top, Front\n", "   text 'NOTE 1'\n",
          "pmi 2\n  PmiHorizontalDimension type 26/1 views Top, Front\n", "   value 20 tolerances",
          "pmi 3\n  PmiHoleDimension type 26/11", "pmi 4\n  SurfaceFinish type 158/0",
          "   value 4 kind 2 'Balloon Text' '12'\n", "   point (10, 20, 0) decimal places 2\n",
          "   value 4 kind 2 'Description' 'D'\n", "pmi 8\n  PmiNote type 25/1 views TOP_180_A, TOP_180_B\n",
          "   text 'TURNED NOTE'\n", "pmi 9\n  PmiNote type 25/1 views TOP_45, TOP_180_A\n",
          "work view 'Trimetric' (layout L1)\n"}},
        {{"--sections", "s.prt"},
         {"pmi 1\n  CuttingPlaneSymbol type 25/45 views CUT1 dependent in CUT1\n", "   text 'A'\n",
          "pmi 2\n  CuttingPlaneSymbol type 25/45 views CUT2 dependent in CUT2\n", "   text 'B'\n"}},
    };
    // Declared outside the loop because it is used after it. It then holds the listing of the last
    // run, so the run with --sections has to stay last in the table.
    std::string listed;
    for (const Run &r : runs) {
        program_run made_run = run_program(MAKE_EXAMPLE_PART_PROGRAM, r.words, dir.string());
        ASSERT_EQ(0, made_run.exit_code) << made_run.output;
        program_run list = run_program(NXPART_LIST_PROGRAM, {r.words.back()}, dir.string());
        ASSERT_EQ(0, list.exit_code) << list.output;
        for (const std::string &l : r.lines)
            EXPECT_NE(std::string::npos, list.output.find(l)) << l << "\n" << list.output;
        listed = list.output;
    }
    // Two symbols in the section part: CUT1's and CUT2's, the only ones shown.
    EXPECT_EQ(std::string::npos, listed.find("pmi 3\n"));
    // Two options at once are a wrong command line. The program must end with exit code 2 and not
    // write a part by guessing which one was meant.
    program_run bad = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--pmi", "--metric", "x.prt"}, dir.string());
    EXPECT_EQ(2, bad.exit_code);
}

}  // namespace

namespace {

// The kinds of the runs UF_DRF_ask_ann_data walks, with the first text run's
// text and point (plane coordinates, mm).
struct AttrRuns {
    // One entry for each run in the order of the walk. text and text_at describe the first run
    // with a text; leader_ends holds start x, y and end x, y of the last run of lines.
    std::vector<int> kinds;
    std::string text;
    double text_at[2] = {0, 0};
    double leader_ends[4] = {0, 0, 0, 0};
};

// Walks all runs of an object and collects them in out, which the caller must pass in fresh, since
// nothing is cleared here. The first status other than 0 ends the walk and is returned; by then
// out may be partly filled.
int walk_attr_runs(tag_t object, AttrRuns *out)
{
    const int mask[4] = {1, 1, 1, 1};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double at[2], extra = 0;
    for (;;) {
        int status = UF_DRF_ask_ann_data(&object, mask, &cycle, data, &type, &form, &segments, at, &extra);
        if (status != 0)
            return status;
        // A cycle of 0 after a successful call means there was no further run. The status is
        // tested first, and type is read only after both tests.
        if (cycle == 0)
            return 0;
        out->kinds.push_back(type);
        if (type == UF_DRF_ANN_TEXT && out->text.empty()) {
            char *text = nullptr;
            int size = 0, length = 0;
            if ((status = UF_DRF_ask_text_data(1, data, &text, &size, &length)) != 0)
                return status;
            // The text is copied before the buffer is freed, as the result outlives this call.
            out->text = text;
            UF_free(text);
            out->text_at[0] = at[0], out->text_at[1] = at[1];
        } else if (type == UF_DRF_ANN_LINES) {
            int seg = 1;
            if ((status = UF_DRF_ask_ann_line_seg_ends(&seg, data, out->leader_ends)) != 0)
                return status;
        }
    }
}

TEST_F(NxPmi, AttributeNotesAnswerOriginPlaneRunsAndTextBoxInTheirPlane)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t note = made.annotations[0], balloon = made.annotations[4], coord = made.annotations[5];
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(balloon, &type, &subtype));
    ASSERT_EQ(UF_smart_model_instance_type, type);
    // The balloon stands at (-5, 12, 5) mm in the top face's plane, the
    // plane the note has too.
    double origin[3];
    ASSERT_EQ(0, UF_DRF_ask_origin(balloon, origin));
    EXPECT_EQ(-5.0, origin[0]);
    EXPECT_EQ(12.0, origin[1]);
    EXPECT_EQ(5.0, origin[2]);
    tag_t matrix = NULL_TAG, note_matrix = NULL_TAG;
    // Two annotations in the same plane have a matrix each, with equal values. Sharing one object
    // would let a change to the note's frame turn the balloon with it.
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(balloon, &matrix));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(note, &note_matrix));
    EXPECT_NE(note_matrix, matrix);
    double m[9], note_m[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, m));
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(note_matrix, note_m));
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(note_m[i], m[i]) << i;
    EXPECT_EQ(1.0, m[8]);  // the normal is the top face's, +Z

    // Its text run "12" at its origin in plane coordinates; no leader.
    AttrRuns runs;
    ASSERT_EQ(0, walk_attr_runs(balloon, &runs));
    EXPECT_EQ(std::vector<int>{UF_DRF_ANN_TEXT}, runs.kinds);
    EXPECT_EQ("12", runs.text);
    // Plane coordinates are the dot products of the point with the X and Y rows. The axes are the
    // part's here, so this comes to -5 and 12; written out in full, the check holds for a turned
    // plane as well.
    EXPECT_DOUBLE_EQ(m[0] * -5 + m[1] * 12 + m[2] * 5, runs.text_at[0]);
    EXPECT_DOUBLE_EQ(m[3] * -5 + m[4] * 12 + m[5] * 5, runs.text_at[1]);

    // Its text box is a drafting note's of the same text and lettering at
    // the same point of the same plane.
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(balloon, mpi, mpr, nullptr, nullptr));
    // Makes the balloon's preferences those of the part, so that the plain note created next is
    // lettered alike. The two boxes can then be compared directly.
    ASSERT_EQ(0, uc5521(mpi, mpr, nullptr, nullptr));
    char text[] = "12";
    char *lines[] = {text};
    tag_t plain = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &plain));
    double corner[3], length = 0, height = 0, plain_corner[3], plain_length = 0, plain_height = 0;
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(balloon, corner, &length, &height));
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(plain, plain_corner, &plain_length, &plain_height));
    EXPECT_GT(length, 0.0);
    EXPECT_DOUBLE_EQ(plain_length, length);
    EXPECT_DOUBLE_EQ(plain_height, height);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(plain_corner[i], corner[i], 1e-12) << i;  // mm

    // The coordinate note: no text, its leader from (10, 20, 0) mm to its
    // origin (10, 25, 5) mm and the arrow at the point; no text box.
    AttrRuns coord_runs;
    ASSERT_EQ(0, walk_attr_runs(coord, &coord_runs));
    EXPECT_EQ((std::vector<int>{UF_DRF_ANN_LINES, UF_DRF_ANN_ARROW}), coord_runs.kinds);
    // m is the balloon's matrix, used here because the coordinate note lies in a plane of the same
    // directions. The leader then runs from (10, 20) to (10, 25) in plane coordinates; the point's
    // z is 0, so that term is left out.
    EXPECT_DOUBLE_EQ(m[0] * 10 + m[1] * 20, coord_runs.leader_ends[0]);
    EXPECT_DOUBLE_EQ(m[3] * 10 + m[4] * 20, coord_runs.leader_ends[1]);
    EXPECT_DOUBLE_EQ(m[0] * 10 + m[1] * 25 + m[2] * 5, coord_runs.leader_ends[2]);
    EXPECT_DOUBLE_EQ(m[3] * 10 + m[4] * 25 + m[5] * 5, coord_runs.leader_ends[3]);
    // The coordinate note has a leader and an arrow but no run of text, so there is nothing to put
    // a box around and the enquiry refuses it.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_annotation_text_box(coord, corner, &length, &height));
}

TEST_F(NxPmi, AssociationsPreferencesAndReferenceTypeOfPmi)
{
    ASSERT_NO_FATAL_FAILURE(build(1, true));
    tag_t note = made.annotations[0], dim = made.annotations[1], finish = made.annotations[3];
    tag_t balloon = made.annotations[4], top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    // Each display instance's associated objects with their pick views and
    // points, in order; none for a balloon without any.
    struct Case {
        // The expected objects come in the annotation's order; first_point is the pick point of
        // the first one, in part coordinates. The balloon has no objects, and its point is just a
        // filler that is not compared.
        tag_t object;
        std::vector<tag_t> objects;
        double first_point[3];
    } cases[] = {
        {note, {made.top_face}, {15, 8, 5}},
        {dim, {made.edges[0], made.edges[1]}, {0, 5, 5}},
        {finish, {made.top_face}, {5, 5, 5}},
        {balloon, {}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        int num = -1;
        UF_DRF_assoc_item_t *items = nullptr;
        ASSERT_EQ(0, UF_DRF_ask_associativity_data(c.object, &num, &items));
        // Asserted before the loop, since items and c.objects are both read with the same index.
        // The balloon must answer 0, a success without any item.
        ASSERT_EQ((int)c.objects.size(), num);
        for (int k = 0; k < num; k++) {
            EXPECT_EQ(c.objects[k], items[k].object1);
            EXPECT_EQ(NULL_TAG, items[k].object2);
            EXPECT_EQ(top, items[k].view);
        }
        // The test for num keeps the loop from reading items[0] when nothing was returned.
        for (int i = 0; num > 0 && i < 3; i++)
            EXPECT_EQ(c.first_point[i], items[0].point[i]);  // mm
        UF_free(items);
    }
    // A PMI dimension is no reference dimension; a note is no dimension.
    logical reference = true;
    // reference starts as true, so the false must have been written by the call. The two refusals
    // after it are asked of objects that are no dimensions.
    EXPECT_EQ(0, UF_DRF_ask_dim_reference_type(dim, &reference));
    EXPECT_FALSE(reference);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_reference_type(note, &reference));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_reference_type(balloon, &reference));

    // A preference set given to the note answers from then on, for the
    // session only: the saved part keeps its bytes and its lettering.
    std::string bytes = read_file(file(1));
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT], lettered = 0;
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(note, mpi, mpr, nullptr, nullptr));
    // Kept before it is overwritten in mpr: this is the size that the part file holds and that the
    // note must show again after the reopening.
    lettered = mpr[44];
    mpr[44] = 9;  // MPR[45] drafting aid text size, mm
    // The two number arrays belong together. With one of them null the call is refused, while the
    // two symbol strings may be left out.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_set_object_preferences(note, nullptr, mpr, nullptr, nullptr));
    ASSERT_EQ(0, UF_DRF_set_object_preferences(note, mpi, mpr, nullptr, nullptr));
    ASSERT_EQ(0, UF_DRF_set_object_preferences(balloon, mpi, mpr, nullptr, nullptr));
    double asked[UF_DRF_MPR_COUNT];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(note, mpi, asked, nullptr, nullptr));
    EXPECT_EQ(9.0, asked[44]);
    int num = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    // The new size must reach the enquiries that describe the lettering, not just the call that
    // reads preferences back.
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(note, &num, &info));
    ASSERT_EQ(1, num);
    EXPECT_EQ(9.0, info[0].size);
    UF_DRF_free_text(num, &info);
    ASSERT_EQ(0, UF_PART_save());
    // The part was saved again after the preferences were set, yet the file is the same to the
    // byte. They belong to the session, unlike lettering set through a builder and committed.
    EXPECT_EQ(bytes, read_file(file(1)));
    tag_t reopened = save_and_reopen(file(1));
    std::vector<tag_t> instances = nx_open::pmi_all_display_instances(reopened);
    ASSERT_FALSE(instances.empty());
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(instances[0], mpi, asked, nullptr, nullptr));
    EXPECT_EQ(lettered, asked[44]);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_set_object_preferences(note, mpi, mpr, nullptr, nullptr));
}

// Makes one feature control frame and one datum and reads both back through the drafting call for
// GD&T symbols. The frame is given its text ready made, while the datum is given a label only,
// from which its text has to be composed.
TEST_F(NxPmi, PmiFramesAndDatumsAnswerTheirGdtSymbolInfo)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    const double a[3] = {0, 5, 5}, frame_at[3] = {4, -6, 5}, datum_at[3] = {-3, 2, 5};
    nx_open::pmi_builder f = nx_open::create_pmi_builder(part, nx_open::PMI_FCF, NULL_TAG);
    // Takes the plane from the top face, so the annotation lies where the face is. The origin is
    // set after it, as a separate field.
    nx_open::pmi_builder_plane_from_face(f, made.top_face);
    std::copy(frame_at, frame_at + 3, f.data.origin);
    f.data.texts = {"<&70><+><&10><+>0.1<+>A<+><&90>"};
    nx_open::pmi_builder_add_leader(f, made.edges[0], top, a);
    tag_t frame = nx_open::commit(f);
    nx_open::destroy(f);
    nx_open::pmi_builder d = nx_open::create_pmi_builder(part, nx_open::PMI_DATUM, NULL_TAG);
    nx_open::pmi_builder_plane_from_face(d, made.top_face);
    std::copy(datum_at, datum_at + 3, d.data.origin);
    // Only the letter is set. The expected text below has "A" between the same opening and closing
    // codes as the frame's text.
    d.data.label = "A";
    tag_t datum = nx_open::commit(d);
    nx_open::destroy(d);

    // origin points to the arrays declared above, which must live as long as the table. The frame
    // was given one leader and the datum none.
    struct Case {
        tag_t object;
        const char *text;
        const double *origin;
        int leaders;
    } cases[] = {
        {frame, "<&70><+><&10><+>0.1<+>A<+><&90>", frame_at, 1},
        {datum, "<&70><+>A<+><&90>", datum_at, 0},
    };
    for (const Case &c : cases) {
        UF_DRF_gdt_symbol_info_t *info = nullptr;
        ASSERT_EQ(0, UF_DRF_ask_gdt_symbol_info(c.object, &info)) << c.text;
        ASSERT_EQ(1, info->num_text);
        ASSERT_EQ(1, info->text[0].num_lines);
        EXPECT_STREQ(c.text, info->text[0].text[0]);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(c.origin[i], info->text[0].origin[i]);
        EXPECT_GT(info->text[0].size, 0.0);
        EXPECT_EQ(c.leaders, info->leader_info.num_leaders);
        UF_DRF_free_gdtsymbol(&info);
    }
    // A frame without texts has no text entry; a note is no GD&T symbol.
    nx_open::pmi_builder empty = nx_open::create_pmi_builder(part, nx_open::PMI_FCF, NULL_TAG);
    // A frame may be committed without any text. The enquiry succeeds and reports no text entry,
    // so a reader has to look at num_text before it uses the first one.
    tag_t bare = nx_open::commit(empty);
    nx_open::destroy(empty);
    UF_DRF_gdt_symbol_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_gdt_symbol_info(bare, &info));
    EXPECT_EQ(0, info->num_text);
    UF_DRF_free_gdtsymbol(&info);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_gdt_symbol_info(made.annotations[0], &info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_gdt_symbol_info(made.annotations[4], &info));
}

TEST_F(NxPmi, AttributeNoteAndGdtEnquiriesAnswerDeadTagsAndQueuedFailures)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    // The example has no feature control frame, as an earlier test states, so the enquiry for GD&T
    // symbols needs one made here.
    nx_open::pmi_builder f = nx_open::create_pmi_builder(part, nx_open::PMI_FCF, NULL_TAG);
    f.data.texts = {"<&70><+><&10><+>0.1<+><&90>"};
    tag_t frame = nx_open::commit(f);
    nx_open::destroy(f);
    tag_t balloon = made.annotations[4], dim = made.annotations[1];
    double origin[3], box = 0;
    tag_t matrix = NULL_TAG;
    int mpi[UF_DRF_MPI_COUNT], num = 0;
    double mpr[UF_DRF_MPR_COUNT];
    // The arrays are filled from the balloon first, because one row of the table sets them again
    // and needs a valid set of preferences to succeed.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(balloon, mpi, mpr, nullptr, nullptr));
    logical reference = false;
    const int mask[4] = {1, 1, 1, 1};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double at[2], extra = 0;
    // Unlike the earlier tables, each row names the object it is asked of, since balloon,
    // dimension and frame are each accepted by only some of these calls.
    struct Call {
        const char *name;
        tag_t object;
        std::function<int(tag_t)> call;
    } calls[] = {
        {"UF_DRF_ask_origin", balloon, [&](tag_t x) { return UF_DRF_ask_origin(x, origin); }},
        {"UF_CSYS_ask_matrix_of_object", balloon, [&](tag_t x) { return UF_CSYS_ask_matrix_of_object(x, &matrix); }},
        {"UF_DRF_ask_annotation_text_box", balloon,
         [&](tag_t x) { return UF_DRF_ask_annotation_text_box(x, origin, &box, &box); }},
        {"UF_DRF_ask_ann_data", balloon,
         [&](tag_t x) {
             // A new walk for each call, as the variable is shared between the calls of this row.
             cycle = 0;
             return UF_DRF_ask_ann_data(&x, mask, &cycle, data, &type, &form, &segments, at, &extra);
         }},
        {"UF_DRF_set_object_preferences", balloon,
         [&](tag_t x) { return UF_DRF_set_object_preferences(x, mpi, mpr, nullptr, nullptr); }},
        {"UF_DRF_ask_associativity_data", dim,
         [&](tag_t x) {
             UF_DRF_assoc_item_t *items = nullptr;
             int status = UF_DRF_ask_associativity_data(x, &num, &items);
             UF_free(items);
             return status;
         }},
        {"UF_DRF_ask_dim_reference_type", dim, [&](tag_t x) { return UF_DRF_ask_dim_reference_type(x, &reference); }},
        {"UF_DRF_ask_gdt_symbol_info", frame,
         [&](tag_t x) {
             UF_DRF_gdt_symbol_info_t *info = nullptr;
             int status = UF_DRF_ask_gdt_symbol_info(x, &info);
             UF_DRF_free_gdtsymbol(&info);
             return status;
         }},
    };
    for (const Call &c : calls) {
        // Queues two failures under one name. Both must be delivered, one to each call, and the
        // third call must succeed, so failures are counted and used up one at a time.
        nx_test_fail_times(c.name, 2, NX_ERR_NO_MEMORY);
        EXPECT_EQ(NX_ERR_NO_MEMORY, c.call(c.object)) << c.name;
        EXPECT_EQ(NX_ERR_NO_MEMORY, c.call(c.object)) << c.name;
        EXPECT_EQ(0, c.call(c.object)) << c.name;
    }
    // Deleted after the loop above, which needs them alive. The table still holds the old tags,
    // and each row must now answer NX_ERR_BAD_TAG.
    for (tag_t t : {balloon, dim, frame})
        nx_open::pmi_delete(t);
    for (const Call &c : calls)
        EXPECT_EQ(NX_ERR_BAD_TAG, c.call(c.object)) << c.name;
}

}  // namespace
