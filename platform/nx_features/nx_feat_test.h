// Test hooks of the NX stand-in's features: features made as NX makes them
// through its builders (extrusions by section, body features, cables,
// revolutions about a datum axis, feature sets, linked bodies), a parent
// given to a feature, and the count of UF calls. The session's own hooks
// are in nx_test.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_FEATURES_NX_FEAT_TEST_H
#define QX_PLATFORM_NX_FEATURES_NX_FEAT_TEST_H

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

// Makes an "EXTRACT_BODY" or "PROMOTION" feature of the work part over a
// copy of a solid body as it stands now (nx_feat_extract.cpp): the copy is
// a body of its own whose first feature is the new one, which names the
// source body as its "Tool Body" (suppressing the source's features
// suppresses it). 0, NX_ERR_BAD_ARGUMENT for another type, or the body's
// status.
int nx_test_create_link_body(const char *type, tag_t source, tag_t *feature);
// Makes a feature set of the work part over features (uf_modl_sets.h):
// "MIRROR_SET" with its plane (a datum plane or plane object) and a member
// per feature, or "FSET" (plane NULL_TAG) of the features themselves.
int nx_test_create_feature_set(const char *type, int n_features, const tag_t *features, tag_t plane, tag_t *set);
// Makes `parent` a parent feature of `feature` (any two features of the
// work part, of different bodies too), as if the feature had been made on
// what the parent made: suppressing the parent then suppresses it.
int nx_test_add_feature_parent(tag_t feature, tag_t parent);
// The number of UF calls made since the process started.
unsigned long long nx_test_call_count(void);
// An extrusion described by a section (feature "EXTRUDE", uf_modl_mswp.h)
// as NX's builder makes it. Each section rule has its type
// (UF_SC_CURVE_DUMB_CURVES over lines and arcs, UF_SC_CURVE_FEATURE_CURVES
// over sketch features) and its input objects; the limits have their types
// (UF_MODL_MSWP_LIMIT_*), their distance texts and, up to a selected
// object, a planar face or datum plane; offsets and taper their types and
// texts (null: "0"); sign a UF_FEATURE_SIGN. Texts become parameters
// ("name=formula" or a bare formula). The body is the kernel's: offsets
// need one closed loop of lines square to the direction and no taper; a
// taper no up-to limit; an up-to start also an up-to end. 0,
// NX_ERR_BAD_ARGUMENT, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE, NX_ERR_BAD_FORMULA,
// NX_ERR_BAD_GEOMETRY, NX_ERR_NOT_SUPPORTED (edge and face rules, limits
// to the next face or through all, up to a body) or the kernel's status.
typedef struct nx_test_section_rule_s {
    int rule_type;
    int n_objects;
    const tag_t *objects;
} nx_test_section_rule_t;
typedef struct nx_test_extrude_s {
    int n_rules;
    const nx_test_section_rule_t *rules;
    double direction[3];
    int limit_types[2];
    const char *limits[2];
    tag_t limit_objects[2];
    int offset_type;
    const char *offsets[2];
    int taper_type;
    const char *taper;
    int sign;
    // Set: the section keeps its rules but no output objects, as a section
    // NX has not evaluated again since an older release saved the part;
    // the feature's references still name the rules' inputs.
    int rules_only;
} nx_test_extrude_t;
int nx_test_create_extrude(const nx_test_extrude_t *extrude, tag_t *feature);

// A body feature NX makes through its builders (uf_modl_bodies.h), of
// `type`: "SEW" sews the sheet bodies `bodies` (at least two) into one
// body, which is the feature's (the sheets go; sheets that do not sew into
// one body answer NX_ERR_BAD_GEOMETRY, every body as it was); "FLANGE",
// "THRU_CURVE", "THRU_CURVE_MESH", "SKIN" and "BREP" take one body made by
// no feature (imported, say) as theirs; "SUBDIVIDE_FACE" splits `face` by
// the lines or arcs `curves`, projected along its normal (proj_type 1) or
// `proj_vector` (2), and leaves the body as it is (its references the face
// " Face  from SUBDIV" and each curve " curve  from SUBDIV"). Every feature
// has the references `refs` with their `roles` (copied) and its
// parameters from the texts `params`. 0, NX_ERR_BAD_ARGUMENT,
// NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE, NX_ERR_BAD_STATE (a body a feature
// made), NX_ERR_BAD_FORMULA, NX_ERR_NOT_SUPPORTED (another type) or the
// kernel's status.
typedef struct nx_test_body_feature_s {
    const char *type;
    int n_bodies;
    const tag_t *bodies;
    int n_refs;
    const tag_t *refs;
    const char *const *roles;
    int n_params;
    const char *const *params;
    tag_t face;
    int n_curves;
    const tag_t *curves;
    int proj_type;
    double proj_vector[3];
} nx_test_body_feature_t;
int nx_test_create_body_feature(const nx_test_body_feature_t *feature, tag_t *made);
// A cable (SWP104 named CABLE(n), as NX's routing makes it): a tube of
// outer and inner diameter (texts, part units) along the path's curves
// joined end to end, whose two limits UF_MODL_ask_sweep_parms gives as
// the diameters. Features: a list for UF_MODL_delete_list.
int nx_test_create_cable(uf_list_p_t path_list, char *diameters[2], uf_list_p_t *features);
// A revolution (SWP104 "REVOLVED") of the profile `objects` between the
// angle texts `limit` (degrees) about a datum axis, as NX makes it when the
// axis picked is a datum axis: the axis runs from the datum axis' first
// point towards its second, the datum axis is one of the feature's guides
// (UF_MODL_ask_sweep_curves) and its DATUM_AXIS feature a parent, and the
// feature holds no direction of its own (UF_MODL_ask_sweep_direction
// answers NX_ERR_NO_DIRECTION). `sign` a UF_FEATURE_SIGN. 0,
// NX_ERR_BAD_ARGUMENT, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE, NX_ERR_BAD_FORMULA,
// NX_ERR_BAD_GEOMETRY or the kernel's status.
int nx_test_create_revolution_about_datum_axis(tag_t *objects, int object_count, char *limit[2], tag_t datum_axis,
                                               int sign, tag_t **features, int *number_of_features);

#ifdef __cplusplus
}
#endif

#endif
