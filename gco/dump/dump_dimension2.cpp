// Dump body of the DIMENSION2 record and of its pieces, each writer beside
// its reader; the graphics entry is also the X_HATCH boundary's. The writer
// checks every count against its array and every sub-record pointer before
// it is read: a fault fails the writer. The reader hangs every piece on the
// record as soon as it is made, so a body cut short is freed whole by the
// record's own release.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_dimension2.h"

#include <cstdlib>
#include <cstring>

namespace {

// The 0/1 mark before an optional sub-record; 1 when its body follows.
template <typename T>
int put_mark(gco_file_writer *w, const T *sub)
{
    gco_put_int(w, sub ? 1 : 0);
    // The status is part of the answer, so that no body is started after a mark that could not be
    // written.
    return sub && w->status == 0;
}

// The 0/1 mark before an optional piece: 1 when its body follows.
bool get_mark(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t mark = gco_get_int(r);
    // A mark other than 0 or 1 means that reader and body are out of step. The position returns to
    // the mark before the failure is noted.
    if (r->status == 0 && mark != 0 && mark != 1) {
        r->pos = start;
        gco_read_fail(r, "a presence mark other than 0 or 1");
    }
    // False stands for an absent piece and for a failed read alike. In both cases the caller
    // leaves its pointer null.
    return r->status == 0 && mark == 1;
}

// Nothing is allocated once the read has failed, so nested readers fall through quickly with null.
// Zeroed memory gives null pointers and zero counts in all parts not read yet, which the release
// of a partly read record needs.
template <typename T>
T *new_zeroed(gco_file_reader *r)
{
    if (r->status != 0)
        return nullptr;
    T *p = static_cast<T *>(calloc(1, sizeof(T)));
    if (!p)
        gco_read_fail(r, "no memory for a record");
    return p;
}

// A string item into a fixed field of `size` bytes, NUL-padded.
void get_fixed_text(gco_file_reader *r, char *field, size_t size)
{
    const int64_t start = r->pos;
    char *t = gco_get_string(r);
    if (!t)
        return;
    const size_t n = strlen(t);
    // The text may fill the field completely, leaving no room for a NUL: 8 characters fit an
    // 8-byte field. Code that uses such a field must therefore stay within its size, as the
    // writers here do by copying it into a buffer one byte longer.
    if (n > size) {
        r->pos = start;
        gco_read_fail(r, "a text longer than its field");
    } else {
        // Clearing first pads a short text with NULs up to the end of the field.
        memset(field, 0, size);
        memcpy(field, t, n);
    }
    free(t);
}

// A counted list of new pieces, each read by `get_one`; the list and its
// count are set before the pieces are read, so a release frees them all.
template <typename T>
void get_piece_list(gco_file_reader *r, T ***list, int32_t *count, T *(*get_one)(gco_file_reader *), const char *what)
{
    // Pieces differ in length, so the count is checked at a low 4 bytes apiece. That only keeps
    // the list from being sized by a wild count; the reads of the pieces find a body that ends
    // early.
    const int32_t n = gco_get_count(r, 4, what);
    if (n < 1)
        return;
    *list = static_cast<T **>(gco_get_new_block(r, n, sizeof(T *), 4, what));
    if (!*list)
        return;
    *count = n;
    // The piece on which the read fails is stored before the loop ends, so it is released with the
    // list.
    for (int32_t i = 0; i < n && r->status == 0; ++i)
        (*list)[i] = get_one(r);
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
    // When units has no NUL of its own, this one ends the text right after the last byte of the
    // field, a length that get_fixed_text accepts.
    units[sizeof f->units] = '\0';
    gco_put_string(w, units);
}

// All fields are read without a test in between. The caller attaches the format even if it was cut
// short, and the failure stays in r->status.
dim2_value_format *get_value_format(gco_file_reader *r)
{
    dim2_value_format *f = new_zeroed<dim2_value_format>(r);
    if (!f)
        return nullptr;
    f->value_show = gco_get_int(r);
    f->linear_precision = gco_get_int(r);
    f->toler_precision = gco_get_int(r);
    f->fraction_denominator = gco_get_int(r);
    f->angular_precision = gco_get_char(r);
    f->decimal_separator = gco_get_char(r);
    f->suppress_trailing_zeros = gco_get_char(r);
    f->tolerance_show = gco_get_char(r);
    f->tolerance_type = gco_get_int(r);
    f->tolerance_site = gco_get_int(r);
    get_fixed_text(r, f->units, sizeof f->units);
    return f;
}

void put_appearance(gco_file_writer *w, const dim2_appearance *a)
{
    gco_put_int(w, a->standard);
    gco_put_int(w, a->dual_mode_display);
    gco_put_int(w, a->dual_mode_position);
    // Both value formats are optional and each has its own mark, so one can be present without the
    // other.
    if (put_mark(w, a->first_value))
        put_value_format(w, a->first_value);
    // This format does more than describe itself: its presence decides whether put_dimension2
    // writes three or five doubles per value.
    if (put_mark(w, a->dual_value))
        put_value_format(w, a->dual_value);
    gco_put_int(w, a->presentation_type);
    gco_put_int(w, a->folded);
    gco_put_int(w, a->text_pos);
    gco_put_double(w, a->break_pos);
}

dim2_appearance *get_appearance(gco_file_reader *r)
{
    dim2_appearance *a = new_zeroed<dim2_appearance>(r);
    if (!a)
        return nullptr;
    a->standard = gco_get_int(r);
    a->dual_mode_display = gco_get_int(r);
    a->dual_mode_position = gco_get_int(r);
    if (get_mark(r))
        a->first_value = get_value_format(r);
    // get_dimension2 looks at this pointer later to learn how long a value is, so the appearance
    // has to be read before the values.
    if (get_mark(r))
        a->dual_value = get_value_format(r);
    a->presentation_type = gco_get_int(r);
    a->folded = gco_get_int(r);
    a->text_pos = gco_get_int(r);
    a->break_pos = gco_get_double(r);
    return a;
}

// The list of graphics comes last, after the fixed fields. It holds plain integers, so no pointers
// have to be checked beyond the array itself.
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
    // The array is checked against the count before the count is written, so a bad pair fails the
    // writer and does not announce entries that cannot be read.
    if (!gco_dump_count_ok(w, f->ngraphics, f->graphics, "DIMENSION2 frame graphics"))
        return;
    gco_put_int(w, f->ngraphics);
    gco_put_int_array(w, f->graphics, f->ngraphics);
}

