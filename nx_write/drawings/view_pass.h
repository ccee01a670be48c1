// The view pass after the drawings: each store view worth an NX view is
// made and placed on its drawing, its model entities erased where the view
// hid them, and its view-dependent entities made dependent in it, or laid
// on the drawing sheet when the view shows nothing of the model (a view
// holding view-dependent entities is still made when dimensions are to be
// associative or point-associative).
#ifndef QX_NX_WRITE_DRAWINGS_VIEW_PASS_H
#define QX_NX_WRITE_DRAWINGS_VIEW_PASS_H

#include "nx_write/drawings/view_erase.h"
#include "platform/nx_ugopen/uf_defs.h"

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

// Views sharing a number among entries [0, count) (the range of a pass):
// a later view of a name already met gets its drawing id appended; a later
// view of a number already met gets the number after the highest, and the
// view-dependent entries of the shared number are copied for it into a new
// array (*copies, malloc'ed, *ncopies entries, each owning its contents).
// The number of copies, or -1 when the array cannot be had.
int create_multi_view_ents(gco_data *entries, int count, gco_data **copies, int *ncopies);
// The copies of create_multi_view_ents over [first, last) placed after the
// store's entries (num_ents unchanged; *extra of them), view-space texts,
// dimensions and cross-hatchings moved onto their drawings and the other
// copies written. The result of the last move or write (0 all went well),
// or -1 when the copies cannot be held.
int process_multi_view_ents(const char *name, int first, int last, double scale, const double placement[12], int *extra,
                            gco_block *block);
// For entries [0, count), the number of the view each was moved out of by
// the last process_multi_view_ents (-1 for the others); null for count 0.
const int *moved_annotation_views(int count);
// Releases the `extra` entries after the store's num_ents (and forgets the
// views the moved annotations came from).
void release_multi_view_ents(gco_block *block, int extra);
// The model-space dimensions, texts and cross-hatchings of [first, end)
// (end counting the extra entries) erased and restyled in every placed
// view. The result of the last appearance call, or 0.
int process_view_ent_visibility(int first, int end, gco_block *block);

// The display settings of a drawing member view named view_name (for the
// messages): the trace-line and virtual-intersection widths outside 5 to
// 13 become -1; with full_hidden_line hidden lines are removed and made
// invisible, edges hide edges and smooth edges are solid, else hidden
// lines in font 1 become invisible; a visible-line font 0 becomes 1, a
// colour 0 becomes 7; interference curves shown, edges hidden by their own
// solid. 0 or the failing NX status.
int set_view_display_ug(tag_t view, const char *view_name, int full_hidden_line);

#endif
