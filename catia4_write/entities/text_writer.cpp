// The text writer: line placement, character mapping and the angle form of
// texts, and the name check of identifiers.
#include "catia4_write/entities/text_writer.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/text_elements.h"
#include "catia4_write/entities/char_mapping.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/frame_services.h"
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

// What the writer takes of a TEXT or of a note's first text block.
struct text_values {
    int lines;
    double angle;  // radians
    double height, spacing;
    double origin[3];
    double orient[9];   // rows
    double anchor[10];  // position, angle in degrees, first and second orientation rows
};

bool take_values(const gco_data *entry, text_values *v)
{
    if (entry->header->entity_type == TEXT) {
        const text *t = static_cast<const text *>(entry->entity);
        v->lines = t->nlines;
        v->angle = t->params.base_angle * QX_PI / 180.0;
        v->height = t->params.height;
        v->spacing = t->params.line_spacing;
        v->origin[0] = t->origin.x;
        v->origin[1] = t->origin.y;
        v->origin[2] = t->origin.z;
        memcpy(v->orient, t->orient, sizeof v->orient);
        v->anchor[3] = t->params.base_angle;
    } else {
        const dimension2 *d = static_cast<const dimension2 *>(entry->entity);
        if (!d || d->ntext < 1 || !d->text || !d->text[0])
            return false;
        const Gco_char_block2 *b = d->text[0];
        v->lines = b->nlines;
        if (v->lines > 0 && (b->nstxt < v->lines || !b->stxt))
            return false;
        v->angle = b->params.base_angle;
        v->height = v->lines > 0 && b->stxt[0] ? b->stxt[0]->params.height : 0.0;
        v->spacing = v->lines > 0 && b->stxt[0] ? b->stxt[0]->params.line_spacing : 0.0;
        memcpy(v->origin, b->origin, sizeof v->origin);
        memcpy(v->orient, b->orient, sizeof v->orient);
        v->anchor[3] = b->params.base_angle * 180.0 / QX_PI;
    }
    memcpy(v->anchor, v->origin, sizeof v->origin);
    memcpy(v->anchor + 4, v->orient, 6 * sizeof(double));
    return true;
}

// The characters of line i and, for a note, its sub-text height.
const int32_t *line_chars(const gco_data *entry, int i, int *nchars, double *height)
{
    if (entry->header->entity_type == TEXT) {
        const text *t = static_cast<const text *>(entry->entity);
        *height = t->params.height;
        if (!t->string) {
            *nchars = 0;
            return nullptr;
        }
        *nchars = t->string[i].nchars;
        return t->string[i].gco_chars;
    }
    const dim2_subtext *s = static_cast<const dimension2 *>(entry->entity)->text[0]->stxt[i];
    *height = s ? s->params.height : 0.0;
    if (!s || !s->string) {
        *nchars = 0;
        return nullptr;
    }
    *nchars = s->string->nchars;
    return s->string->gco_chars;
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

char map_text_char_catia(int32_t store_code)
{
    int code = 0;
    if (map_gco_char_catia(6, &code, -1, "DSUS", store_code) != 0)
        return '?';
    return static_cast<char>(code);
}

int wr_txt_catia(cat_write_state *ws, int *model, const gco_data *entry, int *count, int **ids)
{
    *count = 0;
    *ids = nullptr;
    text_values v;
    if (!take_values(entry, &v)) {
        progress_error("Error in wr_txt_catia, text block missing\n");
        return -1;
    }
    if (v.lines <= 0)
        return 0;
    const int angle_mode = ws->opts.text_angle;
    *ids = static_cast<int *>(calloc(size_t(v.lines), sizeof(int)));
    if (!*ids)
        return -1;
    *count = v.lines;
    // Base position: the origin in model axes.
    double p[3];
    util_matrix3_times_vector(v.orient, v.origin, p);
    double d[3] = {0, 0, 0};
    if (v.lines > 1) {
        const double feed[3] = {std::sin(v.angle), -std::cos(v.angle), 0.0};
        util_matrix3_times_vector(v.orient, feed, d);
        util_normalise_vector_or_zero(d);
    }
    std::vector<char> buffer;
    int status = 0;
    for (int i = 0; i < v.lines && status == 0; ++i) {
        int nchars = 0;
        double height = 0;
        const int32_t *chars = line_chars(entry, i, &nchars, &height);
        if (nchars <= 0 || !chars) {
            progress_warning("Warning text entity with %d characters%s not created\n", nchars,
                             nchars > 0 ? " but NULL pointer" : "");
            continue;
        }
        buffer.resize(size_t(nchars));
        for (int c = 0; c < nchars; ++c)
            buffer[size_t(c)] = map_text_char_catia(chars[c]);
        double anchor[10];
        memcpy(anchor, v.anchor, sizeof anchor);
        int size_code = 2;
        if (v.lines == 1) {
            if (angle_mode)
                size_code = height < 256.0 && height >= 0.0 ? int(height) : 60;
            else
                memcpy(anchor, p, sizeof p);
        } else {
            const double step = v.height * v.spacing * i;
            for (int k = 0; k < 3; ++k)
                anchor[k] = p[k] + d[k] * step;
        }
        int unused = 0;
        cat_create_text(ws, model, &(*ids)[i], &nchars, buffer.data(), anchor, &size_code, &unused, &status);
    }
    return status;
}

int put_text_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element)
{
    gco_data *entry = &entries[id];
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    int count = 0, *ids = nullptr;
    int status = wr_txt_catia(ws, model, entry, &count, &ids);
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (ids[i] > 0)
            last = i;
    *element = -1;
    if (status != 0 || last < 0) {
        free(ids);
        return status;
    }
    for (int i = 0; i <= last; ++i) {
        if (ids[i] <= 0)
            continue;
        status = attach_cat_colour(ws, entries, id, model, &ids[i]);
        if (status == 0 && entry->header->visible == 'n') {
            int hidden = 0;
            set_cat_show(ws, model, &ids[i], &hidden, &status);
            if (status != 0)
                progress_warning("Warning failed to noshow text\n");
        }
        if (i < last)
            entry->tg_id = map_catia_tgid(id, ids[i]);
    }
    *element = ids[last];
    free(ids);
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
