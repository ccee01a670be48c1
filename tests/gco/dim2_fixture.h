// DIMENSION2 records made in tests: line and arc graphics, text blocks of
// sub-texts holding given character codes, put into a store entry.
#ifndef QX_TESTS_GCO_DIM2_FIXTURE_H
#define QX_TESTS_GCO_DIM2_FIXTURE_H

#include <cstdlib>
#include <vector>

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"

inline dim2_graphics *dim2fx_graphic(int sub_type)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->sub_type = sub_type;
    g->visible = 'y';
    g->line_font = 1;
    g->line_density = 1;
    return g;
}

inline dim2_graphics *dim2fx_line(double x1, double y1, double x2, double y2)
{
    dim2_graphics *g = dim2fx_graphic(DIM2_LINE);
    g->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
    return g;
}

inline dim2_graphics *dim2fx_arc(double cx, double cy, double radius, double start, double end)
{
    dim2_graphics *g = dim2fx_graphic(DIM2_ARC);
    g->dim_graphics.dim_arc = {{cx, cy}, radius, start, end};
    return g;
}

// A text block with one sub-text per list of character codes.
inline Gco_char_block2 *dim2fx_block(const std::vector<std::vector<int>> &subtexts)
{
    Gco_char_block2 *b = create_dim2_text(0);
    b->text_type = 1;
    b->nlines = 1;
    b->nstxt = (int32_t)subtexts.size();
    b->stxt = static_cast<dim2_subtext **>(calloc(subtexts.size() + 1, sizeof(dim2_subtext *)));
    for (size_t k = 0; k < subtexts.size(); k++) {
        dim2_subtext *s = create_dim2_subtext(0);
        const std::vector<int> &chars = subtexts[k];
        s->string->nchars = (int32_t)chars.size();
        s->string->gco_chars = static_cast<int32_t *>(calloc(chars.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < chars.size(); i++)
            s->string->gco_chars[i] = chars[i];
        b->stxt[k] = s;
    }
    for (int i = 0; i < 3; i++)
        b->orient[i][i] = 1.0;
    return b;
}

// A dimension of the given kind with the text blocks and graphics (taken).
inline dimension2 *dim2fx_dimension(int dim_type, const std::vector<Gco_char_block2 *> &texts,
                                    const std::vector<dim2_graphics *> &graphics)
{
    dimension2 *d = create_dimension2(-2);
    d->dim_type = dim_type;
    d->ntext = (int32_t)texts.size();
    d->text = static_cast<Gco_char_block2 **>(calloc(texts.size() + 1, sizeof(Gco_char_block2 *)));
    for (size_t i = 0; i < texts.size(); i++)
        d->text[i] = texts[i];
    d->ngraphics = (int32_t)graphics.size();
    d->graphics = static_cast<dim2_graphics **>(calloc(graphics.size() + 1, sizeof(dim2_graphics *)));
    for (size_t i = 0; i < graphics.size(); i++)
        d->graphics[i] = graphics[i];
    return d;
}

// Makes entry id a DIMENSION2 holding the record.
inline void dim2fx_put(gco_data *entries, int id, dimension2 *record)
{
    entries[id].header->entity_type = DIMENSION2;
    entries[id].entity = record;
}

#endif
