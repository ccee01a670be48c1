// The reference sets an object belongs to, as the body reader and the
// assembly walks ask for them.
#ifndef QX_NX_READ_CORE_REFERENCE_SETS_H
#define QX_NX_READ_CORE_REFERENCE_SETS_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

// The reference sets of an object (of a feature: its body): their tags and
// names, or the single name "None" when it belongs to none. false only
// when memory runs out.
bool get_ref_sets_of_obj_ug(tag_t object, int *count, tag_t **ref_sets, std::vector<std::string> *names);

#endif
