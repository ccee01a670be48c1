// What the feature readers and the NX feature writer ask of the listing and
// diagnostics around one CSG solid: the history listing, the snapping of its
// operands' directions to each other (option csgfix) and its body record in
// the feature audit file.
#ifndef QX_GCO_REPORTS_CSG_REPORTS_H
#define QX_GCO_REPORTS_CSG_REPORTS_H

struct gco_block;
struct gco_data;
struct snap_operand;

// Lists the CSG history of entry `index` at information level: one line per
// operation with its operands named by kind, then the B-rep solids of it.
// Operand ids are checked against num_ents.
void print_csg_history(gco_data *entries, int num_ents, int index);

// The csgfix pass on CSG entry gco_id: the directions of its operands made
// exactly parallel or perpendicular where they nearly are, written back into
// the operands. The result of the last write-back (0 normally); -1 for an
// entry that is no CSG solid.
int snap_csg_directions(int gco_id, gco_data *entries, int num_ents);
// Clusters and squares the directions of records[0 .. count-1] in place
// (plane normals, axis directions, vectors). 0.
int snap_directions(snap_operand *records, int count);
// The collect and apply halves of the operand's kind (nothing for kinds
// without one); a primitive kind outside 1 to 15 is reported on apply.
int collect_operand_directions(gco_block *store, int operand_id, snap_operand *records, int index);
int apply_operand_directions(gco_block *store, int operand_id, snap_operand *records, int index);

// Appends a body record to the feature audit file: finished (0 operations
// succeeded, 1 failed, no deviations) when `finished` is not 0, else open,
// to be finished in place by update_body_record. Nothing without an open
// audit file; 0, or the failed positioning's result.
int write_body_record(int finished, const char *file_name, int body_id, long seconds, int count1, int count2,
                      int count3, int count4, int count5);
// Finishes the first open "#BODY_RECORD" line of body_id in place with the
// added seconds, the two counts and the three mass-property deviations
// (volume_diff -1.0 or less: none, written NA). 0 when there is no open
// record of the body.
int update_body_record(int he_id, long elapsed_seconds, int succeeded, int failed, double volume_diff, double area_diff,
                       double cog_distance);

#endif
