// Colour mapping of store entities to the model colour table.
#include "catia4_write/entities/colour_mapping.h"

#include "catia4_write/file/colour_table.h"
#include "catia4_write/file/write_state.h"
#include "frame/log/run_log.h"
#include "gco/store/attributes_numbered.h"

#include <cstdlib>
#include <unordered_map>

namespace {

const int k_start_colours = 5;
const int k_max_colours = 125;
// Three times 255 squared: no two colours are further apart.
const double k_no_distance = 195075.0;

// Colours in use under override_colour; grows as new colours are stored.
int g_colours_in_use = k_start_colours;

// The colours already mapped against one state's table as it stands: a
// model repeats a few colours over many entities, and each search walks
// the whole table.
struct rgb_memo {
    const cat_write_state *ws = nullptr;
    uint32_t generation = 0;
    bool override_colour = false;
    std::unordered_map<int, int> index;
};
rgb_memo g_memo;

// The memo emptied when the state, its table or the override word changed.
std::unordered_map<int, int> &memo_for(const cat_write_state *ws)
{
    if (g_memo.ws != ws || g_memo.generation != ws->colours.generation ||
        g_memo.override_colour != (ws->opts.override_colour != 0)) {
        g_memo.index.clear();
        g_memo.ws = ws;
        g_memo.generation = ws->colours.generation;
        g_memo.override_colour = ws->opts.override_colour != 0;
    }
    return g_memo.index;
}

int from_table(int *colour, const int *table, int first, int count)
{
    int i = *colour - first;
    if (i < 0 || i >= count) {
        *colour = 1;
        return -1;
    }
    *colour = table[i];
    return 0;
}

}  // namespace

void reset_colour_mapping_catia(void)
{
    g_colours_in_use = k_start_colours;
    g_memo = rgb_memo();
}

int map_kind0_colour_catia(int *colour)
{
    static const int table[] = {1, 15, 2, 65, 3, 95, 5, 110};  // codes 3 to 10
    return from_table(colour, table, 3, 8);
}

int map_nx_colour_catia(int *colour)
{
    static const int table[] = {65, 3, 110, 2, 95, 5, 1, 42, 28, 85, 80, 90, 30, 100, 15};  // 1 to 15
    return from_table(colour, table, 1, 15);
}

int map_rgb_primary_catia(int *colour)
{
    static const struct {
        int rgb, index;
    } primaries[] = {{0xFFFFFF, 1}, {0xFF0000, 2}, {0x00FF00, 3}, {0x0000FF, 4}, {0xFFFF00, 5}};
    for (const auto &p : primaries)
        if (*colour == p.rgb) {
            *colour = p.index;
            return 0;
        }
    return -1;
}

int map_rgb_colour_catia(cat_write_state *ws, int *colour)
{
    int model = 1, ready = 0;
    cat_colour_table_ready(ws, &model, &ready);
    if (!ready)
        load_cat_colour_table(ws);
    const bool debug = ws->opts.debug_level == 20;
    std::unordered_map<int, int> &memo = memo_for(ws);
    if (!debug) {
        auto known = memo.find(*colour);
        if (known != memo.end()) {
            *colour = known->second;
            return 0;
        }
    }
    const int packed = *colour;
    int rgb[3];
    unpack_rgb(*colour, rgb);
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    const int candidates = ws->opts.override_colour ? g_colours_in_use : k_max_colours;
    int best = 0;
    bool close = false;
    double best_distance = k_no_distance;
    for (int i = 1; i <= candidates; i++) {
        int index = i, ier = -1;
        double fr = 0, fg = 0, fb = 0;
        get_cat_write_colour_rgb(ws, &model, &index, &fr, &fg, &fb, &ier);
        if (ier != 0)
            continue;
        const int R = (int)(fr * 255.0), G = (int)(fg * 255.0), B = (int)(fb * 255.0);
        if (abs(r - R) <= 8 && abs(g - G) <= 8 && abs(b - B) <= 8) {
            best = i;
            close = true;
            break;
        }
        const double d = double(r - R) * (r - R) + double(g - G) * (g - G) + double(b - B) * (b - B);
        if (debug)
            progress_debug("DEBUG RGB %d %d %d to %d %d %d %f %d\n", r, g, b, R, G, B, d, best);
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    if (debug)
        progress_debug("DEBUG mapping RGB %d %d %d to colour id %d\n", r, g, b, best);
    if (ws->opts.override_colour && !close && g_colours_in_use < k_max_colours) {
        int index = g_colours_in_use + 1, ier = -1;
        double pr = 100.0 * r / 255.0, pg = 100.0 * g / 255.0, pb = 100.0 * b / 255.0;
        set_cat_colour_rgb(ws, &model, &index, &pr, &pg, &pb, &ier);
        if (ier == 0) {
            g_colours_in_use = index;
            best = index;
        }
    }
    if (best == 0)
        return -1;
    // A colour stored just now changed the table; it is remembered against
    // the table as it now stands.
    memo_for(ws)[packed] = best;
    *colour = best;
    return 0;
}
