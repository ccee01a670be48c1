// Stand-ins of the services the kernel writers call whose owners are not
// built yet. Each says "not built yet"; see ps_write_pending.cpp.
#ifndef QX_PARASOLID_WRITE_PS_WRITE_PENDING_H
#define QX_PARASOLID_WRITE_PS_WRITE_PENDING_H

struct gco_data;
struct face;

// The diagnostic print of a face with its loops, edge curves and the gaps
// at a 3D tolerance (mode 2). A diagnostic only: the stand-in writes its
// line at the debug level and nothing is counted.
void print_face_diagnostics(gco_data *entries, int face_id, const face *record, int mode,
                            double tolerance);

// The edge and vertex tolerances of a solid for tolerant modelling: EDGE_TOL
// and VERTEX_TOL from the largest gaps, the largest gap into *largest_gap.
// The stand-in writes its "not built yet" line, marks the run failed and
// answers -1 (the caller reports the failure and goes on).
int calc_ps_edge_vertex_tols(gco_data *entries, int solid_id, double *largest_gap);


#endif
