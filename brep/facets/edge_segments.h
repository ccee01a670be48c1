// How many straight segments each edge of a solid gets so that every chord
// stays within the edge tolerance of its curve: closed forms for conics, one
// segment for a string, the segment distribution of a pcurve, refined
// against the edge's faces when the pcurve is a face edge.
#ifndef QX_BREP_EDGE_SEGMENTS_H
#define QX_BREP_EDGE_SEGMENTS_H

struct gco_data;
struct conic;
struct pcurve;
struct ogl_edge;

// Sets npts = count + 1 of every edge; the largest count (at least 1) and
// the sum of all counts come back. The edge tolerance is edge_facet_tol when
// it lies strictly between 0 and ten times surf_facet_tol, else
// surf_facet_tol (which the caller has divided by ten); surf_facet_tol holds
// it during the pass and is put back after. 0, or -1 after the message when
// an edge gets no count.
int calc_edge_segment_counts(gco_data *entries, int nedges, ogl_edge *edges, int *max_segs_out, int *total_segs_out);

// Count of an edge whose curve is a pcurve, refined on its faces where it
// is their edge; below 1 is a failure.
int calc_pcurve_edge_segments(gco_data *entries, const ogl_edge *edge, double tol);

// Count of a curve record by entity type: conic by kind, string 1, pcurve
// from its distribution; 0 (a failure) for anything else or a tolerance at
// or below 0.
int calc_curve_segments(const void *record, int type, double tol);

// Conic counts, at least 2 (0 when the tolerance or the conic cannot give one).
int calc_arc_segments(const conic *c, double tol);
int calc_ellipse_segments(const conic *c, double tol);
int calc_parabola_segments(const conic *c, double tol);
int calc_hyperbola_segments(const conic *c, double tol);

// Count from the plain segment distribution (surf_facet_tol); 0 on failure.
int calc_pcurve_segments(const pcurve *pc);

// Raises the cumulative counts of the pcurve edge's distribution (n + 1
// samples) in place where a chord longer than ten tolerances strays more
// than tol from a face's surface. 0 when the walk completed; -1 when the
// edge is not a face edge of the required kind or an evaluation failed.
int refine_pcurve_segments_on_faces(gco_data *entries, const ogl_edge *edge, double tol, int n, const double *params,
                                    double *counts);

#endif
