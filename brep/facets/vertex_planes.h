// Vertices moved onto the planes of the planar faces that meet at them, so
// that a flat face's facets stay flat: onto the plane, onto the line of two
// planes, or onto the corner of three.
#ifndef QX_BREP_VERTEX_PLANES_H
#define QX_BREP_VERTEX_PLANES_H

struct gco_data;
struct ogl_edge;
struct ogl_vertex;

// Every vertex more than 1.25e-4 / units_factor off one of its planes is
// moved. 0; -1 when a vertex lists a negative edge or a plane has no normal.
int fix_vertices_to_planes(gco_data *entries, const ogl_edge *edges, int nverts, ogl_vertex *vertices);

// Moves one vertex onto its planes (unit normals, signed distances of the
// vertex), parallel planes merged first; the tables are changed by the
// merge. Nothing moves when the planes give no solution.
void fix_vertex_to_planes(double org[3], int nplanes, double *dists, double (*normals)[3]);

// Ni . x = Di by elimination with the largest x component as first pivot:
// 0, or -1 for a singular system.
int solve_planes_3x3(const double N1[3], const double N2[3], const double N3[3], double D1, double D2, double D3,
                     double x[3]);

#endif
