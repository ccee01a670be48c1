// The start part: an existing CATIA V4 model (or an export file holding one)
// from which a new model takes its header records, model-level elements,
// drafts, views, set members, standards and colour table. Its owner (the
// run) opens it once with open_start_part, hands it to every model through
// cat_write_state.start_part, and closes it at the end.
//
// Every offset and length read from the file is checked against the file's
// size before it is used.
#ifndef QX_CATIA4_WRITE_FILE_START_PART_H
#define QX_CATIA4_WRITE_FILE_START_PART_H

#include <cstdint>
#include <cstdio>

struct cat_start_part {
    FILE *file;  // open for binary reading; none when closed
    int64_t file_size;
    int kind;             // 1 ASCII model, 3 EBCDIC model, 2 spool file,
                          // 5 ASCII and 6 EBCDIC model behind other items
    int header_count;     // header records held: 25, or 27 for a spool file
    int64_t model_start;  // file offset of the model's record 1
    int64_t model_block_length;
    int64_t data_start, data_block_length;
    int64_t index_start, index_block_length;
    unsigned char *headers;  // header_count x 80 bytes
    int32_t heads[9];        // INDEX addresses of the nine chain heads
    double units;
    double model_dim;
    int model_dim_from_start_part;
    int units_code;  // 1 millimetres, 2 inches, else 0
};

// The kind of file that record 2 (its first 8 bytes, and 8 bytes at its
// byte 56) announces: 1 "CATIA " in ASCII, 3 in EBCDIC; behind 6 ASCII
// blanks 2 for "SPOOL " and 5 for "PROJEC"; else 0.
int sniff_cat_file_kind(const unsigned char first[8], const unsigned char second[8]);

// Opens path as the start part for a model of the given form (mvs 1: EBCDIC
// texts): 0; 1 no path; 2 the file cannot be opened; 3 no model found in
// it; 4, 5 or 7 + i from the header read; 6 its character set does not suit
// the form. On any failure the start part is closed again.
int open_start_part(cat_start_part *sp, const char *path, int mvs);
// 1 when none is open; else closes it, frees the header records: 0.
int close_start_part(cat_start_part *sp);
bool has_start_part(const cat_start_part *sp);
// The n-th header record (1-based), or none.
const unsigned char *get_start_part_record(const cat_start_part *sp, int n);

// Reads length bytes at offset: 0; -1 at the end of the file; -2 on a read
// error; 0 also for a short read that is neither.
int read_start_part_bytes(cat_start_part *sp, int64_t offset, int length, void *buffer);
int locate_start_part_sections(cat_start_part *sp);
int read_start_part_header(cat_start_part *sp);

// new: the INDEX entry at that INDEX address (40 bytes and its pointers, or
// as long as it says when it says more), or none when it cannot be read or
// lies outside the INDEX section.
unsigned char *read_start_part_index_entry(cat_start_part *sp, int32_t address);
int32_t start_part_entry_data_address(const unsigned char *entry);
int32_t start_part_entry_next(const unsigned char *entry);
int32_t start_part_entry_previous(const unsigned char *entry);
void start_part_entry_type(const unsigned char *entry, int *type, int *subtype);
int32_t start_part_entry_after(const unsigned char *entry);
// Length in bytes of an entry read by read_start_part_index_entry.
int start_part_entry_size(const unsigned char *entry);

// new: the DATA record at a DATA address (the word's top byte ignored), or
// none. Its length in bytes goes to *size when given.
unsigned char *ses_read_ptr_entry(cat_start_part *sp, int32_t address, int *size = nullptr);
// new: the INDEX entry of chain head n (0-8), or none.
unsigned char *ses_get_model_entry(cat_start_part *sp, int n);
// new: the DATA record of the element at chain head n, or none.
unsigned char *ses_get_model_ptrs(cat_start_part *sp, int n, int *size = nullptr);
// Splits a tagged pointer: the tag is its top byte, the word keeps its low
// 24 bits.
void split_ses_ptr(int32_t *word, int *tag);

// Copies the bytes in front of the start part's model (its export header)
// to out: 0; 1 no output file; 2 the start part is not an export file; 3 no
// memory; 4 a read failure; 5 a write failure.
int copy_start_part_export_header(cat_start_part *sp, FILE *out);

#endif
