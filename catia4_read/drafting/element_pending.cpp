// Stand-ins for the drafting reader's services that the element routines
// call: weak, each does the least its callers rely on, says in the progress
// file that the drafting reader is not built yet, and goes when that reader
// lands.
#include "catia4_read/wire/kanji_convert.h"
#include "catia4_read/wire/element_visibility_steps.h"
#include "frame/log/run_log.h"

#define QX_PENDING __attribute__((weak))

QX_PENDING int get_view_visibility_catia(int, gco_data *, int, int, int, char *, int, int, int, void *, int *,
                                         subpart_struct **)
{
    progress_debug("Debug: visibility of elements per drafting view is not built yet\n");
    return 0;
}

QX_PENDING int add_ent_vis_attr_catia(gco_data *, int, int, const subpart_struct *)
{
    progress_debug("Debug: visibility attributes of drafting views are not built yet\n");
    return 0;
}

QX_PENDING int map_cat_line_font(int line_type)
{
    static const int k_fonts[6] = {1, 5, 2, 7, 3, 8};
    return line_type >= 1 && line_type <= 6 ? k_fonts[line_type - 1] : -line_type;
}

// A Kanji text stays unconverted: its reader counts it as not read.
QX_PENDING int util_kanji_convert(char *, int)
{
    progress_debug("DEBG : Kanji texts are not built yet\n");
    return -1;
}
