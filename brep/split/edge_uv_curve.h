// The u,v curve of an edge that ends at a collapsed corner of its surface.
#ifndef QX_BREP_SPLIT_EDGE_UV_CURVE_H
#define QX_BREP_SPLIT_EDGE_UV_CURVE_H

struct gco_data;
struct pcurve;

// The u,v curve of pcurve entry k on surface entry s that has a collapsed
// boundary, with the edge's ends snapped (within snap_tol) onto the
// collapsed corners first: the result of the u,v fit, or -1 when the
// snapping does not apply or a step fails. The edge's own record is back
// in its entry on every return.
int create_edge_uv_curve(gco_data *entries, int s, int k, int sense, double snap_tol, double fit_tol, void *data,
                         pcurve **out);

#endif
