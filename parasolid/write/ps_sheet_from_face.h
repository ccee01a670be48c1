// One store face made into a kernel sheet body of one face: its surface and
// SP-curves of its edges given to CRTSFA, whose two tolerances are steered
// by the face states it answers, under roll-back marks. The face's kernel
// edges are then matched to the store's and given their attributes.
#ifndef QX_PARASOLID_WRITE_PS_SHEET_FROM_FACE_H
#define QX_PARASOLID_WRITE_PS_SHEET_FROM_FACE_H

struct gco_data;

// The sheet of face entry face_id. `body` is set to -1 and receives the
// sheet's tag, `error_code` the code of the kernel call that made (or failed
// to make) the sheet, `face_state` CRTSFA's face state. Options read:
// face_edge_tol, nocheck (CHCKEN only without it), ps_use2d, pstrim; the
// environment variables QXL_DEBUG and QXC_SPFACE_DUMP. The face record is as
// it was afterwards, and so are the kernel's interface parameters 12 and
// 10. 0 when the sheet exists (and checked clean when checking is on), -1
// otherwise, nothing of a failed attempt being left in the kernel.
int create_ps_sheet_from_face(gco_data *entries, int face_id, int *body, int *error_code, int *face_state);

// How many sheets were taken although the kernel answered a face state
// other than valid (each with a warning line), since the last reset.
int ps_face_state_warning_count(void);
void reset_ps_face_state_warning_count(void);

// The largest edge tolerance (kernel metres) under which CRTSFA found a
// face redundant (every edge shorter than it) since the last reset; 0 when
// none was.
double ps_redundant_face_tolerance(void);
void reset_ps_redundant_face_tolerance(void);

#endif
