// The text lines of a PMI dimension's hole callout, built from NX's hole
// callout settings and the hole feature's package, with expression names
// replaced by the values of the formulas they stand for.
#ifndef QX_NX_READ_STROKING_HOLE_CALLOUT_H
#define QX_NX_READ_STROKING_HOLE_CALLOUT_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
namespace nx_open {
struct pmi_builder;
}

// The names (right-hand sides of "name=formula" equations that are no
// plain numbers) and values of one callout's formulas.
struct hole_formula_list {
    char **names;
    double *values;
    int count;
    int capacity;
};

// When the equation holds "=" and its right-hand side (everything after the
// first "=", blanks kept) is neither empty nor made of digits and '.' only,
// stores a copy of it with the value, growing the arrays by 10. 0.
int add_formula_values_to_array(const char *equation, double value, char ***names, double **values, int *count,
                                int *capacity);
// Frees the names and the arrays and empties the list.
void free_hole_formula_list(hole_formula_list *list);

// The callout lines of the settings of dimension builder `settings` (the
// hole feature `hole` or 0 supplies its depth and thread texts and its
// formulas): a new array of new strings and its count (the caller frees
// both; untouched when the settings give no line or NX throws). 0.
int get_hole_callout_text(const nx_open::pmi_builder &settings, char ***lines, int *nlines, tag_t hole);

// For a PMI hole, diameter or radius dimension measured as a hole callout
// (method 9), its callout lines as get_hole_callout_text gives them, with
// the hole feature found among its associated objects. The status of the
// dimension text query, or get_hole_callout_text's result when it ran.
int get_pmi_hole_callout_data(tag_t tag, dimension2 *record, char ***lines, int *nlines);

// The builders (dimension and hole package) the callout readers hold open
// at this moment: 0 between calls, whatever path a call took.
int hole_callout_open_builders(void);

#endif
