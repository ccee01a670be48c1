// The lines of a surface along which it is only position-continuous (its
// interior knots of full multiplicity), with its closure and box: the
// refinement of an edge's uv fit puts new samples where the edge crosses
// one of them.
#ifndef QX_BREP_SPLIT_SURFACE_KNOT_LINES_H
#define QX_BREP_SPLIT_SURFACE_KNOT_LINES_H

struct gco_data;

struct surface_knot_lines {
    int closed_u;  // 1 closed in u (check_gco_surface_closed), else 0
    int closed_v;
    double box[4];  // umin, vmin, umax, vmax
    int nu;         // u intervals between knot lines; 0 without an interior line
    int nv;
    double *u_lines;  // nu + 1 values: first knot, interior lines, last knot
    double *v_lines;
    double u_tol;  // 2e-7 of the u knot range; 0 when nu is 0
    double v_tol;
};

// Fills the record: a psurface in u and v, a tcylinder or srevolution with
// a pcurve generator in u, nothing for other kinds. Always 0.
int build_surface_knot_lines(gco_data *entries, int s, surface_knot_lines *kl);
// Frees the line arrays and zeroes the counts.
void free_surface_knot_lines(surface_knot_lines *kl);

// Where the edge (curve entry k) between two consecutive samples (uv0 at
// t0, uv1 at t1) crosses an interior u knot line (else a v line) of the
// surface: the parameter t and its inverted uv. 1 found (within 5e-8 of the
// surface's range, or ten times that after 10 steps), 0 no line between the
// samples or no convergence, -1 an evaluation or inversion failure.
int find_knot_crossing_on_edge(gco_data *entries, int s, int k, const double uv0[2], const double uv1[2], double t0,
                               double t1, const surface_knot_lines *kl, double *t, double uv[2]);

#endif
