// Routines of the geometry evaluation kernels and entity geometry
// operations that the entity writer calls. Those not built yet answer
// through the stand-ins of entities_pending.cpp.
#ifndef QX_CATIA4_WRITE_ENTITIES_GEOMETRY_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_GEOMETRY_SERVICES_H

#include "geometry/entity_ops/conic_box.h"
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/curve_lengths.h"

struct conic;
struct gco_data;
struct pcurve;

// Boxes (six doubles, minima then maxima) widened by every face of a B-rep
// or open solid, and by a ditto's detail placed by the ditto.
void calc_brep_extents(gco_data *entries, int id, double box[6]);
void calc_ditto_extents(gco_data *entries, int id, double box[6]);

#endif
