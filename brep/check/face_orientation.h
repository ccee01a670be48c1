// Whether a face runs against its surface, measured from its loops in the
// surface's parameters.
#ifndef QX_BREP_CHECK_FACE_ORIENTATION_H
#define QX_BREP_CHECK_FACE_ORIENTATION_H

struct gco_data;
struct face;

// *measure: twice the u,v area its loops enclose, signed so that a positive
// value means the loops are reversed against the surface (a loop running
// anticlockwise with u across and v up gives minus twice its area). Loops
// that run once round a closed direction (a cylinder's two circles, a
// sphere's zones) are corrected by the parameter box, so that a sound face
// stays negative. A face without loops measures minus twice its surface's
// parameter box when the surface closes all round (a whole sphere or
// torus). The face's own u,v curves are used when it has them (origins
// moved by whole periods are put back); otherwise they are fitted for the
// measure and freed after it, and a measure close to 0 is taken again with
// the standard curves.
// 0 with the measure; -1 when the entry is no face, the surface's closure
// is unknown, the curves cannot be built, one of its own curves of a real
// edge is missing, or the face has no loops on a surface that is not
// closed all round (measure 0). num_ents bounds the ids followed.
int check_face_orientation(gco_data *entries, int num_ents, int face_id, double *measure);

// The sign of the outer loop alone: the signed u,v area sum of the face's
// first loop over its own curves (calc_pcurve_2d_area, mode 1), negative
// for a loop running anticlockwise with u across and v up, with no
// correction for loops round a closed direction. The face split, the face
// merge and the facet probe turn a face by it; the measure of the whole
// face is check_face_orientation. 0, or -1 when the entry is no face or a
// curve of that loop is missing or cannot be evaluated.
int check_outer_loop_orientation(gco_data *entries, int num_ents, int face_id, double *measure);

// The area sum of domain d of the face over its u,v curves, in order
// (slots without a curve skipped), with the join from each curve's end to
// the next one's start and, with close 1, from the last end to the first
// start: mode 1 sums minus twice the signed area, mode 2 plus twice it
// (calc_pcurve_2d_area), anticlockwise positive. 0 with *area, -1 when the
// face has no domain d.
int calc_face_domain_area(const face *f, int d, int close, int mode, double *area);

#endif
