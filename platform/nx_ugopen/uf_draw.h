// Drawings of the NX stand-in (type 62, UF_drawing_type) and the
// drawing/modelling display state. Each drawing has its sheet view, a view
// named "<NAME>@0" with the drawing's name; a part has at most one current
// drawing, saved with it.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DRAW_H
#define QX_PLATFORM_NX_UGOPEN_UF_DRAW_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UF_DRAW_MODELING_STATE 1
#define UF_DRAW_DRAWING_STATE 2

typedef struct UF_DRAW_info_s {
    int drawing_units;
    double size[2];
    double drawing_scale;
    int projection_angle;  // 1 first angle, 2 third angle
} UF_DRAW_info_t;

// 1 modelling, 2 drawing; anything else NX_ERR_BAD_ARGUMENT.
int UF_DRAW_set_display_state(int state);
int UF_DRAW_ask_display_state(int *state);
// A new drawing of the work part, named (1 to UF_OBJ_NAME_NCHARS - 2
// characters, NX_ERR_EXISTS when the part has a drawing or view of that
// name or of its sheet view's), sized in its own units (width and height
// > 0), scale > 0, units 1 mm or 2 inch, angle 1 first or 2 third:
// anything else NX_ERR_BAD_ARGUMENT. It becomes current and the display
// goes to the drawing.
int UF_DRAW_create_drawing(const char *drawing_name, const UF_DRAW_info_t *info, tag_t *drawing);
// The work part's current drawing; NULL_TAG when it has none.
int UF_DRAW_ask_current_drawing(tag_t *drawing);
// Makes a drawing of the work part current and shows the drawing display.
int UF_DRAW_open_drawing(tag_t drawing);
// The drawings of the work part in creation order (count 0 and a null
// list when it has none; else a list for UF_free).
int UF_DRAW_ask_drawings(int *num_drawings, tag_t **drawings);
// A drawing's size, scale, units and projection angle; NX_ERR_BAD_TAG or
// NX_ERR_WRONG_TYPE for another tag.
int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_t *info);

// The member views of a drawing (views placed on it; its sheet view is
// not one), in the order they were placed: their count, or their tags as a
// list for UF_free (null when none).
int UF_DRAW_ask_num_views(tag_t drawing, int *num_views);
int UF_DRAW_ask_views(tag_t drawing, int *num_views, tag_t **views);

// A drawing view's display record: hidden lines (0 shown, 1 removed) with
// their colour (0 the object's own, else 1 to 216), font (0 invisible to 7)
// and width (0 normal, 1 thick, 2 thin); visible lines likewise; edge
// hiding edge, smooth edges and silhouettes (0 off, 1 on) with the
// smooth-edge tolerance (> 0, part units); UV hatch (0, 1); smooth edges'
// colour, font and width. Then extracted edges (0 none, 1 associative,
// 2 not associative), virtual intersections, trace lines, threads (0 none,
// 1 simplified, 2 detailed) with their colour, font and width, perspective
// lines and the section background (flags); interference curves' colour,
// font and width; edges hidden by their own solid (int flag); four byte
// flags (referenced edges only, interference curves shown, small features
// shown, wireframe in the solid's colour); referenced edges' colour, font
// and width; the small-feature size (percent of the view, 0 to 100); and
// the virtual intersections' and trace lines' colour, font and width,
// those two widths -1 (the object's own) or 5 to 13. The layout is NX's:
// callers that know the record by byte offset find the same members.
typedef struct UF_DRAW_view_prfs_s {
    int hidden_line;
    int hidden_line_color;
    int hidden_line_font;
    int hidden_line_width;
    int visible_line_color;
    int visible_line_font;
    int visible_line_width;
    int edge_hiding_edge;
    int smooth;
    int silhouettes;
    int uvhatch;
    int smooth_edge_color;
    int smooth_edge_font;
    int smooth_edge_width;
    double tolerance;
    int extracted_edges;
    int virtual_intersections;
    int trace_lines;
    int threads;
    int thread_color;
    int thread_font;
    int thread_width;
    int perspective_lines;
    int section_background;
    int interference_color;
    int interference_font;
    int interference_width;
    int hidden_by_own_solid;
    unsigned char referenced_edges_only;
    unsigned char interference_curves;
    unsigned char small_features;
    unsigned char wireframe_solid_color;
    int referenced_edge_color;
    int referenced_edge_font;
    int referenced_edge_width;
    int small_feature_percent;
    int virtual_intersection_color;
    int virtual_intersection_font;
    int virtual_intersection_width;
    int trace_line_color;
    int trace_line_font;
    int trace_line_width;
} UF_DRAW_view_prfs_t;
#ifdef __cplusplus
static_assert(offsetof(UF_DRAW_view_prfs_t, hidden_by_own_solid) == 112, "NX's view display layout");
static_assert(offsetof(UF_DRAW_view_prfs_t, interference_curves) == 117, "NX's view display layout");
static_assert(offsetof(UF_DRAW_view_prfs_t, virtual_intersection_width) == 144, "NX's view display layout");
static_assert(offsetof(UF_DRAW_view_prfs_t, trace_line_width) == 156, "NX's view display layout");
#endif
// Any view of the work part's; a value out of range NX_ERR_BAD_ARGUMENT.
int UF_DRAW_ask_view_display(tag_t view, UF_DRAW_view_prfs_t *prefs);
int UF_DRAW_set_view_display(tag_t view, const UF_DRAW_view_prfs_t *prefs);
// Turns a member view on its drawing to the angle (degrees, kept in
// [0, 360)); another view NX_ERR_WRONG_TYPE.
int UF_DRAW_set_view_angle(tag_t view, double angle);
// A member view's angle on its drawing (degrees, in [0, 360)); another
// view NX_ERR_WRONG_TYPE.
int UF_DRAW_ask_view_angle(tag_t view, double *angle);

