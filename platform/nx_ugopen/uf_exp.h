// Expressions, features, object lists and edges of the NX stand-in.
// Expressions (type UF_expression_type) are "name=formula" texts; a formula
// may name other expressions of the part, which must exist, and an
// expression that others (or a sketch dimension) use cannot be deleted.
// Features are the composite curves and sketches, in model order.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_EXP_H
#define QX_PLATFORM_NX_UGOPEN_UF_EXP_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A list of object tags: a header node, then one node per item.
typedef struct uf_list_s {
    tag_t eid;
    struct uf_list_s *next;
} uf_list_t, *uf_list_p_t;

int UF_MODL_create_list(uf_list_p_t *list);
int UF_MODL_put_list_item(uf_list_p_t list, tag_t item);
int UF_MODL_ask_list_count(uf_list_p_t list, int *count);
// Item `index` from 0; NX_ERR_BAD_ARGUMENT beyond the last.
int UF_MODL_ask_list_item(uf_list_p_t list, int index, tag_t *item);
int UF_MODL_delete_list(uf_list_p_t *list);

// "name=formula" in the work part; a formula without a name gets the next
// pN name. NX_ERR_BAD_ARGUMENT for a bad name, an empty formula or a
// formula without a name that names what the part does not have,
// NX_ERR_EXISTS for a name in use, NX_ERR_NOT_FOUND while the formula
// names an expression the part does not have.
int UF_MODL_create_exp_tag(const char *expression, tag_t *exp_tag);
// The expression's "name=formula", a heap text for UF_free.
int UF_MODL_ask_exp_tag_string(tag_t exp_tag, char **expression);
// Splits "name=formula" (heap texts for UF_free); exp_tag the work part's
// expression of that name, else NULL_TAG.
int UF_MODL_dissect_exp_string(const char *expression, char **lhs, char **rhs, tag_t *exp_tag);
// Deletes the expression of the name: NX_ERR_NOT_FOUND when there is none,
// NX_ERR_BAD_STATE while another expression or a sketch dimension uses it.
int UF_MODL_delete_exp(const char *name);
// Renames an expression; the formulas that name it follow.
int UF_MODL_rename_exp(const char *old_name, const char *new_name);
// Gives an existing expression a new formula ("name=formula"); refused
// (NX_ERR_BAD_STATE) when the formula would make it depend on itself.
int UF_MODL_edit_exp(const char *expression);
// Brings the model up to date; the stand-in keeps nothing to update.
int UF_MODL_update(void);

// The feature after `feature` in model order (NULL_TAG: the first);
// NULL_TAG after the last.
int UF_MODL_ask_next_feature(tag_t feature, tag_t *next);
// The features whose objects a feature was made from (parents) and the
// features made from its objects (children); heap arrays for UF_free.
int UF_MODL_ask_feat_relatives(tag_t feature, int *num_parents, tag_t **parents, int *num_children, tag_t **children);
// Moves the listed features before (method 1) or after (method 2) the
// target in model order.
int UF_MODL_reorder_feature(tag_t target, uf_list_p_t features, int method);
// The stand-in has no bodies and so no edges: NX_ERR_BAD_TAG or
// NX_ERR_WRONG_TYPE.
int UF_MODL_ask_edge_type(tag_t edge, int *edge_type);

#ifdef __cplusplus
}
#endif

#endif
