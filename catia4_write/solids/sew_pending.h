// Curves of merged edges that need the solid fixer's solvers, not built yet
// here: each stand-in writes one "not built yet" line, counts a failure and
// answers -1, and the merged edge keeps a copy of its own curve.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_PENDING_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_PENDING_H

struct gco_data;

// The conic where the plane surface entry cuts the surface-of-revolution
// entry, for the merged edge `edge_id`. 0 with *conic_out, or -1.
int sew_plane_srev_section(gco_data *entries, int plane_id, int srev_id, int edge_id, void **conic_out);

// A pcurve fitted along the curve entry to the intersection of surfaces a
// and b within tol, for the merged edge `edge_id`. 0 with *pcurve_out, or -1.
int sew_fit_edge_to_surfaces(gco_data *entries, int curve_id, int a, int b, double tol, int edge_id,
                             void **pcurve_out);

#endif
