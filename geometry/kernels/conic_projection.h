// Nearest points on conic sections with a caller's tolerance, on the curve
// a generator holds, and a quick test whether two sampled curve pieces can
// come near each other.
#ifndef QX_GEOMETRY_CONIC_PROJECTION_H
#define QX_GEOMETRY_CONIC_PROJECTION_H

struct conic;
struct generator;
struct curve_piece;

// The search both conic-section projections share, on an ellipse,
// hyperbola or parabola: nine samples bracket the foot of Q (the zero of
// f(t) = (Q - C(t)) . C'(t)) between two of them, then a safeguarded
// regula falsi on the Newton offsets converges to within 0.01 tol. With
// entity_rules non-zero it follows the entity projection (ranges widened by
// 2.5 % of the span, for a hyperbola only inside its asymptotes; a foot
// that runs off a partial ellipse is searched again on the full turn),
// otherwise the tolerance projection (hyperbolas widened by 0.05 %). 0 with
// foot, param (the conic's own parameter) and dist; -1 when no interval
// brackets a foot or 50 passes do not converge.
int find_conic_section_foot(const conic *c, const double Q[3], double tol, int entity_rules, double foot[3],
                            double *param, double *dist);

// Kinds 'e', 'h', 'p' by the search above (tolerance rules); an arc by
// project_point_to_arc.
int project_point_to_conic_section_tol(const conic *c, const double Q[3], double tol, double foot[3], double *param,
                                       double *dist);
// 'a' to project_point_to_arc, 'e', 'h', 'p' to the above; -1 otherwise.
int project_point_to_conic_tol(const conic *c, const double Q[3], double tol, double foot[3], double *param,
                               double *dist);

// The nearest point of a curve record of entity type 2 (conic), 3 (string)
// or 6 (pcurve), with tol for the iterative searches; -1 for another type
// or conic kind.
int project_point_to_curve_tol(void *record, int entity_type, const double X[3], double tol, double foot[3], double *t,
                               double *dist);

// By the held curve: conic, string or pcurve projection; -1 for another
// kind.
int project_point_to_generator(const generator *g, const double Q[3], double foot[3], double *param, double *dist);

// 0 when the slabs of the two pieces (between the planes through their
// ends normal to the end derivatives) keep them apart, 1 when they may
// come near each other.
int test_curve_pieces_overlap(const curve_piece *table1, int index1, const curve_piece *table2, int index2);

#endif
