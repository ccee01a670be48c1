// How store entities look in the drawing views written as CATIA V4 views:
// the whole-element list of the views an entity is erased in, and for model
// curves the portions (32 bytes each, tied to a view's background plane)
// that are hidden, cut by the view's depth clipping or drawn with another
// line type there. The next geometry record of the curve takes the portions
// over (kind 44).
#ifndef QX_CATIA4_WRITE_ENTITIES_VIEW_VISIBILITY_H
#define QX_CATIA4_WRITE_ENTITIES_VIEW_VISIBILITY_H

#include "catia4_write/file/write_state.h"

struct gco_data;
struct cat_draft_views;

enum { CAT_CRV_VIS_ITEM = 32 };

// Flags of a portion (bytes 4-7).
enum { CAT_CRV_VIS_SHOWN = 0, CAT_CRV_VIS_RESTYLED = 1, CAT_CRV_VIS_HIDDEN = 8 };

// view_vis_list started anew with one hidden entry for every drawing view
// the entity is erased in.
void build_view_vis_list(cat_write_state *ws, gco_data *entries, int count, int id, int n_drafts,
                         cat_draft_views *const *views);

// crv_vis_list started anew and filled for the CONIC, STRING or PCURVE id
// over every view of every draft: erased, depth clipped, per-view hidden
// ranges and line types of its display attributes (code 2: view number or
// -1 for all, start segment, start, end segment, end, font, 0 for a hidden
// range, thickness, colour).
void build_crv_view_vis(cat_write_state *ws, gco_data *entries, int count, int id, int n_drafts,
                        cat_draft_views *const *views);

// One portion (start to end in the entity's parameters) of a plane, hidden
// or shown; none when start is above end. The list is dropped whole when
// it cannot grow.
void add_crv_vis_portion(cat_write_state *ws, int type, int plane, int hidden, double start, double end);
// The whole curve hidden in the plane's view.
void add_crv_vis_hidden(cat_write_state *ws, int type, int plane);
// The shown portions of the plane drawn with the CATIA line type (one
// restyled whole-curve item when the plane has none).
void set_crv_vis_font(cat_write_state *ws, int plane, int line_type);

#endif
