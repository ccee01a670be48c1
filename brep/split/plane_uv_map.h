// The exact uv curve of an edge on a plane: the edge curve in pcurve form
// with its control polygon taken into the plane's (u, v), so that degree,
// knots and weights stay those of the (trimmed) 3D curve.
#ifndef QX_BREP_SPLIT_PLANE_UV_MAP_H
#define QX_BREP_SPLIT_PLANE_UV_MAP_H

struct gco_data;
struct pcurve;
struct plane;

// Curve entry k (conic, string's first section, pcurve) on plane entry p;
// reversed with swapped ends for sense below 0. -1 when the curve cannot
// be converted or does not lie on the plane within tol (the caller then
// fits it); "Error in creation of edge curve " and the type line for an
// unsupported curve type.
int map_edge_curve_to_plane_uv(gco_data *entries, int p, int k, int sense, double tol, double *ends, pcurve **out);

// A trimmed copy of the pcurve with every pole mapped to the plane's (u, v)
// by solving the Gram system of its axes (skewed or scaled axes map
// exactly), origin (u, v, 0) of the copy's origin; ends (6 doubles, may be
// null) the 3D points of the first and last pole on the plane. -1 when the
// trim fails, the axes are parallel or a pole lies farther than tol from
// the plane.
int project_pcurve_to_plane_uv(const plane *pl, pcurve *pc, double tol, double *ends, pcurve **out);

#endif
