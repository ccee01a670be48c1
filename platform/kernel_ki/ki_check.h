// The kernel's check of a body.
#ifndef QX_PLATFORM_KERNEL_KI_KI_CHECK_H
#define QX_PLATFORM_KERNEL_KI_KI_CHECK_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Checks a body: its geometry against its topology (vertices on their curves
// and surfaces, edges on their surfaces within the tolerances), its loops,
// its shells, and a solid's sign. `n_options` must be 0 (`options` is then
// not read): `create_ps_body_from_brep` passes no option,
// `create_open_solid_tolerant` and `create_ps_face_sheet_or_wire` pass 0 and
// 0. Out, when faults were found: an integer list of fault tokens
// (KI_fault_...), a tag list of the entity each fault names, and a tag list
// with, per fault, a real list of its three coordinates (metres) or 0 when
// the fault has no position; else the three lists are 0. `n_faults` 0 means
// valid. The caller deletes the lists (`create_ps_body_from_brep` deletes
// each position list, then the three lists).
// A body whose geometry is incomplete (a face, edge or vertex without its
// surface, curve or point) gives the fault KI_fault_invalid_geometry on that
// entity. A body the stand-in cannot lay out yet answers
// KI_not_implemented_in_standin.
void CHCKEN(const int *body, const int *n_options, const int options[], int *tokens, int *entities, int *positions,
            int *n_faults, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
