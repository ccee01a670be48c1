// The attribute list's appending and setting for a caller that has found
// the title's slot already (find_attr_title): the title is neither copied
// into the value nor searched again. `title` -1 finds or adds attr.title,
// as append_attr and set_attr of nx_model.h do.
#ifndef QX_PLATFORM_NX_CORE_NX_ATTR_SLOTS_H
#define QX_PLATFORM_NX_CORE_NX_ATTR_SLOTS_H

#include "platform/nx_core/nx_model.h"

namespace nx {

void append_attr(Part *part, int *head, const Attr &attr, int title);
void set_attr(Part *part, AttrRec &slot, const Attr &attr, int title);

}  // namespace nx

#endif
