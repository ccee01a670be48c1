// Inside the stand-in: what the feature history keeps of each feature (its
// suppression and its body's state once it was made), in the part file and
// as operations change bodies (nx_feat_history.cpp).
#ifndef QX_PLATFORM_NX_CORE_NX_FEAT_HISTORY_H
#define QX_PLATFORM_NX_CORE_NX_FEAT_HISTORY_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace nx {

// Forgets what the session noted of consumed faces and edges (a new
// session gives tags again from the start).
void forget_feature_history();
// Keeps the state of the body of a feature just made (nothing for a
// feature without a body, or when the kernel cannot write the body).
void keep_state(Part *part, Feature &feature);
// Keeps, with the state the feature in `slot` kept of its body (the body
// as it stands now), the places there of the own faces and edges of every
// feature of that body tracked now: rebuilt from that state while later
// features are suppressed, the body gives them back (session only).
void keep_own_places(Part *part, uint32_t slot);
// A face or edge object whose kernel entity the last operation on
// `ps_body` consumed: its successor is noted before the object goes.
void note_successor(const Object *sub, int ps_entity, uint32_t body, int ps_body);
// The faces or edges a feature was applied to (objects alive before its
// operation; nulls passed over) become its references, named by role as NX
// names them for its type: a blend's "blend_def edge", a chamfer's
// " edge_refs", a face operation's " Face  from TYPE", a form feature's
// placement face "Planar Placement Face" (given as `role`).
// `places` are the entities' places in their body's order before the
// operation (entity_place, taken then): suppressing the feature gives the
// body back as it was then, and the references are then its entities there.
void add_entity_parents(Object *feature, const std::vector<Object *> &entities, const std::vector<long long> &places,
                        const char *role = nullptr);
// The place of a live face or edge object in its body's faces or edges; -1
// when it has none.
long long entity_place(const Object *sub);
// The places the session kept (add_entity_parents) of the faces or edges
// (`subtype`) a feature was applied to, in its references' order; empty
// when it kept none.
std::vector<long long> reference_places(const Object *feature, int subtype);
extern const char ROLE_PLACEMENT_FACE[];
// Undo marks (nx_open_session.cpp): the part's suppressed features; their
// suppression given back (0, or the status of the rebuild); whether the
// part has gained objects beyond `count` other than the face and edge
// objects made as they were asked for.
std::vector<uint32_t> suppressed_features(Part *part);
int restore_suppression(Part *part, const std::vector<uint32_t> &suppressed);
bool gained_objects(Part *part, uint32_t count);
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
// Whether parent `parent` of the feature in `slot` is a face or edge it was
// applied to, saved by consumed_references_json (alive or not).
bool placed_reference(const Part *part, uint32_t slot, size_t parent);
int restore_consumed_references(Part *part);

}  // namespace nx

#endif
