// Pads, pockets, slots and grooves (uf_modl_pockets.h): form features made
// through the same placement as holes (nx_form_tools.h).
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_form_tools.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"

using namespace nx;

// Creates pads, pockets, slots and grooves and reads their parameters back, with a create and an
// ask entry point for each shape. A create call enters through NX_ENTER_PART, which supplies the
// part p, then gives place_form_feature the feature type, the placement, the expression strings
// and the faces. The matching ask call gives form_parameters the same type and the addresses of
// the output strings, in the same order as at creation. The list entries of a call share one
// pointer type, so the compiler cannot notice a swapped pair; change both calls of a shape
// together.
extern "C" int UF_MODL_create_rect_pad(double location[3], double direction[3], double x_dir[3], char *len[3],
                                       char *radius, char *angle, tag_t face, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_rect_pad", p);
    // len is indexed below, so a null array must be turned away before the list is built. A null
    // x_dir is what the round shapes pass on purpose, so here it has to be refused.
    if (len == nullptr || x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_RECT_PAD, location, direction, x_dir,
                              {len[0], len[1], len[2], radius, angle}, face, {}, feature_obj_id);
}

// Three of the five strings come back through one array, the radius and angle through pointers of
// their own that are passed on as given.
extern "C" int UF_MODL_ask_rect_pad_parms(tag_t feature_obj_id, int edit, char *size[3], char **radius, char **angle)
{
    NX_ENTER_INIT("UF_MODL_ask_rect_pad_parms");
    if (size == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The addresses of the array's slots go into the list, so the sizes land in the caller's own
    // array. The last null stands for the through flag, which only slots report.
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_RECT_PAD, edit, {&size[0], &size[1], &size[2], radius, angle},
                           nullptr);
}

// Six expressions: 0 to 2 are the lengths, 3 the corner radius, 4 the floor radius and 5 the taper
// angle. Only their position tells the two radii apart.
extern "C" int UF_MODL_create_rect_pocket(double location[3], double direction[3], double x_dir[3], char *len[3],
                                          char *corner_radius, char *floor_radius, char *taper_angle, tag_t face,
                                          tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_rect_pocket", p);
    if (len == nullptr || x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_RECT_POCKET, location, direction, x_dir,
                              {len[0], len[1], len[2], corner_radius, floor_radius, taper_angle}, face, {},
                              feature_obj_id);
}

// The outputs follow the creation order, so floor_radius stays at index 4 and taper_angle at 5.
extern "C" int UF_MODL_ask_rect_pocket_parms(tag_t feature_obj_id, int edit, char *size[3], char **corner_radius,
                                             char **floor_radius, char **taper_angle)
{
    NX_ENTER_INIT("UF_MODL_ask_rect_pocket_parms");
    // The caller's array needs room for three pointers, since slots 0, 1 and 2 are addressed
    // below.
    if (size == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_RECT_POCKET, edit,
                           {&size[0], &size[1], &size[2], corner_radius, floor_radius, taper_angle}, nullptr);
}

// A round pocket has no lengthwise direction, so there is no x_dir argument and null goes in its
// place. The radius at index 2 is the one the ask call returns as floor_radius.
extern "C" int UF_MODL_create_cyl_pocket(double location[3], double direction[3], char *diame, char *depth,
                                         char *radius, char *angle, tag_t face, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_cyl_pocket", p);
    return place_form_feature(p, UF_FEAT_TYPE_CYL_POCKET, location, direction, nullptr, {diame, depth, radius, angle},
                              face, {}, feature_obj_id);
}

// Nothing is dereferenced here, so there is no null test before the four output pointers are
// handed on.
extern "C" int UF_MODL_ask_cyl_pocket_parms(tag_t feature_obj_id, int edit, char **diameter, char **depth,
                                            char **floor_radius, char **taper_angle)
{
    NX_ENTER_INIT("UF_MODL_ask_cyl_pocket_parms");
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_CYL_POCKET, edit, {diameter, depth, floor_radius, taper_angle},
                           nullptr);
}

// face_li takes the position that the single face has for a pad. The other two faces travel in a
// separate list, which pads, pockets and grooves leave empty; it has two entries whatever the tags
// hold.
extern "C" int UF_MODL_create_rect_slot(double location[3], double direction[3], double x_dir[3], char *width,
                                        char *depth, char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2,
                                        tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_rect_slot", p);
    if (x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_RECT_SLOT, location, direction, x_dir, {width, depth, distance}, face_li,
                              {face_t1, face_t2}, feature_obj_id);
}

// Returns three strings and, unlike the pad and pocket queries, an integer flag.
extern "C" int UF_MODL_ask_rect_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **distance,
                                           int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_rect_slot_parms");
    // Shapes without a through flag pass null to form_parameters, so a slot query has to refuse a
    // null pointer itself to keep the two cases apart.
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_RECT_SLOT, edit, {width, depth, distance}, thru_flag);
}

// Takes the same three expressions as the rectangular slot, so the feature type is all that tells
// the two shapes apart.
extern "C" int UF_MODL_create_ball_slot(double location[3], double direction[3], double x_dir[3], char *width,
                                        char *depth, char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2,
                                        tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_ball_slot", p);
    if (x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_BALL_END_SLOT, location, direction, x_dir, {width, depth, distance},
                              face_li, {face_t1, face_t2}, feature_obj_id);
}

// The type must be the ball-end one used at creation, because the parameter list alone would also
// fit a rectangular slot.
extern "C" int UF_MODL_ask_ball_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **distance,
                                           int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_ball_slot_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_BALL_END_SLOT, edit, {width, depth, distance}, thru_flag);
}

