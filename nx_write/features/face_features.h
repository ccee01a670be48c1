// Features of a CSG history that act on faces or stand at a point of a
// body, inside this room: the searches that find the NX faces a feature
// stands on, runs through or acts on (by geometry, from its feature
// information), the taper, hollow and face offset creators, and the
// machining features (holes, bosses, slots, pockets, pads, grooves) as NX
// form features.
#ifndef QX_NX_WRITE_FEATURES_FACE_FEATURES_H
#define QX_NX_WRITE_FEATURES_FACE_FEATURES_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct gco_data;
struct feature_info;

// What the placement search answers when no planar face of the body lies
// at the feature's origin: the creators stand the feature on a datum plane.
enum { FACE_NOT_OBTAINED = -9999 };

// The feature information of a PRIMSOL feature entry of the kind (a
// psol_type; any kind when kind is 0), or null.
const feature_info *feature_info_of_kind(gco_data *entries, int num_ents, int feature_id, int kind);
// The record of that entry (after its kind check), or null.
void *feature_record_of_kind(gco_data *entries, int num_ents, int feature_id, int kind);
// The middle of the box of the store face's edge curves (model units);
// false for a face without edge geometry.
bool feature_store_face_centre(gco_data *entries, int num_ents, int face_id, double centre[3]);

// The target is a feature (its body is used) or a solid body; anything
// else is refused with -1.
//
// The planar face of the body nearest the feature's origin: 0 with *face,
// FACE_NOT_OBTAINED when none lies within 0.1 mm, -1, or NX's status.
int find_placement_face_ug(gco_data *entries, int num_ents, int feature_id, tag_t target, tag_t *face);
// The cylindrical or conical face a groove is cut into, found from a point
// on the groove's reference surface: 0 with *face (NULL_TAG when the body
// has none), -1 for a refused target or reference surface, or NX's status.
int find_groove_face_ug(gco_data *entries, int num_ents, int feature_id, tag_t target, tag_t *face);
// The two faces nearest the slot's mid-depth centre along the slot's
// direction: 0 with *face1, *face2 (NULL_TAG for none), -1, or NX's status.
int find_slot_through_faces_ug(gco_data *entries, int num_ents, int feature_id, tag_t target, tag_t *face1,
                               tag_t *face2);
// The faces of the body whose box centres lie nearest the feature's
// distinct reference faces (its first face list, else its second): 0 with
// *faces a new list (the caller deletes it) and *mismatch 1 when a face
// lies farther than 10 mm or fewer were found; else NX's status, no list.
int find_reference_faces_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, int *mismatch,
                            uf_list_p_t *faces);
// The same for the store faces given (n ids).
int find_faces_for_ids_ug(gco_data *entries, int num_ents, int feature_id, const int *ids, int n, tag_t body,
                          int *mismatch, uf_list_p_t *faces);

// Tapers, hollows and face offsets: the created feature in *feature_tag
// (NULL_TAG when none). The taper 0 when a taper was made and no body
// failed, the last failing NX status, or -1 when none was made; the others
// NX's status of the feature call, the failing search's, or -1.
int create_taper_ug(gco_data *entries, int num_ents, int feature_id, int n_bodies, const tag_t *bodies,
                    tag_t *feature_tag);
int create_hollow_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);
int create_face_offset_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);

// Machining features on the body: NX's status of the form feature call (0
// with *feature_tag), the failing face search's status, or -1.
int create_boss_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);
int create_hole_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);
int create_slot_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);
int create_pocket_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);
int create_pad_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);
int create_groove_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, tag_t *feature_tag);

// The faces and machining features of a feature operation (codes 12, 14,
// 28, 100 to 105) on its bodies: the creator's status, *feature the
// feature made.
int wr_face_feature_ug(int op_code, gco_data *entries, int num_ents, int feature_id, const tag_t *bodies, int n_bodies,
                       tag_t *feature);

#endif
