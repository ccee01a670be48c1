// Stand-ins of the read passes not built yet: each says "not built yet"
// and answers failure.
#ifndef QX_PARASOLID_READ_PS_READ_PENDING_H
#define QX_PARASOLID_READ_PS_READ_PENDING_H

struct gco_block;

// A B-surface of a sphere face extended to reach both poles. 0 or -1.
int extend_sphere_psurface_to_poles(gco_block *store, int surface_id);
// Turns a sphere face's surface frame away from the pole. 0 or -1.
int tilt_sphere_face_away_from_pole(int face_id, gco_block *store);

// A face read checked against its kernel surface. 0 or -1.
int check_face_surface_ps(gco_block *store, int face_id);

#endif
