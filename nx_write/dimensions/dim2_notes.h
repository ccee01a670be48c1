// NX notes from the texts of DIMENSION2 records: the store's character codes
// as NX note text, text blocks rebuilt as note lines with frames, scores,
// format codes and line breaks.
#ifndef QX_NX_WRITE_DIMENSIONS_DIM2_NOTES_H
#define QX_NX_WRITE_DIMENSIONS_DIM2_NOTES_H

#include "platform/nx_ugopen/uf_defs.h"

struct dim2_subtext;
struct gco_data;
struct Gco_char_block2;

const int NOTE_ROWS = 200;       // rows of a note's line list
const int NOTE_TEXT_ROWS = 100;  // rows that can hold text

// The NX text of one store character code into out (at least 10 bytes): 0,
// or -1 when a replacement was written.
int gco_char_to_ug_code(int code, char *out);
// Line breaks between the reference point and the sub-text, by direction
// ('y' horizontal, 'x' vertical, 'n' general).
int note_new_line_count(char direction, const dim2_subtext *sub, double rx, double ry);
// One note of the lines at (x - x offset, y - y offset, z): view-independent
// in the model, with the entity's colour and name. 0 or -1.
int create_note_from_lines_ug(const Gco_char_block2 *block, char **lines, int count, double x, double y, double z,
                              double x_offset, double y_offset, int drawing_id, tag_t *note);
// The text blocks of a DIMENSION2 entry as NX notes (drawing_id -1 for the
// model). 0, or -1 after a coordinate system or WCS failure; *note the last.
int wr_dim2_note_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *note);

// A text of the model realm is made in its block's plane: a coordinate
// system of the block's orientation at the origin becomes the WCS for the
// while (*csys), the WCS in force is kept (*saved). 0, or -1 after the
// message; nothing to undo on -1 but the coordinate system when *csys is set.
int switch_wcs_to_text_plane_ug(const double orient[3][3], tag_t *csys, tag_t *saved);
// An NX failure of the WCS handling: the message (format with the status
// and NX's text for it), the write error counted; -1.
int wcs_failure_ug(const char *format, int status);
// The kept WCS put back and the temporary coordinate system deleted: 0, or
// -1 after the message.
int restore_wcs_from_text_plane_ug(tag_t csys, tag_t saved);
// The lower-left corner of the drawing's extents, which drawing-realm
// positions are taken from; 0, 0 when drawing_id is not a drawing entry.
void drawing_offset_ug(gco_data *entries, int num_ents, int drawing_id, double *u, double *v);
// The notes created in this run so far.
int dim2_notes_created(void);
void reset_dim2_notes_ug(void);

#endif
