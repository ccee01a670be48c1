// What the NX writer asks of its assemblies beyond what the reader needs:
// a reference set's data and an object's membership, whether a component
// carries an attribute, the model reference set's customer default, and
// clearing the undo marks after a component is closed.
#include "platform/nx_assemblies/nx_assem.h"
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_undo_journal.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_assemblies/nx_assem_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_undo.h"

#include <cstring>

using namespace nx;

namespace nx {

std::string model_refset_name()
{
    char *value = nullptr;
    if (UF_get_customer_default("Assemblies_ModelReferenceSet", 0, &value) != 0)
        return std::string();
    std::string name = value != nullptr ? value : "";
    UF_free(value);
    return name;
}

}  // namespace nx

extern "C" int UF_ASSEM_ask_ref_set_data(tag_t ref_set, char ref_set_name[MAX_ENTITY_NAME_SIZE + 1], double origin[3],
                                         double matrix[9], int *num_members, tag_t **members)
{
    NX_ENTER_INIT("UF_ASSEM_ask_ref_set_data");
    if (ref_set_name == nullptr || origin == nullptr || matrix == nullptr || num_members == nullptr ||
        members == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_members = 0;
    *members = nullptr;
    ref_set_name[0] = '\0';
    Object *o;
    int status = live_object(ref_set, &o);
    if (status != 0)
        return status;
    auto it = o->part->ref_sets.find(o->index);
    if (o->type != REFSET_TYPE || it == o->part->ref_sets.end())
        return NX_ERR_WRONG_TYPE;
    const RefSet &rs = it->second;
    copy_text(ref_set_name, MAX_ENTITY_NAME_SIZE + 1, name_of(o));
    std::memcpy(origin, rs.origin, sizeof rs.origin);
    std::memcpy(matrix, rs.matrix, sizeof rs.matrix);
    return tags_of(live_members(o->part, rs.members), members, num_members);
}

extern "C" int UF_ASSEM_is_ref_set_member(tag_t object, logical *result)
{
    NX_ENTER_INIT("UF_ASSEM_is_ref_set_member");
    if (result == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *result = FALSE;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    for (const auto &entry : o->part->ref_sets) {
        if (!object_at(o->part, entry.first)->alive)
            continue;
        for (uint32_t m : entry.second.members)
            if (m == o->index) {
                *result = TRUE;
                return 0;
            }
    }
    return 0;
}

extern "C" int UF_ATTR_has_user_attribute_with_title_and_type(tag_t object, const char *title, int type, int index,
                                                              logical *has_attribute)
{
    NX_ENTER_INIT("UF_ATTR_has_user_attribute_with_title_and_type");
    if (has_attribute == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    logical locked = FALSE;
    return UF_ATTR_get_user_attribute_lock_with_title_and_type(object, title, type, index, has_attribute, &locked);
}

extern "C" int UF_UNDO_delete_all_marks(void)
{
    NX_ENTER_INIT("UF_UNDO_delete_all_marks");
    session().undo_marks.clear();
    clear_undo_journal();
    return 0;
}

extern "C" void nx_test_set_customer_default(const char *name, const char *value)
{
    if (name == nullptr)
        return;
    if (value == nullptr)
        session().customer_defaults.erase(name);
    else
        session().customer_defaults[name] = value;
}
