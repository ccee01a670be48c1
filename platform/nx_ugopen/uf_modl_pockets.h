// Pads, pockets, slots and grooves of the NX stand-in: like holes
// (uf_modl_holes.h), a tool solid built from the parameters and united
// with or subtracted from the solid of the placement face, which keeps its
// tag. Lengths are expression texts in part units, angles degrees; each
// becomes a part expression as every feature parameter does
// (uf_modl_feat.h). `location` lies on the placement face, `direction` is
// the tool's axis (into the material for pockets and slots, out of it for
// pads), `x_dir` the length direction (square to the axis). A placement
// face must be planar (NX_ERR_WRONG_TYPE) or a datum plane (then the work
// part's active or most recent solid takes the feature); through faces
// are served for slots only (NX_ERR_NOT_SUPPORTED unless NULL_TAG). A value out of range
// answers NX_ERR_BAD_GEOMETRY, a kernel refusal NX_ERR_KERNEL_FAILED, a
// tool that misses the body NX_ERR_TOOL_OUTSIDE_TARGET; the body, the
// part's expressions and its features are then as they were. Enquiries
// give the texts in the order of their outputs: "name=formula" with edit 1,
// the value with edit 0, heap texts for UF_free; NX_ERR_WRONG_TYPE for a
// feature of another type.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_POCKETS_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_POCKETS_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_RECT_PAD "RECT_PAD"
#define UF_FEAT_TYPE_RECT_POCKET "RECT_POCKET"
#define UF_FEAT_TYPE_CYL_POCKET "CYL_POCKET"
#define UF_FEAT_TYPE_RECT_SLOT "RECT_SLOT"
#define UF_FEAT_TYPE_BALL_END_SLOT "BALL_END_SLOT"
#define UF_FEAT_TYPE_U_SLOT "U_SLOT"
#define UF_FEAT_TYPE_T_SLOT "T_SLOT"
#define UF_FEAT_TYPE_DOVE_TAIL_SLOT "DOVE_TAIL_SLOT"
#define UF_FEAT_TYPE_RECT_GROOVE "RECT_GROOVE"
#define UF_FEAT_TYPE_BALL_END_GROOVE "BALL_END_GROOVE"
#define UF_FEAT_TYPE_U_GROOVE "U_GROOVE"

// A "RECT_PAD": a block of length (along x_dir), width and height (along
// the direction) centred on the location, its vertical edges rounded by
// the corner radius (0 or above, below half the width and the length). A
// taper angle other than 0 is not served (NX_ERR_NOT_SUPPORTED).
int UF_MODL_create_rect_pad(double location[3], double direction[3], double x_dir[3], char *len[3], char *radius,
                            char *angle, tag_t face, tag_t *feature_obj_id);
int UF_MODL_ask_rect_pad_parms(tag_t feature_obj_id, int edit, char *size[3], char **radius, char **angle);

// A "RECT_POCKET": a block of length, width and depth sunk into the face,
// its corner radius as a pad's. A floor radius or a taper angle other than
// 0 is not served (NX_ERR_NOT_SUPPORTED).
int UF_MODL_create_rect_pocket(double location[3], double direction[3], double x_dir[3], char *len[3],
                               char *corner_radius, char *floor_radius, char *taper_angle, tag_t face,
                               tag_t *feature_obj_id);
int UF_MODL_ask_rect_pocket_parms(tag_t feature_obj_id, int edit, char *size[3], char **corner_radius,
                                  char **floor_radius, char **taper_angle);

// A "CYL_POCKET": a cylinder of the diameter and depth sunk into the face,
// narrowing along the depth by the taper angle (0 or above; the floor's
// diameter staying above 0). A floor radius other than 0 is not served.
int UF_MODL_create_cyl_pocket(double location[3], double direction[3], char *diame, char *depth, char *radius,
                              char *angle, tag_t face, tag_t *feature_obj_id);
int UF_MODL_ask_cyl_pocket_parms(tag_t feature_obj_id, int edit, char **diameter, char **depth, char **floor_radius,
                                 char **taper_angle);

