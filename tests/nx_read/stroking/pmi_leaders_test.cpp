// PMI leaders as DIMENSION2 graphics (stubs, jogs, datum-target circles,
// all-around circles, terminators, out-of-plane leaders as pcurves) and
// the simulated text box of rendered text. Closed forms worked out by hand
// below; lengths in millimetres.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/pmi_leaders.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

class PmiLeadersTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        fresh();
    }
    // The store's entry 0 holds the record (the store frees it).
    void fresh()
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        ASSERT_EQ(0, add_gco_entry(&store_));
        store_.gco_data[0].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        store_.gco_data[0].he_id = 0;
        d_ = create_dimension2(0);
        store_.gco_data[0].entity = d_;
        last_ = 0;
    }
    // A first text block with identity orient and one sub-text.
    void text(double height = 3.5, double base = 0)
    {
        Gco_char_block2 *T = create_dim2_text(0);
        for (int i = 0; i < 3; i++)
            T->orient[i][i] = 1.0;
        T->params.base_angle = base;
        T->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
        T->stxt[0] = create_dim2_subtext(0);
        T->stxt[0]->params.height = height;
        T->stxt[0]->params.colour = 0x00aa00;
        T->nstxt = 1;
        d_->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
        d_->text[0] = T;
        d_->ntext = 1;
    }
    int leader(const double arrow[3], double ax, double ay, int type, double stub, int side, int symbol = 0,
               double size = 0, int njogs = 0, const double *jogs = nullptr)
    {
        const double attach[2] = {ax, ay};
        return add_pmi_leader_to_dim2(d_, arrow, attach, njogs, jogs, type, stub, side, symbol, 3, size, &store_, 0,
                                      &last_);
    }
    void expect_line(int i, double x1, double y1, double x2, double y2)
    {
        SCOPED_TRACE(i);
        ASSERT_LT(i, d_->ngraphics);
        const dim2_graphics *g = d_->graphics[i];
        ASSERT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_EQ(2, g->type);
        EXPECT_NEAR(x1, g->dim_graphics.dim_line.start.x, 1e-12);
        EXPECT_NEAR(y1, g->dim_graphics.dim_line.start.y, 1e-12);
        EXPECT_NEAR(x2, g->dim_graphics.dim_line.end.x, 1e-12);
        EXPECT_NEAR(y2, g->dim_graphics.dim_line.end.y, 1e-12);
    }
    dimension2 *d_ = nullptr;
    int last_ = 0;
};

// Attach (10, 20), arrow at the origin: the leader runs to the stub's
// near end S, the stub from S to its far end E. Stub sizes up to 0.001 and
// datum leaders give none; a turned text's stub is 2.5 times as long;
// roughness symbols double it, weld symbols put it past the attach point.
TEST_F(PmiLeadersTest, StubsLieOnTheirSideAlongTheText)
{
    struct row {
        int leader_type;
        double stub, theta;
        int side, dim_type;
        bool has_stub;
        double S[2], E[2];
    };
    const double c = std::cos(0.3), s = std::sin(0.3);
    const row rows[] = {{0, 0.001, 0, 0, -1, false, {10, 20}, {10, 20}},
                        {0, 0.0011, 0, 0, -1, true, {10 - 0.0011, 20}, {10, 20}},
                        {4, 5, 0, 0, -1, false, {10, 20}, {10, 20}},
                        {5, 5, 0, 1, -1, false, {10, 20}, {10, 20}},
                        {0, 2, 0.3, 1, 9, true, {10 + 5 * c, 20 + 5 * s}, {10, 20}},
                        {0, 1, 0, 0, 14, true, {8, 20}, {10, 20}},
                        {0, 1, 0, 0, 15, true, {10, 20}, {11, 20}}};
    const double arrow[3] = {0, 0, 0};
    for (const row &r : rows) {
        SCOPED_TRACE(r.dim_type * 100 + r.leader_type);
        fresh();
        text(3.5, r.theta);
        d_->dim_type = r.dim_type;
        ASSERT_EQ(0, leader(arrow, 10, 20, r.leader_type, r.stub, r.side));
        EXPECT_EQ(d_, store_.gco_data[0].entity);
        ASSERT_EQ(r.has_stub ? 2 : 1, d_->ngraphics);
        expect_line(0, 0, 0, r.S[0], r.S[1]);
        if (r.has_stub)
            expect_line(1, r.S[0], r.S[1], r.E[0], r.E[1]);
        EXPECT_EQ(0, d_->nsymbols);
        EXPECT_EQ(0x00aa00, d_->graphics[0]->colour);
    }
}

