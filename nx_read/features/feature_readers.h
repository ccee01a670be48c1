// The contract between the feature reader pass and the reader of each
// feature kind: what a reader is given, what it may make and what its
// status means.
//
// A reader makes its entries in the store from `*next_gco_id` on and
// advances it. It returns 0 (read), -1 (partly read), -2 (not read: the
// feature drops out of the history), -3 (not read, and it never makes a
// history line) or -99 (the body cannot be rebuilt: it is read through
// Parasolid). A reader that makes nothing returns -2, or -99 when later
// features depend on the feature (it has children). While
// `face_feature_mode` is set the reader reads one feature for a face's
// attribute: there is no table (`feats` null, `row` and `count` 0), it
// sets no row field and skips references, parents and suppression, and
// it answers by making its primitive entry (type 29) with the feature's
// tag as he_id.
#ifndef QX_NX_READ_FEATURES_FEATURE_READERS_H
#define QX_NX_READ_FEATURES_FEATURE_READERS_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

extern int face_feature_mode;

// What each reader is given. Which of the fields after `count` hold values
// is the reader's argument form in the dispatch table (the others are
// zero); `name` is the feature's name for the reader's messages.
struct feat_reader_args {
    tag_t body_tag = NULL_TAG;  // link features (EXTRACT_BODY, PROMOTION) only
    tag_t tag = NULL_TAG;
    int layer = 0;
    int row = 0;
    feat *feats = nullptr;
    int count = 0;
    const char *name = "";
    double xdir[3] = {0, 0, 0}, ydir[3] = {0, 0, 0}, location[3] = {0, 0, 0};
    gco_block *store = nullptr;  // its entries and capacity (the store's size)
    int *next_gco_id = nullptr;
    int *ps_status = nullptr;
    int colour = 0;
    int *processed_prim_ops = nullptr;
    int *oper_code = nullptr;  // trimmed sheets and patches: their history line's code
};

typedef int (*feat_reader_t)(feat_reader_args *a);

// The readers of each kind.
int RD_cylinder_feature_UG(feat_reader_args *a);
int RD_sphere_feature_UG(feat_reader_args *a);
int RD_cone_feature_UG(feat_reader_args *a);
int RD_boss_feature_UG(feat_reader_args *a);
int RD_block_feature_UG(feat_reader_args *a);
int RD_blend_feature_UG(feat_reader_args *a);
int RD_var_blend_feature_UG(feat_reader_args *a);
int RD_face_blend_feature_UG(feat_reader_args *a);
int RD_chamfer_feature_UG(feat_reader_args *a);
int RD_sew_feature_UG(feat_reader_args *a);
int RD_flange_feature_UG(feat_reader_args *a);
int RD_thru_curve_feature_UG(feat_reader_args *a);
int RD_thicken_sheet_feature_UG(feat_reader_args *a);
int RD_subdivide_face_feature_UG(feat_reader_args *a);
int RD_extract_body_feature_UG(feat_reader_args *a);
int RD_promotion_feature_UG(feat_reader_args *a);
int RD_circular_iset_feature_UG(feat_reader_args *a);
int RD_linear_iset_feature_UG(feat_reader_args *a);
int RD_pad_feature_UG(feat_reader_args *a);
int RD_pocket_feature_UG(feat_reader_args *a);
int RD_slot_feature_UG(feat_reader_args *a);
int RD_groove_feature_UG(feat_reader_args *a);
int RD_hole_feature_UG(feat_reader_args *a);
int RD_trim_sheet_feature_UG(feat_reader_args *a);
int RD_patch_feature_UG(feat_reader_args *a);
int RD_brep_feature_UG(feat_reader_args *a);
int RD_instance_feature_UG(feat_reader_args *a);
int RD_taper_feature_UG(feat_reader_args *a);
int RD_hollow_feature_UG(feat_reader_args *a);
int RD_scale_feature_UG(feat_reader_args *a);
int RD_mirror_feature_UG(feat_reader_args *a);
int RD_offset_feature_UG(feat_reader_args *a);
int RD_skin_feature_UG(feat_reader_args *a);
int RD_swp104_feature_UG(feat_reader_args *a);
int RD_extruded_feature_UG(feat_reader_args *a);
int RD_revolved_feature_UG(feat_reader_args *a);
int RD_sweep_feature_UG(feat_reader_args *a);
int RD_cable_feature_UG(feat_reader_args *a);
int RD_extrude_feature_UG(feat_reader_args *a);

// The first parent of an EXTRACT_BODY feature; NULL_TAG when it has none.
tag_t get_extract_body_parent_ug(tag_t feature);
// Marks the primitives of the table that a boolean joined when they were
// made (FEAT_PRIMBOOL). 0.
int check_feature_booleaned_at_create(feat *feats, int row, int count, int *processed_prim_ops);

// What a reader that made nothing answers: -99 when the feature has
// children in the table, else -2.
int feature_reader_made_nothing(const feat_reader_args *a);

#endif
