// Section views of a master cut (nx_section_views.h): the cut and its body
// copy are solid features of the work part, saved with the other features;
// the view is a master-cut section view as long as both stand.
#include "platform/nx_drafting/nx_section_views.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstring>

using namespace nx;

namespace {

// Keeps a view's master cut as two neighbouring features of the work part and answers questions
// about them. nx_section_create_master_cut copies the body, then adds a cut labelled with the
// view's name and a copy feature right after it. No pointer joins the view to its cut:
// master_cut_of finds the pair again by label, type and order, and the listing depends on it. The
// nx_open functions walk the same feature order, passing over dead features, to list them, find
// one by name or collect a cut's targets.
const char CUT_TYPE[] = "CUT";
const char COPY_TYPE[] = "COPY_BODY_CUT";

Feature *live_feature(Part *p, uint32_t slot)
{
    // Slots of deleted features can remain in the feature order, so the object's alive flag is
    // tested before the record is looked up.
    if (!object_at(p, slot)->alive)
        return nullptr;
    auto it = p->features.find(slot);
    return it == p->features.end() ? nullptr : &it->second;
}

std::string feature_name(const Feature &f)
{
    // Label "SECT" with number 3 gives "SECT(3)". With an empty label the type stands in, as in
    // "COPY_BODY_CUT(4)".
    return (f.label.empty() ? f.type : f.label) + "(" + std::to_string(f.number) + ")";
}

// The position in the model order of the live feature after `at` (the
// order's size when none).
size_t next_live(Part *p, size_t at)
{
    for (size_t k = at + 1; k < p->feature_order.size(); k++)
        if (live_feature(p, p->feature_order[k]) != nullptr)
            return k;
    return p->feature_order.size();
}

// The master cut of the view named `view` and its copy (slots; false when
// the view has none).
bool master_cut_of(Part *p, const std::string &view, uint32_t *cut, uint32_t *copy)
{
    for (size_t k = 0; k < p->feature_order.size(); k++) {
        const Feature *f = live_feature(p, p->feature_order[k]);
        if (f == nullptr || f->type != CUT_TYPE || f->label != view)
            continue;
        // Neighbours are judged among live features: in the order cut, deleted feature, copy, the
        // cut at 0 gets n = 2 and the pair holds. A live feature of another type between them
        // breaks the pair, and the search goes on.
        size_t n = next_live(p, k);
        if (n < p->feature_order.size() && live_feature(p, p->feature_order[n])->type == COPY_TYPE) {
            *cut = p->feature_order[k];
            *copy = p->feature_order[n];
            return true;
        }
    }
    return false;
}

}  // namespace

std::string nx::master_cut_listing(const Object *view)
{
    uint32_t cut = 0, copy = 0;
    if (view->type != UF_view_type || is_sheet_view(view) || is_member_view(view) ||
        !master_cut_of(view->part, name_of(view), &cut, &copy))
        return std::string();
    // The slots are valid here because master_cut_of has just returned true for them.
    return "SECTION VIEW INPUT = PARAMETERS\nMaster Cut: " + feature_name(view->part->features[cut]) +
           "\nCut Body Copy: " + feature_name(view->part->features[copy]) + "\n";
}

