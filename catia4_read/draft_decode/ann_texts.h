// The texts of V4 annotation elements: the interface routine that gives one
// text with its characters, font, placement, metrics and pen, the free texts
// of simple texts and texts with leader (placed by their anchor or by their
// text layout), and the readers of one text item of sub-record 165 and of
// the text layout of sub-record 166. Characters are the model's bytes
// (EBCDIC in MVS models); lengths in model units, angles as stated.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_TEXTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_TEXTS_H

#include "catia4_read/draft_decode/ann_values.h"

// Item kinds by kind index 0 to 10 (0 the main text, kind 9).
enum { ANN_TEXT_KIND_INDEXES = 11 };
int ann_item_kind_of_index(int index);

// One text as the drafts reader takes it. chars holds at most
// ANN_TEXT_CHARS characters, not terminated within count.
struct ann_text_desc {
    int type_code;
    int count;
    char chars[ANN_TEXT_CHARS + 1];
    char font[5];
    int mode;  // 1 linear, 2 circular
    double positions[4];
    double metrics[5];  // length, height, slant, character spacing, angle (degrees)
    int flags[5];
    double thickness;
    int colour, texture;
    // A simple text or text with leader of one text: its positioning code
    // (1 to 9, the anchor's place on the text's box: 1, 2, 3 top, middle,
    // bottom of the left side, 4 to 6 of the centre, 7 to 9 of the right
    // side) and its anchor, where V4 shows that place; 0 for every other
    // text (and a code outside 1 to 9).
    int anchor_code;
    double anchor[2];
};

// CATIA V4 interface form: every argument by pointer, the first not read,
// the element by its id; status 0, 1994 (not readable), or 1995 (a type
// without texts). Dimension texts (types 1 to 6) are the placed items of
// their value block, the item code reduced by 100 while above 100.
void get_ann_text_catia(const int *context, const int *jent, const int *text_number, ann_text_desc *out, int *status);
// The 4-character font code of a font id (blanks when the map has none).
void ann_font_code(int font_id, char out[5]);
// A text of a simple text or text with leader at an element offset.
int get_ann_free_text_catia(int offset, int text_number, ann_text_desc *out);
// The scale of the view whose plane holds the annotations decoded next (1
// for the drawing's own plane): V4 sizes texts in sheet units wherever
// they lie, so the offset from a text's anchor to its box centre is the
// sheet length divided by the scale in the view's space.
void set_ann_view_scale(double scale);

// The attributes of one text item (occurrence from 1 of its kind index).
struct ann_text_attr {
    int found;
    int code_a, font_id;
    char font_name[9];
    double height;
    int code_b;
    char mark[2];
    int code_c;
    double thickness[3];
    int colour[3];
    double length;
    int anchor, alignment;
};
int get_ann_text_attr_catia(int offset, int kind_index, int occurrence, ann_text_attr *out);
// Its characters: at most ANN_TEXT_CHARS are copied (a longer item writes
// the overflow line to the progress file); count is the number copied.
int get_ann_text_string_catia(int offset, int kind_index, int occurrence, int *count, char *chars);
// The text layout: for up to capacity texts their line number, character
// count and text index (0-based); *filled gets the number of entries.
int get_ann_text_layout_catia(int offset, int capacity, int lines[], int counts[], int indexes[], int *filled);

// Lines and sub texts of a text kind (index 0 to 12; 11 and 12 have none):
// CATIA V4 interface form, the first two arguments the caller's context and
// the element id; status 0 or 1994. Every line has one sub text, the item
// of its kind whose occurrence is the line number.
void get_ann_text_line_count_catia(const int *context, const int *jent, const int *unused, const int *kind_index,
                                   int *count, int *status);
void get_ann_sub_text_count_catia(const int *context, const int *jent, const int *unused, const int *kind_index,
                                  const int *line, int *count);
// The sub text reference: a tag of the caller's, the kind index, the line
// number and the sub text number.
void get_ann_sub_text_flags_catia(const int *context, const int *jent, const int reference[4], int *flag, int *present,
                                  int *status);
void get_ann_sub_text_string_catia(const int *context, const int *jent, const int reference[4], int *count, char *chars,
                                   int *status);
void get_ann_sub_text_attr_catia(const int *context, const int *jent, const int reference[4], ann_text_attr *out,
                                 int *status);

#endif
