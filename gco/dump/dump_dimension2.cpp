// Dump body of the DIMENSION2 record and of its pieces; the graphics entry
// is also the X_HATCH boundary's. Every count is checked against its array
// and every sub-record pointer before it is read: a fault fails the writer.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_dimension2.h"

#include <cstring>

namespace {

// The 0/1 mark before an optional sub-record; 1 when its body follows.
template <typename T> int put_mark(gco_file_writer *w, const T *sub)
{
    gco_put_int(w, sub ? 1 : 0);
    return sub && w->status == 0;
}

void put_value_format(gco_file_writer *w, const dim2_value_format *f)
{
    gco_put_int(w, f->value_show);
    gco_put_int(w, f->linear_precision);
    gco_put_int(w, f->toler_precision);
    gco_put_int(w, f->fraction_denominator);
    gco_put_char(w, f->angular_precision);
    gco_put_char(w, f->decimal_separator);
    gco_put_char(w, f->suppress_trailing_zeros);
    gco_put_char(w, f->tolerance_show);
    gco_put_int(w, f->tolerance_type);
    gco_put_int(w, f->tolerance_site);
    // The units field is a fixed buffer: never read past its end.
    char units[sizeof f->units + 1];
    memcpy(units, f->units, sizeof f->units);
    units[sizeof f->units] = '\0';
    gco_put_string(w, units);
}

void put_appearance(gco_file_writer *w, const dim2_appearance *a)
{
    gco_put_int(w, a->standard);
    gco_put_int(w, a->dual_mode_display);
    gco_put_int(w, a->dual_mode_position);
    if (put_mark(w, a->first_value))
        put_value_format(w, a->first_value);
    if (put_mark(w, a->dual_value))
        put_value_format(w, a->dual_value);
    gco_put_int(w, a->presentation_type);
    gco_put_int(w, a->folded);
    gco_put_int(w, a->text_pos);
    gco_put_double(w, a->break_pos);
}

void put_frame(gco_file_writer *w, const dim2_frame *f)
{
    gco_put_int(w, f->type);
    gco_put_double(w, f->length);
    gco_put_double(w, f->height);
    gco_put_double(w, f->end_size);
    gco_put_int(w, f->colour);
    gco_put_int(w, f->int_colour);
    gco_put_int(w, f->line_font);
    gco_put_int(w, f->line_density);
    gco_put_double(w, f->line_width);
    if (!gco_dump_count_ok(w, f->ngraphics, f->graphics, "DIMENSION2 frame graphics"))
        return;
    gco_put_int(w, f->ngraphics);
    gco_put_int_array(w, f->graphics, f->ngraphics);
}

void put_score(gco_file_writer *w, const dim2_score *s)
{
    gco_put_int(w, s->type);
    gco_put_int(w, s->colour);
    gco_put_double(w, s->dist);
    gco_put_int(w, s->line_font);
    gco_put_int(w, s->line_density);
    gco_put_double(w, s->line_width);
    gco_put_int(w, s->graphics);
}

void put_frame_and_score(gco_file_writer *w, const dim2_frame *f, const dim2_score *s)
{
    if (put_mark(w, f))
        put_frame(w, f);
    if (put_mark(w, s))
        put_score(w, s);
}

// The character codes of a sub-text. UTF-8 text (font -2) holds its bytes
// in the buffer: each value is then four bytes read little-endian.
void put_chars(gco_file_writer *w, const dim2_string *s, int utf8)
{
    if (!gco_dump_count_ok(w, s->nchars, s->gco_chars, "DIMENSION2 sub-text character"))
        return;
    gco_put_int(w, s->nchars);
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(s->gco_chars);
    for (int32_t i = 0; i < s->nchars && w->status == 0; ++i) {
        if (!utf8) {
            gco_put_int(w, s->gco_chars[i]);
            continue;
        }
        const unsigned char *b = bytes + 4 * (size_t)i;
        uint32_t v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        gco_put_int(w, (int32_t)v);
    }
}

void put_dim2_subtext(gco_file_writer *w, const dim2_subtext *t)
{
    if (!gco_dump_record_present(w, t, "DIMENSION2 sub-text"))
        return;
    gco_put_int(w, t->nline);
    if (put_mark(w, t->string))
        put_chars(w, t->string, t->params.font_id == -2);
    gco_put_int(w, t->origin_in_use);
    gco_put_double(w, t->origin.x);
    gco_put_double(w, t->origin.y);
    gco_put_double(w, t->radius);
    gco_put_double(w, t->params.height);
    gco_put_double(w, t->params.slant);
    gco_put_double(w, t->params.width);
    gco_put_double(w, t->params.line_spacing);
    gco_put_double(w, t->params.inter_char_spacing);
    gco_put_int(w, t->params.colour);
    gco_put_int(w, t->params.font_id);
    char font[sizeof t->params.font_name + 1];
    memcpy(font, t->params.font_name, sizeof t->params.font_name);
    font[sizeof t->params.font_name] = '\0';
    gco_put_string(w, font);
    gco_put_int(w, t->params.text_density);
    gco_put_double(w, t->params.text_width);
    put_frame_and_score(w, t->frame, t->score);
}

void put_dim2_text(gco_file_writer *w, const Gco_char_block2 *b)
{
    if (!gco_dump_record_present(w, b, "DIMENSION2 text"))
        return;
    gco_put_int(w, b->text_type);
    gco_put_int(w, b->nlines);
    if (!gco_dump_count_ok(w, b->nstxt, b->stxt, "DIMENSION2 sub-text"))
        return;
    gco_put_int(w, b->nstxt);
    for (int32_t i = 0; i < b->nstxt && w->status == 0; ++i)
        put_dim2_subtext(w, b->stxt[i]);
    gco_put_point(w, b->origin);
    gco_put_char(w, b->params.justification);
    gco_put_char(w, b->params.vjustification);
    gco_put_char(w, b->params.horiz_just);
    gco_put_char(w, b->params.proportional);
    gco_put_char(w, b->params.mirror);
    gco_put_char(w, b->params.direction);
    gco_put_double(w, b->params.base_angle);
    gco_put_matrix(w, &b->orient[0][0]);
    gco_put_int(w, b->orientation_relative_to);
    gco_put_int(w, b->text_orientation);
    gco_put_double(w, b->text_to_dim_line_dist);
    put_frame_and_score(w, b->frame, b->score);
}

void put_dim2_term_symbol(gco_file_writer *w, const dim2_term_symbol *s)
{
    if (!gco_dump_record_present(w, s, "DIMENSION2 terminator symbol"))
        return;
    gco_put_int(w, s->type);
    gco_put_int(w, s->sub_type);
    gco_put_int(w, s->assoc_graphics);
    gco_put_int(w, s->location);
    gco_put_char(w, s->visible);
    gco_put_double(w, s->length);
    gco_put_double(w, s->diam);
    gco_put_double(w, s->angle);
    gco_put_int(w, s->symbol_in);
    gco_put_int(w, s->colour);
    gco_put_int(w, s->int_colour);
    gco_put_int(w, s->line_font);
    gco_put_int(w, s->line_density);
    gco_put_double(w, s->line_width);
    gco_put_double(w, s->position.x);
    gco_put_double(w, s->position.y);
    if (!gco_dump_count_ok(w, s->ngraphics, s->graphics, "DIMENSION2 symbol graphics"))
        return;
    gco_put_int(w, s->ngraphics);
    gco_put_int_array(w, s->graphics, s->ngraphics);
}

// One element of a per-value array; a missing array gives 0.
double element(const double *values, int32_t i) { return values ? values[i] : 0.0; }

} // namespace

