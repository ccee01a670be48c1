// Continuity tests of a face's geometry for its diagnostic dump: tangent
// continuity of a NURBS psurface across its full-multiplicity breakpoints,
// corners of a pcurve at such breakpoints, and segments of a pcurve that
// double back on themselves (spikes). None changes the geometry.
#ifndef QX_PARASOLID_WRITE_CONTINUITY_CHECKS_H
#define QX_PARASOLID_WRITE_CONTINUITY_CHECKS_H

struct gco_data;
struct pcurve;
struct psurface;

// flag 1 when the control net's legs at every interior u (then v) breakpoint
// of multiplicity equal to the degree keep the ratio of the first row's (or
// column's) leg, or when the surface is not of the NURBS form; 0 when it may
// be discontinuous. Returns 0.
int check_psurface_c1(const psurface *s, int *flag);

// 1 when the two control legs at an interior breakpoint of multiplicity
// equal to the degree (knots grouped at 1e-6 of the range) turn by more than
// 0.5 tolerance in unit direction; else 0. Degree 1 and single-segment
// curves give 0.
int check_pcurve_tangency(const pcurve *pc, double tolerance);

// "*    Potential spike in segment [%d]" for each segment whose end tangent
// points back along its chord; the knot vector is first checked as the
// pcurve dump checks it. With id 0 or more the pcurve is that entry's
// record, with -1 the record given. Lines straight into the progress file.
void check_pcurve_spikes(gco_data *entries, int id, const pcurve *record);

#endif
