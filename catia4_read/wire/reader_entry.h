// The parts of the entry through which a CATIA V4 model becomes a GCO
// store (get_cat_gco, catia4_read/driver/model_read.h) that stand alone:
// model figures and comment page in the progress file, the store's
// capacity, the DESIGN entry, and the end of a model's read. Also the
// element user attributes that every element reader transfers.
#ifndef QX_CATIA4_READ_READER_ENTRY_H
#define QX_CATIA4_READ_READER_ENTRY_H

struct gco_block;
struct gco_data;

// Ends the reading of a model; the title is not looked at.
void close_cat_model(char *title);

// Transfers element jent's user attributes (classes 1 to 4) to the entry
// when attribute reading is on. The spare integer is not read. Returns 0.
int add_cat_attributes(int model, int jent, int spare, gco_data *entry);

// The model's comment page: sub-record 48 of the head element of chain 0,
// in 80-byte lines (9-character key, a spare byte, 70-character text).
void get_cat_comment_count(const int *model, int *count, int *ier);
// Line i (from 1): key (10 bytes) and text (71 bytes), both terminated;
// *length 70, or 0 when the page has fewer lines.
void get_cat_comment_line(const int *model, const int *i, int *length, char *text, char *key, int *ier);

// Parts of get_cat_gco that stand alone.
// Prints the model dimension and the two tolerance lines (INFO level).
void print_cat_model_figures(void);
// Prints the comment page; returns the comment text (heap, caller frees)
// or null when the page cannot be read or holds no line.
char *print_cat_comment_page(int model);
// GETCATDEBUG and the defaults of cont_tol and pdegen_tol.
void take_cat_read_defaults(void);
// Store capacity for count elements whose highest address is bound; the
// KOV_QX_COUNT text (null when unset) overrides the rule by address.
long cat_store_capacity(int count, int bound, const char *kov_qx_count);
// Fills entry 0 with the DESIGN entity of the model at path. 0 or -1.
int make_cat_design_entry(gco_block *store, const char *path, int model, const char *comment);

#endif
