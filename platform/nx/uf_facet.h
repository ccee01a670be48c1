// Facet models of the NX stand-in: polyhedral objects (type 139) made of
// planar facets of 3 to UF_FACET_MAX_VERTS vertices, each vertex with an
// optional normal. Facets are numbered from 0 in the order they were added.
// Edge i of a facet runs from its vertex i to vertex i + 1 (the last back to
// the first); the facet across an edge is its adjacent facet.
#ifndef QX_PLATFORM_NX_UF_FACET_H
#define QX_PLATFORM_NX_UF_FACET_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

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
int UF_FACET_add_facet_to_model(tag_t model, int num_vertices, const double vertices[][3],
                                const double normals[][3], const int adjacent_facet_ids[],
                                int *new_facet_id);
// Sets every edge's adjacent facet from the facets that share its two
// vertices (the first two found when more than two do); none elsewhere.
int UF_FACET_rebuild_adjacencies(tag_t model);
// Ends the edits of a model; adding a facet opens them again.
int UF_FACET_model_edits_done(tag_t model);

int UF_FACET_ask_n_facets_in_model(tag_t model, int *num_facets);
int UF_FACET_ask_max_facet_verts(tag_t model, int *max_verts);
int UF_FACET_ask_num_verts_in_facet(tag_t model, int facet_id, int *num_vertices);
// vertices must hold the facet's vertex count.
int UF_FACET_ask_vertices_of_facet(tag_t model, int facet_id, int *num_vertices,
                                   double vertices[][3]);
// *num_normals is 0 for a facet added without normals.
int UF_FACET_ask_normals_of_facet(tag_t model, int facet_id, int *num_normals,
                                  double normals[][3]);
// The facet across edge edge_id and that edge's number in it; both
// UF_FACET_NULL_FACET_ID when there is none.
int UF_FACET_ask_adjacent_facet(tag_t model, int facet_id, int edge_id, int *adjacent_facet_id,
                                int *edge_id_in_adjacent_facet);
// The facet after *facet_id (UF_FACET_NULL_FACET_ID: the first);
// UF_FACET_NULL_FACET_ID after the last.
int UF_FACET_cycle_facets(tag_t model, int *facet_id);
// 1 when the model's edits are done, 0 while they are open.
int UF_FACET_ask_model_edits_done(tag_t model, int *done);

#ifdef __cplusplus
}
#endif

#endif
