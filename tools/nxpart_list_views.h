// nxpart_list's lines for views and for objects' per-view states.
#ifndef QX_TOOLS_NXPART_LIST_VIEWS_H
#define QX_TOOLS_NXPART_LIST_VIEWS_H

#include "platform/nx_ugopen/uf_defs.h"

// Under an object's line: for a view, "  view orientation ... centre ...
// scale ... clip ..." and, for a member view, "  member of 'DRAWING' at X Y
// scale S" with its boundary; for any other object its dependency,
// erasures and restyled stretches, one line each.
void put_view_state(tag_t object, int type);
// The open layout, "layout 'NAME' showing 'VIEW'", when it is not "L1", and
// the work view, "work view 'VIEW' (layout NAME)".
void put_layout();

#endif
