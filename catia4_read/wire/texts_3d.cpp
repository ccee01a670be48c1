// The 3D texts an element carries: the walk over the blocks of its
// sub-record 4, the fields of one block, and the text DIMENSION2 entries
// made from them. Every block is checked against the sub-record before a
// field of it is read, and a damaged block ends the element's texts with
// an error line.
#include "catia4_read/wire/texts_axes.h"

#include "catia4_read/wire/kanji_convert.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
const char kDefaultFont[] = "CHR_DSUS";
const double kItalicSlant = 0.5235987755982988;  // 30 degrees

enum { BLOCK_HEAD = 40, ATTRIBUTE_PART = 64 };

// The element's sub-record 4, read once.
struct text_record {
    unsigned char *data = nullptr;
    int length = 0;
    int status = 0;
};

text_record read_text_record(int jent)
{
    text_record r;
    int offset = cat_record_of(jent);
    if (offset < 0) {
        r.status = CAT_EA_NO_BLOCK;
        return r;
    }
    r.data = read_cat_sub_record(offset, 4, 1, &r.length, &r.status);
    if (!r.data)
        r.length = 0;
    return r;
}

bool no_texts(int status)
{
    return status == CAT_EA_NOT_FOUND || status == CAT_EA_TOO_FEW;
}

// The block that starts at byte `at`: 0 with its length in bytes, 1 at the
// end of the record (less than a double word left), or a CAT_TEXT_ code.
int next_text_block(const text_record &r, int at, int *bytes)
{
    if (r.length - at < 8)
        return 1;
    int words = util_get_be_short(r.data + at + 2);
    if (words <= 0)
        return CAT_TEXT_BLOCK_ZERO;
    if (at + int64_t(words) * 8 > r.length)
        return CAT_TEXT_BLOCK_OVERRUN;
    *bytes = words * 8;
    return 0;
}

// Walks the blocks up to block n (from 1; 0 walks them all). Each step
// moves at least one double word, so the walk ends within the record.
// 0 with the block's offset and length in bytes, or a CAT_TEXT_ code;
// *good counts the whole blocks walked.
int find_text_block(const text_record &r, int n, int *at_out, int *bytes_out, int *good)
{
    *good = 0;
    int at = 0, bytes = 0, status = 0;
    while ((status = next_text_block(r, at, &bytes)) == 0) {
        ++*good;
        if (*good == n) {
            *at_out = at;
            *bytes_out = bytes;
            return 0;
        }
        at += bytes;
    }
    if (status != 1)
        return status;
    return n > 0 ? CAT_TEXT_NO_BLOCK : 0;
}

bool model_doubles(const unsigned char *at, int count, double *out)
{
    for (int i = 0; i < count; ++i) {
        out[i] = util_read_model_double(at + 8 * i);
        if (!cat_value_is_number(out[i], "value"))
            return false;
    }
    return true;
}

