// The `stroke` store of write_gco_dump: the model dimensions the PMI
// stroking tools work on. A linear dimension "25.4" with two leaders ending
// in arrows and an arc; a dimension "25.4" with the tolerances +0.2 / -0.1 at
// precision 3 and no tolerance texts, in a rectangular frame that has no
// graphics yet, with its dimension extents; a dimension
// "12.5" of one text of three sub-texts on lines 1 to 3, the middle one in a
// rectangular frame; then a rendered dimension (sub_type 99) and two
// rendered texts (dim_type 23 and 24) that the stroking passes leave as
// they are. Lengths are millimetres, in the drawing plane of each
// annotation.
#include "tools/write_gco_dump_gdt.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

dim2_subtext *stroke_sample_subtext(const char *text, int nline)
{
    dim2_subtext *s = create_dim2_subtext(0);
    const int n = static_cast<int>(strlen(text));
    free(s->string->gco_chars);
    s->string->nchars = n;
    s->string->gco_chars = static_cast<int32_t *>(calloc(n + 1, sizeof(int32_t)));
    for (int i = 0; i < n; i++)
        s->string->gco_chars[i] = static_cast<unsigned char>(text[i]);
    s->nline = nline;
    s->params.height = 3.5;
    s->params.width = 2.5;
    s->params.line_spacing = 1.0;
    s->params.inter_char_spacing = 1.2;
    s->params.colour = 1;
    s->params.font_id = 1;
    strcpy(s->params.font_name, "blockfont");
    s->params.text_density = 1;
    return s;
}

Gco_char_block2 *stroke_sample_block(dimension2 *d, int text_type, double x, double y,
                                     const std::vector<dim2_subtext *> &subtexts)
{
    Gco_char_block2 *b = create_dim2_text(0);
    b->text_type = text_type;
    b->origin[0] = x;
    b->origin[1] = y;
    for (int i = 0; i < 3; i++)
        b->orient[i][i] = 1.0;
    b->nstxt = static_cast<int32_t>(subtexts.size());
    b->stxt = static_cast<dim2_subtext **>(calloc(subtexts.size() + 1, sizeof(dim2_subtext *)));
    for (size_t k = 0; k < subtexts.size(); k++) {
        b->stxt[k] = subtexts[k];
        if (subtexts[k]->nline > b->nlines)
            b->nlines = subtexts[k]->nline;
    }
    d->text = static_cast<Gco_char_block2 **>(realloc(d->text, sizeof(Gco_char_block2 *) * (d->ntext + 1)));
    d->text[d->ntext++] = b;
    return b;
}

dim2_graphics *stroke_sample_graphic(dimension2 *d, int type, int sub_type)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->type = type;
    g->sub_type = sub_type;
    g->visible = 'y';
    g->colour = 1;
    g->line_font = 1;
    g->line_density = 1;
    g->line_width = -1.0;
    d->graphics = static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * (d->ngraphics + 1)));
    d->graphics[d->ngraphics++] = g;
    return g;
}

// A leader from (x0, y0), where its arrow sits, to (x1, y1).
void stroke_sample_leader(dimension2 *d, double x0, double y0, double x1, double y1)
{
    dim2_graphics *g = stroke_sample_graphic(d, 2, DIM2_LINE);
    g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    s->type = 1;
    s->sub_type = 1;
    s->location = 1;
    s->visible = 'y';
    s->length = 3.0;
    s->diam = 1.0;
    s->angle = x1 > x0 ? 0.0 : 180.0;
    s->colour = s->int_colour = 1;
    s->line_font = 1;
    s->line_density = 1;
    s->line_width = -1.0;
    s->position = {x0, y0};
    d->term_symbols =
        static_cast<dim2_term_symbol **>(realloc(d->term_symbols, sizeof(dim2_term_symbol *) * (d->nsymbols + 1)));
    g->nsymbols = 1;
    g->term_symbols = static_cast<int32_t *>(malloc(sizeof(int32_t)));
    g->term_symbols[0] = d->nsymbols;
    d->term_symbols[d->nsymbols++] = s;
}

