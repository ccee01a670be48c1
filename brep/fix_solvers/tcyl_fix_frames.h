// Small steps the tabulated-cylinder fixes share: a TCYLINDER record of the
// store, where its surface puts a generator point, its generator circle's
// centre and axes read and written, its generator moved, and its direction
// traced. For the sources of brep/fix only.
//
// A tcylinder's surface point is G(u) + P0 + (P1 - P0) w, P0 and P1 the
// directrix's points; the points these steps hand out are model points
// (P0 added), so that a neighbour whose directrix does not start on its
// own axis is met where it lies.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_FIX_FRAMES_H
#define QX_BREP_FIX_SOLVERS_TCYL_FIX_FRAMES_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"
#include "brep/fix_solvers/tcyl_records.h"

#include <functional>

struct gco_block;
struct tcylinder;
struct conic;

// The model point of the generator at parameter u (G(u) + P0). 0, or -1.
int tfix_generator_point(const tcylinder *t, double u, double G[3]);

// The generator's conic, or null; `arc` asks for a circular arc.
conic *tfix_generator_conic(tcylinder *t, bool arc);

// The generator moved by v (translate_tcylinder), a string only with
// `strings`. 0, or -1 for another generator (nothing moved).
int tfix_move_generator(tcylinder *t, const double v[3], bool strings);

// The generator circle's centre where the surface puts it (the part of the
// directrix start across unit d added) and its axes.
void tfix_circle_frame(const tcylinder *t, const conic *g, const double d[3], double C[3], double x[3], double y[3],
                       double z[3]);

// The circle's frame aligned with the unit direction T: d := +-T, refused
// ("<label> tcyl vector mismatch required") when d is off T by more than
// 1e-4 in cosine; z := +-d, refused likewise ("<label> conic orient
// mismatch required"); y := z x x, x := y x z ("<label> conic vector
// processing error"). 0, or -1 with its debug line and nothing stored.
int tfix_align_circle(const double T[3], const char *label, double d[3], double x[3], double y[3], double z[3]);

// The direction d over a .. b set, then the circle's centre C and axes x, y
// written (after the directrix, so that the circle lies where the surface
// then puts it) with radius r; the two reset lines traced ("tcyl <label>
// reset vec", "tcyl <label> reset conic"). 0, or -1.
int tfix_store_circle(tcylinder *t, conic *g, double d[3], double a, double b, const double C[3], const double x[3],
                      const double y[3], double r, const char *label);

// The debug line "tcyl <label> <what> conic" with C and z.
void tfix_trace_conic(const char *label, const char *what, const double C[3], const double z[3]);

// Every edge of face row `row` shared with surface `other` handed to refit
// (its edge row); a failure writes `refix` (with the edge's gco id) to the
// error output. With no shared edge `missing` goes there and the result is
// -1; otherwise 0, or -1 after a failed refit when `refit_counts`.
int tfix_refit_shared(const face_data &face, const edge_data *edges, int surf, int other,
                      const std::function<int(int)> &refit, const char *refix, const char *missing, bool refit_counts);

// The debug line fmt with d and the tcylinder's bounds (five values), when
// the fixer's debug switch is on.
void tfix_trace_vec(const char *fmt, const double d[3], const tcylinder *t);

#endif
