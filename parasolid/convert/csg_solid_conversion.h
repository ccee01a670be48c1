// A CSG solid of the store (CSGSOL: its steps over primitives, earlier
// results and nested CSG solids) built into kernel bodies with the kernel's
// own primitives, booleans, splits and placed copies, as the converter
// hands every other solid over.
#ifndef QX_PARASOLID_CONVERT_CSG_SOLID_CONVERSION_H
#define QX_PARASOLID_CONVERT_CSG_SOLID_CONVERSION_H

#include <vector>

struct gco_data;

// The bodies of the CSGSOL at csg_id (num_ents entries in the store), in
// the kernel's metres (store lengths divided by translator_options
// .scale_factor): the bodies of its last step, one per result solid. 0 and
// the bodies; -1 after an error line that names the step (a step that
// fails, a step of a kind that is not built here, a boolean that leaves
// nothing), with every body the walk made deleted again.
int csg_solid_to_ps(gco_data *entries, int num_ents, int csg_id, std::vector<int> *bodies);

#endif