// Jogs (model points) run from the first to the last and on to S; the
// leader itself ends at the first.
TEST_F(PmiLeadersTest, JogsRunFromTheArrowSideToTheStub)
{
    text();
    const double arrow[3] = {0, 0, 0}, jogs[6] = {2, 3, 0, 4, 3, 0};
    ASSERT_EQ(0, leader(arrow, 10, 20, 0, 1, 1, 0, 0, 2, jogs));
    ASSERT_EQ(4, d_->ngraphics);
    expect_line(0, 0, 0, 2, 3);
    expect_line(1, 2, 3, 4, 3);
    expect_line(2, 4, 3, 11, 20);
    expect_line(3, 11, 20, 10, 20);
}

// Datum target circles of radius 2 and 3 at (10, 20), and an arc of sweep
// 2 pi - 0.001 and radius 4 that is no circle: an arrow at (7, 16), a
// 3-4-5 triangle away, ends its leader on the radius 3 circle at
// (10 - 3 x 3/5, 20 - 3 x 4/5). An arrow at the centre keeps the attach
// point.
TEST_F(PmiLeadersTest, ADatumTargetLeaderEndsOnItsLargestFullCircle)
{
    for (bool centre : {false, true}) {
        fresh();
        text();
        d_->dim_type = 12;
        const double radii[3] = {2, 3, 4}, sweeps[3] = {QX_TWO_PI, QX_TWO_PI, QX_TWO_PI - 0.001};
        for (int k = 0; k < 3; k++) {
            const int i = reserve_dim2_graphics(d_, 1, "test");
            set_dim2_arc(d_->graphics[i], 0, 10, 20, radii[k], 0.5, 0.5 + sweeps[k]);
        }
        const double arrow[3] = {centre ? 10.0 : 7.0, centre ? 20.0 : 16.0, 0};
        ASSERT_EQ(0, leader(arrow, 30, 30, 4, 0, 0));
        if (centre)
            expect_line(3, 10, 20, 30, 30);
        else
            expect_line(3, 7, 16, 8.2, 17.6);
    }
}

// Terminators: a leader to (-1, 0) points its arrow along 180 degrees, to
// (1, 0) along 360; size 0 with a 3.5 text gives 1.75. The all-around
// circle of a 3 mm text has radius 1 and a whole turn, at the attach point.
TEST_F(PmiLeadersTest, TerminatorsAndAllAroundCirclesTakeTheirSizesFromTheText)
{
    text(3.5);
    const double arrow[3] = {0, 0, 0};
    ASSERT_EQ(0, leader(arrow, -1, 0, 0, 0, 0, 1));
    ASSERT_EQ(0, leader(arrow, 1, 0, 0, 0, 0, 1, 2.0));
    ASSERT_EQ(2, d_->nsymbols);
    const dim2_term_symbol *s = d_->term_symbols[0];
    EXPECT_DOUBLE_EQ(180.0, s->angle);
    EXPECT_EQ(1.75, s->length);
    EXPECT_EQ(1.75, s->diam);
    EXPECT_EQ(1, s->type);
    EXPECT_EQ(3, s->sub_type);
    EXPECT_EQ(0, s->assoc_graphics);
    EXPECT_EQ(1, s->location);
    EXPECT_EQ(0x00aa00, s->int_colour);
    EXPECT_EQ(0, s->ngraphics);
    EXPECT_DOUBLE_EQ(360.0, d_->term_symbols[1]->angle);
    EXPECT_EQ(2.0, d_->term_symbols[1]->length);
    ASSERT_EQ(1, d_->graphics[1]->nsymbols);
    EXPECT_EQ(1, d_->graphics[1]->term_symbols[0]);

    fresh();
    text(3);
    ASSERT_EQ(0, leader(arrow, 5, 6, 1, 0, 0));
    ASSERT_EQ(2, d_->ngraphics);
    const dim2_arc &c = d_->graphics[1]->dim_graphics.dim_arc;
    EXPECT_EQ(DIM2_ARC, d_->graphics[1]->sub_type);
    EXPECT_EQ(5.0, c.origin.x);
    EXPECT_EQ(6.0, c.origin.y);
    EXPECT_EQ(1.0, c.radius);
    EXPECT_EQ(QX_TWO_PI, c.end_angle);
}

