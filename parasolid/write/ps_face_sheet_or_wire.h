// The geometry of a face that could not be made as a sheet, carried across
// as a kernel assembly: an untrimmed sheet on the face's surface (none on a
// plane) and one wire body per edge, each an instance of the assembly.
#ifndef QX_PARASOLID_WRITE_PS_FACE_SHEET_OR_WIRE_H
#define QX_PARASOLID_WRITE_PS_FACE_SHEET_OR_WIRE_H

struct gco_data;

// `assembly` is set to -1 first and receives the assembly's tag. Pieces that
// fail are reported, set the solid error flag and are left out; the face's
// surface in the store ends as it was, and so do the kernel's interface
// parameters 12 and 10 (set to 1 and 0 meanwhile). Bodies are checked
// unless the option nocheck is on. 0, or -1 when no assembly could be made.
int create_ps_face_sheet_or_wire(gco_data *entries, int face_id, int *assembly);

#endif
