// Text-row stroking of dimension sub-texts through the note frame.
#include "plugin/pmi/text_rows.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/transforms/dim2_graphics.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/note_tessellation.h"
#include "plugin/pmi/stroke_fonts.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the string of one dimension sub-text into short line segments in the annotation plane, or
// only measures the space they take. Both public row calls go through one walk, which keeps an
// origin and the last stroked edge, and hands each piece of text to a stroking step. That step
// maps the origin to model space, strokes a temporary note there and projects the points back onto
// the plane axes. The segments are appended to the target record, whose list capacity is tracked
// beside it for the length of the row. The edge measured for one piece decides whether the next
// must be pushed along and stroked again.
int make_note_builder(note_builder *builder, const double origin[3], const double x_direction[3],
                      const double y_direction[3], PMIAttrNote *note)
{
    // Clearing first makes the three pointers null, so the failure path below can free whichever
    // of them were never allocated.
    memset(builder, 0, sizeof(*builder));
    builder->origin = static_cast<double *>(malloc(3 * sizeof(double)));
    builder->x_direction = static_cast<double *>(malloc(3 * sizeof(double)));
    builder->y_direction = static_cast<double *>(malloc(3 * sizeof(double)));
    if (!builder->origin || !builder->x_direction || !builder->y_direction) {
        free_note_builder(builder);
        return -1;
    }
    builder->note = note;
    builder->unread[2] = builder->unread[3] = -1;
    for (int k = 0; k < 3; k++) {
        builder->origin[k] = origin[k];
        builder->x_direction[k] = x_direction[k];
        builder->y_direction[k] = y_direction[k];
    }
    // The note borrows the builder's buffer here, so the builder has to stay in place for as long
    // as the note's name is used.
    note->name = builder->name;
    note->id = 1;
    note->unread[0] = note->unread[1] = note->unread[2] = 0;
    note->kind = 1;
    for (int k = 0; k < 3; k++) {
        note->origin[k] = static_cast<float>(origin[k]);
        // The axes are handed over as points, not directions: origin (10, 0, 0) with x direction
        // (1, 0, 0) gives the point (11, 0, 0).
        note->x_axis_point[k] = static_cast<float>(origin[k] + x_direction[k]);
        note->y_axis_point[k] = static_cast<float>(origin[k] + y_direction[k]);
    }
    note->ntext_items = 0;
    note->text_items = nullptr;
    note->values_per_point = 2;
    note->nindices = 0;
    note->nprimitives = 0;
    note->primitives = nullptr;
    note->indices = nullptr;
    note->points = nullptr;
    return 0;
}

// Frees what the builder owns and nulls it, so a second call does nothing. The note it points to
// belongs to the caller and is left alone.
void free_note_builder(note_builder *builder)
{
    free(builder->origin);
    free(builder->x_direction);
    free(builder->y_direction);
    free(builder->extra);
    builder->origin = builder->x_direction = builder->y_direction = nullptr;
    builder->extra = nullptr;
}

