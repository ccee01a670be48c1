// Edge blends and chamfers of the NX stand-in, made over the kernel
// stand-in's rounds and bevels on an existing solid, which keeps its tag.
// Every length and radius is an expression text in part units ("2",
// "r=2", "r*2"), made a part expression as every feature parameter is
// (uf_modl_feat.h); angles are degrees.
//
// A blend is a "BLEND" feature, a chamfer a "CHAMFER" feature; each answers
// the faces and edges it made through UF_MODL_ask_feat_faces and _edges
// (the round or bevel faces), its body as the target body's last feature
// did, and its parent, that feature, as "Target Body". The edges given
// must be live edges of one solid body of the work part. What the kernel
// cannot round or bevel (a radius or distance too large for the faces at
// the edges, a case it does not serve) answers NX_ERR_KERNEL_FAILED or
// NX_ERR_NOT_SUPPORTED and leaves the body, the part's expressions and its
// features as they were.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_BLENDS_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_BLENDS_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_BLEND "BLEND"
#define UF_FEAT_TYPE_CHAMFER "CHAMFER"

// Rounds the edges of `edge_list` with one radius (above 0); edges running
// on tangent to a given one are rounded with it. The overflow flags must
// be 0 and the tolerance 0 (a variable-radius tolerance; else
// NX_ERR_NOT_SUPPORTED).
int UF_MODL_create_blend(char *radius, uf_list_p_t edge_list, int smooth_overflow, int cliff_overflow,
                         int notch_overflow, double vrb_tol, tag_t *feature_obj_id);

// Chamfer subtypes: one offset on both faces; two offsets (offset1 on the
// first face of each edge in the body's order of the edge's faces); offset1
// and the angle theta (degrees, above 0 and below 90) between that first
// face and the chamfer. Texts a subtype does not use are not looked at and
// make no expression.
#define UF_CHAMFER_SINGLE_OFFSET 1
#define UF_CHAMFER_DOUBLE_OFFSET 2
#define UF_CHAMFER_OFFSET_ANGLE 3
int UF_MODL_create_chamfer(int subtype, char *offset1, char *offset2, char *theta, uf_list_p_t edges,
                           tag_t *feature_obj_id);

// The parameters as heap texts for UF_free: with edit 1 "name=formula"
// ("p4=2"), with edit 0 the value ("%.16g", part units or degrees).
// NX_ERR_WRONG_TYPE for a feature of another type. A chamfer's texts its
// subtype does not use are NULL.
int UF_MODL_ask_blend_parms(tag_t feature_obj_id, int edit, char **radius);

// An edge blend with radii along its edges (the stand-in's own layout):
// the cliff option, the setback option, a tolerance (part units), the
// default radius text, three further options, and the edges. Per edge its
// tag, a cliff edge (NULL_TAG when none), two setback texts and the radius
// points; per point its radius text and its parameter, from 0 at the
// edge's start vertex to 1 at its end vertex.
typedef struct UF_MODL_blend_point_s {
    char *radius;
    double parameter;
} UF_MODL_blend_point_t;
typedef struct UF_MODL_blend_edge_s {
    tag_t edge;
    tag_t cliff_edge;
    char *value1;
    char *value2;
    int n_points;
    UF_MODL_blend_point_t *points;
} UF_MODL_blend_edge_t;
typedef struct UF_MODL_edge_blend_data_s {
    int cliff_option;
    int setback_option;
    double tolerance;
    char *radius;
    int options[3];
    int n_edges;
    UF_MODL_blend_edge_t *edges;
} UF_MODL_edge_blend_data_t;
// A "BLEND" of the edges given, each rounded with its points' radii (an
// edge without points with the default radius; radii run on unchanged
// before the first point and after the last). The default radius and each
// point's radius become parameters in that order; the tolerance and the
// three further options are kept as given. The cliff option (0 or 1) is
// kept as given; with the setback option 1 each edge's two setback texts
// become parameters after every radius, and the rounds are those without
// setbacks, so edges meeting three or more at a vertex (a corner the
// setbacks would shape) are not served (NX_ERR_NOT_SUPPORTED); options
// other than 0 and 1, or a setback text missing, NX_ERR_BAD_ARGUMENT. A
// cliff edge, another edge of the body, makes the blend of its edge rest on
// it (KF_blend_edge_to_cliff: tangent to the edge's other face, the face
// between the two edges gone); it becomes the feature's "blend_def
// cliff_edge  from BLEND" reference. Served for one edge with the default
// radius only, and for what the kernel stand-in serves (a straight convex
// edge between planes, the cliff face the strip between the two edges);
// otherwise NX_ERR_NOT_SUPPORTED. Parameters outside 0 to 1 or
// not rising along an edge answer NX_ERR_BAD_GEOMETRY.
int UF_MODL_create_edge_blend(const UF_MODL_edge_blend_data_t *data, tag_t *feature_obj_id);
// An edge blend's data, its texts heap texts ("name=formula" with edit
// 1, the value with edit 0) released by UF_MODL_free_edge_blend_data. The
// edges it rounded are gone from the body: their tags come back NULL_TAG;
// a cliff edge comes back as the feature's cliff edge reference names it
// (while the blend is suppressed, that edge of the body as it stood);
// the setback texts come back null unless the setback option is 1. A blend made with one radius answers
// one edge entry per edge without points.
int UF_MODL_ask_edge_blend(tag_t feature_obj_id, int edit, UF_MODL_edge_blend_data_t *data);
void UF_MODL_free_edge_blend_data(UF_MODL_edge_blend_data_t *data);
int UF_MODL_ask_chamfer_parms(tag_t feature_obj_id, int edit, int *subtype, char **offset1, char **offset2,
                              char **theta);

// A blend between two sets of faces of one solid (the stand-in's own
// layout): its radius text and the two sets. Made as a "FACE_BLEND"
// feature, rounding with one radius (above 0) the edges where a face of
// the first set meets one of the second (none: NX_ERR_KERNEL_FAILED); its
// faces are its references (" Face  from FACE_BLEND"), the first set's
// before the second's. The radius becomes its one parameter.
#define UF_FEAT_TYPE_FACE_BLEND "FACE_BLEND"
typedef struct UF_MODL_face_blend_data_s {
    char *radius;
    int n_faces1;
    tag_t *faces1;
    int n_faces2;
    tag_t *faces2;
} UF_MODL_face_blend_data_t;
int UF_MODL_create_face_blend(char *radius, uf_list_p_t faces1, uf_list_p_t faces2, tag_t *feature_obj_id);
// A face blend's data: the radius a heap text ("name=formula" with edit 1,
// the value with edit 0), the faces of each set as heap arrays (a face
// gone from the model NULL_TAG), all released by
// UF_MODL_free_blend_face_data. NX_ERR_WRONG_TYPE for another feature.
int UF_MODL_ask_blend_face_data(tag_t feature_obj_id, int edit, UF_MODL_face_blend_data_t *data);
void UF_MODL_free_blend_face_data(UF_MODL_face_blend_data_t *data);

#ifdef __cplusplus
}
#endif

#endif
