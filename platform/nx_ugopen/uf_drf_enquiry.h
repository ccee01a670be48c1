// Enquiries of drafting objects the annotation readers make beside their
// texts and runs: what the stand-in does not model answers "none" in the
// form each call has for it.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DRF_ENQUIRY_H
#define QX_PLATFORM_NX_UGOPEN_UF_DRF_ENQUIRY_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#ifdef __cplusplus
extern "C" {
#endif

// A weld symbol's data (the stand-in's own record, never filled): a
// drafting label answers NX_ERR_NOT_WELD, a PMI label NX_ERR_NOT_WELD or,
// for a line weld, 0 and an empty record (released with UF_free), any
// other drafting object NX_ERR_WRONG_TYPE.
typedef struct UF_DRF_weld_symbol_s {
    int reserved;
} UF_DRF_weld_symbol_t;
int UF_DRF_ask_weld_symbol(tag_t label, UF_DRF_weld_symbol_t **weld);
// Whether the work part's drawings hold their view updates back: never in
// the stand-in (0). NX_ERR_NO_PART without a work part.
int UF_DRF_ask_suppress_view_update(int *suppress);
// Whether a dimension is a reference dimension: the stand-in makes none
// (false). NX_ERR_WRONG_TYPE for what is no dimension.
int UF_DRF_ask_dim_reference_type(tag_t dimension, logical *is_reference);
// Whether a drafting object or dimension has an associative origin: the
// stand-in keeps origins as points only (false).
int UF_DRF_has_associative_origin(tag_t object, logical *has_origin);
// Line `segment` (from 1) of a text run of UF_DRF_ask_ann_data: its text
// (the caller's to UF_free), its size in bytes and its length in 64ths of a
// character as uc5574 gives it. NX_ERR_BAD_ARGUMENT for a segment outside
// the run.
int UF_DRF_ask_text_data(int segment, const int ann_data[10], char **text, int *size, int *length);

// An arrowhead of an arrow run of UF_DRF_ask_ann_data: its type (as the
// assorted parts give them, 1 filled ... 7 triangle), whether it is filled
// (types 1 and 4), its point in the object's plane, its angle (radians),
// included angle (radians, MPR[28] "Arrowhead Included Angle"), length
// (MPR[6] "Arrow Size") and height across (2 x length x tan(included / 2)).
typedef struct UF_DRF_arrow_info_s {
    int type;
    int filled;
    double origin[2];
    double angle;
    double included_angle;
    double height;
    double length;
} UF_DRF_arrow_info_t;
int UF_DRF_ask_arrow_data(const int ann_data[10], UF_DRF_arrow_info_t *arrow);

// An ID symbol: its type (1 to 10), leader mode, origin (absolute), size
// (MPR[11] "ID Symbol Size") and texts; released with UF_DRF_free_idsymbol.
typedef struct UF_DRF_id_symbol_info_s {
    int type;
    int leader_mode;
    double origin[3];
    double size;
    char upper[133];
    char lower[133];
} UF_DRF_id_symbol_info_t;
int UF_DRF_ask_id_symbol_info(tag_t symbol, UF_DRF_id_symbol_info_t **info);
int UF_DRF_free_idsymbol(UF_DRF_id_symbol_info_t **info);
// The outline an ID symbol is drawn with, in its plane: lines (start and
// end points) and arcs (centre, radius, start and end angle, radians), two
// arrays for UF_free (null when empty). The stand-in draws the outlines of
// types 1 to 4; other types have none.
typedef struct UF_DRF_symbol_line_s {
    double start[2];
    double end[2];
} UF_DRF_symbol_line_t;
typedef struct UF_DRF_symbol_arc_s {
    double centre[2];
    double radius;
    double start;
    double end;
} UF_DRF_symbol_arc_t;
int UF_DRF_ask_id_symbol_geometry(tag_t symbol, int *num_lines, UF_DRF_symbol_line_t **lines, int *num_arcs,
                                  UF_DRF_symbol_arc_t **arcs);

// A user-defined symbol (type 25, UF_draft_user_symbol_subtype): a little
// drawing of a symbol font placed at an anchor point. Its font: one or
// more entries, each with its anchor code (the font anchor X = code >> 7,
// Y = code - 128 X) and its stroke points, each a pen status (1 moves, 0
// draws) and x, y in font units (127 to one scale length). The entries and
// their points are one block, released with UF_DRF_free_font.
#define UF_DRF_UD_SYMBOL_NAME_BUFSIZE 64
#define UF_DRF_UD_SYMBOL_ANCHOR_MAX 16383
typedef struct UF_DRF_ud_symbol_point_s {
    int pen_status;
    double x;
    double y;
} UF_DRF_ud_symbol_point_t;
typedef struct UF_DRF_ud_symbol_font_info_s {
    int anchor;
    int num_points;
    UF_DRF_ud_symbol_point_t *points;
} UF_DRF_ud_symbol_font_info_t;
// NX_ERR_WRONG_TYPE for anything but a user-defined symbol.
int UF_DRF_ask_ud_symbol_font_info(tag_t symbol, int *num_entries, UF_DRF_ud_symbol_font_info_t **entries);
int UF_DRF_free_font(int num_entries, UF_DRF_ud_symbol_font_info_t **entries);
// Its name, anchor point (absolute; on a drawing, the drawing's
// coordinates), angle (degrees) and the two scale lengths along its x and
// y (part units). NX_ERR_WRONG_TYPE for anything but a user-defined symbol.
typedef struct UF_DRF_symbol_data_s {
    char symbol_name[UF_DRF_UD_SYMBOL_NAME_BUFSIZE];
    double anchor_point[3];
    double angle;
    double length;
    double height;
} UF_DRF_symbol_data_t;
int UF_DRF_ask_symbol_data(tag_t symbol, UF_DRF_symbol_data_t *data);
// The stand-in's own: makes a user-defined symbol in the work part (the
// writers make none; tests and the example parts do), in the WCS XY plane
// with its anchor given in WCS coordinates (in the drawing display on the
// current drawing, in its coordinates), as a drafting object of the part's
// preferences. NX_ERR_BAD_ARGUMENT for a name longer than 63 bytes, a scale
// length not above 0, no entries, an anchor code above
// UF_DRF_UD_SYMBOL_ANCHOR_MAX, a pen status other than 0 and 1 or a value
// that is not finite.
typedef struct nx_test_ud_symbol_s {
    const char *name;
    double anchor[3];
    double angle;
    double length;
    double height;
    int num_entries;
    const UF_DRF_ud_symbol_font_info_t *entries;
} nx_test_ud_symbol_t;
int nx_test_create_ud_symbol(const nx_test_ud_symbol_t *symbol, tag_t *made);

// A label's leaders and arrowheads in absolute coordinates: per leader its
// segments (six values each: start and end points), per arrowhead its type,
// fill, point, angle (radians, in the label's plane) and length; the
// origin and the text-above-leader option. Released with UF_DRF_free_label.
// A PMI label's (or line weld's) leaders lie in its annotation plane.
// NX_ERR_WRONG_TYPE for anything but a label.
typedef struct UF_DRF_label_arrow_s {
    int type;
    int filled;
    double origin[3];
    double angle;
    double size;
} UF_DRF_label_arrow_t;
typedef struct UF_DRF_label_leader_s {
    int num_segments;
    double *segments;
} UF_DRF_label_leader_t;
typedef struct UF_DRF_label_info_s {
    double origin[3];
    int text_above;
    int num_leaders;
    UF_DRF_label_leader_t *leaders;
    int num_arrows;
    UF_DRF_label_arrow_t *arrows;
} UF_DRF_label_info_t;
int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t **info);
int UF_DRF_free_label(UF_DRF_label_info_t **info);

