// The sewing of face bodies: small and sliver faces taken out, the free
// edges and their vertices gathered, coincident vertices merged, edges
// split where another body's vertex lies on them, coincident edges merged,
// vertex fans separated and continuing edges joined, and the faces walked
// across their shared edges into new sheet and solid bodies with
// consistently oriented faces. QX_DEBUG_SEW_SOLID (read into the option
// state) lists every step.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_DRIVER_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_DRIVER_H

struct gco_block;
struct face;

// Sews the bodies (BREPSOL or OPENSOL ids) in place within t; on success
// the list and *count hold the sewn bodies (a count of 0 when the face
// removals left nothing). 0; 1001 an entry is no live body; 1002 fewer
// than two faces in all; 1003 out of memory; 1008 a face's edge missing
// from its neighbour's loops; 1009 more bodies than the list has room for;
// -1 the small-face removal failed; other codes passed up from the steps.
// After a failure the store holds the steps done so far: discard it.
int sew_solid_bodies(gco_block *store, int *bodies, int *count, double t);

// The short face listing of the sewing debug output: solid, surface, sense
// and every loop entry with its sense; no parameter-space curves.
void print_face_topology(const face *f);

// The slot for a new entity of a sewing step: the first deleted entry from
// *cursor on, else a new one at the end of the store (grown when needed).
// 0, or 1003 when the store cannot grow. The slot is empty on return.
int take_sew_slot(gco_block *store, int *cursor, int *slot);

#endif
