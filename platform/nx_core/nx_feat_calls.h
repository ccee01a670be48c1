// The feature calls the core, the geometry and the bodies make (their
// bodies are in platform/nx_features, whose nx_feat.h, nx_feat_history.h
// and nx_feat_replay.h hold the rest): a promotion that holds an object, a
// deleted body dropped, kernel lengths, statuses and tag lists, solids by
// tag, and the part file's and the undo marks' parts of the features'
// records and history. Declared here so that every include points down.
#ifndef QX_PLATFORM_NX_CORE_NX_FEAT_CALLS_H
#define QX_PLATFORM_NX_CORE_NX_FEAT_CALLS_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace nx {

// The live PROMOTION feature that holds an object, or null
// (nx_feat_enquiries.cpp).
Object *promotion_of(const Object *obj);
// A body object being deleted: its kernel body and its faces and edges
// go with it.
void drop_body(Object *body);
// A kernel body's entities of a class in the body's order.
std::vector<int> body_entities(int ps_body, int cls);
// Kernel lengths per part unit.
double kernel_per_unit(const Part *part);
// Kernel calls (nx_feat_booleans.cpp): the NX status of a kernel code, and
// a kernel tag list of tags.
int kernel_status(int code);
int kernel_tag_list(const std::vector<int> &tags, int *list);
// The live solid body object of a tag and its kernel body: 0,
// NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE (a sheet, or no body).
int solid_object(tag_t tag, Object **body, int *ps);
// Faces among a feature's parents, which have no persistent id of their
// own, as the part file keeps them: by pairs, their body's persistent id
// and their place in the body's faces, with their roles; and back, once
// every object of the file is read (0, or -1 for pairs that name no face
// of a body).
std::vector<long long> face_parent_places(const Part *p, uint32_t slot, const Feature &f,
                                          std::vector<std::string> *roles);
struct FaceParents {
    Object *feature;
    std::vector<long long> places;
    std::vector<std::string> roles;
};
int restore_face_parents(Part *p, const std::vector<FaceParents> &features);
// The values a free-form sweep keeps (Feature::sweep): orientation method,
// interpolation and three values, the same of the scaling, alignment,
// interpolation, body type and three tolerances.
const size_t SWEEP_VALUES = 16;

// Forgets what the session noted of consumed faces and edges (a new
// session gives tags again from the start).
void forget_feature_history();
// Undo marks (nx_open_session.cpp): the part's suppressed features, and
// their suppression given back (0, or the status of the rebuild).
std::vector<uint32_t> suppressed_features(Part *part);
int restore_suppression(Part *part, const std::vector<uint32_t> &suppressed);
// The feature line's "suppressed" and "state" (a state only while its body
// is the one it was kept of); and back: 0, or -1 for values of the wrong
// kind.
void history_json(const Part *part, const Feature &feature, nlohmann::json *line);
int read_history_json(const nlohmann::json &line, Feature *feature);
// The places keep_own_places kept with a feature's state, saved as
// "state_own" (the persistent id of each feature, then its count and places
// of faces, then of edges) beside a saved "state"; and back once the part's
// objects are all read (`by_pid` finds them): 0, or -1 for values that name
// no feature or do not add up.
void state_places_json(const Part *part, uint32_t slot, nlohmann::json *line);
int restore_state_places(Part *part, uint32_t slot, const std::vector<long long> &flat,
                         const std::function<Object *(long long)> &by_pid);
// The faces and edges a feature was applied to that its operation
// consumed (gone from the part file with their bodies' old state), saved
// as "consumed" with their "consumed_roles"; read back by
// read_history_json into the feature, and made its references again by
// restore_consumed_references once the part's objects are all read (dead
// references that suppressing the feature brings back). 0, or -1 when an
// object cannot be made.
void consumed_references_json(const Part *part, uint32_t slot, nlohmann::json *line);
int restore_consumed_references(Part *part);
// The lines of features whose body is not the one they made, read back
// from their "lineage" (nx_feat_replay.cpp): the part gets one dead body
// object per line so that the line can stand again (called once the part's
// objects are all read).
int restore_lineages(Part *part);

}  // namespace nx

#endif
