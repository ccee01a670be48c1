// Holes of the NX stand-in: a tool solid (a cylinder, with a cone at its
// foot for a tip angle) subtracted from the solid of the placement face,
// which keeps its tag. Lengths are expression texts in part units, angles
// degrees, made part expressions as every feature parameter is
// (uf_modl_feat.h).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_HOLES_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_HOLES_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_SIMPLE_HOLE "SIMPLE HOLE"
#define UF_FEAT_TYPE_BOSS "BOSS"
#define UF_FEAT_TYPE_CBORE_HOLE "CBORE_HOLE"
#define UF_FEAT_TYPE_CSUNK_HOLE "CSUNK_HOLE"

// A "SIMPLE HOLE" of `diame` and `depth` (above 0) from `location` (part
// units, on the placement face) along `direction` into the material; a tip
// angle of 0 gives a flat bottom, one above 0 and below 180 degrees a cone
// at its foot beyond the depth. The placement face must be a planar face
// of a solid of the work part (a face of another surface
// NX_ERR_WRONG_TYPE). A through face (`face_t1` not NULL_TAG), a planar face
// of the same body ahead along the direction, makes a through hole: it
// runs from the placement face to that face's plane whatever the depth
// says (another face NX_ERR_WRONG_TYPE, one behind or along the direction
// NX_ERR_BAD_GEOMETRY); it is the hole's " Trim Face" reference after its
// placement face. A hole that does not meet the body answers
// NX_ERR_TOOL_OUTSIDE_TARGET. On any failure the body, the part's
// expressions and its features are as they were. The hole's location and
// direction are its placement (UF_MODL_ask_feat_location, _direction);
// its own faces are the faces the tool left in the body.
int UF_MODL_create_simple_hole(double location[3], double direction[3], char *diame, char *depth, char *angle,
                               tag_t face_li, tag_t face_t1, tag_t *feature_obj_id);
// Its parameters as heap texts for UF_free: with edit 1 "name=formula"
// ("p7=2"), with edit 0 the value; the through flag (1 for a hole made
// with a through face). NX_ERR_WRONG_TYPE for another feature.
int UF_MODL_ask_simple_hole_parms(tag_t feature_obj_id, int edit, char **diameter, char **depth, char **tip_angle,
                                  int *thru_flag);

// A "CBORE_HOLE": a counterbore of `cb_diam` and `cb_depth` from the
// placement face, then the hole of `diame` down to `depth` (both depths
// measured from the placement face, the counterbore the wider and the
// shallower), with a tip for `angle` above 0. The placement and the
// refusals are a simple hole's; a placement datum plane puts the hole into
// the work part's active (or most recent) solid.
int UF_MODL_create_c_bore_hole(double location[3], double direction[3], char *diame, char *depth, char *cb_diam,
                               char *cb_depth, char *angle, tag_t face_li, tag_t face_t1, tag_t *feature_obj_id);
// Counterbore diameter, diameter, counterbore depth, depth, tip angle and
// the through flag.
int UF_MODL_ask_c_bore_hole_parms(tag_t feature_obj_id, int edit, char **cb_diam, char **diameter, char **cb_depth,
                                  char **depth, char **tip_angle, int *thru_flag);
// A "CSUNK_HOLE": a countersink cone of `cs_diam` at the placement face
// narrowing at the included angle `cs_angle` (degrees, above 0 and below
// 180) to the hole of `diame`, which runs to `depth` from the placement
// face (the countersink no deeper), with a tip for `angle` above 0.
int UF_MODL_create_c_sunk_hole(double location[3], double direction[3], char *diame, char *depth, char *cs_diam,
                               char *cs_angle, char *angle, tag_t face_li, tag_t face_t1, tag_t *feature_obj_id);
// Countersink diameter, diameter, depth, countersink angle, tip angle and
// the through flag.
int UF_MODL_ask_c_sunk_hole_parms(tag_t feature_obj_id, int edit, char **cs_diam, char **diameter, char **depth,
                                  char **cs_angle, char **tip_angle, int *thru_flag);

// A "BOSS" of `diameter` and `height` (above 0) standing on the planar
// placement face at `location` along `direction` (out of the material),
// its side leaning in by `angle` (degrees, 0 or above, the top's diameter
// staying above 0), united with the face's solid; the same refusals as a
// hole's (NX_ERR_BAD_GEOMETRY for a taper that closes the top).
int UF_MODL_create_boss(double location[3], double direction[3], char *diameter, char *height, char *angle, tag_t face,
                        tag_t *feature_obj_id);
int UF_MODL_ask_boss_parms(tag_t feature_obj_id, int edit, char **diameter, char **height, char **angle);

#ifdef __cplusplus
}
#endif

#endif
