// PMI tree names: the kind of a PMI display instance and its PMI's
// sequence number ("Datum Feature Symbol B (7)"), written as the TAG of
// every dimension2 entry read from the instance.
#ifndef QX_NX_READ_PMI_PMI_TREE_NAMES_H
#define QX_NX_READ_PMI_PMI_TREE_NAMES_H

#include <string>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The walk of get_pmi_instance_names. 0 always.
int set_pmi_tree_names(gco_data *entries, int count, const int *skipped, int n_skipped);

// 1 when `tag` is in the ascending list (compared unsigned), else 0.
int is_tag_in_sorted_list(int tag, const int *list, int count);

// The tree name of display instance `tag` of a PMI numbered `sequence`
// (empty for none). Throws what NX Open throws.
std::string pmi_tree_name(tag_t tag, int sequence);

// The name with "(n)" taken out, as blank_pmi_numbers asks.
std::string blank_pmi_number(const std::string &name);

#endif
