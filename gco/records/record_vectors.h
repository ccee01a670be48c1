// The few vector operations that the store's records need when they are
// made (a quadric's frame is normalised on creation); the rest of the vector
// and matrix arithmetic is in geometry/entity_ops/vector_matrix.h, which
// includes this one.
#ifndef QX_GCO_RECORD_VECTORS_H
#define QX_GCO_RECORD_VECTORS_H

// v becomes unit length; -1 with v unchanged when |v|^2 < 1e-10.
int util_normalise_vector(double v[3]);
// out = unit(a x b); -1 when |a| or |b| is below tol or the sine of their
// angle is below tol.
int util_unit_cross_product(const double a[3], const double b[3], double out[3], double tol);
// out = a x b (out may be a or b); util_cross_vectors is the same operation.
void util_cross_product(const double a[3], const double b[3], double out[3]);
double util_vector_norm(const double v[3]);

#endif
