// The text writer: line placement, character mapping and the angle form of
// texts, and the name check of identifiers.
#include "catia4_write/entities/text_writer.h"

#include "catia4_write/elements/conic_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/text_elements.h"
#include "catia4_write/entities/char_mapping.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/points_lines.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_text.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The text block an NX reader keeps for a drafting object's place and
// lettering only (one blank sub-text); the value is the NX reader's.
enum { NX_PARAMS_TEXT_TYPE = 11 };

// What the writer takes of a TEXT or of one text block of a note.
struct text_values {
    bool note;     // a DIMENSION2 block
    double angle;  // radians
    double height, spacing;
    double origin[3];
    double orient[9];   // rows
    double anchor[10];  // position, angle in degrees, first and second orientation rows
};

// One line to write: its characters in store codes and its height.
struct written_line {
    std::vector<int32_t> chars;
    double height;
    int missing;  // characters counted but not there (a null pointer)
};

const Gco_char_block2 *note_block(const gco_data *entry, int block)
{
    const dimension2 *d = static_cast<const dimension2 *>(entry->entity);
    if (!d || block < 0 || block >= d->ntext || !d->text)
        return nullptr;
    return d->text[block];
}

bool take_values(const gco_data *entry, int block, text_values *v)
{
    v->note = entry->header->entity_type != TEXT;
    if (!v->note) {
        const text *t = static_cast<const text *>(entry->entity);
        v->angle = t->params.base_angle * QX_PI / 180.0;
        v->height = t->params.height;
        v->spacing = t->params.line_spacing;
        v->origin[0] = t->origin.x;
        v->origin[1] = t->origin.y;
        v->origin[2] = t->origin.z;
        memcpy(v->orient, t->orient, sizeof v->orient);
        v->anchor[3] = t->params.base_angle;
        memcpy(v->anchor, v->origin, sizeof v->origin);
        memcpy(v->anchor + 4, v->orient, 6 * sizeof(double));
        return true;
    }
    const Gco_char_block2 *b = note_block(entry, block);
    if (!b || (b->nstxt > 0 && !b->stxt))
        return false;
    const dim2_subtext *first = b->nstxt > 0 ? b->stxt[0] : nullptr;
    v->angle = b->params.base_angle;
    v->height = first ? first->params.height : 0.0;
    v->spacing = first ? first->params.line_spacing : 0.0;
    memcpy(v->origin, b->origin, sizeof v->origin);
    memcpy(v->orient, b->orient, sizeof v->orient);
    v->anchor[3] = b->params.base_angle * 180.0 / QX_PI;
    // The block's axes are the columns of its orientation (it takes the
    // block's own plane to the model): the text's x and y directions.
    for (int k = 0; k < 3; ++k) {
        v->anchor[4 + k] = v->orient[3 * k];
        v->anchor[7 + k] = v->orient[3 * k + 1];
    }
    return true;
}

