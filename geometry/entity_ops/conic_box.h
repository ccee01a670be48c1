// Bounding boxes of conics: arcs and ellipses bounded exactly by their end
// points and the angles where a world coordinate is extreme, hyperbolas and
// parabolas by their end points and the parameters where a coordinate's
// derivative changes sign.
#ifndef QX_GEOMETRY_CONIC_BOX_H
#define QX_GEOMETRY_CONIC_BOX_H

struct conic;
struct gco_data;

// Widens the box (minimum x, y, z, then maximum x, y, z; the caller starts
// it) by the conic of the entry. An entry without a conic record, or an
// empty conic, leaves the box as it was.
void calc_conic_extents(const gco_data *entry, double box[6]);

// The same for the part of the conic between the natural parameters t0 and
// t1 (angles for arcs, ellipses and hyperbolas; the ordinate of a
// parabola), in either order. -1 for a conic that cannot be evaluated, else 0.
int calc_conic_range_extents(const conic *c, double t0, double t1, double box[6]);

#endif
