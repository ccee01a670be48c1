// Whether the views that show an annotation see it straight, turned
// against them or obliquely, and the tolerances the stroking readers read
// from the environment once per run.
#ifndef QX_NX_READ_STROKING_PMI_ORIENT_H
#define QX_NX_READ_STROKING_PMI_ORIENT_H

#include "platform/nx_ugopen/uf_defs.h"

enum { PMI_VIEW_FLIPPED = 0, PMI_VIEW_OK = 1, PMI_VIEW_ISO = 2 };
enum { PMI_VIEW_NAME_SIZE = 388 };

// One view that shows an annotation. view_matrix holds the view's rows X,
// Y, Z, or, for a view judged by the flip test, the annotation's matrix
// with the rows that point against the view's negated.
struct PMI_view_struct {
    char view_name[PMI_VIEW_NAME_SIZE];
    tag_t view_tag;
    double view_matrix[3][3];
    int orient_status;  // PMI_VIEW_FLIPPED, PMI_VIEW_OK or PMI_VIEW_ISO
};

// Judges the annotation `tag` with the orientation `ann_matrix` (rows X, Y,
// Z in model coordinates) in each view that shows it. *out_views receives
// one malloc'ed block of *out_count records (left untouched when the
// annotation shows in no view or NX failed, *out_count 0), for the caller
// to free. A flipped view is made the work view of the current layout
// while the views are judged; the work view of the start is put back
// before the call returns. 0, or -1 when the block cannot be had.
int check_pmi_orient_in_views(tag_t tag, const double ann_matrix[9], PMI_view_struct **out_views, int *out_count);

// The same check of the annotation's matrix M, which, when the base angle
// (radians) exceeds 0.001 in size, is first turned by it about z (M
// becomes R M, R = make_rotation_matrix_z(base_angle), in the caller's
// array) and judged turned; the view records and result as above.
int check_pmi_orient_in_views2(tag_t tag, double ann_matrix[9], PMI_view_struct **out_views, int *out_count,
                               double base_angle);

// The base tolerance of the orientation check (QX_VIEW_MATRIX_TOL, 0.5
// when unset) and the number of fill figures of a filled arrowhead
// (QXL_ARROW_FILL_FAC, 10 when unset), each read on first use in a run.
double stroking_view_matrix_tol(void);
int stroking_arrow_fill_factor(void);
// Forgets what was read, so that the next use reads the environment again
// (and the check writes its tolerance once more): for a new run.
void reset_stroking_environment(void);

#endif
