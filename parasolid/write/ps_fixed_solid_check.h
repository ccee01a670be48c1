// The kernel's judgement of a solid the solid fixer has healed: the solid
// laid down as a body as the body builder lays it down, checked, and
// removed again.
#ifndef QX_PARASOLID_WRITE_PS_FIXED_SOLID_CHECK_H
#define QX_PARASOLID_WRITE_PS_FIXED_SOLID_CHECK_H

#include "brep/fix/solid_fixer.h"

struct gco_block;

// The solid (BREPSOL a solid body, OPENSOL a sheet) made by CRTOBY, its
// surfaces, curves and points attached as create_ps_body_from_brep
// attaches them (no refits), CHCKEN run, then the body and every geometry
// made for it deleted: nothing of the check stays in the kernel and the
// store is not changed. A BREPSOL whose faces do not close (the kernel
// refuses it as a solid) is judged as the sheet of its faces, the body the
// converter makes of it. 0 with out->built set and the faults counted (their
// first tokens kept); -1 when the body could not be made (out->code the
// kernel's code where it gave one).
int check_fixed_solid_body(gco_block *store, int solid_id, fix_solid_kernel_check *out);

// fix_brep_solid with check_fixed_solid_body as the fixer's body check.
int fix_brep_solid_kernel_checked(gco_block *store, int solid_id, int copied, double heal_tol, double fix_tol);

#endif
