// Steps the entity listing runs after its table. Their owners live in other
// folders; until one is linked in, gco/reports/post_read_pending.cpp holds a weak
// stand-in that says at the DEBUG level that the step is not built yet.
#ifndef QX_GCO_POST_READ_STEPS_H
#define QX_GCO_POST_READ_STEPS_H

#include "gco/store/attribute_dump.h"
#include "gco/store/store.h"

struct body_check_record;

// Adds one face check record to the body records; -1 when nothing is gathered.
int list_surface_types(gco_data *entries, int face, int *body_count, body_check_record **bodies);
void print_check_summary(int body_count, body_check_record *bodies);
void free_body_check_records(int body_count, body_check_record *bodies);
int analyse_gco_model(gco_block *store, double tolerance, int solid_id);

#endif
