// Inside the stand-in: what the feature history keeps of each feature (its
// suppression and its body's state once it was made) as operations change
// bodies (nx_feat_history.cpp); its place in the part file, and what undo
// marks ask of it, are in nx_feat_calls.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_FEATURES_NX_FEAT_HISTORY_H
#define QX_PLATFORM_NX_FEATURES_NX_FEAT_HISTORY_H

#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_model.h"

#include <string>
#include <vector>

namespace nx {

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
// Whether the part has gained objects beyond `count` other than the face
// and edge objects made as they were asked for.
bool gained_objects(Part *part, uint32_t count);
// Whether parent `parent` of the feature in `slot` is a face or edge it was
// applied to, saved by consumed_references_json (alive or not).
bool placed_reference(const Part *part, uint32_t slot, size_t parent);

}  // namespace nx

#endif
