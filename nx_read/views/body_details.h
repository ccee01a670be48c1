// Solid bodies rebuilt from their feature history, placed in the reader's
// part structure: the CSG solid of a reference-set member or of an
// extracted body's parent goes into a detail of its own (with the part's
// expressions and sketches), and the part structure list keeps the range
// and the detail of every body it names. The body road the reader core is
// handed (read_body_history_into_store) chooses between the plain road
// and the detail roads.
#ifndef QX_NX_READ_VIEWS_BODY_DETAILS_H
#define QX_NX_READ_VIEWS_BODY_DETAILS_H

#include "nx_read/core/body_selection.h"
#include "nx_read/core/feature_prepass.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <string>
#include <vector>

struct gco_block;

// The number of solid bodies of the part read that hold a link feature
// (set by the body road from the pre-pass's nodes).
extern int extract_body_count;

// 1 when the (reference set, part) pair is one the assembly uses, else 0.
int is_valid_refset(const char *refset, const char *part);

// Keeps the part structure list in step with a body of `part_file` whose
// entries start at `first`: the entry of each of its reference sets found
// or appended. *detail_id gets the detail an entry already names (-1
// none), *entry the index in ipart_list of the last entry used or added
// (-1 when the body is not recorded: a body of the top part is recorded
// only as the parent of an EXTRACT_BODY feature). 0.
int update_part_struc(const char *part_file, tag_t body, int first, const std::vector<std::string> &refsets,
                      int *detail_id, long *entry);

// The CSG solid of a reference-set member of a part with link bodies, in a
// detail named "<part>_<body tag>.prt" (none when `record` is a
// PROMOTION). The result of the CSG build; -99 for a body in no reference
// set (it is read through Parasolid).
int process_body_into_csg(tag_t body, tag_t body2, const extract_body *record, gco_block *store, int *ngco, int layer,
                          int colour, uf_list_p_t features, Feature_process_list *head, int *csg_id,
                          const char *part_file);

// The CSG solid of an extracted body's parent (`features`: the parent's
// up to the link) in a detail named "<part>_<parent tag>_xb.prt"; made
// once per parent, later links take the detail made (record->detail_id).
// The result of the CSG build, or 0 when nothing was to be made.
int process_extract_body_into_detail(tag_t body, tag_t parent, extract_body *record, gco_block *store, int *ngco,
                                     int layer, int colour, uf_list_p_t features, Feature_process_list *head,
                                     int *csg_id, const char *part_file);

// The road of a body of a part holding link bodies: the parents of the
// body's link features made into details first (the features they copied),
// then the body itself from its (trimmed) list. 1 when the body is a
// parent copied whole by a link (its detail stands for it, nothing is
// made), else the result of the CSG build (-99: read through Parasolid).
int read_link_body_history(tag_t body, uf_list_p_t *features, int layer, int colour, gco_block *store, int *ngco,
                           Feature_process_list *head, int *csg_id);

// The body road handed to the reader core: 0 with *csg_id the CSG solid
// made at the store's end (and its detail after it when one is made), -99
// when the body is read through Parasolid (nothing made for it stays).
int read_body_history_into_store(Feature_process_list *node, tag_t body, int layer, int colour, gco_block *store,
                                 Feature_process_list *head, int *csg_id);

#endif
