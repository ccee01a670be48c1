// The last step of the store's preparation for the solid kernel: every
// face's surface made into a shape the kernel takes. Ruled surfaces become
// psurfaces, NURBS psurfaces lose end spans that have collapsed below the
// tolerance, surfaces of revolution and tabulated cylinders are widened to
// cover their faces, and generators that end within the tolerance of the
// axis are made to end on it.
#ifndef QX_BREP_CHECK_FACE_SURFACES_PS_H
#define QX_BREP_CHECK_FACE_SURFACES_PS_H

struct gco_block;
struct gco_data;
struct psurface;
struct srevolution;

// Every live face's surface, in entry order, then every surface of
// revolution snapped to its axis; tolerance 0.001 / units_factor. The
// operations report their own failures and leave the surface; 0.
int prepare_face_surfaces_for_ps(gco_block *store);

// A NURBS psurface's first or last knot span in v, then in u, cut off when
// its poles and its iso-curves stay within tol of the end (a collapsed end
// patch), unless the whole direction is within tol. A point that cannot be
// evaluated leaves that end as it is.
void trim_psurface_small_patches(psurface *s, double tol);

// The generator of the face's surface of revolution: an end within tol of
// the axis moved onto it (strings and untrimmed pcurves); otherwise, when
// the generator's chord crosses the axis, the u range cut to the face's u
// box. 0, or -1 when the generator cannot be evaluated.
int fix_face_srev_generator(gco_data *entries, int face_id, double tol);

// The face's surface of revolution (tabulated cylinder) widened by 5e-5 of
// the face box's width beyond each box side that passes it, never beyond a
// period where it closes. 1 when a range changed, 0 when none needed to,
// -1 for another surface kind or a failed box or range operation.
int extend_srev_to_face_box(gco_data *entries, int face_id);
int extend_tcyl_to_face_box(gco_data *entries, int face_id);

// The generator's ends within tol of the axis moved onto it (a trimmed
// pcurve generator is left). 0, or -1 when it cannot be evaluated.
int snap_srev_generator_to_axis(srevolution *s, double tol);

#endif