dim2_frame *get_frame(gco_file_reader *r)
{
    dim2_frame *f = new_zeroed<dim2_frame>(r);
    if (!f)
        return nullptr;
    f->type = gco_get_int(r);
    f->length = gco_get_double(r);
    f->height = gco_get_double(r);
    f->end_size = gco_get_double(r);
    f->colour = gco_get_int(r);
    f->int_colour = gco_get_int(r);
    f->line_font = gco_get_int(r);
    f->line_density = gco_get_int(r);
    f->line_width = gco_get_double(r);
    // One call takes the count and the integers that put_frame wrote as two items. It gives back
    // the array and sets ngraphics through the pointer.
    f->graphics = gco_get_id_list(r, &f->ngraphics, "a frame graphics count beyond the file");
    return f;
}

void put_score(gco_file_writer *w, const dim2_score *s)
{
    gco_put_int(w, s->type);
    gco_put_int(w, s->colour);
    gco_put_double(w, s->dist);
    gco_put_int(w, s->line_font);
    gco_put_int(w, s->line_density);
    gco_put_double(w, s->line_width);
    // Here graphics is a single integer, not a counted list as in the frame.
    gco_put_int(w, s->graphics);
}

dim2_score *get_score(gco_file_reader *r)
{
    dim2_score *s = new_zeroed<dim2_score>(r);
    if (!s)
        return nullptr;
    s->type = gco_get_int(r);
    s->colour = gco_get_int(r);
    s->dist = gco_get_double(r);
    s->line_font = gco_get_int(r);
    s->line_density = gco_get_int(r);
    s->line_width = gco_get_double(r);
    s->graphics = gco_get_int(r);
    return s;
}

