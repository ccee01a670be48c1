// The feature reader pass of a body: each feature in history order is
// brought back (what it needs unsuppressed), its row filled from NX and
// handed to the reader of its type, whose status is booked in the table
// and the body's node; and the entry that reads one feature for a face's
// feature attribute.
#ifndef QX_NX_READ_FEATURES_FEATURE_DISPATCH_H
#define QX_NX_READ_FEATURES_FEATURE_DISPATCH_H

#include "nx_read/core/feature_prepass.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_exp.h"

#include <string>

// CSG operation codes of a history line (the store's CSG solid record).
enum {
    OPER_NONE = 0,
    OPER_UNION = 1,
    OPER_INTERSECT = 2,
    OPER_SUBTRACT = 3,
    OPER_SPLIT = 4,
    OPER_SPLIT_OTHER = 5,
    OPER_FILLET = 11,
    OPER_DRAFT = 12,
    OPER_CHAMFER = 13,
    OPER_SHELL = 14,
    OPER_SEW = 18,
    OPER_SEW_OTHER = 19,
    OPER_THICKEN = 28,
    OPER_TRANSFORM = 30,
    OPER_HOLE = 100,
    OPER_SLOT = 101,
    OPER_GROOVE = 102,
    OPER_POCKET = 103,
    OPER_BOSS = 104,
    OPER_PAD = 105,
    OPER_INSTANCE = 107
};

// Reads the `count` loaded rows of `feats` in order; `oper_codes` gets one
// code per row, `lhis` loses a line for each feature that drops out, the
// node counts failed and partial features, `next_gco_id` advances past
// what the readers made. 0, or -99 when a reader gave the body up.
int RD_feature_list_UG(tag_t body_tag, uf_list_p_t feature_list, int count, feat *feats, int colour, int layer,
                       int *lhis, int *ps_status, Feature_process_list *body_entry, int prim_ops,
                       int *processed_prim_ops, int *oper_codes, gco_block *store, int *next_gco_id);
// Reads one feature for a face's feature attribute (face_feature_mode set
// by the caller): its primitive entry, named by the feature. 0 or -99.
int RD_primitive_feature_UG(tag_t tag, int layer, gco_block *store, int *next_gco_id, int colour, int *ps_status);

// Fills the row from NX: relatives, references by role, state (1 when the
// feature stays suppressed), directions, location; `oper_code` gets the
// boolean code; `tag` becomes the master of a set's first instance. 0.
int get_feature_info(tag_t *tag, int row, feat *feats, int gco_id, double xdir[3], double ydir[3], double location[3],
                     int *oper_code);
// Type, name, directions and location of one feature. 0.
int get_tag_feature_info(tag_t tag, std::string *type, std::string *name, double xdir[3], double ydir[3],
                         double location[3]);
// The boolean code of a feature: a META by its name, another by its NX
// sign. 0.
int get_feat_boolean_type(const char *type, const char *name, int ug_boolean, int *code);
// For the first instance of a set: the row takes its master's type, class
// and tag (the instance's tag kept as `tool_ref`) and the name
// "master/leading part of the instance's name". 1 when replaced, else 0.
int replace_first_instance_by_master(tag_t *tag, feat *feats, int row);
// The first feature of the instance feature's set. 0, or 1 when NX cannot
// tell.
int ask_first_instance_ug(tag_t tag, tag_t *first);
// The first child of type META: 1 with the child, else 0.
int find_meta_child_ug(tag_t tag, tag_t *child);

// The reader slot of a type name in the dispatch table (`alternate` 1: the
// variable blend reader of BLEND), for a test to put its own reader in;
// null for a name the table does not know.
feat_reader_t *feature_reader_slot(const char *ftype, int alternate);

#endif
