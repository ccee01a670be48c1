// The diagnostic report on one store face, written when the kernel refuses
// to make a sheet of it: tolerance and units, its solid and surface, the
// surface's degeneracy, continuity, closure and box, the surface check
// points held on the face, the sense and area of every loop of u,v curves,
// and every edge's section (face_dump_edges.h). Lines that report a fault
// begin with "*". The store is only read.
#ifndef QX_PARASOLID_WRITE_FACE_STRUCTURE_DUMP_H
#define QX_PARASOLID_WRITE_FACE_STRUCTURE_DUMP_H

struct gco_data;
struct face;
struct plane;
struct sphere;

// face_id: the face's entry; with -1 the face is the record given (its name
// and check points are then not read). mode: 1 adds the psurface, plane,
// sphere and pcurve structure dumps, 2 the point lists, 3 both, 4 the list
// of the surface check points. tolerance: the 3D tolerance (model units);
// 0 takes 0.0025 for millimetre models and 0.0001 for any other unit.
void dump_face_structure(gco_data *entries, int face_id, const face *record, int mode, double tolerance);

// The plane's coefficients and axes, straight into the progress file.
int dump_plane_data(const plane *p);

// The sphere's radius, centre and axes, straight into the progress file.
int dump_sphere_data(const sphere *s);

#endif
