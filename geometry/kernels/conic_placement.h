// Moves of a conic record that keep its shape: a rotation of its frame and
// a translation of its centre.
#ifndef QX_GEOMETRY_CONIC_PLACEMENT_H
#define QX_GEOMETRY_CONIC_PLACEMENT_H

struct conic;

// Each local axis (a column of orient), as a row vector, is multiplied by
// M (nine doubles, row-major), as the points of string generators are when
// a surface is rotated: orient becomes M^T . orient. The vertex, held in
// the local frame, is unchanged. -1 for a null record, else 0.
int rotate_conic(const double M[9], conic *c);

// Moves the conic by the world vector v: the vertex moves by v brought into
// the local frame (orient^T . v). -1 for a null record, else 0.
int translate_conic(const double v[3], conic *c);

#endif
