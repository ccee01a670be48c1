// CSG solids of the store written into NX as a history of modelling
// features: the operands made into NX bodies, the operations walked in
// their stored order, the result bodies coloured and named, and the
// solid's B-rep back-ups written instead when the walk fails. Also the
// list of CSG solids written in a run, and the modelling tolerances the
// features are built under.
#ifndef QX_NX_WRITE_FEATURES_CSG_FEATURES_H
#define QX_NX_WRITE_FEATURES_CSG_FEATURES_H

#include <cstdint>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// One per CSG solid of at least one operation written in a run, in call
// order. The fillet and chamfer counters are kept by the blend writers.
struct csg_solid_summary_node {
    int32_t success;  // 1 when the solid ended with its own features
    int32_t he_id;
    int32_t index;  // entry index in the store
    char *name;     // the cleaned TAG text, or an empty text (heap)
    int32_t fillets_ok, fillets_failed, fillets_problem;
    int32_t chamfers_ok, chamfers_failed, chamfers_problem;
    csg_solid_summary_node *next;
};
// The list's first node (null when empty), and its emptying at a run's
// start.
csg_solid_summary_node *csg_solid_summary_list(void);
void clear_csg_solid_summary(void);
// The run's profile sketch state, set back at a run's start: the sketch
// name counter (the next sketch made is SKETCH_1) and the index of the
// store's sketches by primitive.
void reset_profile_sketches(void);

// Writes CSG entry `index` as NX features into the work part. *out_count
// the number of result bodies (0 at entry) and *out_bodies a heap array of
// their tags for the caller to free (untouched while the count is 0).
// 0, or a non-zero status (the back-ups are then written when the solid
// has any).
int wr_csg_solid_ug(const char *part_name, gco_data *entries, int num_ents, int index, int *out_count,
                    tag_t **out_bodies);

// The modelling tolerances features are built under: the distance
// tolerance no finer than the output part's own, the angle tolerance at
// least 0.5 degrees. The saved values go to the outputs (-1 for one that
// could not be asked); the last failing NX status, or 0. The reset puts
// back every saved value that is not below 0, whatever the set answered.
int set_feature_tolerances_ug(double *saved_distance, double *saved_angle);
int reset_feature_tolerances_ug(double distance, double angle);

// The dispatch's writer of a CSG entry: the entry's layer becomes the work
// layer; with smart_solids the solid is written as features (*tag the
// first result body, NULL_TAG when none), otherwise through the solid
// converter. The writer's status.
int put_csg_solid_ug(const char *part_name, gco_data *entries, int num_ents, int index, tag_t *tag);

#endif
