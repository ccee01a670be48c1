// ID symbol frames and user-defined symbol strokes; see dim2_symbols.h.
#include "nx_read/stroking/dim2_symbols.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Frame graphics type.
const int FRAME_GRAPHICS = 4;
// Font units in one scale length of a user-defined symbol.
const double FONT_UNITS = 127.0;

// Any value of QXL_DEBUG switches the messages on, even "0", since only its presence is tested.
bool debug_on()
{
    return getenv("QXL_DEBUG") != nullptr;
}

// One piece of a shape: a line (x1 y1 x2 y2) or an arc (cx cy r a0 a1).
struct shape_piece {
    // DIM2_LINE or DIM2_ARC; it decides how v is read. A line fills four of the values and leaves
    // the fifth at 0.
    int sub_type;
    double v[5];
};

void add_line(std::vector<shape_piece> *s, double x1, double y1, double x2, double y2)
{
    s->push_back({DIM2_LINE, {x1, y1, x2, y2, 0}});
}

// Angles are in radians: a full circle runs from 0 to QX_TWO_PI.
void add_arc(std::vector<shape_piece> *s, double cx, double cy, double r, double a0, double a1)
{
    s->push_back({DIM2_ARC, {cx, cy, r, a0, a1}});
}

// A closed polygon through n points.
void add_polygon(std::vector<shape_piece> *s, const double (*p)[2], int n)
{
    // The remainder closes the outline: with 4 points, the last side joins point 3 to point 0.
    for (int i = 0; i < n; i++)
        add_line(s, p[i][0], p[i][1], p[(i + 1) % n][0], p[(i + 1) % n][1]);
}

// What NX drew for the symbol. The zero counts matter, because split_circle falls back on computed
// geometry when a count is 0. The arrays are NX's and are released with UF_free.
struct id_geometry {
    int nlines = 0, narcs = 0;
    UF_DRF_symbol_line_t *lines = nullptr;
    UF_DRF_symbol_arc_t *arcs = nullptr;
};

// The split circle's dividing line and circle: NX's own when it drew them.
void split_circle(std::vector<shape_piece> *s, const id_geometry &g, double x0, double y0, double size)
{
    if (g.nlines > 0)
        add_line(s, g.lines[0].start[0], g.lines[0].start[1], g.lines[0].end[0], g.lines[0].end[1]);
    else
        add_line(s, x0 - size / 2, y0, x0 + size / 2, y0);
    if (g.narcs > 0)
        add_arc(s, g.arcs[0].centre[0], g.arcs[0].centre[1], g.arcs[0].radius, g.arcs[0].start, g.arcs[0].end);
    else
        add_arc(s, x0, y0, size / 2, 0, QX_TWO_PI);
}

