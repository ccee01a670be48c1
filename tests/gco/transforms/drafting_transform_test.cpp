// DIMENSION2 records and cross-hatching moved in their drawing plane and in
// their annotation frame: angles folded and turned, text frames, sub-texts,
// the extents attribute, a semantic link, and hatch angles that turn with
// their lines.
#include "gco/transforms/drafting_transforms.h"
#include "gco/transforms/transform_entity.h"

#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"

#include "tests/gco/transforms/dim2_fixtures.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

namespace {
// Moves dimensions and cross-hatching by 3x4 transforms and checks which parts follow and which
// stay. Some tests call transform_entity on a single entry, others call transform_entity_by_matrix
// with the store, which also reaches curves, linked dimensions and attributes. The records change
// in place, so the tests keep their pointers and read the new values through them, and anything
// needed from the old state is computed before the call. The outcome depends on the entry's realm,
// on the dimension's type and on whether the move is rigid.
const double k_xf_deg = 3.141592653589793 / 180.0;

// Rotation by a degrees about z under p.M, scale s, then (tx, ty, tz).
void xf_plane_move(double a, double s, double tx, double ty, double tz, double m[12])
{
    // The scale is multiplied into the cosine and sine, so the rows carry turn and scale together.
    double c = std::cos(a * k_xf_deg) * s, n = std::sin(a * k_xf_deg) * s;
    // Points are rows multiplied from the left: the first nine values are the images of the axes
    // and the last three the translation. With a = 90 and s = 2 the point (1, 0, 0) goes to (0, 2,
    // 0), a counterclockwise turn.
    const double r[12] = {c, n, 0, -n, c, 0, 0, 0, s, tx, ty, tz};
    memcpy(m, r, sizeof r);
}

// orient . (x, y, z) of a text block's frame.
void xf_frame_world(const Gco_char_block2 *b, double x, double y, double z, double out[3])
{
    // Each row of orient is multiplied with the local point, so the columns of orient are the
    // frame's axes in model space.
    for (int i = 0; i < 3; i++)
        out[i] = b->orient[i][0] * x + b->orient[i][1] * y + b->orient[i][2] * z;
}
}  // namespace

TEST(XfDrafting, FoldDimAngle)
{
    // Angles are reduced modulo 180, as 270 to 90 and 540 to 0. A value a hair below 180, such as
    // 179.9999995, also becomes 0, while 179.5 is kept.
    const double rows[][2] = {{179.5, 179.5}, {180.0, 0.0},  {179.9999995, 0.0}, {270.0, 90.0},
                              {360.0, 0.0},   {400.0, 40.0}, {45.0, 45.0},       {540.0, 0.0}};
    for (const auto &r : rows)
        EXPECT_NEAR(fold_dim_angle(r[0]), r[1], 1e-9) << r[0];
}

TEST(XfDrafting, SymbolAngleTurnsWithTheDrawing)
{
    double m[12];
    xf_plane_move(90.0, 1.0, 0, 0, 0, m);
    // A terminator angle is not folded at 180 as a dimension angle is: 90 + 90 stays 180. A
    // translation leaves it alone.
    EXPECT_NEAR(transform_symbol_angle(m, 90.0), 180.0, 1e-12);
    xf_plane_move(0.0, 1.0, 10, 20, 30, m);
    EXPECT_NEAR(transform_symbol_angle(m, 90.0), 90.0, 1e-12);
}

