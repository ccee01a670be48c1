// The start part: an existing CATIA V4 model (or an export file holding one)
// from which a new model takes its header records, model-level elements,
// drafts, views, set members, standards and colour table.
#ifndef QX_CATIA4_WRITE_FILE_START_PART_H
#define QX_CATIA4_WRITE_FILE_START_PART_H

#include <cstdint>
#include <cstdio>

struct cat_start_part {
    FILE *file;                 // open for binary reading; none when closed
    int64_t file_size;
    int kind;                   // 1 ASCII model, 3 EBCDIC model, 2 spool file,
                                // 5 ASCII and 6 EBCDIC model behind other items
    int header_count;           // header records held: 25, or 27 for a spool file
    int64_t model_start;        // file offset of the model's record 1
    int64_t model_block_length;
    int64_t data_start, data_block_length;
    int64_t index_start, index_block_length;
    unsigned char *headers;     // header_count x 80 bytes
    int32_t heads[9];           // INDEX addresses of the nine chain heads
    double units;
    double model_dim;
    int model_dim_from_start_part;
    int units_code;             // 1 millimetres, 2 inches, else 0
};

// True when the start part is open and its header records are held.
bool has_start_part(const cat_start_part *sp);
// The n-th held header record (1-based), or none.
const unsigned char *get_start_part_record(const cat_start_part *sp, int n);

// Copies the bytes in front of the start part's model (its export header)
// to out: 0; 1 no output file; 2 the start part is not an export file; 3 no
// memory; 4 a read failure; 5 a write failure.
int copy_start_part_export_header(cat_start_part *sp, FILE *out);

#endif