void put_dim2_graphics(gco_file_writer *w, const dim2_graphics *g)
{
    if (!gco_dump_record_present(w, g, "DIMENSION2 graphics"))
        return;
    gco_put_int(w, g->type);
    gco_put_int(w, g->sub_type);
    const dim2_graphics_geometry &d = g->dim_graphics;
    switch (g->sub_type) {
    case DIM2_LINE:
        // The outside readers take the end point's y before its x.
        gco_put_double(w, d.dim_line.start.x);
        gco_put_double(w, d.dim_line.start.y);
        gco_put_double(w, d.dim_line.end.y);
        gco_put_double(w, d.dim_line.end.x);
        break;
    case DIM2_ARC:
        gco_put_double(w, d.dim_arc.origin.x);
        gco_put_double(w, d.dim_arc.origin.y);
        gco_put_double(w, d.dim_arc.radius);
        gco_put_double(w, d.dim_arc.start_angle);
        gco_put_double(w, d.dim_arc.end_angle);
        break;
    case DIM2_CONIC: gco_put_int(w, d.dim_conic); break;
    case DIM2_PCURVE: gco_put_int(w, d.dim_pcurve); break;
    case DIM2_FSOL: gco_put_int(w, d.dim_fsol); break;
    default: break;
    }
    gco_put_char(w, g->visible);
    gco_put_int(w, g->colour);
    gco_put_int(w, g->line_font);
    gco_put_int(w, g->line_density);
    gco_put_double(w, g->line_width);
    if (!gco_dump_count_ok(w, g->nsymbols, g->term_symbols, "DIMENSION2 graphics symbol"))
        return;
    gco_put_int(w, g->nsymbols);
    gco_put_int_array(w, g->term_symbols, g->nsymbols);
}

