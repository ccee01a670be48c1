// The drafting pass of one drawing: after the model's entities, the
// drawing's own content goes into its draft: elements erased in a view
// hidden there, drafting geometry of the drawing and its views, named 2D
// symbols, dimensions (as drafting elements or as symbols) and
// cross-hatchings; the drawing's first view is current again at the end.
#ifndef QX_CATIA4_WRITE_ENTITIES_DRAFTING_PASS_H
#define QX_CATIA4_WRITE_ENTITIES_DRAFTING_PASS_H

#include "catia4_write/entities/draft_writer.h"

struct gco_data;

// Codes of the pass.
enum {
    CAT_DRAFTING_BAD_DRAWING = 10001,
    CAT_DRAFTING_VIEW_DISPLAY = 10007,
    CAT_DRAFTING_SHEET_VIEW = 10008,
    CAT_DRAFTING_FIRST_VIEW = 10009,
    CAT_DRAFTING_PAST_MODEL = 10010  // the drawing's extents or scale lie past any model
};

// Hides, in each of the first nviews views of the list, the written
// elements of the entities its view erases: 0, or the code of a view that
// could not be made current.
int view_display(cat_write_state *ws, int *model, gco_data *entries, const cat_draft_views *views, int nviews,
                 int count);

// Writes the drawing's content (entries 0 to count - 1) into its draft;
// *written grows by one per entry handled without error. The view list is
// the pass's own and is released on every return. 0 or the last element
// status, or one of the codes above.
int wr_drafting_catia(cat_write_state *ws, int *model, int drawing_id, gco_data *entries, int count, int *written,
                      cat_draft_views views);

#endif
