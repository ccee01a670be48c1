// DIMENSION2 records made in code for the dimension writer's tests: a text
// block of sub-texts with their lettering, graphics and terminators.
#ifndef QX_TESTS_NX_WRITE_DIMENSIONS_DIM2_FIXTURE_H
#define QX_TESTS_NX_WRITE_DIMENSIONS_DIM2_FIXTURE_H

#include "gco/records/rec_dimension2.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A sub-text of the characters, on line `nline`, with its lettering.
inline dim2_subtext *make_subtext(const std::string &chars, int nline = 1, double height = 3.5, double width = 2.45)
{
    dim2_subtext *s = create_dim2_subtext(0);
    s->nline = nline;
    free(s->string->gco_chars);
    s->string->nchars = (int32_t)chars.size();
    s->string->gco_chars = (int32_t *)malloc(sizeof(int32_t) * (chars.size() + 1));
    for (size_t i = 0; i < chars.size(); i++)
        s->string->gco_chars[i] = (unsigned char)chars[i];
    s->params.height = height;
    s->params.width = width;
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.333;
    s->params.font_id = 1;
    strcpy(s->params.font_name, "DSUS");
    s->params.text_density = 1;
    return s;
}

inline void add_subtext(Gco_char_block2 *b, dim2_subtext *s)
{
    b->stxt = (dim2_subtext **)realloc(b->stxt, sizeof(dim2_subtext *) * (size_t)(b->nstxt + 1));
    b->stxt[b->nstxt++] = s;
}

inline Gco_char_block2 *make_block(int text_type, double x, double y, double z = 0)
{
    Gco_char_block2 *b = create_dim2_text(0);
    b->text_type = text_type;
    b->nlines = 1;
    b->origin[0] = x, b->origin[1] = y, b->origin[2] = z;
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            b->orient[i][k] = i == k ? 1 : 0;
    b->params.justification = 'l';
    b->params.vjustification = 'b';
    b->params.horiz_just = 'l';
    return b;
}

inline void add_block(dimension2 *d, Gco_char_block2 *b)
{
    d->text = (Gco_char_block2 **)realloc(d->text, sizeof(Gco_char_block2 *) * (size_t)(d->ntext + 1));
    d->text[d->ntext++] = b;
}

inline void add_graphic(dimension2 *d, int type, int sub_type, double x0, double y0, double x1, double y1)
{
    dim2_graphics *g = (dim2_graphics *)calloc(1, sizeof(dim2_graphics));
    g->type = type;
    g->sub_type = sub_type;
    g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    g->visible = 'y';
    g->colour = 1;
    g->line_font = 1;
    g->line_density = 1;
    d->graphics = (dim2_graphics **)realloc(d->graphics, sizeof(dim2_graphics *) * (size_t)(d->ngraphics + 1));
    d->graphics[d->ngraphics++] = g;
}

inline dim2_term_symbol *add_arrow(dimension2 *d, int type, double x, double y)
{
    dim2_term_symbol *t = (dim2_term_symbol *)calloc(1, sizeof(dim2_term_symbol));
    t->type = type;
    t->visible = 'y';
    t->length = 3;
    t->diam = 1;
    t->assoc_graphics = -1;
    t->position = {x, y};
    d->term_symbols =
        (dim2_term_symbol **)realloc(d->term_symbols, sizeof(dim2_term_symbol *) * (size_t)(d->nsymbols + 1));
    d->term_symbols[d->nsymbols++] = t;
    return t;
}

// A linear record with a default appearance and one value, its
// tolerances +upper / lower.
inline dimension2 *valued_dimension2(double value, double upper = 0, double lower = 0)
{
    dimension2 *d = create_dimension2(-2);
    d->nvals = 1;
    d->value = (double *)calloc(1, sizeof(double));
    d->upper_tol_value = (double *)calloc(1, sizeof(double));
    d->lower_tol_value = (double *)calloc(1, sizeof(double));
    d->value[0] = value, d->upper_tol_value[0] = upper, d->lower_tol_value[0] = lower;
    return d;
}

// Gives the record's value format the precision and units (formatted), or
// takes the format away, as a V4 annotation's record comes without one.
inline void set_value_format(dimension2 *d, bool formatted, int precision, const char *units)
{
    if (formatted) {
        d->appearance->first_value->linear_precision = precision;
        strcpy(d->appearance->first_value->units, units);
        return;
    }
    free(d->appearance->first_value);
    free(d->appearance);
    d->appearance = nullptr;
}

// A text of one absolute sub-text at (x, y), 3.5 high.
inline Gco_char_block2 *text_at(int type, const std::string &chars, double x, double y, int font = 1)
{
    Gco_char_block2 *b = make_block(type, x, y);
    dim2_subtext *s = make_subtext(chars);
    s->origin_in_use = 1;
    s->origin = {x, y};
    s->params.font_id = font;
    add_subtext(b, s);
    return b;
}

// A frame of unset type (-1) with room for ngraphics graphics indexes.
inline dim2_frame *graphic_frame(int ngraphics = 0)
{
    dim2_frame *f = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    f->type = -1;
    f->ngraphics = ngraphics;
    if (ngraphics > 0)
        f->graphics = (int32_t *)calloc((size_t)ngraphics, sizeof(int32_t));
    return f;
}

// Frame lines from x 10 to 25 over the rows between the y coordinates
// (ascending): the horizontal lines and, in every row, its borders at 10
// and 25 and separators at 15 and 20. A composite frame has its borders
// over the whole height and inner separators in the lowest row only.
inline void add_frame(dimension2 *d, const std::vector<double> &ys, bool composite = false)
{
    for (double y : ys)
        add_graphic(d, 4, DIM2_LINE, 10, y, 25, y);
    for (size_t r = 0; r + 1 < ys.size(); r++) {
        if (!composite)
            for (double x : {10.0, 25.0})
                add_graphic(d, 4, DIM2_LINE, x, ys[r + 1], x, ys[r]);
        if (!composite || r == 0)
            for (double x : {15.0, 20.0})
                add_graphic(d, 4, DIM2_LINE, x, ys[r], x, ys[r + 1]);
    }
    if (composite)
        for (double x : {10.0, 25.0})
            add_graphic(d, 4, DIM2_LINE, x, ys.back(), x, ys.front());
}

// The row without the lettering codes: frame codes, "<C><F>" and the
// characters stay.
inline std::string frame_codes(const std::string &row)
{
    std::string out;
    for (size_t i = 0; i < row.size(); i++) {
        if (row[i] == '<') {
            size_t end = row.find('>', i);
            std::string code = row.substr(i, end - i + 1);
            if (code[1] == '&' || code == "<+>" || code == "<C>" || code == "<F>")
                out += code;
            i = end;
            continue;
        }
        out += row[i];
    }
    return out;
}

// A record freed when the test leaves its scope.
struct owned_dim2 {
    dimension2 *d = nullptr;
    ~owned_dim2() { free_dimension2(&d); }
};

#endif
