// The transform dispatch: a 4x3 transform applied to entries of the store.
//
// A transform is twelve doubles, rows 0 to 2 the 3x3 part M, row 3 the
// translation T; a point p (row vector) becomes p.M + T. Its scale s is the
// length of column 0 of M, its unit part R is M / s with a zero translation
// row, and it mirrors when det(M) < 0. A transform whose scale is below
// 1e-12 (or not a number) is refused with -1 and changes nothing.
//
// The entry points differ in the kinds they take and in how far they
// follow an entity's dependants; the work per kind is done by the
// transformers of curve_transformers.h, surface_transformers.h and
// record_transformers.h. Results: 0 when every step succeeded, else the sum
// of the per-entity results (-1 each), so a negative sum counts failures.
// Records are changed in place; nothing is rolled back after a failure.
#ifndef QX_GCO_TRANSFORM_ENTITY_H
#define QX_GCO_TRANSFORM_ENTITY_H

struct gco_data;

// s, R and det of a transform; -1 (outputs unset) when |s| < 1e-12 or the
// scale is not a finite number.
int derive_transform_values(const double matrix[12], double R[12], double *s, double *det);

// One entry, its dependants not followed (a face is moved without its
// surface, a CSG solid without its operands). -1 for an entry without a
// header and for the kinds this entry point refuses (designs, edges, B-rep
// solids, dittos, 3D views, codes outside the entity types). The callers
// report the entity.
int transform_entity(gco_data *entry, const double matrix[12]);

// The entries first .. last - 1 in index order. Kinds this walker does not
// move (texts, dimensions, designs, edges, B-rep solids, dittos, 3D views,
// sketches and their constraints, other codes) and entries without a header
// add 0; the facet points of surfaces and faces move with them when the
// option surf_check is on. Each failing entry is reported by its id.
int transform_entity_range(gco_data *entries, int first, int last, const double matrix[12]);

// The contents of a CATIA V4 draft ditto: as the range walker with fewer
// kinds and no facet points; texts are drawing texts (origin moved, base
// angle turned about z); the results of dimensions and cross-hatching are
// not counted.
int transform_dditto(gco_data *entries, int first, int last, const double matrix[12]);

// Visit marks for a pass that moves many entities and must move each one
// once, whatever reaches it (a solid's surface shared with another solid, a
// detail member also written by itself): while set, one mark per entry of
// the count entries, the full transformer passes over an entry whose mark
// is set (adding 0) and marks every entry it moves. null switches them off.
void set_transform_visit_marks(unsigned char *marks, int count);

// transform_gco_entity with the values derived from the matrix.
int transform_entity_by_matrix(gco_data *entries, int index, const double matrix[12]);

// The full transformer: follows dependants (faces, surfaces, curves and
// vertices of B-rep solids, operands of CSG solids, the curves and surfaces
// of primitives, members of composite curves, each member once), moves the
// MPROPS of designs and solids, and honours QX_SCALE_FSOL. An entity that
// cannot be transformed is reported by its id and counted.
int transform_gco_entity(gco_data *entries, int index, const double matrix[12], const double R[12], double s,
                         double det);

// The composite's tolerance times s, then each distinct member once
// through transform_gco_entity; the sum of the members' results.
int transform_comp_crv(gco_data *entries, int index, const double matrix[12], const double R[12], double s, double det);

// Volume times s^3, area times s^2, centre of gravity moved as a point.
void transform_mprops(double values[5], const double matrix[12], double s);

#endif
