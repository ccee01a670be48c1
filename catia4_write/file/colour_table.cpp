// The model colour table: the built-in default, the load from a start part,
// reads and changes of entries, and the 512-byte table record.
#include "catia4_write/file/colour_table.h"

#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/start_part_copies.h"
#include "frame/log/run_log.h"

#include <cmath>
#include <cstdlib>

namespace {
// The kept half-words of slots 0 to 18 after a reset.
const uint16_t k_first_kept[19] = {1280, 111, 1312, 4095, 1075, 1380, 514, 2307, 257, 547,
                                   1280, 288, 2464, 1339, 615,  2826, 4,   4048, 207};
// The second half-words of slots 0 to 7 in the table record. They are written as they stand,
// whatever colours are set.
const uint16_t k_fixed_words[8] = {1380, 111, 1380, 4095, 15, 240, 3952, 255};

// k/15 to six decimals, the steps of the default table.
double q(int k)
{
    // For example q(7) is 0.466667.
    return std::round(k / 15.0 * 1e6) / 1e6;
}

void set_rgb(cat_colour_table &t, int i, double r, double g, double b)
{
    // Every colour change goes through here, so the generation number moves with each one.
    mark_cat_colour_table_changed(&t);
    t.rgb[i][0] = r;
    t.rgb[i][1] = g;
    t.rgb[i][2] = b;
}

void default_table(cat_colour_table &t)
{
    set_rgb(t, 0, 1, 1, 1);
    set_rgb(t, 1, 1, 1, 1);
    set_rgb(t, 2, 1, 0, 0);
    set_rgb(t, 3, 0, 1, 0);
    set_rgb(t, 4, 0, 0, 1);
    set_rgb(t, 5, 1, 1, 0);
    for (int i = 6; i <= 20; ++i)
        set_rgb(t, i, q(i - 5), q(i - 5), q(i - 5));
    // These two replace the darkest greys, 0.066667 and 0.133333, that the loop has just set, so
    // they must come after it.
    set_rgb(t, 6, 0.07, 0.07, 0.07);
    set_rgb(t, 7, 0.13, 0.13, 0.13);
    // Seven ramps of 15 steps, dark to full: red at 21 to 35, green at 36 to 50, blue at 51 to 65,
    // yellow at 66 to 80, magenta at 81 to 95 and cyan at 96 to 110. The last, 111 to 125, holds
    // green at 7/15 while blue rises.
    for (int k = 1; k <= 15; ++k) {
        set_rgb(t, 20 + k, q(k), 0, 0);
        set_rgb(t, 35 + k, 0, q(k), 0);
        set_rgb(t, 50 + k, 0, 0, q(k));
        set_rgb(t, 65 + k, q(k), q(k), 0);
        set_rgb(t, 80 + k, q(k), 0, q(k));
        set_rgb(t, 95 + k, 0, q(k), q(k));
        set_rgb(t, 110 + k, 0, q(7), q(k));
    }
}

int level(double fraction)
{
    // Rounds to the nearest step, halves away from zero, then clamps: 0.5 gives 7.5 and so 8, and
    // 1.2 gives 18 and so 15.
    long v = std::lround(fraction * 15.0);
    return int(v < 0 ? 0 : v > 15 ? 15 : v);
}

bool debug_20(const cat_write_state *ws)
{
    return ws->opts.debug_level == 20;
}
}  // namespace

void mark_cat_colour_table_changed(cat_colour_table *t)
{
    // One count for every table, so that a new state in the place of a
    // freed one never shows an old table's number.
    static uint32_t changes = 0;
    t->generation = ++changes;
}

int encode_cat_colour_word(double r, double g, double b)
{
    // Red sits in the lowest four bits: full red with half green and no blue gives 0x08F.
    return (level(b) << 8) | (level(g) << 4) | level(r);
}

void reset_cat_colour_table(cat_write_state *ws)
{
    cat_colour_table &t = ws->colours;
    // Must run before the loop, which derives the later kept half-words from these colours. State
    // -1 then lets the next access try the start part.
    default_table(t);
    t.state = -1;
    for (int s = 0; s < CAT_COLOUR_SLOTS; ++s) {
        if (s < 19)
            t.kept[s] = k_first_kept[s];
        else if (s < 27)
            t.kept[s] = 0;
        else {
            // Slot s stands for colour s - 2, and its levels are halved here. Slot 27 takes colour
            // 25, a red of 5/15, whose level 5 halves to 2, so the kept half-word is 2.
            const double *c = t.rgb[s - 2];
            t.kept[s] = uint16_t(((level(c[2]) / 2) << 8) | ((level(c[1]) / 2) << 4) | (level(c[0]) / 2));
        }
    }
}

