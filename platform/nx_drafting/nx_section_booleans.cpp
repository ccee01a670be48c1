// The boolean builder of the section readers over the stand-in's UF
// booleans: the feature committed is the newest one of the work part after
// the boolean.
#include "platform/nx_drafting/nx_section_booleans.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#include <cmath>
#include <cstdlib>

namespace {

// The newest feature of the work part, 0 for none.
tag_t newest_feature()
{
    // The walk keeps the last tag handed out before the end of the list, or before a failing
    // status.
    tag_t last = NULL_TAG;
    for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;)
        last = f;
    return last;
}

}  // namespace

namespace nx_open {

boolean_builder create_boolean_builder()
{
    enter_call("FeatureCollection::CreateBooleanBuilder");
    if (nx::work_part() == nullptr)
        raise_status(NX_ERR_NO_PART);
    return boolean_builder();
}

tag_t boolean_builder::commit()
{
    enter_call("BooleanBuilder::Commit");
    // A builder commits once. A boolean that fails leaves feature null, so the same builder may be
    // committed again after its inputs are corrected.
    if (destroyed || feature != NULL_TAG)
        raise_status(NX_ERR_BAD_STATE);
    // The tool count is tested before tools[0] is used. A NaN tolerance fails the comparison with
    // 0, and an infinite one fails isfinite.
    if (tools.size() != 1 || operation < BOOLEAN_UNITE || operation > BOOLEAN_INTERSECT ||
        !(tolerance > 0 && std::isfinite(tolerance)))
        raise_status(NX_ERR_BAD_ARGUMENT);
    // Unite hands out no pieces, so n stays 0 and the loop below adds nothing to the target.
    int n = 0, status = 0;
    tag_t *pieces = nullptr;
    if (operation == BOOLEAN_UNITE)
        status = UF_MODL_unite_bodies(target, tools[0]);
    else if (operation == BOOLEAN_SUBTRACT)
        status = UF_MODL_subtract_bodies(target, tools[0], &n, &pieces);
    else
        status = UF_MODL_intersect_bodies(target, tools[0], &n, &pieces);
    if (status != 0)
        raise_status(status);
    bodies.clear();
    if (operation == BOOLEAN_UNITE)
        bodies.push_back(target);
    for (int i = 0; i < n; i++)
        bodies.push_back(pieces[i]);
    UF_free(pieces);
    // This must follow the boolean: asked earlier, it would give the feature that was newest
    // before it.
    feature = newest_feature();
    return feature;
}

std::vector<tag_t> boolean_builder::committed_objects() const
{
    enter_call("BooleanBuilder::GetCommittedObjects");
    if (feature == NULL_TAG)
        return {};
    return {feature};
}

std::vector<tag_t> boolean_builder::committed_bodies() const
{
    enter_call("BooleanFeature::GetBodies");
    return bodies;
}

void boolean_builder::destroy()
{
    // The feature and bodies are kept, so the committed objects can still be asked for after this,
    // while commit is refused.
    destroyed = true;
}

}  // namespace nx_open