// The frame comes before the score, each behind its own mark. Sub-texts and text blocks both end
// with this pair, so a change here alters the layout of both.
void put_frame_and_score(gco_file_writer *w, const dim2_frame *f, const dim2_score *s)
{
    if (put_mark(w, f))
        put_frame(w, f);
    if (put_mark(w, s))
        put_score(w, s);
}

// When a mark is 0 the matching pointer is not touched. It stays null because the callers pass
// fields of a zeroed piece.
void get_frame_and_score(gco_file_reader *r, dim2_frame **frame, dim2_score **score)
{
    if (get_mark(r))
        *frame = get_frame(r);
    if (get_mark(r))
        *score = get_score(r);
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
        // Ordinary text has one character code per value, and these go out as they are.
        if (!utf8) {
            gco_put_int(w, s->gco_chars[i]);
            continue;
        }
        const unsigned char *b = bytes + 4 * (size_t)i;
        // Bytes 0x41, 0x42, 0x43, 0x00 become 0x00434241 whatever the byte order of the machine,
        // because the value is built by shifts and not read as an integer. Each byte is widened to
        // unsigned first, so shifting the top one by 24 does not run into a sign bit.
        uint32_t v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        gco_put_int(w, (int32_t)v);
    }
}

void put_dim2_subtext(gco_file_writer *w, const dim2_subtext *t)
{
    if (!gco_dump_record_present(w, t, "DIMENSION2 sub-text"))
        return;
    gco_put_int(w, t->nline);
    // The writer already knows the font here, but font_id goes out only after the characters.
    // get_subtext therefore has to take the values first and put UTF-8 bytes in order afterwards.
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
    // The font name may fill its field without a NUL, so it is copied whole and ended in the extra
    // byte, as the units are.
    memcpy(font, t->params.font_name, sizeof t->params.font_name);
    font[sizeof t->params.font_name] = '\0';
    gco_put_string(w, font);
    gco_put_int(w, t->params.text_density);
    gco_put_double(w, t->params.text_width);
    put_frame_and_score(w, t->frame, t->score);
}

dim2_subtext *get_subtext(gco_file_reader *r)
{
    dim2_subtext *t = new_zeroed<dim2_subtext>(r);
    if (!t)
        return nullptr;
    t->nline = gco_get_int(r);
    // A mark of 0 leaves string null. A mark of 1 with a count of 0 gives a string without
    // characters, so the two cases stay distinct.
    if (get_mark(r)) {
        t->string = new_zeroed<dim2_string>(r);
        // The values are kept just as read for now, since the font that tells what they hold comes
        // later in the body.
        if (t->string)
            t->string->gco_chars = gco_get_id_list(r, &t->string->nchars, "a character count beyond the file");
    }
    t->origin_in_use = gco_get_int(r);
    t->origin.x = gco_get_double(r);
    t->origin.y = gco_get_double(r);
    t->radius = gco_get_double(r);
    dim2_subtext_params &p = t->params;
    p.height = gco_get_double(r);
    p.slant = gco_get_double(r);
    p.width = gco_get_double(r);
    p.line_spacing = gco_get_double(r);
    p.inter_char_spacing = gco_get_double(r);
    p.colour = gco_get_int(r);
    p.font_id = gco_get_int(r);
    get_fixed_text(r, p.font_name, sizeof p.font_name);
    p.text_density = gco_get_int(r);
    p.text_width = gco_get_double(r);
    // UTF-8 text (font -2) holds its bytes in the buffer, four to a value
    // read little-endian by the writer: put them back in that order.
    if (r->status == 0 && p.font_id == -2 && t->string && t->string->gco_chars) {
        unsigned char *bytes = reinterpret_cast<unsigned char *>(t->string->gco_chars);
        for (int32_t i = 0; i < t->string->nchars; ++i) {
            // The value is copied out before its own four bytes are overwritten. 0x00434241
            // becomes 0x41, 0x42, 0x43, 0x00 in memory: no change on a little-endian machine, a
            // swap on a big-endian one. It undoes what put_chars did.
            const uint32_t v = uint32_t(t->string->gco_chars[i]);
            for (int k = 0; k < 4; ++k)
                bytes[4 * size_t(i) + size_t(k)] = static_cast<unsigned char>(v >> (8 * k));
        }
    }
    get_frame_and_score(r, &t->frame, &t->score);
    return t;
}

