// The CATIA V4 model file writer: setting up a model in its work files,
// the initial model records, the header records, and the closing that
// assembles the model or export file. Every routine returns 0 or the
// failure code of its range (311-315 opening, 410-6000 initial records,
// 610-650 final records, 101-124 and 201-224 header, 711-715 reopening,
// 801-806 assembly, 98 and 99 removing and closing files).
#ifndef QX_CATIA4_WRITE_FILE_MODEL_FILE_WRITER_H
#define QX_CATIA4_WRITE_FILE_MODEL_FILE_WRITER_H

#include "catia4_write/file/write_state.h"

#include <ctime>

// ---- work files and writer state ------------------------------------------
// The temporary directory of the work files: QXC_TEMP_DIR, TEMP, TMPDIR,
// else /tmp (new text).
char *cat_work_dir(void);
// The clock of the model's date stamps (the current time unless a test
// replaces it, so that two writes of one store can be compared byte for byte).
extern time_t (*cat_write_clock)(void);
// Names (and creates, exclusively) the six work files and sets up the state
// for a new model: 0; 203 when a work file cannot be made; 202 when memory
// runs out; 201 when a text conversion fails.
int open_cat_work_files(cat_write_state *ws, double units, double model_dim);
// Opens T1 to T5 for update: 0, or 311 to 315 naming the first that fails.
int open_cat_model_files(cat_write_state *ws);
int reopen_cat_work_files(cat_write_state *ws);
int close_cat_work_files(cat_write_state *ws);
// Removes T1 to T6 unless temporary files are kept: 0, or 98.
int remove_cat_work_files(cat_write_state *ws);
// Frees the work file names, the view table and the chain rows.
void release_cat_writer(cat_write_state *ws);
// What an unfinished model left behind goes: its work files and the output
// written under its temporary name. Nothing under the final name changes.
void abandon_cat_model(cat_write_state *ws);

// Output file: written under a temporary name in the directory of path,
// renamed over path by close_cat_output.
int open_cat_output_file(cat_output_file *out, const char *path);
int close_cat_output(cat_write_state *ws);
void allocate_cat_model_file(cat_write_state *ws, const char *logon, const char *path, const void *third, int *ok,
                             int *code);

// ---- chain rows ------------------------------------------------------------
int32_t *grow_cat_chain(cat_write_state *ws, int row);
// Rewrites the link words of the row's elements that lie in this 80-byte
// block (block numbers from 1) of the INDEX section: 0, or -2 for a bad row.
int patch_cat_chain_links(cat_write_state *ws, unsigned char *block, int block_number, int row);

// ---- words and floats in the model's form ----------------------------------
void util_swap_int_inplace(void *word);
void util_float_to_ibm(void *word);

// ---- initial records, header, closing --------------------------------------
// Entries, chains and the header name an INDEX entry by a 24-bit double-word
// address, so the INDEX section ends at this address at the latest; a model
// whose INDEX reaches beyond it is refused when it is closed, status 807.
enum { CAT_INDEX_LAST_ADDRESS = 0xFFFFFF, CAT_INDEX_BEYOND_ADDRESSES = 807 };
int create_cat_model_records(cat_write_state *ws);
int write_cat_header_records(cat_write_state *ws);
int write_cat_final_records(cat_write_state *ws);
int finish_cat_sections(cat_write_state *ws);
int assemble_cat_file(cat_write_state *ws);

#endif
