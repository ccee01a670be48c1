// Layer categories: named objects of the work part listing layers.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstring>

using namespace nx;

// Creates a layer category in the work part and reads one back by its tag. A category has two
// halves: the object carries the tag and the name, while the description and layer flags sit in
// the part's categories map under the object's index. Creating fills both halves and asking joins
// them again, so an object without a map record answers NX_ERR_BAD_STATE.
extern "C" int UF_LAYER_create_category(const UF_LAYER_category_info_t *info, tag_t *category)
{
    NX_ENTER_PART("UF_LAYER_create_category", p);
    if (info == nullptr || category == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *category = NULL_TAG;
    size_t name_len = strnlen(info->name, sizeof info->name);
    size_t descr_len = strnlen(info->descr, sizeof info->descr);
    // A length equal to the array size means no terminator was found. Such a name has its own
    // status; an empty name or an unterminated description is a bad argument.
    if (name_len == 0 || name_len == sizeof info->name || descr_len == sizeof info->descr)
        return name_len == sizeof info->name ? NX_ERR_NAME_TOO_LONG : NX_ERR_BAD_ARGUMENT;
    std::string name(info->name, name_len);
    for (Object *c = nullptr; (c = next_of_type(p, CATEGORY_TYPE, c));)
        if (has_name(c, name))
            return NX_ERR_EXISTS;
    Shape shape;
    shape.type = CATEGORY_TYPE;
    shape.named = true;
    Object *o = create_object(p, shape);
    // An object that could not take its name is deleted again, so this failure leaves no unnamed
    // category behind.
    if (o == nullptr || set_object_name(o, name) != 0) {
        if (o != nullptr)
            delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    Category &c = p->categories[o->index];
    c.descr.assign(info->descr, descr_len);
    for (int i = 0; i < NUM_LAYERS; i++)
        c.layers[i] = info->layer_mask[i] ? 1 : 0;
    *category = o->tag;
    return 0;
}

extern "C" int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_t *info)
{
    NX_ENTER_INIT("UF_LAYER_ask_category_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = UF_LAYER_category_info_t{};
    Object *o;
    int status = typed_object(category, CATEGORY_TYPE, &o);
    if (status != 0)
        return status;
    auto it = o->part->categories.find(o->index);
    if (it == o->part->categories.end())
        return NX_ERR_BAD_STATE;
    copy_text(info->name, sizeof info->name, name_of(o));
    copy_text(info->descr, sizeof info->descr, it->second.descr);
    for (int i = 0; i < NUM_LAYERS; i++)
        info->layer_mask[i] = it->second.layers[i] ? TRUE : FALSE;
    return 0;
}