void set_vector(double v[3], double x, double y, double z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// The font name of the block, in ASCII, its trailing blanks cut; a name of
// blanks only is the default font.
void read_font(const unsigned char *at, char font[CAT_TEXT_FONT_CHARS + 1])
{
    memcpy(font, at, CAT_TEXT_FONT_CHARS);
    font[CAT_TEXT_FONT_CHARS] = '\0';
    if (translator_options.mvs)
        util_ebcdic_ascii(font, CAT_TEXT_FONT_CHARS, EBCDIC_TO_ASCII);
    int n = int(strlen(font));
    while (n > 0 && font[n - 1] == ' ')
        font[--n] = '\0';
    if (n == 0)
        memcpy(font, kDefaultFont, sizeof kDefaultFont);
}

// The fields of one block of `bytes` bytes: 0, or a CAT_TEXT_ code.
int parse_text_block(const unsigned char *b, int bytes, cat_3d_text *t)
{
    if (bytes < BLOCK_HEAD)
        return CAT_TEXT_BLOCK_SHORT;
    int stored = util_get_be_short(b + 34);
    if (stored < 0 || BLOCK_HEAD + stored > bytes)
        return CAT_TEXT_BLOCK_SHORT;
    cat_3d_text out;
    memset(&out, 0, sizeof out);
    // The position is a coordinate of the model, bounded as every other.
    if (!model_doubles(b + 8, 3, out.position) || !cat_in_bound(out.position, 3, "coordinate"))
        return CAT_TEXT_BAD_VALUE;
    out.stored_chars = stored;
    out.nchars = stored < CAT_TEXT_MAX_CHARS ? stored : CAT_TEXT_MAX_CHARS;
    memcpy(out.chars, b + BLOCK_HEAD, size_t(out.nchars));
    out.chars[out.nchars] = '\0';
    out.angle = util_get_be_int(b + 36);
    // The defaults of a block without attribute part.
    out.colour = 0;
    out.size = 1;
    out.thickness = 1;
    out.centred = 1;
    out.shown = 1;
    memcpy(out.font, kDefaultFont, sizeof kDefaultFont);
    set_vector(out.base, 1, 0, 0);
    set_vector(out.up, 0, 0, 1);
    const int a = BLOCK_HEAD + 8 * ((stored + 7) / 8);
    if (a < bytes) {
        if (a + ATTRIBUTE_PART > bytes)
            return CAT_TEXT_BLOCK_SHORT;
        const unsigned char *p = b + a;
        const bool own_colour = (p[4] & 0x80) == 0;
        out.colour = own_colour ? p[1] + 1 : 0;
        out.size = p[2] + 1;
        out.thickness = p[3] + 1;
        out.centred = p[4] & 0x01;
        out.fixed = p[6] & 0x01;
        out.shown = (p[6] >> 1) & 0x01;
        out.italic = p[7] == 1;
        read_font(p + 8, out.font);
        if (!model_doubles(p + 16, 3, out.base) || !model_doubles(p + 40, 3, out.up))
            return CAT_TEXT_BAD_VALUE;
    }
    *t = out;
    return 0;
}

// Block n of the record into t: 0, or a CAT_TEXT_ code (t untouched).
int text_block_of(const text_record &r, int n, cat_3d_text *t)
{
    int at = 0, bytes = 0, good = 0;
    int status = find_text_block(r, n, &at, &bytes, &good);
    if (status != 0)
        return status;
    return parse_text_block(r.data + at, bytes, t);
}

const char *block_fault(int code)
{
    switch (code) {
    case CAT_TEXT_BLOCK_ZERO:
        return "block length 0";
    case CAT_TEXT_BLOCK_OVERRUN:
        return "block runs past the text record";
    case CAT_TEXT_BLOCK_SHORT:
        return "characters or attributes run past the block";
    case CAT_TEXT_BAD_VALUE:
        return "position or direction not a number or past the model's bound";
    default:
        return "block unreadable";
    }
}

void text_failed(int jent, int n, const char *why)
{
    progress_error("Error: 3D text %d of catia id %d not read - %s\n", n, jent, why);
    translator_options.read_status = 1;
}

void print_text(int jent, int n, const cat_3d_text &t)
{
    char shown[CAT_TEXT_MAX_CHARS + 1];
    memcpy(shown, t.chars, sizeof shown);
    if (translator_options.mvs)
        util_ebcdic_ascii(shown, t.nchars, EBCDIC_TO_ASCII);
    if (translator_options.debug_level != 20) {
        progress_info("Info: 3D txt: %s\n", shown);
        progress_info("Info: 3D pos: %f %f %f\n", t.position[0], t.position[1], t.position[2]);
        return;
    }
    progress_debug("Debug: entity %d text %d\n", jent, n);
    progress_debug("Debug: number of chars %d\n", t.nchars);
    progress_debug("Debug: characters %s\n", shown);
    progress_debug("Debug: position %f %f %f\n", t.position[0], t.position[1], t.position[2]);
    progress_debug("Debug: base %f %f %f\n", t.base[0], t.base[1], t.base[2]);
    progress_debug("Debug: up %f %f %f\n", t.up[0], t.up[1], t.up[2]);
    progress_debug("Debug: font %s\n", t.font);
    progress_debug("Debug: colour %d\n", t.colour);
    progress_debug("Debug: angle %d\n", t.angle);
    progress_debug("Debug: thickness %d\n", t.thickness);
    progress_debug("Debug: size %d\n", t.size);
    progress_debug("Debug: centre %d\n", t.centred);
    progress_debug("Debug: fixed %d\n", t.fixed);
    progress_debug("Debug: italic %d\n", t.italic);
    progress_debug("Debug: show %d\n", t.shown);
    progress_debug("Debug: error %d\n", t.error);
}

// The text's axes: base, up and their normal as the columns of orient, the
// position in those axes as the block's origin. False when base and up
// span no plane.
bool orient_text(const cat_3d_text &t, Gco_char_block2 *block)
{
    double base[3] = {t.base[0], t.base[1], t.base[2]};
    double normal[3], up[3];
    if (util_normalise_vector(base) != 0 || util_unit_cross_product(base, t.up, normal, 1e-9) != 0 ||
        util_unit_cross_product(normal, base, up, 1e-9) != 0)
        return false;
    for (int i = 0; i < 3; ++i) {
        block->orient[i][0] = base[i];
        block->orient[i][1] = up[i];
        block->orient[i][2] = normal[i];
    }
    block->origin[0] = util_dot_vector_point(t.position, base);
    block->origin[1] = util_dot_vector_point(t.position, up);
    block->origin[2] = util_dot_vector_point(t.position, normal);
    return true;
}

bool font_starts(const char *font, const char *prefix)
{
    return strncmp(font, prefix, strlen(prefix)) == 0;
}

// The characters as store codes through the font's character table; a
// font that no table matches keeps the byte codes, with a warning. The
// Kanji fonts keep their Shift JIS bytes as they stand, without one.
bool map_characters(const cat_3d_text &t, dim2_string *s)
{
    s->gco_chars = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(t.nchars)));
    if (!s->gco_chars)
        return false;
    s->nchars = t.nchars;
    if (font_starts(t.font, "KANK") || font_starts(t.font, "KANJ")) {
        for (int i = 0; i < t.nchars; ++i)
            s->gco_chars[i] = static_cast<unsigned char>(t.chars[i]);
        return true;
    }
    if (util_map_text_chars(6, t.chars, t.nchars, -1, t.font, s->gco_chars) != 0) {
        const char *rest = strlen(t.font) > 4 ? t.font + 4 : "";
        if (util_map_text_chars(6, t.chars, t.nchars, -1, rest, s->gco_chars) != 0)
            progress_warning("Warning: failed to translate font %s\n", t.font);
    }
    return true;
}