namespace nx_open {

std::vector<feature_entry> work_part_features()
{
    enter_call("FeatureCollection::GetFeatures");
    Part *p = work_part();
    if (p == nullptr)
        raise_status(NX_ERR_NO_PART);
    std::vector<feature_entry> out;
    for (uint32_t slot : p->feature_order)
        if (const Feature *f = live_feature(p, slot))
            out.push_back({object_at(p, slot)->tag, f->type, feature_name(*f)});
    return out;
}

tag_t find_feature(const std::string &name)
{
    enter_call("FeatureCollection::FindObject");
    Part *p = work_part();
    if (p == nullptr)
        raise_status(NX_ERR_NO_PART);
    // "MASTER_CUT(" is 11 characters, and substr(10) keeps the bracket, so "MASTER_CUT(4)" is
    // searched as "COPY_BODY_CUT(4)". The number is therefore the copy's and not the cut's own.
    const bool master = name.compare(0, 11, "MASTER_CUT(") == 0;
    const std::string wanted = master ? COPY_TYPE + name.substr(10) : name;
    for (size_t k = 0; k < p->feature_order.size(); k++) {
        const Feature *f = live_feature(p, p->feature_order[k]);
        if (f == nullptr || feature_name(*f) != wanted)
            continue;
        if (!master)
            return object_at(p, p->feature_order[k])->tag;
        // The master cut is the live feature right before its copy.
        for (size_t b = k; b-- > 0;) {
            // Dead slots are stepped over. The first live feature going back decides: if it is not
            // a cut, the inner walk stops and the outer search continues.
            const Feature *c = live_feature(p, p->feature_order[b]);
            if (c == nullptr)
                continue;
            if (c->type == CUT_TYPE && f->type == COPY_TYPE)
                return object_at(p, p->feature_order[b])->tag;
            break;
        }
    }
    raise_status(NX_ERR_NOT_FOUND);
}

master_cut_builder create_master_cut_builder(tag_t feature)
{
    enter_call("FeatureCollection::CreateMasterCutBuilder");
    Object *o = nullptr;
    Feature *f = nullptr;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        raise_status(status);
    if (f->type != CUT_TYPE)
        raise_status(NX_ERR_WRONG_TYPE);
    master_cut_builder b;
    b.feature = feature;
    auto list = o->part->object_lists.find(o->index);
    if (list != o->part->object_lists.end())
        for (size_t k = 0; k < list->second.parents.size() && k < f->roles.size(); k++) {
            Object *t = object_at(o->part, list->second.parents[k]);
            if (t->alive && f->roles[k] == ROLE_TARGET)
                b.target_components.push_back(t->tag);
        }
    return b;
}

void master_cut_builder::destroy()
{
    enter_call("MasterCutBuilder::Destroy");
    // A second destroy raises a status, unlike boolean_builder, where it may be repeated.
    if (destroyed)
        raise_status(NX_ERR_BAD_STATE);
    destroyed = true;
    target_components.clear();
}

}  // namespace nx_open

int nx_section_create_master_cut(const char *view_name, tag_t body, tag_t *cut, tag_t *copy)
{
    NX_ENTER_PART("nx_section_create_master_cut", p);
    if (view_name == nullptr || cut == nullptr || copy == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *cut = *copy = NULL_TAG;
    Object *view = find_view(p, view_name);
    if (view == nullptr || is_sheet_view(view) || is_member_view(view))
        return NX_ERR_NOT_FOUND;
    uint32_t c = 0, k = 0;
    // A view has at most one master cut through this call, and the test comes before the body is
    // copied, so a refusal here adds nothing to the part.
    if (master_cut_of(p, name_of(view), &c, &k))
        return NX_ERR_EXISTS;
    Object *b = nullptr;
    int ps = 0;
    int status = solid_object(body, &b, &ps);
    if (status != 0)
        return status;
    if (b->part != p)
        return NX_ERR_WRONG_TYPE;
    tag_t copied = NULL_TAG;
    // The status comes back through the last argument, so it must be read before the copied tag is
    // used.
    uf6511(&body, &copied, &status);
    if (status != 0)
        return status;
    Object *cb = nullptr;
    int ps_copy = 0;
    if ((status = solid_object(copied, &cb, &ps_copy)) != 0)
        return status;
    // The view's name as label is what master_cut_of searches for. The original body is recorded
    // as target, which create_master_cut_builder later reads back.
    Object *fc = add_solid_feature(p, CUT_TYPE, name_of(view), {}, 0, nullptr, {{b, ROLE_TARGET}});
    if (fc == nullptr)
        return NX_ERR_NO_MEMORY;
    // This must come straight after the cut, since a live feature between them would hide the
    // pair. The empty label makes the name "COPY_BODY_CUT(n)", which find_feature relies on.
    Object *fk = add_solid_feature(p, COPY_TYPE, "", {}, 0, cb, {});
    if (fk == nullptr)
        return NX_ERR_NO_MEMORY;
    *cut = fc->tag;
    *copy = fk->tag;
    return 0;
}
