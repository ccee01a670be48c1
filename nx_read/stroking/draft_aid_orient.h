// A PMI drafting aid that every view showing it sees mirrored, re-expressed
// in the first such view's frame while the stroking reader reads it: its
// text box, the origins of its texts, its graphics and, for the time of the
// read, its own matrix.
#ifndef QX_NX_READ_STROKING_DRAFT_AID_ORIENT_H
#define QX_NX_READ_STROKING_DRAFT_AID_ORIENT_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct UF_DRF_draft_aid_text_info_s;

// What the check hands on to the rest of the read. Matrices row-major.
struct aid_orient {
    bool reoriented = false;
    double V[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // the view's matrix, rows
    double Vt[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double angle[3] = {0, 0, 0};  // between the rows of A and of V
    bool xflip = false, yflip = false;
    double offset[2] = {0, 0};  // added to every text origin
    double xshift = 0, yshift = 0;
    bool associated = false;  // lies below another annotation
    double assoc_extents[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    tag_t view_matrix = NULL_TAG;  // made from V, deleted by the reader
};

// The aid's matrix object while it is read: the one of the start (taken by
// take), the view's matrix object made for the read (made) and whether the
// view's is on the aid. The destructor puts the matrix of the start back
// when the view's was put on (on every path out of the read) and deletes
// the made one, so the part keeps neither.
struct aid_matrix_guard {
    tag_t tag = NULL_TAG;
    tag_t entry = NULL_TAG;
    tag_t made = NULL_TAG;
    bool changed = false;
    aid_matrix_guard() = default;
    aid_matrix_guard(const aid_matrix_guard &) = delete;
    aid_matrix_guard &operator=(const aid_matrix_guard &) = delete;
    ~aid_matrix_guard();
    // Remembers the aid's matrix object: 0, or NX's status.
    int take(tag_t aid);
    // Puts the made matrix on the aid: 0, or NX's status (reported).
    int put_view();
    // Puts the matrix of the start back when the view's is on the aid.
    void reset();
};

// The aid's placement as the reader read it.
struct aid_placement {
    tag_t tag;
    double A[9];  // annotation matrix, rows
    double origin[3];
    double base_angle;  // radians
    double text_height;
};

// The orientation check of a PMI aid: judges the views that show it and,
// when at least one sees it flipped and none straight, fills `o` for the
// first flipped view, replaces the extents E by the box in the view
// (extents cleared when NX gives no box) and makes the matrix object of V.
// Without a differing view the extents are stored on the entry when
// available. 0 always.
int check_aid_orient(const aid_placement &p, gco_data *entries, int gco_id, double E[8], bool *extents, aid_orient *o);

// Corner by corner, (x, y) of V (At (x, y, depth)): a box of the annotation
// plane in the view's plane.
void aid_extents_to_view(const double A[9], const double V[9], double depth, double E[8]);

// Extents box corners in order (min x, min y), (max x, min y), (min x, max
// y), (max x, max y): done only when |base_angle| is below 0.001.
void aid_reorder_extents(double base_angle, double E[8]);

// Moves the box E (height h) of an aid lying below another annotation of
// box F: when E's top lies above F's bottom, E's top goes half a text height
// under F's bottom; then when E's left edge is more than 0.1 from F's, it is
// aligned with it. The shifts made (0 when none) in *yshift, *xshift.
void aid_shift_below(const double F[8], double text_height, double h, double E[8], double *yshift, double *xshift);

// The text origins before rendering: each entry's origin p becomes
// V (At p) plus the text offset (x = E[0] with an associated annotation),
// then spread by the Y shift over the lines of all entries, or, y-flipped,
// raised by (lines - 1) x text height x 1.2.
void aid_move_text_origins(const aid_orient &o, const double A[9], double text_height, double h, const double E[8],
                           UF_DRF_draft_aid_text_info_s *text, int ntext);

// NX gives a text entry's origin in model space and renders it from there:
// the origins go into the aid's frame A (A p) for aid_move_text_origins and
// come back in model space (Mt q) for the frame M the aid carries while its
// texts are rendered, so that each is rendered at q in that frame.
void aid_text_origins_to_frame(const double A[9], UF_DRF_draft_aid_text_info_s *text, int ntext);
void aid_text_origins_to_model(const double M[9], UF_DRF_draft_aid_text_info_s *text, int ntext);

#endif
