// The part structure list of the assembly walk (ipart_list, indexed by
// part name) and the services around details: the detail look-up of a
// component, reference sets by name, the naming attributes of a detail,
// and the summary table of the structure read.
#ifndef QX_NX_READ_VIEWS_PART_STRUCTURE_H
#define QX_NX_READ_VIEWS_PART_STRUCTURE_H

#include <string>
#include <vector>

#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Appends an entry: 0, or -1 when memory runs out.
int append_ipart(const ipart_entry &entry);
// The indices of the entries of that part name, in list order.
const std::vector<size_t> &ipart_entries_named(const std::string &part_name);

// Whether an entry was walked in the arrangement: always without
// read_arrangements.
bool ipart_in_arrangement(const ipart_entry &entry, tag_t arrangement);
// The arrangement a component occurrence uses (NULL_TAG for none, or
// without read_arrangements): the key that sets its part's entries apart.
tag_t ipart_arrangement_of(tag_t part_occ);

// The detail of a component part: 1 an ordinary detail, 0 a promotion or
// linked-body detail, -1 none (the id is then left as it was; reported
// unless `quiet`). With read_arrangements only the entry of the
// arrangement the occurrence uses answers.
int find_part_struc_detail(const char *part_name, tag_t occ, const char *refset, int *detail_id, bool quiet = false);
// The reference set of that name in the work part, or NULL_TAG.
tag_t find_ref_set_by_name(const char *name);
// REFASSYNAME, MPARTNAME and TAG of a detail; 0 or the TAG step's status.
int add_detail_name_attributes(const char *det_part_name, const char *top_path, gco_data *entries, int index);
// REFERENCE_SET; 0 or the store's status.
int add_reference_set_attribute(const char *name, gco_data *entries, int index);
// REF_SET; 0, or -2 when the item already has one.
int add_ref_set_attribute(gco_data *entries, int index, const char *name);
// INFO table of the structure read's part list; 0.
int print_struct_parts_summary(void);

// QXL_DEBUG is set (the walks' trace lines).
bool walk_trace(void);

#endif
