// Smart objects of the NX stand-in: the assembly-context transform a
// WAVE link places its copy by (uf_wave.h), and the scalars and points
// GD&T targets are placed by (nx_gdt_targets.cpp).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_SO_H
#define QX_PLATFORM_NX_UGOPEN_UF_SO_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// The transform from the part occurrence `from_part_occ` into the
// assembly of `object_in_part` (a part or an object of it, the part the
// transform lives in); `to_part_occ` must be NULL_TAG (the part itself).
// The transform is the occurrence's placement as it stands at the call.
// Transforms live in the session only (they are not saved with the part).
int UF_SO_create_xform_assy_ctxt(tag_t object_in_part, tag_t from_part_occ, tag_t to_part_occ, tag_t *xform);
// The part occurrence an assembly-context transform places from;
// `to_part_occ` must be NULL_TAG (the transform's own part).
int UF_SO_ask_assy_ctxt_part_occ(tag_t xform, tag_t to_part_occ, tag_t *from_part_occ);
// The scale of a transform (the length of its first axis; 1 for the
// placements of occurrences); NX_ERR_SO_NOT_XFORM for a live object that
// is no transform.
int UF_SO_ask_scale_of_xform(tag_t xform, double *scale);
// The smart children of an object as a heap array for UF_free (null when
// none): a PMI's display instances (platform/nx_pmi); every other live
// object has none. The filter is accepted and not used.
int UF_SO_ask_children(tag_t object, int filter, int *num_children, tag_t **children);
// The smart parents of an object as a heap array for UF_free (null when
// none): a smart point's three scalars; none for a PMI or its display
// instances (platform/nx_pmi), whose associated objects are no smart
// parents. Any other live object is no smart object:
// NX_ERR_SO_NOT_XFORM (1105043). The filter is accepted and not used.
int UF_SO_ask_parents(tag_t object, int filter, int *num_parents, tag_t **parents);

// Smart scalars are objects of this type (the stand-in's own number).
#define UF_scalar_type 249
// Update options of smart objects.
#define UF_SO_update_within_modeling 0
#define UF_SO_update_after_modeling 3
// A smart scalar of a value, living in the part of `object_in_part` (a
// part, or an object of it); saved with the part as long as a smart
// point uses it.
int UF_SO_create_scalar_double(tag_t object_in_part, int update_option, double value, tag_t *scalar);
// A smart point (a point object, UF_point_type) at the values of three
// scalars, which it keeps (UF_SO_ask_point_scalars).
int UF_SO_create_point_3_scalars(tag_t object_in_part, int update_option, const tag_t scalars[3], tag_t *point);
int UF_SO_ask_double_of_scalar(tag_t scalar, double *value);
int UF_SO_ask_point_scalars(tag_t point, tag_t scalars[3]);

#ifdef __cplusplus
}
#endif

#endif
