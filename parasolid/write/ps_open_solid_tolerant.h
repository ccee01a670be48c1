// A store open solid made into one kernel sheet body in one piece: capped
// topology, geometry attached, tolerances, repairs, an optional check with
// mend and explanation, simplification and mass properties.
#ifndef QX_PARASOLID_WRITE_PS_OPEN_SOLID_TOLERANT_H
#define QX_PARASOLID_WRITE_PS_OPEN_SOLID_TOLERANT_H

struct gco_data;

// The sheet body of solid entry solid_id (num_ents entries in the store)
// into *body. 0 with the body; -1 after the lines that say why, *body 0
// and nothing of the attempt alive in the kernel (the body deleted, or its
// geometry detached and deleted piece by piece, and every geometry made
// for it that is still alive). The store changes only where healing has no
// copy to work on; the kernel's interface parameters 12 and 10 read back
// as before.
int create_open_solid_tolerant(gco_data *entries, int num_ents, int solid_id, int *body);

#endif
