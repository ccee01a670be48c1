// An NX dimension read by stroking (RD_dimension2_stroke_UG, declared in
// nx_read/core/dimension_stroking.h): the steps of the read that tests and
// the rendering share.
#ifndef QX_NX_READ_STROKING_DIM2_STROKE_H
#define QX_NX_READ_STROKING_DIM2_STROKE_H

#include "nx_read/core/dimension_stroking.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "platform/nx_ugopen/uf_drf.h"

struct dimension2;
struct dim2_reorient;

// 1 in *flag when the NX Open dimension is a reference dimension or its
// tolerance type is 13 (a reference diameter); the flag is left for an
// object that is no dimension. Always 0.
int check_dim_reference_type(tag_t tag, int *flag);

// The DIMENSION2 kind of an NX dimension type: dim_type and the code that
// picture_number (dim_type * 100 + code) takes. 0, or -1 for a type
// without a mapping (undefined: -1 and -1).
int dim2_stroke_type_codes(int nx_type, int *dim_type, int *code);

// The record's type, kind, sub_type 99 and picture_number by the NX type;
// a type without a mapping is made undefined with an error for the tag and
// read_status 1.
void dim2_stroke_set_kind(dimension2 *record, int nx_type, tag_t tag);

// What one read knows while it runs.
struct dim2_stroke_state {
    tag_t tag;
    int subtype;
    gco_data *entries;
    int entry;
    tag_t part;  // the display part
    dimension2 *record;
    nx_drf_prefs prefs;
    double base_angle;  // radians
    double text_height;
    int reference_diameter;
    int display_instance;
    int nx_type;
    double M[9];  // the annotation matrix, rows
    tag_t own_matrix;
    int reoriented;
    int text_rotated;
    int first_stroke;  // graphics index after the arrows
    int cfw[3];
    dim2_reorient *reorient;  // while re-oriented into a view, else null
};

// The reading order of n texts: by origin y from the top, then texts on one
// baseline (y within 1e-5) from the left, exchanging positions of `order`
// as NX's reader does.
void dim2_stroke_reading_order(const UF_DRF_draft_aid_text_info_t *texts, int n, int *order);
// The kind of each position of `order` ("DIM", "FCF", "TXT" or null): only
// the first position of a run of equal kinds carries it.
void dim2_stroke_text_kinds(const UF_DRF_draft_aid_text_info_t *texts, const int *order, int n, const char **kinds);
// The PMI polyline text of the positions: each kind opens with "\w" (after
// "\x", and "\n" when the baseline changed by more than 1e-5), a position
// without one is joined by a blank, then its literal. A new string, or
// null when memory runs out.
char *dim2_stroke_polyline_text(const UF_DRF_draft_aid_text_info_t *texts, const int *order, const char *const *kinds,
                                const char *const *literals, int n);
// A text line as it is rendered: a reference diameter's type-5 line gets
// "(" in front and ")" behind unless it holds them. A new string with room
// for 5 characters more, or null.
char *dim2_stroke_render_line(const char *line, int reference_diameter, int text_type);

// Renders hole callout lines with the dimension's first text as their
// layout, raised by 1.3 text heights a line when that text shows any
// character but blanks, into strokes of the record: 0, or 1 with the record
// freed when the texts cannot be read.
int dim2_stroke_render_hole_callout(dim2_stroke_state *state, char **lines, int nlines);
// The rendering of the dimension's texts (and its hole callout) into
// strokes: 0, or 1 with the record freed (the state's record null).
int dim2_stroke_render_texts(dim2_stroke_state *state);
// The strokes of `pen` into the record, turned by minus the base angle
// from first_stroke on when text_rotated: 0. When there is nothing, no
// stroke and no graphic: the record freed, the entry's attributes dropped
// with pmi_attr, "No render info returned" and 1.
int dim2_stroke_finish_render(dim2_stroke_state *state, const pen_data *pen);

#endif