// A text block is a counted list of sub-texts between its own fields, closed by a frame and score.
// Sub-texts have a frame and score too, so the same pair can occur at both levels.
void put_dim2_text(gco_file_writer *w, const Gco_char_block2 *b)
{
    if (!gco_dump_record_present(w, b, "DIMENSION2 text"))
        return;
    gco_put_int(w, b->text_type);
    // nlines is stored as a value of its own and is not the length of the list that follows; nstxt
    // is.
    gco_put_int(w, b->nlines);
    if (!gco_dump_count_ok(w, b->nstxt, b->stxt, "DIMENSION2 sub-text"))
        return;
    gco_put_int(w, b->nstxt);
    // Null entries are caught inside put_dim2_subtext, which fails the writer, and the status test
    // then ends the loop.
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

Gco_char_block2 *get_text_block(gco_file_reader *r)
{
    Gco_char_block2 *b = new_zeroed<Gco_char_block2>(r);
    if (!b)
        return nullptr;
    b->text_type = gco_get_int(r);
    b->nlines = gco_get_int(r);
    // The list is hung on the block before its sub-texts are read, so a body that ends inside one
    // of them still leaves them all within reach of the release.
    get_piece_list(r, &b->stxt, &b->nstxt, get_subtext, "a sub-text count beyond the file");
    gco_get_point(r, b->origin);
    b->params.justification = gco_get_char(r);
    b->params.vjustification = gco_get_char(r);
    b->params.horiz_just = gco_get_char(r);
    b->params.proportional = gco_get_char(r);
    b->params.mirror = gco_get_char(r);
    b->params.direction = gco_get_char(r);
    b->params.base_angle = gco_get_double(r);
    // The matrix is read straight into the block, which exists already. get_text_body goes through
    // a local array because it makes its record last.
    gco_get_matrix(r, &b->orient[0][0]);
    b->orientation_relative_to = gco_get_int(r);
    b->text_orientation = gco_get_int(r);
    b->text_to_dim_line_dist = gco_get_double(r);
    get_frame_and_score(r, &b->frame, &b->score);
    return b;
}

// Terminator symbols are written in full here, while the graphics entries refer to symbols by
// integers.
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
    // All fixed fields are out by now; the count and its integers close the symbol, and
    // get_term_symbol takes them with one call.
    if (!gco_dump_count_ok(w, s->ngraphics, s->graphics, "DIMENSION2 symbol graphics"))
        return;
    gco_put_int(w, s->ngraphics);
    gco_put_int_array(w, s->graphics, s->ngraphics);
}

dim2_term_symbol *get_term_symbol(gco_file_reader *r)
{
    dim2_term_symbol *s = new_zeroed<dim2_term_symbol>(r);
    if (!s)
        return nullptr;
    s->type = gco_get_int(r);
    s->sub_type = gco_get_int(r);
    s->assoc_graphics = gco_get_int(r);
    s->location = gco_get_int(r);
    s->visible = gco_get_char(r);
    s->length = gco_get_double(r);
    s->diam = gco_get_double(r);
    s->angle = gco_get_double(r);
    s->symbol_in = gco_get_int(r);
    s->colour = gco_get_int(r);
    s->int_colour = gco_get_int(r);
    s->line_font = gco_get_int(r);
    s->line_density = gco_get_int(r);
    s->line_width = gco_get_double(r);
    s->position.x = gco_get_double(r);
    s->position.y = gco_get_double(r);
    s->graphics = gco_get_id_list(r, &s->ngraphics, "a symbol graphics count beyond the file");
    return s;
}

