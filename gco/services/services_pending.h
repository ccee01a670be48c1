// Store services that are not built yet. Each says so and fails, so that
// its caller leaves the entity as it was and counts the failure. Delete a
// stand-in when the real function lands.
#ifndef QX_GCO_SERVICES_PENDING_H
#define QX_GCO_SERVICES_PENDING_H

struct gco_data;
struct pcurve;

// Fits the 3D pcurve of the u,v curve on the surface entry within tol, the
// last resort for face edge curves that are no iso line: -1, *out null.
int calc_edge_curve_data(const pcurve *uvc, gco_data *surface, double tol, pcurve **out);

#endif