void put_dim2_graphics_list(gco_file_writer *w, int32_t count, dim2_graphics *const *graphics,
                            const char *what)
{
    if (!gco_dump_count_ok(w, count, graphics, what))
        return;
    gco_put_int(w, count);
    for (int32_t i = 0; i < count && w->status == 0; ++i)
        put_dim2_graphics(w, graphics[i]);
}

void put_dimension2(gco_file_writer *w, const dimension2 *rd)
{
    if (!gco_dump_record_present(w, rd, "DIMENSION2"))
        return;
    gco_put_int(w, 8);
    gco_put_int(w, rd->dim_type);
    gco_put_int(w, rd->sub_type);
    if (put_mark(w, rd->appearance))
        put_appearance(w, rd->appearance);
    gco_put_int(w, rd->picture_number);
    if (!gco_dump_count_ok(w, rd->nvals, rd->value, "DIMENSION2 value") ||
        !gco_dump_count_ok(w, rd->nvals, rd->lower_tol_value, "DIMENSION2 lower tolerance") ||
        !gco_dump_count_ok(w, rd->nvals, rd->upper_tol_value, "DIMENSION2 upper tolerance"))
        return;
    gco_put_int(w, rd->nvals);
    gco_put_double(w, rd->value_factor);
    // Dual tolerances come with a dual value format; a record without
    // their arrays writes 0 for each.
    const int dual = rd->appearance && rd->appearance->dual_value;
    for (int32_t i = 0; i < rd->nvals && w->status == 0; ++i) {
        gco_put_double(w, rd->value[i]);
        gco_put_double(w, rd->lower_tol_value[i]);
        gco_put_double(w, rd->upper_tol_value[i]);
        if (dual) {
            gco_put_double(w, element(rd->dual_lower_tol_value, i));
            gco_put_double(w, element(rd->dual_upper_tol_value, i));
        }
    }
    if (!gco_dump_count_ok(w, rd->ntext, rd->text, "DIMENSION2 text"))
        return;
    gco_put_int(w, rd->ntext);
    for (int32_t i = 0; i < rd->ntext && w->status == 0; ++i)
        put_dim2_text(w, rd->text[i]);
    gco_put_double(w, rd->dim_angle);
    gco_put_double(w, rd->proj_angle);
    gco_put_char(w, rd->associative);
    put_dim2_graphics_list(w, rd->ngraphics, rd->graphics, "DIMENSION2 graphics");
    if (!gco_dump_count_ok(w, rd->nsymbols, rd->term_symbols, "DIMENSION2 terminator symbol"))
        return;
    gco_put_int(w, rd->nsymbols);
    for (int32_t i = 0; i < rd->nsymbols && w->status == 0; ++i)
        put_dim2_term_symbol(w, rd->term_symbols[i]);
    if (!gco_dump_count_ok(w, rd->ndatum, rd->datum, "DIMENSION2 datum"))
        return;
    gco_put_int(w, rd->ndatum);
    for (int32_t i = 0; i < rd->ndatum && w->status == 0; ++i) {
        const dim2_datum *d = rd->datum[i];
        if (!gco_dump_record_present(w, d, "DIMENSION2 datum"))
            return;
        gco_put_int(w, d->he_id);
        gco_put_int(w, d->picture);
        gco_put_int(w, d->type);
        gco_put_int(w, d->dim_point);
    }
}