// One element of a per-value array; a missing array gives 0.
double element(const double *values, int32_t i)
{
    // Lets the writer treat a null dual tolerance array as a column of zeros, so the five doubles
    // per value are kept.
    return values ? values[i] : 0.0;
}

}  // namespace

// The older DIMENSION reads its datums with this function too, and reckons them at 16 bytes, four
// integers of 4. A field added here changes that figure as well as both records.
dim2_datum *get_dim2_datum(gco_file_reader *r)
{
    dim2_datum *d = new_zeroed<dim2_datum>(r);
    if (!d)
        return nullptr;
    d->he_id = gco_get_int(r);
    d->picture = gco_get_int(r);
    d->type = gco_get_int(r);
    d->dim_point = gco_get_int(r);
    return d;
}

// The pointer is not checked here. Both callers, put_items for the older record and the loop in
// put_dimension2, do so first, and a new caller must do the same.
void put_dim2_datum(gco_file_writer *w, const dim2_datum *d)
{
    gco_put_int(w, d->he_id);
    gco_put_int(w, d->picture);
    gco_put_int(w, d->type);
    gco_put_int(w, d->dim_point);
}

void put_dim2_graphics(gco_file_writer *w, const dim2_graphics *g)
{
    if (!gco_dump_record_present(w, g, "DIMENSION2 graphics"))
        return;
    gco_put_int(w, g->type);
    // sub_type has to stand before the geometry, because the reader needs it to know how many
    // items come next: four doubles, five doubles, one integer or none.
    gco_put_int(w, g->sub_type);
    const dim2_graphics_geometry &d = g->dim_graphics;
    switch (g->sub_type) {
    case DIM2_LINE:
        // The outside readers take the end point's y before its x.
        gco_put_double(w, d.dim_line.start.x);
        // A line from (1, 2) to (3, 4) is written as 1, 2, 4, 3. The reader swaps the last two
        // back, so the order must be changed in both places or in neither.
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
    // Conics, pcurves and fsols are not embedded; one integer stands for each of them.
    case DIM2_CONIC:
        gco_put_int(w, d.dim_conic);
        break;
    case DIM2_PCURVE:
        gco_put_int(w, d.dim_pcurve);
        break;
    case DIM2_FSOL:
        gco_put_int(w, d.dim_fsol);
        break;
    // An unlisted sub_type writes no geometry, and get_dim2_graphics reads none for it, so the
    // fields that follow stay in step. A new sub_type needs a case in both switches.
    default:
        break;
    }
    gco_put_char(w, g->visible);
    gco_put_int(w, g->colour);
    gco_put_int(w, g->line_font);
    gco_put_int(w, g->line_density);
    gco_put_double(w, g->line_width);
    // In a graphics entry term_symbols is an array of integers, whereas the field of the same name
    // in the record holds pointers to symbols.
    if (!gco_dump_count_ok(w, g->nsymbols, g->term_symbols, "DIMENSION2 graphics symbol"))
        return;
    gco_put_int(w, g->nsymbols);
    gco_put_int_array(w, g->term_symbols, g->nsymbols);
}