// An arrow 0.05 off the plane is in it; 0.2 off it is not, and without
// pmi_pcurves it is still drawn in the plane. With pmi_pcurves the leader
// is a pcurve entry from the arrow point to the stub (layer 0), and the
// filled arrowhead's twelve strokes pcurve entries on layer 1 in the
// leader's plane, the first starting at the arrow point.
TEST_F(PmiLeadersTest, AnArrowOffThePlaneMakesThreeDimensionalPcurves)
{
    text();
    const double near_arrow[3] = {5, 5, 0.05}, far_arrow[3] = {5, 5, 0.2};
    ASSERT_EQ(0, leader(near_arrow, 10, 20, 0, 0, 0, 1));
    EXPECT_FALSE(logged("not in plane"));
    ASSERT_EQ(0, leader(far_arrow, 10, 20, 0, 0, 0, 1));
    EXPECT_TRUE(logged("INFO : Arrow point is not in plane of PMI (dist = 0.200000)"));
    ASSERT_EQ(2, d_->ngraphics);
    EXPECT_EQ(DIM2_LINE, d_->graphics[1]->sub_type);

    fresh();
    text();
    translator_options.pmi_pcurves = 1;
    ASSERT_EQ(0, leader(far_arrow, 10, 20, 0, 0, 0, 1));
    ASSERT_EQ(13, d_->ngraphics);
    EXPECT_EQ(0, d_->nsymbols);
    EXPECT_EQ(13, last_);
    store_.num_ents = last_ + 1;  // the caller counts the entries made
    for (int i = 0; i < 13; i++) {
        SCOPED_TRACE(i);
        const dim2_graphics *g = d_->graphics[i];
        EXPECT_EQ(i == 0 ? 2 : 3, g->type);
        ASSERT_EQ(DIM2_PCURVE, g->sub_type);
        const gco_data &e = store_.gco_data[g->dim_graphics.dim_pcurve];
        ASSERT_NE(nullptr, e.header);
        EXPECT_EQ(PCURVE, e.header->entity_type);
        EXPECT_EQ(i == 0 ? 0 : 1, e.header->layer_number);
        EXPECT_EQ('g', e.header->usage);
        EXPECT_EQ(g->dim_graphics.dim_pcurve, e.he_id);
        const pcurve *pc = static_cast<const pcurve *>(e.entity);
        // Every stroke lies in the plane through the arrow, (10, 20, 0)
        // and (11, 20, 0): normal (0, 0.2, 15) / |.|.
        const double n[3] = {0, 0.2 / std::hypot(0.2, 15.0), 15 / std::hypot(0.2, 15.0)};
        for (int k = 0; k < pc->npoints; k++) {
            const double *p = pc->points + 4 * k;
            const double q[3] = {p[0] + pc->origin[0] - 10, p[1] + pc->origin[1] - 20, p[2] + pc->origin[2]};
            EXPECT_NEAR(0, q[0] * n[0] + q[1] * n[1] + q[2] * n[2], 1e-9);
        }
        if (i <= 1) {
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(far_arrow[k], pc->origin[k] + pc->points[k], 1e-9) << k;
        }
    }
    const pcurve *line = static_cast<const pcurve *>(store_.gco_data[1].entity);
    EXPECT_NEAR(10, line->origin[0] + line->points[4], 1e-9);
    EXPECT_NEAR(20, line->origin[1] + line->points[5], 1e-9);
    EXPECT_NEAR(0, line->origin[2] + line->points[6], 1e-9);
}

// A record without text, or without a sub-text, is not touched.
TEST_F(PmiLeadersTest, ALeaderNeedsATextWithASubText)
{
    store_.gco_data[0].entity = nullptr;
    const double arrow[3] = {0, 0, 0};
    EXPECT_EQ(-1, leader(arrow, 1, 1, 0, 1, 0, 1));
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(nullptr, store_.gco_data[0].entity);
    store_.gco_data[0].entity = d_;
}

// The box of the rendered text's lines and arcs (an arc counts by its
// ends and where it crosses the axes: the upper half of the unit circle at
// (10, 0) reaches x 9 to 11). No rendered text: no box, -1.
TEST_F(PmiLeadersTest, TheSimulatedBoxHoldsTheRenderedTextsLinesAndArcs)
{
    double box[8];
    EXPECT_EQ(-1, calc_dim2_sim_extents(store_.gco_data, 0));
    text();
    EXPECT_EQ(-1, calc_dim2_sim_extents(store_.gco_data, 0));
    EXPECT_TRUE(logged("ERROR: no dim2 graphics - can't calc sim_extents"));
    int i = reserve_dim2_graphics(d_, 1, "test");
    set_dim2_line(d_->graphics[i], 2, -50, -50, 50, 50);
    EXPECT_EQ(-1, calc_dim2_sim_extents(store_.gco_data, 0));
    EXPECT_EQ(0, get_dim_extents_attr(store_.gco_data[0].attributes, box));
    i = reserve_dim2_graphics(d_, 3, "test");
    set_dim2_line(d_->graphics[i], 12, 1, 2, 3, 4);
    set_dim2_line(d_->graphics[i + 1], 12, 0, 5, 2, 1);
    set_dim2_arc(d_->graphics[i + 2], 12, 10, 0, 1, 0, QX_PI);
    ASSERT_EQ(0, calc_dim2_sim_extents(store_.gco_data, 0));
    ASSERT_EQ(1, get_dim_extents_attr(store_.gco_data[0].attributes, box));
    const double want[8] = {0, 0, 11, 0, 0, 5, 11, 5};
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(want[k], box[k], 1e-12) << k;
}

}  // namespace