// The plain transform (transform_entity): drawing points move by the
// translation's x and y only, arcs keep their angles, symbols turn.
TEST(XfDrafting, PlainDimensionInTheDrawingPlane)
{
    XfStore st;
    dimension2 *d = create_dimension2(-1);
    xf_dim2_add_graphic(d, xf_dim2_line(1, 2, 3, 4));
    xf_dim2_add_graphic(d, xf_dim2_arc(0, 0, 1.5, 0.2, 1.2));
    xf_dim2_add_symbol(d, 1, 2, 30.0);
    Gco_char_block2 *b = xf_dim2_add_text(d, 5, 6, 7);
    // With origin_in_use set, the sub-text's origin is a position of its own in the drawing and
    // has to be moved too. Otherwise it is an offset from the block.
    b->stxt[0]->origin_in_use = 1;
    b->stxt[0]->origin = {5, 6};
    // This lies on the fold, so even a pure translation must turn it into 0.
    d->dim_angle = 180.0;
    int id = st.add(DIMENSION2, d);
    double m[12];
    xf_plane_move(0.0, 1.0, 10, 20, 30, m);
    ASSERT_EQ(transform_entity(&st.e()[id], m), 0);
    // The start x is 1 + 10 and the end y is 4 + 20. The 30 along z has no place in a drawing
    // point.
    EXPECT_DOUBLE_EQ(d->graphics[0]->dim_graphics.dim_line.start.x, 11.0);
    EXPECT_DOUBLE_EQ(d->graphics[0]->dim_graphics.dim_line.end.y, 24.0);
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->position.x, 11.0);
    EXPECT_NEAR(d->term_symbols[0]->angle, 30.0, 1e-12);
    EXPECT_DOUBLE_EQ(d->dim_angle, 0.0);
    EXPECT_EQ(b->orientation_relative_to, 2);
    // The absolute sub-text follows its block.
    EXPECT_NEAR(b->stxt[0]->origin.x, 15.0, 1e-12);
    EXPECT_NEAR(b->stxt[0]->origin.y, 26.0, 1e-12);

    // The second move starts from the result of the first. Sizes double, with the radius going
    // from 1.5 to 3, the symbol length from 3 to 6 and the text height from 3.5 to 7.
    xf_plane_move(90.0, 2.0, 0, 0, 0, m);
    ASSERT_EQ(transform_entity(&st.e()[id], m), 0);
    const dim2_arc &a = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_DOUBLE_EQ(a.radius, 3.0);
    EXPECT_DOUBLE_EQ(a.start_angle, 0.2);
    EXPECT_DOUBLE_EQ(a.end_angle, 1.2);
    // The symbol turns from 30 to 120 degrees, while the arc under the same matrix keeps its
    // limits of 0.2 and 1.2.
    EXPECT_NEAR(d->term_symbols[0]->angle, 120.0, 1e-12);
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->length, 6.0);
    EXPECT_DOUBLE_EQ(b->stxt[0]->params.height, 7.0);
}

// A note (dim_type 9, sub_type 0) keeps its axes and moves its origin in
// the plane; a relative sub-text keeps its offset.
TEST(XfDrafting, NoteKeepsItsAxes)
{
    XfStore st;
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 9;
    d->sub_type = 0;
    Gco_char_block2 *b = xf_dim2_add_text(d, 1, 0, 3);
    b->stxt[0]->origin = {0.5, 0.5};
    int id = st.add(DIMENSION2, d);
    st.e()[id].header->realm = 'd';
    double m[12];
    xf_plane_move(90.0, 1.0, 2, 0, 0, m);
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, m), 0);
    // The origin (1, 0) turns to (0, 1) and is then shifted by 2 to (2, 1). Its z of 3 stays.
    EXPECT_NEAR(b->origin[0], 2.0, 1e-12);
    EXPECT_NEAR(b->origin[1], 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(b->origin[2], 3.0);
    // Had the axes turned by the quarter turn, this entry would be about 0.
    EXPECT_DOUBLE_EQ(b->orient[0][0], 1.0);
    EXPECT_DOUBLE_EQ(b->stxt[0]->origin.x, 0.5);
}

