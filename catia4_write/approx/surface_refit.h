// Face surfaces made ready for CATIA V4: a NURBS psurface in Bezier form
// (every interior breakpoint of multiplicity equal to the degree, knot
// copies beyond it removed only where the pole columns coincide), its
// breakpoints renumbered 0, 1, 2, ..., and the narrow patches of a ruled
// surface (two poles across) merged under a minimum patch width.
#ifndef QX_CATIA4_WRITE_APPROX_SURFACE_REFIT_H
#define QX_CATIA4_WRITE_APPROX_SURFACE_REFIT_H

struct psurface;

// One direction's breakpoints before renumbering (old_values) and after
// (new_values: 0, 1, ..., count - 1); heap arrays.
struct breakpoint_map {
    int count;
    double *old_values;
    double *new_values;
};

void free_breakpoint_map(breakpoint_map *map);

// A new NURBS psurface: the surface in Bezier form, same shape, origin and
// flags. A breakpoint whose knot is repeated beyond the degree keeps its
// extra copy (and its second pole column or row) unless those poles
// coincide within 0.002 mm: a break in the surface stays a break. 0, or -1
// with the reason in the progress file.
int copy_psurface_bezier_form(const psurface *s, psurface **out);

// The same with the breakpoints renumbered; the maps carry the face's uv
// curves over to the new parameters.
int renumber_psurface_bezier_form(const psurface *s, breakpoint_map *umap, breakpoint_map *vmap, psurface **out);

// As renumber_psurface_bezier_form, after merging runs of patches narrower
// than width (model units; 0 or less: no merge) of a polynomial surface
// with two poles in one direction; the largest deviation of the merged
// boundary curves is reported. A merge that cannot be done is reported and
// the surface only renumbered.
int refit_psurface_min_patch(const psurface *s, double width, breakpoint_map *umap, breakpoint_map *vmap,
                             psurface **out);

// Largest distance of samples (count x dim, parameters 0 .. 1) from the
// Bezier of order poles, each sample farther than the tolerance and than
// the largest so far re-projected by up to two Newton steps. Returns 0.
int calc_fit_deviation_reproject2(const double *samples, int count, const double *params, int dim, int order,
                                  const double *poles, double tolerance, double *deviation);

// The n + p - 1 stored knots of one direction of a psurface (u when
// v_direction is 0): its own for form 'n', uniform for 's', a single span
// from 0 to 1 otherwise.
void psurface_stored_knots(const psurface *s, int v_direction, double *knots);

#endif
