// Matchers of two fixer surfaces that touch along an edge: how a surface of
// revolution or a tabulated cylinder meets a plane, how two tabulated
// cylinders' generators meet, and how two polynomial patches share a
// boundary. Each answers with a small code and, for some codes, the
// parameters of the touching line; parameter outputs start at 0.
#ifndef QX_BREP_PREP_SURFACE_PAIR_MATCHERS_H
#define QX_BREP_PREP_SURFACE_PAIR_MATCHERS_H

struct gco_data;
struct srevolution;
struct tcylinder;
struct plane;
struct psurface;

// tcyl against srev: 0 none; 1 the same circular cylinder; otherwise the
// answer of tcyl_srev_arc_match (an arc generator on T, S's generator not
// a string) or tcyl_srev_cylinder_tangency. tcyl_param and srev_param are
// the touching line's parameters where the answer gives them.
int match_tcyl_srev(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param);
// T's generator an arc: 0; 5 the same circle; 7 a right cylinder across S's
// axis at the distance of S's circle; 2 a cylinder along S's axis touched
// by S's generator (parameters given).
int tcyl_srev_arc_match(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param);
// 0; 3 a tcyl touching the cylinder S along a ruling; or the answers of the
// two tests below.
int tcyl_srev_cylinder_tangency(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param);
// T's straight generator touching S's arc generator's circle: 5 or 0.
int tcyl_line_on_srev_conic(tcylinder *t, srevolution *s, double tol, double *srev_param);
// A plane tcyl touching the cylinder S: 4 along a ruling of T, 6 across
// them, or 0.
int tcyl_srev_cone_tangency(tcylinder *t, srevolution *s, double tol, double *tcyl_param, double *srev_param);

// 0 none; 1 a straight generator whose surface touches the plane along a
// line (srev_param the v of that line); 2 a circle of the srev lying on
// the plane (srev_param its u).
int match_srev_plane(srevolution *s, const plane *p, double tol, double *srev_param);

// 1 when the tcyl's direction lies in the plane (|r . n| below 0.001), or
// nearly (below 0.005) and the rulings through both vertices lie within tol
// of the plane: tcyl_param the mean u of the two vertices; 0 otherwise; -1
// when the direction or the plane's normal cannot be formed.
int match_tcyl_plane(tcylinder *t, const plane *p, double tol, gco_data *entries, int vertex1, int vertex2,
                     double *tcyl_param);

// How the generators of two tcyls meet: 5 parallel directions, a conic
// generator touching the other's plane (first the angle on the conic,
// second the parameter along the straight generator); 4 parallel
// directions, an end of one generator on a ruling through an end of the
// other (the two ends' parameters); 7 (T1 straight: parameter, angle) or 6
// (T2 straight: angle, parameter) an end of the other generator on the
// straight tcyl's plane; 0 none; -1 a direction that cannot be read.
int match_tcyl_tcyl_generators(tcylinder *t1, tcylinder *t2, double tol, double *first, double *second);

// 5 when the tcyls' directions are parallel and the point of T1's
// generator at param1 lies on the ruling of T2 through its generator's
// point at param2; else 0.
int match_tcyl_tcyl_offset(const tcylinder *t1, const tcylinder *t2, double tol, double param1, double param2);

// Two psurfs along an edge of iso code c1 on q1 and c2 on q2: 10 the same
// definition; 1 a shared boundary pole for pole with proportional knots,
// 2 the same ends but other poles count, degree or knots; 3 one end shared;
// 4 otherwise or one code a boundary and the other not; 0 no boundary to
// compare or poles apart.
int match_psurf_psurf(const psurface *q1, const psurface *q2, int c1, int c2, double tol);

// 10 when the two psurfs have the same counts, degrees, knots (within 1e-6
// of each direction's range), poles and origin (within tol); else 0.
int psurface_same_definition(const psurface *q1, const psurface *q2, double tol);

#endif
