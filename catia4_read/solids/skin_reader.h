// Skins of a CATIA V4 model: a skin lists the faces of one open surface
// body; a skin definition (SKD) groups skins. Each skin becomes one open
// solid (OPENSOL) whose shell holds its faces, read one by one and sewn
// by their shared curves.
#ifndef QX_CATIA4_READ_SOLIDS_SKIN_READER_H
#define QX_CATIA4_READ_SOLIDS_SKIN_READER_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;

// Results of the skin readers besides 0 and the failures.
enum {
    SKIN_OFFSET = 1234,     // a face offset beyond 1e-5: the skin is left out
    SKD_NO_HISTORY = 4351,  // an SKD without references
    SKD_ALL_HIDDEN = 4352,  // an SKD whose skins are all hidden
};

// The skins and SKDs of the current workspace not read yet. 0; -2 when
// the element search fails; -1 when a skin runs out of memory.
int read_skin_gco(int model, int workspace, cat_id_map *ids, gco_block *store, int draft_count, int *draft_ids);

// One skin (reader type 13), or a single face read as a skin (type 6).
// accum: the five mass-property sums (volume slot, area, area-weighted
// x, y, z). 0 read or skipped with a warning; -1 lists unreadable or the
// faces do not sew; -19 a member without element information; -20 a
// member that is not a face (unless skipped); a face failure r as r - 100.
int RD_skin_CATIA(int model, int skin, int skip_non_faces, int colour, int inherited, int reader_type,
                  cat_id_map *gco_ids, gco_block *store, double accum[5]);

// The shown skins of an SKD. 0 when a skin was read; SKD_NO_HISTORY or
// SKD_ALL_HIDDEN with a warning; -19 a skin without element information;
// else -1.
int RD_skd_CATIA(int model, int skd, int colour, int inherited, cat_id_map *gco_ids, gco_block *store, double accum[5]);

// The skins (kind 3) an SKD refers to, shown ones only unless take_hidden:
// *list (in: 0) becomes the number of a list of 4-byte element numbers.
// *ier 0; SKD_NO_HISTORY when it has no references; SKD_ALL_HIDDEN when
// none was taken; else the reference walk's error.
void get_skd_skins_catia(int model, int kind, int take_hidden, int skd, int *list, int *ier);

#endif
