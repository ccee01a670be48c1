// Store entries whose values no model holds: a coordinate, length, angle,
// parameter or weight that is not finite or whose magnitude passes
// CAT_PAST_ANY_MODEL (model units) is found before anything of the entry's
// element is written, and the entry is refused by name.
#ifndef QX_CATIA4_WRITE_ENTITIES_VALUES_PAST_MODEL_H
#define QX_CATIA4_WRITE_ENTITIES_VALUES_PAST_MODEL_H

struct gco_data;

// The status of an entry refused so, the element routines' own.
const int CAT_PAST_MODEL_STATUS = 1003;

// 1 when a value of the entry (a point, conic, string, curve, text,
// annotation, crosshatch, plane, axis system or drawing) is not finite or
// passes the bound, with the field's word and the value; else 0 (and 0 for
// kinds it does not judge).
int cat_entry_past_model(const gco_data *entry, const char **field, double *value);

// The same judgement, and when it finds such a value the line "Error -
// KIND value V is not finite or lies past any model: gco id N (NX id M)
// field F, not written"; 1 then (the caller writes nothing of the entry
// and counts an error), else 0.
int refuse_entry_past_model(const gco_data *entry, int id);

#endif
