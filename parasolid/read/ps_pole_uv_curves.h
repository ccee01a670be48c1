// uv curves of pcurve edges on surfaces whose parameter box has a collapsed
// side (sphere poles, cone apexes, degenerate B-surface rows) and of every
// pcurve edge on a blend surface, where inverting the edge near the pole is
// ill-conditioned: an edge along a side of the box becomes a straight uv
// line, any other edge is fitted within the caller's tolerance.
#ifndef QX_PARASOLID_READ_PS_POLE_UV_CURVES_H
#define QX_PARASOLID_READ_PS_POLE_UV_CURVES_H

struct gco_data;
struct pcurve;

// The sample parameters (fractions of the curve's range) of a pcurve: its
// distinct knots, a single span taken as two halves, each interval in 4
// steps (4 n - 3 samples for n break values). 0, or -1.
int pole_uv_sample_params(const pcurve *pc, double **params, int *count);

// The uv curve of PCURVE entry k on surface entry s, running the way the
// slot runs (direction 1 along the curve); ends (6 doubles, may be null)
// receives the slot's 3D start and end. A surface without a collapsed side
// goes to the general pcurve fitter. An edge whose inner samples all lie
// within 1e-4 of one side of the box is a two-pole line on it, an end at a
// collapsed corner placed on the corner; any other edge is fitted within
// tol (model units), never looser. A psurface gets its closure flags set.
// 0 made, -1 not.
int fit_pcurve_edge_uv_degenerate(gco_data *entries, int s, int k, int direction, double tol, double *ends,
                                  pcurve **out);

#endif