dim2_graphics *get_dim2_graphics(gco_file_reader *r)
{
    dim2_graphics *g = new_zeroed<dim2_graphics>(r);
    if (!g)
        return nullptr;
    g->type = gco_get_int(r);
    g->sub_type = gco_get_int(r);
    dim2_graphics_geometry &d = g->dim_graphics;
    // The choice rests on the sub_type just read. If that read failed, the takes below add nothing
    // of use, and the caller sees the failure in r->status.
    switch (g->sub_type) {
    case DIM2_LINE:
        // The end point's y comes before its x.
        d.dim_line.start.x = gco_get_double(r);
        d.dim_line.start.y = gco_get_double(r);
        d.dim_line.end.y = gco_get_double(r);
        d.dim_line.end.x = gco_get_double(r);
        break;
    case DIM2_ARC:
        d.dim_arc.origin.x = gco_get_double(r);
        d.dim_arc.origin.y = gco_get_double(r);
        d.dim_arc.radius = gco_get_double(r);
        d.dim_arc.start_angle = gco_get_double(r);
        d.dim_arc.end_angle = gco_get_double(r);
        break;
    case DIM2_CONIC:
        d.dim_conic = gco_get_int(r);
        break;
    case DIM2_PCURVE:
        d.dim_pcurve = gco_get_int(r);
        break;
    case DIM2_FSOL:
        d.dim_fsol = gco_get_int(r);
        break;
    default:
        break;
    }
    g->visible = gco_get_char(r);
    g->colour = gco_get_int(r);
    g->line_font = gco_get_int(r);
    g->line_density = gco_get_int(r);
    g->line_width = gco_get_double(r);
    // Takes back the symbol count and the integers in one call, setting nsymbols through the
    // pointer.
    g->term_symbols = gco_get_id_list(r, &g->nsymbols, "a graphics symbol count beyond the file");
    return g;
}

// The list brings its own count, so callers write none before it. The text in what lets each
// caller name its own list when the count does not suit the array.
void put_dim2_graphics_list(gco_file_writer *w, int32_t count, dim2_graphics *const *graphics, const char *what)
{
    if (!gco_dump_count_ok(w, count, graphics, what))
        return;
    gco_put_int(w, count);
    for (int32_t i = 0; i < count && w->status == 0; ++i)
        put_dim2_graphics(w, graphics[i]);
}

dim2_graphics **get_dim2_graphics_list(gco_file_reader *r, int32_t *count, const char *what)
{
    dim2_graphics **list = nullptr;
    *count = 0;
    // get_piece_list leaves the count alone when the list is empty, so the zero set above is what
    // the caller then gets, together with null. A list cut short is still returned with its count,
    // and the caller must attach it to its record for the pieces to be freed.
    get_piece_list(r, &list, count, get_dim2_graphics, what);
    return list;
}

void put_dimension2(gco_file_writer *w, const dimension2 *rd)
{
    if (!gco_dump_record_present(w, rd, "DIMENSION2"))
        return;
    gco_put_int(w, 8);
    gco_put_int(w, rd->dim_type);
    gco_put_int(w, rd->sub_type);
    // The appearance is optional and marked, unlike that of the older DIMENSION, which is always
    // written.
    if (put_mark(w, rd->appearance))
        put_appearance(w, rd->appearance);
    gco_put_int(w, rd->picture_number);
    // These three arrays are required whenever there are values, and one count serves them all.
    // The dual arrays are left out of the check because element copes with null.
    if (!gco_dump_count_ok(w, rd->nvals, rd->value, "DIMENSION2 value") ||
        !gco_dump_count_ok(w, rd->nvals, rd->lower_tol_value, "DIMENSION2 lower tolerance") ||
        !gco_dump_count_ok(w, rd->nvals, rd->upper_tol_value, "DIMENSION2 upper tolerance"))
        return;
    gco_put_int(w, rd->nvals);
    gco_put_double(w, rd->value_factor);
    // Dual tolerances come with a dual value format; a record without
    // their arrays writes 0 for each.
    const int dual = rd->appearance && rd->appearance->dual_value;
    // The numbers of one value stand together: value, lower, upper, and with a dual format the
    // dual lower and dual upper. Two values take 6 doubles, or 10 with dual tolerances.
    for (int32_t i = 0; i < rd->nvals && w->status == 0; ++i) {
        gco_put_double(w, rd->value[i]);
        gco_put_double(w, rd->lower_tol_value[i]);
        gco_put_double(w, rd->upper_tol_value[i]);
        if (dual) {
            gco_put_double(w, element(rd->dual_lower_tol_value, i));
            gco_put_double(w, element(rd->dual_upper_tol_value, i));
        }
    }
    // A count and its pieces follow for texts, graphics, symbols and datums in turn, with the
    // angles and the associative mark after the texts. get_dimension2 reads them in the same
    // order.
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
        // The check is made here because put_dim2_datum reads through the pointer at once.
        if (!gco_dump_record_present(w, d, "DIMENSION2 datum"))
            return;
        put_dim2_datum(w, d);
    }
}

