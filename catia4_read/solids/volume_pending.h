// What the volume reader uses of the model listing that is not built yet.
#ifndef QX_CATIA4_READ_SOLIDS_VOLUME_PENDING_H
#define QX_CATIA4_READ_SOLIDS_VOLUME_PENDING_H

struct gco_data;

// Checks that every face of the solid links back to it and every edge and
// vertex reference is valid; 0, non-zero when faults were found. Not built
// yet: says so and answers a failure.
int check_solid_topology(gco_data *entries, int solid_id);

#endif
