// Tolerances typed as a suffix after the value ("+0.1" over "-0.2", or a
// plus-minus sign and a number) become tolerance texts and values, and the
// place of a record's tolerance texts on its drawing.
#ifndef QX_NX_WRITE_DIMENSIONS_SUFFIX_TOLERANCE_H
#define QX_NX_WRITE_DIMENSIONS_SUFFIX_TOLERANCE_H

struct dimension2;
struct gco_data;

// Always 0. When the record's suffix reads as a tolerance, *converted is a
// new deep copy (the caller frees it with free_dimension2) with tolerance
// blocks, type and values; else *converted is left alone. The record is
// never changed.
int convert_suffix_to_tolerance(const dimension2 *record, dimension2 **converted);
// The lower-left corner of the record's tolerance texts less the drawing's
// lower-left corner (entry `drawing_id`, -1 for none) and, for the stacked
// tolerance types, the height difference of value and tolerance texts
// (*adjust is left alone otherwise). 0 when the record shows tolerance
// texts, 1 when not.
int get_tol_text_origin(const gco_data *entries, int drawing_id, const dimension2 *record, double corner[3],
                        double *adjust);

#endif