void stroke_sample_value(dimension2 *d, double value, double upper, double lower)
{
    d->nvals = 1;
    d->value = static_cast<double *>(calloc(1, sizeof(double)));
    d->upper_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
    d->lower_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
    d->value[0] = value;
    d->upper_tol_value[0] = upper;
    d->lower_tol_value[0] = lower;
}

}  // namespace

int make_stroke_sample_store(gco_block *store)
{
    dimension2 *linear = create_dimension2(-2);
    linear->dim_type = 0;
    stroke_sample_value(linear, 25.4, 0.0, 0.0);
    stroke_sample_block(linear, 1, 8.0, 4.0, {stroke_sample_subtext("25.4", 1)});
    stroke_sample_leader(linear, 0.0, 0.0, 25.4, 0.0);
    stroke_sample_leader(linear, 25.4, 10.0, 0.0, 10.0);
    dim2_graphics *arc = stroke_sample_graphic(linear, 0, DIM2_ARC);
    arc->dim_graphics.dim_arc = {{12.7, 0.0}, 12.7, 0.0, 3.14159265358979323846};
    if (add_model_entry(store, DIMENSION2, linear) < 0)
        return -1;

    // The toleranced dimension holds its value text alone: the check writes
    // the tolerance texts from the values and turns the frame into lines
    // around the dimension extents (x 0 to 30, y 18 to 26), wide enough for
    // the value and its tolerances.
    dimension2 *toleranced = create_dimension2(-2);
    toleranced->dim_type = 0;
    stroke_sample_value(toleranced, 25.4, 0.2, -0.1);
    if (toleranced->appearance && toleranced->appearance->first_value) {
        toleranced->appearance->first_value->toler_precision = 3;
        toleranced->appearance->first_value->tolerance_show = 'y';
        toleranced->appearance->first_value->tolerance_type = 5;  // plus-minus
        toleranced->appearance->first_value->suppress_trailing_zeros = 'n';
    }
    Gco_char_block2 *value = stroke_sample_block(toleranced, 1, 0.0, 20.0, {stroke_sample_subtext("25.4", 1)});
    value->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    value->frame->type = 0;  // rectangular
    value->frame->length = 30.0;
    value->frame->height = 8.0;
    value->frame->colour = 1;
    value->frame->line_font = 1;
    value->frame->line_density = 1;
    value->frame->line_width = -1.0;
    const int tol_id = add_model_entry(store, DIMENSION2, toleranced);
    if (tol_id < 0)
        return -1;
    const double extents[8] = {0.0, 18.0, 30.0, 18.0, 0.0, 26.0, 30.0, 26.0};  // P0, P1, P2, P3
    if (append_attribute(&store->gco_data[tol_id].attributes, ATTR_DIM_EXTENTS, 'k', "QX_ATTR_DIM_EXTENTS", 'd', 8,
                         extents) != 0)
        return -1;

    dimension2 *note = create_dimension2(0);
    note->dim_type = 4;
    note->picture_number = 2;
    stroke_sample_value(note, 12.5, 0.1, -0.1);
    dim2_subtext *middle = stroke_sample_subtext("FRAMED", 2);
    middle->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    middle->frame->type = 0;  // rectangular
    middle->frame->colour = 1;
    middle->frame->line_font = 1;
    middle->frame->line_density = 1;
    middle->frame->line_width = -1.0;
    stroke_sample_block(note, 0, 0.0, 40.0,
                        {stroke_sample_subtext("LINE 1", 1), middle, stroke_sample_subtext("L3", 3)});
    if (add_model_entry(store, DIMENSION2, note) < 0)
        return -1;

    // Already rendered: neither preprocessed nor stroked again.
    const int rendered[3][2] = {{4, 99}, {23, 0}, {24, 0}};
    for (const auto &kind : rendered) {
        dimension2 *done = create_dimension2(0);
        done->dim_type = kind[0];
        done->sub_type = kind[1];
        stroke_sample_block(done, 0, 0.0, 60.0, {stroke_sample_subtext("A", 1), stroke_sample_subtext("B", 2)});
        done->text[0]->stxt[1]->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        if (add_model_entry(store, DIMENSION2, done) < 0)
            return -1;
    }
    return 0;
}