// How a view is placed on a drawing: view status 1 active (2 reference),
// the anchor point (NULL_TAG: none; the stand-in takes no other), the
// scale (> 0) and whether the reference point is used, the view cleaned up
// and its boundary inherited (the stand-in keeps only the status and the
// scale).
typedef struct UF_DRAW_view_info_s {
    int view_status;
    tag_t anchor_point;
    double view_scale;
    logical use_ref_pt;
    logical clean_up;
    logical inherit_boundary;
} UF_DRAW_view_info_t;
// Active, no anchor, scale 1, the three flags false.
int UF_DRAW_initialize_view_info(UF_DRAW_view_info_t *info);
// Places a modelling view of the work part on one of its drawings at the
// reference point (drawing units): a member view named "<view>@<k>", k one
// more than the part's member views (the next free number when that name
// is taken), with the view's orientation, centre, clipping, settings and
// layers, and the info's scale and status. A member or sheet view cannot
// be placed (NX_ERR_WRONG_TYPE); a name that would be too long
// NX_ERR_NAME_TOO_LONG.
int UF_DRAW_import_view_nocheck(tag_t drawing, tag_t view, const double ref_point[2], const UF_DRAW_view_info_t *info,
                                tag_t *member_view);
// A member view's manual boundary on its drawing: x min, y min, x max,
// y max (drawing units; min below max).
int UF_DRAW_define_view_manual_rect(tag_t view, const double bounds[4]);
// A member view's boundary as defined above; a view without a manual one
// NX_ERR_NOT_SUPPORTED (its automatic boundary needs the extents of its
// hidden-line picture).
int UF_DRAW_ask_view_borders(tag_t view, double borders[4]);

// A member view's section display: foreground, background and
// cross-hatching (0 off, 1 on).
typedef struct UF_DRAW_sxview_prfs_s {
    int foreground;
    int background;
    int crosshatch;
} UF_DRAW_sxview_prfs_t;
int UF_DRAW_ask_sxview_display(tag_t view, UF_DRAW_sxview_prfs_t *prefs);
int UF_DRAW_set_sxview_display(tag_t view, const UF_DRAW_sxview_prfs_t *prefs);
// Section lines (type 202, subtype their kind) drawn in a member view by
// segments (type 203, subtype the segment's type) each drawn by a line or
// arc of the part, naming the member views that show the section. A
// section view is a member view the line names (UF_DRAW_is_sxview), made
// by placing a view and naming it
// with nx_draw_add_sxview, or by UF_DRAW_create_simple_sxview below.
#define UF_section_line_type 202
#define UF_section_segment_type 203
#define UF_DRAW_SIMPLE_SXLINE 1
#define UF_DRAW_STEPPED_SXLINE 2
#define UF_DRAW_REVOLVED_SXLINE 3
#define UF_DRAW_HALF_SXLINE 4
#define UF_DRAW_SXSEG_ARROW 1
#define UF_DRAW_SXSEG_CUT 2
#define UF_DRAW_SXSEG_BEND 3
// The stand-in's own: a section line of a kind in a member view, its step
// and arrow directions (non-zero, on the drawing) and its segments: their
// types and the live lines or arcs that draw them (at least one of each
// segment, an arrow segment first and last). As NX's, the line is drawn on
// the sheet: its curves' x and y are drawing coordinates (z 0). A kind, type or curve out of
// these NX_ERR_BAD_ARGUMENT; a view other than a member view
// NX_ERR_WRONG_TYPE.
int nx_draw_create_sxline(tag_t parent_view, int kind, const double step_dir[3], const double arrow_dir[3],
                          int num_segments, const int segment_types[], const tag_t curves[], tag_t *sxline);
