// The assembly calls the assemblies room makes of itself: the file of an
// instance's component, arrangements, and the model reference set's name.
// The assemblies' records, and the calls the core and the features make of
// them, are in nx_assem_model.h of platform/nx_core. Private to
// platform/nx.
#ifndef QX_PLATFORM_NX_ASSEMBLIES_NX_ASSEM_H
#define QX_PLATFORM_NX_ASSEMBLIES_NX_ASSEM_H

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace nx {

// The part record's "explosions" value, when the part has any, and its
// reading once every object is there: 0 or NX_ERR_DAMAGED_PART_FILE
// (nx_assem_explosions.cpp; the room's part file rows call them).
void put_explosions(const Part *part, nlohmann::json &record);
int read_explosions(Part *part, const nlohmann::json &record);

// The file of an instance's component: its name in the parent's folder.
std::string component_file(const Part *parent, const Instance &instance);

// Arrangements (nx_assem_arrangements.cpp). The position of an instance
// of `parent` in the arrangement of that slot (NO_OBJECT, or one without
// a position of its own: the instance's origin and matrix).
Pose position_in(const Instance &instance, uint32_t arrangement);
// The slot of a part's active arrangement; NO_OBJECT when it has none.
uint32_t active_arrangement(const Part *part);
// The slot of the arrangement of `child` that a component with this
// instance record is shown in, or that `chosen` names when it is a live
// arrangement of `child`; NO_OBJECT when the part has none.
uint32_t used_arrangement(const Part *child, const Instance &instance, tag_t chosen);

// The name the customer default Assemblies_ModelReferenceSet gives the
// model reference set; empty when it is unset (nx_assem_enquiry.cpp).
std::string model_refset_name();

}  // namespace nx

#endif
