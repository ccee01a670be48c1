// Drafts of a CATIA V4 model into the store: one DRAWING entry per draft of
// the current workspace that the draft mask selects and one VIEW entry per
// view, each view with its visibility bit mask. DRAWING view_ids and VIEW
// drawing_id are CATIA element ids; DRAWING and VIEW numbers are background
// plane numbers (the drawing's own only after the drawing-equivalent view
// merge, asked for by QXC_DEV).
#ifndef QX_CATIA4_READ_DRAFTING_DRAFTS_H
#define QX_CATIA4_READ_DRAFTING_DRAFTS_H

struct gco_data;

// Views of one draft read at most.
enum { CAT_DRAFT_MAX_VIEWS = 100 };

// One draft: the DRAWING and its VIEWs written at *count on (the caller
// keeps room for them, else the draft is refused with an error line),
// count written back and the drawing's GCO id appended to the drawing
// list. bits: the bit count of the visibility masks (the store's capacity).
// 0 when read or not selected; -1 when a view could not be read (the
// drawing keeps the views read before it) or the store has no room.
int RD_draft_CATIA(int model, int draft, gco_data **entries, int *count, int bits, int *draft_count, int **draft_ids);
// The next draft of the current workspace after *current (0 first); end 1
// when none is left; ier 1994 when the drafting table cannot be built. A
// draft without views belongs to every workspace.
void next_cat_draft(void *context, const int *current, int *next, int *end, int *ier);
// The drafts of the current workspace that the draft mask selects and
// (views) the views they hold: what a read without drafts leaves out.
int count_cat_drafts_left_out(int model, int *views);
// The layer filter of a view: mode 0 with one flag per layer (1 shown), any
// other mode for all layers (a view without a filter). ier 0, or 1994 when
// the filter cannot be read.
void circfi(const int *model, const int *view, int *mode, unsigned char flags[256], int *ier);
// The view of the drawing that stands for its sheet: the first view of its
// list whose extents hold every other view's, not shown and at scale 1;
// -1 when none qualifies. 0.
int get_draw_equiv_view(gco_data *entries, int count, int drawing, int *view_gco);
// Merges that view into the drawing: the drawing takes its plane number,
// the other views move by -tr, the view is erased. 0.
int merge_view_draw(gco_data *entries, int count, int drawing, int view_gco, const double tr[2]);

#endif