// The radius comes before the distance, which puts the distance at index 3, against 2 for the
// rectangular and ball-end slots and 4 for the T slot. Code that serves several slot types cannot
// use one fixed index for it.
extern "C" int UF_MODL_create_u_slot(double location[3], double direction[3], double x_dir[3], char *width, char *depth,
                                     char *radius, char *distance, tag_t face_li, tag_t face_t1, tag_t face_t2,
                                     tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_u_slot", p);
    if (x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_U_SLOT, location, direction, x_dir, {width, depth, radius, distance},
                              face_li, {face_t1, face_t2}, feature_obj_id);
}

// The radius is read at index 2 and the distance at 3, as they were stored in the create call's
// list.
extern "C" int UF_MODL_ask_u_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **radius,
                                        char **distance, int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_u_slot_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_U_SLOT, edit, {width, depth, radius, distance}, thru_flag);
}

// Five expressions: width and depth of the t_ pair at 0 and 1, those of the b_ pair at 2 and 3,
// and the distance last at 4.
extern "C" int UF_MODL_create_t_slot(double location[3], double direction[3], double x_dir[3], char *t_width,
                                     char *t_depth, char *b_width, char *b_depth, char *distance, tag_t face_li,
                                     tag_t face_t1, tag_t face_t2, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_t_slot", p);
    if (x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_T_SLOT, location, direction, x_dir,
                              {t_width, t_depth, b_width, b_depth, distance}, face_li, {face_t1, face_t2},
                              feature_obj_id);
}

// Keeps the t_ pair ahead of the b_ pair; exchanging them would compile and answer one pair's
// strings for the other's.
extern "C" int UF_MODL_ask_t_slot_parms(tag_t feature_obj_id, int edit, char **t_width, char **t_depth, char **b_width,
                                        char **b_depth, char **distance, int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_t_slot_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_T_SLOT, edit, {t_width, t_depth, b_width, b_depth, distance},
                           thru_flag);
}

// The angle holds index 2, where the U slot has its radius, so the two four-entry lists are not
// interchangeable.
extern "C" int UF_MODL_create_dove_tail_slot(double location[3], double direction[3], double x_dir[3], char *width,
                                             char *depth, char *angle, char *distance, tag_t face_li, tag_t face_t1,
                                             tag_t face_t2, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_dove_tail_slot", p);
    if (x_dir == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return place_form_feature(p, UF_FEAT_TYPE_DOVE_TAIL_SLOT, location, direction, x_dir,
                              {width, depth, angle, distance}, face_li, {face_t1, face_t2}, feature_obj_id);
}

// The exported name is spelled dovetail while the create call says dove_tail. Callers link to
// these C names, so making them alike would break one of them.
extern "C" int UF_MODL_ask_dovetail_slot_parms(tag_t feature_obj_id, int edit, char **width, char **depth, char **angle,
                                               char **distance, int *thru_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_dovetail_slot_parms");
    if (thru_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_DOVE_TAIL_SLOT, edit, {width, depth, angle, distance},
                           thru_flag);
}

// A groove goes round its axis, so null is passed for the x direction. Its size is given by two
// expressions, the diameter at 0 and the width at 1.
extern "C" int UF_MODL_create_rect_groove(double location[3], double direction[3], char *diame, char *width, tag_t face,
                                          tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_rect_groove", p);
    return place_form_feature(p, UF_FEAT_TYPE_RECT_GROOVE, location, direction, nullptr, {diame, width}, face, {},
                              feature_obj_id);
}

// Both strings are requested in creation order, and null is passed because a groove has no through
// flag.
extern "C" int UF_MODL_ask_rect_groove_parms(tag_t feature_obj_id, int edit, char **diameter, char **width)
{
    NX_ENTER_INIT("UF_MODL_ask_rect_groove_parms");
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_RECT_GROOVE, edit, {diameter, width}, nullptr);
}

// Differs from the rectangular groove only in the feature type; the list and the null direction
// are the same.
extern "C" int UF_MODL_create_ball_groove(double location[3], double direction[3], char *diame, char *width, tag_t face,
                                          tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_ball_groove", p);
    return place_form_feature(p, UF_FEAT_TYPE_BALL_END_GROOVE, location, direction, nullptr, {diame, width}, face, {},
                              feature_obj_id);
}

// Asks under the ball-end type, with the diameter first and the width second.
extern "C" int UF_MODL_ask_ball_groove_parms(tag_t feature_obj_id, int edit, char **diameter, char **width)
{
    NX_ENTER_INIT("UF_MODL_ask_ball_groove_parms");
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_BALL_END_GROOVE, edit, {diameter, width}, nullptr);
}

// Adds the radius as a third expression after the two that the other grooves share, so diameter
// and width keep indexes 0 and 1.
extern "C" int UF_MODL_create_u_groove(double location[3], double direction[3], char *diame, char *width, char *radius,
                                       tag_t face, tag_t *feature_obj_id)
{
    NX_ENTER_PART("UF_MODL_create_u_groove", p);
    return place_form_feature(p, UF_FEAT_TYPE_U_GROOVE, location, direction, nullptr, {diame, width, radius}, face, {},
                              feature_obj_id);
}

// The radius is at index 2, which only this groove has.
extern "C" int UF_MODL_ask_u_groove_parms(tag_t feature_obj_id, int edit, char **diameter, char **width, char **radius)
{
    NX_ENTER_INIT("UF_MODL_ask_u_groove_parms");
    return form_parameters(feature_obj_id, UF_FEAT_TYPE_U_GROOVE, edit, {diameter, width, radius}, nullptr);
}
