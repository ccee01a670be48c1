// The colour table of a drawing part, copied from its master.
#include "nx_write/features/drawing_part_colours.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_disp.h"

#include <cstdlib>

int read_master_colour_table(colour_entry **table, int *count)
{
    *table = nullptr;
    *count = 0;
    int n = 0;
    if (check_uf_status("UF_DISP_ask_colour_count", UF_DISP_ask_color_count(&n)) != 0)
        return 1;
    if (nx_writer.debug)
        progress_debug("<INFO> - No of colours in master colour table = %d\n", n);
    colour_entry *t = n > 0 ? static_cast<colour_entry *>(std::calloc((size_t)n, sizeof(colour_entry))) : nullptr;
    if (t == nullptr) {
        progress_info("<INFO> - Error malloc'ing colour table\n");
        return 1;
    }
    int status = 0, read = 0;
    for (; read < n; read++) {
        colour_entry &e = t[read];
        e.index = read;
        e.model = 0;
        status = check_uf_status("UF_DISP_ask_color", UF_DISP_ask_color(read, 0, &e.name, e.values));
        if (status != 0) {
            e.name = nullptr;
            break;
        }
    }
    if (nx_writer.debug) {
        progress_debug("<INFO> - Master colour table :-\n");
        for (int i = 0; i < read; i++)
            progress_debug("<INFO> - %d, '%s', %f,%f,%f\n", t[i].index, t[i].name ? t[i].name : "", t[i].values[0],
                           t[i].values[1], t[i].values[2]);
    }
    *table = t;
    *count = read;
    return status;
}

int set_colour_table_ug(const colour_entry *table, int count)
{
    if (nx_writer.debug)
        progress_debug("<INFO> - setting colour table in dwg part\n");
    int status = 0;
    // Colour 0 is the background, which NX numbers outside its palette
    // (1 up): the drawing part keeps its seed's.
    for (int i = 1; i < count; i++)
        status =
            check_uf_status("UF_DISP_set_color", UF_DISP_set_color(i, table[i].model, table[i].name, table[i].values));
    return status;
}

void free_colour_table(colour_entry **table, int count)
{
    if (*table == nullptr)
        return;
    for (int i = 0; i < count; i++)
        UF_free((*table)[i].name);
    std::free(*table);
    *table = nullptr;
}
