// Transformers of B-rep faces and solids: the face record under a mirror
// and a scale (its sense, loops and u,v edge curves), the reversal of a
// face with its surface, and the two walkers that move a whole solid
// (surfaces, edge curves and vertices once each, then the faces).
#ifndef QX_GCO_BREP_TRANSFORMERS_H
#define QX_GCO_BREP_TRANSFORMERS_H

struct gco_data;
struct face;

// The face record of entries[index]; its geometry is moved by the caller.
// Under a mirror: on a cylinder, cone, sphere or torus, whose mirrored
// surface has the image of the point (u, v) at (u, -v), the loops are
// turned round and every u,v curve has its v negated (and moved by whole
// turns into the range it had); on any other surface, which maps point by
// point, `dirn` is negated. Under a scale (|s - 1| > 1e-6) the length
// parameters of the u,v curves follow: u and v on a plane, u on a cylinder
// or cone (and on a swept surface whose curve is a parabola). 0, or -1 for
// a missing face record.
int transform_face(gco_data *entries, int index, const double matrix[12], const double R[12], double s, double det);

// u of every u,v edge curve (origin and poles) times a, v times b; the
// curves' point caches dropped. 0.
int scale_face_edge_curves(face *f, double a, double b);

// Turns the face and its surface over together: the surface reversed, the
// loops turned round and the u,v curves mapped onto the reversed surface.
void reverse_face(gco_data *entries, int index);

// The surfaces, edge curves and vertices of the solid's faces, each once,
// in first-seen order, in a new list (malloc; the caller frees it). 0, or
// -1 (list null, count 0) when the entry is not a BREPSOL or OPENSOL or the
// list cannot be had.
int collect_brep_geometry_ids(gco_data *entries, int solid, int **list, int *count);

// Appends id to the list unless its flag in `seen` (indexed by id) is set:
// -1 appended, 1 already there.
int add_unique_id(int *list, int *count, int id, unsigned char *seen);

// The solid walker of the readers: every surface, edge curve and vertex of
// the solid moved by the matrix (with its scale and mirror), then every
// face record. bound: the highest gco id of the solid, or 0 or less to
// find it. -1 when a geometric entity of a kind that cannot be moved is
// met (reported; the rest is moved) or the solid is not one; else the sum
// of the results.
int transform_brep_solid(gco_data *entries, int bound, const double matrix[12], int solid);

// The walker of the full transformer: the solid's geometry, then its
// faces, through transform_gco_entity. The sum of the results; -1 for a
// wrong type or an empty solid.
int transform_brep_solid_entities(gco_data *entries, int solid, const double matrix[12], const double R[12], double s,
                                  double det);

#endif
