// One sub-text of a dimension text stroked character by character: each
// character becomes a PMI note at its place in the row, is stroked by the
// note frame and comes back into the annotation plane as "render txt" line
// graphics (type 12) of a dimension record. Characters are spaced by their
// stroked extents along the row, so proportional glyphs of any font line up.
#ifndef QX_PLUGIN_PMI_TEXT_ROWS_H
#define QX_PLUGIN_PMI_TEXT_ROWS_H

#include "plugin/pmi/tess_frame.h"

struct dimension2;

// The working record of one character's note.
struct note_builder {
    PMIAttrNote *note;
    double *origin;  // model space
    double *x_direction;
    double *y_direction;
    void *extra;  // freed with the builder; null here
    char name[256];
    int32_t unread[4];
};

// Fills the builder (heap copies of the three points) and the note's shared
// members: name the builder's buffer, id 1, kind 1, origin, origin + x
// direction, origin + y direction, values_per_point 2, no text items and no
// tessellation. 0, or -1 without memory (nothing to free).
int make_note_builder(note_builder *builder, const double origin[3], const double x_direction[3],
                      const double y_direction[3], PMIAttrNote *note);
void free_note_builder(note_builder *builder);

// The note text of one GCO character (the code as an unsigned byte): the
// character, or the font change "<F" n ">" (n a byte 1 to 9), "<c>" (the
// next character circled) and "<s>S" escapes of the note frame. text holds
// at least 16 bytes. 0; -1 with "?" for a code that is skipped (control
// codes other than the newline, 189 and above).
int gco_char_to_stroke_text(int code, char *text);

// Turns the plane's x and y axes about its normal by angle (radians): x
// becomes cos a x + sin a y, y becomes cos a y - sin a x.
void rotate_axes_about_z(double angle, double x_axis[3], double y_axis[3], double z_axis[3]);

// Strokes sub-text `stxt` of text `text` of source from start (annotation
// plane) and appends its segments to target (the same record or another)
// as type-12 lines. The extents (in/out) widen by the stroked points. 0, or
// -1 for a sub-text without text (nothing added).
int stroke_stxt_row(dimension2 *source, dimension2 *target, const double start[3], int text, int stxt, double *max_x,
                    double *max_y, double *min_x, double *min_y);
// The same walk for the extents alone.
int measure_stxt_row(dimension2 *source, const double start[3], int text, int stxt, double *max_x, double *max_y,
                     double *min_x, double *min_y);

#endif
