// The occurrences of an NX assembly tied back to the dittos they were made
// from (assembly_occurrences.cpp), and the reference sets and component
// data of written parts (component_data.cpp). Each walk answers the number
// of object-interface failures it reported (0 when none).
#ifndef QX_NX_WRITE_FEATURES_ASSEMBLY_OCCURRENCES_H
#define QX_NX_WRITE_FEATURES_ASSEMBLY_OCCURRENCES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The driver's walks after the model pass over the occurrences of the
// dittos whose gco ids `ids` holds: each occurrence tied back to its
// ditto, given its ditto's colour, or blanked.
int reset_assembly_occ_tg_ids(tag_t part, gco_block *block, int count, const int *ids);
int cycle_and_colour_assembly_occs(gco_block *block, const int *ids, int count);
int cycle_and_blank_assembly_occs(tag_t part, const int *ids, int count);
// The part's solid and sheet bodies kept in its model reference set, and
// the component data of its occurrences.
int check_solid_ref_sets_ug(tag_t part);
int process_component_data_ug(gco_data *entries, int num_ents, tag_t part);

// The occurrence's integer DITTO_ID, its sign dropped; 0 when it has none
// or the first NX call fails, -1 when the value cannot be read.
int get_occ_ditto_id(tag_t occurrence);
// Gives the occurrence the colour of ditto `id`: NX's status, or 0 when the
// entry is no live ditto or has no colour.
int set_ditto_occ_colour_ug(gco_data *entries, int id, tag_t occurrence);
// Blanks the occurrence; failures are reported and counted. 0.
int hide_assembly_occ(tag_t occurrence);

// 1 when the body is a member of a reference set of that exact name.
int is_body_in_ref_set_ug(tag_t body, const char *name);
// The component data of the occurrence and of every one below it, each
// instance's user attributes copied onto its occurrence: the result of the
// last copy (0 when none).
int process_occ_component_data_ug(gco_data *entries, int num_ents, tag_t occurrence);

#endif
