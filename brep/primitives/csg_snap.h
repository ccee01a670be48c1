// Snapping of the primitives of one CSG solid (option csgfix), per operand:
// the collect step reads each primitive's planes, points, axes, radii and
// sweep or project vectors into an operand record; after the clustering has
// replaced the collected directions by snapped unit directions, the apply
// step writes them back into the primitives' store records (plane frames
// rebuilt around the snapped normals, axes and vectors at their old
// lengths, contour curves moved onto rebuilt contour planes), each change
// reported at INFO level with ten decimals.
//
// Every operation takes the store, the operand's gco id, the operand
// records and the index of the operand's record. An operation handed an
// operand of another kind (a machining feature among them) does nothing
// and answers 0, silently.
#ifndef QX_BREP_PRIMITIVES_CSG_SNAP_H
#define QX_BREP_PRIMITIVES_CSG_SNAP_H

#include <cstdint>

struct cont_def;
struct gco_block;
struct pcurve;

// A plane: unit normal, d = -(normal . origin), a point on it.
struct snap_plane {
    double normal[3];
    double d;
    double origin[3];
};

// An axis: a point on it and its unit direction.
struct snap_axis {
    double point[3];
    double direction[3];
};

// One operand's geometry between the passes. A count above zero goes with
// an owned array of that many entries; a count of zero owns nothing. Only
// entries that were filled are counted.
struct snap_operand {
    int32_t nplanes;
    int32_t npoints;
    int32_t naxes;
    int32_t nradii;
    int32_t nvectors;
    snap_plane *planes;
    double *points;  // three doubles each
    snap_axis *axes;
    double *radii;
    double *vectors;  // three doubles each, unit
};

// Frees every array whose count is positive and zeroes the record.
void free_snap_operand(snap_operand *r);

// ---- collect step ----------------------------------------------------------

int snap_collect_plane(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_brep(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_sphere(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_ppipd(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_cylinder(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_cone(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_torus(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_vase(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_prism(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_pyramid(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_plane_primitive(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_close(gco_block *store, int id, snap_operand *records, int index);
int snap_collect_project(gco_block *store, int id, snap_operand *records, int index);

// centre = the mean of the start points of the contour's curves moved onto
// the placement's plane (origin, x direction, y direction), size = the
// largest distance from it to those points. 0, or -1 when the placement has
// no normal or a curve is neither conic, string nor pcurve ("Error in curve
// point calc for type %d\n"; such a curve is left out of the mean).
int eval_contour_centre(gco_block *store, const cont_def *contour, const double placement[9], double centre[3],
                        double *size);
// The same for the contour of the linear sweep primitive `id` on its own
// placement; -1 for an entry that is no linear sweep.
int eval_prism_contour_centre(gco_block *store, int id, double centre[3], double *size);

// ---- apply step ------------------------------------------------------------

int snap_apply_plane(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_brep(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_cylinder(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_cone(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_vase(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_prism(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_pyramid(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_plane_primitive(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_offset(gco_block *store, int id, snap_operand *records, int index);
int snap_apply_project(gco_block *store, int id, snap_operand *records, int index);

// 1 when every control point of the uv curve lies within tol of v = vmin
// (a curve without control points too), else 2 for v = vmax, 3 for
// u = umin, 4 for u = umax, 0 for none; box = {umin, vmin, umax, vmax}.
int uv_curve_box_side(const pcurve *c, const double box[4], double tol);

#endif
