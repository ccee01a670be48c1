// What a feature reader reads of the model as it stood before the feature:
// the feature suppressed while its references are read, the edges and
// faces it was applied to (made alive where NX gives a successor) read
// through Parasolid into the store, smart face containers expanded into
// their faces, and the n-th reference of a role read as a face or a datum
// plane. Every entry made here is construction data (usage 'g'); faces
// read as references have their he_id negated (0 stays 0) so that they are
// never taken for the body's own faces. Reads append at the store's end
// (grown as they go) and `*next_gco_id` follows it.
#ifndef QX_NX_READ_FEATURES_REFERENCE_READS_H
#define QX_NX_READ_FEATURES_REFERENCE_READS_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#include <string>
#include <vector>

struct gco_block;

// Suppresses the row's feature (or the feature its `tool_ref` names, an
// instance's master) through a new list returned in *list, and sets the
// row's `suppressed` when NX reports it suppressed (already or now); a
// feature NX will not suppress is tried through its mirror set. The status
// of the last NX call.
int suppress_feature_for_refs(feat *feats, int row, uf_list_p_t *list);

// The feature's references as NX gives them now, in order, with their
// role texts ("Failure to ask references_of_features"); the NX status.
int ask_feature_references(tag_t feature, std::vector<tag_t> *tags, std::vector<std::string> *roles);

// Closes the bracket: when the row's `suppressed` is 1 the list is
// unsuppressed ("Failure to unsuppress feature "; on failure
// `error_format` with the row, else `suppressed` 0); the list is deleted.
// The unsuppress status.
int unsuppress_feature_for_refs(feat *feats, int row, uf_list_p_t *list,
                                const char *error_format = "<FEAT> - ERROR - failure unsuppressing feature %d\n");

// The edge read into the store through Parasolid (a dead edge through its
// alive successor); *gco_id its EDGE entry. 0; -1 when the object is no
// edge, has no alive edge or cannot be read; -99 for a smart container
// (type 113); an NX status when its type or kernel tag cannot be asked.
int get_alive_edge_ug(tag_t edge, gco_block *store, int *next_gco_id, int *gco_id);

// The face read into the store through Parasolid, or found there from
// before by its kernel tag; a dead face is replaced by its alive successor
// (also in *face). base >= 1: the entries from base on are marked 'g';
// base < 1: those made now; base < 0 also negates their he_id. 0; -1 when
// the object is no face, has no alive face or cannot be read; an NX status
// when its type or kernel tag cannot be asked.
int get_alive_face_ug(tag_t *face, gco_block *store, int *next_gco_id, int *gco_id, int base);

// When `reference` is a smart face container (type 113) its faces are
// appended to `tags` with the role "Face_ref" each, and -99 is returned
// (also when NX lists none); 0 for any other reference (nothing appended).
int expand_face_container_ug(tag_t reference, std::vector<tag_t> *tags, std::vector<std::string> *roles);

// Reads the `occurrence`-th reference (from 1) whose role maps to parent
// type `wanted` (get_feat_parent_type): a solid face through Parasolid
// (he_id negated), a datum plane as a PLANE entry (usage 'g', he_id the
// plane's tag negated), reused when the store holds one of that tag. Dead
// references of the role are replaced in `tags` by their alive faces. On a
// read: *gco_id, *flag 1 and *count + 1, and 0 (or the status of a later
// failed enquiry of that role); else -1.
int read_ref_face_ug(gco_block *store, int *next_gco_id, const std::vector<std::string> &roles,
                     std::vector<tag_t> *tags, int wanted, int occurrence, int *count, int *gco_id, int *flag);

#endif
