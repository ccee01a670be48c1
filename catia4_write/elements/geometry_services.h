// Routines of the geometry evaluation kernels and entity geometry
// operations that the entity writer calls.
#ifndef QX_CATIA4_WRITE_ENTITIES_GEOMETRY_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_GEOMETRY_SERVICES_H

#include "geometry/entity_ops/record_boxes.h"
#include "gco/transforms/placed_extents.h"
#include "geometry/entity_ops/conic_box.h"
#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/curve_lengths.h"

struct conic;
struct gco_data;
struct pcurve;

#endif
