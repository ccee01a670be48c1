// The block access of a CATIA V4 session file: plain positioned reads of
// its 80-byte records, the kind of each block, the sections of the block
// read, its header records with the chain heads, and its DATA elements and
// INDEX entries by pointer.
#ifndef QX_CATIA4_READ_SESSION_FILE_H
#define QX_CATIA4_READ_SESSION_FILE_H

#include <cstdint>

enum {
    SES_BLOCK_NONE = 0,
    SES_BLOCK_MODEL = 1,
    SES_BLOCK_EXPORT = 2,
    SES_BLOCK_MVS_MODEL = 3,
    SES_BLOCK_SESSION = 5,
    SES_IRA_SIZE = 10,
    SES_MASTER_WORKSPACE = 2  // the chain head of the master workspace in ses_ira()
};

// The kind of a block from its 8 bytes at 80 (a), 136 (b) and 320 (c);
// KOV_CATIA_FILE_TYPE ("model", "mvs_model", "session", "export")
// overrides it.
int classify_cat_block(const unsigned char *a, const unsigned char *b, const unsigned char *c);

// Opens block n (from 1) of the session file: 0, 2 open failure, 3 block
// not found or section lengths unreadable, 7 + i header record i unreadable.
int ses_open_block(const char *path, int n);
// Opens the first block, reporting failures: 1 when it is a session block.
int open_cat_session(const char *path);
// Closes the file and frees the header records; 1 when none was open.
int close_cat_session(void);

// n bytes at byte offset: 0, -1 at the end of the file, -2 on a file error.
int ses_read_cat_file(long offset, long n, unsigned char *buffer);
// The kind of the block open, its chain heads, the INDEX length in bytes.
int ses_block_kind(void);
const int32_t *ses_ira(void);
long ses_index_length(void);
long ses_data_length(void);

// New buffers (caller frees) with the DATA element at pointer p (its length
// in *bytes) and the INDEX entry at pointer p with its extra pointers; null
// when they cannot be read or lie outside their section.
unsigned char *ses_read_ptr_entry(long p, long *bytes);
unsigned char *ses_read_model_entry(long p, long *bytes);
// The INDEX entry at chain head i of ses_ira(), as ses_read_model_entry;
// null for a head outside the ten.
unsigned char *ses_get_model_entry(int i, long *bytes);

#endif
