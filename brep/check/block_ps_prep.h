// A whole store brought into the shapes the solid kernel accepts before its
// B-rep solids become kernel bodies: curves first, then solids, then face
// surfaces.
#ifndef QX_BREP_CHECK_BLOCK_PS_PREP_H
#define QX_BREP_CHECK_BLOCK_PS_PREP_H

struct gco_block;

// The curves (prepare_brep_curves_for_ps), the solids (fix_solid_ps) and the
// face surfaces (prepare_face_surfaces_for_ps), in that order. 0, or the
// status of the first step that failed (its error line written, the later
// steps not run). Faces made by splits are appended to the store.
int prepare_block_for_ps(gco_block *store);

// Every live BREPSOL: ruled surfaces to psurfaces, vertex loops on closed
// surfaces that collapse, flat 2 x 2 psurfaces to planes; then faces on
// surfaces of revolution whose conic generator turns more than pi split at
// its middle angle, the new faces added to their shell. 0, or -1 when the
// surface-check data of a split face could not be carried; a face that
// fails is counted and reported per solid.
int fix_solid_ps(gco_block *store);

// The face's degenerate sides on a surface closed in one direction and
// collapsing in the other: pole splits, period alignment and the
// degenerate edges of the collapsed sides (codes udegen, vdegen). The
// status of the last step run; 0 when there is nothing to do; -1 when the
// face's u,v curves cannot be made.
int fix_degenerate_surface_vertex_loops(gco_block *store, int face_id, int uclosed, int vclosed, int udegen,
                                        int vdegen);

// The face split in u (direction 1) or v (2) at value, the store grown
// for the new entries first; the new faces' ids appended to the caller's
// heap list *ids (holding *count of *capacity, grown as needed; *num_new
// says how many were added). The split's status; -1 when memory runs out.
int split_face_at_param_list(gco_block *store, int face_id, int direction, double value, int *capacity, int *count,
                             int **ids, int *num_new);

#endif
