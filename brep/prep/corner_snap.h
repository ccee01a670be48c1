// Conditioning of single faces just before they become kernel faces: the
// edge curve ends at face corners close to a position-only knot line of the
// surface moved onto that line, and a closed psurface trimmed to the face's
// u,v box so that the face does not run across the surface's seam.
#ifndef QX_BREP_PREP_CORNER_SNAP_H
#define QX_BREP_PREP_CORNER_SNAP_H

struct gco_data;

// At each loop corner of the face lying within 0.01 in u or v of a C0 knot
// line of the surface (ends of the parameter range included) and within
// tol in space of the surface point on that line, the edge curves' corner
// ends are moved onto the line: a pcurve re-trimmed at the new point's foot
// first, then its end set to the point. The face's u,v curves are fitted
// first when it has none. 0 (also when the surface has no interior C0 knot
// line), or -1 when the face or its knot lines cannot be had, or a curve
// could not be re-trimmed or moved (the curves keep what was done).
int snap_face_corners_to_knot_lines(gco_data *entries, int face_id, double tol);

// A face on a psurface closed in u or v: the surface cut down to the face's
// u,v box (with its margin), the u,v curves fitted for it when the face had
// none and freed afterwards. The trim and its failure are reported at the
// INFO level. Always 0.
int trim_closed_face_surface(gco_data *entries, int face_id);

#endif
