// Object enumeration and counting of the NX reader: the walk over the
// part's objects by type and subtype, the filter that decides what is
// read, the weighted count that sizes the store, and the store type each
// NX type becomes.
#ifndef QX_NX_READ_CORE_OBJECT_COUNT_H
#define QX_NX_READ_CORE_OBJECT_COUNT_H

#include "platform/nx_ugopen/uf_defs.h"

// The weighted count of the objects to read (-1 when the list cannot be
// had or the walk runs past its limit, -2 when it stopped on an NX error),
// with the list of their tags (for the caller to free), its length and the
// number of solids. The bodies' share of the count is left in
// counted_body_entries.
int count_ents_ug(tag_t **list, int *listed, int *solids);

// The count the entity table is made or grown for: the weighted count n with
// the bodies' weights (body_share, 50 entries a face each, room for a
// body's worst faces) taken out and one entry left for each of the bodies.
// n itself when there is no share or it is more than n.
int entity_table_count(int n, int body_share, int bodies);

// The next object after `previous` (0 at the start of a walk) in the walk
// order, or the end flag.
void next_entity_ug(tag_t previous, tag_t *tag, int *type, int *subtype, int *layer, int *show, int *end, int *error);

// 1 when the object is read, 0 when not (another value of the layer mask
// is handed on); a body to be read as faces gets type 201.
int filter_ug_entity(tag_t tag, int *type, int *layer, int *show);

// The store entity type of an NX type, or -1.
int map_ug_type_to_gco(int nx_type);

// The weights: store entries a body or a bounded surface is expected to need.
int estimate_body_entries_ug(tag_t body);
int estimate_boundary_entries_ug(tag_t object);
// The weight of a body of k (NX's body count): 50 k + 1, more with section
// views (a factor above 1 from QX_XSEC_GCO_FAC, else 150 k + 1 beyond ten).
int body_weight_ug(int k, int section_views, int factor);

// The walk order: pairs of NX type and subtype, each once.
struct ug_type_pair {
    int code;  // the number the reader's traces print for the position
    int type;
    int subtype;
};
extern const ug_type_pair ug_type_list[];
extern const int ug_type_count;
// The walk's position in ug_type_list (0-based); 0 after a complete walk.
extern int ug_type_position;

#endif
