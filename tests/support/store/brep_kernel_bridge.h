// The kernel side of the B-rep tests and brep_probe: the store's B-rep and open solids made
// into bodies of the solid modelling kernel stand-in and filed in a
// transmit file.
#ifndef QX_TESTS_SUPPORT_BREP_KERNEL_BRIDGE_H
#define QX_TESTS_SUPPORT_BREP_KERNEL_BRIDGE_H

#include <string>
#include <vector>

struct gco_block;

// Every live BREPSOL and OPENSOL of the store as a body: the topology laid
// down first (CRTOBY), then planes, spheres about z, NURBS surfaces (a flat one as
// its plane), lines, circles and NURBS curves (a one-section string of more
// than two points as its degree-1 NURBS curve) attached (ATTGEO),
// lengths scaled from millimetres to metres. Surfaces of revolution,
// tabulated cylinders and psurfaces without knots go through the Parasolid
// interface's surface converters with its writer's sense rule; nothing is
// repaired, no tolerance is worked out and nothing is fixed on the way. A kind of surface or curve the
// bridge cannot carry exactly is refused, never approximated. Degenerate
// loop entries (0) have no kernel edge and are left out. EDGE_TOL and
// VERTEX_TOL attributes become the tolerances of the kernel's edges and
// vertices. 0 with the file
// written; -1 with *why saying what failed.
int write_store_bodies(gco_block *store, const char *path, std::string *why);

// The same bodies left in the kernel session, in the order of the store's
// solids: 0, or -1 with *why (bodies made before the failure stay).
int make_store_bodies(gco_block *store, std::vector<int> *bodies, std::string *why);

#endif
