// Knot insertion in one direction of a psurface given as bare arrays:
// poles x, y, z row after row (ncols poles a row, the u direction), one
// weight per pole when rational, the stored knots of the direction.
#ifndef QX_GEOMETRY_PSURFACE_KNOT_INSERTION_H
#define QX_GEOMETRY_PSURFACE_KNOT_INSERTION_H

// Inserts a count times into the v knots (the rows); *nrows grows by count.
// The arrays need room for count more rows and knots. Returns 0.
int insert_psurface_knot_v(double *poles, int *ncols, int *nrows, int p, double *knots, int rational, double *weights,
                           double a, int count);
// The same for the u knots (the columns): *ncols grows and the rows are
// laid out again at their new length. Returns 0.
int insert_psurface_knot_u(double *poles, int *ncols, int *nrows, int p, double *knots, int rational, double *weights,
                           double a, int count);

#endif
