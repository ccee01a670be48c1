// Drafting point grids (element type 85) and line grids (type 92): one
// POINT entry per grid point and one STRING entry (a two-point line) per
// grid line, in the realm of the grid's background plane, carried into
// model space by the plane's transform unless the plane is a drawing's.
#ifndef QX_CATIA4_READ_DRAFTING_GRIDS_H
#define QX_CATIA4_READ_DRAFTING_GRIDS_H

struct gco_block;

// Grids of more points than this are refused: 16-bit counts would ask for
// up to 4e9 entries.
enum { CAT_GRID_MAX_POINTS = 1000000 };

// data: the element's lmat data words as the model stores them. 0, -1 (too
// short, not on a wanted plane, too many points, a point or line that could
// not be placed), or the plane search's code.
int dr_cat_dpg(int model, int jent, int lmat, double *data, int lay, gco_block *store, int draft_count, int *draft_ids);
int dr_cat_dlg(int model, int jent, int lmat, double *data, int lay, gco_block *store, int draft_count, int *draft_ids);

// The geometry of a grid from its data words: the points (x, y pairs) of a
// point grid, or the lines (x1, y1, x2, y2) of a line grid. 0, -1 for fewer
// than 7 double words or negative counts, -2 for more than
// CAT_GRID_MAX_POINTS points.
int cat_point_grid_points(const unsigned char *data, int lmat, double **xy, long *count);
int cat_line_grid_lines(const unsigned char *data, int lmat, double **lines, long *count);

#endif
