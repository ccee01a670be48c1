// Test hooks of the feature history: two features of a part related as
// parent and child, and the count of UF calls (nx_test.h).
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"

namespace nx {
unsigned long long nx_call_count = 0;
}

using namespace nx;

extern "C" int nx_test_add_feature_parent(tag_t feature, tag_t parent)
{
    Object *f = find_object(feature), *q = find_object(parent);
    if (f == nullptr || q == nullptr || f == q || f->type != FEATURE_TYPE || q->type != FEATURE_TYPE || !f->alive ||
        !q->alive || f->part != q->part)
        return NX_ERR_BAD_ARGUMENT;
    list_of(f)->parents.push_back(q->index);
    part_changed(f->part);
    return 0;
}

extern "C" unsigned long long nx_test_call_count(void)
{
    return nx_call_count;
}