// The frame type, sizes and pieces of NX ID symbol `type`.
int id_shape(int type, const id_geometry &g, double x0, double y0, double size, double text_size, dim2_frame *f,
             std::vector<shape_piece> *s)
{
    const double r3 = sqrt(3.0);
    // Length and height start as the symbol size, and each shape changes only what differs from
    // it.
    double l = size, h = size;
    // -1 stands for no end size; only type 10 sets one.
    f->end_size = -1;
    int frame_type = -1;
    switch (type) {
    case 1:
        frame_type = 7;
        add_arc(s, x0, y0, size / 2, 0, QX_TWO_PI);
        break;
    case 2:
        frame_type = 15;
        split_circle(s, g, x0, y0, size);
        break;
    case 3:
    case 4: {
        frame_type = type == 3 ? 12 : 16;
        // The size is the diagonal of the square, so its corners lie on a circle of that diameter:
        // size 10 gives sides of about 7.07.
        l = h = size / sqrt(2.0);
        if (type == 4)
            add_line(s, x0 - l / 2, y0, x0 + l / 2, y0);
        const double p[4][2] = {
            {x0 - l / 2, y0 + l / 2}, {x0 + l / 2, y0 + l / 2}, {x0 + l / 2, y0 - l / 2}, {x0 - l / 2, y0 - l / 2}};
        add_polygon(s, p, 4);
        break;
    }
    case 5:
    case 6: {
        frame_type = type == 5 ? 14 : 17;
        // A regular hexagon measures `size` from corner to corner and √3/2 of that between its
        // flat top and bottom: size 10 gives a height of about 8.66 and sides of 5.
        h = size * r3 / 2;
        if (type == 6)
            add_line(s, x0 - l / 2, y0, x0 + l / 2, y0);
        const double p[6][2] = {{x0 - l / 4, y0 + h / 2}, {x0 + l / 4, y0 + h / 2}, {x0 + l / 2, y0},
                                {x0 + l / 4, y0 - h / 2}, {x0 - l / 4, y0 - h / 2}, {x0 - l / 2, y0}};
        add_polygon(s, p, 6);
        break;
    }
    case 7: {
        frame_type = 8;
        l = size * r3 / 2;
        h = l * r3 / 2;
        // Point upwards: the base lies l/4 below the centre and the tip l/2 above it. For size 10,
        // l is about 8.66, which puts the base 2.17 below and the tip 4.33 above.
        const double p[3][2] = {{x0 + l / 2, y0 - l / 4}, {x0 - l / 2, y0 - l / 4}, {x0, y0 + l / 2}};
        add_polygon(s, p, 3);
        break;
    }
    case 8: {
        frame_type = 9;
        l = size * r3 / 2;
        h = l * r3 / 2;
        // The same triangle as type 7 turned upside down, with the base above the centre and the
        // tip below.
        const double p[3][2] = {{x0 - l / 2, y0 + l / 4}, {x0 + l / 2, y0 + l / 4}, {x0, y0 - l / 2}};
        add_polygon(s, p, 3);
        break;
    }
    case 9:
        frame_type = 18;
        // The upright line is computed from the origin and size, while split_circle adds the level
        // line and the circle, from NX's geometry where there is any. Together they quarter the
        // circle.
        add_line(s, x0, y0 + size / 2, x0, y0 - size / 2);
        split_circle(s, g, x0, y0, size);
        break;
    case 10: {
        frame_type = 5;
        h = 2 * text_size;
        f->end_size = text_size;
        // Half the distance between the centres of the round ends. Size 20 and text size 3 give h
        // = 6 and c = 7, so ends of radius 3 centred 7 to each side of the origin make up the full
        // length of 20.
        const double c = (l - h) / 2;
        // The left end runs from 90 to 270 degrees and the right one from -90 to 90, so both bulge
        // outwards and meet the two straight sides.
        add_arc(s, x0 - c, y0, h / 2, QX_HALF_PI, 3 * QX_HALF_PI);
        add_arc(s, x0 + c, y0, h / 2, -QX_HALF_PI, QX_HALF_PI);
        add_line(s, x0 - c, y0 + h / 2, x0 + c, y0 + h / 2);
        add_line(s, x0 - c, y0 - h / 2, x0 + c, y0 - h / 2);
        break;
    }
    default:
        break;
    }
    // An unknown symbol type arrives here with frame type -1, no pieces, and the plain size as
    // length and height.
    f->type = frame_type;
    f->length = l;
    f->height = h;
    return frame_type;
}

// The record's first text block, made when it has none; null without
// memory.
Gco_char_block2 *first_text(dimension2 *record)
{
    if (record->ntext > 0)
        return record->text[0];
    Gco_char_block2 **texts = static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *)));
    if (!texts)
        return nullptr;
    // The new array is stored at once because realloc may have moved the old one. ntext is raised
    // only after the block exists, so a failure in between still leaves the record with no texts
    // and a valid pointer.
    record->text = texts;
    texts[0] = create_dim2_text(0);
    if (!texts[0])
        return nullptr;
    record->ntext = 1;
    return texts[0];
}

