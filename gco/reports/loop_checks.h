// Checks on the loops of B-rep faces and the shells of B-rep solids that
// the model analysis report runs: loop edges that do not meet end to start,
// an edge used in two adjacent loop positions, and which way an inner shell
// points.
#ifndef QX_GCO_REPORTS_LOOP_CHECKS_H
#define QX_GCO_REPORTS_LOOP_CHECKS_H

struct gco_block;
struct gco_data;

// Modes of the two loop checks: report ("#AMSG4" lines), mark both edges
// with an attribute, or both.
enum { LOOP_CHECK_REPORT = 1, LOOP_CHECK_MARK = 2, LOOP_CHECK_BOTH = 3 };

// Per real edge of each loop, whether the previous real edge ends where it
// starts; each fault counted, reported with the edge(s) to reverse, and/or
// marked with EDGE_CONNECTIVITY_ERROR (6050, the other edge's id) on both.
// 0 with *count; -1 with count 0 when the entry is no face.
int check_face_vertex_connectivity(gco_block *store, int face_id, int mode, int *count);

// Per real edge of each loop, whether the previous real edge (a degenerate
// slot between them stepped over) is the same edge; each counted, reported
// and/or marked with EDGE_ADJACENCY (6060, its own id, twice). 0 with
// *count; -1 with count 0 when the entry is no face.
int check_face_edge_adjacency(gco_block *store, int face_id, int mode, int *count);

// A vote over the shell's extreme vertices in x, y and z: at each, the
// normal (with the face's dirn) of the face of the vertex's edges most
// nearly along that axis counts +1 when it points along it. 0 with
// *direction 1 (outwards) or -1 (inwards); -1 with *direction 0 on a tied
// vote; -1 without a direction when the entry is no B-rep solid, its
// complet is not 0 or the shell index is not below nshells. The store is
// only read. num_ents bounds the ids followed.
int check_shell_direction(gco_data *entries, int num_ents, int solid_id, int shell, int *direction);

#endif
