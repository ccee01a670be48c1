// Clean profiles and guides of swept CSG primitives before the NX writer
// rebuilds them as features: NX refuses gaps, B-spline pieces that are
// really lines or arcs, and open profiles of revolutions.
#ifndef QX_BREP_CHECK_PRIMITIVE_CONTOURS_H
#define QX_BREP_CHECK_PRIMITIVE_CONTOURS_H

struct gco_block;

// The contour of the Vase (6), Prism (8) or guided sweep (27) primitive
// entry prim_id, loop by loop: pcurves that are straight within
// 1e-4 / units_factor become lines (STRING), circular ones arcs (CONIC)
// when they turn more than half a degree; consecutive curves are moved to
// meet when apart by more than 1e-8 / units_factor (for a Vase only below
// 0.1 / units_factor); a loop whose ends lie between those two apart is
// closed; an open Vase profile is closed with lines to and along the axis,
// new STRING entries made from *next_free on (which advances; the store
// grows for them) and appended to the loop. With diags, "<FEAT> : " lines
// at the debug level. Always 0: a curve that cannot be changed is left as
// it is, other kinds are left alone.
int fix_primitive_contour(gco_block *store, int *next_free, int prim_id, int diags);

// The guide curves of a guided sweep (kind 27) cleaned the same way:
// conversions, gaps above 1e-8 / units_factor closed, the ends joined when
// closer than 0.1 / units_factor. No entries are made. Always 0.
int fix_primitive_guide(gco_block *store, int *next_free, int prim_id, int diags);

// A Prism's sweep vector within about 2.6 degrees of its profile plane's
// normal (plane: origin, two axes) is turned to point along the normal's
// side and both extents divided by its cosine to the normal; when the first
// extent then exceeds the second the extents and the two limit records
// (nine values each) swap. 0.
int align_sweep_vector_to_contour(const double plane[9], double first_limit[9], double last_limit[9], double sweep[3],
                                  double extents[2]);

#endif