struct text_records {
    dimension2 *dim = nullptr;
    Gco_char_block2 *block = nullptr;
    dim2_subtext *sub = nullptr;
    entity_header *header = nullptr;
};

void free_text_records(text_records *r)
{
    if (r->dim)
        free_dimension2(&r->dim);
    else if (r->block)
        free_dim2_text(&r->block);
    else
        free_dim2_subtext(&r->sub);
    free_entity_header(&r->header);
}

// The records of one text; false (nothing kept) when one cannot be made.
bool make_text_records(const cat_3d_text &t, int lay, int colour, text_records *r)
{
    r->header = create_entity_header(HEADER_FIELDS, int(DIMENSION2), lay, int('m'), int('y'),
                                     int(t.shown == 1 ? 'y' : 'n'), int('n'));
    r->dim = create_dimension2(-1);
    r->block = create_dim2_text(0);
    r->sub = create_dim2_subtext(0);
    if (!r->header || !r->dim || !r->block || !r->sub) {
        free_dimension2(&r->dim);
        free_dim2_text(&r->block);
        free_dim2_subtext(&r->sub);
        free_entity_header(&r->header);
        return false;
    }
    r->block->stxt = static_cast<dim2_subtext **>(malloc(sizeof(dim2_subtext *)));
    r->dim->text = static_cast<Gco_char_block2 **>(malloc(sizeof(Gco_char_block2 *)));
    if (!r->block->stxt || !r->dim->text) {
        free(r->dim->text);
        r->dim->text = nullptr;
        free(r->block->stxt);
        r->block->stxt = nullptr;
        free_dimension2(&r->dim);
        free_dim2_text(&r->block);
        free_dim2_subtext(&r->sub);
        free_entity_header(&r->header);
        return false;
    }
    r->block->stxt[0] = r->sub;
    r->block->nstxt = 1;
    r->dim->text[0] = r->block;
    r->dim->ntext = 1;
    r->sub = nullptr;
    r->block = nullptr;
    dimension2 *d = r->dim;
    Gco_char_block2 *b = d->text[0];
    dim2_subtext *s = b->stxt[0];
    d->dim_type = DIM2_KIND_TEXT;
    b->text_type = 0;
    b->nlines = 1;
    b->params.justification = t.centred == 1 ? 'c' : 'l';
    b->params.vjustification = 'b';
    b->params.proportional = t.fixed == 1 ? 'n' : 'y';
    b->params.base_angle = t.angle * QX_PI / 180.0;
    s->params.height = t.size;
    s->params.width = t.size;
    s->params.text_width = t.thickness;
    s->params.line_spacing = 0;
    s->params.inter_char_spacing = 1;
    if (t.italic == 1)
        s->params.slant = kItalicSlant;
    s->nline = 1;
    s->origin.x = 0;
    s->origin.y = 0;
    s->origin_in_use = 0;
    s->params.colour = colour;
    s->params.font_id = -1;
    snprintf(s->params.font_name, sizeof s->params.font_name, "%s", t.font);
    s->params.text_density = 1;
    return true;
}

