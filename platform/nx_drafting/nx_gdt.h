// Inside the stand-in: the calls of the true GD&T a part holds on the faces
// of its bodies (nx_gdt.cpp, nx_gdt_targets.cpp; its place in the part
// file is nx_gdt_file.cpp). The records themselves, and what the core asks
// of them, are in nx_gdt_data.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_GDT_H
#define QX_PLATFORM_NX_DRAFTING_NX_GDT_H

#include "platform/nx_core/nx_gdt_data.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_gdt.h"

namespace nx {

// The part's GD&T, made when first needed (free_gdt releases it with the
// part).
GdtPart &gdt_of(Part *part);
// A new session-only object of the part (no persistent id), or null.
Object *new_gdt_object(Part *part, int type, int subtype);

// The subtype of a display instance object (type 248): what it shows. 0 a
// feature control frame (a tolerance feature shown other than as its
// datum), 1 a datum feature symbol (instance type 3 of a feature that
// holds a datum), 2 a point target, 3 a line target, 5 a rectangular
// area, 6 a circular area, 7 a cylindrical area (4 is not made).
int gdt_instance_subtype(const Part *part, uint32_t object, int instance_type);

// What the readers' calls and the stand-in's own calls share: each answers
// as its call does after the call's failure and session checks.
int gdt_ask_fcf(tag_t fcf, UF_GDT_fcf_data_t *fcf_data);
int gdt_ask_size(tag_t size_tag, UF_GDT_size_tolerance_t *size, UF_GDT_directed_t *directed);
int gdt_ask_target(tag_t target, void *record);

}  // namespace nx

#endif
