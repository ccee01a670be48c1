// Polynomial surface elements: a grid of patches in power basis with its
// display point counts, boxes and boundary analysis, the boundary and
// isoparametric display, shading, and the grid builders of store surfaces.
// The grid is a block of 8-byte words in host order.
#ifndef QX_CATIA4_WRITE_ELEMENTS_SURFACE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_SURFACE_ELEMENTS_H

#include "catia4_write/file/write_state.h"

struct psurface;

// A patch grid: npu x npv patches of c x d coefficients each.
struct cat_patch_grid {
    unsigned char *words;  // the grid, 8-byte words
    int count;             // its length in words
};

// Packs coefficient triples (per patch c x d triples, u index fastest,
// patches with the u index outer) into a new grid: 0, or 1 when memory runs
// out.
int pack_patch_grid(int npu, int npv, int c, int d, const double *coefficients, cat_patch_grid *grid);
void free_patch_grid(cat_patch_grid *grid);
// Grids of a store surface by form: 0, or 9001 when the conversion fails.
int make_bezier_patch_grid(cat_write_state *ws, const psurface *s, cat_patch_grid *grid);
int make_bspline_patch_grid(cat_write_state *ws, const psurface *s, cat_patch_grid *grid);
int make_nurbs_patch_grid(cat_write_state *ws, const psurface *s, cat_patch_grid *grid);

// Display counts and boxes into the grid (host order), and the boundary
// analysis (8 words per patch, host order) into a new block: 0, or 1.
int analyse_surface_patches(cat_write_state *ws, cat_patch_grid *grid, unsigned char **analysis);
// A point of patch p (0-based) of the grid, and the point with its two
// first derivatives.
void eval_patch_point(const cat_patch_grid *grid, int p, double u, double v, double point[3]);
// A point and the two first derivatives of patch p (0-based) of the grid.
void eval_patch_derivs(const cat_patch_grid *grid, int p, double u, double v, double point[3], double du[3],
                       double dv[3]);
// The angle between two vectors, 0 for a vector of length 1e-9 or less;
// and an angle between lines folded into [0, pi/2].
double util_vector_angle(const double a[3], const double b[3]);
double fold_line_angle(double angle);

// Writes the surface element: element[0] the normal copy, element[1] the
// exact-solid copy. ier 0 or the first failure (1001, 1, 3, 4).
void cat_create_surface(cat_write_state *ws, int *model, cat_patch_grid *grid, int element[2], int *ier);

#endif