// NX's font entries copied into one block of the walk's own entries and
// points; NX's are released at once (UF_DRF_free_font), the copy by
// nx_release.
int nx_font_info(void *, int tag, int *nentries, dim2_ud_font_entry **entries)
{
    *nentries = 0;
    *entries = nullptr;
    int n = 0;
    UF_DRF_ud_symbol_font_info_t *font = nullptr;
    const int status = UF_DRF_ask_ud_symbol_font_info(static_cast<tag_t>(tag), &n, &font);
    if (status != 0)
        return status;
    // Points are counted first so that one allocation can hold everything; a negative count is
    // taken as 0, here and in the copy.
    size_t points = 0;
    for (int e = 0; e < n; e++)
        points += font[e].num_points > 0 ? static_cast<size_t>(font[e].num_points) : 0;
    const size_t head = static_cast<size_t>(n) * sizeof(dim2_ud_font_entry);
    // The entries come first in the block and the points of all entries follow. With no entries
    // the block stays null and the call still succeeds, with a count of 0.
    char *block = n > 0 ? static_cast<char *>(calloc(1, head + points * sizeof(dim2_ud_point))) : nullptr;
    if (n > 0 && !block) {
        UF_DRF_free_font(n, &font);
        // NX's list has been freed by now and the outputs are still 0 and null, so the caller has
        // nothing to release.
        return NX_ERR_NO_MEMORY;
    }
    dim2_ud_font_entry *out = reinterpret_cast<dim2_ud_font_entry *>(block);
    dim2_ud_point *at = reinterpret_cast<dim2_ud_point *>(block + head);
    for (int e = 0; e < n; e++) {
        out[e].anchor = font[e].anchor;
        out[e].npoints = font[e].num_points > 0 ? font[e].num_points : 0;
        // `at` runs on across the entries, giving each its own stretch of the shared points: after
        // an entry with 3 points, the next one starts at point 3.
        out[e].points = at;
        for (int i = 0; i < out[e].npoints; i++, at++) {
            at->pen = font[e].points[i].pen_status;
            at->x = font[e].points[i].x;
            at->y = font[e].points[i].y;
        }
    }
    UF_DRF_free_font(n, &font);
    *nentries = n;
    *entries = out;
    return 0;
}

// One free is enough, as the points lie in the same block as the entries. An empty symbol passes
// null, which free accepts.
void nx_release(void *, int, dim2_ud_font_entry *entries)
{
    free(entries);
}

// When NX fails, the outputs are all set to 0 rather than left unset, and the status tells the
// caller not to use them.
int nx_symbol_data(void *, int tag, double anchor[3], double *angle, double *length, double *height)
{
    UF_DRF_symbol_data_t data;
    const int status = UF_DRF_ask_symbol_data(static_cast<tag_t>(tag), &data);
    for (int k = 0; k < 3; k++)
        anchor[k] = status == 0 ? data.anchor_point[k] : 0;
    *angle = status == 0 ? data.angle : 0;
    *length = status == 0 ? data.length : 0;
    *height = status == 0 ? data.height : 0;
    return status;
}

// The context is null because none of the three functions uses it; other sources can keep their
// own data there.
const dim2_ud_source NX_UD_SOURCE = {nx_font_info, nx_release, nx_symbol_data, nullptr};

// The anchor of a user-defined symbol in the annotation plane.
void anchor_in_plane(const dimension2 *record, int tag, double anchor[3])
{
    // The orientation of the record's first text is preferred. Only without one is NX asked for
    // the object's own matrix, and if that fails too, the anchor stays in model coordinates.
    if (record->ntext > 0 && record->text[0]) {
        util_vector_times_matrix3(anchor, &record->text[0]->orient[0][0]);
        return;
    }
    tag_t matrix = NULL_TAG;
    double M[9];
    if (UF_CSYS_ask_matrix_of_object(static_cast<tag_t>(tag), &matrix) == 0 && matrix != NULL_TAG &&
        UF_CSYS_ask_matrix_values(matrix, M) == 0)
        util_matrix3_times_vector(M, anchor, anchor);
}

}  // namespace

