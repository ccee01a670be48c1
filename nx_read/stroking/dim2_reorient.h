// A stroked PMI dimension that every view showing it sees flipped (or
// flipped and oblique) is expressed in the first such view's frame: its
// text box as the view sees it (stored as QX_ATTR_DIM_EXTENTS), its lines,
// arcs and arrows mapped into the view, its texts laid out again in rows
// and lines inside that box. Also the line components of an annotation
// that leave its plane, kept as PCURVE entries of their own.
#ifndef QX_NX_READ_STROKING_DIM2_REORIENT_H
#define QX_NX_READ_STROKING_DIM2_REORIENT_H

#include "nx_read/stroking/pmi_orient.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <vector>

struct dim2_stroke_state;
struct dimension2;
struct gco_data;

// How the texts of a dimension stand: rows of texts side by side and
// lines of rows from the top. Positions of x_order hold text indexes; the
// texts of one row stand in ascending x on the positions the row held.
struct dim2_text_layout {
    int n = 0;
    std::vector<int> x_order, y_order, row_partner, line_num;
    std::vector<double> x_offset;  // |origin x - x of the box corner|
    int nlines = 1;
    int rows_type2 = 0, rows_type3 = 0, gaps_type2 = 0;
    int type1 = -1, type2 = -1, type5 = -1, type67 = -1;  // text indexes
};

// What the re-orientation knows from the orientation check to the text
// placement of one read.
struct dim2_reorient {
    PMI_view_struct *views = nullptr;
    int nviews = 0;
    int orient_status_in_view = 0;
    int first_view = -1;
    double Mt[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double V[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double Vt[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double a[3] = {0, 0, 0};  // row angles of M against V, radians
    int xflip = 0, yflip = 0;
    double dim_extents[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // LL, LR, UL, UR (x, y)
    double box_vec[3] = {0, 0, 0};
    tag_t view_matrix = NULL_TAG;  // the matrix object made from V
    bool on_view = false;          // the annotation carries it for the rendering
    int ndual = 0;
    int *dual = nullptr;
    int basic_found = 0;
    int nbasic = 0;
    int *basic = nullptr;
    dim2_text_layout layout;
};

// Releases the re-orientation of a read: its lists, and the view matrix
// object it made (deleted from the part). Null is accepted.
void free_dim2_reorient(dim2_reorient **address);

// Tallies the views of the check: a view with status 0 is flipped, 2 iso,
// any other ok. When some are flipped and none ok and the flipped and iso
// ones make up all views, every flipped view is counted (the first becomes
// first_view, later ones get status 2); otherwise flipped views get status
// 2 and none is counted. The number counted.
int dim2_tally_flipped_views(tag_t tag, PMI_view_struct *views, int nviews, int *first_view);

// The row angles of M against V, xflip (|a0| > 0.001) and yflip (|a1 - pi|
// < 0.001; a1 set to 0 when not).
void dim2_view_flips(const double M[9], const double V[9], double a[3], int *xflip, int *yflip);

// Inputs of the text box as the view sees it.
struct dim2_view_box_input {
    const double *M, *Mt, *V, *Vt;  // 3x3 rows
    double corner[3];               // the text box's upper left (model)
    double length, height;          // the text box's
    double text_height;
    double base_angle;  // radians
    int text_orientation;
    int text_rotated;
    int xflip, yflip;
    double a[3];
    int has_type2;
    double origin_z;  // z of the annotation origin
};

// The box corner P in the annotation plane after the flip adjustments, the
// corner in the view plane C, the extents (LL, LR, UL, UR as x, y pairs,
// the smallest and largest coordinates of the mapped corners) and the box
// vector b' (V^T M b, b from the upper left extent to C).
void dim2_view_box(const dim2_view_box_input *in, double P[3], double C[3], double extents[8], double box_vec[3]);

// Lists the record's line graphics (sub_type 0) of graphics type 7 (dual
// bracket) or 8 (basic tol), from the last to the first, into a new
// malloc'ed array (the caller's). 1 when one was found, 0 when none (count
// 0, array null), -1 with an error when the record has no graphics or
// memory runs out.
int get_dim2_dual_bracket_lines(const dimension2 *record, int *count, int **index);
int get_dim2_basic_tol_lines(const dimension2 *record, int *count, int **index);

// Sorts values descending and moves index along; equal values keep their
// order. O(n log n).
void sort_values_desc(double *values, int *index, int n);

// Rows, lines and type indexes of n texts at text height h; corner is the
// text box corner in the annotation plane.
void dim2_analyse_texts(const UF_DRF_draft_aid_text_info_t *texts, int n, double h, const double corner[3],
                        dim2_text_layout *layout);

// The length a text takes in its row: characters of its first line times
// its character width (height times aspect ratio).
double dim2_text_length(const UF_DRF_draft_aid_text_info_t *text);

// New origins of the texts inside the re-oriented box: rows packed from
// its left edge, lines stacked from its top, texts of other lines shifted
// against the reference text (type 5, else 1); then the basic tol and dual
// bracket lines of the record moved next to their texts. `depth` is the z
// of the record's first text block origin. 0, or -1 (nothing moved) when
// the texts are not those the layout was made of.
int dim2_place_texts(dim2_reorient *ro, dimension2 *record, UF_DRF_draft_aid_text_info_t *texts, int n, double h,
                     double depth);

// The read's steps: the orientation check and the text box in the view
// (after the annotation's geometry; 1 ends the read), the graphics mapped
// into the view and the matrix switched to the view's (after the arrows),
// and the texts placed again (order receives the placement order).
int reorient_stroked_dimension(dim2_stroke_state *state);
int reorient_stroked_dimension_graphics(dim2_stroke_state *state);
int place_reoriented_dimension_texts(dim2_stroke_state *state, UF_DRF_draft_aid_text_info_t *texts, int ntexts,
                                     int *order);

// The line components of annotation `tag` that leave the plane of the
// record's first text block (an end more than 0.1 from it) as PCURVE
// entries after *index (raised by one each), each referenced by a pcurve
// graphic of the record; the record is stored at entries[entry] when any
// were added. -1 when the record has no text block or sub-text; else the
// result of the last intersection or conversion made (0 when none).
int check_annotation_component_data(tag_t tag, dimension2 *record, int entry, gco_data *entries, int *index);

#endif
