// Transformers of the facetted solids: FCETSOL (points, facets with their
// normals, and in two point layouts vertex normals and texture coordinates
// after the points) and FSOL2 (points with a normal each). Under a mirror
// the facet loops are reversed, so that the winding agrees again with the
// turned normals and the solid stays outward.
#ifndef QX_GCO_FSOL_TRANSFORMERS_H
#define QX_GCO_FSOL_TRANSFORMERS_H

struct fsol;
struct fsol2;

// Point layouts of an FCETSOL (get_fsol_data_format): 0 points only; 1
// npts/2 points, then as many normals; 2 npts/3 points, normals and
// texture coordinates. The points of the point part.
int fsol_point_count(const fsol *rd, int layout);

// Points times s, then every stored vector but texture coordinates and
// every facet normal turned by R, then the points plus T. -1 for a missing
// record or a matrix without scale.
int transform_fsol(int layout, const double matrix[12], fsol **address);
// Every stored vector and facet normal times R (layouts 0 and 1).
int rotate_fsol(const double R[12], fsol **address);
// Points, normals and facet normals times R; texture coordinates kept.
int rotate_fsol_texture_layout(const double R[12], fsol **address);
// The point part plus the vector.
int translate_fsol(int layout, const double vector[3], fsol **address);
// Every loop of every facet walked the other way, in any layout; the
// normals, already turned with the solid, are kept.
void reverse_fsol_facets(fsol *rd, int layout);
// The point part times the factor (normals and texture coordinates are
// not lengths). -1 for a missing record.
int rescale_fsol_points(double factor, fsol *rd, int layout);

// Points times M plus T; normals turned by the unit part of M, so they
// stay unit normals. -1 for a missing record or a matrix without scale.
int transform_fsol2(const double matrix[12], fsol2 **address);
int rotate_fsol2(const double matrix[12], fsol2 **address);
int translate_fsol2(const double vector[3], fsol2 **address);
void reverse_fsol2_facets(fsol2 *rd);
// Every point times the factor (not the normals). -1 for a missing record.
int rescale_fsol2_points(double factor, fsol2 *rd);

#endif
