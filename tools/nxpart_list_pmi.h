// nxpart_list's lines for the PMI of a part.
#ifndef QX_TOOLS_NXPART_LIST_PMI_H
#define QX_TOOLS_NXPART_LIST_PMI_H

#include "platform/nx_ugopen/uf_defs.h"

// Whether an object is a PMI or one of its display instances, listed by
// put_pmi (they have no persistent id, so the object lines leave them out).
bool is_pmi_object(tag_t object);
// Each PMI by sequence number with each display instance: its class, type
// and subtype, views, annotation plane, origin, texts, leaders,
// associated objects ("body PID face N" for faces and edges), dimension
// value or hole feature, attribute values, point and lettering.
void put_pmi(tag_t part);

#endif
