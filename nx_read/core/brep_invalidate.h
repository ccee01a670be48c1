// Erasing a B-rep from the store without taking its entries out: every
// face, surface, edge, curve and vertex of a BREPSOL or OPENSOL entry loses
// its he_id, so that nothing later takes them for a body's own.
#ifndef QX_NX_READ_CORE_BREP_INVALIDATE_H
#define QX_NX_READ_CORE_BREP_INVALIDATE_H

struct gco_data;

// The B-rep at `solid` (entries 0 to `last`): shell by shell, its faces in
// order, each face's loops and edges: the he_id of the face and its surface
// becomes -1, and of each edge, its curve and its two vertices. Ids outside
// 0..last and entries of another kind are passed over. 0.
int invalidate_brep_entities(gco_data *entries, int last, int solid);

#endif
