// Test hooks of the NX stand-in: start from a clean session, and make the next
// call of a named UF function fail with a chosen status.
#ifndef QX_PLATFORM_NX_CORE_NX_TEST_H
#define QX_PLATFORM_NX_CORE_NX_TEST_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

// Closes every part without saving and ends the session; the next call starts
// from a session that is not initialised. Tags already handed out stay unused.
void nx_test_reset(void);
// The next call of `function` (its exact name, "UF_PART_save") returns `status`
// without doing anything. Several functions may be armed at once; arming one
// again replaces its status. A status of 0 disarms it.
void nx_test_fail_next(const char *function, int status);
// As nx_test_fail_next, after `passes` calls of `function` that still succeed.
void nx_test_fail_after(const char *function, int passes, int status);
// As nx_test_fail_next, for the next `times` calls of `function`.
void nx_test_fail_times(const char *function, int times, int status);
// Besides the UF names, "nx_part_file_write" makes the next part file
// write fail half way, after the part record (the save then fails), and
// "nx_part_file_map" makes the next part file load read the file instead
// of mapping it (any non-zero status; the load itself goes on), and
// "nx_part_file_copy" makes the memory for that read copy not be had.
// "nx_sweep_sheet" makes the next sweep along a guide
// (UF_MODL_create_extrusion_path1) give a sheet body, as NX does for a
// profile it cannot close.

// The release text UF_get_release gives (null or "": the stand-in's own).
void nx_test_set_release(const char *release);
// The text of the system log written at the next UF_ask_syslog_filename
// (null or "": the stand-in's own, which names NX 2406).
void nx_test_set_syslog(const char *text);
// An entry the next UF_PART_open or UF_PART_open_quiet reports in its load
// status besides its own (a component file and its status), as NX lists
// components it could not load.
void nx_test_add_load_status(const char *file_name, int status);
// Makes a feature of any type over objects of the work part, which leave
// the features that made them: a datum axis that a datum csys owns, say.
int nx_test_create_feature(const char *type, int n_objects, const tag_t *objects, tag_t *feature);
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
// Locks the attributes of the title on the object (or part): their values
// can no longer be changed. 0, or NX_ERR_NO_ATTRIBUTE.
int nx_test_lock_attribute(tag_t object, const char *title);

// The font names the session knows (UF_UGFONT_add_font refuses others);
// n < 0 gives back the stand-in's own list.
void nx_test_set_known_fonts(int n, const char *const *names);
// Sets a customer default as a site would (an empty text: unset there);
// a null value gives back the built-in one. nx_test_reset forgets them.
void nx_test_set_customer_default(const char *name, const char *value);

// Has a live GD&T object (type 251) answer `types` to
// UF_GDT_ask_tolerance_types from now on, as NX may for an object that is
// more than one kind at once (n < 0: its own types again). Session only,
// never saved. 0, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE or NX_ERR_BAD_ARGUMENT.
int nx_test_set_gdt_tolerance_types(tag_t object, int n, const int *types);

// The persistent id of an object inside its part file (kept across saves and
// opens, unlike tags); 0 for a tag that names no live object.
long long nx_ask_persistent_id(tag_t object);

// Moves a point or line of a part by delta (part units), as an edit of
// the model would: the member views showing it go out of date. 0,
// NX_ERR_BAD_TAG, NX_ERR_BAD_ARGUMENT or NX_ERR_NOT_SUPPORTED for other
// kinds.
int nx_test_move_object(tag_t object, const double delta[3]);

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
