// The history element tables of smart solids: for the solid being read,
// the CATIA element (the local solid) that holds each step's result and
// those that stand for its operands, with the link triples that the
// feature readers look up (get_cat_hist_elem); and the framed listing of a
// solid's history table at debug level 21.
#ifndef QX_CATIA4_READ_CSG_HIST_TABLES_H
#define QX_CATIA4_READ_CSG_HIST_TABLES_H

// Links the cells of the solid's history to its local solids. *elements
// the current workspace's element array (5 x steps + 2 integers, cell 3k
// step k's result, 3k + 1 and 3k + 2 its operands' elements; owned by the
// tables, zeroed when nothing is linked), *updated 0 when the solid carries
// sub-record 202 (its history was not updated), else 1. *status 0; 2001
// when the solid is not a smart solid, or when its ring of local solids
// does not close within the model's element count (said in one line).
void build_hist_elem_tables_cat(int model, int solid, int **elements, int *updated, int *status);
// Frees every slot; the walk calls it after each solid.
void free_hist_elem_tables(void);
// A read nested in a solid's walk (a macro's workspace, whose solids build
// and free tables of their own) sets the tables of the solid being read
// aside first and puts them back after, element array and current row as
// they were: save empties the tables, restore frees what the nested read
// left and brings back the last set saved. Saves nest.
void save_hist_elem_tables(void);
void restore_hist_elem_tables(void);
// The history table as a framed table (INFO level): a row per primitive
// operand, one per operation; elements may be null.
void list_csg_history_cat(int model, int solid, int steps, const int *history, const int *elements);

// The walk publishes the cell index of the row it reads (3 x step) and the
// operand (1 or 2) before each primitive.
void set_cat_hist_row(int cell, int operand);
// The element linked to element a (a data address), or for a <= 0 the
// current row's other operand; 0 when the current workspace has no tables.
// *other the other operand's element, *operation the row's result element,
// *type the reader type of the element at the linked element's INDEX
// pointer 1; all 0 when nothing is found.
int get_cat_hist_elem(int a, int *other, int *operation, int *type);

#endif