// The explicit cases come first, so 124 gets its replacement although it also lies in the
// printable range tested afterwards. The longest result has 10 characters plus the terminator,
// which fits the 16 bytes asked of the caller.
int gco_char_to_stroke_text(int code, char *text)
{
    // Only the low byte counts, so a negative or wider code is folded into 0 to 255 before the
    // choice.
    const unsigned c = static_cast<unsigned>(code) & 0xffu;
    auto in_font = [text](int font, const char *chars) {
        // The font number goes in as a raw byte, not as a digit: font 9 writes the byte 0x09
        // between "<F" and ">".
        snprintf(text, 16, "<F%c>%s", static_cast<char>(font), chars);
    };
    static const char font9_150[] = "oucegkdabfjriht";
    switch (c) {
    case 10:
        strcpy(text, "\n");
        return 0;
    case 124:
        strcpy(text, "!");
        return 0;
    case 130:
        in_font(1, "`");
        return 0;
    case 131:
        in_font(1, "|");
        return 0;
    case 132:
        in_font(1, "\\");
        return 0;
    case 133:
        in_font(9, "w");
        return 0;
    case 135:
        in_font(9, "q");
        return 0;
    case 137:
        in_font(9, "v");
        return 0;
    case 139:
        in_font(9, "x");
        return 0;
    case 143:
        in_font(9, "y");
        return 0;
    case 144:
        in_font(9, "z");
        return 0;
    case 134:
        in_font(8, "c");
        return 0;
    case 136:
        in_font(8, "|");
        return 0;
    case 138:
        in_font(8, "d");
        return 0;
    case 149:
        in_font(8, "e");
        return 0;
    case 145:
        strcpy(text, "<F\x08>s<F\x08>r");
        return 0;
    case 165:
        in_font(6, "D");
        return 0;
    case 173:
        strcpy(text, "<F\x09><s>S");
        return 0;
    case 187:
        strcpy(text, "(c)");
        return 0;
    default:
        break;
    }
    if (c >= 32 && c <= 127) {
        text[0] = static_cast<char>(c);
        text[1] = '\0';
        return 0;
    }
    // The range has 15 codes and the table 15 letters: 150 takes index 0 and 164 takes index 14.
    // Widening one means widening the other.
    if (c >= 150 && c <= 164) {
        const char one[2] = {font9_150[c - 150], '\0'};
        in_font(9, one);
        return 0;
    }
    static const struct {
        unsigned code;
        char letter;
    } circled[] = {{167, 'M'}, {168, 'S'}, {169, 'L'}, {170, 'P'}, {174, 'T'}, {175, 'F'}, {176, 'E'}, {188, 'U'}};
    for (const auto &e : circled)
        if (e.code == c) {
            snprintf(text, 16, "<c><F%c>%c", '\x09', e.letter);
            return 0;
        }
    strcpy(text, "?");
    // A code such as 171 has no entry but still returns 0, so its "?" is stroked; 10 was handled
    // above, and other codes below 32 return -1 and are skipped by the walk.
    return (c < 32 || c >= 189) ? -1 : 0;
}

// The axes are the rows of M, so multiplying by R from the left mixes whole axes with each other
// and turns them within their own plane. The other order would turn them about the model's z
// instead. At a quarter turn x becomes the old y, and y becomes minus the old x.
void rotate_axes_about_z(double angle, double x_axis[3], double y_axis[3], double z_axis[3])
{
    double R[9], M[9], out[9];
    make_rotation_matrix_z(angle, R);
    for (int k = 0; k < 3; k++) {
        M[k] = x_axis[k];
        M[3 + k] = y_axis[k];
        M[6 + k] = z_axis[k];
    }
    // The product goes to a separate array because the axes are both input and output; they are
    // overwritten only once it is complete.
    util_multiply_matrix3(R, M, out);
    for (int k = 0; k < 3; k++) {
        x_axis[k] = out[k];
        y_axis[k] = out[3 + k];
        z_axis[k] = out[6 + k];
    }
}

namespace {

// The display attributes copied into each segment of a row, so that the whole row looks alike.
struct row_style {
    char visible;
    int32_t colour, line_font, line_density;
    double line_width;
};

// The graphics list of the target while a row is stroked: it grows by
// doubling and is cut to its count when the row is done.
struct graphics_growth {
    dimension2 *record;
    // Slots allocated in the record's list. The record itself stores only the used count, so this
    // must be updated with each reallocation.
    int capacity;
};

// Makes room for more entries without changing the count. With 10 slots, all used, and 3 more
// wanted, the need is 13 and the capacity goes to 20; from an empty list, 20 wanted goes 8, 16,
// 32.
int reserve_row_graphics(graphics_growth *g, int more)
{
    dimension2 *d = g->record;
    const int need = d->ngraphics + more;
    if (need <= g->capacity)
        return 0;
    int cap = g->capacity > 8 ? g->capacity : 8;
    while (cap < need)
        cap *= 2;
    if (d->graphics)
        progress_debug("INFO : Reallocing for ngraphics=%d (%d + %d)\n", need, d->ngraphics, more);
    else
        progress_debug("INFO : Mallocing for ngraphics=%d\n", need);
    dim2_graphics **grown = static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * cap));
    // A failed realloc leaves the old block valid, and the record still points to it with the old
    // capacity, so nothing already stored is lost.
    if (!grown)
        return -1;
    d->graphics = grown;
    g->capacity = cap;
    return 0;
}