void append_string(const dim2_subtext *s, written_line *line)
{
    if (!s || !s->string || s->string->nchars <= 0)
        return;
    if (!s->string->gco_chars) {
        line->missing += s->string->nchars;
        return;
    }
    line->chars.insert(line->chars.end(), s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

bool has_chars(const dim2_subtext *s)
{
    return s && s->string && s->string->nchars > 0;
}

// The lines of a note's block. Where the sub-texts number their lines
// themselves (nline from 1), as a surface finish's fields and a note's
// runs do, line k holds the sub-texts numbered k + 1, in store order: a
// field is never left out for sitting at a position past the line count.
// Otherwise line i is sub-text i.
std::vector<written_line> note_lines(const Gco_char_block2 *b)
{
    const int n = b->nlines > 0 ? b->nlines : 0;
    std::vector<written_line> lines(size_t(n), written_line{{}, 0.0, 0});
    std::vector<bool> numbered(size_t(n), false);
    bool by_number = n > 0;
    int filled = 0;
    for (int k = 0; k < b->nstxt && by_number; ++k) {
        const dim2_subtext *s = b->stxt[k];
        if (!has_chars(s))
            continue;
        filled++;
        if (s->nline < 1 || s->nline > n)
            by_number = false;
        else
            numbered[size_t(s->nline - 1)] = true;
    }
    for (int k = 0; k < n && by_number; ++k)
        by_number = numbered[size_t(k)];
    by_number = by_number && filled > 0;
    for (int k = 0; k < b->nstxt; ++k) {
        const dim2_subtext *s = b->stxt[k];
        const int line = by_number ? (has_chars(s) ? s->nline - 1 : -1) : k;
        if (line < 0 || line >= n)
            continue;
        written_line &l = lines[size_t(line)];
        if (l.chars.empty() && l.missing == 0)
            l.height = s ? s->params.height : 0.0;
        append_string(s, &l);
    }
    return lines;
}

std::vector<written_line> entity_lines(const text *t)
{
    std::vector<written_line> lines(size_t(t->nlines > 0 ? t->nlines : 0), written_line{{}, t->params.height, 0});
    for (int i = 0; i < t->nlines && t->string; ++i) {
        if (t->string[i].nchars > 0 && !t->string[i].gco_chars)
            lines[size_t(i)].missing = t->string[i].nchars;
        else if (t->string[i].nchars > 0)
            lines[size_t(i)].chars.assign(t->string[i].gco_chars, t->string[i].gco_chars + t->string[i].nchars);
    }
    return lines;
}

// A record whose shown graphics include conics or curves of entries of their
// own (strokes kept as curves): those entries are written as curves.
bool drawn_by_curves(const dimension2 *d)
{
    for (int g = 0; d && d->graphics && g < d->ngraphics; ++g) {
        const dim2_graphics *gr = d->graphics[g];
        if (gr && gr->visible != 'n' && (gr->sub_type == DIM2_CONIC || gr->sub_type == DIM2_PCURVE))
            return true;
    }
    return false;
}

// The kinds drawn by their lines alone, without a text of their own.
bool drawn_kind(int kind)
{
    switch (kind) {
    case DIM2_KIND_PATTERN:
    case DIM2_KIND_CENTRE_LINE:
    case DIM2_KIND_BOLT_CIRCLE:
    case DIM2_KIND_ARROW:
    case DIM2_KIND_SECTION_LINE:
    case DIM2_KIND_WELD_LINE:
        return true;
    default:
        return false;
    }
}

bool all_blank(const std::vector<int32_t> &chars)
{
    for (int32_t c : chars)
        if (c != ' ')
            return false;
    return true;
}

// The model point of a point of the block's plane (x, y and the block's
// depth): the block's orientation times it.
void plane_point(const text_values &v, double x, double y, double out[3])
{
    const double local[3] = {x, y, v.origin[2]};
    util_matrix3_times_vector(v.orient, local, out);
}

// The set of punctuation a name keeps, cut down to QX_CATIA_OUTCHARS.
bool allowed_punctuation(char c)
{
    const char *set = translator_options.ps_assy ? "%_.-+#@" : "!#$%+,-.:=@^_~";
    if (c == '\0' || !strchr(set, c))
        return false;
    const char *only = getenv("QX_CATIA_OUTCHARS");
    return !only || strchr(only, c) != nullptr;
}
}  // namespace

bool is_nx_params_only_block(const Gco_char_block2 *b)
{
    if (!b || b->text_type != NX_PARAMS_TEXT_TYPE)
        return false;
    for (int k = 0; k < b->nstxt && b->stxt; ++k) {
        const dim2_subtext *s = b->stxt[k];
        for (int c = 0; has_chars(s) && s->string->gco_chars && c < s->string->nchars; ++c)
            if (s->string->gco_chars[c] != ' ')
                return false;
    }
    return true;
}

char map_text_char_catia(int32_t store_code)
{
    int code = 0;
    if (map_gco_char_catia(6, &code, -1, "DSUS", store_code) != 0)
        return '?';
    return static_cast<char>(code);
}

int wr_txt_block_catia(cat_write_state *ws, int *, const gco_data *entry, int block, int *count, int **ids)
{
    *count = 0;
    *ids = nullptr;
    text_values v;
    if (!take_values(entry, block, &v)) {
        progress_error("Error in wr_txt_catia, text block missing\n");
        return -1;
    }
    const std::vector<written_line> lines =
        v.note ? note_lines(note_block(entry, block)) : entity_lines(static_cast<const text *>(entry->entity));
    const int n = int(lines.size());
    if (n <= 0)
        return 0;
    // An NX annotation carries its plane and turn; a TEXT only when asked.
    const int angle_mode = v.note ? 1 : ws->opts.text_angle;
    *ids = static_cast<int *>(calloc(size_t(n), sizeof(int)));
    if (!*ids)
        return -1;
    *count = n;
    // Base position: the origin in model axes.
    double p[3];
    util_matrix3_times_vector(v.orient, v.origin, p);
    double d[3] = {0, 0, 0};
    if (n > 1) {
        const double feed[3] = {std::sin(v.angle), -std::cos(v.angle), 0.0};
        util_matrix3_times_vector(v.orient, feed, d);
        util_normalise_vector_or_zero(d);
    }
    // A note's block stands at its last line (NX's first line is the top
    // one); a TEXT's at its first.
    const int base_line = v.note ? n - 1 : 0;
    std::vector<char> buffer;
    int status = 0;
    for (int i = 0; i < n && status == 0; ++i) {
        const written_line &line = lines[size_t(i)];
        int nchars = int(line.chars.size());
        if (nchars <= 0) {
            progress_warning("Warning text entity with %d characters%s not created\n", line.missing,
                             line.missing > 0 ? " but NULL pointer" : "");
            continue;
        }
        if (v.note && all_blank(line.chars)) {
            // A blank stands for no string: refused, said and counted.
            progress_warning(
                "Warning text line %d of an NX annotation (he_id %d) holds %d blank(s) only - not created\n", i + 1,
                entry->he_id, nchars);
            ws->skipped_geometry += 1;
            continue;
        }
        buffer.resize(size_t(nchars));
        for (int c = 0; c < nchars; ++c)
            buffer[size_t(c)] = map_text_char_catia(line.chars[size_t(c)]);
        double anchor[10];
        memcpy(anchor, v.anchor, sizeof anchor);
        int size_code = 2;
        if (v.note)
            size_code = line.height < 256.0 && line.height >= 0.0 ? int(line.height) : 60;
        else if (n == 1 && angle_mode)
            size_code = line.height < 256.0 && line.height >= 0.0 ? int(line.height) : 60;
        if (n == 1 && !v.note) {
            if (!angle_mode)
                memcpy(anchor, p, sizeof p);
        } else {
            const double step = v.height * v.spacing * (i - base_line);
            for (int k = 0; k < 3; ++k)
                anchor[k] = p[k] + d[k] * step;
        }
        cat_create_text_form(ws, angle_mode, &(*ids)[i], nchars, buffer.data(), anchor, size_code, &status);
    }
    return status;
}

int wr_txt_catia(cat_write_state *ws, int *model, const gco_data *entry, int *count, int **ids)
{
    return wr_txt_block_catia(ws, model, entry, 0, count, ids);
}

int wr_dim2_strokes_catia(cat_write_state *ws, int *model, const gco_data *entry, std::vector<int> *ids)
{
    const dimension2 *d = static_cast<const dimension2 *>(entry->entity);
    text_values v;
    if (!d || d->ngraphics <= 0 || !d->graphics || !take_values(entry, 0, &v))
        return 0;
    int status = 0;
    for (int g = 0; g < d->ngraphics && status == 0; ++g) {
        const dim2_graphics *gr = d->graphics[g];
        if (!gr || gr->visible == 'n')
            continue;
        int made[2] = {0, 0};
        if (gr->sub_type == DIM2_LINE) {
            double a[3], b[3];
            const dim2_line &l = gr->dim_graphics.dim_line;
            plane_point(v, l.start.x, l.start.y, a);
            plane_point(v, l.end.x, l.end.y, b);
            const double length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                            (b[2] - a[2]) * (b[2] - a[2]));
            // A pen dot draws nothing a CATIA line could hold.
            if (length < 1e-7 * ws->model_dim)
                continue;
            int one = 1;
            cat_create_line(ws, model, a, &one, b, &one, made, &status);
        } else if (gr->sub_type == DIM2_ARC) {
            const dim2_arc &c = gr->dim_graphics.dim_arc;
            if (!(c.radius > 0.0))
                continue;
            double centre[3];
            plane_point(v, c.origin.x, c.origin.y, centre);
            // The arc's plane: its centre and the block's x and y axes, by
            // coordinate (O.x, X.x, Y.x, O.y, ...).
            double axes[9];
            for (int k = 0; k < 3; ++k) {
                axes[3 * k] = centre[k];
                axes[3 * k + 1] = v.orient[3 * k];
                axes[3 * k + 2] = v.orient[3 * k + 1];
            }
            double radius = c.radius, start = c.start_angle * 180.0 / QX_PI, end = c.end_angle * 180.0 / QX_PI;
            cat_create_arc(ws, model, axes, centre, &radius, &start, &end, made, &status);
        } else {
            continue;
        }
        if (status == 0 && (made[0] > 0 || made[1] > 0))
            ids->push_back(made[0] > 0 ? made[0] : made[1]);
    }
    return status;
}