// Slots, blind, centred on the location: a cross-section swept along
// x_dir. "RECT_SLOT": width by depth, square ends, `distance` long.
// "T_SLOT": the top width by depth, below it the bottom width (the wider)
// by the bottom depth, square ends. "DOVE_TAIL_SLOT": width at the face,
// widening down to the depth, its sides at `angle` (above 0, below 90
// degrees) to the face. "BALL_END_SLOT" and "U_SLOT": the width by depth
// with a round bottom (the ball's) or rounded bottom corners of `radius`.
// With both trim faces (`face_t1`, `face_t2`: planar faces of the same
// body, square to x_dir) a slot runs through: from the one face's plane to
// the other's, centred between them along x_dir whatever `distance` says;
// the faces are its first and second " Trim Face" references after its
// placement face, and its through flag reads back 1. One trim face alone
// answers NX_ERR_BAD_ARGUMENT, a face not square to x_dir
// NX_ERR_NOT_SUPPORTED, one along it or both in one plane
// NX_ERR_BAD_GEOMETRY, a face of no plane or of another body
// NX_ERR_WRONG_TYPE. Without them the through flag reads back 0.
int UF_MODL_create_rect_slot(double location[3], double direction[3], double x_dir[3], char *width, char *depth,
                             char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2, tag_t *feature_obj_id);
int UF_MODL_ask_rect_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **distance,
                                int *thru_flag);
int UF_MODL_create_ball_slot(double location[3], double direction[3], double x_dir[3], char *width, char *depth,
                             char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2, tag_t *feature_obj_id);
int UF_MODL_ask_ball_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **distance,
                                int *thru_flag);
int UF_MODL_create_u_slot(double location[3], double direction[3], double x_dir[3], char *width, char *depth,
                          char *radius, char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2,
                          tag_t *feature_obj_id);
int UF_MODL_ask_u_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **radius, char **distance,
                             int *thru_flag);
int UF_MODL_create_t_slot(double location[3], double direction[3], double x_dir[3], char *t_width, char *t_depth,
                          char *b_width, char *b_depth, char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2,
                          tag_t *feature_obj_id);
int UF_MODL_ask_t_slot_parms(tag_t feature_obj_id, int edit, char **t_width, char **t_depth, char **b_width,
                             char **b_depth, char **distance, int *thru_flag);
int UF_MODL_create_dove_tail_slot(double location[3], double direction[3], double x_dir[3], char *width, char *depth,
                                  char *angle, char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2,
                                  tag_t *feature_obj_id);
int UF_MODL_ask_dovetail_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **angle,
                                    char **distance, int *thru_flag);

// Grooves round a cylindrical face (any other face NX_ERR_WRONG_TYPE):
// `location` on the face's axis where the groove starts, `direction` along
// the axis; the groove is `width` long from there along it, cut down to
// `diame` (an outer face) or out to it (a bore). "RECT_GROOVE" has square
// corners; "BALL_END_GROOVE" a full round of the width's diameter at its
// bottom; "U_GROOVE" its bottom corners rounded by `radius` (above 0, at
// most half the width).
int UF_MODL_create_rect_groove(double location[3], double direction[3], char *diame, char *width, tag_t face,
                               tag_t *feature_obj_id);
int UF_MODL_ask_rect_groove_parms(tag_t feature_obj_id, int edit, char **diameter, char **width);
int UF_MODL_create_ball_groove(double location[3], double direction[3], char *diame, char *width, tag_t face,
                               tag_t *feature_obj_id);
int UF_MODL_ask_ball_groove_parms(tag_t feature_obj_id, int edit, char **diameter, char **width);
int UF_MODL_create_u_groove(double location[3], double direction[3], char *diame, char *width, char *radius, tag_t face,
                            tag_t *feature_obj_id);
int UF_MODL_ask_u_groove_parms(tag_t feature_obj_id, int edit, char **diameter, char **width, char **radius);

#ifdef __cplusplus
}
#endif

#endif
