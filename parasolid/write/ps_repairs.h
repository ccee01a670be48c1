// Kernel repairs of entities a body creation has just made: a curve or
// surface ATTGEO refused (self-intersections, then degeneracies), and the
// edges, faces and shells of a finished body. Kernel tags only; the store
// is not touched. Failed repair calls are also handed to report_ps_issue
// when the run reports issues.
#ifndef QX_PARASOLID_WRITE_PS_REPAIRS_H
#define QX_PARASOLID_WRITE_PS_REPAIRS_H

// *tag is replaced by a repaired surface or curve. 0; -1 when fixing the
// degeneracies failed; or the code of the degeneracy search that failed.
int repair_ps_surface(int *surface_tag);
int repair_ps_curve(int *curve_tag);

// One repair call per edge or face; the code of the last call (-1 for no
// entities). Tags are kept.
int repair_ps_edges(int n_edges, const int *edge_tags);
int repair_ps_faces(int n_faces, const int *face_tags);

// The code of the shell repair of the body.
int repair_ps_shells(int body_tag);

#endif
