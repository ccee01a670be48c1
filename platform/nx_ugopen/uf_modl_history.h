// The feature history of the NX stand-in: the features of a body, their
// suppression, the alive successors of faces and edges an operation
// consumed, the expressions of a part and the mirror matrix of a plane.
//
// Suppression. Suppressing a feature suppresses its dependants: every
// feature made from it or from what it made, and so every later feature of
// its body that names it as its target (the stand-in's local features,
// form features and signed features all do), in turn. Unsuppressing a
// feature fails (NX_ERR_BAD_STATE, nothing changes) while a parent of it is
// suppressed and not unsuppressed by the same call. A body is rebuilt from
// the state its part file keeps for each of its features: the body as it
// stood after that feature was made. A body can be rebuilt when what is
// suppressed of its features is a run at its end and its first feature
// stays; any other pattern (a suppressed feature before one that stays,
// the feature that made the body, a body that a boolean took in since)
// answers NX_ERR_NOT_SUPPORTED and changes nothing. A rebuilt body keeps its
// tag; its faces and edges are new objects, and the features of the body
// answer the whole body's faces and edges until the body is whole again.
//
// Lists are those of uf_exp.h; every feature of one call must be a live
// feature of one part (a feature of another part: NX_ERR_BAD_ARGUMENT).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_HISTORY_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_HISTORY_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

// The features of a solid body in model order, suppressed ones among them,
// as a new list for UF_MODL_delete_list. NX_ERR_BAD_TAG or
// NX_ERR_WRONG_TYPE for what is no live body.
int UF_MODL_ask_body_feats(tag_t body, uf_list_p_t *feature_list);
// The features that made a face (those whose own faces hold it), in model
// order, as a new list for UF_MODL_delete_list.
int UF_MODL_ask_face_feats(tag_t face, uf_list_p_t *feature_list);
// 1 for a suppressed feature, 0 otherwise.
int UF_MODL_ask_suppress_feature(tag_t feature, int *suppressed);
int UF_MODL_suppress_feature(uf_list_p_t feature_list);
int UF_MODL_unsuppress_feature(uf_list_p_t feature_list);
// Deletes the listed features from the part: suppressed ones, and ones
// that stand when nothing need be rebuilt without them (no body of their
// own, or every feature of their body listed: the body goes with them);
// NX_ERR_NOT_SUPPORTED for any other. Every child feature must be listed
// too (NX_ERR_BAD_STATE otherwise); nothing is deleted on an error.
int UF_MODL_delete_feature(uf_list_p_t feature_list);
// Takes the first item equal to `item` out of the list
// (NX_ERR_NOT_FOUND when the list has none).
int UF_MODL_delete_list_item(uf_list_p_t *list, tag_t item);

// The face or edge that an operation made of a face or edge it consumed:
// the one it became when it was only changed, else the first one made from
// it; else, for a face, the first face the operation made anew, and for an
// edge the first edge of the face made from it (a blended edge: its
// blend's), an edge nothing was made from having none. While the feature
// that consumed it is suppressed, it answers its entity in the body as it
// stood. An alive face or edge answers itself; the blends, chamfers, face
// blends and face operations on a solid keep the objects (and tags) of the
// faces and edges they only changed.
// NULL_TAG (status 0) when the successor is gone in its turn or the tag is
// no face or edge the session followed; NX_ERR_BAD_TAG for a tag no object
// ever had.
int UF_MODL_ask_alive_face(tag_t face, tag_t *alive_face);
int UF_MODL_ask_alive_edge(tag_t edge, tag_t *alive_edge);

// The expressions of a part in creation order, a heap array for UF_free
// (null when none).
int UF_MODL_ask_exps_of_part(tag_t part, int *number_of_exps, tag_t **exps);

// The 4 x 4 matrix (rows; the translation in the last column) of the
// mirror about the plane through `origin` square to `normal` (any
// length but 0: NX_ERR_BAD_ARGUMENT).
int UF_MTX4_mirror(const double origin[3], const double normal[3], double mtx[16]);

#ifdef __cplusplus
}
#endif

#endif
