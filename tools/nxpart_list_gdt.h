// nxpart_list's lines for the true GD&T of a part.
#ifndef QX_TOOLS_NXPART_LIST_GDT_H
#define QX_TOOLS_NXPART_LIST_GDT_H

#include "platform/nx_ugopen/uf_defs.h"

// Whether an object is one of the GD&T objects listed by put_gdt (they
// have no persistent id, so the object lines leave them out).
bool is_gdt_object(int type);
// Each tolerance feature with its faces ("body PID face N", the face's
// place in the body's listing), type, name and datum; under it each frame
// with its rows (characteristic, zone shape, value, material modifier,
// datum references by label) and appended text, each size tolerance with
// its values and direction, and each datum target; then the display
// instances.
void put_gdt(tag_t part);

#endif
