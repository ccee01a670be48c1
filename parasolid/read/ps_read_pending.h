// Stand-ins of the read passes not built yet: each says "not built yet"
// and answers failure.
#ifndef QX_PARASOLID_READ_PS_READ_PENDING_H
#define QX_PARASOLID_READ_PS_READ_PENDING_H

struct gco_block;

// The face definition passes of a face read from the kernel (uv curves of
// its edges, domains, poles and torus bands). 0 or -1.
int define_face_ps(gco_block *store, int face_id, int surface_type);
// Turns a sphere face's surface frame away from the pole. 0 or -1.
int tilt_sphere_face_away_from_pole(int face_id, gco_block *store);

// The checks of a solid's faces after reading (splits where the faces
// need them). 0 or -1.
int validate_read_solid_faces(gco_block *store, int solid_id);
// A face read checked against its kernel surface. 0 or -1.
int check_face_surface_ps(gco_block *store, int face_id);

#endif
