// The graphism of a text by name, and the fonts used.
#include "catia4_read/file/graphism_ratios.h"

#include "catia4_read/file/font_map.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The list belongs to the run, not to a model: free_font_map does not clear it.
std::vector<int> &used_fonts(void)
{
    static std::vector<int> fonts;
    return fonts;
}
}  // namespace

int get_graphism_font_ratios(const char *name, int font_id, int *type, double *ratio1, double *ratio2, double *ratio3)
{
    std::vector<int> &used = used_fonts();
    if (std::find(used.begin(), used.end(), font_id) == used.end()) {
        used.push_back(font_id);
        if (translator_options.debug_level == 20)
            progress_debug("DEBUG: Used Font %d\n", font_id);
    }
    load_font_map();
    int number = 1;
    *type = 1;
    *ratio1 = *ratio2 = *ratio3 = 1.0;
    const int size = font_map_size();
    for (int i = 0; i < size; ++i) {
        const font_entry *e = font_map_at(i);
        // The compared length of 9 includes the terminator, so only whole names match, padding
        // included: "KANJI" does not find "KANJI   ".
        if (!e || !name || strncmp(e->name, name, sizeof e->name) != 0)
            continue;
        // Each match overwrites the one before, so the last wins unless an id fits first. With the
        // built-in table alone, "KANJI   " gives 51 for font_id 1 and 52 for any other.
        number = e->number;
        *type = e->style;
        *ratio1 = e->ratio1;
        *ratio2 = e->ratio2;
        *ratio3 = e->ratio3;
        if (e->id == font_id)
            break;
    }
    return number;
}

int used_graphism_font_count(void)
{
    return int(used_fonts().size());
}

int used_graphism_font_at(int position)
{
    // A position outside the list gives -1.
    const std::vector<int> &used = used_fonts();
    return position >= 0 && position < int(used.size()) ? used[size_t(position)] : -1;
}
