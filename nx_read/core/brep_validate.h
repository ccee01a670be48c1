// Bodies rebuilt from their own B-rep topology and healed before they are
// read, with the reports of NX's problem states.
#ifndef QX_NX_READ_CORE_BREP_VALIDATE_H
#define QX_NX_READ_CORE_BREP_VALIDATE_H

#include "platform/nx_ugopen/uf_brep.h"
#include "platform/nx_ugopen/uf_defs.h"

// With regen_brep on and a solid body (type 70, subtype 0): a new body made
// of a copy of the body's topology. 0 with *new_body (NULL_TAG when nothing
// was done); 1 when the rebuild failed; NX's code when the topology cannot
// be asked.
int validate_brep_topology_ug(tag_t body, tag_t *new_body);
// Copies the source node below copy_parent at `position` (the root when
// both parents are null); a node met twice is copied once.
void walk_brep_topology_ug(UF_BREP_topology_p_t source_parent, UF_BREP_topology_p_t source, int position,
                           UF_BREP_topology_p_t copy_parent, UF_BREP_topology_p_t *copy);
// Heals the body (level 4, tolerance 0.0095 / units_factor) with the
// consistency reports before and after: the last query's status.
int heal_brep_body_ug(tag_t body);
// The text of a problem state; the heal report knows the codes to 225 only.
const char *brep_state_text(int code, bool heal_report);

#endif
