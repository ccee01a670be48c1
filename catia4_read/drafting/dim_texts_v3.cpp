// Text tables of older dimensions into text blocks.
#include "catia4_read/drafting/dim_texts_v3.h"

#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/wire/kanji_convert.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
const int k_v3_chars_at = 10;  // the first word of an item's characters

int v3_text_type(int kind)
{
    static const int types[8] = {-1, 1, 2, 3, 3, 4, 5, 0};
    return kind >= 1 && kind <= 7 ? types[kind] : -1;
}

// The item's block with its one sub-text, or null (nothing kept).
Gco_char_block2 *make_v3_block(const double *item, int type, int n, int colour)
{
    Gco_char_block2 *b = create_dim2_text(0);
    dim2_subtext *s = b ? create_dim2_subtext(0) : nullptr;
    dim2_subtext **list = s ? static_cast<dim2_subtext **>(malloc(sizeof(dim2_subtext *))) : nullptr;
    int32_t *codes = list ? static_cast<int32_t *>(calloc(size_t(n > 0 ? n : 1), sizeof(int32_t))) : nullptr;
    if (!codes || !s->string) {
        free(codes);
        free(list);
        if (s)
            free_dim2_subtext(&s);
        if (b)
            free_dim2_text(&b);
        return nullptr;
    }
    b->text_type = type;
    b->nlines = 1;
    b->origin[0] = item[1], b->origin[1] = item[2], b->origin[2] = 0;
    b->params.justification = 'l';
    b->params.vjustification = 'b';
    b->params.horiz_just = 'l';
    b->params.proportional = 'n';
    b->params.mirror = 'n';
    b->params.direction = 'l';
    const double a = item[5] * QX_PI / 180;
    b->params.base_angle = a;
    const double orient[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    memcpy(b->orient, orient, sizeof orient);
    b->orientation_relative_to = 1;
    b->text_orientation = 3;
    s->nline = 0;
    s->origin_in_use = 0;
    s->origin.x = translator_options.pt_assoc ? item[1] : 0;
    s->origin.y = translator_options.pt_assoc ? item[2] : 0;
    s->params.height = item[3];
    s->params.width = item[4];
    s->params.slant = item[6] * QX_PI / 180;
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = item[7];
    s->params.colour = colour;
    s->params.font_id = 0;
    memset(s->params.font_name, 0, sizeof s->params.font_name);
    memcpy(s->params.font_name, &item[8], 4);
    s->params.text_density = 0;
    s->params.text_width = 0.2;
    free(s->string->gco_chars);
    s->string->gco_chars = codes;
    s->string->nchars = n;
    list[0] = s;
    free(b->stxt);
    b->stxt = list;
    b->nstxt = 1;
    return b;
}

// The characters 8 to a word, each group through the Kanji conversion for
// the Kanji fonts, then the font's character table.
void put_v3_characters(const double *item, int n, const char *font, int32_t *codes)
{
    const bool kanji = strncmp(font, "KANK", 4) == 0 || strncmp(font, "KANJ", 4) == 0;
    for (int j = 0; j < n; j += 8) {
        char group[8];
        const int count = n - j < 8 ? n - j : 8;
        memcpy(group, &item[k_v3_chars_at + j / 8], 8);
        if (kanji)
            util_kanji_host_to_pc(group, count);
        util_map_text_chars(6, group, count, -1, font, codes + j);
    }
}
}  // namespace

bool cat_append_text_block(dimension2 *record, Gco_char_block2 *b)
{
    Gco_char_block2 **grown =
        static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *) * size_t(record->ntext + 1)));
    if (!grown)
        return false;
    record->text = grown;
    record->text[record->ntext++] = b;
    return true;
}

int dr_cat_dim_texts_v3(dimension2 *record, int colour, const double *table, int length)
{
    for (int at = 1; at < length;) {
        int kind = 0, size = 0;
        dim_slot_read_ints(&table[at], &kind, &size);
        if (size < 1 || at + size > length)
            break;
        const int type = v3_text_type(kind);
        if (type >= 0 && size > k_v3_chars_at) {
            const double *item = &table[at];
            int n = 0, spare = 0;
            dim_slot_read_ints(&item[9], &n, &spare);
            const int room = 8 * (size - k_v3_chars_at);
            n = n < 0 ? 0 : n > room ? room : n;
            Gco_char_block2 *b = make_v3_block(item, type, n, colour);
            if (!b || !cat_append_text_block(record, b)) {
                if (b)
                    free_dim2_text(&b);
                progress_warning("Warning: mallocing memory for text\n");
            } else {
                put_v3_characters(item, n, b->stxt[0]->params.font_name, b->stxt[0]->string->gco_chars);
            }
        }
        at += size;
    }
    return 0;
}