// In its annotation frame a dimension's graphics, curves and terminators
// keep their places on the annotation: each model position is the image
// of the old one, and the terminators keep their angles in the frame.
TEST(XfDrafting, GraphicsKeepTheirPlacesInTheFrame)
{
    XfStore st;
    const double origin[3] = {0.5, -1.0, 0.0};
    int arc_id = st.add(CONIC, create_conic(200, origin, 2.0, 0.0, 1.0, xf_identity_orient()));
    // Two poles of four values each, the last being the weight, give a straight curve from (0, 0)
    // to (3, 1).
    const double poles[8] = {0, 0, 0, 1, 3, 1, 0, 1}, knots[2] = {0, 1}, zero[3] = {0, 0, 0};
    const double range[2] = {0, 1};
    int pc_id = st.add(PCURVE, create_pcurve(702, 1, 2, poles, knots, zero, 0, range, 0, 0, 0, 0, 0));
    dimension2 *d = create_dimension2(-1);
    xf_dim2_add_graphic(d, xf_dim2_line(1, 2, 3, 4));
    xf_dim2_add_graphic(d, xf_dim2_arc(2, 1, 1.5, 0.2, 1.2));
    // The last two graphics hold only the store index of a curve. The curve entities themselves
    // have to be moved along with the dimension, and the checks below evaluate them again.
    xf_dim2_add_graphic(d, xf_dim2_other(DIM2_CONIC, arc_id));
    xf_dim2_add_graphic(d, xf_dim2_other(DIM2_PCURVE, pc_id));
    xf_dim2_add_symbol(d, 3, 4, 45.0);
    Gco_char_block2 *b = xf_dim2_add_text(d, 2, 2, 5);
    double o[9];
    // A tilted frame mixes all three axes, so a swapped row and column or a dropped z shows in the
    // positions.
    xf_tilted_orient(o);
    memcpy(b->orient, o, sizeof o);
    int id = st.add(DIMENSION2, d);
    st.e()[id].header->realm = 'v';
    double m[12];
    xf_rot_scale_move(m);
    // The local z of the line and the terminator is the block's own origin z. It is taken before
    // the move because the transform overwrites the block.
    const double z0 = b->origin[2];
    // The parameter 0.5 lies inside the range 0 to 1 of both curves.
    double line_before[3], sym_before[3], conic_before[3], pc_before[3], t = 0.5;
    xf_frame_world(b, 1, 2, z0, line_before);
    xf_frame_world(b, 3, 4, z0, sym_before);
    double local[3];
    // The same local buffer serves both curves, so each point is carried into model space before
    // the next evaluation. Curves bring their own z, unlike the flat graphics.
    eval_gco_curve(st.e(), arc_id, 1, &t, 1, local);
    xf_frame_world(b, local[0], local[1], local[2], conic_before);
    eval_gco_curve(st.e(), pc_id, 1, &t, 1, local);
    xf_frame_world(b, local[0], local[1], local[2], pc_before);

    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, m), 0);
    const double z1 = b->origin[2];
    double got[3], want[3];
    const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
    xf_frame_world(b, l.start.x, l.start.y, z1, got);
    // The expected place is the old model position under m. Local coordinates and frame may both
    // change as long as their product lands there.
    xf_apply(m, line_before, want);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(got[j], want[j], 1e-12) << "line " << j;
    const dim2_term_symbol *ts = d->term_symbols[0];
    xf_frame_world(b, ts->position.x, ts->position.y, z1, got);
    xf_apply(m, sym_before, want);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(got[j], want[j], 1e-12) << "terminator " << j;
    // The angle is measured in the frame, which turns itself, so adding the rotation here would
    // count it twice. The length still doubles with the scale.
    EXPECT_DOUBLE_EQ(ts->angle, 45.0);
    EXPECT_DOUBLE_EQ(ts->length, 6.0);
    eval_gco_curve(st.e(), arc_id, 1, &t, 1, local);
    xf_frame_world(b, local[0], local[1], local[2], got);
    xf_apply(m, conic_before, want);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(got[j], want[j], 1e-12) << "conic " << j;
    eval_gco_curve(st.e(), pc_id, 1, &t, 1, local);
    xf_frame_world(b, local[0], local[1], local[2], got);
    xf_apply(m, pc_before, want);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(got[j], want[j], 1e-12) << "pcurve " << j;
    const dim2_arc &a = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_DOUBLE_EQ(a.radius, 3.0);
    EXPECT_DOUBLE_EQ(a.start_angle, 0.2);
}

// A rigid move of a model annotation: only its first text block moves (the
// rest is placed by it), no link is followed, the extents still move.
TEST(XfDrafting, RigidModelAnnotationMovesItsFirstTextOnly)
{
    XfStore st;
    dimension2 *linked = create_dimension2(-1);
    xf_dim2_add_text(linked, 0, 0, 0);
    int other = st.add(DIMENSION2, linked);
    dimension2 *d = create_dimension2(-1);
    xf_dim2_add_graphic(d, xf_dim2_line(1, 2, 3, 4));
    xf_dim2_add_symbol(d, 1, 2, 30.0);
    Gco_char_block2 *first = xf_dim2_add_text(d, 1, 1, 0);
    Gco_char_block2 *second = xf_dim2_add_text(d, 2, 2, 0);
    int id = st.add(DIMENSION2, d);
    // No realm is set on this dimension, in contrast to the linked pair of the next test, and the
    // link to the other one is not followed.
    add_int_attribute(st.e(), id, 30311, "QX_ATTR_SEMANTIC_PMI", other);
    const double ext[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Added after the link, so the extents are item 1 of the attribute list.
    add_double_arr_attribute_k_u(st.e(), id, 444445, "QX_ATTR_DIM_EXTENTS", 8, ext, 'k');
    double m[12];
    xf_plane_move(0.0, 1.0, 10, 0, 0, m);
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, m), 0);
    EXPECT_DOUBLE_EQ(d->graphics[0]->dim_graphics.dim_line.start.x, 1.0);
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->position.x, 1.0);
    EXPECT_DOUBLE_EQ(first->origin[0], 11.0);
    // The second block stays at 2 although the first moved by 10, and the line and terminator
    // above stay as well.
    EXPECT_DOUBLE_EQ(second->origin[0], 2.0);
    EXPECT_DOUBLE_EQ(linked->text[0]->origin[0], 0.0);
    const Gco_attribute &e = st.e()[id].attributes->items[1];
    // The eight values are x and y in turn. The first x goes from 0 to 10, while the last value, a
    // y, keeps its 1 under a move along x.
    EXPECT_DOUBLE_EQ(e.values[0].d, 10.0);
    EXPECT_DOUBLE_EQ(e.values[7].d, 1.0);
}

