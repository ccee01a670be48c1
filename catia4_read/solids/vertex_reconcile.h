// Vertices of faces read from CATIA V4: the edge curves that meet at a
// vertex rarely end at exactly one point. The vertex and the curve ends
// are fitted to each other, then every curve end is moved onto one common
// point, so that the solid pipeline gets closed vertex neighbourhoods.
#ifndef QX_CATIA4_READ_SOLIDS_VERTEX_RECONCILE_H
#define QX_CATIA4_READ_SOLIDS_VERTEX_RECONCILE_H

struct gco_data;

// Distance below which the curves of a vertex count as passing through it.
#define VERTEX_FIT_TOL 1e-4

// Projects the vertex onto the curve of each of its edges (extending a
// pcurve that falls short) and cuts each curve at its foot; when a curve
// passes further than 0.9 x from the vertex, first moves the vertex to a
// better point estimated from pairs of edges sharing a face. -1 when the
// entry is no vertex or a curve can neither be projected on nor extended
// to it, else the sum of the cuts' results.
int fit_vertex_to_edges(gco_data *entries, int vertex_id, double x);

// fit_vertex_to_edges, then the end of every curve meeting at the vertex
// moved onto one common point, which the vertex takes too: the end of a
// conic among them when there is one (conics are never moved), else the
// mean of the ends.
void reconcile_vertex(gco_data *entries, int vertex_id);

#endif
