// Services of the edge curve fitting that are not built yet. Each says so
// at the debug level and fails, so that its caller counts the edge as a
// failure. Delete a stand-in when the real function lands.
#ifndef QX_BREP_EDGE_FIT_PENDING_H
#define QX_BREP_EDGE_FIT_PENDING_H

struct gco_data;
struct pcurve;

#endif
