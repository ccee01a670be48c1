// The end of a workspace's entities: the solide chain header that heads
// chain row 4 in the solide modes, and the close of a detail workspace
// (its record serial, the chain links of its rows 0, 1 and 4, and the
// master workspace's rows given back); with the start of a detail
// workspace's rows, which keeps the master's.
#ifndef QX_CATIA4_WRITE_ENTITIES_WORKSPACE_CLOSE_H
#define QX_CATIA4_WRITE_ENTITIES_WORKSPACE_CLOSE_H

#include "catia4_write/file/write_state.h"

// Rows of a detail: row 1 starts at its set, row 0 holds the detail and its
// axis system, row 4 is empty. The master's rows 0 and 1 are kept the first
// time for the model. 0, or -101 when they cannot be kept.
int start_detail_chains_catia(cat_write_state *ws, int32_t row1_head, int32_t row0_first, int32_t row0_second);

// In the solide modes, with at least two elements in row 4: the header
// element, linked into the workspace's entries b and c (mode 1 the master
// workspace's own, mode 2 the detail's row-0 first and row-1 head). 0, or
// the failing status + 490.
int wr_solide_chain_header(cat_write_state *ws, int mode, int32_t b, int32_t c);
// 0, or 1.
int build_chain_header_rec(cat_write_state *ws, unsigned char **record, int *size);
// 0, 3, 952, 953, 903 or the row's code.
int build_chain_header_index(cat_write_state *ws, int mode, int32_t b, int32_t c, unsigned char **entry, int data_size);

// Closes a detail: the record serial into the serial word at the byte
// position serial_word_pos of the DATA work file, the links of rows 0, 1
// and 4 into the INDEX work file, the master's rows back and row 4 empty.
// 0, or a negative code (-3 the serial word; -10, -20, -50 plus the code of
// a block read, link or write). After a failure the master's rows are not
// given back.
int close_detail_catia(cat_write_state *ws, int64_t serial_word_pos);
// The links of rows 0, 1 and 4 written into the INDEX work file, 80-byte
// block by block, from block first_block (numbered from 1) to the end of
// what is written: only the blocks that can hold them are read and
// rewritten. *blocks and *last_bytes: the blocks rewritten and the bytes of
// the last. 0, or the negative code of close_detail_catia.
int patch_cat_index_links(cat_write_state *ws, int64_t first_block, int *blocks, int *last_bytes);

#endif
