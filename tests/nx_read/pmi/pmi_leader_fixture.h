// The PMI leader readers' tests: a store whose entry 0 holds a DIMENSION2
// record with one text block (frame and origin chosen by the test) and,
// when given, a text box; leaders as an NX builder hands them over; and
// the leader lines read back in the annotation plane.
#ifndef QX_TESTS_NX_READ_PMI_PMI_LEADER_FIXTURE_H
#define QX_TESTS_NX_READ_PMI_PMI_LEADER_FIXTURE_H

#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/dim2_graphics.h"
#include "platform/nx_pmi/nx_open_pmi.h"

#include <cstdlib>
#include <vector>

// A leader to the model point (x, y, z).
inline nx_open::pmi_leader pmi_leader_to(double x, double y, double z, double stub = 2, int side = 0,
                                         int terminator = 0, int arrowhead = 0)
{
    nx_open::pmi_leader l;
    l.point[0] = x, l.point[1] = y, l.point[2] = z;
    l.stub_size = stub;
    l.stub_side = side;
    l.terminator_type = terminator;
    l.arrowhead = arrowhead;
    return l;
}

class PmiLeaderTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        fresh();
    }
    // Entry 0 holds an empty record of dim_type 9 (the store frees it).
    void fresh(int dim_type = 9)
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        ASSERT_EQ(0, add_gco_entry(&store_));
        store_.gco_data[0].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        store_.gco_data[0].he_id = 0;
        d_ = create_dimension2(0);
        d_->dim_type = dim_type;
        store_.gco_data[0].entity = d_;
        count_ = 1;
    }
    // One text block at `origin` (plane coordinates, z the depth) in the
    // frame whose columns are the plane's X, Y and normal, with `nstxt`
    // sub-texts of the height.
    Gco_char_block2 *text(const double origin[3], const double frame[3][3] = nullptr, int nstxt = 1,
                          double height = 3.5)
    {
        Gco_char_block2 *T = create_dim2_text(0);
        for (int i = 0; i < 3; i++) {
            T->origin[i] = origin[i];
            for (int j = 0; j < 3; j++)
                T->orient[i][j] = frame ? frame[i][j] : (i == j ? 1.0 : 0.0);
        }
        if (nstxt > 0)
            T->stxt = static_cast<dim2_subtext **>(calloc(nstxt, sizeof(dim2_subtext *)));
        for (int k = 0; k < nstxt; k++) {
            T->stxt[k] = create_dim2_subtext(0);
            T->stxt[k]->params.height = height;
            T->stxt[k]->params.width = height;
            T->stxt[k]->params.colour = 0x00aa00;
        }
        T->nstxt = nstxt;
        d_->text = static_cast<Gco_char_block2 **>(realloc(d_->text, sizeof(Gco_char_block2 *) * (d_->ntext + 1)));
        d_->text[d_->ntext++] = T;
        return T;
    }
    // The text box as corners: lower left (x0, y0), upper right (x1, y1).
    void box(double x0, double y0, double x1, double y1)
    {
        const double e[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        ASSERT_EQ(0, put_dim_extents_attr(store_.gco_data, 0, e));
    }
    void expect_line(int i, double x1, double y1, double x2, double y2, int type = 2)
    {
        SCOPED_TRACE(i);
        ASSERT_LT(i, d_->ngraphics);
        const dim2_graphics *g = d_->graphics[i];
        ASSERT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_EQ(type, g->type);
        EXPECT_NEAR(x1, g->dim_graphics.dim_line.start.x, 1e-9);
        EXPECT_NEAR(y1, g->dim_graphics.dim_line.start.y, 1e-9);
        EXPECT_NEAR(x2, g->dim_graphics.dim_line.end.x, 1e-9);
        EXPECT_NEAR(y2, g->dim_graphics.dim_line.end.y, 1e-9);
    }
    dimension2 *d_ = nullptr;
    int count_ = 1;
};

#endif
