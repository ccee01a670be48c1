// Closed-face conditioning: a face on a closed surface gets its u,v curves
// moved by whole periods so that each loop is continuous and lies in the
// surface's period window; then the surface is trimmed to what the face
// uses (a face under 99% of a period) or, for a face that wraps, the seam
// edges used twice in one loop are taken out. The u,v curves are dropped
// at the end: they are rebuilt later on the changed surface. A face on an
// open surface that reaches its surface's range gets that range widened a
// little, so that its boundary does not lie on the surface's.
//
// Every id is checked against the store's entry count num_ents.
#ifndef QX_BREP_PREP_CLOSED_FACE_CONDITIONING_H
#define QX_BREP_PREP_CLOSED_FACE_CONDITIONING_H

struct gco_data;
struct face;

// Faces whose surface is not a psurface. 0 (also with nothing to do), -1
// when the curves cannot be built or aligned, a seam edge cannot be taken
// out or the trim fails (the face may then be half conditioned).
int condition_closed_face(gco_data *entries, int num_ents, int face_id);

// The same for any surface, psurfaces included; the u,v curves are built
// afresh when any is missing.
int condition_closed_psurface_face(gco_data *entries, int num_ents, int face_id);

// Moves the u,v curves by whole periods: each curve of a loop that starts
// a period away from the end of the one before onto it, then each loop
// that lies below or above the window [box] by one period into it, then,
// on a surface closed both ways, the loops that wind around it so that
// they do not cross. box: u min, v min, u max, v max. Always 0.
int align_face_curves_to_period(face *f, int uclosed, int vclosed, const double box[4]);

// Widens the u (v) range of the face's open surface by 5e-5 of the face's
// width beyond each end that the face reaches (never past a collapsed
// side). 1 when a range was widened, 0 when not, -1 on failure.
int extend_open_surface_range(gco_data *entries, int num_ents, int face_id);

#endif
