// Queries the NX writer for GD&T asks of the store when it turns a feature
// control frame into an NX GD&T object.
#ifndef QX_GCO_STORE_GDT_LOOKUPS_H
#define QX_GCO_STORE_GDT_LOOKUPS_H

#include <cstdint>

struct gco_data;

// Material-condition modifier codes of a compartment.
enum {
    GDT_MODIFIER_NONE = 5100,
    GDT_MODIFIER_167 = 5101,  // character 167 in the compartment
    GDT_MODIFIER_168 = 5102,  // character 168
    GDT_MODIFIER_169 = 5103   // character 169
};

// Compartment codes 5201 to 5203 ask for compartments 2 to 4 (sub-texts 2
// to 4); any other code for compartment 1.
enum { GDT_COMPARTMENT_2 = 5201, GDT_COMPARTMENT_3 = 5202, GDT_COMPARTMENT_4 = 5203 };

// The modifier of a compartment of text block text_index (from 1) of a GD&T
// DIMENSION2 (dim_type 10): the last of the characters 167, 168 and 169 in
// the compartment's string decides, none gives 5100. -1 for an entry that is
// not a GD&T frame, -2 for a text block it does not have, -3 for a
// compartment the block does not have.
int get_gdt_modifier(gco_data *entries, int id, int text_index, int compartment_code);

// The values of the entity's relations of code 1027 (its datum targets), in
// list order: *ids a new array (the caller frees it) with room for every
// relation, *count the number filled. Returns 0.
int get_datum_link_ids(gco_data *entries, int id, int32_t **ids, int *count);

#endif
