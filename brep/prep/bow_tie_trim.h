// Bow-tie psurfaces cut back before their faces are made: a surface whose
// pole columns or rows collapse to a point at an interior knot gives the
// kernel a face that pinches there, so a face lying wholly on one side of
// that knot gets its surface trimmed at it.
#ifndef QX_BREP_PREP_BOW_TIE_TRIM_H
#define QX_BREP_PREP_BOW_TIE_TRIM_H

struct gco_data;
struct psurface;

// The first interior knot at which the surface's pole column (u) or row
// (v) collapses to one point within tol per coordinate, with a later
// interior column (row) that does not: *u_found or *v_found 1 and *knot
// its value. v is looked at only when u finds nothing; a collapsed row
// counts also when no interior row follows it.
void find_psurface_bow_tie_knot(const psurface *s, double tol, int *u_found, int *v_found, double *knot);

// Every psurface face of the solid whose surface has a bow-tie knot at or
// outside the face's u,v box trimmed there to the face's side. A failed
// trim is reported and leaves the surface as it was. Always 0.
int trim_bow_tie_surfaces(gco_data *entries, int solid_id);

#endif
