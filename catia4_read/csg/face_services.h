// Face services of the feature readers of CATIA V4 CSG histories: the
// extents a face or surface element stores, and whether an edge of the
// store lies on a surface of the store.
#ifndef QX_CATIA4_READ_CSG_FACE_SERVICES_H
#define QX_CATIA4_READ_CSG_FACE_SERVICES_H

struct gco_data;

// The stored extents of the element (data address) as x minimum, x
// maximum, y minimum, y maximum, z minimum, z maximum: a surface's from
// its sub-record 2, a face's from its sub-record 180 or, without one, from
// its supporting surface's. A face-support plane (reader type 4) sets
// *status -1 and reads nothing; any other element leaves *status and the
// extents as they were. Otherwise *status is the sub-record reader's.
void get_face_extents_cat(int element, double extents[6], int *status);

// 1 when both vertices of the edge and its curve's points at a quarter,
// half and three quarters lie within tol (model units) of the surface;
// 0 when one does not, or when a point cannot be projected onto it.
int edge_lies_on_surface_gco(int edge_id, int surface_id, double tol, gco_data *entries);

// The faces (data addresses, a heap array the caller frees; *count) of
// the local solid of the history step being read: the step's result for
// feature kind 36, the other operand's for every other kind. Null with
// "ERROR  : Verify that solid is smart and updated" when the tables link
// none.
int *get_step_local_solid_faces(int kind, int *count);

#endif
