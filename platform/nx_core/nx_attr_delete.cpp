// Deleting user attributes of the NX stand-in: every value of a title (all
// elements of an array) of an object or a part leaves its owner's list.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_attr_delete.h"

using namespace nx;

extern "C" int UF_ATTR_delete(tag_t object, int type, const char *title)
{
    NX_ENTER_INIT("UF_ATTR_delete");
    if (title == nullptr || *title == '\0' || type < UF_ATTR_integer || type > UF_ATTR_bool)
        return NX_ERR_BAD_ARGUMENT;
    int *head = nullptr;
    Part *owner = find_part(object);
    if (owner != nullptr) {
        head = &owner->attrs;
    } else {
        Object *o;
        int status = live_object(object, &o);
        if (status != 0)
            return status;
        head = &o->attrs;
        owner = o->part;
    }
    const int same = find_attr_title(owner, title);
    bool any = false;
    for (int i = *head; same >= 0 && i >= 0; i = attr_at(owner, i).next) {
        const AttrRec &a = attr_at(owner, i);
        if (a.title == (uint32_t)same && (type == UF_ATTR_any || (int)a.type == type)) {
            if (a.locked)
                return NX_ERR_ATTR_LOCKED;
            any = true;
        }
    }
    if (!any)
        return NX_ERR_NOT_FOUND;
    for (int *link = head; *link >= 0;) {
        AttrRec &a = attr_at(owner, *link);
        if (a.title == (uint32_t)same && (type == UF_ATTR_any || (int)a.type == type))
            *link = a.next;
        else
            link = &a.next;
    }
    part_changed(owner);
    return 0;
}
