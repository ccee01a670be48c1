// Bounding boxes of the simple geometry records: each function widens a box
// of six doubles (minimum x, y, z, maximum x, y, z) by an entity's points.
// An empty box holds the largest double as its minima and its negative as
// its maxima; a record without points leaves the box as it was.
#ifndef QX_GCO_RECORD_BOXES_H
#define QX_GCO_RECORD_BOXES_H

struct gco_data;

void add_point_to_box(double x, double y, double z, double box[6]);
void add_point3_to_box(const double *point, double box[6]);
// The point.
void calc_point_extents(const gco_data *entry, double box[6]);
// Every point of every section.
void calc_string_extents(const gco_data *entry, double box[6]);
// Every control point placed at the origin (weights not used).
void calc_pcurve_extents(const gco_data *entry, double box[6]);
// Every pole of every row placed at the origin.
void calc_psurface_extents(const gco_data *entry, double box[6]);
// The facet points (not the normals or texture coordinates that follow
// them in some layouts).
void calc_fsol_extents(const gco_data *entry, double box[6]);
// The plane's origin.
void calc_plane_extents(const gco_data *entry, double box[6]);
// Every face of every shell of the BREPSOL or OPENSOL at index, each by
// the whole curves of its edges. The first form checks ids against the
// records they reach only; the second also against the entry count.
void calc_brep_extents(gco_data *entries, int index, double box[6]);
void calc_brep_extents_in(gco_data *entries, int count, int index, double box[6]);

#endif
