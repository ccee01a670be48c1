// Custom symbols of a sketch and their smash builder: a commit makes plain
// copies of the sketch's curves in the part, which an undo takes away.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

void nx::check_custom_symbol(Part *p, const nx_open::pmi_annotation_data &d)
{
    if (d.sketch == 0)
        return;
    Object *o = nullptr;
    int status = live_object(d.sketch, &o);
    if (status != 0)
        nx_open::raise_status(status);
    if (d.cls != nx_open::PMI_CUSTOM_SYMBOL || o->part != p || o->type != UF_sketch_type)
        nx_open::raise_status(NX_ERR_BAD_ARGUMENT);
}

namespace nx_open {

namespace {

void live_smash(const smash_custom_symbol_builder &b)
{
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
}

bool valid(const smash_custom_symbol_builder &b)
{
    nx::Part *p = nx::find_part(b.part);
    if (p == nullptr || b.symbols.empty())
        return false;
    for (tag_t s : b.symbols) {
        nx::Object *o = nx::find_object(s);
        if (o == nullptr || !o->alive || o->part != p || !pmi_is(s, PMI_CUSTOM_SYMBOL))
            return false;
        nx::Object *sketch = nx::find_object(pmi_annotation(s).sketch);
        if (sketch == nullptr || !sketch->alive || sketch->type != UF_sketch_type)
            return false;
    }
    return true;
}

}  // namespace

smash_custom_symbol_builder create_smash_custom_symbol_builder(tag_t part)
{
    enter_call("NXOpen::Annotations::AnnotationManager::CreateSmashCustomSymbolBuilder");
    if (nx::find_part(part) == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    smash_custom_symbol_builder b;
    b.part = part;
    return b;
}

bool validate(const smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::Validate");
    live_smash(b);
    return valid(b);
}

tag_t commit(smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::Commit");
    live_smash(b);
    if (!valid(b))
        raise_status(NX_ERR_BAD_ARGUMENT);
    std::vector<tag_t> made;
    int status = 0;
    for (size_t k = 0; k < b.symbols.size() && status == 0; k++) {
        int n = 0;
        tag_t *geoms = nullptr;
        if ((status = UF_SKET_ask_geoms_of_sketch(pmi_annotation(b.symbols[k]).sketch, &n, &geoms)) != 0)
            break;
        for (int g = 0; g < n && status == 0; g++) {
            nx::Object *o = nx::find_object(geoms[g]);
            if (o == nullptr || !o->alive ||
                (o->type != UF_line_type && o->type != UF_circle_type && o->type != UF_conic_type))
                continue;
            tag_t copy = 0;
            if ((status = nx::copy_object_data(o, &copy)) == 0)
                made.push_back(copy);
        }
        UF_free(geoms);
    }
    if (status != 0) {
        // A smash that fails leaves nothing of itself.
        for (tag_t t : made)
            if (nx::Object *o = nx::find_object(t))
                nx::delete_object(o);
        raise_status(status);
    }
    b.committed.insert(b.committed.end(), made.begin(), made.end());
    return 0;
}

std::vector<tag_t> get_committed_objects(const smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::GetCommittedObjects");
    live_smash(b);
    std::vector<tag_t> live;
    for (tag_t t : b.committed) {
        nx::Object *o = nx::find_object(t);
        if (o != nullptr && o->alive)
            live.push_back(t);
    }
    return live;
}

void destroy(smash_custom_symbol_builder &b)
{
    enter_call("NXOpen::Builder::Destroy");
    live_smash(b);
    b.destroyed = true;
}

}  // namespace nx_open
