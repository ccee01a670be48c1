// DIMENSION2 and cross-hatch records for the drafting transform tests:
// graphics, terminator symbols and text blocks put together by hand.
#ifndef QX_TESTS_GCO_TRANSFORMS_DIM2_FIXTURES_H
#define QX_TESTS_GCO_TRANSFORMS_DIM2_FIXTURES_H

#include <cstdlib>

#include "gco/records/rec_dimension2.h"

inline dim2_graphics *xf_dim2_line(double x1, double y1, double x2, double y2)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = DIM2_LINE;
    g->visible = 'y';
    g->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
    return g;
}

inline dim2_graphics *xf_dim2_arc(double cx, double cy, double r, double a0, double a1)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = DIM2_ARC;
    g->visible = 'y';
    g->dim_graphics.dim_arc = {{cx, cy}, r, a0, a1};
    return g;
}

inline dim2_graphics *xf_dim2_other(int sub_type, int id)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = sub_type;
    g->dim_graphics.dim_conic = id;
    return g;
}

// Appends a graphics item (the record owns it).
inline void xf_dim2_add_graphic(dimension2 *d, dim2_graphics *g)
{
    d->graphics =
        static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * (size_t)(d->ngraphics + 1)));
    d->graphics[d->ngraphics++] = g;
}

// Appends a terminator symbol at (x, y) with its angle in degrees.
inline dim2_term_symbol *xf_dim2_add_symbol(dimension2 *d, double x, double y, double angle)
{
    dim2_term_symbol *t = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    t->position = {x, y};
    t->angle = angle;
    t->length = 3.0;
    t->diam = 1.0;
    d->term_symbols = static_cast<dim2_term_symbol **>(
        realloc(d->term_symbols, sizeof(dim2_term_symbol *) * (size_t)(d->nsymbols + 1)));
    d->term_symbols[d->nsymbols++] = t;
    return t;
}

// Appends a text block at (x, y, z) with the identity frame and one
// sub-text; returns it.
inline Gco_char_block2 *xf_dim2_add_text(dimension2 *d, double x, double y, double z)
{
    Gco_char_block2 *b = create_dim2_text(0);
    b->origin[0] = x;
    b->origin[1] = y;
    b->origin[2] = z;
    for (int i = 0; i < 3; i++)
        b->orient[i][i] = 1.0;
    b->nstxt = 1;
    b->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    b->stxt[0] = create_dim2_subtext(0);
    b->stxt[0]->params.height = 3.5;
    b->stxt[0]->params.width = 2.0;
    d->text = static_cast<Gco_char_block2 **>(realloc(d->text, sizeof(Gco_char_block2 *) * (size_t)(d->ntext + 1)));
    d->text[d->ntext++] = b;
    return b;
}

#endif
