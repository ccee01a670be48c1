// The graphism number of a CATIA font by its name.
#include "catia4_write/elements/font_map.h"

#include "catia4_read/file/font_map.h"

#include <cstring>

int get_font_map_id(const char *name)
{
    if (!name || !*name)
        return 1;
    load_font_map();
    // A later entry of the name (one the font file adds) outranks an earlier,
    // as it does when a text's graphism is chosen by name.
    int number = 1;
    const int size = font_map_size();
    for (int i = 0; i < size; ++i) {
        const font_entry *e = font_map_at(i);
        if (e && strncmp(e->name, name, sizeof e->name) == 0)
            number = e->number;
    }
    return number;
}
