// The project primitive of a CATIA V4 CSG history (kind 52): the solid
// swept by projecting a surface, a face or a skin along a direction onto a
// plane, filed as a PRIMSOL of kind Project whose pproj names the base
// face, the unit direction and the placed plane.
#ifndef QX_CATIA4_READ_CSG_PROJECT_PRIM_H
#define QX_CATIA4_READ_CSG_PROJECT_PRIM_H

struct cat_id_map;
struct gco_block;
struct psurface;

// Reads the base (a bare surface wrapped into an open solid of one face),
// places it by traspa then trasfc, the plane and direction by trasfc, and
// appends the PRIMSOL (the base's layer, he_id the CSG solid). *status 0;
// the reference walk's or entity_info's code; -15 a face that cannot be
// read; -19 a base of another kind; else -1 (entries the base readers
// added stay).
void rd_project_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                      cat_id_map *ids, gco_block *store, int *status);

// Tidies the boundary of a surface so that its projection along D onto the
// plane frame (origin, x axis, y axis, unit normal) does not collapse:
// boundary poles within t of the plane are put on it; where the
// projections of a boundary's end pole and the next lie within t of each
// other the next pole is moved so that its projection lies 2t from the
// end's, towards the third pole's. -1 with an error line when three poles
// project within t of one point or D lies in the plane (|D.n| below 1e-9);
// poles already moved stay moved.
int fix_projected_boundary_poles(const double frame[12], psurface *s, const double D[3], double t);

#endif