// Only reports the state; unlike the colour reads and changes it does not start a load.
void cat_colour_table_ready(cat_write_state *ws, int *, int *flag)
{
    *flag = ws->colours.state == 1 || ws->colours.state == 2;
}

void load_cat_colour_table(cat_write_state *ws)
{
    cat_colour_table &t = ws->colours;
    if (t.state == -1 && has_start_part(ws->start_part))
        load_start_part_colours(ws);
    // Still true when there was no start part or its load left the state unchanged, so the default
    // table is the fallback.
    if (t.state == 0 || t.state == -1) {
        default_table(t);
        t.state = 2;
    }
}

void get_cat_write_colour_rgb(cat_write_state *ws, int *, int *index, double *r, double *g, double *b, int *ier)
{
    cat_colour_table &t = ws->colours;
    if (t.state == 0 || t.state == -1)
        load_cat_colour_table(ws);
    // The correction is written to the caller's own variable, so the caller sees index 1
    // afterwards.
    if (*index < 0 || *index > 125) {
        *index = 1;
        if (debug_20(ws))
            cat_progress_direct("WARNING Invalid Colour index setting to white\n");
    }
    if (t.state != 1 && t.state != 2) {
        *r = *g = *b = 0.0;
        return;
    }
    if (*index == 0) {
        *ier = 1;
        return;
    }
    *r = t.rgb[*index][0];
    *g = t.rgb[*index][1];
    *b = t.rgb[*index][2];
    *ier = 0;
}

void set_cat_colour_rgb(cat_write_state *ws, int *, int *index, double *r, double *g, double *b, int *ier)
{
    cat_colour_table &t = ws->colours;
    if (t.state == 0 || t.state == -1)
        load_cat_colour_table(ws);
    if (t.state != 1 && t.state != 2) {
        *ier = 466;
        return;
    }
    // Colours 0 to 5 cannot be changed through this call.
    if (*index < 6 || *index > 125) {
        *ier = 452;
        if (debug_20(ws))
            cat_progress_direct("WARNING Invalid Colour index setting to white\n");
        return;
    }
    // All three components are checked before one is stored, so a refused call leaves the table
    // unchanged. The code tells which one failed: 459 red, 460 green, 461 blue.
    const double *c[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
        if (*c[k] < 0.0 || *c[k] > 100.0) {
            *ier = 459 + k;
            return;
        }
    }
    cat_progress_direct("set col %d %f %f %f\n", *index, *r, *g, *b);
    set_rgb(t, *index, *r / 100.0, *g / 100.0, *b / 100.0);
    *ier = 0;
}

int find_colour_subrec_catia(const unsigned char *record, int size)
{
    int at = find_cat_sub_record(record, size, 17);
    // The search gives a byte offset, negative for none, so offset 48 becomes word 12.
    return at < 0 ? 0 : at / 4;
}

void keep_colour_slot_word(cat_write_state *ws, int slot, int half_word)
{
    // A slot out of range is ignored, and only the low 16 bits of the value are kept.
    if (slot >= 0 && slot < CAT_COLOUR_SLOTS)
        ws->colours.kept[slot] = uint16_t(half_word);
}

int build_colour_table_rec(cat_write_state *ws, unsigned char **buffer, int *size)
{
    unsigned char *out = static_cast<unsigned char *>(malloc(4 * CAT_COLOUR_SLOTS));
    if (!out)
        return 1;
    for (int s = 0; s < CAT_COLOUR_SLOTS; ++s) {
        int word = 257;
        if (s < 8) {
            word = k_fixed_words[s];
        } else {
            // The -1 matters: a table that is not ready leaves ier untouched, and the slot then
            // keeps the fallback word 257.
            int model = 1, index = s - 2, ier = -1;
            double r = 0, g = 0, b = 0;
            get_cat_write_colour_rgb(ws, &model, &index, &r, &g, &b, &ier);
            if (ier == 0)
                word = encode_cat_colour_word(r, g, b);
            else
                progress_continue("\n");
        }
        // Each slot takes four bytes, the kept half-word first and the colour word second, so slot
        // 10 fills bytes 40 to 43.
        put_cat_half(out + 4 * s, ws->colours.kept[s]);
        put_cat_half(out + 4 * s + 2, word);
    }
    *buffer = out;
    *size = 4 * CAT_COLOUR_SLOTS;
    return 0;
}
