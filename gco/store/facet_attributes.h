// Numbered attributes of bodies, faces and skins: the association of a
// B-rep solid with its facetted twin, the sample points of faces, the NX
// faces a face was split into, the sewing tolerance of a skin and the mark
// of a single-face skin.
#ifndef QX_GCO_STORE_FACET_ATTRIBUTES_H
#define QX_GCO_STORE_FACET_ATTRIBUTES_H

#include <cstdint>

struct gco_data;
struct gco_block;

// Links a BREPSOL/OPENSOL (26, 27), FCETSOL (28) or FSOL2 (47) entry with
// the tag of its twin (QX_BODY_FACET_ASSOCIATION). Without a header the
// entity type comes from `entity_type`; `other_type` 47 names an FSOL2 twin
// of a B-rep. 0 added, 1 the same tag was there already, -1 for another
// type or a failed allocation. A different tag is reported and added too.
int put_body_facet_association_attr(gco_data *entries, int id, int entity_type, int other_type, int32_t tag);
// 1 and the tag of the first association, or 0 with *tag -1.
int get_body_facet_association_attr(gco_data *entries, int id, int32_t *tag);

// Adds FACET_POINT (x, y, z, u, v). 0, or -1.
int put_facet_point_attr(gco_data *entries, int id, const double point[3], const double uv[2]);
// Multiplies x, y and z of every FACET_POINT of every FACE entry by factor;
// u and v stay. Returns 0.
int scale_facet_point_attributes(gco_block *store, double factor);

// Appends an NX face tag to the face's FACE_SPLIT_LIST, made when missing.
// 0; 1 (reported) for an entry without attributes; -1 for an empty list
// item or a failed allocation.
int add_face_split_tag(gco_data *entries, int id, int32_t tag);

// Sets or adds SEWING_TOLERANCE on a BREPSOL or OPENSOL. 0, or -1 for
// another entry or a failed allocation.
int set_sewing_tolerance_attr(gco_data *entries, int id, double tolerance);
// Marks an OPENSOL as made from a single-face skin (SINGLE_FACE_SKIN, 0)
// unless it is marked already. 0, or -1 for another entry or a failed
// allocation.
int add_single_face_skin_attr(gco_data *entries, int id);

#endif
