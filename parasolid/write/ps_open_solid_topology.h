// The topology of a store open solid laid down in the kernel in one
// CRTOBY call: its free boundaries capped by extra faces so that the table
// is closed, the caps pierced again afterwards.
#ifndef QX_PARASOLID_WRITE_PS_OPEN_SOLID_TOPOLOGY_H
#define QX_PARASOLID_WRITE_PS_OPEN_SOLID_TOPOLOGY_H

struct gco_block;

// The solid at entry `solid` of the working block (a copy the build owns):
// every chain of free edges (edges of one face) that closes gets a cap
// face on the surface of the chain's first edge's first face, turned the
// other way; the table (the topology table's numbering, a sheet body,
// a loop without children failing silently) goes to CRTOBY; the caps are
// pierced and their faces and loops left out of the tags, and out of the
// working solid's face list again. On success (0) *tags (body, shells,
// faces, loops, edges, vertices), *edge_ids and *vertex_ids are new
// blocks the caller frees with free(), with the counts of faces and loops
// (without caps), edges and vertices; -1 otherwise, nothing left in the
// kernel.
int build_open_solid_topology(gco_block *block, int solid, int **tags, int **edge_ids, int **vertex_ids, int *nfaces,
                              int *nloops, int *nedges, int *nverts);

#endif
