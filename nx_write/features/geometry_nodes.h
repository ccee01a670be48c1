// Geometry at leaf nodes: a detail that holds geometry and dittos gives its
// dittos up to the level above (the detail of its own ditto, or the top
// part), every other instance of it receiving placed copies. The pass
// itself, process_geometry_nodes, is declared in nx_write/core/
// detail_passes.h, where the detail passes of the core find it.
#ifndef QX_NX_WRITE_FEATURES_GEOMETRY_NODES_H
#define QX_NX_WRITE_FEATURES_GEOMETRY_NODES_H

struct gco_data;

// 1 when a member of the detail is a point, conic, string, curve, surface,
// tabulated cylinder, surface of revolution, plane, face or solid; else 0.
int detail_has_geometry(gco_data *entries, int detail_id);
// The first detail among entries 0 .. n - 1 whose members hold id, or -1.
int find_detail_of_entity(gco_data *entries, int n, int id);
// The first ditto among entries 0 .. n - 1 that places the detail, or -1.
int find_ditto_of_detail(gco_data *entries, int n, int detail_id);
// A ditto's placement (its 12 matrix values, rows of the 3x3 part then the
// translation, and its scale) in the transform engine's form: transform
// T[i][j] = M[i][j] x scale with the translation unscaled, its scale
// p = |first column of T|, rotation R = T / p (no translation) and the
// determinant of T.
void ditto_placement_transform(const double matrix[12], double scale, double transform[12], double *factor,
                               double rotation[12], double *determinant);

#endif
