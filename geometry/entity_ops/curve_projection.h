// The foot of a point on a store curve: its point, its parameter and its
// distance. Parameters: a conic's own (the angle of an arc, ellipse or
// hyperbola, the ordinate of a parabola), a string's segment count plus the
// fraction along the segment, a pcurve's knot parameter. Results are 0, or
// -1 when no foot was found (outputs then undefined); nothing is written to
// the run log.
#ifndef QX_GEOMETRY_CURVE_PROJECTION_H
#define QX_GEOMETRY_CURVE_PROJECTION_H

struct gco_data;
struct conic;
struct string;
struct pcurve;

// By the entry's type: CONIC, STRING or PCURVE; -1 for another type.
int project_point_to_gco_curve(gco_data *entries, int id, const double point[3], double foot[3], double *param,
                               double *dist);
// The answer project_point_to_gco_curve gives for a point within its
// tolerance of the start of a pcurve without a sample cache, found without
// building the cache (project_point_at_pcurve_start): 1 with foot, param
// and dist; 0 when project_point_to_gco_curve must answer (nothing written
// that the caller reads).
int project_point_to_gco_curve_start(gco_data *entries, int id, const double point[3], double foot[3], double *param,
                                     double *dist);
// The same for a point within the tolerance of a pcurve's end, where the
// curve shows every other sample of its cache far from it
// (project_point_at_pcurve_end).
int project_point_to_gco_curve_end(gco_data *entries, int id, const double point[3], double foot[3], double *param,
                                   double *dist);
// The same for a record given with its entity type.
int project_point_to_curve(void *record, int type, const double point[3], double foot[3], double *param, double *dist);

// 'a' to project_point_to_arc, 'e', 'h', 'p' to project_point_to_conic_section.
int project_point_to_conic(const conic *c, const double point[3], double foot[3], double *param, double *dist);

// The perpendicular foot on the arc's circle at the point's angle, or at
// the opposite angle when only that falls on the arc (widened near the
// circle by a margin that grows with the arc's span); a point on the circle
// off the arc gives its own point. The parameter is the angle in the arc's
// frame, moved by whole turns into the arc's range; a point at the centre
// takes the start angle. -1 for a point off the arc and off the circle.
int project_point_to_arc(const conic *c, const double point[3], double foot[3], double *param, double *dist);

// Ellipses, hyperbolas and parabolas by a bracketed search to within 1e-6;
// an arc goes to project_point_to_arc.
int project_point_to_conic_section(const conic *c, const double point[3], double foot[3], double *param, double *dist);

// The nearest segment line of the string, segments numbered across the
// sections: a foot inside a segment, or before a segment that follows one
// it lies beyond (the wedge outside a corner), or on the extension of the
// first or last segment of a single-section string. Of equal distances the
// earlier segment wins. -1 for a string without sections or accepted
// segment.
int project_point_to_string(const string *s, const double point[3], double foot[3], double *param, double *dist);

// invert_point_on_pcurve with the tolerance 1e-6.
int project_point_to_pcurve(pcurve *pc, const double point[3], double foot[3], double *param, double *dist);

// Builds the pcurve's sample cache (dropping an existing one): a sample at
// every distinct knot (two, 0.001 of the shorter neighbouring span either
// side of a knot of full multiplicity), each evaluated on its own span, then
// one refinement of the intervals where the curve turns, doubles back or is
// rational, while fewer than 501 samples exist. 0, or -1 with the cache
// left null when evaluation or allocation fails. A curve of the very same
// values as one built lately (its form, degree, poles, knots, origin and
// rational flag, bit for bit) takes a copy of that build's cache: the same
// values its own build gives.
int build_pcurve_cache(pcurve *pc);

// The first sample build_pcurve_cache would make for the curve (its
// parameter, point and first derivative, the same bits), found without the
// rest of the cache: 0 only when a build of the curve would succeed; -1
// when it would fail, when the record is rational, or without room.
int pcurve_cache_first_sample(const pcurve *pc, double *t, double S[6]);

// The last sample build_pcurve_cache would make for the curve, as
// pcurve_cache_first_sample gives the first, and in gap a parameter
// distance that every other sample of the build keeps from it (each lies
// at least gap before it): 0 only when a build would succeed; -1 when it
// would fail, when the record is rational, or without room.
int pcurve_cache_last_sample(const pcurve *pc, double *t, double S[6], double *gap);

// Lets go the caches kept for curves of the same values (a thread's own):
// the next build of each curve is made afresh.
void forget_kept_pcurve_caches();

#endif