void *get_dimension2(gco_file_reader *r)
{
    if (!gco_get_version(r, 8))
        return nullptr;
    // The record exists before its first field is read. After this test there is no other way out
    // than the end, where a failed read has it released.
    dimension2 *d = gco_read_made(r, create_dimension2(0));
    if (!d)
        return nullptr;
    d->dim_type = gco_get_int(r);
    d->sub_type = gco_get_int(r);
    if (get_mark(r))
        d->appearance = get_appearance(r);
    d->picture_number = gco_get_int(r);
    // This must be known before the count is read, since it sets the size of a value: 5 * 8 = 40
    // bytes with dual tolerances, 3 * 8 = 24 without. The writer makes the same test on the same
    // pointer.
    const bool dual = d->appearance && d->appearance->dual_value;
    const int32_t n = gco_get_count(r, dual ? 40 : 24, "a value count beyond the file");
    d->value_factor = gco_get_double(r);
    if (n > 0 && r->status == 0) {
        // The table follows the order in the body, with the lower tolerance before the upper.
        // Without dual tolerances the loops stop after the first three, and the two dual arrays
        // are not made.
        double **arrays[5] = {&d->value, &d->lower_tol_value, &d->upper_tol_value, &d->dual_lower_tol_value,
                              &d->dual_upper_tol_value};
        for (int k = 0; k < (dual ? 5 : 3) && r->status == 0; ++k) {
            *arrays[k] = static_cast<double *>(calloc(size_t(n), sizeof(double)));
            if (!*arrays[k])
                gco_read_fail(r, "no memory for a record");
        }
        // The count is set only when all the arrays needed were made. After a failed allocation it
        // is not set, though some arrays may already hang on the record.
        if (r->status == 0)
            d->nvals = n;
        // Values are the outer loop and arrays the inner one, to match the writer. In a dual
        // record the second value starts at the sixth double, so swapping the loops would mix
        // values with tolerances.
        for (int32_t i = 0; i < n && r->status == 0; ++i)
            for (int k = 0; k < (dual ? 5 : 3); ++k)
                (*arrays[k])[i] = gco_get_double(r);
    }
    get_piece_list(r, &d->text, &d->ntext, get_text_block, "a text count beyond the file");
    d->dim_angle = gco_get_double(r);
    d->proj_angle = gco_get_double(r);
    d->associative = gco_get_char(r);
    // This list is attached after it has been read, not before as the others are. That works
    // because the call comes back even when a piece fails, so the list and its count reach the
    // record together.
    if (r->status == 0)
        d->graphics = get_dim2_graphics_list(r, &d->ngraphics, "a graphics count beyond the file");
    // After a failure above, this call and the next have nothing to attach, and control still runs
    // on to the common end.
    get_piece_list(r, &d->term_symbols, &d->nsymbols, get_term_symbol, "a symbol count beyond the file");
    get_piece_list(r, &d->datum, &d->ndatum, get_dim2_datum, "a datum count beyond the file");
    // Success and failure are settled here for the whole body; free_dimension2 is given to release
    // a record cut short, with all the pieces hung on it so far.
    return gco_read_done(r, d, free_dimension2);
}