// Trims the spare slots. An empty list is left as it is, since a realloc to zero bytes has no
// dependable result. If shrinking fails, the larger block stays in use.
void fit_row_graphics(graphics_growth *g)
{
    dimension2 *d = g->record;
    if (d->graphics && d->ngraphics > 0 && g->capacity > d->ngraphics) {
        dim2_graphics **fitted =
            static_cast<dim2_graphics **>(realloc(d->graphics, sizeof(dim2_graphics *) * d->ngraphics));
        if (fitted)
            d->graphics = fitted;
    }
}

// The coordinate of a stroked model point along one plane axis, measured from the model origin and
// not from the row's start.
double dot3(const double a[3], const float *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// One character's stroke: its plane points' extents in plane x and y and
// along the row (u), and the segments appended when target is given.
struct char_extents {
    double min_x, max_x, min_y, max_y, min_u, max_u;
    // When this is 0 the extents keep their starting values of plus and minus DBL_MAX and must not
    // be used for spacing.
    int npoints;
};

// Strokes chars with its origin at o (plane coordinates) and the row turned by a. The note is
// built on the turned axes, but the results are projected on the unturned X and Y, so extents and
// segments are in the annotation plane's own coordinates. A null grow measures without adding
// anything.
int stroke_one_char(const char *chars, const double o[3], double a, const double X[3], const double Y[3],
                    const double Z[3], const dim2_subtext *s, int32_t font_id, graphics_growth *grow,
                    const row_style *style, char_extents *ext)
{
    double XR[3] = {X[0], X[1], X[2]}, YR[3] = {Y[0], Y[1], Y[2]}, ZR[3] = {Z[0], Z[1], Z[2]};
    double O[3];
    // Plane to model coordinates. The projection with dot3 further down undoes this only while X,
    // Y and Z are perpendicular unit vectors.
    for (int k = 0; k < 3; k++)
        O[k] = o[0] * X[k] + o[1] * Y[k] + o[2] * Z[k];
    if (std::fabs(a) > 1e-5) {
        rotate_axes_about_z(a, XR, YR, ZR);
        progress_debug("INFO : Rotate vec (base_angle %f) = :\n", a);
        progress_debug("     : %f %f %f\n", XR[0], XR[1], XR[2]);
        progress_debug("     : %f %f %f\n", YR[0], YR[1], YR[2]);
        progress_debug("     : %f %f %f\n", ZR[0], ZR[1], ZR[2]);
    }
    PMIAttrNote note;
    memset(&note, 0, sizeof(note));
    note_builder builder;
    if (make_note_builder(&builder, O, XR, YR, &note) != 0)
        return -1;
    note.note_text = strdup(chars);
    note.text_alignment = -1;
    note.height = static_cast<float>(s->params.height);
    // The width is passed as a ratio to the height, width 3 and height 4 giving 0.75; the test
    // keeps a zero height from dividing.
    note.width_factor = s->params.height != 0.0 ? static_cast<float>(s->params.width / s->params.height) : 0.0f;
    note.line_spacing = 1.4f;
    note.reserved[1] = 5;
    PMIAttrGeneric *record = nullptr;
    int status = note.note_text ? stroke_pmi_note(&note, nullptr, 0, &record, font_id) : -1;
    // The minima start at the largest value and the maxima at the smallest, so the first point
    // replaces them all.
    ext->min_x = ext->min_y = ext->min_u = DBL_MAX;
    ext->max_x = ext->max_y = ext->max_u = -DBL_MAX;
    ext->npoints = 0;
    const double cu = std::cos(a), su = std::sin(a);
    if (status == 0 && record) {
        record->flags = 0;
        record->record_kind = 99;
        // The index list holds the bounds of the polylines, so its last entry is the total number
        // of points. With {0, 3, 5} there are 5 points, 0 to 2 in one polyline and 3 to 4 in the
        // next.
        const int npoints = record->nindices > 0 && record->indices ? record->indices[record->nindices - 1] : 0;
        progress_debug("There are %d stroked points\n", npoints);
        ext->npoints = npoints;
        for (int i = 0; i < npoints && record->points; i++) {
            const float *p = record->points + 3 * i;
            const double x = dot3(X, p), y = dot3(Y, p);
            // The position along the row: at angle 0 it equals x, at a quarter turn it equals y.
            // Spacing uses this so that it works at any text angle.
            const double u = x * cu + y * su;
            ext->min_x = std::fmin(ext->min_x, x);
            ext->max_x = std::fmax(ext->max_x, x);
            ext->min_y = std::fmin(ext->min_y, y);
            ext->max_y = std::fmax(ext->max_y, y);
            ext->min_u = std::fmin(ext->min_u, u);
            ext->max_u = std::fmax(ext->max_u, u);
        }
        if (grow) {
            int nseg = 0;
            // A polyline of n points gives n - 1 segments, so {0, 3, 5} counts 2 + 1 = 3. Runs of
            // one point or none give no segment.
            for (int k = 1; k < record->nindices; k++)
                if (record->indices[k] - record->indices[k - 1] > 1)
                    nseg += record->indices[k] - record->indices[k - 1] - 1;
            // All slots are reserved before the first append, so the loop below can store without
            // checking the capacity. On failure the count is zeroed to skip that loop, while the
            // cleanup at the end still runs.
            if (nseg > 0 && reserve_row_graphics(grow, nseg) != 0) {
                progress_error("ERROR: malloc failed for text graphics\n");
                status = -1;
                nseg = 0;
            }
            dimension2 *d = grow->record;
            for (int k = 1; nseg > 0 && k < record->nindices; k++) {
                // Stops one short of the next bound, so the last point of a polyline is never
                // joined to the first of the next.
                for (int i = record->indices[k - 1]; i + 1 < record->indices[k]; i++) {
                    const float *p = record->points + 3 * i, *q = p + 3;
                    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
                    if (!g) {
                        progress_error("ERROR: malloc failed for text graphics\n");
                        status = -1;
                        break;
                    }
                    g->type = DIM2_GRA_RENDER_TXT;
                    g->sub_type = DIM2_LINE;
                    g->dim_graphics.dim_line.start = {dot3(X, p), dot3(Y, p)};
                    g->dim_graphics.dim_line.end = {dot3(X, q), dot3(Y, q)};
                    g->visible = style->visible;
                    g->colour = style->colour;
                    g->line_font = style->line_font;
                    g->line_density = style->line_density;
                    g->line_width = style->line_width;
                    // From here the record owns the segment.
                    d->graphics[d->ngraphics++] = g;
                }
            }
            progress_debug("INFO : igra = %d\n", d->ngraphics);
        }
    }
    if (record) {
        free_generic_note_record(record);
        free(record);
    }
    // These begin as null, so freeing them is valid even if the stroking stopped before filling
    // them.
    free(note.indices);
    free(note.primitives);
    free(note.points);
    free(note.note_text);
    free_note_builder(&builder);
    return status;
}

// Walks the string and places each stroked piece by the measured edge of the one before. A null
// target selects measuring: the spacing decisions are the same, but no segments are kept. The
// extents are only widened, so the caller must set them up first and can gather several rows in
// them.
int walk_stxt_row(dimension2 *source, dimension2 *target, const double start[3], int text, int stxt, double *max_x,
                  double *max_y, double *min_x, double *min_y)
{
    if (!source || text < 0 || text >= source->ntext || !source->text || !source->text[text])
        return -1;
    const Gco_char_block2 *t = source->text[text];
    if (stxt < 0 || stxt >= t->nstxt || !t->stxt || !t->stxt[stxt])
        return -1;
    const dim2_subtext *s = t->stxt[stxt];
    int32_t font_id = s->params.font_id;
    const double a = t->params.base_angle;
    const double b = s->params.width, sp = s->params.inter_char_spacing;
    // A spacing above 1 counts as a pitch including the character, one from 0 to 1 as the gap
    // itself. With width 2, both 1.5 and 0.5 give a gap of 1.0; 0 gives 0.4, which the minimum
    // below raises to 0.6.
    double gap = sp > 1.0 ? (sp - 1.0) * b : (sp > 0.0 ? sp * b : 0.2 * b);
    progress_debug("INFO : inter char offset = %f\n", gap);
    if (gap < 0.3 * b) {
        progress_debug("INFO : Adjusting inter char offset from %f to %f\n", gap, 0.3 * b);
        gap = 0.3 * b;
    }
    progress_debug("INFO : Base_angle = %f, inter char offset = %f\n", a, gap);

    row_style style = {'y', s->params.colour, 1, s->params.text_density, -1.0};
    // A target that already has graphics lends the style of its first one; the values above serve
    // only for an empty list. It is read before anything is appended, so the row cannot pick up
    // its own style.
    if (target && target->ngraphics > 0 && target->graphics && target->graphics[0]) {
        const dim2_graphics *g0 = target->graphics[0];
        style = {g0->visible, g0->colour, g0->line_font, g0->line_density, g0->line_width};
    }

    const char *utf8 = nullptr;
    int nbytes = 0;
    // Font id -2 means the string's storage holds UTF-8 bytes instead of one code per integer. The
    // id is replaced by a real stroke font, or the default one if the name is not known.
    if (font_id == -2) {
        int32_t id = stroke_font_id_from_name(s);
        if (id == -1) {
            char name[64];
            get_default_stroke_font(name, &id);
        }
        if (id != font_id)
            progress_debug("INFO : text[%d]->stxt[%d] font changed to %d\n", text, stxt, id);
        font_id = id;
        utf8 = s->string ? reinterpret_cast<const char *>(s->string->gco_chars) : nullptr;
        if (!utf8) {
            if (target)
                progress_debug("     : - no text in text[%d]->stxt[%d], skipping\n", text, stxt);
            else
                progress_error("     : - no text in text[%d]->stxt[%d], skipping\n", text, stxt);
            return -1;
        }
        // nchars counts characters and a UTF-8 character takes at most 4 bytes, so a count of 3
        // limits the scan to 12 bytes even if no terminator is found.
        nbytes =
            static_cast<int>(strnlen(utf8, 4 * static_cast<size_t>(s->string->nchars > 0 ? s->string->nchars : 0)));
    } else if (!s->string || (s->string->nchars > 0 && !s->string->gco_chars)) {
        return -1;
    }
    const int nchars = utf8 ? nbytes : (s->string ? s->string->nchars : 0);

    double X[3], Y[3], Z[3];
    for (int k = 0; k < 3; k++) {
        X[k] = t->orient[0][k];
        Y[k] = t->orient[1][k];
        Z[k] = t->orient[2][k];
    }
    const double cu = std::cos(a), su = std::sin(a);
    double o[3] = {start[0], start[1], start[2]};
    // The previous character's far edge, along the row.
    double e = start[0] * cu + start[1] * su;
    // The capacity starts at the used count, the only size known for a list allocated elsewhere,
    // so the first append reallocates.
    graphics_growth grow = {target, target ? target->ngraphics : 0};
    bool first = true;
    char chars[64];
    for (int i = 0; i < nchars;) {
        int step = 1;
        bool blank = false;
        if (utf8) {
            step = utf8_sequence_length(static_cast<unsigned char>(utf8[i]));
            // A sequence cut off by the end of the string is shortened, so the index never passes
            // nbytes.
            if (i + step > nbytes)
                step = nbytes - i;
            blank = utf8[i] == ' ';
            snprintf(chars, sizeof(chars), "%.*s", nbytes - i, utf8 + i);
        } else {
            const int code = s->string->gco_chars[i] & 0xff;
            // With no font mapping loaded the code is translated to note text, and one that is
            // refused takes no room in the row. With a mapping the raw byte is passed on.
            if (stroke_font_mapping.count == 0) {
                if (gco_char_to_stroke_text(code, chars) != 0) {
                    i += step;
                    continue;
                }
            } else {
                chars[0] = static_cast<char>(code);
                chars[1] = '\0';
            }
            blank = code == 32;
        }
        i += step;
        // A blank has no strokes to measure, so it moves the origin by the nominal width and
        // brings the edge to the new origin. Without the latter, the next character would be
        // compared with the one before the blank.
        if (blank) {
            o[0] += b * cu;
            o[1] += b * su;
            e = o[0] * cu + o[1] * su;
            continue;
        }
        progress_debug("INFO : Origin for str '%s' is (%f %f)\n", chars, o[0], o[1]);
        char_extents ext;
        const int before = target ? target->ngraphics : 0;
        stroke_one_char(chars, o, a, X, Y, Z, s, font_id, target ? &grow : nullptr, &style, &ext);
        // Nothing was drawn, so neither origin nor edge moves.
        if (ext.npoints == 0) {
            first = false;
            continue;
        }
        // With e = 10, gap = 1 and a left edge at 10.2, the limit is 10.5, so the piece moves by
        // 10 - 10.2 + 2 = 1.8 and its left edge lands at 12, two gaps past e. The first piece has
        // no neighbour and skips the test.
        if (!first && ext.min_u < e + gap / 2.0) {
            // Too close to the last character: take it back and stroke it
            // once more, pushed clear along the row.
            for (int g = before; target && g < target->ngraphics; g++)
                free_dim2_graphics(&target->graphics[g]);
            // The freed entries leave the count but their slots stay allocated, so the second
            // stroking fills the same places.
            if (target)
                target->ngraphics = before;
            const double shift = e - ext.min_u + 2.0 * gap;
            o[0] += shift * cu;
            o[1] += shift * su;
            progress_debug("INFO : Last char overlap (or too close) with current, origin adjusted to (%f %f)\n", o[0],
                           o[1]);
            stroke_one_char(chars, o, a, X, Y, Z, s, font_id, target ? &grow : nullptr, &style, &ext);
        }
        if (ext.npoints == 0)
            continue;
        first = false;
        double advance = ext.max_u - ext.min_u + gap;
        // Keeps thin glyphs from crowding: with width 2, gap 0.6 and a stroke 0.1 wide, the
        // advance is 1.6 and not 0.7.
        if (advance < b / 2.0 + gap)
            advance = b / 2.0 + gap;
        progress_debug("INFO : min_x, min_y = (%f %f), max_x, max_y = (%f %f)\n", ext.min_x, ext.min_y, ext.max_x,
                       ext.max_y);
        progress_debug("INFO : xdelta, ydelta = (%f %f)\n", advance * cu, advance * su);
        o[0] += advance * cu;
        o[1] += advance * su;
        *min_x = std::fmin(*min_x, ext.min_x);
        *min_y = std::fmin(*min_y, ext.min_y);
        *max_x = std::fmax(*max_x, ext.max_x);
        *max_y = std::fmax(*max_y, ext.max_y);
        progress_debug("INFO : Min (x/y) = (%f %f), Max (x/y) = (%f %f)\n", *min_x, *min_y, *max_x, *max_y);
        e = ext.max_u;
    }
    if (target)
        fit_row_graphics(&grow);
    return 0;
}

}  // namespace

// A null target would silently turn the walk into a measurement, so it is refused here.
int stroke_stxt_row(dimension2 *source, dimension2 *target, const double start[3], int text, int stxt, double *max_x,
                    double *max_y, double *min_x, double *min_y)
{
    if (!target)
        return -1;
    return walk_stxt_row(source, target, start, text, stxt, max_x, max_y, min_x, min_y);
}

// Leaves source unchanged, as the walk writes graphics only through a target.
int measure_stxt_row(dimension2 *source, const double start[3], int text, int stxt, double *max_x, double *max_y,
                     double *min_x, double *min_y)
{
    return walk_stxt_row(source, nullptr, start, text, stxt, max_x, max_y, min_x, min_y);
}
