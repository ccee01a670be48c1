// Element display settings: the current layer, and the show state, colour,
// line type and thickness bytes of an element's INDEX entry, changed by a
// read and write of the one word that holds them.
#include "catia4_write/elements/display_settings.h"

#include "catia4_write/file/record_frame.h"

namespace {
// The INDEX word of bytes 12-15 of an element's entry: its word address
// and value as stored.
struct flags_word {
    int64_t address;
    unsigned char b[4];
};

// Reads it: 0, or the ier of the read that failed.
int read_flags(cat_write_state *ws, int element, flags_word *w)
{
    unsigned char word[4];
    if (cat_read_word(&ws->work[CAT_T3], nullptr, 2 * int64_t(element) - 1, word) != 0)
        return CAT_IER_DATA_READ;
    int64_t index = get_cat_word(word) & 0xFFFFFF;
    w->address = 2 * index + 2;
    if (index <= 0 || cat_read_word(&ws->work[CAT_T5], nullptr, w->address, w->b) != 0)
        return CAT_IER_INDEX_READ;
    return 0;
}

int write_flags(cat_write_state *ws, const flags_word &w)
{
    return cat_write_word(&ws->work[CAT_T5], nullptr, w.address, w.b) == 0 ? 0 : CAT_IER_WORD_WRITE;
}

// Sets byte k (0 is entry byte 12) of the element's flags word.
void set_byte(cat_write_state *ws, int element, int k, int value, int *ier)
{
    flags_word w;
    int r = read_flags(ws, element, &w);
    if (r == 0) {
        w.b[k] = static_cast<unsigned char>(value);
        r = write_flags(ws, w);
    }
    if (r != 0)
        *ier = r;
}
}  // namespace

int cat_thickness_class(int thickness)
{
    return thickness >= 1 && thickness <= 5 ? 2 * (thickness - 1) : 10;
}

int map_font_catia(int font)
{
    switch (font) {
    case 2:
    case 6:
        return 3;
    case 3:
        return 5;
    case 4:
    case 7:
        return 4;
    case 5:
        return 2;
    case 8:
        return 6;
    default:
        return 1;
    }
}

void set_cat_layer(cat_write_state *ws, int *, int *layer, int *ier)
{
    if (*layer < 0 || *layer > 254) {
        *ier = CAT_IER_BAD_LAYER;
        return;
    }
    ws->cur_layer = *layer;
    *ier = 0;
}

void set_cat_show(cat_write_state *ws, int *, int *element, int *state, int *ier)
{
    if (*element <= 0)
        return;
    if (*state != 0 && *state != 1) {
        *ier = CAT_IER_BAD_SHOW;
        return;
    }
    flags_word w;
    int r = read_flags(ws, *element, &w);
    if (r != 0) {
        *ier = r;
        return;
    }
    int flags = w.b[0];
    bool shown = (flags & 0x44) != 0;
    if (shown == (*state == 1))
        return;
    if (*state == 0 && (flags & 0x22) == 0 && flags != 0x01) {
        *ier = CAT_IER_NOSHOW_REFUSED;
        return;
    }
    if (flags == 0x01)
        return;
    w.b[0] = static_cast<unsigned char>(*state == 0 ? flags & 0xBB : flags | 0x44);
    if ((r = write_flags(ws, w)) != 0)
        *ier = r;
}

void set_cat_colour(cat_write_state *ws, int *, int *element, int *colour, int *ier)
{
    *ier = 0;
    if (*element <= 0)
        return;
    if (*colour < 0 || *colour > 125) {
        *ier = CAT_IER_BAD_COLOUR;
        return;
    }
    ws->cur_colour = *colour;
    flags_word w;
    int r = read_flags(ws, *element, &w);
    if (r != 0) {
        *ier = r;
        return;
    }
    if (w.b[0] == 0x01)
        return;
    if (*colour != 0) {
        w.b[0] |= 0x80;
        w.b[1] = static_cast<unsigned char>(*colour - 1);
    } else {
        w.b[0] &= 0x7F;
        w.b[1] = 0;
    }
    if ((r = write_flags(ws, w)) != 0)
        *ier = r;
}

void set_cat_linetype(cat_write_state *ws, int *, int *element, int *type, int *ier)
{
    // Byte 15 holds (type - 1) x 16: a type outside 1-16 has no place there.
    if (*type < 1 || *type > 16) {
        *ier = CAT_IER_BAD_LINETYPE;
        return;
    }
    set_byte(ws, *element, 3, (*type - 1) * 16, ier);
}

void set_cat_thickness(cat_write_state *ws, int *, int *element, int *thickness, int *ier)
{
    set_byte(ws, *element, 2, cat_thickness_class(*thickness), ier);
}
