// Regions and shells of a kernel body as the body readers walk them
// (`RD_body`, `rd_shells_to_solid`): the regions of a body, whether each is
// solid, the shells on each region's material side, the sign of a shell
// and its faces with their orientations. The arrays are handed out
// (release them with PK_MEMORY_free); pass a null array pointer to get the
// count alone. A dead tag answers KI_dead_tag, a live tag of another class
// KI_bad_parameter; nothing is handed out then.
#ifndef QX_PLATFORM_KERNEL_KI_KI_REGIONS_H
#define QX_PLATFORM_KERNEL_KI_KI_REGIONS_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The regions of a body (class KI_class_region, the stand-in's number).
// A solid body: first the region outside it (not solid), then one solid
// region per external shell (holding that shell and, after it, the void
// shells inside it, in body order), one solid region for each void shell
// that lies in no external shell, and last one region (not solid) per void
// shell, its inside. A sheet, wire or minimum body has one region, not
// solid, holding all its shells. A region keeps its tag while the body's
// grouping of shells stays the same.
int PK_BODY_ask_regions(int body, int *n_regions, int **regions);
// 1 for a solid region, else 0.
int PK_REGION_is_solid(int region, int *is_solid);
// The shells a region lists (see PK_BODY_ask_regions).
int PK_REGION_ask_shells(int region, int *n_shells, int **shells);
// The sign of a shell from the volume it bounds: KI_shell_external (3550)
// positive, KI_shell_void (3551) negative; KI_shell_open (3552) when the
// shell is not closed (an edge used once, a face without surface) and for
// every shell of a sheet, wire or minimum body.
int PK_SHELL_find_sign(int shell, int *sign);
// The faces of a shell in body order, and per face 1 when its normal points
// away from the shell's region (every face of the stand-in's shells: a
// shell lies on the material side of its faces), else 0.
int PK_SHELL_ask_oriented_faces(int shell, int *n_faces, int **faces, int **orientations);

#ifdef __cplusplus
}
#endif

#endif
