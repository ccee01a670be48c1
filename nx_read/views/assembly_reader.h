// The NX reader's assembly walks: a part read as its components' details
// and one ditto per placed component (process_assembly_tag), or its
// structure alone (process_assembly_struct, then the reference-set
// correction of the dittos), and the part structure listing.
#ifndef QX_NX_READ_VIEWS_ASSEMBLY_READER_H
#define QX_NX_READ_VIEWS_ASSEMBLY_READER_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// Reads the part of `path` (occurrence `occ`, held by `parent_part`) with
// its components into the store under the reference set `refset`; the
// input part gets no detail, every other part one. 0, or -1 when the walk
// of this part failed (read_status is then 1).
int process_assembly_tag(const char *path, tag_t occ, tag_t parent_part, gco_block *store, const char *refset,
                         const char *arrangement_name, tag_t arrangement_tag);
// The structure of the assembly under the occurrence: one detail per part
// (and reference set), one ditto per placed component. 0 or -1.
int process_assembly_struct(tag_t occ, gco_block *store, const char *refset);
// Moves the dittos whose reference set has an origin or matrix of its own
// so that the component lands where NX shows it. Always 0.
int post_process_refset_dittos(gco_block *store);
// DEBUG listing of the part structure list; 0.
int print_part_struc(void);

#endif
