// How far a face edge's 3D curve strays from its face: from the surface
// image of the edge's u,v curve, and from the surface itself. Both only read
// the store.
#ifndef QX_PARASOLID_WRITE_EDGE_DEVIATION_H
#define QX_PARASOLID_WRITE_EDGE_DEVIATION_H

struct gco_data;
struct face;

struct edge_deviation {
    double deviation;         // the largest distance found (model units)
    double edge_point[3];     // the point of the 3D curve where it is
    double edge_param;        // its parameter on the 3D curve (surface-curve measure only)
    double sample_param;      // the normalised sample parameter it came from
    double surface_distance;  // that point's distance from the surface (surface-curve measure)
    double surface_point[3];  // the surface point nearest to it
    double surface_uv[2];     // and its (u, v)
};

// The 3D curve (conic and string through a temporary pcurve) against the
// surface points of the u,v curve at samples from the 3D curve's distinct
// knots. tolerance is the model tolerance; the inversions work to a
// hundredth of it. 0, -2 when the face has no u,v curve at edge_index
// (face-wide), -1 on any failure.
int edge_deviation_from_surface_curve(gco_data *entries, const face *f, int edge_index, double tolerance,
                                      edge_deviation *out);

// The 3D curve's samples projected onto the surface. 0, -2 when the face's
// edge id at edge_index is below 1 (a vertex loop or an edge without
// geometry), -1 on any failure.
int edge_deviation_from_surface(gco_data *entries, const face *f, int edge_index, double tolerance,
                                edge_deviation *out);

#endif
