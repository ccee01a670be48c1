// The first face pass of the CATIA V4 solid preparation: every face gets a
// complete, period-aligned set of u,v edge curves, its edges split at the
// surface poles and its degenerate sides filled; unshared surfaces are
// trimmed to their faces, rational psurfaces simplified, fillets refitted
// and low-weight patches split; analytic surfaces become surfaces of
// revolution, closed faces of solids are split and one-edge loops cut in
// two. Faces and solids that stay undefinable are erased and counted.
#ifndef QX_CATIA4_WRITE_SOLIDS_FACE_CURVE_PREPARATION_H
#define QX_CATIA4_WRITE_SOLIDS_FACE_CURVE_PREPARATION_H

struct gco_block;
struct gco_data;

// The pass over the whole store (entries may be appended: re-read
// store->gco_data afterwards). A solid with an edge of radius up to the
// point tolerance is refused first (refuse_fine_solids_catia). A face that cannot be prepared (a failed
// pole split, short-range rescale, knot reduction or degenerate-side fill,
// an incomplete curve list) is erased, named and counted in *errors, and
// taken out of its solid: a B-rep solid that lost a face goes on as an
// open solid of its other faces (a counted warning), one left without
// faces is erased. The other faces and elements of the part go on: the
// result is 0.
int prep_face_curves_catia(gco_block *store, int *errors);

// The gaps along the collapsed sides of the face's surface (within tol)
// filled with degenerate loop entries: the u sides when any collapse, else
// the v sides. 0 when there are none or the surface's closure cannot be
// told; else the fill's result.
int fix_face_degenerate_sides(gco_data *entries, int count, int face_id, double tol);

// The seam split of a solid's closed faces as the pass calls it
// (validate_closed_surface_split: a face it cannot split is erased and its
// result is not 0). A face the split erased costs that face: it is named,
// counted and the solid goes on without it; a failure that erased no face
// still loses the solid. Tests put a split that fails where they choose in
// its place.
extern int (*catia_closed_face_split)(gco_block *store, int solid_id, int first, int keep_usage);

#endif