int put_text_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element)
{
    gco_data *entry = &entries[id];
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    std::vector<int> written;
    int status = 0;
    const bool note = entry->header->entity_type == DIMENSION2;
    const dimension2 *d = note ? static_cast<const dimension2 *>(entry->entity) : nullptr;
    const int blocks = note ? (d ? d->ntext : 0) : 1;
    // Every text block of a note (a frame's cells, a dimension's value and
    // tolerances) is written, the NX reader's block of place only aside.
    for (int b = 0; b < blocks && status == 0; ++b) {
        if (note && is_nx_params_only_block(note_block(entry, b)))
            continue;
        int count = 0, *ids = nullptr;
        status = wr_txt_block_catia(ws, model, entry, b, &count, &ids);
        for (int i = 0; i < count && status == 0; ++i)
            if (ids[i] > 0)
                written.push_back(ids[i]);
        free(ids);
    }
    // The lines and arcs that draw it: a rendered annotation's strokes, a
    // frame's box, leaders, a centre line's dashes.
    if (note && status == 0)
        status = wr_dim2_strokes_catia(ws, model, entry, &written);
    *element = -1;
    if (status != 0)
        return status;
    if (written.empty()) {
        if (!note)
            return 0;
        // A kind drawn by its lines alone (a centre line, a hatching) that
        // brings none, or a text kind that brings no string, is left out.
        const int kind = d ? d->dim_type : -1;
        if (drawn_by_curves(d)) {
            progress_info("INFO : NX annotation gco id %d (he_id %d, kind %d) is drawn by its curves alone\n", id,
                          entry->he_id, kind);
            return 0;
        }
        // Named and counted; the run goes on. (A reader that brought
        // nothing to write for it is the place to mend.)
        if (drawn_kind(kind))
            progress_warning(
                "WARNING : NX annotation gco id %d (he_id %d, kind %d) holds no lines to write - not "
                "written\n",
                id, entry->he_id, kind);
        else
            progress_warning(
                "WARNING : NX annotation gco id %d (he_id %d, kind %d) holds no characters and no "
                "lines to write - not written\n",
                id, entry->he_id, kind);
        ws->skipped_geometry += 1;
        return 0;
    }
    const size_t last = written.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        status = attach_cat_colour(ws, entries, id, model, &written[i]);
        if (status == 0 && entry->header->visible == 'n') {
            int hidden = 0;
            set_cat_show(ws, model, &written[i], &hidden, &status);
            if (status != 0)
                progress_warning("Warning failed to noshow text\n");
        }
        if (i < last)
            entry->tg_id = map_catia_tgid(id, written[i]);
    }
    *element = written[last];
    return status;
}

void fix_cat_name_chars(char *name)
{
    const char *rep = getenv("QX_CATIA_REPCHAR");
    const char c = rep && rep[0] ? rep[0] : '_';
    size_t n = strlen(name);
    size_t end = n;
    while (end > 0 && name[end - 1] == ' ')
        --end;
    if (end > 0)
        name[end] = '\0';
    else
        end = n;
    for (size_t i = 0; i < end; ++i) {
        char x = name[i];
        if ((x >= '0' && x <= '9') || (x >= 'A' && x <= 'Z') || x == c || allowed_punctuation(x))
            continue;
        name[i] = x >= 'a' && x <= 'z' ? char(x - 'a' + 'A') : c;
    }
}

void cat_ier_noop(int *) {}