// Two dimensions linked to each other move once each.
TEST(XfDrafting, LinkedSemanticDimensionsMoveOnce)
{
    XfStore st;
    int a = st.add(DIMENSION2, create_dimension2(-1));
    int b = st.add(DIMENSION2, create_dimension2(-1));
    xf_dim2_add_text(st.rec<dimension2>(a), 0, 0, 0);
    xf_dim2_add_text(st.rec<dimension2>(b), 0, 0, 0);
    // The links form a ring, a to b and back to a, so a transform that did not remember its visits
    // would come round to a again.
    add_int_attribute(st.e(), a, 30311, "QX_ATTR_SEMANTIC_PMI", b);
    add_int_attribute(st.e(), b, 30311, "QX_ATTR_SEMANTIC_PMI", a);
    st.e()[a].header->realm = 'd';
    st.e()[b].header->realm = 'd';
    double m[12];
    xf_plane_move(0.0, 1.0, 3, 0, 0, m);
    ASSERT_EQ(transform_entity_by_matrix(st.e(), a, m), 0);
    // A second visit would have left 6 here instead of 3.
    EXPECT_DOUBLE_EQ(st.rec<dimension2>(a)->text[0]->origin[0], 3.0);
    EXPECT_DOUBLE_EQ(st.rec<dimension2>(b)->text[0]->origin[0], 3.0);
}

TEST(XfDrafting, ExtentsAttributeNeedsEightValues)
{
    XfStore st;
    int id = st.add(DIMENSION2, create_dimension2(-1));
    const double four[4] = {1, 2, 3, 4};
    add_double_arr_attribute_k_u(st.e(), id, 444445, "QX_ATTR_DIM_EXTENTS", 4, four, 'k');
    double m[12];
    xf_plane_move(0.0, 1.0, 5, 5, 5, m);
    // An attribute with four values is passed over without an error. Its first value stays 1,
    // where a move would have made it 6.
    EXPECT_EQ(transform_dim_extents_attr(m, st.e(), id), 0);
    EXPECT_DOUBLE_EQ(st.e()[id].attributes->items[0].values[0].d, 1.0);
}

// The hatch angle turns as the hatch lines do; arcs keep their angles.
TEST(XfDrafting, HatchAngleTurnsWithItsLines)
{
    XfStore st;
    xhatch *h = create_xhatch(-1);
    // The hatch angle is in radians, unlike the terminator and dimension angles, which are in
    // degrees.
    h->angle = 45.0 * k_xf_deg;
    h->nlines = 1;
    // The record holds an array of pointers with each line allocated on its own, so both levels
    // are needed before a line can be filled in.
    h->lines = static_cast<dim2_line **>(calloc(1, sizeof(dim2_line *)));
    h->lines[0] = static_cast<dim2_line *>(calloc(1, sizeof(dim2_line)));
    *h->lines[0] = {{0, 0}, {1, 1}};
    h->ngraphics = 1;
    h->graphics = static_cast<dim2_graphics **>(calloc(1, sizeof(dim2_graphics *)));
    h->graphics[0] = xf_dim2_arc(1, 0, 1.0, 0.5, 1.5);
    int id = st.add(X_HATCH, h);
    double m[12];
    xf_plane_move(30.0, 2.0, 1, 1, 1, m);
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, m), 0);
    // A reference to the stored line, already moved at this point.
    const dim2_line &l = *h->lines[0];
    double line_angle = std::atan2(l.end.y - l.start.y, l.end.x - l.start.x);
    // The angle is compared with the direction of the moved line as well as with the fixed value
    // 45 + 30 = 75, so the two cannot drift apart unnoticed.
    EXPECT_NEAR(h->angle, line_angle, 1e-12);
    EXPECT_NEAR(h->angle, 75.0 * k_xf_deg, 1e-12);
    EXPECT_DOUBLE_EQ(h->graphics[0]->dim_graphics.dim_arc.radius, 2.0);
    // The arc's limits stay at 0.5 although the lines turned by 30 degrees, while its radius
    // follows the scale.
    EXPECT_DOUBLE_EQ(h->graphics[0]->dim_graphics.dim_arc.start_angle, 0.5);
    EXPECT_DOUBLE_EQ(l.start.x, 1.0);
    // Mirrored, the direction 75 degrees becomes 105.
    const double mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // This acts on the hatch as the first move left it. Negating x takes a direction t to 180 - t,
    // which adding a rotation angle could not reproduce for every t.
    ASSERT_EQ(transform_entity_by_matrix(st.e(), id, mirror), 0);
    EXPECT_NEAR(h->angle, 105.0 * k_xf_deg, 1e-12);
}
