// Making a placement matrix orthonormal, as every conic placement is.
#ifndef QX_GCO_ORTHONORMALISE_MATRIX_H
#define QX_GCO_ORTHONORMALISE_MATRIX_H

// M is 3x3, row by row, its columns the x, y and z axes. Keeps the direction
// of x (column 0) and the plane of x and z (column 2), ignores column 1:
// y = unit(z x x), x = unit(y x z), z = unit(x x y), each cross product at
// tolerance 1e-9. 0 with the columns written back, or -1 with M unchanged
// when an axis is too short or x and z are parallel.
int orthonormalise_matrix(double M[9]);

#endif
