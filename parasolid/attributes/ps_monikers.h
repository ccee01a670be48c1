// Identifiers of the bodies written into the kernel (their monikers).
#ifndef QX_PARASOLID_ATTRIBUTES_PS_MONIKERS_H
#define QX_PARASOLID_ATTRIBUTES_PS_MONIKERS_H

// The identifier text the monikers use when no new one can be made: one
// constant of the UUID form, the same in every run.
extern const char PS_FIXED_MONIKER_UUID[];

// A new identifier of 36 lower-case characters in the UUID form, a heap
// copy the caller frees with free(). When no new one can be made, "ERROR :
// <code> generating UUID for monikers" is reported and a copy of
// PS_FIXED_MONIKER_UUID comes back: never an empty identifier. Null only
// when no memory is left.
char *new_moniker_uuid(void);

#endif
