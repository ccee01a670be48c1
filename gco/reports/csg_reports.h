// What the NX feature writer asks of the listing and diagnostics around one
// CSG solid: the history listing, the snapping of its primitives to each
// other (option csgfix) and its line in the feature audit file.
#ifndef QX_GCO_REPORTS_CSG_REPORTS_H
#define QX_GCO_REPORTS_CSG_REPORTS_H

struct gco_data;

// Lists the CSG history of entry `index` at information level.
void print_csg_history(gco_data *entries, int index);
// The csgfix pass on CSG entry gco_id: its primitives adjusted to each
// other. Its result is not used by the feature writer.
int snap_csg_directions(int gco_id, gco_data *entries);
// Rewrites the "#BODY_RECORD" line of he_id in the feature audit file with
// the elapsed time, the two counts and the three mass-property values.
int update_body_record(int he_id, long elapsed_seconds, int succeeded, int failed, double volume_diff, double area_diff,
                       double cog_distance);

#endif