// Builds the shape in local storage, then allocates the frame, text block and index list, and
// reserves the graphics last. The frame is attached to the text block only once all of that has
// worked.
int dr_ug_dim2_id_symbol(dimension2 *record, const int *mpi, const double *mpr, int tag)
{
    UF_DRF_id_symbol_info_t *info = nullptr;
    id_geometry g;
    int status = UF_DRF_ask_id_symbol_info(static_cast<tag_t>(tag), &info);
    if (status == 0)
        status = UF_DRF_ask_id_symbol_geometry(static_cast<tag_t>(tag), &g.nlines, &g.lines, &g.narcs, &g.arcs);
    if (status != 0) {
        progress_error("Error %d asking ID symbol information for tag\n", status);
        // The failure is also noted for the whole translation through read_status, besides being
        // returned.
        translator_options.read_status = 1;
        if (info)
            UF_DRF_free_idsymbol(&info);
        return status;
    }
    dim2_frame shape = {};
    std::vector<shape_piece> pieces;
    // mpr[44] is passed as the text size, which only type 10 uses, for the height of its frame.
    id_shape(info->type, g, info->origin[0], info->origin[1], info->size, mpr[44], &shape, &pieces);
    dim2_frame *f = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    if (f)
        *f = shape;
    Gco_char_block2 *block = f ? first_text(record) : nullptr;
    const int n = static_cast<int>(pieces.size());
    int32_t *list = n > 0 ? static_cast<int32_t *>(calloc(static_cast<size_t>(n), sizeof(int32_t))) : nullptr;
    // A shape without pieces needs no list, so a null list counts as a failure only when n is
    // above 0.
    const int first = block && (n == 0 || list) ? reserve_dim2_graphics(record, n, "dr_ug_dim2_id_symbol") : -1;
    // Here the new frame and list belong to nobody else and are freed. The error is written, and
    // the function still goes on to release NX's data and return 0.
    if (first < 0) {
        free(f);
        free(list);
        progress_error("ERROR: no memory for the frame of ID symbol %d\n", tag);
    } else {
        const int colour = get_ug_colour_rgb(mpi[59]);
        f->colour = f->int_colour = colour;
        // Line fonts outside 2 to 7 and densities outside 1 to 3 become 1: a font of 9 is stored
        // as 1, a font of 5 stays 5.
        f->line_font = mpi[60] >= 2 && mpi[60] <= 7 ? mpi[60] : 1;
        f->line_density = mpi[61] >= 1 && mpi[61] <= 3 ? mpi[61] : 1;
        f->line_width = 0;
        for (int i = 0; i < n; i++) {
            dim2_graphics *item = record->graphics[first + i];
            const double *v = pieces[static_cast<size_t>(i)].v;
            if (pieces[static_cast<size_t>(i)].sub_type == DIM2_LINE)
                set_dim2_line(item, FRAME_GRAPHICS, v[0], v[1], v[2], v[3]);
            else
                set_dim2_arc(item, FRAME_GRAPHICS, v[0], v[1], v[2], v[3], v[4]);
            set_dim2_style(item, colour, f->line_font, f->line_density, f->line_width);
            // The frame refers to its graphics by their index in the record. With first = 12 and 4
            // pieces, the list holds 12 to 15.
            list[i] = first + i;
        }
        f->ngraphics = n;
        f->graphics = list;
        // An earlier frame of this block is freed together with its index list before the new one
        // takes its place; from here the block holds the new frame.
        if (block->frame) {
            free(block->frame->graphics);
            free(block->frame);
        }
        block->frame = f;
    }
    UF_DRF_free_idsymbol(&info);
    UF_free(g.lines);
    UF_free(g.arcs);
    return 0;
}

// Splits a code into two numbers, y being the low 7 bits and so 0 to 127 for a code that is not
// negative. Code 8256 gives x = 64 and y = 64.
void dim2_ud_anchor(int code, int *x, int *y)
{
    *x = code >> 7;
    *y = code - 128 * *x;
}

// The table is static: callers must not free it.
const dim2_ud_source *dim2_nx_ud_source(void)
{
    return &NX_UD_SOURCE;
}

