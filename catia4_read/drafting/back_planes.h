// Background planes of the drafting: the origin and axes of a plane of the
// current workspace (its frame in sub-record 9 of the workspace), the
// transform that carries the plane's 2D coordinates into model space, and
// whether a plane is a drawing sheet's own.
#ifndef QX_CATIA4_READ_DRAFTING_BACK_PLANES_H
#define QX_CATIA4_READ_DRAFTING_BACK_PLANES_H

#include "catia4_read/wire/plane_search.h"

#include <vector>

struct gco_data;

// The planes of the current workspace in the order the plane walk meets
// them (cisbpl), and the walk's code after each, found once per workspace
// of the model open: each walk step starts from the workspace again, so a
// walk per element would cost the workspace's length times its planes.
struct cat_plane_list {
    int wsp = 0;
    bool known = false;
    std::vector<int> planes;
    std::vector<int> errors;
};
const cat_plane_list &cat_workspace_planes(void);

// Origin and axes of plane n of the current workspace: the nine doubles
// from double (n - 1) * 10 + 1 of the plane table, the first nine when
// plane n's do not lie inside it. ier 0, or the INDEX head's read status,
// 1994 when the table cannot be read, 1998 when memory runs out.
void gcrbpl(const int *model, const int *plane, double pt[3], double v1[3], double v2[3], int *ier);
// The plane's transform, rows v1, v2, v1 x v2 and the origin (the store's
// 4 x 3 layout); the identity when the plane cannot be read. The ier of
// gcrbpl.
int get_bpln_transform(int model, int bpln, double matrix[12]);
// 1 when one of the first count entries is a DRAWING whose number is the
// plane, else 0. Inside the element loop it uses the loop's plane sets.
int is_bpln_of_drawing(const gco_data *entries, int count, int plane);
// Whether a plane is wanted, as check_bpln_wanted, through the loop's plane
// sets when the element loop runs.
int is_bpln_wanted(const gco_data *entries, int count, int plane);

#endif
