// Indexed cells of the value sections of sub-record 161.
#include "catia4_read/draft_decode/ann_value_cells.h"

#include <cmath>

// On any nonzero return no span is held, so the caller closes the cells only after a 0.
int open_ann_cells(int offset, ann_cells *c)
{
    c->sec = ann_sections{};
    if (fetch_draft_span(offset, 161, &c->s) != 0)
        return SPAN_MISSING;
    if (ann_value_sections(&c->s, &c->sec) != 0) {
        free_draft_span(&c->s);
        return SPAN_SHORT;
    }
    return 0;
}

void close_ann_cells(ann_cells *c)
{
    free_draft_span(&c->s);
}

int cell_d(const ann_cells *c, int k, double *out)
{
    // Section 1 has a fixed start, so this read needs no section start from the header: k = 2 is
    // byte 32.
    return span_real8(&c->s, 16 + 8 * k, out);
}

int cell_f(const ann_cells *c, int k, double *out)
{
    return span_real4(&c->s, 4 * (c->sec.w + k), out);
}

int cell_h(const ann_cells *c, int k, int *out)
{
    return span_half(&c->s, 2 * (c->sec.h + k), out);
}

int cell_b(const ann_cells *c, int k, int *out)
{
    return span_byte(&c->s, c->sec.b + k, out);
}

int open_ann_cell_context(int offset, ann_cell_context *x)
{
    x->type = x->subtype = x->standard = 0;
    if (open_ann_cells(offset, &x->c) != 0)
        return -2;
    // Each call runs only when the one before gave 0, so the code names the first failure: a -2
    // from the type call comes out as -22.
    int r = get_ann_layout_flags_catia(offset, &x->f);
    if (r != 0)
        r -= 10;
    else if ((r = get_ann_type_catia(offset, &x->type, &x->subtype)) != 0)
        r -= 20;
    else if ((r = get_ann_std_catia(offset, &x->standard)) != 0)
        r -= 30;
    if (r != 0)
        close_ann_cells(&x->c);
    return r;
}

double ann_text_clearance(double w, double h, double a, double lambda)
{
    const double t = a - lambda;
    // cos(pi/2 - t) is sin t: a box 10 wide and 2 high gives 10 along the line and 2 across it.
    return w * std::fabs(std::cos(t)) + h * std::fabs(std::cos(ANN_PI / 2 - t));
}
