// Transforms of CSG primitives (PRIMSOL) and CSG solids (CSGSOL): points
// moved, directions turned, lengths scaled with the expressions they came
// from, and the exchanges a mirror asks of sweeps and offsets.
#ifndef QX_GCO_PRIMITIVE_TRANSFORMS_H
#define QX_GCO_PRIMITIVE_TRANSFORMS_H

#include <vector>

struct gco_data;
struct psol;
struct csol;

// Adds the vector to `count` consecutive points. 0.
int translate_points(double *points, int count, const double vector[3]);

// The primitive record on its own (its curves and surfaces are other
// entities): feature placement moved, then the kind's points, directions
// and lengths; lengths and their expressions are scaled whenever s is not
// 1; under a mirror (det R < 0) the kind's exchanges. Machining and
// dressing features (kinds 16 to 30) have their placement moved and are
// reported and counted as not transformed (-1); kind 10, 31 and unknown
// kinds are reported, -1.
int transform_primitive(const double matrix[12], const double R[12], double s, psol **address);

// The entities a primitive stands on: contour curves of sweeps, centre
// lines of pipes, base curves of pyramids, the surface of a close, offset
// (a face's surface for a face) or project, the volume or facetted solid of
// kinds 14 and 15. Ids below 0 are left out.
std::vector<int> primitive_dependant_ids(gco_data *entries, const psol *p);

// One operand of a CSG solid: the primitive entry and what it stands on,
// moved as the full transformer moves them. -1 (reported) for an entry
// that is not a PRIMSOL.
int transform_csg_operand(const double matrix[12], const double R[12], double s, int id, gco_data *entries);

// The surfaces and operands the solid's operations name: operands of the
// booleans, the splitting surface (a plane keeps its normal; the caller
// exchanges the split codes under a mirror) and the other operand of a
// split, and the primitive operands of the feature operations. The sum of
// the results.
int transform_csg_solid(const double matrix[12], const double R[12], double s, csol *rd, gco_data *entries);

#endif
