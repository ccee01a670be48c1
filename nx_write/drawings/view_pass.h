// The view pass after the drawings: each store view worth an NX view is
// made and placed on its drawing, its model entities erased where the view
// hid them, and its view-dependent entities made dependent in it, or laid
// on the drawing sheet when the view shows nothing of the model.
#ifndef QX_NX_WRITE_DRAWINGS_VIEW_PASS_H
#define QX_NX_WRITE_DRAWINGS_VIEW_PASS_H

#include "platform/nx/uf_defs.h"

struct gco_block;
struct gco_data;

// Views of entries [first, last), with `extra` multi-view entries after
// the store's. Always 0.
int process_views_ug(const char *name, int first, int last, int extra, double scale, const double placement[12],
                     gco_block *block);
// 1 when the solid's hidden-line-removal views (attribute 102110) list the
// view's number, 0 when not, -1 on failure.
int set_view_hlrerase_ug(gco_block *block, int view_index, int solid_index, int first, int last);
// The NX object of a view-dependent entity moved from the view's space
// onto its drawing: scaled, turned by the view's rotation and moved by its
// model origin less the drawing's corner. The NX status of the last move.
int move_view_ent_to_drawing_ug(gco_block *block, int index, int view_index, int drawing_index);

// Not built yet (drawings_pending.cpp): erasing an entity in a view and
// the hidden-line display a solid asks of a view. Each fails, reported and
// counted, only when it has something to do.
int erase_ent_in_view_ug(gco_data *entries, int count, int index, int view_index);
int set_view_display_ug(tag_t view, int flag);

#endif
