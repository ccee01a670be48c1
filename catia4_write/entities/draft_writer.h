// Drawings of the store as CATIA V4 drafts: each DRAWING becomes a draft
// with its sheet view, each of its VIEWs a CATIA view on a background plane
// of its own, with its axis element, scale, translation, clip box and layer
// filter. The list of views a drawing became tells the later passes which
// CATIA view and plane stand for which store view.
#ifndef QX_CATIA4_WRITE_ENTITIES_DRAFT_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_DRAFT_WRITER_H

#include "catia4_write/file/write_state.h"

#include <cstdint>

struct gco_data;
struct view;

// Item 0 is the drawing and its sheet view; items 1 on the drawing's views
// in the order of the store entries. plane and view_id are 0 for a view
// that was not created.
struct cat_draft_view_item {
    int32_t gco_id;
    int32_t number;
    int32_t plane;    // background plane number
    int32_t view_id;  // element id of the CATIA view
};

struct cat_draft_views {
    int count;
    cat_draft_view_item *items;  // heap, count items
};

// Codes of wr_draft_catia.
enum {
    CAT_DRAFT_BAD_DRAWING = 10001,
    CAT_DRAFT_NOT_CREATED = 10002,
    CAT_DRAFT_SHEET_VIEW = 10003,
    CAT_DRAFT_NOT_CURRENT = 10004,
    CAT_DRAFT_SHEET_CLIP = 10005,
    CAT_DRAFT_VIEW_FAILED = 10006
};

// One drawing as a draft. 0, or one of the codes above (each reported and
// counted as an error of the run). The item array is allocated here and
// belongs to the caller; count and items stay untouched by the failures
// before the sheet view is current (10001-10004), and hold the list built
// so far after 10005 and 10006.
int wr_draft_catia(cat_write_state *ws, int *model, int drawing_id, gco_data *entries, int count, void *unused,
                   int *n_items, cat_draft_view_item **items);
// One store VIEW as a CATIA view of the current draft: 0, or the code of
// the view creation or modification. *plane gets the view's new background
// plane. A layer filter that cannot be made or applied is reported only.
int wr_view_catia(cat_write_state *ws, int *model, gco_data *entries, int view_id, int *element, int drawing_id,
                  int *plane);
// The sheet view's clip box set to the drawing's extents: 0 or the code of
// the view modification.
int view_parms(cat_write_state *ws, int *model, int sheet_view, gco_data *entries, int drawing_id);

// The frame of a view's background plane: the rows of the view's
// model_to_draw turned back by the view's angle on its drawing (draw_angle
// when draw_data is 1, else 0), so that CATIA's turn of the plane by the
// angle gives the drawing's axes again; *degrees gets the angle. 2D
// elements of the view are written in this frame.
void cat_view_plane_frame(const view *v, double frame[3][3], double *degrees);

// Releases the items and empties the list.
void free_cat_draft_views(cat_draft_views *views);

#endif
