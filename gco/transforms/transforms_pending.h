// Transformers that the dispatch calls but that are not built yet, and the
// curve construction of another folder that the end-point setters need.
// Each stand-in in transforms_pending.cpp writes one "not built yet" line
// naming what it was asked to move and answers -1, so the entity is
// counted as not transformed; a stand-in goes when its real function lands.
#ifndef QX_GCO_TRANSFORMS_PENDING_H
#define QX_GCO_TRANSFORMS_PENDING_H

struct gco_data;
struct fsol;
struct fsol2;
struct psol;
struct csol;
struct conic;

// B-rep faces and solids, facetted solids.
int transform_face(gco_data *entries, int face, const double matrix[12], const double R[12],
                   double s, double det);
int transform_brep_solid_entities(gco_data *entries, int solid, const double matrix[12],
                                  const double R[12], double s, double det);
int transform_fsol(int layout, const double matrix[12], fsol **address);
void reverse_fsol_facets(fsol *rd, int layout);
int rescale_fsol_points(double factor, fsol *rd);
int transform_fsol2(const double matrix[12], fsol2 **address);
void reverse_fsol2_facets(fsol2 *rd);
int rescale_fsol2_points(double factor, fsol2 *rd);

// Primitives and CSG solids.
int transform_primitive(const double matrix[12], const double R[12], double s, psol **address);
int transform_csg_solid(const double matrix[12], const double R[12], double s, csol *rd,
                        gco_data *entries);

// Dimensions and cross-hatching.
int transform_dimension(const double matrix[12], gco_data *entry);
int transform_dimension2(const double matrix[12], gco_data *entries, int index);
int transform_x_hatch(const double matrix[12], gco_data *entry);

// The circular arc starting at the first of three points (nine doubles)
// and running through the second to the third; 0 with the new arc in *out,
// or -1.
int create_arc_from_3_points(const double points[9], conic **out);

#endif