// A GD&T symbol's leaders and arrowheads as drawn and its text entry, as
// UF_DRF_ask_draft_aid_text_info gives it. The stand-in keeps a GD&T
// symbol's leader point but draws no leader, so none, except for the first
// symbol of a display instance: one leader from the instance's attach
// point to the symbol's origin with an arrowhead at the point. Released with
// UF_DRF_free_gdtsymbol. NX_ERR_WRONG_TYPE for anything but a GD&T symbol.
typedef struct UF_DRF_gdt_symbol_info_s {
    UF_DRF_label_info_t leader_info;
    int num_text;
    UF_DRF_draft_aid_text_info_t *text;
} UF_DRF_gdt_symbol_info_t;
int UF_DRF_ask_gdt_symbol_info(tag_t symbol, UF_DRF_gdt_symbol_info_t **info);
int UF_DRF_free_gdtsymbol(UF_DRF_gdt_symbol_info_t **info);

// What a dimension, label or ID symbol is attached to, one item each: the
// objects (either may be NULL_TAG), the view, how the point is taken
// (UF_DRF_end_point, UF_DRF_arc_center ...; 0 a drawing position), its
// modifier and the point (absolute). A dimension gives an item per object
// it measures; a label or ID symbol pointing at a drawing position one
// item without objects, one pointing at an object NX_ERR_NOT_SUPPORTED (the
// stand-in keeps its leader's point, not the object); a note none. An
// array for UF_free.
typedef struct UF_DRF_assoc_item_s {
    tag_t object1;
    tag_t object2;
    tag_t view;
    int assoc_type;
    int assoc_modifier;
    double point[3];
} UF_DRF_assoc_item_t;
int UF_DRF_ask_associativity_data(tag_t object, int *num_items, UF_DRF_assoc_item_t **items);

// The texts of a dimension: its lines (value text, appended and tolerance
// texts) as the main text and no dual text; each array one block for
// UF_free (null when empty). NX_ERR_WRONG_TYPE for what is no dimension.
int UF_DRF_ask_dimension_text(tag_t dimension, int *num_main, char ***main_text, int *num_dual, char ***dual_text);

// An ordinate origin (dimension subtype 18): its positive quadrant, origin
// display, name, arrow display, the font its name is lettered in (MPI[89])
// and the object structure it was made of; into the caller's record.
// NX_ERR_WRONG_TYPE for anything else.
typedef struct UF_DRF_ordorigin_info_s {
    int quadrant;
    int origin_display;
    char name[31];
    int arrow_display;
    int symbol_font;
    int num_objects;
    UF_DRF_object_t objects[2];
} UF_DRF_ordorigin_info_t;
int UF_DRF_ask_ordorigin_info(tag_t origin, UF_DRF_ordorigin_info_t *info);

// The associative origin of a drafting object or dimension: the stand-in
// keeps none (UF_DRF_has_associative_origin answers false), so a live one
// answers NX_ERR_NOT_FOUND. The record is the stand-in's own.
typedef struct UF_DRF_assoc_origin_s {
    int origin_type;
    tag_t associated_view;
} UF_DRF_assoc_origin_t;
int UF_DRF_ask_associative_origin(tag_t object, UF_DRF_assoc_origin_t *origin_data, double origin[3]);

#ifdef __cplusplus
}
#endif

#endif
