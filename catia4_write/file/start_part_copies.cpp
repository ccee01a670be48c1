// What a new model takes from its start part after its nine initial
// elements.
#include "catia4_write/file/initial_records.h"

#include "catia4_write/file/start_part.h"

int copy_start_part_elements(cat_write_state *ws)
{
    if (!has_start_part(ws->start_part))
        return 0;
    return 0;
}

int start_part_axis2d_view(cat_write_state *ws)
{
    (void)ws;
    return 1;
}
