// The walk along an annotation chain, the general data of an annotation
// and the basic counts that the other annotation routines need first:
// symbols, dimension-line components, main text items and masks.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_CHAIN_COUNTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_CHAIN_COUNTS_H

// CATIA V4 interface form: every argument by pointer, the first not read,
// elements by their ids. From previous (start when previous is 0) follows
// the second chain pointer: next is the element it leads to, or 0 with
// last 1 when that is start itself; on failure next 0 and error 1994.
void get_next_ann_catia(const int *element, const int *start, const int *previous, int *next, int *last, int *error);
// General data of annotation jent: element kind (98, or 0 for a chain
// member, kind 95 and an unsupported type), INDEX subtype, a constant 1,
// annotation type and subtype, arrangement code (1, 3 linked, 2 one
// extension line) and plot code; error 0 or 1994.
void gyratp(const int *element, const int *jent, int *kind, int *subtype, int *constant, int *ann_type,
            int *ann_subtype, int *arrangement, int *plot, int *error);

// Counts of the annotation at an element offset: 0 or a negative code.
int count_ann_symbols_catia(int offset, int *count);
int count_ann_dim_line_components_catia(int offset, int *count);
int count_ann_text_items_catia(int offset, int *count);
int count_ann_masks_catia(int offset, int *count);

#endif
