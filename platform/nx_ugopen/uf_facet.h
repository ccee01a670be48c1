// Facet models of the NX stand-in: polyhedral objects (type 139) made of
// planar facets of 3 to UF_FACET_MAX_VERTS vertices, each vertex with an
// optional normal. Facets are numbered from 0 in the order they were added.
// Edge i of a facet runs from its vertex i to vertex i + 1 (the last back to
// the first); the facet across an edge is its adjacent facet.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_FACET_H
#define QX_PLATFORM_NX_UGOPEN_UF_FACET_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FACET_NULL_FACET_ID (-1)
// The most vertices the stand-in takes in one facet.
#define UF_FACET_MAX_VERTS 1024

// A new, empty facet model in the part of object_in_part (a part tag, or
// any object of the part), on the work layer.
int UF_FACET_create_model(tag_t object_in_part, tag_t *model);
// Adds one facet: num_vertices positions; normals (one per vertex) or null;
// adjacent_facet_ids (one per edge, UF_FACET_NULL_FACET_ID for none) or
// null. Its number goes to *new_facet_id. NX_ERR_BAD_ARGUMENT for a vertex
// count out of range or an adjacent id that names no facet,
// NX_ERR_BAD_GEOMETRY for values that are not finite.
int UF_FACET_add_facet_to_model(tag_t model, int num_vertices, const double vertices[][3], const double normals[][3],
                                const int adjacent_facet_ids[], int *new_facet_id);
// Sets every edge's adjacent facet from the facets that share its two
// vertices (the first two found when more than two do); none elsewhere.
int UF_FACET_rebuild_adjacencies(tag_t model);
// Ends the edits of a model; adding a facet opens them again.
int UF_FACET_model_edits_done(tag_t model);

int UF_FACET_ask_n_facets_in_model(tag_t model, int *num_facets);
int UF_FACET_ask_max_facet_verts(tag_t model, int *max_verts);
int UF_FACET_ask_num_verts_in_facet(tag_t model, int facet_id, int *num_vertices);
// vertices must hold the facet's vertex count.
int UF_FACET_ask_vertices_of_facet(tag_t model, int facet_id, int *num_vertices, double vertices[][3]);
// *num_normals is 0 for a facet added without normals.
int UF_FACET_ask_normals_of_facet(tag_t model, int facet_id, int *num_normals, double normals[][3]);
// The facet across edge edge_id and that edge's number in it; both
// UF_FACET_NULL_FACET_ID when there is none.
int UF_FACET_ask_adjacent_facet(tag_t model, int facet_id, int edge_id, int *adjacent_facet_id,
                                int *edge_id_in_adjacent_facet);
// The facet after *facet_id (UF_FACET_NULL_FACET_ID: the first);
// UF_FACET_NULL_FACET_ID after the last.
int UF_FACET_cycle_facets(tag_t model, int *facet_id);
// 1 when the model's edits are done, 0 while they are open.
int UF_FACET_ask_model_edits_done(tag_t model, int *done);

// Facetting solids. The parameters of a facetting: the most edges of a
// facet (the stand-in makes triangles, which suit every maximum of 3 or
// more); the largest distance of a facet from its face and the largest
// angle (radians) between the normals of neighbouring facet corners, used
// when specify_surface_tolerance is set (the defaults otherwise); and
// store_face_tags, which keeps the facet-to-face association (the stand-in
// always keeps it). The other fields are kept and not used.
typedef struct UF_FACET_parameters_s {
    int max_facet_edges;
    logical specify_surface_tolerance;
    double surface_dist_tolerance;
    double surface_angular_tolerance;
    logical specify_curve_tolerance;
    double curve_dist_tolerance;
    double curve_angular_tolerance;
    double curve_max_length;
    logical specify_convex_facets;
    logical specify_max_facet_size;
    double max_facet_size;
    int number_storage_type;
    logical specify_parameters;
    logical specify_view_direction;
    logical silh_view_direction;
    double silh_chord_tolerance;
    logical store_face_tags;
} UF_FACET_parameters_t, *UF_FACET_parameters_p_t;

// The session's defaults (set ones stay in force until the session ends).
// Setting refuses a maximum below 3 and tolerances that are not finite and
// positive with NX_ERR_BAD_ARGUMENT.
int UF_FACET_ask_default_parameters(UF_FACET_parameters_p_t parameters);
int UF_FACET_set_default_parameters(UF_FACET_parameters_p_t parameters);
// A new facet model of a solid or sheet body (parameters null: the
// defaults), in the body's part: the triangles of each face in the body's
// face order, each face's facets numbered together, their corners carrying
// the face's normal, and adjacencies built across faces.
int UF_FACET_facet_solid(tag_t solid, UF_FACET_parameters_p_t parameters, tag_t *facet_model);
// The live facet models made of a body, oldest first, as an array for
// UF_free (null when there are none).
int UF_FACET_ask_models_of_solid(tag_t solid, int *n_facet_models, tag_t **facet_models);
// The body a model was made of (NULL_TAG for a model made facet by facet);
// the available solid is that body while it lives, NULL_TAG otherwise.
int UF_FACET_ask_solid_of_model(tag_t model, tag_t *solid);
int UF_FACET_ask_available_solid(tag_t model, tag_t *solid);
// The faces of a model made of a body, numbered from 0 in the body's face
// order; NX_ERR_WRONG_TYPE for a model made facet by facet and
// NX_ERR_BAD_ARGUMENT for a face id out of range or a face of another
// body.
int UF_FACET_ask_num_faces(tag_t model, int *n_faces);
int UF_FACET_ask_num_facets_in_face(tag_t model, int face_id, int *n_facets);
// The facet of the face after *facet_id (UF_FACET_NULL_FACET_ID: the
// first); UF_FACET_NULL_FACET_ID after the last.
int UF_FACET_cycle_facets_in_face(tag_t model, int face_id, int *facet_id);
int UF_FACET_ask_face_id_of_solid_face(tag_t model, tag_t solid_face, int *face_id);

#ifdef __cplusplus
}
#endif

#endif
