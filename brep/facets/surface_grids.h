// The u,v grid a face is facetted on: along each direction of its surface
// the grid values fall where the surface's defining curves need their
// segments to stay within the facet tolerance.
#ifndef QX_BREP_SURFACE_GRIDS_H
#define QX_BREP_SURFACE_GRIDS_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct psurface;
struct pcurve;

// Fits the record's surface to its face (unless the face already carries its
// facetting data), then grids it by type: psurface, tcylinder, srevolution,
// rsurface. Any other type keeps its grid. 0 or -1.
int create_fsurf_grid_by_type(gco_data *entries, int record, ogl_face *records, double tol);
int grid_psurface(gco_data *entries, int record, ogl_face *records, double tol);
int grid_tcylinder(gco_data *entries, int record, ogl_face *records, double tol);
int grid_srevolution(gco_data *entries, int record, ogl_face *records, double tol);
int grid_rsurface(gco_data *entries, int record, ogl_face *records, double tol);

// A closed psurface that the face runs past by part of a period gets one
// more period on that side. 0 or -1.
int extend_closed_psurface_to_face(gco_data *entries, int face_id);
// One more period of a psurface closed in direction 1 (u) or 2 (v), after
// its end (side +1) or before its start (side -1); -1 with the surface
// unchanged when it is not closed there or memory runs out.
int extend_psurface_period(psurface *s, int direction, int side);

// n + 1 points of the curve at n equal steps of its normalised parameter
// (a pcurve at the stations of its segment distribution), with those
// parameters normalised: 0, -1 when an evaluation fails, 1 for a curve of
// another kind.
int eval_curve_segment_points(const void *curve, int type, int n, double *points, double *params);
int eval_pcurve_segment_points(pcurve *pc, int n, double *points, double *params);
// The same from a distribution already made (m + 1 samples, counts raised
// in place): rescaled to n, inverted at the whole counts, evaluated.
int eval_pcurve_distribution_points(pcurve *pc, int m, double *counts, const double *samples, const int32_t *flags,
                                    int n, double *points, double *params);
// (1 - t) P0 + t P1 of the string's first two points at n + 1 equal steps.
int eval_line_points(const void *string_record, int n, double *points, double *params);

void get_curve_param_range(const void *curve, int type, double *start, double *end);

// The cumulative segment counts of a curve against its parameters (m + 1
// values each, allocated here, freed by the caller with free): 0 or -1.
int get_curve_segment_distribution(const void *curve, int type, double **params, double **counts, int *m);

// Raises the station table (nstations + 1 stations s and counts D) to the
// curve's distribution (m + 1 values), station by station; mode 1 runs the
// curve forwards, any other value backwards.
void merge_segment_distribution(const double *s, double *D, int nstations, const double *t, const double *c, int m,
                                int mode);
// N values from the table (nstations + 1 entries): the first and last
// stations, and between them the parameters where the cumulative count
// reaches 1, 2, ... N - 2.
void invert_segment_distribution(int nstations, const double *D, const double *s, int N, double *out);
// The counts of S spans (4 entries a span, 4 S + 1 in all) rescaled in place
// to end at N, whole segments kept at breaks where the flags say so.
void rescale_segment_distribution(int S, double N, double *counts, const double *params, const int32_t *flags);

#endif
