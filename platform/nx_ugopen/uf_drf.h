// Drafting objects of the NX stand-in: notes made in the model (type 25
// subtype 1), their read-back, the drafting preferences of the part and of
// each drafting object, the character settings and the creation widths.
// labels and GD&T symbols with one leader, ID symbols, assorted-parts
// dimensions and drafting aids, crosshatches, and the annotation runs every
// one of them answers. Other dimensions are not made yet.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DRF_H
#define QX_PLATFORM_NX_UGOPEN_UF_DRF_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#ifdef __cplusplus
extern "C" {
#endif

// Types and subtypes of drafting objects (type 25, UF_drafting_entity_type).
#define UF_draft_note_subtype 1
#define UF_draft_label_subtype 2
#define UF_draft_id_symbol_subtype 3
#define UF_draft_gdt_symbol_subtype 4
#define UF_draft_centerline_subtype 5
#define UF_draft_crosshatch_subtype 6
#define UF_draft_assorted_parts_subtype 7
#define UF_draft_user_symbol_subtype 10
// The writers give their drafting creation width to subtype 7.
#define UF_draft_text_subtype 7
// Dimensions are type 26 (UF_dimension_type); the part's font table type 27.
#define UF_DRF_horizontal_subtype 1
#define UF_dim_assorted_parts_subtype 15  // * the stand-in's own

// Sizes of the preference arrays and of the symbol texts.
#define UF_DRF_MPI_COUNT 100
#define UF_DRF_MPR_COUNT 70
#define UF_DRF_SYMBOL_BUFSIZE 27
// Character settings of uf5523 / uf5524: the first real is the slant in
// degrees; the others are kept as given.
#define UF_DRF_CHAR_INTS 10
#define UF_DRF_CHAR_REALS 10
// Rows of uc5540 and uc5574: 132 characters and the terminator.
#define UF_DRF_NOTE_ROW_BUFSIZE 133

typedef struct UF_DRF_draft_aid_text_info_s {
    int text_type;  // 1 user text
    int num_lines;
    char **text;
    int font;  // position in the part's font table, from 1
    double origin[3];
    // The text box as laid out: its length along the text, its height, and
    // the distance from the origin (the first line's baseline) to its top.
    double length;
    double height;
    double distance;
    // The lettering the text is drawn with: the character size, its aspect
    // ratio (width over height) and the gap factor.
    double size;
    double aspect_ratio;
    double gap;
} UF_DRF_draft_aid_text_info_t;

// Notes. In the modelling display the origin is given in WCS coordinates
// and the note lies in the WCS XY plane (its matrix is the WCS's). In the
// drawing display it lies on the current drawing: the origin is given in
// the drawing's coordinates, its matrix is the identity and it depends on
// the drawing's sheet view ("<NAME>@0"); without a current drawing every
// creating call answers NX_ERR_NO_DRAWING. A note takes a copy of the part's
// drafting preferences and the creation width of type 25 subtype 1 (or of
// type 25, else the part's default).
//
// Lines are kept byte for byte, with their markup. In text mode 1 they must
// be UTF-8 (else NX_ERR_BAD_ARGUMENT). Orientation 0 (horizontal) only.
int UF_DRF_create_note(int num_lines, char *text[], double origin[3], int orientation, tag_t *note);
// A note from rows of 133 bytes, each ended by a zero within its row; a row
// of 133 characters gives NX_ERR_TEXT_TOO_LONG and no note.
int uc5540(int num_lines, const char lines[][UF_DRF_NOTE_ROW_BUFSIZE], const double origin[3], tag_t *note);
// A Kanji note: `codes` holds per line its character count and one row x 100
// + cell code per character (rows and cells 1 to 94), then a closing 0; at
// most 1000 integers in all. The codes are kept; the note's text reads back
// one line per code line, each character as "<K%d>" with its code. The
// angle (radians) and the character height and width go to the note's own
// preferences (text angle, drafting aid text size and aspect).
int uf5505(const int *codes, int zero1, int one, double angle, const double origin[3], int zero2, double height,
           double width, double spacing, tag_t *note);
// uf5506 gives back a Kanji note's codes as uf5505 took them (closing 0
// included; at most UF_DRF_KANJI_CODES_MAX integers), the density code (0)
// and size factor (1) uf5505 takes, its angle (radians), its origin (the
// note's absolute point; on a drawing, the drawing's coordinates), a value
// not used (0), the character height and width and the spacing it was
// made with. A note made of text NX_ERR_WRONG_TYPE.
#define UF_DRF_KANJI_CODES_MAX 1000
int uf5506(tag_t note, int codes[UF_DRF_KANJI_CODES_MAX], int *density, int *size_factor, double *angle,
           double origin[3], int *unused, double *height, double *width, double *spacing);

// What a leader points at. Attach type 1 uses the object (and its view,
// association type and modifier); attach type 2 a drawing position.
typedef struct UF_DRF_object_s {
    tag_t object_tag;
    tag_t object_view_tag;
    int object_assoc_type;
    int object_assoc_modifier;
    tag_t object2_tag;
    double assoc_dwg_pos[2];
} UF_DRF_object_t;
// Clears the structure (tags 0, types 0, position 0).
int UF_DRF_init_object_structure(UF_DRF_object_t *object);
// The session's text-above-leader option (0 to 8) for labels made next.
int UF_DRF_set_text_above_leader(int option);
int UF_DRF_ask_text_above_leader(int *option);
// A label: rows of 133 bytes as uc5540 takes them, the text origin in WCS
// coordinates (the label lies in the WCS XY plane like a note), the leader's
// attach type (1 or 2), what it points at (attach type 1 needs an alive
// object_tag) and its point in WCS coordinates. It takes the part's
// preferences and the text-above-leader option in force.
int UF_DRF_create_label(int num_lines, const char text[][UF_DRF_NOTE_ROW_BUFSIZE], const double origin[3],
                        int attach_type, const UF_DRF_object_t *object, const double leader_pos[3], tag_t *label);
// A GD&T symbol: as a label, with a leader type (1 none: the leader point
// is kept but not drawn) and a frame corner (0) in place of the option.
int UF_DRF_create_gdt_symbol(int num_lines, const char text[][UF_DRF_NOTE_ROW_BUFSIZE], const double origin[3],
                             int leader_type, int attach_type, const UF_DRF_object_t *object,
                             const double leader_pos[3], int frame_corner, tag_t *symbol);
// The leader of a label or GD&T symbol: attach type, point (absolute
// coordinates) and the text-above-leader option it was made with.
// NX_ERR_WRONG_TYPE for other objects.
int UF_DRF_ask_leader_of_label(tag_t label, int *attach_type, double leader_pos[3], int *text_above);

// An ID symbol (a balloon): symbol type 1 to 10, its upper and lower text
// (each at most 132 characters; the lower may be empty), its origin in WCS
// coordinates (it lies in the WCS XY plane), leader mode 1 (no leader) or
// 2, the attach type (1 an object, 2 a drawing position) with what it
// points at, and the leader's point in WCS coordinates. Its text reads back
// as one line, or two when the lower text is not empty.
int UF_DRF_create_id_symbol(int type, const char *upper, const char *lower, const double origin[3], int leader_mode,
                            int attach_type, const UF_DRF_object_t *object, const double model_pos[3], tag_t *symbol);
// The symbol type and leader mode of an ID symbol (NX_ERR_WRONG_TYPE for
// other objects).
int UF_DRF_ask_id_symbol_kind(tag_t symbol, int *type, int *leader_mode);

// Assorted parts: free arcs, polylines, arrows and texts given in the WCS
// XY plane, made into one dimension (type 26) or drafting aid (type 25)
// that lies in that plane. Each list is cleared by its initialiser and
// filled by the caller; the creating calls copy what they are given.
typedef struct UF_DRF_assortpart_arc_s {
    int num_arcs;
    int *arc_kinds;    // 1 per arc
    double *arc_data;  // per arc: centre x, y, radius, start and end angle (radians)
} UF_DRF_assortpart_arc_t;
typedef struct UF_DRF_assortpart_line_s {
    int num_lines;      // polylines
    int *num_segments;  // per polyline
    double *segments;   // per segment x1, y1, x2, y2; the polylines one after the other
} UF_DRF_assortpart_line_t;
typedef struct UF_DRF_assortpart_arrow_s {
    int num_arrows;
    int *arrow_types;    // 1 filled, 2 open, 3 cross, 4 dot, 5 circle, 6 none, 7 triangle
    double *arrow_data;  // per arrow x, y, angle (radians)
} UF_DRF_assortpart_arrow_t;
typedef struct UF_DRF_assortpart_text_s {
    int num_texts;
    int *num_lines;   // 1 per text
    double *origins;  // per text x, y
    char **texts;     // a text may be empty
} UF_DRF_assortpart_text_t;
int UF_DRF_init_assortpart_arc(UF_DRF_assortpart_arc_t *arcs);
int UF_DRF_init_assortpart_line(UF_DRF_assortpart_line_t *lines);
int UF_DRF_init_assortpart_arrow(UF_DRF_assortpart_arrow_t *arrows);
int UF_DRF_init_assortpart_text(UF_DRF_assortpart_text_t *texts);
// NX_ERR_BAD_ARGUMENT for a list that does not hold together (counts
// against arrays, a polyline without segments, an arrow type outside 1 to
// 7, a text of other than one line, values not finite) or nothing at all.
int UF_DRF_create_assortpart_dim(const UF_DRF_assortpart_arc_t *arcs, const UF_DRF_assortpart_arrow_t *arrows,
                                 const UF_DRF_assortpart_line_t *lines, const UF_DRF_assortpart_text_t *texts,
                                 tag_t *dimension);
int UF_DRF_create_assortpart_aid(const UF_DRF_assortpart_arc_t *arcs, const UF_DRF_assortpart_arrow_t *arrows,
                                 const UF_DRF_assortpart_line_t *lines, const UF_DRF_assortpart_text_t *texts,
                                 tag_t *aid);
// Read-back of an assorted-parts object's lists (in its plane), into lists
// the call allocates; UF_DRF_free_assortpart releases them. Its texts also
// read back as the lines of UF_DRF_ask_draft_aid_text_info.
int UF_DRF_ask_assortpart(tag_t object, UF_DRF_assortpart_arc_t *arcs, UF_DRF_assortpart_arrow_t *arrows,
                          UF_DRF_assortpart_line_t *lines, UF_DRF_assortpart_text_t *texts);
int UF_DRF_free_assortpart(UF_DRF_assortpart_arc_t *arcs, UF_DRF_assortpart_arrow_t *arrows,
                           UF_DRF_assortpart_line_t *lines, UF_DRF_assortpart_text_t *texts);

// Read-back. A note (or a label or GD&T symbol) gives one text (type 1) with its lines, the font of its
// drafting aid text preference and its origin (absolute coordinates).
// NX_ERR_BAD_TAG for a dead tag, NX_ERR_WRONG_TYPE for anything not a note.
int UF_DRF_ask_draft_aid_text_info(tag_t draft_aid, int *num_text, UF_DRF_draft_aid_text_info_t **text_info);
int UF_DRF_free_text(int num_text, UF_DRF_draft_aid_text_info_t **text_info);
// The annotation runs of a drafting object or dimension, one per call:
// lines (data type 1), arcs (2, about ann_origin of radius radius_angle),
// texts (3, radius_angle the text angle in degrees) and arrows (4, at
// ann_origin, radius_angle the arrow's angle in radians, the form its arrow
// type as the assorted parts give them), in that order, each kind only when
// search_mask (lines, arcs, texts, arrows) selects it. Start with
// *cycle_flag 0; each call answers the next run and sets *cycle_flag to its
// place (from 1), and sets it to 0 when there is no more. ann_origin is in
// the object's plane. A note, label, GD&T symbol or ID symbol has one text
// run of its lines; a label its leader (form 5) with its arrowhead, an ID
// symbol its balloon (form 9: circles for types 1 and 2, squares for 3 and
// 4, with the dividing line of 2 and 4) and, in leader mode 2, its leader;
// assorted parts a line run per polyline, an arc run per arc (form 4), a
// text run per text and an arrow run per arrow, as made; a crosshatch one
// run of its hatch lines (form 1, the stand-in's own).
#define UF_DRF_ANN_LINES 1
#define UF_DRF_ANN_ARCS 2
#define UF_DRF_ANN_TEXT 3
#define UF_DRF_ANN_ARROW 4
#define UF_DRF_FORM_HATCH 1  // * the stand-in's own
#define UF_DRF_FORM_EXTENSION 3
#define UF_DRF_FORM_DIMENSION 4
#define UF_DRF_FORM_LEADER 5
#define UF_DRF_FORM_ADDED 9
int UF_DRF_ask_ann_data(tag_t *annotation, const int search_mask[4], int *cycle_flag, int ann_data[10],
                        int *ann_data_type, int *ann_data_form, int *num_segments, double ann_origin[2],
                        double *radius_angle);
// Segment *line_segment (from 1) of a line run: x1, y1, x2, y2.
int UF_DRF_ask_ann_line_seg_ends(int *line_segment, int ann_data[10], double line_endpoints[4]);
// Segment *arc_segment (from 1) of an arc run: its start and end angle
// (radians, counterclockwise in the object's plane).
int UF_DRF_ask_ann_arc_seg_angles(int *arc_segment, int *ann_data, double arc_angles[2]);
// Segment `segment` (from 1) of a text run: its text (cut to 132
// characters) and its length in 64ths of a character, markup not counted.
int uc5574(int segment, const int ann_data[10], char text[UF_DRF_NOTE_ROW_BUFSIZE], int *length);

// Drafting preferences of one drafting object: a copy of the part's taken
// when it was made; setting them changes that object only.
int UF_DRF_ask_object_preferences(tag_t object, int mpi[UF_DRF_MPI_COUNT], double mpr[UF_DRF_MPR_COUNT],
                                  char radius[UF_DRF_SYMBOL_BUFSIZE], char diameter[UF_DRF_SYMBOL_BUFSIZE]);
int UF_DRF_set_object_preferences(tag_t object, const int mpi[UF_DRF_MPI_COUNT], const double mpr[UF_DRF_MPR_COUNT],
                                  const char *radius, const char *diameter);
// The part's drafting parameters through the old routines: the same store
// as UF_DRF_ask_preferences / UF_DRF_set_preferences.
int uc5520(int mpi[UF_DRF_MPI_COUNT], double mpr[UF_DRF_MPR_COUNT], char radius[UF_DRF_SYMBOL_BUFSIZE],
           char diameter[UF_DRF_SYMBOL_BUFSIZE]);
int uc5521(const int mpi[UF_DRF_MPI_COUNT], const double mpr[UF_DRF_MPR_COUNT], const char *radius,
           const char *diameter);
// The part's character settings (first real: the slant in degrees).
int uf5523(int ints[UF_DRF_CHAR_INTS], double reals[UF_DRF_CHAR_REALS]);
int uf5524(const int ints[UF_DRF_CHAR_INTS], const double reals[UF_DRF_CHAR_REALS]);

// The width objects of a type and subtype (-1: every subtype) are made with
// in the work part (widths as UF_OBJ_set_width takes them).
int UF_OBJ_set_cre_width(int type, int subtype, int width);

// The pen events of a rendering, in the order of the table's slots. Each
// slot may be null (the event is then not reported); every call gets the
// caller's client data where its signature has a place for it. A flag byte
// handed over may be cleared by the callback.
typedef struct UF_DRF_render_callbacks_s {
    int (*begin_line)(void);
    int (*end_line)(void);
    int (*set_to_position)(double point[3], void *client_data, int unused, char *flag);
    int (*draw_to_position)(double point[3], int unused, char unused_byte, void *client_data, int unused2, char *flag);
    int (*draw_arc)(double centre[3], double radius, double start, double end, void *client_data);
    int (*draw_char)(double origin[3], char c, void *client_data);
    void *unused_slot;
    int (*draw_user_symbol)(const char *name, double origin[3], void *client_data);
    int (*set_cfw)(const int cfw[3], void *client_data);
    int (*push_orientation)(double matrix[9], void *client_data);
    int (*pop_orientation)(void);
    int (*fill_region)(int num_points, double *points, double fill_dist, void *unused, char *flag);
    char reserved[8];
} UF_DRF_render_callbacks_t;

// Strokes the given lines of a drafting object's text (notes, labels, ID
// and GD&T symbols, dimensions) through the callbacks (a
// UF_DRF_render_callbacks_t), with the stand-in's own stroke font. The text
// entry (a UF_DRF_draft_aid_text_info_t, as UF_DRF_ask_draft_aid_text_info
// gives it; null: the object's own) gives the origin (absolute), size,
// aspect ratio and gap factor; the line spacing (MPR[48]) and the text
// angle (MPR[4], degrees, about the origin) are the object's. Every
// callback is called before the call returns, a flag byte handed over
// cleared beforehand it is not; slot 6 is never called.
//
// Points are given in the object's annotation frame: the rows of its
// matrix applied to absolute points (x along the text of a text angle 0, z
// the plane's offset), as ann_origin of UF_DRF_ask_ann_data; the matrix is
// pushed first. The first line's baseline is at the origin, each further
// line one pitch (1.5 sizes times the line spacing) lower. A character
// cell is size x aspect wide; narrow characters ("!'(),.:;I[]ijl|" and the
// digit 1) take 0.4 of it, "MWmw" 1.2 of it; a blank is a cell drawn with
// nothing; O, o, 0, @ and the symbols are full circles (arcs), ( and ) half
// circles, '.' a filled
// square (its outline drawn and the region filled), any other character
// the two diagonals of its cell. Characters follow each other at the cell
// width plus a gap of 0.2 times the size times the gap factor. The metrics
// are in platform/nx_drafting/nx_drf_glyphs.h.
//
// The control codes: "$$", "$<", "$>" draw '$', '<', '>'; "$a" to "$u",
// "<$s>", "<$t>", "<#c>", "<&n>" (1 to 15), "<&A>" ... , "<E>", "<J>",
// "<M>", "<O>", "<P>", "<S>" draw one symbol; "<%name>" a symbol reported
// by name to draw_user_symbol; "<C%f>" scales the size ("<C>" resets it),
// "<H>" / "<L>" half the size, "<G%f>" the gap, "<Z%f>" the line spacing,
// "<I%f>" slants by degrees, "<B%d>" draws blanks; "<A>" and "<U>" switch an
// over- and underline; "<&60>" / "<&70>" open a frame whose cells "<+>"
// separate (outside a frame '|'), each cell framed by a rectangle, "<&80>"
// goes on a line lower, "<&90>" closes it; "<Tupper!lower>" stacks two half
// size parts; "<F>", "<D>", "<N>" draw nothing; any other sequence draws as
// written. In text mode 1 (or for a note made in it), and for "<Kn>", an
// Asian character is one full cell (its diagonals) reported to
// draw_user_symbol by its code ("U+03B1", "K1601").
//
// A cell of a tabular note (uf_tabnot.h) letters with its cell's lettering,
// the first baseline a half size in from the cell's left edge and a line
// centred in its height, and its row head's colour, font and width; with
// no lines given it lays out its own evaluated text (line feeds start new
// lines).
//
// NX_ERR_BAD_TAG for a dead object or part, NX_ERR_WRONG_TYPE for an
// object without text (a crosshatch, or not a drafting object),
// NX_ERR_BAD_ARGUMENT for missing lines or callbacks or a text entry whose
// values cannot be laid out.
int UF_DRF_render_text(tag_t part, tag_t object, int num_lines, char **lines, void *text_entry, void *callbacks,
                       void *client_data);
// The box of a drafting object's own text, laid out as UF_DRF_render_text
// lays it out: its upper left corner (absolute coordinates), its length
// along the text and its height across it, in the text's own direction
// (turned by the text angle). A text that draws nothing gives its origin
// and 0, 0. NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE as UF_DRF_render_text.
int UF_DRF_ask_annotation_text_box(tag_t object, double upper_left[3], double *length, double *height);

// A crosshatch (type 25 subtype 8) inside `num_boundaries` boundaries of
// num_members[i] lines and arcs each (members one boundary after the
// other). Each boundary is a closed chain: every member meets the next one
// at one of its ends, the last one the first, within the preferences'
// "Cross Hatch Tolerance" (MPR[14]; the part's distance tolerance when it is
// not above 0); a single member closes on itself (a full circle). Hatch
// lines run at the "Cross Hatch Angle" (MPR[12], degrees) at whole multiples
// of the "Cross Hatch Distance" (MPR[13]) from the plane's origin, clipped
// even-odd by all the boundaries (so a boundary inside another is a hole).
// In the drawing display it lies on the current drawing (its members in the
// drawing's coordinates, z 0) and depends on `view`, or on the sheet view
// when view is NULL_TAG; else it lies in the WCS XY plane (its members must
// lie in that plane) and depends on `view` only when one is given. It takes
// the part's preferences (the material MPI[32] is kept; every material is
// hatched with plain lines), its colour from "Crosshatching Colour"
// (MPI[68]) and its width from "Crosshatching Density" (MPI[69]: 1 normal,
// 2 thick, 3 thin). A boundary that is not closed gives
// NX_ERR_OPEN_BOUNDARY, a member that is no line or arc NX_ERR_WRONG_TYPE,
// one off the plane NX_ERR_BAD_GEOMETRY, a distance not above 0 (or one that
// would draw more than a million lines) NX_ERR_BAD_ARGUMENT; no object is
// made then. Its boundaries are kept as they were at creation.
int UF_DRF_create_crosshatch(int num_boundaries, const int num_members[], const tag_t members[], tag_t view,
                             tag_t *crosshatch);
// The boundaries of a crosshatch: their count, the member counts and per
// member its kind (1 line, 2 arc) and values in the crosshatch's plane
// relative to its origin (a line x1 y1 x2 y2; an arc centre x y, radius,
// start and end angle counterclockwise): five values a member, a line's
// fifth 0. The arrays are the caller's to UF_free.
int UF_DRF_ask_crosshatch_boundaries(tag_t crosshatch, int *num_boundaries, int **num_members, int **kinds,
                                     double **values);

// The inspection type of a dimension (0 none, 1 inspection: the value text
// drawn in a rounded frame). NX_ERR_WRONG_TYPE for an object that is not
// a dimension.
int UF_DRF_set_dim_inspection_type(tag_t dimension, int inspection_type);
int UF_DRF_ask_dim_inspection_type(tag_t dimension, int *inspection_type);

// Updates views of the named drawing of the work part: with no list, every
// member view with automatic update; else the listed member views of that
// drawing, whatever their setting. An unknown drawing NX_ERR_NOT_FOUND, a
// listed view of another drawing NX_ERR_WRONG_TYPE.
int UF_DRF_update_views(const char *drawing_name, int num_views, const tag_t *views);

// The origin of a note, a dimension or a pattern (drawing units for
// objects on a drawing); another object NX_ERR_WRONG_TYPE.
int UF_DRF_ask_origin(tag_t object, double origin[3]);

#ifdef __cplusplus
}
#endif

#endif
