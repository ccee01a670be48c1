// Tapers, hollows and face offsets of the NX stand-in, made over the kernel
// stand-in's drafts, shells and face offsets on an existing solid, which
// keeps its tag. Lengths are expression texts in part units, angles in
// degrees, made part expressions as every feature parameter is
// (uf_modl_feat.h). The faces given must be live faces of one solid body of
// the work part.
//
// A taper is a "TAPER" feature, a hollow a "HOLLOW" feature, a face offset
// an "OFFSET" feature; each answers as its own faces (UF_MODL_ask_feat_faces)
// the faces it tapered or moved and those it made (a hollow's inner walls),
// and its parent, the body's last feature, as "Target Body". What the kernel
// cannot make answers NX_ERR_KERNEL_FAILED or NX_ERR_NOT_SUPPORTED and
// leaves the body, the part's expressions and its features as they were.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_TAPER_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_TAPER_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_TAPER "TAPER"
#define UF_FEAT_TYPE_HOLLOW "HOLLOW"
#define UF_FEAT_TYPE_OFFSET "OFFSET"

// Tapers faces by `angle` (degrees, not 0, between -90 and 90) about the
// plane through `origin` (part units) square to `direction`, a positive
// angle narrowing the body along the direction. The taper's location is
// the origin, its X direction the unit direction.
int UF_MODL_create_face_taper(double origin[3], double direction[3], char *angle, uf_list_p_t faces,
                              tag_t *feature_obj_id);
// A smart direction (UF_direction_type, a unit vector) along `direction`
// (not of length 0), living in the part of `object_in_part` (a part or an
// object of it).
int UF_SO_create_dirr_doubles(tag_t object_in_part, int update_option, const double direction[3], tag_t *direction_tag);
// Tapers from edges: the faces next to the edges that leave the plane
// through them square to the smart direction turn about the edges by
// `angle_str` (degrees, as the face taper's), the body narrowing along the
// direction. The edges must be live edges of one solid of the work part,
// all in one plane square to the direction (NX_ERR_BAD_GEOMETRY
// otherwise); the stand-in takes no pattern instances
// (`taper_all_instances` must be FALSE). The "TAPER" feature names the
// edges as its " Edge  from TAPER" references; its location is a point of
// the first edge, its X direction the direction.
int UF_MODL_create_taper_from_edges(tag_t direction_tag, char *angle_str, logical taper_all_instances, int num_edges,
                                    tag_t edges[], tag_t *feature_tag);
// Hollows the body into walls of the thickness's size, the faces of
// `face_list` removed: a negative thickness keeps the walls inside the
// body's faces, a positive one outside them; 0 answers NX_ERR_BAD_GEOMETRY.
int UF_MODL_create_hollow(char *thickness, uf_list_p_t face_list, tag_t *feature_obj_id);
// Moves faces by `offset` (not 0; positive out of the material), the faces
// round them extended or cut back to meet them.
int UF_MODL_create_face_offset(char *offset, uf_list_p_t face_list, tag_t *feature_obj_id);

// The parameter as a heap text for UF_free: with edit 1 "name=formula", with
// edit 0 its value ("%.16g"). NX_ERR_WRONG_TYPE for a feature of another
// type.
int UF_MODL_ask_taper_parms(tag_t feature_obj_id, int edit, char **angle);
int UF_MODL_ask_hollow_parms(tag_t feature_obj_id, int edit, char **thickness);
// A hollow's data (the stand-in's own layout): the part's distance
// tolerance (part units), the thickness text ("name=formula"), the faces
// pierced (removed: their count, tags NULL_TAG as they are gone from the
// body), and the boundary and offset faces, of which the stand-in's
// hollows have none. Released by UF_MODL_free_hollow_data.
typedef struct UF_MODL_hollow_data_s {
    double tolerance;
    char *thickness;
    int n_pierced_faces;
    tag_t *pierced_faces;
    int n_boundary_faces;
    tag_t *boundary_faces;
    int n_offset_faces;
    tag_t *offset_faces;
    char **offset_thicknesses;
} UF_MODL_hollow_data_t;
int UF_MODL_ask_hollow_data(tag_t feature_obj_id, UF_MODL_hollow_data_t *data);
void UF_MODL_free_hollow_data(UF_MODL_hollow_data_t *data);
int UF_MODL_ask_offset_parms(tag_t feature_obj_id, int edit, char **offset);

#ifdef __cplusplus
}
#endif

#endif
