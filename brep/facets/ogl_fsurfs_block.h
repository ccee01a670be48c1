// The records of the facet block of the GCO dump file: a fine and a coarse
// facetted form of every face of the store's solids, of its whole surfaces,
// facetted solids and pipes, in store order (details placed by dittos
// counted once, where their first ditto stands).
#ifndef QX_BREP_FACETS_OGL_FSURFS_BLOCK_H
#define QX_BREP_FACETS_OGL_FSURFS_BLOCK_H

#include <vector>

struct gco_block;
struct gco_data;
struct ogl_fsurf;

// The block's point indexes are 16-bit: no record holds more points.
enum { OGL_BLOCK_MAX_POINTS = 32767 };

// Builds the block's records: 0 with the array (free it with
// free_read_facet_block) and its length, or -1 after the message. An item
// that cannot be facetted is reported, counted in write_status and left
// out (its records empty); the block itself still succeeds. Every entry's
// tg_id is left as its item's first pair index (-1 when not an item, -2 a
// detail placed by a ditto). A record of more points than the block's
// indexes reach is handed on as several records that each stay within it.
int build_ogl_fsurfs_block(gco_block *store, ogl_fsurf ***surfaces, int *length);

// Numbers the items (tg_id) and returns the number of pairs.
int count_ogl_fsurfs(gco_block *store);

// Fills the records of every numbered item; `records` holds 2 x pairs.
void fill_ogl_fsurfs(gco_block *store, ogl_fsurf **records, int pairs);

// Sets face_id of every facet of the record.
void set_ogl_fsurf_face(ogl_fsurf *fsurf, int face_id);

// Moves the record's facets into new records (appended to `out`) of at
// most `limit` points each, every one holding the points its facets use;
// the source is left empty. 0, or -1 when memory ran out (what was moved
// stays in `out`, the rest in the source).
int split_ogl_fsurf(ogl_fsurf *source, int limit, std::vector<ogl_fsurf *> &out);

// Makes the GCO dump writer of this program write the facet block with
// build_ogl_fsurfs_block.
void use_ogl_fsurfs_block_in_dumps(void);

#endif
