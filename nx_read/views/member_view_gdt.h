// GD&T shown in a member view of a drawing, placed on its sheet where the
// view shows it; the drawings reader calls it for each sheet it reads.
#ifndef QX_NX_READ_VIEWS_MEMBER_VIEW_GDT_H
#define QX_NX_READ_VIEWS_MEMBER_VIEW_GDT_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// NX draws the texts, frame curves and hatching of a GD&T display instance
// shown in a member view on the drawing's sheet at the model point they
// stand for. Every entry from `first` on of the sheet of `drawing` (realm
// 'd') read from such an object is taken through its view's transform, as
// the view shows the model: sheet = view origin + view scale x (the view's
// turned axes . model point in drawing units). The member view's VIEW entry
// (read before the sheet) gives the transform; a view without one leaves
// its objects as read. The number of entries moved.
int place_member_view_gdt_on_sheet(gco_block *store, int first, tag_t drawing, int unit_code);

#endif
