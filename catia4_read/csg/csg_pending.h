// Stand-ins of the CSG history reader for what is not built yet: the
// readers of the primitive and feature kinds other than isolates, split
// planes, parallelepipeds, spheres, cylinders, cones, tori and volumes. Each says so in one line
// naming the kind and the solid, so that a solid that needs one is dropped
// and reported, never filed half read.
#ifndef QX_CATIA4_READ_CSG_CSG_PENDING_H
#define QX_CATIA4_READ_CSG_CSG_PENDING_H

struct gco_block;

// The reader of primitive kind `kind` (named as the dispatch names it):
// "Error: The <name> primitive reader is not built yet - solid N", counted;
// *status -1.
void read_csg_prim_not_built(int kind, const char *name, int solid, int *status);
// "Error: N CSG primitives not read - their readers are not built yet"
// for the primitives left unread since the last call (nothing when none);
// the count starts again.
void report_csg_prims_not_built(void);

#endif
