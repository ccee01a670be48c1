// The faces of a pyramid primitive's B-rep, the pipe and sweep conversions
// and the cylinder made a prism, not built yet. Each says so at the error level and
// fails, so that the primitive is not handed on and its caller counts the
// failure. Delete a stand-in when the real function lands.
#ifndef QX_BREP_PRIMITIVES_PYRAMID_FACES_PENDING_H
#define QX_BREP_PRIMITIVES_PYRAMID_FACES_PENDING_H

struct face;
struct gco_block;
struct gco_data;
struct plane;
struct prmd;
struct psurface;

// The base plane and face over the base edges; *sign -1 when the apex lies
// below the plane. -1, nothing made.
int make_pyramid_base_face(const prmd *p, gco_data *entries, int solid, int surface,
                           const int *base_edges, int *sign, plane **plane_out, face **face_out);
// The ruled side surface from a base curve to the apex and its face of four
// entries. -1, nothing made.
int make_pyramid_side_face(const prmd *p, gco_data *base_curve, int solid, int surface,
                           const int edges[4], int sign, psurface **surface_out,
                           face **face_out);

// The cylinder primitive (PRIMSOL entry id) rewritten as a prism of a
// full-circle profile, so that an UNTIL can trim it. Not built yet: says
// so, naming the primitive, and gives -1 with the cylinder unchanged.
int convert_cylinder_to_prism(gco_block *block, int id);

// A linear or rotational sweep primitive (PRIMSOL entry psol_id) as B-rep
// solids, one per profile, in the fresh store `out`. Not built yet: says
// so, naming the primitive, and gives -1 with `out` empty.
int linear_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out);
int rotational_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out);

// A close primitive (PRIMSOL entry psol_id) or a project primitive as a
// B-rep solid in the fresh store `out` (its first entry the solid). Not
// built yet: says so, naming the primitive, and gives -1 with `out` empty.
int close_primitive_to_brep(gco_data *entries, int psol_id, gco_block *out);
int project_primitive_to_brep(gco_data *entries, int psol_id, gco_block *out);
// A degenerate edge of the psurface a close primitive closes, fixed at a
// tolerance: 1 when fixed, 0 when there was none. Not built yet: says so
// and gives -1.
int fix_close_surface_degenerate(gco_data *entries, int surface_id, double tolerance);

// The topology links of a B-rep block checked with the default options.
// Not built yet: says so and gives -1.
int check_brep_linkage_default(gco_block *block);

#endif
