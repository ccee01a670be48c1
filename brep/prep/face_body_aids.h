// Small services around the face-by-face making of kernel bodies: corner
// vertices of a one-face solid split where loops meet, the geometry of a
// face that could not be made kept for inspection, the sewing tolerance an
// open solid carries, and points along a 2D segment.
#ifndef QX_BREP_PREP_FACE_BODY_AIDS_H
#define QX_BREP_PREP_FACE_BODY_AIDS_H

struct gco_block;
struct gco_data;

// Every loop corner of the solid's faces whose vertex more than two edges
// meet gets a vertex of its own at the same point (with a copy of the old
// vertex's header), listing just the two edges that meet there in that
// loop; the old vertex keeps the others. A single kernel sheet face needs
// each loop corner to be a vertex of its own. 0, or -1 when the block
// cannot grow or a header cannot be copied.
int split_multi_edge_vertices(gco_block *block, int solid_slot);

// The face's surface and the curve of each of its edges copied into the
// error block, each on the next layer of *layer_counter (advanced),
// standalone and coloured: the surface green, the curves red. 0, or -1
// when the entry is no face or the block cannot grow.
int add_failed_face_to_error_block(gco_block *error_block, int *layer_counter, gco_data *entries, int face_id);

// The attribute code of an open solid's sewing tolerance (a double).
const int SEWING_TOLERANCE_ATTRIBUTE = 70904;

// 1 with *value when the entity carries a sewing tolerance, else 0.
int get_sewing_tolerance_attribute(gco_data *entries, int entity_id, double *value);

// out[2i], out[2i + 1] = start + (end - start) * fractions[i] in u and v,
// for i below count.
void interpolate_2d_segment_points(const double start[2], const double end[2], int count, const double *fractions,
                                   double *out);

#endif
