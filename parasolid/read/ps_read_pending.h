// Stand-ins of the read passes not built yet: each says "not built yet"
// and answers failure.
#ifndef QX_PARASOLID_READ_PS_READ_PENDING_H
#define QX_PARASOLID_READ_PS_READ_PENDING_H

struct gco_block;

// A face read checked against its kernel surface. 0 or -1.
int check_face_surface_ps(gco_block *store, int face_id);

#endif