// One text into entries[*num_ents]; false when it was not made (reported
// when that loses it).
bool build_text(int model, int jent, int n, int lay, int colour, cat_3d_text t, int *num_ents, gco_data *entries,
                int ptype, int draft_count, int *draft_ids)
{
    if (t.colour != 0) {
        int c = t.colour;
        get_cat_colour(&model, &c);
        colour = c;
    }
    text_records r;
    if (!make_text_records(t, lay, colour, &r))
        return false;
    Gco_char_block2 *block = r.dim->text[0];
    dim2_subtext *sub = block->stxt[0];
    if (!orient_text(t, block)) {
        free_text_records(&r);
        text_failed(jent, n, "base and up directions span no plane");
        return false;
    }
    if (font_starts(t.font, "KANK") || font_starts(t.font, "KANJ")) {
        util_kanji_host_to_pc(t.chars, t.nchars);
    } else {
        if (strncmp(t.font, "$$OLD", 4) == 0) {
            block->params.justification = 'l';
            block->params.vjustification = 'm';
        }
        if (translator_options.mvs)
            util_ebcdic_ascii(t.chars, t.nchars, EBCDIC_TO_ASCII);
    }
    if (!map_characters(t, sub->string)) {
        free_text_records(&r);
        return false;
    }
    const int id = *num_ents;
    gco_data *e = &entries[id];
    e->header = r.header;
    e->entity = r.dim;
    e->he_id = jent;
    add_colour_attribute(entries, id, 100, colour);
    dr_vis_attr(model, entries, id, id, jent, nullptr, 0, ptype, draft_count, draft_ids);
    if (translator_options.debug_level == 20)
        print_dimension2(r.dim);
    *num_ents = id + 1;
    return true;
}
}  // namespace

void get_cat_text_count(int, int jent, int *count, int *ier)
{
    text_record r = read_text_record(jent);
    *count = 0;
    *ier = r.status;
    if (r.data) {
        int at = 0, bytes = 0;
        *ier = find_text_block(r, 0, &at, &bytes, count);
    }
    free(r.data);
}

void get_cat_text_block(int, int jent, int n, cat_3d_text *text, int *ier)
{
    text_record r = read_text_record(jent);
    *ier = r.data ? text_block_of(r, n, text) : r.status;
    free(r.data);
}

int dr_cat_3d_text(int model, int jent, int lay, int colour, int *num_ents, gco_data *entries, int ptype,
                   int draft_count, int *draft_ids)
{
    if (ent_type_mask[ENT_MASK_TEXT] == MASK_OFF)
        return 0;
    text_record r = read_text_record(jent);
    if (!r.data) {
        if (!no_texts(r.status))
            text_failed(jent, 1, "text record unreadable");
        return 0;
    }
    // One pass over the blocks; a damaged one is reported with its number
    // and ends the element's texts.
    int at = 0, bytes = 0, status = 0, j = 1;
    forget_cat_refused_value();
    for (; (status = next_text_block(r, at, &bytes)) == 0; ++j, at += bytes) {
        cat_3d_text t;
        memset(&t, 0, sizeof t);
        t.error = parse_text_block(r.data + at, bytes, &t);
        print_text(jent, j, t);
        if (t.error != 0) {
            status = t.error;
            break;
        }
        if (t.nchars == 0)
            continue;
        if (t.stored_chars > CAT_TEXT_MAX_CHARS)
            progress_warning("Warning: 3D text %d of catia id %d has %d characters - cut to %d\n", j, jent,
                             t.stored_chars, CAT_TEXT_MAX_CHARS);
        build_text(model, jent, j, lay, colour, t, num_ents, entries, ptype, draft_count, draft_ids);
    }
    if (status != 1)
        text_failed(jent, j, block_fault(status));
    if (status == CAT_TEXT_BAD_VALUE)
        report_cat_refused_value(jent);
    free(r.data);
    return 0;
}

void read_cat_element_texts(int model, int jent, int lay, int colour, int ptype, gco_block *store, int draft_count,
                            int *draft_ids)
{
    if (ent_type_mask[ENT_MASK_TEXT] == MASK_OFF)
        return;
    // Room for every text of the element before the builder appends them.
    int count = 0, ier = 0;
    get_cat_text_count(model, jent, &count, &ier);
    if (int64_t(store->num_ents) + count >= store->capacity) {
        const int64_t want = int64_t(store->num_ents) + count + 1;
        const int64_t grown = int64_t(store->capacity) + store->capacity / 2;
        const int64_t target = want > grown ? want : grown;
        if (target <= INT32_MAX)
            realloc_gco_data(store, int(target), draft_count, draft_ids);
        if (int64_t(store->num_ents) + count >= store->capacity) {
            progress_error("Error: no room for the 3D texts of catia id %d\n", jent);
            translator_options.read_status = 1;
            return;
        }
    }
    // Most elements hold no texts: the record just searched said so, and
    // reading it again would say so too.
    if (count == 0 && no_texts(ier))
        return;
    int n = store->num_ents;
    dr_cat_3d_text(model, jent, lay, colour, &n, store->gco_data, ptype, draft_count, draft_ids);
    store->num_ents = n;
}
