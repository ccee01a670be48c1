// The object interface of the NX stand-in for the boolean builder the
// section readers use: a target body, tool bodies, the operation and a
// distance tolerance; committed, it makes the boolean feature and hands
// out the bodies it left. Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_SECTION_BOOLEANS_H
#define QX_PLATFORM_NX_DRAFTING_NX_SECTION_BOOLEANS_H

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <vector>

namespace nx_open {

enum { BOOLEAN_UNITE = 0, BOOLEAN_SUBTRACT = 1, BOOLEAN_INTERSECT = 2 };

struct boolean_builder {
    int operation = BOOLEAN_UNITE;
    tag_t target = 0;
    std::vector<tag_t> tools;
    // Part units; above 0. The stand-in's booleans are exact: the
    // tolerance is checked and kept, it widens nothing.
    double tolerance = 0.01;
    bool destroyed = false;
    // Commit: one tool is served (more, or none, NX_ERR_BAD_ARGUMENT), an
    // operation outside the three or a tolerance not above 0
    // NX_ERR_BAD_ARGUMENT; otherwise as UF_MODL_unite_bodies,
    // _subtract_bodies and _intersect_bodies answer (a tool outside the
    // target, dead tags, no solid). Gives the boolean feature; a second
    // commit NX_ERR_BAD_STATE.
    tag_t commit();
    // GetCommittedObjects: the feature committed (none before).
    std::vector<tag_t> committed_objects() const;
    // The solid bodies the committed boolean left: the target first.
    std::vector<tag_t> committed_bodies() const;
    void destroy();

    tag_t feature = 0;
    std::vector<tag_t> bodies;
};

boolean_builder create_boolean_builder();

}  // namespace nx_open

#endif
