// Inside the stand-in: which bodies a suppression leaves standing, and in
// which state, once every body's features are replayed from the states
// they kept (nx_feat_replay.cpp). A body's features fall into lines, one
// per body a feature first made (its "lineage"): a tool body a boolean took
// in keeps its own line, and stands again as a body of its own while that
// boolean is suppressed; a body whose first feature is suppressed stands
// nowhere (its object goes, and comes back with its tag once the feature
// is unsuppressed).
#ifndef QX_PLATFORM_NX_FEATURES_NX_FEAT_REPLAY_H
#define QX_PLATFORM_NX_FEATURES_NX_FEAT_REPLAY_H

#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_model.h"

#include <map>
#include <set>
#include <vector>

namespace nx {

// One body line under a suppression.
struct ReplayBody {
    uint32_t body = NO_OBJECT;   // its body object's slot
    bool stands_before = false;  // alive now
    bool stands_after = false;   // alive once the suppression is applied
    uint32_t from = NO_OBJECT;   // the feature whose kept state it takes
    uint32_t from_before = NO_OBJECT;
    uint32_t first_off = NO_OBJECT;       // the first feature of its line that goes
    std::vector<uint32_t> before, after;  // the features answering it, now and then
};

struct ReplayPlan {
    std::vector<ReplayBody> bodies;        // the lines whose body changes
    std::map<uint32_t, uint32_t> body_of;  // feature slot -> its body once applied
    std::set<uint32_t> touched;            // features whose body changes
};

// The lines of the part's bodies under `suppressed` (a boolean holds the
// line of each feature its "Tool Body" references name): 0, or
// NX_ERR_NOT_SUPPORTED when a line would keep a feature after one that
// goes, a tool line would go while the boolean that took it in stays, or a
// state the body needs was never kept.
int plan_replay(Part *part, const std::set<uint32_t> &suppressed, ReplayPlan *plan);
// A body line's object goes while the line stands nowhere (a dead body
// object is noted so), and comes back with its tag over a kernel body.
void body_goes(Part *part, uint32_t body);
void body_comes_back(Part *part, uint32_t body, int ps_body);
// Forgets the session's bodies that stand nowhere.
void forget_gone_bodies();

// The line of a feature whose body is not the one it made (a tool body a
// boolean took in): saved as "lineage", the persistent id of that body
// (read back by restore_lineages).
long long lineage_pid(const Part *part, const Feature &feature);

}  // namespace nx

#endif
