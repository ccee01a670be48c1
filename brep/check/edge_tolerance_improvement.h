// Edge curves that lie off the surfaces of their two faces refitted to the
// surfaces' intersection, and their vertices moved onto it.
#ifndef QX_BREP_CHECK_EDGE_TOLERANCE_IMPROVEMENT_H
#define QX_BREP_CHECK_EDGE_TOLERANCE_IMPROVEMENT_H

struct gco_data;

// Every sharp edge of the solid (EDGE_TYPE_AND_FORM 1) whose EDGE_TOL
// exceeds x gets its curve refitted onto the intersection of its faces'
// surfaces and its vertices moved onto it. -1 when the entry is no
// BREPSOL or OPENSOL, else 0. Writes no messages.
int improve_edge_tolerances(gco_data *entries, int solid, double x);

#endif
