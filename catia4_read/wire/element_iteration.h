// The element scan of the CATIA V4 reader: the next element of the current
// workspace (or of a set) whose reader type is wanted, an element's type and
// subtype, and the wrappers that add its description size, layer, show flag
// and colour; the workspace a ditto places. Element addresses are DATA dw
// numbers (1-based); -1 ends a scan. Routines named after the CATIA V4
// interface take every argument by address and report through a last ier
// (0 success); the wrappers return ier.
#ifndef QX_CATIA4_READ_ELEMENT_ITERATION_H
#define QX_CATIA4_READ_ELEMENT_ITERATION_H

enum {
    CAT_SCAN_TYPES_SIZE = 59,        // room of the scan type list
    CAT_SCAN_CALLER_TYPES_MAX = 52,  // most types next_entity_type takes
    CAT_DITTO_MATRIX_BYTES = 96,     // twelve doubles as the model holds them
};

// Codes of the scan.
enum {
    CAT_IT_NEGATIVE_MODEL = 220,
    CAT_IT_NEGATIVE_NTYP = 406,
    CAT_IT_BOUND = 1991,
    CAT_IT_BROKEN_LINK = 1992,
    CAT_IT_NO_KIND_0 = 1997,
    CAT_IT_EXCUSED = 1998,
    CAT_IT_NOTHING_FOUND = 1999,
};

// A set whose members gisetl returns instead of walking the workspace (its
// element address; 0 walks the workspace), and the number of the set's next
// member pointer. The read sets both; 0 at the start of every read.
extern int cat_scan_set;
extern int cat_scan_set_pos;

void gisetl(const int *model, const int *ntyp, const int *types, int *work, const int *jadp, int *jadf, int *iend,
            int *ier);
// Fills types (59 entries) with the reader types next_entity scans for,
// zeroes the rest and all of work (59 entries); returns the count.
int get_cat_scan_types(int draft_mode, int *types, int *work);
void cirtps(const int *model, const int *jent, int *ptype, int *stype, int *spare, int *ier);
int entity_info(int model, int jent, int *ptype, int *stype, int *lmat, int *lay, int *sho, int *col,
                int *col_adjusted);
int next_entity(int model, int *jadp, int *ptype, int *stype, int *lmat, int *lay, int *sho, int *col,
                int *col_adjusted);
// As next_entity, over the elements of the given types only: a pass that
// reads a few kinds skips the others at the cost of their INDEX entry,
// without their sizes, layers and colours.
int next_entity_of_types(int model, int *jadp, const int *types, int ntyp, int *ptype, int *stype, int *lmat, int *lay,
                         int *sho, int *col, int *col_adjusted);
int next_entity_type(int model, int *jadp, const int *types, int ntyp, int *ptype, int *lmat, int *lay, int *sho,
                     int *col);
// Rounds a walk with next_entity over a whole workspace may take: one per
// INDEX entry and one to see the end. The store's size never bounds a walk
// (masks keep it small while the model is large); a walk that reaches this
// bound without its end is reported by cat_walk_unfinished.
int cat_element_walk_rounds(void);
// Reports a walk that stopped at its bound before the end and sets
// read_status: elements past that point were never looked at.
void cat_walk_unfinished(const char *pass, int rounds);
// The workspace (INDEX address) a ditto places and its placement matrix
// (96 bytes, model form).
void get_cat_ditto_wsp(const int *model, const int *jent, int *wsp, unsigned char *matrix, int *ier);
// INDEX word position of the n-th pointer of the entry at word position
// word_index whose kind byte is kind; -1 when there is none.
int get_cat_index_kind_ptr(int word_index, int kind, int n);

#endif
