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

// 0 none; 1 a straight generator whose surface touches the plane along a
// line (srev_param the v of that line); 2 a circle of the srev lying on
// the plane (srev_param its u).
int match_srev_plane(srevolution *s, const plane *p, double tol, double *srev_param);

// 1 when the tcyl's direction lies in the plane (|r . n| below 0.001), or
// nearly (below 0.005) and the rulings through both vertices lie within tol
// of the plane: tcyl_param the mean u of the two vertices; 0 otherwise; -1
// when the direction or the plane's normal cannot be formed.
int match_tcyl_plane(tcylinder *t, const plane *p, double tol, gco_data *entries, int vertex1,
                     int vertex2, double *tcyl_param);

// 5 when the tcyls' directions are parallel and the point of T1's
// generator at param1 lies on the ruling of T2 through its generator's
// point at param2; else 0.
int match_tcyl_tcyl_offset(const tcylinder *t1, const tcylinder *t2, double tol, double param1,
                           double param2);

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
