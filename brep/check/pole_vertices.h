// Vertices that sit at the poles of their faces' surfaces brought exactly
// onto them: the collapsed pole rows of psurfaces moved with the vertex,
// the edge curves cut at the vertex, and edges left shorter than the
// tolerance removed.
#ifndef QX_BREP_CHECK_POLE_VERTICES_H
#define QX_BREP_CHECK_POLE_VERTICES_H

struct gco_data;

// Per shell of the solid: every vertex within tol of poles of the faces
// whose loops start an edge at it (or hold it as a vertex loop) is moved
// onto them (their mean when several match), its edge curves are cut at
// it, and the edges then shorter than 2.5 tol are removed, the whole run
// again after a removal. 0; -1 on a topology error (a vertex used by more
// loops than it has edges; the shells done before stay); else the sum of
// the step results, negative when a step failed.
int process_solid_degenerate_surfaces(gco_data *entries, int num_ents, int solid, double tol);

// One matched pole of a face, by the face's place in the solid.
struct pole_match {
    int face_pos;
    int pole_index;
};

// Moves the vertex onto its matched poles (poles[face_pos][pole_index],
// codes[face_pos] = 4 du + dv, face_ids[face_pos]): one match gives its
// pole, several their mean, with the collapsed rows or columns of psurface
// faces set to the vertex. 0, or -1 when a single match is the second pole
// of a face with only one collapsed side per direction.
int snap_vertex_to_poles(gco_data *entries, int num_ents, int vertex_id, int count, const pole_match *matches,
                         const double (*poles)[2][3], const int *codes, const int *face_ids);

// The start (at_end 0) or end (1) point of a CONIC, STRING or PCURVE entry
// set to the point. 0, or -1 for another type or a failed change.
int set_curve_end_point(gco_data *entries, int curve_id, const double point[3], int at_end);

#endif
