// Volume elements: the CATIA V4 volume ("*VOL") that lists the faces of a
// closed B-rep solid shell by shell with each face's sense, and in a
// solide mode the volume companion elements a solide points to.
#ifndef QX_CATIA4_WRITE_ELEMENTS_VOLUME_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_VOLUME_ELEMENTS_H

#include "catia4_write/file/write_state.h"

#include <vector>

// The shell and face table: the shell count, the face count of each shell,
// zeros up to the byte where the senses start (((a + 1) / 4) 8 + 8, where
// the reader looks for them), one sense byte per face (1 for +1, 0 for
// -1), zeros to whole dw.
std::vector<unsigned char> make_cat_vol_table(int a, const int *nfaces, const int32_t *senses);

// A volume of a shells (nfaces per shell, d in all) over 2d face ids (the
// face elements, then their companions). ids[0] the volume (not in mode
// 3), ids[1] and, in mode 3, ids[2] the companions. The senses, colours
// and box come from solid_ctx. ier: 0; 1001, 1002 the identifier; 1, 3
// memory; 951-953 face words; 4 work-file write; or the chain status.
void cat_create_volume(cat_write_state *ws, int *model, const int *a, const int *nfaces, const int *face_ids,
                       int ids[3], int *ier);

#endif
