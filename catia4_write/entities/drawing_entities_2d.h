// Points, conics, strings and pcurves of a drawing or of one of its views
// written as 2D elements of the drawing's draft: view geometry turned into
// the view's drawing plane, and with per-view visibility only the shown
// pieces of a curve, each as an element of its own.
#ifndef QX_CATIA4_WRITE_ENTITIES_DRAWING_ENTITIES_2D_H
#define QX_CATIA4_WRITE_ENTITIES_DRAWING_ENTITIES_2D_H

#include "catia4_write/file/write_state.h"

struct gco_data;
struct cat_draft_view_item;

// One entity of the drawing whose view list is items (item 0 the drawing,
// items 1 to views its views). 0, -1 when the entity belongs to no view of
// this drawing (nothing written), or the status of the last step that
// failed. The store's records are not changed; the entry's tg_id records
// the elements written.
int wr_2d_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int id, int views,
                       const cat_draft_view_item *items);

#endif