// Turns the font points into lines in the annotation plane and adds them to the record in one go
// at the end, so a failing status leaves it without new graphics. All symbol data comes through
// `source`; the preference arrays are not used.
int dr_ug_dim2_ud_symbol_from(const dim2_ud_source *source, dimension2 *record, const int *, const double *, int tag)
{
    const bool debug = debug_on();
    int nentries = 0;
    dim2_ud_font_entry *entries = nullptr;
    int status = source->font_info(source->context, tag, &nentries, &entries);
    if (status != 0) {
        if (debug)
            check_uf_status("Failure asking UD symbol font information", status);
        progress_info("INFO : No symbol data for Draft Aid Tag %d\n", tag);
        // There are no entries to release at this point. Unlike a failure of symbol_data below,
        // this one does not set read_status.
        return status;
    }
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    // Only the colour, font and width are used further on; the other variables are there to
    // receive the remaining outputs.
    get_ug_display_info(static_cast<tag_t>(tag), &type, &subtype, &layer, &show, &colour, &font, &width);
    const int rgb = get_ug_colour_rgb(colour);
    double anchor[3] = {0, 0, 0}, angle = 0, length = 0, height = 0;
    status = check_uf_status("Failure asking UD symbol data",
                             source->symbol_data(source->context, tag, anchor, &angle, &length, &height));
    if (status != 0) {
        translator_options.read_status = 1;
        source->release(source->context, nentries, entries);
        return status;
    }
    if (debug)
        progress_debug("INFO : Original anchor point = (%f %f %f)\n", anchor[0], anchor[1], anchor[2]);
    anchor_in_plane(record, tag, anchor);
    if (debug)
        progress_debug("INFO : re-oriented anchor point = (%f %f %f)\n", anchor[0], anchor[1], anchor[2]);
    const double a = angle * QX_RADIANS_PER_DEGREE;
    // The angle comes in degrees and is converted for cos and sin. The same matrix turns both the
    // anchor offset and the points, so the symbol keeps its shape and turns about its anchor.
    const double R[4] = {cos(a), -sin(a), sin(a), cos(a)};
    std::vector<double> strokes;  // x1 y1 x2 y2 per line
    for (int e = 0; e < nentries; e++) {
        const dim2_ud_font_entry &entry = entries[e];
        int X = 0, Y = 0;
        dim2_ud_anchor(entry.anchor, &X, &Y);
        // Font units become lengths with a separate scale for x and y: X = 64 with a length of
        // 12.7 gives 6.4.
        const double off[2] = {X * length / FONT_UNITS, Y * height / FONT_UNITS};
        double roff[2];
        UF_MTX2_vec_multiply(off, R, roff);
        // The origin is set back by the turned offset, so that the font's anchor point lands
        // exactly on the symbol's anchor once the origin is added to it.
        const double origin[2] = {anchor[0] - roff[0], anchor[1] - roff[1]};
        if (debug) {
            progress_debug("INFO : ang = %f, off = (%f %f), matrix = (%f %f %f %f), roff = (%f %f)\n", angle, off[0],
                           off[1], R[0], R[1], R[2], R[3], roff[0], roff[1]);
            progress_debug("INFO : User Defined Symbol Tag %d\n", tag);
            progress_debug("INFO : Font Anchor Point X=%d Y=%d\n", X, Y);
            progress_debug("INFO : Model Anchor Point X=%f Y=%f\n", anchor[0], anchor[1]);
            progress_debug("INFO : Transformed Model Anchor Point X=%f Y=%f\n", origin[0], origin[1]);
        }
        // The pen starts each entry at the origin, so no line joins one entry to the next. If the
        // first point draws, its line begins at the origin.
        double at[2] = {origin[0], origin[1]};
        for (int i = 0; i < entry.npoints; i++) {
            const dim2_ud_point &p = entry.points[i];
            const double v[2] = {p.x * length / FONT_UNITS, p.y * height / FONT_UNITS};
            double rv[2];
            UF_MTX2_vec_multiply(v, R, rv);
            const double to[2] = {origin[0] + rv[0], origin[1] + rv[1]};
            if (debug)
                progress_debug("INFO : Point[%d] Pen status = %s X=%f Y=%f\n", i, p.pen == 1 ? "Move" : "Draw", to[0],
                               to[1]);
            // A move adds no line and only shifts the start of the next one: move, draw, draw
            // gives two lines, or eight numbers.
            if (p.pen != 1)
                strokes.insert(strokes.end(), {at[0], at[1], to[0], to[1]});
            at[0] = to[0];
            at[1] = to[1];
        }
    }
    // The entries are no longer needed, as the strokes hold finished coordinates; they must not be
    // read after this.
    source->release(source->context, nentries, entries);
    const int n = static_cast<int>(strokes.size() / 4);
    const int first = reserve_dim2_graphics(record, n, "dr_ug_dim2_ud_symbol");
    // If the graphics cannot be reserved, first is negative, the loop does nothing and the result
    // is still 0.
    for (int i = 0; first >= 0 && i < n; i++) {
        dim2_graphics *g = record->graphics[first + i];
        // These lines get graphics type -1 instead of FRAME_GRAPHICS, as no frame lists them.
        set_dim2_line(g, -1, strokes[4 * i], strokes[4 * i + 1], strokes[4 * i + 2], strokes[4 * i + 3]);
        set_dim2_style(g, rgb, font, width, -1.0);
    }
    return 0;
}

int dr_ug_dim2_ud_symbol(dimension2 *record, const int *mpi, const double *mpr, int tag)
{
    return dr_ug_dim2_ud_symbol_from(&NX_UD_SOURCE, record, mpi, mpr, tag);
}