// Names a member view (not the line's own) as a section view of the line.
int nx_draw_add_sxview(tag_t sxline, tag_t section_view);
// Arrowheads: length (drawing units, > 0), angle (degrees, (0, 90)) and
// style (1 closed / empty, 2 open, 3 filled).
typedef struct UF_DRAW_sxline_prfs_s {
    double arrowhead_length;
    double arrowhead_angle;
    int arrowhead_style;
} UF_DRAW_sxline_prfs_t;
int UF_DRAW_ask_sxline_display(tag_t sxline, UF_DRAW_sxline_prfs_t *prefs);
int UF_DRAW_set_sxline_display(tag_t sxline, const UF_DRAW_sxline_prfs_t *prefs);
int UF_DRAW_ask_sxline_type(tag_t sxline, int *type);
// A section line of that kind (another kind NX_ERR_WRONG_TYPE): its arrow
// direction, its parent view, its section views and its segments (heap
// arrays for UF_free, null when empty). The step direction of a simple or
// stepped line comes with UF_DRAW_ask_sxline_step.
int UF_DRAW_ask_simple_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews, tag_t **sxviews,
                              int *num_segments, tag_t **segments);
int UF_DRAW_ask_stepped_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews, tag_t **sxviews,
                               int *num_segments, tag_t **segments);
int UF_DRAW_ask_revolved_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews,
                                tag_t **sxviews, int *num_segments, tag_t **segments);
int UF_DRAW_ask_half_sxline(tag_t sxline, double arrow_dir[3], tag_t *parent_view, int *num_sxviews, tag_t **sxviews,
                            int *num_segments, tag_t **segments);
int UF_DRAW_ask_sxline_step(tag_t sxline, double step_dir[3]);
// A segment: its type, its curve and the objects it is associated with
// (the stand-in keeps none: count 0, null).
typedef struct UF_DRAW_sxseg_info_s {
    int sxseg_type;
} UF_DRAW_sxseg_info_t;
int UF_DRAW_ask_sxline_sxseg(tag_t segment, UF_DRAW_sxseg_info_t *info, tag_t *curve, int *num_objects,
                             tag_t **objects);

// A simple section view of a member view of the work part on a drawing:
// the section line's step and arrow directions (x and y on the drawing, in
// the parent's axes; the arrows not along the step), the cutting position
// as the section-line object's drawing position, the view's scale (> 0)
// and reference point (where its centre, the cutting position in the
// model at the parent's centre depth, lies on the drawing). The view
// ("SX@<k>", numbered as member views are) looks along the arrows with the
// step as its X; it holds, dependent in it, the lines, arcs and conics
// where the plane through the step and the parent's Z meets the solid
// bodies the parent shows, and a simple section line of three segments
// (arrow, cut across those curves, arrow) drawn in the parent names it.
// NX_ERR_BAD_ARGUMENT for a direction, position or scale out of these,
// NX_ERR_NOT_SUPPORTED for a free-form cut edge (nothing is made then);
// the out tag NULL_TAG on failure.
int UF_DRAW_create_simple_sxview(tag_t drawing, double scale, const double step_dir[3], const double arrow_dir[3],
                                 tag_t parent_view, const void *section_line, const double ref_point[2],
                                 tag_t *section_view);

// Out-of-date drawings and views. A member view goes out of date when a
// model object it shows changes; a drawing is out of date while one of its
// member views is. Asked of another object: NX_ERR_WRONG_TYPE.
int UF_DRAW_is_object_out_of_date(tag_t object, logical *out_of_date);
// Whether an update of its drawing brings a member view up to date (a new
// view: true); another view NX_ERR_WRONG_TYPE.
int UF_DRAW_ask_auto_update(tag_t view, logical *auto_update);
int UF_DRAW_set_auto_update(tag_t view, logical auto_update);

// Renames a drawing with its sheet view ("<NAME>@0"): NX_ERR_EXISTS when
// a view or drawing holds the name, NX_ERR_NAME_TOO_LONG, NX_ERR_WRONG_TYPE
// for another object.
int UF_DRAW_rename_drawing(tag_t drawing, const char *new_name);
// A drawing's sheet view.
int UF_DRAW_ask_view_of_drawing(tag_t drawing, tag_t *view);

#ifdef __cplusplus
}
#endif

#endif
