// Degree raising of pcurves and the merge of two knot vectors, which bring
// two curves into one B-spline basis (a ruled psurface between them).
#ifndef QX_GEOMETRY_DEGREE_RAISING_H
#define QX_GEOMETRY_DEGREE_RAISING_H

struct pcurve;

// A straight pcurve (degree 1, two poles) becomes one Bezier segment of
// degree n with equally spaced poles on the line (weights 1), its knots n
// copies of each end. -1 when it is not such a line or its arrays cannot be
// grown (the pcurve unchanged, with a message).
int raise_line_pcurve_degree(pcurve **address, int n);

// Raises the degree by n without changing the shape. -1 when the elevation
// fails (the pcurve unchanged).
int elevate_pcurve_degree(pcurve *pc, int n);

// Maps B onto A's range, merges the two stored knot vectors (ascending) and
// lists the knots each lacks: into_A (in A's range) and into_B (mapped back
// into B's range); equal knots (within 1e-7 of A's range) match one copy at
// a time. -1 when either vector spans less than 1e-5. merged holds up to
// nA + nB values, into_A nB, into_B nA.
int merge_knot_vectors(const double *A, int nA, const double *B, int nB, double *merged, int *n_merged, double *into_A,
                       int *n_into_A, double *into_B, int *n_into_B);

#endif
