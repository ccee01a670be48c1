// EXTRACT_BODY and PROMOTION features of the stand-in from the test hook
// nx_test_create_link_body (nx_test.h): a copy of a solid body of the work
// part as it stands, a body of its own whose first feature is the link,
// naming the source body as its "Tool Body".
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstring>

using namespace nx;

extern "C" int nx_test_create_link_body(const char *type, tag_t source, tag_t *feature)
{
    if (feature == nullptr || type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    if (std::strcmp(type, "EXTRACT_BODY") != 0 && std::strcmp(type, "PROMOTION") != 0)
        return NX_ERR_BAD_ARGUMENT;
    NX_ENTER_PART("nx_test_create_link_body", p);
    Object *b;
    int ps = 0;
    int status = body_object(source, &b, &ps);
    if (status != 0)
        return status;
    if (b->part != p)
        return NX_ERR_WRONG_TYPE;
    // The copy takes the source's layer and colour.
    tag_t copied = NULL_TAG;
    uf6511(&source, &copied, &status);
    if (status != 0)
        return status;
    Object *copy = find_object(copied);
    Object *f = create_feature(p, type, {copy});
    if (f == nullptr) {
        delete_object(copy);
        return NX_ERR_NO_MEMORY;
    }
    Feature &rec = p->features[f->index];
    rec.body = copy->index;
    // The source body as it stands: a child of its last feature so far.
    p->object_lists[f->index].parents.push_back(b->index);
    rec.roles.push_back(ROLE_TOOL);
    keep_state(p, rec);
    part_changed(p);
    *feature = f->tag;
    return 0;
}
