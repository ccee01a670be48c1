// The graphics constructor the drafting element readers share: one line or
// arc of a DIMENSION2 or X_HATCH graphics list.
#ifndef QX_CATIA4_READ_DRAFTING_DIM_GRAPHICS_H
#define QX_CATIA4_READ_DRAFTING_DIM_GRAPHICS_H

struct dim2_graphics;

// Appends one graphics record of the given graphics type to list (count
// records): visible, colour, line font of the CATIA texture, line width =
// thickness, no symbols. Plot type 1 is the line points[0..1] ->
// points[2..3]; plot type 2 the arc about the centre points[4..5] from
// point 1 to point 2, anticlockwise (a full turn when they meet). Returns
// the new record's index, or -1 with an error line and list and count as
// they were.
int dr_cat_dim_grapics(int graphics_type, double thickness, int colour, int texture, int plot_type,
                       const double *points, int *count, dim2_graphics ***list);

#endif
