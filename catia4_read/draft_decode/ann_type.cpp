// The type and subtype of a CATIA V4 annotation element; the types the
// translator does not carry over are named in the progress file each time
// they are asked for, and read as 0.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"

#include "frame/log/run_log.h"

#include <cstdio>

namespace {
const char *unsupported_name(int type)
{
    switch (type) {
    case 7:
        return "slope";
    case 11:
        return "GDT";
    case 12:
        return "datum feature";
    case 13:
        return "datum target";
    case 14:
        return "balloon";
    default:
        return "";
    }
}

bool supported(int type)
{
    return (type >= ANN_DISTANCE && type <= ANN_CHAMFER) || type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER;
}
}  // namespace

int get_ann_type_catia(int offset, int *type, int *subtype)
{
    draft_span s;
    if (fetch_draft_span(offset, 160, &s) != 0)
        return -2;
    int t = 0, st = 0;
    const int r = span_byte(&s, 4, &t) == 0 && span_byte(&s, 5, &st) == 0 ? 0 : -2;
    free_draft_span(&s);
    if (r != 0)
        return r;
    if (!supported(t)) {
        // A plain line of the progress file, whatever its levels.
        if (g_run_log.progress_file) {
            fprintf(g_run_log.progress_file, "Warning: Annotation type %d - %s not currently supported\n", t,
                    unsupported_name(t));
            fflush(g_run_log.progress_file);
        }
        t = 0;
    }
    *type = t;
    *subtype = st;
    return 0;
}
