// State of the CATIA V4 access layer: one model of one file open at a time,
// its MODEL, DATA and INDEX sections each held whole in one memory block,
// and the process-wide cells that element access reads (current model,
// record position, workspace, background plane, layer, ends and bounds).
#ifndef QX_CATIA4_READ_CAT_STATE_H
#define QX_CATIA4_READ_CAT_STATE_H

#include <cstdint>

enum { CAT_BLOCK_MODEL = 1, CAT_BLOCK_DATA = 2, CAT_BLOCK_INDEX = 3 };
enum { CAT_RECORD_SIZE = 80, CAT_MODEL_STARTS = 200, CAT_TITLE_SIZE = 81 };
// MODEL bytes the reader takes: everything up to the model dimension.
enum { CAT_MODEL_MIN_SIZE = 1224 };

// Status codes of the access layer (0 success).
enum {
    CAT_ST_NO_DATA_MEMORY = 203,   // "Model data too big"
    CAT_ST_NO_INDEX_MEMORY = 204,  // "Model index too big"
    CAT_ST_END_OF_MODELS = 217,
    CAT_ST_NEGATIVE_MODEL = 220,
    CAT_ST_PTR_NEGATIVE = 4001,
    CAT_ST_PTR_NOT_WORDS = 4002,
    CAT_ST_PTR_BAD_CHAR = 4003,
    CAT_ST_UNEXPECTED_EOF = 4004,
    CAT_ST_MODEL_TOO_SHORT = 4005,  // MODEL section shorter than the words read from it
    CAT_ST_BPLN_OUTSIDE = 4006,     // background plane entry outside the INDEX section
    CAT_ST_BAD_UNIT = 4007,         // model unit zero, negative or not a number
    CAT_ST_MODEL_CURRENT = 11994,
    CAT_ST_MODEL_NOT_CURRENT = 21994,
    CAT_ST_BAD_STEP = 31994,
    CAT_ST_BAD_SECTION = 41994,
    CAT_ST_RECORD_READ = 61994,
    CAT_ST_CANNOT_OPEN = 71994,
};

// Block results.
enum {
    CAT_BLOCK_OK = 0,
    CAT_BLOCK_EOF = -1,
    CAT_BLOCK_READ_ERROR = -2,
    CAT_BLOCK_OUTSIDE = 3,
    CAT_BLOCK_MISSING = 4,
    CAT_BLOCK_NO_MEMORY = 99997,
    CAT_BLOCK_NO_FILE = 99999,
};

// The file and the blocks.
int open_cat_stream(const char *path);
int close_cat_stream(void);
int read_cat_file_bytes(int64_t offset, int length, void *buffer);
int load_cat_block(int kind, int first, int count);
int copy_cat_block(int kind, int unit, int index, int count, void *destination);
int get_cat_block_byte(int kind, int unit, int index);
int store_cat_block(int kind, int unit, int index, int count, const int32_t *values);
// The blocks' bytes as held, by kind (entry 0 stays empty): kept up to date
// by the block functions, so that every read of an element's bytes, some
// millions a large model, takes them without a call.
struct cat_held_block {
    const unsigned char *data;
    int size;
};
extern cat_held_block cat_held_blocks[4];
// The block as held (null and 0 when absent); element access reads through
// it after checking offsets against the size.
inline const unsigned char *get_cat_block_data(int kind, int *size)
{
    const cat_held_block &b = cat_held_blocks[kind >= 1 && kind <= 3 ? kind : 0];
    *size = b.data ? b.size : 0;
    return b.data;
}
// Gives back the memory the mapped, unchanged blocks hold for pages already
// read; their contents stay as they are. Long passes over a large model
// call it now and then so that the model file is not held whole.
void release_cat_block_pages(void);
// A number that changes whenever a block is loaded, released or written:
// a cache of what is read from the blocks' bytes alone keeps it and trusts
// its values only while it is unchanged.
int cat_block_content_serial(void);

// Cells.
void get_cat_cur_model(int *value);
void set_cat_cur_model(const int *value);
void get_cat_reload_flag(int *value);
void set_cat_reload_flag(const int *value);
void get_cat_record_pos(int *value);
void set_cat_record_pos(const int *value);
void get_cat_model_start(int *value, const int *index);
void set_cat_model_start(const int *value, const int *index);
void get_cat_unit_word(int32_t *value, const int *index);
void set_cat_unit_word(const int32_t *value, const int *index);
void get_cat_data_end(int *value);
void set_cat_data_end(const int *value);
void get_cat_index_end(int *value);
void set_cat_index_end(const int *value);
void get_cat_ent_count(int *value);
void set_cat_ent_count(const int *value);
void get_cat_cur_wsp(int *value);
void set_cat_cur_wsp(const int *value);
void get_cat_cur_bpln(int *value);
void set_cat_cur_bpln(const int *value);
void get_cat_cur_layer(int *value);
void set_cat_cur_layer(const int *value);
void get_cat_scan_pos(int *value);
void set_cat_scan_pos(const int *value);
void get_cat_title(char *out);
void set_cat_title(const char *text);
void get_cat_cur_buffer(int *kind, int *size, int *count, void **pointer);
void set_cat_cur_buffer(int kind, int size, int count, void *pointer);
void clear_cat_cur_buffer(void);
// A number that changes whenever a loaded block is released (another model,
// or the same one loaded again) or the held description is set or cleared:
// a cache of decoded element data keeps it with its entry and trusts the
// entry only while it is unchanged.
int cat_access_serial(void);
void bump_cat_access_serial(void);

// Sets every cell but the description buffer back to its start value.
void reset_cat_cells(void);

#endif
