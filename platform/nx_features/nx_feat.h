// Inside the stand-in: the solid features' records, their parameter
// expressions and their bodies (nx_feat_*.cpp, nx_exp_eval.cpp). What the
// core, the geometry and the bodies call of them is in nx_feat_calls.h of
// platform/nx_core.
#ifndef QX_PLATFORM_NX_FEATURES_NX_FEAT_H
#define QX_PLATFORM_NX_FEATURES_NX_FEAT_H

#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include "platform/kernel_ki/ki_features.h"

#include <functional>
#include <string>
#include <vector>

namespace nx {

// The value of a formula in the part (its names evaluated in turn): 0, or
// NX_ERR_BAD_FORMULA (a syntax the evaluator does not take, a division by
// 0, a name the part does not have, names that refer round in a circle).
int eval_formula(Part *part, const std::string &formula, double *value);
// A feature's parameter from its text: "name=formula" makes the
// expression of that name (NX_ERR_EXISTS when the part has one), a bare
// formula an expression pN of the next free number. Its value is checked
// (NX_ERR_BAD_FORMULA) before anything is made. Out: the expression's slot
// and its value (part units).
int make_parameter(Part *part, const char *text, uint32_t *slot, double *value);
// Makes every text a parameter; on failure the ones already made go.
int make_parameters(Part *part, const std::vector<const char *> &texts, std::vector<uint32_t> *slots,
                    std::vector<double> *values);
// Deletes the expressions of parameters (a feature that could not be made).
void drop_parameters(Part *part, const std::vector<uint32_t> &slots);
// Whether a live feature takes the expression as a parameter.
bool used_by_feature(const Part *part, uint32_t expression);
// The names a formula refers to (identifiers not followed by "(").
std::vector<std::string> formula_names(const std::string &formula);

// The live feature of a tag: 0, NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int feature_record(tag_t tag, Object **obj, Feature **feature);
// The same for a feature of `type` with at least `min_params` parameters
// (NX_ERR_WRONG_TYPE otherwise).
int typed_feature(tag_t tag, const char *type, size_t min_params, Object **obj, Feature **feature);
// A parent of a solid feature: an object it was made from (a feature
// among them) and the role UF_MODL_ask_references_of_features names it by
// (ROLE_TARGET, ROLE_TOOL, ROLE_SECTION).
struct Parent {
    Object *object;
    const char *role;
};
extern const char ROLE_TARGET[], ROLE_TOOL[], ROLE_SECTION[];
// A new solid feature over a body object (null: none), its name's label,
// parameters, sign and parents; null without memory.
Object *add_solid_feature(Part *part, const std::string &type, const std::string &label,
                          const std::vector<uint32_t> &params, int sign, Object *body,
                          const std::vector<Parent> &parents);
// The body of a feature as the model stands (null when none is alive).
Object *feature_body(Part *part, const Feature &feature);
// A body that a boolean took into `into`: the features that answered it
// answer `into`, and the body object goes (its kernel body is gone).
void body_taken_into(Object *body, Object *into);
// The face and edge objects of a body whose kernel entities an operation
// replaced go.
void drop_stale_sub_objects(Object *body);
// The face and edge objects of a body whose kernel entities the operation
// that just changed it only modified, one image each, stay with those
// images, their tags unchanged (nx_feat_records.cpp).
void keep_changed_sub_objects(Object *body);

// The faces and edges of features (a kernel body's entities of a class in
// the body's order: body_entities): a feature's own taken from its new
// body; the kernel's history of the operation that just changed `ps_body`
// applied to the tracked entities of every feature whose body is one of
// `bodies`.
void track_body(Feature &feature, int ps_body);
void follow_history(Part *part, int ps_body, const std::vector<uint32_t> &bodies);
void follow_history(int ps_body, Feature &feature);

// The first `n` parameters of a feature as the enquiries give them
// ("name=formula" for edit 1, else the value) into the callers' pointers;
// all or none (NX_ERR_BAD_FORMULA).
int feature_parameter_texts(Part *p, const Feature &f, int edit, char **out[], size_t n);

// A feature that changes one solid in place on its own edges or faces
// (`entity_subtype` EDGE_SUBTYPE or FACE_SUBTYPE, the objects of `list`):
// the texts made parameters first, `operation` run on the kernel body with
// the entities and the values (kernel lengths), then the feature of `type`
// over the body, with the faces and edges the operation made as its own.
// On failure the parameters go and nothing else has changed.
typedef std::function<int(int body, const std::vector<int> &entities, const std::vector<double> &values)>
    LocalOperation;
int local_feature(Part *p, const char *type, int subtype, const std::vector<const char *> &texts, uf_list_p_t list,
                  int entity_subtype, const LocalOperation &operation, Object **feature);

// The kernel operation of a chamfer of `subtype` (uf_modl_blends.h) for
// local_feature: its values the parameters in kernel lengths (an angle
// scaled with them), the first face of each edge the one named.
LocalOperation chamfer_operation(const Part *p, int subtype);
// A mirror set's member made from a single-offset chamfer (`source`): the
// same chamfer, its offset an expression naming the source's, on the
// edges of the body that are the mirror images in `plane` (a datum plane
// or plane object) of the edges the source was applied to, as they stood
// before it. Out: the member feature, a local feature like any chamfer,
// except that it answers no faces or edges of its own
// (nx_feat_mirror_members.cpp). 0, NX_ERR_NOT_SUPPORTED (another subtype,
// or the session kept no places of the source's edges), NX_ERR_BAD_STATE (a
// suppressed source) or NX_ERR_BAD_GEOMETRY (an image is no edge of the
// body).
int mirror_chamfer_member(Part *p, Object *source, const Object *plane, Object **member);

// The feature over a body an operation just changed in place, its
// parameters `slots`, its parent the body's feature before (`target`, may
// be null) as ROLE_TARGET, its own faces and edges those given (kernel
// tags); null without memory.
Object *add_changed_body_feature(Part *p, const char *type, const std::vector<uint32_t> &slots, Object *body,
                                 Object *target, std::vector<int> faces, std::vector<int> edges);

// The one parameter of a feature of `type` as a heap text (edit 1
// "name=formula", else its value): 0, NX_ERR_WRONG_TYPE for a feature of
// another type, NX_ERR_BAD_FORMULA.
int ask_one_parameter(tag_t feature, const char *type, int edit, char **text);
// Scales a solid of the part uniformly about `centre` (part units) by the
// factor's formula, the body keeping its tag ("SCALE", nx_feat_copies.cpp).
int scale_body_about(Part *part, tag_t body, const double centre[3], const char *scale_factor, tag_t *feature);

// A unit direction square to a unit direction (a placement's Y to its X).
void square_to(const double x[3], double y[3]);

// The tags of a kernel tag list (which is deleted; nx_feat_booleans.cpp).
std::vector<int> kernel_tags(int list);
// The last feature in model order whose body is `body` (null: none).
Object *last_feature_of(Part *part, const Object *body);
// The work part's most recent live solid (a signed feature's target).
Object *recent_solid(Part *part);
// Combines kernel bodies with a target body object (sign UF_UNITE,
// UF_SUBTRACT or UF_INTERSECT): the target keeps its object and tag,
// further pieces get new body objects; the kernel deletes the tools.
// Out: the pieces, target first.
int combine_bodies(Part *part, int sign, Object *target, const std::vector<int> &tools, std::vector<Object *> *pieces);
// Whether a kernel tool leaves the target untouched: apart, or touching
// only but for a union. False when the kernel cannot tell.
bool tool_misses(int target, int tool, int sign);
// A datum object checked and made with the feature of that type that
// makes it (nx_feat_copies.cpp).
int create_datum(Part *part, const Shape &shape, const char *feature_type, tag_t *datum);

// Making a solid feature (nx_feat_solids.cpp). Its placement: a location
// and its X and Y directions.
struct Placement {
    double location[3] = {0, 0, 0};
    double xdir[3] = {1, 0, 0};
    double ydir[3] = {0, 1, 0};
};
// The new kernel bodies as the feature's bodies, or combined with the
// target when signed; then the feature. On failure the bodies and the
// parameters go.
int finish_feature(Part *p, int sign, const std::vector<int> &bodies, const char *type, const char *label,
                   const std::vector<uint32_t> &params, const Placement *placement, std::vector<Parent> parents,
                   tag_t *feature);
// The kernel curves of a profile and the pieces of them: lines and arcs,
// or the curves of sketches among the objects (each object a parent of
// role ROLE_SECTION). The curves go with the profile.
struct Profile {
    std::vector<KF_curve_piece_t> pieces;
    std::vector<Parent> parents;
    ~Profile();
};
int profile_of(Part *p, const tag_t *objects, int count, Profile &out);
// Offsets of a sweep: texts whose values must be 0 (the stand-in sweeps
// between its limits only): 0, NX_ERR_BAD_FORMULA or NX_ERR_NOT_SUPPORTED.
int check_offsets(Part *p, char *offsets[2]);
// The one feature of a sweep as the callers' heap array.
int hand_out(int status, tag_t feature, tag_t **features, int *number_of_features);

// The live features of a body as NX lists them: in creation order, with a
// pattern's first instance ("INSTANCE[0]") in its master's place and the
// master not listed (nx_feat_isets.cpp).
std::vector<Object *> body_feature_order(Part *p, uint32_t body);
// The master a pattern's first instance stands for (suppressed and
// unsuppressed with it); NO_OBJECT for any other feature.
uint32_t master_of_first_instance(const Part *p, uint32_t slot);

// A parameter as the enquiries give it: "name=formula" (edit 1) or its
// value (edit 0, "%.16g"); null without memory or for a parameter that is
// gone (nx_feat_enquiry.cpp).
char *parameter_text(Part *p, uint32_t slot, int edit);

// Extrusions trimmed by objects (nx_feat_trimmed.cpp): the trim's objects
// as parents (ROLE_TRIM), checked; and the kernel bodies of the profile
// extruded along the unit `direction` from `start` (kernel lengths) up to
// the one object or between the two.
extern const char ROLE_TRIM[], ROLE_GUIDE[];
int trim_parents(Part *p, const UF_MODL_SWEEP_TRIM_object_t *trim, std::vector<Parent> *parents);
int trimmed_extrude(Part *p, const UF_MODL_SWEEP_TRIM_object_t *trim, const KF_profile_t &profile,
                    const double direction[3], double start, int *n_bodies, int **bodies);

}  // namespace nx

#endif
