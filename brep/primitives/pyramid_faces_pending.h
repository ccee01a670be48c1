// The sweep and project conversions and the cylinder made a
// prism, not built yet. Each says so at the error level and
// fails, so that the primitive is not handed on and its caller counts the
// failure. Delete a stand-in when the real function lands.
#ifndef QX_BREP_PRIMITIVES_PYRAMID_FACES_PENDING_H
#define QX_BREP_PRIMITIVES_PYRAMID_FACES_PENDING_H

struct gco_block;
struct gco_data;

// The cylinder primitive (PRIMSOL entry id) rewritten as a prism of a
// full-circle profile, so that an UNTIL can trim it. Not built yet: says
// so, naming the primitive, and gives -1 with the cylinder unchanged.
int convert_cylinder_to_prism(gco_block *block, int id);

// A linear or rotational sweep primitive (PRIMSOL entry psol_id) as B-rep
// solids, one per profile, in the fresh store `out`. Not built yet: says
// so, naming the primitive, and gives -1 with `out` empty.
int linear_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out);
int rotational_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out);


#endif
