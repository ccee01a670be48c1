// The points of a solid's edges, shared by both faces of each edge through
// their index in the solid's point store, and each face's u,v of them: the
// vertices first (moved onto their planes), then every edge's interior
// points, then per face the u,v points on its surface.
#ifndef QX_BREP_EDGE_POINTS_H
#define QX_BREP_EDGE_POINTS_H

struct gco_data;
struct ogl_edge;
struct ogl_vertex;
struct ogl_point_store;
struct pcurve;

// The u,v curve at an entry position of a face (with the entry's direction
// when asked), or null.
pcurve *face_uv_curve(gco_data *entries, int face_id, int pos, int *direction);

// Runs on the solid's edges with their planned counts (npts_plan, or npts)
// and arrays of max_segs + 1 entries (4 x for uv). Each vertex's id becomes
// the index of its point. 0, or -1 after the message.
int make_solid_edge_points(gco_data *entries, int max_segs, int nedges, ogl_edge *edges, int nverts,
                           ogl_vertex *vertices, ogl_point_store *store);

// nsegs + 1 points of the edge's curve: the interior ones appended to the
// store, the ends in tpt; t normalised to 0 .. 1, npts = nsegs + 1. The
// end indexes are left to link_edge_end_vertices. pts and params hold
// nsegs + 1 entries. 0 or -1.
int calc_edge_points(gco_data *entries, int nsegs, double *pts, double *params, ogl_edge *edge, ogl_point_store *store);

// Points and normalised parameters of a pcurve edge, its distribution
// refined on the edge's faces at tol and rescaled to nsegs; other curves by
// their own segment points. 0 or -1.
int calc_pcurve_edge_points(gco_data *entries, const ogl_edge *edge, double tol, int nsegs, double *pts,
                            double *params);

// The edge's first and last ipts from its vertices' points and its four
// face uv-curve parameters in tpt. 0.
int link_edge_end_vertices(gco_data *entries, const ogl_vertex *vertices, int nverts, ogl_edge *edges, int index);

// The u,v of every edge point on each of the edge's faces (face 2's block at
// 2 npts); interior points of a plane face's edge pulled onto the plane.
// tbuf and ptbuf hold npts doubles and npts points. 0 or -1.
int calc_edge_uv_points(gco_data *entries, ogl_edge *edge, double *tbuf, double *ptbuf, ogl_point_store *store);

// Interior points of the edge more than 4.5e-6 off the plane surfid moved
// onto it (nothing for another surface); with soldiags a line per point,
// as an error line when report_as_error is 1. 0, or -1 when the plane's
// vectors give no normal.
int fix_edge_points_to_plane(gco_data *entries, const ogl_edge *edge, int surfid, ogl_point_store *store,
                             int report_as_error);

// Moves the uv-curve parameters s of the interior points towards the edge
// points, surface points S at the current s: 1 when any moved, else 0.
int adjust_edge_uv_params(const ogl_point_store *store, const ogl_edge *edge, const double *S, double *s);

#endif
