// A cylinder primitive (psol kind 3) rewritten in place as a prism (kind 8)
// of a full-circle contour, so that an UNTIL can trim it as an extrusion.
#ifndef QX_BREP_PRIMITIVES_CYLINDER_PRISM_H
#define QX_BREP_PRIMITIVES_CYLINDER_PRISM_H

struct gco_block;

// The cylinder at entry id becomes a prism from its first axis point to
// its second: its contour holds the outer circle, appended to the store
// at num_ents, and for a hollow cylinder (inner radius above 0 and below
// the radius) the inner circle after it, running the other way round, as
// the contour's second loop. The store grows for them first. 0; -1 after
// a message, the cylinder and the store unchanged.
int convert_cylinder_to_prism(gco_block *block, int id);

#endif
