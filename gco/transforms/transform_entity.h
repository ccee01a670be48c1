// Transforms of store entities by a 4x3 transform: rows 0 to 2 the 3x3
// part M, row 3 the translation T; a point p becomes p.M + T.
#ifndef QX_GCO_TRANSFORM_ENTITY_H
#define QX_GCO_TRANSFORM_ENTITY_H

struct gco_data;

// The full transformer of one entry: M, its unit part R (M / s with a zero
// translation row), the scale s (length of column 0 of M) and the
// determinant det of M. Follows the members of composite curves. 0, or the
// negative sum of failures; -1 for an entry without a header or a kind that
// cannot be transformed.
int transform_gco_entity(gco_data *entries, int index, const double matrix[12], const double R[12],
                         double s, double det);
// Derives R, s and det from the matrix and calls transform_gco_entity.
int transform_entity_by_matrix(gco_data *entries, int index, const double matrix[12]);
// Volume times s^3, area times s^2, centre of gravity moved as a point.
void transform_mprops(double values[5], const double matrix[12], double s);

#endif
