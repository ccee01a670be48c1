// Routines of the geometry evaluation kernels and entity geometry
// operations that the entity writer calls. Those not built yet answer
// through the stand-ins of entities_pending.cpp.
#ifndef QX_CATIA4_WRITE_ENTITIES_GEOMETRY_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_GEOMETRY_SERVICES_H

struct conic;
struct pcurve;
struct psurface;

// The length of a conic; nothing written for another kind.
void calc_conic_length(const conic *c, double *length);
// A new pcurve through the conic, segments of the given order: 0, or -1.
int convert_conic_to_pcurve_npts(const conic *c, int order, pcurve **out);
// The nearest point of the pcurve and its parameter: 0, or non-zero.
int project_point_to_pcurve(pcurve *pc, const double point[3], double nearest[3], double *parameter,
                            double *further);
// Whether the pcurve is closed, and its parameter range: 0, or non-zero.
int check_pcurve_closed(pcurve *pc, int *closed, double range[2]);

// n points (x, y, z) of a psurface at n parameter pairs of its own
// parametrisation: 0, or non-zero.
int eval_psurface(psurface *s, int n, const double *uv, double *points);

#endif
